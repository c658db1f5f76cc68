# Writes the application entry mzreader.desktop at install time, with Exec and TryExec naming the
# installed program under the prefix of this install (cmake --install --prefix, DESTDIR staging).
# Set by the install rule: MZ_ENTRY_TEMPLATE, MZ_ENTRY_BINDIR, MZ_ENTRY_DATADIR (relative ones are
# taken below the prefix).
if(IS_ABSOLUTE "${MZ_ENTRY_BINDIR}")
  set(MZ_DESKTOP_TRY_EXEC "${MZ_ENTRY_BINDIR}/mzreader")
else()
  set(MZ_DESKTOP_TRY_EXEC "${CMAKE_INSTALL_PREFIX}/${MZ_ENTRY_BINDIR}/mzreader")
endif()
# Exec takes the path in double quotes when it holds anything but plain path characters, with
# " ` $ \ escaped inside the quotes, every "%" doubled and every backslash doubled again by the
# value's own escape; TryExec takes the path as it is.
set(MZ_DESKTOP_EXEC "${MZ_DESKTOP_TRY_EXEC}")
string(REPLACE "%" "%%" MZ_DESKTOP_EXEC "${MZ_DESKTOP_EXEC}")
if(NOT MZ_DESKTOP_EXEC MATCHES "^[A-Za-z0-9/._+%-]+$")
  string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" MZ_DESKTOP_EXEC "${MZ_DESKTOP_EXEC}")
  string(REPLACE "\\" "\\\\" MZ_DESKTOP_EXEC "${MZ_DESKTOP_EXEC}")
  set(MZ_DESKTOP_EXEC "\"${MZ_DESKTOP_EXEC}\"")
endif()
if(IS_ABSOLUTE "${MZ_ENTRY_DATADIR}")
  set(folder "$ENV{DESTDIR}${MZ_ENTRY_DATADIR}/applications")
else()
  set(folder "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${MZ_ENTRY_DATADIR}/applications")
endif()
message(STATUS "Installing: ${folder}/mzreader.desktop")
configure_file("${MZ_ENTRY_TEMPLATE}" "${folder}/mzreader.desktop" @ONLY)

# Installing and packaging.
#
# cmake --install puts under the prefix: bin/mzreader and bin/mzreader-cli, the icons, the
# application entry mzreader.desktop, the AppStream metainfo, the manual pages of both programs, the
# built-in page template (share/mzreader/templates/默认: the skeleton the reader writes into the
# 模板 folder of its home folder; the program carries its own copy) and share/doc/mzreader.
#
# cpack -G DEB (in the build folder) makes mzreader_VERSION_ARCH.deb of the same files under /usr.
# Its dependencies come from dpkg-shlibdeps; the Chinese font, Qt's Chinese dialog texts and the
# desktop database tool are recommended. scripts/package.sh builds, checks and tries it.
include(GNUInstallDirs)

set(MZ_RELEASE_DATE "" CACHE STRING
    "Release date of this version for the metainfo (YYYY-MM-DD); empty: the day of the configure")
set(mz_release_date "${MZ_RELEASE_DATE}")
if(mz_release_date STREQUAL "")
  string(TIMESTAMP mz_release_date "%Y-%m-%d" UTC)  # SOURCE_DATE_EPOCH, when set, fixes it
endif()
set(MZ_PACKAGE_CONTACT "mzreader developers <${MZ_CONTACT_MAIL}>")
if(NOT MZ_CONTACT_MAIL)
  set(MZ_PACKAGE_CONTACT "mzreader developers <support@mzreader.example>")
endif()

set(mz_generated ${PROJECT_BINARY_DIR}/packaging)
# mz_gzip(INPUT OUTPUT): OUTPUT is INPUT compressed as Debian wants it (best, no name or time).
function(mz_gzip input output)
  add_custom_command(OUTPUT ${output}
    COMMAND sh -c "gzip -9n -c \"$1\" > \"$2\"" gzip ${input} ${output}
    DEPENDS ${input} VERBATIM)
endfunction()

# The programs.
install(TARGETS mzreader-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(MZ_BUILD_GUI)
  install(TARGETS mzreader RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  foreach(size 16 32 48)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/app${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME mzreader.png)
  endforeach()
  # The application entry names the program by its full path under the prefix of the install.
  install(CODE "set(MZ_ENTRY_TEMPLATE \"${PROJECT_SOURCE_DIR}/resources/desktop/mzreader.desktop.in\")
    set(MZ_ENTRY_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
    set(MZ_ENTRY_DATADIR \"${CMAKE_INSTALL_DATADIR}\")")
  install(SCRIPT ${PROJECT_SOURCE_DIR}/resources/desktop/install_entry.cmake)
  configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/io.github.mzreader.metainfo.xml
                 ${mz_generated}/io.github.mzreader.metainfo.xml @ONLY)
  install(FILES ${mz_generated}/io.github.mzreader.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/resources/templates/View.htm
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mzreader/templates/默认)

# The manual page and the package's own documents.
string(TIMESTAMP mz_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in ${mz_generated}/changelog @ONLY)
set(mz_man_pages mzreader-cli.1)
if(MZ_BUILD_GUI)
  list(APPEND mz_man_pages mzreader.1)
endif()
set(mz_compressed ${mz_generated}/changelog.gz)
mz_gzip(${mz_generated}/changelog ${mz_generated}/changelog.gz)
foreach(page ${mz_man_pages})
  mz_gzip(${PROJECT_SOURCE_DIR}/resources/man/${page} ${mz_generated}/${page}.gz)
  list(APPEND mz_compressed ${mz_generated}/${page}.gz)
  install(FILES ${mz_generated}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
add_custom_target(mz_packaging_files ALL DEPENDS ${mz_compressed})
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${mz_generated}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mzreader)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mzreader)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${MZ_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VENDOR "mzreader developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader for long Chinese plain-text novels")
set(CPACK_PACKAGE_DESCRIPTION
    "墨舟TXT小说阅读器 cuts a novel (GBK, UTF-8, UTF-16 or Big5 text) into pages at its
volume and chapter headings, which it finds itself, builds a contents tree and
page, and shows one page at a time in a styled web view. It keeps bookmarks
and the reading position of each novel, finds text in the whole novel, filters
advertising lines, converts between simplified and traditional characters and
reads the pinyin of a selection aloud.

The command-line tool mzreader-cli gives the contents, pages and conversions
of the same rules.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "fonts-wqy-microhei | fonts-noto-cjk, qt6-translations-l10n, desktop-file-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

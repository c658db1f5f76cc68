# Checks the order of the rooms of src/app: a room includes headers of itself and of the rooms
# before it in the order, never of a room after it, and every folder of src/app is a room of the
# order. Run by CTest (app_rooms):
#   cmake -DAPP_DIR=<src/app> -DROOMS=shell,pagination,... -P check_rooms.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "," ";" rooms "${ROOMS}")
set(failures "")

file(GLOB entries LIST_DIRECTORIES true RELATIVE "${APP_DIR}" "${APP_DIR}/*")
foreach(entry ${entries})
  if(IS_DIRECTORY "${APP_DIR}/${entry}" AND NOT entry IN_LIST rooms)
    string(APPEND failures "  src/app/${entry} is no room of the order (MZ_APP_ROOMS)\n")
  endif()
endforeach()

foreach(room ${rooms})
  list(FIND rooms "${room}" level)
  file(GLOB_RECURSE sources RELATIVE "${APP_DIR}" "${APP_DIR}/${room}/*.h" "${APP_DIR}/${room}/*.cpp")
  foreach(source ${sources})
    file(STRINGS "${APP_DIR}/${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"app/")
    foreach(line ${includes})
      string(REGEX MATCH "\"app/([A-Za-z0-9_]+)/" found "${line}")
      set(target "${CMAKE_MATCH_1}")
      list(FIND rooms "${target}" targetLevel)
      if(targetLevel EQUAL -1)
        string(APPEND failures "  src/app/${source} includes app/${target}/, which is no room\n")
      elseif(targetLevel GREATER level)
        string(APPEND failures
               "  src/app/${source} includes app/${target}/, a room above ${room}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(failures)
  string(REPLACE ";" " < " order "${rooms}")
  message(FATAL_ERROR "The rooms of src/app go ${order}; these break the order:\n${failures}")
endif()

# Holds every #include under src/ to the floors of src/floors.tsv: a file
# of src/<folder> includes its folder's headers, frame/'s and those of the
# neighbours its folder declares there; any other header of src/ is a
# crossing, and the script fails naming each one.
#
#   cmake -DSRC=<project>/src -P cmake/floors.cmake
#   cmake -DSRC=<project>/src -DLIST=ON -P cmake/floors.cmake
#
# LIST=ON also prints every include that leaves its own folder for one
# other than frame/, declared or not.
cmake_minimum_required(VERSION 3.25)

if(NOT SRC)
  message(FATAL_ERROR "floors.cmake: -DSRC=<the src folder> is missing")
endif()
cmake_path(ABSOLUTE_PATH SRC NORMALIZE)
set(table ${SRC}/floors.tsv)

# The table: FLOORS_<folder> holds the neighbours of each folder.
file(STRINGS ${table} lines)
set(declared)
foreach(line IN LISTS lines)
  if(line STREQUAL "" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([a-z0-9_]+)\t([^\t]+)$")
    message(FATAL_ERROR "floors.tsv: a folder, a tab and its neighbours, in: ${line}")
  endif()
  set(folder ${CMAKE_MATCH_1})
  string(REPLACE " " ";" neighbours "${CMAKE_MATCH_2}")
  list(REMOVE_ITEM neighbours "-" "")
  if(folder IN_LIST declared)
    message(FATAL_ERROR "floors.tsv: ${folder} twice")
  endif()
  list(APPEND declared ${folder})
  foreach(n IN LISTS neighbours)
    if(NOT EXISTS ${SRC}/${n})
      message(FATAL_ERROR "floors.tsv: ${folder}'s neighbour ${n} is not in src/")
    endif()
  endforeach()
  set(FLOORS_${folder} ${neighbours})
endforeach()

file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SRC} ${SRC}/*)
set(folders)
foreach(e IN LISTS entries)
  if(IS_DIRECTORY ${SRC}/${e})
    list(APPEND folders ${e})
  endif()
endforeach()

set(crossings 0)
foreach(folder IN LISTS folders)
  if(NOT folder IN_LIST declared)
    message(SEND_ERROR "src/${folder} is not in floors.tsv: declare its neighbours there")
    math(EXPR crossings "${crossings} + 1")
    continue()
  endif()
  file(GLOB_RECURSE files RELATIVE ${SRC}
    ${SRC}/${folder}/*.h ${SRC}/${folder}/*.hpp ${SRC}/${folder}/*.c ${SRC}/${folder}/*.cpp
    ${SRC}/${folder}/*.inc)
  list(SORT files)
  foreach(file IN LISTS files)
    cmake_path(GET file PARENT_PATH dir)
    file(STRINGS ${SRC}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(inc IN LISTS includes)
      if(NOT inc MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
        continue()
      endif()
      set(quoted ${CMAKE_MATCH_1})
      set(name ${CMAKE_MATCH_2})
      # Where the compiler finds it: beside the file first for a quoted
      # name, then under src/. Anything else is no header of src/.
      if(quoted STREQUAL "\"" AND EXISTS ${SRC}/${dir}/${name})
        set(path ${SRC}/${dir}/${name})
      elseif(EXISTS ${SRC}/${name})
        set(path ${SRC}/${name})
      else()
        continue()
      endif()
      cmake_path(NORMAL_PATH path)
      cmake_path(RELATIVE_PATH path BASE_DIRECTORY ${SRC} OUTPUT_VARIABLE header)
      if(header MATCHES "^\\.\\./" OR NOT header MATCHES "^([^/]+)/")
        continue()
      endif()
      set(to ${CMAKE_MATCH_1})
      if(to STREQUAL folder OR to STREQUAL "frame")
        continue()
      endif()
      if(to IN_LIST FLOORS_${folder} OR header IN_LIST FLOORS_${folder})
        if(LIST)
          message(STATUS "src/${file}: ${header}")
        endif()
      else()
        message(SEND_ERROR "src/${file} includes ${header}: ${folder} declares no such neighbour in floors.tsv")
        math(EXPR crossings "${crossings} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(crossings GREATER 0)
  message(FATAL_ERROR "${crossings} floor crossings")
endif()

# Writes the module-definition file of the Windows DLL (cmake -P): the
# exported names of the table of functions and of the other exports
# (generated/export_names.txt), those of them that the objects define, in
# name order. On 32-bit Windows each entry carries its argument bytes
# (NAME@8); the link kills the decoration, so the DLL exports plain names,
# while the import library built from this file keeps it for callers
# compiled against the header.
#   -DNM=... -DOBJECTS=<file listing the objects> -DNAMES=... -DOUT=...
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${NAMES} wanted)
if(NOT wanted)
  message(FATAL_ERROR "no export names in ${NAMES}")
endif()

file(STRINGS ${OBJECTS} objects)
execute_process(COMMAND ${NM} -g --defined-only ${objects}
  OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on the library's objects")
endif()
string(REGEX MATCHALL "[TD] [A-Za-z_][A-Za-z0-9_@]*" defined "${symbols}")
set(entries)
foreach(sym IN LISTS defined)
  string(SUBSTRING "${sym}" 2 -1 entry)
  # 32-bit C names carry a leading underscore, and __stdcall ones "@N".
  string(REGEX REPLACE "^_" "" entry "${entry}")
  string(REGEX REPLACE "@.*" "" name "${entry}")
  if(name IN_LIST wanted)
    list(APPEND entries ${entry})
  endif()
endforeach()
list(REMOVE_DUPLICATES entries)
list(SORT entries)
set(found ${entries})
list(TRANSFORM found REPLACE "@.*" "")
foreach(name IN LISTS wanted)
  if(NOT name IN_LIST found)
    message(FATAL_ERROR "${name} is in the export list but no object defines it")
  endif()
endforeach()
list(JOIN entries "\n  " body)
file(WRITE ${OUT}.new "LIBRARY Korvel32.dll\nEXPORTS\n  ${body}\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)

# Writes the module-definition file of the Windows DLL (cmake -P):
# the catalogue's names and the hooks declared in the public header,
# those of them that the objects define, in name order. On 32-bit
# Windows each entry carries its argument bytes (NAME@8); the link kills
# the decoration, so the DLL exports plain names, while the import
# library built from this file keeps it for callers compiled against
# the header.
#   -DNM=... -DOBJECTS=<file listing the objects> -DCATALOGUE=... -DHEADER=... -DOUT=...
cmake_minimum_required(VERSION 3.25)
file(READ ${CATALOGUE} catalogue)
string(REGEX MATCHALL "{\"[A-Z0-9]+\", [0-5]}" rows "${catalogue}")
set(wanted)
foreach(row IN LISTS rows)
  string(REGEX REPLACE "{\"([A-Z0-9]+)\".*" "\\1" name "${row}")
  list(APPEND wanted ${name})
endforeach()
file(READ ${HEADER} header)
string(REGEX MATCHALL "KORVEL32_API[^;(]*KORVEL32_CALL[ \t\n]+[A-Za-z_][A-Za-z0-9_]*[ \t\n]*\\(" decls "${header}")
foreach(decl IN LISTS decls)
  string(REGEX REPLACE ".*KORVEL32_CALL[ \t\n]+([A-Za-z_][A-Za-z0-9_]*).*" "\\1" name "${decl}")
  list(APPEND wanted ${name})
endforeach()
# The checked interface: sessions, slips, CPF, CNPJ and PIX (the same list as
# in src/frame/exports.map).
list(APPEND wanted
  korvel_session_new korvel_session_free korvel_reason
  korvel_slip_build korvel_utility_build korvel_slip_read
  korvel_cpf_check korvel_cnpj_check korvel_cpf_complete korvel_cnpj_complete
  korvel_pix_build korvel_pix_read)
list(REMOVE_DUPLICATES wanted)
if(NOT wanted)
  message(FATAL_ERROR "no export names found in ${CATALOGUE} and ${HEADER}")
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
list(JOIN entries "\n  " body)
file(WRITE ${OUT}.new "LIBRARY Korvel32.dll\nEXPORTS\n  ${body}\n")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)

# Reads the table of functions (src/frame/functions.tsv) with its
# companions (arguments.tsv, examples.tsv), the buffers (buffers.tsv) and
# the other exports (other_exports.tsv) at configure time, and writes what
# the build makes of them into ${KORVEL_GENERATED_DIR}:
#   korvel/function_rows.inc  KORVEL_FUNCTION(NAME, ARGS, "family", "heading",
#                             "answer", "also", "writes", "state", "summary"),
#                             one a line, in the table's order
#   korvel/function_more_rows.inc
#                             KORVEL_FUNCTION_MORE(NAME, "written", "flags",
#                             "arg1, arg2"), in the same order
#   korvel/argument_rows.inc  KORVEL_ARGUMENT(FUNCTION, position, "name",
#                             "harness", "note"), in the table's order
#   korvel/example_rows.inc   KORVEL_EXAMPLE(FUNCTION, is_null, "answer",
#                             argc, "arg"...), in the table's order
#   korvel/buffer_rows.inc    KORVEL_BUFFER(module, name, bytes)
#   korvel/buffer_structs.inc the members of Buffers (frame/buffers.h)
#   korvel/other_rows.inc     KORVEL_OTHER_EXPORT("name", "header")
#   korvel/family_rows.inc    KORVEL_FAMILY(family), each family of the
#                             table once, in the order it first appears
#   korvel/header_template.inc  src/frame/korvel32.h.in as a string literal
#   korvel/struct_fields.inc  KORVEL_STRUCT(korvel_slip) and a
#                             KORVEL_STRUCT_FIELD(korvel_slip, kind) per
#                             member, of every struct include/korvel.h defines
#   exports.map               the shared library's version script
#   export_names.txt          every exported name, one a line
# Editing a table reconfigures the build.
set(KORVEL_TABLE_DIR ${PROJECT_SOURCE_DIR}/src/frame)
set(KORVEL_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  ${KORVEL_TABLE_DIR}/functions.tsv ${KORVEL_TABLE_DIR}/buffers.tsv
  ${KORVEL_TABLE_DIR}/other_exports.tsv ${KORVEL_TABLE_DIR}/arguments.tsv
  ${KORVEL_TABLE_DIR}/examples.tsv ${KORVEL_TABLE_DIR}/korvel32.h.in
  ${PROJECT_SOURCE_DIR}/include/korvel.h)

# The data rows of a table as a list; each row's fields are joined by
# "\t" still. Semicolons, which a list would split at, become "@SEMI@".
function(korvel_read_table file columns out)
  korvel_read_rows(${file} ${columns} ${columns} rows)
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# The same for rows of `least` to `most` fields.
function(korvel_read_rows file least most out)
  file(READ ${file} text)
  # Stand-ins for what a list would split at or escape with; korvel_restore
  # puts them back.
  if(text MATCHES "@(SEMI|LB|RB|BS|BSBS)@")
    message(FATAL_ERROR "${file}: holds a stand-in of the reader's own")
  endif()
  string(REPLACE ";" "@SEMI@" text "${text}")
  string(REPLACE "[" "@LB@" text "${text}")
  string(REPLACE "]" "@RB@" text "${text}")
  string(REPLACE "\\" "@BS@" text "${text}")
  string(REPLACE "\r" "" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(rows)
  foreach(line IN LISTS lines)
    if(line STREQUAL "" OR line MATCHES "^#")
      continue()
    endif()
    if(line MATCHES "[^\t -~]")
      message(FATAL_ERROR "${file}: only printable ASCII and tabs, in: ${line}")
    endif()
    string(REPLACE "\t" ";" fields "${line}")
    list(LENGTH fields n)
    if(n LESS least OR n GREATER most)
      message(FATAL_ERROR "${file}: ${n} fields where ${least} to ${most} belong, in: ${line}")
    endif()
    list(APPEND rows "${line}")
  endforeach()
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# A field as a C string literal ("-" is the empty text).
function(korvel_c_string value out)
  if(value STREQUAL "-")
    set(value "")
  endif()
  korvel_restore(value)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# The characters a list would treat specially, back from their stand-ins.
macro(korvel_restore var)
  string(REPLACE "@SEMI@" ";" ${var} "${${var}}")
  string(REPLACE "@LB@" "[" ${var} "${${var}}")
  string(REPLACE "@RB@" "]" ${var} "${${var}}")
  string(REPLACE "@BS@" "\\" ${var} "${${var}}")
endmacro()

# A quoted text of examples.tsv ("...", with \xNN, \" and \\) as C string
# literals: a literal ends after each \xNN, so that a hex digit after it is
# a character of its own. A stand-in's "@" is the only one a text holds.
function(korvel_quoted_c_string value where out)
  if(NOT value MATCHES "^\"([^\"@]|@BS@x[0-9A-F][0-9A-F]|@BS@\"|@BS@@BS@|@SEMI@|@LB@|@RB@)*\"$")
    message(FATAL_ERROR "examples.tsv: not a quoted text with \\xNN, \\\" and \\\\ escapes: "
                        "${value}, in: ${where}")
  endif()
  string(REPLACE "@BS@@BS@" "@BSBS@" value "${value}")
  string(REGEX REPLACE "@BS@x([0-9A-F][0-9A-F])" "@BS@x\\1\" \"" value "${value}")
  string(REPLACE "@BSBS@" "@BS@@BS@" value "${value}")
  korvel_restore(value)
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

function(korvel_write_if_changed file content)
  file(WRITE ${file}.new "${content}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()

set(banner "// Generated by cmake/functions.cmake from src/frame/*.tsv: edit the tables.\n")

korvel_read_table(${KORVEL_TABLE_DIR}/functions.tsv 11 function_rows)
set(function_inc "${banner}")
set(family_inc "${banner}")
set(names)
set(families)
foreach(row IN LISTS function_rows)
  string(REPLACE "\t" ";" f "${row}")
  list(GET f 0 name)
  list(GET f 1 args)
  list(GET f 6 writes)
  list(GET f 7 written)
  list(GET f 8 flags)
  if(NOT name MATCHES "^[A-Z][A-Z0-9]*$" OR NOT args MATCHES "^[0-5]$")
    message(FATAL_ERROR "functions.tsv: a name in capitals and 0 to 5 arguments, in: ${row}")
  endif()
  if(name IN_LIST names)
    message(FATAL_ERROR "functions.tsv: ${name} twice")
  endif()
  if((writes STREQUAL "-") AND NOT (written STREQUAL "-") OR
     NOT (writes STREQUAL "-") AND (written STREQUAL "-"))
    message(FATAL_ERROR "functions.tsv: ${name} says in words how it writes exactly when it writes")
  endif()
  if(NOT flags MATCHES "^(-|(cp850|setup|stops)( (cp850|setup|stops))*)$")
    message(FATAL_ERROR "functions.tsv: ${name}'s flags are - or words of cp850 setup stops")
  endif()
  list(APPEND names ${name})
  set(function_args_${name} ${args})
  set(function_written_${name} ${written})
  set(function_flags_${name} ${flags})
  list(GET f 2 family)
  if(NOT family IN_LIST families)
    if(NOT family MATCHES "^[a-z][a-z0-9_]*$" OR NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/src/${family})
      message(FATAL_ERROR "functions.tsv: the family ${family} is no folder of src/, in: ${row}")
    endif()
    list(APPEND families ${family})
    string(APPEND family_inc "KORVEL_FAMILY(${family})\n")
  endif()
  set(line "KORVEL_FUNCTION(${name}, ${args}")
  foreach(i 2 3 4 5 6 9 10)
    list(GET f ${i} value)
    korvel_c_string("${value}" literal)
    string(APPEND line ", ${literal}")
  endforeach()
  string(APPEND function_inc "${line})\n")
endforeach()

# The arguments, and each function's count held against them.
korvel_read_table(${KORVEL_TABLE_DIR}/arguments.tsv 4 argument_rows)
foreach(row IN LISTS argument_rows)
  string(REPLACE "\t" ";" f "${row}")
  list(GET f 0 fn)
  list(GET f 1 arg)
  list(GET f 2 harness)
  list(GET f 3 note)
  if(NOT fn IN_LIST names)
    message(FATAL_ERROR "arguments.tsv: ${fn} is not in functions.tsv")
  endif()
  if(NOT arg MATCHES "^[a-z_][a-z0-9_]*$" OR NOT harness MATCHES "^(-|(fixed|file|scratch) [^ ].*)$")
    message(FATAL_ERROR "arguments.tsv: a name in lower case and a harness of - or "
                        "\"fixed|file|scratch TEXT\", in: ${row}")
  endif()
  list(LENGTH arguments_of_${fn} position)
  korvel_c_string("${harness}" harness)
  korvel_c_string("${note}" note)
  set(line "KORVEL_ARGUMENT(${fn}, ${position}, \"${arg}\", ${harness}, ${note})")
  string(REPLACE ";" "@SEMI@" line "${line}")  # kept whole in the list
  list(APPEND arguments_of_${fn} "${line}")
  list(APPEND argument_names_of_${fn} ${arg})
endforeach()

korvel_read_rows(${KORVEL_TABLE_DIR}/examples.tsv 2 7 example_rows)
foreach(row IN LISTS example_rows)
  string(REPLACE "\t" ";" f "${row}")
  list(POP_FRONT f fn answer)
  if(NOT fn IN_LIST names)
    message(FATAL_ERROR "examples.tsv: ${fn} is not in functions.tsv")
  endif()
  list(LENGTH f argc)
  if(NOT argc EQUAL function_args_${fn})
    message(FATAL_ERROR "examples.tsv: ${argc} arguments for ${fn}, which takes ${function_args_${fn}}, in: ${row}")
  endif()
  if(answer STREQUAL "NULL")
    set(line "KORVEL_EXAMPLE(${fn}, true, \"\", ${argc}")
  else()
    korvel_quoted_c_string("${answer}" "${row}" answer)
    set(line "KORVEL_EXAMPLE(${fn}, false, ${answer}, ${argc}")
  endif()
  foreach(value IN LISTS f)
    korvel_quoted_c_string("${value}" "${row}" literal)
    string(APPEND line ", ${literal}")
  endforeach()
  string(REPLACE ";" "@SEMI@" line "${line})")  # kept whole in the list
  list(APPEND examples_of_${fn} "${line}")
endforeach()

set(more_inc "${banner}")
set(argument_inc "${banner}")
set(example_inc "${banner}")
foreach(name IN LISTS names)
  list(LENGTH arguments_of_${name} n)
  if(NOT n EQUAL function_args_${name})
    message(FATAL_ERROR "arguments.tsv: ${n} rows for ${name}, which takes ${function_args_${name}}")
  endif()
  list(LENGTH examples_of_${name} n)
  if(n LESS 1 OR n GREATER 2)
    message(FATAL_ERROR "examples.tsv: ${n} examples of ${name}, where one or two belong")
  endif()
  list(JOIN argument_names_of_${name} ", " joined)
  korvel_c_string("${function_written_${name}}" written)
  korvel_c_string("${function_flags_${name}}" flags)
  string(APPEND more_inc "KORVEL_FUNCTION_MORE(${name}, ${written}, ${flags}, \"${joined}\")\n")
  foreach(line IN LISTS arguments_of_${name})
    string(REPLACE "@SEMI@" ";" line "${line}")
    string(APPEND argument_inc "${line}\n")
  endforeach()
  foreach(line IN LISTS examples_of_${name})
    string(REPLACE "@SEMI@" ";" line "${line}")
    string(APPEND example_inc "${line}\n")
  endforeach()
endforeach()

# The buffers, and the members of Buffers that hold them: a module's
# buffers in one struct, in the table's order; arrays of 32 bytes or more
# aligned as the compiler aligns such arrays of static storage.
korvel_read_table(${KORVEL_TABLE_DIR}/buffers.tsv 3 buffer_rows)
set(buffer_inc "${banner}")
set(struct_inc "${banner}")
set(module_open "")
set(modules_done)
foreach(row IN LISTS buffer_rows)
  string(REPLACE "\t" ";" f "${row}")
  list(GET f 0 module)
  list(GET f 1 buffer)
  list(GET f 2 bytes)
  if(NOT module MATCHES "^[A-Za-z][A-Za-z0-9]*$" OR NOT buffer MATCHES "^[A-Za-z_][A-Za-z0-9_]*$"
     OR NOT bytes MATCHES "^[1-9][0-9]*$")
    message(FATAL_ERROR "buffers.tsv: a module, a name and a size, in: ${row}")
  endif()
  string(APPEND buffer_inc "KORVEL_BUFFER(${module}, ${buffer}, ${bytes})\n")
  if(module STREQUAL "own")
    continue()  # arrays a function keeps in its family's state
  endif()
  if(NOT module STREQUAL module_open)
    if(module IN_LIST modules_done)
      message(FATAL_ERROR "buffers.tsv: the buffers of ${module} belong together")
    endif()
    if(module_open)
      string(APPEND struct_inc "} ${module_open};\n\n")
    endif()
    string(APPEND struct_inc "struct ${module}Buffers {\n")
    set(module_open ${module})
    list(APPEND modules_done ${module})
  endif()
  if(bytes GREATER_EQUAL 32)
    string(APPEND struct_inc "  alignas(32) char ${buffer}[${bytes}];\n")
  else()
    string(APPEND struct_inc "  char ${buffer}[${bytes}];\n")
  endif()
endforeach()
if(module_open)
  string(APPEND struct_inc "} ${module_open};\n")
endif()

korvel_read_table(${KORVEL_TABLE_DIR}/other_exports.tsv 2 other_rows)
set(other_inc "${banner}")
set(others)
foreach(row IN LISTS other_rows)
  string(REPLACE "\t" ";" f "${row}")
  list(GET f 0 name)
  list(GET f 1 header)
  if(NOT name MATCHES "^[a-z_][a-z0-9_]*$" OR name IN_LIST names OR name IN_LIST others)
    message(FATAL_ERROR "other_exports.tsv: ${name} is no lower-case name of its own")
  endif()
  list(APPEND others ${name})
  string(APPEND other_inc "KORVEL_OTHER_EXPORT(\"${name}\", \"${header}\")\n")
endforeach()

# The drop-in header's text around its declarations.
file(READ ${KORVEL_TABLE_DIR}/korvel32.h.in header_template)
if(header_template MATCHES "\\)korvel32_h\"")
  message(FATAL_ERROR "src/frame/korvel32.h.in: the text )korvel32_h\" would end its literal")
endif()
set(template_inc "${banner}R\"korvel32_h(${header_template})korvel32_h\"\n")

# The structs of the checked interface, described once, by korvel.h: the
# bindings read their members' places from the compiler through this list.
file(READ ${PROJECT_SOURCE_DIR}/include/korvel.h checked_header)
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" checked_header "${checked_header}")
string(REPLACE ";" "@SEMI@" checked_header "${checked_header}")
string(REGEX MATCHALL "typedef struct korvel_[a-z_]+ {[^}]*}" struct_blocks "${checked_header}")
set(checked_struct_inc "// Generated by cmake/functions.cmake from include/korvel.h.\n")
foreach(block IN LISTS struct_blocks)
  string(REGEX MATCH "korvel_[a-z_]+" struct_name "${block}")
  string(REGEX REPLACE "^[^{]*{" "" body "${block}")
  string(REPLACE "}" "" body "${body}")
  string(APPEND checked_struct_inc "KORVEL_STRUCT(${struct_name})\n")
  string(REPLACE "@SEMI@" ";" members "${body}")
  foreach(member IN LISTS members)
    string(STRIP "${member}" member)
    if(member STREQUAL "")
      continue()
    endif()
    if(NOT member MATCHES "([A-Za-z_][A-Za-z0-9_]*)[ \t]*(\\[[^]]*\\][ \t]*)*$")
      message(FATAL_ERROR "include/korvel.h: a member of ${struct_name} not read: ${member}")
    endif()
    string(APPEND checked_struct_inc "KORVEL_STRUCT_FIELD(${struct_name}, ${CMAKE_MATCH_1})\n")
  endforeach()
endforeach()
if(NOT struct_blocks)
  message(FATAL_ERROR "include/korvel.h: no struct read")
endif()

set(all_names ${names} ${others})
list(SORT all_names)
list(JOIN all_names ";\n    " map_body)
list(JOIN all_names "\n" names_body)

korvel_write_if_changed(${KORVEL_GENERATED_DIR}/korvel/function_rows.inc "${function_inc}")
korvel_write_if_changed(${KORVEL_GENERATED_DIR}/korvel/function_more_rows.inc "${more_inc}")
korvel_write_if_changed(${KORVEL_GENERATED_DIR}/korvel/argument_rows.inc "${argument_inc}")
korvel_write_if_changed(${KORVEL_GENERATED_DIR}/korvel/example_rows.inc "${example_inc}")
korvel_write_if_changed(${KORVEL_GENERATED_DIR}/korvel/buffer_rows.inc "${buffer_inc}")
korvel_write_if_changed(${KORVEL_GENERATED_DIR}/korvel/buffer_structs.inc "${struct_inc}")
korvel_write_if_changed(${KORVEL_GENERATED_DIR}/korvel/other_rows.inc "${other_inc}")
korvel_write_if_changed(${KORVEL_GENERATED_DIR}/korvel/header_template.inc "${template_inc}")
korvel_write_if_changed(${KORVEL_GENERATED_DIR}/korvel/struct_fields.inc "${checked_struct_inc}")
korvel_write_if_changed(${KORVEL_GENERATED_DIR}/korvel/family_rows.inc "${family_inc}")
korvel_write_if_changed(${KORVEL_GENERATED_DIR}/exports.map
  "KORVEL32_1 {\n  global:\n    ${map_body};\n  local:\n    *;\n};\n")
korvel_write_if_changed(${KORVEL_GENERATED_DIR}/export_names.txt "${names_body}\n")

# The Windows DLL (included from src/CMakeLists.txt): Korvel32.dll with
# the plain names of its module-definition file, that file, and an
# import library that callers compiled against the header link with.
set(KORVEL_DEF ${CMAKE_CURRENT_BINARY_DIR}/Korvel32.def)
set(KORVEL_DEF_OBJECTS ${PROJECT_BINARY_DIR}/korvel32_objects.txt)
file(GENERATE OUTPUT ${KORVEL_DEF_OBJECTS}
  CONTENT "$<JOIN:$<TARGET_OBJECTS:korvel32_objects>,\n>\n")
# Written before every link, from the objects being linked.
add_custom_command(TARGET korvel32 PRE_LINK
  COMMAND ${CMAKE_COMMAND} -DNM=${CMAKE_NM} -DOBJECTS=${KORVEL_DEF_OBJECTS}
    -DNAMES=${KORVEL_GENERATED_DIR}/export_names.txt -DOUT=${KORVEL_DEF}
    -P ${PROJECT_SOURCE_DIR}/cmake/windows_def.cmake
  COMMENT "Export list of Korvel32.dll"
  VERBATIM)

set_target_properties(korvel32 PROPERTIES
  OUTPUT_NAME Korvel32 PREFIX "")
target_link_options(korvel32 PRIVATE ${KORVEL_DEF} -Wl,--no-undefined)
# MessageBoxA.
target_link_libraries(korvel32 PRIVATE user32)

if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  # The exports are __stdcall (NAME@8 inside the objects): export them
  # under the plain name, and build the import library from the .def
  # with the decoration kept, since the linker's own would lose it.
  find_program(KORVEL_DLLTOOL NAMES ${CMAKE_DLLTOOL} dlltool REQUIRED)
  target_link_options(korvel32 PRIVATE -Wl,--kill-at)
  add_custom_command(TARGET korvel32 POST_BUILD
    COMMAND ${KORVEL_DLLTOOL} --kill-at --def ${KORVEL_DEF} --dllname Korvel32.dll
      --output-lib $<TARGET_LINKER_FILE:korvel32>
    VERBATIM)
endif()

install(FILES ${KORVEL_DEF} DESTINATION ${CMAKE_INSTALL_LIBDIR})

# The part both mingw-w64 toolchain files share. The win32 thread model's
# compilers are preferred: their runtime needs no thread DLL of its own.
find_program(KORVEL_MINGW_CC NAMES ${KORVEL_MINGW_TRIPLET}-gcc-win32 ${KORVEL_MINGW_TRIPLET}-gcc REQUIRED)
find_program(KORVEL_MINGW_CXX NAMES ${KORVEL_MINGW_TRIPLET}-g++-win32 ${KORVEL_MINGW_TRIPLET}-g++ REQUIRED)
set(CMAKE_C_COMPILER ${KORVEL_MINGW_CC})
set(CMAKE_CXX_COMPILER ${KORVEL_MINGW_CXX})
set(CMAKE_RC_COMPILER ${KORVEL_MINGW_TRIPLET}-windres)
set(CMAKE_DLLTOOL ${KORVEL_MINGW_TRIPLET}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${KORVEL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each binary is one file beside the host: the C and C++ runtimes linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# A release build ships without its symbol table (the exports stay).
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE_INIT "-s")

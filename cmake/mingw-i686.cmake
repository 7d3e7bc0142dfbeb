# Cross-compiles the 32-bit Windows DLL and command on Linux with mingw-w64:
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KORVEL_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
# A 64-bit time_t, as on 64-bit Windows and on Linux: the runtime's
# 32-bit one ends in January 2038. Floating point in SSE registers, as on
# 64-bit systems: the x87 unit keeps more digits than a float or a double
# holds, and answers computed in single precision would come out
# otherwise. Hosts may call with a stack aligned to 4 bytes only.
set(KORVEL_I686_FLAGS "-D__MINGW_USE_VC2005_COMPAT -msse2 -mfpmath=sse -mstackrealign")
set(CMAKE_C_FLAGS_INIT "${KORVEL_I686_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${KORVEL_I686_FLAGS}")

# libqrencode (Debian's libqrencode-dev) for the korvel command's QR
# pictures of PIX payloads. Looked for on Linux only: the Windows build
# goes without, and korvel pix --svg then says so. Before the package's
# settings, so that the .deb depends on it when the command links it.
set(KORVEL_HAVE_QRENCODE OFF)
if(KORVEL_BUILD_TOOLS AND NOT WIN32)
  find_path(QRENCODE_INCLUDE_DIR qrencode.h)
  find_library(QRENCODE_LIBRARY qrencode)
  if(QRENCODE_INCLUDE_DIR AND QRENCODE_LIBRARY)
    set(KORVEL_HAVE_QRENCODE ON)
  else()
    message(STATUS "libqrencode not found: korvel pix --svg will draw no QR code")
  endif()
endif()

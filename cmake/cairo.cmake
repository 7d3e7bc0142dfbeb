# cairo (Debian's libcairo2-dev) for the korvel command's printed slips as
# PDF. Looked for on Linux only: the Windows build goes without, and
# korvel slip print --pdf then says so. Before the package's settings, so
# that the .deb depends on it when the command links it.
set(KORVEL_HAVE_CAIRO OFF)
if(KORVEL_BUILD_TOOLS AND NOT WIN32)
  find_path(CAIRO_INCLUDE_DIR cairo-pdf.h PATH_SUFFIXES cairo)
  find_library(CAIRO_LIBRARY cairo)
  if(CAIRO_INCLUDE_DIR AND CAIRO_LIBRARY)
    set(KORVEL_HAVE_CAIRO ON)
  else()
    message(STATUS "cairo not found: korvel slip print --pdf will write no PDF")
  endif()
endif()

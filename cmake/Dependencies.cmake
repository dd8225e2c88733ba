find_package(Threads REQUIRED)
find_package(X11 REQUIRED)

# Debian ships these without CMake packages; found by header and library name.
function(vx_find_library target header library)
  find_path(${target}_INCLUDE_DIR ${header} REQUIRED)
  find_library(${target}_LIBRARY ${library} REQUIRED)
  add_library(${target} INTERFACE)
  target_include_directories(${target} INTERFACE ${${target}_INCLUDE_DIR})
  target_link_libraries(${target} INTERFACE ${${target}_LIBRARY})
endfunction()

vx_find_library(vx_fftw fftw.h fftw)            # FFTW 2, double precision
vx_find_library(vx_sndfile sndfile.h sndfile)   # the host tool and tests only
vx_find_library(vx_cairo cairo/cairo.h cairo)
vx_find_library(vx_fontconfig fontconfig/fontconfig.h fontconfig)

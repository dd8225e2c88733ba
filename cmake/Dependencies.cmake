find_package(Threads REQUIRED)
find_package(X11 REQUIRED)

# libsndfile: only the host tool and the tests read and write WAV files.
find_path(SNDFILE_INCLUDE_DIR sndfile.h REQUIRED)
find_library(SNDFILE_LIBRARY sndfile REQUIRED)
add_library(vx_sndfile INTERFACE)
target_include_directories(vx_sndfile INTERFACE ${SNDFILE_INCLUDE_DIR})
target_link_libraries(vx_sndfile INTERFACE ${SNDFILE_LIBRARY})

set(VX_CORE_LIBS Threads::Threads X11::X11 ${CMAKE_DL_LIBS})

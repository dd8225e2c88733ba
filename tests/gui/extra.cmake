# GUI tests: the library, a small test kit (test editor and generated art) shared with the Xvfb
# smoke host, and that host program (built when XTest is installed; the smoke test skips without).
get_target_property(vx_gui_test_sources tests_gui SOURCES)
list(FILTER vx_gui_test_sources EXCLUDE REGEX "/gui/(kit|smoke)/")
set_property(TARGET tests_gui PROPERTY SOURCES ${vx_gui_test_sources})

file(GLOB vx_gui_kit_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/kit/*.cpp)
add_library(vxguitestkit STATIC ${vx_gui_kit_sources})
target_include_directories(vxguitestkit PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(vxguitestkit PUBLIC vxgui vxtestsupport)
target_link_libraries(tests_gui PRIVATE vxguitestkit X11::X11)

find_library(XTST_LIBRARY Xtst)
find_path(XTST_INCLUDE_DIR X11/extensions/XTest.h)
if(XTST_LIBRARY AND XTST_INCLUDE_DIR)
  file(GLOB vx_gui_smoke_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/smoke/*.cpp)
  add_executable(gui_smoke_host ${vx_gui_smoke_sources})
  target_include_directories(gui_smoke_host PRIVATE ${XTST_INCLUDE_DIR})
  target_link_libraries(gui_smoke_host PRIVATE vxguitestkit vxtestsupport ${XTST_LIBRARY} X11::X11)
  target_compile_definitions(tests_gui PRIVATE VX_GUI_SMOKE_HOST="$<TARGET_FILE:gui_smoke_host>")
  add_dependencies(tests_gui gui_smoke_host)
else()
  message(STATUS "XTest not found: the GUI smoke test will be skipped")
  target_compile_definitions(tests_gui PRIVATE VX_GUI_SMOKE_HOST="")
endif()

# The art test reads the generator's output and the bundles' resources; the product editors'
# smoke round loads the bundles.
add_dependencies(tests_gui art bundles)
target_compile_definitions(tests_gui PRIVATE VX_ART_DIR="${VX_ART_DIR}" VX_ARTGEN="$<TARGET_FILE:artgen>")

# AAX tests: fake effect bundles, wrapper test builds that each load one bundle at a fixed path
# in this build tree (one per case, so tests never swap files at a shared path), and the test
# host library.
get_target_property(vx_aax_test_sources tests_aax SOURCES)
list(FILTER vx_aax_test_sources EXCLUDE REGEX "/aax/fakes/")
set_property(TARGET tests_aax PROPERTY SOURCES ${vx_aax_test_sources})

set(VX_AAX_FAKES_DIR ${CMAKE_BINARY_DIR}/tests/aax/fakes)
set(VX_AAX_WRAPPERS_DIR ${CMAKE_BINARY_DIR}/tests/aax/wrappers)

function(vx_add_fake_bundle name)
  string(REPLACE "-" "_" target fake_${name})
  add_library(${target} MODULE ${ARGN})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE Threads::Threads)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name} SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${VX_AAX_FAKES_DIR}/${name}.bundle/Contents/x86_64-linux)
  add_dependencies(tests_aax ${target})
endfunction()

vx_add_fake_bundle(VX-Fake ${CMAKE_CURRENT_LIST_DIR}/fakes/FakeEffect.cpp ${CMAKE_SOURCE_DIR}/Platform/vst2/AudioEffect.cpp)
vx_add_fake_bundle(VX-NoEntry ${CMAKE_CURRENT_LIST_DIR}/fakes/NoEntry.cpp)

# name, effect bundle path (at most 152 characters, or the load alert's text is cut)
set(VX_AAX_TEST_BUILDS
  "AAX-Fake|${VX_AAX_FAKES_DIR}/VX-Fake.bundle"
  "AAX-NoEntry|${VX_AAX_FAKES_DIR}/VX-NoEntry.bundle"
  "AAX-Missing|${VX_AAX_FAKES_DIR}/VX-Missing.bundle"
  "AAX-Comp|${VX_BUNDLE_DIR}/VX-Comp.bundle"
  "AAX-PreAmp|${VX_BUNDLE_DIR}/VX-PreAmp.bundle")
foreach(build IN LISTS VX_AAX_TEST_BUILDS)
  string(REPLACE "|" ";" build ${build})
  list(GET build 0 name)
  list(GET build 1 effect)
  string(LENGTH "${effect}" length)
  if(length GREATER 152)
    message(WARNING "${effect} is longer than 152 characters: the load alert's text will be cut")
  endif()
  vx_add_aax_wrapper(${name} ${VX_AAX_WRAPPERS_DIR} ${effect})
  string(REPLACE "-" "_" target aax_${name})
  add_dependencies(tests_aax ${target})
endforeach()

target_link_libraries(tests_aax PRIVATE vxaaxhost)
target_compile_definitions(tests_aax PRIVATE VX_AAX_FAKES_DIR="${VX_AAX_FAKES_DIR}"
                           VX_AAX_WRAPPERS_DIR="${VX_AAX_WRAPPERS_DIR}")
add_dependencies(tests_aax aaxbundles bundle_VX_Comp bundle_VX_PreAmp)

# The exporters, tested in this program; they write into the working folder.
target_link_libraries(tests_aax PRIVATE vxaaxexporters)

# The layers of the code base, bottom up. A layer is a set of files named by patterns on their
# path from the repository root (a file belongs to the first layer whose pattern it matches),
# built as one library. Its include root, layers/<layer>/ in the build folder, holds links to the
# layer's own headers only, and a library sees the roots of the layers it depends on and no
# others: an include that runs the wrong way is not found. cmake/CheckLayers.cmake adds what the
# compiler cannot see (same-folder names and "../" escapes) and proves the roots keep their word.
#
# vx_layer(<name> FILES <regex>... [DEPENDS <layer>...] [LIBS <library>...])
set(VX_LAYERS "")
macro(vx_layer name)
  cmake_parse_arguments(VXL "" "" "FILES;DEPENDS;LIBS" ${ARGN})
  list(APPEND VX_LAYERS ${name})
  set(VX_LAYER_${name}_FILES ${VXL_FILES})
  set(VX_LAYER_${name}_DEPENDS ${VXL_DEPENDS})
  set(VX_LAYER_${name}_LIBS ${VXL_LIBS})
endmacro()

# The platform we write in place of the one the code was made for.
vx_layer(vxvst2 FILES "^Platform/vst2/")
vx_layer(vxos FILES "^Platform/os/" LIBS X11::X11 ${CMAKE_DL_LIBS})
vx_layer(vxgui FILES "^Platform/gui/" DEPENDS vxvst2 vxos LIBS vx_cairo vx_fontconfig X11::X11)
vx_layer(vxaax FILES "^Platform/aax/")
# The DSP library: building blocks, processors, resampling, analyzer, the ring buffer, the block
# buffers and the shared dB constants, whatever folder the layout gives them.
vx_layer(vxdsp
  FILES "^TesselDSP/" "^Sources/Processing/dsp/" "^Sources/Processing/analyzer/" "^PlexSDK/dsp/"
        "^PlexSDK/utilities/(BlockBuffer|MonoBuffer|StereoBuffer|DspUtils)\\."
  LIBS vx_fftw)
# The one way user-visible errors are shown; the AAX wrapper uses it without the shell.
vx_layer(vxalert FILES "^PlexSDK/utilities/AlertDialog\\." DEPENDS vxos)
# The plug-in shell: VST binding, parameter model, state, helpers and the editor framework.
vx_layer(vxshell FILES "^PlexSDK/" DEPENDS vxdsp vxalert vxgui vxos vxvst2 LIBS Threads::Threads)
# Each product's parameter names, table and text formats, which its module and editor read.
vx_layer(vxparams FILES "^Individual/[^/]+/Parameters\\." DEPENDS vxshell)
# The rack engine, the modules and the rack's views and menus. Sources/ThisProduct.cpp, compiled
# per bundle, is no layer's.
vx_layer(vxengine FILES "^Sources/" DEPENDS vxparams vxshell)
# The products: the table of products and each product's editor.
vx_layer(vxproducts FILES "^Individual/" DEPENDS vxengine)
# The AAX wrapper needs only the platform layers and the alert routine.
vx_layer(vxaaxwrapper FILES "^Wrappers/AAXWrapper/" DEPENDS vxaax vxalert vxos vxvst2
  LIBS Threads::Threads ${CMAKE_DL_LIBS})
# The host side of VST 2.4 for tests and tools, independent of the effects.
vx_layer(vxhost FILES "^tools/vsthost/" DEPENDS vxvst2 vxos
  LIBS vx_sndfile vx_cairo X11::X11 Threads::Threads ${CMAKE_DL_LIBS})

# Units that each build compiles or links on its own, no layer's: the product of a bundle, the
# effect a wrapper loads and the wrapper's exporters (built into every wrapper build).
set(VX_LAYER_UNITS "^Sources/ThisProduct\\.cpp$" "^Wrappers/AAXWrapper/(EffectPath|Exporters)\\.cpp$"
  "^tools/vsthost/main\\.cpp$")
set(VX_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

file(GLOB_RECURSE vx_all_files CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/Platform/*.h ${CMAKE_SOURCE_DIR}/Platform/*.cpp
  ${CMAKE_SOURCE_DIR}/PlexSDK/*.h ${CMAKE_SOURCE_DIR}/PlexSDK/*.cpp
  ${CMAKE_SOURCE_DIR}/TesselDSP/*.h ${CMAKE_SOURCE_DIR}/TesselDSP/*.cpp
  ${CMAKE_SOURCE_DIR}/Sources/*.h ${CMAKE_SOURCE_DIR}/Sources/*.cpp
  ${CMAKE_SOURCE_DIR}/Individual/*.h ${CMAKE_SOURCE_DIR}/Individual/*.cpp
  ${CMAKE_SOURCE_DIR}/Wrappers/*.h ${CMAKE_SOURCE_DIR}/Wrappers/*.cpp
  ${CMAKE_SOURCE_DIR}/tools/vsthost/*.h ${CMAKE_SOURCE_DIR}/tools/vsthost/*.cpp)

# Each file to the first layer that claims it.
foreach(layer IN LISTS VX_LAYERS)
  set(VX_LAYER_${layer}_HEADERS "")
  set(VX_LAYER_${layer}_SOURCES "")
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/LayerOwner.cmake)
foreach(file IN LISTS vx_all_files)
  vx_layer_owner(${file} owner)
  if(owner STREQUAL "-")
    continue()
  endif()
  if(NOT owner)
    message(FATAL_ERROR "${file} belongs to no layer (cmake/Layers.cmake)")
  endif()
  if(file MATCHES "\\.h$")
    list(APPEND VX_LAYER_${owner}_HEADERS ${file})
  else()
    list(APPEND VX_LAYER_${owner}_SOURCES ${CMAKE_SOURCE_DIR}/${file})
  endif()
endforeach()

# The include roots: links to each layer's headers under their paths from the repository root.
file(REMOVE_RECURSE ${VX_LAYER_ROOT})
foreach(layer IN LISTS VX_LAYERS)
  set(root ${VX_LAYER_ROOT}/${layer})
  file(MAKE_DIRECTORY ${root})
  foreach(header IN LISTS VX_LAYER_${layer}_HEADERS)
    get_filename_component(folder ${root}/${header} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${header} ${root}/${header} SYMBOLIC)
  endforeach()
endforeach()

# The libraries; a layer without sources of its own is an interface library.
set(VX_BUILT_LAYERS "")
foreach(layer IN LISTS VX_LAYERS)
  if(NOT VX_LAYER_${layer}_HEADERS AND NOT VX_LAYER_${layer}_SOURCES)
    continue()
  endif()
  list(APPEND VX_BUILT_LAYERS ${layer})
  if(VX_LAYER_${layer}_SOURCES)
    add_library(${layer} STATIC ${VX_LAYER_${layer}_SOURCES})
    set(scope PUBLIC)
  else()
    add_library(${layer} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${layer} ${scope} ${VX_LAYER_ROOT}/${layer})
  foreach(dependency IN LISTS VX_LAYER_${layer}_DEPENDS)
    if(TARGET ${dependency})
      target_link_libraries(${layer} ${scope} ${dependency})
    endif()
  endforeach()
  target_link_libraries(${layer} ${scope} ${VX_LAYER_${layer}_LIBS})
endforeach()

# Proof that the roots hold, per line: a layer, a header it may include, one it must not find.
set(VX_LAYER_PROBES
  "vxos Platform/os/Clock.h Platform/vst2/AEffect.h"
  "vxgui Platform/gui/vstgui.h PlexSDK/BaseEffect.h"
  "vxdsp TesselDSP/EQ/VariableSlopeFilter.h PlexSDK/utilities/FileUtils.h"
  "vxshell PlexSDK/BaseEffect.h Sources/Plugin.h"
  "vxparams Individual/Comp/Parameters.h Sources/Plugin.h"
  "vxengine Sources/Plugin.h Individual/Products.h"
  "vxhost tools/vsthost/VstHost.h PlexSDK/BaseEffect.h")
set(VX_SCANNED_FOLDERS Platform PlexSDK TesselDSP Sources Individual Wrappers tools tests bench fuzz)

# What the checks need: the rules, each layer's dependencies (all the way down) and include roots.
function(vx_closure layer result)
  set(closure "")
  set(pending ${VX_LAYER_${layer}_DEPENDS})
  while(pending)
    list(POP_FRONT pending next)
    if(NOT next IN_LIST closure)
      list(APPEND closure ${next})
      list(APPEND pending ${VX_LAYER_${next}_DEPENDS})
    endif()
  endwhile()
  set(${result} ${closure} PARENT_SCOPE)
endfunction()
set(vx_data "set(VX_LAYERS ${VX_LAYERS})\nset(VX_LAYER_UNITS [=[${VX_LAYER_UNITS}]=])\n")
string(APPEND vx_data "set(VX_LAYER_PROBES \"${VX_LAYER_PROBES}\")\nset(VX_SCANNED_FOLDERS ${VX_SCANNED_FOLDERS})\n")
foreach(layer IN LISTS VX_LAYERS)
  vx_closure(${layer} closure)
  set(roots ${VX_LAYER_ROOT}/${layer})
  foreach(dependency IN LISTS closure)
    list(APPEND roots ${VX_LAYER_ROOT}/${dependency})
  endforeach()
  string(APPEND vx_data "set(VX_LAYER_${layer}_FILES [=[${VX_LAYER_${layer}_FILES}]=])\n"
                        "set(VX_LAYER_${layer}_CLOSURE ${closure})\nset(VX_LAYER_${layer}_ROOTS ${roots})\n")
endforeach()
file(CONFIGURE OUTPUT ${VX_LAYER_ROOT}/rules.cmake CONTENT "${vx_data}" @ONLY)

# The checks run as build steps: the scan whenever a source changes, the probes when the rules do.
file(GLOB_RECURSE vx_scanned CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.h ${CMAKE_SOURCE_DIR}/tests/*.cpp
  ${CMAKE_SOURCE_DIR}/bench/*.h ${CMAKE_SOURCE_DIR}/bench/*.cpp ${CMAKE_SOURCE_DIR}/fuzz/*.h
  ${CMAKE_SOURCE_DIR}/fuzz/*.cpp ${CMAKE_SOURCE_DIR}/tools/*.h ${CMAKE_SOURCE_DIR}/tools/*.cpp)
list(TRANSFORM vx_all_files PREPEND ${CMAKE_SOURCE_DIR}/ OUTPUT_VARIABLE vx_layer_files)
set(vx_check ${CMAKE_COMMAND} -DDATA=${VX_LAYER_ROOT}/rules.cmake -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
  -DCXX=${CMAKE_CXX_COMPILER} -DPROBE_DIR=${VX_LAYER_ROOT})
add_custom_command(OUTPUT ${VX_LAYER_ROOT}/scanned
  COMMAND ${vx_check} -DMODE=scan -DSTAMP=${VX_LAYER_ROOT}/scanned -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake ${CMAKE_SOURCE_DIR}/cmake/LayerOwner.cmake ${VX_LAYER_ROOT}/rules.cmake
          ${vx_layer_files} ${vx_scanned}
  COMMENT "Checking the includes against the layers")
add_custom_command(OUTPUT ${VX_LAYER_ROOT}/probed
  COMMAND ${vx_check} -DMODE=probes -DSTAMP=${VX_LAYER_ROOT}/probed -P ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake
  DEPENDS ${CMAKE_SOURCE_DIR}/cmake/CheckLayers.cmake ${VX_LAYER_ROOT}/rules.cmake
  COMMENT "Checking that each layer's include roots hide the layers above it")
add_custom_target(layer_check ALL DEPENDS ${VX_LAYER_ROOT}/scanned ${VX_LAYER_ROOT}/probed)

# The AAX wrapper: our AAX interface layer, the wrapper (which needs only the Platform layers
# and the alert routine) and one bundle folder per build,
# <folder>/<Name>.aaxplugin/Contents/x86_64-linux/<Name>.so.
# The libraries vxaax (Platform/aax) and vxaaxwrapper (the wrapper on the OS stand-ins and the
# alert routine, no shell) are layers (cmake/Layers.cmake); a build takes only the objects it uses.
# The effect object's class lives in the effect's binary and is known here only by its layout,
# so the sanitizer's dynamic type check has no type information to compare with.
if(VX_SANITIZE MATCHES "undefined|vptr")
  set_source_files_properties(${CMAKE_SOURCE_DIR}/Wrappers/AAXWrapper/Describe.cpp PROPERTIES
                              COMPILE_OPTIONS -fno-sanitize=vptr)
endif()

# The exporters are developer tools nothing calls: compiled once, built into every wrapper build.
add_library(vxaaxexporters OBJECT ${CMAKE_SOURCE_DIR}/Wrappers/AAXWrapper/Exporters.cpp)
target_link_libraries(vxaaxexporters PUBLIC vxaaxwrapper)

set(VX_AAX_EXPORT_MAP ${CMAKE_SOURCE_DIR}/cmake/aax-exports.map)

# A wrapper build loading `effect`: a bundle path relative to the support root, or absolute.
function(vx_add_aax_wrapper name folder effect)
  string(REPLACE "-" "_" target aax_${name})
  add_library(${target} MODULE ${CMAKE_SOURCE_DIR}/Wrappers/AAXWrapper/EffectPath.cpp
              $<TARGET_OBJECTS:vxaaxexporters>)
  target_compile_definitions(${target} PRIVATE VX_AAX_EFFECT_BUNDLE="${effect}")
  # Whole archive for the exports; they pull in what they need of the wrapper.
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive vxaax -Wl,--no-whole-archive vxaaxwrapper
                        Threads::Threads ${CMAKE_DL_LIBS})
  target_link_options(${target} PRIVATE -Wl,--version-script=${VX_AAX_EXPORT_MAP} -Wl,--no-undefined
                      -Wl,-z,defs)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name} SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${folder}/${name}.aaxplugin/Contents/x86_64-linux
    LINK_DEPENDS ${VX_AAX_EXPORT_MAP})
endfunction()

vx_add_aax_wrapper(VX-Rack-AAX ${VX_BUNDLE_DIR} "Tesselforge/VX-Rack/Plug-In/VX-Rack.bundle")
vx_add_aax_wrapper(VX-StateEq-AAX ${VX_BUNDLE_DIR} "Tesselforge/VX-StateEq/Plug-In/VX-StateEq.bundle")
add_custom_target(aaxbundles ALL DEPENDS aax_VX_Rack_AAX aax_VX_StateEq_AAX)

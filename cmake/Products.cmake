# One effect bundle per product: build/bundles/<Product>.bundle/Contents/x86_64-linux/<Product>.so
set(VX_PRODUCTS VX-Comp VX-Gate VX-PulseEq VX-BusComp VX-Exciter VX-PreAmp)
set(VX_PRODUCT_ENUMS kProductComp kProductGate kProductPulseEq kProductBusComp kProductExciter kProductPreAmp)

set(VX_EXPORT_MAP ${CMAKE_SOURCE_DIR}/cmake/exports.map)
set(VX_BUNDLE_TARGETS "")
foreach(product IN ZIP_LISTS VX_PRODUCTS VX_PRODUCT_ENUMS)
  set(name ${product_0})
  set(target bundle_${name})
  string(REPLACE "-" "_" target ${target})
  add_library(${target} MODULE ${CMAKE_SOURCE_DIR}/Sources/ThisProduct.cpp)
  target_compile_definitions(${target} PRIVATE VX_PRODUCT=${product_1})
  # Whole archive for the shared code: the entry and the static initialisers of every unit come
  # along. The GUI library only as far as the editors use it.
  target_link_libraries(${target} PRIVATE -Wl,--whole-archive ${VX_CORE_LAYERS} -Wl,--no-whole-archive
                        vxgui)
  target_link_options(${target} PRIVATE -Wl,--version-script=${VX_EXPORT_MAP} -Wl,--no-undefined
                      -Wl,-z,defs)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name} SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${VX_BUNDLE_DIR}/${name}.bundle/Contents/x86_64-linux
    LINK_DEPENDS ${VX_EXPORT_MAP})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VX_BUNDLE_DIR}/${name}.bundle/Contents/Resources)
  list(APPEND VX_BUNDLE_TARGETS ${target})
endforeach()
add_custom_target(bundles ALL DEPENDS ${VX_BUNDLE_TARGETS})

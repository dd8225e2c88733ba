# The editors' art: tools/artgen draws every bitmap the product editors and their top bar load,
# and each product's background, into ${VX_ART_DIR}. Each bundle's Contents/Resources then holds
# exactly the shared bitmaps and its own "Background.png".
file(GLOB VX_ARTGEN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/artgen/*.cpp
     ${CMAKE_SOURCE_DIR}/Individual/*/Layout.cpp)
add_executable(artgen ${VX_ARTGEN_SOURCES} ${CMAKE_SOURCE_DIR}/Platform/gui/draw/FontFaces.cpp)
target_include_directories(artgen PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(artgen PRIVATE vx_cairo vx_fontconfig)

set(vx_art_copies "")
foreach(name IN LISTS VX_PRODUCTS)
  set(resources ${VX_BUNDLE_DIR}/${name}.bundle/Contents/Resources)
  list(APPEND vx_art_copies
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${resources}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${VX_ART_DIR}/shared ${resources}
    COMMAND ${CMAKE_COMMAND} -E copy ${VX_ART_DIR}/${name}/Background.png ${resources})
endforeach()
add_custom_command(OUTPUT ${VX_ART_DIR}/art.stamp
  COMMAND artgen ${VX_ART_DIR}
  ${vx_art_copies}
  COMMAND ${CMAKE_COMMAND} -E touch ${VX_ART_DIR}/art.stamp
  DEPENDS artgen
  COMMENT "Drawing the editors' art")
add_custom_target(art ALL DEPENDS ${VX_ART_DIR}/art.stamp)
add_dependencies(bundles art)

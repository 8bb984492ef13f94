# The asset checks read the generated tree: they need it built first, the game's track code for
# the level pictures, SDL2_mixer to decode the sounds as the game will, and the generator itself to
# draw frames again for comparison.
if(NOT TARGET PkgConfig::SDL2MIXER)
  pkg_check_modules(SDL2MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
endif()
target_link_libraries(${target} PRIVATE game assetgen_core engine PkgConfig::SDL2MIXER)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(${target} assets)

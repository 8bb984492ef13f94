target_link_libraries(${target} PRIVATE desktop appentry game engine_sdl engine PkgConfig::STB mp3lame)
# The screenshot and command-line tests run the real program.
add_dependencies(${target} marble-chain)

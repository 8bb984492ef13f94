# The scripted player of the level tests is the soak's (tools/soak).
target_link_libraries(${target} PRIVATE soak headless game engine)

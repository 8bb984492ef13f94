# The scripted player of the level tests is the soak's (tools/soak); the difficulty goals are the
# difficulty tool's (tools/difficulty).
target_link_libraries(${target} PRIVATE soak headless difficulty_core game engine)

target_link_libraries(${target} PRIVATE appentry game engine)

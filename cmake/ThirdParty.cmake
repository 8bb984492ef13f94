# The two libraries the engine builds on, as the targets marble_pugixml and marble_stb.
#
# On the desktop they come from the system (Debian's libpugixml-dev, and libstb-dev, whose prebuilt
# libstb holds the stb implementations). Where the system has none (the Android NDK) they are built
# from source: FetchContent downloads them, or FETCHCONTENT_SOURCE_DIR_PUGIXML and
# FETCHCONTENT_SOURCE_DIR_STB name local copies (a pugixml source tree; a folder that holds
# stb_image.h and stb_image_write.h).
option(MARBLE_THIRD_PARTY_FROM_SOURCE "Build pugixml and stb from source even where the system has them" OFF)
find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND AND NOT MARBLE_THIRD_PARTY_FROM_SOURCE)
  pkg_check_modules(PUGIXML IMPORTED_TARGET pugixml)
  pkg_check_modules(STB IMPORTED_TARGET stb)
endif()

add_library(marble_pugixml INTERFACE)
add_library(marble_stb INTERFACE)

if(TARGET PkgConfig::PUGIXML AND TARGET PkgConfig::STB)
  target_link_libraries(marble_pugixml INTERFACE PkgConfig::PUGIXML)
  target_link_libraries(marble_stb INTERFACE PkgConfig::STB)
  return()
endif()

include(FetchContent)
FetchContent_Declare(pugixml GIT_REPOSITORY https://github.com/zeux/pugixml.git GIT_TAG v1.14 GIT_SHALLOW TRUE)
FetchContent_Declare(stb GIT_REPOSITORY https://github.com/nothings/stb.git GIT_TAG master GIT_SHALLOW TRUE)
# stb has no CMake project of its own: making it available only unpacks it.
FetchContent_MakeAvailable(pugixml stb)
target_link_libraries(marble_pugixml INTERFACE pugixml::pugixml)

# The engine includes <stb/stb_image.h>, as the system package lays the headers out.
set(stb_include ${CMAKE_BINARY_DIR}/third_party/include)
foreach(header stb_image.h stb_image_write.h)
  configure_file(${stb_SOURCE_DIR}/${header} ${stb_include}/stb/${header} COPYONLY)
endforeach()
add_library(marble_stb_implementation STATIC ${CMAKE_CURRENT_LIST_DIR}/StbImplementation.c)
target_include_directories(marble_stb_implementation SYSTEM PUBLIC ${stb_include})
target_link_libraries(marble_stb INTERFACE marble_stb_implementation)

# The libraries the engine builds on, as the targets marble_pugixml, marble_stb, marble_png and
# marble_jpeg.
#
# On the desktop they come from the system (Debian's libpugixml-dev, libpng-dev, libjpeg-dev and
# libstb-dev, whose prebuilt libstb holds the stb implementations); the web build's "system" is the
# prefix web/build.sh builds from the same Debian sources. In a phone build (ANDROID: the NDK has
# zlib only, and the build machine's own are for its own processor) they are built from Debian
# bookworm's source packages, unpacked by android/fetch-third-party.sh into MARBLE_THIRD_PARTY_DIR
# (apt checks them against the archive's signed index; nothing is downloaded unchecked at build
# time). FETCHCONTENT_SOURCE_DIR_PUGIXML, _LIBPNG, _LIBJPEG_TURBO and _STB may name other local
# source trees instead (for stb a folder that holds stb_image.h and stb_image_write.h).
option(MARBLE_THIRD_PARTY_FROM_SOURCE "Build pugixml and stb from source even where the system has them" OFF)
set(from_source ${MARBLE_THIRD_PARTY_FROM_SOURCE})
# A phone build never asks the build machine: its pkg-config would hand over the host's own
# (x86-64) libraries, whatever the toolchain's target.
if(ANDROID)
  set(from_source ON)
endif()
if(NOT from_source)
  find_package(PkgConfig QUIET)
endif()
if(PKG_CONFIG_FOUND AND NOT from_source)
  pkg_check_modules(PUGIXML IMPORTED_TARGET pugixml)
  pkg_check_modules(STB IMPORTED_TARGET stb)
  pkg_check_modules(LIBPNG IMPORTED_TARGET libpng)
  pkg_check_modules(LIBJPEG IMPORTED_TARGET libjpeg)
endif()

add_library(marble_pugixml INTERFACE)
add_library(marble_stb INTERFACE)
add_library(marble_png INTERFACE)
add_library(marble_jpeg INTERFACE)

if(TARGET PkgConfig::PUGIXML AND TARGET PkgConfig::STB AND TARGET PkgConfig::LIBPNG AND TARGET PkgConfig::LIBJPEG)
  target_link_libraries(marble_pugixml INTERFACE PkgConfig::PUGIXML)
  target_link_libraries(marble_stb INTERFACE PkgConfig::STB)
  target_link_libraries(marble_png INTERFACE PkgConfig::LIBPNG)
  target_link_libraries(marble_jpeg INTERFACE PkgConfig::LIBJPEG)
  # The web build's stb (web/build.sh) is Debian's headers alone: the implementations come from here.
  if(EMSCRIPTEN)
    add_library(marble_stb_implementation STATIC ${CMAKE_CURRENT_LIST_DIR}/StbImplementation.c)
    target_link_libraries(marble_stb_implementation PRIVATE PkgConfig::STB)
    target_link_libraries(marble_stb INTERFACE marble_stb_implementation)
  endif()
  return()
endif()

include(FetchContent)
set(MARBLE_THIRD_PARTY_DIR "" CACHE PATH "Unpacked sources of pugixml, stb, libpng and libjpeg-turbo")
foreach(dep pugixml stb libpng libjpeg_turbo)
  string(TOUPPER ${dep} DEP)
  if(NOT FETCHCONTENT_SOURCE_DIR_${DEP})
    if(NOT MARBLE_THIRD_PARTY_DIR OR NOT EXISTS ${MARBLE_THIRD_PARTY_DIR}/${dep})
      message(FATAL_ERROR "The source of ${dep} is needed: run android/fetch-third-party.sh DIR and configure with "
                          "-DMARBLE_THIRD_PARTY_DIR=DIR (or name a source tree with -DFETCHCONTENT_SOURCE_DIR_${DEP}=...)")
    endif()
    set(FETCHCONTENT_SOURCE_DIR_${DEP} ${MARBLE_THIRD_PARTY_DIR}/${dep})
  endif()
  FetchContent_Declare(${dep} SOURCE_DIR ${FETCHCONTENT_SOURCE_DIR_${DEP}})
endforeach()
# Static libraries only, no programs, tests or SIMD assembler (the x86 assembler would need NASM).
set(PNG_SHARED OFF CACHE BOOL "" FORCE)
set(PNG_TESTS OFF CACHE BOOL "" FORCE)
set(PNG_EXECUTABLES OFF CACHE BOOL "" FORCE)
set(PNG_TOOLS OFF CACHE BOOL "" FORCE)
set(SKIP_INSTALL_ALL ON CACHE BOOL "" FORCE)
set(ENABLE_SHARED OFF CACHE BOOL "" FORCE)
set(WITH_TURBOJPEG OFF CACHE BOOL "" FORCE)
set(WITH_SIMD OFF CACHE BOOL "" FORCE)
# libjpeg-turbo's install rules want a documentation folder, which it leaves unset inside another
# project; nothing is installed from here.
set(CMAKE_INSTALL_DOCDIR share/doc CACHE PATH "")
find_package(ZLIB REQUIRED)
# stb has no CMake project of its own: making it available only unpacks it.
FetchContent_MakeAvailable(pugixml stb libpng libjpeg_turbo)
target_link_libraries(marble_pugixml INTERFACE pugixml::pugixml)
# Their headers: the sources' and the generated configuration (pnglibconf.h, jconfig.h).
target_include_directories(marble_png SYSTEM INTERFACE ${libpng_SOURCE_DIR} ${libpng_BINARY_DIR})
target_link_libraries(marble_png INTERFACE png_static ZLIB::ZLIB)
target_include_directories(marble_jpeg SYSTEM INTERFACE ${libjpeg_turbo_SOURCE_DIR} ${libjpeg_turbo_BINARY_DIR})
target_link_libraries(marble_jpeg INTERFACE jpeg-static)

# The engine includes <stb/stb_image.h>, as the system package lays the headers out.
set(stb_include ${CMAKE_BINARY_DIR}/third_party/include)
foreach(header stb_image.h stb_image_write.h)
  configure_file(${stb_SOURCE_DIR}/${header} ${stb_include}/stb/${header} COPYONLY)
endforeach()
add_library(marble_stb_implementation STATIC ${CMAKE_CURRENT_LIST_DIR}/StbImplementation.c)
target_include_directories(marble_stb_implementation SYSTEM PUBLIC ${stb_include})
target_link_libraries(marble_stb INTERFACE marble_stb_implementation)

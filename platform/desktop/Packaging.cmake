# cpack -G DEB (from the build folder): a Debian package of what `cmake --install` puts in place,
# under /usr. Runtime dependencies come from dpkg-shlibdeps over the program when it is there (it
# names the packages of every library the program links, with their versions); without it, the
# same list written out for Debian 12.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME marble-chain)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "marble-chain shooter: clear the rolling chain before it reaches the hole")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "A chain of coloured balls rolls along a track towards a hole; the shooter in\n"
       "the middle fires balls into it. Three or more of one colour clear, gaps close\n"
       "as combos, power-up balls act when hit. 40 levels in 4 themes and 8 bonus\n"
       "levels, with stars, best scores and unlocks that persist; mouse, keyboard and\n"
       "gamepad controls, a computer player and replays.")
set(CPACK_PACKAGE_CONTACT "Marble Chain developers <marble-chain@localhost>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The pictures and sounds are compressed already; xz would spend seconds to win nothing.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 12), libsdl2-2.0-0 (>= 2.0.18), libsdl2-mixer-2.0-0 (>= 2.0.2), libpugixml1v5 (>= 1.11), libstb0, libpng16-16, libjpeg62-turbo")
endif()
# SDL draws with GL when a driver is there, else with its software renderer. A start refused with no
# terminal says why in a message box: SDL's needs zenity or the X core fonts.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1, libgl1-mesa-dri, zenity | xfonts-base")
include(CPack)

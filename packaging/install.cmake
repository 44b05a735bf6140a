# install.cmake -- Ostrand installed like a desktop program, and its Debian package: both
# programs, a menu entry, an icon the program draws itself as it is built, a manual page for
# each program, the program once more where XScreenSaver runs its screensavers with its entry
# in the daemon's settings, and CPack's .deb with its run-time dependencies. Included from the
# root CMakeLists.txt on Linux, once both programs are targets.
include(GNUInstallDirs)

set(ostrand_packaging_build_dir ${CMAKE_BINARY_DIR}/packaging)

install(TARGETS ostrand ostrand-capture
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT ostrand)

install(FILES ${CMAKE_CURRENT_LIST_DIR}/ostrand.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT ostrand)

# XScreenSaver looks for its screensavers in libexec/xscreensaver and for their settings in
# share/xscreensaver/config (Debian's xscreensaver 6): the daemon runs `ostrand --root`.
install(TARGETS ostrand
    RUNTIME DESTINATION ${CMAKE_INSTALL_LIBEXECDIR}/xscreensaver COMPONENT ostrand)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/ostrand.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/xscreensaver/config COMPONENT ostrand)

# The icon is one frame of the fractal, made by the capture tool just built: a fixed clock
# and frame, so every build draws the same picture.
set(ostrand_icon ${ostrand_packaging_build_dir}/ostrand.png)
add_custom_command(OUTPUT ${ostrand_icon}
    COMMAND ostrand-capture --size 256x256 --clock 1 --frames 60 --png ${ostrand_icon}
    DEPENDS ostrand-capture
    COMMENT "Drawing the icon with ostrand-capture")
add_custom_target(ostrand_icon ALL DEPENDS ${ostrand_icon})
install(FILES ${ostrand_icon}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps COMPONENT ostrand)

foreach(page ostrand.1 ostrand-capture.1)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${page}.in ${ostrand_packaging_build_dir}/${page}
        @ONLY)
    install(FILES ${ostrand_packaging_build_dir}/${page}
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ostrand)
endforeach()

# The Debian package (cpack in the build folder): only the files above, whatever else the
# build installs, such as a library's headers.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrand)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Ostrand developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated, continuously deforming escape-time fractal")
set(CPACK_PACKAGE_DESCRIPTION
    "Ostrand shows a Mandelbrot-type fractal that never holds still: seven
coefficients bend the iteration behind the picture and take one step of a
damped random walk every frame, so the set melts, drips and reshapes itself
for as long as the window is open. ostrand-capture runs the same program
without a display and writes its frames as PNG pictures or an animated GIF.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ostrand;/")
# Every library the programs are linked with, by its Debian 12 package's name, with the
# least versions dpkg-shlibdeps finds for them (the package's test checks that none is
# missing).
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libc6 (>= 2.34), libgcc-s1 (>= 3.0), libstdc++6 (>= 11), libsdl2-2.0-0 (>= 2.26.0)"
    ", libpng16-16 (>= 1.6.2-1), libhwy1 (>= 0.16.0), libx11-6, libxext6"
    ", libwayland-client0 (>= 1.20.0)")
if(TARGET ostrand_gif)
    list(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libgif7 (>= 5.1)")
endif()
string(JOIN "" CPACK_DEBIAN_PACKAGE_DEPENDS ${CPACK_DEBIAN_PACKAGE_DEPENDS})
# On GNOME's Wayland, SDL draws the window's title bar and close box through libdecor's plugin.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libdecor-0-plugin-1-cairo")
include(CPack)

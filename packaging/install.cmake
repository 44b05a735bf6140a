# install.cmake -- Ostrand installed like a desktop program, and its Debian package: both
# programs, a menu entry, an icon the program draws itself as it is built, a manual page for
# each program, the program once more where XScreenSaver runs its screensavers with its entry
# in the daemon's settings, what software centres list (AppStream metainfo), the copyright
# file and the changelog, and CPack's .deb with its run-time dependencies, as Debian's rules
# (and lintian) want it. Included from the root CMakeLists.txt on Linux, once both programs are
# targets.
include(GNUInstallDirs)

set(ostrand_packaging_build_dir ${CMAKE_BINARY_DIR}/packaging)
# The project owns no domain or mailbox yet: both stand on example.org, the domain kept for
# examples, until it does. The AppStream id is for good: software centres know the program by it.
set(ostrand_maintainer "Ostrand developers <ostrand@example.org>")
set(ostrand_appstream_id org.example.ostrand)

# gzip_at_build(SOURCE OUTPUT): OUTPUT is SOURCE compressed as Debian installs documentation,
# at gzip's best and without a time stamp, so that the same source gives the same bytes.
function(gzip_at_build source output)
    add_custom_command(OUTPUT ${output}
        COMMAND gzip -9nc ${source} > ${output}
        DEPENDS ${source} VERBATIM)
endfunction()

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

set(ostrand_compressed)
foreach(page ostrand.1 ostrand-capture.1)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/${page}.in ${ostrand_packaging_build_dir}/${page}
        @ONLY)
    gzip_at_build(${ostrand_packaging_build_dir}/${page} ${ostrand_packaging_build_dir}/${page}.gz)
    list(APPEND ostrand_compressed ${ostrand_packaging_build_dir}/${page}.gz)
    install(FILES ${ostrand_packaging_build_dir}/${page}.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT ostrand)
endforeach()

# Software centres list the program from its AppStream metainfo, which launches the menu entry.
set(ostrand_metainfo ${ostrand_packaging_build_dir}/${ostrand_appstream_id}.metainfo.xml)
configure_file(${CMAKE_CURRENT_LIST_DIR}/ostrand.metainfo.xml.in ${ostrand_metainfo} @ONLY)
install(FILES ${ostrand_metainfo}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT ostrand)

# The copyright file in Debian's machine-readable format, with the licence's text from LICENSE,
# and the changelog, dated as the release is.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE ostrand_licence_text)
string(STRIP "${ostrand_licence_text}" ostrand_licence_text)
string(REPLACE "\n\n" "\n.\n" ostrand_licence_text "${ostrand_licence_text}")
string(REPLACE "\n" "\n " ostrand_licence_text " ${ostrand_licence_text}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${ostrand_packaging_build_dir}/copyright
    @ONLY)
execute_process(COMMAND date -u -R -d "${OSTRAND_RELEASE_DATE} 12:00"
    OUTPUT_VARIABLE ostrand_changelog_date OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${ostrand_packaging_build_dir}/changelog
    @ONLY)
gzip_at_build(${ostrand_packaging_build_dir}/changelog ${ostrand_packaging_build_dir}/changelog.gz)
list(APPEND ostrand_compressed ${ostrand_packaging_build_dir}/changelog.gz)
install(FILES ${ostrand_packaging_build_dir}/copyright ${ostrand_packaging_build_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT ostrand)
add_custom_target(ostrand_compressed_documents ALL DEPENDS ${ostrand_compressed})

# The Debian package (cpack in the build folder): only the files above, whatever else the
# build installs, such as a library's headers.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ostrand)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${ostrand_maintainer})
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${ostrand_maintainer})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated, continuously deforming escape-time fractal")
set(CPACK_PACKAGE_DESCRIPTION
    "Ostrand shows a Mandelbrot-type fractal that never holds still: seven
coefficients bend the iteration behind the picture and take one step of a
damped random walk every frame, so the set melts, drips and reshapes itself
for as long as the window is open. ostrand-capture runs the same program
without a display and writes its frames as PNG pictures or an animated GIF.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The installed binaries lose their symbols (the build's own keep them, for the debugger).
set(CPACK_STRIP_FILES ON)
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

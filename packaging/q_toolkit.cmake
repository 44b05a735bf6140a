# q_toolkit.cmake -- installs the Q_ toolkit as a library of its own: its static
# libraries, its public headers, the entry point's source and a CMake package, so that another
# project's find_package(q_toolkit) gives it q_toolkit::q_toolkit (drawing, host, offscreen
# windows) and, where a real window is built, q_toolkit::q_toolkit_main (window and entry).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(q_toolkit_config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/q_toolkit)
set(q_toolkit_targets q_toolkit)
if(TARGET q_toolkit_window)
    list(APPEND q_toolkit_targets q_toolkit_window q_toolkit_main)
    if(TARGET q_pixel_convert)
        list(APPEND q_toolkit_targets q_pixel_convert)
    endif()
    install(FILES graphics_toolkit/Q_main.cpp platform/${q_toolkit_entry}
        DESTINATION share/q_toolkit COMPONENT q_toolkit)
    if(WIN32)
        # WinMain hands the backend what Windows started the program with.
        install(FILES platform/win32/Q_window_win32.h
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/q_toolkit COMPONENT q_toolkit)
    endif()
endif()

install(TARGETS ${q_toolkit_targets} EXPORT q_toolkit_targets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT q_toolkit)
# The headers a program includes; the backends' own headers stay inside.
file(GLOB q_toolkit_headers ${CMAKE_CURRENT_SOURCE_DIR}/graphics_toolkit/*.h)
install(FILES ${q_toolkit_headers} platform/Q_argument_text.h platform/Q_window.h
    platform/Q_surface.h platform/Q_platform.h platform/Q_pacer.h platform/Q_picture_scale.h
    platform/Q_scripted_run.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/q_toolkit COMPONENT q_toolkit)
install(EXPORT q_toolkit_targets NAMESPACE q_toolkit:: DESTINATION ${q_toolkit_config_dir}
    COMPONENT q_toolkit)

set(Q_TOOLKIT_WINDOW_DEPENDENCY "")
if(TARGET q_toolkit_window AND TARGET q_pixel_convert)
    # The widening's vector code (Google Highway) goes with the window's library.
    set(Q_TOOLKIT_WINDOW_DEPENDENCY "find_dependency(hwy)")
endif()
if(TARGET q_toolkit_window AND NOT WIN32 AND NOT EMSCRIPTEN)
    string(APPEND Q_TOOLKIT_WINDOW_DEPENDENCY "\nfind_dependency(SDL2)")
    if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
        # X11 for the X code, and Wayland's client library (the window's frame answers).
        string(APPEND Q_TOOLKIT_WINDOW_DEPENDENCY "\nfind_dependency(X11)"
            "\nfind_dependency(PkgConfig)"
            "\npkg_check_modules(WAYLAND_CLIENT REQUIRED IMPORTED_TARGET wayland-client)")
    endif()
endif()
configure_package_config_file(packaging/q_toolkitConfig.cmake.in
    ${CMAKE_CURRENT_BINARY_DIR}/q_toolkitConfig.cmake INSTALL_DESTINATION ${q_toolkit_config_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/q_toolkitConfigVersion.cmake
    VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/q_toolkitConfig.cmake
              ${CMAKE_CURRENT_BINARY_DIR}/q_toolkitConfigVersion.cmake
    DESTINATION ${q_toolkit_config_dir} COMPONENT q_toolkit)

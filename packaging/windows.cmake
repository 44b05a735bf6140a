# windows.cmake -- Ostrand installed on Windows: both programs and the screensaver, each with
# the program's icon and a version resource (the window programs with their manifest too),
# and CPack's 64-bit NSIS installer (ostrand-VERSION-win64.exe) that puts the programs under
# Program Files\Ostrand with the licence texts of what they carry, the screensaver where
# Windows lists screensavers, a Start menu entry and an uninstaller. Included from the root
# CMakeLists.txt in a Windows build, once the executables are targets.

# The icon is the one the Linux build installs: the same frame of the fractal, drawn by the
# Linux capture tool (a Windows build cannot run its own while it builds), kept as a PNG
# inside a Windows icon file.
set(OSTRAND_ICON_CAPTURE_TOOL ${PROJECT_SOURCE_DIR}/build/release/tools/ostrand-capture
    CACHE FILEPATH "The Linux ostrand-capture that draws the icon of the Windows executables")
if(NOT EXISTS ${OSTRAND_ICON_CAPTURE_TOOL})
    message(FATAL_ERROR "The Windows executables' icon is drawn by the Linux ostrand-capture, "
        "${OSTRAND_ICON_CAPTURE_TOOL}, which is not there: build the release preset first "
        "(scripts/windows does), or set OSTRAND_ICON_CAPTURE_TOOL")
endif()
set(ostrand_windows_dir ${CMAKE_BINARY_DIR}/packaging)
set(ostrand_icon_picture ${ostrand_windows_dir}/ostrand.png)
set(ostrand_icon_file ${ostrand_windows_dir}/ostrand.ico)
add_custom_command(OUTPUT ${ostrand_icon_file}
    COMMAND ${OSTRAND_ICON_CAPTURE_TOOL} --size 256x256 --clock 1 --frames 60
            --png ${ostrand_icon_picture}
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/windows/png_to_ico.sh ${ostrand_icon_picture}
            ${ostrand_icon_file}
    DEPENDS ${OSTRAND_ICON_CAPTURE_TOOL} ${CMAKE_CURRENT_LIST_DIR}/windows/png_to_ico.sh
    COMMENT "Drawing the icon with the Linux ostrand-capture")
add_custom_target(ostrand_windows_icon DEPENDS ${ostrand_icon_file})

# Each executable's icon and version: program.rc.in written out for it.
set(ostrand_version_commas ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0)
if(NOT "${PROJECT_VERSION_PATCH}" STREQUAL "")
    set(ostrand_version_commas
        ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
endif()
function(ostrand_windows_resources target description)
    get_target_property(name ${target} OUTPUT_NAME)
    if(NOT name)
        set(name ${target})
    endif()
    get_target_property(suffix ${target} SUFFIX)
    if(NOT suffix)
        set(suffix .exe)
    endif()
    set(ostrand_file_description ${description})
    set(ostrand_internal_name ${name})
    set(ostrand_file_name ${name}${suffix})
    set(rc ${ostrand_windows_dir}/${target}.rc)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows/program.rc.in ${rc} @ONLY)
    set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ostrand_icon_file})
    target_sources(${target} PRIVATE ${rc})
    add_dependencies(${target} ostrand_windows_icon)
endfunction()
ostrand_windows_resources(ostrand "Ostrand, an animated escape-time fractal")
ostrand_windows_resources(ostrand-capture "Ostrand's frames, drawn without a display")
ostrand_windows_resources(ostrand-screensaver "Ostrand screensaver")
target_sources(ostrand-screensaver PRIVATE ${CMAKE_CURRENT_LIST_DIR}/windows/screensaver.rc)

# The window programs carry an application manifest (resource 1 of type 24, RT_MANIFEST) that
# makes them aware of each monitor's own scale: real pixels, never a stretched window.
set(ostrand_manifest ${CMAKE_CURRENT_LIST_DIR}/windows/ostrand.manifest)
set(ostrand_manifest_rc ${ostrand_windows_dir}/manifest.rc)
file(CONFIGURE OUTPUT ${ostrand_manifest_rc} CONTENT "1 24 \"@ostrand_manifest@\"\n" @ONLY)
set_source_files_properties(${ostrand_manifest_rc} PROPERTIES OBJECT_DEPENDS ${ostrand_manifest})
target_sources(ostrand PRIVATE ${ostrand_manifest_rc})
target_sources(ostrand-screensaver PRIVATE ${ostrand_manifest_rc})

# The licences, in Program Files\Ostrand\licences: Ostrand's, and those of what the static
# executables carry: Google Highway (compiled in), GCC's runtime (libstdc++, libgcc: GPL-3 with
# the GCC Runtime Library Exception) and MinGW-w64's (its C runtime and winpthreads). Their texts
# come from the Debian packages that the cross build uses: each one's copyright file, and the
# licence it refers to from Debian's common licences.
set(ostrand_licences_dir ${ostrand_windows_dir}/licences)
function(ostrand_licence_text name)
    set(text "")
    foreach(source IN LISTS ARGN)
        file(READ ${source} part)
        if(NOT text STREQUAL "")
            string(APPEND text "\n")
        endif()
        string(APPEND text "${part}")
    endforeach()
    file(WRITE ${ostrand_licences_dir}/${name}.txt "${text}")
endfunction()
ostrand_licence_text(Ostrand ${PROJECT_SOURCE_DIR}/LICENSE)
ostrand_licence_text(Highway /usr/share/doc/libhwy-dev/copyright
    /usr/share/common-licenses/Apache-2.0)
ostrand_licence_text(GCC-runtime-libstdc++-libgcc /usr/share/doc/gcc-mingw-w64-base/copyright
    /usr/share/common-licenses/GPL-3)
ostrand_licence_text(MinGW-w64-runtime-winpthreads /usr/share/doc/mingw-w64-common/copyright)
install(DIRECTORY ${ostrand_licences_dir} DESTINATION . COMPONENT ostrand)

# What the installer installs: the component "ostrand" alone. The screensaver goes in with the
# programs and is moved where Windows looks for screensavers as the installer runs.
install(TARGETS ostrand ostrand-capture ostrand-screensaver RUNTIME DESTINATION . COMPONENT ostrand)

# The installer is 64-bit: NSIS's amd64-unicode stubs (CPack's default, a 32-bit stub, makes
# an installer that a 64-bit-only Windows cannot start). makensis takes the target as its
# first command; CMake 3.25 splits CPACK_NSIS_EXECUTABLE_PRE_ARGUMENTS at every space, so a
# wrapper passes it whole.
find_program(OSTRAND_MAKENSIS makensis)
set(ostrand_makensis_wrapper ${ostrand_windows_dir}/makensis-amd64)
file(CONFIGURE OUTPUT ${ostrand_makensis_wrapper} CONTENT
"#!/bin/sh
# makensis-amd64 -- makensis building a 64-bit installer, for CPack.
exec \"@OSTRAND_MAKENSIS@\" \"-XTarget amd64-unicode\" \"$@\"
" @ONLY)
file(CHMOD ${ostrand_makensis_wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_GENERATOR NSIS)
set(CPACK_NSIS_EXECUTABLE ${ostrand_makensis_wrapper})
set(CPACK_PACKAGE_NAME Ostrand)
set(CPACK_PACKAGE_VENDOR Ostrand)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated, continuously deforming escape-time fractal")
set(CPACK_PACKAGE_FILE_NAME ostrand-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Ostrand)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Ostrand)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Ostrand)
set(CPACK_NSIS_DISPLAY_NAME Ostrand)
set(CPACK_NSIS_INSTALLED_ICON_NAME ostrand.exe)
# The installer and the uninstaller show the program's icon too.
set(CPACK_NSIS_MUI_ICON ${ostrand_icon_file})
set(CPACK_NSIS_MUI_UNIICON ${ostrand_icon_file})
set(CPACK_NSIS_UNINSTALL_NAME Uninstall)
# The Start menu: Ostrand itself (and CPack's own entry for the uninstaller).
set(CPACK_PACKAGE_EXECUTABLES ostrand Ostrand)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
# The screensaver is listed where it sits beside Windows' own, in the system folder (the
# installer is 64-bit, so that is the 64-bit one); the uninstaller takes it away again.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "
  Delete \"$SYSDIR\\ostrand.scr\"
  Rename \"$INSTDIR\\ostrand.scr\" \"$SYSDIR\\ostrand.scr\"")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS "
  Delete \"$SYSDIR\\ostrand.scr\"")
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ostrand;/")
include(CPack)

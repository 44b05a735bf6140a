# debian_build_flags.cmake -- the build that makes the Debian package to hand out takes
# Debian's own flags, as dpkg-buildflags gives them with every hardening feature on: fortify
# (-D_FORTIFY_SOURCE), the stack protector, read-only relocations bound at start (relro,
# bind-now) and position-independent executables (the compiler's default here). Included from
# the root CMakeLists.txt before any target, where OSTRAND_DEBIAN_PACKAGE is on (the package
# preset).
#
# Where they meet the project's own flags, the project's win: they come later on the command
# line. Debian's -O2 gives way to the build type's -O3 (the package runs as fast as release),
# and nothing Debian adds may turn fused multiply-adds back on: -ffp-contract=off follows
# (the pictures stay bit for bit those of every other build). -g only feeds the debugger: the
# package's binaries are stripped.
find_program(OSTRAND_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    # From the source folder, so that -ffile-prefix-map maps it to "." whatever builds it.
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${OSTRAND_DPKG_BUILDFLAGS} --get ${kind}
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE debian_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
endforeach()
# CMake reads no CPPFLAGS: the preprocessor's go with the compiler's, as Debian's own CMake
# builds pass them.
string(APPEND CMAKE_CXX_FLAGS " ${debian_CPPFLAGS} ${debian_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${debian_LDFLAGS}")
message(STATUS "Debian's flags: ${debian_CPPFLAGS} ${debian_CXXFLAGS}; linking: ${debian_LDFLAGS}")

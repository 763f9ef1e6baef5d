# SPDX-License-Identifier: GPL-3.0-or-later
# Toolchain file of the release and app presets: starts the compiler and linker flags from
# Debian's dpkg-buildflags with every hardening feature on (fortified libc calls, stack
# protector, read-only relocations bound at start), so that the program built and packaged
# here is hardened as a Debian package is. Elsewhere (no dpkg-buildflags) it changes nothing.
#
# The flags seed the cache when a build directory is first configured; an older build
# directory takes them with `cmake --preset release --fresh`.
find_program(QUORVEL_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT QUORVEL_DPKG_BUILDFLAGS)
    return()
endif()

# Without -g: the package is stripped and no debug-symbol package is made, so debug information
# would only slow the build (by a quarter).
#
# Run from the source tree, so that -ffile-prefix-map writes its paths as relative ones and the
# package comes out the same wherever it is built.
get_filename_component(quorvel_source_dir "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
function(quorvel_buildflag name out)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
            DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
            ${QUORVEL_DPKG_BUILDFLAGS} --get ${name}
        WORKING_DIRECTORY "${quorvel_source_dir}"
        OUTPUT_VARIABLE value
        OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
    set(${out} "${value}" PARENT_SCOPE)
endfunction()
quorvel_buildflag(CPPFLAGS quorvel_cppflags)
quorvel_buildflag(CXXFLAGS quorvel_cxxflags)
quorvel_buildflag(LDFLAGS quorvel_ldflags)

set(CMAKE_CXX_FLAGS_INIT "${quorvel_cppflags} ${quorvel_cxxflags}")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${quorvel_ldflags}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${quorvel_ldflags}")
# Debian's -O2 stands: CMake's Release default would put its -O3 after it, which only compiles
# slower (the Windows build is -O2 too).
set(CMAKE_CXX_FLAGS_RELEASE "-DNDEBUG" CACHE STRING "Flags of Release builds beside Debian's")

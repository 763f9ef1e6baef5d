# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack after packing, before it copies the packages to CPACK_PACKAGE_DIRECTORY: puts the
# source archive there, and SHA256SUMS of both.
set(FILES ${CPACK_PACKAGE_FILES})
if(CPACK_QUORVEL_SOURCE_ARCHIVE)
    get_filename_component(name "${CPACK_QUORVEL_SOURCE_ARCHIVE}" NAME)
    file(REAL_PATH "${CPACK_QUORVEL_SOURCE_ARCHIVE}" archive)
    file(REAL_PATH "${CPACK_PACKAGE_DIRECTORY}/${name}" copy)
    if(NOT archive STREQUAL copy)
        file(COPY_FILE "${archive}" "${copy}")
    endif()
    list(APPEND FILES "${copy}")
endif()
set(SUMS_FILE "${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS")
include("${CPACK_QUORVEL_SHA256SUMS_SCRIPT}")

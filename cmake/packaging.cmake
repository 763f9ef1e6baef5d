# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package engineers install: `cpack -G DEB` in a build directory makes
# quorvel_<version>_<arch>.deb from the install rules.
if(NOT QUORVEL_BUILD_UI)
    return()
endif()

set(CPACK_PACKAGE_NAME quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "${QUORVEL_MAKER}")
set(CPACK_PACKAGE_CONTACT "${QUORVEL_MAKER} <${QUORVEL_CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wing wall dimension calculator for civil engineers")
# Lines as they stand in the control file, where lintian wants them under 80 columns.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "${PROJECT_NAME} works out the plan dimensions of a wing wall that leaves the end of"
    "a structure at a spread angle. From the spread angle, the wall top width,"
    "the footing offset width, the foundation thickness, the wing wall height"
    "and the tail-end height it computes the end length, the root length and"
    "five auxiliary dimensions. Its window is in Simplified Chinese.")
if(QUORVEL_HOMEPAGE)
    set(CPACK_PACKAGE_HOMEPAGE_URL "${QUORVEL_HOMEPAGE}")
endif()
set(CPACK_STRIP_FILES ON)

set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Depends comes from the libraries the executable links (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window asks fontconfig for Noto Sans CJK SC, and loads Qt's own Chinese texts. Without
# Qt's Wayland platform a Wayland desktop runs the window through XWayland, blurred at
# fractional scales.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, qt6-translations-l10n, qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The package's file times are the build's (CPack reads SOURCE_DATE_EPOCH when it packs), and
# it is published with the source archive and their checksums.
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack_project_config.cmake.in
    ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/cpack_checksums.cmake)
set(CPACK_QUORVEL_SOURCE_ARCHIVE "${QUORVEL_SOURCE_ARCHIVE}")
set(CPACK_QUORVEL_SHA256SUMS_SCRIPT "${QUORVEL_SHA256SUMS_SCRIPT}")

set(CPACK_SOURCE_GENERATOR TXZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/" "/build-[^/]*/")

include(CPack)

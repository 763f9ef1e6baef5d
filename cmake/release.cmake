# SPDX-License-Identifier: GPL-3.0-or-later
# What makes the downloads reproducible and checkable: one time for every time stamp, the source
# archive of the commit they were built from, and their checksums.

# Every time stamp the build writes is SOURCE_DATE_EPOCH: the caller's, or else the commit's
# date. An archive made by git archive carries that date in source-date-epoch.txt, for a build
# without the repository. (Such a tree unpacked inside another checkout is not that checkout.)
set(quorvel_git_dir "")
find_package(Git QUIET)
if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --show-toplevel --absolute-git-dir
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE quorvel_git OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(REPLACE "\n" ";" quorvel_git "${quorvel_git};")
    list(GET quorvel_git 0 quorvel_git_top)
    file(REAL_PATH "${PROJECT_SOURCE_DIR}" quorvel_source_dir)
    if(quorvel_git_top AND quorvel_git_top STREQUAL quorvel_source_dir)
        list(GET quorvel_git 1 quorvel_git_dir)
    endif()
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/source-date-epoch.txt quorvel_archived_epoch REGEX "^[^#]")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QUORVEL_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
elseif(quorvel_archived_epoch MATCHES "^[0-9]+$")
    set(QUORVEL_SOURCE_DATE_EPOCH ${quorvel_archived_epoch})
elseif(quorvel_git_dir)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        OUTPUT_VARIABLE QUORVEL_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE)
    # A new commit is a new date: configure again.
    set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
        ${quorvel_git_dir}/logs/HEAD)
else()
    message(FATAL_ERROR "Neither SOURCE_DATE_EPOCH nor a git commit to take the build's date from")
endif()
if(NOT QUORVEL_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"${QUORVEL_SOURCE_DATE_EPOCH}\", not a count of seconds")
endif()
# For this configure run, the build's own commands (Qt's resource compiler writes each file's
# time), and cpack (CPackProjectConfig.cmake.in).
set(ENV{SOURCE_DATE_EPOCH} ${QUORVEL_SOURCE_DATE_EPOCH})
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM
    "${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QUORVEL_SOURCE_DATE_EPOCH}")

# quorvel-<version>-src.tar.xz: the committed tree, as git archive makes it (entries sorted, each
# with the commit's time), compressed in one thread so that the bytes come out the same. Made on
# every build, in case HEAD moved.
set(QUORVEL_SOURCE_ARCHIVE_NAME "quorvel-${PROJECT_VERSION}-src.tar.xz")
set(QUORVEL_SOURCE_ARCHIVE "")
if(quorvel_git_dir)
    set(QUORVEL_SOURCE_ARCHIVE ${PROJECT_BINARY_DIR}/${QUORVEL_SOURCE_ARCHIVE_NAME})
    add_custom_target(quorvel_source_archive ALL
        COMMAND ${GIT_EXECUTABLE} -c "tar.tar.xz.command=xz -9 -T1 -c"
            archive --prefix=quorvel-${PROJECT_VERSION}/ -o ${QUORVEL_SOURCE_ARCHIVE} HEAD
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
        BYPRODUCTS ${QUORVEL_SOURCE_ARCHIVE}
        COMMENT "Archiving the source of HEAD as ${QUORVEL_SOURCE_ARCHIVE_NAME}"
        VERBATIM)
    execute_process(COMMAND ${GIT_EXECUTABLE} status --porcelain --untracked-files=no
        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE quorvel_uncommitted)
    if(quorvel_uncommitted)
        message(NOTICE "${QUORVEL_SOURCE_ARCHIVE_NAME} holds the last commit, without the "
            "uncommitted changes this build is made from.")
    endif()
else()
    message(NOTICE "Not a git checkout: no ${QUORVEL_SOURCE_ARCHIVE_NAME} is made.")
endif()

# Writes SHA256SUMS in a folder, for the downloads in it: cmake -DFILES=<paths> -P sha256sums.cmake
set(QUORVEL_SHA256SUMS_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/sha256sums.cmake)

# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless every source of the calculation library is compiled, as the build really runs it,
# with floating-point contraction off and with no fast-math option in force.
#   cmake -DCOMMANDS=<build>/compile_commands.json -DSOURCES=<source>/calculation -P <this file>
cmake_minimum_required(VERSION 3.22)

if(NOT EXISTS "${COMMANDS}")
    message(FATAL_ERROR "${COMMANDS} is missing: the build exports no compile commands")
endif()
file(READ "${COMMANDS}" json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")

set(checked 0)
foreach(i RANGE ${last})
    string(JSON file GET "${json}" ${i} file)
    cmake_path(GET file PARENT_PATH directory)
    if(NOT directory STREQUAL SOURCES OR NOT file MATCHES "\\.cpp$")
        continue()
    endif()
    string(JSON command ERROR_VARIABLE no_command GET "${json}" ${i} command)
    if(no_command)
        # Entries may give the command as a list of arguments instead.
        string(JSON command GET "${json}" ${i} arguments)
    endif()
    separate_arguments(arguments NATIVE_COMMAND "${command}")
    math(EXPR checked "${checked} + 1")

    # The last of each kind of option is the one in force.
    set(contract "")
    set(fast_math OFF)
    set(msvc_precise OFF)
    foreach(argument IN LISTS arguments)
        if(argument MATCHES "^-ffp-contract=(.*)$")
            set(contract "${CMAKE_MATCH_1}")
        elseif(argument MATCHES "^-(ffast-math|Ofast|funsafe-math-optimizations|fassociative-math|freciprocal-math)$")
            set(fast_math "${argument}")
        elseif(argument MATCHES "^-fno-(fast-math|unsafe-math-optimizations)$")
            set(fast_math OFF)
        elseif(argument MATCHES "^[-/]fp:(precise|strict)$")
            set(msvc_precise ON)
        elseif(argument MATCHES "^[-/]fp:fast$")
            set(msvc_precise OFF)
        endif()
    endforeach()

    if(fast_math)
        message(FATAL_ERROR "${file} is compiled with ${fast_math}")
    endif()
    if(NOT contract STREQUAL "off" AND NOT msvc_precise)
        message(FATAL_ERROR "${file} is compiled without -ffp-contract=off (or /fp:precise)")
    endif()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "no source of ${SOURCES} found in ${COMMANDS}")
endif()
message(STATUS "${checked} calculation sources compiled without contraction or fast-math")

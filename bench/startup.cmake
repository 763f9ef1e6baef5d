# SPDX-License-Identifier: GPL-3.0-or-later
# Whole-process start-up measure, run by bench/startup.sh; needs the UI and Xlib (libx11-dev),
# which nothing else in the project does.
if(TARGET Qt6::Widgets)
    find_package(X11)
    if(X11_FOUND)
        qt_add_executable(startup_floor ${CMAKE_CURRENT_LIST_DIR}/startup_floor.cpp)
        target_link_libraries(startup_floor PRIVATE Qt6::Widgets quorvel_build_info)
        quorvel_warnings(startup_floor)

        add_executable(startup_probe ${CMAKE_CURRENT_LIST_DIR}/startup_probe.cpp)
        target_link_libraries(startup_probe PRIVATE X11::X11)
        set_target_properties(startup_probe PROPERTIES AUTOMOC OFF)
        quorvel_warnings(startup_probe)
    else()
        message(STATUS "Xlib not found (libx11-dev): start-up measure not built")
    endif()
endif()

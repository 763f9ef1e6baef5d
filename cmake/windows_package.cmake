# SPDX-License-Identifier: GPL-3.0-or-later
# The two ways a Windows user gets the program, written beside the build: the portable
# ${QUORVEL_ZIP_NAME} and the installer ${QUORVEL_SETUP_NAME}. Included from app/ for the
# Windows build; needs the licence texts that the Qt build kept (scripts/windows-qt.sh).

set(QUORVEL_QT_LICENSE_DIR "${QT6_INSTALL_PREFIX}/licenses" CACHE PATH
    "Licence texts of Qt and of the libraries bundled with it")
if(NOT IS_DIRECTORY "${QUORVEL_QT_LICENSE_DIR}/Qt")
    message(FATAL_ERROR "No Qt licence texts in ${QUORVEL_QT_LICENSE_DIR}; set QUORVEL_QT_LICENSE_DIR")
endif()

# Cached, for the tests that check what the packages hold.
set(QUORVEL_ZIP_NAME "quorvel-${PROJECT_VERSION}-win64.zip" CACHE INTERNAL "")
set(QUORVEL_SETUP_NAME "quorvel-${PROJECT_VERSION}-setup.exe" CACHE INTERNAL "")
set(QUORVEL_UNINSTALL_KEY "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${PROJECT_NAME}")
set(stage ${CMAKE_CURRENT_BINARY_DIR}/windows-package)

# Qt is used under the LGPL (which adds to the GPL it refers to); of the bundled libraries, those
# that the Windows build of Gui and Widgets compiles in.
set(qt_licences LGPL-3.0-only.txt GPL-3.0-only.txt)
set(bundled_libraries double-conversion easing freetype harfbuzz-ng icc libjpeg libpng md4c
    pcre2 rfc6234 sha3 tinycbor zlib blake2)

# Plain text for Notepad: CRLF line ends and a byte-order mark, so that an older Notepad does not
# take the Chinese for the ANSI code page.
function(quorvel_windows_text output)
    set(text "")
    foreach(part IN LISTS ARGN)
        if(EXISTS "${part}")
            file(READ "${part}" content)
        else()
            set(content "${part}")
        endif()
        string(APPEND text "${content}")
    endforeach()
    string(REPLACE "\r\n" "\n" text "${text}")
    string(REPLACE "\n" "\r\n" text "${text}")
    string(ASCII 239 187 191 bom)
    file(WRITE "${output}" "${bom}${text}")
endfunction()

# The files both packages hold, relative to the install folder.
set(package_files quorvel.exe LICENSE.txt README.txt COPYING-ALL.txt)
file(REMOVE_RECURSE ${stage})
# The read-me without the template's licence tag line.
configure_file(${PROJECT_SOURCE_DIR}/app/readme-windows.txt.in ${stage}/README.txt.utf8 @ONLY)
file(READ ${stage}/README.txt.utf8 readme)
string(REGEX REPLACE "^# SPDX[^\n]*\n" "" readme "${readme}")
quorvel_windows_text(${stage}/README.txt "${readme}")
file(REMOVE ${stage}/README.txt.utf8)
quorvel_windows_text(${stage}/LICENSE.txt ${PROJECT_SOURCE_DIR}/LICENSE)

set(all_licences
    "${PROJECT_NAME} ${PROJECT_VERSION}：本程序以 GNU 通用公共许可证第 3 版或更新版本（GPL-3.0-or-later）发布。\n"
    "其中静态链接的 Qt ${Qt6_VERSION} 以 GNU 宽通用公共许可证第 3 版（LGPL-3.0）使用；随 Qt 编入的库各有许可证，见下文及 licenses 文件夹。\n"
    "${PROJECT_NAME} is released under GPL-3.0-or-later. It contains Qt ${Qt6_VERSION}, used under LGPL-3.0, and the libraries bundled with Qt, under the licences below.\n\n"
    "==== ${PROJECT_NAME}: GPL-3.0-or-later ====\n\n" ${PROJECT_SOURCE_DIR}/LICENSE)
foreach(licence IN LISTS qt_licences)
    quorvel_windows_text(${stage}/licenses/Qt/${licence} ${QUORVEL_QT_LICENSE_DIR}/Qt/${licence})
    list(APPEND package_files licenses/Qt/${licence})
    list(APPEND all_licences "\n\n==== Qt: ${licence} ====\n\n" ${QUORVEL_QT_LICENSE_DIR}/Qt/${licence})
endforeach()
foreach(library IN LISTS bundled_libraries)
    file(GLOB_RECURSE texts RELATIVE ${QUORVEL_QT_LICENSE_DIR}/3rdparty/${library}
        ${QUORVEL_QT_LICENSE_DIR}/3rdparty/${library}/*)
    if(NOT texts)
        message(FATAL_ERROR "No licence text of ${library} in ${QUORVEL_QT_LICENSE_DIR}/3rdparty")
    endif()
    foreach(text IN LISTS texts)
        get_filename_component(name ${text} NAME_WE)
        set(copy licenses/3rdparty/${library}/${name}.txt)
        quorvel_windows_text(${stage}/${copy} ${QUORVEL_QT_LICENSE_DIR}/3rdparty/${library}/${text})
        list(APPEND package_files ${copy})
        list(APPEND all_licences "\n\n==== ${library}: ${text} ====\n\n"
            ${QUORVEL_QT_LICENSE_DIR}/3rdparty/${library}/${text})
    endforeach()
endforeach()
quorvel_windows_text(${stage}/COPYING-ALL.txt ${all_licences})

# The installer writes and removes exactly these files, and the folders they are in.
set(QUORVEL_NSIS_FILES "")
set(QUORVEL_NSIS_DELETES "")
set(folders "")
foreach(file IN LISTS package_files)
    get_filename_component(folder ${file} DIRECTORY)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    string(REPLACE "/" "\\" windows_file "${file}")
    # The folder and those above it, each once.
    set(above ${folder})
    while(above AND NOT above IN_LIST folders)
        list(APPEND folders ${above})
        get_filename_component(above ${above} DIRECTORY)
    endwhile()
    if(folder)
        set(out_path "$INSTDIR\\${windows_folder}")
    else()
        set(out_path "$INSTDIR")
    endif()
    string(APPEND QUORVEL_NSIS_FILES "  SetOutPath \"${out_path}\"\n  File \"${stage}/${file}\"\n")
    string(APPEND QUORVEL_NSIS_DELETES "  Delete \"$INSTDIR\\${windows_file}\"\n")
endforeach()
# Deepest folders first, so that each is empty when it is removed.
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
    string(REPLACE "/" "\\" windows_folder "${folder}")
    string(APPEND QUORVEL_NSIS_DELETES "  RMDir \"$INSTDIR\\${windows_folder}\"\n")
endforeach()

# The picture of the installer's welcome and finish pages: the program's icon on a light strip
# that fades into the pages' white, so that a page taller than the picture shows no edge. Drawn
# at 100 % (164 x 314, the room the pages give it), 150 % and 200 %, each from the 256-pixel
# icon scaled down. BMP3 has no field for a time or a colour profile.
find_program(QUORVEL_CONVERT convert PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(QUORVEL_WIZARD_BITMAP ${CMAKE_CURRENT_BINARY_DIR}/wizard)
set(wizard_icon ${PROJECT_SOURCE_DIR}/app/icons/org.quorvel.Quorvel.png)
set(wizard_bitmaps "")
foreach(scale 100 150 200)
    math(EXPR width "164 * ${scale} / 100")
    math(EXPR height "314 * ${scale} / 100")
    math(EXPR icon "128 * ${scale} / 100")
    math(EXPR top "36 * ${scale} / 100")
    set(bitmap ${QUORVEL_WIZARD_BITMAP}-${scale}.bmp)
    add_custom_command(
        OUTPUT ${bitmap}
        COMMAND ${QUORVEL_CONVERT} -size ${width}x${height} "gradient:#dfe8f1-#ffffff"
            ( ${wizard_icon} -resize ${icon}x${icon} ) -gravity north -geometry +0+${top}
            -composite -alpha off -type TrueColor BMP3:${bitmap}
        DEPENDS ${wizard_icon}
        COMMENT "Drawing the installer's picture at ${scale} %"
        VERBATIM)
    list(APPEND wizard_bitmaps ${bitmap})
endforeach()

set(QUORVEL_EXE ${stage}/quorvel.exe)
set(QUORVEL_ICO_FILE ${PROJECT_SOURCE_DIR}/app/icons/quorvel.ico)
set(QUORVEL_LICENCE_PAGE ${stage}/COPYING-ALL.txt)
set(QUORVEL_SETUP ${PROJECT_BINARY_DIR}/${QUORVEL_SETUP_NAME})
string(REPLACE "," "." QUORVEL_NSIS_VERSION "${QUORVEL_RC_VERSION}")
string(REPLACE "\"" "$\\\"" QUORVEL_MAKER_NSIS "${QUORVEL_MAKER}")
string(REPLACE "\"" "$\\\"" QUORVEL_COPYRIGHT_NSIS "${QUORVEL_COPYRIGHT}")
configure_file(${PROJECT_SOURCE_DIR}/app/quorvel.nsi.in ${CMAKE_CURRENT_BINARY_DIR}/quorvel.nsi @ONLY)

find_program(QUORVEL_MAKENSIS makensis REQUIRED)
add_custom_command(
    OUTPUT ${PROJECT_BINARY_DIR}/${QUORVEL_ZIP_NAME} ${QUORVEL_SETUP}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quorvel> ${QUORVEL_EXE}
    COMMAND ${CMAKE_COMMAND} -E remove_directory ${CMAKE_CURRENT_BINARY_DIR}/zip
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/zip
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${stage} ${CMAKE_CURRENT_BINARY_DIR}/zip/Quorvel-${PROJECT_VERSION}
    COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_CURRENT_BINARY_DIR}/zip
        ${CMAKE_COMMAND} -E tar cf ${PROJECT_BINARY_DIR}/${QUORVEL_ZIP_NAME} --format=zip
        Quorvel-${PROJECT_VERSION}
    COMMAND ${QUORVEL_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${CMAKE_CURRENT_BINARY_DIR}/quorvel.nsi
    DEPENDS quorvel ${CMAKE_CURRENT_BINARY_DIR}/quorvel.nsi ${QUORVEL_ICO_FILE} ${wizard_bitmaps}
    COMMENT "Packing ${QUORVEL_ZIP_NAME} and ${QUORVEL_SETUP_NAME}"
    VERBATIM)
add_custom_target(quorvel_windows_packages ALL
    DEPENDS ${PROJECT_BINARY_DIR}/${QUORVEL_ZIP_NAME} ${QUORVEL_SETUP})

# SPDX-License-Identifier: GPL-3.0-or-later
# The two ways a Windows user gets the program, written beside the build: the portable
# ${QUORVEL_ZIP_NAME} and the installer ${QUORVEL_SETUP_NAME}; with them the source of Qt as it
# was built (${QUORVEL_QT_SOURCE_ARCHIVE_NAME}) and SHA256SUMS. Included from app/ for the Windows
# build; needs the licence texts and the source that the Qt build kept (scripts/windows-qt.sh).

set(QUORVEL_QT_LICENSE_DIR "${QT6_INSTALL_PREFIX}/licenses" CACHE PATH
    "Licence texts of Qt and of its parts, with attributions.json (scripts/windows-qt.sh)")
set(QUORVEL_QT_SOURCE_DIR "${QT6_INSTALL_PREFIX}/source" CACHE PATH
    "The source Qt was built from, its edits and configure options (scripts/windows-qt.sh)")
if(NOT EXISTS "${QUORVEL_QT_LICENSE_DIR}/attributions.json" OR NOT IS_DIRECTORY "${QUORVEL_QT_SOURCE_DIR}")
    message(FATAL_ERROR "This Qt has no record of its licences and source; build it with scripts/windows-qt.sh "
        "or set QUORVEL_QT_LICENSE_DIR and QUORVEL_QT_SOURCE_DIR")
endif()

# Cached, for the tests that check what the packages hold.
set(QUORVEL_ZIP_NAME "quorvel-${PROJECT_VERSION}-win64.zip" CACHE INTERNAL "")
set(QUORVEL_SETUP_NAME "quorvel-${PROJECT_VERSION}-setup.exe" CACHE INTERNAL "")
set(QUORVEL_QT_SOURCE_ARCHIVE_NAME "quorvel-${PROJECT_VERSION}-qt-src.tar" CACHE INTERNAL "")
set(QUORVEL_UNINSTALL_KEY "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\${PROJECT_NAME}")
set(stage ${CMAKE_CURRENT_BINARY_DIR}/windows-package)
set(inputs ${CMAKE_CURRENT_BINARY_DIR}/windows-package-inputs)
set(zip ${PROJECT_BINARY_DIR}/${QUORVEL_ZIP_NAME})
set(QUORVEL_SETUP ${PROJECT_BINARY_DIR}/${QUORVEL_SETUP_NAME})
set(qt_source_archive ${PROJECT_BINARY_DIR}/${QUORVEL_QT_SOURCE_ARCHIVE_NAME})

# The read-mes, without their templates' licence tag lines, and the opening of COPYING-ALL.txt.
function(quorvel_configure_read_me template output)
    configure_file(${template} ${output} @ONLY)
    file(READ ${output} text)
    string(REGEX REPLACE "^# SPDX[^\n]*\n" "" text "${text}")
    file(WRITE ${output} "${text}")
endfunction()
set(QUORVEL_HOMEPAGE_LINE "")
if(QUORVEL_HOMEPAGE)
    set(QUORVEL_HOMEPAGE_LINE "\n主页：${QUORVEL_HOMEPAGE}")
endif()
quorvel_configure_read_me(${PROJECT_SOURCE_DIR}/app/readme-windows.txt.in ${inputs}/README.txt)
quorvel_configure_read_me(${PROJECT_SOURCE_DIR}/app/readme-qt-source.txt.in ${inputs}/README-qt-source.txt)
file(WRITE ${inputs}/COPYING-ALL-intro.txt
    "${PROJECT_NAME} ${PROJECT_VERSION}：本程序以 GNU 通用公共许可证第 3 版或更新版本（GPL-3.0-or-later）发布。\n"
    "其中静态链接的 Qt ${Qt6_VERSION} 以 GNU 宽通用公共许可证第 3 版（LGPL-3.0）使用；内置字体及 Qt 和 C/C++ 运行库中编入本程序的各部分各有许可证，见下文及 licenses 文件夹。\n"
    "${PROJECT_NAME} is released under GPL-3.0-or-later. It contains Qt ${Qt6_VERSION}, used under LGPL-3.0, a subset of Noto Sans CJK SC under OFL-1.1, and the parts of Qt and of the C and C++ runtime that its linker took in, under the licences below.\n")

# Authenticode signatures, when the distributor gives a key: quorvel.exe as it is linked, the
# uninstaller and the installer as makensis writes them.
set(QUORVEL_SIGN_PKCS12 "" CACHE FILEPATH "PKCS#12 file with the Authenticode key and certificate; empty: no signing")
set(QUORVEL_SIGN_PASSWORD_FILE "" CACHE FILEPATH "File holding the password of QUORVEL_SIGN_PKCS12")
set(QUORVEL_SIGN_TIMESTAMP_URL "" CACHE STRING "RFC 3161 time-stamp server for the signatures; empty: none")
set(QUORVEL_NSIS_SIGN "")
if(QUORVEL_SIGN_PKCS12)
    if(NOT EXISTS "${QUORVEL_SIGN_PKCS12}" OR NOT EXISTS "${QUORVEL_SIGN_PASSWORD_FILE}")
        message(FATAL_ERROR "Signing needs QUORVEL_SIGN_PKCS12 and QUORVEL_SIGN_PASSWORD_FILE to name existing files")
    endif()
    find_program(QUORVEL_OSSLSIGNCODE osslsigncode REQUIRED)
    set(sign_command ${CMAKE_COMMAND} -DOSSLSIGNCODE=${QUORVEL_OSSLSIGNCODE}
        -DPKCS12=${QUORVEL_SIGN_PKCS12} -DPASSWORD_FILE=${QUORVEL_SIGN_PASSWORD_FILE}
        -DTIMESTAMP_URL=${QUORVEL_SIGN_TIMESTAMP_URL} -DDESCRIPTION=${QUORVEL_MENU_NAME}
        -DURL=${QUORVEL_HOMEPAGE})
    set(sign_script ${PROJECT_SOURCE_DIR}/cmake/authenticode_sign.cmake)
    add_custom_command(TARGET quorvel POST_BUILD
        COMMAND ${sign_command} -DFILE=$<TARGET_FILE:quorvel> -P ${sign_script}
        COMMENT "Signing quorvel.exe"
        VERBATIM)
    # makensis runs these on each file it writes; %1 is the file.
    set(nsis_command "")
    foreach(argument IN LISTS sign_command ITEMS -DFILE=%1 -P ${sign_script})
        string(APPEND nsis_command " \"${argument}\"")
    endforeach()
    string(REPLACE "$" "$$" nsis_command "${nsis_command}")
    string(REPLACE "'" "$\\'" nsis_command "${nsis_command}")
    set(QUORVEL_NSIS_SIGN "!uninstfinalize '${nsis_command}' = 0\n!finalize '${nsis_command}' = 0")
else()
    message(NOTICE "Not signing quorvel.exe or its installer: set QUORVEL_SIGN_PKCS12 and "
        "QUORVEL_SIGN_PASSWORD_FILE to sign them.")
endif()

set(QUORVEL_NSIS_FILES ${stage}-install.nsh)
set(QUORVEL_NSIS_DELETES ${stage}-uninstall.nsh)
set(QUORVEL_ICO_FILE ${PROJECT_SOURCE_DIR}/app/icons/quorvel.ico)
set(QUORVEL_LICENCE_PAGE ${stage}/COPYING-ALL.txt)
string(REPLACE "," "." QUORVEL_NSIS_VERSION "${QUORVEL_RC_VERSION}")
string(REPLACE "\"" "$\\\"" QUORVEL_MAKER_NSIS "${QUORVEL_MAKER}")
configure_file(${PROJECT_SOURCE_DIR}/app/quorvel.nsi.in ${CMAKE_CURRENT_BINARY_DIR}/quorvel.nsi @ONLY)

# The linker's map says which objects of Qt and of the runtime quorvel.exe holds, and so whose
# licences the downloads carry. No link time in the PE header, so that each link is the same.
target_link_options(quorvel PRIVATE -Wl,-Map=${PROJECT_BINARY_DIR}/quorvel.map -Wl,--no-insert-timestamp)

find_program(QUORVEL_MAKENSIS makensis REQUIRED)
find_program(QUORVEL_PACKAGE_PYTHON NAMES python3 HINTS /usr/bin REQUIRED)
set(package_script ${PROJECT_SOURCE_DIR}/cmake/windows_package.py)
add_custom_command(
    OUTPUT ${zip} ${QUORVEL_SETUP}
    COMMAND ${QUORVEL_PACKAGE_PYTHON} ${package_script} package
        --exe $<TARGET_FILE:quorvel> --map ${PROJECT_BINARY_DIR}/quorvel.map --build ${PROJECT_BINARY_DIR}
        --qt-prefix ${QT6_INSTALL_PREFIX} --qt-licences ${QUORVEL_QT_LICENSE_DIR} --qt-version ${Qt6_VERSION}
        --product ${PROJECT_NAME} --intro ${inputs}/COPYING-ALL-intro.txt --readme ${inputs}/README.txt
        --licence ${PROJECT_SOURCE_DIR}/LICENSE --font-licence ${PROJECT_SOURCE_DIR}/ui/fonts/NotoSansCJK-OFL.txt
        --stage ${stage} --zip ${zip} --zip-root Quorvel-${PROJECT_VERSION}
        --nsis-install ${QUORVEL_NSIS_FILES} --nsis-uninstall ${QUORVEL_NSIS_DELETES}
        --epoch ${QUORVEL_SOURCE_DATE_EPOCH}
    COMMAND ${QUORVEL_MAKENSIS} -V2 -INPUTCHARSET UTF8 ${CMAKE_CURRENT_BINARY_DIR}/quorvel.nsi
    DEPENDS quorvel ${CMAKE_CURRENT_BINARY_DIR}/quorvel.nsi ${QUORVEL_ICO_FILE} ${package_script}
        ${inputs}/README.txt ${inputs}/COPYING-ALL-intro.txt ${QUORVEL_QT_LICENSE_DIR}/attributions.json
    COMMENT "Packing ${QUORVEL_ZIP_NAME} and ${QUORVEL_SETUP_NAME}"
    VERBATIM)

# The Qt source exactly as built, for the LGPL; and the checksums of every download.
file(GLOB qt_source_files ${QUORVEL_QT_SOURCE_DIR}/*)
add_custom_command(
    OUTPUT ${qt_source_archive}
    COMMAND ${QUORVEL_PACKAGE_PYTHON} ${package_script} qt-source --source ${QUORVEL_QT_SOURCE_DIR}
        --readme ${inputs}/README-qt-source.txt --root quorvel-${PROJECT_VERSION}-qt-src
        --output ${qt_source_archive} --epoch ${QUORVEL_SOURCE_DATE_EPOCH}
    DEPENDS ${package_script} ${inputs}/README-qt-source.txt ${qt_source_files}
    COMMENT "Archiving the source of Qt ${Qt6_VERSION} as ${QUORVEL_QT_SOURCE_ARCHIVE_NAME}"
    VERBATIM)
set(downloads ${zip} ${QUORVEL_SETUP} ${qt_source_archive} ${QUORVEL_SOURCE_ARCHIVE})
add_custom_target(quorvel_windows_packages ALL
    COMMAND ${CMAKE_COMMAND} "-DFILES=${downloads}" -P ${QUORVEL_SHA256SUMS_SCRIPT}
    DEPENDS ${zip} ${QUORVEL_SETUP} ${qt_source_archive}
    BYPRODUCTS ${PROJECT_BINARY_DIR}/SHA256SUMS
    COMMENT "Writing SHA256SUMS of the downloads"
    VERBATIM)
if(TARGET quorvel_source_archive)
    add_dependencies(quorvel_windows_packages quorvel_source_archive)
endif()

# SPDX-License-Identifier: GPL-3.0-or-later
# Signs the Windows executable FILE in place with Authenticode (SHA-256), with the key and
# certificate in PKCS12 and its password in PASSWORD_FILE; with an RFC 3161 time stamp from
# TIMESTAMP_URL when it is set. Run as cmake -D... -P authenticode_sign.cmake.
set(arguments sign -pkcs12 "${PKCS12}" -readpass "${PASSWORD_FILE}" -h sha256 -n "${DESCRIPTION}")
if(URL)
    list(APPEND arguments -i "${URL}")
endif()
if(TIMESTAMP_URL)
    list(APPEND arguments -ts "${TIMESTAMP_URL}")
endif()
file(REMOVE "${FILE}.signed")
execute_process(COMMAND "${OSSLSIGNCODE}" ${arguments} -in "${FILE}" -out "${FILE}.signed"
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    file(REMOVE "${FILE}.signed")
    message(FATAL_ERROR "osslsigncode could not sign ${FILE}:\n${output}")
endif()
file(RENAME "${FILE}.signed" "${FILE}")

# SPDX-License-Identifier: GPL-3.0-or-later
# Writes SHA256SUMS (or SUMS_FILE) beside the files FILES, in the form that `sha256sum -c` checks.
# Run as cmake -DFILES=<paths> -P sha256sums.cmake, or included with FILES set.
set(sums "")
foreach(file IN LISTS FILES)
    file(SHA256 "${file}" sum)
    get_filename_component(name "${file}" NAME)
    list(APPEND sums "${sum}  ${name}")
    if(NOT SUMS_FILE)
        get_filename_component(folder "${file}" DIRECTORY)
        set(SUMS_FILE "${folder}/SHA256SUMS")
    endif()
endforeach()
list(SORT sums)
list(JOIN sums "\n" sums)
file(WRITE "${SUMS_FILE}" "${sums}\n")

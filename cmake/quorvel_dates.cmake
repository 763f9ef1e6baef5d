# SPDX-License-Identifier: GPL-3.0-or-later
# Dates are written once, as ISO 8601 (YYYY-MM-DD); the other forms are worked out from that.

# Sets OUT to midnight UTC of ISO_DATE in RFC 2822 form, "Fri, 18 Dec 2026 00:00:00 +0000", as a
# Debian changelog writes it. The weekday comes from Sakamoto's rule for the Gregorian calendar.
function(quorvel_rfc2822_date iso_date out)
    if(NOT iso_date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
        message(FATAL_ERROR "\"${iso_date}\" is not a date in the form YYYY-MM-DD")
    endif()
    set(year ${CMAKE_MATCH_1})
    set(day_text ${CMAKE_MATCH_3})
    # Leading zeros dropped, so that math() reads decimal numbers.
    string(REGEX REPLACE "^0" "" month "${CMAKE_MATCH_2}")
    string(REGEX REPLACE "^0" "" day "${day_text}")
    if(month LESS 1 OR month GREATER 12 OR day LESS 1 OR day GREATER 31)
        message(FATAL_ERROR "\"${iso_date}\" is not a date in the form YYYY-MM-DD")
    endif()

    set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR month_index "${month} - 1")
    list(GET month_offsets ${month_index} month_offset)
    set(y ${year})
    if(month LESS 3)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${month_offset} + ${day}) % 7")

    set(weekdays Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekdays ${weekday} weekday_name)
    list(GET months ${month_index} month_name)
    set(${out} "${weekday_name}, ${day_text} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

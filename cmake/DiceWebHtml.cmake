# cmake -DINPUT=<file> -DOUTPUT=<file> -P DiceWebHtml.cmake
# Writes the page as it ships: without its comments, which are for whoever edits it and would reach every
# phone on its first visit, as the page's scripts ship through terser. Takes out HTML comments and the
# style sheet's; the page names neither marker otherwise.
cmake_minimum_required(VERSION 3.25)

file(READ "${INPUT}" text)
foreach(markers "<!--;-->" "/*;*/")
    list(GET markers 0 open)
    list(GET markers 1 close)
    string(LENGTH "${close}" close_length)
    while(TRUE)
        string(FIND "${text}" "${open}" start)
        if(start LESS 0)
            break()
        endif()
        string(SUBSTRING "${text}" ${start} -1 rest)
        string(FIND "${rest}" "${close}" end)
        if(end LESS 0)
            message(FATAL_ERROR "${INPUT}: a comment opened with ${open} is never closed")
        endif()
        math(EXPR after "${start} + ${end} + ${close_length}")
        string(SUBSTRING "${text}" 0 ${start} before)
        string(SUBSTRING "${text}" ${after} -1 rest)
        # A comment on a line of its own takes its line with it.
        string(REGEX REPLACE "\n[ ]*$" "\n" before "${before}")
        string(REGEX REPLACE "^[ ]*\n" "" rest "${rest}")
        set(text "${before}${rest}")
    endwhile()
endforeach()
file(WRITE "${OUTPUT}" "${text}")

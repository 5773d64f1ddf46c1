# cmake -DROOT=<dir> -DFILES=<file;...> -DOUTPUT=<file> -P DiceWebArtBundle.cmake
# Writes the other themes' art as one JSON object, each file's text under its path below ROOT: the page
# fetches them in one request, and the service worker keeps one file for them.
cmake_minimum_required(VERSION 3.25)

set(members "")
foreach(file IN LISTS FILES)
    file(READ "${ROOT}/${file}" text)
    # A JSON string: backslashes first, so the escapes made after them stay single.
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    string(REPLACE "\n" "\\n" text "${text}")
    string(REPLACE "\r" "\\r" text "${text}")
    string(REPLACE "\t" "\\t" text "${text}")
    list(APPEND members "\"${file}\": \"${text}\"")
endforeach()
list(JOIN members ",\n" members)
file(WRITE "${OUTPUT}" "{\n${members}\n}\n")

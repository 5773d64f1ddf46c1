# Builds the runtime asset folder: SVG art rasterised to PNG at its own size, every other file copied as is,
# and the fonts copied into fonts/. One rule per file, so only what changed is rebuilt.

find_program(DICE_RSVG_CONVERT rsvg-convert REQUIRED)

# dice_copy_rule(<source> <output> <comment> <outputs_var>) - one rule copying <source> to <output>, which
# is appended to the list named <outputs_var>.
function(dice_copy_rule source output comment outputs_var)
    add_custom_command(OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${output}"
        DEPENDS "${source}"
        COMMENT "${comment}"
        VERBATIM)
    set(${outputs_var} ${${outputs_var}} "${output}" PARENT_SCOPE)
endfunction()

# dice_add_assets(<target> SOURCE_DIR <dir> OUTPUT_DIR <dir> FONTS <file>...)
function(dice_add_assets target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE_DIR;OUTPUT_DIR" "FONTS")
    set(outputs "")

    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${arg_SOURCE_DIR}/*")
    foreach(file IN LISTS files)
        file(RELATIVE_PATH relative "${arg_SOURCE_DIR}" "${file}")
        get_filename_component(extension "${file}" LAST_EXT)
        string(TOLOWER "${extension}" extension)
        if(extension STREQUAL ".svg")
            string(REGEX REPLACE "\\.[^.]*$" ".png" relative "${relative}")
            set(output "${arg_OUTPUT_DIR}/${relative}")
            get_filename_component(output_dir "${output}" DIRECTORY)
            add_custom_command(OUTPUT "${output}"
                COMMAND "${CMAKE_COMMAND}" -E make_directory "${output_dir}"
                COMMAND "${DICE_RSVG_CONVERT}" --format=png --output "${output}" "${file}"
                DEPENDS "${file}"
                COMMENT "Rasterising ${relative}"
                VERBATIM)
            list(APPEND outputs "${output}")
        else()
            dice_copy_rule("${file}" "${arg_OUTPUT_DIR}/${relative}" "Copying ${relative}" outputs)
        endif()
    endforeach()

    foreach(font IN LISTS arg_FONTS)
        if(NOT EXISTS "${font}")
            message(FATAL_ERROR "Font ${font} not found (install fonts-dejavu-core)")
        endif()
        get_filename_component(font_name "${font}" NAME)
        dice_copy_rule("${font}" "${arg_OUTPUT_DIR}/fonts/${font_name}" "Copying font ${font_name}" outputs)
    endforeach()

    add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

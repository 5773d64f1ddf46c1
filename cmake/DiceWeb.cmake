# The web build, compiled with Emscripten (scripts/web): SDL2 built for the browser from Debian's source
# package, the header-only libraries through their own folders only, assets sized for a phone's download
# (the art as its SVG sources, which the page rasterises at the screen's size) packed into one preloaded
# file, and the page around the game in <build>/site.

set(DICE_WEB_SDL2_PREFIX "${CMAKE_BINARY_DIR}/sdl2/install" CACHE PATH "SDL2 built with Emscripten (by scripts/web)")
set(DICE_NLOHMANN_INCLUDE_DIR "/usr/include/nlohmann" CACHE PATH "Folder of nlohmann/json.hpp (nlohmann-json3-dev)")
set(DICE_WEB_SITE_DIR "${CMAKE_BINARY_DIR}/site")
# The wasm heap at the start: what the game uses on a phone at 3 device pixels per CSS pixel, its art in the
# page and its glyphs in one-channel atlases, the first screen and every panel included. It grows if it
# needs more.
set(DICE_WEB_INITIAL_MEMORY 16MB)
# Art that no first screen draws stays out of the first download: the other themes' backgrounds, previews,
# Christmas faces and snow, the effects of merges and bombs, and the parts of the panels and menus that
# open later. It is served beside the page in one file (DICE_WEB_LATER_BUNDLE), fetched when the game first
# wants any of it, or once it shows.
# Its sizes ship in the package (art-later.json), since the game reads every sprite's size as the scene
# loads. A returning player's first screen (a board, a pair's turn hint, a score bar) keeps its art.
set(dice_web_later_art_paths
    "backgrounds/(dreamy|oceanic|xmas|preview_[a-z]+)"
    "dice/(face_christmas|snow)_[0-9]"
    "previews/dice_(christmas|oceanic|classic2)"
    "effects/[a-z_]+"
    "icons/(close|heart|home|lock|music_off|music_on|play|restart|sound_off|sound_on|theme|video)"
    "ui/(button_blue|button_orange|button_red|dim|frame_selected|frame_selection|tab_background|tab_dice)")
list(JOIN dice_web_later_art_paths "|" dice_web_later_art_paths)
set(DICE_WEB_LATER_ART "^art/(${dice_web_later_art_paths})[.]svg$")
# Every character the game's texts use; the fonts keep only these. Every label, message and number the game
# shows is printable ASCII; a character outside the range is drawn as the font's empty glyph.
set(DICE_WEB_FONT_UNICODES "U+0020-007E")
set(DICE_WEB_LATER_BUNDLE "art-later-svg.json")

find_program(DICE_PYFTSUBSET pyftsubset REQUIRED)
find_program(DICE_SCOUR scour REQUIRED)
find_program(DICE_TERSER terser REQUIRED)

# --- Libraries ------------------------------------------------------------------------------------------------

if(NOT EXISTS "${DICE_WEB_SDL2_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "No SDL2 for the web in ${DICE_WEB_SDL2_PREFIX}: scripts/web builds it")
endif()
add_library(SDL2::SDL2 STATIC IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
    IMPORTED_LOCATION "${DICE_WEB_SDL2_PREFIX}/lib/libSDL2.a"
    INTERFACE_INCLUDE_DIRECTORIES "${DICE_WEB_SDL2_PREFIX}/include/SDL2")

# <nlohmann/json.hpp> is found through a folder holding only a link to the library's own folder, so no
# other host header can reach the Emscripten build.
if(NOT EXISTS "${DICE_NLOHMANN_INCLUDE_DIR}/json.hpp")
    message(FATAL_ERROR "nlohmann/json.hpp not found in ${DICE_NLOHMANN_INCLUDE_DIR} (install nlohmann-json3-dev)")
endif()
set(dice_web_include "${CMAKE_BINARY_DIR}/web-include")
file(MAKE_DIRECTORY "${dice_web_include}")
file(CREATE_LINK "${DICE_NLOHMANN_INCLUDE_DIR}" "${dice_web_include}/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${dice_web_include}")

# Emscripten's own SDL 1 headers would come before ours unless told there is no SDL of its own.
add_compile_options(-sUSE_SDL=0)
add_link_options(-sUSE_SDL=0)
# Smallest code: the game's frames are light, and a phone pays for every byte before the first frame.
# Nothing catches exceptions (damaged files are error returns), so the unwinding tables stay out too;
# a throw left for a programming error stops the page as an uncaught one would.
set(DICE_WEB_OPTIMIZE -Oz -flto)
add_compile_options(${DICE_WEB_OPTIMIZE})
add_link_options(${DICE_WEB_OPTIMIZE})
# Binaryen's size passes once more after Emscripten's own steps on the linked module: they find more to fold
# in what those steps leave.
add_link_options(-sBINARYEN_EXTRA_PASSES=-Oz)
# Glue the pages never call: the old string decoder beside TextDecoder, a GL error check after every call, and
# the deferral of fullscreen and pointer-lock requests to a later gesture.
add_link_options(-sTEXTDECODER=2 -sGL_TRACK_ERRORS=0 -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0)
# Emscripten's libc++ has only <experimental/coroutine>, which clang 14 marks as deprecated.
list(APPEND DICE_WARNING_FLAGS -Wno-deprecated-experimental-coroutine)

# The scripts a page fetches are shipped through Debian's terser: local names shortened and dead code
# dropped, top-level names and quoted properties kept, so the page, the glue and the wasm still meet.
# Emscripten's own pass only takes out whitespace (its closure pass needs a newer compiler than Debian's).
set(DICE_TERSER_OPTIONS --compress --mangle)
# The glue is one script that only its own code calls into, but for the names the page and its browser
# test use (Module, and FS to lay out stored games): its other top-level names are shortened too, and the
# runtime's functions that nothing calls are dropped. Every wasm import is a property of one object, so
# the wasm meets the glue by quoted names, which stay.
set(dice_glue_kept "Module,FS")
set(DICE_TERSER_GLUE_OPTIONS
    --compress "passes=2,toplevel=true,top_retain=[${dice_glue_kept}]"
    --mangle "toplevel=true,reserved=[${dice_glue_kept}]")

# dice_minify_glue(<executable>) - the executable's glue script, minified in place once it is linked.
function(dice_minify_glue target)
    add_custom_command(TARGET ${target} POST_BUILD
        COMMAND "${DICE_TERSER}" "$<TARGET_FILE:${target}>" ${DICE_TERSER_GLUE_OPTIONS}
            --output "$<TARGET_FILE:${target}>.min"
        COMMAND "${CMAKE_COMMAND}" -E rename "$<TARGET_FILE:${target}>.min" "$<TARGET_FILE:${target}>"
        COMMENT "Minifying the glue of ${target}"
        VERBATIM)
endfunction()

# --- Assets ---------------------------------------------------------------------------------------------------

# dice_svg_size(<file> <var>) - "<width>, <height>" of the SVG's root tag, as the page reads them. The file
# is read again by the next configure whenever it changes.
function(dice_svg_size file var)
    file(READ "${file}" text LIMIT 4096)
    set(size "")
    foreach(dimension width height)
        if(NOT text MATCHES "<svg[^>]*[ \t\n]${dimension}=\"([0-9.]+)\"")
            message(FATAL_ERROR "${file}: the root tag gives no ${dimension}")
        endif()
        list(APPEND size "${CMAKE_MATCH_1}")
    endforeach()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${file}")
    list(JOIN size ", " size)
    set(${var} "${size}" PARENT_SCOPE)
endfunction()

# dice_add_web_assets(<target> SOURCE_DIR <dir> OUTPUT_DIR <dir> FONTS <file>...) - like dice_add_assets, with
# the art left as SVG (a tenth of its PNG bytes; the page rasterises it), minified, and the fonts cut down to
# the characters the game uses. Art matching DICE_WEB_LATER_ART goes into the site instead, bundled as
# DICE_WEB_LATER_BUNDLE, with its sizes in <output>/art-later.json. Sets <target>_OUTPUTS to the built files.
function(dice_add_web_assets target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE_DIR;OUTPUT_DIR" "FONTS")
    set(outputs "")
    set(later_sizes "")
    set(later_files "")
    set(later_outputs "")
    set(later_dir "${CMAKE_BINARY_DIR}/web-later")

    # Everything in the output folder is packed: rasters left by builds from before the art went as SVG
    # would be downloaded for nothing. The later art went into the site one file each before it was bundled.
    file(GLOB_RECURSE stale_rasters "${arg_OUTPUT_DIR}/art/*.png")
    if(stale_rasters)
        file(REMOVE ${stale_rasters})
    endif()
    file(REMOVE_RECURSE "${DICE_WEB_SITE_DIR}/art")

    file(GLOB_RECURSE files CONFIGURE_DEPENDS "${arg_SOURCE_DIR}/*")
    foreach(file IN LISTS files)
        file(RELATIVE_PATH relative "${arg_SOURCE_DIR}" "${file}")
        set(output "${arg_OUTPUT_DIR}/${relative}")
        get_filename_component(extension "${file}" LAST_EXT)
        string(TOLOWER "${extension}" extension)
        if(NOT extension STREQUAL ".svg")
            dice_copy_rule("${file}" "${output}" "Copying ${relative}" outputs)
            continue()
        endif()
        if(relative MATCHES "${DICE_WEB_LATER_ART}")
            # A copy left in the package by an earlier build would be downloaded for nothing.
            file(REMOVE "${output}")
            set(output "${later_dir}/${relative}")
            dice_svg_size("${file}" size)
            list(APPEND later_sizes "\"${relative}\": [${size}]")
            list(APPEND later_files "${relative}")
            list(APPEND later_outputs "${output}")
        endif()
        # Line breaks, indentation, comments and attributes at their default values go, and paths are written
        # with relative steps: the drawing is the same but for the last bit of a few edge pixels' blending.
        # Every id and definition stays: scour does not see references made with a plain href
        # (<use href="#flake">) and would drop what they name.
        get_filename_component(output_dir "${output}" DIRECTORY)
        add_custom_command(OUTPUT "${output}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${output_dir}"
            COMMAND "${DICE_SCOUR}" --quiet -i "${file}" -o "${output}" --keep-unreferenced-defs
                --remove-descriptive-elements --strip-xml-prolog --no-line-breaks --indent=none
            DEPENDS "${file}" "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
            COMMENT "Minifying ${relative}"
            VERBATIM)
        if(NOT relative MATCHES "${DICE_WEB_LATER_ART}")
            list(APPEND outputs "${output}")
        endif()
    endforeach()

    set(bundle "${DICE_WEB_SITE_DIR}/${DICE_WEB_LATER_BUNDLE}")
    add_custom_command(OUTPUT "${bundle}"
        COMMAND "${CMAKE_COMMAND}" "-DROOT=${later_dir}" "-DFILES=${later_files}" "-DOUTPUT=${bundle}"
            -P "${CMAKE_SOURCE_DIR}/cmake/DiceWebArtBundle.cmake"
        DEPENDS ${later_outputs} "${CMAKE_SOURCE_DIR}/cmake/DiceWebArtBundle.cmake"
        COMMENT "Bundling the other themes' art"
        VERBATIM)
    list(APPEND outputs "${bundle}")

    list(JOIN later_sizes ", " later_sizes)
    file(CONFIGURE OUTPUT "${arg_OUTPUT_DIR}/art-later.json"
        CONTENT "{\"file\": \"${DICE_WEB_LATER_BUNDLE}\", \"sizes\": {${later_sizes}}}\n")
    list(APPEND outputs "${arg_OUTPUT_DIR}/art-later.json")

    foreach(font IN LISTS arg_FONTS)
        if(NOT EXISTS "${font}")
            message(FATAL_ERROR "Font ${font} not found (install fonts-dejavu-core)")
        endif()
        get_filename_component(font_name "${font}" NAME)
        set(output "${arg_OUTPUT_DIR}/fonts/${font_name}")
        # stb_truetype reads outlines, metrics and kerning only: hinting, the other layout tables and the
        # glyph names go. The name table keeps the copyright lines, which the font's licence asks for.
        add_custom_command(OUTPUT "${output}"
            COMMAND "${CMAKE_COMMAND}" -E make_directory "${arg_OUTPUT_DIR}/fonts"
            COMMAND "${DICE_PYFTSUBSET}" "${font}" "--unicodes=${DICE_WEB_FONT_UNICODES}" --no-hinting
                --layout-features=kern --drop-tables+=MATH,GSUB,GDEF,gasp --no-glyph-names
                --output-file=${output}
            # The subset's options are in this file.
            DEPENDS "${font}" "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
            COMMENT "Subsetting font ${font_name} for the web"
            VERBATIM)
        list(APPEND outputs "${output}")
    endforeach()

    add_custom_target(${target} ALL DEPENDS ${outputs})
    set(${target}_OUTPUTS "${outputs}" PARENT_SCOPE)
endfunction()

# --- Page -----------------------------------------------------------------------------------------------------

# dice_add_web_page(<executable> ASSETS_DIR <dir> ASSET_FILES <file>...) - links the executable for the browser
# into <build>/site, with the assets preloaded as /assets, and puts the page shell beside it: the page, its
# manifest and icons, and the service worker that keeps them all for offline play.
function(dice_add_web_page target)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "ASSETS_DIR" "ASSET_FILES")
    set(web_dir "${CMAKE_SOURCE_DIR}/web")
    # The glue around the game, one file per concern, run in this order before main(): module.js makes the
    # hook the others add to, and the art draws through its sheet.
    set(pre_js "")
    foreach(part module storage frames art-sheet art)
        list(APPEND pre_js "${web_dir}/src/glue/${part}.js")
    endforeach()
    list(TRANSFORM pre_js PREPEND "--pre-js=" OUTPUT_VARIABLE pre_js_options)
    set_target_properties(${target} PROPERTIES
        RUNTIME_OUTPUT_DIRECTORY "${DICE_WEB_SITE_DIR}"
        LINK_DEPENDS "${pre_js};${web_dir}/ads.json;${arg_ASSET_FILES}")
    # The JavaScript helpers SDL2's browser backends call, named in a file: a "$" would not survive the
    # generators' escaping.
    set(library_funcs "${CMAKE_BINARY_DIR}/web-link/library-funcs.json")
    file(WRITE "${library_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
    # The settings the page (dicegame-page.js) and the glue files give the runtime; the runtime reads no other.
    # A new one must be named here, or the runtime never sees it.
    set(incoming canvas noImageDecoding noAudioDecoding print printErr setStatus onAbort arguments preRun
        preloadPlugins preMainLoop postMainLoop)
    list(JOIN incoming "," incoming)
    target_link_options(${target} PRIVATE
        "-sINCOMING_MODULE_JS_API=[${incoming}]"
        "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
        -sENVIRONMENT=web
        # Starting near what the game settles at spares growing the heap again and again while it loads.
        -sALLOW_MEMORY_GROWTH=1
        -sINITIAL_MEMORY=${DICE_WEB_INITIAL_MEMORY}
        # The game allocates little and seldom: the small allocator is enough.
        -sMALLOC=emmalloc
        # WebGL extensions are turned on one by one, a round trip to the GPU each, and SDL's GLES2 renderer
        # uses none: the window opens about 40 ms sooner without them.
        -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
        -lidbfs.js
        ${pre_js_options}
        # The page rasterises the art as its files arrive (glue/art.js).
        --use-preload-plugins
        "--preload-file=${arg_ASSETS_DIR}@/assets"
        # The advertising configuration of the web build: placement names and test mode.
        "--preload-file=${web_dir}/ads.json@/web/ads.json")

    dice_minify_glue(${target})

    set(page_outputs "${DICE_WEB_SITE_DIR}/index.html")
    add_custom_command(OUTPUT "${DICE_WEB_SITE_DIR}/index.html"
        COMMAND "${CMAKE_COMMAND}" "-DINPUT=${web_dir}/src/index.html" "-DOUTPUT=${DICE_WEB_SITE_DIR}/index.html"
            -P "${CMAKE_SOURCE_DIR}/cmake/DiceWebHtml.cmake"
        DEPENDS "${web_dir}/src/index.html" "${CMAKE_SOURCE_DIR}/cmake/DiceWebHtml.cmake"
        COMMENT "Writing the page's index.html without its comments"
        VERBATIM)
    foreach(file manifest.webmanifest icon.svg)
        add_custom_command(OUTPUT "${DICE_WEB_SITE_DIR}/${file}"
            COMMAND "${CMAKE_COMMAND}" -E copy "${web_dir}/src/${file}" "${DICE_WEB_SITE_DIR}/${file}"
            DEPENDS "${web_dir}/src/${file}"
            COMMENT "Copying the page's ${file}"
            VERBATIM)
        list(APPEND page_outputs "${DICE_WEB_SITE_DIR}/${file}")
    endforeach()
    foreach(file dicegame-page.js dicegame-tabs.js)
        add_custom_command(OUTPUT "${DICE_WEB_SITE_DIR}/${file}"
            COMMAND "${DICE_TERSER}" "${web_dir}/src/${file}" ${DICE_TERSER_OPTIONS}
                --output "${DICE_WEB_SITE_DIR}/${file}"
            DEPENDS "${web_dir}/src/${file}" "${CMAKE_CURRENT_FUNCTION_LIST_FILE}"
            COMMENT "Minifying the page's ${file}"
            VERBATIM)
        list(APPEND page_outputs "${DICE_WEB_SITE_DIR}/${file}")
    endforeach()
    # The home screen's icons in the sizes the manifest names.
    foreach(size 192 512)
        set(icon "${DICE_WEB_SITE_DIR}/icon-${size}.png")
        add_custom_command(OUTPUT "${icon}"
            COMMAND "${DICE_RSVG_CONVERT}" --format=png --width=${size} --height=${size} --output "${icon}"
                "${web_dir}/src/icon.svg"
            DEPENDS "${web_dir}/src/icon.svg"
            COMMENT "Rasterising the ${size} px icon"
            VERBATIM)
        list(APPEND page_outputs "${icon}")
    endforeach()

    # The service worker keeps every file of the site under a version made from their contents.
    set(kept_files dicegame.js dicegame.wasm dicegame.data ${DICE_WEB_LATER_BUNDLE})
    foreach(output IN LISTS page_outputs)
        get_filename_component(name "${output}" NAME)
        list(APPEND kept_files "${name}")
    endforeach()
    set(worker "${DICE_WEB_SITE_DIR}/service-worker.js")
    add_custom_command(OUTPUT "${worker}"
        COMMAND "${CMAKE_COMMAND}" "-DSITE_DIR=${DICE_WEB_SITE_DIR}" "-DFILES=${kept_files}"
            "-DTEMPLATE=${web_dir}/src/service-worker.js" "-DOUTPUT=${worker}"
            -P "${CMAKE_SOURCE_DIR}/cmake/DiceWebVersion.cmake"
        DEPENDS ${target} ${page_outputs} "${web_dir}/src/service-worker.js" "${CMAKE_SOURCE_DIR}/cmake/DiceWebVersion.cmake"
        COMMENT "Versioning the service worker"
        VERBATIM)
    add_custom_target(${target}_page ALL DEPENDS ${page_outputs} "${worker}")
endfunction()

# --- The bare page --------------------------------------------------------------------------------------------

# The yardstick the browser test sets the game's page beside: an SDL2 page of the same Emscripten, SDL2 and
# flags with nothing of the game, in <build>/bare-site.
set(DICE_WEB_BARE_SITE_DIR "${CMAKE_BINARY_DIR}/bare-site")
set(bare_dir "${CMAKE_SOURCE_DIR}/web/bare")
add_executable(bare-sdl2 "${bare_dir}/bare-sdl2.cpp")
target_compile_options(bare-sdl2 PRIVATE ${DICE_WARNING_FLAGS})
target_link_libraries(bare-sdl2 PRIVATE SDL2::SDL2)
target_link_options(bare-sdl2 PRIVATE -sENVIRONMENT=web "--pre-js=${bare_dir}/bare-pre.js")
set_target_properties(bare-sdl2 PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${DICE_WEB_BARE_SITE_DIR}"
    LINK_DEPENDS "${bare_dir}/bare-pre.js")
dice_minify_glue(bare-sdl2)
add_custom_command(OUTPUT "${DICE_WEB_BARE_SITE_DIR}/index.html"
    COMMAND "${CMAKE_COMMAND}" -E copy "${bare_dir}/index.html" "${DICE_WEB_BARE_SITE_DIR}/index.html"
    DEPENDS "${bare_dir}/index.html"
    COMMENT "Copying the bare page"
    VERBATIM)
add_custom_target(bare-sdl2_page ALL DEPENDS "${DICE_WEB_BARE_SITE_DIR}/index.html")

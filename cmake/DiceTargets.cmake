# Target helpers: every source file is found by glob, so adding a file needs no CMake edit.

# Warnings are errors for the project's own test runs and CI (the presets and scripts/test turn it on), not
# for a player building with another compiler, whose new warnings must not stop the game from building.
option(DICE_WERROR "Treat compiler warnings as errors" OFF)
set(DICE_WARNING_FLAGS -Wall -Wextra -Wpedantic)
if(DICE_WERROR)
    list(APPEND DICE_WARNING_FLAGS -Werror)
endif()
# GCC 12 reports a false -Wrestrict inside std::string appends at -O2 (GCC bug 105651).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    list(APPEND DICE_WARNING_FLAGS -Wno-restrict)
endif()

# dice_glob_sources(<out-var> <folder>...) - every .cpp below the folders (relative to the source root).
function(dice_glob_sources out_var)
    set(patterns "")
    foreach(folder IN LISTS ARGN)
        list(APPEND patterns "${CMAKE_SOURCE_DIR}/${folder}/*.cpp")
    endforeach()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${patterns})
    list(SORT sources)
    set(${out_var} "${sources}" PARENT_SCOPE)
endfunction()

# dice_add_library(<name> <folder>...) - a static library of the folders' sources. A library whose folders
# are still empty gets one generated empty source, so targets linking it keep working.
function(dice_add_library name)
    dice_glob_sources(sources ${ARGN})
    if(NOT sources)
        set(placeholder "${CMAKE_BINARY_DIR}/generated/${name}_empty.cpp")
        file(CONFIGURE OUTPUT "${placeholder}" CONTENT "// ${name} has no sources yet.\n")
        set(sources "${placeholder}")
    endif()
    add_library(${name} STATIC ${sources})
    target_compile_options(${name} PRIVATE ${DICE_WARNING_FLAGS})
endfunction()

# dice_add_executable(<name> <source>...) - an executable in the build folder's root, with the assets built.
function(dice_add_executable name)
    add_executable(${name} ${ARGN})
    target_compile_options(${name} PRIVATE ${DICE_WARNING_FLAGS})
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
    add_dependencies(${name} dice_assets)
endfunction()

# dice_include_root(<target> <scope> <folder>...) - gives the target an include root of its own holding a link to
# each of the folders under src/ and nothing else, so what the target compiles, and everything below it,
# cannot reach a header of a folder above.
function(dice_include_root target scope)
    set(root "${CMAKE_BINARY_DIR}/include/${target}")
    file(MAKE_DIRECTORY "${root}")
    foreach(folder IN LISTS ARGN)
        file(CREATE_LINK "${CMAKE_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
    endforeach()
    target_include_directories(${target} ${scope} "${root}")
endfunction()

# dice_add_layer(<name> <folder>...) - the library of one layer, made of the folders under src/ (bottom up:
# a folder may include those before it, never one after) and publishing only them.
function(dice_add_layer name)
    set(folders "")
    foreach(folder IN LISTS ARGN)
        list(APPEND folders "src/${folder}")
    endforeach()
    dice_add_library(${name} ${folders})
    dice_include_root(${name} PUBLIC ${ARGN})
    # Layers are added bottom up; the include check (cmake/CheckIncludes.cmake) reads their order from here.
    list(JOIN ARGN "," layer)
    set_property(GLOBAL APPEND PROPERTY DICE_LAYERS "${layer}")
endfunction()

# dice_order_subfolders(<folder> <subfolder>...) - orders the folders inside one folder of a layer, bottom up,
# for the include check; every subfolder must be named.
function(dice_order_subfolders folder)
    list(TRANSFORM ARGN PREPEND "${folder}/" OUTPUT_VARIABLE ordered)
    list(JOIN ordered "," ordered)
    get_property(layers GLOBAL PROPERTY DICE_LAYERS)
    list(TRANSFORM layers REPLACE "(^|,)${folder}(,|$)" "\\1${ordered}\\2")
    set_property(GLOBAL PROPERTY DICE_LAYERS "${layers}")
endfunction()

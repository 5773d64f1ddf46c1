# Tests that hold the layer order (dice_add_layer): every include under src/ points down or sideways, and
# a header of a higher layer cannot even be found from a lower one's library.

# dice_add_upward_include_test(<layer target> <own header> <higher header>) - compiles a file including the
# layer's own header, then the higher one, with exactly the layer's include folders; passes only when the
# compiler fails to find the higher header.
function(dice_add_upward_include_test layer own higher)
    set(probe "${CMAKE_BINARY_DIR}/layering/${layer}_probe.cpp")
    file(WRITE "${probe}" "#include \"${own}\"\n#include \"${higher}\"\n")
    set(includes "$<TARGET_PROPERTY:${layer},INTERFACE_INCLUDE_DIRECTORIES>")
    add_test(NAME "Layering.${layer}CannotIncludeAHigherLayer"
        COMMAND "${CMAKE_CXX_COMPILER}" -std=c++20 -fsyntax-only "-I$<JOIN:${includes},;-I>" "${probe}"
        COMMAND_EXPAND_LISTS)
    # The message names the missing header: GCC says "No such file", Clang "file not found".
    string(REPLACE "." "\\." pattern "${higher}")
    set_tests_properties("Layering.${layer}CannotIncludeAHigherLayer" PROPERTIES
        PASS_REGULAR_EXPRESSION "${pattern}.*(No such file|not found)")
endfunction()

function(dice_add_layering_tests)
    get_property(layers GLOBAL PROPERTY DICE_LAYERS)
    add_test(NAME Layering.IncludesPointDown
        COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${CMAKE_SOURCE_DIR}" "-DLAYERS=${layers}"
                -P "${CMAKE_SOURCE_DIR}/cmake/CheckIncludes.cmake")
    dice_add_upward_include_test(dice_engine engine/math/Vector3.h board/Board.h)
    dice_add_upward_include_test(dice_model board/Board.h game/GameController.h)
    dice_add_upward_include_test(dice_play game/GameController.h scene/GameScene.h)
    dice_add_upward_include_test(dice_scene scene/GameScene.h tools/Bot.h)
    dice_add_upward_include_test(dice_tools tools/Bot.h app/App.h)
endfunction()

#pragma once

#include <string>

namespace engine::ui {
class Image;
}

namespace dice {

// Choosing a dice theme or a background by member name (the theme panel's buttons pass them), and
// showing the chosen background. The choice itself lives in PlayerInfo and the preference store.
class ThemeChooser {
public:
    // Stores the theme, recolours every die tagged "Dice" and every tile at once and moves the panel's
    // frame and preview. A name that is not a member throws std::invalid_argument before anything but
    // the button sound has happened.
    static void SetDiceTheme(const std::string& theme);
    // Stores the background and shows it on both background images.
    static void SetBG(const std::string& theme, engine::ui::Image& background,
                      engine::ui::Image& menuBackground);
    // Small artwork (1 world unit wide or less) is shown at 5 times scale rather than as a patch in the
    // middle of the screen.
    static void UpdateBG(engine::ui::Image& background, engine::ui::Image& menuBackground);
};

}  // namespace dice

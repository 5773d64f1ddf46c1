#pragma once

#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class GameObject;
class Scene;
class Text;
class Transform;
namespace ui {
class Image;
}
}  // namespace engine

namespace dice {

struct SceneSettings;

// Where a UI object sits in its parent, in reference units (the canvas is 1080 x 1920 or larger): its
// pivot is `position` away from the anchor point of the parent's rectangle.
struct Place {
    engine::Vector2 anchor{0.5f, 0.5f};
    engine::Vector2 position;
    engine::Vector2 size{100, 100};
};

// Small builders for the scene's user interface: images, labels, buttons, cards and overlays in the
// game's look. Colours come from the scene settings by name.
class UiFactory {
public:
    // 44 CSS px, the touch target phones' guidelines ask for, on the narrowest phone (320 x 568 CSS px,
    // where a reference unit is 0.296 px), with a little room for the rounding of pixels.
    static constexpr float kMinTarget = 152;

    UiFactory(engine::Scene& scene, const SceneSettings& settings) : scene_(scene), settings_(settings) {}

    engine::Scene& scene() const { return scene_; }

    // The settings' colour of that name, or the scene's own default when the settings do not define it,
    // so a designer can add a colour to the settings file without a code change.
    engine::Color Colour(std::string_view name, engine::Color fallback) const;
    // A colour the settings file always defines.
    engine::Color Colour(std::string_view name) const;

    engine::GameObject* Node(std::string name, engine::Transform& parent, const Place& place) const;
    // Spans the whole parent.
    engine::GameObject* Fill(std::string name, engine::Transform& parent) const;

    // An empty sprite id draws a plain rectangle of the colour.
    engine::ui::Image* Image(std::string name, engine::Transform& parent, const Place& place,
                             std::string_view spriteId, engine::Color color = engine::Color::white()) const;
    // Decoration that never takes a press, at the sprite's own aspect.
    engine::ui::Image* Icon(std::string name, engine::Transform& parent, const Place& place,
                            std::string_view spriteId) const;
    engine::Text* Label(std::string name, engine::Transform& parent, const Place& place, std::string text,
                        float fontSize, engine::Color color, bool bold = true) const;

    // A pill button ("ui/button_<colour>") with a white caption, and an icon left of it when given.
    engine::Button* TextButton(std::string name, engine::Transform& parent, const Place& place,
                               std::string_view colour, std::string caption, float fontSize,
                               std::string_view iconId = {}) const;
    // A round white button showing an icon.
    engine::Button* IconButton(std::string name, engine::Transform& parent, const Place& place,
                               std::string_view iconId) const;
    // Makes the image a button whose press area is at least kMinTarget across, however small it is drawn.
    engine::Button* Tappable(engine::ui::Image& face) const;

    // A full-screen veil over the game that takes every press below the panel it belongs to.
    engine::GameObject* Overlay(std::string name, engine::Transform& parent) const;
    // The white card of dialogs.
    engine::ui::Image* Card(std::string name, engine::Transform& parent, const Place& place) const;
    // The purple ribbon that heads dialogs; returns its title label, named `titleName`.
    engine::Text* Ribbon(std::string name, std::string titleName, engine::Transform& parent,
                         const Place& place, std::string title, float fontSize = 72) const;

private:
    engine::Scene& scene_;
    const SceneSettings& settings_;
};

}  // namespace dice

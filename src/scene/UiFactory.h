#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class GameObject;
class Scene;
class StackLayout;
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

// The card art ("ui/panel") stretches with the card; its lighter inner area, where a card's content
// goes, starts and ends these shares of the card's height below its top and above its bottom, and
// keeps this share of its width clear at each side.
struct CardArt {
    static constexpr float kInnerTopShare = 200.0f / 1100;
    static constexpr float kInnerBottomShare = 100.0f / 1100;
    static constexpr float kInnerSideShare = 70.0f / 900;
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

    // How far below its card's top edge a header hung from it reaches.
    static float DepthBelowTop(const Place& header) { return header.size.y / 2 - header.position.y; }
    // A card's close control, at the right end of the first row of its stack (see Stack).
    static Place CloseInFirstRow(float cardWidth);

    // A full-screen veil over the game that takes every press below the panel it belongs to.
    engine::GameObject* Overlay(std::string name, engine::Transform& parent) const;
    // The white card of dialogs.
    engine::ui::Image* Card(std::string name, engine::Transform& parent, const Place& place) const;
    // Lays out `items` (children of the card, top first) inside the card art's inner area, below the
    // `headerDepth` of the card's top that its ribbon covers, and fits the card's height to the shown
    // ones. Whatever else is on the card hangs from its top edge.
    engine::StackLayout& Stack(engine::ui::Image& card, float headerDepth, float spacing,
                               std::initializer_list<engine::GameObject*> items) const;
    // The purple ribbon that heads dialogs; returns its title label, named `titleName`.
    engine::Text* Ribbon(std::string name, std::string titleName, engine::Transform& parent,
                         const Place& place, std::string title, float fontSize = 72) const;

private:
    engine::Scene& scene_;
    const SceneSettings& settings_;
};

}  // namespace dice

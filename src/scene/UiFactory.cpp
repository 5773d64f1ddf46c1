/*
 * Builds the user interface in layers: Node makes an object pinned to one point of its parent,
 * Image and Label add something to draw, and buttons, cards and ribbons are composed of those.
 * Inner measures are shares of the size in the given Place, worked out once while building, so a
 * later resize does not move icons or captions. The factory keeps only references to the scene and
 * the settings, and both have to outlive it.
 */
#include "scene/UiFactory.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StackLayout.h"
#include "engine/ui/Text.h"
#include "presentation/SceneSettings.h"

namespace dice {
namespace {

using engine::Vector2;

// The pill art draws its face above the shadow at its foot, so captions sit a little above centre.
constexpr float kFaceLift = 0.05f;
// In shares of the button's height.
constexpr float kIconShare = 0.62f;
// Runs from the button's left end to the icon's centre, not its edge: on a button 100 high the
// icon, 62 wide, spans 31 to 93.
constexpr float kIconInset = 0.62f;
constexpr float kIconGap = 0.12f;
constexpr float kEndPadding = 0.3f;
// Reference units around each glyph of a button caption or ribbon title.
constexpr float kCaptionRimWidth = 3;
// The ribbon's band fills the upper part of its art.
constexpr float kRibbonBandLift = 0.06f;
constexpr float kRibbonBandHeight = 0.62f;
// A share of the ribbon's width, unlike the two above, which are shares of its height.
constexpr float kRibbonBandWidth = 0.74f;
// Between a card's inner edge and its content.
constexpr float kCardMargin = 36;
constexpr float kCloseSize = 110;

}  // namespace

engine::Color UiFactory::Colour(std::string_view name, engine::Color fallback) const {
    // A missing name yields the fallback and adds nothing to the settings.
    const auto it = settings_.colors.find(name);
    return it != settings_.colors.end() ? it->second : fallback;
}

engine::Color UiFactory::Colour(std::string_view name) const { return settings_.ColorOf(name); }

engine::GameObject* UiFactory::Node(std::string name, engine::Transform& parent, const Place& place) const {
    engine::GameObject* object = scene_.CreateObject(std::move(name), &parent);
    auto* rect = object->AddComponent<engine::RectTransform>();
    // Both anchors are the same point, so the object keeps its own size whatever the parent's;
    // Tappable relies on this when it reads sizeDelta as the drawn size.
    rect->SetAnchors(place.anchor, place.anchor);
    rect->anchoredPosition = place.position;
    rect->sizeDelta = place.size;
    return object;
}

engine::GameObject* UiFactory::Fill(std::string name, engine::Transform& parent) const {
    engine::GameObject* object = scene_.CreateObject(std::move(name), &parent);
    object->AddComponent<engine::RectTransform>()->Stretch();
    return object;
}

engine::ui::Image* UiFactory::Image(std::string name, engine::Transform& parent, const Place& place,
                                    std::string_view spriteId, engine::Color color) const {
    auto* image = Node(std::move(name), parent, place)->AddComponent<engine::ui::Image>();
    image->sprite = spriteId.empty() ? nullptr : engine::SpriteLibrary::Get(spriteId);
    image->color = color;
    return image;
}

engine::ui::Image* UiFactory::Icon(std::string name, engine::Transform& parent, const Place& place,
                                   std::string_view spriteId) const {
    engine::ui::Image* icon = Image(std::move(name), parent, place, spriteId);
    icon->preserveAspect = true;
    // The icon lies over its button's face, so it must let presses through to the image that
    // carries the button.
    icon->raycastTarget = false;
    return icon;
}

engine::Text* UiFactory::Label(std::string name, engine::Transform& parent, const Place& place,
                               std::string text, float fontSize, engine::Color color, bool bold) const {
    auto* label = Node(std::move(name), parent, place)->AddComponent<engine::Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    return label;
}

engine::Button* UiFactory::TextButton(std::string name, engine::Transform& parent, const Place& place,
                                      std::string_view colour, std::string caption, float fontSize,
                                      std::string_view iconId) const {
    const std::string labelName = name + "Label";
    // The name is copied here, not moved, because the icon's name is still built from it below.
    engine::ui::Image* face = Image(name, parent, place, "ui/button_" + std::string(colour));
    engine::Transform& button = face->transform();
    const Vector2 size = place.size;
    const float lift = size.y * kFaceLift;
    // The caption takes the face's width, or what the icon at the left end leaves of it.
    float captionLeft = -size.x * 0.5f + size.y * kEndPadding;
    // For a 400 x 100 button the caption runs from -170 to 170. With an icon centred at -138 it
    // starts at -138 + 31 + 12 = -95, which leaves 265 units centred at 37.5. An icon button must
    // be wider than 1.35 times its height to leave the caption any width.
    const float captionRight = size.x * 0.5f - size.y * kEndPadding;
    if (!iconId.empty()) {
        const float iconSize = size.y * kIconShare;
        const float iconX = -size.x * 0.5f + size.y * kIconInset;
        Icon(name + "Icon", button, {{0.5f, 0.5f}, {iconX, lift}, {iconSize, iconSize}}, iconId);
        captionLeft = iconX + iconSize * 0.5f + size.y * kIconGap;
    }
    engine::Text* label = Label(
        labelName, button,
        {{0.5f, 0.5f}, {(captionLeft + captionRight) * 0.5f, lift}, {captionRight - captionLeft, size.y}},
        std::move(caption), fontSize, Colour("buttonText"));
    // White on the lighter faces (green, orange) is too faint alone: a rim in the face's own dark shade
    // gives every caption its contrast whatever the gloss behind it.
    label->outlineColor = Colour("buttonRim." + std::string(colour));
    label->outlineWidth = kCaptionRimWidth;
    return Tappable(*face);
}

engine::Button* UiFactory::IconButton(std::string name, engine::Transform& parent, const Place& place,
                                      std::string_view iconId) const {
    engine::ui::Image* face = Image(name, parent, place, "ui/button_round");
    const float iconSize = place.size.y * kIconShare;
    Icon(name + "Icon", face->transform(),
         {{0.5f, 0.5f}, {0, place.size.y * kFaceLift}, {iconSize, iconSize}}, iconId);
    return Tappable(*face);
}

engine::Button* UiFactory::Tappable(engine::ui::Image& face) const {
    const Vector2 size = face.gameObject().GetComponent<engine::RectTransform>()->sizeDelta;
    // Half of what is missing goes on each side: a 100 unit face gets 26 all round, while a side
    // of 152 or more gets 0. The padding is not updated if the face is resized later.
    face.raycastPadding = {std::max(0.0f, (kMinTarget - size.x) * 0.5f),
                           std::max(0.0f, (kMinTarget - size.y) * 0.5f)};
    return face.gameObject().AddComponent<engine::Button>();
}

Place UiFactory::CloseInFirstRow(float cardWidth) {
    // Steps inward from the card's right edge to the control's centre: a 900 wide card gives 450 -
    // 70 - 36 - 55 = 289. The height stays 0 because the place is relative to the row, not to the
    // card.
    const float x = cardWidth * (0.5f - CardArt::kInnerSideShare) - kCardMargin - kCloseSize / 2;
    return {{0.5f, 0.5f}, {x, 0}, {kCloseSize, kCloseSize}};
}

engine::GameObject* UiFactory::Overlay(std::string name, engine::Transform& parent) const {
    // The veil covers just its parent's rectangle, so the parent has to span the screen.
    engine::GameObject* overlay = Fill(std::move(name), parent);
    overlay->AddComponent<engine::ui::Image>()->color = Colour("dim");
    return overlay;
}

engine::ui::Image* UiFactory::Card(std::string name, engine::Transform& parent, const Place& place) const {
    return Image(std::move(name), parent, place, "ui/panel", Colour("panel"));
}

engine::StackLayout& UiFactory::Stack(engine::ui::Image& card, float headerDepth, float spacing,
                                      std::initializer_list<engine::GameObject*> items) const {
    auto* stack = card.gameObject().AddComponent<engine::StackLayout>();
    stack->top = {headerDepth, CardArt::kInnerTopShare, kCardMargin};
    stack->bottom = {0, CardArt::kInnerBottomShare, kCardMargin};
    stack->spacing = spacing;
    // The items are only recorded, not reparented, so they must already be children of the card,
    // and their order here is their order from the top.
    for (engine::GameObject* item : items) stack->items.emplace_back(item);
    return *stack;
}

engine::Text* UiFactory::Ribbon(std::string name, std::string titleName, engine::Transform& parent,
                                const Place& place, std::string title, float fontSize) const {
    engine::ui::Image* ribbon = Image(std::move(name), parent, place, "ui/panel_header");
    ribbon->raycastTarget = false;
    // The title is confined to the band, not the whole art: an 800 x 200 ribbon gives it 592 x
    // 124, raised by 12.
    const Vector2 band{place.size.x * kRibbonBandWidth, place.size.y * kRibbonBandHeight};
    engine::Text* label = Label(std::move(titleName), ribbon->transform(),
                                {{0.5f, 0.5f}, {0, place.size.y * kRibbonBandLift}, band}, std::move(title),
                                fontSize, Colour("text"));
    // The band's light top leaves white too faint alone.
    label->outlineColor = Colour("ribbonRim");
    label->outlineWidth = kCaptionRimWidth;
    return label;
}

}  // namespace dice

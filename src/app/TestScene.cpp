/*
 * Builds a small fixed scene in two independent halves: a camera with one die sprite in the world,
 * and a canvas with a title and a button. The helpers add a component to an object, fill it in and
 * return it, so a caller can go on to change what they do not cover.
 */
#include "app/TestScene.h"

#include "engine/assets/SpriteLibrary.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace dice {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Scene;
using engine::Vector2;

// The one anchor point is used for both anchors; position and size are then set as given. Callers
// choose the point per element, such as {0.5, 1} for the title and {0.5, 0} for the button.
RectTransform* AddRect(GameObject* object, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors(anchor, anchor);
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return rect;
}

// The text colour is left at the component's default unless the caller sets it on the returned
// label, as the title does.
engine::Text* AddText(GameObject* object, const char* text, float fontSize, bool bold) {
    auto* label = object->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->bold = bold;
    return label;
}

void BuildWorld(Scene& scene) {
    auto* camera = scene.CreateObject("Main Camera")->AddComponent<engine::Camera>();
    camera->setOrthographicSize(8);
    GameObject* die = scene.CreateObject("Dice");
    die->transform().setPosition({0, 1, 0});
    die->transform().setLocalScale({3, 3, 1});
    die->AddComponent<engine::SpriteRenderer>()->setSprite(engine::SpriteLibrary::Get("dice/body"));
}

void BuildUi(Scene& scene) {
    scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    // The canvas has to exist before the title and the button, because both are created under its
    // transform.
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();

    GameObject* title = scene.CreateObject("Title", &canvas->transform());
    AddRect(title, {0.5f, 1}, {0, -240}, {1000, 200});
    AddText(title, "Dice Merge", 120, true)->color = engine::Color::white();

    GameObject* play = scene.CreateObject("Play", &canvas->transform());
    AddRect(play, {0.5f, 0}, {0, 360}, {520, 180});
    play->AddComponent<engine::ui::Image>()->color = {0.96f, 0.62f, 0.18f, 1};
    // The handler captures nothing, so it does not depend on the lifetime of any object in the
    // scene.
    play->AddComponent<engine::Button>()->onClick().AddPersistentListener(
        [] { engine::Log::Info("Play clicked"); });

    // The caption is a child of the button and stretches instead of repeating the button's 520 by
    // 180 size.
    GameObject* label = scene.CreateObject("Label", &play->transform());
    label->AddComponent<RectTransform>()->Stretch();
    AddText(label, "Play", 80, true);
}

}  // namespace

void BuildTestScene(Scene& scene) {
    BuildWorld(scene);
    BuildUi(scene);
}

}  // namespace dice

#pragma once

#include <string>

#include "engine/render/RenderTestSupport.h"
#include "engine/render/Screen.h"
#include "engine/state/Touch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "support/StepPlatform.h"

namespace uitest {

// A scene with a canvas and an event system on a screen of the given size, stepped by real frames.
class UIScene : public testsupport::SceneFixture {
public:
    explicit UIScene(int width = 1080, int height = 1920) {
        engine::Screen::SetSize(width, height);
        canvas = scene.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        events = scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();
    }

    // An element of the given size (reference units) centred on a point of its parent's rectangle,
    // measured from the parent's bottom left.
    engine::RectTransform* Element(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                                   engine::GameObject* parent = nullptr) {
        engine::GameObject* object = scene.CreateObject(name, &(parent ? parent : canvas)->transform());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->anchoredPosition = center;
        rect->sizeDelta = size;
        return rect;
    }

    engine::ui::Image* ImageElement(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                                    engine::GameObject* parent = nullptr) {
        return Element(name, center, size, parent)->gameObject().AddComponent<engine::ui::Image>();
    }

    // A button with an image, counting its clicks.
    engine::Button* ButtonElement(const std::string& name, engine::Vector2 center, engine::Vector2 size,
                                  int& clicks, engine::GameObject* parent = nullptr) {
        engine::GameObject& object = ImageElement(name, center, size, parent)->gameObject();
        auto* button = object.AddComponent<engine::Button>();
        button->onClick().AddPersistentListener([&clicks] { ++clicks; });
        return button;
    }

    // Queues one frame of the first touch at a screen point.
    void Touch(engine::TouchPhase phase, engine::Vector2 screenPoint) {
        platform.touchFrames.push_back({engine::Touch{0, screenPoint, {}, phase}});
    }

    // Began and Ended on the same point, one frame each, and runs both frames.
    void Tap(engine::Vector2 screenPoint) {
        Touch(engine::TouchPhase::Began, screenPoint);
        Touch(engine::TouchPhase::Ended, screenPoint);
        Frames(2);
    }

    engine::GameObject* canvas = nullptr;
    engine::EventSystem* events = nullptr;
};

}  // namespace uitest

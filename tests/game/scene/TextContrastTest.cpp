#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicList.h"
#include "engine/ui/Text.h"
#include "game/GameController.h"
#include "game/support/GameFixture.h"
#include "persistence/EnumName.h"
#include "persistence/PlayerBG.h"
#include "persistence/PlayerDiceTheme.h"

namespace dice::testing {
namespace {

// WCAG 2 relative luminance and contrast ratio.
double Linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}
double Luminance(engine::Color c) {
    return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b);
}
double Ratio(engine::Color a, engine::Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// WCAG AA: 4.5 : 1, or 3 : 1 for large text: 18 pt, or 14 pt bold, on the phone the canvas is made for
// (1080 reference units across 390 CSS pixels).
double Required(const engine::Text& label) {
    constexpr double kCssPerUnit = 390.0 / 1080.0;
    const double css = label.fontSize * kCssPerUnit;
    return css >= 24 || (label.bold && css >= 18.66) ? 3.0 : 4.5;
}

constexpr int kWidth = 390;
constexpr int kHeight = 844;

engine::Color PixelAt(const engine::Image& frame, float x, float yFromBottom) {
    const int column = std::clamp(static_cast<int>(x), 0, frame.width - 1);
    const int row = std::clamp(frame.height - 1 - static_cast<int>(yFromBottom), 0, frame.height - 1);
    const uint8_t* p = &frame.pixels[(static_cast<size_t>(row) * static_cast<size_t>(frame.width) +
                                      static_cast<size_t>(column)) *
                                     4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
}

// The lowest ratio between the label's colour and the frame drawn without any text, over a grid across the
// middle of the label's box, where its glyphs are.
double WorstRatio(const engine::Text& label, const engine::Rect& box, const engine::Image& frame) {
    double worst = 1e9;
    for (float u : {0.3f, 0.4f, 0.5f, 0.6f, 0.7f}) {
        for (float v : {0.35f, 0.5f, 0.65f}) {
            const engine::Color behind = PixelAt(frame, box.x + box.width * u, box.y + box.height * v);
            worst = std::min(worst, Ratio(label.color, behind));
        }
    }
    return worst;
}

// A panel shown as it is when open: hidden parts revealed, parts that grow from nothing at full size.
class Revealed {
public:
    Revealed(engine::GameObject& panel, bool everything) : everything_(everything) { Reveal(panel); }
    ~Revealed() {
        for (auto& [group, alpha] : groups_) group->alpha = alpha;
        for (auto& [transform, scale] : scales_) transform->setLocalScale(scale);
        for (auto it = shown_.rbegin(); it != shown_.rend(); ++it) (*it)->SetActive(false);
    }
    Revealed(const Revealed&) = delete;
    Revealed& operator=(const Revealed&) = delete;

    size_t shownCount() const { return shown_.size(); }

    // The panel's fading groups. Each is seen on its own: they show one after another (a goal's headline,
    // then its reward), and seen at once one would cover the other's labels.
    std::vector<engine::CanvasGroup*> groups() const {
        std::vector<engine::CanvasGroup*> groups;
        for (const auto& entry : groups_) groups.push_back(entry.first);
        return groups;
    }
    static void ShowOnly(const std::vector<engine::CanvasGroup*>& groups, const engine::CanvasGroup& shown) {
        for (engine::CanvasGroup* group : groups) {
            const bool on = group == &shown || shown.transform().IsChildOf(group->transform());
            group->alpha = on ? 1.0f : 0.0f;
        }
    }

private:
    void Reveal(engine::GameObject& object) {
        if (!object.activeSelf()) {
            object.SetActive(true);
            shown_.push_back(&object);
        }
        if (const engine::Vector3 scale = object.transform().localScale(); scale.x == 0 || scale.y == 0) {
            scales_.emplace_back(&object.transform(), scale);
            object.transform().setLocalScale(engine::Vector3::one());
        }
        if (auto* group = object.GetComponent<engine::CanvasGroup>())
            groups_.emplace_back(group, group->alpha);
        for (engine::Transform* child : object.transform().children()) {
            engine::GameObject& part = child->gameObject();
            // Hidden labels show on their own; other hidden parts (a tab, a button for the game only)
            // show in a pass of their own, since some stand where another one does.
            if (part.activeSelf() || everything_ || part.GetComponent<engine::Text>()) Reveal(part);
        }
    }

    bool everything_;
    std::vector<engine::GameObject*> shown_;
    std::vector<std::pair<engine::Transform*, engine::Vector3>> scales_;
    std::vector<std::pair<engine::CanvasGroup*, float>> groups_;
};

const engine::CanvasGroup* NearestGroup(const engine::Transform& transform) {
    for (const engine::Transform* t = &transform; t; t = t->parent()) {
        if (const auto* group = t->gameObject().GetComponent<engine::CanvasGroup>()) return group;
    }
    return nullptr;
}

class TextContrastTest : public ::testing::Test {
protected:
    GameFixture fixture_{{.launch = Launch::Returning, .width = kWidth, .height = kHeight}};
    std::set<std::string> measured_;

    // Every label of the panel, once: first with only its hidden labels revealed, then with every hidden
    // part, for the labels the first pass did not show.
    void MeasurePanel(engine::GameObject& panel, const std::string& where) {
        std::set<const engine::Text*> done;
        size_t shownFirst = 0;
        for (bool everything : {false, true}) {
            const Revealed revealed(panel, everything);
            if (everything && revealed.shownCount() == shownFirst) break;
            shownFirst = revealed.shownCount();
            const std::vector<engine::CanvasGroup*> groups = revealed.groups();
            if (groups.empty()) Measure(panel, nullptr, where, done);
            for (engine::CanvasGroup* group : groups) {
                Revealed::ShowOnly(groups, *group);
                Measure(panel, group, where, done);
            }
        }
    }

    // The panel's labels drawn now whose group is `group`, against the same frame without any text.
    void Measure(engine::GameObject& panel, const engine::CanvasGroup* group, const std::string& where,
                 std::set<const engine::Text*>& done) {
        engine::GraphicList list;
        list.Collect(fixture_.scene());
        std::vector<std::pair<engine::Text*, engine::Rect>> labels;
        std::vector<engine::Text*> texts;
        for (const auto& entry : list.entries()) {
            auto* text = dynamic_cast<engine::Text*>(entry.graphic);
            if (!text) continue;
            texts.push_back(text);
            // A panel drawn later covers those beneath it: they are measured where they show.
            if (text->text.empty() || done.contains(text) ||
                !text->transform().IsChildOf(panel.transform()) ||
                (group && NearestGroup(text->transform()) && NearestGroup(text->transform()) != group)) {
                continue;
            }
            labels.emplace_back(text, entry.screenRect);
        }
        if (labels.empty()) return;
        for (engine::Text* text : texts) text->setEnabled(false);
        const std::optional<engine::Image> frame =
            engine::Screenshot::Capture(fixture_.scene(), kWidth, kHeight);
        for (engine::Text* text : texts) text->setEnabled(true);
        ASSERT_TRUE(frame);
        for (const auto& [text, box] : labels) {
            const bool rimmed = text->outlineWidth > 0;
            const double ratio =
                rimmed ? Ratio(text->color, text->outlineColor) : WorstRatio(*text, box, *frame);
            EXPECT_GE(ratio, Required(*text))
                << text->gameObject().name() << " \"" << text->text << "\" on " << panel.name() << " "
                << where << (rimmed ? ", against its rim" : "");
            measured_.insert(text->gameObject().name());
            done.insert(text);
        }
    }
};

// Every label, on every panel and the game screen, against what the game draws behind it (or its rim,
// where it has one), in every dice theme and background.
TEST_F(TextContrastTest, EveryLabelMeetsWcagAaInEveryThemeAndBackground) {
    ASSERT_TRUE(fixture_.StartNewGame());
    engine::Canvas* canvas = nullptr;
    for (const auto& object : fixture_.scene().objects()) {
        if (auto* c = object->GetComponent<engine::Canvas>()) canvas = c;
    }
    ASSERT_NE(canvas, nullptr);
    std::vector<engine::GameObject*> panels;
    for (engine::Transform* child : canvas->transform().children()) panels.push_back(&child->gameObject());
    // The dice theme colours the board, the background what lies around it: each is tried with the other
    // at its default, which puts every label over every colour it can have behind it.
    std::vector<std::pair<std::string_view, std::string_view>> looks;
    for (std::string_view theme : EnumMembers<PlayerDiceTheme>::names) looks.emplace_back(theme, "Classic");
    for (std::string_view background : EnumMembers<PlayerBG>::names)
        looks.emplace_back("Classic", background);
    for (const auto& [theme, background] : looks) {
        fixture_.game().SetDiceTheme(std::string(theme));
        fixture_.game().SetBG(std::string(background));
        const std::string where = "in " + std::string(theme) + " over " + std::string(background);
        for (engine::GameObject* panel : panels) MeasurePanel(*panel, where);
    }
    std::vector<std::string> unmeasured;
    for (const auto& object : fixture_.scene().objects()) {
        const auto* text = object->GetComponent<engine::Text>();
        if (text && !text->text.empty() && !measured_.contains(object->name()))
            unmeasured.push_back(object->name());
    }
    EXPECT_TRUE(unmeasured.empty()) << ::testing::PrintToString(unmeasured);
}

}  // namespace
}  // namespace dice::testing

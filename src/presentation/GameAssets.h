#pragma once

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "board/DiceArt.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Color.h"
#include "presentation/SoundAudioClip.h"

namespace engine {
struct Sprite;
}

namespace dice {

// The asset catalogue: every sprite, colour, template and sound clip the game picks at run time. It is
// loaded from the resource "GameAssets" on first use in a scene and lives as one object of that scene.
// The board's share (DiceArt) is found through it.
class GameAssets : public engine::Component, public DiceArt {
public:
    using DiceSprite = dice::DiceSprite;
    using SoundAudioClip = dice::SoundAudioClip;

    static constexpr const char* kResourceName = "GameAssets";
    static constexpr size_t kLevels = 6;
    static constexpr size_t kThemes = 4;
    static constexpr size_t kBackgrounds = 4;
    static constexpr size_t kSnow = 6;
    static constexpr size_t kFacesPerLevel = 2;

    engine::Template bomb;
    // Indexed by the PlayerBG value.
    std::vector<const engine::Sprite*> background;
    // One entry per Sound member.
    std::vector<SoundAudioClip> soundAudioClips;
    const engine::Sprite* onBtn = nullptr;
    const engine::Sprite* offBtn = nullptr;
    const engine::Sprite* SelectionFrame = nullptr;
    const engine::Sprite* SelectedFrame = nullptr;
    const engine::Sprite* ChooseDiceThemeSprite = nullptr;
    const engine::Sprite* ChooseBackgroundSprite = nullptr;
    // Indexed by the PlayerDiceTheme value.
    std::vector<engine::Template> DicePreview;
    // Indexed by the PlayerBG value.
    std::vector<const engine::Sprite*> backgroundPreview;
    const engine::Sprite* bombSprite = nullptr;
    const engine::Sprite* undoSprite = nullptr;

    // The catalogue of the current scene: loaded and cloned into it on the first call, and again after
    // the scene was reloaded (the clone goes with the scene).
    static GameAssets* instance();

    // Fills the fields from catalogue data (sprite ids, "#RRGGBB" colours, sound entries naming
    // synthesised clips). A field that is missing, malformed or has too few entries is reported with one
    // error line naming it, and filled with placeholders, so every lookup by level, theme, background
    // or sound finds an entry.
    void Configure(const nlohmann::ordered_json& catalogue);
    // The templates and placeholders alone, for a catalogue that could not be read at all.
    void UseTemplatesOnly();

private:
    // Leaves each look's own art (backgrounds, Christmas faces and snow) to be made when first shown.
    void WaitForOtherLooks() const;

    static inline engine::Ref<GameAssets> instance_;
};

}  // namespace dice

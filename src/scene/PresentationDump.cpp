/*
 * Gathers sound, flag, theme and panel state into one JSON object for the state dump. The entry
 * point first makes sure that a settings controller and a current scene exist, since the helper
 * for the volumes uses the scene without checking again. Flags and choices come from PlayerInfo,
 * effect volumes from GameAssets and the music volume from the live source.
 */
#include "scene/PresentationDump.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "persistence/EnumName.h"
#include "persistence/PlayerInfo.h"
#include "presentation/GameAssets.h"
#include "presentation/UIController.h"

namespace dice {
namespace {

using nlohmann::ordered_json;

ordered_json Volumes() {
    ordered_json effects = ordered_json::object();
    for (const SoundAudioClip& entry : GameAssets::instance()->soundAudioClips) {
        // Music is left out of the effects because its volume is read from the live source below.
        if (entry.sound != Sound::Music) effects[std::string(MemberName(entry.sound))] = entry.volume;
    }
    const engine::GameObject* object = engine::Scene::Current()->Find(MemberName(Sound::Music));
    const auto* music = object ? object->GetComponent<engine::AudioSource>() : nullptr;
    // Without the object or its source, "music" is null and "musicPlaying" is false; a stopped
    // source still gives its volume.
    return {{"effects", effects},
            {"music", music ? ordered_json(music->volume()) : ordered_json(nullptr)},
            {"musicPlaying", music && music->isPlaying()}};
}

// Gives the first match: with the selected sprite on the third frame the result is 2. Empty
// references are skipped.
ordered_json SelectedIndex(const std::vector<engine::Ref<engine::ui::Image>>& frames) {
    const engine::Sprite* selected = GameAssets::instance()->SelectedFrame;
    for (size_t i = 0; i < frames.size(); ++i) {
        if (frames[i] && frames[i]->sprite == selected) return i;
    }
    return nullptr;
}

// A panel under an inactive parent counts as closed. The "tab" entry uses activeSelf instead, so
// it names the chosen tab even while the theme panel is closed.
bool Shows(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }

}  // namespace

ordered_json DumpPresentation() {
    const UIController* controls = UIController::instance.get();
    if (!controls || !engine::Scene::Current()) return nullptr;
    return {
        {"volumes", Volumes()},
        {"muteSFX", PlayerInfo::GetMuteSFX()},
        {"muteMusic", PlayerInfo::GetMuteMusic()},
        {"pieceAboveFinger", PlayerInfo::GetPieceAboveFinger()},
        {"diceTheme", std::string(MemberName(PlayerInfo::currentDiceTheme))},
        {"background", std::string(MemberName(PlayerInfo::currentBG))},
        {"settingsOpen", Shows(controls->settingUI)},
        {"themeOpen", Shows(controls->themeUI)},
        {"tab", controls->backgroundSelections && controls->backgroundSelections->activeSelf() ? "background"
                                                                                               : "dice"},
        {"selectedDiceFrame", SelectedIndex(controls->diceThemes)},
        {"selectedBackgroundFrame", SelectedIndex(controls->backgrounds)},
    };
}

}  // namespace dice

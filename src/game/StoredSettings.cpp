#include "game/StoredSettings.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ChargeText.h"
#include "game/GameController.h"
#include "persistence/PlayerInfo.h"
#include "presentation/SoundMutes.h"
#include "presentation/ThemeChooser.h"

namespace dice {

namespace {

constexpr float kNarrowAspect = 0.52f;
constexpr float kNarrowOrthographicSize = 6;

}  // namespace

void StoredSettings::FitCameraToScreen() {
    const float aspect = static_cast<float>(engine::Mathf::RoundToInt(engine::Screen::aspect() * 100)) / 100;
    if (aspect >= kNarrowAspect) return;
    // Tall phones would crop the board's sides at the scene's framing.
    if (engine::Camera* camera = engine::Camera::main()) camera->setOrthographicSize(kNarrowOrthographicSize);
}

// On the very first run the setters seed both counters with their starting charges.
void StoredSettings::ShowChargeCounts() {
    PlayerInfo::SetBombCount(PlayerInfo::GetBombCount());
    game_.BombCountTxt->text = ChargeText(PlayerInfo::bombCount, PlayerInfo::GetBombCount());
    PlayerInfo::SetUndoCount(PlayerInfo::GetUndoCount());
    game_.UndoCountTxt->text = ChargeText(PlayerInfo::undoCount, PlayerInfo::GetUndoCount());
}

void StoredSettings::ApplySoundVolumes() { SoundMutes::RestoreVolumes(); }

void StoredSettings::UpdateBG() { ThemeChooser::UpdateBG(*game_.background, *game_.mainMenuBackground); }

}  // namespace dice

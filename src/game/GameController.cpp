#include "game/GameController.h"

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/Dice.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Screen.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/AnimationTick.h"
#include "game/ChargeText.h"
#include "game/PowerUpPanels.h"
#include "input/BombAbility.h"
#include "input/PlayerControl.h"
#include "input/UndoAbility.h"
#include "persistence/PlayerInfo.h"
#include "persistence/SaveManager.h"
#include "presentation/GameAssets.h"
#include "presentation/SoundManager.h"
#include "presentation/SoundMutes.h"
#include "presentation/ThemeChooser.h"

namespace dice {

using engine::Vector3;

namespace {

constexpr float kNarrowAspect = 0.52f;
constexpr float kNarrowOrthographicSize = 6;
constexpr int kFrameRate = 60;

constexpr int kHighestDrawnLevel = 5;
constexpr float kSpawnPhaseTime = 0.15f;
constexpr float kSpawnSpeed = 15;
constexpr Vector3 kSpawnStart{1, -3, 0};
constexpr float kSpawnStartDegrees = -100;
constexpr int kHolderBodyOrder = 4;
constexpr int kHolderFaceOrder = 5;

constexpr float kPraiseGrowTime = 0.5f;
constexpr double kPraiseHold = 0.2;
// Reference units, so the rise looks the same on every screen density.
constexpr float kPraiseRise = 50;
constexpr float kCountUpTime = 0.2f;

constexpr float kEndGameOpenTime = 1.0f;

std::string PraiseFor(int comboCount) {
    if (comboCount == 2) return "Great!";
    if (comboCount == 3) return "Amazing!";
    return "Unbelievable!";
}

}  // namespace

GameController::GameController()
    : undoAbility_(std::make_unique<UndoAbility>(*this)),
      bombAbility_(std::make_unique<BombAbility>(*this)) {}

GameController::~GameController() = default;

// --- Start-up ---

void GameController::Awake() {
    instance = this;
    FitCameraToScreen();
}

void GameController::FitCameraToScreen() {
    const float aspect = static_cast<float>(engine::Mathf::RoundToInt(engine::Screen::aspect() * 100)) / 100;
    if (aspect >= kNarrowAspect) return;
    // Tall phones would crop the board's sides at the scene's framing.
    if (engine::Camera* camera = engine::Camera::main()) camera->setOrthographicSize(kNarrowOrthographicSize);
}

void GameController::Start() {
    engine::Time::setTargetFrameRate(kFrameRate);
    isGameStarted = false;
    ShowChargeCounts();
    PlayerInfo::ApplyStoredDiceTheme();
    PlayerInfo::ApplyStoredBG();
    UpdateBG();
    ApplySoundVolumes();
    const std::string highScore = std::to_string(PlayerInfo::GetHighScore());
    ingameHighScore->text = highScore;
    menuHighScore->text = highScore;

    scoreMarkCount = 0;
    lastMarkGoal = 0;
    score = 0;
    lerpScore = 0;
    comboScore = 0;
    comboScoreTxt->transform().setLocalScale(Vector3::zero());
    comboScoreTxt->gameObject().SetActive(false);
    isGameStarting = true;
    SoundManager::PlayLoop(Sound::Music);

    if (PlayerInfo::GetFirstOpen() == 1) {
        howToPlayTut->SetActive(true);
        StartGame("New");
    } else {
        resumeBtn->SetActive(UsableResumeScore().has_value());
        scene().Destroy(howToPlayTut.get());
    }
    if (PlayerInfo::GetBombUnlocked() == 1) {
        BombBtn->gameObject().SetActive(true);
        scene().Destroy(bomberTut.get());
    }
    if (PlayerInfo::GetUndoUnlocked() == 1) {
        UndoBtn->gameObject().SetActive(true);
        scene().Destroy(undoTut.get());
    }
    if (PlayerInfo::didPlayerRestart) StartGame("New");
}

// On the very first run the setters seed both counters with their starting charges.
void GameController::ShowChargeCounts() {
    PlayerInfo::SetBombCount(PlayerInfo::GetBombCount());
    BombCountTxt->text = ChargeText(PlayerInfo::bombCount, PlayerInfo::GetBombCount());
    PlayerInfo::SetUndoCount(PlayerInfo::GetUndoCount());
    UndoCountTxt->text = ChargeText(PlayerInfo::undoCount, PlayerInfo::GetUndoCount());
}

void GameController::ApplySoundVolumes() { SoundMutes::RestoreVolumes(); }

void GameController::UpdateBG() { ThemeChooser::UpdateBG(*background, *mainMenuBackground); }

// --- Presentation choices ---

void GameController::TriggerMuteSFX() { SoundMutes::TriggerMuteSFX(); }
void GameController::TriggerMuteMusic() { SoundMutes::TriggerMuteMusic(); }
void GameController::SetDiceTheme(std::string theme) { ThemeChooser::SetDiceTheme(theme); }
void GameController::SetBG(std::string theme) {
    ThemeChooser::SetBG(theme, *background, *mainMenuBackground);
}

// --- Starting and leaving a game ---

void GameController::StartGame(std::string type) {
    PlayerInfo::didPlayerRestart = false;
    engine::Time::setTimeScale(1);
    SoundManager::PlaySound(Sound::Button);
    mainMenu->SetActive(false);
    // Without a game to resume, an old undo snapshot belongs to no game at all.
    // The same validated check as the menu's: a damaged snapshot is no resumable game either.
    if (!UsableResumeScore()) {
        ClearSlots({SaveType::UndoScore, SaveType::UndoBoard, SaveType::UndoPlayDice});
    }
    isGameStarted = true;
    IsInputEnabled = true;
    if (type != "New") return;
    SpawnPlayDice(1);
    PlayerInfo::SaveScoreMark(scoreMark);
    PlayerInfo::SaveScoreMarkCount(scoreMarkCount);
}

void GameController::Resume() {
    // A damaged snapshot is never offered, but if the menu is reached some other way it must not crash
    // the game: the player simply gets a new one.
    const std::optional<int> savedScore = UsableResumeScore();
    if (!savedScore) {
        StartGame("New");
        return;
    }
    StopAllRoutines();
    SetHolderColliderEnabled(true);
    StartRoutine(Board::instance->ResumeBoard());
    StartRoutine(PlayerControl::instance->ResumePlayDice());
    RestoreScore(*savedScore);
    scoreMark = PlayerInfo::GetScoreMark();
    scoreMarkCount = PlayerInfo::GetScoreMarkCount();
    for (const auto& column : Board::instance->allTiles) {
        for (const auto& tile : column) {
            if (tile) tile->isMerging = false;
        }
    }
    StartGame("Resume");
}

std::optional<int> GameController::UsableResumeScore() {
    if (!SaveManager::CheckJson(SaveType::ResumeBoard)) return std::nullopt;
    // Each loader reports its own damage, so stopping at the first keeps it to one line.
    if (!SaveManager::LoadPlayBoard(SaveType::ResumeBoard)) return std::nullopt;
    if (!SaveManager::LoadPlayDice(SaveType::ResumeDice)) return std::nullopt;
    const auto scores = SaveManager::LoadScore(SaveType::ResumeScore);
    if (!scores) return std::nullopt;
    return scores->front().score;
}

void GameController::Restart() {
    PlayerInfo::didPlayerRestart = true;
    PlayerInfo::SetSecondChance(0);
    ClearSlots({SaveType::ResumeBoard, SaveType::ResumeDice, SaveType::ResumeScore});
    scene().RequestReload();
}

void GameController::GiveUp() {
    ClearSlots({SaveType::ResumeBoard, SaveType::ResumeDice, SaveType::ResumeScore});
    Restart();
}

void GameController::ReturnHome() { scene().RequestReload(); }

void GameController::ClearSlots(std::initializer_list<SaveType> slots) {
    for (SaveType slot : slots) SaveManager::ClearJson(slot);
}

// --- Every frame ---

void GameController::Update() {
    ScoreTxt->text = std::to_string(score);
    if (scoreMark != lastMarkGoal) {
        scoreSlider->setValue(static_cast<float>(score - lastMarkGoal) /
                              static_cast<float>(scoreMark - lastMarkGoal));
    }
    if (isGameStarting) return;
    const bool busy = Board::instance->isMerging || isSpawningPlayDice || isGameEnded ||
                      PlayerControl::instance->isDiceMoving;
    UndoBtn->setInteractable(!busy && IsInputEnabled && SaveManager::CheckJson());
    // The bomb phase switches input off and is left through this very button, so input is no part of it.
    // A destruction under way would leave its bomb behind if the phase were left before the explosion.
    BombBtn->setInteractable(!busy && !IsDestroyingDie());
}

// --- Play dice ---

engine::GameObject& GameController::Holder() {
    if (!playDicePos) playDicePos = scene().Find("PlayDiceHolder");
    return *playDicePos;
}

void GameController::SetHolderColliderEnabled(bool enabled) {
    if (auto* grabArea = Holder().GetComponent<engine::CircleCollider2D>()) grabArea->setEnabled(enabled);
}

void GameController::SpawnPlayDice(int times) {
    if (Holder().transform().childCount() > 0) return;
    // Until the board has started, its opening routine is the one that hands out the first piece.
    Board* board = Board::instance.get();
    if (!board) return;
    if (times == 2 && !board->CheckDoubleSpot()) times = 1;
    const int highest = board->GetHighestTileLevel();
    // Below level 2 every draw is level 1 (an empty board or one of sixes only draws at bound 0), and a
    // pair must show two different levels: such a board gets a single die.
    const int count = highest <= 1 ? 1 : times;

    std::vector<engine::Ref<engine::GameObject>> created;
    std::optional<int> firstLevel;
    for (int b = 0; b < count; ++b) {
        std::optional<int> level = DrawDiceLevel(highest);
        while (b == 1 && level == firstLevel) level = DrawDiceLevel(highest);
        engine::GameObject* die = CreatePieceDie(level);
        if (b == 0) {
            firstLevel = level;
        } else if (die->GetComponent<Dice>()->level > created.front()->GetComponent<Dice>()->level) {
            // The higher die of a pair sits on the left.
            die->transform().SetAsFirstSibling();
        }
        created.emplace_back(die);
    }
    for (const auto& die : created) PlaySpawnDiceAnim(die, count);
}

// `levelRange` is cumulative: level k is drawn for levelRange[k-2] <= e < levelRange[k-1].
std::optional<int> GameController::DrawDiceLevel(int highestLevel) const {
    const int tableSize = static_cast<int>(levelRange.size());
    const bool known = highestLevel >= 1 && highestLevel <= kHighestDrawnLevel && highestLevel <= tableSize;
    const int e = engine::Random::Range(0, known ? levelRange[highestLevel - 1] : 0);
    for (int k = 1; k <= kHighestDrawnLevel && k <= tableSize; ++k) {
        const int lower = k == 1 ? 0 : levelRange[k - 2];
        if (lower <= e && e < levelRange[k - 1]) return k;
    }
    return std::nullopt;
}

engine::GameObject* GameController::CreatePieceDie(std::optional<int> level) {
    engine::Transform& holder = Holder().transform();
    engine::GameObject* die = scene().Instantiate(GameAssets::instance()->dicePrefab, holder.position());
    engine::Transform& t = die->transform();
    t.SetParent(&holder, true);
    t.setLocalPosition(kSpawnStart);
    t.setLocalScale(Vector3::zero());
    t.setLocalRotation(engine::Quaternion::Euler(kSpawnStartDegrees));
    SetHolderColliderEnabled(false);
    engine::SpriteRenderer* face = Dice::FaceOf(*die);
    if (auto* body = die->GetComponent<engine::SpriteRenderer>()) body->setSortingOrder(kHolderBodyOrder);
    if (face) face->setSortingOrder(kHolderFaceOrder);
    if (level) {
        if (face) face->setSprite(Dice::getDiceSprite(static_cast<Dice::diceLevel>(*level - 1)));
        die->GetComponent<Dice>()->SetLevel(*level);
    }
    return die;
}

void GameController::PlaySpawnDiceAnim(engine::Ref<engine::GameObject> dice, int times) {
    Vector3 target;
    if (times == 2) {
        target = {dice->transform().GetSiblingIndex() == 0 ? -0.5f : 0.5f, 0, 0};
    } else if (times != 1) {
        return;
    }
    StartRoutine(SpawnDiceAnim(dice, target));
}

engine::Routine GameController::SpawnDiceAnim(engine::Ref<engine::GameObject> dice, Vector3 position) {
    // Rise above and left of the slot while growing past full size and turning, then settle into it.
    const struct {
        Vector3 offset;
        Vector3 scale;
        float degrees;
    } phases[] = {{{-0.2f, 0.5f, 0}, {1.2f, 1.2f, 1.2f}, 20}, {Vector3::zero(), Vector3::one(), 0}};
    for (const auto& phase : phases) {
        float timer = 0;
        while (dice && timer < kSpawnPhaseTime) {
            const float dt = engine::Time::deltaTime();
            timer += dt;
            engine::Transform& t = dice->transform();
            const float factor = engine::Mathf::Clamp01(dt * kSpawnSpeed);
            t.setLocalPosition(Vector3::Lerp(t.localPosition(), position + phase.offset, factor));
            t.setLocalScale(Vector3::Lerp(t.localScale(), phase.scale, factor));
            t.setLocalRotation(engine::Quaternion::Lerp(
                t.localRotation(), engine::Quaternion::Euler(phase.degrees), dt * kSpawnSpeed));
            co_await engine::WaitForSecondsRealtime(kAnimationTick);
        }
    }
    if (dice) {
        engine::Transform& t = dice->transform();
        t.setLocalPosition(position);
        t.setLocalScale(Vector3::one());
        t.setLocalRotation(engine::Quaternion::identity());
    }
    SetHolderColliderEnabled(true);
    isSpawningPlayDice = false;
    // The piece spawned behind the main menu belongs to no game yet.
    if (isGameStarted) SaveJsonResume();
}

void GameController::PlayPlacableDiceAnim(Vector3 pos, int index) {
    engine::GameObject& marker = *PlacableTile.at(static_cast<size_t>(index));
    marker.SetActive(true);
    marker.transform().setPosition(pos);
}

void GameController::StopPlacableDiceAnim() {
    for (const auto& marker : PlacableTile) marker->SetActive(false);
}

// --- Snapshots ---

void GameController::SaveJsonUndo() {
    SaveManager::SavePlayBoard(SaveType::UndoBoard);
    SaveManager::SavePlayDice(SaveType::UndoPlayDice);
    SaveManager::SaveScore(SaveType::UndoScore);
}

void GameController::SaveJsonResume() {
    SaveManager::SavePlayBoard(SaveType::ResumeBoard);
    SaveManager::SavePlayDice(SaveType::ResumeDice);
    SaveManager::SaveScore(SaveType::ResumeScore);
}

void GameController::RestoreScore(int savedScore) {
    score = savedScore;
    lerpScore = savedScore;
}

// --- Power-ups ---

void GameController::Undo() { undoAbility_->Undo(); }

void GameController::BombPhase() { bombAbility_->BombPhase(); }

engine::Routine GameController::EnterBombPhase() {
    return PowerUpPanels::ScaleBombPanel(bombPhaseUI, PowerUpPanels::kBombPanelOpen);
}

engine::Routine GameController::ExitBombPhase() {
    return PowerUpPanels::ScaleBombPanel(bombPhaseUI, PowerUpPanels::kBombPanelClosed);
}

engine::Routine GameController::DestroyDie(engine::Ref<engine::GameObject> die, DestroyableDice& picker) {
    return bombAbility_->DestroyDie(die, picker);
}

void GameController::PlayDiceBreakParticle(Vector3 position) {
    bombAbility_->PlayDiceBreakParticle(position);
}

bool GameController::InBombPhase() const { return bombAbility_->InBombPhase(); }

bool GameController::IsDestroyingDie() const { return bombAbility_->IsDestroying(); }

void GameController::TriggerBombNotice() { StartRoutine(TriggerBombNoticeAnim()); }

void GameController::TriggerUndoNotice() { StartRoutine(TriggerUndoNoticeAnim()); }

engine::Routine GameController::TriggerBombNoticeAnim() {
    return PowerUpPanels::Notice(bombNotice, BombCountTxt, PlayerInfo::bombCount);
}

engine::Routine GameController::TriggerUndoNoticeAnim() {
    return PowerUpPanels::Notice(undoNotice, UndoCountTxt, PlayerInfo::undoCount);
}

engine::Routine GameController::AbilityLocked() { return PowerUpPanels::AbilityLocked(abilityLockedUI); }

void GameController::RestartAbilityLocked() {
    PowerUpPanels::Restart(*this, "AbilityLocked", AbilityLocked());
}

void GameController::ShowRewardedAd(std::string /*type*/) {}

// --- Score ---

engine::Routine GameController::addScore(int amount, int comboCount, Vector3 pos) {
    lerpScore += amount;
    float timer = 0;
    if (comboCount >= 2) {
        const engine::Ref<engine::RectTransform> label = ShowPraise(amount, comboCount, pos);
        const engine::Vector2 end =
            label ? label->screenPosition() + engine::Vector2{0, kPraiseRise * engine::Canvas::scaleFactor()}
                  : engine::Vector2{};
        co_await engine::EndOfFrame();
        while (label && timer < kPraiseGrowTime) {
            timer += engine::Time::deltaTime();
            const float factor = engine::Mathf::Clamp01(timer * 2);
            engine::Transform& t = label->transform();
            t.setLocalScale(Vector3::Lerp(t.localScale(), Vector3::one(), factor));
            label->SetScreenPosition(engine::Vector2::Lerp(label->screenPosition(), end, factor));
            co_await engine::WaitForSecondsRealtime(kAnimationTick);
        }
        co_await engine::WaitForSecondsRealtime(kPraiseHold);
        if (comboScoreTxt) comboScoreTxt->gameObject().SetActive(false);
        timer = 0;
    }
    // Each step starts from the current display, so the count eases out toward the total.
    while (timer < kCountUpTime) {
        timer += engine::Time::deltaTime();
        score = static_cast<int>(engine::Mathf::Lerp(static_cast<float>(score), static_cast<float>(lerpScore),
                                                     timer / kCountUpTime));
        FollowHighScore();
        co_await engine::WaitForSecondsRealtime(kAnimationTick);
    }
    score = lerpScore;
    FollowHighScore();
    SaveJsonResume();
}

engine::Ref<engine::RectTransform> GameController::ShowPraise(int amount, int comboCount, Vector3 pos) {
    engine::GameObject& praise = comboScoreTxt->gameObject();
    praise.SetActive(true);
    praise.transform().setLocalScale(Vector3::zero());
    auto* label = praise.GetComponent<engine::RectTransform>();
    // The text stands over the tile of the last merge.
    if (label) label->SetScreenPosition(engine::Camera::main()->WorldToScreenPoint(pos).xy());
    praise.transform().GetChild(0)->gameObject().GetComponent<engine::Text>()->text =
        "+" + std::to_string(amount) + " points";
    comboScoreTxt->text = PraiseFor(comboCount);
    return label;
}

void GameController::FollowHighScore() {
    if (score <= PlayerInfo::highScore) return;
    ingameHighScore->text = std::to_string(score);
    PlayerInfo::SetHighScore(score);
}

// --- End of a game ---

engine::Routine GameController::EndGame() {
    IsInputEnabled = false;
    isGameEnded = true;
    endGameUI->transform().setLocalScale({1, 0, 1});
    float timer = 0;
    endGameUI->SetActive(true);
    secondChanceBtn->SetActive(PlayerInfo::GetSecondChance() != 1);
    PlayerInfo::SetHighScore(score);
    while (timer < kEndGameOpenTime) {
        timer += engine::Time::deltaTime();
        engine::Transform& panel = endGameUI->transform();
        panel.setLocalScale(Vector3::Lerp(panel.localScale(), Vector3::one(), engine::Mathf::Clamp01(timer)));
        co_await engine::WaitForSecondsRealtime(kAnimationTick);
    }
    // The continue after a loss starts from this board once the player has seen the panel open.
    SaveManager::SavePlayBoard(SaveType::ContinueBoard);
    endGameUI->transform().setLocalScale(Vector3::one());
}

}  // namespace dice

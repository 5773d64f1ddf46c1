#include "scene/GameScene.h"

#include <memory>
#include <string>

#include "board/BackgroundTile.h"
#include "board/Board.h"
#include "board/PlaceableTile.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/GameController.h"
#include "input/TouchManager.h"
#include "piece/PlayerControl.h"
#include "powerups/BombAbility.h"
#include "powerups/UndoAbility.h"
#include "presentation/ParticleSystemAutoDestroy.h"
#include "presentation/SceneSettings.h"
#include "presentation/Templates.h"
#include "presentation/UIController.h"
#include "scene/AdCardBuilder.h"
#include "scene/Backdrop.h"
#include "scene/DialogBuilder.h"
#include "scene/HudBuilder.h"
#include "scene/MenuBuilder.h"
#include "scene/SceneLayout.h"
#include "scene/UiFactory.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"

namespace dice {
namespace {

using engine::GameObject;
using engine::Scene;

// World drawing order: the dice draw at 1 to 3 on the board and at 4 and 5 in the holder.
constexpr int kBackdropOrder = -100;
constexpr int kBoardFrameOrder = -50;
constexpr int kHolderTrayOrder = -40;
constexpr int kTileOrder = -10;
constexpr int kMarkerOrder = -5;
constexpr int kMarkerCount = PlayerControl::kMaxPieceDice;
constexpr engine::Vector2 kHolderTraySize{2.4f, 2.4f};
const engine::Color kHolderTrayTint{1, 1, 1, 0.5f};
// Warm gold: a white marker vanishes on the light tiles of every theme.
const engine::Color kMarkerTint{1.0f, 0.69f, 0.18f, 1};

engine::SpriteRenderer* AddSprite(GameObject& object, const char* spriteId, int order) {
    auto* renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer->setSprite(engine::SpriteLibrary::Get(spriteId));
    renderer->setSortingOrder(order);
    return renderer;
}

engine::Template TilePrefab() {
    return [](Scene& scene) {
        GameObject* tile = scene.CreateObject("Tile");
        AddSprite(*tile, "board/tile", kTileOrder);
        tile->AddComponent<BackgroundTile>();
        tile->AddComponent<PlaceableTile>();
        return tile;
    };
}

void BuildCamera(Scene& scene, const UiFactory& ui, const SceneSettings& settings) {
    GameObject* object = scene.CreateObject("Main Camera");
    object->transform().setPosition(SceneLayout::kCameraPosition);
    auto* camera = object->AddComponent<engine::Camera>();
    camera->setOrthographicSize(settings.orthographicSize);
    camera->setBackgroundColor(ui.Colour("camera"));
}

void BuildBoard(Scene& scene, const UiFactory& ui) {
    // Its own object, not a child of the board: the board's children are its tiles and nothing else.
    GameObject* frame = scene.CreateObject("BoardFrame");
    frame->transform().setPosition(SceneLayout::kBoardCentre);
    engine::SpriteRenderer* frameSprite = AddSprite(*frame, "board/board_frame", kBoardFrameOrder);
    frameSprite->setSize({SceneLayout::kBoardFrameSize, SceneLayout::kBoardFrameSize});
    frameSprite->setColor(ui.Colour("boardFrame"));

    auto* board = scene.CreateObject("Board")->AddComponent<Board>();
    board->tilePrefab = TilePrefab();
}

GameObject* BuildHolder(Scene& scene, GameController& game) {
    GameObject* rest = scene.CreateObject("Rotate Dice");
    rest->transform().setPosition(SceneLayout::kRestPosition);
    GameObject* tray = scene.CreateObject("HolderTray", &rest->transform());
    engine::SpriteRenderer* traySprite = AddSprite(*tray, "board/board_frame", kHolderTrayOrder);
    traySprite->setSize(kHolderTraySize);
    traySprite->setColor(kHolderTrayTint);

    GameObject* holder = scene.CreateObject("PlayDiceHolder");
    holder->transform().setPosition(SceneLayout::kRestPosition);
    holder->AddComponent<engine::CircleCollider2D>()->radius = PlayerControl::kRestRadius;
    holder->AddComponent<PlayerControl>()->game = &game;
    return holder;
}

void BuildMarkers(Scene& scene, const UiFactory& ui, GameController& game) {
    for (int i = 0; i < kMarkerCount; ++i) {
        GameObject* marker = scene.CreateObject("PlacableTile" + std::to_string(i));
        AddSprite(*marker, "board/marker", kMarkerOrder)->setColor(ui.Colour("placementMarker", kMarkerTint));
        marker->SetActive(false);
        game.PlacableTile.emplace_back(marker);
    }
}

// The game controller writes the chosen background into its image; the backdrop shows it in the world.
void BuildBackdrop(Scene& scene, GameController& game) {
    GameObject* source = scene.CreateObject("background");
    game.background = source->AddComponent<engine::ui::Image>();
    GameObject* backdrop = scene.CreateObject("Backdrop");
    backdrop->AddComponent<engine::SpriteRenderer>()->setSortingOrder(kBackdropOrder);
    backdrop->AddComponent<Backdrop>()->source = game.background;
}

// Panels later in the canvas draw over earlier ones.
void BuildCanvas(Scene& scene, const UiFactory& ui, GameController& game, UIController& controls) {
    GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    HudBuilder hud(ui, canvas->transform(), game, controls);
    hud.Build();
    DialogBuilder(ui, canvas->transform(), game, controls).Build();
    MenuBuilder(ui, canvas->transform(), game, controls).Build();
    hud.BuildStorageNotice();
    // Over everything: an advertisement covers the whole game.
    AdCardBuilder(ui, canvas->transform()).Build();
}

}  // namespace

void BuildGameScene(Scene& scene) {
    const SceneSettings settings = SceneSettings::Load();
    const UiFactory ui(scene, settings);
    // The game controller fits this camera to narrow screens when it wakes.
    BuildCamera(scene, ui, settings);

    // Start-ups run in creation order: the game controller first, then the settings controller, the
    // board, the holder's control and the advertising manager. The analytics manager wakes first of all.
    scene.CreateObject("AnalyticsManager")->AddComponent<AnalyticsManager>();
    auto* game = scene.CreateObject("GameController")->AddComponent<GameController>();
    auto* controls = scene.CreateObject("UIController")->AddComponent<UIController>();
    controls->inputGate = &GameController::IsInputEnabled;
    BuildBoard(scene, ui);
    game->InstallPowerUps(std::make_unique<UndoAbility>(*game), std::make_unique<BombAbility>(*game));
    game->playDicePos = BuildHolder(scene, *game);
    WireAdManager(*scene.CreateObject("AdManager")->AddComponent<AdManager>());
    // Before the event system: a touch reaches the play dice before a button's click can switch input on.
    scene.CreateObject("TouchManager")->AddComponent<TouchManager>();
    scene.CreateObject("EventSystem")->AddComponent<engine::EventSystem>();

    game->levelRange = settings.levelRange;
    game->scoreMark = settings.scoreMark;
    game->diceBreakParticle = [burst = Templates::DiceBreakParticle()](Scene& owner) {
        GameObject* root = burst(owner);
        root->AddComponent<ParticleSystemAutoDestroy>();
        return root;
    };
    BuildMarkers(scene, ui, *game);
    BuildBackdrop(scene, *game);
    BuildCanvas(scene, ui, *game, *controls);
}

}  // namespace dice

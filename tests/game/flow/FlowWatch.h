#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/flow/ChargeLedger.h"
#include "game/flow/GameMoment.h"
#include "game/flow/ResumeExpectation.h"

namespace dice {
class GameController;
}

namespace dice::testing {

class GameFixture;

// Checks after every frame what must always hold, however flows overlap:
// - the bomb phase is never on with input on, and dice are pickable only in the bomb phase;
// - no tile holds two dice outside a merge, no die stands off its tile once nothing moves it, and a
//   piece taken back by Undo is not on the board as well;
// - the charges are never negative and change only through what changes them (ChargeLedger);
// - the score is never negative;
// - no bomb and no finished particle effect is left behind;
// - a resume (after a quit, or from the menu after Home) brings back the game last seen settled
//   (ResumeExpectation), with its charges.
// The first fault is kept with its launch and frame; nothing is checked after it.
class FlowWatch {
public:
    using Tile = std::pair<int, int>;

    explicit FlowWatch(GameFixture& fixture);

    // Watches the frames of the fixture's runner; again after each relaunch, which also checks that the
    // charges outlived the quit.
    void Attach();
    void Relaunched();

    // The player's piece landed on these tiles.
    void PieceLanded(std::vector<Tile> tiles);
    // The showing advertisement has earned its reward.
    void AdRewardEarned();

    const ResumeExpectation& resumeExpectation() const { return expectation_; }
    void Fail(const std::string& what);
    const std::optional<std::string>& fault() const { return fault_; }
    int launch() const { return launch_; }
    // Frames watched, over every launch.
    long frames() const { return frames_; }
    int settledMoments() const { return settledMoments_; }
    int resumesChecked() const { return resumesChecked_; }
    // How often each flow the rules are about happened ("an Undo used", "a continue", ...).
    const std::map<std::string, int>& events() const { return events_; }

private:
    // A resume asked for: what may come back, with the charges it must show.
    struct PendingResume {
        std::vector<ResumeExpectation::Seen> acceptable;
        Charges charges;
        std::vector<std::string> paid;
        uint64_t askedAt = 0;
    };
    // Aged in game time; a bomb or an effect that lives past its flow is a fault.
    struct Aged {
        engine::Ref<engine::GameObject> object;
        float age = 0;
        int deadFrames = 0;
    };
    struct UndonePiece {
        std::vector<Tile> tiles;
        std::vector<engine::Ref<engine::GameObject>> dice;
    };

    static void Age(std::vector<Aged>& aged, const std::vector<engine::GameObject*>& found);
    void CheckFrame();
    void Hook(GameController& game);
    void CheckInput(GameController& game);
    void CheckDice(const GameController& game);
    void CheckUndonePiece(const GameController& game);
    void CheckLeftovers(GameController& game);
    void CheckCharges(GameController& game);
    void CheckResume(GameController& game);
    void FollowNewGame(GameController& game);
    void FollowSettled(GameController& game);
    void Happened(const std::string& event);
    ResumeExpectation::Seen SeenNow(GameController& game) const;
    GameMoment MomentNow(GameController& game) const;
    Charges StoredCharges() const;
    bool ChargesStored() const;

    GameFixture& fixture_;
    std::optional<std::string> fault_;
    int launch_ = 1;
    engine::Ref<GameController> hooked_;
    engine::Ref<GameController> discarded_;
    engine::Ref<GameController> startedGame_;
    engine::Ref<GameController> ended_;
    bool undoClicked_ = false;
    bool wasDestroying_ = false;
    bool wasAnnouncing_ = false;
    bool chargesStarted_ = false;
    ChargeLedger ledger_;
    ResumeExpectation expectation_;
    std::optional<PendingResume> resume_;
    std::optional<std::vector<Tile>> lastDrop_;
    std::optional<UndonePiece> undone_;
    std::vector<Aged> bombs_;
    std::vector<Aged> effects_;
    long frames_ = 0;
    int settledMoments_ = 0;
    int resumesChecked_ = 0;
    std::map<std::string, int> events_;
};

}  // namespace dice::testing

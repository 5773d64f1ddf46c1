#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "engine/math/Vector2.h"
#include "tools/Bot.h"

namespace dice {
class ScriptedAdNetwork;
}

namespace dice::testing {

class FlowWatch;
class GameFixture;

// A player who will not wait: at random moments it taps whatever button is up (Undo, Bomb, settings,
// themes, the notices, the goal panel, the continue, the menu), drops and turns pieces (mostly where the
// bot's planner would, sometimes anywhere), touches the board's dice, answers advertisements every way
// they can end and quits. Every action goes through the real touch path; the last ones are kept so a
// fault can be told with what led to it.
class RestlessPlayer {
public:
    static constexpr size_t kHistoryLength = 16;

    RestlessPlayer(GameFixture& fixture, FlowWatch& watch, std::uint32_t seed,
                   std::shared_ptr<ScriptedAdNetwork> network);

    // One action, chosen at random among those the moment offers.
    void Act();
    // Whether to quit now: at the frame drawn for this launch, or now and then right after an action.
    bool WantsToQuit();
    // A new launch, with its own advertisement network.
    void Relaunched(std::shared_ptr<ScriptedAdNetwork> network);
    // Something done outside Act, for the history.
    void Note(const std::string& what);
    // The last actions, oldest first, one a line, each with the launch and frame it began at.
    std::string History() const;
    std::mt19937& random() { return random_; }

private:
    bool Chance(double probability);
    int Between(int lowest, int highest);
    void AnswerAdvertisement();
    void DropPiece();
    std::optional<Bot::Move> CarelessMove(const Bot::Piece& piece);
    void TurnPiece();
    void TapButton();
    void TouchBoard();
    void Wait();
    void ChangeAdLoads();
    bool PieceRests() const;
    void TouchWorld(engine::Vector2 world);

    GameFixture& fixture_;
    FlowWatch& watch_;
    std::mt19937 random_;
    std::shared_ptr<ScriptedAdNetwork> network_;
    std::deque<std::string> history_;
    std::uint64_t quitAt_ = 0;
};

}  // namespace dice::testing

#pragma once

#include <bitset>
#include <string>
#include <vector>

namespace dice {

// Who is keeping the player's touches from the play dice and the Undo button. Every flow that needs the
// input off takes its own hold and releases only that one, so one flow closing can never give the input
// back while another still waits for the player: a panel closed during the bomb phase leaves the phase's
// hold in place.
enum class InputHold {
    MainMenu,
    Settings,
    Tutorial,
    ScoreMark,
    UndoNotice,
    BombNotice,
    EndGame,
    Continue,
    BombPhase,
};

class InputGate {
public:
    // A process starts at the main menu.
    InputGate() { Take(InputHold::MainMenu); }

    // Input is enabled exactly when nobody holds it.
    explicit operator bool() const { return holds_.none(); }

    void Take(InputHold hold) { holds_.set(Index(hold)); }
    void Release(InputHold hold) { holds_.reset(Index(hold)); }
    void Hold(InputHold hold, bool held) { holds_.set(Index(hold), held); }
    bool Holds(InputHold hold) const { return holds_.test(Index(hold)); }
    // A new scene: the flows that held the input went with the old one.
    void ReleaseAll() { holds_.reset(); }

    // The holds taken, by name, for the state dump.
    std::vector<std::string> HoldNames() const;

private:
    static constexpr std::size_t kHolds = static_cast<std::size_t>(InputHold::BombPhase) + 1;
    static constexpr std::size_t Index(InputHold hold) { return static_cast<std::size_t>(hold); }

    std::bitset<kHolds> holds_;
};

}  // namespace dice

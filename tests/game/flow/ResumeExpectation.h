#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/GameMoment.h"

namespace dice::testing {

// What a resume (after a quit, or from the menu after Home) may bring back: the game last seen settled;
// the moment its next piece was flying into (saved once the piece is in, or when the count-up ends,
// whichever comes first); the moment an Undo goes back to. A new game replaces the one offered at once,
// and a lost game and one thrown away (Restart, Give Up) are not to come back.
class ResumeExpectation {
public:
    struct Seen {
        GameMoment moment;
        int launch = 0;
        uint64_t frame = 0;
    };

    void Settled(const Seen& seen);
    void Arriving(const Seen& seen) { arriving_ = seen; }
    void Lost();
    void Discarded() { Lost(); }
    void NewGameStarted();
    void PieceLanded() {
        landedSinceSettled_ = true;
        beforeDrop_ = last_;
    }
    // An Undo brings back the moment the last drop was made from, and saves it at once with the charge
    // it spent: false when that moment is not known.
    bool Undone() {
        if (!beforeDrop_) return false;
        last_ = beforeDrop_;
        arriving_.reset();
        return true;
    }
    // What changed the game since its last move settled, named in a resume's fault.
    void Happened(const std::string& event);

    // Whether a relaunch must offer a game to resume: a game was seen settled.
    bool Expected() const { return last_.has_value(); }
    std::string ExpectedText() const;
    // Every moment a resume asked for now may bring back, the last settled one first.
    std::vector<Seen> Acceptable() const;
    // What came back is the saved game from now on; the fault when it is none of `acceptable`.
    std::optional<std::string> Resumed(const GameMoment& resumed, const std::vector<Seen>& acceptable);

private:
    std::optional<Seen> last_;
    std::optional<Seen> arriving_;
    std::optional<Seen> beforeDrop_;
    bool landedSinceSettled_ = false;
    std::vector<std::string> sinceMoveSettled_;
};

}  // namespace dice::testing

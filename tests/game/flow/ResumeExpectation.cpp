/*
 * Tracks the game moments a resume may bring back and puts into words how a resumed game differs
 * from them. Settled and Lost, with the setters in the header, fill and empty the optional
 * moments. Acceptable copies out those that are set, and Resumed compares what came back with such
 * a list, so the list can be taken before the resume and checked after it.
 */
#include "game/flow/ResumeExpectation.h"

#include <algorithm>

namespace dice::testing {

void ResumeExpectation::Settled(const Seen& seen) {
    last_ = seen;
    arriving_.reset();
    // With no landing since the last settled moment, as after an Undo, the events are kept, so a
    // fault still names them.
    if (!landedSinceSettled_) return;
    landedSinceSettled_ = false;
    sinceMoveSettled_.clear();
}

void ResumeExpectation::Lost() {
    last_.reset();
    arriving_.reset();
    beforeDrop_.reset();
}

// The new game replaces the one offered for resuming at once; its own is saved once its piece is in.
void ResumeExpectation::NewGameStarted() {
    Lost();
    landedSinceSettled_ = false;
}

void ResumeExpectation::Happened(const std::string& event) { sinceMoveSettled_.push_back(event); }

std::string ResumeExpectation::ExpectedText() const {
    if (!last_) return "none";
    return "launch " + std::to_string(last_->launch) + ", frame " + std::to_string(last_->frame) + ": " +
           last_->moment.Text();
}

std::vector<ResumeExpectation::Seen> ResumeExpectation::Acceptable() const {
    std::vector<Seen> acceptable;
    for (const auto* seen : {&last_, &arriving_}) {
        if (*seen) acceptable.push_back(**seen);
    }
    return acceptable;
}

std::optional<std::string> ResumeExpectation::Resumed(const GameMoment& resumed,
                                                      const std::vector<Seen>& acceptable) {
    // An empty list passes whatever came back; otherwise one equal moment is enough.
    if (acceptable.empty() || std::any_of(acceptable.begin(), acceptable.end(),
                                          [&resumed](const Seen& seen) { return seen.moment == resumed; }))
        return std::nullopt;
    std::string differences;
    for (const Seen& seen : acceptable) {
        differences += std::string(differences.empty() ? "" : "; nor the one seen at ") + "launch " +
                       std::to_string(seen.launch) + ", frame " + std::to_string(seen.frame) + ": " +
                       seen.moment.Difference(resumed);
    }
    std::string since;
    for (const std::string& event : sinceMoveSettled_) since += (since.empty() ? "" : ", ") + event;
    return "the resumed game is not the one last seen settled (" + differences + ")" +
           (since.empty() ? "" : "; since the last move settled: " + since);
}

}  // namespace dice::testing

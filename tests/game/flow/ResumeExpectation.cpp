#include "game/flow/ResumeExpectation.h"

#include <algorithm>

namespace dice::testing {

void ResumeExpectation::Settled(const Seen& seen) {
    last_ = seen;
    arriving_.reset();
    // A new game is saved, and replaces the one it followed, once its first move has settled.
    if (!landedSinceSettled_) return;
    freshGame_ = false;
    replaced_.clear();
    replacedWasSaved_ = false;
    landedSinceSettled_ = false;
    sinceMoveSettled_.clear();
}

void ResumeExpectation::Lost() {
    last_.reset();
    arriving_.reset();
    replaced_.clear();
    replacedWasSaved_ = false;
}

void ResumeExpectation::Discarded() {
    Lost();
    freshGame_ = false;
}

void ResumeExpectation::NewGameStarted() {
    replacedWasSaved_ = Expected();
    replaced_ = Acceptable();
    freshGame_ = true;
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
    acceptable.insert(acceptable.end(), replaced_.begin(), replaced_.end());
    return acceptable;
}

std::optional<std::string> ResumeExpectation::Resumed(const GameMoment& resumed,
                                                      const std::vector<Seen>& acceptable) {
    freshGame_ = false;
    replaced_.clear();
    replacedWasSaved_ = false;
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

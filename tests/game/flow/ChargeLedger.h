#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dice::testing {

struct Charges {
    int undo = 0;
    int bomb = 0;

    bool operator==(const Charges&) const = default;
    Charges operator+(const Charges& other) const { return {undo + other.undo, bomb + other.bomb}; }
    Charges operator-(const Charges& other) const { return {undo - other.undo, bomb - other.bomb}; }
    std::string Text() const;
};

// The charges change only through what changes them: an Undo used (one undo), a die blown up (one bomb),
// a goal's free charge (one of either) and an advertisement's reward (as its type says). Each event
// allows one change, once; a change nothing allows is a fault. What was paid for and what was earned
// since the game last settled is kept, for the relaunch's check.
class ChargeLedger {
public:
    enum class Cause { UndoUsed, DieBlownUp, GoalReward, AdReward };

    // The stored charges at a launch; nothing is allowed yet.
    void Start(Charges stored);
    // One change of `cause`, by any one of `changes`, is allowed until it is used or withdrawn.
    void Allow(Cause cause, std::vector<Charges> changes, std::string what);
    void Withdraw(Cause cause);
    bool Allowed(Cause cause) const;

    // Explains the change from the last charges by allowed events, which are then used up; the fault
    // when nothing explains it. The causes used come back in `used`.
    std::optional<std::string> Account(Charges now, std::vector<Cause>& used);

    // The game has settled: what it shows includes every charge paid so far.
    void MarkSettled() {
        settled_ = last_;
        earnedSinceSettled_ = {};
        paidSinceSettled_.clear();
    }
    const Charges& last() const { return last_; }
    // What a resume of the last settled game must show: its charges and the rewards earned since, which
    // are stored at once and need no game to go with them.
    Charges ExpectedAfterResume() const { return settled_ + earnedSinceSettled_; }
    // The charges paid for (Undo, Bomb) since the game last settled, named.
    const std::vector<std::string>& paidSinceSettled() const { return paidSinceSettled_; }

private:
    struct Allowance {
        Cause cause;
        std::vector<Charges> changes;
        std::string what;
    };

    // The allowances (by index) and the change each takes whose sum is `change`, fewest first.
    std::optional<std::vector<std::pair<size_t, Charges>>> Explain(Charges change) const;

    Charges last_;
    Charges settled_;
    Charges earnedSinceSettled_;
    std::vector<std::string> paidSinceSettled_;
    std::vector<Allowance> allowed_;
};

}  // namespace dice::testing

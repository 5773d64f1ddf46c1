/*
 * Matches changes in the stored undo and bomb charges to the events that were allowed to cause
 * them. Allow queues an allowance, and Account later compares the new charges with last_, asks
 * Explain for the smallest set of allowances whose changes add up to the difference, and removes
 * those it used. Start must give the first balance before Account has anything meaningful to
 * compare with.
 */
#include "game/flow/ChargeLedger.h"

#include <algorithm>
#include <functional>

namespace dice::testing {

std::string Charges::Text() const {
    return "undo " + std::to_string(undo) + ", bomb " + std::to_string(bomb);
}

// The settled, earned and paid records are left alone, so ExpectedAfterResume still answers for
// the game settled before the launch.
void ChargeLedger::Start(Charges stored) {
    last_ = stored;
    allowed_.clear();
}

void ChargeLedger::Allow(Cause cause, std::vector<Charges> changes, std::string what) {
    allowed_.push_back({cause, std::move(changes), std::move(what)});
}

void ChargeLedger::Withdraw(Cause cause) {
    std::erase_if(allowed_, [cause](const Allowance& allowance) { return allowance.cause == cause; });
}

bool ChargeLedger::Allowed(Cause cause) const {
    return std::any_of(allowed_.begin(), allowed_.end(),
                       [cause](const Allowance& allowance) { return allowance.cause == cause; });
}

std::optional<std::vector<std::pair<size_t, Charges>>> ChargeLedger::Explain(Charges change) const {
    std::optional<std::vector<std::pair<size_t, Charges>>> best;
    std::vector<std::pair<size_t, Charges>> chosen;
    // Few events are ever allowed at once, so every choice is tried.
    const std::function<void(size_t, Charges)> tryFrom = [&](size_t index, Charges left) {
        if (index == allowed_.size()) {
            if (left == Charges{} && (!best || chosen.size() < best->size())) best = chosen;
            return;
        }
        // Skipping an allowance is tried before using it, and only a strictly shorter choice
        // replaces best. If two allowances could each give {1, 0} alone, the later one is taken.
        tryFrom(index + 1, left);
        for (const Charges& option : allowed_[index].changes) {
            chosen.emplace_back(index, option);
            tryFrom(index + 1, left - option);
            chosen.pop_back();
        }
    };
    tryFrom(0, change);
    return best;
}

std::optional<std::string> ChargeLedger::Account(Charges now, std::vector<Cause>& used) {
    used.clear();
    const Charges before = last_;
    // Moved on before any return, so a fault is reported once and the next call compares with
    // these charges.
    last_ = now;
    if (now.undo < 0 || now.bomb < 0) return "charges below zero: " + now.Text();
    if (now == before) return std::nullopt;
    // From undo 3, bomb 2 to undo 3, bomb 1 the change is {0, -1}, which one allowed blown-up die
    // explains.
    const auto explained = Explain(now - before);
    if (!explained) {
        std::string allowed;
        for (const Allowance& allowance : allowed_) allowed += (allowed.empty() ? "" : ", ") + allowance.what;
        return "charges went from " + before.Text() + " to " + now.Text() +
               " with nothing that changes them (allowed now: " + (allowed.empty() ? "none" : allowed) + ")";
    }
    std::vector<size_t> spent;
    for (const auto& [index, change] : *explained) {
        const Allowance& allowance = allowed_[index];
        used.push_back(allowance.cause);
        spent.push_back(index);
        // Rewards are stored at once (a goal's with the raised goal that paid it) and need no game to go
        // with them; a charge spent must come back with the move it paid for.
        if (allowance.cause == Cause::AdReward || allowance.cause == Cause::GoalReward) {
            earnedSinceSettled_ = earnedSinceSettled_ + change;
        } else {
            paidSinceSettled_.push_back(allowance.what);
        }
    }
    // Highest index first, because each erase shifts what follows: with 0 and 2 spent, erasing 0
    // first would move 2 to 1.
    std::sort(spent.rbegin(), spent.rend());
    for (const size_t index : spent) allowed_.erase(allowed_.begin() + static_cast<std::ptrdiff_t>(index));
    return std::nullopt;
}

}  // namespace dice::testing

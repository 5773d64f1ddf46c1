#pragma once

#include <string>

namespace dice {

// The most charges a count label spells out; more read "99+", which its badge has room for.
inline constexpr int kChargesSpelledOut = 99;

// A power-up's count label: the cached charges, or "+" when the stored count is 0, which invites the
// player to get more (a press then opens the power-up's notice).
inline std::string ChargeText(int cachedCount, int storedCount) {
    if (storedCount == 0) return "+";
    return cachedCount > kChargesSpelledOut ? std::to_string(kChargesSpelledOut) + "+"
                                            : std::to_string(cachedCount);
}

}  // namespace dice

#pragma once

#include <string>

namespace dice {

// A power-up's count label: the cached charges, or "+" when the stored count is 0, which invites the
// player to get more (a press then opens the power-up's notice).
inline std::string ChargeText(int cachedCount, int storedCount) {
    return storedCount == 0 ? "+" : std::to_string(cachedCount);
}

}  // namespace dice

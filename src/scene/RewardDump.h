#pragma once

#include <nlohmann/json_fwd.hpp>

namespace dice {

// The dump section "rewards": the reward loop's state.
//   goalPanel    shown, headline, goal, reward (the reward label), announcing
//   secondChance the stored second-chance flag (0 when the key is missing; reading never creates it)
//   ads          provider, rewardedLoaded, interstitialLoaded, open (null, "rewarded" or "interstitial"),
//                rewardType, isRewarded, isSecondChanceRewarded; null without an advertising manager
//   timeScale    the global time scale
//   analytics    collection, sent (all events so far), events (the recent ones: name, params)
nlohmann::ordered_json DumpRewards();

}  // namespace dice

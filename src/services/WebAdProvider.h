#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "services/AdProvider.h"

namespace dice {

// The Ad Placement API that web game portals put on their page (adBreak / adConfig). A rewarded
// advertisement is "loaded" once its placement's beforeReward hands over the function that shows it;
// adViewed earns the reward, afterAd closes it. An interstitial is a "next" placement, which the page
// may decline to fill (then it closes at once). Only in the browser, and only when the page defines
// adBreak.
class WebAdProvider : public AdProvider {
public:
    // Longer than any advertisement a portal shows; a page that never calls afterAd must not freeze the game.
    static constexpr double kOpenTimeoutSeconds = 120;

    // Whether the page offers the API.
    static bool Available();

    void Initialize(std::function<void()> completion) override;
    std::unique_ptr<Ad> Create(AdKind kind, const std::string& unitId) override;
    std::optional<double> openTimeout() const override { return kOpenTimeoutSeconds; }
    std::string name() const override { return "web"; }
};

}  // namespace dice

#pragma once

#include <memory>
#include <string>

#include "services/AdProvider.h"

namespace dice {

// Advertisements shown on the game's own card (LocalAdCard): always loaded at once, so every flow can be
// played and tested without a network.
class LocalAdProvider : public AdProvider {
public:
    // A card that stays up this long has lost its player or its close control.
    static constexpr double kOpenTimeoutSeconds = 120;

    std::unique_ptr<Ad> Create(AdKind kind, const std::string& unitId) override;
    std::optional<double> openTimeout() const override { return kOpenTimeoutSeconds; }
    std::string name() const override { return "local"; }
};

}  // namespace dice

#pragma once

namespace engine {
class Transform;
}  // namespace engine

namespace dice {

class AdManager;
class UiFactory;

// The game's own advertisement card (shown where no advertising network is configured): a dimmed
// overlay with a card, its countdown and its close control, and the LocalAdCard that drives it.
class AdCardBuilder {
public:
    AdCardBuilder(const UiFactory& ui, engine::Transform& canvas) : ui_(ui), canvas_(canvas) {}

    void Build();

private:
    const UiFactory& ui_;
    engine::Transform& canvas_;
};

// What a closed rewarded advertisement does in the game: the notices, the continue, the goal panel.
void WireAdManager(AdManager& ads);

}  // namespace dice

#pragma once

namespace dice {

class GameAssets;

// Whatever the catalogue left out, so that every lookup by level, theme, background or sound finds an
// entry: the magenta placeholder for art (die faces keep their level word as name, which is how a die
// reads its level), white for colours, silence for sounds. The reader has reported each gap already;
// filling them logs nothing.
class CatalogueGaps {
public:
    static void Fill(GameAssets& assets);
};

}  // namespace dice

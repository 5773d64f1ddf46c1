#pragma once

#include <string>

namespace dice {

// One tile of a board snapshot; fields in file key order.
struct TileInfo {
    std::string tileName;
    int tileLevel = 0;

    bool operator==(const TileInfo&) const = default;
};

}  // namespace dice

#pragma once
// A text picture of a level for reviewing its layout (levelcheck --show N).

#include <string>

#include "tools/levelcheck/Checks.h"

namespace levelcheck {

/// One character per cell: # ring and walls, x block, b box, D door, P player,
/// M monster, B boss, T trap or launcher, ~ other scenery, . floor.
std::string renderLevel(const Content& content, const TileMap& tmx, const PlacementFile& sce);

}  // namespace levelcheck

#pragma once
// The committed content the generator draws from and checks against, read
// with the same readers as levelcheck: the cell catalogue, the level list,
// the tips, and each level's placement file and tile map.

#include <map>
#include <string>
#include <vector>

#include "tools/levelcheck/Content.h"

namespace assetgen {

struct GameContent {
    levelcheck::Catalogue catalogue;
    levelcheck::RoleTable roles;
    /// Rows of "res/map.txt": map number, level name, scene, ...
    levelcheck::LevelList levels;
    levelcheck::TipTable tips;
    /// By map number as text ("1101").
    std::map<std::string, levelcheck::PlacementFile> placements;
    std::map<std::string, levelcheck::TileMap> tileMaps;
};

/// Reads everything under `sourceDir` (the committed assets/ folder). A file
/// that is missing or cannot be parsed is an error line in `errors` and makes
/// the result false; the content read so far is kept.
bool loadContent(const std::string& sourceDir, GameContent* out, std::vector<std::string>* errors);

}  // namespace assetgen

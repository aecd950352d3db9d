#pragma once
// Builds each level's layers headless with the game's own map builder, the
// way the game scene does once its atlases are in, and reports every object
// of the placement file that the builder could not make.

#include <string>
#include <utility>
#include <vector>

#include "tools/levelcheck/Content.h"

namespace levelcheck {

class LayerBuilder {
public:
    /// `root` holds the content under check; `artRoot` the generated atlases
    /// ("" or a folder without them: objects are built without pictures).
    LayerBuilder(const std::string& root, const std::string& artRoot);
    bool hasArt() const { return _hasArt; }
    /// Checks as if these cell types had no class either (what a change of the
    /// map builder's type table would leave unplayable).
    void setClasslessTypes(std::vector<int> types) { _classless = std::move(types); }

    /// Base ground, tile map, objects and border of `map`; one problem of its
    /// placement file per "get %s mapObj failed " line the builder logs, and one per
    /// object whose cell type has no class yet (MapUtil::hasClassForType).
    /// Returns the number of objects the objects layer holds.
    int build(int map, Problems* problems);

private:
    bool _hasClass(int type) const;

    std::string _artRoot;
    bool _hasArt = false;
    std::vector<int> _classless;
};

}  // namespace levelcheck

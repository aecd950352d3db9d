#pragma once
// A small level on disk for map-building and game-scene tests: a catalogue of
// one cell per kind the map builder treats apart, level list, monster table,
// and 15 x 11 tile maps with placement files for the maps asked for, in a
// temporary asset root that FileUtils is pointed at. The border and blocker
// pictures are registered as sprite frames of a texture made in the test.

#include <string>
#include <vector>

#include "GameFixture.h"

namespace gametest {

class LevelTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Writes `text` to `relative` under the asset root (folders made as needed).
    void writeAsset(const std::string& relative, const std::string& text) const;
    /// A tile map of `width` x `height` 40-point tiles with one empty decoration layer.
    static std::string tileMapText(int width, int height);
    /// A placement file of `cells`, each "Name X Y" as one element.
    struct Cell {
        std::string name;
        int x, y;
    };
    static std::string placementText(const std::vector<Cell>& cells);
    /// Selects scene/level, empties the map builder so it reads the fixture, reads the map size.
    void selectLevel(const std::string& scene, int level) const;

    std::string _root;
};

}  // namespace gametest

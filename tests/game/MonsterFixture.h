#pragma once
// A 7 x 7 level for the monster tests: a catalogue of ordinary monsters,
// bosses, a block and an exit door, a monster table with rows that walk,
// crawl, stand, attack and summon, and the sheets as sprite frames of
// textures made here. A running scene holds a layer standing in for the
// map's object layer; the random source is seeded by each test.

#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/nodes/Scene.h"
#include "game/MapUtil.h"
#include "game/objects/Monster.h"

namespace gametest {

class MonsterTest : public LevelTest {
protected:
    static constexpr int kMapCells = 7;
    static constexpr float kMapHeight = kMapCells * 80.0f;

    void SetUp() override;
    void TearDown() override;

    /// The catalogue's object `name` (made by the map builder's factory) at (col, row), added to the layer.
    MapObject* put(const std::string& name, int col, int row);
    Monster* putMonster(const std::string& name, int col, int row);
    /// A stand-in flame: a plain map object in the flame list, standing on the cell's bottom centre.
    MapObject* putFlame(int col, int row);
    /// A sprite frame `name` of its own blank texture.
    static void addFrame(const std::string& name, int width, int height);
    /// Makes the level a square of `cells` cells and empties the map builder.
    void useMapOf(int cells);
    /// Counts posts of `name` from now on.
    int* countPosts(const char* name);

    /// The bottom centre of a cell, where a monster stands on it.
    static fl::Vec2 cellPoint(int col, int row, float mapHeight = kMapHeight) {
        return fl::Vec2((static_cast<float>(col) + 0.5f) * 80, mapHeight - static_cast<float>(row) * 80 - 80);
    }
    /// The children of the layer of class T.
    template <class T>
    std::vector<T*> childrenOf() const {
        std::vector<T*> out;
        for (fl::Node* child : layer->getChildren()) {
            if (T* t = dynamic_cast<T*>(child)) out.push_back(t);
        }
        return out;
    }

    fl::Scene* scene = nullptr;
    fl::Node* layer = nullptr;
    std::vector<std::unique_ptr<int>> _counters;
};

}  // namespace gametest

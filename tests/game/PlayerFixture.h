#pragma once
// A tiny level for the player's tests: a 7 x 7 map (H = 560, the outer ring is
// wall) whose placement file the test writes, a catalogue with a block (an
// obstacle), a flame picture and the player, the shipped role table, and every
// role's three sheets as frames of textures made here (cells of 16 x 20
// pixels, so each animation frame is told apart by its rectangle). The level's
// objects layer is built by the map builder itself into a running scene.

#include <functional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "engine/nodes/Scene.h"
#include "game/MonsterProperty.h"
#include "game/objects/Player.h"

class MapObject;
namespace fl {
class Animation;
}

namespace gametest {

class PlayerTest : public LevelTest {
protected:
    static constexpr float kH = 560;
    static constexpr float kCell = 80;

    void SetUp() override;
    void TearDown() override;

    /// Builds level cl:1 from `cells` with `role` selected and enters it (into
    /// `parent`, the scene by default); the game state's player (null when the
    /// level has none).
    Player* start(const std::vector<Cell>& cells, const std::string& role = "vampire",
                  fl::Node* parent = nullptr);
    /// The bottom centre of a cell: where a player standing in it has its position.
    static fl::Vec2 at(int col, int row) { return fl::Vec2((col + 0.5f) * kCell, kH - (row + 1) * kCell); }
    /// The obstacle at a cell, or null.
    static MapObject* obstacleAt(int col, int row);
    /// A flame picture (80 x 80, bottom-centre anchor) standing at `position` in the flame list.
    MapObject* addFlame(const fl::Vec2& position);
    /// A monster of `power` and foot offset `foot` standing at `position` in the monster list.
    MonsterProperty* addMonster(const fl::Vec2& position, int power, int foot);
    /// Counts every "update_hp" and "game_over" post from now on.
    void listen();
    /// Steps until `done` or `limit` frames; the frames stepped.
    int stepUntil(const std::function<bool()>& done, int limit);
    /// The cached animation roleName + "_" + name.
    static fl::Animation* animation(const std::string& role, const std::string& name);
    /// True when the player shows frame `index` of that animation.
    bool shows(const std::string& name, size_t index) const;
    /// Effects played so far whose path contains `part`.
    int effects(const std::string& part) const;

    fl::Scene* scene = nullptr;
    fl::Node* objects = nullptr;
    Player* player = nullptr;
    std::vector<fl::RefPtr<MonsterProperty>> properties;
    std::vector<int> hpPosts;
    int gameOverPosts = 0;
};

}  // namespace gametest

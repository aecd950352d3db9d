#pragma once
// The rules every shipped level and data file keeps. Each check appends
// Problems; a level passes when its list stays empty.

#include <set>
#include <string>
#include <vector>

#include "tools/levelcheck/Content.h"

namespace levelcheck {

/// Everything read once for all levels.
struct Content {
    Catalogue catalogue;
    MonsterTable monsters;
    RoleTable roles;
    LevelList levelList;
    TipTable tips;
};

/// The 60 map numbers of the game: 12 per story scene, 8 per battle scene.
std::vector<int> allMapNumbers();
std::string sceneOf(int map);      // "cl", "md", "bc", "cl_battle", ...
std::string themeOf(int map);      // first two letters of the scene
int levelOf(int map);              // 1..12 or 1..8
bool isBattle(int map);
bool isBossLevel(int map);
bool isEscapeLevel(int map);       // level 4 of a scene beginning "md" or "bc": door open, no bombs
bool showsTip(int map);            // the game shows a tip picture before these maps

void checkCatalogue(const Content& content, Problems* problems);
void checkMonsterTable(const Content& content, Problems* problems);
void checkRoleTable(const Content& content, Problems* problems);
void checkLevelList(const Content& content, const std::vector<int>& maps, Problems* problems);
void checkTips(const Content& content, const std::vector<int>& maps, Problems* problems);

/// Numbers about one level, for its report line and for checks across levels.
struct LevelStats {
    int map = 0;
    int width = 0;
    int height = 0;
    int monsters = 0;       // placed monsters, boss included
    int destructibles = 0;  // blocks and boxes: each may drop an item
    int traps = 0;
    int reward = 0;         // score of the placed ordinary monsters
    std::set<std::string> kinds;  // trap kinds used, for the introduction check
    bool loaded = false;
};

/// Checks one level's tile map and placement file against the content.
LevelStats checkLevel(int map, const Content& content, const TileMap& tmx, const PlacementFile& sce,
                      Problems* problems);

/// Rules across levels: sizes grow through a scene, battle levels are harder,
/// new trap kinds arrive on levels that show a tip.
void checkProgression(const std::vector<LevelStats>& levels, Problems* problems);

}  // namespace levelcheck

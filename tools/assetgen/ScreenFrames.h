#pragma once
// Which atlases each screen of the game loads and which frames it then looks
// up by name: the table the frame check holds the drawn atlases against.
// Drawing modules may read it to decide where a frame goes: a frame must sit
// in one of the atlases of every screen that uses it (and in only one of the
// atlases that any one screen loads).
//
// The screens: the loading pictures, the front end (welcome scene: title,
// role, mode, stage, level choice and store), and the game scene once per
// level and role, with the heads-up display, pause dialog and result screen
// that live inside it. Names built from pieces in the game ("%s_stage1_star%d.png")
// are listed expanded, for every role, scene, star count and digit.

#include <string>
#include <vector>

#include "tools/assetgen/Content.h"

namespace assetgen {

/// The four roles and the three scenes' two-letter names.
const std::vector<std::string>& roleNames();
const std::vector<std::string>& sceneNames();

/// The atlases each screen loads, in the game's order.
const std::vector<std::string>& welcomeAtlases();
const std::vector<std::string>& gameAtlases();     // every level, before the extras below
std::string roleAtlas(const std::string& role);    // "textures/player_<role>-hd"
std::string bossAtlas(const std::string& scene2);  // "textures/monster_<cl|md|bc>_boss-hd"
std::string bossBombAtlas();                       // "textures/monster_bomb-hd"
std::string tipAtlas(const std::string& map);      // "textures/zh_cn/<map>-hd", frame "<map>.png"

/// One level as the game scene sees it, from its map number ("1207").
struct LevelInfo {
    std::string map;
    std::string scene;   // "md", "cl_battle", ...
    std::string scene2;  // first two letters: the art and music of the scene
    int level = 0;
    bool battle = false;
    bool boss = false;     // level 12, or level 8 of a battle scene
    bool showTip = false;  // shows the tip picture "<map>.png" before it starts
};
/// False for a map number the game cannot make (not 4 digits 1-2, 1-3, 01-12).
bool levelInfo(const std::string& map, LevelInfo* out);

/// What the code that cuts a frame needs of its size. Zero means "any".
struct FrameRule {
    std::string frame;
    /// The width is cut into this many equal columns, the height into this many rows.
    int columns = 1;
    int rows = 1;
    /// Exact size in pixels when non-zero.
    int width = 0;
    int height = 0;
    /// Who uses it, for the error message ("bomb fuse, 2 frames").
    std::string use;
};

/// A standalone picture (not in an atlas) and its size when it is fixed.
struct PictureRule {
    std::string path;
    int width = 0;
    int height = 0;
    std::string use;
};

struct Screen {
    std::string name;  // "front end", "level 1207 as viking", ...
    std::vector<std::string> atlases;
    std::vector<FrameRule> frames;
    std::vector<PictureRule> pictures;
    /// Other files it reads: bitmap fonts, music and sound effects.
    std::vector<std::string> files;
    /// Set for a game-scene screen: whose role sheets to hold against each other.
    std::string role;
};

/// Every screen, with the frames it uses: the fixed tables plus what the
/// content decides (catalogue cells, each level's placed cells, tips,
/// tile sets). Content problems (a placed cell missing from the catalogue)
/// are left to levelcheck.
std::vector<Screen> buildScreens(const GameContent& content);

/// Every atlas any screen can load (so a drawn atlas outside this set is never loaded).
std::vector<std::string> loadableAtlases(const GameContent& content);

}  // namespace assetgen

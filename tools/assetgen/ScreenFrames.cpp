/*
 * Works out which atlases, frames, pictures and other files each screen of the game needs.
 * buildScreens makes the loading screen and the front end, then one screen per level and role,
 * merging rule lists from the helpers below. levelInfo turns a map number into scene, mode and
 * level, and these choose file names and optional parts such as the tip or the boss. cellPictures
 * derives picture sizes from the cell catalogue. loadableAtlases collects the same atlas names
 * into one list, so a new atlas in buildScreens must be added there too.
 */
#include "tools/assetgen/ScreenFrames.h"

#include <algorithm>
#include <map>
#include <set>

namespace assetgen {
namespace {

// Sheets named here get six strips in cellPictures and are left out of the cells that every level
// needs; buildScreens asks for them only where a level places them.
const std::set<std::string>& bossPictures() {
    static const std::set<std::string> names = {"md_MB_kulouwang.png", "bc_MB_zhangyuguai.png",
                                                "cl_MB_yuanren.png"};
    return names;
}
constexpr const char* kApeKing = "cl_MB_yuanren.png";
constexpr const char* kApeKingDeath = "cl_MB_yuanren_siwang.png";
constexpr const char* kSkullKing = "md_MB_kulouwang.png";
// Cells of this type get the strip-based minimum size in cellPictures.
constexpr int kMonsterType = 100;

// Makes a rule for a picture holding a single frame, with no size filled in; cellRule and the
// death strip in buildScreens set width and height afterwards.
FrameRule plain(const std::string& frame, const std::string& use) {
    return {frame, 1, 1, 0, 0, use};
}
FrameRule strip(const std::string& frame, int columns, const std::string& use) {
    return {frame, columns, 1, 0, 0, use};
}
FrameRule grid(const std::string& frame, int columns, int rows, const std::string& use) {
    return {frame, columns, rows, 0, 0, use};
}

// A button's images, "<stem>_normal.png" and so on.
void button(std::vector<FrameRule>& out, const std::string& stem, bool disabled, const std::string& use,
            const std::string& pressed = "press") {
    // The stem "back" with disabled set gives back_normal.png, back_press.png and
    // back_disable.png.
    out.push_back(plain(stem + "_normal.png", use));
    out.push_back(plain(stem + "_" + pressed + ".png", use));
    if (disabled) out.push_back(plain(stem + "_disable.png", use));
}

std::vector<FrameRule> frontEndFrames() {
    std::vector<FrameRule> f;
    for (const char* n : {"bg.png", "bg0.png", "bg1.png", "bg2.png", "cloud.png"})
        f.push_back(plain(n, "front-end background"));
    for (const char* n : {"lajitong.png", "munaiyi.png", "pinglianren.png", "pig.png", "bianfu.png",
                          "zhizhu.png", "deng.png", "title.png"})
        f.push_back(plain(n, "title screen decoration"));
    button(f, "play_btn", false, "play button");
    for (int i = 1; i <= 4; ++i)
        f.push_back(plain("explode" + std::to_string(i) + ".png", "play button burst"));
    button(f, "back", true, "back button");
    button(f, "store_btn", false, "store button");
    // Role names become part of the file names, so a new entry in roleNames asks for a full set of
    // buttons here.
    for (const std::string& role : roleNames()) {
        button(f, "selectrole_" + role, false, "role choice");
        button(f, "mainmenu_role_" + role, false, "change-role button");
    }
    f.push_back(strip("change_role.png", 2, "change-role sign, 2 frames"));
    button(f, "story", false, "story mode button");
    button(f, "battle", true, "battle mode button");
    for (const std::string& s : sceneNames()) {
        for (const char* mode : {"story", "battle"}) {
            // These names have no underscore before the state, as in "clstorynormal.png", so
            // button() cannot build them.
            std::string stem = s + mode;
            for (const char* state : {"normal", "press", "disable"})
                f.push_back(plain(stem + state + ".png", "stage button"));
        }
        for (const char* stage : {"_stage1", "_stage2"}) {
            button(f, s + stage, true, "level button");
            // Zero stars has a picture of its own, so each level button needs four, from
            // "cl_stage1_star0.png" to "cl_stage1_star3.png".
            for (int stars = 0; stars <= 3; ++stars)
                f.push_back(
                    plain(s + stage + "_star" + std::to_string(stars) + ".png", "level button stars"));
        }
    }
    button(f, "shop_item_hp", false, "store item");
    button(f, "shop_item_timerbomb", false, "store item");
    return f;
}

// Frames of the game scene, its heads-up display, pause dialog and result
// screen that every level uses, whatever its role or scene.
std::vector<FrameRule> gameCommonFrames() {
    std::vector<FrameRule> f;
    for (const char* n : {"coin0.png", "coin1.png", "speed.png", "power.png", "bomb.png"})
        f.push_back(grid(n, 4, 2, "pick-up item, 4 x 2 frames"));
    for (const char* n : {"penhuokou_zidan.png", "wandoujia_zidan.png"})
        f.push_back(grid(n, 4, 4, "bullet, 4 x 4 frames"));
    f.push_back(plain("cl_shui13.png", "building blocker"));
    for (const char* n :
         {"Direction.png", "Direction_Inner.png", "up.png", "left.png", "right.png", "down.png"})
        f.push_back(plain(n, "direction pad"));
    f.push_back(plain("bomb_up.png", "bomb button"));
    f.push_back(plain("bomb_down.png", "bomb button"));
    f.push_back(strip("green_head_sign.png", 2, "player marker, 2 frames"));
    for (const char* n : {"hp_value_bg.png", "hp_value.png", "role_info_bg.png"})
        f.push_back(plain(n, "heads-up display"));
    button(f, "setting", false, "pause button");
    button(f, "hp_icon", true, "health bottle button");
    button(f, "timer_bomb", true, "timer bomb button");
    for (const char* n : {"pause_bg.png", "setting_bg.png", "continue_string.png"})
        f.push_back(plain(n, "pause dialog"));
    for (const char* n : {"sound_on", "sound_off", "music_on", "music_off", "replay", "resume", "white_exit"})
        button(f, n, false, "pause dialog");
    f.push_back(plain("story_lost_bg.png", "lost screen"));
    button(f, "revive", false, "lost screen");
    button(f, "shop_charge_btn", false, "lost screen");
    for (const char* n : {"exit", "restart", "next"}) button(f, n, false, "result screen");
    for (const char* n : {"gameover_win_bg.png", "gameover_win_story_info.png", "gameover_star1.png",
                          "gameover_star2.png", "gameover_star3.png", "new_record.png"})
        f.push_back(plain(n, "win screen"));
    return f;
}

std::vector<FrameRule> sceneFrames(const LevelInfo& info) {
    // The short scene name serves story and battle alike, so both modes share the border and sign
    // pictures.
    const std::string& s2 = info.scene2;
    std::vector<FrameRule> f = {plain(s2 + "_dibian_xia.png", "map border, lower piece"),
                                plain(s2 + "_dibian_shang.png", "map border, upper piece"),
                                plain(s2 + "_main_sign.png", "heads-up scene sign")};
    // The win screen's unlock pictures. The first clear of level 8 names
    // "unlock_%s_challenge.png" with the selected scene, which in battle mode
    // is the battle scene's whole name ("unlock_cl_battle_challenge.png").
    if (info.level == 8)
        f.push_back(plain("unlock_" + info.scene + "_challenge.png", "challenge unlocked picture"));
    // Any other clear of a jungle or graveyard story level may open the next scene.
    if (info.scene == "cl") f.push_back(plain("unlock_md.png", "graveyard unlocked picture"));
    // This compares the full scene name, so "md_battle" does not match. Glacier is the last scene
    // and has no picture to unlock after it.
    if (info.scene == "md") f.push_back(plain("unlock_bc.png", "glacier unlocked picture"));
    return f;
}

std::vector<FrameRule> roleFrames(const std::string& r) {
    // The viking's flame strips have 8 frames where the other roles' have 9; the count goes into
    // both the rule and its description.
    int flameFrames = r == "viking" ? 8 : 9;
    std::vector<FrameRule> f = {
        strip(r + "_chuchang.png", 2, "entrance, 2 frames"),
        // The breathing and walking sheets' frame size follows the entrance
        // sheet's; the frame check holds them against it.
        plain(r + "_huxi.png", "breathing sheet, 4 rows"),
        plain(r + ".png", "walking sheet"),
        plain(r + "_icon_big.png", "heads-up portrait"),
        strip(r + "-zd.png", 2, "bomb fuse, 2 frames"),
        strip(r + "-timer-zd.png", 2, "timer bomb fuse, 2 frames"),
    };
    // Gives nine strips per role, "viking-zd01.png" to "viking-zd09.png"; the zero is part of the
    // literal, so the pattern holds for single digits only.
    for (int i = 1; i <= 9; ++i)
        f.push_back(strip(r + "-zd0" + std::to_string(i) + ".png", flameFrames,
                          "flame, " + std::to_string(flameFrames) + " frames"));
    return f;
}

// Only the health icon depends on the scene. The fire and claw sheets keep their cl and md names
// in every boss level, whichever scene it belongs to.
std::vector<FrameRule> bossLevelFrames(const std::string& s2) {
    std::vector<FrameRule> f = {strip("boss-zd.png", 4, "boss bomb fuse, 4 frames"),
                                plain("boss_hp_bg.png", "boss health bar"),
                                plain("boss_hp.png", "boss health bar"),
                                plain(s2 + "_boss_icon.png", "boss health icon"),
                                strip("cl_MBJ_huo.png", 7, "boss fire skill, 7 frames"),
                                strip("md_MBJ-guzhua.png", 9, "boss claw skill, 9 frames")};
    for (int i = 1; i <= 9; ++i)
        f.push_back(strip("boss-zd0" + std::to_string(i) + ".png", 9, "boss bomb flame, 9 frames"));
    return f;
}

std::string effect(const std::string& name) {
    return "music/soundEffect/" + name + ".mp3";
}

// The sounds a level preloads and plays, with the selected role and scene.
std::vector<std::string> levelSounds(const LevelInfo& info, const std::string& role) {
    // The music goes by the short scene name, so a battle level plays the same track as the story
    // levels of its scene. Boss levels need the boss track in addition to it.
    std::vector<std::string> f = {"music/bg/music_game_" + info.scene2 + ".mp3"};
    if (info.boss) f.push_back("music/bg/music_game_boss.mp3");
    for (const char* n :
         {"item_get_big_coin", "item_get_bombnum", "item_get_little_coin", "item_get_power", "item_get_shoe",
          "item_put_bomb", "item_use_hp", "monster_bombed_dead", "player_low_hp", "ingame_win", "ingame_fail",
          "item_bomb_explode", "play_enter_tongguandian",
          // Played without being preloaded: a tile breaking, a box sliding, the score count-up.
          "scene_item_bombed", "scene_move_box", "ingame_count_number"})
        f.push_back(effect(n));
    // For the viking this gives "music/soundEffect/player_viking_attacked.mp3" and its three
    // siblings.
    for (const char* n : {"attacked", "birth", "death", "random"})
        f.push_back(effect("player_" + role + "_" + n));
    return f;
}

// The exact picture size a cell's frame layout needs. Every entry sharing a
// picture must fit it, so the size is the largest any of them reaches.
struct CellPicture {
    int width = 0, height = 0;
    bool boss = false;
    std::string firstCell;
};

// Groups the catalogue by picture file, since several cells may share one sheet. The map's
// ordering also makes the rules come out sorted by file name.
std::map<std::string, CellPicture> cellPictures(const levelcheck::Catalogue& catalogue) {
    std::map<std::string, CellPicture> out;
    for (const levelcheck::MapCell& cell : catalogue.cells) {
        // A cell without a picture has nothing to check.
        if (cell.fileName.empty()) continue;
        CellPicture& p = out[cell.fileName];
        // Remembers the first cell in catalogue order, so that cellRule can name an entry to look
        // up.
        if (p.firstCell.empty()) p.firstCell = cell.name;
        p.boss = bossPictures().count(cell.fileName) > 0;
        for (const levelcheck::CellAnimation& a : cell.animations) {
            // The layout is given at half the picture's scale, hence the doubling. With an offset
            // of 10 and 4 frames 32 wide, the sheet must reach 2 * (10 + 4 * 32) = 276 pixels.
            p.width = std::max(p.width, int(2 * (a.offsetX + a.frameNum * a.width)));
            p.height = std::max(p.height, int(2 * (a.offsetY + a.height)));
        }
        if (cell.type == kMonsterType && !cell.animations.empty()) {
            // Monster sheets: one strip per direction (and attack strips for
            // bosses), all as wide as four frames of the first animation.
            const levelcheck::CellAnimation& a = cell.animations.front();
            // A first animation of 32 x 40 asks for at least 4 * 2 * 32 = 256 pixels in width, and
            // 4 * 2 * 40 = 320 in height, or 480 for a boss. This only raises the size found
            // above.
            int strips = p.boss ? 6 : 4;
            p.width = std::max(p.width, 4 * 2 * a.width);
            p.height = std::max(p.height, strips * 2 * a.height);
        }
    }
    return out;
}

FrameRule cellRule(const std::string& fileName, const CellPicture& p) {
    FrameRule r = plain(fileName, "picture of cell \"" + p.firstCell + "\"");
    r.width = p.width;
    r.height = p.height;
    return r;
}

void appendUnique(std::vector<FrameRule>& out, std::set<std::string>& seen,
                  const std::vector<FrameRule>& more) {
    // The first rule for a frame wins, and a later one is dropped even if its layout, size or
    // description differs, so the order of the calls matters. seen must be carried along with the
    // list it describes.
    for (const FrameRule& r : more)
        if (seen.insert(r.frame).second) out.push_back(r);
}

}  // namespace

// The order here is the order of the role screens within each level. The names are used as they
// stand in frame, atlas and sound names.
const std::vector<std::string>& roleNames() {
    static const std::vector<std::string> names = {"smurf", "viking", "zombie", "vampire"};
    return names;
}

// The position matters: levelInfo uses the hundreds digit of the map number, less one, as an
// index, so reordering this list would give levels the wrong scene.
const std::vector<std::string>& sceneNames() {
    static const std::vector<std::string> names = {"cl", "md", "bc"};
    return names;
}

const std::vector<std::string>& welcomeAtlases() {
    static const std::vector<std::string> list = {"textures/bg-hd",
                                                  "textures/opening-hd",
                                                  "textures/zh_cn/locale_1-hd",
                                                  "textures/zh_cn/locale_2-hd",
                                                  "textures/zh_cn/locale_3-hd",
                                                  "textures/zh_cn/locale_4-hd",
                                                  "textures/selectstage-hd",
                                                  "textures/button-hd",
                                                  "textures/medium2-hd",
                                                  "textures/medium-hd",
                                                  "textures/other-hd"};
    return list;
}

const std::vector<std::string>& gameAtlases() {
    static const std::vector<std::string> list = {
        "textures/default-hd",        "textures/medium-hd",         "textures/monster_1-hd",
        "textures/monster_2-hd",      "textures/scenetex_small-hd", "textures/scenetex_medium-hd",
        "textures/scenetex_big-hd",   "textures/scenetex_big1-hd",  "textures/player_huxi-hd",
        "textures/ingame-hd",         "textures/other_1-hd",        "textures/other-hd",
        "textures/button-hd",         "textures/item-hd",           "textures/zh_cn/locale_1-hd",
        "textures/zh_cn/locale_3-hd", "textures/zh_cn/locale_4-hd"};
    return list;
}

std::string roleAtlas(const std::string& role) {
    return "textures/player_" + role + "-hd";
}
std::string bossAtlas(const std::string& scene2) {
    return "textures/monster_" + scene2 + "_boss-hd";
}
std::string bossBombAtlas() {
    return "textures/monster_bomb-hd";
}
// Each level with a tip has an atlas of its own, named by its map number: "1101" gives
// "textures/zh_cn/1101-hd".
std::string tipAtlas(const std::string& map) {
    return "textures/zh_cn/" + map + "-hd";
}

bool levelInfo(const std::string& map, LevelInfo* out) {
    // Exactly four digits are required, so stoi can neither throw nor overflow.
    if (map.size() != 4 || !std::all_of(map.begin(), map.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return false;
    int n = std::stoi(map);
    // The digits are mode, scene and a two-digit level: "2108" is mode 2, scene 1, level 8, which
    // makes it a battle level of "cl" with the scene name "cl_battle". Numbers outside the ranges
    // are refused and leave out untouched.
    int mode = n / 1000, scene = n / 100 % 10, level = n % 100;
    if (mode < 1 || mode > 2 || scene < 1 || scene > 3 || level < 1 || level > 12) return false;
    LevelInfo info;
    info.map = map;
    info.scene2 = sceneNames()[size_t(scene - 1)];
    info.battle = mode == 2;
    info.scene = info.scene2 + (info.battle ? "_battle" : "");
    info.level = level;
    // Level 12 has a boss in either mode, level 8 only in battle mode: 2108 does, 1108 does not.
    info.boss = level == 12 || (info.battle && level == 8);
    static const std::set<int> noTip = {1201, 1205, 1209, 1210, 1211, 1212, 1301, 1308, 1309, 1310};
    // Battle tips stop after 2104, the fourth level of the first battle scene. Of the story
    // levels, those in noTip go without.
    info.showTip = n <= 2104 && !noTip.count(n);
    *out = info;
    return true;
}

std::vector<Screen> buildScreens(const GameContent& content) {
    std::vector<Screen> screens;

    Screen loading;
    loading.name = "loading screen";
    for (const char* p : {"images/bg.png", "images/logo.png", "images/copyright.png", "images/loading_bg.png",
                          "images/loading.png"})
        loading.pictures.push_back({p, 0, 0, "loading screen"});
    screens.push_back(loading);

    Screen front;
    front.name = "front end";
    front.atlases = welcomeAtlases();
    front.frames = frontEndFrames();
    front.pictures.push_back({"images/sun-hd.png", 0, 0, "front-end sun"});
    // The toast font is the desktop's, for the store's and the loss panel's messages.
    front.files = {"font/font_04.fnt",           "font/number03.fnt", "font/toast.fnt",
                   "music/bg/music_main_bg.mp3", effect("ui_click"),  effect("ui_item_in"),
                   effect("ui_item_out")};
    screens.push_back(front);

    std::map<std::string, CellPicture> cells = cellPictures(content.catalogue);
    std::vector<FrameRule> everyLevelCells;
    // Every level asks for all ordinary cell pictures, whether or not it places those cells.
    for (const auto& [file, p] : cells)
        if (!p.boss) everyLevelCells.push_back(cellRule(file, p));

    for (const std::vector<std::string>& row : content.levels.rows) {
        LevelInfo info;
        // A row whose first field is not a valid map number yields no screens.
        if (row.empty() || !levelInfo(row[0], &info)) continue;
        std::vector<FrameRule> frames;
        std::set<std::string> seen;
        // What is built from here to the role loop is the same for each role, so it is put
        // together once per level and copied.
        appendUnique(frames, seen, gameCommonFrames());
        appendUnique(frames, seen, sceneFrames(info));
        appendUnique(frames, seen, everyLevelCells);
        std::vector<std::string> atlases = gameAtlases();
        if (info.showTip) {
            atlases.push_back(tipAtlas(info.map));
            appendUnique(frames, seen,
                         {plain("default.png", "tip panel"), plain(info.map + ".png", "level tip")});
        }
        if (info.boss) {
            atlases.push_back(bossAtlas(info.scene2));
            atlases.push_back(bossBombAtlas());
            appendUnique(frames, seen, bossLevelFrames(info.scene2));
        }
        // Bosses need their sheets only where a level places them.
        auto placed = content.placements.find(info.map);
        if (placed != content.placements.end()) {
            for (const levelcheck::Placement& p : placed->second.cells) {
                const levelcheck::MapCell* cell = content.catalogue.find(p.name);
                // The tests run in this order so that an unknown cell name, or a cell without a
                // picture, is passed over before at() could throw. A boss placed twice adds its
                // sheet once.
                if (!cell || !cells.count(cell->fileName) || !cells.at(cell->fileName).boss) continue;
                const CellPicture& pic = cells.at(cell->fileName);
                appendUnique(frames, seen, {cellRule(cell->fileName, pic)});
                if (cell->fileName == kApeKing) {
                    FrameRule death = plain(kApeKingDeath, "ape king's death strip");
                    death.width = pic.width;
                    // The death picture is one strip, while a boss sheet is laid out as six: a
                    // sheet 480 high gives 80.
                    death.height = pic.height / 6;
                    appendUnique(frames, seen, {death});
                }
            }
        }
        std::vector<PictureRule> pictures = {{"map/" + info.scene2 + "map_base-hd.png", 0, 0, "base ground"}};
        auto tmx = content.tileMaps.find(info.map);
        if (tmx != content.tileMaps.end() && !tmx->second.imageSource.empty()) {
            // The game doubles the tile set's size and reads "<name>-hd.<ext>".
            std::string src = tmx->second.imageSource;
            size_t dot = src.rfind('.');
            // The suffix goes before the last dot: "ground.png" becomes "ground-hd.png". A name
            // without a dot just gets "-hd" at its end.
            std::string hd =
                dot == std::string::npos ? src + "-hd" : src.substr(0, dot) + "-hd" + src.substr(dot);
            pictures.push_back({"map/" + hd, 2 * tmx->second.imageWidth, 2 * tmx->second.imageHeight,
                                "tile set named by the level's tile map"});
        }
        for (const std::string& role : roleNames()) {
            Screen s;
            s.name = "level " + info.map + " as " + role;
            s.role = role;
            s.atlases = atlases;
            s.atlases.push_back(roleAtlas(role));
            s.frames = frames;
            // Each role starts from a fresh copy of the level's set. Sharing one set would let the
            // frames of one role suppress equal names in the next role's screen.
            std::set<std::string> roleSeen = seen;
            appendUnique(s.frames, roleSeen, roleFrames(role));
            s.pictures = pictures;
            s.files = {"font/number01.fnt", "font/number02.fnt", "font/font_01.fnt", "font/font_02.fnt",
                       "font/toast.fnt"};
            for (const std::string& sound : levelSounds(info, role)) s.files.push_back(sound);
            screens.push_back(std::move(s));
        }
    }
    return screens;
}

std::vector<std::string> loadableAtlases(const GameContent& content) {
    // The front-end and game lists overlap, for example in "textures/button-hd"; the set removes
    // the repeats and returns the names sorted.
    std::set<std::string> all(welcomeAtlases().begin(), welcomeAtlases().end());
    all.insert(gameAtlases().begin(), gameAtlases().end());
    for (const std::string& r : roleNames()) all.insert(roleAtlas(r));
    // Boss atlases are listed for every scene, even if the level list has no boss level there.
    for (const std::string& s : sceneNames()) all.insert(bossAtlas(s));
    all.insert(bossBombAtlas());
    for (const std::vector<std::string>& row : content.levels.rows) {
        LevelInfo info;
        // Uses the same tests as buildScreens, so a tip atlas is listed exactly when some level
        // screen asks for it.
        if (!row.empty() && levelInfo(row[0], &info) && info.showTip) all.insert(tipAtlas(info.map));
    }
    return {all.begin(), all.end()};
}

}  // namespace assetgen

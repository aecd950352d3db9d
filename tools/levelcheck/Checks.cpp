/*
 * Validates a game's loaded content and appends a file name and reason to the caller's problem
 * list for each broken rule, carrying on where it can so that one run reports many faults. The
 * catalogue, monster, role, level list and tip checks each work on the shared Content alone.
 * checkLevel resolves a level's placements through the catalogue, lays them on a Grid, marks
 * hazards and obstacles, then tests reachability, fairness and score thresholds. It returns
 * LevelStats, which checkProgression compares between levels, so it has to run after the levels
 * have been checked. The Grid and the placement list hold plain pointers to catalogue cells, so
 * Content must stay unchanged during a check.
 */
#include "tools/levelcheck/Checks.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>

#include "game/objects/Monster.h"
#include "tools/levelcheck/Loaders.h"

namespace levelcheck {

namespace {

// These paths serve here only as the file named in a reported problem; the content itself arrives
// already loaded.
const char* const kCatalogueFile = "res/scenetex.cfg";
const char* const kMonsterFile = "res/monsters.bin";
const char* const kRoleFile = "res/players.bin";
const char* const kLevelListFile = "res/map.txt";
const char* const kTipFile = "res/tips.txt";

// Cell types and the classes the map builder makes for them.
enum : int {
    kGhostFire = 4,
    kBlock = 5,
    kPlant = 7,
    kConveyor = 8,
    kBox = 9,
    kDen = 11,
    kGround = 12,
    kFireVent = 15,
    kFireWall = 16,
    kDoor = 36,
    kHand = 38,
    kSpikes = 40,
    kRoller = 42,
    kHole = 44,
    kBuilding = 51,
    kPeaShooter = 55,
    kThrower = 59,
    kPlayer = 88,
    kMonster = 100,
};

// The order matters: bossFileOfTheme picks by index for cl, md and bc, and checkCellKind takes
// index 0 as the boss with a "prepare_attack" strip.
const char* const kBossFiles[] = {"cl_MB_yuanren.png", "md_MB_kulouwang.png", "bc_MB_zhangyuguai.png"};
const char* const kWormFile = "md_chongzi.png";
const int kTile = 80;             // points per cell
// traceRoll turns this into a distance of 1.2 x 80 = 96 points for each unit of trip length.
const float kRollStep = 1.2f;     // points a rolling object moves per frame
const int kFullHp = 99;

// Names the code looks up in the catalogue.
const char* const kSpawnedMonsters[] = {"蘑菇怪", "飞鱼(怪)", "猪怪", "猴怪", "小章鱼(怪)", "木偶-bt",
                                        "小章鱼(怪)-bt"};
// Indexed directly by the value of a Summon skill effect, with no range test, so the order must
// match Monster::skillEffect and values must stay within 0 to 5.
const char* const kSummoned[] = {"", "猪怪", "猴怪", "小章鱼(怪)", "木偶-bt", "小章鱼(怪)-bt"};
const char* const kSnowball = "bc-雪球-左";

void add(Problems* p, const std::string& file, const std::string& reason) { p->push_back({file, reason}); }

std::string itos(long v) { return std::to_string(v); }

bool isBossFile(const std::string& file) {
    for (const char* f : kBossFiles) {
        if (file == f) return true;
    }
    return false;
}

// A theme other than cl or md gets the third file, matching themeOf, which yields just cl, md or
// bc.
std::string bossFileOfTheme(const std::string& theme) {
    if (theme == "cl") return kBossFiles[0];
    if (theme == "md") return kBossFiles[1];
    return kBossFiles[2];
}

// Lists the types that can be walked through; the rest, unknown numbers included, count as
// obstacles. A new walkable type must be added here or reachability will treat it as a wall.
// Buildings are listed because checkLevel swaps their footprint for blockers.
bool isObstacleType(int type) {
    switch (type) {
        case kGhostFire:
        case kConveyor:
        case kGround:
        case kFireWall:
        case kDoor:
        case kHand:
        case kSpikes:
        case kRoller:
        case kBuilding:
        case kPlayer:
        case kMonster:
            return false;
        default:
            return true;
    }
}

// An obstacle counts as removable when it has the destruction animation "2". Fire vents are
// excluded even if they carry that ID, so they stay walls in blockedForGood.
bool isDestructible(const MapCell& c) {
    return isObstacleType(c.type) && c.type != kFireVent && c.animationById("2") != nullptr;
}

bool isLauncher(int type) { return type == kFireVent || type == kPeaShooter || type == kThrower; }

// Accepts a string only if strtol consumes it to the end, so "12x" and "" fail. On failure *out
// keeps its old value, which is why callers test the result before using the number.
bool parseInt(const std::string& s, int* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0') return false;
    *out = static_cast<int>(v);
    return true;
}

// "d,n" with a direction digit 0..3 and a trip length digit 1..9, as rolling objects read it.
bool parseTrip(const std::string& s, int* dir, int* len) {
    // The length test comes first because the following tests index up to s[2]. Characters after
    // the third are ignored, and both outputs are written only on success.
    if (s.size() < 3 || s[1] != ',' || s[0] < '0' || s[0] > '3' || s[2] < '1' || s[2] > '9') return false;
    *dir = s[0] - '0';
    *len = s[2] - '0';
    return true;
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a three-byte Chinese
// character counts once: "猪怪" is six bytes but gives 2.
size_t codePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

// Index 0 sets the frame size that the cell's other animations must share. checkCatalogue relies
// on this when it compares only index 0 between cells using the same picture.
void checkAnimations(const MapCell& c, Problems* p) {
    const std::string where = "cell " + c.name + ": ";
    if (c.animations.empty()) {
        add(p, kCatalogueFile, where + "has no animation (index 0 is its picture)");
        // Stops here because the loop below compares against animations[0], which does not exist
        // in an empty list.
        return;
    }
    std::set<std::string> ids;
    for (const auto& a : c.animations) {
        if (!ids.insert(a.id).second) add(p, kCatalogueFile, where + "animation ID " + a.id + " twice");
        if (a.width <= 0 || a.height <= 0 || a.frameNum < 1 || a.frameTime <= 0) {
            add(p, kCatalogueFile, where + "animation " + a.id + " needs a size, frames and a frame time");
            // Skipping the rest also keeps a zero height away from the fmod below.
            continue;
        }
        if (a.width != c.animations[0].width || a.height != c.animations[0].height) {
            add(p, kCatalogueFile, where + "animation " + a.id + " has another frame size than index 0");
        }
        // The offset must land on a strip boundary: with Height 40 an OffsetY of 80 leaves
        // remainder 0 and passes, while 100 leaves 20 and is reported.
        if (a.offsetX != 0 || a.offsetY < 0 || std::fmod(a.offsetY, static_cast<float>(a.height)) != 0) {
            add(p, kCatalogueFile, where + "animation " + a.id + " is not a whole strip (OffsetX 0, OffsetY a "
                                                                   "multiple of Height)");
        }
    }
}

// States a requirement rather than a fault: the text is added when ok is false. The condition is
// evaluated before the call, so callers must guard their own indexing inside it.
void need(const MapCell& c, bool ok, const std::string& what, Problems* p) {
    if (!ok) add(p, kCatalogueFile, "cell " + c.name + " (type " + itos(c.type) + "): " + what);
}

// Applies the rules that depend on the cell type, mostly which animations and arguments must be
// present. Some animations are required by index and others by ID, and the two are separate
// demands. Content is needed only to look up monster rows; types without a case pass unchecked.
void checkCellKind(const Content& content, const MapCell& c, Problems* p) {
    const size_t anims = c.animations.size();
    switch (c.type) {
        case kBlock:
        case kBox:
            need(c, c.animationById("2") != nullptr, "needs a destruction animation (ID 2)", p);
            break;
        case kDoor:
            need(c, c.animationById("4") != nullptr && anims >= 2, "needs an idle loop and the open animation (ID 4)",
                 p);
            break;
        case kHole:
        case kDen:
        case kSpikes:
            need(c, anims >= 2, "needs animations at index 0 and 1", p);
            break;
        case kHand:
            need(c, anims >= 2, "needs animations at index 0 and 1", p);
            need(c, c.hasArg(2) && c.argInt(2) >= 0, "argument 2 (first delay in seconds) is missing", p);
            break;
        case kPlant: {
            need(c, anims >= 3, "needs idle, bite and closing animations (index 0 to 2)", p);
            int bite = c.argInt(0);
            need(c, c.hasArg(1) && c.argInt(1) > 0, "argument 1 (seconds between bites) must be positive", p);
            need(c, bite == 2 || bite == 3, "argument 0 must be 2 (bite the left cell) or 3 (the right one)", p);
            need(c, c.anchorY == 1, "stands on its cell (AnchorY 1)", p);
            if (anims >= 1 && (bite == 2 || bite == 3)) {
                // The bite box starts at the picture's left edge (+80 for 3); it must be the
                // neighbour cell, or the plant bites nobody (its own cell is an obstacle).
                float left = c.anchorX * kTile - c.anchorX * 2 * c.animations[0].width;
                // With AnchorX 1 and a frame width of 80, left is 80 - 160 = -80, so code 2 bites
                // the left cell. With AnchorX 0, left is 0 and code 3 gives 80, the right cell.
                // The comparison that follows is exact, so a box off by a single point is
                // reported.
                float biteLeft = left + (bite == 3 ? kTile : 0);
                need(c, biteLeft == -kTile || biteLeft == kTile, "its bite box does not cover a neighbour cell", p);
            }
            break;
        }
        case kFireWall:
        case kGhostFire:
        case kConveyor:
            break;
        case kFireVent:
        case kPeaShooter:
        case kThrower: {
            need(c, anims >= 3, "needs idle and throw animations (index 0 and 2)", p);
            int dir = c.argInt(0);
            need(c, c.hasArg(2) && c.argInt(2) >= 1, "argument 2 (trip length) must be at least 1", p);
            need(c, dir >= 0 && dir <= 3, "argument 0 must be a direction code 0 to 3", p);
            // Snowball throwers are recognised by this piece of their name, so renaming a cell
            // changes which rules apply to it.
            bool snowball = c.name.find("bc-雪球") != std::string::npos;
            if (snowball) need(c, dir == 2 || dir == 3, "a snowball thrower throws left (2) or right (3)", p);
            if (c.name.find("豌豆") != std::string::npos) need(c, c.type == kPeaShooter, "pea shooters are type 55", p);
            if (c.type == kThrower) need(c, snowball, "type 59 throws snowballs: its name contains bc-雪球", p);
            // Index 2 being present does not prove that an animation with ID "2" exists, and
            // isDestructible looks for the ID. Without it a launcher would count as a permanent
            // wall.
            if (c.type != kFireVent) need(c, c.animationById("2") != nullptr, "destructible launchers need ID 2", p);
            break;
        }
        case kRoller: {
            bool worm = c.fileName == kWormFile;
            need(c, anims >= (worm ? 3u : 1u), worm ? "worms need emerge, burrow and crawl" : "needs a rolling loop",
                 p);
            int dir = 0, len = 0;
            // hasArg comes first so that args[2] is read only when it exists. The parsed values
            // are dropped here; checkLevel parses the text again to trace the lane.
            need(c, c.hasArg(2) && parseTrip(c.args[2].value, &dir, &len),
                 "argument 2 must be \"direction,length\" (digits)", p);
            // The cast is required because isdigit is undefined for negative char values, which
            // UTF-8 bytes can produce.
            need(c, c.hasArg(1) && !c.args[1].value.empty() && std::isdigit(static_cast<unsigned char>(c.args[1].value[0])),
                 "argument 1 (pause) must start with a digit", p);
            break;
        }
        case kBuilding: {
            int w = c.argInt(0), h = c.argInt(1);
            need(c, c.hasArg(2) && w >= 1 && h >= 1, "needs arguments width, height and \"a,b\"", p);
            if (c.hasArg(2)) {
                const std::string& t = c.args[2].value;
                // Columns a to b of the building are solid, counted from 0 at its left. For width
                // 3, "0,2" passes because 2 < 3, while "1,3" fails. Being single digits, the
                // columns can be compared as characters.
                bool ok = t.size() >= 3 && std::isdigit(static_cast<unsigned char>(t[0])) && t[1] == ',' &&
                          std::isdigit(static_cast<unsigned char>(t[2])) && t[0] <= t[2] && (t[2] - '0') < w;
                need(c, ok, "argument 2 must be \"a,b\" with a <= b < width", p);
            }
            if (anims >= 1) {
                // Frame sizes are doubled to get points, so a building 3 cells wide needs a frame
                // width of 120: 120 x 2 = 3 x 80.
                need(c, c.animations[0].width * 2 == w * kTile && c.animations[0].height * 2 == h * kTile,
                     "its picture must be width x height cells", p);
            }
            // An odd width gives the building a middle column to stand on, from which checkLevel
            // counts half the width to the left to find its first column.
            need(c, w % 2 == 1 && c.anchorX == 0.5f && c.anchorY == 1, "odd width, standing on its bottom centre", p);
            break;
        }
        case kPlayer:
            need(c, c.anchorX == 0.5f && c.anchorY == 1, "the anchor must be the bottom centre (0.5, 1)", p);
            break;
        case kMonster: {
            // The row may be null. That is reported once here, and the skill rule further down is
            // then skipped.
            const MonsterRow* row = content.monsters.find(c.argInt(0));
            need(c, c.hasArg(0) && row != nullptr, "argument 0 names no monster table row", p);
            need(c, c.anchorX == 0.5f && c.anchorY == 1, "the anchor must be the bottom centre (0.5, 1)", p);
            bool boss = isBossFile(c.fileName);
            static const char* const kStrips[] = {"up", "right", "left", "down"};
            // The count decides first, and the loop condition tests stripsOk before indexing, so a
            // cell with too few strips is reported without reading past its list.
            bool stripsOk = anims >= (boss ? 6u : 4u);
            for (size_t i = 0; stripsOk && i < 4; ++i) stripsOk = c.animations[i].id == kStrips[i];
            if (stripsOk && boss) {
                bool yuanren = c.fileName == kBossFiles[0];
                stripsOk = c.animations[4].id == "attack" &&
                           c.animations[5].id == (yuanren ? "prepare_attack" : "dead");
            }
            need(c, stripsOk, boss ? "boss strips are up, right, left, down, attack, dead/prepare_attack"
                                   : "monster strips are up, right, left, down",
                 p);
            if (anims >= 1) {
                need(c, c.animations[0].width == (boss ? 80 : 40) && c.animations[0].height == (boss ? 80 : 40),
                     boss ? "boss frames are 160 pixels" : "monster frames are 80 pixels", p);
            }
            if (row) {
                // Checks both directions at once: a boss without skills and an ordinary monster
                // with skills are each reported, with the message chosen by which one it is.
                need(c, boss == !row->skills.empty(),
                     boss ? "a boss needs skills in its table row" : "only bosses have skills (attack strips)", p);
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

// Lists the full set in ascending order: 1101 to 1112, 1201 to 1212 and 1301 to 1312 for the
// story, then 2101 to 2108, 2201 to 2208 and 2301 to 2308 for battle, 60 in all.
std::vector<int> allMapNumbers() {
    std::vector<int> maps;
    for (int base : {1100, 1200, 1300}) {
        for (int l = 1; l <= 12; ++l) maps.push_back(base + l);
    }
    for (int base : {2100, 2200, 2300}) {
        for (int l = 1; l <= 8; ++l) maps.push_back(base + l);
    }
    return maps;
}

// The hundreds digit selects the scene: 1203 gives 12 % 10 = 2, so md, and 2305 gives 3, so bc.
// Other digits fall back to cl.
std::string themeOf(int map) {
    switch ((map / 100) % 10) {
        case 2: return "md";
        case 3: return "bc";
        default: return "cl";
    }
}
bool isBattle(int map) { return map / 1000 == 2; }
std::string sceneOf(int map) { return themeOf(map) + (isBattle(map) ? "_battle" : ""); }
int levelOf(int map) { return map % 100; }
// The last level of a scene is its boss level: 12 in the story (1112) and 8 in battle (2108).
bool isBossLevel(int map) { return levelOf(map) == (isBattle(map) ? 8 : 12); }
// Picks 1204, 1304, 2204 and 2304. checkLevel drops the bomb and kill rules on these and demands a
// path that is already open.
bool isEscapeLevel(int map) { return levelOf(map) == 4 && themeOf(map) != "cl"; }
// The cut-off leaves tips on battle maps 2101 to 2104 only. Story maps show one unless listed, so
// all twelve cl levels do.
bool showsTip(int map) {
    static const int kNoTip[] = {1201, 1205, 1209, 1210, 1211, 1212, 1301, 1308, 1309, 1310};
    if (map > 2104) return false;
    return std::find(std::begin(kNoTip), std::end(kNoTip), map) == std::end(kNoTip);
}

// Checks each cell by itself, then the links between cells, and finally that the cells the game
// looks up by name, file or type are present.
void checkCatalogue(const Content& content, Problems* p) {
    const Catalogue& cat = content.catalogue;
    std::set<std::string> names;
    std::map<std::string, std::pair<int, int>> frameOfFile;
    for (const auto& c : cat.cells) {
        if (c.name.empty() || c.fileName.empty() || c.groupId.empty()) continue;  // reported by the reader
        if (!names.insert(c.name).second) add(p, kCatalogueFile, "cell name " + c.name + " is used twice");
        checkAnimations(c, p);
        checkCellKind(content, c, p);
        if (!c.animations.empty()) {
            auto size = std::make_pair(c.animations[0].width, c.animations[0].height);
            // emplace leaves an existing entry alone, so the first cell using a picture sets the
            // size and later cells are measured against it.
            auto it = frameOfFile.emplace(c.fileName, size).first;
            if (it->second != size) add(p, kCatalogueFile, "cells sharing " + c.fileName + " use different frame sizes");
        }
        if (c.fileName == kWormFile && c.type != kRoller) add(p, kCatalogueFile, c.name + ": md_chongzi.png is the worm");
    }
    for (const char* n : kSpawnedMonsters) {
        const MapCell* c = cat.find(n);
        if (!c || c->type != kMonster) add(p, kCatalogueFile, std::string("the code spawns monster cell ") + n + ", missing");
    }
    const MapCell* ball = cat.find(kSnowball);
    // The null test must come first, since the other two read through the pointer.
    if (!ball || ball->type != kRoller || ball->args.size() < 2) {
        add(p, kCatalogueFile, std::string("launchers throw ") + kSnowball + ": a type-42 cell with two arguments");
    }
    for (const char* f : kBossFiles) {
        // The flag is reset for each boss file, so every missing boss gets its own report.
        bool found = false;
        for (const auto& c : cat.cells) found = found || (c.type == kMonster && c.fileName == f);
        if (!found) add(p, kCatalogueFile, std::string("no boss monster uses ") + f);
    }
    bool player = false;
    for (const auto& c : cat.cells) player = player || c.type == kPlayer;
    if (!player) add(p, kCatalogueFile, "no player cell (type 88)");
}

void checkMonsterTable(const Content& content, Problems* p) {
    std::set<int> ids;
    for (const auto& r : content.monsters.rows) {
        const std::string where = "monster " + itos(r.id) + " (" + r.name + "): ";
        if (!ids.insert(r.id).second) add(p, kMonsterFile, where + "id used twice (the first row wins)");
        if (r.speed <= 0) add(p, kMonsterFile, where + "speed must be positive");
        if (r.attack <= 0) add(p, kMonsterFile, where + "attack must be positive");
        if (r.reward < 0) add(p, kMonsterFile, where + "reward must not be negative");
        // Arriving on a cell, the row is (H - y - foot) / 80 truncated: 1..79 keeps it the cell's own row.
        if (r.footPos < 1 || r.footPos >= kTile) add(p, kMonsterFile, where + "foot_pos must be 1 to 79");
        // Rows without skills are ordinary monsters and have nothing more to check.
        if (r.skills.empty()) continue;
        for (const auto& piece : splitNonEmpty(r.skills, ',')) {
            int n = 0;
            // n is used only if the piece parsed, thanks to the short circuit. Text that is not a
            // number and a number without an effect get the same report.
            if (!parseInt(piece, &n) || Monster::skillEffect(n).kind == Monster::SkillKind::None) {
                add(p, kMonsterFile, where + "skill \"" + piece + "\" does nothing");
                continue;
            }
            const Monster::SkillEffect s = Monster::skillEffect(n);
            // Only Summon effects use their value as an index into kSummoned; the kind test must
            // stay first because other effects may carry values that mean something else.
            if (s.kind == Monster::SkillKind::Summon && !content.catalogue.find(kSummoned[s.value])) {
                add(p, kMonsterFile, where + "summons " + kSummoned[s.value] + ", which the catalogue lacks");
            }
        }
    }
}

void checkRoleTable(const Content& content, Problems* p) {
    // The largest foot offset of all monsters sets the height limit for roles. If it is 10,
    // foot_pos + height must stay below 80 - 20 = 60. The whole monster table must therefore be
    // scanned before the roles.
    int maxMonsterFoot = 0;
    for (const auto& r : content.monsters.rows) maxMonsterFoot = std::max(maxMonsterFoot, r.footPos);
    std::set<int> speeds, feet;
    std::set<std::pair<int, int>> sizes;
    for (const auto& r : content.roles.roles) {
        const std::string where = "role " + r.name + ": ";
        // A speed shoe multiplies by 1.3; above 8 points a step can jump the vertical look-ahead window.
        if (r.speed < 1 || r.speed * 1.3 > 8.0) add(p, kRoleFile, where + "speed must be 1 to 6 points per frame");
        // The bomb cell is read 3 x foot_pos above the feet: up to 26 it is the cell stood in.
        if (r.footPos < 1 || 3 * r.footPos >= kTile) add(p, kRoleFile, where + "foot_pos must be 1 to 26");
        if (r.width < 1 || r.width > kTile) add(p, kRoleFile, where + "width must be 1 to 80");
        // A monster in the cell above must not reach the player's box (monster box bottom 2 x foot below it).
        if (r.height < 1 || r.footPos + r.height >= kTile - 2 * maxMonsterFoot) {
            add(p, kRoleFile, where + "foot_pos + height must stay below " + itos(kTile - 2 * maxMonsterFoot));
        }
        speeds.insert(r.speed);
        feet.insert(r.footPos);
        sizes.insert({r.width, r.height});
    }
    size_t n = content.roles.roles.size();
    // A set drops duplicates, so a size smaller than the number of roles means two roles share a
    // value. Width and height are compared as a pair, so two roles may share one of them.
    if (speeds.size() != n || feet.size() != n || sizes.size() != n) {
        add(p, kRoleFile, "the four roles need distinct sizes, speeds and foot offsets");
    }
}

// maps decides which rows must exist, while row numbers are validated against the whole game. A
// row for a game map outside maps is therefore no problem, which lets a caller check just some
// levels.
void checkLevelList(const Content& content, const std::vector<int>& maps, Problems* p) {
    std::set<std::string> seen;
    std::set<std::string> wanted;
    for (int m : maps) wanted.insert(itos(m));
    int line = 0;
    for (const auto& row : content.levelList.rows) {
        ++line;
        const std::string where = "line " + itos(line) + ": ";
        if (row.empty()) {
            add(p, kLevelListFile, where + "empty row");
            continue;
        }
        // Rows are compared as text, and so is the search for missing maps below. "01101" would
        // parse as a valid number yet leave map 1101 reported as having no row.
        if (!seen.insert(row[0]).second) add(p, kLevelListFile, where + "map " + row[0] + " listed twice");
        int n = 0;
        const std::vector<int> game = allMapNumbers();
        if (!parseInt(row[0], &n) || std::find(game.begin(), game.end(), n) == game.end()) {
            add(p, kLevelListFile, where + "\"" + row[0] + "\" is not a map number of the game");
        }
        if (row.size() < 6) {
            add(p, kLevelListFile, where + "needs at least 6 fields (number, 3 free, clear score, \"a;b\")");
            // Fields 4 and 5 are indexed below, so a short row has to stop here.
            continue;
        }
        int clear = 0;
        if (!parseInt(row[4], &clear) || clear <= 0) add(p, kLevelListFile, where + "field 4 (clear score) \"" + row[4] + "\"");
        auto parts = splitNonEmpty(row[5], ';');
        int a = 0, b = 0;
        // The count is tested before parts[0] and parts[1] are touched. "300;500" passes with a =
        // 300 and b = 500; equal or falling values go to the next branch.
        if (parts.size() != 2 || !parseInt(parts[0], &a) || !parseInt(parts[1], &b)) {
            add(p, kLevelListFile, where + "field 5 must be two integers \"a;b\"");
        } else if (!(0 < a && a < b)) {
            add(p, kLevelListFile, where + "star thresholds " + row[5] + " must ascend");
        }
    }
    for (const auto& w : wanted) {
        if (!seen.count(w)) add(p, kLevelListFile, "map " + w + " has no row");
    }
}

// Works both ways: a map that shows a tip needs text of at most 40 characters, and a map that
// shows none must have no entry, not even an empty one.
void checkTips(const Content& content, const std::vector<int>& maps, Problems* p) {
    for (int m : maps) {
        auto it = content.tips.find(m);
        if (showsTip(m)) {
            if (it == content.tips.end() || it->second.empty()) {
                add(p, kTipFile, "map " + itos(m) + " shows a tip but has no text");
            } else if (codePoints(it->second) > 40) {
                add(p, kTipFile, "map " + itos(m) + ": the tip is longer than 40 characters");
            }
        } else if (it != content.tips.end()) {
            add(p, kTipFile, "map " + itos(m) + " never shows a tip");
        }
    }
}

namespace {

// One level laid out on its grid, with what each cell holds and what may hurt there.
class Grid {
public:
    // hazard_ takes its size from cell_, which works because members are initialised in
    // declaration order; cell_ must stay declared before hazard_.
    Grid(int w, int h) : w_(w), h_(h), cell_(static_cast<size_t>(w * h), nullptr), hazard_(cell_.size(), 0) {}
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    bool ring(int x, int y) const { return x == 0 || y == 0 || x == w_ - 1 || y == h_ - 1; }
    // Has no bounds check, so test inside() first. It returns a reference to the slot so that
    // checkLevel can both read and assign it; get() is the variant that tolerates outside
    // coordinates.
    const MapCell*& at(int x, int y) { return cell_[static_cast<size_t>(y * w_ + x)]; }
    const MapCell* get(int x, int y) const { return inside(x, y) ? cell_[static_cast<size_t>(y * w_ + x)] : nullptr; }
    // Coordinates off the grid are ignored, so callers may mark neighbour cells without testing
    // them.
    void setHazard(int x, int y) {
        if (inside(x, y)) hazard_[static_cast<size_t>(y * w_ + x)] = 1;
    }
    bool hazard(int x, int y) const { return inside(x, y) && hazard_[static_cast<size_t>(y * w_ + x)]; }
    // What a walker meets at the start of the level. The outer ring counts as wall whatever is
    // placed there, and an empty cell is free.
    bool blockedNow(int x, int y) const {
        if (!inside(x, y) || ring(x, y)) return true;
        const MapCell* c = get(x, y);
        return c && isObstacleType(c->type);
    }
    bool blockedForGood(int x, int y) const {
        if (!inside(x, y) || ring(x, y)) return true;
        const MapCell* c = get(x, y);
        return c && isObstacleType(c->type) && !isDestructible(*c);
    }
    // Cells reachable from (x, y) by walking; `cleared` treats destructible obstacles as gone.
    std::vector<char> reach(int x, int y, bool cleared) const {
        // A breadth-first fill. The start is marked without asking whether it is blocked, so it is
        // always in the result, and it must lie inside the grid.
        std::vector<char> seen(cell_.size(), 0);
        std::deque<std::pair<int, int>> q{{x, y}};
        seen[static_cast<size_t>(y * w_ + x)] = 1;
        while (!q.empty()) {
            // This copies the pair, which matters because pop_front destroys the element on the
            // next line.
            auto [cx, cy] = q.front();
            q.pop_front();
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                int nx = cx + dx[k], ny = cy + dy[k];
                // Both tests also report cells outside the grid and on the ring as blocked, which
                // keeps the index below in range.
                if (cleared ? blockedForGood(nx, ny) : blockedNow(nx, ny)) continue;
                auto& s = seen[static_cast<size_t>(ny * w_ + nx)];
                if (!s) {
                    s = 1;
                    q.push_back({nx, ny});
                }
            }
        }
        return seen;
    }
    bool in(const std::vector<char>& set, int x, int y) const { return inside(x, y) && set[static_cast<size_t>(y * w_ + x)]; }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_, h_;
    std::vector<const MapCell*> cell_;
    std::vector<char> hazard_;
};

// A placement that was found in the catalogue and lies inside the outer ring. Fire walls are not
// stored this way.
struct Placed {
    const MapCell* cell;
    int x, y;
};

const int kDx[] = {0, 0, -1, 1};  // direction codes 0 up, 1 down, 2 left, 3 right (rows grow downward)
const int kDy[] = {-1, 1, 0, 0};

// Follows a rolling object from its start cell: it touches cell k ahead while its
// travelled distance exceeds 80k - 79, and stops at the first obstacle it touches.
// Returns false when it would reach the outer ring first.
bool traceRoll(const Grid& g, int sx, int sy, int dir, int trip, std::vector<std::pair<int, int>>* lane) {
    // For trip 1 this is 96 points. Cell 1 needs more than 1 and cell 2 more than 81, so both are
    // touched, while cell 3 needs more than 161 and is not. Trip 2 gives 192 and reaches cell 3.
    const float distance = kRollStep * kTile * trip;
    lane->push_back({sx, sy});
    for (int k = 1; kTile * k - (kTile - 1) < distance; ++k) {
        int x = sx + kDx[dir] * k, y = sy + kDy[dir] * k;
        // Must come before the obstacle test: blockedForGood also returns true for the ring, so
        // the other order would report a proper stop instead of a failure.
        if (g.ring(x, y) || !g.inside(x, y)) return false;
        // Destructible obstacles do not end the trace, since the player can blow them up and open
        // the way. The lane thus covers the longest path the object can take.
        if (g.blockedForGood(x, y)) return true;
        lane->push_back({x, y});
    }
    return true;
}

}  // namespace

// Works in phases that depend on each other: map file, placement, building blockers, counting and
// fixed hazards, lanes, then the rules around the player, reachability and scores. Unless it
// reaches the end, it returns without setting loaded, and checkProgression ignores the result.
LevelStats checkLevel(int map, const Content& content, const TileMap& tmx, const PlacementFile& sce, Problems* p) {
    LevelStats st;
    st.map = map;
    const std::string tmxFile = "map/map" + itos(map) + ".tmx";
    const std::string sceFile = "res/map/map" + itos(map) + ".sce";
    const std::string theme = themeOf(map);
    const int w = tmx.width, h = tmx.height;
    st.width = w;
    st.height = h;

    // Tile map: 40-point tiles and a "<theme>_deco.png" tileset that the "-hd" rule doubles.
    if (tmx.tileWidth != 40 || tmx.tileHeight != 40) add(p, tmxFile, "tiles must be 40 points (the game doubles them)");
    if (tmx.imageSource != theme + "_deco.png") add(p, tmxFile, "tileset image must be " + theme + "_deco.png");
    // The multiplication must match exactly: a 200 x 80 image holds 5 x 2 = 10 tiles.
    if (tmx.imageWidth % 40 || tmx.imageHeight % 40 || tmx.imageWidth <= 0 || tmx.imageHeight <= 0 ||
        tmx.tileCount != (tmx.imageWidth / 40) * (tmx.imageHeight / 40)) {
        add(p, tmxFile, "tileset image size does not hold its tile count of 40-point tiles");
    }
    const long cells = static_cast<long>(w) * h;
    if (static_cast<long>(tmx.gids.size()) != cells) {
        add(p, tmxFile, "tile layer has " + itos(static_cast<long>(tmx.gids.size())) + " tiles, the map " + itos(cells));
    }
    for (int gid : tmx.gids) {
        // Tile 0 means an empty cell and passes. With a first id of 1 and 10 tiles, 1 to 10 are
        // valid. The loop stops at the first bad tile, so a wrong tileset gives one report and not
        // hundreds.
        if (gid != 0 && (gid < tmx.firstGid || gid >= tmx.firstGid + tmx.tileCount)) {
            add(p, tmxFile, "tile " + itos(gid) + " is not in the tileset");
            break;
        }
    }
    if (w < 15 || w > 25 || h < 11 || h > 17) add(p, tmxFile, "size " + itos(w) + "x" + itos(h) + " is outside 15x11 to 25x17");
    // Sizes that merely break the rule above are still laid out and checked. Below 3 there is no
    // cell inside the ring, and the upper bound limits the work.
    if (w < 3 || h < 3 || w > 100 || h > 100) return st;  // nothing sensible to lay out

    Grid g(w, h);
    std::vector<Placed> placed;
    int fireWalls = 0, fireRows = 0;
    for (const auto& pl : sce.cells) {
        const std::string at = pl.name + " at (" + itos(pl.x) + "," + itos(pl.y) + ")";
        const MapCell* c = content.catalogue.find(pl.name);
        if (!c) {
            add(p, sceFile, "unknown cell name " + pl.name);
            continue;
        }
        if (!g.inside(pl.x, pl.y)) {
            add(p, sceFile, at + " lies outside the " + itos(w) + "x" + itos(h) + " map");
            continue;
        }
        // Only the three scene groups are tied to a theme; a cell of another group may stand in
        // every scene.
        if ((c->groupId == "cl" || c->groupId == "md" || c->groupId == "bc") && c->groupId != theme) {
            add(p, sceFile, at + " belongs to the " + c->groupId + " scene");
        }
        if (c->type == kGhostFire) add(p, sceFile, at + ": ghost fire is never placed by the game");
        if (c->type == kConveyor) add(p, sceFile, at + ": conveyors take no part in play");
        if (c->type == kFireWall) {
            // The builder moves a fire wall to column 0 and fills rows 1 to Y.
            ++fireWalls;
            fireRows = pl.y;
            if (pl.x != 0) add(p, sceFile, at + ": a fire wall is written at column 0");
            // With height 11 the limit is 7: fire fills rows 1 to 7, rows 8 and 9 stay safe and
            // row 10 is the ring.
            if (pl.y < 1 || pl.y > h - 4) add(p, sceFile, at + ": fire rows 1 to Y must leave two safe rows");
            continue;
        }
        // Ring cells are reported and dropped, so everything in placed has four neighbours inside
        // the grid.
        if (g.ring(pl.x, pl.y)) {
            add(p, sceFile, at + " stands on the outer wall ring");
            continue;
        }
        placed.push_back({c, pl.x, pl.y});
        // Ground is kept in the list but leaves its grid slot empty, so another object can share
        // the cell without a conflict.
        if (c->type == kGround) continue;
        std::vector<std::pair<int, int>> cells{{pl.x, pl.y}};
        if (c->type == kBuilding) {
            // The height is capped at the map height so that an oversized argument cannot produce
            // an endless footprint.
            int bw = c->argInt(0), bh = std::min(c->argInt(1), h);
            const std::string& t = c->hasArg(2) ? c->args[2].value : std::string();
            int a = t.size() >= 3 ? t[0] - '0' : 0, b = t.size() >= 3 ? t[2] - '0' : 0;
            // The placement marks the middle of the bottom row. Width 3 at x = 5 gives 5 - 1 = 4,
            // so "0,2" covers columns 4 to 6. Height 2 adds the row above, since rows grow
            // downward.
            int c0 = pl.x - static_cast<int>(bw * 0.5f);
            cells.clear();
            for (int e = 0; e < bh; ++e) {
                for (int i = a; i <= b; ++i) cells.push_back({c0 + i, pl.y - e});
            }
        }
        for (auto [x, y] : cells) {
            if (!g.inside(x, y) || g.ring(x, y)) {
                add(p, sceFile, at + " covers (" + itos(x) + "," + itos(y) + ") outside the playing field");
                continue;
            }
            // The first object in file order keeps the cell and the later one is reported. Both
            // remain in placed and are counted.
            if (g.at(x, y)) {
                add(p, sceFile, at + " shares its cell with " + g.at(x, y)->name);
                continue;
            }
            g.at(x, y) = c;
        }
    }
    if (fireWalls > 1) add(p, sceFile, "more than one fire wall");
    // Buildings are not obstacles themselves; their footprint is, through blockers.
    static const MapCell kBlocker = [] {
        MapCell b;
        b.name = "building blocker";
        // Type 1 falls into the default of isObstacleType, so it blocks, and with no animation "2"
        // it is not destructible.
        b.type = 1;
        return b;
    }();
    for (const auto& pl : placed) {
        if (pl.cell->type != kBuilding) continue;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Placements of the same kind share one catalogue pointer, so the first pass
                // replaces the footprints of them all and later ones find nothing. Running this
                // after placement lets the overlap messages above still name the building.
                if (g.get(x, y) == pl.cell) g.at(x, y) = &kBlocker;
            }
        }
    }

    // Counting and hazards.
    const Placed* player = nullptr;
    // These pointers refer to elements of placed, which must not grow from here on. If there are
    // several players or doors, the last one is used and the count is reported later.
    const Placed* door = nullptr;
    std::vector<const Placed*> monsters;
    int players = 0, doors = 0, bosses = 0, boxes = 0;
    for (const auto& pl : placed) {
        const MapCell& c = *pl.cell;
        switch (c.type) {
            case kPlayer: ++players; player = &pl; break;
            case kDoor: ++doors; door = &pl; break;
            case kMonster:
                monsters.push_back(&pl);
                if (isBossFile(c.fileName)) {
                    ++bosses;
                    if (c.fileName != bossFileOfTheme(theme)) add(p, sceFile, c.name + " is not the boss of " + theme);
                } else if (const MonsterRow* r = content.monsters.find(c.argInt(0))) {
                    // Only ordinary monsters found in the table add to the reward sum; it feeds
                    // the score limits at the end.
                    st.reward += r->reward;
                }
                break;
            case kSpikes:
            case kHand:
                g.setHazard(pl.x, pl.y);
                break;
            case kPlant: {
                // Argument 0 picks the bitten cell: 3 is the one to the right, anything else the
                // one to the left. The cell becomes a hazard, although the plant itself is an
                // obstacle.
                int bx = pl.x + (c.argInt(0) == 3 ? 1 : -1);
                if (g.blockedNow(bx, pl.y)) add(p, sceFile, c.name + " at (" + itos(pl.x) + "," + itos(pl.y) + ") bites a blocked cell");
                g.setHazard(bx, pl.y);
                break;
            }
            default:
                break;
        }
        // Only blocks and boxes count here, not launchers that can be destroyed. The score ceiling
        // allows 20 points for each of them.
        if (c.type == kBlock || c.type == kBox) ++st.destructibles;
        if (c.type == kBox) ++boxes;
        switch (c.type) {
            case kPlant: case kDen: case kFireVent: case kHand: case kSpikes: case kRoller: case kHole:
            case kPeaShooter: case kThrower:
                ++st.traps;
                break;
            default:
                break;
        }
        // Names what the player must learn, for the tip rule in checkProgression. Worms and
        // snowballs share type 42 but count as two kinds; blocks, doors and monsters leave this
        // empty and add none.
        std::string kind;
        switch (c.type) {
            case kPlant: case kBox: case kDen: case kFireVent: case kFireWall: case kHand: case kSpikes:
            case kHole: case kBuilding: case kPeaShooter: case kThrower:
                kind = itos(c.type);
                break;
            case kRoller:
                kind = c.fileName == kWormFile ? "42 worm" : "42 snowball";
                break;
            default:
                break;
        }
        if (!kind.empty()) st.kinds.insert(kind);
    }
    // Fire walls were never put into placed, so they are added by hand, as one trap however many
    // were written.
    if (fireWalls) {
        st.kinds.insert("16");
        ++st.traps;
    }
    st.monsters = static_cast<int>(monsters.size());

    // Rolling objects and launchers: their lanes hurt, and they must stop before the ring.
    for (const auto& pl : placed) {
        const MapCell& c = *pl.cell;
        const std::string at = c.name + " at (" + itos(pl.x) + "," + itos(pl.y) + ")";
        std::vector<std::pair<int, int>> lane;
        if (c.type == kRoller) {
            int dir = 0, len = 0;
            // A malformed trip was already reported with the catalogue, so it is skipped without a
            // second message.
            if (!c.hasArg(2) || !parseTrip(c.args[2].value, &dir, &len)) continue;
            if (!traceRoll(g, pl.x, pl.y, dir, len, &lane)) add(p, sceFile, at + " rolls into the outer ring");
        } else if (isLauncher(c.type)) {
            int dir = c.argInt(0), len = c.argInt(2);
            // Keeps the direction within the four entries of kDx and kDy.
            if (dir < 0 || dir > 3) continue;
            // The lane starts on the cell in front, because the launcher itself is an obstacle.
            int sx = pl.x + kDx[dir], sy = pl.y + kDy[dir];
            if (g.blockedForGood(sx, sy)) {
                add(p, sceFile, at + " throws into a wall");
                continue;
            }
            if (!traceRoll(g, sx, sy, dir, len, &lane)) add(p, sceFile, at + " throws into the outer ring");
        }
        // Also runs for a lane that was reported for reaching the ring; the cells before the ring
        // still hurt.
        for (auto [x, y] : lane) g.setHazard(x, y);
    }
    for (int y = 1; y <= fireRows; ++y) {
        for (int x = 1; x < w - 1; ++x) g.setHazard(x, y);
    }

    if (players != 1) add(p, sceFile, players ? "more than one player cell" : "no player cell");
    if (doors != 1) add(p, sceFile, doors ? "more than one exit door" : "no exit door");
    if (monsters.empty()) add(p, sceFile, "no monster");
    if (isBossLevel(map) && bosses != 1) add(p, sceFile, "a boss level needs exactly one boss");
    if (!isBossLevel(map) && bosses) add(p, sceFile, "a boss outside the scene's boss level");
    if (map == 1111 && boxes == 0) add(p, sceFile, "level 11 of cl is the level of boxes that do not move");

    for (const auto& pl : placed) {
        if (pl.cell->type != kDen) continue;
        // Flying fish come out above and below; not into the ring.
        if (pl.y < 2 || pl.y > h - 3) add(p, sceFile, pl.cell->name + " at row " + itos(pl.y) + " would release fish into the ring");
    }

    // The remaining rules measure from the player's cell, so without one the level stays unloaded.
    if (!player) return st;
    const int px = player->x, py = player->y;
    const std::string start = "the player (" + itos(px) + "," + itos(py) + ")";
    if (g.hazard(px, py)) add(p, sceFile, start + " starts on a trap, lane or fire row");
    if (py <= fireRows) add(p, sceFile, start + " starts in the fire wall's rows");
    int freeSides = 0;
    // Free means walkable now, without a hazard and without a monster. Monsters need their own
    // search because their type is not an obstacle.
    auto freeCell = [&](int x, int y) {
        if (g.blockedNow(x, y) || g.hazard(x, y)) return false;
        for (const auto* m : monsters) {
            if (m->x == x && m->y == y) return false;
        }
        return true;
    };
    for (int k = 0; k < 4; ++k) freeSides += freeCell(px + kDx[k], py + kDy[k]) ? 1 : 0;
    if (freeSides < 2) add(p, sceFile, start + " has fewer than two free cells beside it");
    for (const auto* m : monsters) {
        // The larger of the two offsets is the distance, so diagonals count as one step and the
        // forbidden zone is a 7 x 7 square centred on the player.
        if (std::max(std::abs(m->x - px), std::abs(m->y - py)) <= 3) {
            add(p, sceFile, m->cell->name + " at (" + itos(m->x) + "," + itos(m->y) + ") is within 3 cells of " + start);
        }
    }
    if (!isEscapeLevel(map)) {
        // A first bomb on the start cell must leave a free cell out of its cross within three steps.
        std::vector<std::pair<int, int>> frontier{{px, py}};
        std::set<std::pair<int, int>> seen{{px, py}};
        bool safe = false;
        // Each round expands the frontier by one step. The start is already in seen, so the search
        // cannot return to it.
        for (int step = 0; step < 3 && !safe; ++step) {
            std::vector<std::pair<int, int>> next;
            for (auto [x, y] : frontier) {
                for (int k = 0; k < 4; ++k) {
                    int nx = x + kDx[k], ny = y + kDy[k];
                    if (!freeCell(nx, ny) || !seen.insert({nx, ny}).second) continue;
                    next.push_back({nx, ny});
                    // The four cells at distance 1 are all in the cross. A diagonal neighbour has
                    // 1 + 1 = 2 and is already outside it.
                    if (std::abs(nx - px) + std::abs(ny - py) >= 2) safe = true;  // out of a power-1 cross
                }
            }
            frontier = next;
        }
        if (!safe) add(p, sceFile, start + " cannot step out of its first bomb's flames");
    }

    // cleared assumes that everything destructible has been blown up, while open is the level as
    // it starts. Escape levels must use open, since no bomb can make a way there.
    const auto cleared = g.reach(px, py, true);
    const auto open = g.reach(px, py, false);
    if (door) {
        const std::string d = "exit door (" + itos(door->x) + "," + itos(door->y) + ")";
        if (isEscapeLevel(map)) {
            if (!g.in(open, door->x, door->y)) add(p, sceFile, d + ": no open path from " + start + " (no bombs on this level)");
        } else if (!g.in(cleared, door->x, door->y)) {
            add(p, sceFile, d + " cannot be reached from " + start);
        }
    }
    if (!isEscapeLevel(map)) {
        // A den lets fish out on any empty cell above or below it: one walled in for good
        // there can never be met by a flame, and the level never ends.
        for (const auto& pl : placed) {
            if (pl.cell->type != kDen) continue;
            for (int dy : {1, -1}) {
                const int y = pl.y + dy;
                // Fish appear only on a cell that is empty now. Such a cell has to belong to the
                // area the player can reach after clearing obstacles.
                if (g.blockedNow(pl.x, y) || g.in(cleared, pl.x, y)) continue;
                add(p, sceFile, pl.cell->name + " at (" + itos(pl.x) + "," + itos(pl.y) + ") releases fish into (" +
                                    itos(pl.x) + "," + itos(y) + "), which " + start + " can never reach");
            }
        }
    }
    for (const auto* m : monsters) {
        // A monster walled in by blocks at the start stands still until the player digs it out.
        int open = 0;
        // Only obstacles count: hazards and other monsters do not hold a monster in place here.
        for (int k = 0; k < 4; ++k) open += g.blockedNow(m->x + kDx[k], m->y + kDy[k]) ? 0 : 1;
        if (open == 0) add(p, sceFile, m->cell->name + " at (" + itos(m->x) + "," + itos(m->y) + ") cannot move at the start");
    }
    // Escape levels are exempt, so a monster behind a permanent wall is allowed there.
    if (!isEscapeLevel(map)) {
        for (const auto* m : monsters) {
            if (!g.in(cleared, m->x, m->y)) {
                add(p, sceFile, m->cell->name + " at (" + itos(m->x) + "," + itos(m->y) + ") is walled off from " + start);
            }
        }
    }
    for (const auto* m : monsters) {
        if (!isBossFile(m->cell->fileName)) continue;
        int room = 0;
        auto region = g.reach(m->x, m->y, false);
        // The flags are 0 or 1, so their sum is the number of cells reached, the boss's own
        // included.
        for (char c : region) room += c;
        if (room < 24) add(p, sceFile, m->cell->name + " has only " + itos(room) + " open cells to fight in");
        if (std::max(std::abs(m->x - px), std::abs(m->y - py)) < 5) add(p, sceFile, m->cell->name + " starts too close to " + start);
    }

    // Star thresholds against what the level can give (monster rewards, 20 per item, the
    // clear score, 2 x HP and the time bonus).
    const auto* row = content.levelList.find(itos(map));
    // A missing or short row, or one without two thresholds, is passed over silently because
    // checkLevelList reports it.
    if (row && row->size() >= 6) {
        int clear = std::atoi((*row)[4].c_str());
        auto parts = splitNonEmpty((*row)[5], ';');
        if (parts.size() == 2) {
            long a = std::atol(parts[0].c_str()), b = std::atol(parts[1].c_str());
            // The least a finished level can score. On escape levels the rewards are left out,
            // since monsters need not be killed. With clear score 100 and rewards of 50 this is
            // 152, and a two-star threshold of 152 or less would come for free.
            long floor = clear + (isEscapeLevel(map) ? 0 : st.reward) + 2;
            // For level 1 with clear score 100, rewards of 50 and 10 destructibles: 100 + 50 + 200
            // + 198 + 15 x 40 + 9 = 1157. A higher three-star threshold could not be met.
            long ceiling = clear + st.reward + 20L * st.destructibles + 2L * kFullHp + 15L * (20 * levelOf(map) + 20) + 9;
            if (a <= floor) add(p, kLevelListFile, "map " + itos(map) + ": a clear scores at least " + itos(floor) + ", above the two-star threshold " + itos(a));
            if (b > ceiling) add(p, kLevelListFile, "map " + itos(map) + ": three stars need " + itos(b) + ", more than the level can give (" + itos(ceiling) + ")");
        }
    }
    // Set only here, so checkProgression compares levels whose figures are complete, even if
    // problems were found.
    st.loaded = true;
    return st;
}

// Indexes the loaded levels by number. The map holds pointers into levels, and its ascending order
// gives the story order that the last loop depends on. A level whose partner is absent skips that
// comparison.
void checkProgression(const std::vector<LevelStats>& levels, Problems* p) {
    std::map<int, const LevelStats*> byMap;
    for (const auto& l : levels) {
        if (l.loaded) byMap[l.map] = &l;
    }
    for (const auto& [map, l] : byMap) {
        auto prev = byMap.find(map - 1);
        // Compares areas, and an equal size is accepted. The first level of a scene has no
        // predecessor, so each scene may start small again.
        if (levelOf(map) > 1 && prev != byMap.end() && l->width * l->height < prev->second->width * prev->second->height) {
            add(p, "map/map" + itos(map) + ".tmx", "smaller than the level before it (sizes grow through a scene)");
        }
        if (isBattle(map)) {
            // Battle 2203 is paired with story 1203. Battle boss level 2208 is paired with 1212,
            // because the boss levels carry different numbers in the two modes.
            int storyLevel = isBossLevel(map) ? 12 : levelOf(map);
            auto story = byMap.find(1000 + (map / 100 % 10) * 100 + storyLevel);
            if (story != byMap.end()) {
                const LevelStats* s = story->second;
                // The battle level needs strictly more; an equal number is reported too.
                if (l->monsters <= s->monsters) {
                    add(p, "res/map/map" + itos(map) + ".sce", "a battle level needs more monsters than map " + itos(s->map));
                }
                // Escape levels have nothing to blow up; elsewhere the battle level drops fewer items.
                if (s->destructibles ? l->destructibles >= s->destructibles : l->destructibles > 0) {
                    add(p, "res/map/map" + itos(map) + ".sce", "a battle level needs fewer items (blocks, boxes) than map " + itos(s->map));
                }
            }
        }
    }
    // Story order: a trap kind the player has not met yet arrives on a level that shows a tip.
    std::set<std::string> known;
    for (const auto& [map, l] : byMap) {
        // Battle levels neither introduce kinds nor need tips for them.
        if (isBattle(map)) continue;
        for (const auto& k : l->kinds) {
            // The insert must run first: it records the kind even when the level shows a tip, and
            // it makes each kind count only on the first level that has it.
            if (known.insert(k).second && !showsTip(map)) {
                add(p, "res/map/map" + itos(map) + ".sce", "introduces trap kind " + k + " on a level without a tip");
            }
        }
    }
}

}  // namespace levelcheck

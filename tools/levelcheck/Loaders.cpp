/*
 * Turns the text of each content file into the plain records of Content.h and a list of Problems.
 * Roles and tips are parsed here; the other formats go through the game's or engine's own parsers
 * while a LoaderLog captures their warnings and errors. Values are copied out before the LoaderLog
 * drains the autorelease pool. The log sink is global, so one LoaderLog may be alive at a time. A
 * false return can still leave part of the data in `out`, next to the problems that explain it.
 */
#include "tools/levelcheck/Loaders.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>

#include <rapidjson/document.h>

#include "Util.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/core/Log.h"
#include "engine/resources/TileMapData.h"
#include "game/MapCell.h"
#include "game/MapUtil.h"
#include "game/MonsterProperty.h"

namespace levelcheck {

// Text such as "12px" gives 12 and "abc" gives 0, so a result of 0 does not show that the argument
// is absent; hasArg tells the two apart.
int MapCell::argInt(size_t index) const {
    return index < args.size() ? std::atoi(args[index].value.c_str()) : 0;
}

// The pointer leads into the `animations` vector and goes stale once that vector grows or the cell
// is destroyed. The other find methods here return pointers with the same limit.
const CellAnimation* MapCell::animationById(const std::string& id) const {
    for (const auto& a : animations) {
        if (a.id == id) return &a;
    }
    return nullptr;
}

const MapCell* Catalogue::find(const std::string& name) const {
    for (const auto& c : cells) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

// With a duplicate id the earlier row wins.
const MonsterRow* MonsterTable::find(int id) const {
    for (const auto& r : rows) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

const std::vector<std::string>* LevelList::find(const std::string& mapName) const {
    for (const auto& r : rows) {
        // The emptiness test must come first, since r[0] on an empty row is undefined. The name
        // has to match the first field exactly, case included.
        if (!r.empty() && r[0] == mapName) return &r;
    }
    return nullptr;
}

// Binary mode keeps carriage returns, which parseLevelList looks for. When the file cannot be
// opened, `out` is left untouched; an empty file gives an empty string and true.
bool readFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return !in.bad();
}

std::vector<std::string> splitNonEmpty(const std::string& text, char separator) {
    std::vector<std::string> parts;
    Util::split(text, std::string(1, separator), parts);
    return parts;
}

namespace {

void add(Problems* problems, const std::string& file, const std::string& reason) {
    problems->push_back({file, reason});
}

// Collects what the game's loaders log while one file is read; each warning or
// error becomes a problem of that file. The previous output comes back after.
class LoaderLog {
public:
    explicit LoaderLog(std::string file) : _file(std::move(file)) {
        // Lines are stored here and become problems when report() runs. Levels below Warn are
        // ignored.
        fl::setLogSink([this](fl::LogLevel level, const std::string& line) {
            if (level >= fl::LogLevel::Warn) _lines.push_back({level, line});
        });
    }
    // The game's loaders hand out auto-released records and a tool has no frame
    // loop to release them, so every read ends by draining the pool.
    ~LoaderLog() {
        fl::setLogSink({});
        fl::AutoreleasePool::getInstance().drain();
    }
    // The sink holds `this`, so the object must not be copied: a copy's destructor would switch
    // off the sink that still feeds the original.
    LoaderLog(const LoaderLog&) = delete;
    LoaderLog& operator=(const LoaderLog&) = delete;

    /// Hands the lines over as problems, each without the "file: " the loaders start it with.
    /// False when one of them was an error (the file was refused).
    bool report(Problems* problems) {
        // Capture stops here, so a parser has to finish before report() is called; later log lines
        // do not become problems.
        fl::setLogSink({});
        bool refused = false;
        for (const auto& l : _lines) {
            std::string reason = l.second;
            // "TMX " goes first because the file name is matched at position 0 only. For the file
            // "a.tmx", "TMX a.tmx: bad size" becomes "a.tmx: bad size" and then "bad size"; the 2
            // covers the colon and the space.
            if (reason.rfind("TMX ", 0) == 0) reason.erase(0, 4);
            if (reason.rfind(_file + ": ", 0) == 0) reason.erase(0, _file.size() + 2);
            while (!reason.empty() && (reason.back() == '\n' || reason.back() == ' ')) reason.pop_back();
            add(problems, _file, reason);
            // One error is enough to refuse the file, even when warnings follow it. Warnings alone
            // are reported but do not refuse it.
            refused = refused || l.first == fl::LogLevel::Error;
        }
        // A second call would add nothing and return true.
        _lines.clear();
        return !refused;
    }

private:
    std::string _file;
    std::vector<std::pair<fl::LogLevel, std::string>> _lines;
};

}  // namespace

bool parseCatalogue(const std::string& text, const std::string& file, Catalogue* out, Problems* problems) {
    // Declared before `cells` and so destroyed after it: the pool is drained once the copying is
    // done and the vector is gone.
    LoaderLog log(file);
    MapCellVector cells = MapUtil::parseMapCells(text, file);
    for (const auto& c : cells) {
        MapCell cell;
        cell.name = c->getCellName();
        cell.fileName = c->getFileName();
        cell.groupId = c->getGroupId();
        cell.type = c->getCellType();
        cell.anchorX = c->getAnchorX();
        cell.anchorY = c->getAnchorY();
        for (const auto& a : c->animations()) {
            cell.animations.push_back({a->getID(), a->getWidth(), a->getHeight(), a->getFrameNum(),
                                       a->getFrameTime(), a->getOffsetX(), a->getOffsetY()});
        }
        for (const auto& a : c->args()) cell.args.push_back({a->getType(), a->getValue()});
        out->cells.push_back(cell);
    }
    // Added on top of anything the parser logged about the same text.
    if (text.empty()) add(problems, file, "is empty");
    // report() must stand on the left: with the operands swapped, a catalogue without cells would
    // skip it and lose the logged reasons.
    return log.report(problems) && !cells.empty();
}

bool parseMonsterTable(const std::string& text, const std::string& file, MonsterTable* out,
                       Problems* problems) {
    LoaderLog log(file);
    MonsterPropertyVector rows;
    const bool read = MapUtil::parseMonsterInfos(text, file, &rows);
    // Rows are copied even when `read` is false, so a refused table can still leave rows in `out`.
    for (const auto& m : rows) {
        MonsterRow r;
        r.id = m->getID();
        r.name = m->getMonsterName();
        r.hp = m->getHP();
        r.wudi = m->getWuDi();
        r.attack = m->getPower();
        r.shiye = m->getShiYe();
        r.zhuizong = m->getZhuiZong();
        // The cast drops the fraction: 2.7 becomes 2.
        r.speed = static_cast<int>(m->getSpeed());
        r.skills = m->getSkills();
        r.width = m->getWidth();
        r.height = m->getHeight();
        r.footPos = m->getFootPos();
        r.reward = m->getReward();
        out->rows.push_back(r);
    }
    return log.report(problems) && read;
}

bool parseRoleTable(const std::string& text, const std::string& file, RoleTable* out, Problems* problems) {
    rapidjson::Document doc;
    // Iterative, as the game reads its tables: nesting costs heap, not the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        add(problems, file, "not a JSON object");
        return false;
    }
    // Roles are stored in this order, not in file order, and other members of the object are
    // passed over silently. A missing role is a problem but does not make the function return
    // false.
    for (const char* role : {"vampire", "zombie", "smurf", "viking"}) {
        if (!doc.HasMember(role) || !doc[role].IsObject()) {
            add(problems, file, std::string("role \"") + role + "\" is missing");
            continue;
        }
        const auto& v = doc[role];
        RoleRow r;
        r.name = role;
        // `fields` and `keys` are paired by index, so a new column needs an entry in both at the
        // same place and a higher loop bound.
        int* fields[] = {&r.width, &r.height, &r.speed, &r.footPos};
        const char* keys[] = {"width", "height", "speed", "foot_pos"};
        bool ok = true;
        for (int k = 0; k < 4; ++k) {
            // HasMember guards the lookup, which requires the member to exist. IsInt turns down
            // "12" in quotes and 12.0 alike. The loop goes on after a bad field so that one run
            // reports them all.
            if (!v.HasMember(keys[k]) || !v[keys[k]].IsInt()) {
                add(problems, file,
                    std::string("role \"") + role + "\": \"" + keys[k] + "\" must be an integer");
                ok = false;
            } else {
                *fields[k] = v[keys[k]].GetInt();
            }
        }
        // A role with a bad field is left out whole rather than stored with zeros.
        if (ok) out->roles.push_back(r);
    }
    return true;
}

bool parseLevelList(const std::string& text, const std::string& file, LevelList* out, Problems* problems) {
    LoaderLog log(file);
    // Replaces the rows `out` held, while the other vector loaders append.
    out->rows = MapUtil::parseMapTxt(text);
    for (size_t i = 0; i < out->rows.size(); ++i) {
        const auto& row = out->rows[i];
        // Both emptiness tests protect the back() calls. The finding does not affect the return
        // value, which depends on logged errors.
        if (!row.empty() && !row.back().empty() && row.back().back() == '\r') {
            add(problems, file,
                "line " + std::to_string(i + 1) + " ends in a carriage return (kept in its last field)");
        }
    }
    return log.report(problems);
}

bool parsePlacement(const std::string& text, const std::string& file, PlacementFile* out,
                    Problems* problems) {
    LoaderLog log(file);
    for (const auto& p : MapUtil::parsePlacement(text, file)) out->cells.push_back({p.name, p.x, p.y});
    return log.report(problems);
}

bool parseTileMap(const std::string& text, const std::string& file, TileMap* out, Problems* problems) {
    LoaderLog log(file);
    // The engine's reader, which the game's tile map node is made with; tileset pictures live in "map".
    std::optional<fl::TileMapData> map = fl::parseTileMap(text, "map", file);
    // report() runs first so that its problems are added even when no map came back. An error
    // refuses the file even if a map did.
    const bool read = log.report(problems) && map;
    if (!read) return false;
    out->width = map->width;
    out->height = map->height;
    out->tileWidth = map->tileWidth;
    out->tileHeight = map->tileHeight;
    if (map->tilesets.empty()) {
        add(problems, file, "no <tileset>");
        return false;
    }
    // Later tilesets are not looked at; ids and picture size come from the first one.
    const fl::TilesetData& tileset = map->tilesets.front();
    out->firstGid = static_cast<int>(tileset.firstGid);
    out->tileCount = static_cast<int>(tileset.tileCount);
    out->imageSource = tileset.imageSource;
    out->imageWidth = tileset.imageWidth;
    out->imageHeight = tileset.imageHeight;
    if (map->layers.empty()) {
        add(problems, file, "no tile <layer>");
        return false;
    }
    // The ids are appended, so `out` should start out empty.
    for (const fl::TileCell& cell : map->layers.front().cells)
        out->gids.push_back(static_cast<int>(cell.gid));
    return true;
}

bool parseTips(const std::string& text, const std::string& file, TipTable* out, Problems* problems) {
    int line = 0;
    for (const auto& row : splitNonEmpty(text, '\n')) {
        ++line;
        // The split is at the first tab; later tabs stay in the tip text.
        size_t tab = row.find('\t');
        if (tab == std::string::npos) {
            add(problems, file, "line " + std::to_string(line) + ": no tab between map number and text");
            continue;
        }
        int map = std::atoi(row.substr(0, tab).c_str());
        // The later tip replaces the earlier one, so three lines for map 5 give two problems and
        // keep the third text.
        if (out->count(map)) add(problems, file, "map " + std::to_string(map) + " has two tips");
        (*out)[map] = row.substr(tab + 1);
    }
    // Bad lines are skipped and reported, so the result is true for any text; callers learn of
    // trouble from `problems`.
    return true;
}

}  // namespace levelcheck

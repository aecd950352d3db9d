// The map builder's data side: the catalogue, monster table and level list
// loaders, level file names, map size and the shared lists.

#include "game/MapUtil.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>

#include "Util.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TileMapData.h"
#include "game/GameConfig.h"
#include "game/MapCell.h"
#include "game/MonsterProperty.h"
#include "game/objects/MapObject.h"

namespace {

constexpr const char* kCatalogueFile = "res/scenetex.cfg";
// Despite its extension this file is read as JSON text by parseMonsterInfos.
constexpr const char* kMonsterFile = "res/monsters.bin";
constexpr const char* kMapTxtFile = "res/map.txt";
// The shipped files are a few hundred kilobytes; anything far larger is not ours.
constexpr size_t kMaxDataFileBytes = 16u * 1024u * 1024u;

// A text attribute; a required one that is missing reads as "" with a log line.
std::string textAttribute(const tinyxml2::XMLElement* e, const char* name, bool required,
                          const std::string& source, const char* what, size_t index) {
    // Attribute gives null when the name is absent, and a std::string must not be built from null,
    // so the value is tested first. An attribute that is present but empty counts as present and
    // logs nothing.
    const char* v = e->Attribute(name);
    if (v) return v;
    if (required) fl::logWarn("%s: %s %zu has no \"%s\"; read as empty", source.c_str(), what, index, name);
    return std::string();
}

int intAttribute(const tinyxml2::XMLElement* e, const char* name, const std::string& source, const char* what,
                 size_t index) {
    int value = 0;
    // Absent and malformed are kept apart: a missing Width leaves the initial 0 without a log
    // line, while Width="abc" is logged and then read as 0.
    if (e->QueryIntAttribute(name, &value) == tinyxml2::XML_WRONG_ATTRIBUTE_TYPE) {
        fl::logWarn("%s: %s %zu: \"%s\" is not an integer; read as 0", source.c_str(), what, index, name);
        value = 0;
    }
    return value;
}

float floatAttribute(const tinyxml2::XMLElement* e, const char* name, const std::string& source,
                     const char* what, size_t index) {
    float value = 0;
    // Follows the same rule as intAttribute: a missing attribute is a silent 0, and text that is
    // no number is a logged 0.
    if (e->QueryFloatAttribute(name, &value) == tinyxml2::XML_WRONG_ATTRIBUTE_TYPE) {
        fl::logWarn("%s: %s %zu: \"%s\" is not a number; read as 0", source.c_str(), what, index, name);
        value = 0;
    }
    return value;
}

CellAnimationList readAnimations(const tinyxml2::XMLElement* list, const std::string& source, size_t entry) {
    CellAnimationList animations;
    // The name is asked of the first element alone. NextSiblingElement is called without one, so
    // whatever element follows the first Animation is read as an animation too.
    for (const auto* a = list->FirstChildElement("Animation"); a; a = a->NextSiblingElement()) {
        CellAnimation* animation =
            CellAnimation::create(textAttribute(a, "ID", true, source, "animation of entry", entry),
                                  intAttribute(a, "Width", source, "animation of entry", entry),
                                  intAttribute(a, "Height", source, "animation of entry", entry),
                                  intAttribute(a, "FrameNum", source, "animation of entry", entry),
                                  floatAttribute(a, "FrameTime", source, "animation of entry", entry),
                                  floatAttribute(a, "OffsetX", source, "animation of entry", entry),
                                  floatAttribute(a, "OffsetY", source, "animation of entry", entry));
        // The handle in the list holds a reference to the autoreleased record, which keeps it
        // alive after the pool lets go.
        animations.emplace_back(animation);
    }
    return animations;
}

CellArgList readArgs(const tinyxml2::XMLElement* list, const std::string& source, size_t entry) {
    CellArgList args;
    for (const auto* a = list->FirstChildElement("Arg"); a; a = a->NextSiblingElement()) {
        // A missing Type is logged, but a missing DefaultValue is allowed and quietly reads as an
        // empty string.
        args.emplace_back(
            CellArg::create(textAttribute(a, "Type", true, source, "argument of entry", entry),
                            textAttribute(a, "DefaultValue", false, source, "argument of entry", entry)));
    }
    return args;
}

// The integer members of a monster row, all required.
struct IntField {
    // Ties a JSON member to the setter that receives it, so that checking a row and filling the
    // record walk the same table and cannot disagree about the members.
    const char* key;
    void (MonsterProperty::*set)(int);
};

}  // namespace

// --- singleton --------------------------------------------------------------------

MapUtil::MapUtil() = default;
MapUtil::~MapUtil() = default;

namespace {
// The builder once made, for the list helpers that keep its indexes in step.
MapUtil* g_made = nullptr;
}  // namespace

MapUtil* MapUtil::getInstance() {
    // g_made is set inside the static's initializer, so both pointers get their value together and
    // once. Until then g_made is null and the list helpers leave the flame index alone.
    static MapUtil* instance = g_made = new MapUtil();
    // Once per dispose cycle: a missing catalogue is read (and logged) once,
    // not again on every call while the level runs.
    if (instance->_mapCells.empty() && !instance->_dataRead) instance->__loadData();
    return instance;
}

void MapUtil::__loadData() {
    // Set before the loaders run, so a getInstance call made during loading, while the catalogue
    // is still empty, does not start a second load.
    _dataRead = true;
    initMapCells();
    getMonsterInfos();
    readMapTxt();
}

void MapUtil::dispose() {
    // Emptied through locals: objects released here may leave lists of their
    // own from their destructors or exit hooks, and must find them consistent.
    MapObjectVector monsters, flames, bombs, conveyors, bossBombs, obstacles, borders;
    monsters.swap(_monsters);
    flames.swap(_flames);
    bombs.swap(_bombs);
    conveyors.swap(_conveyors);
    bossBombs.swap(_bossBombs);
    obstacles.swap(_obstacles);
    borders.swap(_borders);
    // Marks the obstacle index as out of date. Its slots are plain pointers to objects that may be
    // released here, so getObstacleAt must rebuild before it reads one.
    ++_listGeneration;
    MapCellVector cells;
    cells.swap(_mapCells);
    MonsterPropertyVector properties;
    properties.swap(_monsterProperties);
    _mapTxt.clear();
    // The flame index also holds plain pointers, so it is emptied along with its list.
    _flameIndex.clear();
    // With the catalogue empty and this flag down, the next getInstance reads the data files
    // again.
    _dataRead = false;
}

// --- catalogue ----------------------------------------------------------------------

void MapUtil::initMapCells() {
    std::string text = fl::FileUtils::getInstance()->getStringFromFile(kCatalogueFile, kMaxDataFileBytes);
    MapCellVector cells = parseMapCells(text, kCatalogueFile);
    if (cells.empty()) fl::logError("%s: no cell entry read; the level builds no objects", kCatalogueFile);
    // Appends instead of replacing. getInstance starts a load only while the list is empty, so
    // entries are not doubled on that path.
    _mapCells.insert(_mapCells.end(), cells.begin(), cells.end());
}

MapCellVector MapUtil::parseMapCells(const std::string& xml, const std::string& source) {
    MapCellVector cells;
    // Returns without a message of its own; initMapCells reports an empty result for the catalogue
    // file.
    if (xml.empty()) return cells;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        fl::logError("%s: not well-formed XML (%s)", source.c_str(), doc.ErrorStr());
        return cells;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (!root) {
        fl::logError("%s: no root element", source.c_str());
        return cells;
    }
    // The first MapCellSprite starts the entries; every later sibling is an entry, whatever its name.
    size_t index = 0;
    for (const auto* e = root->FirstChildElement("MapCellSprite"); e; e = e->NextSiblingElement()) {
        // Raised before use, so log lines count entries from 1.
        ++index;
        MapCell* cell = MapCell::create(textAttribute(e, "Name", true, source, "entry", index),
                                        textAttribute(e, "FileName", true, source, "entry", index),
                                        textAttribute(e, "GroupID", true, source, "entry", index),
                                        intAttribute(e, "Type", source, "entry", index),
                                        floatAttribute(e, "AnchorX", source, "entry", index),
                                        floatAttribute(e, "AnchorY", source, "entry", index));
        const auto* animations = e->FirstChildElement("Animations");
        const auto* args = e->FirstChildElement("Args");
        if (!animations)
            fl::logWarn("%s: entry %zu (%s) has no <Animations>", source.c_str(), index,
                        cell->getCellName().c_str());
        if (!args)
            fl::logWarn("%s: entry %zu (%s) has no <Args>", source.c_str(), index,
                        cell->getCellName().c_str());
        // An entry without the element was logged above but is still kept, with an empty list in
        // its place.
        cell->setArgs(args ? readArgs(args, source, index) : CellArgList());
        cell->setAnimations(animations ? readAnimations(animations, source, index) : CellAnimationList());
        cells.emplace_back(cell);
    }
    // Reached only when the XML itself was readable, so this message tells a wrong document apart
    // from a broken one.
    if (index == 0) fl::logError("%s: no <MapCellSprite> entry", source.c_str());
    return cells;
}

MapCell* MapUtil::getMapCellByName(const std::string& name) const {
    // A walk in file order: of two entries with the same name the first one wins, and an unknown
    // name gives null.
    for (const auto& cell : _mapCells) {
        if (cell->getCellName() == name) return cell.get();
    }
    return nullptr;
}

// --- monster table ------------------------------------------------------------------

void MapUtil::getMonsterInfos() {
    std::string text = fl::FileUtils::getInstance()->getStringFromFile(kMonsterFile, kMaxDataFileBytes);
    // A false result comes before the first row is read, so a failed parse has added nothing to
    // the table.
    if (!parseMonsterInfos(text, kMonsterFile, &_monsterProperties)) {
        fl::logError("%s: monster table not read; monsters of this level find no properties", kMonsterFile);
    }
}

bool MapUtil::parseMonsterInfos(const std::string& json, const std::string& source,
                                MonsterPropertyVector* out) {
    rapidjson::Document doc;
    doc.Parse(json.data(), json.size());
    if (doc.HasParseError()) {
        fl::logError("%s: not valid JSON: %s at byte %zu", source.c_str(),
                     rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        return false;
    }
    // The order matters: RapidJSON expects an object for HasMember and an existing member for the
    // subscript, so each test protects the one after it.
    if (!doc.IsObject() || !doc.HasMember("monsters") || !doc["monsters"].IsArray()) {
        fl::logError("%s: no \"monsters\" array", source.c_str());
        return false;
    }
    static const IntField kInts[] = {
        {"id", &MonsterProperty::setID},
        {"hp", &MonsterProperty::setHP},
        {"wudi", &MonsterProperty::setWuDi},
        {"attack", &MonsterProperty::setPower},
        {"shiye", &MonsterProperty::setShiYe},
        {"zhuizong", &MonsterProperty::setZhuiZong},
        {"width", &MonsterProperty::setWidth},
        {"height", &MonsterProperty::setHeight},
        {"foot_pos", &MonsterProperty::setFootPos},
        {"reward", &MonsterProperty::setReward},
    };
    const rapidjson::Value& list = doc["monsters"];
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const rapidjson::Value& m = list[i];
        // A row with a member missing or of the wrong kind is skipped whole:
        // half a monster is worse than none (its lookup then fails, logged).
        const char* bad = nullptr;
        if (!m.IsObject()) {
            bad = "(the row itself)";
        } else {
            for (const IntField& f : kInts) {
                // A later failure overwrites an earlier one, so the log names the last bad member:
                // a row lacking both "hp" and "name" is reported for "name".
                if (!m.HasMember(f.key) || !m[f.key].IsInt()) bad = f.key;
            }
            if (!m.HasMember("speed") || !m["speed"].IsInt()) bad = "speed";
            if (!m.HasMember("name") || !m["name"].IsString()) bad = "name";
            if (!m.HasMember("skills") || !m["skills"].IsString()) bad = "skills";
        }
        if (bad) {
            fl::logWarn("%s: monsters[%u] skipped: \"%s\" is missing or of the wrong type", source.c_str(), i,
                        bad);
            continue;
        }
        MonsterProperty* p = MonsterProperty::create();
        // Calls each setter through its member pointer. GetInt needs an integer value, which the
        // checks above have established for the whole table.
        for (const IntField& f : kInts) (p->*f.set)(m[f.key].GetInt());
        p->setMonsterName(m["name"].GetString());
        p->setSkills(m["skills"].GetString());
        // The file must give a JSON integer although the property is a float: 60 becomes 60.0f,
        // while 2.5 fails the IsInt check and drops the row.
        p->setSpeed(static_cast<float>(m["speed"].GetInt()));
        out->emplace_back(p);
    }
    // True speaks for the form of the document, not its rows: an empty array, or one whose rows
    // were all skipped, also ends here.
    return true;
}

MonsterProperty* MapUtil::getMonsterProperyById(int id) const {
    // As with cells, the first row wins when an id occurs twice; null means that no loaded row has
    // the id.
    for (const auto& p : _monsterProperties) {
        if (p->getID() == id) return p.get();
    }
    return nullptr;
}

// --- level list ---------------------------------------------------------------------

void MapUtil::readMapTxt() {
    std::string text = fl::FileUtils::getInstance()->getStringFromFile(kMapTxtFile, kMaxDataFileBytes);
    if (text.empty()) fl::logWarn("%s: no level list; no level has a clear score", kMapTxtFile);
    std::vector<MapTxtRow> rows = parseMapTxt(text);
    // The parsed rows are temporary, so their strings are moved into the table, not copied.
    for (auto& row : rows) _mapTxt.push_back(std::move(row));
}

std::vector<MapTxtRow> MapUtil::parseMapTxt(const std::string& text) {
    std::vector<MapTxtRow> rows;
    size_t start = 0;
    // A final newline ends the last line; it does not start an empty one.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline. For "a\nbc" the first pass takes "a" and sets start to
        // 2; the second finds no newline, takes end = 4, reads "bc", and start = 5 ends the loop.
        if (end == std::string::npos) end = text.size();
        MapTxtRow row;
        Util::split(text.substr(start, end - start), "\t", row);
        rows.push_back(std::move(row));
        start = end + 1;
    }
    return rows;
}

const MapTxtRow* MapUtil::getMapTxtRow(const std::string& mapName) const {
    for (const auto& row : _mapTxt) {
        // The empty test must come first, since row[0] does not exist in an empty row. The
        // returned pointer refers into _mapTxt, so it must not be kept across dispose or a reload.
        if (!row.empty() && row[0] == mapName) return &row;
    }
    return nullptr;
}

// --- level names --------------------------------------------------------------------

int MapUtil::getSceneBase(const std::string& sceneName) {
    // The bases lie at least 100 apart, so levels 1 to 99 of one scene cannot share a number with
    // another scene.
    static const struct {
        const char* name;
        int base;
    } kBases[] = {{"cl", 1100},        {"md", 1200},        {"bc", 1300},
                  {"cl_battle", 2100}, {"md_battle", 2200}, {"bc_battle", 2300}};
    for (const auto& b : kBases) {
        if (sceneName == b.name) return b.base;
    }
    // An unknown scene name falls back to the base of "cl".
    return 1100;
}

std::string MapUtil::getMapName() const {
    GameConfig* config = GameConfig::getInstance();
    // The base and the level are added as numbers, not joined as text: "bc_battle" with level 4
    // gives 2300 + 4, so "2304".
    return std::to_string(getSceneBase(config->getSelectSceneName()) + config->getSelectLevel());
}

std::string MapUtil::getTmxMapName() const {
    // With the name "2304" this is "map/map2304.tmx"; the .sce path of the same level differs in
    // its "res/" prefix and its ending.
    return "map/map" + getMapName() + ".tmx";
}

std::string MapUtil::getSceMapName() const {
    return "res/map/map" + getMapName() + ".sce";
}

std::string MapUtil::getBaseTileFullName() const {
    // The first two letters drop a "_battle" ending: both "bc" and "bc_battle" give
    // "map/bcmap_base-hd.png".
    return "map/" + GameConfig::getInstance()->getSelectSceneName().substr(0, 2) + "map_base-hd.png";
}

// --- map size -----------------------------------------------------------------------

void MapUtil::initMapSize() {
    std::string name = getTmxMapName();
    std::optional<fl::TileMapData> map = fl::loadTileMapFile(name);
    if (!map) {
        // A size from an earlier level would build this one on the wrong grid.
        fl::logError("%s: tile map not read; the map has no size", name.c_str());
        setMapSize(fl::Size(0, 0));
        return;
    }
    // The size is counted in tiles; getMapSizeInPixle derives the pixel size from it.
    setMapSize(fl::Size(static_cast<float>(map->width), static_cast<float>(map->height)));
}

fl::Size MapUtil::getMapSizeInPixle() {
    // Computed anew on each call. The stored pixel width and height are refreshed as a side
    // effect, so after a change of map size they lag until this is called.
    fl::Size tiles = getMapSize();
    setMapWidthInPixle(tiles.width * kTileSize);
    setMapHeightInPixle(tiles.height * kTileSize);
    return fl::Size(getMapWidthInPixle(), getMapHeightInPixle());
}

// --- shared lists -------------------------------------------------------------------

uint64_t MapUtil::_listGeneration = 0;

void MapUtil::addToList(MapObjectVector& list, MapObject* object) {
    if (!object) return;
    list.emplace_back(object);
    ++_listGeneration;
    // The new flame is added to the index only if the index matched the list before this push:
    // with 5 flames listed now it must hold 4. Otherwise it is left as it is, and getFlameIndex
    // rebuilds it when the counts differ.
    if (g_made && &list == &g_made->_flames && g_made->_flameIndex.size() + 1 == list.size())
        g_made->_flameIndex.add(object);
}

bool MapUtil::removeFromList(MapObjectVector& list, MapObject* object) {
    if (!object) return false;
    auto it = std::remove_if(list.begin(), list.end(),
                             [object](const fl::RefPtr<MapObject>& o) { return o.get() == object; });
    // Must be worked out before the erase, which invalidates the iterator.
    bool found = it != list.end();
    list.erase(it, list.end());
    if (found) ++_listGeneration;
    if (found && g_made && &list == &g_made->_flames) g_made->_flameIndex.remove(object);
    return found;
}

const CellIndex& MapUtil::getFlameIndex() {
    const int cols = static_cast<int>(_mapSize.width);
    const int rows = static_cast<int>(_mapSize.height);
    // Counts and grid are compared, not contents. This catches a list that was filled or emptied
    // without the helpers, as dispose does, and a map whose size has changed since the index was
    // built.
    if (_flameIndex.size() != _flames.size() || _flameIndex.cols() != cols || _flameIndex.rows() != rows)
        _flameIndex.rebuild(_flames, cols, rows);
    return _flameIndex;
}

void MapUtil::__rebuildObstacleIndex() {
    const int w = static_cast<int>(_mapSize.width);
    const int h = static_cast<int>(_mapSize.height);
    // assign also clears the pointers of the previous build. A map without a size gets no slots,
    // and the loop below then skips each object.
    _obstacleIndex.assign(w > 0 && h > 0 ? static_cast<size_t>(w) * static_cast<size_t>(h) : 0, nullptr);
    // Walked in list order, keeping the first object of each cell.
    for (const fl::RefPtr<MapObject>& object : _obstacles) {
        const int c = object->getCol();
        const int r = object->getRow();
        // Objects off the map have no slot; getObstacleAt answers for such cells from the list.
        if (c < 0 || r < 0 || c >= w || r >= h) continue;
        MapObject*& slot =
            _obstacleIndex[static_cast<size_t>(r) * static_cast<size_t>(w) + static_cast<size_t>(c)];
        // The first object in list order keeps the cell, and later ones on the same cell do not
        // replace it.
        if (!slot) slot = object.get();
    }
    // These three stamps record what the index was built from; getObstacleAt compares them with
    // the present state.
    _indexGeneration = _listGeneration;
    _indexedCount = _obstacles.size();
    _indexedSize = _mapSize;
}

MapObject* MapUtil::getObstacleAt(const fl::Vec2& cell) {
    const int w = static_cast<int>(_mapSize.width);
    // The range tests run before the casts, so the casts see only values inside the map. A cell
    // such as (3.5, 2) fails because 3.5 is not equal to 3, and goes to the list.
    const bool inMap = cell.x >= 0 && cell.y >= 0 && cell.x < _mapSize.width && cell.y < _mapSize.height &&
                       cell.x == static_cast<float>(static_cast<int>(cell.x)) &&
                       cell.y == static_cast<float>(static_cast<int>(cell.y));
    // Cells off the map (or between cells) are rare questions: the list answers them.
    if (!inMap) return getMapObjectFromMapObjectVector(_obstacles, cell);
    // The generation notices one object being exchanged for another, which leaves the count the
    // same; the count notices a change of length made without the helpers.
    if (_indexGeneration != _listGeneration || _indexedCount != _obstacles.size() ||
        _indexedSize.width != _mapSize.width || _indexedSize.height != _mapSize.height) {
        __rebuildObstacleIndex();
    }
    // Uses the same row-by-row layout as the rebuild: on a map 15 wide, cell (3, 2) is slot 2 * 15
    // + 3 = 33. Null means that no obstacle was indexed there.
    return _obstacleIndex[static_cast<size_t>(cell.y) * static_cast<size_t>(w) + static_cast<size_t>(cell.x)];
}

bool MapUtil::listContains(const MapObjectVector& list, const MapObject* object) {
    // Compares addresses and does not look into the object, so the pointer is not dereferenced
    // here.
    return std::any_of(list.begin(), list.end(),
                       [object](const fl::RefPtr<MapObject>& o) { return o.get() == object; });
}

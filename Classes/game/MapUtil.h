#pragma once
// The map builder: a singleton holding the level's data (cell catalogue,
// monster table, level list, map size) and, while a level runs, the shared
// lists through which map objects find each other.
//
// Lifetimes: every list retains its elements. `dispose` empties them all; the
// next `getInstance` reads the catalogue, the monster table and the level list
// again. Map objects hold plain pointers to catalogue entries and monster rows,
// so nothing may use those pointers after `dispose`.
//
// The shared object lists hold map objects of the kinds their names say
// (monsters, flames, bombs, ...), typed as the common base class MapObject so
// that one lookup (`getMapObjectFromMapObjectVector`) serves them all; code
// that knows the kind casts with static_cast. Walk a snapshot (a copy of the
// vector) whenever the walk may add or remove objects.
//
// Loaders (MapUtil.cpp) and map building (MapUtilBuild.cpp) share this class.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "game/CellIndex.h"

namespace fl {
class Node;
}
class MapCell;
class MapObject;
class MonsterProperty;

using MapCellVector = std::vector<fl::RefPtr<MapCell>>;
using MonsterPropertyVector = std::vector<fl::RefPtr<MonsterProperty>>;
using MapObjectVector = std::vector<fl::RefPtr<MapObject>>;
/// One line of the level list: its non-empty tab-separated fields.
using MapTxtRow = std::vector<std::string>;

class MapUtil {
public:
    /// One cell of the grid, in points.
    static constexpr float kTileSize = 80.0f;

    /// The builder. Whenever its catalogue is empty and has not been read since
    /// the last `dispose`, it runs initMapCells, getMonsterInfos and readMapTxt.
    static MapUtil* getInstance();

    // --- data files ---------------------------------------------------------------

    /// Appends one MapCell per entry of "res/scenetex.cfg" to the catalogue, in document order.
    void initMapCells();
    /// Appends the rows of "res/monsters.bin" to the monster-property list; a
    /// file that does not parse leaves the list as it was.
    void getMonsterInfos();
    /// Reads "res/map.txt" into the level list, one row per line.
    void readMapTxt();
    /// Empties every list: catalogue, monster table, level list and the shared object lists.
    void dispose();

    /// Parsers behind the loaders, from text; each logs what it refuses with
    /// `source` (a file name) in the line and keeps what it can read.
    [[nodiscard]] static MapCellVector parseMapCells(const std::string& xml, const std::string& source);
    /// False (list untouched) when the text is not a JSON object with a "monsters" array.
    [[nodiscard]] static bool parseMonsterInfos(const std::string& json, const std::string& source,
                                                MonsterPropertyVector* out);
    [[nodiscard]] static std::vector<MapTxtRow> parseMapTxt(const std::string& text);

    /// The first catalogue entry named exactly `name`, or null.
    MapCell* getMapCellByName(const std::string& name) const;
    /// The first monster row whose ID is `id`, or null.
    MonsterProperty* getMonsterProperyById(int id) const;
    /// The first level-list row whose field 0 is `mapName`, or null (the
    /// pointer lives until the next dispose or readMapTxt).
    const MapTxtRow* getMapTxtRow(const std::string& mapName) const;

    const MapCellVector& getMapCells() const { return _mapCells; }
    const MonsterPropertyVector& getMonsterProperties() const { return _monsterProperties; }
    const std::vector<MapTxtRow>& getMapTxt() const { return _mapTxt; }

    // --- level names --------------------------------------------------------------

    /// Map number of the selected scene and level, in decimal ("1207" for md, level 7).
    std::string getMapName() const;
    /// "map/map%s.tmx" with the map number.
    std::string getTmxMapName() const;
    /// "res/map/map%s.sce" with the map number.
    std::string getSceMapName() const;
    /// "map/%smap_base-hd.png" with the first two letters of the selected scene name.
    std::string getBaseTileFullName() const;
    /// Map number base of a scene name: 1100 "cl", 1200 "md", 1300 "bc", 2100-2300
    /// for their battle versions, 1100 for anything else.
    static int getSceneBase(const std::string& sceneName);

    // --- map size -----------------------------------------------------------------

    /// Reads the size in tiles from the level's tile map; (0, 0) with a log line when it cannot be read.
    void initMapSize();
    /// (tiles wide x 80, tiles high x 80); also stores both numbers.
    fl::Size getMapSizeInPixle();

    virtual float getMapWidthInPixle() const { return _mapWidthInPixle; }
    virtual void setMapWidthInPixle(float w) { _mapWidthInPixle = w; }
    virtual float getMapHeightInPixle() const { return _mapHeightInPixle; }
    virtual void setMapHeightInPixle(float h) { _mapHeightInPixle = h; }
    /// In tiles.
    virtual fl::Size getMapSize() const { return _mapSize; }
    virtual void setMapSize(fl::Size size) { _mapSize = size; }

    // --- shared object lists ------------------------------------------------------

    /// Monsters on the map (each adds itself when it enters, removes itself when it dies).
    MapObjectVector& getMonsters() { return _monsters; }
    /// Explosion flames (BombFire) on the map.
    MapObjectVector& getFlames() { return _flames; }
    /// Bombs waiting or exploding, the boss's bombs too.
    MapObjectVector& getBombs() { return _bombs; }
    /// Conveyor cells (LvDai).
    MapObjectVector& getConveyors() { return _conveyors; }
    /// The boss's bombs (MonsterBomb) on the map.
    MapObjectVector& getBossBombs() { return _bossBombs; }
    /// Everything that stops walkers, boxes, rolling objects and flames.
    MapObjectVector& getObstacles() { return _obstacles; }
    /// The pieces of the map's frame (MapBorder).
    MapObjectVector& getBorders() { return _borders; }

    /// Appends `object` (retained); null is ignored.
    static void addToList(MapObjectVector& list, MapObject* object);
    /// Erases every occurrence of `object`; true when there was one.
    static bool removeFromList(MapObjectVector& list, MapObject* object);
    static bool listContains(const MapObjectVector& list, const MapObject* object);

    /// The first obstacle, in list order, standing on `cell`, or null: the answer of
    /// getMapObjectFromMapObjectVector(getObstacles(), cell), read from a per-cell index
    /// so that the cost does not grow with the list. The index follows every change
    /// made through addToList / removeFromList / dispose; an obstacle that changes cell
    /// while listed calls obstacleMoved.
    MapObject* getObstacleAt(const fl::Vec2& cell);
    /// Marks the per-cell index stale (an obstacle changed its column or row).
    void obstacleMoved() { ++_listGeneration; }

    /// The flames by cell, in flame-list order. Kept in step by addToList and
    /// removeFromList; rebuilt from the list when its size says it was changed
    /// some other way, or when the map size changed.
    const CellIndex& getFlameIndex();

    // ==== map building (MapUtilBuild.cpp) =========================================
    // Owned by the map-building side; declarations below may change with it.

    /// The factory: a map object of the class the entry's cell type selects, or null.
    MapObject* getMapObject(const std::string& name);
    /// False for a cell type the factory's table lists whose class is not written yet
    /// (it builds as plain blocking scenery); true for every other type.
    static bool hasClassForType(int type);
    /// The checkered base ground.
    fl::Node* getBaseTileLayer();
    /// The level's tile map, adjusted to 80-point tiles.
    fl::Node* getTmxTileLayer();
    /// The frame of border pieces around the map.
    fl::Node* addTileMapBorder();
    /// Every object of the placement file.
    fl::Node* getCommonTileLayer();
    /// True for the outermost ring of cells.
    bool isBorder(const fl::Vec2& cell) const;
    /// The first object of `list` whose column and row equal the cell, or null.
    MapObject* getMapObjectFromMapObjectVector(const MapObjectVector& list, const fl::Vec2& cell) const;

    /// One object of a placement file: a catalogue cell name and its column (X) and row (Y).
    struct Placement {
        std::string name;
        int x = 0;
        int y = 0;
    };
    /// The objects of a placement file ("res/map/map%s.sce") in document order: the root's
    /// first <Cell>, then every following sibling. Absent numbers read as 0; what is
    /// malformed is logged with `source`. Empty when the text is not XML.
    [[nodiscard]] static std::vector<Placement> parsePlacement(const std::string& xml,
                                                               const std::string& source);
    /// The tile map text with 80-point tiles: the map's and first tileset's tile size
    /// set to 80, the tileset image's size doubled and "-hd" put before its extension.
    /// Empty (logged with `source`) when the text is not XML with a root element.
    [[nodiscard]] static std::string rewriteTmxForHd(const std::string& xml, const std::string& source);

    // ==== end of map building =====================================================

private:
    MapUtil();
    virtual ~MapUtil();
    MapUtil(const MapUtil&) = delete;
    MapUtil& operator=(const MapUtil&) = delete;

    void __loadData();

    MapCellVector _mapCells;
    MonsterPropertyVector _monsterProperties;
    MapObjectVector _monsters;
    MapObjectVector _flames;
    MapObjectVector _bombs;
    MapObjectVector _conveyors;
    MapObjectVector _bossBombs;
    MapObjectVector _obstacles;
    MapObjectVector _borders;
    std::vector<MapTxtRow> _mapTxt;
    CellIndex _flameIndex;
    float _mapWidthInPixle = 0;
    float _mapHeightInPixle = 0;
    fl::Size _mapSize;
    bool _dataRead = false;

    // Per-cell index of the obstacle list (cells of the map only), rebuilt when
    // a list changed since it was built.
    void __rebuildObstacleIndex();
    static uint64_t _listGeneration;
    uint64_t _indexGeneration = ~uint64_t(0);
    size_t _indexedCount = 0;
    fl::Size _indexedSize;
    std::vector<MapObject*> _obstacleIndex;
};

// Map building: the factory from catalogue entries to map objects, the four
// layers of a level (base ground, decorative tile map, border, objects) and
// the lookups by grid cell.

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TileMap.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "game/GameConfig.h"
#include "game/MapCell.h"
#include "game/MapUtil.h"
#include "game/objects/BigBuilding.h"
#include "game/objects/CommonTile.h"
#include "game/objects/DiCi.h"
#include "game/objects/DiDong.h"
#include "game/objects/EmptyObject.h"
#include "game/objects/FireWall.h"
#include "game/objects/GroundTile.h"
#include "game/objects/GuiHuo.h"
#include "game/objects/LvDai.h"
#include "game/objects/ManEater.h"
#include "game/objects/MapBorder.h"
#include "game/objects/MapObject.h"
#include "game/objects/Monster.h"
#include "game/objects/MonsterHome.h"
#include "game/objects/Player.h"
#include "game/objects/ShuShou.h"
#include "game/objects/SnowBallMan.h"
#include "game/objects/SnowBallOrWorm.h"
#include "game/objects/TransferDoor.h"
#include "game/objects/WoodBox.h"

namespace {

using Maker = MapObject* (*)(MapCell*);

// Wraps each class's own static create in one function signature, so a single table can hold
// makers for all the classes. T must derive from MapObject and offer create(MapCell*).
template <class T>
MapObject* make(MapCell* cell) {
    return T::create(cell);
}

// Which list the factory puts a new object in.
enum class Joins { None, Obstacles, Conveyors };

// One row of the factory's table: the cell type it answers to, how to build the object, and the
// shared list the object joins. getMapObject reads it through classOfType.
struct TypeClass {
    int type;
    Maker maker;  // null: the class is not written yet, and the type builds as any other does
    Joins joins;
};

// The class of every cell type. A type whose class is still missing builds as
// the last row says (scenery that blocks); writing the class means filling in
// its maker here.
const TypeClass kTypeClasses[] = {
    {4, make<GuiHuo>, Joins::None},
    {5, make<CommonTile>, Joins::Obstacles},
    {7, make<ManEater>, Joins::Obstacles},
    {8, make<LvDai>, Joins::Conveyors},
    {9, make<WoodBox>, Joins::Obstacles},
    {11, make<MonsterHome>, Joins::Obstacles},
    {12, make<GroundTile>, Joins::None},
    {15, make<SnowBallMan>, Joins::Obstacles},
    {16, make<FireWall>, Joins::None},
    {36, make<TransferDoor>, Joins::None},
    {38, make<ShuShou>, Joins::None},
    {40, make<DiCi>, Joins::None},
    {42, make<SnowBallOrWorm>, Joins::None},
    {44, make<DiDong>, Joins::Obstacles},
    {51, make<BigBuilding>, Joins::None},
    {55, make<SnowBallMan>, Joins::Obstacles},
    {59, make<SnowBallMan>, Joins::Obstacles},
    {88, make<Player>, Joins::None},
    {100, make<Monster>, Joins::None},
};
// The 0 here is not compared with any cell type, because classOfType returns this row only after
// its search has failed. It builds the same class as type 12, but the object joins the obstacles.
const TypeClass kAnyOtherType = {0, make<GroundTile>, Joins::Obstacles};

// Returns the first row that matches. A row without a maker is swapped for the fallback, so the
// caller can call maker without a null check. The reference points to a constant table and stays
// valid.
const TypeClass& classOfType(int type) {
    for (const TypeClass& row : kTypeClasses) {
        if (row.type == type) return row.maker ? row : kAnyOtherType;
    }
    return kAnyOtherType;
}

// These three numbers pick the special cases in getCommonTileLayer and have to agree with the rows
// for the same types in kTypeClasses.
constexpr int kTypeDropped = 4;
constexpr int kTypeBuilding = 51;
constexpr int kTypeFireWall = 16;
// Every cell of a building's footprint is blocked by one of these.
constexpr const char* kBlockerFrame = "cl_shui13.png";
// Border pieces are three cells long.
constexpr int kBorderPieceCells = 3;

std::string sceneLetters() {
    return GameConfig::getInstance()->getSelectSceneName().substr(0, 2);
}

// A building's footprint columns are written as two digits, "first,last".
int digitAt(const std::string& text, size_t index) {
    // Reads one character only, so "1,3" gives 1 at index 0 and 3 at index 2. An index past the
    // end, or a character that is not a digit, gives 0.
    return index < text.size() ? std::atoi(text.substr(index, 1).c_str()) : 0;
}

int intAttribute(const tinyxml2::XMLElement* e, const char* name, const std::string& source) {
    int value = 0;
    // The query leaves value alone when it fails, so both a missing and a malformed attribute come
    // back as 0. Only the malformed one is logged.
    if (e->QueryIntAttribute(name, &value) == tinyxml2::XML_WRONG_ATTRIBUTE_TYPE) {
        fl::logWarn("%s: <%s %s=\"%s\"> is not a whole number; read as 0", source.c_str(), e->Name(), name,
                    e->Attribute(name));
    }
    return value;
}

}  // namespace

bool MapUtil::hasClassForType(int type) {
    // Repeats the search of classOfType but looks at the maker itself, since classOfType hides a
    // missing maker behind the fallback row.
    for (const TypeClass& row : kTypeClasses) {
        if (row.type == type) return row.maker != nullptr;
    }
    return true;
}

// Finds the catalogue entry by name, builds the object its type selects, then enters it in the
// list that the row names. The object is in that list before it has been given a cell, so the
// caller must set column and row and add it to a layer.
MapObject* MapUtil::getMapObject(const std::string& name) {
    MapCell* cell = getMapCellByName(name);
    if (!cell) return nullptr;
    const TypeClass& row = classOfType(cell->getCellType());
    MapObject* object = row.maker(cell);
    // Nothing has joined a list at this point, so a failed creation leaves the shared lists as
    // they were.
    if (!object) return nullptr;
    if (row.joins == Joins::Obstacles) addToList(_obstacles, object);
    if (row.joins == Joins::Conveyors) addToList(_conveyors, object);
    // The type comes from the catalogue entry and not from the table row, so an object built by
    // the fallback still reports its own cell type. getCommonTileLayer branches on this value.
    object->setType(cell->getCellType());
    return object;
}

std::vector<MapUtil::Placement> MapUtil::parsePlacement(const std::string& xml, const std::string& source) {
    std::vector<Placement> out;
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        fl::logError("%s: not well-formed XML (%s); no objects", source.c_str(), doc.ErrorStr());
        return out;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (!root) {
        fl::logError("%s: no root element; no objects", source.c_str());
        return out;
    }
    // Only the first element is looked up by name; the step to the next sibling accepts any name.
    // With children A, Cell, B the result holds two placements, for Cell and B, while A is
    // skipped.
    for (const auto* e = root->FirstChildElement("Cell"); e; e = e->NextSiblingElement()) {
        if (std::string(e->Name()) != "Cell")
            fl::logWarn("%s: <%s> is read as a cell", source.c_str(), e->Name());
        Placement p;
        const char* name = e->Attribute("Name");
        if (!name) fl::logWarn("%s: <%s> has no Name", source.c_str(), e->Name());
        p.name = name ? name : "";
        p.x = intAttribute(e, "X", source);
        p.y = intAttribute(e, "Y", source);
        out.push_back(p);
    }
    return out;
}

fl::Node* MapUtil::getCommonTileLayer() {
    fl::Node* layer = fl::Node::create();
    const std::string file = getSceMapName();
    const std::string text = fl::FileUtils::getInstance()->getStringFromFile(file);
    // Limits building footprints and fire walls, so the map size must be set before this call.
    // With a height of 0, neither loop below adds anything.
    const int mapRows = static_cast<int>(_mapSize.height);
    bool havePlayer = false;
    for (const Placement& p : parsePlacement(text, file)) {
        // A level has one player: a second one would take over the game state's registration.
        const MapCell* entry = getMapCellByName(p.name);
        // The type is read from the catalogue so that a second player is refused before the
        // factory creates it.
        if (entry && entry->getCellType() == MapObject::kTypePlayer && havePlayer) {
            fl::logWarn("%s: a second player cell at (%d, %d) is ignored; the first one plays", file.c_str(),
                        p.x, p.y);
            continue;
        }
        MapObject* object = getMapObject(p.name);
        // Null means that the name is not in the catalogue or that the class could not create the
        // object. The rest of the file is still placed.
        if (!object) {
            fl::logWarn("get %s mapObj failed ", p.name.c_str());
            continue;
        }
        if (object->getType() == kTypeDropped) {
            // Never on the map, so it must not block a cell either.
            removeFromList(_obstacles, object);
            continue;
        }
        // Set only once a player really exists, so if the first player cell fails to build, a
        // later one can still take its place.
        if (object->getType() == MapObject::kTypePlayer) havePlayer = true;
        // The cell has to be set before the branches below, which read column and row back to
        // place blockers and wall pieces.
        object->setRow(p.y);
        object->setCol(p.x);
        layer->addChild(object);

        if (object->getType() == kTypeBuilding) {
            MapCell* cell = object->getMapCell();
            // The arguments are width, height and blocked columns, and all three are read below.
            // The building is already in the layer, so it still shows when they are missing.
            if (cell->args().size() < 3) {
                fl::logWarn("building %s lacks its footprint arguments; its cells stay open", p.name.c_str());
                continue;
            }
            const int w = object->getArgAt(0);
            // A footprint taller than the map would only make blockers off the map.
            const int h = std::min(object->getArgAt(1), mapRows);
            const std::string columns = cell->args()[2]->getValue();
            // Cells between the footprint's left edge and the building's own column, rounded down.
            // Width 5 with anchor 0.5 gives 2, so a building in column 10 has its left edge at
            // column 8. Columns "1,3" then block 9, 10 and 11.
            const int d = static_cast<int>(static_cast<float>(w) * object->getAnchorPoint().x);
            const int c0 = object->getCol() - d;
            // Both ends are included and counted from the footprint's left edge. Text with only
            // one digit, such as "2", gives a = 2 and b = 0, and the inner loop adds no blockers.
            const int a = digitAt(columns, 0);
            const int b = digitAt(columns, 2);
            for (int e = 0; e < h; ++e) {
                for (int i = a; i <= b; ++i) {
                    EmptyObject* blocker = EmptyObject::createWithSpriteFrameName(kBlockerFrame);
                    if (!blocker) continue;
                    blocker->setCol(i + c0);
                    // The footprint grows towards lower row numbers: height 2 at row 6 blocks rows
                    // 6 and 5.
                    blocker->setRow(object->getRow() - e);
                    layer->addChild(blocker);
                }
            }
        } else if (object->getType() == kTypeFireWall) {
            // The wall fills column 0 from row 1 down to the row in the file (rows past the map are skipped).
            object->setCol(0);
            // The object already placed keeps the row from the file, so the loop starts one below
            // it. Row 5 adds pieces at 4, 3, 2 and 1. Row 12 on a map of 8 rows starts at 7.
            for (int n = std::min(object->getRow(), mapRows) - 1; n >= 1; --n) {
                MapObject* piece = getMapObject(p.name);
                if (!piece) continue;
                piece->setRow(n);
                piece->setCol(0);
                layer->addChild(piece);
            }
        }
    }
    if (!havePlayer)
        fl::logWarn("%s: no player cell (type 88); the level runs without a player", file.c_str());
    return layer;
}

fl::Node* MapUtil::getBaseTileLayer() {
    fl::Node* layer = fl::Node::create();
    const int w = static_cast<int>(_mapSize.width);
    const int h = static_cast<int>(_mapSize.height);
    // Set before the picture is loaded, so the layer has the full map size even when it comes back
    // without tiles.
    layer->setContentSize(fl::Size(_mapSize.width * kTileSize, _mapSize.height * kTileSize));
    const std::string file = getBaseTileFullName();
    fl::Texture* texture = fl::TextureCache::getInstance()->addImage(file);
    if (!texture) {
        fl::logWarn("%s not found", file.c_str());
        return layer;
    }
    // The picture holds a 2 x 2 block of tiles; the ground repeats it.
    for (int a = 0; a < w; ++a) {
        for (int c = 0; c < h; ++c) {
            // Odd and even cells alternate between the halves of the picture. Cell (3, 2) takes
            // the part at (80, 0) and is placed at (240, 160).
            fl::Rect rect(static_cast<float>(a % 2) * kTileSize, static_cast<float>(c % 2) * kTileSize,
                          kTileSize, kTileSize);
            fl::Sprite* tile = fl::Sprite::createWithTexture(texture, rect);
            if (!tile) continue;
            tile->setAnchorPoint(fl::Vec2(0, 0));
            tile->setPosition(fl::Vec2(static_cast<float>(a) * kTileSize, static_cast<float>(c) * kTileSize));
            layer->addChild(tile);
        }
    }
    return layer;
}

std::string MapUtil::rewriteTmxForHd(const std::string& xml, const std::string& source) {
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        fl::logError("%s: not well-formed XML (%s)", source.c_str(), doc.ErrorStr());
        return {};
    }
    tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (!root) {
        fl::logError("%s: no root element", source.c_str());
        return {};
    }
    // Tile sizes are overwritten, whereas the image size below is multiplied. The function must
    // therefore run once on a given text: a second pass would double the image again and add
    // another "-hd".
    root->SetAttribute("tilewidth", 80);
    root->SetAttribute("tileheight", 80);
    if (tinyxml2::XMLElement* tileset = root->FirstChildElement("tileset")) {
        tileset->SetAttribute("tilewidth", 80);
        tileset->SetAttribute("tileheight", 80);
        // Takes the tileset's first child element whatever its name, so the image must come before
        // any other child.
        if (tinyxml2::XMLElement* image = tileset->FirstChildElement()) {
            image->SetAttribute("width", image->IntAttribute("width") * 2);
            image->SetAttribute("height", image->IntAttribute("height") * 2);
            std::string picture = image->Attribute("source") ? image->Attribute("source") : "";
            const size_t dot = picture.rfind('.');
            // Inserts before the last dot: "ground.png" becomes "ground-hd.png". A name without a
            // dot gets the suffix at its end.
            picture.insert(dot == std::string::npos ? picture.size() : dot, "-hd");
            image->SetAttribute("source", picture.c_str());
        }
    }
    tinyxml2::XMLPrinter printer;
    doc.Print(&printer);
    // CStrSize counts the closing null character, which must not end up in the string. The test
    // for 0 keeps the subtraction from going below zero.
    return std::string(printer.CStr(),
                       static_cast<size_t>(printer.CStrSize() > 0 ? printer.CStrSize() - 1 : 0));
}

fl::Node* MapUtil::getTmxTileLayer() {
    const std::string file = getTmxMapName();
    const std::string text = rewriteTmxForHd(fl::FileUtils::getInstance()->getStringFromFile(file), file);
    // Empty text means the rewrite failed, so no tile map is attempted and both kinds of failure
    // reach the same fallback node.
    fl::Node* map = text.empty() ? nullptr : fl::TileMap::createWithXML(text, "map");
    if (!map) {
        // The level still plays on its base ground.
        fl::logWarn("%s: no tile layer", file.c_str());
        map = fl::Node::create();
    }
    map->setAnchorPoint(fl::Vec2(0, 0));
    map->setPosition(fl::Vec2(0, 0));
    return map;
}

fl::Node* MapUtil::addTileMapBorder() {
    // Depends on the map size in tiles being set, and also stores the size in points as a side
    // effect.
    const fl::Size size = getMapSizeInPixle();
    fl::Node* layer = fl::Node::create();
    layer->setContentSize(size);
    const std::string letters = sceneLetters();
    const std::string lower = letters + "_dibian_xia.png";
    const std::string upper = letters + "_dibian_shang.png";
    // Rounds the side up to a multiple of three cells. Width 16 gives 18, so pieces start at 0, 3
    // and so on up to 15, and the last one reaches two cells past the map.
    const int w3 = kBorderPieceCells * static_cast<int>(std::ceil(_mapSize.width / kBorderPieceCells));
    const int h3 = kBorderPieceCells * static_cast<int>(std::ceil(_mapSize.height / kBorderPieceCells));

    auto addPiece = [layer](const std::string& frame, const fl::Vec2& at, const fl::Vec2& anchor,
                            float rotation) {
        MapBorder* piece = MapBorder::createWithSpriteFrameName(frame);
        if (!piece) return;
        piece->setAnchorPoint(anchor);
        piece->setRotation(rotation);
        piece->setPosition(at);
        layer->addChild(piece);
    };
    for (int k = 0; k < w3; k += kBorderPieceCells) {
        const float x = static_cast<float>(k) * kTileSize;
        addPiece(upper, fl::Vec2(x, size.height - kTileSize), fl::Vec2(0, 0), 0);
        addPiece(lower, fl::Vec2(x, 0), fl::Vec2(0, 0), 0);
    }
    // The sides reuse the frames of the bottom and top, turned by 90 degrees about their (1, 1)
    // corner. That corner sits at x = 80 for the left side and at the full width for the right.
    for (int k = 0; k < h3; k += kBorderPieceCells) {
        const float y = static_cast<float>(k) * kTileSize;
        addPiece(lower, fl::Vec2(kTileSize, y), fl::Vec2(1, 1), 90);
        addPiece(upper, fl::Vec2(size.width, y), fl::Vec2(1, 1), 90);
    }
    return layer;
}

// On a 16 x 12 map this is columns 0 and 15 and rows 0 and 11. The comparison is exact, so pass
// whole cell numbers; a cell at -1 does not count through that coordinate.
bool MapUtil::isBorder(const fl::Vec2& cell) const {
    return cell.x == 0 || cell.x == _mapSize.width - 1 || cell.y == 0 || cell.y == _mapSize.height - 1;
}

// Walks the list from the front, so the earliest entry wins when several share a cell. The
// comparison is exact, and a fractional cell such as (2.5, 3) matches nothing. The pointer
// returned is not retained for the caller.
MapObject* MapUtil::getMapObjectFromMapObjectVector(const MapObjectVector& list, const fl::Vec2& cell) const {
    for (const fl::RefPtr<MapObject>& object : list) {
        if (static_cast<float>(object->getCol()) == cell.x &&
            static_cast<float>(object->getRow()) == cell.y) {
            return object.get();
        }
    }
    return nullptr;
}

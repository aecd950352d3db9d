// Map building: the factory's classes and lists, the objects layer with its
// building footprints and fire-wall columns, the border frame, the base
// ground, the tile map rewrite, and the lookups by cell.

#include <tinyxml2.h>

#include <algorithm>
#include <set>
#include <utility>

#include "LevelFixture.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/TileMap.h"
#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "game/MapUtil.h"
#include "game/objects/BigBuilding.h"
#include "game/objects/CommonTile.h"
#include "game/objects/EmptyObject.h"
#include "game/objects/GroundTile.h"
#include "game/objects/MapBorder.h"

namespace gametest {
namespace {

// Fixture for the map builder. A case writes its level files, selects the level, then asks the
// MapUtil singleton for one layer and compares the nodes with hand-worked cells or points. Assets
// go in first because selecting the level and building the layer work from them. The layers come
// back outside any scene, so whatever happens on entering the map has not happened yet.
class MapBuildTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        // Level 1 of "cl" reads map 1101, so every case starts with 15 x 11 cells, that is 1200 x
        // 880 points at 80 a cell. A case that needs another size or a broken map writes its own
        // file before selecting the level.
        writeAsset("map/map1101.tmx", tileMapText(15, 11));
    }

    // Builds the objects layer of 1101 from `cells`.
    fl::Node* buildObjects(const std::vector<Cell>& cells) {
        // The placement file has to exist before the layer is requested; the map file it goes with
        // was already written by SetUp.
        writeAsset("res/map/map1101.sce", placementText(cells));
        selectLevel("cl", 1);
        return MapUtil::getInstance()->getCommonTileLayer();
    }

    // Keeps child order, and a child that is not a MapObject becomes a null entry instead of
    // vanishing, so the result is always as long as the child list.
    static std::vector<MapObject*> objectsOf(fl::Node* layer) {
        std::vector<MapObject*> out;
        for (fl::Node* child : layer->getChildren()) out.push_back(dynamic_cast<MapObject*>(child));
        return out;
    }

    // Being a set, this hides two blockers on one cell; cases that care also compare the child
    // count.
    static std::set<std::pair<int, int>> blockerCells(fl::Node* layer) {
        std::set<std::pair<int, int>> cells;
        for (fl::Node* child : layer->getChildren()) {
            if (auto* blocker = dynamic_cast<EmptyObject*>(child))
                cells.insert({blocker->getCol(), blocker->getRow()});
        }
        return cells;
    }
};

// One map serves all rows, so the lists grow from row to row and membership is checked for the
// object just made, not by list size. The "block" and "rock" objects are obstacles as soon as they
// are created, without entering a scene.
TEST_F(MapBuildTest, FactoryMakesTheClassOfTheTypeAndFillsTheObstacleList) {
    selectLevel("cl", 1);
    MapUtil* map = MapUtil::getInstance();
    struct Case {
        const char* name;
        int type;
        // The lambdas capture nothing and so convert to plain function pointers, which lets each
        // row name its own class for the cast.
        bool (*isClass)(MapObject*);
        bool obstacle;
    } cases[] = {
        {"block", 5, [](MapObject* o) { return dynamic_cast<CommonTile*>(o) != nullptr; }, true},
        {"ground", 12, [](MapObject* o) { return dynamic_cast<GroundTile*>(o) != nullptr; }, false},
        {"house", 51, [](MapObject* o) { return dynamic_cast<BigBuilding*>(o) != nullptr; }, false},
        // A type no class claims is scenery that blocks.
        {"rock", 77, [](MapObject* o) { return dynamic_cast<GroundTile*>(o) != nullptr; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapObject* object = map->getMapObject(c.name);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(c.isClass(object));
        EXPECT_EQ(object->getType(), c.type);
        EXPECT_EQ(MapUtil::listContains(map->getObstacles(), object), c.obstacle);
        EXPECT_TRUE(map->getConveyors().empty());
    }
    EXPECT_EQ(map->getMapObject("no such cell"), nullptr);
}

TEST_F(MapBuildTest, ObjectsAreMadeInFileOrderOnTheirCellsAndUnknownNamesAreLoggedAndSkipped) {
    // The unknown name sits second on purpose: the entries after it must still be made, so "rock"
    // moves up to index 1.
    fl::Node* layer = buildObjects({{"block", 3, 3}, {"nonesuch", 2, 2}, {"rock", 6, 5}, {"block", 8, 9}});
    std::vector<MapObject*> objects = objectsOf(layer);
    ASSERT_EQ(objects.size(), 3u);
    // Each row is type, column, row.
    const int want[][3] = {{5, 3, 3}, {77, 6, 5}, {5, 8, 9}};
    for (size_t i = 0; i < objects.size(); ++i) {
        ASSERT_NE(objects[i], nullptr);
        EXPECT_EQ(objects[i]->getType(), want[i][0]);
        EXPECT_EQ(objects[i]->getCol(), want[i][1]);
        EXPECT_EQ(objects[i]->getRow(), want[i][2]);
    }
    EXPECT_TRUE(logged("get nonesuch mapObj failed "));
}

TEST_F(MapBuildTest, DroppedTypeFourLeavesNothingOnTheMapOrInTheLists) {
    // The dropped entry comes first, so anything left of it would take index 0 in the layer or the
    // obstacle list, where type 5 is expected.
    fl::Node* layer = buildObjects({{"ghost", 5, 5}, {"block", 3, 3}});
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(objectsOf(layer)[0]->getType(), 5);
    MapUtil* map = MapUtil::getInstance();
    ASSERT_EQ(map->getObstacles().size(), 1u);
    EXPECT_EQ(map->getObstacles()[0]->getType(), 5);
}

TEST_F(MapBuildTest, BuildingFootprintIsFilledWithBlockers) {
    // Width 3, height 2, columns "0,2" at column 10, row 8: d = trunc(3 x 0.5) = 1.
    fl::Node* layer = buildObjects({{"house", 10, 8}});
    // Columns run from 10 - 1 + 0 = 9 to 10 - 1 + 2 = 11. The two rows are the building's own row
    // 8 and row 7 above it, since row numbers grow downwards. The cell the building stands on,
    // (10, 8), is blocked too.
    std::set<std::pair<int, int>> want = {{9, 8}, {10, 8}, {11, 8}, {9, 7}, {10, 7}, {11, 7}};
    EXPECT_EQ(blockerCells(layer), want);
    // The count catches a doubled blocker, which the set above would swallow.
    EXPECT_EQ(layer->getChildrenCount(), 7u);  // the building and its six blockers
    // The blockers join the obstacle list as they enter the map; the building never does.
    fl::Scene* scene = fl::Scene::create();
    // The layer was built detached, so it needs a running scene and a step before the obstacle
    // list can be read.
    scene->addChild(layer);
    fl::Director::getInstance()->runWithScene(scene);
    step();
    MapUtil* map = MapUtil::getInstance();
    EXPECT_EQ(map->getObstacles().size(), 6u);
    for (const auto& cell : want) {
        MapObject* found = map->getMapObjectFromMapObjectVector(
            map->getObstacles(), fl::Vec2(static_cast<float>(cell.first), static_cast<float>(cell.second)));
        EXPECT_NE(dynamic_cast<EmptyObject*>(found), nullptr) << cell.first << "," << cell.second;
    }
}

TEST_F(MapBuildTest, BuildingWithoutFootprintArgumentsIsPlacedWithoutBlockers) {
    // The block listed after the faulty building shows that building the layer carries on past it.
    fl::Node* layer = buildObjects({{"shed", 4, 4}, {"block", 3, 3}});
    EXPECT_EQ(layer->getChildrenCount(), 2u);
    EXPECT_TRUE(blockerCells(layer).empty());
    EXPECT_TRUE(logged("shed lacks its footprint arguments"));
}

// The column given in the file, 7, is ignored: even the piece made from the entry itself ends up
// in column 0. For row 4 that gives the piece at row 4 plus rows 3, 2 and 1; row 0 stays free.
TEST_F(MapBuildTest, FireWallFillsColumnZeroFromRowOneToItsRow) {
    fl::Node* layer = buildObjects({{"wall", 7, 4}});
    std::set<std::pair<int, int>> cells;
    for (MapObject* o : objectsOf(layer)) {
        EXPECT_EQ(o->getType(), 16);
        cells.insert({o->getCol(), o->getRow()});
    }
    EXPECT_EQ(cells, (std::set<std::pair<int, int>>{{0, 4}, {0, 3}, {0, 2}, {0, 1}}));
    EXPECT_EQ(layer->getChildrenCount(), 4u);
}

TEST_F(MapBuildTest, FireWallBeyondTheMapStopsAtItsLastRow) {
    // The map has rows 0 to 10, so the filled column covers rows 10 down to 1, ten pieces, and the
    // piece at row 200 makes eleven. Without the limit the count would follow the number in the
    // file.
    fl::Node* layer = buildObjects({{"wall", 7, 200}});
    // The piece from the file keeps its row; the column below it starts at the map's last row.
    EXPECT_EQ(layer->getChildrenCount(), 1u + 10u);
}

// Pieces are sorted into four sides by two properties: rotation tells horizontal from vertical,
// and the picture tells top from bottom or right from left. The position lists are compared in
// order, so the order in which pieces are added counts as well.
TEST_F(MapBuildTest, BorderOfA15x11MapHasFivePiecesAlongTopAndBottomAndFourOnEachSide) {
    selectLevel("cl", 1);
    fl::Node* border = MapUtil::getInstance()->addTileMapBorder();
    EXPECT_EQ(border->getContentSize(), fl::Size(1200, 880));
    fl::SpriteFrame* lower = fl::SpriteFrameCache::getInstance()->getSpriteFrameByName("cl_dibian_xia.png");
    fl::SpriteFrame* upper = fl::SpriteFrameCache::getInstance()->getSpriteFrameByName("cl_dibian_shang.png");
    std::vector<std::pair<float, float>> top, bottom, left, right;
    for (fl::Node* child : border->getChildren()) {
        auto* piece = dynamic_cast<MapBorder*>(child);
        ASSERT_NE(piece, nullptr);
        EXPECT_EQ(piece->getType(), 13);
        const fl::Vec2 p = piece->getPosition();
        const bool isUpper = piece->isFrameDisplayed(upper);
        // Exactly one of the two pictures must be showing; otherwise "not upper" would not mean
        // "lower" and the sorting below would be wrong.
        EXPECT_NE(isUpper, piece->isFrameDisplayed(lower));
        if (piece->getRotation() == 0) {
            EXPECT_EQ(piece->getAnchorPoint(), fl::Vec2(0, 0));
            (isUpper ? top : bottom).push_back({p.x, p.y});
        } else {
            EXPECT_EQ(piece->getRotation(), 90);
            EXPECT_EQ(piece->getAnchorPoint(), fl::Vec2(1, 1));
            (isUpper ? right : left).push_back({p.x, p.y});
        }
    }
    using Spots = std::vector<std::pair<float, float>>;
    // Pieces are 240 apart: 1200 / 240 = 5 fit exactly along the width.
    EXPECT_EQ(top, (Spots{{0, 800}, {240, 800}, {480, 800}, {720, 800}, {960, 800}}));
    EXPECT_EQ(bottom, (Spots{{0, 0}, {240, 0}, {480, 0}, {720, 0}, {960, 0}}));
    // 880 / 240 is 3.67, so a side takes four pieces, the last starting at 720 and covering the
    // remaining 160. The turned pieces are anchored at the right edge of their column: x = 80 for
    // column 0, x = 1200 for column 14.
    EXPECT_EQ(left, (Spots{{80, 0}, {80, 240}, {80, 480}, {80, 720}}));
    EXPECT_EQ(right, (Spots{{1200, 0}, {1200, 240}, {1200, 480}, {1200, 720}}));
}

// Valid cells run from (0, 0) to (14, 10). Column 15 lies outside the map and is not border, so a
// test such as "column >= 14" would fail here.
TEST_F(MapBuildTest, IsBorderIsTheOutermostRing) {
    selectLevel("cl", 1);
    struct Case {
        float col, row;
        bool border;
    } cases[] = {{0, 5, true},  {14, 0, true},  {7, 10, true}, {14, 10, true},
                 {1, 1, false}, {13, 9, false}, {7, 5, false}, {15, 5, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(MapUtil::getInstance()->isBorder(fl::Vec2(c.col, c.row)), c.border)
            << c.col << "," << c.row;
    }
}

TEST_F(MapBuildTest, LookupByCellReturnsTheFirstObstacleThatEnteredTheList) {
    selectLevel("cl", 1);
    MapUtil* map = MapUtil::getInstance();
    // Creation order is list order for these obstacles. The cells are set only afterwards, so the
    // lookup has to read each object's current column and row.
    MapObject* first = map->getMapObject("block");
    MapObject* second = map->getMapObject("rock");
    MapObject* elsewhere = map->getMapObject("block");
    for (MapObject* o : {first, second}) {
        o->setCol(4);
        o->setRow(6);
    }
    elsewhere->setCol(6);
    elsewhere->setRow(4);
    // A reference, not a copy, so the removal further down shows in the later lookup.
    const MapObjectVector& obstacles = map->getObstacles();
    EXPECT_EQ(map->getMapObjectFromMapObjectVector(obstacles, fl::Vec2(4, 6)), first);
    EXPECT_EQ(map->getMapObjectFromMapObjectVector(obstacles, fl::Vec2(6, 4)), elsewhere);
    // Column 4 belongs to one pair and row 4 to another object; both must match on the same
    // object.
    EXPECT_EQ(map->getMapObjectFromMapObjectVector(obstacles, fl::Vec2(4, 4)), nullptr);
    // Cells are compared without rounding or truncating, so 4.5 does not find column 4.
    EXPECT_EQ(map->getMapObjectFromMapObjectVector(obstacles, fl::Vec2(4.5f, 6)), nullptr);
    MapUtil::removeFromList(map->getObstacles(), first);
    EXPECT_EQ(map->getMapObjectFromMapObjectVector(obstacles, fl::Vec2(4, 6)), second);
}

TEST_F(MapBuildTest, BaseGroundRepeatsTheTwoByTwoPictureOverTheMap) {
    std::vector<uint8_t> pixels(160 * 160 * 4, 0);
    fl::Texture* texture = fl::Texture::create(160, 160, pixels.data(), true);
    // The picture is put in the texture cache under the name the ground looks for, the level's
    // prefix plus "map_base-hd.png", so no image file is needed. It must be there before the layer
    // is built.
    fl::TextureCache::getInstance()->addTexture(texture, "map/clmap_base-hd.png");
    selectLevel("cl", 1);
    fl::Node* ground = MapUtil::getInstance()->getBaseTileLayer();
    EXPECT_EQ(ground->getContentSize(), fl::Size(1200, 880));
    // 15 x 11 = 165 tiles, one per cell.
    ASSERT_EQ(ground->getChildrenCount(), 165u);
    std::set<std::pair<float, float>> spots;
    for (fl::Node* child : ground->getChildren()) {
        auto* tile = dynamic_cast<fl::Sprite*>(child);
        ASSERT_NE(tile, nullptr);
        const fl::Vec2 p = tile->getPosition();
        spots.insert({p.x, p.y});
        EXPECT_EQ(tile->getAnchorPoint(), fl::Vec2(0, 0));
        // Here rows count from the bottom, as they come straight from y. The parity of column and
        // row picks the quarter of the 160 x 160 picture: a tile at (240, 80) is column 3, row 1,
        // and shows the rectangle starting at (80, 80).
        const int col = static_cast<int>(p.x / 80), row = static_cast<int>(p.y / 80);
        EXPECT_EQ(tile->getTextureRect(),
                  fl::Rect(static_cast<float>(col % 2) * 80, static_cast<float>(row % 2) * 80, 80, 80))
            << col << "," << row;
    }
    // As many different spots as tiles means that no two tiles overlap.
    EXPECT_EQ(spots.size(), 165u);
    EXPECT_TRUE(spots.count({14 * 80, 10 * 80}));
}

TEST_F(MapBuildTest, MissingBaseGroundGivesAnEmptyGroundOfTheMapSize) {
    // Level 1 of "md" reads map 1201. Its size differs from the usual 15 x 11, so the content size
    // below can only come from this map.
    writeAsset("map/map1201.tmx", tileMapText(17, 13));
    selectLevel("md", 1);
    fl::Node* ground = MapUtil::getInstance()->getBaseTileLayer();
    EXPECT_EQ(ground->getChildrenCount(), 0u);
    EXPECT_EQ(ground->getContentSize(), fl::Size(17 * 80, 13 * 80));
    EXPECT_TRUE(logged("map/mdmap_base-hd.png"));
}

// Checks the rewritten text first, then the node loaded from the same map through the normal path.
TEST_F(MapBuildTest, TileMapIsRewrittenToEightyPointTilesAndHdPictures) {
    const std::string rewritten = MapUtil::rewriteTmxForHd(tileMapText(15, 11), "t.tmx");
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse(rewritten.c_str()), tinyxml2::XML_SUCCESS) << rewritten;
    const tinyxml2::XMLElement* map = doc.FirstChildElement("map");
    const tinyxml2::XMLElement* tileset = map->FirstChildElement("tileset");
    const tinyxml2::XMLElement* image = tileset->FirstChildElement("image");
    EXPECT_EQ(map->IntAttribute("tilewidth"), 80);
    EXPECT_EQ(map->IntAttribute("tileheight"), 80);
    // A count of tiles, not a length, so it must not be scaled; 15 tiles of 80 give the width of
    // 1200 seen on the node.
    EXPECT_EQ(map->IntAttribute("width"), 15);
    EXPECT_EQ(tileset->IntAttribute("tilewidth"), 80);
    EXPECT_EQ(tileset->IntAttribute("tileheight"), 80);
    EXPECT_EQ(image->IntAttribute("width"), 320);
    EXPECT_EQ(image->IntAttribute("height"), 320);
    EXPECT_STREQ(image->Attribute("source"), "t_deco-hd.png");

    selectLevel("cl", 1);
    auto* tiles = dynamic_cast<fl::TileMap*>(MapUtil::getInstance()->getTmxTileLayer());
    // A broken map also gives a non-null node, so the sizes that follow are what show that the map
    // really loaded.
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->getTileSize(), fl::Size(80, 80));
    EXPECT_EQ(tiles->getContentSize(), fl::Size(1200, 880));
    EXPECT_EQ(tiles->getAnchorPoint(), fl::Vec2(0, 0));
    EXPECT_EQ(tiles->getPosition(), fl::Vec2(0, 0));
}

// Cutting at the first dot would turn "a.b/grass.png" into "a-hd.b/grass.png"; a name without a
// dot gets the suffix at its end. The picture's width is doubled in each case, 8 to 16.
TEST_F(MapBuildTest, HdNameGoesBeforeTheLastDot) {
    struct Case {
        const char* source;
        const char* want;
    } cases[] = {{"grass.png", "grass-hd.png"}, {"a.b/grass.png", "a.b/grass-hd.png"}, {"grass", "grass-hd"}};
    for (const Case& c : cases) {
        std::string tmx = std::string("<map><tileset><image source=\"") + c.source +
                          "\" width=\"8\" height=\"4\"/></tileset></map>";
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse(MapUtil::rewriteTmxForHd(tmx, "t").c_str()), tinyxml2::XML_SUCCESS);
        const auto* image = doc.FirstChildElement()->FirstChildElement("tileset")->FirstChildElement();
        EXPECT_STREQ(image->Attribute("source"), c.want);
        EXPECT_EQ(image->IntAttribute("width"), 16);
    }
}

TEST_F(MapBuildTest, BrokenLevelFilesGiveEmptyLayersWithALogLine) {
    // Replaces the good map written by SetUp. Both files break off inside a tag.
    writeAsset("map/map1101.tmx", "<map width=\"15\"");
    writeAsset("res/map/map1101.sce", "<Scene><Cell Name=\"block\" X=\"3\"");
    selectLevel("cl", 1);
    fl::Node* tiles = MapUtil::getInstance()->getTmxTileLayer();
    // Callers get a node they can add to the scene even when the file is unreadable.
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(tiles->getChildrenCount(), 0u);
    fl::Node* objects = MapUtil::getInstance()->getCommonTileLayer();
    ASSERT_NE(objects, nullptr);
    EXPECT_EQ(objects->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("map/map1101.tmx"));
    EXPECT_TRUE(logged("res/map/map1101.sce: not well-formed XML"));
}

// Four elements give three cells: the Note element, nameless and ahead of the first Cell, yields
// nothing, while Other is accepted with a log line because it follows one.
TEST_F(MapBuildTest, PlacementReadsEverySiblingAsACellWithAbsentNumbersZero) {
    std::vector<MapUtil::Placement> cells = MapUtil::parsePlacement(
        "<Scene><Note/><Cell Name=\"a\" X=\"2\" Y=\"3\"/><Other Name=\"b\" X=\"4\"/><Cell Name=\"c\" X=\"x\" "
        "Y=\"1\"/></Scene>",
        "p.sce");
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0].name, "a");
    EXPECT_EQ(cells[0].x, 2);
    EXPECT_EQ(cells[0].y, 3);
    EXPECT_EQ(cells[1].name, "b");
    // A missing Y reads as 0, and so does the unreadable X of the third cell, for which a log line
    // is expected too.
    EXPECT_EQ(cells[1].y, 0);
    EXPECT_EQ(cells[2].x, 0);
    EXPECT_TRUE(logged("p.sce: <Other> is read as a cell"));
    EXPECT_TRUE(logged("p.sce: <Cell X=\"x\"> is not a whole number"));
}

}  // namespace
}  // namespace gametest

// The map builder's data side: level names, the level list, the monster
// table, the map size and when the data files are read.

#include "MapObjectFixture.h"
#include "game/MonsterProperty.h"

namespace gametest {
namespace {

// Runs against a small catalogue folder of its own instead of the shipped assets. The builder
// reads its files on the first getInstance() after dispose(), so a test that changes the folder
// must set the asset root, dispose and call getInstance() in that order.
class MapUtilLoadersTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        fl::FileUtils::getInstance()->setAssetRoot(mapFixture("catalogue"));
        // Drops whatever an earlier test loaded. Without it getInstance() would keep the old lists
        // and the new asset root would have no effect.
        MapUtil::getInstance()->dispose();
        mapUtil = MapUtil::getInstance();
        // Saved before a test calls select(), so that TearDown() can restore the values found
        // here.
        savedScene = GameConfig::getInstance()->getSelectSceneName();
        savedLevel = GameConfig::getInstance()->getSelectLevel();
    }
    // The selections belong to the process-wide settings object: put them back.
    void TearDown() override {
        // The builder outlives the test, so its lists are emptied here. Otherwise the next user
        // would find this folder's cells and monsters already loaded.
        MapUtil::getInstance()->dispose();
        select(savedScene, savedLevel);
        GameTest::TearDown();
    }
    static void select(const std::string& scene, int level) {
        GameConfig::getInstance()->setSelectSceneName(scene);
        GameConfig::getInstance()->setSelectLevel(level);
    }
    MapUtil* mapUtil = nullptr;
    std::string savedScene;
    int savedLevel = 0;
};

// The names are worked out from the settings at the moment of the call, so one builder serves the
// whole table without being disposed between cases.
TEST_F(MapUtilLoadersTest, MapNumbersAndFileNamesComeFromTheSelectedSceneAndLevel) {
    struct Case {
        std::string scene;
        int level;
        std::string number, ground;
    };
    // The number is the kind of level (1, or 2 for a "_battle" scene), the scene (1 cl, 2 md, 3
    // bc) and the level in two digits: md_battle, level 1 gives 2, 2, 01. An unknown scene such as
    // "forest" counts as scene 1, yet its ground picture still takes the scene's own first two
    // letters, "fo". An empty scene adds no letters.
    const std::vector<Case> cases = {
        {"cl", 1, "1101", "map/clmap_base-hd.png"},        {"md", 7, "1207", "map/mdmap_base-hd.png"},
        {"bc", 12, "1312", "map/bcmap_base-hd.png"},       {"cl_battle", 8, "2108", "map/clmap_base-hd.png"},
        {"md_battle", 1, "2201", "map/mdmap_base-hd.png"}, {"bc_battle", 3, "2303", "map/bcmap_base-hd.png"},
        {"forest", 2, "1102", "map/fomap_base-hd.png"},    {"", 5, "1105", "map/map_base-hd.png"},
    };
    for (const auto& c : cases) {
        select(c.scene, c.level);
        EXPECT_EQ(mapUtil->getMapName(), c.number) << c.scene;
        EXPECT_EQ(mapUtil->getTmxMapName(), "map/map" + c.number + ".tmx") << c.scene;
        EXPECT_EQ(mapUtil->getSceMapName(), "res/map/map" + c.number + ".sce") << c.scene;
        EXPECT_EQ(mapUtil->getBaseTileFullName(), c.ground) << c.scene;
    }
}

TEST_F(MapUtilLoadersTest, LevelListLinesSplitOnTabsKeepingOnlyNonEmptyFields) {
    using Rows = std::vector<MapTxtRow>;
    struct Case {
        const char* what;
        std::string text;
        Rows rows;
    };
    // The expected rows fix two different rules: empty fields vanish, while empty lines stay as
    // rows without fields. Code that indexes a row must therefore check its length first.
    const std::vector<Case> cases = {
        {"two tabs count as one",
         "1101\t\ta\tb\tc\t900\t300;600",
         {{"1101", "a", "b", "c", "900", "300;600"}}},
        {"leading and trailing tabs add nothing", "\t1101\tx\t", {{"1101", "x"}}},
        {"a final newline adds no row", "1\n2\n", {{"1"}, {"2"}}},
        {"an empty line in the middle is an empty row", "1\n\n2", {{"1"}, {}, {"2"}}},
        {"a carriage return stays in the last field", "1\ta\r\n", {{"1", "a\r"}}},
        {"a lone newline is one empty row", "\n", {{}}},
        {"nothing gives no rows", "", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(MapUtil::parseMapTxt(c.text), c.rows) << c.what;

    // Dropping the empty field decides the column numbers. With the double tab kept as a field,
    // "900" would sit at index 5 and "300;600" at index 6; here they are 4 and 5.
    const Rows row = MapUtil::parseMapTxt("1101\t\ta\tb\tc\t900\t300;600");
    EXPECT_EQ(row[0][0], "1101");
    EXPECT_EQ(row[0][4], "900");
    EXPECT_EQ(row[0][5], "300;600");
}

TEST_F(MapUtilLoadersTest, ALevelsRowIsTheFirstWhoseMapNumberMatches) {
    ASSERT_EQ(mapUtil->getMapTxt().size(), 5u);  // the empty line is a row
    const MapTxtRow* row = mapUtil->getMapTxtRow("1101");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ((*row)[1], "first");
    EXPECT_EQ((*row)[4], "900");
    // The last line has no newline and is read all the same.
    const MapTxtRow* last = mapUtil->getMapTxtRow("1201");
    // A null row would be dereferenced on the next line, so the test has to stop here instead of
    // only noting a failure.
    ASSERT_NE(last, nullptr);
    EXPECT_EQ((*last)[5], "200;500");
    // The table holds a row without fields. The lookup must neither read a first field from it nor
    // take it as the match for an empty number.
    EXPECT_EQ(mapUtil->getMapTxtRow(""), nullptr);
    // The whole number has to match: "110" is only the beginning of "1101".
    EXPECT_EQ(mapUtil->getMapTxtRow("110"), nullptr);
}

TEST_F(MapUtilLoadersTest, MonsterRowsAreReadInOrderAndBadRowsSkippedWithALogLine) {
    // SetUp() has already read the table. It is read again after the log is cleared, so the lines
    // checked below belong to this read.
    MapUtil::getInstance()->dispose();
    _log.clear();
    mapUtil = MapUtil::getInstance();
    std::vector<int> ids;
    for (const auto& p : mapUtil->getMonsterProperties()) ids.push_back(p->getID());
    // The second 1 is kept: duplicate ids are not filtered from the list, and only the lookup by
    // id prefers the first.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 1, 7}));
    // The index is the row's place in the file's array, not in the resulting list: index 6 is
    // reported although only four rows are kept. The quoted word is the field that made the row
    // unusable.
    EXPECT_TRUE(logged("monsters[3] skipped: \"speed\""));
    EXPECT_TRUE(logged("monsters[4] skipped: \"reward\""));
    EXPECT_TRUE(logged("monsters[5] skipped: \"id\""));
    EXPECT_TRUE(logged("monsters[6] skipped"));

    MonsterProperty* first = mapUtil->getMonsterProperyById(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getMonsterName(), "first");  // not the later duplicate
    EXPECT_EQ(first->getHP(), 3);
    EXPECT_EQ(first->getWuDi(), 1);
    EXPECT_EQ(first->getPower(), 33);
    EXPECT_EQ(first->getShiYe(), 2);
    EXPECT_EQ(first->getZhuiZong(), 1);
    EXPECT_FLOAT_EQ(first->getSpeed(), 30.0f);
    EXPECT_EQ(first->getSkills(), "s1;s2");
    EXPECT_EQ(first->getWidth(), 80);
    EXPECT_EQ(first->getHeight(), 90);
    EXPECT_EQ(first->getFootPos(), 8);
    EXPECT_EQ(first->getReward(), 80);
    // Not in the table: stay as made.
    EXPECT_EQ(first->getFileName(), "");
    EXPECT_EQ(first->getImageFileName(), "");
    EXPECT_EQ(first->getFrameNum(), 0);
    EXPECT_EQ(first->getAi(), 0);

    EXPECT_EQ(mapUtil->getMonsterProperyById(7)->getMonsterName(), "after the bad rows");
    // An id without an accepted row gives null and not a default monster, so callers have to test
    // the result.
    EXPECT_EQ(mapUtil->getMonsterProperyById(3), nullptr);
    EXPECT_EQ(mapUtil->getMonsterProperyById(5), nullptr);
}

TEST_F(MapUtilLoadersTest, AMonsterTableThatDoesNotParseLeavesTheListAsItWas) {
    const std::vector<std::pair<std::string, const char*>> cases = {
        {"", "not valid JSON"},
        {"{\"monsters\": [", "not valid JSON"},
        {"[1, 2]", "no \"monsters\" array"},
        {"{}", "no \"monsters\" array"},
        {"{\"monsters\": 5}", "no \"monsters\" array"},
    };
    for (const auto& c : cases) {
        // Starting with one entry makes both mistakes visible: clearing the list before parsing
        // would leave 0, and adding a half-read row would leave 2.
        MonsterPropertyVector list{MonsterProperty::create()};
        _log.clear();
        EXPECT_FALSE(MapUtil::parseMonsterInfos(c.first, "t.bin", &list)) << c.first;
        EXPECT_EQ(list.size(), 1u) << c.first;
        EXPECT_TRUE(logged(c.second)) << c.first;
    }

    // The shipped-file path: a truncated table leaves every lookup empty.
    fl::FileUtils::getInstance()->setAssetRoot(mapFixture("broken"));
    // dispose() empties the builder but leaves the object usable. The folder was switched first,
    // so the next getInstance() reads the broken table.
    mapUtil->dispose();
    _log.clear();
    mapUtil = MapUtil::getInstance();
    EXPECT_TRUE(mapUtil->getMonsterProperties().empty());
    EXPECT_EQ(mapUtil->getMonsterProperyById(1), nullptr);
    EXPECT_TRUE(logged("res/monsters.bin: not valid JSON"));
    // No level list in that folder either: an empty table, no row for any level.
    EXPECT_TRUE(mapUtil->getMapTxt().empty());
    EXPECT_EQ(mapUtil->getMapTxtRow("1101"), nullptr);
}

TEST_F(MapUtilLoadersTest, TheMapSizeComesFromTheLevelsTileMap) {
    // The selection has to come before initMapSize(), because it names the tile map to read: cl
    // and 1 give map/map1101.tmx.
    select("cl", 1);
    mapUtil->initMapSize();
    EXPECT_EQ(mapUtil->getMapSize(), fl::Size(15, 11));
    // A cell is 80 points wide and high: 15 x 80 = 1200 and 11 x 80 = 880.
    EXPECT_EQ(mapUtil->getMapSizeInPixle(), fl::Size(1200, 880));
    EXPECT_EQ(mapUtil->getMapWidthInPixle(), 1200.0f);
    EXPECT_EQ(mapUtil->getMapHeightInPixle(), 880.0f);

    // A level without a tile map does not keep the previous level's size.
    select("md", 3);
    _log.clear();
    mapUtil->initMapSize();
    EXPECT_EQ(mapUtil->getMapSize(), fl::Size(0, 0));
    EXPECT_EQ(mapUtil->getMapSizeInPixle(), fl::Size(0, 0));
    EXPECT_TRUE(logged("map/map1203.tmx: tile map not read"));
}

TEST_F(MapUtilLoadersTest, DataFilesAreReadOncePerDisposeAndDisposeEmptiesEveryList) {
    // The lists are checked to be filled first, since finding them empty after dispose() would
    // otherwise prove nothing.
    EXPECT_FALSE(mapUtil->getMapCells().empty());
    EXPECT_FALSE(mapUtil->getMonsterProperties().empty());
    EXPECT_FALSE(mapUtil->getMapTxt().empty());
    MapObject* object = MapObject::create(mapUtil->getMapCellByName("t-地面"));
    for (MapObjectVector* list :
         {&mapUtil->getMonsters(), &mapUtil->getFlames(), &mapUtil->getBombs(), &mapUtil->getConveyors(),
          &mapUtil->getBossBombs(), &mapUtil->getObstacles(), &mapUtil->getBorders()}) {
        // One object is enough for the seven lists, because each list holds its own reference.
        MapUtil::addToList(*list, object);
    }

    mapUtil->dispose();
    // These getters use the pointer already held and do not load anything. Only getInstance()
    // does, which is why the lists can be seen empty here.
    EXPECT_TRUE(mapUtil->getMapCells().empty());
    EXPECT_TRUE(mapUtil->getMonsterProperties().empty());
    EXPECT_TRUE(mapUtil->getMapTxt().empty());
    for (MapObjectVector* list :
         {&mapUtil->getMonsters(), &mapUtil->getFlames(), &mapUtil->getBombs(), &mapUtil->getConveyors(),
          &mapUtil->getBossBombs(), &mapUtil->getObstacles(), &mapUtil->getBorders()}) {
        EXPECT_TRUE(list->empty());
    }
    // The next use reads the three files again.
    EXPECT_EQ(MapUtil::getInstance()->getMapCells().size(), 10u);
    EXPECT_EQ(MapUtil::getInstance()->getMonsterProperties().size(), 4u);
    EXPECT_EQ(MapUtil::getInstance()->getMapTxt().size(), 5u);

    // A missing catalogue is looked for once, not on every use during the level.
    fl::FileUtils::getInstance()->setAssetRoot(mapFixture("nowhere"));
    mapUtil->dispose();
    _log.clear();
    // Each call is a chance to look for the files again. A failed read has to count as done until
    // the next dispose(), or a level without a catalogue would search the disk on each use.
    for (int i = 0; i < 5; ++i) MapUtil::getInstance();
    int misses = 0;
    // The comparison adds 1 for a line that holds the text and 0 for the others.
    for (const auto& line : _log) misses += line.find("no cell entry read") != std::string::npos;
    EXPECT_EQ(misses, 1);
}

TEST_F(MapUtilLoadersTest, TheShippedDataReadsWithoutAComplaint) {
    fl::FileUtils::getInstance()->setAssetRoot(std::string(FL_SOURCE_DIR) + "/assets");
    mapUtil->dispose();
    _log.clear();
    mapUtil = MapUtil::getInstance();
    // Comparing with an empty list, and not just asking whether the log is empty, prints the
    // offending lines when the test fails.
    EXPECT_EQ(_log, std::vector<std::string>{});
    EXPECT_GT(mapUtil->getMapCells().size(), 50u);
    EXPECT_GT(mapUtil->getMonsterProperties().size(), 10u);
    // Twelve levels for each of three scenes and eight for each of their battle scenes: 3 x 12 + 3
    // x 8 = 60, the same levels that the loop below walks through.
    EXPECT_EQ(mapUtil->getMapTxt().size(), 60u);
    // Cells the code looks up by name are there.
    for (const char* name : {"蘑菇怪", "飞鱼(怪)", "bc-雪球-左", "玩家"}) {
        EXPECT_NE(mapUtil->getMapCellByName(name), nullptr) << name;
    }
    for (const auto& [scene, levels] : std::vector<std::pair<std::string, int>>{
             {"cl", 12}, {"md", 12}, {"bc", 12}, {"cl_battle", 8}, {"md_battle", 8}, {"bc_battle", 8}}) {
        for (int level = 1; level <= levels; ++level) {
            select(scene, level);
            EXPECT_NE(mapUtil->getMapTxtRow(mapUtil->getMapName()), nullptr) << mapUtil->getMapName();
            mapUtil->initMapSize();
            // A tile map that cannot be read gives width 0. More than 2 also means that something
            // is left between the left and right border columns.
            EXPECT_GT(mapUtil->getMapSize().width, 2.0f) << mapUtil->getMapName();
        }
    }
}

TEST_F(MapUtilLoadersTest, ListHelpersAddRetainAndEraseEveryOccurrence) {
    MapObject* a = MapObject::create(mapUtil->getMapCellByName("t-地面"));
    MapObject* b = MapObject::create(mapUtil->getMapCellByName("t-地面"));
    MapObjectVector list;
    MapUtil::addToList(list, a);
    MapUtil::addToList(list, b);
    MapUtil::addToList(list, a);
    // A null object is ignored: the size stays 3, so code that walks a list does not meet null
    // entries added this way.
    MapUtil::addToList(list, nullptr);
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(a->getReferenceCount(), 3u);  // the pool's and two in the list
    // One call removes both entries of the object, and the result tells whether there was one.
    // That is why the same call returns false the second time.
    EXPECT_TRUE(MapUtil::removeFromList(list, a));
    EXPECT_FALSE(MapUtil::removeFromList(list, a));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].get(), b);
    // The pool's reference is still there, as no frame has run, so the pointer may still be passed
    // to listContains() below.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    EXPECT_FALSE(MapUtil::listContains(list, a));
    EXPECT_TRUE(MapUtil::listContains(list, b));
}

}  // namespace
}  // namespace gametest

/*
 * Builds a small level out of text and blank pictures, so that monster tests need no shipped data.
 * SetUp() writes the catalogue, the monster and player tables and the tile map first, then
 * registers the sheets and starts a scene whose layer receives the objects. A catalogue entry
 * finds its table row by the id in its argument and its sheet by file name, so the three have to
 * agree. put() asks the map builder for an object by name, gives it a cell and only then adds it
 * to the running layer, where it enters at once. Flames are made by hand and go into the builder's
 * list.
 */
#include "MonsterFixture.h"

#include <cstdlib>

#include "engine/render/Texture.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"

namespace gametest {
namespace {

// The width serves as the height too and is half of a frame's size in the sheet: 40 for frames of
// 80, 80 for a boss's frames of 160. The frame time is passed as text and goes into the XML
// unchanged.
std::string monsterCell(const std::string& name, const std::string& file, int id, int width = 40,
                        const char* frameTime = "0.1") {
    const std::string w = std::to_string(width);
    return "  <MapCellSprite Name=\"" + name + "\" FileName=\"" + file +
           "\" GroupID=\"cl\" Type=\"100\" AnchorX=\"0.5\" AnchorY=\"1\">\n    <Animations>"
           "<Animation ID=\"up\" Width=\"" +
           w + "\" Height=\"" + w + "\" FrameNum=\"4\" FrameTime=\"" + frameTime +
           "\" OffsetX=\"0\" OffsetY=\"0\"/></Animations>\n    <Args><Arg Type=\"monster\" DefaultValue=\"" +
           std::to_string(id) + "\"/></Args>\n  </MapCellSprite>\n";
}

std::string catalogue() {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Cells>\n";
    xml += monsterCell("walker", "t_walker.png", 1);
    xml += monsterCell("猪怪", "t_walker.png", 2);
    xml += monsterCell("slow", "t_walker.png", 3);
    xml += monsterCell("still", "t_walker.png", 4);
    // This entry and the next point at the usable row 1 and spoil only the strip, with a width of
    // 0 and a frame time of 0.
    xml += monsterCell("flat", "t_walker.png", 1, 0);
    xml += monsterCell("frozen", "t_walker.png", 1, 40, "0");
    // The table has no row 99, which is what makes this monster one without properties.
    xml += monsterCell("nameless", "t_walker.png", 99);
    // No frame is registered under this file name. Adding one in SetUp() would break the test of
    // the missing sheet.
    xml += monsterCell("unseen", "t_missing.png", 1);
    xml += monsterCell("skilled", "t_walker.png", 5);
    xml += monsterCell("ape", "cl_MB_yuanren.png", 20, 80);
    xml += monsterCell("king", "md_MB_kulouwang.png", 21, 80);
    // Both callers borrow the king's sheet and differ only in the skills of their rows. The cell
    // 猴怪 has to stay out of this catalogue, since a test counts the log line about it.
    xml += monsterCell("caller", "md_MB_kulouwang.png", 23, 80);
    xml += monsterCell("lostcaller", "md_MB_kulouwang.png", 24, 80);
    xml += monsterCell("octo", "bc_MB_zhangyuguai.png", 22, 80);
    xml +=
        R"(  <MapCellSprite Name="block" FileName="t_block.png" GroupID="cl" Type="5" AnchorX="0.5" AnchorY="1">
    <Animations><Animation ID="0" Width="40" Height="40" FrameNum="1" FrameTime="0.1" OffsetX="0" OffsetY="0"/></Animations><Args/>
  </MapCellSprite>
  <MapCellSprite Name="hero" FileName="t_hero.png" GroupID="cl" Type="88" AnchorX="0.5" AnchorY="1">
    <Animations/><Args/>
  </MapCellSprite>
  <MapCellSprite Name="door" FileName="t_block.png" GroupID="cl" Type="36" AnchorX="0.5" AnchorY="1">
    <Animations/><Args/>
  </MapCellSprite>
</Cells>
)";
    return xml;
}

// Varies only what the tests tell apart. The speed is divided by 30 to get points a frame, so 60
// gives 2 and 20 gives two thirds.
std::string row(int id, int speed, const std::string& skills, int reward) {
    return "{\"id\": " + std::to_string(id) +
           ", \"name\": \"m\", \"hp\": 1, \"wudi\": 0, \"attack\": 33, \"shiye\": 2, \"zhuizong\": 0, "
           "\"speed\": " +
           std::to_string(speed) + ", \"skills\": \"" + skills +
           "\", \"width\": 80, \"height\": 80, \"foot_pos\": 8, \"reward\": " + std::to_string(reward) + "}";
}

}  // namespace

void MonsterTest::addFrame(const std::string& name, int width, int height) {
    // Four bytes a pixel. The sizes are widened before they are multiplied, so the product is not
    // computed as int.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    fl::Texture* texture = fl::Texture::create(width, height, pixels.data(), true);
    fl::SpriteFrameCache::getInstance()->addSpriteFrame(
        fl::SpriteFrame::create(texture,
                                fl::Rect(0, 0, static_cast<float>(width), static_cast<float>(height))),
        name);
}

// Overwrites the file of level cl 1, so it works only while that level is selected. The layer
// keeps its children: a test that starts a new case has to remove them itself.
void MonsterTest::useMapOf(int cells) {
    writeAsset("map/map1101.tmx", tileMapText(cells, cells));
    MapUtil::getInstance()->dispose();
    MapUtil::getInstance()->initMapSize();
}

void MonsterTest::SetUp() {
    LevelTest::SetUp();
    writeAsset("res/scenetex.cfg", catalogue());
    // Row 4 has speed 0 and so cannot walk. Row 5 has a skill but is used with an ordinary sheet,
    // which has no attack strip. Rows 20 to 24 belong to the bosses.
    writeAsset("res/monsters.bin", "{\"monsters\": [" + row(1, 60, "", 80) + "," + row(2, 60, "", 150) + "," +
                                       row(3, 20, "", 10) + "," + row(4, 0, "", 10) + "," +
                                       row(5, 60, "1", 10) + "," + row(20, 30, "1", 0) + "," +
                                       row(21, 30, "1", 0) + "," + row(22, 30, "5", 0) + "," +
                                       row(23, 30, "3", 0) + "," + row(24, 30, "4", 0) + "]}");
    writeAsset("res/players.bin", R"({"smurf": {"width": 60, "height": 60, "speed": 4, "foot_pos": 10}})");
    writeAsset("map/map1101.tmx", tileMapText(kMapCells, kMapCells));
    GameConfig::getInstance()->init();  // first-run settings: effects on
    GameConfig::getInstance()->setSelectRoleName("smurf");
    selectLevel("cl", 1);
    // Ordinary sheets: 4 strips of 4 frames of 80; boss sheets: 6 strips of 4 frames of 160.
    addFrame("t_walker.png", 320, 320);
    addFrame("t_block.png", 80, 80);
    addFrame("cl_MB_yuanren.png", 640, 960);
    // Only 480 wide, which is three frames of 160, so the ape's death strip is shorter than its
    // others.
    addFrame("cl_MB_yuanren_siwang.png", 480, 160);
    // 800 wide is five frames of 160, although four of them are used for a strip.
    addFrame("md_MB_kulouwang.png", 800, 960);
    addFrame("bc_MB_zhangyuguai.png", 640, 960);
    addFrame("cl_MBJ_huo.png", 560, 80);
    addFrame("md_MBJ-guzhua.png", 720, 80);
    addFrame("boss-zd.png", 320, 80);
    for (int piece = 1; piece <= 9; ++piece) addFrame("boss-zd0" + std::to_string(piece) + ".png", 720, 80);
    GameManager* gm = GameManager::getInstance();
    gm->setMonsterCount(0);
    gm->setGameScore(0);
    gm->setPlayer(nullptr);
    scene = fl::Scene::create();
    fl::Director::getInstance()->runWithScene(scene);
    layer = fl::Node::create();
    scene->addChild(layer);
    // Skill effects, bombs and summoned monsters are looked for among this layer's children, so
    // the manager has to know it before a test starts.
    gm->setMapTileLayer(layer);
    // One frame brings the scene to life. From then on an added object enters at once, and tests
    // can check it without stepping. The log is cleared afterwards, so tests see only their own
    // lines.
    step();
    _log.clear();
}

void MonsterTest::TearDown() {
    // The manager outlives the scene and must not go on pointing at this test's layer.
    GameManager::getInstance()->setMapTileLayer(nullptr);
    LevelTest::TearDown();
}

MapObject* MonsterTest::put(const std::string& name, int col, int row) {
    MapObject* object = MapUtil::getInstance()->getMapObject(name);
    EXPECT_NE(object, nullptr) << name;
    if (!object) return nullptr;
    // The cell has to be known before the object joins the layer, because a monster takes its
    // position from it on entering.
    object->setCol(col);
    object->setRow(row);
    layer->addChild(object);
    return object;
}

Monster* MonsterTest::putMonster(const std::string& name, int col, int row) {
    auto* monster = dynamic_cast<Monster*>(put(name, col, row));
    EXPECT_NE(monster, nullptr) << name;
    return monster;
}

MapObject* MonsterTest::putFlame(int col, int row) {
    // A flame has no catalogue entry: a plain map object made the way a flame is.
    auto* flame = new MapObject();
    flame->init();
    flame->autorelease();
    flame->setType(15);
    flame->setCol(col);
    flame->setRow(row);
    // The point is computed with the default height of the 7 x 7 map, so this helper does not fit
    // a level resized by useMapOf().
    flame->setPosition(cellPoint(col, row));
    layer->addChild(flame);
    // Being in this list is what lets monsters meet the flame. It has no timer: it burns until the
    // test takes it out.
    MapUtil::addToList(MapUtil::getInstance()->getFlames(), flame);
    return flame;
}

int* MonsterTest::countPosts(const char* name) {
    // The counter lives on the heap, so its address, which is both the observer's key and the
    // lambda's target, stays valid when the vector grows.
    _counters.push_back(std::make_unique<int>(0));
    int* counter = _counters.back().get();
    fl::NotificationCenter::getInstance()->addObserver(
        counter, [counter](fl::Ref*) { ++*counter; }, name);
    return counter;
}

}  // namespace gametest

/*
 * Builds small orthogonal tile maps as TMX text, loads them through TileMap and compares the quads
 * a recording renderer receives with positions and texture coordinates worked out by hand. The
 * string helpers nest: csv() fills layerXml(), whose result joins a tileset in the body of
 * mapXml(). The fixture writes white PNGs into a scratch asset root, addMap() puts a parsed map
 * into the scene, and draw() runs one frame and hands back the recorded calls, one per drawn tile.
 * A map has to be in the scene before draw().
 */
#include "engine/nodes/TileMap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../render/RecordingRendererFixture.h"
#include "../resources/ResourceTestSupport.h"
#include "engine/nodes/TileMapLayer.h"
#include "engine/resources/TileMapData.h"

namespace fl {
namespace {

using test::expectVertex;

// "ground": 2 x 2 tiles of 32 in a 64 x 64 image (gids 1-4). "props": two 32 px
// tiles with a 1 px margin and 2 px spacing, 68 x 34 (gids 5-6).
const char* kGround =
    R"(<tileset firstgid="1" name="ground" tilewidth="32" tileheight="32"><image source="ground.png" width="64" height="64"/></tileset>)";
// Tile k starts at 1 + k * (32 + 2) pixels, so gid 6 covers x 35 to 67, and both tiles cover y 1
// to 33.
const char* kProps =
    R"(<tileset firstgid="5" name="props" tilewidth="32" tileheight="32" spacing="2" margin="1"><image source="props.png" width="68" height="34"/></tileset>)";

std::string csv(const std::vector<uint32_t>& gids) {
    std::string s;
    for (size_t i = 0; i < gids.size(); ++i) s += (i ? "," : "") + std::to_string(gids[i]);
    return s;
}

// Gids are listed row by row from the top, w per row; `extra` is pasted into the start tag as
// ready-made attributes such as opacity="0.5".
std::string layerXml(const std::string& name, int w, int h, const std::vector<uint32_t>& gids,
                     const std::string& extra = "") {
    return "<layer name=\"" + name + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\" " + extra + "><data encoding=\"csv\">" + csv(gids) + "</data></layer>";
}

std::string mapXml(int w, int h, const std::string& body, int tile = 32) {
    return "<?xml version=\"1.0\"?><map version=\"1.10\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\"" +
           std::to_string(w) + "\" height=\"" + std::to_string(h) + "\" tilewidth=\"" + std::to_string(tile) +
           "\" tileheight=\"" + std::to_string(tile) + "\">" + body + "</map>";
}

class TileMapTest : public test::DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        FileUtils::getInstance()->setAssetRoot(dir.path);
        std::filesystem::create_directories(dir.file("map"));
        writePng(dir.file("map/ground.png"), 64, 64, std::vector<uint8_t>(64 * 64 * 4, 255));
        writePng(dir.file("map/props.png"), 68, 34, std::vector<uint8_t>(68 * 34 * 4, 255));
        scene = runScene();
    }
    // Draws the scene; `view` narrows the culling rectangle of the 960 x 640 frame.
    const std::vector<RecordingRenderer::Call>& draw(const Rect& view = Rect(0, 0, 960, 640)) {
        renderer.clear();
        renderer.beginFrame(Size(960, 640), Color4B());
        renderer.setViewRect(view);
        scene->visit(renderer, AffineTransform::identity());
        renderer.endFrame();
        // The returned list belongs to the renderer, so a later draw() changes what an earlier
        // reference shows.
        return renderer.getCalls();
    }
    TileMap* addMap(const std::string& xml) {
        TileMap* map = TileMap::createWithXML(xml, "map");
        // ASSERT_NE needs a void function, so this records a failure and carries on; callers
        // assert on the returned pointer themselves before using it.
        EXPECT_NE(map, nullptr);
        if (map) scene->addChild(map);
        return map;
    }
    static Texture* texture(const std::string& key) {
        return TextureCache::getInstance()->getTextureForKey(key);
    }

    fltest::ScratchDir dir;
    Scene* scene = nullptr;
};

TEST_F(TileMapTest, RowZeroIsTheTopRowAndEachGidDrawsFromItsTileset) {
    // 3 x 2: row 0 = 1, 0, 3; row 1 = 0, 6, 0. Layer "top" is hidden.
    dir.write("map/level.tmx", mapXml(3, 2,
                                      std::string(kGround) + kProps +
                                          layerXml("ground", 3, 2, {1, 0, 3, 0, 6, 0}, "opacity=\"0.5\"") +
                                          layerXml("top", 3, 2, {2, 2, 2, 2, 2, 2}, "visible=\"0\"")));
    TileMap* map = TileMap::create("map/level.tmx");
    ASSERT_NE(map, nullptr);
    map->setPosition(100, 50);
    scene->addChild(map);
    EXPECT_EQ(map->getMapSize(), Size(3, 2));
    EXPECT_EQ(map->getTileSize(), Size(32, 32));
    EXPECT_EQ(map->getContentSize(), Size(96, 64));
    EXPECT_EQ(map->getAnchorPoint(), Vec2());
    EXPECT_EQ(map->getLayerNames(), (std::vector<std::string>{"ground", "top"}));
    EXPECT_EQ(map->getLayer("nope"), nullptr);
    TileMapLayer* ground = map->getLayer("ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->getLayerSize(), Size(3, 2));
    EXPECT_FALSE(map->getLayer("top")->isVisible());

    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 3u);
    // Checked first, because a null lookup would compare equal to the null texture of an
    // untextured call.
    ASSERT_NE(texture("map/ground.png"), nullptr);
    ASSERT_NE(texture("map/props.png"), nullptr);
    // Rows count down while y counts up: with the map at (100, 50), row r of 2 has its bottom at
    // 50 + (2 - 1 - r) * 32, giving 82 for row 0 and 50 for row 1. Gid 3 is the third tile of
    // ground, the first in its second row, hence v from 0.5 to 1.
    struct Expect {
        const char* what;
        float x, y;  // bottom-left corner
        const char* tex;
        float u0, v0;  // top-left texel
        float u1, v1;  // bottom-right texel
    } expects[] = {
        {"gid 1 at (0, 0)", 100, 82, "map/ground.png", 0, 0, 0.5f, 0.5f},
        {"gid 3 at (2, 0)", 164, 82, "map/ground.png", 0, 0.5f, 0.5f, 1},
        {"gid 6 at (1, 1)", 132, 50, "map/props.png", 35 / 68.f, 1 / 34.f, 67 / 68.f, 33 / 34.f},
    };
    for (size_t i = 0; i < 3; ++i) {
        const Expect& e = expects[i];
        const auto& c = calls[i];
        EXPECT_EQ(c.texture, texture(e.tex)) << e.what;
        // Vertex 0 is the bottom-left corner and vertex 3 the top-right. v grows downward in the
        // picture, so the bottom vertex takes v1 and the top one v0.
        expectVertex(c.vertices[0], e.x, e.y, e.u0, e.v1, e.what);
        expectVertex(c.vertices[3], e.x + 32, e.y + 32, e.u1, e.v0, e.what);
        // Layer opacity 0.5 over white, premultiplied.
        EXPECT_EQ(c.vertices[0].color, Color4B(128, 128, 128, 128)) << e.what;
        EXPECT_TRUE(c.axisAligned) << e.what;
    }
}

TEST_F(TileMapTest, FlipFlagsTurnTheTextureCoordinates) {
    // Display corner i (bottom-left, bottom-right, top-left, top-right) shows this corner of the tile
    // picture.
    enum Corner { TL, TR, BL, BR };
    // The diagonal flip comes first, swapping the top-right and bottom-left corners; horizontal or
    // vertical mirroring follows. Transposed {TR, BR, TL, BL} with left and right swapped gives
    // {BR, TR, BL, TL}, the clockwise turn. Mirroring first and transposing afterwards would give
    // {TL, BL, TR, BR}, the anticlockwise one.
    struct Case {
        const char* what;
        uint32_t flags;
        Corner shows[4];
    } cases[] = {
        {"none", 0, {BL, BR, TL, TR}},
        {"horizontal", kGidFlipHorizontal, {BR, BL, TR, TL}},
        {"vertical", kGidFlipVertical, {TL, TR, BL, BR}},
        {"diagonal (transpose)", kGidFlipDiagonal, {TR, BR, TL, BL}},
        {"quarter turn clockwise", kGidFlipDiagonal | kGidFlipHorizontal, {BR, TR, BL, TL}},
        {"quarter turn anticlockwise", kGidFlipDiagonal | kGidFlipVertical, {TL, BL, TR, BR}},
        {"half turn", kGidFlipHorizontal | kGidFlipVertical, {TR, TL, BR, BL}},
    };
    const int n = int(std::size(cases));
    std::vector<uint32_t> row;
    for (const Case& c : cases) row.push_back(2 | c.flags);  // gid 2: ground's top-right tile
    TileMap* map = addMap(mapXml(n, 1, std::string(kGround) + layerXml("l", n, 1, row)));
    ASSERT_NE(map, nullptr);
    TileMapLayer* layer = map->getLayer("l");
    const auto& calls = draw();
    ASSERT_EQ(calls.size(), size_t(n));
    const float texel[4][2] = {{0.5f, 0}, {1, 0}, {0.5f, 0.5f}, {1, 0.5f}};  // TL, TR, BL, BR of gid 2
    for (int i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        uint32_t flags = 0;
        // The stored number mixes gid and flag bits; the lookup has to return the plain gid 2 and
        // hand the flags back separately.
        EXPECT_EQ(layer->getTileGIDAt(i, 0, &flags), 2u);
        EXPECT_EQ(flags, c.flags);
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(calls[size_t(i)].vertices[size_t(k)].u, texel[c.shows[k]][0], 1e-6f)
                << "corner " << k;
            EXPECT_NEAR(calls[size_t(i)].vertices[size_t(k)].v, texel[c.shows[k]][1], 1e-6f)
                << "corner " << k;
        }
        // A transposed tile has u changing along its vertical edges, so it does not count as axis
        // aligned; plain mirroring keeps each coordinate on its own axis.
        EXPECT_EQ(calls[size_t(i)].axisAligned, (c.flags & kGidFlipDiagonal) == 0);
    }
    // Cells left of, right of and below the single row read as 0, the gid of an empty cell.
    EXPECT_EQ(layer->getTileGIDAt(-1, 0), 0u);
    EXPECT_EQ(layer->getTileGIDAt(n, 0), 0u);
    EXPECT_EQ(layer->getTileGIDAt(0, 1), 0u);
}

TEST_F(TileMapTest, OnlyTilesMeetingTheViewAreDrawn) {
    // Along one axis the view 40 to 104 meets 32-wide columns 1 to 3, so 3 x 3 tiles spanning 32
    // to 128. With 64-wide tiles column 0 reaches to 64 and column 3 to 160, so 4 x 4 are drawn.
    // The view 64 to 96 merely shares edges with columns 1 and 3, leaving column 2.
    struct Case {
        const char* what;
        int tilesetTile;  // tiles larger than the 32 grid reach up and right
        Rect view;
        size_t drawn;
        float minX, maxX;  // extent of the drawn tiles
    } cases[] = {
        {"3 x 3 cells", 32, Rect(40, 40, 64, 64), 9, 32, 128},
        {"tall tiles reach in from below and left", 64, Rect(40, 40, 64, 64), 16, 0, 160},
        {"cell edges touching the view are out", 32, Rect(64, 64, 32, 32), 1, 64, 96},
        {"far away", 32, Rect(5000, 5000, 100, 100), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the previous case's map would still be drawn and counted.
        scene->removeAllChildren();
        std::string ts = "<tileset firstgid=\"1\" name=\"big\" tilewidth=\"" + std::to_string(c.tilesetTile) +
                         "\" tileheight=\"" + std::to_string(c.tilesetTile) +
                         "\"><image source=\"ground.png\" width=\"64\" height=\"64\"/></tileset>";
        TileMap* map = addMap(mapXml(40, 30, ts + layerXml("l", 40, 30, std::vector<uint32_t>(40 * 30, 1))));
        ASSERT_NE(map, nullptr);
        const auto& calls = draw(c.view);
        EXPECT_EQ(calls.size(), c.drawn);
        EXPECT_EQ(map->getLayer("l")->getDrawnTileCount(), c.drawn);
        if (calls.empty()) continue;
        float minX = 1e9f, maxX = -1e9f;
        for (const auto& call : calls) {
            minX = std::min(minX, call.vertices[0].position.x);
            maxX = std::max(maxX, call.vertices[3].position.x);
        }
        EXPECT_EQ(minX, c.minX);
        EXPECT_EQ(maxX, c.maxX);
    }
}

TEST_F(TileMapTest, XmlTextResolvesImagesInTheResourceFolder) {
    // What the game does with a level: 80-point tiles and the doubled "-hd" tileset picture.
    writePng(dir.file("map/deco-hd.png"), 160, 160, std::vector<uint8_t>(160 * 160 * 4, 255));
    // Index 2 of the layer data is column 0 of row 1. Gid 4 is the bottom-right of four 80 px
    // tiles, so its bottom-left corner has u = 80 / 160 = 0.5 and v = 1.
    std::string xml = mapXml(2, 2,
                             R"(<tileset firstgid="1" name="deco" tilewidth="80" tileheight="80">)"
                             R"(<image source="deco-hd.png" width="160" height="160"/></tileset>)" +
                                 layerXml("decoration", 2, 2, {0, 0, 4, 0}),
                             80);
    TileMap* map = addMap(xml);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getContentSize(), Size(160, 160));
    const auto& calls = draw();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_NE(texture("map/deco-hd.png"), nullptr);
    EXPECT_EQ(calls[0].texture, texture("map/deco-hd.png"));
    expectVertex(calls[0].vertices[0], 0, 0, 0.5f, 1, "gid 4 in row 1 (the bottom one)");
    EXPECT_EQ(map->getLayer("decoration")->getTileGIDAt(0, 1), 4u);
}

TEST_F(TileMapTest, BadMapsGiveNullAndBadTilesetImagesDrawNothing) {
    fltest::LogCapture log;
    // Each entry breaks one rule: for instance, ground covers gids 1 to 4, so 9 has no owner; a 1
    // x 1 layer does not fill a 2 x 1 map; and two steps up from "map" ends above the asset root.
    struct Case {
        const char* what;
        std::string xml;
    } bad[] = {
        {"not XML", "<map"},
        {"gid without a tileset", mapXml(1, 1, std::string(kGround) + layerXml("l", 1, 1, {9}))},
        {"layer size differs", mapXml(2, 1, std::string(kGround) + layerXml("l", 1, 1, {1}))},
        {"tileset leaves the asset root",
         mapXml(
             1, 1,
             R"(<tileset firstgid="1" name="x" tilewidth="32" tileheight="32"><image source="../../x.png" width="32" height="32"/></tileset>)" +
                 layerXml("l", 1, 1, {1}))},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        log.lines.clear();
        EXPECT_EQ(TileMap::createWithXML(c.xml, "map"), nullptr);
        EXPECT_TRUE(log.has("tile map")) << log.all();
    }
    EXPECT_EQ(TileMap::create("map/none.tmx"), nullptr);

    // Here the map still loads and the other tileset keeps drawing. Declared as 128 px, tileset a
    // has room for 4 x 4 tiles, gids 1 to 16, overlapping props from 5 on; gid 5 is still expected
    // from props.png.
    struct Image {
        const char* what;
        const char* source;
        int declared;
    } images[] = {{"missing image", "gone.png", 64}, {"image smaller than declared", "ground.png", 128}};
    for (const Image& c : images) {
        SCOPED_TRACE(c.what);
        log.lines.clear();
        scene->removeAllChildren();
        std::string d = std::to_string(c.declared);
        TileMap* map = addMap(mapXml(
            2, 1,
            std::string(R"(<tileset firstgid="1" name="a" tilewidth="32" tileheight="32"><image source=")") +
                c.source + "\" width=\"" + d + "\" height=\"" + d + "\"/></tileset>" + kProps +
                layerXml("l", 2, 1, {1, 5})));
        ASSERT_NE(map, nullptr);
        const auto& calls = draw();
        ASSERT_EQ(calls.size(), 1u);  // only the props tile
        EXPECT_EQ(calls[0].texture, texture("map/props.png"));
        // A second frame shows that the complaint about tileset a is logged once in total, not
        // once per draw.
        draw();
        EXPECT_EQ(
            std::count_if(log.lines.begin(), log.lines.end(),
                          [](const std::string& l) { return l.find("tileset \"a\"") != std::string::npos; }),
            1)
            << log.all();
    }
}

}  // namespace
}  // namespace fl

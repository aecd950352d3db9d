/*
 * Feeds small TMX maps, assembled from strings, to the tile map parser and checks both what it
 * reads and what it refuses. The helpers nest: a gid list becomes a data element, then a layer,
 * then a map with the two tilesets, and a test replaces just the piece it is about. Most tests
 * share the 12 cells of kRaw, so expected sizes such as 12 numbers or 48 bytes come from there.
 * Refusals must return no map and log the file name with the reason. The last test goes through
 * files on disk, where image paths are resolved against the map's folder.
 */
#include "engine/resources/TileMapData.h"

#include <gtest/gtest.h>

#include "tests/engine/resources/ResourceTestSupport.h"

namespace {

using fltest::Bytes;
using fltest::LogCapture;

// Four columns and two rows of 32 px tiles, which take gids 1 to 8. The second tileset starts at 9
// and has 6 tiles, so 14 is the last gid that any tile has and 15 the first without one.
const char* kGround =
    R"(<tileset firstgid="1" name="ground" tilewidth="32" tileheight="32" tilecount="8" columns="4">)"
    R"(<image source="ground.png" width="128" height="64"/></tileset>)";
// 3 x 2 tiles of 16 px with a 2 px margin and 1 px spacing: 2 + 3*16 + 2*1 + 2 = 54 wide.
const char* kProps =
    R"(<tileset firstgid="9" name="props" tilewidth="16" tileheight="16" spacing="1" margin="2" tilecount="6">)"
    R"(<image source="../art/props.png" width="54" height="37"/></tileset>)";

// 4 x 3 map using both tilesets, empty cells and every flip flag.
const std::vector<uint32_t> kRaw = {1, 2, 0, 8, 9, 14, 0x80000001u, 0x40000009u, 0x2000000Eu, 0xE0000003u, 0, 5};

// Writes one map row per line, as an editor would, with a comma after each number but the last.
// The parser thus has to skip line breaks around the numbers.
std::string csv(const std::vector<uint32_t>& gids, int width) {
    std::string s = "\n";
    for (size_t i = 0; i < gids.size(); ++i) {
        s += std::to_string(gids[i]);
        if (i + 1 < gids.size()) s += ",";
        if ((i + 1) % size_t(width) == 0) s += "\n";
    }
    return s;
}

// The binary encodings store each gid as four bytes, low byte first, so the 12 cells of kRaw take
// 48 bytes.
Bytes littleEndian(const std::vector<uint32_t>& gids) {
    Bytes b;
    for (uint32_t g : gids) fltest::putLe32(b, g);
    return b;
}

// The size argument is pasted inside the quotes of the width attribute and carries the height
// along: 4" height="3 ends the first value and opens the second. Callers must keep to this form,
// without the outer quotes.
std::string layer(const std::string& data, const std::string& name = "ground", const std::string& size = "4\" height=\"3") {
    return "<layer id=\"1\" name=\"" + name + "\" width=\"" + size + "\">" + data + "</layer>";
}

// The row length of 4 only decides where the line breaks go, so lists that are too short or too
// long can be passed to test the count.
std::string csvData(const std::vector<uint32_t>& gids = kRaw) {
    return "<data encoding=\"csv\">" + csv(gids, 4) + "</data>";
}

// The width and height attributes come in as text, so a test can leave one out or give it a bad
// value while the rest of the map stays correct.
std::string mapXml(const std::string& body, const std::string& attrs = "width=\"4\" height=\"3\"",
                   const std::string& orientation = "orthogonal") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"" + orientation +
           "\" renderorder=\"right-down\" " + attrs + " tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n" + body +
           "\n</map>\n";
}

// The map most tests use, with both tilesets and one layer; only the data element varies.
std::string standardMap(const std::string& data) { return mapXml(std::string(kGround) + kProps + layer(data)); }

TEST(TileMapParse, EveryDataEncodingGivesTheSameCells) {
    std::string xmlTiles;
    // A tile element without a gid stands for an empty cell and must read as 0, like a 0 in the
    // other encodings.
    for (uint32_t g : kRaw) xmlTiles += g ? "<tile gid=\"" + std::to_string(g) + "\"/>" : "<tile/>";
    struct Case {
        const char* label;
        std::string data;
    } cases[] = {
        {"csv", csvData()},
        {"base64", "<data encoding=\"base64\">\n   " + fltest::base64(littleEndian(kRaw)) + "\n  </data>"},
        {"base64 zlib", "<data encoding=\"base64\" compression=\"zlib\">" +
                            fltest::base64(fltest::compress(littleEndian(kRaw), fltest::Wrapper::Zlib)) + "</data>"},
        {"base64 gzip", "<data encoding=\"base64\" compression=\"gzip\">" +
                            fltest::base64(fltest::compress(littleEndian(kRaw), fltest::Wrapper::Gzip)) + "</data>"},
        {"xml", "<data>" + xmlTiles + "</data>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        std::optional<fl::TileMapData> map = fl::parseTileMap(standardMap(c.data), "maps/", "level.tmx");
        ASSERT_TRUE(map) << log.all();
        // A correct map must parse without any log line, so a warning also fails the case.
        EXPECT_TRUE(log.lines.empty()) << log.all();
        EXPECT_EQ(map->width, 4);
        EXPECT_EQ(map->height, 3);
        EXPECT_EQ(map->tileWidth, 32);
        ASSERT_EQ(map->layers.size(), 1u);
        const fl::TileLayerData& l = map->layers[0];
        EXPECT_EQ(l.name, "ground");
        ASSERT_EQ(l.cells.size(), kRaw.size());
        // Comparing the rebuilt raw value checks the flip flags along with the gid.
        for (size_t i = 0; i < kRaw.size(); ++i) EXPECT_EQ(l.cells[i].raw(), kRaw[i]) << "cell " << i;
        // Cells are stored row by row, so column 1 of row 1 is index 1 x 4 + 1 = 5, where kRaw has
        // 14.
        EXPECT_EQ(l.at(1, 1).gid, 14u);
        EXPECT_EQ(l.at(3, 0).gid, 8u);
    }
}

// The top three bits of a raw gid are the flags: 0x80000000 horizontal, 0x40000000 vertical and
// 0x20000000 diagonal. The rest is the tile id, so 0xE0000003 is tile 3 with all three set.
TEST(TileMapParse, FlipFlagsAreKeptApartFromTheTileId) {
    struct Case {
        uint32_t raw, gid;
        bool h, v, d;
    } cases[] = {
        {1, 1, false, false, false},          {0x80000001u, 1, true, false, false},
        {0x40000009u, 9, false, true, false}, {0x2000000Eu, 14, false, false, true},
        {0xE0000003u, 3, true, true, true},   {0x80000000u, 0, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        fl::TileCell cell = fl::TileCell::fromRaw(c.raw);
        EXPECT_EQ(cell.gid, c.gid);
        EXPECT_EQ(cell.flipHorizontal, c.h);
        EXPECT_EQ(cell.flipVertical, c.v);
        EXPECT_EQ(cell.flipDiagonal, c.d);
        // Going back to the raw value must lose nothing, even for 0x80000000, an empty cell that
        // still carries a flag.
        EXPECT_EQ(cell.raw(), c.raw);
    }
    std::optional<fl::TileMapData> map = fl::parseTileMap(standardMap(csvData()), "maps/", "flip.tmx");
    ASSERT_TRUE(map);
    // Column 3 of row 1 is index 7 of kRaw.
    const fl::TileCell& cell = map->layers[0].at(3, 1);  // 0x40000009
    EXPECT_EQ(cell.gid, 9u);
    EXPECT_TRUE(cell.flipVertical);
    EXPECT_FALSE(cell.flipHorizontal);
}

TEST(TileMapParse, GidsMapToTheirTilesetAndSourceRect) {
    std::optional<fl::TileMapData> map = fl::parseTileMap(standardMap(csvData()), "maps/", "sets.tmx");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->tilesets.size(), 2u);
    const fl::TilesetData& props = map->tilesets[1];
    EXPECT_EQ(props.name, "props");
    // The tileset gives no columns attribute, so the number comes from the image: three 16 px
    // tiles with their spacing and margins fill its 54 px.
    EXPECT_EQ(props.columns, 3);
    EXPECT_EQ(props.tileCount, 6u);
    EXPECT_EQ(map->tilesets[0].imagePath, "maps/ground.png");
    // The source stays as written in the file, while imagePath has the map's folder put in front
    // and the ".." taken out: "maps/" and "../art/props.png" make "art/props.png".
    EXPECT_EQ(props.imageSource, "../art/props.png");
    EXPECT_EQ(props.imagePath, "art/props.png");
    struct Case {
        uint32_t gid;
        int tileset;
        fl::Rect rect;
    } cases[] = {
        {1, 0, {0, 0, 32, 32}},    {4, 0, {96, 0, 32, 32}},  {5, 0, {0, 32, 32, 32}},   {8, 0, {96, 32, 32, 32}},
        {9, 1, {2, 2, 16, 16}},    {11, 1, {36, 2, 16, 16}}, {13, 1, {19, 19, 16, 16}}, {14, 1, {36, 19, 16, 16}},
        {0x8000000Du, 1, {19, 19, 16, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gid);
        std::optional<fl::TileSource> src = map->tileSource(c.gid);
        ASSERT_TRUE(src);
        EXPECT_EQ(int(src->tileset), c.tileset);
        // Gid 13 is tile 13 - 9 = 4 of its set, which with 3 columns is column 1 of row 1. Its
        // left edge is the margin plus one tile and one gap, 2 + 1 x (16 + 1) = 19, and its top
        // edge is the same. A flip flag on the gid changes neither the set nor the rectangle.
        EXPECT_EQ(src->rect, c.rect);
    }
    // 0 is the empty cell, with or without a flag; 15 lies just past the last tile and 1000 far
    // beyond it. The last tileset must not claim every gid above its first.
    for (uint32_t none : {0u, 15u, 0x80000000u, 1000u}) {
        EXPECT_FALSE(map->tileSource(none)) << none;
        EXPECT_EQ(map->tilesetIndexForGid(none), -1) << none;
    }
}

TEST(TileMapParse, KeepsLayerAttributesObjectsAndProperties) {
    std::string body = std::string(kGround) + kProps +
                       "<properties><property name=\"music\" value=\"cave.ogg\"/></properties>"
                       "<layer id=\"1\" name=\"back\" width=\"4\" height=\"3\" visible=\"0\" opacity=\"0.5\">" +
                       csvData() + "</layer>" +
                       "<group name=\"g\" opacity=\"0.5\"><layer id=\"2\" name=\"inner\" width=\"4\" height=\"3\" "
                       "opacity=\"0.8\">" +
                       csvData() + "</layer></group>" +
                       "<objectgroup id=\"3\" name=\"spawns\"><object id=\"7\" name=\"p1\" type=\"player\" "
                       "x=\"32\" y=\"64.5\" width=\"16\" height=\"8\"><properties><property name=\"lives\" "
                       "type=\"int\" value=\"3\"/></properties></object><object id=\"8\" gid=\"2147483657\" "
                       "x=\"0\" y=\"0\"/></objectgroup>";
    std::optional<fl::TileMapData> map = fl::parseTileMap(mapXml(body), "maps/", "attrs.tmx");
    ASSERT_TRUE(map);
    EXPECT_EQ(map->properties.at("music"), "cave.ogg");
    ASSERT_EQ(map->layers.size(), 2u);
    EXPECT_FALSE(map->layers[0].visible);
    EXPECT_FLOAT_EQ(map->layers[0].opacity, 0.5f);
    // Layers inside a group join the same list as the others, in file order, and findLayer points
    // into that list, so the result is good only as long as the map is.
    EXPECT_EQ(map->findLayer("inner"), &map->layers[1]);
    EXPECT_TRUE(map->layers[1].visible);
    // The opacity of the group is multiplied in: 0.5 x 0.8 = 0.4.
    EXPECT_FLOAT_EQ(map->layers[1].opacity, 0.4f);
    ASSERT_EQ(map->objectGroups.size(), 1u);
    const auto& objects = map->objectGroups[0].objects;
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0].name, "p1");
    EXPECT_EQ(objects[0].type, "player");
    EXPECT_FLOAT_EQ(objects[0].y, 64.5f);
    // Property values stay text, even where the file declares the type as int.
    EXPECT_EQ(objects[0].properties.at("lives"), "3");
    // The object's gid is written in decimal: 2147483657 is 0x80000009, which is tile 9 flipped
    // horizontally.
    EXPECT_EQ(objects[1].tile.gid, 9u);
    EXPECT_TRUE(objects[1].tile.flipHorizontal);
}

TEST(TileMapParse, RefusesFaultyMapsWithALogLine) {
    std::vector<uint32_t> eleven(kRaw.begin(), kRaw.end() - 1);
    std::vector<uint32_t> thirteen = kRaw;
    thirteen.push_back(1);
    std::vector<uint32_t> unknown = kRaw;
    // Replaces an empty cell with the first gid past both tilesets, so the count stays right and
    // the gid itself is the only fault.
    unknown[2] = 15;
    std::vector<uint32_t> flaggedUnknown = kRaw;
    // The same unknown gid with the horizontal flag set. The parser has to strip the flag before
    // the lookup, and the log must name 15, not the raw number.
    flaggedUnknown[2] = 0x8000000Fu;
    auto b64 = [](const std::vector<uint32_t>& g) {
        return "<data encoding=\"base64\">" + fltest::base64(littleEndian(g)) + "</data>";
    };
    auto zlib = [](const Bytes& raw) {
        return "<data encoding=\"base64\" compression=\"zlib\">" +
               fltest::base64(fltest::compress(raw, fltest::Wrapper::Zlib)) + "</data>";
    };
    Bytes zlibGood = fltest::compress(littleEndian(kRaw), fltest::Wrapper::Zlib);
    // Inverts one byte in the middle, so the base64 text and the start of the zlib stream stay
    // correct and the damage shows only while unpacking.
    zlibGood[zlibGood.size() / 2] ^= 0xFF;
    std::string damagedZlib = "<data encoding=\"base64\" compression=\"zlib\">" + fltest::base64(zlibGood) + "</data>";
    std::string withSets = std::string(kGround) + kProps;
    // Wraps the given attributes and image element in a tileset that starts at gid 1, for the
    // cases about a tileset's own faults.
    auto tileset = [](const std::string& attrs, const std::string& image) {
        return "<tileset firstgid=\"1\" name=\"t\" " + attrs + ">" + image + "</tileset>";
    };
    const std::string img = "<image source=\"t.png\" width=\"64\" height=\"64\"/>";
    const std::string oneTile = "<data encoding=\"csv\">1</data>";
    // A 1 x 1 map with a single tile, so that the tileset passed in is the one thing that can be
    // wrong.
    auto small = [&](const std::string& sets) {
        return mapXml(sets + layer(oneTile, "l", "1\" height=\"1"), "width=\"1\" height=\"1\"");
    };

    struct Case {
        const char* label;
        std::string xml;
        // A piece of the log line that names this fault. It is checked as well as the refusal,
        // since a map turned down for some other reason would otherwise pass.
        const char* reason;
    } cases[] = {
        {"not xml", "map width=4", "not well-formed XML"},
        {"cut short", standardMap(csvData()).substr(0, 300), "not well-formed XML"},
        {"no map", "<tileset/>", "no <map>"},
        {"isometric", mapXml(withSets, "width=\"4\" height=\"3\"", "isometric"), "orientation \"isometric\""},
        {"infinite", mapXml(withSets).replace(mapXml(withSets).find("infinite=\"0\""), 12, "infinite=\"1\""),
         "infinite"},
        {"no width", mapXml(withSets, "height=\"3\""), "lacks the \"width\""},
        {"zero width", mapXml(withSets, "width=\"0\" height=\"3\""), "width=\"0\""},
        {"absurd height", mapXml(withSets, "width=\"4\" height=\"5000\""), "height=\"5000\""},
        {"width not a number", mapXml(withSets, "width=\"4x\" height=\"3\""), "width=\"4x\""},
        {"zero tile width", small(tileset("tilewidth=\"0\" tileheight=\"8\"", img)), "tilewidth=\"0\""},
        {"absurd tile height", small(tileset("tilewidth=\"8\" tileheight=\"99999\"", img)), "tileheight=\"99999\""},
        {"external tileset", small("<tileset firstgid=\"1\" source=\"ground.tsx\"/>"), "external tileset"},
        {"tileset without image", small(tileset("tilewidth=\"8\" tileheight=\"8\"", "")), "no single <image>"},
        {"image without source", small(tileset("tilewidth=\"8\" tileheight=\"8\"", "<image width=\"8\" height=\"8\"/>")),
         "lacks the \"source\""},
        {"image without width",
         small(tileset("tilewidth=\"8\" tileheight=\"8\"", "<image source=\"t.png\" height=\"8\"/>")),
         "lacks the \"width\""},
        {"absolute image", small(tileset("tilewidth=\"8\" tileheight=\"8\"", "<image source=\"/etc/t.png\" width=\"8\" height=\"8\"/>")),
         "absolute or leaves"},
        {"image above the root",
         small(tileset("tilewidth=\"8\" tileheight=\"8\"", "<image source=\"../../t.png\" width=\"8\" height=\"8\"/>")),
         "absolute or leaves"},
        {"image smaller than a tile",
         small(tileset("tilewidth=\"32\" tileheight=\"32\"", "<image source=\"t.png\" width=\"16\" height=\"64\"/>")),
         "holds no whole 32x32 tile"},
        {"no firstgid", small("<tileset name=\"t\" tilewidth=\"8\" tileheight=\"8\">" + img + "</tileset>"),
         "lacks the \"firstgid\""},
        {"same firstgid twice", mapXml(std::string(kGround) + kGround + layer(csvData())), "two tilesets start at gid 1"},
        {"base64 one gid short", standardMap(b64(eleven)), "base64 data has 44 bytes, expected 48"},
        {"base64 one gid long", standardMap(b64(thirteen)), "base64 data longer than 48 bytes"},
        {"base64 one byte short", standardMap("<data encoding=\"base64\">" +
                                              fltest::base64(Bytes(47, 0)) + "</data>"), "47 bytes, expected 48"},
        {"bad base64", standardMap("<data encoding=\"base64\">AAAA*AAA</data>"), "invalid base64"},
        {"zlib one gid short", standardMap(zlib(littleEndian(eleven))), "fewer than the declared 48"},
        {"zlib one gid long", standardMap(zlib(littleEndian(thirteen))), "more than the declared 48"},
        {"zlib damaged", standardMap(damagedZlib), "layer \"ground\": corrupt zlib"},
        {"gzip labelled zlib", standardMap("<data encoding=\"base64\" compression=\"zlib\">" +
                                           fltest::base64(fltest::compress(littleEndian(kRaw), fltest::Wrapper::Gzip)) +
                                           "</data>"), "corrupt zlib"},
        {"zstd", standardMap("<data encoding=\"base64\" compression=\"zstd\">AAAA</data>"), "compression \"zstd\""},
        {"unknown encoding", standardMap("<data encoding=\"hex\">00</data>"), "encoding \"hex\""},
        {"csv short", standardMap(csvData(eleven)), "CSV has 11 numbers, expected 12"},
        {"csv long", standardMap(csvData(thirteen)), "more than 12"},
        {"csv word", standardMap("<data encoding=\"csv\">1,2,x,4,5,6,7,8,9,10,11,12</data>"), "\"x\" is not a gid"},
        {"csv negative", standardMap("<data encoding=\"csv\">1,2,-3,4,5,6,7,8,9,10,11,12</data>"), "\"-3\""},
        {"csv empty entry", standardMap("<data encoding=\"csv\">1,2,,4,5,6,7,8,9,10,11,12</data>"), "not a gid"},
        {"csv above u32", standardMap("<data encoding=\"csv\">1,2,4294967296,4,5,6,7,8,9,10,11,12</data>"),
         "\"4294967296\""},
        {"xml tiles short", standardMap("<data><tile gid=\"1\"/></data>"), "1 <tile> entries, expected 12"},
        {"xml bad gid", standardMap("<data><tile gid=\"one\"/></data>"), "gid=\"one\""},
        {"gid in no tileset", standardMap(csvData(unknown)), "gid 15 matches no tileset"},
        {"flagged gid in no tileset", standardMap(csvData(flaggedUnknown)), "gid 15 matches no tileset"},
        {"no data", mapXml(withSets + "<layer name=\"l\" width=\"4\" height=\"3\"/>"), "has no <data>"},
        {"layer size differs", mapXml(withSets + layer(csvData(), "l", "3\" height=\"4")), "is 3x4, the map 4x3"},
        {"layer without width", mapXml(withSets + "<layer name=\"l\" height=\"3\">" + csvData() + "</layer>"),
         "lacks the \"width\""},
        {"bad opacity", mapXml(withSets + "<layer name=\"l\" width=\"4\" height=\"3\" opacity=\"half\">" +
                               csvData() + "</layer>"), "opacity=\"half\""},
        {"object gid unknown", mapXml(withSets + "<objectgroup name=\"o\"><object id=\"1\" gid=\"99\"/></objectgroup>"),
         "gid 99 matches no tileset"},
        {"chunked data", standardMap("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"4\" height=\"3\">1</chunk></data>"),
         "chunked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        EXPECT_FALSE(fl::parseTileMap(c.xml, "maps/", "bad.tmx"));
        EXPECT_TRUE(log.has("TMX bad.tmx: ", c.reason)) << log.all();
    }
}

TEST(TileMapParse, CapsTheCellsOfAllLayersTogether) {
    // Nine full-size layers: each is 4 MiB of gids squeezed into a few KiB.
    Bytes zeros(size_t(fl::TileMapData::kMaxMapSide) * fl::TileMapData::kMaxMapSide * 4, 0);
    // The side is the parser's own limit, so each layer is allowed by itself. The cells are all 0,
    // which needs no tileset, and so the total is the only thing left to refuse.
    std::string data = "<data encoding=\"base64\" compression=\"zlib\">" +
                       fltest::base64(fltest::compress(zeros, fltest::Wrapper::Zlib)) + "</data>";
    std::string side = std::to_string(fl::TileMapData::kMaxMapSide);
    std::string body = kGround;
    for (int i = 0; i < 9; ++i) body += layer(data, "l" + std::to_string(i), side + "\" height=\"" + side);
    std::string xml = mapXml(body, "width=\"" + side + "\" height=\"" + side + "\"");
    // Confirms that the map text stays small. A limit on the length of the input would not catch
    // it; the cells themselves have to be counted.
    ASSERT_LT(xml.size(), 100000u);
    LogCapture log;
    EXPECT_FALSE(fl::parseTileMap(xml, "", "big.tmx"));
    // The text "cells in all" tells this refusal from one about a single side or layer.
    EXPECT_TRUE(log.has("big.tmx", "cells in all")) << log.all();
}

TEST(TileMapFile, ImagesResolveInsideTheMapsFolder) {
    fltest::ScratchDir dir;
    ASSERT_FALSE(dir.path.empty());
    // Uses only the ground tileset and gids 1 to 8, because the image of the second set lies
    // outside the map's folder and would be refused here.
    dir.write("level.tmx", mapXml(std::string(kGround) + layer(csvData({1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0}))));
    std::optional<fl::TileMapData> map = fl::loadTileMapFile(dir.file("level.tmx"));
    ASSERT_TRUE(map);
    EXPECT_EQ(map->tilesets[0].imagePath, dir.file("ground.png"));

    // From an absolute folder, the folder itself is the limit.
    dir.write("climb.tmx", standardMap(csvData()));
    LogCapture log;
    // The same map parses with the relative folder "maps/", where "../art/props.png" still ends
    // below the starting point. Here the step up leaves the folder, so the file is refused.
    EXPECT_FALSE(fl::loadTileMapFile(dir.file("climb.tmx")));
    EXPECT_TRUE(log.has("climb.tmx", "\"../art/props.png\" is absolute or leaves"));
    // A file that cannot be read is reported in the same way as a faulty map, with no result and a
    // log line that names it.
    EXPECT_FALSE(fl::loadTileMapFile(dir.file("none.tmx")));
    EXPECT_TRUE(log.has("none.tmx", "cannot read"));
}

}  // namespace

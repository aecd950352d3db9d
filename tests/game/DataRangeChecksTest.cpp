// What the data loaders refuse or warn about: numbers out of range, nesting
// deep enough to exhaust a recursive parser, duplicate ids, a level list cut
// short, placement files too big or with coordinates that overflow.

#include <cmath>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/MapCell.h"
#include "game/MapUtil.h"
#include "game/MonsterProperty.h"
#include "game/objects/Player.h"

namespace gametest {
namespace {

class DataRangeChecksTest : public GameTest {};

// One monster row as JSON. The fields that are not parameters hold fixed values that raise no
// complaint, so a log line can come only from a number the caller chose or from a repeated id.
std::string monsterRow(int id, int hp, int speed, int width, int height) {
    return "{\"id\":" + std::to_string(id) + ",\"name\":\"m" + std::to_string(id) +
           "\",\"hp\":" + std::to_string(hp) +
           ",\"wudi\":0,\"attack\":1,\"shiye\":1,\"zhuizong\":0,\"speed\":" + std::to_string(speed) +
           ",\"skills\":\"\",\"width\":" + std::to_string(width) + ",\"height\":" + std::to_string(height) +
           ",\"foot_pos\":0,\"reward\":10}";
}

// Repeats the opening text and then the closing text, so depth 3 with square brackets gives
// [[[]]].
std::string nested(const std::string& open, const std::string& close, int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return s;
}

TEST_F(DataRangeChecksTest, MonsterRowsThatCannotPlayAndDuplicateIdsAreNamed) {
    // Rows 1 to 4 each break one number: hp 0, speed -1, width 0 and height -5. Row 5 is sound in
    // itself but repeats the id of row 0.
    const std::string table = "{\"monsters\":[" + monsterRow(1, 3, 2, 80, 80) + "," +
                              monsterRow(2, 0, 2, 80, 80) + "," + monsterRow(3, 3, -1, 80, 80) + "," +
                              monsterRow(4, 3, 2, 0, 80) + "," + monsterRow(5, 3, 2, 80, -5) + "," +
                              monsterRow(1, 9, 9, 80, 80) + "]}";
    MonsterPropertyVector rows;
    ASSERT_TRUE(MapUtil::parseMonsterInfos(table, "m.bin", &rows));
    std::vector<int> ids;
    for (const auto& r : rows) ids.push_back(r->getID());
    // Kept in order: a monster of such a row stands still or is not drawn, and can still be killed.
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 1}));
    // The repeated row carries hp 9, so 3 shows that it did not overwrite the first.
    EXPECT_EQ(rows[0]->getHP(), 3);
    EXPECT_TRUE(logged("monsters[1] (id 2): \"hp\" 0 is not above 0"));
    EXPECT_TRUE(logged("monsters[2] (id 3): \"speed\" -1 is not above 0"));
    EXPECT_TRUE(logged("monsters[3] (id 4): \"width\" 0"));
    EXPECT_TRUE(logged("monsters[4] (id 5): \"height\" -5"));
    EXPECT_TRUE(logged("monsters[5] has the id 1 of monsters[0]; the first one is used"));
    // Exactly one line for each faulty row, and none for the sound one.
    EXPECT_EQ(_log.size(), 5u);
}

TEST_F(DataRangeChecksTest, DeeplyNestedTablesAreRefusedWithALogLineNotTheStack) {
    // Far deeper than a recursive parser's stack takes (a 280 KB file of arrays).
    const std::string deep = "{\"monsters\":" + nested("[", "]", 140000) + "}";
    MonsterPropertyVector rows;
    // The outermost bracket is the monster list itself, and its single element is an array instead
    // of an object. The table as a whole therefore still parses, and only that row is skipped.
    EXPECT_TRUE(MapUtil::parseMonsterInfos(deep, "deep.bin", &rows));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(logged("deep.bin: monsters[0] skipped: \"(the row itself)\""));

    _log.clear();
    // The role's entry has the wrong shape, so it counts as absent and the result must equal that
    // of an empty table.
    const std::array<int, 4> viking =
        Player::readRoleTable("{\"viking\":" + nested("[", "]", 140000) + "}", "viking", "deep.bin");
    EXPECT_EQ(viking, Player::readRoleTable("{}", "viking", "none.bin")) << "the role's defaults";
    EXPECT_TRUE(logged("deep.bin: no entry for role viking"));

    _log.clear();
    // The two XML readers behave differently from the JSON one: they refuse the whole text,
    // although every tag is properly closed.
    EXPECT_TRUE(
        MapUtil::parseMapCells("<Root>" + nested("<a>", "</a>", 100000) + "</Root>", "deep.cfg").empty());
    EXPECT_TRUE(logged("deep.cfg: not well-formed XML"));
    _log.clear();
    EXPECT_TRUE(
        MapUtil::parsePlacement("<S>" + nested("<Cell>", "</Cell>", 100000) + "</S>", "deep.sce").empty());
    EXPECT_TRUE(logged("deep.sce: not well-formed XML"));
}

TEST_F(DataRangeChecksTest, CatalogueNumbersOutOfRangeReadAsZero) {
    // The first entry mixes bad numbers with good ones such as Height 40 and OffsetY 3, to show
    // that a bad attribute is zeroed alone and costs neither its neighbours nor the cell. The nan
    // matters because it compares false with both ends of a range, so a plain test for below or
    // above would let it through.
    const std::string cfg =
        "<R><MapCellSprite Name=\"a\" FileName=\"a.png\" GroupID=\"g\" Type=\"5\" AnchorX=\"nan\" "
        "AnchorY=\"1e30\"><Animations><Animation ID=\"1\" Width=\"-4\" Height=\"40\" FrameNum=\"100000\" "
        "FrameTime=\"-1\" OffsetX=\"inf\" OffsetY=\"3\"/></Animations><Args/></MapCellSprite>"
        "<MapCellSprite Name=\"b\" FileName=\"b.png\" GroupID=\"g\" Type=\"-3\" AnchorX=\"40\" "
        "AnchorY=\"-20\">"
        "<Animations/><Args/></MapCellSprite></R>";
    MapCellVector cells = MapUtil::parseMapCells(cfg, "c.cfg");
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->getAnchorX(), 0.0f);
    EXPECT_EQ(cells[0]->getAnchorY(), 0.0f);
    ASSERT_EQ(cells[0]->animations().size(), 1u);
    const CellAnimation* a = cells[0]->animations()[0].get();
    EXPECT_EQ(a->getWidth(), 0);
    EXPECT_EQ(a->getHeight(), 40);
    EXPECT_EQ(a->getFrameNum(), 0);
    EXPECT_EQ(a->getFrameTime(), 0.0f);
    EXPECT_EQ(a->getOffsetX(), 0.0f);
    EXPECT_EQ(a->getOffsetY(), 3.0f);
    // Anchors far outside 0 to 1 are still accepted as they stand; only values like 1e30 are
    // turned away.
    EXPECT_EQ(cells[1]->getAnchorX(), 40.0f);
    EXPECT_EQ(cells[1]->getAnchorY(), -20.0f);
    for (const char* line : {"entry 1: \"AnchorX\" nan is outside", "entry 1: \"AnchorY\" 1e+30 is outside",
                             "\"Width\" -4 is outside 0..4096", "\"FrameNum\" 100000 is outside 0..1024",
                             "\"FrameTime\" -1 is outside", "\"OffsetX\" inf is outside",
                             "entry 2: \"Type\" -3 is not a cell type"}) {
        EXPECT_TRUE(logged(line)) << line;
    }
}

TEST_F(DataRangeChecksTest, ALevelListCutShortNamesTheLevelsItLost) {
    // A complete list has 3 x 12 levels from 1101 to 1312 and 3 x 8 from 2101 to 2308, 60 rows in
    // all, each with the six tab-separated fields a level needs.
    std::string full;
    for (int base : {1100, 1200, 1300}) {
        for (int level = 1; level <= 12; ++level)
            full += std::to_string(base + level) + "\ta\tb\tc\t900\t300;600\n";
    }
    for (int base : {2100, 2200, 2300}) {
        for (int level = 1; level <= 8; ++level)
            full += std::to_string(base + level) + "\ta\tb\tc\t900\t300;600\n";
    }
    EXPECT_EQ(MapUtil::checkMapTxt(MapUtil::parseMapTxt(full), "map.txt"), 0u);
    EXPECT_TRUE(_log.empty());

    // Cut in the middle of the row of 1205: that row loses its score, the rest vanish.
    const std::string cut = full.substr(0, full.find("1205") + 8);
    const size_t problems = MapUtil::checkMapTxt(MapUtil::parseMapTxt(cut), "map.txt");
    // One short row plus the 60 - 17 = 43 rows that are gone. The short row counts as present and
    // is not reported twice.
    EXPECT_EQ(problems, 1u + 43u);
    EXPECT_TRUE(logged("map.txt: line 17 (1205) has 3 fields, fewer than the 6 a level needs"));
    EXPECT_TRUE(logged("map.txt: 43 levels have no row (1206 1207 1208 1209 1210 1211 1212 1301 ...)"));
}

TEST_F(DataRangeChecksTest, PlacementCoordinatesThatOverflowDropTheCell) {
    // One X attribute as written in the file. The value in read is compared only when kept is
    // true.
    struct Case {
        const char* x;
        bool kept;
        int read;
    };
    // The limits 0 and 256 are both included. Text that is no number, or empty, reads as 0 and
    // keeps its cell, while a number out of range drops it. The two long values do not fit 32
    // bits; -2147483649 is one below the smallest int and would wrap to 2147483647.
    const std::vector<Case> cases = {
        {"0", true, 0},
        {"256", true, 256},
        {"257", false, 0},
        {"-1", false, 0},
        {"99999999999", false, 0},
        {"-2147483649", false, 0},
        {"12abc", true, 0},
        {"", true, 0},
        {" 7 ", true, 7},
    };
    for (const auto& c : cases) {
        _log.clear();
        const std::string xml = std::string("<S><Cell Name=\"a\" X=\"") + c.x + "\" Y=\"2\"/></S>";
        std::vector<MapUtil::Placement> cells = MapUtil::parsePlacement(xml, "p.sce");
        ASSERT_EQ(cells.size(), c.kept ? 1u : 0u) << c.x;
        if (c.kept) {
            EXPECT_EQ(cells[0].x, c.read) << c.x;
            // The sound Y must come through whatever became of X.
            EXPECT_EQ(cells[0].y, 2) << c.x;
        } else {
            EXPECT_TRUE(logged("is outside 0..256; the cell is not placed")) << c.x;
        }
    }
}

TEST_F(DataRangeChecksTest, APlacementFileOfAHundredThousandCellsPlacesOnlyTheCap) {
    std::string xml = "<S>";
    // The remainder keeps X within 0 to 14, so no cell is lost for its coordinates and only the
    // cap decides.
    for (int i = 0; i < 100000; ++i) xml += "<Cell Name=\"a\" X=\"" + std::to_string(i % 15) + "\" Y=\"3\"/>";
    xml += "</S>";
    std::vector<MapUtil::Placement> cells = MapUtil::parsePlacement(xml, "big.sce");
    // With the cap of 4096 the log has to name 100000 - 4096 = 95904 cells left out.
    EXPECT_EQ(cells.size(), MapUtil::kMaxPlacements);
    EXPECT_TRUE(logged("big.sce: " + std::to_string(100000 - MapUtil::kMaxPlacements) +
                       " cells beyond the first 4096 are not placed"));
}

TEST_F(DataRangeChecksTest, ATileSetPictureTooWideToDoubleIsPassedOnNotWrapped) {
    // Twice 2101409115 is 4202818230, more than a 32-bit int can hold; wrapped it would come out
    // as -92149066. The negative height is doubled just the same, to -14, instead of being
    // refused.
    const std::string tmx =
        "<map width=\"2\" height=\"2\" tilewidth=\"40\" tileheight=\"40\"><tileset firstgid=\"1\" "
        "tilewidth=\"40\" tileheight=\"40\"><image source=\"t.png\" width=\"2101409115\" height=\"-7\"/>"
        "</tileset></map>";
    const std::string hd = MapUtil::rewriteTmxForHd(tmx, "w.tmx");
    EXPECT_NE(hd.find("width=\"4202818230\""), std::string::npos) << hd;
    EXPECT_NE(hd.find("height=\"-14\""), std::string::npos) << hd;
    EXPECT_NE(hd.find("source=\"t-hd.png\""), std::string::npos) << hd;
}

}  // namespace
}  // namespace gametest

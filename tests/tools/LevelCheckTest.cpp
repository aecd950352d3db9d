// levelcheck end to end: the binary on the shipped content and on a small
// valid fixture, and on copies of that fixture with one file broken. Its
// readers are the game's loaders, so the reasons are the lines they log.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int code = -1;
    std::string out;
};

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

// Tests run in the build folder; FL_BINARY_DIR names it too when the runner passes it.
fs::path binaryDir() {
    std::string dir = env("FL_BINARY_DIR");
    return dir.empty() ? fs::current_path() : fs::path(dir);
}

fs::path fixtures() {
    return fs::path(env("FL_SOURCE_DIR")) / "tests/fixtures/levelcheck";
}

Outcome levelcheckWith(const fs::path& root, const std::string& maps, const std::string& extra) {
    std::string cmd = (binaryDir() / "levelcheck").string() + " '" + root.string() + "'";
    if (!maps.empty()) cmd += " --maps " + maps;
    if (!extra.empty()) cmd += " " + extra;
    cmd += " 2>&1";
    Outcome r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), pipe)) > 0) r.out.append(buf, n);
    int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

Outcome levelcheck(const fs::path& root, const std::string& maps) {
    return levelcheckWith(root, maps, "");
}

int countLines(const std::string& out, const std::string& prefix) {
    std::istringstream in(out);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

class LevelCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(env("FL_SOURCE_DIR").empty());
        ASSERT_TRUE(fs::exists(binaryDir() / "levelcheck"));
    }
    // A fresh copy of the valid fixture, so one test's breakage never leaks into another.
    fs::path copyOfBase(const std::string& tag) {
        fs::path dir = fs::temp_directory_path() / ("levelcheck_" + tag + "_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::copy(fixtures() / "base", dir, fs::copy_options::recursive);
        made_.push_back(dir);
        return dir;
    }
    void TearDown() override {
        for (const auto& d : made_) fs::remove_all(d);
    }

private:
    std::vector<fs::path> made_;
};

TEST_F(LevelCheckTest, ShippedContentPassesWithAllSixtyLevels) {
    Outcome r = levelcheck(fs::path(env("FL_SOURCE_DIR")) / "assets", "");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(countLines(r.out, "ok   "), 60) << r.out;
    EXPECT_NE(r.out.find("levelcheck: 60 levels, 60 ok, 0 failed; 0 problems"), std::string::npos) << r.out;
}

TEST_F(LevelCheckTest, ALevelPlacingATypeWithoutAClassFails) {
    // Type 36 is the exit door, which 1101 places: treated as classless, the level fails.
    Outcome r = levelcheckWith(fixtures() / "base", "1101,1204", "--without-class 36");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("res/map/map1101.sce: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("cl-出口 at (8,5) is of type 36, which has no class yet"), std::string::npos)
        << r.out;
    Outcome unused = levelcheckWith(fixtures() / "base", "1101,1204", "--without-class 77");
    EXPECT_EQ(unused.code, 0) << unused.out;
}

TEST_F(LevelCheckTest, ValidFixturePasses) {
    Outcome r = levelcheck(fixtures() / "base", "1101,1204");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(countLines(r.out, "ok   "), 2) << r.out;
}

// Each broken fixture replaces one file of the valid fixture; levelcheck must fail
// and name that file with the reason.
struct BrokenCase {
    const char* fixture;
    const char* replaces;
    const char* expected;  // "file: reason" as printed
};

const BrokenCase kBroken[] = {
    {"map1101_no_player.sce", "res/map/map1101.sce", "res/map/map1101.sce: no player cell"},
    {"map1101_walled_door.sce", "res/map/map1101.sce",
     "res/map/map1101.sce: exit door (8,5) cannot be reached from the player (1,1)"},
    {"map1101_unknown_cell.sce", "res/map/map1101.sce", "res/map/map1101.sce: unknown cell name cl-石快"},
    {"map1101_monster_near.sce", "res/map/map1101.sce",
     "res/map/map1101.sce: 蘑菇怪 at (3,3) is within 3 cells of the player (1,1)"},
    {"map1101_outside.sce", "res/map/map1101.sce",
     "res/map/map1101.sce: cl-石块 at (15,5) lies outside the 15x11 map"},
    {"map1101_ring.sce", "res/map/map1101.sce",
     "res/map/map1101.sce: cl-石块 at (0,5) stands on the outer wall ring"},
    {"map1101_boss.sce", "res/map/map1101.sce", "res/map/map1101.sce: a boss outside the scene's boss level"},
    {"map1101_truncated.sce", "res/map/map1101.sce", "res/map/map1101.sce: not well-formed XML"},
    {"map1101_short_layer.tmx", "map/map1101.tmx",
     "map/map1101.tmx: layer \"decoration\": CSV has 150 numbers, expected 165"},
    {"map1204_blocked_escape.sce", "res/map/map1204.sce",
     "res/map/map1204.sce: exit door (13,9): no open path from the player (1,1)"},
    {"map_descending.txt", "res/map.txt", "res/map.txt: line 1: star thresholds 1100;800 must ascend"},
    {"monsters_fractional.bin", "res/monsters.bin",
     "res/monsters.bin: monsters[1] skipped: \"speed\" is missing or of the wrong type"},
    {"players_fast.bin", "res/players.bin", "res/players.bin: role smurf: speed must be 1 to 6"},
    {"scenetex_bad_monster_id.cfg", "res/scenetex.cfg",
     "res/scenetex.cfg: cell 猪怪 (type 100): argument 0 names no monster table row"},
    {"scenetex_no_snowball.cfg", "res/scenetex.cfg", "res/scenetex.cfg: launchers throw bc-雪球-左"},
    {"tips_missing.txt", "res/tips.txt", "res/tips.txt: map 1101 shows a tip but has no text"},
    {"scenetex_garbage.cfg", "res/scenetex.cfg", "res/scenetex.cfg: not well-formed XML"},
    {"monsters_truncated.bin", "res/monsters.bin", "res/monsters.bin: not valid JSON"},
    {"map1101_huge.tmx", "map/map1101.tmx",
     "map/map1101.tmx: <map width=\"100000\"> is not a whole number in 1..1024"},
    // The game's map builder, building the level's layers, cannot make that object either.
    {"map1101_unknown_cell.sce", "res/map/map1101.sce", "res/map/map1101.sce: get cl-石快 mapObj failed"},
};

TEST_F(LevelCheckTest, BrokenFixturesFailWithFileAndReason) {
    for (const auto& c : kBroken) {
        SCOPED_TRACE(c.fixture);
        fs::path root = copyOfBase("broken");
        fs::copy_file(fixtures() / "broken" / c.fixture, root / c.replaces,
                      fs::copy_options::overwrite_existing);
        Outcome r = levelcheck(root, "1101,1204");
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
        fs::remove_all(root);
    }
}

TEST_F(LevelCheckTest, MissingFilesAreReportedNotFatal) {
    fs::path root = copyOfBase("missing");
    fs::remove(root / "map/map1101.tmx");
    fs::remove(root / "res/monsters.bin");
    Outcome r = levelcheck(root, "1101,1204");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("map/map1101.tmx: cannot be read"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("res/monsters.bin: cannot be read"), std::string::npos) << r.out;
    // The other level is still checked and reported on its own line.
    EXPECT_NE(r.out.find("1204"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("levelcheck: 2 levels"), std::string::npos) << r.out;
}

TEST_F(LevelCheckTest, NewTrapKindArrivesOnlyOnALevelWithATip) {
    // 1201 shows no tip picture; the fixture's 1204 layout (with spikes, met nowhere before) as 1201 fails.
    fs::path root = copyOfBase("tipless");
    fs::copy_file(root / "res/map/map1204.sce", root / "res/map/map1201.sce");
    fs::copy_file(root / "map/map1204.tmx", root / "map/map1201.tmx");
    std::ofstream(root / "res/map.txt", std::ios::app) << "1201\tfixture\tmd\tno tip\t1000\t1500;1900\n";
    Outcome r = levelcheck(root, "1101,1201");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("res/map/map1201.sce: introduces trap kind 40 on a level without a tip"),
              std::string::npos)
        << r.out;
}

TEST_F(LevelCheckTest, ADenReleasingFishIntoASealedCellFails) {
    // The shipped bc_battle level 7 with its first den moved back beside an igloo: the
    // cell below the den is walled in by pillars, the igloo and the den itself.
    const fs::path root = fs::temp_directory_path() / ("levelcheck_den_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const fs::path shipped = fs::path(env("FL_SOURCE_DIR")) / "assets";
    fs::copy(shipped / "res", root / "res", fs::copy_options::recursive);
    fs::copy(shipped / "map", root / "map", fs::copy_options::recursive);
    const fs::path sce = root / "res/map/map2307.sce";
    std::ifstream in(sce);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    const std::string den = "<Cell Name=\"bc-冰窟\" X=\"7\" Y=\"3\"/>";
    ASSERT_NE(text.find(den), std::string::npos);
    text.replace(text.find(den), den.size(), "<Cell Name=\"bc-冰窟\" X=\"9\" Y=\"3\"/>");
    std::ofstream(sce) << text;
    Outcome sealed = levelcheck(root, "2307");
    fs::remove_all(root);
    EXPECT_EQ(sealed.code, 1) << sealed.out;
    EXPECT_NE(sealed.out.find("res/map/map2307.sce: bc-冰窟 at (9,3) releases fish into (9,4), which the player "
                              "(1,1) can never reach"),
              std::string::npos)
        << sealed.out;
}

TEST_F(LevelCheckTest, EveryListedMapNeedsARowAndFiles) {
    // 1102 is a map of the game but the fixture has neither its files nor its row.
    Outcome r = levelcheck(fixtures() / "base", "1101,1102");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("res/map.txt: map 1102 has no row"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("res/map/map1102.sce: cannot be read"), std::string::npos) << r.out;
}

}  // namespace

/*
 * Feeds command lines to parseOptions and checks the result code, the filled-in DesktopOptions and
 * the wording of refusals. The command lines go through parse(), which adds the program name, and
 * a refusal counts only if its message contains the expected fragment, so rewording an error in
 * the parser can break a case here. checkAssetFolder is tested apart from the parser, on real
 * folders made under the temporary directory.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/Options.h"

namespace fl {
namespace {

// The list is taken by value, so putting the program name in front, where argv[0] belongs, leaves
// the caller's case table unchanged. The array has no closing null pointer; the count passed along
// is its only bound.
ParseResult parse(std::vector<const char*> args, DesktopOptions* out, std::string* error) {
    args.insert(args.begin(), "fuselark");
    return parseOptions(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(OptionsTest, ValuesAreRead) {
    DesktopOptions o;
    std::string error;
    ASSERT_EQ(
        parse({"--headless", "--frames", "120", "--size", "960x640", "--seed", "7", "--shots", "/tmp/s",
               "--every", "10", "--log-level", "debug", "--stats", "--no-platform", "--data-dir", "/tmp/d"},
              &o, &error),
        ParseResult::Ok)
        << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.width, 960);
    EXPECT_EQ(o.height, 640);
    // hasSeed records that a seed was named at all, which the number in seed cannot tell by
    // itself.
    EXPECT_TRUE(o.hasSeed);
    EXPECT_EQ(o.seed, 7);
    EXPECT_EQ(o.shotsDir, "/tmp/s");
    EXPECT_EQ(o.every, 10);
    EXPECT_EQ(o.logLevel, "debug");
    EXPECT_TRUE(o.stats);
    EXPECT_TRUE(o.noPlatform);
    EXPECT_EQ(o.dataDir, "/tmp/d");

    DesktopOptions r;
    ASSERT_EQ(parse({"--replay", "last-run.replay", "--headless", "--stats"}, &r, &error), ParseResult::Ok)
        << error;
    EXPECT_EQ(r.replay, "last-run.replay");
    // r was filled by the --replay parse just above, and --replay takes no --level. This must
    // still be accepted, so a clash is judged on the new command line and not on what the struct
    // held before.
    ASSERT_EQ(parse({"--level", "bc:12", "--record", "boss.replay"}, &r, &error), ParseResult::Ok) << error;
    EXPECT_EQ(r.record, "boss.replay");
}

TEST(OptionsTest, BadCommandLinesAreRefusedWithAReason) {
    struct Case {
        std::vector<const char*> args;
        // A fragment the error must contain, not the whole message. For --shots without --every it
        // names the option that is absent, since that is what the user has to add.
        const char* reason;
    } cases[] = {
        {{"--frames"}, "needs a value"},
        {{"--frames", "ten"}, "--frames"},
        {{"--frames", "-3"}, "--frames"},
        {{"--size", "100"}, "--size"},
        {{"--size", "10x10"}, "--size"},
        {{"--size", "99999x640"}, "--size"},
        {{"--seed", "-1"}, "--seed"},
        {{"--log-level", "loud"}, "--log-level"},
        {{"--shots", "/tmp/s"}, "--every"},
        {{"--every", "0"}, "--every"},
        {{"--bogus"}, "unknown option"},
        {{"--data-dir", ""}, "--data-dir wants a folder"},
        {{"--assets", ""}, "--assets wants a folder"},
        {{"--record", "r.replay", "--frames", "0"}, "at least one frame"},
        {{"--record", "r.replay", "--autoplay-all"}, "--autoplay-all"},
        {{"--replay", "r.replay", "--seed", "3"}, "takes no --seed"},
        {{"--replay", "r.replay", "--level", "cl:1"}, "takes no --level"},
        {{"--replay", "r.replay", "--data-dir", "/tmp/d"}, "takes no --data-dir"},
        {{"--replay", "r.replay", "--input", "s.txt"}, "takes no --input"},
        {{"--replay", "r.replay", "--frames", "9"}, "takes no --frames"},
    };
    for (const Case& c : cases) {
        // Fresh options and an empty error for each case keep one refusal's text from satisfying
        // the next case's search.
        DesktopOptions o;
        std::string error;
        EXPECT_EQ(parse(c.args, &o, &error), ParseResult::Error) << c.args[0];
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(OptionsTest, AnAssetFolderMustBeAFolderWithSomethingInIt) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder. The
    // removal that follows clears what an earlier process with the same id may have left.
    const fs::path root = fs::temp_directory_path() / ("fl_assets_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "empty");
    // The only entry in "full" is the folder res, itself empty. That is enough to count as
    // something inside, as only the top level has to be non-empty.
    fs::create_directories(root / "full/res");
    std::ofstream(root / "file.txt") << "x";
    struct Case {
        fs::path dir;
        const char* reason;  // "" = accepted
    } cases[] = {{root / "missing", "does not exist"},
                 {root / "empty", "is empty"},
                 {root / "file.txt", "is a file, not a folder"},
                 {root / "full", ""}};
    for (const Case& c : cases) {
        std::string error;
        // An empty reason makes the right side true, so "full" must be accepted and the other
        // three refused. The search on the next line finds an empty string at position 0 in any
        // text, so it only tests the refused cases.
        EXPECT_EQ(checkAssetFolder(c.dir.string(), &error), *c.reason == '\0') << c.dir;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        if (*c.reason) {
            // The message has to repeat the path, so that a user who mistyped it can see which
            // folder was looked at.
            EXPECT_NE(error.find(c.dir.string()), std::string::npos) << "names the folder: " << error;
        }
    }
    fs::remove_all(root);
}

// The text before the colon becomes levelScene and the number after it levelNumber: "cl_battle:8"
// gives "cl_battle" and 8. That is the highest number there, as cl_battle:9 is refused in the next
// test.
TEST(OptionsTest, LevelAndRoleNameALevelOfTheGame) {
    struct Case {
        const char* level;
        const char* scene;
        int number;
    } cases[] = {{"cl:1", "cl", 1},
                 {"md:12", "md", 12},
                 {"bc:7", "bc", 7},
                 {"cl_battle:8", "cl_battle", 8},
                 {"md_battle:1", "md_battle", 1},
                 {"bc_battle:3", "bc_battle", 3}};
    for (const Case& c : cases) {
        DesktopOptions o;
        std::string error;
        ASSERT_EQ(parse({"--level", c.level, "--role", "zombie"}, &o, &error), ParseResult::Ok) << error;
        EXPECT_EQ(o.levelScene, c.scene);
        EXPECT_EQ(o.levelNumber, c.number);
        EXPECT_EQ(o.role, "zombie");
    }
    // Without --level and --role both strings stay empty, and that is how "not chosen" is told
    // from a choice.
    DesktopOptions o;
    std::string error;
    ASSERT_EQ(parse({"--headless"}, &o, &error), ParseResult::Ok);
    EXPECT_TRUE(o.levelScene.empty());
    EXPECT_TRUE(o.role.empty());
}

TEST(OptionsTest, LevelsAndRolesTheGameLacksAreRefusedWithAReason) {
    // Each entry breaks the form or the range in its own way: no colon, no number, no scene, zero,
    // one past the last level, trailing letters, a minus sign, an unknown scene, wrong case. The
    // last number has twenty digits and does not fit in 64 bits, so it must be refused and not
    // wrapped round to a small level.
    const char* badLevels[] = {"cl", "cl:",   "cl:0",  "cl:13",    "cl_battle:9", "xx:1",
                               ":3", "cl:3x", "cl:-1", "battle:2", "CL:1",        "cl:99999999999999999999"};
    for (const char* level : badLevels) {
        DesktopOptions o;
        std::string error;
        EXPECT_EQ(parse({"--level", level}, &o, &error), ParseResult::Error) << level;
        EXPECT_NE(error.find("--level wants SCENE:N"), std::string::npos) << error;
        EXPECT_NE(error.find(level), std::string::npos) << error;
    }
    // The level is a good one here, so the refusal can only come from the role. An empty role is
    // an error, not the same as leaving --role out, and "Viking" shows that case matters.
    for (const char* role : {"knight", "", "Viking"}) {
        DesktopOptions o;
        std::string error;
        EXPECT_EQ(parse({"--level", "cl:1", "--role", role}, &o, &error), ParseResult::Error) << role;
        EXPECT_NE(error.find("--role wants vampire, zombie, smurf or viking"), std::string::npos) << error;
    }
}

TEST(OptionsTest, HelpListsEveryOption) {
    DesktopOptions o;
    std::string error;
    // Help is a result of its own, neither Ok nor Error, and the text to print is fetched
    // separately from optionsHelp().
    EXPECT_EQ(parse({"--help"}, &o, &error), ParseResult::Help);
    for (const char* name :
         {"--assets", "--data-dir", "--size", "--seed", "--level", "--role", "--headless", "--frames",
          "--screenshot", "--shots", "--every", "--input", "--stats", "--render-all", "--log-level",
          "--no-platform", "--record", "--replay", "--help"}) {
        EXPECT_NE(optionsHelp().find(name), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace fl

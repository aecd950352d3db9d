// The table of what each screen uses, built from the shipped content: the
// win screen's unlock pictures on the levels whose clear can name them, and
// the music and sounds each level plays, so that the frame check holds the
// generated tree against all of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/tools/assetgen/TestArt.h"
#include "tools/assetgen/Content.h"
#include "tools/assetgen/ScreenFrames.h"

namespace assetgen {
namespace {

class ScreenFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        ASSERT_TRUE(loadContent(test::sourceDir() + "/assets", &content_, &errors));
        screens_ = buildScreens(content_);
    }
    const Screen* screen(const std::string& name) const {
        for (const Screen& s : screens_)
            if (s.name == name) return &s;
        return nullptr;
    }
    GameContent content_;
    std::vector<Screen> screens_;
};

bool listsFrame(const Screen& s, const std::string& frame) {
    return std::any_of(s.frames.begin(), s.frames.end(),
                       [&](const FrameRule& r) { return r.frame == frame; });
}

bool listsFile(const Screen& s, const std::string& file) {
    return std::find(s.files.begin(), s.files.end(), file) != s.files.end();
}

TEST_F(ScreenFramesTest, EachLevelListsTheUnlockPicturesItsClearCanShow) {
    // The first clear of level 8 names "unlock_%s_challenge.png" with the
    // selected scene (a battle scene by its whole name); a jungle or
    // graveyard story clear may open the next scene.
    struct Case {
        const char* map;
        std::vector<std::string> shown, notShown;
    } cases[] = {
        {"1108", {"unlock_cl_challenge.png", "unlock_md.png"}, {"unlock_bc.png"}},
        {"1112", {"unlock_md.png"}, {"unlock_cl_challenge.png"}},
        {"1208", {"unlock_md_challenge.png", "unlock_bc.png"}, {"unlock_md.png"}},
        {"1308", {"unlock_bc_challenge.png"}, {"unlock_md.png", "unlock_bc.png"}},
        {"1312", {}, {"unlock_bc_challenge.png", "unlock_md.png", "unlock_bc.png"}},
        {"2108", {"unlock_cl_battle_challenge.png"}, {"unlock_cl_challenge.png", "unlock_md.png"}},
        {"2208", {"unlock_md_battle_challenge.png"}, {"unlock_bc.png"}},
        {"2308", {"unlock_bc_battle_challenge.png"}, {}},
        {"2105", {}, {"unlock_cl_battle_challenge.png", "unlock_md.png"}},
    };
    for (const Case& c : cases) {
        for (const std::string& role : roleNames()) {
            const Screen* s = screen("level " + std::string(c.map) + " as " + role);
            ASSERT_TRUE(s) << c.map << " " << role;
            for (const std::string& f : c.shown) EXPECT_TRUE(listsFrame(*s, f)) << s->name << ": " << f;
            for (const std::string& f : c.notShown) EXPECT_FALSE(listsFrame(*s, f)) << s->name << ": " << f;
        }
    }
}

TEST_F(ScreenFramesTest, EveryScreenListsTheMusicAndSoundsItPlays) {
    const Screen* front = screen("front end");
    ASSERT_TRUE(front);
    for (const char* f : {"music/bg/music_main_bg.mp3", "music/soundEffect/ui_click.mp3",
                          "music/soundEffect/ui_item_in.mp3", "music/soundEffect/ui_item_out.mp3"})
        EXPECT_TRUE(listsFile(*front, f)) << f;

    struct Case {
        const char* map;
        const char* role;
        std::vector<std::string> files;
        bool bossMusic;
    } cases[] = {
        {"1101", "smurf", {"music/bg/music_game_cl.mp3", "music/soundEffect/player_smurf_birth.mp3"}, false},
        {"1207",
         "viking",
         {"music/bg/music_game_md.mp3", "music/soundEffect/player_viking_death.mp3"},
         false},
        {"1312",
         "zombie",
         {"music/bg/music_game_bc.mp3", "music/soundEffect/player_zombie_random.mp3"},
         true},
        {"2208",
         "vampire",
         {"music/bg/music_game_md.mp3", "music/soundEffect/player_vampire_attacked.mp3"},
         true},
    };
    for (const Case& c : cases) {
        const Screen* s = screen("level " + std::string(c.map) + " as " + c.role);
        ASSERT_TRUE(s) << c.map;
        std::vector<std::string> want = c.files;
        for (const char* e : {"item_bomb_explode", "scene_item_bombed", "ingame_count_number", "ingame_win"})
            want.push_back("music/soundEffect/" + std::string(e) + ".mp3");
        for (const std::string& f : want) EXPECT_TRUE(listsFile(*s, f)) << s->name << ": " << f;
        EXPECT_EQ(listsFile(*s, "music/bg/music_game_boss.mp3"), c.bossMusic) << s->name;
        // Another role's voice is not this level's.
        std::string other = std::string(c.role) == "smurf" ? "viking" : "smurf";
        EXPECT_FALSE(listsFile(*s, "music/soundEffect/player_" + other + "_birth.mp3")) << s->name;
    }
}

}  // namespace
}  // namespace assetgen

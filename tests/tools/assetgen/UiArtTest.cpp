// The interface art as the game finds it in the generated asset tree, read
// back with the engine's own loaders: a tip card for exactly the levels that
// show one, every unlock picture the win screen can name, the frame sizes
// that the screens' fixed positions need, and buttons whose looks tell their
// states apart.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/ImageLoader.h"
#include "engine/resources/SpriteSheetData.h"
#include "tests/tools/assetgen/TestArt.h"
#include "tools/assetgen/ScreenFrames.h"
#include "tools/levelcheck/Loaders.h"

namespace assetgen {
namespace {

// Looks frames up by name in the generated atlases and measures them. findAll searches a list of
// atlases, atlas loads each one on first use and keeps it for the whole run, and the Frame handed
// back points into that cache. pixelsOf then copies a frame's bytes out, and opaqueShare and
// saturation reduce them to single numbers that the tests compare with thresholds. The layout and
// button tests are driven by tables, so a new screen rule or button is a new row.
std::string assetRoot() {
    return test::binaryDir() + "/assets";
}

// False means only that the file could not be opened, and then `out` keeps its old contents. An
// empty file gives true and an empty vector, which is left for the parser or decoder to judge.
bool readBytes(const std::string& path, std::vector<uint8_t>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Tests by opening the file for reading, so a file that is there but cannot be read counts as
// missing.
bool exists(const std::string& relative) {
    return std::ifstream(assetRoot() + "/" + relative).good();
}

// The sheet holds the rectangles and the image the pixels they refer to, so the two are only ever
// kept as a pair.
struct Atlas {
    fl::SpriteSheetData sheet;
    fl::Image image;
};

// Atlases of the generated tree, loaded once; null when an atlas is absent or unreadable.
const Atlas* atlas(const std::string& base) {
    // Callers hold pointers into this map. That works because std::map does not move its entries
    // when others are added, and nothing here erases one; a container that relocates its elements
    // would leave those pointers dangling.
    static std::map<std::string, std::optional<Atlas>> cache;
    auto it = cache.find(base);
    if (it == cache.end()) {
        std::optional<Atlas> loaded;
        std::vector<uint8_t> plist, texture;
        // Both files are needed. If the plist cannot be read, the texture is not tried, and
        // `loaded` stays empty.
        if (readBytes(assetRoot() + "/" + base + ".plist", &plist) &&
            readBytes(assetRoot() + "/" + base + ".pvr.ccz", &texture)) {
            std::optional<fl::SpriteSheetData> sheet =
                fl::parseSpriteSheet(std::string(plist.begin(), plist.end()), base);
            std::optional<fl::Image> image = fl::decodeImage(texture.data(), texture.size(), base);
            // A sheet without its image, or the reverse, counts as no atlas at all, so a non-null
            // result has both halves.
            if (sheet && image) loaded = Atlas{std::move(*sheet), std::move(*image)};
        }
        // Failures are stored too, as an empty optional, so an absent atlas is not read from disk
        // again at each lookup.
        it = cache.emplace(base, std::move(loaded)).first;
    }
    return it->second ? &*it->second : nullptr;
}

// Borrows both pointers from the atlas cache and owns nothing. width() and height() dereference
// `data` without a check, so they may be called only on a Frame that findAll has filled.
struct Frame {
    const Atlas* atlas = nullptr;
    const fl::SpriteFrameData* data = nullptr;
    int width() const { return int(data->rect.size.width); }
    int height() const { return int(data->rect.size.height); }
};

// Every atlas of `atlases` that holds `name`.
std::vector<Frame> findAll(const std::string& name, const std::vector<std::string>& atlases) {
    std::vector<Frame> found;
    for (const std::string& base : atlases) {
        const Atlas* a = atlas(base);
        // An atlas that did not load is passed over without an error. Callers therefore check for
        // a count of exactly one, which fails both when the frame is missing and when two atlases
        // hold the same name.
        if (!a) continue;
        if (const fl::SpriteFrameData* f = a->sheet.findFrame(name)) found.push_back({a, f});
    }
    return found;
}

// The RGBA bytes of a frame's footprint in its texture, row by row.
std::vector<uint8_t> pixelsOf(const Frame& f) {
    // Uses the footprint, the area taken up in the texture, whereas Frame::width() and height()
    // come from `rect`.
    fl::Rect r = f.data->footprint();
    int x0 = int(r.origin.x), y0 = int(r.origin.y), w = int(r.size.width), h = int(r.size.height);
    std::vector<uint8_t> out;
    for (int y = y0; y < y0 + h; ++y) {
        // Assumes four bytes per pixel and rows with no padding. In a texture 512 wide, a frame at
        // x 10 starts on row 2 at byte (2 * 512 + 10) * 4 = 4136. The footprint has to lie inside
        // the texture, as nothing here clips it.
        const uint8_t* row =
            &f.atlas->image.pixels[(size_t(y) * size_t(f.atlas->image.width) + size_t(x0)) * 4];
        out.insert(out.end(), row, row + size_t(w) * 4);
    }
    return out;
}

// Share of the frame's pixels that are nearly opaque.
double opaqueShare(const std::vector<uint8_t>& rgba) {
    size_t opaque = 0;
    // Starts at byte 3, the first alpha, and steps a pixel at a time; the comparison adds 1 or 0.
    for (size_t i = 3; i < rgba.size(); i += 4) opaque += rgba[i] > 200;
    // An empty frame has share 0 rather than dividing by zero, so it fails every minimum the tests
    // set.
    return rgba.empty() ? 0 : double(opaque) / double(rgba.size() / 4);
}

// Mean colourfulness (largest minus smallest channel, straightened) of the visible pixels.
double saturation(const std::vector<uint8_t>& rgba, bool premultiplied) {
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        double a = rgba[i + 3];
        // Faint edge pixels are left out because straightening would magnify their rounding
        // errors. The cut also keeps a zero alpha out of the division below and the scale under 4.
        if (a < 64) continue;
        // Premultiplied channels were darkened by their alpha, which would make translucent pixels
        // look less colourful than they are. A stored 100 at alpha 128 straightens to about 199.
        double scale = premultiplied ? 255.0 / a : 1.0;
        double r = rgba[i] * scale, g = rgba[i + 1] * scale, b = rgba[i + 2] * scale;
        // A grey pixel such as (90, 90, 90) adds 0, while (200, 100, 50) adds 150.
        sum += std::max({r, g, b}) - std::min({r, g, b});
        ++n;
    }
    // With no visible pixel the mean is 0, the same as for a wholly grey picture.
    return n ? sum / double(n) : 0;
}

// The logo stands for the whole module: when it is absent, the skip in SetUp keeps the body of
// each test from running, so they are reported as skipped and not as failed.
class UiArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A build that leaves the interface module out has nothing of it to check;
        // the full build's frame check fails when any of these frames is missing.
        if (!exists("images/logo.png")) GTEST_SKIP() << "the generated tree holds no interface art";
    }
};

TEST_F(UiArtTest, EveryAtlasTheFrontEndListsLoads) {
    // The front end draws only interface art, so its whole list is this module's to fill.
    for (const std::string& base : welcomeAtlases()) {
        const Atlas* a = atlas(base);
        // Stops the test here, since the lines below dereference the atlas.
        ASSERT_NE(a, nullptr) << base;
        EXPECT_FALSE(a->sheet.frames.empty()) << base;
        // The sheet states the size of the texture it was packed for. A mismatch with the decoded
        // image would mean that its rectangles cut the wrong pixels.
        EXPECT_EQ(int(a->sheet.textureSize.width), a->image.width) << base;
    }
}

TEST_F(UiArtTest, LevelsThatShowATipHaveTheirCardOverTheBoard) {
    // Mixes levels with and without a tip, so that a stray card is caught as well as a missing
    // one.
    const struct {
        const char* map;
        bool tip;
    } cases[] = {{"1101", true},  {"1112", true}, {"1201", false}, {"1202", true},  {"1205", false},
                 {"1310", false}, {"1311", true}, {"2104", true},  {"2105", false}, {"2301", false}};
    std::vector<Frame> board = findAll("default.png", gameAtlases());
    // Must stop the test on failure, because board[0] is read for each card below.
    ASSERT_EQ(board.size(), 1u) << "the tip board sits in exactly one atlas the game scene loads";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        std::string base = "textures/zh_cn/" + std::string(c.map) + "-hd";
        // The sheet and its texture are checked one by one, so half a pair left behind for a level
        // without a tip also fails.
        EXPECT_EQ(exists(base + ".plist"), c.tip);
        EXPECT_EQ(exists(base + ".pvr.ccz"), c.tip);
        if (!c.tip) continue;
        std::vector<Frame> card = findAll(std::string(c.map) + ".png", {base});
        ASSERT_EQ(card.size(), 1u);
        // The card is shown over the board, so it may be as large as the board but no larger.
        EXPECT_LE(card[0].width(), board[0].width());
        EXPECT_LE(card[0].height(), board[0].height());
        EXPECT_GT(opaqueShare(pixelsOf(card[0])), 0.05) << "the card carries its heading and sentence";
    }
}

TEST_F(UiArtTest, EveryLevelOfTheListWithATipHasItsOwnCard) {
    std::string text;
    ASSERT_TRUE(levelcheck::readFile(test::sourceDir() + "/assets/res/map.txt", &text));
    levelcheck::LevelList levels;
    levelcheck::Problems problems;
    ASSERT_TRUE(levelcheck::parseLevelList(text, "res/map.txt", &levels, &problems));
    // Keyed by map name, so a level listed twice is kept once and is not compared with itself.
    std::map<std::string, std::vector<uint8_t>> cards;
    for (const std::vector<std::string>& row : levels.rows) {
        LevelInfo info;
        // The order matters: row[0] is read only when the row has an entry, and showTip only after
        // levelInfo has accepted the name and filled `info`.
        if (row.empty() || !levelInfo(row[0], &info) || !info.showTip) continue;
        std::vector<Frame> card = findAll(info.map + ".png", {tipAtlas(info.map)});
        ASSERT_EQ(card.size(), 1u) << info.map;
        cards[info.map] = pixelsOf(card[0]);
    }
    // Guards the comparison below, which would pass without checking anything if no cards had been
    // collected. With 20 cards it compares 190 pairs, each once, as the inner loop starts after
    // the outer one.
    EXPECT_GE(cards.size(), 20u);
    // Each card says its own level's number, name and sentence.
    for (auto a = cards.begin(); a != cards.end(); ++a)
        for (auto b = std::next(a); b != cards.end(); ++b)
            EXPECT_NE(a->second, b->second) << a->first << " " << b->first;
}

TEST_F(UiArtTest, EveryUnlockPictureTheWinScreenCanNameIsInAGameAtlas) {
    // The first clear of level 8 names "unlock_%s_challenge.png" with the
    // selected scene, which is a battle scene's full name in battle mode.
    std::vector<std::string> names = {"unlock_md.png", "unlock_bc.png"};
    // Three story scenes and three battle scenes, which with the two names above makes eight
    // pictures to find.
    for (const char* scene : {"cl", "md", "bc", "cl_battle", "md_battle", "bc_battle"})
        names.push_back("unlock_" + std::string(scene) + "_challenge.png");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::vector<Frame> found = findAll(name, gameAtlases());
        // Exactly one: none leaves the win screen without its picture, and two would make the
        // result depend on which atlas is searched first.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_GT(opaqueShare(pixelsOf(found[0])), 0.3);
    }
}

// Zero by zero stands for a picture that was not found.
struct Size2 {
    int w = 0, h = 0;
};

// The frames used by several rules are measured first, then the rules run against those sizes. A
// layout number changed in a screen has to be changed in the matching rule here as well.
TEST_F(UiArtTest, FramesHaveTheSizesTheirFixedLayoutsNeed) {
    std::vector<std::string> front = welcomeAtlases(), game = gameAtlases();
    // Uses EXPECT because ASSERT returns without a value and would not compile in a lambda that
    // returns one. A missing frame has then already been reported, which matters since a zero size
    // would satisfy many of the upper limits below.
    auto frame = [](const std::string& name, const std::vector<std::string>& atlases) {
        std::vector<Frame> found = findAll(name, atlases);
        EXPECT_EQ(found.size(), 1u) << name;
        return found.empty() ? Size2{} : Size2{found[0].width(), found[0].height()};
    };
    // For pictures that are files of their own and not frames of an atlas; a failed read or decode
    // is reported and gives the zero size, as above.
    auto picture = [](const std::string& path) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(readBytes(assetRoot() + "/" + path, &bytes)) << path;
        std::optional<fl::Image> image = fl::decodeImage(bytes.data(), bytes.size(), path);
        EXPECT_TRUE(image.has_value()) << path;
        return image ? Size2{image->width, image->height} : Size2{};
    };
    Size2 winBg = frame("gameover_win_bg.png", game), winInfo = frame("gameover_win_story_info.png", game);
    Size2 rowButton = frame("exit_normal.png", game), stars = frame("gameover_star3.png", game);
    Size2 lostBg = frame("story_lost_bg.png", game), revive = frame("revive_normal.png", game);
    Size2 charge = frame("shop_charge_btn_normal.png", game), pause = frame("pause_bg.png", game);
    Size2 toggle = frame("music_on_normal.png", game), role = frame("selectrole_vampire_normal.png", front);
    Size2 pad = frame("Direction.png", game), knob = frame("Direction_Inner.png", game);
    Size2 up = frame("up.png", game), left = frame("left.png", game);

    // Each rule pairs its failure message with a check. The checks capture the sizes above by
    // reference, so they must run before this function returns.
    const struct {
        const char* rule;
        std::function<bool()> holds;
    } rules[] = {
        {"the loading backdrop, scaled by the window's height, covers screens up to 19.5:9",
         [&] {
             // 640 * 19.5 / 9 is about 1386.7, so the picture must be at least 1387 wide.
             Size2 s = picture("images/bg.png");
             return s.h == 640 && s.w >= 640 * 19.5 / 9;
         }},
        {"the loading bar's fill and trough stand on one spot",
         [&] {
             // Both share one position, so any difference in size would show as an uneven rim.
             Size2 bar = picture("images/loading.png"), trough = picture("images/loading_bg.png");
             return bar.w == trough.w && bar.h == trough.h;
         }},
        {"the front-end sky, scaled by the window's width, covers screens down to 4:3",
         [&] {
             // 960 * 3 / 4 is 720, the least height that still fills a 4:3 window.
             Size2 s = frame("bg.png", front);
             return s.w == 960 && s.h >= 960 * 3 / 4;
         }},
        {"the health fill is top-aligned on its background, as wide as it",
         [&] {
             // Only the width has to match; the fill may be shorter, since the two line up at the
             // top.
             Size2 fill = frame("hp_value.png", game), bg = frame("hp_value_bg.png", game);
             return fill.w == bg.w && fill.h <= bg.h;
         }},
        {"the boss bar's fill and background are centred on one spot",
         [&] {
             // Centred pictures need both dimensions equal, or the fill would stand off from the
             // edges of its background.
             Size2 fill = frame("boss_hp.png", game), bg = frame("boss_hp_bg.png", game);
             return fill.w == bg.w && fill.h == bg.h;
         }},
        {"the win panel's captions cover its background",
         [&] { return winInfo.w == winBg.w && winInfo.h == winBg.h; }},
        {"the win panel's buttons, 150 apart at y -200, stand apart and inside it",
         [&] {
             // The outer buttons are centred 150 from the middle, so half the panel must reach 150
             // plus half a button. A button 140 by 100 needs a panel of at least 440 by 500. The
             // halves are integer divisions, so an odd size loses half a point.
             return rowButton.w <= 150 && winBg.w / 2 >= 150 + rowButton.w / 2 &&
                    winBg.h / 2 >= 200 + rowButton.h / 2;
         }},
        {"the star row at (7, 101) stays inside the win panel",
         [&] { return winBg.w / 2 >= 7 + stars.w / 2 && winBg.h / 2 >= 101 + stars.h / 2; }},
        {"revive at (0, 20) and coin purchase at (0, -150) do not overlap",
         [&] { return revive.h / 2 + charge.h / 2 <= 170 && revive.w <= lostBg.w; }},
        {"exit and restart at (+-150, -230) clear the coin purchase button",
         [&] { return 150 - rowButton.w / 2 >= charge.w / 2 || rowButton.h / 2 + charge.h / 2 <= 80; }},
        {"the loss panel, scaled by the width of a 16:9 screen, shows its exit and restart buttons",
         [&] { return lostBg.h / 2 <= 270 && 230 + rowButton.h / 2 <= 270; }},
        {"the pause panel holds its two rows of buttons at x 100, 280, 460",
         [&] {
             // The columns are 180 apart, which caps the button's width, and the last one is
             // centred at 460. A toggle 120 wide therefore needs a panel of at least 460 + 60 =
             // 520.
             return toggle.w <= 180 && toggle.h <= 150 && pause.w >= 460 + toggle.w / 2 &&
                    pause.h >= 250 + toggle.h / 2;
         }},
        {"four role cards at 0.8 from x 160, 20 apart, fit the design frame",
         [&] { return 160 - 0.4 * role.w >= 0 && 160 + 3 * (0.8 * role.w + 20) + 0.4 * role.w <= 960; }},
        {"the pad's arrows, 5 in from its edge, clear the knob at rest",
         [&] {
             // Measured from the pad's centre. With a pad of 200 and a knob of 80, 100 - 40 = 60
             // is left on each side, so an arrow may be at most 55 long after its gap of 5.
             return up.h + 5 <= pad.h / 2 - knob.h / 2 && left.w + 5 <= pad.w / 2 - knob.w / 2 &&
                    up.w <= pad.w && left.h <= pad.h;
         }},
    };
    // Goes on after a failure, so one run names every rule that is broken.
    for (const auto& r : rules) EXPECT_TRUE(r.holds()) << r.rule;

    for (const std::string& scene : sceneNames()) {
        for (const char* stage : {"_stage1", "_stage2"}) {
            SCOPED_TRACE(scene + stage);
            Size2 button = frame(scene + stage + "_normal.png", front);
            // Neighbouring levels stand 160 apart at scale 0.8.
            EXPECT_LE(button.w * 0.8, 160);
            // One picture for each count of stars from 0 to 3, all held to the same limits.
            for (int s = 0; s <= 3; ++s) {
                // The star row hangs from the button's left edge at y 110.
                Size2 row = frame(scene + stage + "_star" + std::to_string(s) + ".png", front);
                EXPECT_LE(row.w, button.w);
                // Keeps the star row touching its button: the row's lower edge may not be above
                // the button's top. A row 40 high reaches down to 110 - 20 = 90, so the button
                // must be at least 90 high.
                EXPECT_LE(110 - row.h / 2, button.h);
            }
        }
        // These names join scene, mode and state with no underscores, unlike the stage names
        // above. The limit of 250 at scale 0.8 allows a width of up to 312.
        for (const char* mode : {"story", "battle"}) {
            // Stage buttons of a row stand 250 apart at scale 0.8.
            EXPECT_LE(frame(scene + mode + "normal.png", front).w * 0.8, 250) << scene << mode;
        }
    }
}

TEST_F(UiArtTest, ButtonLooksTellTheirStatesApart) {
    // An empty `disabled` means that the button has no such look and skips those checks. `game`
    // picks the atlas list to search: the game scene's when true, the front end's otherwise.
    struct Button {
        std::string normal, pressed, disabled;
        bool game;
    };
    std::vector<Button> buttons = {
        {"play_btn_normal.png", "play_btn_press.png", "", false},
        {"back_normal.png", "back_press.png", "back_disable.png", false},
        {"store_btn_normal.png", "store_btn_press.png", "", false},
        {"story_normal.png", "story_press.png", "", false},
        {"battle_normal.png", "battle_press.png", "battle_disable.png", false},
        {"shop_item_hp_normal.png", "shop_item_hp_press.png", "", false},
        {"shop_item_timerbomb_normal.png", "shop_item_timerbomb_press.png", "", false},
        {"bomb_up.png", "bomb_down.png", "", true},
        {"setting_normal.png", "setting_press.png", "", true},
        {"hp_icon_normal.png", "hp_icon_press.png", "hp_icon_disable.png", true},
        {"timer_bomb_normal.png", "timer_bomb_press.png", "timer_bomb_disable.png", true},
        {"revive_normal.png", "revive_press.png", "", true},
        {"shop_charge_btn_normal.png", "shop_charge_btn_press.png", "", true},
    };
    // Each role brings two front-end buttons, neither with a disabled look.
    for (const std::string& role : roleNames()) {
        buttons.push_back(
            {"selectrole_" + role + "_normal.png", "selectrole_" + role + "_press.png", "", false});
        buttons.push_back(
            {"mainmenu_role_" + role + "_normal.png", "mainmenu_role_" + role + "_press.png", "", false});
    }
    // Mode and stage buttons have all three looks, so every scene adds four rows that also go
    // through the greying check.
    for (const std::string& scene : sceneNames()) {
        for (const char* mode : {"story", "battle"})
            buttons.push_back({scene + mode + "normal.png", scene + mode + "press.png",
                               scene + mode + "disable.png", false});
        for (const char* stage : {"_stage1", "_stage2"})
            buttons.push_back({scene + stage + "_normal.png", scene + stage + "_press.png",
                               scene + stage + "_disable.png", false});
    }
    for (const char* n : {"sound_on", "sound_off", "music_on", "music_off", "replay", "resume", "white_exit",
                          "exit", "restart", "next"})
        buttons.push_back({std::string(n) + "_normal.png", std::string(n) + "_press.png", "", true});

    for (const Button& b : buttons) {
        SCOPED_TRACE(b.normal);
        // The reference is valid whether the two functions return a vector by value or by
        // reference, since binding it extends the life of a temporary.
        const std::vector<std::string>& atlases = b.game ? gameAtlases() : welcomeAtlases();
        std::vector<Frame> normal = findAll(b.normal, atlases), pressed = findAll(b.pressed, atlases);
        // Has to stop the test, as element 0 is used from here on; buttons later in the table are
        // then not checked in that run.
        ASSERT_EQ(normal.size(), 1u);
        ASSERT_EQ(pressed.size(), 1u);
        // A menu item swaps its images in place, so every look has one size.
        EXPECT_EQ(pressed[0].width(), normal[0].width());
        EXPECT_EQ(pressed[0].height(), normal[0].height());
        std::vector<uint8_t> n = pixelsOf(normal[0]), p = pixelsOf(pressed[0]);
        // Any differing byte is enough. Frames of different sizes would differ too, which is why
        // the sizes are compared separately above.
        EXPECT_NE(n, p) << "pressing shows";
        EXPECT_GT(opaqueShare(n), 0.2);
        if (b.disabled.empty()) continue;
        std::vector<Frame> disabled = findAll(b.disabled, atlases);
        ASSERT_EQ(disabled.size(), 1u);
        EXPECT_EQ(disabled[0].width(), normal[0].width());
        EXPECT_EQ(disabled[0].height(), normal[0].height());
        bool pm = normal[0].atlas->image.premultiplied;
        // A normal look with a mean of 100 needs a disabled one below 60. The comparison is
        // strict, so a normal look with no colour at all could not pass: 0 is not less than 0.
        EXPECT_LT(saturation(pixelsOf(disabled[0]), pm), 0.6 * saturation(n, pm))
            << "a disabled button is greyed";
    }
}

}  // namespace
}  // namespace assetgen

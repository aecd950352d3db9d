// The welcome scene's screens after the title: roles and game mode, stages
// and levels with their locks and stars, the store and its purchases, the
// coin fly-up, and every screen driven by keys alone. Everything goes in as
// real touches and keys through the director's dispatcher, a 1/60 s step at
// a time, on a 1280 x 800 window with every frame the screens name cut from
// one texture made in the test.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "PluginTransport.h"
#include "components/PerfectMenu.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuFocus.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/BitmapFontCache.h"
#include "engine/resources/Image.h"
#include "engine/resources/PngCodec.h"
#include "engine/resources/SpriteFrame.h"
#include "game/GameConfig.h"
#include "scenes/GameScene.h"
#include "scenes/WelcomeScene.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;
using Nav = WelcomeScene::NavStatus;

// Adds no behaviour of its own. The using-declarations only lift the scene's inner members to
// public, so the tests drive the real scene and can read its layers, buttons and navigation stack.
// The pointers stay the scene's: they may be null before a screen has built its parts and change
// when a screen rebuilds them, so read them afresh after stepping.
class ScreensProbe : public WelcomeScene {
public:
    // The returned scene is autoreleased, so the caller owns nothing. A test that lets the
    // director move on to another scene and still needs this one must hold it in a RefPtr.
    static ScreensProbe* create() { return fl::createAutoreleased<ScreensProbe>(); }
    using WelcomeScene::_backItem;
    using WelcomeScene::_centerLayer;
    using WelcomeScene::_changeRoleItem;
    using WelcomeScene::_farLayer;
    using WelcomeScene::_midLayer;
    using WelcomeScene::_navStack;
    using WelcomeScene::_nearLayer;
    using WelcomeScene::_storeItem;
    using WelcomeScene::_topLayer;
};

// Plays the platform side of the bridge: it says yes to every probe and writes each string call
// into a vector it only borrows. The fixture owns that vector and reads it back through
// bridgeCalled().
class RecordingTransport : public PluginTransport {
public:
    explicit RecordingTransport(std::vector<std::string>* out) : _out(out) {}
    bool fetchBridge() override { return true; }
    bool hasMethod(const std::string&, const std::string&) override { return true; }
    // Every integer method gets the same answer, whatever its name. The store's balance text is
    // expected to start with "积分:7" because of it, so changing the number means changing those
    // expectations.
    int callIntMethod(const std::string&) override { return 7; }  // the point balance
    void callStringMethod(const std::string& name, const std::string& text) override {
        // One entry per call: the bare name when the text is empty, otherwise name, one space,
        // text. So a toast is recorded as "doSdkToast 血瓶购买成功!" and a call without text as
        // "doSdkPayConfirm". bridgeCalled() compares whole entries, so this format is part of what
        // the tests check.
        _out->push_back(name + (text.empty() ? "" : " " + text));
    }

private:
    std::vector<std::string>* _out;
};

// The order matters, since the index of a name is also the index of its button in roleButtons():
// toGameMode(1) picks the zombie. The names also go into the frame names and are compared with the
// role name the config stores.
const char* const kRoles[] = {"vampire", "zombie", "smurf", "viking"};
// Frames from a role press until the game-mode screen and its change-role
// button are in place: 1.25 s of the role's turn and exit, 0.5 s before the
// button joins the bar and 0.5 s of its slide.
constexpr int kToGameMode = 75 + 60 + 2;

class WelcomeScreensTest : public GameTest {
protected:
    // The base fixture comes first, then the view, then the config and the bridge, and last the
    // files and frames the scenes look up. All of it has to stand before a test creates a scene.
    void SetUp() override {
        GameTest::SetUp();
        fl::Director::getInstance()->setView(fl::View::create("t", fl::Size(1280, 800)));
        // A static flag outlives a single test, so a touch left open by one test would carry over
        // into the next. It is cleared here and again in TearDown().
        PerfectMenu::isTouched = false;
        GameConfig::getInstance()->init();
        // The transport is installed before init() runs, so that whatever init() asks of the
        // bridge already meets the recorder.
        PluginUtil::setTransport(std::make_unique<RecordingTransport>(&bridgeCalls));
        PluginUtil::init();

        // The process id in the name keeps test processes that run at the same time out of each
        // other's files. Ids are reused, though, so a directory left by an earlier run is removed
        // before this one is filled.
        root = fs::temp_directory_path() / ("fuselark-screens-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "images");
        fs::create_directories(root / "font");
        fl::FileUtils::getInstance()->setAssetRoot(root.string());
        writePng(root / "images" / "sun-hd.png", 16);
        writeFont("font_04");
        writeFont("number03");

        // 1024 x 1024 pixels of four bytes, all 255, make one opaque white sheet. It has to be at
        // least as large as the biggest frame cut from it, which is bg.png at 960 x 640.
        std::vector<uint8_t> pixels(1024 * 1024 * 4, 255);
        texture = fl::Texture::create(1024, 1024, pixels.data(), true);
        frame("bg.png", 960, 640);
        frame("bg0.png", 960, 380);
        frame("bg1.png", 960, 270);
        frame("bg2.png", 700, 210);
        frame("cloud.png", 960, 230);
        for (const char* n : {"lajitong.png", "munaiyi.png", "pinglianren.png", "pig.png", "bianfu.png",
                              "zhizhu.png", "deng.png", "title.png"})
            frame(n, 200, 150);
        for (const char* n : {"play_btn_normal.png", "play_btn_press.png", "explode1.png", "explode2.png",
                              "explode3.png", "explode4.png"})
            frame(n, 280, 280);
        for (const char* n : {"back_normal.png", "back_press.png", "back_disable.png", "store_btn_normal.png",
                              "store_btn_press.png"})
            frame(n, 200, 110);
        // Four roles with two states each, once for the role screen and once for the change-role
        // button: 16 frames. Neither set has a disabled picture.
        for (const char* role : kRoles) {
            for (const char* state : {"normal", "press"}) {
                frame(std::string("selectrole_") + role + "_" + state + ".png", 200, 300);
                frame(std::string("mainmenu_role_") + role + "_" + state + ".png", 150, 150);
            }
        }
        // The width counts: the change-role test expects the arrows to switch between two halves
        // of 60, with left edges at 0 and 60.
        frame("change_role.png", 120, 60);
        for (const char* n : {"story_normal.png", "story_press.png", "battle_normal.png", "battle_press.png",
                              "battle_disable.png"})
            frame(n, 500, 250);
        // Each prefix gets six stage pictures and, for both level kinds, three states and three
        // star pictures: 6 + 2 x 6 = 18, so 54 in all. The spelling differs between the two
        // groups: stage names run together, as in clstorynormal.png, while level names use
        // underscores, as in cl_stage1_normal.png.
        for (const char* p : {"cl", "md", "bc"}) {
            for (const char* kind : {"story", "battle"}) {
                for (const char* state : {"normal", "press", "disable"})
                    frame(std::string(p) + kind + state + ".png", 300, 250);
            }
            for (const char* stage : {"_stage1", "_stage2"}) {
                for (const char* state : {"_normal", "_press", "_disable"})
                    frame(std::string(p) + stage + state + ".png", 120, 120);
                // Stars start at 1. There is no picture for zero because a level without stars is
                // expected to show none.
                for (int s = 1; s <= 3; ++s)
                    frame(std::string(p) + stage + "_star" + std::to_string(s) + ".png", 100, 40);
            }
        }
        for (const char* n : {"shop_item_hp_normal.png", "shop_item_hp_press.png",
                              "shop_item_timerbomb_normal.png", "shop_item_timerbomb_press.png"})
            frame(n, 250, 250);
    }
    // The texture reference and the font cache are dropped before the base fixture tears down.
    // Left alone, the member would keep its texture until the fixture object is destroyed, which
    // GoogleTest does only after TearDown(). The files go last, once nothing is left that might
    // read them.
    void TearDown() override {
        texture = fl::RefPtr<fl::Texture>();
        PerfectMenu::isTouched = false;
        fl::BitmapFontCache::destroyInstance();
        GameTest::TearDown();
        fs::remove_all(root);
    }

    // Every frame starts at the sheet's origin, so frames overlap and differ only in name and
    // size. The size is what gives a button its box, and so the point tap() aims at.
    void frame(const std::string& name, float w, float h) {
        fl::SpriteFrameCache::getInstance()->addSpriteFrame(
            fl::SpriteFrame::create(texture.get(), fl::Rect(0, 0, w, h)), name);
    }
    // An ASSERT in a helper returns from the helper alone: the test is marked as failed, but
    // SetUp() carries on. The stream is a temporary that closes at the end of its statement, so
    // the file is complete when this returns.
    static void writePng(const fs::path& path, int size) {
        fl::Image image;
        image.width = image.height = size;
        image.pixels.assign(static_cast<size_t>(size * size * 4), 255);
        auto png = fl::encodePng(image);
        ASSERT_TRUE(png.has_value());
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }
    // Digits and the colon: enough glyphs to lay the labels' numbers out.
    void writeFont(const std::string& name) {
        // The page image must carry the name the .fnt file gives in its page line, and its size of
        // 8 must match scaleW and scaleH there.
        writePng(root / "font" / (name + "_0.png"), 8);
        std::ofstream out(root / "font" / (name + ".fnt"));
        out << "info face=\"t\" size=8\ncommon lineHeight=8 base=7 scaleW=8 scaleH=8 pages=1\n"
            << "page id=0 file=\"" << name << "_0.png\"\nchars count=11\n";
        // 48 to 57 are the digits and 58 the colon, eleven codes, which must agree with "chars
        // count=11" above. All share one 8 x 8 cell and advance by 8, so a two-digit number is 16
        // wide before scaling.
        for (int c : {48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58})
            out << "char id=" << c
                << " x=0 y=0 width=8 height=8 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\n";
    }

    static fl::SpriteFrame* frameNamed(const std::string& name) {
        return fl::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    // A null node or one that is no sprite answers false, since dynamic_cast gives null for both.
    // Callers can therefore pass in a child they did not check first.
    static bool shows(fl::Node* n, const std::string& frame) {
        auto* s = dynamic_cast<fl::Sprite*>(n);
        return s && s->isFrameDisplayed(frameNamed(frame));
    }
    // The picture a button shows now: its disabled, pressed or normal image.
    static bool buttonShows(fl::MenuItem* item, const std::string& frame) {
        // A button holds up to three images and only the visible one counts. Images that are null,
        // as for a button without a disabled picture, are skipped, and an item that is not a
        // SpriteMenuItem answers false.
        auto* b = dynamic_cast<fl::SpriteMenuItem*>(item);
        if (!b) return false;
        for (fl::Node* image : {b->getNormalImage(), b->getPressedImage(), b->getDisabledImage()}) {
            if (image && image->isVisible() && shows(image, frame)) return true;
        }
        return false;
    }
    // A bounding box is measured in the parent's space, so it is the parent's transform that takes
    // it to the window. The node must have a parent: a button already taken out of its menu cannot
    // be asked.
    static fl::Rect onScreen(fl::Node* n) {
        return n->getParent()->getNodeToWorldTransform().apply(n->getBoundingBox());
    }
    // The centre of the box on screen: a 200 x 110 button whose corner is at (100, 50) gives (200,
    // 105).
    static fl::Vec2 middle(fl::Node* n) {
        fl::Rect r = onScreen(n);
        return r.origin + fl::Vec2(r.size.width / 2, r.size.height / 2);
    }
    static fl::EventDispatcher* events() { return fl::Director::getInstance()->getEventDispatcher(); }
    // The point is worked out once, before the press, so the release lands on the same spot even
    // if the press rescales or moves the button. No frame passes between the two, so a test can
    // check right after tap() what the touch handlers did by themselves, before any action or
    // timer has run.
    static void tap(fl::Node* n, int id = 0) {
        fl::Vec2 at = middle(n);
        events()->dispatchTouch(fl::TouchPhase::Began, id, at);
        events()->dispatchTouch(fl::TouchPhase::Ended, id, at);
    }
    // Press and release fall in the same frame, as with tap(). Nothing moves on until the caller
    // steps.
    static void key(fl::KeyCode k) {
        events()->dispatchKey(k, true);
        events()->dispatchKey(k, false);
    }
    static fl::MenuFocus* focus() { return fl::Director::getInstance()->getMenuFocus(); }
    static fl::SettingsStore* store() { return fl::SettingsStore::getInstance(); }
    bool bridgeCalled(const std::string& call) const {
        return std::find(bridgeCalls.begin(), bridgeCalls.end(), call) != bridgeCalls.end();
    }

    // The items of every menu in `layer`, in order.
    static std::vector<fl::MenuItem*> itemsIn(fl::Node* layer) {
        // Looks only at menus that are direct children of the layer and lists their items menu by
        // menu. The cast of the items is unchecked, so these menus must hold nothing but
        // MenuItems. The pointers are borrowed and go stale once a screen change removes the
        // buttons.
        std::vector<fl::MenuItem*> out;
        for (fl::Node* n : layer->getChildren()) {
            if (!dynamic_cast<fl::Menu*>(n)) continue;
            for (fl::Node* i : n->getChildren()) out.push_back(static_cast<fl::MenuItem*>(i));
        }
        return out;
    }
    static fl::Menu* roleMenu(ScreensProbe* w) {
        // Null before the role screen is built and again after it has gone. Tests use both: one
        // steps until the menu appears, another expects null once a choice has led on.
        return dynamic_cast<fl::Menu*>(w->_centerLayer->getChildByTag(WelcomeScene::kMenuTag));
    }
    static std::vector<fl::MenuItem*> roleButtons(ScreensProbe* w) {
        // Without a role menu the list is empty, so indexing it is valid only while the role
        // screen is up.
        fl::Menu* m = roleMenu(w);
        std::vector<fl::MenuItem*> out;
        if (m) {
            for (fl::Node* n : m->getChildren()) out.push_back(static_cast<fl::MenuItem*>(n));
        }
        return out;
    }
    // Level buttons by the index they carry.
    static std::vector<fl::MenuItem*> levelButtons(ScreensProbe* w) {
        // The layers are gathered from far to near, which puts the high levels first, so the list
        // is sorted by the index kept in each button's user data. That index counts from zero:
        // entry 3 is level 4. The pointer value is itself the number and is never followed.
        std::vector<fl::MenuItem*> all;
        for (fl::Node* layer : {w->_farLayer, w->_midLayer, w->_nearLayer}) {
            for (fl::MenuItem* i : itemsIn(layer)) all.push_back(i);
        }
        std::sort(all.begin(), all.end(), [](fl::MenuItem* a, fl::MenuItem* b) {
            return reinterpret_cast<intptr_t>(a->getUserData()) <
                   reinterpret_cast<intptr_t>(b->getUserData());
        });
        return all;
    }
    static fl::Label* coinInfo(ScreensProbe* w) {
        // Null whenever no balance label is up, which is how a test sees that the store is closed.
        return dynamic_cast<fl::Label*>(w->getChildByTag(WelcomeScene::kCoinInfoTag));
    }

    // --- getting to a screen, by touch ----------------------------------------------
    ScreensProbe* toTitle() {
        // First link of a chain: each helper below calls the one before it, taps what leads on,
        // and then steps long enough for the change to finish, usually with two spare frames.
        // Input sent too early can be refused, so a longer animation in the scene means a longer
        // wait here.
        ScreensProbe* w = ScreensProbe::create();
        w->run();
        // Waits for the title's layer for at most 120 frames, or two seconds, so a scene that
        // never gets there cannot hang the run. The 60 frames after it let the title settle.
        for (int i = 0; i < 120 && !w->_topLayer; ++i) step();
        step(60);
        return w;
    }
    ScreensProbe* toRoles() {
        ScreensProbe* w = toTitle();
        // The play button is found by position: the title layer's last child is its menu, and the
        // button is the first item in it. Adding a node on top of that layer would break this
        // lookup.
        auto* playMenu = static_cast<fl::Menu*>(w->_topLayer->getChildren().back());
        tap(playMenu->getChildren()[0]);
        step(12 + 30 + 60 + 2);  // burst, flight, the roles' arrival
        return w;
    }
    ScreensProbe* toGameMode(int role = 0) {
        ScreensProbe* w = toRoles();
        tap(roleButtons(w)[static_cast<size_t>(role)]);
        step(kToGameMode);
        return w;
    }
    ScreensProbe* toStages() {
        ScreensProbe* w = toGameMode();
        // On the game-mode screen the near layer holds the story button and the middle layer the
        // battle button, so the first near item leads to the stages.
        tap(itemsIn(w->_nearLayer).front());
        step(30 + 30 + 2);
        return w;
    }
    ScreensProbe* toLevels(int stage) {
        ScreensProbe* w = toStages();
        // Near items come first and middle ones after them, which fixes the stage numbers: 0 to 2
        // are the stories of cl, md and bc, and 3 to 5 their battles. toLevels(4) therefore opens
        // md's battle.
        std::vector<fl::MenuItem*> stages = itemsIn(w->_nearLayer);
        for (fl::MenuItem* i : itemsIn(w->_midLayer)) stages.push_back(i);
        tap(stages[static_cast<size_t>(stage)]);
        // 30 + 108 + 12 + 2 = 152 frames. A battle stage has only eight buttons, so the same wait
        // covers it with time to spare.
        step(30 + 12 * 9 + 12 + 2);  // the stages shrink, twelve buttons grow in one after another
        return w;
    }
    // Takes the scene rather than building one, because the store can be opened from more than one
    // screen. The store button must already have slid in.
    ScreensProbe* toStore(ScreensProbe* w) {
        tap(w->_storeItem);
        step(60 + 18 + 2);
        return w;
    }

    fs::path root;
    fl::RefPtr<fl::Texture> texture;
    std::vector<std::string> bridgeCalls;
};

// --- roles and game mode -------------------------------------------------------------------

TEST_F(WelcomeScreensTest, RolesArriveOneAfterAnotherAndTakeInputAfterOneSecond) {
    // A name no role has, so that reading "viking" later can only be the result of a press in this
    // test.
    GameConfig::getInstance()->setSelectRoleName("none");
    ScreensProbe* w = toTitle();
    auto* playMenu = static_cast<fl::Menu*>(w->_topLayer->getChildren().back());
    tap(playMenu->getChildren()[0]);
    while (!roleMenu(w)) step();
    // Held: once a role is pressed the others fly into it and go.
    std::vector<fl::RefPtr<fl::MenuItem>> roles;
    for (fl::MenuItem* r : roleButtons(w)) roles.emplace_back(r);
    ASSERT_EQ(roles.size(), 4u);
    const fl::Vec2 targets[] = {{160, 320}, {160 + 180, 250}, {160 + 360, 380}, {160 + 540, 300}};
    // -1 means not seen yet. Only the first frame that matches is recorded, so a role that moves
    // again later does not shift its arrival.
    std::vector<int> arrived(4, -1);
    std::vector<float> arrivedX(4, -1);
    int storeIn = -1, firstPress = -1;
    // 80 frames reach past the last arrival, 24 + 3 x 9 = 51, and past the opening of input at 60.
    for (int f = 1; f <= 80; ++f) {
        step();
        for (size_t k = 0; k < 4; ++k) {
            // Arrival is judged by height alone, and x is read in that same frame. Checking x
            // afterwards shows that both coordinates settle together.
            if (arrived[k] < 0 && std::fabs(roles[k]->getPositionY() - targets[k].y) < 1e-3f) {
                arrived[k] = f;
                arrivedX[k] = roles[k]->getPositionX();
            }
        }
        // A running action on the store button is taken as the start of its slide.
        if (storeIn < 0 && w->_storeItem->getNumberOfRunningActions() > 0) storeIn = f;
        // The last role is tapped every frame until one press is taken. The stored name together
        // with the dispatcher being switched off shows that the press began the change of screen.
        // After that the tapping stops.
        if (firstPress < 0) {
            tap(roles[3].get());  // refused until the screen is in place
            if (GameConfig::getInstance()->getSelectRoleName() == "viking" && !events()->isEnabled())
                firstPress = f;
        }
    }
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(arrivedX[k], targets[k].x) << kRoles[k];
        // In frames of 1/60 s, 0.4 s is 24 and 0.15 s is 9, so the four are due at 24, 33, 42 and
        // 51, with one frame of slack either way.
        EXPECT_NEAR(arrived[k], 24 + 9 * static_cast<int>(k), 1) << kRoles[k] << ": 0.4 s, then 0.15 s apart";
        EXPECT_FLOAT_EQ(roles[k]->getScale(), 0.8f);
    }
    EXPECT_NEAR(storeIn, 60, 1) << "the store button slides in after one second";
    EXPECT_NEAR(firstPress, 60, 1) << "nothing is taken before one second";
}

TEST_F(WelcomeScreensTest, ChoosingARoleStoresExactlyItsNameAndLeadsToTheGameMode) {
    for (int k = 0; k < 4; ++k) {
        GameConfig::getInstance()->setSelectRoleName("none");
        ScreensProbe* w = toRoles();
        std::vector<fl::MenuItem*> roles = roleButtons(w);
        // The chosen button and the others are held by reference because the menu lets go of them
        // during the animation, and they are still asked for their parent after that.
        fl::RefPtr<fl::MenuItem> chosen(roles[static_cast<size_t>(k)]);
        std::vector<fl::RefPtr<fl::MenuItem>> others;
        for (fl::MenuItem* r : roles) {
            if (r != chosen.get()) others.emplace_back(r);
        }
        tap(chosen.get());
        // Checked before any step: the name is stored by the touch itself, not at the end of the
        // animation.
        EXPECT_EQ(GameConfig::getInstance()->getSelectRoleName(), kRoles[k]);
        EXPECT_TRUE(buttonShows(chosen.get(), std::string("selectrole_") + kRoles[k] + "_press.png"));
        step(13);
        for (auto& o : others) {
            EXPECT_EQ(o->getParent(), nullptr) << kRoles[k] << ": the others fly into it and go";
        }
        // 13 + 50 = 63 frames, still short of the 75 that make 1.25 s. The 15 that follow bring it
        // to 78, just past it.
        step(50);
        EXPECT_EQ(w->_navStack, (std::vector<Nav>{Nav::Roles})) << "not before 1.25 s";
        step(15);
        EXPECT_EQ(w->_navStack, (std::vector<Nav>{Nav::Roles, Nav::GameMode})) << kRoles[k];
        EXPECT_EQ(roleMenu(w), nullptr) << "the role menu has gone";
        // An empty scene takes the old one's place, and one step is run before the next round, so
        // two welcome scenes never compete for the same touches.
        fl::Director::getInstance()->replaceScene(fl::Scene::create());
        step();
    }
}

TEST_F(WelcomeScreensTest, TheBattleModeIsShownDisabledEvenWithEveryBattleUnlocked) {
    // The unlock keys are written before the scene is built, and the battle button is still
    // expected to be disabled.
    for (const char* k : {"key_cl_battle", "key_md_battle", "key_bc_battle", "key_battle_mode"})
        store()->setBool(k, true);
    ScreensProbe* w = toGameMode();
    std::vector<fl::MenuItem*> battle = itemsIn(w->_midLayer);
    std::vector<fl::MenuItem*> story = itemsIn(w->_nearLayer);
    ASSERT_EQ(battle.size(), 1u);
    ASSERT_EQ(story.size(), 1u);
    EXPECT_FALSE(battle[0]->isEnabled());
    EXPECT_TRUE(buttonShows(battle[0], "battle_disable.png"));
    EXPECT_FLOAT_EQ(battle[0]->getScale(), 0.85f);
    // After the refused tap the story button is pressed and does lead on. That shows input was
    // open all along, so the refusal came from the battle button and not from a closed dispatcher.
    tap(battle[0]);
    step(60);
    EXPECT_EQ(w->_navStack.back(), Nav::GameMode) << "the battle button never reacts";
    tap(story[0]);
    step(32);
    EXPECT_EQ(w->_navStack.back(), Nav::Stages);
}

TEST_F(WelcomeScreensTest, TheChangeRoleButtonShowsTheLastRoleAndLeadsBackToTheRoles) {
    ScreensProbe* w = toGameMode(1);  // zombie
    // Held so that its address cannot be reused. The test later expects the new change-role button
    // to be a different object, and comparing with a freed pointer could match by chance.
    fl::RefPtr<fl::MenuItem> held(w->_changeRoleItem);
    fl::MenuItem* change = held.get();
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->getParent(), w->getChildByTag(WelcomeScene::kBottomMenuTag));
    EXPECT_TRUE(buttonShows(change, "mainmenu_role_zombie_normal.png"));
    EXPECT_NEAR(change->getPositionY(), 15, 1e-3) << "slid in";
    // The turning arrows: the two halves of one frame, 0.2 s each.
    fl::Sprite* arrows = nullptr;
    // The arrows are told from the button's other children by their anchor at the right edge, so a
    // change of anchor in the scene needs the same change here.
    for (fl::Node* n : change->getChildren()) {
        if (auto* s = dynamic_cast<fl::Sprite*>(n); s && s->getAnchorPoint() == fl::Vec2(1, 0.5f)) arrows = s;
    }
    ASSERT_NE(arrows, nullptr);
    std::set<float> lefts;
    // 0.2 s is 12 frames, so 30 frames are enough to see both halves. The set keeps each left edge
    // once and would also show a third, unexpected one.
    for (int f = 0; f < 30; ++f) {
        step();
        lefts.insert(arrows->getSpriteFrame()->getRect().origin.x);
        EXPECT_FLOAT_EQ(arrows->getSpriteFrame()->getRect().size.width, 60);
    }
    EXPECT_EQ(lefts, (std::set<float>{0, 60}));

    tap(change);
    step(30 + 2);
    // Changing the role pushes a second Roles entry instead of popping back to the first, so the
    // stack grows with each change.
    EXPECT_EQ(w->_navStack, (std::vector<Nav>{Nav::Roles, Nav::Roles}));
    // The role screen refuses input for its first second, so this wait has to come before the next
    // tap.
    step(60);
    tap(roleButtons(w)[3]);  // viking
    step(kToGameMode);
    ASSERT_NE(w->_changeRoleItem, nullptr);
    EXPECT_NE(w->_changeRoleItem, change);
    EXPECT_TRUE(buttonShows(w->_changeRoleItem, "mainmenu_role_viking_normal.png"));
    EXPECT_EQ(w->_navStack, (std::vector<Nav>{Nav::Roles, Nav::Roles, Nav::GameMode}));
    auto* bar = w->getChildByTag(WelcomeScene::kBottomMenuTag);
    EXPECT_EQ(bar->getChildrenCount(), 3u) << "back, store and one change-role button: the old one has gone";
}

// --- stages and levels ------------------------------------------------------------------------

TEST_F(WelcomeScreensTest, StagesFollowTheirStoredKeysAndTheFirstStoryIsAlwaysOpen) {
    const struct {
        const char* what;
        std::vector<const char*> unlocked;
        std::vector<bool> enabled;  // cl, md, bc, cl_battle, md_battle, bc_battle
    } cases[] = {
        {"first run", {}, {true, false, false, false, false, false}},
        {"cl's key false", {"-key_cl"}, {true, false, false, false, false, false}},
        {"md and its battle", {"key_md", "key_md_battle"}, {true, true, false, false, true, false}},
        {"everything",
         {"key_md", "key_bc", "key_cl_battle", "key_md_battle", "key_bc_battle"},
         {true, true, true, true, true, true}},
    };
    for (const auto& c : cases) {
        // Marks the settings as never set up, so that init() takes its first-run path again before
        // the case's own keys are applied on top.
        store()->setBool("isExist", false);
        GameConfig::getInstance()->init();
        for (const char* k : c.unlocked) {
            // A leading '-' stores false instead of true, and k + 1 skips the sign: "-key_cl" sets
            // key_cl to false.
            if (k[0] == '-') {
                store()->setBool(k + 1, false);
            } else {
                store()->setBool(k, true);
            }
        }
        ScreensProbe* w = toStages();
        std::vector<fl::MenuItem*> stages = itemsIn(w->_nearLayer);
        for (fl::MenuItem* i : itemsIn(w->_midLayer)) stages.push_back(i);
        ASSERT_EQ(stages.size(), 6u) << c.what;
        const char* pictures[] = {"clstory", "mdstory", "bcstory", "clbattle", "mdbattle", "bcbattle"};
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(stages[i]->isEnabled(), c.enabled[i]) << c.what << ": stage " << i;
            std::string picture = std::string(pictures[i]) + (c.enabled[i] ? "normal.png" : "disable.png");
            EXPECT_TRUE(buttonShows(stages[i], picture)) << c.what << ": " << picture;
            EXPECT_FLOAT_EQ(stages[i]->getScale(), 0.8f) << c.what;
        }
        // The first story scene is entered whatever its key says.
        tap(stages[0]);
        // Long enough for the navigation stack to change, but the level buttons are still growing
        // in. Nothing here may look at them.
        step(32);
        EXPECT_EQ(w->_navStack.back(), Nav::LevelSelect) << c.what;
        EXPECT_EQ(GameConfig::getInstance()->getSelectSceneName(), "cl") << c.what;
        fl::Director::getInstance()->replaceScene(fl::Scene::create());
        step();
    }
}

TEST_F(WelcomeScreensTest, LevelsOpenUpToTheStoredHighestAndShowTheirStars) {
    // The stored number is the highest open level, and 13, one past the last, is a valid value
    // meaning all twelve are cleared: it opens 12 and logs nothing. Anything above that is read as
    // all open, anything below 1 as level 1 only, and both are logged.
    const struct {
        const char* what;
        int highest;
        int open;
        bool logs;
    } cases[] = {
        {"first run", 1, 1, false},
        {"highest 5", 5, 5, false},
        {"every level cleared", 13, 12, false},
        {"out of range above", 99, 12, true},
        {"out of range below", -3, 1, true},
        {"absent (0)", 0, 1, true},
    };
    for (const auto& c : cases) {
        // Emptied for each case, because a line logged in an earlier round would otherwise satisfy
        // this one's checks.
        _log.clear();
        store()->setInt("key_cl_level", c.highest);
        // The last two digits of the key are the level, counted from one: 1104_rate belongs to
        // level 4, which is index 3 below.
        store()->setInt("1101_rate", 3);
        store()->setInt("1102_rate", 0);  // won, no stars: no picture
        store()->setInt("1104_rate", 9);  // out of range: three stars, logged
        store()->setInt("1106_rate", 2);  // shown only when open
        ScreensProbe* w = toLevels(0);
        std::vector<fl::MenuItem*> levels = levelButtons(w);
        ASSERT_EQ(levels.size(), 12u) << c.what;
        for (int i = 0; i < 12; ++i) {
            fl::MenuItem* b = levels[static_cast<size_t>(i)];
            // i counts from zero, so a highest level of 5 opens indexes 0 to 4.
            bool open = i < c.open;
            EXPECT_EQ(b->isEnabled(), open) << c.what << ": level " << i + 1;
            // Indexes 3 to 7, levels 4 to 8, use the second button picture; the rest use the
            // first.
            const char* kind = i >= 3 && i <= 7 ? "cl_stage2" : "cl_stage1";
            EXPECT_TRUE(buttonShows(b, std::string(kind) + (open ? "_normal.png" : "_disable.png")))
                << c.what << ": level " << i + 1;
            // Level 4 has 9 stored and is expected to show three stars. Level 6 has 2 stored, yet
            // with a highest level of 5 it is shut and shows none, so the lock outranks the stored
            // stars.
            int stars = !open ? 0 : i == 0 ? 3 : i == 3 ? 3 : i == 5 ? 2 : 0;
            fl::Sprite* star = nullptr;
            for (fl::Node* n : b->getChildren()) {
                // The star picture is recognised by its place on the button, since the button may
                // have other sprites as children.
                if (auto* s = dynamic_cast<fl::Sprite*>(n); s && s->getPosition() == fl::Vec2(0, 110))
                    star = s;
            }
            if (stars == 0) {
                EXPECT_EQ(star, nullptr) << c.what << ": level " << i + 1 << " shows no stars";
            } else {
                ASSERT_NE(star, nullptr) << c.what << ": level " << i + 1;
                EXPECT_TRUE(shows(star, std::string(kind) + "_star" + std::to_string(stars) + ".png"))
                    << c.what << ": level " << i + 1;
                EXPECT_EQ(star->getAnchorPoint(), fl::Vec2(0, 0.5f));
            }
        }
        EXPECT_EQ(logged("highest level of cl"), c.logs) << c.what;
        // Expected in every case, also where level 4 is shut, so the stored stars have to be read
        // and checked whether or not they are shown.
        EXPECT_TRUE(logged("1104_rate 9 out of range, read as 3")) << c.what;
        fl::Director::getInstance()->replaceScene(fl::Scene::create());
        step();
    }
}

TEST_F(WelcomeScreensTest, EachStageLaysItsLevelsOutInTheirDepthLayers) {
    const struct {
        int stage;
        const char* prefix;
        size_t near, mid, far;
    } cases[] = {{0, "cl", 3, 5, 4}, {1, "md", 3, 5, 4}, {5, "bc", 3, 5, 0}, {4, "md", 3, 5, 0}};
    // key_cl is not needed here, as the first story is open whatever its key says.
    for (const char* k : {"key_md", "key_bc", "key_cl_battle", "key_md_battle", "key_bc_battle"})
        store()->setBool(k, true);
    for (const auto& c : cases) {
        ScreensProbe* w = toLevels(c.stage);
        SCOPED_TRACE(std::string("stage ") + std::to_string(c.stage));
        EXPECT_EQ(itemsIn(w->_nearLayer).size(), c.near);
        EXPECT_EQ(itemsIn(w->_midLayer).size(), c.mid);
        EXPECT_EQ(itemsIn(w->_farLayer).size(), c.far);
        std::vector<fl::MenuItem*> levels = levelButtons(w);
        ASSERT_EQ(levels.size(), c.near + c.mid + c.far);
        // The last battle level is a stage2 button; levels 9 to 12 are stage1 ones far away.
        EXPECT_TRUE(buttonShows(levels[7], std::string(c.prefix) + "_stage2_disable.png"));
        if (levels.size() == 12) {
            EXPECT_TRUE(buttonShows(levels[8], std::string(c.prefix) + "_stage1_disable.png"));
        }
        EXPECT_FLOAT_EQ(levels[0]->getScale(), 0.8f);
        EXPECT_EQ(levels[0]->getAnchorPoint(), fl::Vec2(0.5f, 0));
        fl::Director::getInstance()->replaceScene(fl::Scene::create());
        step();
    }
}

TEST_F(WelcomeScreensTest, ALevelPressStoresTheChoiceAndStartsTheGame) {
    store()->setBool("key_bc", true);
    store()->setInt("key_bc_level", 5);
    ScreensProbe* w = toLevels(2);
    // The press ends with the director putting another scene in this one's place; the reference
    // keeps the object alive for the rest of the test.
    fl::RefPtr<ScreensProbe> keep(w);
    EXPECT_EQ(GameConfig::getInstance()->getSelectSceneName(), "bc");
    tap(levelButtons(w)[3]);
    EXPECT_EQ(GameConfig::getInstance()->getSelectLevel(), 4);
    // 0.3 s is 18 frames: after 17 the welcome scene must still be running, and three more carry
    // it over the line.
    step(17);
    EXPECT_EQ(fl::Director::getInstance()->getRunningScene()->getChildren().front(), w) << "not before 0.3 s";
    step(3);
    fl::Scene* running = fl::Director::getInstance()->getRunningScene();
    ASSERT_FALSE(running->getChildren().empty());
    EXPECT_NE(dynamic_cast<GameScene*>(running->getChildren().front()), nullptr);
    EXPECT_TRUE(events()->isEnabled()) << "the game starts with input on";
}

TEST_F(WelcomeScreensTest, AMissingStageOrLevelPictureIsLoggedAndItsButtonStillWorks) {
    // Removed before the scene exists, so each button meets the gap while it is being built. Both
    // belong to the first stage and the first level, which are open and can therefore be pressed
    // afterwards.
    fl::SpriteFrameCache::getInstance()->removeSpriteFrameByName("clstorynormal.png");
    fl::SpriteFrameCache::getInstance()->removeSpriteFrameByName("cl_stage1_normal.png");
    ScreensProbe* w = toStages();
    EXPECT_TRUE(logged("clstorynormal.png not found"));
    std::vector<fl::MenuItem*> stages = itemsIn(w->_nearLayer);
    ASSERT_EQ(stages.size(), 3u);
    EXPECT_GT(onScreen(stages[0]).size.width, 100) << "a stand-in the player can see";
    tap(stages[0]);
    step(30 + 12 * 9 + 14);
    EXPECT_EQ(w->_navStack.back(), Nav::LevelSelect);
    EXPECT_TRUE(logged("cl_stage1_normal.png not found"));
    tap(levelButtons(w)[0]);
    EXPECT_EQ(GameConfig::getInstance()->getSelectLevel(), 1);
}

// --- store ----------------------------------------------------------------------------

TEST_F(WelcomeScreensTest, APurchaseTakesThePriceOrAsksForCoinsAndChangesNothing) {
    // Each item is tried at exactly its price and at one coin less, the two sides of the
    // comparison that decides the purchase.
    const struct {
        const char* what;
        bool bottle;
        int coins;
        bool bought;
    } cases[] = {
        {"a bottle with exactly 100", true, 100, true},
        {"a bottle with 99", true, 99, false},
        {"a timer bomb with exactly 50", false, 50, true},
        {"a timer bomb with 49", false, 49, false},
    };
    for (const auto& c : cases) {
        store()->setInt("key_coin_num", c.coins);
        // The two stocks start at different counts, so raising the wrong one or showing them
        // swapped in the label cannot go unseen.
        store()->setInt("hp_bottle_num", 3);
        store()->setInt("timer_bomb_num", 4);
        bridgeCalls.clear();
        ScreensProbe* w = toStore(toRoles());
        ASSERT_EQ(w->_navStack.back(), Nav::Store) << c.what;
        // The store puts the bottle in the middle layer and the timer bomb in the near one. at()
        // throws on an empty list, so a missing item fails the test instead of reading past the
        // end.
        fl::MenuItem* item = (c.bottle ? itemsIn(w->_midLayer) : itemsIn(w->_nearLayer)).at(0);
        tap(item);
        int price = c.bottle ? 100 : 50;
        // With 100 coins a bottle leaves 0 coins and 4 bottles; with 99 all three numbers stay as
        // they were. These are checked without a step in between, so coins, stock and label must
        // all change within the touch itself.
        int bottles = 3 + (c.bought && c.bottle ? 1 : 0), timers = 4 + (c.bought && !c.bottle ? 1 : 0);
        int coins = c.bought ? c.coins - price : c.coins;
        EXPECT_EQ(store()->getInt("key_coin_num"), coins) << c.what;
        EXPECT_EQ(store()->getInt("hp_bottle_num"), bottles) << c.what;
        EXPECT_EQ(store()->getInt("timer_bomb_num"), timers) << c.what;
        EXPECT_EQ(bridgeCalled("doSdkPayConfirm"), !c.bought) << c.what;
        const char* thanks = c.bottle ? "doSdkToast 血瓶购买成功!" : "doSdkToast 定时炸弹购买成功!";
        EXPECT_EQ(bridgeCalled(thanks), c.bought) << c.what;
        ASSERT_NE(coinInfo(w), nullptr);
        EXPECT_EQ(coinInfo(w)->getString(), "积分:7 金币:" + std::to_string(coins) + " \n 血瓶:" +
                                                std::to_string(bottles) + " 定时:" + std::to_string(timers))
            << c.what;
        fl::Director::getInstance()->replaceScene(fl::Scene::create());
        step();
    }
}

TEST_F(WelcomeScreensTest, TheBalanceLabelNeverShowsItsStandInWords) {
    store()->setInt("key_coin_num", 1000);
    store()->setInt("hp_bottle_num", 3);
    store()->setInt("timer_bomb_num", 3);
    // Points 7 differ from the stand-in's 0, so the two texts differ.
    ScreensProbe* w = toRoles();
    // Tapped directly instead of through toStore(), which would step past the very frames that
    // have to be watched.
    tap(w->_storeItem);
    // Counted so that the check inside the loop cannot pass merely because no label ever appeared.
    int framesWithLabel = 0;
    for (int f = 0; f < 90; ++f) {
        step();
        if (fl::Label* info = coinInfo(w)) {
            ++framesWithLabel;
            EXPECT_EQ(info->getString(), "积分:7 金币:1000 \n 血瓶:3 定时:3") << "frame " << f;
        }
    }
    EXPECT_GT(framesWithLabel, 0);
    fl::Label* info = coinInfo(w);
    ASSERT_NE(info, nullptr);
    // With the anchor at the bottom right, x is the label's right edge, so 1280 - 30 = 1250 holds
    // however long the text grows.
    EXPECT_EQ(info->getAnchorPoint(), fl::Vec2(1, 0));
    EXPECT_NEAR(info->getPositionX(), 1280 - 30, 1e-3) << "slid in to 30 from the right edge";
}

TEST_F(WelcomeScreensTest, BoughtCoinsFlyUpOnAnyScreenAndRefreshTheOpenStore) {
    store()->setInt("key_coin_num", 10);
    // Counts the direct children of the scene whose label text matches exactly, so it also notices
    // two fly-ups where one is expected.
    auto flyUps = [](ScreensProbe* w) {
        size_t n = 0;
        for (fl::Node* c : w->getChildren()) {
            auto* l = dynamic_cast<fl::Label*>(c);
            n += l && l->getString() == "金币+1000";
        }
        return n;
    };
    ScreensProbe* w = toRoles();
    // The payment is handed over here and its effects are looked for after the next step, on the
    // thread that runs the scene.
    PluginUtil::deliverPaymentFromAnyThread();
    step();
    EXPECT_EQ(store()->getInt("key_coin_num"), 1010);
    EXPECT_EQ(flyUps(w), 1u) << "the fly-up shows on the role screen";
    EXPECT_EQ(coinInfo(w), nullptr) << "no store, no balance";
    // 0.8 s is 48 frames; with the step already taken this makes 51.
    step(50);
    EXPECT_EQ(flyUps(w), 0u) << "it removes itself after 0.8 s";

    // The store is opened only now, so the second payment finds its label up: 10 + 1000 + 1000 has
    // to show there as 2010.
    toStore(w);
    PluginUtil::deliverPaymentFromAnyThread();
    step();
    EXPECT_EQ(flyUps(w), 1u);
    ASSERT_NE(coinInfo(w), nullptr);
    EXPECT_NE(coinInfo(w)->getString().find("金币:2010"), std::string::npos) << coinInfo(w)->getString();
}

// A purchase is one stored change: whatever instant the process dies at, the
// disk holds the coins before and the stock before, or both after. (That a
// batch is written whole is the store's own promise, tested with the store;
// this shows that the store screen's purchase is one batch, end to end, and
// never leaves half of it for a later frame.)
TEST_F(WelcomeScreensTest, APurchaseKilledAtAnyMomentStoresBothOrNeither) {
    fs::path data = root / "data";
    constexpr int kStart = 100000;
    for (int run = 0; run < 12; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        fs::remove_all(data);
        // The pipe carries progress from the child to the parent, so that the kill follows a known
        // number of purchases instead of a guess at timing.
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child works on its own copy of the fixture and must never fall out of this block: it
        // leaves by _exit or by the kill, so it neither runs the parent's teardown nor reports
        // test results a second time.
        if (pid == 0) {
            ::close(fds[0]);
            if (!store()->open(data.string())) ::_exit(3);
            // With no write delay the changes head for the disk while the purchases go on, which
            // gives the kill a chance to land in the middle of a write.
            store()->setWriteDelayMs(0);
            store()->setInt("key_coin_num", kStart);
            store()->setInt("hp_bottle_num", 0);
            store()->setInt("timer_bomb_num", 0);
            // The starting numbers must be on disk before the first purchase. Otherwise an early
            // kill could leave no coins to compare with.
            if (!store()->flush()) ::_exit(4);
            ScreensProbe* w = toStore(toRoles());
            fl::MenuItem* bottle = itemsIn(w->_midLayer).at(0);
            fl::MenuItem* timer = itemsIn(w->_nearLayer).at(0);
            for (int n = 0;; ++n) {
                // One bottle and then two timer bombs, 200 coins a round, so 100000 coins last
                // 1500 purchases. Once they run out the taps buy nothing, and the sum checked
                // below still holds.
                tap(n % 3 ? timer : bottle);
                // Reports after taps 0, 5, 10 and so on. The parent waits for one report in run 0
                // and for 34 in run 11, the last of which carries 165.
                if (n % 5 == 0 && ::write(fds[1], &n, sizeof n) != static_cast<ssize_t>(sizeof n)) ::_exit(5);
            }
        }
        ::close(fds[1]);
        // Die after a different number of purchases each run.
        for (int r = 0; r <= run * 3; ++r) {
            int n = 0;
            // Blocks until the child reports. The parent has closed its own write end first, so if
            // the child exits, the read returns 0 bytes and fails here instead of waiting for
            // ever.
            ASSERT_EQ(::read(fds[0], &n, sizeof n), static_cast<ssize_t>(sizeof n)) << "the child stopped";
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        // The child must be gone before the files are read, so that nothing is still writing to
        // them. It also has to have died by a signal: a normal exit means one of its own steps
        // failed.
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << status;
        ::close(fds[0]);

        // A separate store object reads what reached the disk, independent of the shared instance
        // in this process. The default of -1 makes a missing stock key fail the checks below.
        fl::SettingsStore reread;
        ASSERT_TRUE(reread.open(data.string()));
        int coins = reread.getInt("key_coin_num", -1), bottles = reread.getInt("hp_bottle_num", -1),
            timers = reread.getInt("timer_bomb_num", -1);
        ASSERT_GE(bottles, 0);
        ASSERT_GE(timers, 0);
        // Money and goods must always add up to the start: two bottles and three timer bombs leave
        // 99650 coins, and 99650 + 200 + 150 = 100000. Half a purchase would put the sum off by
        // 100 or 50.
        EXPECT_EQ(coins + 100 * bottles + 50 * timers, kStart)
            << coins << " coins, " << bottles << " bottles, " << timers << " timer bombs";
    }
}

// --- keys alone --------------------------------------------------------------------------

// Right steps through every button of the screen exactly once and comes back
// round; Left walks the same way back; the frame sits on each one in turn.
void expectEveryButtonReached(const std::vector<fl::MenuItem*>& buttons, const std::string& what) {
    // The focus must already be on show when this is called, and it ends where it began, so the
    // caller can carry on from the same button. Only key presses are sent, without releases.
    auto* focus = fl::Director::getInstance()->getMenuFocus();
    std::vector<fl::MenuItem*> forward, backward;
    fl::MenuItem* start = focus->getFocusedItem();
    ASSERT_NE(start, nullptr) << what;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Recorded before the key on the way out but after it on the way back. With A, B, C and
        // the start at A, forward is A, B, C and backward is C, B, A, which reversed must be the
        // same list.
        forward.push_back(focus->getFocusedItem());
        EXPECT_NE(focus->getFocusedItem()->getChildByTag(fl::MenuFocus::kFrameTag), nullptr) << what;
        fl::Director::getInstance()->getEventDispatcher()->dispatchKey(fl::KeyCode::Right, true);
    }
    EXPECT_EQ(focus->getFocusedItem(), start) << what << ": round to the start";
    for (size_t i = 0; i < buttons.size(); ++i) {
        fl::Director::getInstance()->getEventDispatcher()->dispatchKey(fl::KeyCode::Left, true);
        backward.push_back(focus->getFocusedItem());
    }
    EXPECT_EQ(focus->getFocusedItem(), start) << what << ": and back again";
    std::set<fl::MenuItem*> seen(forward.begin(), forward.end());
    // There are as many steps as buttons, so if the set of those seen equals the whole set, each
    // was reached exactly once.
    EXPECT_EQ(seen, std::set<fl::MenuItem*>(buttons.begin(), buttons.end())) << what;
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward) << what << ": the same way back";
}

TEST_F(WelcomeScreensTest, KeysReachEveryButtonOfEveryScreenAndBackLeavesIt) {
    for (const char* k : {"key_md", "key_bc", "key_cl_battle", "key_md_battle", "key_bc_battle"})
        store()->setBool(k, true);
    // 13 opens all twelve levels, so every level button can take the focus and the twelfth is the
    // newest open one.
    store()->setInt("key_cl_level", 13);

    ScreensProbe* w = toTitle();
    key(fl::KeyCode::Down);  // the first key shows the focus
    expectEveryButtonReached(itemsIn(w->_topLayer), "title");
    key(fl::KeyCode::Escape);
    step(10);
    EXPECT_TRUE(w->_navStack.empty()) << "the title has nothing to go back to";
    key(fl::KeyCode::Enter);
    step(12 + 30 + 60 + 32);  // and the store button slides in
    ASSERT_EQ(w->_navStack, (std::vector<Nav>{Nav::Roles}));

    std::vector<fl::MenuItem*> roles = roleButtons(w);
    EXPECT_EQ(focus()->getFocusedItem(), roles[0]) << "the first role";
    std::vector<fl::MenuItem*> onRoles = roles;
    onRoles.push_back(w->_storeItem);
    expectEveryButtonReached(onRoles, "roles");
    key(fl::KeyCode::Escape);
    step(40);
    EXPECT_EQ(w->_navStack, (std::vector<Nav>{Nav::Roles})) << "the back button is not on show";

    // Into the store and out again by keys.
    while (focus()->getFocusedItem() != w->_storeItem) key(fl::KeyCode::Right);
    key(fl::KeyCode::Enter);
    step(60 + 18 + 2);
    ASSERT_EQ(w->_navStack, (std::vector<Nav>{Nav::Roles, Nav::Store}));
    // The store button is not part of the store screen's round, but the back button now is.
    expectEveryButtonReached({itemsIn(w->_midLayer)[0], itemsIn(w->_nearLayer)[0], w->_backItem}, "store");
    key(fl::KeyCode::Backspace);
    step(60 + 2);
    ASSERT_EQ(w->_navStack, (std::vector<Nav>{Nav::Roles}));

    // Enter goes in without moving the focus, so the focus must have returned to the first role
    // when the store closed; the name checked below proves it.
    key(fl::KeyCode::Enter);  // the first role
    step(kToGameMode);
    ASSERT_EQ(w->_navStack, (std::vector<Nav>{Nav::Roles, Nav::GameMode}));
    EXPECT_EQ(GameConfig::getInstance()->getSelectRoleName(), "vampire");
    fl::MenuItem* story = itemsIn(w->_nearLayer)[0];
    EXPECT_EQ(focus()->getFocusedItem(), story);
    // The disabled battle button is left out of the round: keys move only between the two buttons
    // that can be pressed.
    expectEveryButtonReached({story, w->_changeRoleItem}, "game mode");
    // On this screen Escape acts as the change-role button, so the stack gains a second Roles
    // instead of losing GameMode. The longer wait covers the new role screen's one second without
    // input.
    key(fl::KeyCode::Escape);  // the change-role button
    step(30 + 60 + 2);
    ASSERT_EQ(w->_navStack, (std::vector<Nav>{Nav::Roles, Nav::Roles}));
    key(fl::KeyCode::Enter);
    step(kToGameMode);
    key(fl::KeyCode::Enter);  // story
    step(30 + 30 + 2);
    ASSERT_EQ(w->_navStack, (std::vector<Nav>{Nav::Roles, Nav::Roles, Nav::GameMode, Nav::Stages}));

    std::vector<fl::MenuItem*> onStages = itemsIn(w->_nearLayer);
    for (fl::MenuItem* i : itemsIn(w->_midLayer)) onStages.push_back(i);
    EXPECT_EQ(focus()->getFocusedItem(), onStages[0]) << "the first story stage";
    onStages.push_back(w->_backItem);
    onStages.push_back(w->_storeItem);
    expectEveryButtonReached(onStages, "stages");
    key(fl::KeyCode::Enter);
    step(30 + 12 * 9 + 14);
    ASSERT_EQ(w->_navStack.back(), Nav::LevelSelect);

    std::vector<fl::MenuItem*> onLevels = levelButtons(w);
    // Index 11 is level 12. The focus starts at the furthest level the player may enter, not at
    // the first.
    EXPECT_EQ(focus()->getFocusedItem(), onLevels[11]) << "the newest open level";
    onLevels.push_back(w->_backItem);
    onLevels.push_back(w->_storeItem);
    expectEveryButtonReached(onLevels, "levels");
    key(fl::KeyCode::Escape);
    step(30 + 2);
    EXPECT_EQ(w->_navStack.back(), Nav::Stages) << "back to the stages";
    key(fl::KeyCode::Escape);
    // Returning to the game mode takes both halves, the stages leaving and the mode buttons
    // arriving; the step back from the levels above is checked after the first half.
    step(30 + 30 + 2);
    EXPECT_EQ(w->_navStack.back(), Nav::GameMode) << "and to the game mode";
}

TEST_F(WelcomeScreensTest, KeysAloneGoFromTheTitleIntoLevelOne) {
    ScreensProbe* w = toTitle();
    fl::RefPtr<ScreensProbe> keep(w);
    // Play, first role, story, first stage, level 1. No arrow key is sent, so each screen has to
    // put its starting focus on the right button by itself. On fresh settings only level 1 is
    // open, which makes it the newest open level. Enter and Space alternate to show that both
    // press a button.
    const fl::KeyCode path[] = {fl::KeyCode::Enter, fl::KeyCode::Enter, fl::KeyCode::Space,
                                fl::KeyCode::Enter, fl::KeyCode::Space};
    for (fl::KeyCode k : path) {
        key(k);
        step(150);  // each screen change is over well within 2.5 s
    }
    EXPECT_EQ(GameConfig::getInstance()->getSelectRoleName(), "vampire");
    EXPECT_EQ(GameConfig::getInstance()->getSelectSceneName(), "cl");
    EXPECT_EQ(GameConfig::getInstance()->getSelectLevel(), 1);
    fl::Scene* running = fl::Director::getInstance()->getRunningScene();
    EXPECT_NE(dynamic_cast<GameScene*>(running->getChildren().front()), nullptr);
}

}  // namespace
}  // namespace gametest

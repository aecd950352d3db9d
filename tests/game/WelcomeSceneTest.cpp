// The welcome scene's frame: the title screen it builds once its atlases are
// in, the play button's burst and the flight of the title screen, the input
// shield, hiding the depth layers, and the navigation stack behind the back
// button. The scene runs on a 1280 x 800 window with every frame it names
// registered from one texture made in the test.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "PluginTransport.h"
#include "components/PerfectMenu.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/resources/Image.h"
#include "engine/resources/PngCodec.h"
#include "engine/resources/SpriteFrame.h"
#include "game/GameConfig.h"
#include "scenes/WelcomeScene.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;
using Nav = WelcomeScene::NavStatus;

// The names go into the probe's call log and into failure messages, so the strings that tests
// compare, such as "show Roles", depend on this exact spelling.
const char* navName(Nav s) {
    switch (s) {
        case Nav::Roles:
            return "Roles";
        case Nav::GameMode:
            return "GameMode";
        case Nav::LevelSelect:
            return "LevelSelect";
        case Nav::Stages:
            return "Stages";
        case Nav::Store:
            return "Store";
        case Nav::Welcome:
            return "Welcome";
    }
    // Reached only by a value outside the cases above. With no default label in the switch, a
    // compiler can still warn when an enumerator is added without a name.
    return "?";
}

// The welcome scene with its inside in reach and its screen operations
// written down as they are called (each still does what the scene does).
class WelcomeProbe : public WelcomeScene {
public:
    // The scene comes back autoreleased. A test that reads the probe after another scene has
    // replaced it must hold its own reference, as the coin event test does.
    static WelcomeProbe* create() { return fl::createAutoreleased<WelcomeProbe>(); }

    using WelcomeScene::_back;
    using WelcomeScene::_backItem;
    using WelcomeScene::_centerLayer;
    using WelcomeScene::_farLayer;
    using WelcomeScene::_hideCurrentStatus;
    using WelcomeScene::_menuItemY;
    using WelcomeScene::_midLayer;
    using WelcomeScene::_navStack;
    using WelcomeScene::_navStatus;
    using WelcomeScene::_nearLayer;
    using WelcomeScene::_setNavStatus;
    using WelcomeScene::_storeItem;
    using WelcomeScene::_topLayer;

    // One log shared by the show, hide and coin overrides, in call order. Table tests that reuse
    // one scene clear it before each case.
    std::vector<std::string> calls;

protected:
    // Each override logs first and calls the base second, so anything the base sets off in turn
    // lands after its cause: a hide is written before the show that follows it.
    void shown(Nav s) { calls.push_back(std::string("show ") + navName(s)); }
    // The duration is written with one decimal, so 0.5f gives "hide Roles 0.5" and 0.3f gives
    // "hide Store 0.3". The longest text, "hide LevelSelect 0.5", is 20 characters and fits the
    // buffer with its terminator.
    void hidden(Nav s, float d) {
        char text[48];
        std::snprintf(text, sizeof text, "hide %s %.1f", navName(s), static_cast<double>(d));
        calls.emplace_back(text);
    }
    void _showRoles() override {
        shown(Nav::Roles);
        WelcomeScene::_showRoles();
    }
    // The callback is handed on untouched to the scene's own hide, so the probe changes neither
    // whether it runs nor when.
    void _hideRoles(float d, std::function<void()> cb) override {
        hidden(Nav::Roles, d);
        WelcomeScene::_hideRoles(d, std::move(cb));
    }
    void _showGameMode() override {
        shown(Nav::GameMode);
        WelcomeScene::_showGameMode();
    }
    void _hideGameMode(float d, std::function<void()> cb) override {
        hidden(Nav::GameMode, d);
        WelcomeScene::_hideGameMode(d, std::move(cb));
    }
    void _showStages() override {
        shown(Nav::Stages);
        WelcomeScene::_showStages();
    }
    void _hideStages(float d, std::function<void()> cb) override {
        hidden(Nav::Stages, d);
        WelcomeScene::_hideStages(d, std::move(cb));
    }
    void _showLevelSelect() override {
        shown(Nav::LevelSelect);
        WelcomeScene::_showLevelSelect();
    }
    void _hideLevelSelect(float d, std::function<void()> cb) override {
        hidden(Nav::LevelSelect, d);
        WelcomeScene::_hideLevelSelect(d, std::move(cb));
    }
    void _showStore(fl::Ref* sender) override {
        shown(Nav::Store);
        WelcomeScene::_showStore(sender);
    }
    void _hideStore(float d, std::function<void()> cb) override {
        hidden(Nav::Store, d);
        WelcomeScene::_hideStore(d, std::move(cb));
    }
    // The two coin overrides write fixed texts without the sender, which is enough to tell that a
    // notification arrived and in which order.
    void _updateCoinInfo(fl::Ref* sender) override {
        calls.emplace_back("update coin info");
        WelcomeScene::_updateCoinInfo(sender);
    }
    void _buyCoin(fl::Ref* sender) override {
        calls.emplace_back("buy coin");
        WelcomeScene::_buyCoin(sender);
    }
};

// The platform side: records what the game asks of it.
class RecordingTransport : public PluginTransport {
public:
    // The vector is borrowed, not owned. It has to stay alive for as long as the game can call
    // this transport.
    explicit RecordingTransport(std::vector<std::string>* out) : _out(out) {}
    bool fetchBridge() override { return true; }
    // Claims that any method exists, so a caller that asks first is not turned away and its call
    // still reaches the record below.
    bool hasMethod(const std::string&, const std::string&) override { return true; }
    int callIntMethod(const std::string&) override { return 0; }
    // Keeps the method name and drops the argument, so tests can check which calls were made and
    // in what order, but not what was passed.
    void callStringMethod(const std::string& name, const std::string&) override { _out->push_back(name); }

private:
    // Points at the fixture's bridgeCalls.
    std::vector<std::string>* _out;
};

// One sprite of the title screen: its frame, the tag of the depth layer it belongs to, its resting
// place within that layer and its scale. The layer tag also serves as an array index in the
// decorations test.
struct Decoration {
    const char* frame;
    int layer;
    fl::Vec2 target;
    float scale;
};
// Rows that share a layer must stand in the order in which the scene adds them. The middle layer,
// for example, is expected to hold munaiyi, pinglianren, pig and deng, in that order.
const Decoration kDecorations[] = {
    {"lajitong.png", WelcomeScene::kNearLayerTag, {350, 180}, 1.0f},
    {"munaiyi.png", WelcomeScene::kMidLayerTag, {350, 400}, 0.6f},
    {"pinglianren.png", WelcomeScene::kMidLayerTag, {880, 290}, 0.6f},
    {"pig.png", WelcomeScene::kMidLayerTag, {700, 450}, 0.6f},
    {"bianfu.png", WelcomeScene::kFarLayerTag, {670, 550}, 0.6f},
    {"zhizhu.png", WelcomeScene::kNearLayerTag, {700, 300}, 0.9f},
    {"deng.png", WelcomeScene::kMidLayerTag, {200, 460}, 1.0f},
    {"title.png", WelcomeScene::kTopLayerTag, {500, 500}, 0.8f},
};

// Gives each test a window, sound switches, a recording platform bridge, a temporary asset folder
// and the sprite frames before any scene is created, and adds helpers that drive the scene and
// look into it.
class WelcomeSceneTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The scene's trace lines (locale, switch states, role menu) are debug lines.
        fl::setLogLevel(fl::LogLevel::Debug);
        // Layout numbers in the tests follow from this size: 1280 / 960 is 1.33 and 800 / 640 is
        // 1.25, so the smaller, 1.25, is the scale of the 960 x 640 design frame.
        fl::Director::getInstance()->setView(fl::View::create("t", fl::Size(1280, 800)));
        // The flag is static and would carry over from one test to the next, so it is cleared here
        // and again in TearDown.
        PerfectMenu::isTouched = false;
        GameConfig::getInstance()->init();  // first-run switches: music and effects on
        // The transport is installed before init, so init already finds the recorder in place.
        // Ownership passes to PluginUtil, while the list it writes to stays with the fixture.
        PluginUtil::setTransport(std::make_unique<RecordingTransport>(&bridgeCalls));
        PluginUtil::init();

        // The atlases are not on disk (their loads fail and are counted); the
        // frames are already in the cache, all cut from one texture.
        root = fs::temp_directory_path() / ("fuselark-welcome-" + std::to_string(::getpid()));
        // The process id in the name keeps test processes that run side by side apart. Removing
        // the folder first clears what an earlier process with the same id may have left.
        fs::remove_all(root);
        fs::create_directories(root / "images");
        fl::FileUtils::getInstance()->setAssetRoot(root.string());
        // Needs the images folder made above. The sun is the one picture written to disk here; the
        // other frames are put straight into the cache.
        writeSun();
        // Four bytes a pixel, 1024 x 1024 pixels: 4 MiB of 255, which is opaque white.
        std::vector<uint8_t> pixels(1024 * 1024 * 4, 255);
        texture = fl::Texture::create(1024, 1024, pixels.data(), true);
        // Each frame is cut from the texture's corner at (0, 0), so frames overlap and differ just
        // in name and size. Their sizes matter where tests measure bounding boxes against the
        // window.
        auto frame = [this](const std::string& name, float w, float h) {
            fl::SpriteFrameCache::getInstance()->addSpriteFrame(
                fl::SpriteFrame::create(texture.get(), fl::Rect(0, 0, w, h)), name);
        };
        // The backdrop widths and heights feed the test that checks that sky and hills cover
        // windows of several shapes.
        frame("bg.png", 960, 640);
        frame("bg0.png", 960, 380);
        frame("bg1.png", 960, 270);
        frame("bg2.png", 700, 210);
        frame("cloud.png", 960, 230);
        // Taking the names from the table means a decoration added there gets its frame here as
        // well.
        for (const Decoration& d : kDecorations) frame(d.frame, 200, 150);
        for (const char* n : {"play_btn_normal.png", "play_btn_press.png", "explode1.png", "explode2.png",
                              "explode3.png", "explode4.png"})
            frame(n, 280, 280);
        for (const char* n : {"back_normal.png", "back_press.png", "back_disable.png", "store_btn_normal.png",
                              "store_btn_press.png"})
            frame(n, 200, 110);
    }
    // The fixture lets go of its texture before the base class tears down. The log level goes back
    // to Info and the asset folder is removed only after that.
    void TearDown() override {
        texture = fl::RefPtr<fl::Texture>();
        PerfectMenu::isTouched = false;
        GameTest::TearDown();
        fl::setLogLevel(fl::LogLevel::Info);
        fs::remove_all(root);
    }
    // Returns void because ASSERT_TRUE leaves the function with a bare return.
    void writeSun() {
        fl::Image image;
        image.width = 16;
        image.height = 16;
        image.pixels.assign(16 * 16 * 4, 255);
        auto png = fl::encodePng(image);
        // An assertion rather than an expectation, because the optional is dereferenced right
        // after it.
        ASSERT_TRUE(png.has_value());
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a scene looks for it.
        std::ofstream(root / "images" / "sun-hd.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    }

    // Runs a new welcome scene until its title screen is built (bounded).
    WelcomeProbe* showTitle() {
        // Steps frame by frame and stops at the first one in which the top layer exists, so
        // callers see the decorations before they have moved. The limit of 120 frames, two seconds
        // at 60 a second, turns a scene that never finishes loading into a failure instead of a
        // hang.
        WelcomeProbe* w = WelcomeProbe::create();
        w->run();
        for (int i = 0; i < 120 && !w->_topLayer; ++i) step();
        // An expectation, since a function that returns a value cannot use ASSERT. The scene is
        // returned even on failure, so callers check the layer or the play item themselves before
        // going on.
        EXPECT_NE(w->_topLayer, nullptr) << "the title screen was never built";
        return w;
    }
    static fl::SpriteFrame* frameNamed(const char* name) {
        return fl::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }
    // False for a null node as well as for one that is not a sprite, because dynamic_cast gives
    // null for both.
    static bool shows(fl::Node* n, const char* frame) {
        auto* s = dynamic_cast<fl::Sprite*>(n);
        return s && s->isFrameDisplayed(frameNamed(frame));
    }
    // Null unless the top layer's last child is a PerfectMenu with exactly one child and that
    // child is a MenuItem. A non-null result therefore also proves that the button was added last.
    static fl::MenuItem* playItem(WelcomeProbe* w) {
        // The count is checked before back() is called, which is undefined on an empty vector.
        if (!w->_topLayer || w->_topLayer->getChildrenCount() == 0) return nullptr;
        auto* menu = dynamic_cast<PerfectMenu*>(w->_topLayer->getChildren().back());
        return menu && menu->getChildrenCount() == 1 ? dynamic_cast<fl::MenuItem*>(menu->getChildren()[0])
                                                     : nullptr;
    }
    // A node's position is given in its parent's space, so the parent does the conversion. The
    // node must have a parent.
    static fl::Vec2 onScreen(fl::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    // Press and release at one point with no frame between them. The id stands for a finger, so a
    // test can hold one finger down and tap with another.
    static void tap(const fl::Vec2& at, int id = 0) {
        fl::EventDispatcher* d = fl::Director::getInstance()->getEventDispatcher();
        d->dispatchTouch(fl::TouchPhase::Began, id, at);
        d->dispatchTouch(fl::TouchPhase::Ended, id, at);
    }
    // rfind with start position 0 matches only at the beginning of the string, so this is a prefix
    // test that accepts whatever the recorder writes after the file name.
    int clicks() const {
        int n = 0;
        for (const std::string& c : _audio->calls())
            n += c.rfind("playEffect music/soundEffect/ui_click.mp3", 0) == 0;
        return n;
    }
    // Counts the children of the four depth layers. The hill sprites are siblings of those layers,
    // not children, and so are left out: zero means the title screen is gone while the backdrop
    // may remain.
    static size_t depthElements(WelcomeProbe* w) {
        size_t n = 0;
        for (fl::Node* layer : {w->_farLayer, w->_midLayer, w->_nearLayer, w->_topLayer})
            n += layer->getChildrenCount();
        return n;
    }

    fs::path root;
    // The texture that the registered frames are cut from.
    fl::RefPtr<fl::Texture> texture;
    std::vector<std::string> bridgeCalls;
};

TEST_F(WelcomeSceneTest, LoadsItsAtlasesInOrderBehindTheLoadingScreen) {
    // Remembers how long the audio record is already, so sounds logged during SetUp stay out of
    // the comparison.
    size_t before = _audio->calls().size();
    WelcomeProbe* w = WelcomeProbe::create();
    ASSERT_NE(w, nullptr);
    std::vector<std::string> setUp(_audio->calls().begin() + static_cast<std::ptrdiff_t>(before),
                                   _audio->calls().end());
    // These calls come from creating the scene alone, since it has not been run yet. The main
    // music is preloaded here and checked as playing at the end of the test.
    EXPECT_EQ(setUp, (std::vector<std::string>{"stopAllEffects", "preloadMusic music/bg/music_main_bg.mp3",
                                               "preloadEffect music/soundEffect/ui_click.mp3",
                                               "preloadEffect music/soundEffect/ui_item_in.mp3",
                                               "preloadEffect music/soundEffect/ui_item_out.mp3"}));
    EXPECT_EQ(w->_navStatus, Nav::Welcome);
    EXPECT_TRUE(w->_navStack.empty());
    w->run();
    step();
    ASSERT_NE(w->getChildByTag(BaseLayer::kLoadingTag), nullptr);
    EXPECT_TRUE(logged("zh_cn"));
    // Forty frames, two thirds of a second, are enough for the loading to finish and its screen to
    // be taken away.
    step(40);
    EXPECT_EQ(w->getChildByTag(BaseLayer::kLoadingTag), nullptr);
    const char* atlases[] = {
        "bg",          "opening", "zh_cn/locale_1", "zh_cn/locale_2", "zh_cn/locale_3", "zh_cn/locale_4",
        "selectstage", "button",  "medium2",        "medium",         "other"};
    // The search for each atlas resumes just after the line that matched the one before. Other log
    // lines may stand in between, but the order must hold.
    size_t from = 0;
    for (const char* a : atlases) {
        // The "-hd" ending keeps names apart that begin alike: "medium-hd" does not match the line
        // for "medium2-hd".
        std::string line = std::string("load texture textures/") + a + "-hd";
        size_t at = from;
        while (at < _log.size() && _log[at].find(line) == std::string::npos) ++at;
        EXPECT_LT(at, _log.size()) << line << " missing or out of order";
        // After a miss this lies beyond the end of the log, so the loop above stops at once for
        // the remaining atlases and each of them is reported too.
        from = at + 1;
    }
    EXPECT_TRUE(fl::TextureCache::getInstance()->getPvrImagesHavePremultipliedAlpha());
    EXPECT_EQ(_audio->currentMusic(), "music/bg/music_main_bg.mp3");
    EXPECT_TRUE(_audio->isMusicLooping());
    // Compares the whole list, so a second call or a different one would fail as well.
    EXPECT_EQ(bridgeCalls, (std::vector<std::string>{"doSdkShowSpotAds"}));
}

TEST_F(WelcomeSceneTest, BuildsTheBackdropInDrawingOrder) {
    WelcomeProbe* w = showTitle();
    ASSERT_NE(w->_topLayer, nullptr);
    // Children are listed back to front: sky, sun, the container with hills and depth layers, and
    // the cloud over them all.
    const std::vector<fl::Node*>& front = w->_centerLayer->getChildren();
    ASSERT_EQ(front.size(), 4u);
    EXPECT_TRUE(shows(front[0], "bg.png"));
    auto* sun = dynamic_cast<fl::Sprite*>(front[1]);
    ASSERT_NE(sun, nullptr);
    EXPECT_EQ(sun->getPosition(), fl::Vec2(300, 580));
    EXPECT_FLOAT_EQ(sun->getScale(), 0.7f);
    fl::Node* container = front[2];
    EXPECT_EQ(container->getTag(), WelcomeScene::kBackgroundTag);
    EXPECT_EQ(container->getPosition(), fl::Vec2(0, -50));
    auto* cloud = dynamic_cast<fl::Sprite*>(front[3]);
    ASSERT_TRUE(shows(cloud, "cloud.png"));
    // With these factors the result is source times destination plus destination, so the cloud
    // brightens what is behind it and black parts of it leave the picture unchanged.
    EXPECT_EQ(cloud->getBlendFunc(), (fl::BlendFunc{fl::BlendFactor::DstColor, fl::BlendFactor::One}));
    // Anchored at the middle of its top edge and placed at (480, 640), the cloud hangs from the
    // top centre of the 960 x 640 design frame.
    EXPECT_EQ(cloud->getAnchorPoint(), fl::Vec2(0.5f, 1));
    EXPECT_EQ(cloud->getPosition(), fl::Vec2(480, 640));

    // Layers and hills alternate: even indices are the four depth layers, odd ones the three hill
    // sprites. Decorations in a layer are thus drawn in front of the hills before it and behind
    // those after it.
    const std::vector<fl::Node*>& depth = container->getChildren();
    ASSERT_EQ(depth.size(), 7u);
    EXPECT_EQ(depth[0], w->_farLayer);
    EXPECT_TRUE(shows(depth[1], "bg0.png"));
    EXPECT_EQ(depth[2], w->_midLayer);
    EXPECT_TRUE(shows(depth[3], "bg1.png"));
    EXPECT_EQ(depth[4], w->_nearLayer);
    EXPECT_TRUE(shows(depth[5], "bg2.png"));
    EXPECT_EQ(depth[6], w->_topLayer);
    const int tags[] = {WelcomeScene::kFarLayerTag, WelcomeScene::kMidLayerTag, WelcomeScene::kNearLayerTag,
                        WelcomeScene::kTopLayerTag};
    // Doubling i picks the even indices 0, 2, 4 and 6, where the layers are.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(depth[static_cast<size_t>(i) * 2]->getTag(), tags[i]);
    EXPECT_EQ(depth[5]->getAnchorPoint(), fl::Vec2(1, 0));
    EXPECT_EQ(depth[5]->getNumberOfRunningActions(), 0u) << "the nearest hills stand still";

    // The hills behind bob; the sun turns 5 degrees every half second.
    float sunFrom = sun->getRotation();
    // The bob is measured from wherever the hills stand now, and the highest point is kept because
    // a hill that has reached its top comes down again before the loop ends.
    float hills0From = depth[1]->getPositionY(), hills1From = depth[3]->getPositionY();
    float hills0Top = hills0From, hills1Top = hills1From;
    // 240 frames are four seconds, or eight half-second turns of 5 degrees, which gives the 40
    // degrees expected of the sun.
    for (int i = 0; i < 60 * 4; ++i) {
        step();
        hills0Top = std::max(hills0Top, depth[1]->getPositionY());
        hills1Top = std::max(hills1Top, depth[3]->getPositionY());
    }
    EXPECT_NEAR(sun->getRotation() - sunFrom, 40, 1e-3);
    EXPECT_NEAR(hills0Top - hills0From, 10, 0.5f);
    EXPECT_GT(hills1Top - hills1From, 5) << "five seconds a half bob: up by more than half of 10 in four";
}

TEST_F(WelcomeSceneTest, DecorationsFlyUpIntoTheirLayersAndThePlayButtonComesLast) {
    WelcomeProbe* w = showTitle();
    ASSERT_NE(w->_topLayer, nullptr);
    // Maps a tag to the scene's own layer pointer; a tag that matches none of the first three
    // falls through to the top layer.
    auto layerOf = [w](int tag) {
        return tag == WelcomeScene::kFarLayerTag    ? w->_farLayer
               : tag == WelcomeScene::kMidLayerTag  ? w->_midLayer
               : tag == WelcomeScene::kNearLayerTag ? w->_nearLayer
                                                    : w->_topLayer;
    };
    std::vector<fl::Sprite*> sprites;
    // The tags must stay below 8, the size of this vector, because they index it directly.
    std::vector<size_t> next(8, 0);  // next child index per layer tag
    for (const Decoration& d : kDecorations) {
        fl::Node* layer = layerOf(d.layer);
        size_t& i = next[static_cast<size_t>(d.layer)];
        // Must stop the test on failure, since the next line indexes the child list.
        ASSERT_LT(i, layer->getChildrenCount()) << d.frame;
        fl::Node* n = layer->getChildren()[i++];
        ASSERT_TRUE(shows(n, d.frame)) << d.frame << " is not next in its layer";
        // Holds because no frame has been stepped since the layers were built: the sprite with
        // target (350, 180) is still at (350, -420).
        EXPECT_EQ(n->getPosition(), d.target - fl::Vec2(0, 600)) << d.frame << " starts 600 below";
        EXPECT_FLOAT_EQ(n->getScale(), d.scale) << d.frame;
        sprites.push_back(static_cast<fl::Sprite*>(n));
    }
    EXPECT_EQ(w->_farLayer->getChildrenCount(), 1u);
    EXPECT_EQ(w->_midLayer->getChildrenCount(), 4u);
    EXPECT_EQ(w->_nearLayer->getChildrenCount(), 2u);
    ASSERT_EQ(w->_topLayer->getChildrenCount(), 2u) << "the title, then the play button's menu";

    fl::MenuItem* play = playItem(w);
    ASSERT_NE(play, nullptr) << "the top layer ends with a one-item exclusive-touch menu";
    EXPECT_EQ(play->getParent()->getPosition(), fl::Vec2(0, 0));
    // The middle of the 960 x 640 design frame.
    EXPECT_EQ(play->getPosition(), fl::Vec2(480, 320));
    EXPECT_FLOAT_EQ(play->getScale(), 0.7f);

    // At most 0.4 s of pause and 0.5 s of flight: in place, bobbing at most 10 above.
    step(60);
    for (size_t k = 0; k < sprites.size(); ++k) {
        const Decoration& d = kDecorations[k];
        EXPECT_FLOAT_EQ(sprites[k]->getPositionX(), d.target.x) << d.frame;
        EXPECT_GE(sprites[k]->getPositionY(), d.target.y - 1e-3f) << d.frame;
        EXPECT_LE(sprites[k]->getPositionY(), d.target.y + 10 + 1e-3f) << d.frame;
        // The flight has finished and been removed, so the endless bob is the one action left.
        EXPECT_EQ(sprites[k]->getNumberOfRunningActions(), 1u) << d.frame << " floats for ever";
    }
}

// Each bob cycle starts with the same pause, drawn once when its action was
// made; two actions made one after the other have their own pauses.
TEST_F(WelcomeSceneTest, AFloatingActionKeepsThePauseItDrewForEveryCycle) {
    WelcomeProbe* w = showTitle();
    // Seeded after the title screen is built, so numbers drawn while building it do not shift the
    // sequence. The loop below makes the actions in order, which gives the first node 0.3 s and
    // the second 0.6 s.
    srand48(3);  // draws a pause of 0.3 s, then one of 0.6 s
    fl::Node* bobs[] = {fl::Node::create(), fl::Node::create()};
    for (fl::Node* n : bobs) {
        w->addChild(n);
        n->runAction(w->getFloatAction(0.5f));
    }
    // A cycle starts where a bob leaves y 0 after resting there; within a
    // cycle it only touches 0 for one frame between its two bobs.
    std::vector<int> starts[2];
    // Counts how many frames in a row each node has rested at 0.
    int still[2] = {0, 0};
    float highest[2] = {0, 0};
    // Eight seconds, or 480 frames, leave room for three starts of the slower node, at about
    // frames 36, 192 and 348.
    for (int f = 0; f < 60 * 8; ++f) {
        step();
        for (int k = 0; k < 2; ++k) {
            float y = bobs[k]->getPositionY();
            highest[k] = std::max(highest[k], y);
            if (std::fabs(y) < 1e-3f) {
                ++still[k];
                continue;
            }
            // Two or more resting frames mean a real pause has just ended. The single frame at 0
            // between the two bobs of a cycle leaves the count at 1 and is not taken for a start.
            if (still[k] > 1) starts[k].push_back(f);
            still[k] = 0;
        }
    }
    const float pauses[] = {0.3f, 0.6f};
    for (int k = 0; k < 2; ++k) {
        ASSERT_GE(starts[k].size(), 3u) << "bob " << k << " went through three cycles";
        // 0.3 s is 18 frames and 0.6 s is 36. The tolerance of 1.5 frames allows for the frame on
        // which movement first shows.
        EXPECT_NEAR(starts[k][0], pauses[k] * 60, 1.5) << "bob " << k << ": the first pause";
        for (size_t c = 1; c < starts[k].size(); ++c) {
            // One cycle is the pause plus two seconds of movement: 18 + 120 = 138 frames for the
            // first node and 36 + 120 = 156 for the second.
            EXPECT_NEAR(starts[k][c] - starts[k][c - 1], (pauses[k] + 4 * 0.5f) * 60, 1.5)
                << "bob " << k << ", cycle " << c << ": the same pause, then four half-second moves";
        }
        EXPECT_NEAR(highest[k], 10, 1e-3) << "bob " << k;
    }
}

TEST_F(WelcomeSceneTest, CoinEventsReachTheSceneOnlyWhileItRuns) {
    WelcomeProbe* w = showTitle();
    // Keeps the scene alive after it has been replaced, since its call list is read once more at
    // the end.
    fl::RefPtr<WelcomeProbe> keep(w);
    fl::NotificationCenter* nc = fl::NotificationCenter::getInstance();
    nc->postNotification("update_player_coin");
    nc->postNotification("buy_coin_success");
    EXPECT_EQ(w->calls, (std::vector<std::string>{"update coin info", "buy coin"}));
    fl::Director::getInstance()->replaceScene(fl::Scene::create());
    step();
    nc->postNotification("update_player_coin");
    nc->postNotification("buy_coin_success");
    // Still the two entries from before the change, so neither notification was heard a second
    // time.
    EXPECT_EQ(w->calls.size(), 2u) << "a scene that has left hears nothing";
}

TEST_F(WelcomeSceneTest, TheBottomBarWaitsBelowTheScreenScaledToTheWidth) {
    WelcomeProbe* w = showTitle();
    auto* bar = dynamic_cast<fl::Menu*>(w->getChildByTag(WelcomeScene::kBottomMenuTag));
    ASSERT_NE(bar, nullptr);
    // PerfectMenu would pass the cast to Menu above, so the plain type has to be checked
    // separately.
    EXPECT_EQ(dynamic_cast<PerfectMenu*>(bar), nullptr) << "a plain menu";
    EXPECT_FLOAT_EQ(bar->getScale(), 800.0f / 640) << "the design frame fits the window";
    // The design frame is 960 * 1.25 = 1200 wide in a 1280 window, which leaves 40 on each side.
    // The bar starts at the left edge of that frame.
    EXPECT_EQ(bar->getPosition(), fl::Vec2((1280 - 960 * 1.25f) / 2, 0)) << "under the design frame";
    ASSERT_EQ(bar->getChildrenCount(), 2u);
    EXPECT_EQ(bar->getChildren()[0], w->_backItem);
    EXPECT_EQ(bar->getChildren()[1], w->_storeItem);
    // The buttons are 110 tall at scale 0.6, so 66, and are anchored at their bottom edge. At y
    // -105 they end at -39, wholly below the screen.
    EXPECT_EQ(w->_backItem->getPosition(), fl::Vec2(60, -105));
    EXPECT_EQ(w->_storeItem->getPosition(), fl::Vec2(760, -105));
    // The cast gives both entries one type, which the braced list needs in order to be deduced.
    for (fl::MenuItem* item : {static_cast<fl::MenuItem*>(w->_backItem), w->_storeItem}) {
        EXPECT_FLOAT_EQ(item->getScale(), 0.6f);
        EXPECT_EQ(item->getAnchorPoint(), fl::Vec2(0.5f, 0));
    }
    // The y at which the buttons stand when shown; the back button tests below use the same 15.
    EXPECT_FLOAT_EQ(w->_menuItemY, 15);
    EXPECT_FLOAT_EQ(w->_centerLayer->getScale(), 800.0f / 640);
}

// Scaled to the width, a wide window would push the lowest buttons out of
// sight: the design frame fits every window, and the backdrop fills the rest.
TEST_F(WelcomeSceneTest, TheFrameFitsEveryWindowAndTheBackdropFillsIt) {
    // The shapes pull in different directions: 1024 x 768 is limited by its width (scale 1.067)
    // and leaves space above and below, 1560 x 720 by its height (1.125) and leaves 480 across,
    // and 960 x 640 fits exactly.
    const fl::Size windows[] = {{1280, 800}, {1024, 768}, {1560, 720}, {960, 640}};
    for (const fl::Size& win : windows) {
        // The view is set before the scene is created, because the layout is worked out from the
        // window size.
        fl::Director::getInstance()->setView(fl::View::create("t", win));
        WelcomeProbe* w = showTitle();
        ASSERT_NE(w->_topLayer, nullptr);
        std::string what =
            std::to_string(static_cast<int>(win.width)) + "x" + std::to_string(static_cast<int>(win.height));
        float scale = std::min(win.width / 960, win.height / 640);
        EXPECT_FLOAT_EQ(w->_centerLayer->getScale(), scale) << what;
        // A bounding box is in the parent's space, so it is the parent's transform that takes it
        // to the window.
        auto inWindow = [](fl::Node* n) {
            return n->getParent()->getNodeToWorldTransform().apply(n->getBoundingBox());
        };
        fl::Rect frame = w->_centerLayer->getNodeToWorldTransform().apply(fl::Rect(0, 0, 960, 640));
        // The half unit of slack here and below absorbs rounding in the chained transforms.
        EXPECT_GE(frame.origin.x, -0.5f) << what;
        EXPECT_GE(frame.origin.y, -0.5f) << what;
        EXPECT_LE(frame.origin.x + frame.size.width, win.width + 0.5f) << what;
        EXPECT_LE(frame.origin.y + frame.size.height, win.height + 0.5f) << what;
        fl::Rect sky = inWindow(w->_centerLayer->getChildren()[0]);
        EXPECT_LE(sky.origin.x, 0.5f) << what;
        EXPECT_LE(sky.origin.y, 0.5f) << what;
        EXPECT_GE(sky.origin.x + sky.size.width, win.width - 0.5f) << what;
        EXPECT_GE(sky.origin.y + sky.size.height, win.height - 0.5f) << what;
        const std::vector<fl::Node*>& depth =
            w->_centerLayer->getChildByTag(WelcomeScene::kBackgroundTag)->getChildren();
        // The odd children of the container are the hill sprites.
        for (size_t hills : {size_t{1}, size_t{3}, size_t{5}}) {
            fl::Rect box = inWindow(depth[hills]);
            // The nearest hills stand on the right only.
            if (hills != 5) {
                EXPECT_LE(box.origin.x, 0.5f) << what << ": hills " << hills;
            }
            EXPECT_GE(box.origin.x + box.size.width, win.width - 0.5f) << what << ": hills " << hills;
            EXPECT_LE(box.origin.y, 0.5f) << what << ": hills " << hills << " reach the bottom";
        }
        // The scene leaves the stage before the next window size is set, so each size gets a
        // freshly built one.
        fl::Director::getInstance()->replaceScene(fl::Scene::create());
        step();
    }
}

TEST_F(WelcomeSceneTest, PlayBurstsThenTheTitleScreenFliesAwayAndTheRolesAreCalled) {
    WelcomeProbe* w = showTitle();
    fl::MenuItem* play = playItem(w);
    ASSERT_NE(play, nullptr);
    auto* button = dynamic_cast<fl::SpriteMenuItem*>(play);
    ASSERT_NE(button, nullptr);
    // Image and title are held by reference because the screen change takes them out of the tree,
    // and both are looked at afterwards.
    fl::RefPtr<fl::Node> image(button->getNormalImage());
    fl::RefPtr<fl::Node> title(w->_topLayer->getChildren()[0]);
    step(60);  // everything in place
    float titleY = title->getPositionY();

    tap(onScreen(play));
    EXPECT_EQ(clicks(), 1);
    const char* burst[] = {"explode1.png", "explode2.png", "explode3.png", "explode4.png"};
    for (const char* frame : burst) {
        // The first step shows the new frame and the next two use up its 0.05 s: three frames at
        // 60 a second, twelve for the whole burst.
        step();
        EXPECT_TRUE(shows(image.get(), frame)) << frame;
        step(2);  // 0.05 s a frame
    }
    // Starts at the twelve frames that the burst loop has already stepped.
    int framesToRoles = 12;
    while (framesToRoles < 120 && w->calls.empty()) {
        step();
        ++framesToRoles;
        // Frame 39 is 27 frames, or 0.45 s, into the half-second flight, so the title must be well
        // on its way down but has not been removed yet.
        if (framesToRoles == 39) {
            EXPECT_LT(title->getPositionY(), titleY - 300) << "most of the way down";
        }
    }
    EXPECT_FALSE(image->isVisible());
    EXPECT_EQ(w->calls, (std::vector<std::string>{"show Roles"}));
    // Twelve frames of burst and thirty of flight make 42; one more is allowed for the frame on
    // which the callback runs.
    EXPECT_GE(framesToRoles, 42) << "0.2 s of burst, then 0.5 s of flight";
    EXPECT_LE(framesToRoles, 43);
    EXPECT_EQ(depthElements(w), 0u);
    EXPECT_EQ(title->getParent(), nullptr);
    EXPECT_EQ(w->_navStack, (std::vector<Nav>{Nav::Roles}));
    EXPECT_TRUE(logged("invoke show roles"));
}

TEST_F(WelcomeSceneTest, TheShieldHoldsEveryTouchAndKeyUntilTheNextScreenIsInPlace) {
    WelcomeProbe* w = showTitle();
    fl::MenuItem* play = playItem(w);
    ASSERT_NE(play, nullptr);
    fl::Vec2 at = onScreen(play);
    // Touches and keys share this counter, so one tap and one key press together add 2.
    int heard = 0;
    fl::EventDispatcher* d = fl::Director::getInstance()->getEventDispatcher();
    auto* touches = fl::SingleTouchListener::create();
    // Returning false declines the touch, so the listener counts presses without taking them away
    // from the buttons.
    touches->onTouchBegan = [&heard](fl::Touch*) {
        ++heard;
        return false;
    };
    // The fixed priority of -1 lets it hear a tap before the play button takes it, which is why
    // the first tap counts here and also clicks.
    d->addListenerWithFixedPriority(touches, -1);
    auto* keys = fl::KeyboardListener::create();
    keys->onKeyPressed = [&heard](fl::KeyCode) { ++heard; };
    d->addListenerWithFixedPriority(keys, 1);

    tap(at);
    ASSERT_EQ(heard, 1);
    EXPECT_TRUE(logged("true"));
    // Forty frames end just short of the 42 that burst and flight need, so each of these taps and
    // key presses falls within the screen change.
    for (int i = 0; i < 40; ++i) {
        step();
        // The finger id alternates between 1 and 2, so the shield is tried with more than the
        // finger that pressed play.
        tap(at, 1 + i % 2);
        d->dispatchKey(fl::KeyCode::Space, true);
    }
    EXPECT_EQ(heard, 1) << "nothing gets through while the title screen leaves";
    EXPECT_EQ(clicks(), 1) << "the play button is not pressed again";
    // This makes 45 frames since the tap, past the 42 or 43 after which the roles are called.
    step(5);
    ASSERT_EQ(w->calls, (std::vector<std::string>{"show Roles"}));
    const fl::Vec2 corner(5, 795);  // no button there
    tap(corner);
    d->dispatchKey(fl::KeyCode::Space, true);
    EXPECT_EQ(heard, 1) << "the roles are still arriving";
    step(60);
    tap(corner);
    d->dispatchKey(fl::KeyCode::Space, true);
    // One tap from before the shield, plus the tap and the key press just sent.
    EXPECT_EQ(heard, 3) << "the roles' screen takes input again";
    EXPECT_TRUE(logged("false"));
    // Both listeners capture a local by reference and sit in the shared dispatcher, so they must
    // be taken out before the test returns.
    d->removeListener(touches);
    d->removeListener(keys);
}

TEST_F(WelcomeSceneTest, AButtonHeldWhenTheShieldGoesUpIsLetGoNotLeftHeld) {
    WelcomeProbe* w = showTitle();
    fl::Menu* other = fl::Menu::create();
    other->setPosition(fl::Vec2(0, 0));
    std::vector<std::string> pressed;
    // A second button outside the title screen, so that one finger can rest on it while another
    // presses play.
    fl::MenuItem* held = fl::MenuItem::create([&pressed](fl::MenuItem*) { pressed.push_back("held"); });
    held->setContentSize(fl::Size(100, 100));
    held->setPosition(fl::Vec2(100, 700));
    other->addChild(held);
    w->addChild(other, 5);
    step();
    fl::EventDispatcher* d = fl::Director::getInstance()->getEventDispatcher();
    // Finger 1 presses and stays down; the tap on play uses finger 0.
    d->dispatchTouch(fl::TouchPhase::Began, 1, fl::Vec2(100, 700));
    ASSERT_TRUE(held->isSelected());
    tap(onScreen(playItem(w)), 0);
    EXPECT_FALSE(held->isSelected()) << "let go as the screen change starts";
    // The button never hears this release, so without being let go earlier it would stay selected.
    d->dispatchTouch(fl::TouchPhase::Ended, 1, fl::Vec2(100, 700));  // under the shield
    step(45 + 60);                                                   // the title leaves, the roles arrive
    ASSERT_EQ(w->calls, (std::vector<std::string>{"show Roles"}));
    // Being let go must not count as a click.
    EXPECT_TRUE(pressed.empty());
    tap(fl::Vec2(100, 700), 1);
    EXPECT_EQ(pressed, (std::vector<std::string>{"held"})) << "the button takes a new press";
}

TEST_F(WelcomeSceneTest, LeavingWithTheShieldOnGivesInputBack) {
    WelcomeProbe* w = showTitle();
    tap(onScreen(playItem(w)));
    // The shield works by switching off the director's dispatcher, which outlives the scene. A
    // scene that leaves in mid-change has to switch it on again, or the next one would get no
    // input.
    ASSERT_FALSE(fl::Director::getInstance()->getEventDispatcher()->isEnabled());
    fl::Director::getInstance()->replaceScene(fl::Scene::create());
    step();
    EXPECT_TRUE(fl::Director::getInstance()->getEventDispatcher()->isEnabled());
}

TEST_F(WelcomeSceneTest, HidingRunsTheCallbackAfterTheTopLayersLastElementOnly) {
    // What the top layer holds when it is hidden: its last element decides whether the callback
    // runs.
    enum class Top { AsBuilt, Empty, MenuOfThree, EmptyMenu };
    const struct {
        const char* what;
        Top top;
        bool given;  // a callback is handed over
        // How often the callback is expected to run.
        int calls;
    } cases[] = {{"the title and the play button", Top::AsBuilt, true, 1},
                 {"an empty top layer", Top::Empty, true, 0},
                 {"a menu of three items last", Top::MenuOfThree, true, 1},
                 {"a menu of no items last", Top::EmptyMenu, true, 1},
                 {"no callback", Top::AsBuilt, false, 0}};
    for (const auto& c : cases) {
        WelcomeProbe* w = showTitle();
        step(60);
        // Holds the three items past the emptying of the layers, so their final positions can
        // still be read.
        std::vector<fl::RefPtr<fl::Node>> items;
        if (c.top == Top::Empty) w->_topLayer->removeAllChildren();
        if (c.top == Top::MenuOfThree) {
            PerfectMenu* menu = PerfectMenu::create();
            for (int i = 0; i < 3; ++i) {
                fl::MenuItem* item = fl::MenuItem::create();
                item->setPosition(fl::Vec2(100.0f * static_cast<float>(i), 50));
                menu->addChild(item);
                items.emplace_back(item);
            }
            w->_topLayer->addChild(menu);
        }
        if (c.top == Top::EmptyMenu) w->_topLayer->addChild(PerfectMenu::create());
        int called = 0;
        std::function<void()> callback;
        // Without a callback the function object stays empty, and calling an empty std::function
        // throws, so the hide has to test it first.
        if (c.given) callback = [&called] { ++called; };
        w->hideElement(fl::MoveBy::create(0.5f, fl::Vec2(0, -600)), callback);
        // The move lasts 0.5 s, or 30 frames. Checking after 28 and again after 32 brackets its
        // end.
        step(28);
        EXPECT_EQ(called, 0) << c.what << ": not before the flight ends";
        step(4);
        EXPECT_EQ(called, c.calls) << c.what;
        EXPECT_EQ(depthElements(w), 0u) << c.what << ": every layer is emptied";
        for (size_t i = 0; i < items.size(); ++i) {
            // Each item starts at y 50 and moves by -600 to -550, so it passes the limit of -450.
            // The items themselves must move, not just the menu around them.
            EXPECT_LT(items[i]->getPositionY(), 50 - 500)
                << c.what << ": item " << i << " moved with the rest";
        }
        // Another second shows that the callback does not run again, for instance once for each of
        // three items.
        step(60);
        EXPECT_EQ(called, c.calls) << c.what << ": once";
    }
}

// Each case starts with the back button shown and the store button hidden.
TEST_F(WelcomeSceneTest, BackShowsThePreviousScreenAndKeepsOneEntryForIt) {
    // Each row gives the stack before and after one press of back. The current screen is hidden
    // and its entry dropped, and the screen below is shown without being entered twice. Screens
    // may repeat: {Roles, GameMode, Roles, GameMode, Stages} becomes {Roles, GameMode, Roles,
    // GameMode}, so just the last entry goes.
    const struct {
        const char* what;
        std::vector<Nav> before;
        std::vector<std::string> calls;
        std::vector<Nav> after;
        // Returning to the stages or the level select leaves both buttons up at 15, returning to
        // the roles or the game mode leaves both down at -105, and the store keeps just the back
        // button up. With one screen or none, nothing moves.
        float backY, storeY;  // after the bar's half-second slides
    } cases[] = {
        {"level select back to the stages",
         {Nav::Roles, Nav::GameMode, Nav::Stages, Nav::LevelSelect},
         {"hide LevelSelect 0.5", "show Stages"},
         {Nav::Roles, Nav::GameMode, Nav::Stages},
         15,
         15},
        {"stages back to the game mode",
         {Nav::Roles, Nav::GameMode, Nav::Stages},
         {"hide Stages 0.5", "show GameMode"},
         {Nav::Roles, Nav::GameMode},
         -105,
         -105},
        {"the store opened on the roles",
         {Nav::Roles, Nav::Store},
         {"hide Store 0.3", "show Roles"},
         {Nav::Roles},
         -105,
         -105},
        {"the store opened on the stages",
         {Nav::Roles, Nav::GameMode, Nav::Stages, Nav::Store},
         {"hide Store 0.3", "show Stages"},
         {Nav::Roles, Nav::GameMode, Nav::Stages},
         15,
         15},
        {"the store opened on the level select",
         {Nav::Roles, Nav::GameMode, Nav::Stages, Nav::LevelSelect, Nav::Store},
         {"hide Store 0.3", "show LevelSelect"},
         {Nav::Roles, Nav::GameMode, Nav::Stages, Nav::LevelSelect},
         15,
         15},
        {"a screen left above the store",
         {Nav::Roles, Nav::Store, Nav::Stages},
         {"hide Stages 0.5", "show Store"},
         {Nav::Roles, Nav::Store},
         15,
         -105},
        {"stages after a role change",
         {Nav::Roles, Nav::GameMode, Nav::Roles, Nav::GameMode, Nav::Stages},
         {"hide Stages 0.5", "show GameMode"},
         {Nav::Roles, Nav::GameMode, Nav::Roles, Nav::GameMode},
         -105,
         -105},
        {"the game mode after a role change",
         {Nav::Roles, Nav::GameMode, Nav::Roles, Nav::GameMode},
         {"hide GameMode 0.5", "show Roles"},
         {Nav::Roles, Nav::GameMode, Nav::Roles},
         -105,
         -105},
        {"the only screen", {Nav::Roles}, {}, {Nav::Roles}, 15, -105},
        {"no screen at all", {}, {}, {}, 15, -105},
    };
    // One scene serves all the rows, so the stack, the status, the call log and the button heights
    // are set afresh for each.
    WelcomeProbe* w = showTitle();
    for (const auto& c : cases) {
        w->_navStack = c.before;
        // The status mirrors the last entry of the stack, or Welcome when the stack is empty.
        w->_navStatus = c.before.empty() ? Nav::Welcome : c.before.back();
        w->calls.clear();
        w->_backItem->setPositionY(15);
        w->_storeItem->setPositionY(-105);
        w->_back(w->_backItem);
        EXPECT_EQ(w->calls, c.calls) << c.what;
        EXPECT_EQ(w->_navStack, c.after) << c.what;
        // back() is undefined on an empty vector, so the row without screens skips this check.
        if (!c.after.empty()) {
            EXPECT_EQ(w->_navStatus, c.after.back()) << c.what;
        }
        // The slides take 30 frames; one more lets them settle.
        step(31);
        EXPECT_NEAR(w->_backItem->getPositionY(), c.backY, 1e-3) << c.what << ": back button";
        EXPECT_NEAR(w->_storeItem->getPositionY(), c.storeY, 1e-3) << c.what << ": store button";
        step(90);  // whatever the shown screen still has to do is done before the next case
    }
}

TEST_F(WelcomeSceneTest, HidingTheCurrentScreenPicksItsHideAndDropsItsEntry) {
    // The store hides in 0.3 s, the other screens in 0.5 s. Welcome has no hide of its own, so its
    // callback is dropped although its entry still leaves the stack.
    const struct {
        Nav status;
        const char* call;  // null: nothing hidden
    } cases[] = {{Nav::Roles, "hide Roles 0.5"},
                 {Nav::GameMode, "hide GameMode 0.5"},
                 {Nav::LevelSelect, "hide LevelSelect 0.5"},
                 {Nav::Stages, "hide Stages 0.5"},
                 {Nav::Store, "hide Store 0.3"},
                 {Nav::Welcome, nullptr}};
    WelcomeProbe* w = showTitle();
    for (const auto& c : cases) {
        // Only the stack is set here, not the status, so the choice of hide has to follow the last
        // entry. Roles below it shows that a single entry is removed.
        w->_navStack = {Nav::Roles, c.status};
        w->calls.clear();
        int called = 0;
        w->_hideCurrentStatus([&called] { ++called; });
        EXPECT_EQ(w->_navStack, (std::vector<Nav>{Nav::Roles})) << navName(c.status);
        EXPECT_EQ(w->calls, c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << navName(c.status);
        // Forty frames cover the longest hide, 0.5 s or 30 frames.
        step(40);
        EXPECT_EQ(called, c.call ? 1 : 0)
            << navName(c.status) << ": the callback follows the hiding, or is dropped";
    }
    w->_navStack.clear();
    // With an empty stack there is no last entry to read or remove, and the null callback must not
    // be called.
    w->_hideCurrentStatus(nullptr);  // nothing on show: nothing to do
    EXPECT_TRUE(w->_navStack.empty());
}

}  // namespace
}  // namespace gametest

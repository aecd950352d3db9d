/*
 * Checks the Util helpers for text, sound, animations and analytics, the integer event payloads,
 * and the bridge to the platform. In the bridge cases a call goes from a Util wrapper through
 * PluginUtil to a FakeTransport, which records it in place of a phone. PluginUtil keeps its
 * transport between calls, so a case installs its own with setTransport and then runs init, which
 * decides whether a bridge exists. The last case adds a renderer with readable pixels to follow a
 * screenshot from the scene to a file on disk.
 */
#include "GameEvents.h"
#include "GameFixture.h"
#include "PluginTransport.h"
#include "Util.h"
#include "VisibleRect.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RecordingRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Animation.h"
#include "engine/resources/SpriteFrame.h"
#include "game/GameConfig.h"
#include "game/PlayerInfoParam.h"

#include <filesystem>
#include <fstream>
#include <thread>

namespace gametest {
namespace {

using UtilTest = GameTest;

TEST_F(UtilTest, SplitDropsEmptyPiecesAndAppends) {
    // Adjacent and trailing separators make no piece: "a\t\tb\t" gives just "a" and "b". Splitting
    // the long row on tabs leaves "890;1200" whole, ready for a second split on the semicolon.
    struct Case {
        std::string text, sep;
        std::vector<std::string> want;
    } cases[] = {
        {"a\t\tb\t", "\t", {"a", "b"}},
        {"\t", "\t", {}},
        {"", "\t", {}},
        {"1101\tname\tcl\tnote\t500\t890;1200", "\t", {"1101", "name", "cl", "note", "500", "890;1200"}},
        {"890;1200", ";", {"890", "1200"}},
        {"no-separator", ";", {"no-separator"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> out;
        EXPECT_EQ(Util::split(c.text, c.sep, out), c.want) << c.text;
    }
    // What the vector already holds stays in front, so a caller that reuses one must clear it
    // first.
    std::vector<std::string> out{"kept"};
    Util::split("x;y", ";", out);
    EXPECT_EQ(out, (std::vector<std::string>{"kept", "x", "y"}));
}

TEST_F(UtilTest, ItoaWritesDecimal) {
    EXPECT_EQ(Util::itoa(0), "0");
    EXPECT_EQ(Util::itoa(-42), "-42");
    // The largest 32-bit int, the longest positive value to write.
    EXPECT_EQ(Util::itoa(2147483647), "2147483647");
}

TEST_F(UtilTest, SoundsObeyTheSwitches) {
    GameConfig* c = GameConfig::getInstance();
    c->init();
    // Sound stays on while effects are off, which shows that playEffect obeys its own switch and
    // not the music's.
    c->setEffectEnable(false);
    c->setSoundEnable(true);
    // Started on the engine directly, so there is a track that the later steps could disturb.
    _audio->playBackgroundMusic("music/bg/playing.mp3", true);
    _audio->clearCalls();
    Util::playEffect("music/soundEffect/ui_click.mp3", false);
    Util::playEffect("music/soundEffect/loop.mp3", true);
    EXPECT_EQ(_audio->countCalls("playEffect"), 0);

    c->setSoundEnable(false);
    _audio->resumeBackgroundMusic();  // what was playing goes on
    _audio->clearCalls();
    // With the switch off the request must leave the engine alone altogether: no new track, and no
    // pause of the one playing.
    Util::playSound("music/bg/other.mp3", true);
    EXPECT_TRUE(_audio->calls().empty());
    EXPECT_EQ(_audio->currentMusic(), "music/bg/playing.mp3");
    EXPECT_FALSE(_audio->isMusicPaused());

    c->setSoundEnable(true);
    c->setEffectEnable(true);
    // Cleared after the switches change, so the three calls expected are those of playSound, which
    // pauses the old track before starting the new one, and of playEffect.
    _audio->clearCalls();
    Util::playSound("music/bg/other.mp3", true);
    Util::playEffect("music/soundEffect/ui_click.mp3", false);
    ASSERT_EQ(_audio->calls().size(), 3u);
    EXPECT_EQ(_audio->calls()[0], "pauseMusic");
    EXPECT_EQ(_audio->calls()[1], "playMusic music/bg/other.mp3 loop=1");
    // Searching backwards from position 0 can match only at the start, so this compares a prefix
    // and leaves the end of the entry open.
    EXPECT_EQ(
        _audio->calls()[2].rfind("playEffect music/soundEffect/ui_click.mp3 loop=0 pitch=1 pan=0 gain=1", 0),
        0u)
        << _audio->calls()[2];
}

TEST_F(UtilTest, AddAnimationCutsEqualSlicesOnceAndCachesThem) {
    std::vector<uint8_t> pixels(400 * 100 * 4, 255);
    fl::Texture* texture = fl::Texture::create(400, 100, pixels.data(), true);
    ASSERT_NE(texture, nullptr);
    // The frame starts at y 20 inside the texture, so slices cut from the texture's origin and not
    // from the frame would be caught.
    fl::SpriteFrameCache::getInstance()->addSpriteFrame(
        fl::SpriteFrame::create(texture, fl::Rect(0, 20, 400, 80)), "strip.png");
    fl::Animation* a = Util::addAnimation("strip.png", 5, 0.1f);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->getFrameCount(), 5u);
    for (int i = 0; i < 5; ++i) {
        // 400 / 5 makes slices 80 wide: slice 3 begins at x 240, still at y 20.
        EXPECT_EQ(a->getFrame(i)->getRect(), fl::Rect(80.0f * i, 20, 80, 80)) << i;
        EXPECT_EQ(a->getFrame(i)->getTexture(), texture);
    }
    EXPECT_FLOAT_EQ(a->getDelayPerUnit(), 0.1f);
    // The second call returns the cached one whatever it asks for.
    EXPECT_EQ(Util::addAnimation("strip.png", 2, 0.5f), a);
    EXPECT_EQ(a->getFrameCount(), 5u);
    // An unknown frame name yields null, which a caller has to expect.
    EXPECT_EQ(Util::addAnimation("missing.png", 4, 0.1f), nullptr);
}

TEST_F(UtilTest, AnalyticsTextNamesTheSelectedLevel) {
    GameConfig::getInstance()->setSelectSceneName("md");
    GameConfig::getInstance()->setSelectLevel(5);
    // The event's number is written as a string under "key"; scene and level are joined by an
    // underscore under "value".
    EXPECT_EQ(Util::analyticsText(kAnalyzeLevelWon), "{\"key\":\"3\",\"value\":\"md_5\"}");
    // However long the scene name, the object stays whole.
    std::string longName(300, 'x');
    GameConfig::getInstance()->setSelectSceneName(longName);
    // A text cut at some fixed length would lose the level and the closing brace.
    EXPECT_EQ(Util::analyticsText(kAnalyzeLevelStart), "{\"key\":\"1\",\"value\":\"" + longName + "_5\"}");
}

TEST_F(UtilTest, VisibleRectPointsFollowTheView) {
    // The origin is the bottom left corner, so with this size the top is at y 800 and the centre
    // at (640, 400).
    fl::Director::getInstance()->setView(fl::View::create("t", fl::Size(1280, 800)));
    EXPECT_EQ(VisibleRect::center(), fl::Vec2(640, 400));
    EXPECT_EQ(VisibleRect::left(), fl::Vec2(0, 400));
    EXPECT_EQ(VisibleRect::rightTop(), fl::Vec2(1280, 800));
    EXPECT_EQ(VisibleRect::bottom(), fl::Vec2(640, 0));
}

TEST_F(UtilTest, IntPayloadCarriesItsIntegerForThePost) {
    int seen = 0;
    // The observer copies the integer out while the post is running and keeps no pointer to the
    // payload.
    fl::NotificationCenter::getInstance()->addObserver(
        this, [&seen](fl::Ref* payload) { seen = readIntPayload(payload, -1); }, GameEvents::kUpdateHp);
    postIntEvent(GameEvents::kUpdateHp, -100);
    EXPECT_EQ(seen, -100);
    // This post carries no integer, so the reader falls back to the -1 it was given.
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kUpdateHp);
    EXPECT_EQ(seen, -1);
    // The observer refers to the local variable seen and must be gone before the case returns.
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
}

// --- platform bridge ---------------------------------------------------------------

class FakeTransport : public PluginTransport {
public:
    bool bridge = true;
    // Cases edit this list to make a method present or missing.
    std::vector<std::string> methods{"doSdkGetPoint", "doSdkToast", "doSdkPay"};
    std::vector<std::string> calls;
    bool fetchBridge() override { return bridge; }
    // Name and signature must both match. "()I" takes nothing and returns an int, the other takes
    // a String and returns nothing, so a wrapper asking with the wrong signature finds its method
    // missing.
    bool hasMethod(const std::string& name, const std::string& signature) override {
        // Only the signatures the phone's bridge class declares.
        bool known = signature == (name == "doSdkGetPoint" ? "()I" : "(Ljava/lang/String;)V");
        return known && std::find(methods.begin(), methods.end(), name) != methods.end();
    }
    int callIntMethod(const std::string& name) override {
        calls.push_back(name);
        return 77;
    }
    void callStringMethod(const std::string& name, const std::string& text) override {
        // The space is written even when the text is empty, which is why "doSdkPay " is expected
        // with a trailing blank.
        calls.push_back(name + " " + text);
    }
};

TEST_F(UtilTest, WithoutABridgeEveryCallLogsAndDoesNothing) {
    PluginUtil::reset();
    PluginUtil::init();
    EXPECT_FALSE(PluginUtil::hasBridge());
    // -1 is what getPoint returns when it cannot ask the platform.
    EXPECT_EQ(Util::getPoint(), -1);
    Util::toast("hello");
    Util::charge();
    EXPECT_TRUE(logged("Plugin Object is NULL"));

    auto t = std::make_unique<FakeTransport>();
    // A transport alone is not enough: init must also find the bridge through it.
    t->bridge = false;
    PluginUtil::setTransport(std::move(t));
    PluginUtil::init();
    EXPECT_FALSE(PluginUtil::hasBridge());
}

TEST_F(UtilTest, BridgeCallsReachTheirMethodsAndMissingOnesAreLogged) {
    auto owned = std::make_unique<FakeTransport>();
    // Ownership moves to PluginUtil below; this plain pointer is for looking at the records and is
    // valid only while that transport stays installed.
    FakeTransport* t = owned.get();
    PluginUtil::setTransport(std::move(owned));
    PluginUtil::init();
    ASSERT_TRUE(PluginUtil::hasBridge());
    EXPECT_EQ(Util::getPoint(), 77);
    Util::toast("金币兑换成功");
    Util::charge();
    Util::showSpotAds();  // the fake side has no such method
    EXPECT_EQ(t->calls, (std::vector<std::string>{"doSdkGetPoint", "doSdkToast 金币兑换成功", "doSdkPay "}));
    EXPECT_TRUE(logged("doSdkShowSpotAds not found"));
    // The methods disappear after init, so the -1 below shows that a method is looked up on each
    // call and not remembered.
    t->methods.clear();
    EXPECT_EQ(Util::getPoint(), -1);
    EXPECT_TRUE(logged("doSdkGetPoint not found"));
}

TEST_F(UtilTest, PaymentFromAnotherThreadLandsOnceOnTheMainThread) {
    auto owned = std::make_unique<FakeTransport>();
    FakeTransport* t = owned.get();
    PluginUtil::setTransport(std::move(owned));
    PluginUtil::init();
    fl::SettingsStore::getInstance()->setInt("key_coin_num", 300);
    std::vector<std::string> events;
    std::thread::id mainThread = std::this_thread::get_id();
    // Combined with each event's thread, so a single event on another thread leaves it false for
    // good.
    bool onMain = true;
    for (const char* name : {GameEvents::kUpdatePlayerCoin, GameEvents::kBuyCoinSuccess}) {
        fl::NotificationCenter::getInstance()->addObserver(
            this,
            [&, name](fl::Ref*) {
                events.push_back(name);
                onMain = onMain && std::this_thread::get_id() == mainThread;
            },
            name);
    }
    std::thread platform([] { PluginUtil::deliverPaymentFromAnyThread(); });
    // After the join the delivery has returned, so the unchanged 300 means that the work was
    // deferred, not that it was still under way.
    platform.join();
    EXPECT_EQ(fl::SettingsStore::getInstance()->getInt("key_coin_num"),
              300);  // nothing before the next frame
    step();
    // The second frame would show a payment credited twice: the total must be 1300, not 2300.
    step();
    EXPECT_EQ(fl::SettingsStore::getInstance()->getInt("key_coin_num"), 1300);
    // The coin count is announced before the success of the purchase.
    EXPECT_EQ(events, (std::vector<std::string>{"update_player_coin", "buy_coin_success"}));
    EXPECT_TRUE(onMain);
    EXPECT_EQ(t->calls, (std::vector<std::string>{"doSdkToast 金币兑换成功"}));
    fl::NotificationCenter::getInstance()->removeAllObservers(this);
}

TEST_F(UtilTest, EveryWrapperReachesItsBridgeMethod) {
    auto owned = std::make_unique<FakeTransport>();
    FakeTransport* t = owned.get();
    t->methods = {"doSdkPay",     "doSdkToast", "doSdkPayConfirm",
                  "doSdkAnalyze", "doSdkShare", "doSdkShowSpotAds"};
    PluginUtil::setTransport(std::move(owned));
    PluginUtil::init();
    GameConfig::getInstance()->setSelectSceneName("cl_battle");
    GameConfig::getInstance()->setSelectLevel(8);
    Util::charge();
    Util::toast("t");
    Util::chargeConfirm();
    Util::gameAnalyze(kAnalyzeLevelStart);
    Util::gameAnalyze(kAnalyzeLevelLost);
    Util::showSpotAds();
    PluginUtil::invoke(static_cast<MethodType>(3), "x");  // outside the table: no name, nothing called
    // The scene name has an underscore of its own, so level 8 of "cl_battle" is reported as
    // "cl_battle_8".
    EXPECT_EQ(t->calls, (std::vector<std::string>{"doSdkPay ", "doSdkToast t", "doSdkPayConfirm ",
                                                  "doSdkAnalyze {\"key\":\"1\",\"value\":\"cl_battle_8\"}",
                                                  "doSdkAnalyze {\"key\":\"2\",\"value\":\"cl_battle_8\"}",
                                                  "doSdkShowSpotAds "}));
    EXPECT_TRUE(logged(" not found"));
}

// A drawing backend whose targets read back a grey picture of their own size.
class GreyRenderer : public fl::RecordingRenderer {
public:
    // Notes the size and lets the base class make the target, so its recording goes on as usual.
    fl::RenderTarget* createRenderTarget(int width, int height) override {
        w = width;
        h = height;
        return fl::RecordingRenderer::createRenderTarget(width, height);
    }
    // Uses the size of the last target created, at 4 bytes a pixel; before any target exists the
    // picture is 0 x 0 and empty.
    bool readPixels(std::vector<uint8_t>* rgba, int* width, int* height) override {
        rgba->assign(static_cast<size_t>(w * h * 4), 128);
        *width = w;
        *height = h;
        return true;
    }
    int w = 0, h = 0;
};

TEST_F(UtilTest, ShareSavesTheScreenAsRecordJpgAndSendsItsPath) {
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("fuselark-share-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fl::FileUtils::getInstance()->setWritablePath(dir.string());
    GreyRenderer renderer;
    fl::Renderer::setCurrent(&renderer);
    // Locals are destroyed in reverse order, so this runs while the renderer declared above it
    // still exists, even when an ASSERT leaves the case early.
    struct Unset {  // the scene's textures go before their renderer does
        ~Unset() {
            fl::Director::destroyInstance();
            fl::AutoreleasePool::getInstance().drain();
            fl::Renderer::setCurrent(nullptr);
        }
    } unset;
    auto owned = std::make_unique<FakeTransport>();
    FakeTransport* t = owned.get();
    t->methods = {"doSdkShare"};
    PluginUtil::setTransport(std::move(owned));
    PluginUtil::init();

    Util::share();  // no scene yet: nothing to show, nothing sent
    EXPECT_TRUE(t->calls.empty());

    std::vector<uint8_t> white(16 * 16 * 4, 255);
    fl::Scene* scene = fl::Scene::create();
    fl::Sprite* sprite = fl::Sprite::createWithTexture(fl::Texture::create(16, 16, white.data(), true));
    ASSERT_NE(sprite, nullptr);
    scene->addChild(sprite);
    fl::Director::getInstance()->runWithScene(scene);
    step();
    // Drops the calls of the ordinary frame, so any recorded afterwards come from the share.
    renderer.clear();
    Util::share();
    std::string path = (dir / "record.jpg").string();
    EXPECT_EQ(t->calls, (std::vector<std::string>{"doSdkShare " + path}));
    // The picture has the size of the screen, not of the 16 x 16 sprite.
    EXPECT_EQ(renderer.w, 960);
    EXPECT_EQ(renderer.h, 640);
    EXPECT_FALSE(renderer.getCalls().empty());  // the scene was drawn into the picture
    std::ifstream in(path, std::ios::binary);
    // Zeroed so that a missing or empty file fails the checks below instead of comparing stray
    // bytes.
    unsigned char magic[3] = {};
    in.read(reinterpret_cast<char*>(magic), 3);
    EXPECT_EQ(magic[0], 0xFF);  // JPEG start-of-image
    EXPECT_EQ(magic[1], 0xD8);
    EXPECT_EQ(magic[2], 0xFF);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace gametest

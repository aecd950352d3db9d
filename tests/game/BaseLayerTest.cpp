/*
 * Drives a loading screen through its whole life with a stepped clock and checks what it shows,
 * registers and releases. The fixture writes three small atlases to a temporary asset root, and
 * the probe screen feeds chosen atlas paths to the base class and records when content would be
 * built. Running a screen only queues its scene: the next step enters it, which empties the
 * texture cache and asks for the loads. Loaded events then move the bar, the last one registers
 * the frames, and content follows half a second later. Some tests post those events themselves to
 * hold the screen between two loads.
 */
#include <filesystem>
#include <fstream>

#include "GameEvents.h"
#include "GameFixture.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/resources/Image.h"
#include "engine/resources/PngCodec.h"
#include "scenes/BaseLayer.h"

namespace gametest {
namespace {

namespace fs = std::filesystem;

// A screen that records when its content would be built.
class ProbeLayer : public BaseLayer {
public:
    static ProbeLayer* create(std::vector<std::string> atlases, bool widthScale = false) {
        auto* l = new ProbeLayer();
        // Both settings must be in place before init() runs, because init() copies the atlas list
        // and picks the scale from them.
        l->_atlases = std::move(atlases);
        l->_widthScale = widthScale;
        if (!l->init()) {
            // Autorelease has not happened yet, so a failed object is still owned here and can be
            // deleted directly.
            delete l;
            return nullptr;
        }
        l->autorelease();
        return l;
    }
    bool init() override {
        if (!BaseLayer::init()) return false;
        _textureList = _atlases;
        _musicList = {"music/bg/a.mp3"};
        _effectList = {"music/soundEffect/b.mp3", "music/soundEffect/c.mp3"};
        // Set after the base init, so the loading node keeps the base scale while the three
        // content layers get this one. In a 1280 x 720 window that is 1.125 against 1.333.
        if (_widthScale) _scaleFactor = _winSize.width / 960;  // as the front end and the game scene do
        return true;
    }
    void onTexturesLoaded() override {
        ++loadedCalls;
        // Sampled before the base handler runs, so it tells whether frames were already registered
        // when content building starts.
        framesSeen = fl::SpriteFrameCache::getInstance()->hasSpriteFrame("a_0.png");
        BaseLayer::onTexturesLoaded();
    }
    float barPercent() const {
        fl::Node* loading = getChildByTag(kLoadingTag);
        auto* bar =
            loading ? dynamic_cast<fl::ProgressBar*>(loading->getChildByTag(kLoadingBarTag)) : nullptr;
        // -1 tells a missing loading node or bar apart from a bar standing at 0 percent.
        return bar ? bar->getPercentage() : -1;
    }
    size_t listSize() const { return _textureList.size(); }
    fl::Layer* scaleLayer(int i) const { return i == 0 ? _leftLayer : i == 1 ? _centerLayer : _rightLayer; }
    int loadedCalls = 0;
    bool framesSeen = false;
    /// When set, no load starts: the test posts the atlas events itself.
    bool manualLoads = false;

protected:
    void __loadAssets() override {
        // Skipping the base call suppresses the load requests, while the screen still counts each
        // kAssetLoaded event that a test posts.
        if (!manualLoads) BaseLayer::__loadAssets();
    }

private:
    std::vector<std::string> _atlases;
    bool _widthScale = false;
};

class BaseLayerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // The process id keeps test processes running side by side out of each other's files.
        root = fs::temp_directory_path() / ("fuselark-base-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same id may have left behind.
        fs::remove_all(root);
        fs::create_directories(root / "textures");
        fl::FileUtils::getInstance()->setAssetRoot(root.string());
        for (const char* name : {"a", "b", "c"}) writeAtlas(name);
    }
    void TearDown() override {
        GameTest::TearDown();
        fs::remove_all(root);
    }
    // A 64 x 32 atlas with two frames; the picture is PNG bytes under the atlas name.
    void writeAtlas(const std::string& name) {
        fl::Image image;
        image.width = 64;
        image.height = 32;
        // Four bytes per pixel, 64 * 32 * 4 = 8192 in all, each set to 200.
        image.pixels.assign(64 * 32 * 4, 200);
        auto png = fl::encodePng(image);
        ASSERT_TRUE(png.has_value());
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything can load it.
        std::ofstream(root / "textures" / (name + "-hd.pvr.ccz"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        std::ofstream(root / "textures" / (name + "-hd.plist"))
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
            << "<key>" << name << "_0.png</key><dict><key>frame</key><string>{{0,0},{32,32}}</string>"
            << "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
            << "<key>sourceSize</key><string>{32,32}</string></dict>"
            << "<key>" << name << "_1.png</key><dict><key>frame</key><string>{{32,0},{32,32}}</string>"
            << "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
            << "<key>sourceSize</key><string>{32,32}</string></dict>"
            << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
            << "<key>textureFileName</key><string>" << name << "-hd.pvr.ccz</string>"
            << "<key>size</key><string>{64,32}</string></dict></dict></plist>";
    }
    // The manual flag is set after create() but still in time, since loading starts when the scene
    // enters in the next step. The caller gets a borrowed pointer and must retain it to use it
    // after the scene is replaced.
    ProbeLayer* show(std::vector<std::string> atlases, bool manual = false) {
        ProbeLayer* layer = ProbeLayer::create(std::move(atlases));
        layer->manualLoads = manual;
        layer->run();
        return layer;
    }
    fs::path root;
};

TEST_F(BaseLayerTest, NoAtlasesBuildsContentAtOnceOnEntering) {
    ProbeLayer* layer = show({});
    EXPECT_EQ(layer->loadedCalls, 0);
    step();  // the scene enters at the start of this frame
    EXPECT_EQ(layer->loadedCalls, 1);
    EXPECT_EQ(layer->getChildByTag(BaseLayer::kLoadingTag), nullptr);
    EXPECT_EQ(_audio->countCalls("preloadMusic"), 1);
    EXPECT_EQ(_audio->countCalls("preloadEffect"), 2);
}

TEST_F(BaseLayerTest, BarAdvancesPerAtlasAndContentComesHalfASecondAfterTheLast) {
    ProbeLayer* layer = show({"textures/a-hd", "textures/b-hd", "textures/c-hd"});
    step();  // enters: three loads asked for
    EXPECT_FLOAT_EQ(layer->barPercent(), 0);
    step();   // all three arrive (deterministic loading): three bar steps start
    step(6);  // the 0.1 s bar animations are over
    EXPECT_NEAR(layer->barPercent(), 100.0f, 0.01f);
    EXPECT_EQ(layer->loadedCalls, 0);
    EXPECT_TRUE(fl::SpriteFrameCache::getInstance()->hasSpriteFrame("c_1.png"));
    // The delay starts in the frame the last atlas arrived: 30 steps of 1/60 s.
    step(30 - 1 - 6 - 1);
    // The delay has run 1 + 6 + 22 = 29 frames here, about 0.483 s; the next step is the 30th and
    // completes the half second.
    EXPECT_EQ(layer->loadedCalls, 0);
    step();
    EXPECT_EQ(layer->loadedCalls, 1);
    EXPECT_TRUE(layer->framesSeen);
    // The texture list has been emptied by the time content is built.
    EXPECT_EQ(layer->listSize(), 0u);
    EXPECT_EQ(layer->getChildByTag(BaseLayer::kLoadingTag), nullptr);
    EXPECT_TRUE(logged("load texture textures/a-hd"));
}

TEST_F(BaseLayerTest, EachAtlasEventMovesTheBarByAThird) {
    ProbeLayer* layer = show({"textures/a-hd", "textures/b-hd", "textures/c-hd"}, true);
    step();
    const float want[] = {100.0f / 3, 200.0f / 3, 100.0f};
    for (float w : want) {
        fl::NotificationCenter::getInstance()->postNotification(GameEvents::kAssetLoaded);
        step(3);  // halfway through the 0.1 s step
        // With the first event the bar runs from 0 to 33.3 and must be between 1 and 32.3 halfway,
        // which rules out both a bar that has not moved and one that jumps.
        EXPECT_GT(layer->barPercent(), w - 100.0f / 3 + 1);
        EXPECT_LT(layer->barPercent(), w - 1);
        step(3);
        EXPECT_NEAR(layer->barPercent(), w, 0.01f);
    }
}

TEST_F(BaseLayerTest, FramesAreRegisteredOnlyWhenEveryAtlasIsIn) {
    ProbeLayer* layer = show({"textures/a-hd", "textures/b-hd"}, true);
    step();
    // Manual mode starts no load, so the textures are put in the cache by hand. This has to follow
    // the entering step, which empties that cache.
    ASSERT_NE(fl::TextureCache::getInstance()->addImage("textures/a-hd.pvr.ccz"), nullptr);
    ASSERT_NE(fl::TextureCache::getInstance()->addImage("textures/b-hd.pvr.ccz"), nullptr);
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kAssetLoaded);
    // One event of two has come: the first atlas stays unregistered although its texture is
    // already cached.
    EXPECT_FALSE(fl::SpriteFrameCache::getInstance()->hasSpriteFrame("a_0.png"));
    fl::NotificationCenter::getInstance()->postNotification(GameEvents::kAssetLoaded);
    // No step lies between the post and this check, so registration happens inside the handling of
    // the last event.
    EXPECT_TRUE(fl::SpriteFrameCache::getInstance()->hasSpriteFrame("a_0.png"));
    EXPECT_TRUE(fl::SpriteFrameCache::getInstance()->hasSpriteFrame("b_1.png"));
    EXPECT_EQ(layer->loadedCalls, 0);
    step(30);
    EXPECT_EQ(layer->loadedCalls, 1);
}

TEST_F(BaseLayerTest, LeavingStopsTheMusicAndTheObservers) {
    ProbeLayer* layer = show({});
    step();
    _audio->playBackgroundMusic("music/bg/a.mp3", true);
    unsigned effect = _audio->playEffect("music/soundEffect/b.mp3", true, 1, 0, 1);
    ASSERT_NE(effect, 0u);
    // Keeps the layer alive after its scene is replaced, so the pointer is still valid for the
    // observer check; the release at the end balances it.
    layer->retain();
    fl::Director::getInstance()->replaceScene(fl::Scene::create());
    step();
    EXPECT_EQ(_audio->currentMusic(), "");
    EXPECT_EQ(_audio->activeEffects().size(), 1u);  // effects go on
    EXPECT_FALSE(fl::NotificationCenter::getInstance()->isObserving(layer, GameEvents::kAssetLoaded));
    layer->release();
}

TEST_F(BaseLayerTest, ScaleLayersPinTheDesignFrameToTheEdgesOfAWiderWindow) {
    // The view must be replaced before the layer is created, because init() reads the window size.
    fl::Director::getInstance()->setView(fl::View::create("t", fl::Size(1280, 720)));
    ProbeLayer* layer = ProbeLayer::create({}, true);
    fl::Node* loading = layer->getChildByTag(BaseLayer::kLoadingTag);
    ASSERT_NE(loading, nullptr);
    EXPECT_FLOAT_EQ(loading->getScale(), 720.0f / 640);  // the base scale, taken before the screen's own
    // The loading screen's design centre sits at the window's centre.
    EXPECT_EQ(loading->convertToWorldSpace(fl::Vec2(480, 320)), fl::Vec2(640, 360));
    layer->run();
    step();
    // The 960 x 640 design frame becomes 1280 x 853.3: it fills the width exactly and overflows
    // the height by 66.7 at top and bottom, so design height 320 lands on 360.
    const float s = 1280.0f / 960;
    struct Pin {
        fl::Vec2 design, window;  // a design point of the layer and where it must land
    } pins[] = {
        {{0, 320}, {0, 360}},       // left layer: left edge, middle height
        {{480, 320}, {640, 360}},   // centre layer: centre
        {{960, 320}, {1280, 360}},  // right layer: right edge
    };
    for (int i = 0; i < 3; ++i) {
        fl::Layer* l = layer->scaleLayer(i);
        ASSERT_NE(l, nullptr) << i;
        EXPECT_FLOAT_EQ(l->getScale(), s) << i;
        fl::Vec2 at = l->convertToWorldSpace(pins[i].design);
        EXPECT_NEAR(at.x, pins[i].window.x, 0.01f) << i;
        EXPECT_NEAR(at.y, pins[i].window.y, 0.01f) << i;
    }
}

TEST_F(BaseLayerTest, EnteringEmptiesTheTextureCache) {
    ASSERT_NE(fl::TextureCache::getInstance()->addImage("textures/a-hd.pvr.ccz"), nullptr);
    show({});
    // Running the screen alone leaves the cache untouched; the clearing belongs to the entering
    // step.
    EXPECT_NE(fl::TextureCache::getInstance()->getTextureForKey("textures/a-hd.pvr.ccz"), nullptr);
    step();
    EXPECT_EQ(fl::TextureCache::getInstance()->getTextureForKey("textures/a-hd.pvr.ccz"), nullptr);
}

TEST_F(BaseLayerTest, MissingAtlasStillCountsAndTheScreenIsBuilt) {
    ProbeLayer* layer = show({"textures/a-hd", "textures/gone-hd"});
    // One step to enter, one for the results to arrive, the failed one included.
    step(2);
    EXPECT_TRUE(logged("textures/gone-hd.pvr.ccz not found"));
    EXPECT_TRUE(fl::SpriteFrameCache::getInstance()->hasSpriteFrame("a_1.png"));
    step(30);
    EXPECT_EQ(layer->loadedCalls, 1);
    EXPECT_EQ(layer->getChildByTag(BaseLayer::kLoadingTag), nullptr);
}

TEST_F(BaseLayerTest, FramesAreRegisteredInListOrder) {
    ProbeLayer* layer = show({"textures/c-hd", "textures/a-hd", "textures/b-hd"});
    // One entering step plus 30 frames of delay make 31; the last is a spare.
    step(32);
    ASSERT_EQ(layer->loadedCalls, 1);
    std::vector<std::string> order;
    for (const std::string& line : _log) {
        // rfind with position 0 is a starts-with test, and the prefix is 13 characters long, so
        // substr leaves just the atlas path.
        if (line.rfind("load texture ", 0) == 0) order.push_back(line.substr(13));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"textures/c-hd", "textures/a-hd", "textures/b-hd"}));
}

TEST_F(BaseLayerTest, RunStartsTheFirstSceneAndReplacesAnyLaterOneAtOnce) {
    fl::Director* d = fl::Director::getInstance();
    // The first half depends on starting without a scene; otherwise the first run would already be
    // a replacement.
    ASSERT_EQ(d->getRunningScene(), nullptr);
    ProbeLayer* first = show({});
    step();
    ASSERT_NE(d->getRunningScene(), nullptr);
    EXPECT_EQ(first->getParent(), d->getRunningScene());
    // The second screen's scene pushes this one out, and isRunning() is still called on it
    // afterwards.
    first->retain();
    ProbeLayer* second = show({});
    step();
    EXPECT_EQ(second->getParent(), d->getRunningScene());
    EXPECT_FALSE(first->isRunning());
    first->release();
}

}  // namespace
}  // namespace gametest

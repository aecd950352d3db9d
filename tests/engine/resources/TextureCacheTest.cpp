/*
 * Drives the shared TextureCache through real files in a scratch asset root and looks at the
 * textures that reach the recording renderer. Synchronous loads check pixels, alpha flags and
 * keys. Asynchronous loads are tested in two modes: deterministic, where the completion frame is
 * exact, and threaded, where frames are stepped until the loader has delivered. The remaining
 * tests cover who keeps a texture alive when the cache is destroyed, emptied or purged. The cache
 * is a singleton, so its settings and entries belong to the current instance and are lost with
 * destroyInstance.
 */
#include "engine/resources/TextureCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "../render/RecordingRendererFixture.h"
#include "ResourceTestSupport.h"
#include "engine/nodes/Sprite.h"
#include "engine/resources/FileUtils.h"

namespace fl {
namespace {

using test::DrawingTest;

class TextureCacheTest : public DrawingTest {
protected:
    // Pointing the asset root at the scratch directory lets the tests load by bare name: "a.png"
    // resolves to the file that png() or dir.write() put there.
    void SetUp() override {
        DrawingTest::SetUp();
        FileUtils::getInstance()->setAssetRoot(dir.path);
    }
    // Asks for the instance on each call and never stores it, because some tests destroy the
    // singleton midway and a kept pointer would then dangle.
    TextureCache* cache() { return TextureCache::getInstance(); }

    // A w x h PNG named `name` in the asset root, every pixel `rgba`.
    void png(const std::string& name, int w, int h, Color4B c = Color4B(255, 255, 255, 255)) {
        std::vector<uint8_t> px;
        for (int i = 0; i < w * h; ++i) px.insert(px.end(), {c.r, c.g, c.b, c.a});
        writePng(dir.file(name), w, h, px);
    }

    // Steps frames until `done` holds, yielding to the loader thread; bounded.
    template <class Pred>
    bool stepUntil(Pred done) {
        for (int i = 0; i < 200000 && !done(); ++i) {
            step();
            std::this_thread::yield();
        }
        // Asks once more, so running out of steps returns false and the caller's ASSERT_TRUE fails
        // where an endless loop would hang the run.
        return done();
    }

    fltest::ScratchDir dir;
};

// Builds a PVR version 3 file inside a CCZ container by hand, so a test can choose the
// premultiplied flag independently of the pixels. The PVR header is 52 bytes of little-endian
// fields followed by the pixels; the container puts 16 bytes with big-endian numbers in front of
// the zlib stream.
fltest::Bytes cczPvr(bool premultipliedFlag, const std::vector<uint8_t>& rgba, uint32_t w, uint32_t h) {
    fltest::Bytes pvr;
    fltest::putLe32(pvr, 0x03525650);
    fltest::putLe32(pvr, premultipliedFlag ? 0x02 : 0);
    fltest::putLe32(pvr, uint32_t('r') | uint32_t('g') << 8 | uint32_t('b') << 16 | uint32_t('a') << 24);
    fltest::putLe32(pvr, 0x08080808);
    // Height comes before width in this header. The closing 0 is the metadata length, so the
    // pixels start right after the header.
    for (uint32_t v : {0u, 0u, h, w, 1u, 1u, 1u, 1u, 0u}) fltest::putLe32(pvr, v);
    pvr.insert(pvr.end(), rgba.begin(), rgba.end());
    fltest::Bytes out = {'C', 'C', 'Z', '!', 0, 0, 0, 2, 0, 0, 0, 0};
    // This is the size before compression: a 1 x 1 RGBA picture gives 52 + 4 = 56.
    fltest::putBe32(out, static_cast<uint32_t>(pvr.size()));
    fltest::Bytes z = fltest::compress(pvr, fltest::Wrapper::Zlib);
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

TEST_F(TextureCacheTest, SyncLoadPremultipliesPngAndCachesByPath) {
    writePng(dir.file("a.png"), 2, 1, {255, 0, 0, 128, 0, 0, 255, 255});
    Texture* t = cache()->addImage("a.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getPixelsWide(), 2);
    EXPECT_EQ(t->getPixelsHigh(), 1);
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    EXPECT_EQ(t->getKey(), "a.png");
    ASSERT_NE(RecordingRenderer::pixelsOf(t), nullptr);
    // The half-transparent red becomes 255 x 128 / 255 = 128, while the opaque blue stays as it
    // was.
    EXPECT_EQ(*RecordingRenderer::pixelsOf(t), (std::vector<uint8_t>{128, 0, 0, 128, 0, 0, 255, 255}));
    // The same pointer and a count of 1 show that the second request was answered from the cache
    // and made no second texture.
    EXPECT_EQ(cache()->addImage("a.png"), t);
    EXPECT_EQ(cache()->getTextureForKey("a.png"), t);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
}

TEST_F(TextureCacheTest, PvrCczKeepsTheHeaderAlphaFlag) {
    const std::vector<uint8_t> px = {200, 100, 50, 128};
    for (bool flag : {true, false}) {
        std::string name = flag ? "pm.pvr.ccz" : "straight.pvr.ccz";
        fltest::Bytes bytes = cczPvr(flag, px, 1, 1);
        dir.write(name, std::string(bytes.begin(), bytes.end()));
        Texture* t = cache()->addImage(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_EQ(t->hasPremultipliedAlpha(), flag) << name;
        // Had the loader multiplied by alpha, 200, 100, 50 at alpha 128 would have become 100, 50,
        // 25.
        EXPECT_EQ(*RecordingRenderer::pixelsOf(t), px) << name << ": stored pixels are not touched";
    }
}

TEST_F(TextureCacheTest, PvrCanBeDeclaredPremultipliedWhateverItsFlag) {
    const std::vector<uint8_t> px = {200, 100, 50, 128};
    fltest::Bytes bytes = cczPvr(false, px, 1, 1);
    dir.write("before.pvr.ccz", std::string(bytes.begin(), bytes.end()));
    // The same bytes go under a second name because the cache finds textures by path; asking for
    // "before.pvr.ccz" again would just return the texture made before the switch.
    dir.write("after.pvr.ccz", std::string(bytes.begin(), bytes.end()));
    png("p.png", 1, 1, Color4B(255, 0, 0, 128));
    Texture* before = cache()->addImage("before.pvr.ccz");
    // The setting is applied when a texture is made, so it must be on before "after.pvr.ccz" is
    // loaded, and it leaves the earlier texture as it is.
    cache()->setPvrImagesHavePremultipliedAlpha(true);
    Texture* after = cache()->addImage("after.pvr.ccz");
    ASSERT_NE(before, nullptr);
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(before->hasPremultipliedAlpha()) << "made before the switch";
    EXPECT_TRUE(after->hasPremultipliedAlpha());
    EXPECT_EQ(*RecordingRenderer::pixelsOf(after), px) << "declared, not converted";
    Texture* picture = cache()->addImage("p.png");
    ASSERT_NE(picture, nullptr);
    // Red 255 at alpha 128 gives 128. A second multiplication, caused by mixing the PVR setting
    // into PNG loads, would give 64.
    EXPECT_EQ(*RecordingRenderer::pixelsOf(picture), (std::vector<uint8_t>{128, 0, 0, 128})) << "PNG premultiplied once";
    TextureCache::destroyInstance();
    EXPECT_FALSE(TextureCache::getInstance()->getPvrImagesHavePremultipliedAlpha()) << "a new cache starts off";
}

TEST_F(TextureCacheTest, BadImagesGiveNullAndALogLine) {
    png("good.png", 4, 4);
    std::string good = [&] {
        std::ifstream in(dir.file("good.png"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    dir.write("garbage.png", "this is not a picture");
    // Half of a valid PNG still starts with the right signature, so this case fails later in
    // decoding than "garbage.png" does.
    dir.write("truncated.png", good.substr(0, good.size() / 2));
    dir.write("empty.png", "");
    for (const char* name : {"missing.png", "garbage.png", "truncated.png", "empty.png", ""}) {
        fltest::LogCapture log;
        EXPECT_EQ(cache()->addImage(name), nullptr) << name;
        EXPECT_FALSE(log.lines.empty()) << name;
        // The empty name is text that cannot be searched for, so that case only requires that
        // something was logged.
        if (*name) {
            EXPECT_TRUE(log.has(name)) << log.all();
        }
    }
    // A failed load leaves no entry behind, so the name can be tried again later.
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, DeterministicLoadsCompleteOnTheNextFrameInRequestOrder) {
    png("a.png", 1, 1);
    png("b.png", 2, 2);
    png("c.png", 3, 3);
    cache()->setDeterministic(true);
    // Runs some frames first, so the frame number noted in askedOn is above its initial 0 and
    // ASSERT_GT can tell whether the callback ran.
    step(3);
    std::vector<std::string> order;
    std::vector<uint64_t> frames;
    // Makes a completion that notes the name, the picture's width and the frame it ran in, for
    // example "c:3" for the 3 x 3 picture. The name is captured by value because the completion
    // outlives this call; order and frames are shared by reference.
    auto record = [&](const std::string& name) {
        return [&, name](Texture* t) {
            order.push_back(name + (t ? ":" + std::to_string(t->getPixelsWide()) : ":null"));
            frames.push_back(director()->getTotalFrames());
        };
    };
    // Asked for during frame k (from an update), like the loading layer does.
    Scene* scene = runScene();
    Node* asker = Node::create();
    scene->addChild(asker);
    uint64_t askedOn = 0;
    asker->scheduleOnce(
        [&](float) {
            askedOn = director()->getTotalFrames();
            cache()->addImageAsync("c.png", record("c"));
            cache()->addImageAsync("missing.png", record("missing"));
            cache()->addImageAsync("a.png", record("a"));
            cache()->addImageAsync("b.png", [&, r = record("b")](Texture* t) {
                r(t);
                // Asked for from a completion: one frame later again.
                cache()->addImageAsync("a.png", record("a again"));
            });
            // Four requests wait at this point, the missing file included: nothing completes
            // inside the request, and the fifth is not made until "b" completes.
            EXPECT_EQ(cache()->getPendingCount(), 4u);
        },
        0, "ask");
    // Three frames are just enough: one to ask, one for the four completions, and one for the
    // request made inside the completion of "b".
    step(3);
    ASSERT_GT(askedOn, 0u);
    EXPECT_EQ(order, (std::vector<std::string>{"c:3", "missing:null", "a:1", "b:2", "a again:1"}));
    // The four requests of one frame finish together on the next, and a missing file keeps its
    // place in the order. The nested request waits a frame although "a.png" is cached by then.
    EXPECT_EQ(frames, (std::vector<uint64_t>{askedOn + 1, askedOn + 1, askedOn + 1, askedOn + 1, askedOn + 2}));
    EXPECT_EQ(cache()->getPendingCount(), 0u);
}

TEST_F(TextureCacheTest, DeterministicRunsRepeatFrameForFrame) {
    png("a.png", 1, 1);
    png("b.png", 2, 2);
    auto run = [&] {
        // Each run needs an empty cache and queue, or the second would find both pictures already
        // loaded. The new instance also has to be made deterministic again.
        TextureCache::destroyInstance();
        cache()->setDeterministic(true);
        std::vector<std::string> events;
        for (int frame = 0; frame < 4; ++frame) {
            // The loop variable is captured by reference, so the event carries its value when the
            // completion runs. "a@0" therefore means that the step right after the request
            // delivered it, before the loop moved on.
            if (frame == 0) cache()->addImageAsync("a.png", [&](Texture*) { events.push_back("a@" + std::to_string(frame)); });
            if (frame == 1) cache()->addImageAsync("b.png", [&](Texture*) { events.push_back("b@" + std::to_string(frame)); });
            step();
        }
        return events;
    };
    std::vector<std::string> first = run();
    EXPECT_EQ(first, (std::vector<std::string>{"a@0", "b@1"}));
    EXPECT_EQ(run(), first);
}

TEST_F(TextureCacheTest, ThreadedLoadsCompleteOnTheMainThreadInRequestOrder) {
    // A relative root (the desktop default) gives relative resolved paths; the loader must not resolve them again.
    struct BackToCwd {
        // The working directory belongs to the whole process, so the destructor puts it back on
        // every return from the test, including the early one of a failed ASSERT.
        std::filesystem::path cwd = std::filesystem::current_path();
        ~BackToCwd() { std::filesystem::current_path(cwd); }
    } back;
    std::filesystem::create_directories(dir.file("assets"));
    std::filesystem::current_path(dir.path);
    FileUtils::getInstance()->setAssetRoot("assets");
    // The large picture comes first and takes longer to decode than the small one, so delivery in
    // order of readiness would differ from request order.
    png("assets/big.png", 512, 512, Color4B(10, 20, 30, 40));
    png("assets/small.png", 1, 1);
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> order;
    bool offMain = false;
    auto record = [&](const std::string& name) {
        return [&, name](Texture* t) {
            offMain = offMain || std::this_thread::get_id() != mainThread;
            order.push_back(name + (t ? "" : ":null"));
        };
    };
    cache()->addImageAsync("big.png", record("big"));
    cache()->addImageAsync("nothing.png", record("nothing"));
    cache()->addImageAsync("small.png", record("small"));
    // A path that is already waiting still gets its own completion, in its own place at the end
    // and not together with the first "big".
    cache()->addImageAsync("big.png", record("big again"));
    EXPECT_TRUE(order.empty()) << "completions never run inside the request";
    ASSERT_TRUE(stepUntil([&] { return order.size() == 4; }));
    EXPECT_EQ(order, (std::vector<std::string>{"big", "nothing:null", "small", "big again"}));
    EXPECT_FALSE(offMain);
    Texture* big = cache()->getTextureForKey("big.png");
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(big->hasPremultipliedAlpha());
    EXPECT_EQ((*RecordingRenderer::pixelsOf(big))[0], 2);  // 10 x 40 / 255, premultiplied on the loader
}

TEST_F(TextureCacheTest, CachedPathStillCompletesThroughTheQueue) {
    png("a.png", 1, 1);
    Texture* t = cache()->addImage("a.png");
    Texture* got = nullptr;
    int calls = 0;
    cache()->addImageAsync("a.png", [&](Texture* x) {
        got = x;
        ++calls;
    });
    // A cached picture does not shorten the way: the caller can count on addImageAsync returning
    // before its completion runs.
    EXPECT_EQ(calls, 0);
    ASSERT_TRUE(stepUntil([&] { return calls == 1; }));
    EXPECT_EQ(got, t);
}

TEST_F(TextureCacheTest, DestroyWithLoadsInFlightDropsTheirCompletions) {
    png("big.png", 1024, 1024);
    int calls = 0;
    for (int i = 0; i < 3; ++i) cache()->addImageAsync("big.png", [&](Texture*) { ++calls; });
    TextureCache::destroyInstance();
    // The frames after the destruction give a leftover completion the chance to run, which would
    // raise the count.
    step(3);
    EXPECT_EQ(calls, 0);
}

TEST_F(TextureCacheTest, RemoveAllTexturesKeepsTexturesThatSpritesHold) {
    png("a.png", 4, 2);
    Texture* t = cache()->addImage("a.png");
    RefPtr<Sprite> sprite = Sprite::createWithTexture(t);
    // Draining drops the references the pool still holds, so the count below shows the lasting
    // owners alone.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(t->getReferenceCount(), 2u);  // the cache and the sprite

    cache()->removeAllTextures();
    EXPECT_EQ(cache()->getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
    // From here the sprite is the only owner, and the raw pointer t stays valid just as long as
    // the sprite keeps the texture.
    EXPECT_EQ(t->getReferenceCount(), 1u);
    EXPECT_EQ(sprite->getTexture(), t);
    ASSERT_NE(t->getData(), nullptr);
    EXPECT_EQ(RecordingRenderer::pixelsOf(t)->size(), 4u * 2 * 4);
    // The texture loses its key with its cache entry, so it no longer claims a path that a newer
    // texture may take.
    EXPECT_EQ(t->getKey(), "");

    Texture* again = cache()->addImage("a.png");
    // The old texture is still alive, so the new one cannot share its address; different pointers
    // prove a fresh load.
    EXPECT_NE(again, t);
    sprite = RefPtr<Sprite>();
}

TEST_F(TextureCacheTest, PurgeDropsOnlyTexturesNothingElseHolds) {
    png("used.png", 1, 1);
    png("unused.png", 1, 1);
    RefPtr<Sprite> sprite = Sprite::create("used.png");
    ASSERT_TRUE(sprite);
    cache()->addImage("unused.png");
    // The pool could still hold a reference to the unused texture, which would make it look used
    // to the purge.
    AutoreleasePool::getInstance().drain();
    director()->purgeCachedData();
    EXPECT_NE(cache()->getTextureForKey("used.png"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey("unused.png"), nullptr);
    sprite = RefPtr<Sprite>();
}

TEST_F(TextureCacheTest, DescriptionCountsTexturesAndBytes) {
    png("b.png", 2, 3);
    png("a.png", 4, 1);
    cache()->addImage("b.png");
    cache()->addImage("a.png");
    std::string d = cache()->getDescription();
    // Each pixel counts 4 bytes: 4 x 1 x 4 = 16 and 2 x 3 x 4 = 24, together 40. The lines are
    // expected in key order although "b.png" was loaded first.
    EXPECT_EQ(d, "TextureCache: 2 textures, 40 bytes\n"
                 "  \"a.png\" 4 x 1, 16 bytes\n"
                 "  \"b.png\" 2 x 3, 24 bytes");
    cache()->removeTextureForKey("a.png");
    EXPECT_EQ(cache()->getDescription(), "TextureCache: 1 textures, 24 bytes\n  \"b.png\" 2 x 3, 24 bytes");
}

}  // namespace
}  // namespace fl

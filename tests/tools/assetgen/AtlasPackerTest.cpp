// The packer: frames never overlap, keep the gap, stay inside the texture,
// and the layout depends only on the set of frames, not on their order.

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "tools/assetgen/AtlasPacker.h"

namespace assetgen {
namespace {

// Repeatable sizes from 16 to 165 wide and 16 to 135 high. The factors 37 and 53 scatter them:
// item 1 is 53x69, item 3 is 127x55.
std::vector<PackItem> mixedSet(int count) {
    std::vector<PackItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({"f" + std::to_string(i) + ".png", 16 + (i * 37) % 150, 16 + (i * 53) % 120});
    return items;
}

// Checks the padding both around the edge of the texture and between frames. A failed ASSERT
// leaves only this helper, so the caller carries on with its own checks.
void expectValidLayout(const PackResult& r, const std::vector<PackItem>& items, const PackOptions& o) {
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.frames.size(), items.size());
    EXPECT_LE(r.width, o.maxSide);
    EXPECT_LE(r.height, o.maxSide);
    for (size_t i = 0; i < r.frames.size(); ++i) {
        const PackedFrame& a = r.frames[i];
        EXPECT_GE(a.x, o.padding) << a.name;
        EXPECT_GE(a.y, o.padding) << a.name;
        EXPECT_LE(a.x + a.width + o.padding, r.width) << a.name;
        EXPECT_LE(a.y + a.height + o.padding, r.height) << a.name;
        // Starting at i + 1 looks at each pair once and never compares a frame with itself.
        for (size_t j = i + 1; j < r.frames.size(); ++j) {
            const PackedFrame& b = r.frames[j];
            // A gap on one axis is enough. With a padding of 2, a frame at x 2 that is 80 wide
            // needs its right neighbour at x 84 or beyond.
            bool apart = a.x + a.width + o.padding <= b.x || b.x + b.width + o.padding <= a.x ||
                         a.y + a.height + o.padding <= b.y || b.y + b.height + o.padding <= a.y;
            EXPECT_TRUE(apart) << a.name << " and " << b.name << " are closer than the padding";
        }
    }
}

TEST(AtlasPackerTest, LayoutsAreValidForManyShapesOfSet) {
    struct Case {
        const char* what;
        std::vector<PackItem> items;
    };
    std::vector<Case> cases = {
        {"one frame", {{"a.png", 80, 80}}},
        {"equal cells", {}},
        {"mixed sizes", mixedSet(120)},
        {"one wide strip and small ones", {{"strip.png", 1900, 40}, {"a.png", 30, 30}, {"b.png", 30, 60}}},
    };
    // Fills the "equal cells" case by its position, so that case has to stay second in the list.
    for (int i = 0; i < 64; ++i) cases[1].items.push_back({"cell" + std::to_string(i) + ".png", 80, 80});
    PackOptions o;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackResult r = packAtlas(c.items, o);
        expectValidLayout(r, c.items, o);
        long long frameArea = 0;
        // Each frame is counted with one gap per axis, roughly the room it needs in a tight
        // layout.
        for (const PackItem& it : c.items) frameArea += (long long)(it.width + o.padding) * (it.height + o.padding);
        // Tight: the texture is not much more than the frames with their gaps.
        EXPECT_LT((long long)r.width * r.height, frameArea * 3 / 2 + 4 * o.maxSide) << r.width << "x" << r.height;
    }
}

TEST(AtlasPackerTest, SameSetInAnyOrderGivesTheSameLayout) {
    std::vector<PackItem> items = mixedSet(90);
    // Several frames of one size, so that ties in the packer's sorting would show.
    for (int i = 0; i < 12; ++i) items.push_back({"same" + std::to_string(i) + ".png", 64, 64});
    PackResult first = packAtlas(items);
    ASSERT_TRUE(first.ok) << first.error;
    // A fixed seed repeats the same orders on each run, so a failure can be reproduced.
    std::mt19937 shuffle(7);
    for (int round = 0; round < 5; ++round) {
        // Shuffles the already shuffled list again, so the rounds try different orders.
        std::shuffle(items.begin(), items.end(), shuffle);
        PackResult again = packAtlas(items);
        ASSERT_TRUE(again.ok);
        EXPECT_EQ(again.width, first.width);
        EXPECT_EQ(again.height, first.height);
        ASSERT_EQ(again.frames.size(), first.frames.size());
        // Compared index by index, so the order of the returned frames must not depend on the
        // input order either.
        for (size_t i = 0; i < first.frames.size(); ++i) {
            EXPECT_EQ(again.frames[i].name, first.frames[i].name);
            EXPECT_EQ(again.frames[i].x, first.frames[i].x) << first.frames[i].name;
            EXPECT_EQ(again.frames[i].y, first.frames[i].y) << first.frames[i].name;
        }
    }
}

TEST(AtlasPackerTest, RefusesWhatCannotBePacked) {
    std::vector<PackItem> tooMany;
    // 700 frames of 160x160 cover 17,920,000 pixels, more than a square of side 4233 holds even
    // without gaps.
    for (int i = 0; i < 700; ++i) tooMany.push_back({"big" + std::to_string(i) + ".png", 160, 160});
    struct Case {
        const char* what;
        std::vector<PackItem> items;
        const char* inError;
    };
    // The two frames called a.png differ in size, so the name alone makes them duplicates. The
    // strip of 1900 in the test above is accepted, while 2047 is too wide.
    const Case cases[] = {
        {"more frames than one texture holds", tooMany, "do not fit"},
        {"a frame wider than the texture", {{"wide.png", 2047, 10}}, "larger than"},
        {"a name given twice", {{"a.png", 10, 10}, {"b.png", 20, 20}, {"a.png", 12, 12}}, "twice"},
        {"a frame without pixels", {{"empty.png", 0, 10}}, "no pixels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PackResult r = packAtlas(c.items);
        EXPECT_FALSE(r.ok);
        // The wording is checked too, so that a set refused for some other reason does not pass.
        EXPECT_NE(r.error.find(c.inError), std::string::npos) << r.error;
    }
}

}  // namespace
}  // namespace assetgen

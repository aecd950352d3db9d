/*
 * Checks the pixel arithmetic behind alpha premultiplying, the flag that guards it on an Image,
 * and the limit on image sides. The free functions change raw RGBA bytes in place, while the Image
 * methods also keep track of which form the pixels are in.
 */
#include "engine/resources/Image.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageAlpha, PremultiplyRoundsAndUnpremultiplyInvertsIt) {
    // Results are rounded to nearest: 200 * 128 / 255 is 100.4 and gives 100, while 3 * 128 / 255
    // is 1.5 and a little more, and gives 2.
    struct Case {
        uint8_t colour, alpha, premultiplied;
    } cases[] = {
        {255, 255, 255}, {200, 128, 100}, {255, 128, 128}, {1, 127, 0}, {3, 128, 2}, {77, 0, 0}, {255, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.colour) << "@" << int(c.alpha));
        uint8_t px[4] = {c.colour, c.colour, c.colour, c.alpha};
        fl::premultiplyPixels(px, 1);
        EXPECT_EQ(px[0], c.premultiplied);
        EXPECT_EQ(px[3], c.alpha);
    }
    // Every straight colour at every alpha survives the round trip to within
    // the precision premultiplying leaves (255 / alpha steps).
    for (int a = 1; a < 256; ++a) {
        for (int v = 0; v < 256; ++v) {
            uint8_t px[4] = {uint8_t(v), 0, 0, uint8_t(a)};
            fl::premultiplyPixels(px, 1);
            fl::unpremultiplyPixels(px, 1);
            // The allowed error grows as alpha falls: 1 at alpha 255, 13 at alpha 10 and 128 at
            // alpha 1. Alpha 0 is left out, as it keeps no colour.
            ASSERT_LE(std::abs(int(px[0]) - v), 255 / a / 2 + 1) << v << "@" << a;
        }
    }
}

TEST(ImageAlpha, UnpremultiplyClampsColoursAboveAlpha) {
    uint8_t px[8] = {200, 10, 0, 100, 9, 9, 9, 0};
    fl::unpremultiplyPixels(px, 2);
    // 200 * 255 / 100 would be 510, so it is held at 255. The next channel, 10, gives 25.5 and
    // rounds up to 26.
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 26);
    EXPECT_EQ(px[4], 0) << "zero alpha has no colour";
}

TEST(ImageAlpha, FlagKeepsTheConversionsFromRepeating) {
    fl::Image image;
    image.width = image.height = 1;
    image.pixels = {200, 100, 50, 128};
    image.premultiplyAlpha();
    image.premultiplyAlpha();
    EXPECT_TRUE(image.premultiplied);
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{100, 50, 25, 128}));
    image.unpremultiplyAlpha();
    image.unpremultiplyAlpha();
    EXPECT_FALSE(image.premultiplied);
    // Red returns as 199, not 200, because 100 * 255 / 128 is 199.2.
    EXPECT_EQ(image.pixels, (std::vector<uint8_t>{199, 100, 50, 128}));
}

TEST(ImageSize, CapsEachSideWithoutOverflow) {
    EXPECT_TRUE(fl::imageSizeAllowed(1, 1));
    EXPECT_TRUE(fl::imageSizeAllowed(fl::Image::kMaxSide, fl::Image::kMaxSide));
    EXPECT_FALSE(fl::imageSizeAllowed(0, 5));
    EXPECT_FALSE(fl::imageSizeAllowed(fl::Image::kMaxSide + 1, 1));
    EXPECT_FALSE(fl::imageSizeAllowed(0xFFFFFFFFull, 0xFFFFFFFFull));
    // This value would become 0 if cut to 32 bits, so the check has to see the full width.
    EXPECT_FALSE(fl::imageSizeAllowed(1ull << 40, 1));
}

}  // namespace

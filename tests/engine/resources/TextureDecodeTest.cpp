// Textures decoded into their upload form: which files keep their bytes as
// they are, which stay 16-bit, and that every form shows the same picture the
// general image decoder gives.
#include "engine/resources/TextureDecode.h"

#include <gtest/gtest.h>

#include "engine/render/TexelFormat.h"
#include "engine/resources/ImageLoader.h"
#include "engine/resources/PngCodec.h"
#include "tests/engine/resources/ResourceTestSupport.h"

namespace {

using fltest::Bytes;

// In these format numbers the low word spells the channel letters from its lowest byte up, and the
// high word gives each channel's bits in the same order. For 5551 the high word read from its
// lowest byte is 5, 5, 5, 1, for red, green, blue and alpha.
constexpr uint64_t kRgba8888 = 0x08080808'61626772ull;
constexpr uint64_t kRgba4444 = 0x04040404'61626772ull;
constexpr uint64_t kRgba5551 = 0x01050505'61626772ull;
constexpr uint64_t kRgb565 = 0x00050605'00626772ull;
constexpr uint64_t kBgra8888 = 0x08080808'61726762ull;

// Builds an uncompressed 2 x 2 PVR file, so pixels must hold 16 bytes for a 32-bit format and 8
// for a 16-bit one; the function does not check this.
Bytes pvr3(uint64_t format, uint32_t flags, const Bytes& pixels, uint32_t metadata = 0) {
    Bytes b;
    fltest::putLe32(b, 0x03525650);
    fltest::putLe32(b, flags);
    fltest::putLe64(b, format);
    fltest::putLe32(b, 0);
    fltest::putLe32(b, 0);
    fltest::putLe32(b, 2);  // height
    fltest::putLe32(b, 2);  // width
    for (int i = 0; i < 4; ++i) fltest::putLe32(b, 1);
    fltest::putLe32(b, metadata);
    // The filler stands between header and pixels. A decoder that ignored the metadata length
    // would read 0xEE bytes as texels and fail the comparison.
    b.insert(b.end(), metadata, 0xEE);
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

Bytes ccz(const Bytes& payload) {
    Bytes b = {'C', 'C', 'Z', '!'};
    fltest::putBe16(b, 0);
    fltest::putBe16(b, 2);
    fltest::putBe32(b, 0);
    // The size is that of the payload before compression, and is big-endian, unlike the fields of
    // the PVR inside.
    fltest::putBe32(b, static_cast<uint32_t>(payload.size()));
    Bytes z = fltest::compress(payload, fltest::Wrapper::Zlib);
    b.insert(b.end(), z.begin(), z.end());
    return b;
}

// Widens the stored texels to four bytes each, so that textures of different formats can be
// compared with the pixels of a decoded Image.
Bytes texelsAsRgba(const fl::DecodedTexture& t) {
    const size_t count = size_t(t.width) * size_t(t.height);
    Bytes rgba(count * 4);
    fl::expandTexels(t.format, t.texels(), count, rgba.data());
    return rgba;
}

// Each channel is scaled to 0..255 and rounded to nearest. A 4-bit value is multiplied by 17, so
// 0x1234 gives 17, 34, 51, 68. The lowest step of a 5-bit channel is 255 / 31 = 8.2, giving 8, and
// of a 6-bit one 255 / 63 = 4.05, giving 4. Rgb565 has no alpha and widens to 255.
TEST(TexelFormatTest, SixteenBitTexelsWidenWithRounding) {
    struct Case {
        fl::TexelFormat format;
        uint16_t word;
        Bytes rgba;
    } cases[] = {
        {fl::TexelFormat::Rgba4444, 0xF00F, {255, 0, 0, 255}},
        {fl::TexelFormat::Rgba4444, 0x1234, {17, 34, 51, 68}},
        {fl::TexelFormat::Rgba4444, 0x0F80, {0, 255, 136, 0}},
        {fl::TexelFormat::Rgba5551, 0xF801, {255, 0, 0, 255}},
        {fl::TexelFormat::Rgba5551, 0x07C0, {0, 255, 0, 0}},
        {fl::TexelFormat::Rgba5551, 0x003F, {0, 0, 255, 255}},
        {fl::TexelFormat::Rgba5551, 0x0842, {8, 8, 8, 0}},
        {fl::TexelFormat::Rgb565, 0xF800, {255, 0, 0, 255}},
        {fl::TexelFormat::Rgb565, 0x07E0, {0, 255, 0, 255}},
        {fl::TexelFormat::Rgb565, 0x001F, {0, 0, 255, 255}},
        {fl::TexelFormat::Rgb565, 0x0821, {8, 4, 8, 255}},
    };
    for (const Case& c : cases) {
        // Texels lie in memory low byte first, so the word is split by hand and the test does not
        // depend on the machine's byte order.
        const uint8_t in[2] = {static_cast<uint8_t>(c.word & 0xFF), static_cast<uint8_t>(c.word >> 8)};
        Bytes out(4);
        fl::expandTexels(c.format, in, 1, out.data());
        EXPECT_EQ(out, c.rgba) << std::hex << c.word;
    }
}

TEST(TextureDecodeTest, DirectFormatsKeepTheirBytesAndShowWhatTheImageDecoderShows) {
    const Bytes quad8888 = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40};
    // The same eight bytes serve all three 16-bit formats. Read low byte first they are the words
    // 0xF00F, 0x0F80, 0x003F and 0x1234.
    const Bytes quad16 = {0x0F, 0xF0, 0x80, 0x0F, 0x3F, 0x00, 0x34, 0x12};
    struct Case {
        const char* what;
        uint64_t format;
        Bytes pixels;
        fl::TexelFormat expected;
        uint32_t metadata;
        // Says whether the texels should be the file's own bytes, used in place. BGRA has its
        // channels in another order than the expected Rgba8888, so its bytes cannot be kept.
        bool direct;
    } cases[] = {
        {"rgba8888", kRgba8888, quad8888, fl::TexelFormat::Rgba8888, 0, true},
        {"rgba8888 after metadata", kRgba8888, quad8888, fl::TexelFormat::Rgba8888, 12, true},
        {"rgba4444", kRgba4444, quad16, fl::TexelFormat::Rgba4444, 0, true},
        {"rgba5551", kRgba5551, quad16, fl::TexelFormat::Rgba5551, 0, true},
        {"rgb565", kRgb565, quad16, fl::TexelFormat::Rgb565, 4, true},
        {"bgra8888 goes the general way", kBgra8888, quad8888, fl::TexelFormat::Rgba8888, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Runs each format without and with the premultiplied flag, whose value is 2; the flag
        // must reach the result and leave the texels alone.
        for (uint32_t flags : {0u, 2u}) {
            const Bytes file = ccz(pvr3(c.format, flags, c.pixels, c.metadata));
            std::optional<fl::DecodedTexture> t = fl::decodeTexture(file.data(), file.size(), "t.pvr.ccz");
            std::optional<fl::Image> image = fl::decodeImage(file.data(), file.size(), "t.pvr.ccz");
            ASSERT_TRUE(t && image);
            EXPECT_TRUE(t->isValid());
            EXPECT_EQ(t->format, c.expected);
            EXPECT_EQ(t->premultiplied, flags == 2u);
            EXPECT_EQ(t->width, 2);
            EXPECT_EQ(t->height, 2);
            if (c.direct) {
                // The texels are the file's own bytes, where the header says they start.
                EXPECT_EQ(t->offset, 52u + c.metadata);
                EXPECT_EQ(Bytes(t->texels(), t->texels() + t->texelBytes()), c.pixels);
            }
            // The general decoder serves as the reference, so this holds for the converted BGRA
            // case as well as for the formats kept in place.
            EXPECT_EQ(texelsAsRgba(*t), image->pixels);
        }
    }
}

TEST(TextureDecodeTest, PngIsPremultipliedAndBrokenFilesAreRefused) {
    fl::Image straight;
    straight.width = 2;
    straight.height = 1;
    straight.pixels = {200, 100, 50, 128, 10, 20, 30, 255};
    std::optional<std::vector<uint8_t>> png = fl::encodePng(straight);
    ASSERT_TRUE(png);
    std::optional<fl::DecodedTexture> t = fl::decodeTexture(png->data(), png->size(), "p.png");
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->premultiplied);
    EXPECT_EQ(t->format, fl::TexelFormat::Rgba8888);
    // At alpha 128 the colours become 200 x 128 / 255 = 100, then 50 and 25; the second pixel is
    // opaque and keeps its values.
    EXPECT_EQ(Bytes(t->texels(), t->texels() + 8), (Bytes{100, 50, 25, 128, 10, 20, 30, 255}));

    // 16 bytes are exactly 2 x 2 x 4, so this file is complete and taking off its last byte is
    // enough to make it too short.
    const Bytes good = pvr3(kRgba8888, 0, Bytes(16, 7));
    fltest::LogCapture log;
    // The bad inputs are an empty file, a CCZ signature with nothing behind it, a PVR one pixel
    // byte short, and bytes that match no known format.
    for (const Bytes& bad : {Bytes(), Bytes{'C', 'C', 'Z', '!'}, Bytes(good.begin(), good.end() - 1),
                             Bytes{1, 2, 3, 4, 5, 6, 7, 8}}) {
        EXPECT_FALSE(fl::decodeTexture(bad.data(), bad.size(), "bad")) << bad.size();
    }
}

}  // namespace

/*
 * Builds PVR version 2 and version 3 textures and CCZ containers byte by byte in memory, then
 * checks what the decoders return for them. Pvr3 and Pvr2 start out describing a valid 2x2
 * RGBA8888 image; a test fills in the pixels, changes fields, calls build() and may wrap the
 * result with ccz() before decoding. Files that must load are compared with exact RGBA bytes, top
 * row first. Files that must be refused have to give an empty result and a log line holding both
 * the file's name and the reason.
 */
#include "engine/resources/PvrCodec.h"

#include <gtest/gtest.h>

#include "engine/resources/ImageLoader.h"
#include "tests/engine/resources/ResourceTestSupport.h"

namespace {

using fltest::Bytes;
using fltest::LogCapture;

// The low 32 bits name the channels from the lowest byte up, and the high 32 bits give their
// widths in the same order. putLe64 therefore writes the bytes r, g, b, a, 8, 8, 8, 8.
constexpr uint64_t kRgba8888 = 0x08080808'61626772ull;  // 'r','g','b','a' / 8,8,8,8
constexpr uint64_t kRgba4444 = 0x04040404'61626772ull;
constexpr uint64_t kBgra8888 = 0x08080808'61726762ull;
// A zero name with zero bits marks the fourth channel as absent; the other three are 5, 6 and 5
// bits wide.
constexpr uint64_t kRgb565 = 0x00050605'00626772ull;
constexpr uint32_t kPremultipliedFlag = 0x02;

// Version 3 header plus metadata and pixels. Nothing ties pixels to width, height or format, so a
// test that changes those sets matching pixels itself, or leaves them mismatched on purpose.
struct Pvr3 {
    uint32_t width = 2, height = 2;
    uint64_t format = kRgba8888;
    uint32_t flags = 0;
    uint32_t depth = 1, surfaces = 1, faces = 1, mips = 1;
    Bytes metadata;
    Bytes pixels;

    Bytes build() const {
        Bytes b;
        // Written little-endian this gives the bytes 'P', 'V', 'R', 3, so the first byte is 0x50.
        // ReadsRgba8888InBothHeaderVersionsTopRowFirst tells the versions apart by that byte.
        fltest::putLe32(b, 0x03525650);
        fltest::putLe32(b, flags);
        fltest::putLe64(b, format);
        fltest::putLe32(b, 0);  // colour space
        fltest::putLe32(b, 0);  // channel type
        // Height goes before width in both header versions. The 2x2 default would hide a swap; the
        // "size 0x2" and "size 2x0" refusals below would show it.
        fltest::putLe32(b, height);
        fltest::putLe32(b, width);
        fltest::putLe32(b, depth);
        fltest::putLe32(b, surfaces);
        fltest::putLe32(b, faces);
        fltest::putLe32(b, mips);
        // The metadata length is the last header field, at byte 48 of 52. The refusal test patches
        // it at that offset, so adding or moving a field above would break those cases.
        fltest::putLe32(b, static_cast<uint32_t>(metadata.size()));
        b.insert(b.end(), metadata.begin(), metadata.end());
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    }
};

// Version 2 header plus pixels. The low byte of flags selects the pixel type and has to agree with
// bpp: 0x12 goes with 32 bits, 0x10 with 16.
struct Pvr2 {
    uint32_t width = 2, height = 2;
    uint32_t flags = 0x12;  // RGBA8888
    uint32_t bpp = 32;
    Bytes pixels;
    // Wider than the 32-bit field, so that -1 stays distinct from every length the header can
    // hold.
    int64_t dataLength = -1;  // -1: the pixels' length

    Bytes build() const {
        Bytes b;
        // The header starts with its own size. 52 in the first byte is what marks a file as
        // version 2 in these tests.
        fltest::putLe32(b, 52);
        fltest::putLe32(b, height);
        fltest::putLe32(b, width);
        fltest::putLe32(b, 0);  // mip maps besides the first
        fltest::putLe32(b, flags);
        fltest::putLe32(b, dataLength < 0 ? static_cast<uint32_t>(pixels.size()) : static_cast<uint32_t>(dataLength));
        fltest::putLe32(b, bpp);
        for (int i = 0; i < 4; ++i) fltest::putLe32(b, 0);  // channel masks
        // The tag lands at byte 44, after eleven 32-bit fields, which is where the refusal test
        // damages it.
        b.insert(b.end(), {'P', 'V', 'R', '!'});
        fltest::putLe32(b, 1);
        b.insert(b.end(), pixels.begin(), pixels.end());
        return b;
    }
};

// Wraps payload in a 16-byte big-endian CCZ header: tag, compression type, version, a zero word,
// and the unpacked size at byte 12. The body is zlib data whatever compression says, so
// ccz(payload, 1) differs from a good file in the type field alone. A negative declared writes the
// true size; other values let a test misstate it.
Bytes ccz(const Bytes& payload, uint16_t compression = 0, int64_t declared = -1) {
    Bytes b = {'C', 'C', 'Z', '!'};
    fltest::putBe16(b, compression);
    fltest::putBe16(b, 2);
    fltest::putBe32(b, 0);
    fltest::putBe32(b, declared < 0 ? static_cast<uint32_t>(payload.size()) : static_cast<uint32_t>(declared));
    Bytes z = fltest::compress(payload, fltest::Wrapper::Zlib);
    b.insert(b.end(), z.begin(), z.end());
    return b;
}

// Four distinct RGBA pixels: top-left, top-right, bottom-left, bottom-right.
const Bytes kQuad = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40};

// Runs both header versions bare and inside CCZ through decodeImage, which has to recognise the
// four kinds from their bytes, as the name "quad" has no extension.
TEST(PvrDecode, ReadsRgba8888InBothHeaderVersionsTopRowFirst) {
    Pvr3 v3;
    v3.pixels = kQuad;
    v3.metadata = Bytes(12, 0xEE);  // skipped, not taken for pixels
    Pvr2 v2;
    v2.pixels = kQuad;
    // The braced list keeps the built files alive for the whole loop, so the references into it
    // stay valid.
    for (const Bytes& file : {v3.build(), v2.build()}) {
        for (const Bytes& bytes : {file, ccz(file)}) {
            SCOPED_TRACE(testing::Message() << "version " << (file[0] == 52 ? 2 : 3) << ", ccz " << (bytes[0] == 'C'));
            std::optional<fl::Image> image = fl::decodeImage(bytes.data(), bytes.size(), "quad");
            ASSERT_TRUE(image);
            EXPECT_EQ(image->width, 2);
            EXPECT_EQ(image->height, 2);
            // The colours under alpha 0 and 128 must survive unchanged. Multiplying by alpha would
            // turn the third pixel, 0, 0, 255, 0, into four zeros.
            EXPECT_EQ(image->pixels, kQuad);
            EXPECT_FALSE(image->premultiplied);
        }
    }
}

// Checks that narrow channels are widened to the full 0 to 255 range and that the output order is
// RGBA whatever the stored order. A 4-bit value is multiplied by 17, so 0xF0A5 gives 15, 0, 10, 5
// and then 255, 0, 170, 85.
TEST(PvrDecode, ExpandsPackedFormatsAndReordersChannels) {
    // RGBA4444 words 0xF0A5 and 0x1E3C, little-endian, red in the top nibble.
    Pvr3 rgba4444;
    rgba4444.width = 2;
    rgba4444.height = 1;
    rgba4444.format = kRgba4444;
    rgba4444.pixels = {0xA5, 0xF0, 0x3C, 0x1E};
    const Bytes expect4444 = {255, 0, 170, 85, 17, 238, 51, 204};

    Pvr2 legacy4444;
    legacy4444.width = 2;
    legacy4444.height = 1;
    // The same stored words under the version 2 type number must decode to the same pixels as the
    // version 3 format.
    legacy4444.flags = 0x10;
    legacy4444.bpp = 16;
    legacy4444.pixels = rgba4444.pixels;

    Pvr3 bgra;
    bgra.width = bgra.height = 1;
    bgra.format = kBgra8888;
    // Stored as blue 1, green 2, red 3, alpha 4, so the expected RGBA is 3, 2, 1, 4.
    bgra.pixels = {1, 2, 3, 4};

    // RGB565 0xF81F is magenta; no alpha channel means opaque.
    Pvr3 rgb565;
    rgb565.width = rgb565.height = 1;
    rgb565.format = kRgb565;
    // The bytes form the word 0xF81F: red 31, green 0, blue 31. The full 5-bit value 31 must
    // become 255, where a plain shift by three would give 248.
    rgb565.pixels = {0x1F, 0xF8};

    struct Case {
        const char* label;
        Bytes bytes;
        Bytes pixels;
    } cases[] = {
        {"v3 rgba4444", rgba4444.build(), expect4444},
        {"v2 rgba4444", legacy4444.build(), expect4444},
        {"v3 bgra8888", bgra.build(), {3, 2, 1, 4}},
        {"v3 rgb565", rgb565.build(), {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<fl::Image> image = fl::decodePvrOrCcz(c.bytes.data(), c.bytes.size(), c.label);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->pixels, c.pixels);
    }
}

// The flag is carried on the image and the decoder neither multiplies nor divides by alpha. Going
// through ccz() also shows that the flag survives the unwrapping.
TEST(PvrDecode, ReportsThePremultipliedFlagAndLeavesPixelsAsStored) {
    Pvr3 pre;
    pre.width = pre.height = 1;
    pre.flags = kPremultipliedFlag;
    pre.pixels = {50, 40, 30, 100};
    Bytes bytes = ccz(pre.build());
    std::optional<fl::Image> image = fl::decodePvrOrCcz(bytes.data(), bytes.size(), "pre.pvr.ccz");
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->premultiplied);
    EXPECT_EQ(image->pixels, (Bytes{50, 40, 30, 100}));
    // With the flag set this call must change nothing. A second multiply would take red from 50 to
    // about 20, as 50 x 100 / 255 is 19.6.
    image->premultiplyAlpha();
    EXPECT_EQ(image->pixels, (Bytes{50, 40, 30, 100})) << "already premultiplied: no second multiply";
}

TEST(PvrDecode, LegacyVerticalFlipFlagPutsTheTopRowFirst) {
    Pvr2 flipped;
    // 0x10000 marks the rows as stored bottom first. The decoder must then reverse the row order
    // but not the pixels within a row.
    flipped.flags = 0x12 | 0x10000;
    flipped.pixels = kQuad;
    Bytes bytes = flipped.build();
    std::optional<fl::Image> image = fl::decodePvr(bytes.data(), bytes.size(), "flipped.pvr");
    ASSERT_TRUE(image);
    // A row is two pixels of four bytes, so bytes 8 to 15 are the second stored row and must come
    // out first.
    Bytes expect(kQuad.begin() + 8, kQuad.end());
    expect.insert(expect.end(), kQuad.begin(), kQuad.begin() + 8);
    EXPECT_EQ(image->pixels, expect);
}

// Each case spoils one thing in an otherwise valid file, so the expected reason shows which check
// refused it. The exceptions are the empty input and the block of 0x41 bytes, which are not built
// from a good file.
TEST(PvrDecode, RefusesCorruptInputWithALogLine) {
    Pvr3 base;
    base.pixels = kQuad;
    const Bytes good3 = base.build();
    Pvr2 base2;
    base2.pixels = kQuad;
    const Bytes good2 = base2.build();
    // Takes the struct by value, so an edit changes a copy and base stays valid for the next case.
    auto with = [](Pvr3 p, auto edit) {
        edit(p);
        return p.build();
    };
    auto with2 = [](Pvr2 p, auto edit) {
        edit(p);
        return p.build();
    };
    auto cut = [](const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + long(n)); };
    Bytes metadataPastEnd = good3;
    // The good file is 68 bytes long, 52 of header and 16 of pixels, so 1000 bytes of metadata
    // reach far past its end.
    fltest::setLe32(metadataPastEnd, 48, 1000);
    Bytes metadataHuge = good3;
    // Adding the 52-byte header to this in 32 bits wraps round to 51, which would look as if it
    // lay inside the file. The bounds check has to hold up against that.
    fltest::setLe32(metadataHuge, 48, 0xFFFFFFFF);
    Bytes bigEndian = good3;
    // Stored as 3, 'R', 'V', 'P', the version word with its bytes reversed, which must be reported
    // as big-endian instead of as a bad magic.
    fltest::setLe32(bigEndian, 0, 0x50565203);
    Bytes badTag = good2;
    badTag[44] = 'X';

    // Several cases sit right at a limit. A width of 4097 is one past the largest allowed, and 15
    // and 17 declared bytes lie on either side of the 16 that a 2x2 RGBA8888 image needs. With
    // both sides 0xFFFFFFFF the pixel count wraps to 1 in 32 bits, so the sides must be checked
    // before they are multiplied.
    struct Case {
        const char* label;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "shorter than the 52-byte header"},
        {"v3 cut in the header", cut(good3, 30), "shorter than the 52-byte header"},
        {"v3 cut one byte short", cut(good3, good3.size() - 1), "needs 16"},
        {"v3 header only", cut(good3, 52), "needs 16"},
        {"v3 metadata past the end", metadataPastEnd, "metadata run past"},
        {"v3 metadata size 4 GiB", metadataHuge, "metadata run past"},
        {"v3 zero width", with(base, [](Pvr3& p) { p.width = 0; }), "size 0x2"},
        {"v3 zero height", with(base, [](Pvr3& p) { p.height = 0; }), "size 2x0"},
        {"v3 one too wide", with(base, [](Pvr3& p) { p.width = 4097; }), "size 4097x2"},
        {"v3 product overflows", with(base, [](Pvr3& p) { p.width = p.height = 0xFFFFFFFF; }), "outside 1..4096"},
        {"v3 zero mips", with(base, [](Pvr3& p) { p.mips = 0; }), "zero depth"},
        {"v3 zero depth", with(base, [](Pvr3& p) { p.depth = 0; }), "zero depth"},
        {"v3 compressed format", with(base, [](Pvr3& p) { p.format = 2; }), "compressed pixel format 2"},
        {"v3 float channels", with(base, [](Pvr3& p) { p.format = 0x20202020'61626772ull; }), "not supported"},
        {"v3 unknown channel", with(base, [](Pvr3& p) { p.format = 0x08080808'7A626772ull; }), "not supported"},
        {"v3 big-endian", bigEndian, "big-endian"},
        {"v2 unknown type", with2(base2, [](Pvr2& p) { p.flags = 0x0C; }), "pixel type 0x0c"},
        {"v2 bpp mismatch", with2(base2, [](Pvr2& p) { p.bpp = 16; }), "bits per pixel"},
        {"v2 twiddled", with2(base2, [](Pvr2& p) { p.flags = 0x12 | 0x200; }), "twiddled"},
        {"v2 data length past the end", with2(base2, [](Pvr2& p) { p.dataLength = 17; }), "declares 17 bytes"},
        {"v2 data length short", with2(base2, [](Pvr2& p) { p.dataLength = 15; }), "needs 16"},
        {"v2 cut in the pixels", cut(good2, good2.size() - 3), "declares 16 bytes"},
        {"v2 bad tag", badTag, "bad magic"},
        {"garbage", Bytes(64, 0x41), "bad magic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Made anew for each case, so a line logged by an earlier case cannot satisfy this one.
        LogCapture log;
        std::string name = std::string("bad/") + c.label + ".pvr";
        EXPECT_FALSE(fl::decodePvrOrCcz(c.bytes.data(), c.bytes.size(), name));
        EXPECT_TRUE(log.has(name, c.reason)) << log.all();
    }
}

// Covers the container alone, through inflateCcz. The payload is a valid PVR, so a refusal can
// come only from the CCZ header or the zlib stream.
TEST(CczInflate, RefusesBadContainersWithALogLine) {
    Pvr3 base;
    base.pixels = kQuad;
    const Bytes payload = base.build();
    const Bytes good = ccz(payload);
    auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + long(n)); };
    Bytes badStream = good;
    // Byte 16 is the first one after the CCZ header.
    badStream[16] ^= 0xFF;  // zlib header byte
    Bytes damaged = good;
    // Starting at 20 leaves the zlib header intact, and stopping 4 bytes early leaves the checksum
    // intact, so the fault lies in the deflate data itself.
    for (size_t i = 20; i < damaged.size() - 4; ++i) damaged[i] ^= 0x33;
    Bytes bigLie = good;
    // Deflate expands by at most about 1032 to 1, so this size can be refused from the compressed
    // length, before a buffer of that size is allocated.
    fltest::setBe32(bigLie, 12, 50u << 20);  // 50 MiB out of a few dozen bytes

    // The declared size must match exactly: one byte more and one byte less are both refused, with
    // different reasons. Cutting 6 bytes off the end removes the 4-byte checksum and the last 2
    // bytes of deflate data.
    struct Case {
        const char* label;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"cut in the header", cut(10), "shorter than the 16-byte header"},
        {"header only", cut(16), "corrupt zlib"},
        {"cut in the stream", cut(good.size() - 6), "corrupt zlib"},
        {"bad magic", Bytes{'C', 'C', 'Z', 'p', 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 4, 1, 2}, "bad magic"},
        {"bzip2", ccz(payload, 1), "compression type 1"},
        {"declared zero", ccz(payload, 0, 0), "declared size 0"},
        {"declared above the cap", ccz(payload, 0, 0xFFFFFFFF), "declared size 4294967295"},
        {"declares one byte more", ccz(payload, 0, int64_t(payload.size()) + 1), "fewer than the declared"},
        {"declares one byte less", ccz(payload, 0, int64_t(payload.size()) - 1), "more than the declared"},
        {"declared size impossible", bigLie, "impossible"},
        {"bad zlib header", badStream, "corrupt zlib"},
        {"damaged stream", damaged, "corrupt zlib"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        std::string name = std::string("bad/") + c.label + ".pvr.ccz";
        EXPECT_FALSE(fl::inflateCcz(c.bytes.data(), c.bytes.size(), name));
        // Container errors carry the prefix "CCZ ", which sets them apart from errors about the
        // PVR inside.
        EXPECT_TRUE(log.has("CCZ " + name, c.reason)) << log.all();
    }
}

// The payload is not a PVR, which shows that inflateCcz hands back the bytes without looking into
// them. The values wrap at 256 and run through all byte values before repeating, so a lost or
// shifted byte would show.
TEST(CczInflate, PayloadOfExactlyTheDeclaredSize) {
    Bytes payload(1000);
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);
    Bytes bytes = ccz(payload);
    std::optional<Bytes> out = fl::inflateCcz(bytes.data(), bytes.size(), "raw.ccz");
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, payload);
}

}  // namespace

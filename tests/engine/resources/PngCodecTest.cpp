/*
 * Checks PNG decoding and encoding against libspng used directly, so that a mistake shared by our
 * encoder and decoder can't hide itself. Samples from gradient() are written by spngEncode and
 * read by our decoder, and our encoder's output goes back through spngDecode. Damaged, cut and
 * oversized inputs must give no image and a log line with the source name and the reason. The
 * final test saves a file and loads it through the general image loader.
 */
#include "engine/resources/PngCodec.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <spng.h>

#include <cstdlib>
#include <cstring>

#include "engine/resources/ImageLoader.h"
#include "tests/engine/resources/ResourceTestSupport.h"

namespace {

using fltest::Bytes;
using fltest::LogCapture;

// Encodes raw samples with libspng itself, so decoding is checked against an independent writer.
Bytes spngEncode(uint32_t w, uint32_t h, uint8_t colorType, uint8_t depth, const Bytes& raw) {
    // Returns an empty buffer on failure, which callers check before decoding.
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    // Must be set before encoding, as the finished PNG is fetched from the context's own buffer.
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = w;
    ihdr.height = h;
    ihdr.bit_depth = depth;
    ihdr.color_type = colorType;
    spng_set_ihdr(ctx, &ihdr);
    // SPNG_FMT_PNG means the samples are already laid out as the header says, and FINALIZE writes
    // the closing chunk.
    int err = spng_encode_image(ctx, raw.data(), raw.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    size_t len = 0;
    void* buf = err ? nullptr : spng_get_png_buffer(ctx, &len, &err);
    Bytes out;
    if (buf) out.assign(static_cast<uint8_t*>(buf), static_cast<uint8_t*>(buf) + len);
    // spng_get_png_buffer hands the buffer over to the caller, so freeing the context doesn't
    // release it. Freeing null is harmless.
    std::free(buf);
    spng_ctx_free(ctx);
    return out;
}

// Decodes with libspng directly, to check our encoder's output independently.
Bytes spngDecode(const Bytes& png, uint32_t* w, uint32_t* h) {
    spng_ctx* ctx = spng_ctx_new(0);
    spng_set_png_buffer(ctx, png.data(), png.size());
    spng_ihdr ihdr{};
    size_t size = 0;
    Bytes out;
    // The output size depends on the header, so it is asked for before the buffer is made. If
    // either call fails, the result is empty and w and h keep their old values.
    if (spng_get_ihdr(ctx, &ihdr) == 0 && spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size) == 0) {
        out.resize(size);
        if (spng_decode_image(ctx, out.data(), size, SPNG_FMT_RGBA8, 0) != 0) out.clear();
        *w = ihdr.width;
        *h = ihdr.height;
    }
    spng_ctx_free(ctx);
    return out;
}

// Neighbouring pixels and channels get different values, so swapped channels or rows show up. Sums
// wrap at 256: x=2, y=1 gives 88, 148, 208 and then 268, stored as 12.
Bytes gradient(uint32_t w, uint32_t h, int channels) {
    Bytes raw;
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x)
            for (int c = 0; c < channels; ++c) raw.push_back(static_cast<uint8_t>(x * 40 + y * 7 + c * 60 + 1));
    return raw;
}

TEST(PngDecode, ConvertsEveryColourTypeToRgbaWithTheTopRowFirst) {
    const uint32_t w = 5, h = 3;
    struct Case {
        const char* label;
        uint8_t colorType;
        int channels;
    } cases[] = {
        {"rgba", SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 4},
        {"rgb", SPNG_COLOR_TYPE_TRUECOLOR, 3},
        {"grey", SPNG_COLOR_TYPE_GRAYSCALE, 1},
        {"grey+alpha", SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Bytes raw = gradient(w, h, c.channels);
        Bytes png = spngEncode(w, h, c.colorType, 8, raw);
        ASSERT_FALSE(png.empty());
        std::optional<fl::Image> image = fl::decodePng(png.data(), png.size(), c.label);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->isValid());
        EXPECT_EQ(image->width, int(w));
        EXPECT_EQ(image->height, int(h));
        EXPECT_FALSE(image->premultiplied);
        // The source has c.channels bytes per pixel and the decoded image has 4, so the two are
        // indexed with different strides.
        for (uint32_t i = 0; i < w * h; ++i) {
            const uint8_t* s = &raw[i * c.channels];
            const uint8_t* p = &image->pixels[i * 4];
            uint8_t expect[4];
            // Grey is copied to all three colours, and a missing alpha becomes 255.
            switch (c.channels) {
                case 4: std::memcpy(expect, s, 4); break;
                case 3: expect[0] = s[0], expect[1] = s[1], expect[2] = s[2], expect[3] = 255; break;
                case 2: expect[0] = expect[1] = expect[2] = s[0], expect[3] = s[1]; break;
                default: expect[0] = expect[1] = expect[2] = s[0], expect[3] = 255; break;
            }
            ASSERT_EQ(0, std::memcmp(p, expect, 4)) << "pixel " << i;
        }
    }
}

TEST(PngDecode, PremultipliesOnRequest) {
    Bytes png = spngEncode(2, 1, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, {200, 100, 50, 128, 10, 20, 30, 0});
    std::optional<fl::Image> straight = fl::decodePng(png.data(), png.size(), "p.png");
    std::optional<fl::Image> pre = fl::decodePng(png.data(), png.size(), "p.png", true);
    ASSERT_TRUE(straight && pre);
    EXPECT_FALSE(straight->premultiplied);
    EXPECT_TRUE(pre->premultiplied);
    EXPECT_EQ(straight->pixels, (Bytes{200, 100, 50, 128, 10, 20, 30, 0}));
    // 200 * 128 / 255 rounds to 100. The second pixel has zero alpha, so its colour is lost
    // entirely.
    EXPECT_EQ(pre->pixels, (Bytes{100, 50, 25, 128, 0, 0, 0, 0}));
}

// A valid PNG signature and IHDR (with a correct CRC) and nothing else.
Bytes headerOnly(uint32_t w, uint32_t h) {
    Bytes b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length field counts only the 13 data bytes of IHDR, not its type or CRC.
    fltest::putBe32(b, 13);
    size_t typeAt = b.size();
    b.insert(b.end(), {'I', 'H', 'D', 'R'});
    fltest::putBe32(b, w);
    fltest::putBe32(b, h);
    // Bit depth 8, colour type 6 for RGBA, then the standard compression and filter methods and no
    // interlacing.
    b.insert(b.end(), {8, 6, 0, 0, 0});
    // The CRC covers the type and the data, 4 + 13 = 17 bytes, but not the length. With a correct
    // CRC, a refusal has to come from the size and not from the checksum.
    fltest::putBe32(b, libdeflate_crc32(0, &b[typeAt], 17));
    return b;
}

TEST(PngDecode, RefusesCorruptOrOversizedInputWithALogLine) {
    Bytes good = spngEncode(16, 16, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, gradient(16, 16, 4));
    ASSERT_GT(good.size(), 60u);
    auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + long(n)); };
    // Damages a copy at one byte; XOR with a nonzero value is sure to change it.
    auto flip = [&](size_t at) {
        Bytes b = good;
        b[at] ^= 0x5A;
        return b;
    };
    // Offsets follow the PNG layout: the signature fills bytes 0 to 7, and IHDR runs from 8 to 32
    // with its CRC at 29. So cut(20) ends inside the IHDR data, cut(33) keeps the whole chunk and
    // nothing after it, and flip(29) hits only the CRC. The half-way offsets land in the
    // compressed pixel data.
    struct Case {
        const char* label;
        Bytes bytes;
        const char* reason;
    } cases[] = {
        {"empty", {}, "no data"},
        {"signature only", cut(8), "bad header"},
        {"cut inside IHDR", cut(20), "bad header"},
        {"cut after IHDR", cut(33), "cannot decode"},
        {"cut inside IDAT", cut(good.size() / 2), "cannot decode"},
        {"bad signature", flip(1), "signature"},
        {"IHDR CRC broken", flip(29), "checksum"},
        {"IDAT damaged", flip(good.size() / 2), "cannot decode"},
        {"one pixel too wide", spngEncode(4097, 1, SPNG_COLOR_TYPE_GRAYSCALE, 8, Bytes(4097, 9)), "4097x1 outside"},
        {"huge IHDR", headerOnly(0x7FFFFFFF, 0x7FFFFFFF), "bad header"},
        {"wide IHDR", headerOnly(5000, 2), "5000x2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture log;
        // The name is passed as the source label, so the log check ties the message to this very
        // case.
        std::string name = std::string("bad/") + c.label + ".png";
        EXPECT_FALSE(fl::decodePng(c.bytes.data(), c.bytes.size(), name));
        EXPECT_TRUE(log.has(name, c.reason)) << log.all();
    }
}

TEST(PngEncode, WritesStraightAlphaThatLibspngReadsBack) {
    fl::Image image;
    image.width = 3;
    image.height = 2;
    image.pixels = gradient(3, 2, 4);
    std::optional<Bytes> png = fl::encodePng(image);
    ASSERT_TRUE(png);
    uint32_t w = 0, h = 0;
    // The bytes must match exactly, as the input is already straight and no rounding takes place.
    EXPECT_EQ(spngDecode(*png, &w, &h), image.pixels);
    EXPECT_EQ(w, 3u);
    EXPECT_EQ(h, 2u);

    // A premultiplied picture comes out as the straight colour it stands for.
    fl::Image pre;
    pre.width = pre.height = 1;
    pre.pixels = {100, 50, 25, 128};
    pre.premultiplied = true;
    png = fl::encodePng(pre);
    ASSERT_TRUE(png);
    Bytes back = spngDecode(*png, &w, &h);
    ASSERT_EQ(back.size(), 4u);
    // 100 * 255 / 128 gives 199 and not 200, so one step of rounding is allowed.
    EXPECT_NEAR(back[0], 200, 1);
    EXPECT_NEAR(back[1], 100, 1);
    EXPECT_NEAR(back[2], 50, 1);
    EXPECT_EQ(back[3], 128);
    // The conversion to straight alpha must work on a copy.
    EXPECT_EQ(pre.pixels, (Bytes{100, 50, 25, 128})) << "the caller's image is left alone";
}

TEST(PngEncode, RefusesImagesWhosePixelsDoNotMatchTheirSize) {
    fl::Image wrongLength;
    wrongLength.width = 4;
    wrongLength.height = 4;
    // One byte short: a 4x4 image needs 64 and this has 63.
    wrongLength.pixels.resize(4 * 4 * 4 - 1);
    fl::Image tooWide;
    tooWide.width = fl::Image::kMaxSide + 1;
    tooWide.height = 1;
    // The pixel count fits the width, so the side limit is the only thing wrong with this image.
    tooWide.pixels.resize(size_t(tooWide.width) * 4);
    // Left as constructed, with no size or pixels set.
    fl::Image empty;
    for (const fl::Image* image : {&wrongLength, &tooWide, &empty}) {
        LogCapture log;
        EXPECT_FALSE(fl::encodePng(*image));
        EXPECT_TRUE(log.has("PNG encode", "invalid image"));
    }
}

TEST(PngFile, SavedScreenshotLoadsBackThroughTheImageLoader) {
    fltest::ScratchDir dir;
    ASSERT_FALSE(dir.path.empty());
    fl::Image image;
    image.width = 7;
    image.height = 5;
    image.pixels = gradient(7, 5, 4);
    std::string path = dir.file("shot.png");
    ASSERT_TRUE(fl::savePngFile(image, path));
    std::optional<fl::Image> back = fl::loadImageFile(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width, 7);
    EXPECT_EQ(back->pixels, image.pixels);
    // No file with the ".tmp" suffix may stay beside the finished one.
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    LogCapture log;
    // Saving doesn't create missing folders; it fails and logs instead.
    EXPECT_FALSE(fl::savePngFile(image, dir.file("no/such/folder/shot.png")));
    EXPECT_TRUE(log.has("cannot write"));
}

}  // namespace

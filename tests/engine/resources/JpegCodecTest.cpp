/*
 * Encodes generated images as JPEG and inspects the resulting bytes without a decoder. A small
 * marker walker reads the size and component count from the frame header, for encoded buffers and
 * for a saved file alike. Invalid images must be refused with a log line.
 */
#include "engine/resources/JpegCodec.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/engine/resources/ResourceTestSupport.h"

namespace {

using fltest::Bytes;

// Fields stay at -1 when no frame header is found, so a failed walk can't match a real size.
struct FrameHeader {
    int width = -1, height = -1, components = -1;
};

// Walks the marker segments up to the first start-of-frame.
FrameHeader readFrameHeader(const Bytes& jpeg) {
    FrameHeader h;
    // Skips the two-byte start-of-image marker, which has no length field.
    size_t i = 2;
    while (i + 4 <= jpeg.size() && jpeg[i] == 0xFF) {
        uint8_t marker = jpeg[i + 1];
        size_t length = size_t(jpeg[i + 2]) << 8 | jpeg[i + 3];
        // C4, C8 and CC lie in the same range but don't start a frame.
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof && i + 10 <= jpeg.size()) {
            h.height = jpeg[i + 5] << 8 | jpeg[i + 6];
            h.width = jpeg[i + 7] << 8 | jpeg[i + 8];
            h.components = jpeg[i + 9];
            return h;
        }
        // The stored length counts its own two bytes but not the marker's two, hence the extra 2.
        i += 2 + length;
    }
    return h;
}

// The fixed seed gives the same pixels on each run. Noise compresses badly, which makes the effect
// of quality on file size plain.
fl::Image noise(int w, int h) {
    fl::Image image;
    image.width = w;
    image.height = h;
    uint32_t state = 12345;
    for (int i = 0; i < w * h * 4; ++i) {
        state = state * 1103515245u + 12345u;
        image.pixels.push_back(static_cast<uint8_t>(state >> 16));
    }
    return image;
}

TEST(JpegEncode, ProducesAJpegOfTheImageSizeWhoseQualityMatters) {
    fl::Image image = noise(40, 24);
    std::optional<Bytes> high = fl::encodeJpeg(image, 95);
    std::optional<Bytes> low = fl::encodeJpeg(image, 10);
    ASSERT_TRUE(high && low);
    ASSERT_GE(high->size(), 4u);
    EXPECT_EQ((*high)[0], 0xFF);
    EXPECT_EQ((*high)[1], 0xD8);
    EXPECT_EQ((*high)[high->size() - 2], 0xFF);
    EXPECT_EQ((*high)[high->size() - 1], 0xD9);
    FrameHeader h = readFrameHeader(*high);
    EXPECT_EQ(h.width, 40);
    EXPECT_EQ(h.height, 24);
    // Three components: the alpha channel of the RGBA input isn't stored.
    EXPECT_EQ(h.components, 3);
    EXPECT_GT(high->size(), low->size() + 500);
    // Out-of-range qualities are clamped, not refused.
    std::optional<Bytes> clamped = fl::encodeJpeg(image, 1000);
    ASSERT_TRUE(clamped);
    EXPECT_EQ(*clamped, *fl::encodeJpeg(image, 100));
}

TEST(JpegEncode, RefusesInvalidImagesWithALogLine) {
    fl::Image image = noise(8, 8);
    // Leaves 255 bytes where an 8x8 RGBA image needs 256.
    image.pixels.pop_back();
    fltest::LogCapture log;
    EXPECT_FALSE(fl::encodeJpeg(image, 80));
    EXPECT_TRUE(log.has("JPEG encode", "invalid image 8x8"));
    EXPECT_FALSE(fl::saveJpegFile(image, "/nonexistent/record.jpg", 80));
    EXPECT_TRUE(log.has("/nonexistent/record.jpg", "not written"));
}

TEST(JpegFile, SavesRecordJpg) {
    fltest::ScratchDir dir;
    ASSERT_FALSE(dir.path.empty());
    std::string path = dir.file("record.jpg");
    // 17x9 isn't a multiple of the 8 pixel block size, so the header must carry the true size and
    // not a padded one.
    ASSERT_TRUE(fl::saveJpegFile(noise(17, 9), path, 85));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses stop this from being read as a function declaration.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    FrameHeader h = readFrameHeader(bytes);
    EXPECT_EQ(h.width, 17);
    EXPECT_EQ(h.height, 9);
}

}  // namespace

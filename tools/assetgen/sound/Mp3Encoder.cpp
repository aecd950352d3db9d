/*
 * Turns float samples into a complete VBR MP3 stream in memory. Both public overloads pass their
 * channels to one encode function, which configures LAME, feeds it blocks, flushes it and finally
 * overwrites the reserved first frame with the finished tag. That order matters, since the tag
 * describes the whole stream. Failures are reported as exceptions.
 */
#include "Mp3Encoder.h"

#include <lame/lame.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace assetgen::sound {

namespace {
struct LameDeleter {
    void operator()(lame_global_flags* g) const { lame_close(g); }
};

// Bytes of the MPEG-1 Layer III frame whose header starts `p`, or 0 if it is no such header.
size_t frameBytes(const uint8_t* p, size_t avail) {
    static const int kKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    // The mask ignores the lowest bit, which only tells whether a checksum follows, so both 0xFA
    // and 0xFB pass.
    if (avail < 4 || p[0] != 0xFF || (p[1] & 0xFE) != 0xFA) return 0;
    const int kbps = kKbps[p[2] >> 4];
    if (kbps == 0 || ((p[2] >> 2) & 3) != 0) return 0;
    // A Layer III frame holds 1152 samples, hence 144 * bitrate / rate bytes plus an optional
    // padding byte. At 128 kbps that is 417, or 418 with padding.
    return static_cast<size_t>(144000 * kbps / 44100 + ((p[2] >> 1) & 1));
}

std::vector<uint8_t> encode(const float* left, const float* right, size_t n, int channels, int vbrQuality) {
    std::unique_ptr<lame_global_flags, LameDeleter> gfp(lame_init());
    if (!gfp) throw std::runtime_error("LAME: out of memory");
    lame_set_in_samplerate(gfp.get(), kRate);
    // Fixing the output rate keeps LAME from choosing a lower one, which frameBytes would not
    // recognise.
    lame_set_out_samplerate(gfp.get(), kRate);
    lame_set_num_channels(gfp.get(), channels);
    lame_set_mode(gfp.get(), channels == 1 ? MONO : JOINT_STEREO);
    lame_set_VBR(gfp.get(), vbr_default);
    lame_set_VBR_quality(gfp.get(), static_cast<float>(vbrQuality));
    lame_set_quality(gfp.get(), 3);
    lame_set_bWriteVbrTag(gfp.get(), 1);
    // An ID3 tag ahead of the audio would move the reserved frame away from offset 0, where the
    // tag is copied below.
    lame_set_write_id3tag_automatic(gfp.get(), 0);
    if (lame_init_params(gfp.get()) < 0) throw std::runtime_error("LAME rejected the encoder settings");

    std::vector<uint8_t> out;
    std::vector<unsigned char> chunk;
    const size_t block = 8192;
    for (size_t at = 0; at < n; at += block) {
        const int count = static_cast<int>(std::min(block, n - at));
        // LAME's worst-case output size: 1.25 bytes per sample plus 7200, so a full block needs
        // 17440.
        chunk.resize(static_cast<size_t>(count) * 5 / 4 + 7200);
        const int got = lame_encode_buffer_ieee_float(gfp.get(), left + at, right + at, count, chunk.data(),
                                                      static_cast<int>(chunk.size()));
        // Zero is a normal result, because LAME holds samples back until it can complete a frame.
        if (got < 0) throw std::runtime_error("LAME encoding failed: " + std::to_string(got));
        out.insert(out.end(), chunk.begin(), chunk.begin() + got);
    }
    chunk.resize(7200);
    const int tail = lame_encode_flush(gfp.get(), chunk.data(), static_cast<int>(chunk.size()));
    if (tail < 0) throw std::runtime_error("LAME flush failed: " + std::to_string(tail));
    out.insert(out.end(), chunk.begin(), chunk.begin() + tail);

    // The encoder reserved the first frame for the tag; it can be written only now that the stream is
    // complete.
    unsigned char tag[2880];
    const size_t tagSize = lame_get_lametag_frame(gfp.get(), tag, sizeof(tag));
    // LAME returns the size it needs when the buffer is too small, hence the upper bound. The
    // frame comparison ensures that the copy replaces exactly one frame and no audio.
    if (tagSize == 0 || tagSize > sizeof(tag) || frameBytes(out.data(), out.size()) != tagSize)
        throw std::runtime_error("LAME tag frame does not match the reserved first frame");
    std::memcpy(out.data(), tag, tagSize);
    return out;
}
}  // namespace

std::vector<uint8_t> encodeMp3(const Mono& samples, int vbrQuality) {
    return encode(samples.data(), samples.data(), samples.size(), 1, vbrQuality);
}

// encode takes a single length for both pointers, so a shorter right channel would be read past
// its end.
std::vector<uint8_t> encodeMp3(const Stereo& samples, int vbrQuality) {
    if (samples.l.size() != samples.r.size()) throw std::invalid_argument("stereo channels differ in length");
    return encode(samples.l.data(), samples.r.data(), samples.l.size(), 2, vbrQuality);
}

}  // namespace assetgen::sound

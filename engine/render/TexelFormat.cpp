#include "engine/render/TexelFormat.h"

#include <array>
#include <cstring>

namespace fl {
namespace {

// Each 16-bit texel is two table lookups, one per byte, each giving the
// finished bytes of the channels that byte holds (OR-ed together); the tables
// are made once. A 16-bit colour scaled to 8 bits rounds as (v * 255 + max / 2) / max.
struct Tables {
    std::array<uint32_t, 256> high{}, low{};
};

uint8_t scale(unsigned v, unsigned bits) {
    unsigned max = (1u << bits) - 1;
    return static_cast<uint8_t>((v * 255 + max / 2) / max);
}

uint32_t packRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Memory order R G B A on a little-endian machine.
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}

Tables makeTables(TexelFormat format) {
    Tables t;
    for (unsigned byte = 0; byte < 256; ++byte) {
        unsigned hi = byte << 8;  // the byte as the word's high half
        unsigned lo = byte;
        switch (format) {
            case TexelFormat::Rgba4444:
                t.high[byte] = packRgba(scale(hi >> 12 & 15, 4), scale(hi >> 8 & 15, 4), 0, 0);
                t.low[byte] = packRgba(0, 0, scale(lo >> 4 & 15, 4), scale(lo & 15, 4));
                break;
            case TexelFormat::Rgba5551:
                // Green straddles the two bytes: each table holds its raw half,
                // finished by the lookup of the combined word below.
                t.high[byte] = packRgba(scale(hi >> 11 & 31, 5), 0, 0, 0);
                t.low[byte] = packRgba(0, 0, scale(lo >> 1 & 31, 5), (lo & 1) ? 255 : 0);
                break;
            case TexelFormat::Rgb565:
                t.high[byte] = packRgba(scale(hi >> 11 & 31, 5), 0, 0, 255);
                t.low[byte] = packRgba(0, 0, scale(lo & 31, 5), 0);
                break;
            case TexelFormat::Rgba8888:
                break;
        }
    }
    return t;
}

const Tables& tablesFor(TexelFormat format) {
    static const Tables k4444 = makeTables(TexelFormat::Rgba4444);
    static const Tables k5551 = makeTables(TexelFormat::Rgba5551);
    static const Tables k565 = makeTables(TexelFormat::Rgb565);
    switch (format) {
        case TexelFormat::Rgba5551:
            return k5551;
        case TexelFormat::Rgb565:
            return k565;
        default:
            return k4444;
    }
}

// Green of 5551 (5 bits) and 565 (6 bits), from the whole word.
struct GreenTable {
    std::array<uint8_t, 64> value{};
    explicit GreenTable(unsigned bits) {
        for (unsigned v = 0; v < (1u << bits); ++v) value[v] = scale(v, bits);
    }
};

}  // namespace

void expandTexels(TexelFormat format, const uint8_t* in, size_t count, uint8_t* rgbaOut) {
    if (format == TexelFormat::Rgba8888) {
        std::memcpy(rgbaOut, in, count * 4);
        return;
    }
    const Tables& t = tablesFor(format);
    static const GreenTable g5(5), g6(6);
    for (size_t i = 0; i < count; ++i, in += 2, rgbaOut += 4) {
        uint32_t px = t.high[in[1]] | t.low[in[0]];
        unsigned word = unsigned(in[0]) | unsigned(in[1]) << 8;
        if (format == TexelFormat::Rgba5551) px |= uint32_t(g5.value[word >> 6 & 31]) << 8;
        if (format == TexelFormat::Rgb565) px |= uint32_t(g6.value[word >> 5 & 63]) << 8;
        rgbaOut[0] = static_cast<uint8_t>(px);
        rgbaOut[1] = static_cast<uint8_t>(px >> 8);
        rgbaOut[2] = static_cast<uint8_t>(px >> 16);
        rgbaOut[3] = static_cast<uint8_t>(px >> 24);
    }
}

}  // namespace fl

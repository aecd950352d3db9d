#pragma once

namespace fl {

enum class BlendFactor {
    Zero, One,
    SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha,
    DstColor, OneMinusDstColor, DstAlpha, OneMinusDstAlpha,
};

/// How a drawn pixel combines with what lies under it: src x factor + dst x factor.
struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    /// Normal blending of premultiplied-alpha pictures (the default).
    static constexpr BlendFunc premultiplied() { return {BlendFactor::One, BlendFactor::OneMinusSrcAlpha}; }
    /// Normal blending of straight-alpha pictures.
    static constexpr BlendFunc straight() { return {BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha}; }
    static constexpr BlendFunc additive() { return {BlendFactor::SrcAlpha, BlendFactor::One}; }
    /// Brightens what lies under it (destination colour, one).
    static constexpr BlendFunc brighten() { return {BlendFactor::DstColor, BlendFactor::One}; }
    /// Draws over whatever lies under it.
    static constexpr BlendFunc opaque() { return {BlendFactor::One, BlendFactor::Zero}; }
};

}  // namespace fl

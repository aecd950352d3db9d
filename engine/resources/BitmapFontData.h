#pragma once
// Bitmap fonts in the AngelCode BMFont text format (.fnt): metrics, page
// images, glyph rectangles and kerning pairs. Binary and XML .fnt are refused.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace fl {

struct BitmapGlyph {
    uint32_t id = 0;
    /// Pixels in the page image, from its top-left corner.
    int x = 0, y = 0, width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    int page = 0;
};

struct BitmapFontData {
    static constexpr int kMaxPages = 256;

    std::string face;
    int size = 0;
    int lineHeight = 0;
    int base = 0;
    /// Size of every page image.
    int scaleW = 0, scaleH = 0;
    /// File names by page id, as written (safe relative paths, relative to
    /// `folder`); "" for an id the file left out or gave an unsafe name.
    std::vector<std::string> pages;
    /// The .fnt file's folder when loaded from a file, else as passed in.
    std::string folder;
    std::unordered_map<uint32_t, BitmapGlyph> glyphs;
    /// Keyed by first << 32 | second.
    std::unordered_map<uint64_t, int> kerning;

    const BitmapGlyph* glyph(uint32_t id) const;
    /// 0 when the pair has no entry.
    int kerningAmount(uint32_t first, uint32_t second) const;
    /// folder + pages[id], ready for FileUtils; "" for a missing page.
    std::string pagePath(int id) const;
};

/// Bad glyphs, kerning pairs and pages are skipped with a log line; a font
/// without a "common" line or without a usable page is refused.
[[nodiscard]] std::optional<BitmapFontData> parseBitmapFont(const std::string& text, const std::string& name,
                                                            const std::string& folder = "");
/// Through FileUtils; `folder` becomes the file's folder.
[[nodiscard]] std::optional<BitmapFontData> loadBitmapFontFile(const std::string& name);

}  // namespace fl

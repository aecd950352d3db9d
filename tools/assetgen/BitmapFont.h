#pragma once
// Bitmap fonts in the AngelCode text format: glyphs rendered with FreeType
// from the project's CJK font, an outline from FreeType's stroker under a
// flat or two-colour fill, packed in rows onto 1024-pixel pages.

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/AssetPipeline.h"
#include "tools/assetgen/Draw.h"
#include "tools/assetgen/GlyphSet.h"

namespace assetgen {

struct FontStyle {
    /// Output path of the .fnt ("font/number01.fnt"); its pages sit beside it.
    std::string path;
    int pixelSize = 24;
    /// Extra weight (pixels of emboldening, 0 for the face as drawn).
    double bold = 0;
    /// Outline width in pixels (0: none).
    double outline = 0;
    Rgb top = {1, 1, 1};
    Rgb bottom = {1, 1, 1};  // the fill fades from top to bottom across the line
    Rgb outlineColour = {0, 0, 0};
};

struct FontResult {
    /// The .fnt text and its page pictures (straight alpha), named as the .fnt names them.
    std::string fnt;
    std::vector<std::pair<std::string, Raster>> pages;
    /// Code points the face has no glyph for (left out of the font).
    std::vector<uint32_t> unsupported;
    std::string error;
};

constexpr int kFontPageSide = 1024;

/// Renders `glyphs` in `style`. `fontFile` is a TrueType or collection file.
FontResult renderFont(const FontStyle& style, const GlyphSet& glyphs, const std::string& fontFile,
                      int pageSide = kFontPageSide);

/// The game's fonts: the number fonts with digits and the signs shown next
/// to them, the text fonts (and the desktop's toast font) with `textGlyphs`.
std::vector<FontStyle> gameFontStyles();
/// The glyphs of a number font.
GlyphSet numberGlyphs();
/// Renders every game font into `pipeline` (errors go to the pipeline).
void makeFonts(AssetPipeline& pipeline, const GlyphSet& textGlyphs, int threads = 0);

/// The CJK font every text is drawn with.
const char* cjkFontFile();

}  // namespace assetgen

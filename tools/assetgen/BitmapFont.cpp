/*
 * Renders each font style to glyph pictures, lays them out on pages and writes the matching .fnt
 * text. makeFonts runs renderFont once per style in parallel, then hands the results to the
 * pipeline one after another. Inside renderFont, FreeType yields separate coverage maps for the
 * fill and the outline, which are blended into straight-alpha pixels; FreeType is closed before
 * the layout starts. Page positions and text metrics come from the same GlyphImage records, so
 * pictures and .fnt stay in step.
 */
#include "tools/assetgen/BitmapFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "tools/assetgen/Parallel.h"

namespace assetgen {
namespace {

// Free pixels between glyphs and along the page edges, which keep filtering from picking up a
// neighbour. The .fnt info line reports the same number.
constexpr int kGlyphSpacing = 2;

struct GlyphImage {
    uint32_t id = 0;
    int width = 0, height = 0;
    int xOffset = 0, yOffset = 0, xAdvance = 0;
    Raster pixels;  // straight alpha
    int page = 0, x = 0, y = 0;
};

// Coverage bitmap of a glyph rendered from `source` (which is kept).
struct Coverage {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> alpha;
};

// Works on a copy, so one glyph can be rendered twice, first plain and then with the stroker. The
// stroke and bitmap calls are told to destroy their input, and g then holds the replacement; so g
// is released exactly once on each path.
bool render(FT_Glyph source, FT_Stroker stroker, Coverage* out) {
    FT_Glyph g = nullptr;
    if (FT_Glyph_Copy(source, &g)) return false;
    // The outside border is a closed shape grown by the stroker's radius. Rendered, it covers the
    // body of the letter as well as its rim, so the fill can simply be laid over it.
    if (stroker && FT_Glyph_StrokeBorder(&g, stroker, false, true)) {
        FT_Done_Glyph(g);
        return false;
    }
    if (FT_Glyph_To_Bitmap(&g, FT_RENDER_MODE_NORMAL, nullptr, true)) {
        FT_Done_Glyph(g);
        return false;
    }
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(g);
    const FT_Bitmap& b = bg->bitmap;
    out->left = bg->left;
    out->top = bg->top;
    out->width = int(b.width);
    out->height = int(b.rows);
    out->alpha.assign(size_t(out->width) * size_t(out->height), 0);
    // Rows are copied one by one because a FreeType row may be longer than its width; pitch is the
    // real distance between rows.
    for (int y = 0; y < out->height; ++y)
        for (int x = 0; x < out->width; ++x)
            out->alpha[size_t(y) * size_t(out->width) + size_t(x)] = b.buffer[y * b.pitch + x];
    FT_Done_Glyph(g);
    return true;
}

// Returns 0 outside the bitmap, so fill and border can be sampled at the same point although their
// boxes differ. With top = 20, y = 20 reads row 0 and y = 18 reads row 2.
uint8_t at(const Coverage& c, int x, int y) {  // x, y in glyph space (y up from the baseline)
    int cx = x - c.left, cy = c.top - y;
    if (cx < 0 || cy < 0 || cx >= c.width || cy >= c.height) return 0;
    return c.alpha[size_t(cy) * size_t(c.width) + size_t(cx)];
}

uint8_t toByte(double v) { return uint8_t(std::lround(std::min(1.0, std::max(0.0, v)) * 255)); }

std::string baseName(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

const char* cjkFontFile() { return "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"; }

// Each call opens its own FreeType library, so calls on different threads share no FreeType state.
// When error is set, the other fields of the result are incomplete and must not be used.
FontResult renderFont(const FontStyle& style, const GlyphSet& glyphs, const std::string& fontFile, int pageSide) {
    FontResult result;
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    if (FT_Init_FreeType(&lib)) {
        result.error = "FreeType does not start";
        return result;
    }
    if (FT_New_Face(lib, fontFile.c_str(), 0, &face) || FT_Set_Pixel_Sizes(face, 0, FT_UInt(style.pixelSize))) {
        result.error = "cannot open the font " + fontFile + " (is fonts-wqy-zenhei installed?)";
        // The face can be open here when only setting the size failed, and it has to go before its
        // library.
        if (face) FT_Done_Face(face);
        FT_Done_FreeType(lib);
        return result;
    }
    // The outline width rounded up to whole pixels, used as the margin in all metrics below: a
    // width of 2.5 gives a pad of 3.
    int pad = int(std::ceil(style.outline));
    if (style.outline > 0) {
        FT_Stroker_New(lib, &stroker);
        // FreeType takes the radius in 64ths of a pixel, so 2.5 becomes 160.
        FT_Stroker_Set(stroker, FT_Fixed(style.outline * 64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    }
    int ascender = int(std::ceil(face->size->metrics.ascender / 64.0));
    int descender = int(std::floor(face->size->metrics.descender / 64.0));
    // The descender is negative, so subtracting it adds its depth. An ascender of 28, a descender
    // of -7 and a pad of 3 give a line height of 41 and a base of 31.
    int lineHeight = ascender - descender + 2 * pad;
    int base = ascender + pad;

    std::vector<GlyphImage> images;
    for (uint32_t cp : glyphs) {
        FT_UInt index = FT_Get_Char_Index(face, cp);
        if (index == 0) {
            result.unsupported.push_back(cp);
            continue;
        }
        // No embedded bitmaps (the face has small hand-made ones) and no
        // hinting: every size comes from the outlines alike.
        if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            result.unsupported.push_back(cp);
            continue;
        }
        // Must come before FT_Get_Glyph, which copies the outline out of the slot. Only the
        // outline changes, so the extra weight is added to the advance by hand below.
        if (style.bold > 0) FT_Outline_Embolden(&face->glyph->outline, FT_Pos(style.bold * 64));
        GlyphImage gi;
        gi.id = cp;
        // An advance of 15.6 pixels with a bold of 1.2 rounds to 17, and a pad of 3 makes it 20.
        gi.xAdvance = int(std::lround(face->glyph->advance.x / 64.0 + style.bold)) + pad;
        FT_Glyph glyph = nullptr;
        if (FT_Get_Glyph(face->glyph, &glyph)) {
            result.unsupported.push_back(cp);
            continue;
        }
        Coverage fill, border;
        bool ok = render(glyph, nullptr, &fill) && (!stroker || render(glyph, stroker, &border));
        FT_Done_Glyph(glyph);
        if (!ok) {
            result.unsupported.push_back(cp);
            continue;
        }
        const Coverage& outer = stroker ? border : fill;
        // The box is the union of fill and border in glyph space, where y grows upward: top takes
        // the larger value and bottom the smaller.
        int left = std::min(fill.left, outer.left), top = std::max(fill.top, outer.top);
        int right = std::max(fill.left + fill.width, outer.left + outer.width);
        int bottom = std::min(fill.top - fill.height, outer.top - outer.height);
        gi.width = std::max(0, right - left);
        gi.height = std::max(0, top - bottom);
        // Shifting by pad makes room on the left for the outline, which would otherwise start
        // before the pen position. yOffset counts down from the top of the line: a base of 31 and
        // a top of 20 give 11.
        gi.xOffset = left + pad;
        gi.yOffset = base - top;
        // A glyph without ink, such as the space, keeps a width and height of 0 but gets a 1 x 1
        // raster. It stays in the list, because its advance is still needed.
        gi.pixels = Raster(std::max(1, gi.width), std::max(1, gi.height), false);
        for (int row = 0; row < gi.height; ++row) {
            int y = top - row;
            // The fade runs over the line from ascender to descender, not over each glyph, so
            // letters of different height share one gradient. Pad is taken off because the
            // outline's margins are not part of that range.
            double t = std::min(1.0, std::max(0.0, double(gi.yOffset + row - pad) / std::max(1, lineHeight - 2 * pad)));
            Rgb fc = mix(style.top, style.bottom, t);
            for (int col = 0; col < gi.width; ++col) {
                int x = left + col;
                double af = at(fill, x, y) / 255.0;
                double ao = stroker ? at(border, x, y) / 255.0 : 0;
                // The fill lies over the outline. With af = 0.5 and ao = 1, a is 1 and both
                // colours weigh 0.5. Dividing by a gives straight alpha, so fully empty pixels are
                // skipped first.
                double a = af + ao * (1 - af);
                uint8_t* p = gi.pixels.pixel(col, row);
                if (a <= 0) continue;
                double wf = af / a, wo = ao * (1 - af) / a;
                p[0] = toByte(fc.r * wf + style.outlineColour.r * wo);
                p[1] = toByte(fc.g * wf + style.outlineColour.g * wo);
                p[2] = toByte(fc.b * wf + style.outlineColour.b * wo);
                p[3] = toByte(a);
            }
        }
        images.push_back(std::move(gi));
    }
    if (stroker) FT_Stroker_Done(stroker);
    FT_Done_Face(face);
    FT_Done_FreeType(lib);

    // Rows, left to right in code-point order; a new page when one is full.
    int page = 0, x = kGlyphSpacing, y = kGlyphSpacing, rowHeight = 0, usedHeight = 0;
    for (GlyphImage& g : images) {
        // This check makes sure that any glyph fits an empty page, which the wrapping below relies
        // on. With a side of 1024 the limit is 1020 pixels.
        if (g.width + 2 * kGlyphSpacing > pageSide || g.height + 2 * kGlyphSpacing > pageSide) {
            result.error = "glyph U+" + std::to_string(g.id) + " is larger than a font page";
            return result;
        }
        // The row is tested before the page, since starting a new row moves y down and may itself
        // overflow the page. At x = 1000 a glyph 30 wide needs 1032, so it wraps on a 1024 page.
        if (x + g.width + kGlyphSpacing > pageSide) {
            x = kGlyphSpacing;
            y += rowHeight + kGlyphSpacing;
            rowHeight = 0;
        }
        if (y + g.height + kGlyphSpacing > pageSide) {
            ++page;
            x = y = kGlyphSpacing;
            rowHeight = 0;
        }
        g.page = page;
        g.x = x;
        g.y = y;
        x += g.width + kGlyphSpacing;
        rowHeight = std::max(rowHeight, g.height);
        usedHeight = std::max(usedHeight, page > 0 ? pageSide : y + rowHeight + kGlyphSpacing);
    }
    int pages = page + 1;
    int usedWidth = 1;
    for (const GlyphImage& g : images) usedWidth = std::max(usedWidth, g.x + g.width + kGlyphSpacing);
    // The .fnt has one scaleW and scaleH for all pages, so several pages keep the full side; only
    // a single page is cut to what it uses. With no glyphs at all, one 1 x 1 page remains.
    int scaleW = pages > 1 ? pageSide : usedWidth, scaleH = pages > 1 ? pageSide : std::max(usedHeight, 1);
    std::string stem = baseName(style.path);
    std::vector<std::string> pageFiles;
    for (int p = 0; p < pages; ++p) {
        // The page is named without its folder in the .fnt text but with it in result.pages:
        // font/number01.fnt refers to number01.png, or to number01_0.png and so on when there are
        // several.
        pageFiles.push_back(pages == 1 ? stem + ".png" : stem + "_" + std::to_string(p) + ".png");
        result.pages.push_back({folderOf(style.path) + pageFiles.back(), Raster(scaleW, scaleH, false)});
    }
    for (const GlyphImage& g : images) {
        Raster& target = result.pages[size_t(g.page)].second;
        for (int row = 0; row < g.height; ++row)
            std::copy_n(g.pixels.pixel(0, row), size_t(g.width) * 4, target.pixel(g.x, g.y + row));
    }

    char line[512];
    std::string& f = result.fnt;
    std::snprintf(line, sizeof line,
                  "info face=\"WenQuanYi Zen Hei\" size=%d bold=%d italic=0 charset=\"\" unicode=1 stretchH=100 "
                  "smooth=1 aa=1 padding=0,0,0,0 spacing=%d,%d outline=%d\n",
                  style.pixelSize, style.bold > 0 ? 1 : 0, kGlyphSpacing, kGlyphSpacing, pad);
    f += line;
    std::snprintf(line, sizeof line, "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d packed=0\n",
                  lineHeight, base, scaleW, scaleH, pages);
    f += line;
    for (int p = 0; p < pages; ++p) {
        std::snprintf(line, sizeof line, "page id=%d file=\"%s\"\n", p, pageFiles[size_t(p)].c_str());
        f += line;
    }
    std::snprintf(line, sizeof line, "chars count=%zu\n", images.size());
    f += line;
    for (const GlyphImage& g : images) {
        std::snprintf(line, sizeof line,
                      "char id=%u x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=%d chnl=15\n",
                      g.id, g.x, g.y, g.width, g.height, g.xOffset, g.yOffset, g.xAdvance, g.page);
        f += line;
    }
    return result;
}

GlyphSet numberGlyphs() {
    GlyphSet s;
    for (char c : std::string("0123456789/:%+-x. ")) s.insert(uint32_t(c));
    return s;
}

std::vector<FontStyle> gameFontStyles() {
    // The three colours are the top of the fill, its bottom and the outline. Equal top and bottom
    // values, as in the toast font, give a flat fill.
    auto style = [](const char* path, int size, double bold, double outline, uint32_t top, uint32_t bottom,
                    uint32_t edge) {
        FontStyle s;
        s.path = path;
        s.pixelSize = size;
        s.bold = bold;
        s.outline = outline;
        s.top = rgb(top);
        s.bottom = rgb(bottom);
        s.outlineColour = rgb(edge);
        return s;
    };
    return {
        // Gold for counts and the score, white-blue for the best score,
        // orange-red for the store's item counts.
        style("font/number01.fnt", 30, 1.2, 3, 0xFFF27A, 0xF5A000, 0x4A2200),
        style("font/number02.fnt", 26, 1.0, 3, 0xFFFFFF, 0xCFE6FF, 0x16254A),
        style("font/number03.fnt", 34, 1.4, 3, 0xFFD65C, 0xFF4F1A, 0x501000),
        // Text: white (or warm white) with a dark outline, readable on any art.
        style("font/font_01.fnt", 26, 0.6, 2.5, 0xFFFFFF, 0xF0F0F0, 0x2A1A10),
        style("font/font_02.fnt", 22, 0.5, 2, 0xFFFFFF, 0xF2F2F2, 0x2A1A10),
        style("font/font_04.fnt", 30, 0.6, 3, 0xFFF8D8, 0xFFD66A, 0x4A2800),
        style("font/toast.fnt", 24, 0.3, 2, 0xFFFFFF, 0xFFFFFF, 0x101010),
    };
}

void makeFonts(AssetPipeline& pipeline, const GlyphSet& textGlyphs, int threads) {
    std::vector<FontStyle> styles = gameFontStyles();
    std::vector<FontResult> results(styles.size());
    GlyphSet numbers = numberGlyphs();
    std::string file = cjkFontFile();
    // Checked once up front, so a missing font file gives one error instead of one for each style.
    if (!std::filesystem::exists(file)) {
        pipeline.addError("bitmap fonts: the CJK font " + file + " is missing (install fonts-wqy-zenhei)");
        return;
    }
    // Each task writes only its own slot of results, and the pipeline is left alone until the loop
    // below, so files and messages arrive in style order whatever the thread timing.
    parallelFor(styles.size(), threads, [&](size_t i) {
        // The path picks the glyph set: a style with "number" anywhere in its path gets only the
        // digits and signs, and texts drawn with it would lack their letters.
        bool number = styles[i].path.find("number") != std::string::npos;
        results[i] = renderFont(styles[i], number ? numbers : textGlyphs, file);
    });
    for (size_t i = 0; i < styles.size(); ++i) {
        FontResult& r = results[i];
        // A failed font adds neither its .fnt nor its pages, and the remaining fonts still go
        // through.
        if (!r.error.empty()) {
            pipeline.addError("bitmap font " + styles[i].path + ": " + r.error);
            continue;
        }
        for (uint32_t cp : r.unsupported) {
            if (cp == ' ') continue;
            char hex[16];
            std::snprintf(hex, sizeof hex, "U+%04X", cp);
            pipeline.addWarning("bitmap font " + styles[i].path + ": the CJK font has no glyph for " + hex +
                                " \"" + encodeUtf8(cp) + "\"; texts with it will show a gap");
        }
        pipeline.addFile(styles[i].path, std::vector<uint8_t>(r.fnt.begin(), r.fnt.end()));
        // The rasters are moved out of results, so this loop can use each one only once.
        for (auto& [path, raster] : r.pages) pipeline.addPictureRaster(path, std::move(raster));
    }
}

}  // namespace assetgen

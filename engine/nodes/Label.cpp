/*
 * Turns a string into textured quads and draws them. layout does the costly work: it decodes the
 * text, splits it into lines, measures them and stores one node-space quad per visible glyph. It
 * runs at init and again when the text, alignment or wrap width really changes. draw only
 * transforms, culls and colours copies of those quads, so moving or tinting a label needs no new
 * layout.
 */
#include "engine/nodes/Label.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/BitmapFontCache.h"
#include "engine/resources/Utf8.h"

namespace fl {

// The header only declares this type, so code that needs its size, such as the vector's growth or
// destruction, has to live in this file.
struct Label::PlacedGlyph {
    Quad quad;  // node space, colours left to draw time
    int page = 0;
};

namespace {

using CodePoints = std::vector<uint32_t>;

// Every code point in `cps` has a glyph (missing ones were filtered out).
float lineWidth(const BitmapFontData& font, const CodePoints& cps) {
    // `pen` is where the next glyph starts, `right` the furthest inked edge. A single glyph with
    // xOffset 2, width 10 and xAdvance 9 leaves the pen at 9 but its ink at 12, so the line is 12
    // wide.
    float pen = 0, right = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        const BitmapGlyph* g = font.glyph(cps[i]);
        if (i > 0) pen += float(font.kerningAmount(cps[i - 1], cps[i]));
        if (g->width > 0) right = std::max(right, pen + float(g->xOffset + g->width));
        pen += float(g->xAdvance);
    }
    return std::max(pen, right);
}

void trimTrailingSpaces(CodePoints* line) {
    while (!line->empty() && line->back() == ' ') line->pop_back();
}

// Leaves the line before `cut` (trailing spaces trimmed) in `out` and keeps `line` from `resume` on;
// false when nothing but spaces would be left behind.
bool breakAt(CodePoints* line, size_t cut, size_t resume, std::vector<CodePoints>* out) {
    CodePoints head(line->begin(), line->begin() + std::ptrdiff_t(cut));
    trimTrailingSpaces(&head);
    // On this path `line` is untouched, so the caller can try another cut or let the line grow.
    if (head.empty()) return false;
    out->push_back(std::move(head));
    line->erase(line->begin(), line->begin() + std::ptrdiff_t(resume));
    return true;
}

// Splits one paragraph (no '\n') into lines no wider than `maxWidth` where it can.
void wrapParagraph(const BitmapFontData& font, const CodePoints& para, float maxWidth,
                   std::vector<CodePoints>* out) {
    CodePoints line;
    for (uint32_t cp : para) {
        line.push_back(cp);
        // A space never forces a break, even past the limit; the next other glyph does, and the
        // trailing spaces are trimmed then.
        if (maxWidth <= 0 || cp == ' ' || lineWidth(font, line) <= maxWidth) continue;
        // `last` is the overflowing glyph and `space` ends up just after the last space before it.
        // In "ab cd" with the d too wide, last is 4 and space is 3: "ab" is put out and "cd"
        // carries on as the current line.
        const size_t last = line.size() - 1;
        size_t space = last;
        while (space > 0 && line[space - 1] != ' ') --space;
        // At the last space, else before the glyph that overflows; a glyph alone on its line stays.
        if (space > 0 && breakAt(&line, space - 1, space, out)) continue;
        breakAt(&line, last, last, out);
    }
    // The remainder is pushed even when empty, so a blank paragraph still takes a line: "a\n"
    // gives two lines.
    out->push_back(std::move(line));
}

}  // namespace

// Defined here, not in the header, because the vector of PlacedGlyph needs the complete type.
Label::Label() = default;
Label::~Label() = default;

Label* Label::createWithBMFont(const std::string& fntPath, const std::string& text, TextAlignment alignment,
                               float maxLineWidth) {
    auto* label = new Label();
    if (!label->initWithBMFont(fntPath, text, alignment, maxLineWidth)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool Label::initWithBMFont(const std::string& fntPath, const std::string& text, TextAlignment alignment,
                           float maxLineWidth) {
    if (!Node::init()) return false;
    BitmapFont* font = BitmapFontCache::getInstance()->getFont(fntPath);
    if (!font) {
        logWarn("label: no font %s", fntPath.c_str());
        return false;
    }
    _font = font;
    // layout and draw index this by a glyph's page number, so it needs a slot for each page before
    // the first layout.
    _pages.resize(font->getData().pages.size());
    _text = text;
    _alignment = alignment;
    _maxLineWidth = std::max(0.0f, maxLineWidth);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    layout();
    return true;
}

const std::string& Label::getBMFontFilePath() const {
    return _font->getPath();
}

void Label::setString(const std::string& text) {
    if (text == _text) return;
    _text = text;
    layout();
}

void Label::setAlignment(TextAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    layout();
}

void Label::setMaxLineWidth(float width) {
    // Clamped before the comparison, so that a negative width on a label that does not wrap causes
    // no new layout.
    width = std::max(0.0f, width);
    if (width == _maxLineWidth) return;
    _maxLineWidth = width;
    layout();
}

void Label::layout() {
    const BitmapFontData& font = _font->getData();
    _glyphs.clear();

    std::vector<CodePoints> lines;
    // Empty text gives no lines at all, hence a box of zero height, whereas the splitting below
    // would give one empty line.
    if (!_text.empty()) {
        CodePoints para;
        for (uint32_t cp : decodeUtf8(_text)) {
            if (cp == '\n') {
                wrapParagraph(font, para, _maxLineWidth, &lines);
                para.clear();
            } else if (cp == '\r') {
                continue;
            } else if (font.glyph(cp)) {
                para.push_back(cp);
            } else if (_font->noteMissingGlyph(cp)) {
                logWarn("label: font %s has no glyph for U+%04X; skipped", _font->getPath().c_str(), cp);
            }
        }
        // The text after the last '\n' has no terminator to flush it.
        wrapParagraph(font, para, _maxLineWidth, &lines);
    }

    std::vector<float> widths;
    // When wrapping, the box keeps the given width even if one glyph is wider. Such a line gets a
    // negative start if centred: a box of 20 and a line of 30 start the pen at -5.
    float boxWidth = _maxLineWidth;
    for (const CodePoints& line : lines) {
        widths.push_back(lineWidth(font, line));
        if (_maxLineWidth <= 0) boxWidth = std::max(boxWidth, widths.back());
    }
    const float lineHeight = float(font.lineHeight);
    const float boxHeight = lineHeight * float(lines.size());

    for (size_t li = 0; li < lines.size(); ++li) {
        const CodePoints& line = lines[li];
        float pen = 0;
        if (_alignment == TextAlignment::Center)
            pen = (boxWidth - widths[li]) * 0.5f;
        else if (_alignment == TextAlignment::Right)
            pen = boxWidth - widths[li];
        // Lines run downwards while y points up: with lineHeight 20 and three lines the tops are
        // 60, 40 and 20.
        const float top = boxHeight - lineHeight * float(li);
        for (size_t i = 0; i < line.size(); ++i) {
            const BitmapGlyph* g = font.glyph(line[i]);
            // Kerning, offset and advance must be applied in the same way as in lineWidth, or the
            // alignment would use wrong widths.
            if (i > 0) pen += float(font.kerningAmount(line[i - 1], line[i]));
            const float x0 = pen + float(g->xOffset), y1 = top - float(g->yOffset);
            pen += float(g->xAdvance);
            // The pen has already advanced, so a space or other glyph without pixels keeps its
            // room but makes no quad.
            if (g->width <= 0 || g->height <= 0) continue;
            RefPtr<Texture>& page = _pages[size_t(g->page)];
            if (!page) page = _font->getPageTexture(g->page);
            if (!page) continue;

            const float x1 = x0 + float(g->width), y0 = y1 - float(g->height);
            const float tw = float(page->getPixelsWide()), th = float(page->getPixelsHigh());
            // Texture coordinates are fractions of the page: a glyph at x 64, 32 wide, on a page
            // 256 wide spans 0.25 to 0.375. The v axis runs down the image, so the bottom corners
            // take v1.
            const float u0 = float(g->x) / tw, u1 = float(g->x + g->width) / tw;
            const float v0 = float(g->y) / th, v1 = float(g->y + g->height) / th;
            PlacedGlyph placed;
            placed.page = g->page;
            Vertex* c = placed.quad.corners;  // bottom-left, bottom-right, top-left, top-right
            c[0].position = Vec2(x0, y0);
            c[0].u = u0, c[0].v = v1;
            c[1].position = Vec2(x1, y0);
            c[1].u = u1, c[1].v = v1;
            c[2].position = Vec2(x0, y1);
            c[2].u = u0, c[2].v = v0;
            c[3].position = Vec2(x1, y1);
            c[3].u = u1, c[3].v = v0;
            placed.quad.axisAligned = true;
            _glyphs.push_back(placed);
        }
    }
    // Grouping by page lets the backend draw each page's glyphs in one call.
    std::stable_sort(_glyphs.begin(), _glyphs.end(),
                     [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.page < b.page; });
    _lineCount = int(lines.size());
    setContentSize(Size(boxWidth, boxHeight));
}

void Label::draw(Renderer& renderer, const AffineTransform& toWorld) {
    if (_glyphs.empty()) return;
    const Rect view = renderer.getViewRect();
    const bool aligned = Sprite::isAxisAligned(toWorld);
    for (const PlacedGlyph& placed : _glyphs) {
        // transformQuad writes into the quad it is given; working on a copy keeps the stored
        // glyphs in node space for the next frame.
        Quad quad = placed.quad;
        if (!view.intersectsRect(Sprite::transformQuad(&quad, toWorld))) continue;
        // Not null here: layout stores a glyph only once its page texture is present.
        Texture* texture = _pages[size_t(placed.page)].get();
        BlendFunc blend =
            texture->hasPremultipliedAlpha() ? BlendFunc::premultiplied() : BlendFunc::straight();
        Color4B color = Sprite::vertexColor(getDisplayedColor(), getDisplayedOpacity(), blend);
        for (Vertex& v : quad.corners) v.color = color;
        quad.axisAligned = aligned;
        renderer.drawQuad(texture, blend, quad);
    }
}

}  // namespace fl

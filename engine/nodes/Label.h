#pragma once
// A node that shows text in a bitmap font (.fnt, through the BitmapFontCache).
//
// Layout, in node space with y up: the text box is as wide as its widest line
// (or `maxLineWidth` when wrapping) and lineHeight x lines tall; that box is
// the content size, and the anchor is its centre by default. Line i's top is
// i x lineHeight below the box's top; a glyph's top-left corner lies
// (xoffset, yoffset) from the pen on that line top, x right and y down as the
// font states it; the pen then moves by xadvance, plus the kerning amount
// between a pair. A line's width is the pen after its last glyph, or the right
// edge of a glyph that reaches further. Lines are aligned inside the box.
//
// "\n" starts a line and "\r" is ignored. Code points the font lacks are
// skipped, each logged once per font. With maxLineWidth > 0 a line that would
// grow wider breaks at its last space (the space is dropped), or before the
// glyph that overflows when it has none (CJK text breaks anywhere).
//
// Drawing: one quad per visible glyph through Renderer::drawQuad, grouped by
// page so that a backend batches them; vertex colour = displayed colour x
// displayed opacity, premultiplied for premultiplied pages. Glyphs of a page
// whose image cannot be loaded take their room but are not drawn.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/nodes/Node.h"

namespace fl {

class BitmapFont;
class Texture;

enum class TextAlignment { Left, Center, Right };

class Label : public Node {
public:
    /// Null with a log line when the font cannot be read.
    static Label* createWithBMFont(const std::string& fntPath, const std::string& text,
                                   TextAlignment alignment = TextAlignment::Left, float maxLineWidth = 0);
    bool initWithBMFont(const std::string& fntPath, const std::string& text, TextAlignment alignment,
                        float maxLineWidth);
    Label();
    ~Label() override;

    /// UTF-8; lays the text out again only when it differs.
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    void setAlignment(TextAlignment alignment);
    TextAlignment getAlignment() const { return _alignment; }
    /// 0 = no wrapping; negative widths count as 0.
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    int getLineCount() const { return _lineCount; }
    const std::string& getBMFontFilePath() const;

    void draw(Renderer& renderer, const AffineTransform& toWorld) override;

private:
    struct PlacedGlyph;
    void layout();

    RefPtr<BitmapFont> _font;
    std::string _text;
    TextAlignment _alignment = TextAlignment::Left;
    float _maxLineWidth = 0;
    int _lineCount = 0;
    // Textures by page id, taken on first use (null while unused or failed).
    std::vector<RefPtr<Texture>> _pages;
    std::vector<PlacedGlyph> _glyphs;
};

}  // namespace fl

#pragma once
// Small drawing vocabulary shared by the interface pictures: colours, surfaces,
// outlined shapes, outlined Pango text and the three-state button painter.
// Everything lives in assetgen::ui so that the other drawing modules can keep
// helpers of the same names.

#include <cairo.h>

#include <functional>
#include <string>

namespace assetgen {
class AssetSink;
}

namespace assetgen::ui {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

/// 0xRRGGBB.
Rgb hex(unsigned v);
/// t > 0 mixes toward white, t < 0 toward black (|t| <= 1).
Rgb tint(Rgb c, double t);
Rgb mix(Rgb a, Rgb b, double t);
void setColor(cairo_t* cr, Rgb c, double alpha = 1.0);

/// An ARGB32 surface with its context; both released on destruction.
class Canvas {
public:
    Canvas(int w, int h);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surface_; }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int w_, h_;
    cairo_surface_t* surface_;
    cairo_t* cr_;
};

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double rOuter, double rInner, double rotation = 0);
void circlePath(cairo_t* cr, double cx, double cy, double r);
/// Adds `rays` wedges fanning out from the origin, each `length` long and
/// `halfWidth` wide at its end, the first turned one step from +x.
void rayFanPath(cairo_t* cr, int rays, double length, double halfWidth);
/// Adds an ellipse to the current path as its own closed sub-path.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);

/// Fills the current path, then strokes it with a dark outline (path consumed).
void fillStroke(cairo_t* cr, Rgb fill, Rgb outline, double lineWidth);
/// Fills the current path with a vertical gradient from top to bottom colour and
/// strokes it; y0..y1 is the gradient's span.
void fillGradientStroke(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, Rgb outline,
                        double lineWidth);

/// A rounded slab: darker bottom lip, body, soft top highlight band, outline.
void slab(cairo_t* cr, double x, double y, double w, double h, double r, Rgb base, double outlineWidth = 4);
/// A glossy disc with outline and highlight.
void disc(cairo_t* cr, double cx, double cy, double r, Rgb base, double outlineWidth = 4);

struct TextStyle {
    double size = 32;  // pixel size of the font
    Rgb fill = hex(0xffffff);
    Rgb outline = hex(0x2a1a10);
    double outlineWidth = 5;  // 0 for none
    bool bold = true;
    double maxWidth = 0;  // wrap (CJK anywhere) or shrink when > 0
    bool wrap = false;    // wrap within maxWidth instead of shrinking
    int align = 0;        // -1 left, 0 centre, 1 right (of each line)
    double spacing = 0;   // extra line spacing in pixels
};

/// Draws text centred on (cx, cy) (the block's centre), outline under fill.
/// Returns the drawn block's width.
double text(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& style);
/// Width and height of the text block as `text` would draw it.
void measureText(cairo_t* cr, const std::string& utf8, const TextStyle& style, double* w, double* h);

/// Paints button content into a w x h area; the painter gets the content size
/// (which leaves room at the bottom for the pressed shift).
using Painter = std::function<void(cairo_t* cr, double w, double h)>;

/// The three looks of one button, same frame size: normal (content over a dark
/// drop edge), pressed (content shifted down 3 px and darkened) and disabled
/// (content in grey, then `disabledOverlay` in colour, e.g. a lock). An empty
/// name skips that look.
void addButton(AssetSink& sink, const std::string& atlas, const std::string& normal,
               const std::string& pressed, const std::string& disabled, int w, int h, const Painter& paint,
               const Painter& disabledOverlay = Painter());

/// A single frame drawn by `paint` on a w x h canvas.
void addFrame(AssetSink& sink, const std::string& atlas, const std::string& name, int w, int h,
              const Painter& paint);
void addPicture(AssetSink& sink, const std::string& path, int w, int h, const Painter& paint);

/// Deterministic pseudo-random numbers for scattering details.
class Rng {
public:
    explicit Rng(unsigned seed) : s_(seed * 2654435761u + 1u) {}
    double next();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    unsigned s_;
};

}  // namespace assetgen::ui

#pragma once
// Shared drawing helpers of the asset generator, so that every picture has
// one look: flat shapes, a dark outline in the shape's own hue, a lighter
// highlight band near the top and a soft darker bottom. All sizes are pixels
// (one pixel per point); y grows downward, as in Cairo.

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

typedef struct _PangoLayout PangoLayout;

namespace assetgen {

/// A Pango layout on `cr` in the game's CJK font at `pixelSize`, with hinting
/// off and grey antialiasing, so glyph shapes scale smoothly and metrics do
/// not depend on the machine's font defaults. Release with g_object_unref.
PangoLayout* newFixedLayout(cairo_t* cr, double pixelSize, bool bold);

/// A colour with channels 0..1 (straight, not premultiplied).
struct Rgb {
    double r = 0, g = 0, b = 0;
};

/// From 0xRRGGBB.
Rgb rgb(uint32_t hex);
/// Towards white (amount 0..1).
Rgb lighter(Rgb c, double amount);
/// Towards black (amount 0..1).
Rgb darker(Rgb c, double amount);
/// Near-black of the colour's hue: the outline colour of a shape filled with `c`.
Rgb outlineOf(Rgb c);
/// Straight mix: t = 0 gives a, t = 1 gives b.
Rgb mix(Rgb a, Rgb b, double t);

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
    void operator()(cairo_t* c) const { cairo_destroy(c); }
};
/// Owning handles; hand `.get()` to AssetSink, which copies the pixels.
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using Context = std::unique_ptr<cairo_t, ContextDeleter>;

/// A transparent ARGB32 surface of w x h pixels (both at least 1).
Surface makeSurface(int w, int h);
/// A context on `s` with antialiasing and round line joins set.
Context makeContext(cairo_surface_t* s);

/// How a filled shape is finished.
struct Style {
    /// Outline width in pixels; 0 draws none.
    double outline = 3;
    /// Lighter band over the top part of the shape.
    bool highlight = true;
    /// Darker gradient over the bottom part of the shape.
    bool shade = true;
    /// Outline colour; when unset, outlineOf(fill).
    bool customOutline = false;
    Rgb outlineColour;
};

inline Style flat(double outline = 3) {
    Style s;
    s.outline = outline;
    s.highlight = false;
    s.shade = false;
    return s;
}

void setColour(cairo_t* cr, Rgb c, double alpha = 1);

/// Path helpers: they replace the current path and draw nothing.
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius);
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
struct Point {
    double x = 0, y = 0;
};
void polygonPath(cairo_t* cr, const std::vector<Point>& points);
/// A star of `points` tips centred at (cx, cy), first tip straight up.
void starPath(cairo_t* cr, double cx, double cy, double outerRadius, double innerRadius, int points);

/// Fills the current path with `fill`, then the style's highlight, shade and
/// outline (the outline is drawn centred on the path, so keep it inside the
/// surface by half its width). Clears the path.
void paintShape(cairo_t* cr, Rgb fill, const Style& style = {});

void drawRoundedBox(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb fill,
                    const Style& style = {});
void drawCircle(cairo_t* cr, double cx, double cy, double r, Rgb fill, const Style& style = {});
void drawEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb fill, const Style& style = {});
void drawPolygon(cairo_t* cr, const std::vector<Point>& points, Rgb fill, const Style& style = {});
/// A soft dark ellipse (alpha 0.25 by default) to stand things on.
void drawGroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.25);
/// A stroke of width `width` with round caps, no fill.
void drawLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb colour,
              double alpha = 1);

/// Text through Pango in the project's CJK font ("WenQuanYi Zen Hei").
struct TextStyle {
    double size = 24;  // pixel height of the em box
    bool bold = true;
    Rgb fill = {1, 1, 1};
    /// Outline around the glyphs (drawn under the fill); 0 draws none.
    double outline = 3;
    Rgb outlineColour = {0.12, 0.08, 0.06};
    /// Two-colour vertical gradient fill: `fill` at the top, `fillBottom` at the bottom.
    bool gradient = false;
    Rgb fillBottom = {1, 1, 1};
};

enum class Align { Left, Centre, Right };

struct TextSize {
    double width = 0, height = 0;
};

/// Ink-free logical size of one line (or several, split at '\n') of text.
TextSize measureText(const std::string& utf8, const TextStyle& style);
/// Draws text with its logical box's horizontal anchor at x (by `align`) and
/// its vertical centre at y.
void drawText(cairo_t* cr, const std::string& utf8, double x, double y, const TextStyle& style,
              Align align = Align::Centre);
/// Scales the style's size down until the text fits `maxWidth`; returns the style used.
TextStyle fitText(const std::string& utf8, TextStyle style, double maxWidth);

}  // namespace assetgen

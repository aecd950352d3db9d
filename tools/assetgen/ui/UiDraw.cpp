/*
 * Turns drawing requests into cairo paths, painted shapes, outlined Pango text and finished frames
 * handed to an AssetSink. The path helpers only extend the context's current path; the fill
 * helpers then paint that path and clear it, so a path must be built anew for each use. Frames are
 * painted on a short-lived Canvas that is flushed before its surface goes on. A button's looks all
 * derive from one painted content surface, so its painter runs once however many looks are named.
 */
#include "UiDraw.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "../AssetSink.h"
#include "tools/assetgen/Draw.h"

namespace assetgen::ui {

namespace {

constexpr double kPi = 3.14159265358979323846;

// One layout per call keeps the code simple; text counts are small.
PangoLayout* makeLayout(cairo_t* cr, const std::string& utf8, const TextStyle& st, double size) {
    // The caller owns the returned layout and must release it with g_object_unref.
    PangoLayout* layout = newFixedLayout(cr, size, st.bold);

    pango_layout_set_alignment(layout, st.align < 0   ? PANGO_ALIGN_LEFT
                                       : st.align > 0 ? PANGO_ALIGN_RIGHT
                                                      : PANGO_ALIGN_CENTER);
    if (st.spacing != 0) pango_layout_set_spacing(layout, static_cast<int>(st.spacing * PANGO_SCALE));
    // Without a set width, Pango aligns lines against the longest one; with it, against the full
    // box.
    if (st.wrap && st.maxWidth > 0) {
        pango_layout_set_width(layout, static_cast<int>(st.maxWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    return layout;
}

// Ink-independent logical extents, in pixels.
void layoutSize(PangoLayout* layout, double* w, double* h) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    *w = static_cast<double>(logical.width) / PANGO_SCALE;
    *h = static_cast<double>(logical.height) / PANGO_SCALE;
}

// The layout after shrinking to maxWidth when wrapping is off.
PangoLayout* fittedLayout(cairo_t* cr, const std::string& utf8, const TextStyle& st) {
    PangoLayout* layout = makeLayout(cr, utf8, st, st.size);
    // Text width grows about in step with font size, so one rescale is enough: size 34 measuring
    // 400 px against a limit of 340 gives 28.9, floored to 28. Flooring leaves a little slack for
    // rounding in glyph widths.
    if (st.maxWidth > 0 && !st.wrap) {
        double w, h;
        layoutSize(layout, &w, &h);
        if (w > st.maxWidth) {
            g_object_unref(layout);
            layout = makeLayout(cr, utf8, st, std::floor(st.size * st.maxWidth / w));
        }
    }
    return layout;
}

}  // namespace

Rgb hex(unsigned v) {
    // 0xff8000 gives r = 255/255 = 1, g = 128/255, about 0.5, and b = 0; bits above the low 24 are
    // ignored.
    return Rgb{((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0};
}

Rgb mix(Rgb a, Rgb b, double t) {
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb tint(Rgb c, double t) {
    // A t of -0.72 keeps 28% of each channel, which is how slab and disc get their outline colour.
    return t >= 0 ? mix(c, Rgb{1, 1, 1}, t) : mix(c, Rgb{0, 0, 0}, -t);
}

void setColor(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

// Sizes below 1 become 1. The initialisers run in the order the members are declared, so surface_
// must stay declared before cr_, which is created from it.
Canvas::Canvas(int w, int h)
    : w_(std::max(1, w)),
      h_(std::max(1, h)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w_, h_)),
      cr_(cairo_create(surface_)) {
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
}

void roundRectPath(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Capping the radius at half the shorter side keeps the corner arcs from overlapping: 200 x 50
    // with r = 40 uses 25, a capsule.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // A new sub-path stops the first arc from being joined by a line to whatever point the path
    // last reached.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 1.5 * kPi);
    cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double ro, double ri, double rotation) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < 10; ++i) {
        // Ten corners, 36 degrees apart, alternate between outer and inner radius, starting with
        // an outer point straight up when rotation is 0.
        double a = -kPi / 2 + rotation + i * kPi / 5;
        double r = (i % 2 == 0) ? ro : ri;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void circlePath(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    // Restoring the matrix leaves the path as built, so a later stroke has an even width instead
    // of one stretched by rx and ry. Neither radius may be 0, since cairo rejects a scale that
    // cannot be inverted.
    cairo_restore(cr);
}

void rayFanPath(cairo_t* cr, int rays, double length, double halfWidth) {
    cairo_save(cr);
    for (int i = 0; i < rays; ++i) {
        // The turn comes before the wedge, so with 12 rays the first points at 30 degrees and the
        // last at 360, along +x. Callers move the origin to the fan's centre first.
        cairo_rotate(cr, 2 * kPi / rays);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, length, -halfWidth);
        cairo_line_to(cr, length, halfWidth);
        cairo_close_path(cr);
    }
    cairo_restore(cr);
}

void fillStroke(cairo_t* cr, Rgb fill, Rgb outline, double lw) {
    setColor(cr, fill);
    if (lw > 0) {
        // The plain fill would clear the path, so it is preserved for the stroke. The stroke is
        // centred on the edge and covers half its width of the fill.
        cairo_fill_preserve(cr);
        setColor(cr, outline);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void fillGradientStroke(cairo_t* cr, Rgb top, Rgb bottom, double y0, double y1, Rgb outline, double lw) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgb(p, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(p, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(cr, p);
    // The context holds its own reference to the pattern, so dropping ours here is correct even
    // though the fill comes later.
    cairo_pattern_destroy(p);
    if (lw > 0) {
        cairo_fill_preserve(cr);
        setColor(cr, outline);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

void slab(cairo_t* cr, double x, double y, double w, double h, double r, Rgb base, double ow) {
    Rgb outline = tint(base, -0.72);
    // Insetting by half the outline width keeps the stroke's outer edge within x..x+w and y..y+h.
    double in = ow / 2;
    // Darker lip along the bottom gives the slab its thickness.
    roundRectPath(cr, x + in, y + in, w - ow, h - ow, r);
    setColor(cr, tint(base, -0.28));
    cairo_fill(cr);
    // The body stops short of the bottom so the darker fill shows as a lip: 9 px for a height of
    // 100, and at least 4 px for low slabs.
    roundRectPath(cr, x + in, y + in, w - ow, h - ow - std::max(4.0, h * 0.09), r);
    fillGradientStroke(cr, tint(base, 0.18), base, y, y + h, base, 0);
    // Soft highlight band in the upper part.
    cairo_save(cr);
    roundRectPath(cr, x + in + ow, y + in + ow * 0.6, w - 3 * ow, (h - 2 * ow) * 0.38, std::max(2.0, r - ow));
    setColor(cr, Rgb{1, 1, 1}, 0.28);
    cairo_fill(cr);
    cairo_restore(cr);
    // The outline comes last so that it covers the edges of lip, body and highlight.
    roundRectPath(cr, x + in, y + in, w - ow, h - ow, r);
    setColor(cr, outline);
    cairo_set_line_width(cr, ow);
    cairo_stroke(cr);
}

void disc(cairo_t* cr, double cx, double cy, double r, Rgb base, double ow) {
    circlePath(cr, cx, cy, r - ow / 2);
    setColor(cr, tint(base, -0.25));
    cairo_fill(cr);
    // The body is 6% smaller and raised by 6%, so its top meets the base circle's top and a
    // crescent of 0.12 r shows below, 6 px for r = 50.
    circlePath(cr, cx, cy - r * 0.06, r * 0.94 - ow / 2);
    fillGradientStroke(cr, tint(base, 0.2), base, cy - r, cy + r, base, 0);
    cairo_save(cr);
    cairo_translate(cr, cx - r * 0.12, cy - r * 0.42);
    cairo_scale(cr, r * 0.62, r * 0.34);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setColor(cr, Rgb{1, 1, 1}, 0.32);
    cairo_fill(cr);
    circlePath(cr, cx, cy, r - ow / 2);
    setColor(cr, tint(base, -0.72));
    cairo_set_line_width(cr, ow);
    cairo_stroke(cr);
}

void measureText(cairo_t* cr, const std::string& utf8, const TextStyle& st, double* w, double* h) {
    // Uses the same fitting as text(), so any shrinking is included; the outline is not part of
    // the size.
    PangoLayout* layout = fittedLayout(cr, utf8, st);
    layoutSize(layout, w, h);
    g_object_unref(layout);
}

double text(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& st) {
    PangoLayout* layout = fittedLayout(cr, utf8, st);
    double w, h;
    layoutSize(layout, &w, &h);
    // A wrapped layout aligns its lines inside its set width.
    double boxW = (st.wrap && st.maxWidth > 0) ? st.maxWidth : w;
    // For a wrapped block, a 430 px box centred on 395 starts at x = 180 however short its lines
    // are.
    double x = cx - boxW / 2, y = cy - h / 2;
    cairo_save(cr);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (st.outlineWidth > 0) {
        // Drop under the outline reads as depth on busy backgrounds.
        cairo_move_to(cr, x, y + st.outlineWidth * 0.6);
        pango_cairo_layout_path(cr, layout);
        setColor(cr, st.outline, 0.55);
        // Half of the stroke falls inside the glyphs, where the fill drawn last hides it, so a
        // width of 5 needs a stroke of 10 to show 5 px.
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_stroke(cr);
        cairo_move_to(cr, x, y);
        pango_cairo_layout_path(cr, layout);
        setColor(cr, st.outline);
        cairo_set_line_width(cr, st.outlineWidth * 2);
        cairo_stroke(cr);
    }
    // Stroking cleared the path and its current point, so the layout's top left corner has to be
    // set again.
    cairo_move_to(cr, x, y);
    setColor(cr, st.fill);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
    return w;
}

namespace {

// Greys a premultiplied ARGB32 surface in place, keeping alpha.
void greyOut(cairo_surface_t* s) {
    // Cairo must finish pending drawing before the pixels are touched directly, and be told of the
    // change afterwards by mark_dirty.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            if (a == 0) continue;
            double r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            double l = 0.3 * r + 0.59 * g + 0.11 * b;
            // Flatten contrast toward a mid grey so it reads as inactive.
            double v = l * 0.55 + a * 0.33;
            // Opaque black becomes 84 and opaque white 224, so the full range narrows to that
            // band. The alpha term scales the lift for translucent pixels, and the cap keeps
            // colour within alpha, as premultiplied pixels require.
            auto c = static_cast<uint32_t>(std::min<double>(a, std::lround(v)));
            row[x] = (a << 24) | (c << 16) | (c << 8) | c;
        }
    }
    cairo_surface_mark_dirty(s);
}

void paintShadow(cairo_t* cr, cairo_surface_t* content, double dy) {
    cairo_set_source_rgba(cr, 0.05, 0.03, 0.08, 0.45);
    // The content's alpha serves as the stencil, so the shadow follows its shape whatever its
    // colours.
    cairo_mask_surface(cr, content, 0, dy);
}

}  // namespace

void addButton(AssetSink& sink, const std::string& atlas, const std::string& normal,
               const std::string& pressed, const std::string& disabled, int w, int h, const Painter& paint,
               const Painter& disabledOverlay) {
    // Content is kDrop shorter than the frame, so the shadow, lowered by 4, ends at the frame's
    // bottom. Pressed content moves down 3 and leaves 1 px of shadow; kShift must not exceed kDrop
    // or its foot would be cut off.
    constexpr int kDrop = 4, kShift = 3;
    Canvas content(w, h - kDrop);
    paint(content.cr(), w, h - kDrop);
    cairo_surface_flush(content.surface());
    if (!normal.empty()) {
        Canvas c(w, h);
        paintShadow(c.cr(), content.surface(), kDrop);
        cairo_set_source_surface(c.cr(), content.surface(), 0, 0);
        cairo_paint(c.cr());
        sink.addFrame(atlas, normal, c.surface());
    }
    if (!pressed.empty()) {
        Canvas c(w, h);
        paintShadow(c.cr(), content.surface(), kDrop);
        cairo_set_source_surface(c.cr(), content.surface(), 0, kShift);
        cairo_paint(c.cr());
        cairo_set_source_rgba(c.cr(), 0.05, 0.02, 0.1, 0.25);
        // Masking with the shifted content darkens only its own pixels, leaving the surroundings
        // clear.
        cairo_mask_surface(c.cr(), content.surface(), 0, kShift);
        sink.addFrame(atlas, pressed, c.surface());
    }
    if (!disabled.empty()) {
        // Greying works in place, so it gets a copy. The overlay is painted after it to keep its
        // colours, and before the shadow is taken so that it casts one too.
        Canvas grey(w, h - kDrop);
        cairo_set_source_surface(grey.cr(), content.surface(), 0, 0);
        cairo_paint(grey.cr());
        greyOut(grey.surface());
        if (disabledOverlay) disabledOverlay(grey.cr(), w, h - kDrop);
        cairo_surface_flush(grey.surface());
        Canvas c(w, h);
        paintShadow(c.cr(), grey.surface(), kDrop);
        cairo_set_source_surface(c.cr(), grey.surface(), 0, 0);
        cairo_paint(c.cr());
        sink.addFrame(atlas, disabled, c.surface());
    }
}

void addFrame(AssetSink& sink, const std::string& atlas, const std::string& name, int w, int h,
              const Painter& paint) {
    Canvas c(w, h);
    // Unlike a button's painter, this one gets the full frame height, with no strip kept for a
    // shadow.
    paint(c.cr(), w, h);
    cairo_surface_flush(c.surface());
    sink.addFrame(atlas, name, c.surface());
}

void addPicture(AssetSink& sink, const std::string& path, int w, int h, const Painter& paint) {
    Canvas c(w, h);
    paint(c.cr(), w, h);
    cairo_surface_flush(c.surface());
    sink.addPicture(path, c.surface());
}

double Rng::next() {
    // A xorshift step: the same seed repeats the same sequence. A state of 0 would stay 0 for
    // good; the constructor's added 1 makes seed 0 start from 1.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // Dropping the low 8 bits of a 32-bit state leaves 24, and dividing by 2^24 keeps the result
    // below 1.
    return (s_ >> 8) / 16777216.0;
}

}  // namespace assetgen::ui

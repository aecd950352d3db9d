/*
 * Draws shapes and text on Cairo contexts for the asset generator. Shapes go in two steps: a path
 * helper replaces the current path, then paintShape fills it, adds shade and highlight, strokes
 * the outline and leaves the path empty. Text goes through a Pango layout with fixed font
 * settings, used alike for measuring and drawing, so a measured size matches what is drawn.
 * Colours stay as plain 0..1 channels until they are handed to Cairo.
 */
#include "tools/assetgen/Draw.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace assetgen {

// The CJK font every picture and glyph is drawn in (fonts-wqy-zenhei).
constexpr const char* kFontFamily = "WenQuanYi Zen Hei";

PangoLayout* newFixedLayout(cairo_t* cr, double pixelSize, bool bold) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    cairo_font_options_destroy(options);
    // The layout was created before its context's font options changed, so it has to be told to
    // drop anything worked out with the old ones.
    pango_layout_context_changed(layout);

    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, kFontFamily);
    // An absolute size is in Pango units per pixel and skips the conversion from points, so the
    // screen resolution setting has no effect on it.
    pango_font_description_set_absolute_size(desc, pixelSize * PANGO_SCALE);
    pango_font_description_set_weight(desc, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    return layout;
}

namespace {

double clamp01(double v) {
    return std::min(1.0, std::max(0.0, v));
}

// The caller owns the layout and releases it with g_object_unref. Centring only shifts lines
// against each other when the text has several, as no layout width is set.
PangoLayout* makeLayout(cairo_t* cr, const std::string& utf8, const TextStyle& style) {
    PangoLayout* layout = newFixedLayout(cr, style.size, style.bold);
    pango_layout_set_alignment(layout, PANGO_ALIGN_CENTER);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    return layout;
}

// A context for measuring only; one per thread, never drawn on.
cairo_t* measuringContext() {
    // Built on a thread's first call, surface before context, because the context is created on
    // the surface.
    thread_local Surface surface = makeSurface(1, 1);
    thread_local Context context = makeContext(surface.get());
    return context.get();
}

}  // namespace

Rgb rgb(uint32_t hex) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0};
}

// t is not clamped here; lighter and darker clamp their amount before calling, other callers have
// to keep it within 0..1 themselves.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb lighter(Rgb c, double amount) {
    return mix(c, {1, 1, 1}, clamp01(amount));
}
Rgb darker(Rgb c, double amount) {
    return mix(c, {0, 0, 0}, clamp01(amount));
}

// Keeps the hue but drops to about a fifth of the brightness, with a little
// extra saturation so that pale fills still get a coloured (not grey) edge.
Rgb outlineOf(Rgb c) {
    double maxC = std::max({c.r, c.g, c.b});
    double minC = std::min({c.r, c.g, c.b});
    Rgb out = darker(c, 0.78);
    // A nearly grey colour has no hue worth keeping, so it gets one fixed near-black.
    if (maxC - minC < 0.08) return {0.12, 0.11, 0.13};
    double boost = 1.25;
    double mean = (out.r + out.g + out.b) / 3;
    // Pushes each channel away from the mean. For (1, 0.5, 0) the darkened colour is (0.22, 0.11,
    // 0) with mean 0.11, giving 0.2475, 0.11 and -0.0275; the clamp turns the last into 0.
    return {clamp01(mean + (out.r - mean) * boost), clamp01(mean + (out.g - mean) * boost),
            clamp01(mean + (out.b - mean) * boost)};
}

Surface makeSurface(int w, int h) {
    return Surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, w), std::max(1, h)));
}

Context makeContext(cairo_surface_t* s) {
    Context cr(cairo_create(s));
    cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr.get(), CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_ROUND);
    return cr;
}

void setColour(cairo_t* cr, Rgb c, double alpha) {
    cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double radius) {
    // No more than half the shorter side, or opposite corners would overlap: a 100 x 20 box with
    // radius 15 gets 10 and becomes a capsule. Negative sizes end up with radius 0.
    double r = std::max(0.0, std::min(radius, std::min(w, h) / 2));
    cairo_new_path(cr);
    if (r <= 0) {
        cairo_rectangle(cr, x, y, w, h);
        return;
    }
    // cairo_arc draws a line from the current point to the start of its arc, so the four corners,
    // taken clockwise from the top right, bring the straight edges with them.
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_new_path(cr);
    // Scaling by zero would put the context into an error state, after which Cairo ignores further
    // drawing. The path stays empty instead and paintShape then draws nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    // Undoes the scale before anything is stroked. The path keeps its stretched shape, while the
    // outline keeps an even width all round.
    cairo_restore(cr);
    cairo_close_path(cr);
}

void polygonPath(cairo_t* cr, const std::vector<Point>& points) {
    cairo_new_path(cr);
    for (size_t i = 0; i < points.size(); ++i) {
        if (i == 0) {
            cairo_move_to(cr, points[i].x, points[i].y);
        } else {
            cairo_line_to(cr, points[i].x, points[i].y);
        }
    }
    if (!points.empty()) cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outerRadius, double innerRadius, int points) {
    std::vector<Point> pts;
    int n = std::max(2, points);
    for (int i = 0; i < 2 * n; ++i) {
        // Starts at -90 degrees, which is up because y grows downward. With 5 points there are 10
        // corners, 36 degrees apart, outer and inner in turn.
        double a = -M_PI / 2 + i * M_PI / n;
        double r = i % 2 == 0 ? outerRadius : innerRadius;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    polygonPath(cr, pts);
}

void paintShape(cairo_t* cr, Rgb fill, const Style& style) {
    // The highlight below replaces the current path, and cairo_restore does not bring a path back,
    // so the outline needs this copy. The source colour and line width set in this function stay
    // on the context afterwards.
    cairo_path_t* path = cairo_copy_path(cr);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    double h = y1 - y0;

    setColour(cr, fill);
    cairo_fill_preserve(cr);
    if ((style.highlight || style.shade) && h > 0) {
        cairo_save(cr);
        // Keeps shade and highlight inside the shape. The restore below has to lift the clip
        // before the outline is stroked, or the outer half of the stroke would be cut away.
        cairo_clip_preserve(cr);
        if (style.shade) {
            // The gradient starts at mid-height with alpha 0 and carries that value on upward, so
            // painting the whole clip leaves the upper half unchanged.
            cairo_pattern_t* g = cairo_pattern_create_linear(0, y0 + h * 0.5, 0, y1);
            Rgb dark = darker(fill, 0.35);
            cairo_pattern_add_color_stop_rgba(g, 0, dark.r, dark.g, dark.b, 0);
            cairo_pattern_add_color_stop_rgba(g, 1, dark.r, dark.g, dark.b, 0.75);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            cairo_pattern_destroy(g);
        }
        if (style.highlight) {
            // A band inset from the edges over the top third, fading downward.
            double inset = std::max(2.0, style.outline * 1.2);
            double bandTop = y0 + inset;
            double bandBottom = y0 + h * 0.42;
            // Low shapes have no room for the band. With outline 3 the inset is 3.6: at h = 100
            // the band runs from 3.6 to 42, at h = 8 it would end at 3.36 and is left out.
            if (bandBottom > bandTop) {
                Rgb light = lighter(fill, 0.55);
                cairo_pattern_t* g = cairo_pattern_create_linear(0, bandTop, 0, bandBottom);
                cairo_pattern_add_color_stop_rgba(g, 0, light.r, light.g, light.b, 0.7);
                cairo_pattern_add_color_stop_rgba(g, 1, light.r, light.g, light.b, 0);
                double bw = (x1 - x0) - 2 * inset;
                roundedRectPath(cr, x0 + inset, bandTop, std::max(0.0, bw), bandBottom - bandTop,
                                (bandBottom - bandTop) / 2);
                cairo_set_source(cr, g);
                cairo_fill(cr);
                cairo_pattern_destroy(g);
            }
        }
        cairo_restore(cr);
    }
    cairo_new_path(cr);
    if (style.outline > 0) {
        cairo_append_path(cr, path);
        setColour(cr, style.customOutline ? style.outlineColour : outlineOf(fill));
        cairo_set_line_width(cr, style.outline);
        cairo_stroke(cr);
    }
    cairo_path_destroy(path);
}

void drawRoundedBox(cairo_t* cr, double x, double y, double w, double h, double radius, Rgb fill,
                    const Style& style) {
    roundedRectPath(cr, x, y, w, h, radius);
    paintShape(cr, fill, style);
}

void drawCircle(cairo_t* cr, double cx, double cy, double r, Rgb fill, const Style& style) {
    ellipsePath(cr, cx, cy, r, r);
    paintShape(cr, fill, style);
}

void drawEllipse(cairo_t* cr, double cx, double cy, double rx, double ry, Rgb fill, const Style& style) {
    ellipsePath(cr, cx, cy, rx, ry);
    paintShape(cr, fill, style);
}

void drawPolygon(cairo_t* cr, const std::vector<Point>& points, Rgb fill, const Style& style) {
    polygonPath(cr, points);
    paintShape(cr, fill, style);
}

void drawGroundShadow(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha) {
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    // A unit circle stretched by the scale, so one radial gradient fits any ellipse. With alpha
    // 0.25 it is 0.25 at the centre, 0.2 at 70 percent of the way out and 0 at the rim, which
    // hides the edge.
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0, 0, 0, alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
    cairo_set_source(cr, g);
    cairo_new_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

void drawLine(cairo_t* cr, double x0, double y0, double x1, double y1, double width, Rgb colour,
              double alpha) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, colour, alpha);
    cairo_stroke(cr);
    cairo_restore(cr);
}

TextSize measureText(const std::string& utf8, const TextStyle& style) {
    PangoLayout* layout = makeLayout(measuringContext(), utf8, style);
    PangoRectangle logical;
    // Extents come in Pango units, PANGO_SCALE to a pixel. The logical box depends on the font's
    // line height and advances rather than on the ink of the letters.
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    double pad = style.outline;  // the outline reaches this far past the glyphs
    return {logical.width / double(PANGO_SCALE) + 2 * pad, logical.height / double(PANGO_SCALE) + 2 * pad};
}

void drawText(cairo_t* cr, const std::string& utf8, double x, double y, const TextStyle& style, Align align) {
    PangoLayout* layout = makeLayout(cr, utf8, style);
    switch (align) {
        case Align::Left:
            pango_layout_set_alignment(layout, PANGO_ALIGN_LEFT);
            break;
        case Align::Right:
            pango_layout_set_alignment(layout, PANGO_ALIGN_RIGHT);
            break;
        case Align::Centre:
            break;
    }
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    double w = logical.width / double(PANGO_SCALE);
    double h = logical.height / double(PANGO_SCALE);
    // Left and right anchors leave room for the outline, so its edge meets x. With x = 100, w = 40
    // and outline 3, the text box spans 103 to 143 for Left, 57 to 97 for Right and 80 to 120 for
    // Centre.
    double left = align == Align::Left    ? x + style.outline
                  : align == Align::Right ? x - w - style.outline
                                          : x - w / 2;
    double top = y - h / 2;

    cairo_save(cr);
    cairo_new_path(cr);
    // The logical box need not start at the layout's origin, so its offset is taken off to put the
    // box itself at (left, top).
    cairo_move_to(cr, left - logical.x / double(PANGO_SCALE), top - logical.y / double(PANGO_SCALE));
    pango_cairo_layout_path(cr, layout);
    if (style.outline > 0) {
        setColour(cr, style.outlineColour);
        // A stroke is centred on the glyph edge and the fill covers its inner half, so double
        // width leaves the full outline showing outside.
        cairo_set_line_width(cr, style.outline * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    if (style.gradient) {
        cairo_pattern_t* g = cairo_pattern_create_linear(0, top, 0, top + h);
        // Above 20 percent and below 85 percent of the box height the colour is solid; the blend
        // happens between them.
        cairo_pattern_add_color_stop_rgb(g, 0.2, style.fill.r, style.fill.g, style.fill.b);
        cairo_pattern_add_color_stop_rgb(g, 0.85, style.fillBottom.r, style.fillBottom.g, style.fillBottom.b);
        cairo_set_source(cr, g);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    } else {
        setColour(cr, style.fill);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    g_object_unref(layout);
}

TextStyle fitText(const std::string& utf8, TextStyle style, double maxWidth) {
    // Each pass takes off 8 percent, from 24 to 22.08 to about 20.3, and shrinks the outline in
    // step. It stops once the size is 6 or less, about 5.8 when starting from 24, and text still
    // too wide then is returned at that size. A style that starts at 6 or below comes back
    // unchanged.
    for (int i = 0; i < 40 && style.size > 6; ++i) {
        if (measureText(utf8, style).width <= maxWidth) break;
        style.size *= 0.92;
        style.outline *= 0.92;
    }
    return style;
}

}  // namespace assetgen

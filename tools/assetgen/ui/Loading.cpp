// The pictures of the loading screen that every screen shows while its atlases load.
#include <cmath>

#include "../AssetSink.h"
#include "UiParts.h"

namespace assetgen::ui {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// Fills everything from a wavy crest down past the bottom edge. The shape runs 10 px beyond the
// left, right and bottom sides, so only the crest of its outline shows. Since each band also
// covers the lower part of whatever was painted before it, callers must draw the far bands first.
void hillBand(cairo_t* cr, double w, double h, double y, double amp, double waves, double phase, Rgb top,
              Rgb bottom, double outline) {
    cairo_move_to(cr, -10, h + 10);
    // The 8 px steps need not end exactly at w + 10. For w = 1400 the last sample is x = 1406,
    // still outside the picture, so the slanted closing side stays hidden.
    for (int x = -10; x <= w + 10; x += 8) {
        double t = x / w;
        // The weights 0.6 and 0.4 add up to 1, so the crest never leaves y ± amp: y = 448 with amp
        // 26 stays between 422 and 474. The second sine runs 1.85 times as fast as the first,
        // which keeps the hills from looking evenly repeated.
        double yy = y - amp * (0.6 * std::sin(t * waves * 2 * kPi + phase) +
                               0.4 * std::sin(t * waves * 3.7 * kPi + phase * 1.7));
        cairo_line_to(cr, x, yy);
    }
    cairo_line_to(cr, w + 10, h + 10);
    cairo_close_path(cr);
    fillGradientStroke(cr, top, bottom, y - amp, h, tint(bottom, -0.6), outline);
}

void paintLogo(cairo_t* cr, double w, double h) {
    // Lit bomb behind the first letters gives the name its subject.
    iconBomb(cr, w * 0.11, h * 0.42, h * 0.5);
    TextStyle st;
    st.size = h * 0.42;
    st.outlineWidth = h * 0.035;
    st.maxWidth = w * 0.72;
    double tw, th;
    // The measured height th sizes the clip of the second lettering pass below, so this has to
    // come before it.
    measureText(cr, "FUSELARK", st, &tw, &th);
    double cx = w * 0.6, cy = h * 0.38;
    // Thick dark rim, then a warm gradient face.
    cairo_save(cr);
    st.fill = hex(0xffd23c);
    st.outline = hex(0x3a1606);
    st.outlineWidth = h * 0.05;
    text(cr, "FUSELARK", cx, cy, st);
    cairo_restore(cr);
    cairo_save(cr);
    // The name is painted a second time through a clip that starts at its centre line, turning
    // only the lower half orange. Without an outline this pass leaves the dark rim of the first
    // one visible.
    cairo_rectangle(cr, 0, cy, w, th);
    cairo_clip(cr);
    st.fill = hex(0xff8a1e);
    st.outlineWidth = 0;
    text(cr, "FUSELARK", cx, cy, st);
    // Dropping the clip here is essential, or the ribbon would be cut to the lettering's band.
    cairo_restore(cr);
    // Subtitle ribbon.
    double rw = w * 0.56, rh = h * 0.22, rx = cx - rw / 2, ry = h * 0.68;
    // Both tails go into one path and are filled together. Each reaches 0.2 rh under the front
    // band, which is painted afterwards and hides the joins; the point at 0.6 rh cuts the
    // swallowtail notch.
    cairo_move_to(cr, rx - rh * 0.5, ry + rh * 0.15);
    cairo_line_to(cr, rx + rh * 0.2, ry + rh * 0.15);
    cairo_line_to(cr, rx + rh * 0.2, ry + rh * 1.05);
    cairo_line_to(cr, rx - rh * 0.5, ry + rh * 1.05);
    cairo_line_to(cr, rx - rh * 0.2, ry + rh * 0.6);
    cairo_close_path(cr);
    cairo_move_to(cr, rx + rw + rh * 0.5, ry + rh * 0.15);
    cairo_line_to(cr, rx + rw - rh * 0.2, ry + rh * 0.15);
    cairo_line_to(cr, rx + rw - rh * 0.2, ry + rh * 1.05);
    cairo_line_to(cr, rx + rw + rh * 0.5, ry + rh * 1.05);
    cairo_line_to(cr, rx + rw + rh * 0.2, ry + rh * 0.6);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xb0282a), inkOutline(), 3);
    roundRectPath(cr, rx, ry, rw, rh, rh * 0.2);
    fillGradientStroke(cr, hex(0xff5a4a), hex(0xd8302c), ry, ry + rh, inkOutline(), 3.5);
    TextStyle sub;
    sub.size = rh * 0.66;
    sub.outlineWidth = rh * 0.1;
    sub.outline = hex(0x5a0a10);
    sub.maxWidth = rw * 0.9;
    text(cr, "炸弹小英雄", cx, ry + rh * 0.5, sub);
}

void drawLoading(AssetSink& sink) {
    // Centred and scaled by the window's height: 1400 px cover screens up to
    // 19.5:9 without a border.
    addPicture(sink, "images/bg.png", 1400, 640, [](cairo_t* cr, double w, double h) {
        cairo_rectangle(cr, 0, 0, w, h);
        fillGradientStroke(cr, hex(0x2a4fa8), hex(0x8fd8f0), 0, h * 0.75, hex(0), 0);
        // Glow behind the logo.
        cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h * 0.4, 10, w / 2, h * 0.4, w * 0.5);
        // Both stops share one colour and only the alpha falls, so the glow fades without shifting
        // hue. Past the outer radius cairo repeats the last stop, here fully transparent, so
        // painting the whole surface leaves the corners alone.
        cairo_pattern_add_color_stop_rgba(glow, 0, 1, 0.95, 0.7, 0.75);
        cairo_pattern_add_color_stop_rgba(glow, 1, 1, 0.95, 0.7, 0);
        cairo_set_source(cr, glow);
        cairo_paint(cr);
        // The context holds its own reference to the source, so the one from the create call is
        // released here.
        cairo_pattern_destroy(glow);
        // Sun rays.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.4);
        rayFanPath(cr, 16, w, w * 0.12);
        setColor(cr, hex(0xffffff), 0.08);
        cairo_fill(cr);
        cairo_restore(cr);
        // The three worlds, far to near.
        hillBand(cr, w, h, h * 0.70, 26, 1.3, 0.4, hex(0xb9e6fa), hex(0x6ab8e0), 3);
        hillBand(cr, w, h, h * 0.78, 22, 1.7, 2.0, hex(0xb08ad8), hex(0x6a4a9a), 3);
        hillBand(cr, w, h, h * 0.86, 18, 2.2, 4.1, hex(0x8ad85a), hex(0x3e8a2a), 3);
        // Dark footer keeps the bar and the notice readable.
        cairo_rectangle(cr, 0, h - 130, w, 130);
        cairo_pattern_t* foot = cairo_pattern_create_linear(0, h - 130, 0, h);
        // Starting at alpha 0 avoids a visible seam where the footer begins, at y = 510.
        cairo_pattern_add_color_stop_rgba(foot, 0, 0.05, 0.08, 0.15, 0);
        cairo_pattern_add_color_stop_rgba(foot, 1, 0.05, 0.08, 0.15, 0.55);
        cairo_set_source(cr, foot);
        cairo_fill(cr);
        cairo_pattern_destroy(foot);
        // A few friendly bombs in the sky.
        Rng rng(7);
        for (int i = 0; i < 8; ++i) {
            // Slots are 180 px apart from 70 to 1330 and shift by at most 30, so centres stay
            // between 40 and 1360. All bombs share one generator, so adding or removing a draw
            // changes every later one.
            double x = 70 + i * 180 + rng.range(-30, 30), y = rng.range(40, 140);
            // With w = 1400 this catches exactly the bombs at i = 3 and 4 (610 and 790 before the
            // shift) and moves them close to the top edge.
            if (std::fabs(x - w / 2) < 200) y = rng.range(30, 60);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_rotate(cr, rng.range(-0.5, 0.5));
            // The bomb is composed in a group and blended once at 0.35. Fading its parts one by
            // one would let overlapping shapes show through each other.
            cairo_push_group(cr);
            iconBomb(cr, 0, 0, rng.range(36, 56));
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, 0.35);
            cairo_restore(cr);
        }
    });
    addPicture(sink, "images/logo.png", 640, 260,
               [](cairo_t* cr, double w, double h) { paintLogo(cr, w, h); });
    addPicture(sink, "images/copyright.png", 600, 32, [](cairo_t* cr, double w, double h) {
        TextStyle st;
        st.size = 18;
        st.bold = false;
        st.outlineWidth = 2.5;
        st.fill = hex(0xeef4ff);
        st.outline = hex(0x101830);
        text(cr, "© Fuselark 团队  ·  保留所有权利", w / 2, h / 2, st);
    });
    addPicture(sink, "images/loading_bg.png", 520, 44, [](cairo_t* cr, double w, double h) {
        roundRectPath(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
        fillGradientStroke(cr, hex(0x1c2238), hex(0x3a4260), 0, h, hex(0x0a0c16), 4);
        // This channel, inset by 8 px, is the same shape the fill picture below uses; change both
        // together.
        roundRectPath(cr, 8, 8, w - 16, h - 16, (h - 16) / 2);
        setColor(cr, hex(0x0e1222));
        cairo_fill(cr);
    });
    // Same size as the trough so that the filled part lands inside it.
    addPicture(sink, "images/loading.png", 520, 44, [](cairo_t* cr, double w, double h) {
        roundRectPath(cr, 8, 8, w - 16, h - 16, (h - 16) / 2);
        cairo_save(cr);
        // Preserving the path lets the next call fill the same pill, while the clip trims the
        // stripes and gloss to it.
        cairo_clip_preserve(cr);
        fillGradientStroke(cr, hex(0xffe35a), hex(0xf08a1c), 8, h - 8, hex(0), 0);
        // Stripes are 12 px wide, repeat every 26 px and lean right by h over the full height, a
        // 45 degree slant. Starting at -h puts the top of the first one at x = 0, so the left end
        // is covered too.
        for (double x = -h; x < w + h; x += 26) {
            cairo_move_to(cr, x, h);
            cairo_line_to(cr, x + 12, h);
            cairo_line_to(cr, x + 12 + h, 0);
            cairo_line_to(cr, x + h, 0);
            cairo_close_path(cr);
        }
        setColor(cr, hex(0xffffff), 0.22);
        cairo_fill(cr);
        cairo_rectangle(cr, 0, 10, w, (h - 20) * 0.35);
        setColor(cr, hex(0xffffff), 0.35);
        cairo_fill(cr);
        cairo_restore(cr);
    });
}

}  // namespace assetgen::ui

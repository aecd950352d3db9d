// The front end's backdrop, the title screen's decorations, the play button,
// its explosion and the bottom bar.
#include <cmath>

#include "../AssetSink.h"
#include "UiParts.h"

namespace assetgen::ui {

namespace {
// Paints the pictures with cairo and hands each to an AssetSink. drawWelcome is the one entry
// point: it calls drawBackdrop for the layered scenery, then pairs a file name and pixel size with
// a painter for each remaining picture. A painter gets the cairo context and that size, with y
// growing downward; many mix fractions of the size with fixed offsets, so resizing a frame can
// shift its parts against each other. Later shapes cover earlier ones, which makes the order of
// calls part of the picture. Painters share no state, and random offsets come from generators with
// fixed seeds.
constexpr double kPi = 3.14159265358979323846;

// The eyes sit gap to either side of cx, but pupil and highlight are shifted without k, so both
// eyes look the same way, right and down, instead of mirroring. The spider's eyeR 9 and gap 13 put
// the centres 26 apart and leave about 11 between the whites.
void face(cairo_t* cr, double cx, double cy, double eyeR, double gap, double lw, bool smile = true) {
    for (int k = -1; k <= 1; k += 2) {
        ellipsePath(cr, cx + k * gap, cy, eyeR * 0.85, eyeR);
        fillStroke(cr, hex(0xffffff), inkOutline(), lw);
        circlePath(cr, cx + k * gap + eyeR * 0.15, cy + eyeR * 0.15, eyeR * 0.5);
        setColor(cr, inkOutline());
        cairo_fill(cr);
        circlePath(cr, cx + k * gap + eyeR * 0.32, cy - eyeR * 0.1, eyeR * 0.17);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    }
    if (smile) {
        cairo_new_sub_path(cr);
        // With y downward, the angles from 0.3 to kPi - 0.3 run through the bottom of the circle,
        // which makes the arc a smile. Swapped, they would go the long way round over the top.
        cairo_arc(cr, cx, cy + eyeR * 1.2, gap * 0.6, 0.3, kPi - 0.3);
        setColor(cr, inkOutline());
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
    }
}

// A soft cloud of overlapping puffs; no outline since the sky blend brightens.
void puffs(cairo_t* cr, double cx, double cy, double s, Rng& rng) {
    // Must stay above 1, since the radius below divides by n - 1. With 5 the centres run from
    // -0.84 s to 0.84 s in steps of 0.42 s.
    int n = 5;
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass draws from a fresh copy of the caller's generator, so both get the same
        // offsets and the first pass is the same cloud moved down by 0.08 s, its shadow. Drawing
        // from rng itself would give the two passes different shapes.
        Rng local = rng;
        for (int i = 0; i < n; ++i) {
            double x = cx + (i - (n - 1) / 2.0) * s * 0.42 + local.range(-s * 0.05, s * 0.05);
            // The sine swells the middle: 0.32 s at both ends, 0.46 s beside them, 0.52 s in the
            // centre, plus up to 0.06 s of chance. The widest reach to a side is then 0.84 + 0.05
            // + 0.32 + 0.06 = 1.27 s.
            double r = s * (0.32 + 0.2 * std::sin(i * kPi / (n - 1))) + local.range(0, s * 0.06);
            double y = cy - r * 0.3;
            circlePath(cr, x, y + (pass == 0 ? s * 0.08 : 0), r);
        }
        // All five circles are filled as one path, so the translucent colour stays even where they
        // overlap; filled one at a time, the overlaps would come out denser.
        setColor(cr, pass == 0 ? hex(0x8a96b0) : hex(0xf4f8ff), pass == 0 ? 0.55 : 0.95);
        cairo_fill(cr);
    }
    // The copies left the caller's generator where it was. This moves it on, so that the next
    // group does not repeat these offsets.
    rng.next();
}

// The sky is centred on the design frame and scaled by the window's width, so
// it reaches 70 px above and below the frame: a 4:3 screen shows no border.
constexpr int kSkyMargin = 70;

void paintSky(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    // For h 780 the gradient runs from y 70 to 710, with the middle stop at 70 + 0.55 * 640 = 422.
    // Cairo extends a gradient with its end colours, so the two margins are filled plain.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, kSkyMargin, 0, h - kSkyMargin);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.27, 0.52, 0.92);
    cairo_pattern_add_color_stop_rgb(p, 0.55, 0.55, 0.8, 0.98);
    cairo_pattern_add_color_stop_rgb(p, 1, 1.0, 0.88, 0.68);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to its source, so dropping this one cannot free a
    // pattern still in use; keeping it would leak.
    cairo_pattern_destroy(p);
    // Faint far mountains at the horizon.
    cairo_save(cr);
    // The origin moves down by the margin, so the height passed on is less by the same amount: 70
    // + 710 = 780, the frame's foot.
    cairo_translate(cr, 0, kSkyMargin);
    hillBand(cr, w, h - kSkyMargin, (h - 2 * kSkyMargin) * 0.62, 40, 2.6, 1.2, hex(0xb7c6ee), hex(0xd7d9f0),
             0);
    cairo_restore(cr);
}

// base is the y of the foot, and all heights are measured upward from it in parts of s. The crown
// tops out at 0.7 + 0.34 = 1.04 s, about 94 above the foot for a size of 90. The trunk goes first
// because the leaves cover its upper end.
void tree(cairo_t* cr, double x, double base, double s, Rgb leaf) {
    roundRectPath(cr, x - s * 0.08, base - s * 0.5, s * 0.16, s * 0.5, s * 0.04);
    fillStroke(cr, hex(0x7a4a24), inkOutline(), 3);
    circlePath(cr, x, base - s * 0.7, s * 0.34);
    circlePath(cr, x - s * 0.22, base - s * 0.5, s * 0.24);
    circlePath(cr, x + s * 0.22, base - s * 0.52, s * 0.25);
    fillStroke(cr, leaf, tint(leaf, -0.7), 3);
    circlePath(cr, x - s * 0.08, base - s * 0.82, s * 0.12);
    setColor(cr, hex(0xffffff), 0.25);
    cairo_fill(cr);
}

void tombstone(cairo_t* cr, double x, double base, double s, Rgb stone) {
    cairo_move_to(cr, x - s * 0.3, base);
    cairo_line_to(cr, x - s * 0.3, base - s * 0.6);
    // Going from kPi to 2 * kPi passes over the top, starting exactly where the left side ended.
    // The stone stands 0.9 s tall, about 41 for a size of 46.
    cairo_arc(cr, x, base - s * 0.6, s * 0.3, kPi, 2 * kPi);
    cairo_line_to(cr, x + s * 0.3, base);
    cairo_close_path(cr);
    fillStroke(cr, stone, tint(stone, -0.7), 3);
    // The two bars overlap and are wound the same way, so cairo's default winding rule keeps their
    // crossing filled when both are painted as one path.
    cairo_rectangle(cr, x - s * 0.04, base - s * 0.72, s * 0.08, s * 0.34);
    cairo_rectangle(cr, x - s * 0.14, base - s * 0.62, s * 0.28, s * 0.08);
    setColor(cr, tint(stone, -0.3));
    cairo_fill(cr);
}

void pineTree(cairo_t* cr, double x, double base, double s, Rgb c) {
    for (int i = 0; i < 3; ++i) {
        // Above the base the tiers span 0.95 to 0.45, 0.73 to 0.25 and 0.51 to 0.05 of s, with
        // half-widths 0.2, 0.28 and 0.36. Each starts above the foot of the tier before and is
        // painted over it.
        double top = base - s * (0.95 - i * 0.22), bot = base - s * (0.45 - i * 0.2);
        double hw = s * (0.2 + i * 0.08);
        cairo_move_to(cr, x, top);
        cairo_line_to(cr, x + hw, bot);
        cairo_line_to(cr, x - hw, bot);
        cairo_close_path(cr);
        fillStroke(cr, c, tint(c, -0.7), 3);
    }
    // Snow caps: the third world peeks in at the back.
    cairo_move_to(cr, x, base - s * 0.95);
    // At this height the top tier is only 0.2 * 0.13 / 0.5 = 0.052 s to each side, so the cap's
    // 0.08 s overhangs the branches. It has to follow the tiers to lie on them.
    cairo_line_to(cr, x + s * 0.08, base - s * 0.82);
    cairo_line_to(cr, x - s * 0.08, base - s * 0.82);
    cairo_close_path(cr);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
}

void drawBackdrop(AssetSink& sink) {
    addFrame(sink, kAtlasBg, "bg.png", 960, 640 + 2 * kSkyMargin, paintSky);
    // Far hills: the glacier and the graveyard on the horizon.
    addFrame(sink, kAtlasBg, "bg0.png", 960, 380, [](cairo_t* cr, double w, double h) {
        hillBand(cr, w, h, 120, 55, 1.6, 0.6, hex(0x9fb6e8), hex(0x7e8fd0), 3);
        // The remainders break up an even row: x runs 40, 220, 340, 520 and so on, while the bases
        // cycle through 150, 162 and 174.
        for (int i = 0; i < 7; ++i)
            pineTree(cr, 40 + i * 150 + (i % 2) * 30, 150 + (i % 3) * 12, 90, hex(0x5f7fc0));
    });
    addFrame(sink, kAtlasBg, "bg1.png", 960, 270, [](cairo_t* cr, double w, double h) {
        hillBand(cr, w, h, 95, 35, 1.2, 2.3, hex(0x9d8ad8), hex(0x6a58a8), 3);
        Rng rng(11);
        for (int i = 0; i < 6; ++i) {
            // The last one, a tree, stands at x 915 at most and its leaves reach 0.47 * 90 = 42
            // further, to 957 of 960. A wider step or a seventh item would be cut off.
            double x = 70 + i * 165 + rng.range(-20, 20);
            double base = 110 + std::sin(i * 1.7) * 18 + 40;
            if (i % 2 == 0)
                tombstone(cr, x, base, 46, hex(0xb9b4c8));
            else
                tree(cr, x, base, 90, hex(0x6ac06a));
        }
    });
    // Near hill on the right, in front of the nearest layer of buttons: it
    // stays low (its crest about 70 above its foot, 20 above the design
    // frame's bottom once the backdrop sits 50 lower), so the timer bomb, the
    // stage buttons and the first levels standing there are seen whole.
    addFrame(sink, kAtlasBg, "bg2.png", 700, 100, [](cairo_t* cr, double w, double h) {
        // The path closes 10 below the frame and 10 past its right edge, so the outline along
        // those straight sides falls outside and only the curved crest shows it.
        cairo_move_to(cr, 0, h + 10);
        cairo_curve_to(cr, w * 0.2, h - 60, w * 0.55, h - 80, w + 10, h - 70);
        cairo_line_to(cr, w + 10, h + 10);
        cairo_close_path(cr);
        fillGradientStroke(cr, hex(0x7fd04a), hex(0x3f8a2a), h - 75, h, hex(0x1d4a17), 4);
        // Grass tufts and flowers.
        Rng rng(5);
        for (int i = 0; i < 14; ++i) {
            double x = 120 + i * 42 + rng.range(-8, 8);
            // The slope term follows the hill, which is lower on the left: it sinks a tuft by
            // about 17 at x 120 and by about 1 at the right end.
            double y = h - 35 + (1 - x / w) * 20 + rng.range(0, 25);
            for (int k = -1; k <= 1; ++k) {
                cairo_move_to(cr, x + k * 5, y);
                // The comparison counts as 1 for the middle blade, making it 19 tall against 14.
                // Feet are 5 apart and tips 9, so the tuft spreads.
                cairo_line_to(cr, x + k * 9, y - 14 - (k == 0) * 5);
            }
            setColor(cr, hex(0x2f6e20));
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            // Tufts 0, 3, 6, 9 and 12 get a flower. These are even and odd by turns, so the test
            // below alternates pink and yellow.
            if (i % 3 == 0) {
                circlePath(cr, x + 12, y - 6, 5);
                fillStroke(cr, i % 2 ? hex(0xffe14d) : hex(0xff7ab0), inkOutline(), 2);
            }
        }
    });
    // The game adds the clouds onto everything below them (destination colour,
    // one), so they keep clear of the title (x 252 to 748, below y 40 of this
    // frame) and of the sun (centre x 300, y 60, glow radius 71), which they
    // would bleach. The frame's top is the design frame's, below a 4:3
    // screen's top: every puff stays inside it, or the clouds show a flat top.
    // A puff group of size s reaches 1.27 s to each side, 0.76 s above its y
    // and 0.49 s below.
    addFrame(sink, kAtlasBg, "cloud.png", 960, 230, [](cairo_t* cr, double, double) {
        Rng rng(3);
        // The three arrays are read in step, one index for each group, and must keep the same
        // length as the loop. The first group, size 100 at y 80, reaches up to 80 - 76 = 4, just
        // inside the frame. One generator runs through all the groups, so inserting one changes
        // the offsets of those after it.
        const double xs[] = {60, 125, 885, 815};
        const double ys[] = {80, 46, 88, 46};
        const double ss[] = {100, 50, 110, 56};
        for (int i = 0; i < 4; ++i) puffs(cr, xs[i], ys[i], ss[i], rng);
    });
}

void paintSun(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2;
    cairo_save(cr);
    // With the origin at the centre, one upward ray can be drawn and turned twelve times by 30
    // degrees. The inner save and restore undo each turn; without them the angles would add up.
    cairo_translate(cr, cx, cy);
    for (int i = 0; i < 12; ++i) {
        cairo_save(cr);
        cairo_rotate(cr, i * kPi / 6);
        cairo_move_to(cr, -w * 0.07, -w * 0.3);
        cairo_line_to(cr, 0, -w * 0.48);
        cairo_line_to(cr, w * 0.07, -w * 0.3);
        cairo_close_path(cr);
        fillStroke(cr, i % 2 ? hex(0xffc23a) : hex(0xffe066), hex(0xd9751c), 4);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // For a width of 300 the glow fades from radius 60 to 102. The disc painted last covers it up
    // to 72, where its opacity is still about 0.5, and the rest bridges the gap to the feet of the
    // rays at 90.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, w * 0.2, cx, cy, w * 0.34);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.5, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.5, 0);
    circlePath(cr, cx, cy, w * 0.34);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    disc(cr, cx, cy, w * 0.24, hex(0xffd23c), 5);
}

// --- title decorations -------------------------------------------------------

void trashCan(cairo_t* cr, double w, double h) {
    Rgb metal = hex(0x9fb0bf);
    double x0 = w * 0.16, x1 = w * 0.84, top = h * 0.34, bot = h - 6;
    cairo_move_to(cr, x0, top);
    cairo_line_to(cr, x1, top);
    cairo_line_to(cr, x1 - 10, bot);
    cairo_line_to(cr, x0 + 10, bot);
    cairo_close_path(cr);
    fillGradientStroke(cr, tint(metal, 0.3), tint(metal, -0.2), top, bot, inkOutline(), 4);
    for (int i = 1; i < 4; ++i) {
        double x = x0 + (x1 - x0) * i / 4;
        cairo_move_to(cr, x, top + 14);
        cairo_line_to(cr, x + (i - 2) * 3, bot - 10);
    }
    setColor(cr, tint(metal, -0.35));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // Eyes in the dark gap under the lifted lid.
    cairo_rectangle(cr, x0 + 2, top - 18, x1 - x0 - 4, 20);
    setColor(cr, hex(0x1a1420));
    cairo_fill(cr);
    for (int k = -1; k <= 1; k += 2) {
        ellipsePath(cr, w / 2 + k * 18, top - 8, 9, 7);
        setColor(cr, hex(0xfff04a));
        cairo_fill(cr);
        circlePath(cr, w / 2 + k * 18 + 2, top - 7, 3.5);
        setColor(cr, inkOutline());
        cairo_fill(cr);
    }
    cairo_save(cr);
    // Moving to the lid's middle before turning makes it tilt about that point; turned first, it
    // would swing about the frame's corner. The negative angle lifts the right end by about 11 and
    // lowers the left by as much.
    cairo_translate(cr, w / 2, top - 20);
    cairo_rotate(cr, -0.18);
    roundRectPath(cr, -(x1 - x0) / 2 - 8, -14, x1 - x0 + 16, 16, 6);
    fillStroke(cr, tint(metal, 0.15), inkOutline(), 4);
    roundRectPath(cr, -14, -26, 28, 14, 6);
    fillStroke(cr, tint(metal, -0.1), inkOutline(), 4);
    cairo_restore(cr);
    // A banana peel and a fish bone hanging out give it character.
    cairo_move_to(cr, x1 - 6, top + 6);
    cairo_curve_to(cr, x1 + 14, top + 10, x1 + 16, top + 34, x1 + 6, top + 44);
    cairo_curve_to(cr, x1 + 4, top + 30, x1 - 2, top + 20, x1 - 10, top + 16);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xffe04a), inkOutline(), 3);
}

void mummy(cairo_t* cr, double w, double h) {
    Rgb cloth = hex(0xf1e6c8);
    Rgb ink = inkOutline();
    // Arms out, a friendly wave.
    for (int k = -1; k <= 1; k += 2) {
        cairo_save(cr);
        cairo_translate(cr, w / 2 + k * w * 0.16, h * 0.46);
        // The left arm is turned by nearly half a circle, so it points left and about 29 degrees
        // down, while the right one points about 34 degrees up. Both are drawn before the body,
        // which hides their shoulder ends.
        cairo_rotate(cr, k < 0 ? kPi - 0.5 : -0.6);
        roundRectPath(cr, -6, -13, 72, 26, 12);
        fillStroke(cr, cloth, ink, 4);
        cairo_restore(cr);
    }
    roundRectPath(cr, w * 0.28, h * 0.36, w * 0.44, h * 0.56, 24);
    fillStroke(cr, cloth, ink, 4);
    circlePath(cr, w / 2, h * 0.26, w * 0.24);
    fillStroke(cr, cloth, ink, 4);
    // Bandage lines.
    cairo_save(cr);
    // Body and head are traced again as one clip, so the lines can run over the whole width and
    // still show only on the cloth.
    roundRectPath(cr, w * 0.28, h * 0.36, w * 0.44, h * 0.56, 24);
    circlePath(cr, w / 2, h * 0.26, w * 0.24);
    cairo_clip(cr);
    for (int i = 0; i < 14; ++i) {
        double y = h * 0.06 + i * h * 0.065;
        // Even lines fall by 14 from left to right, odd ones start 8 lower and rise by 2, so the
        // wrapping looks uneven.
        cairo_move_to(cr, 0, y + (i % 2) * 8);
        cairo_line_to(cr, w, y + 14 - (i % 2) * 8);
    }
    setColor(cr, hex(0xc9b88e));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Lifts the clip. The loose end drawn later reaches to 0.98 of the width, beyond the head's
    // edge at 0.74, and would be cut off otherwise.
    cairo_restore(cr);
    // Eye slit with one eye peeking.
    roundRectPath(cr, w * 0.32, h * 0.2, w * 0.36, h * 0.09, 8);
    fillStroke(cr, hex(0x2a1a12), ink, 3);
    circlePath(cr, w * 0.42, h * 0.245, 9);
    fillStroke(cr, hex(0xffffff), ink, 2);
    circlePath(cr, w * 0.43, h * 0.25, 4.5);
    setColor(cr, hex(0x2a8a3a));
    cairo_fill(cr);
    circlePath(cr, w * 0.58, h * 0.245, 6);
    setColor(cr, hex(0xffe14d));
    cairo_fill(cr);
    // Loose end fluttering.
    cairo_move_to(cr, w * 0.7, h * 0.2);
    cairo_curve_to(cr, w * 0.85, h * 0.12, w * 0.9, h * 0.22, w * 0.98, h * 0.16);
    cairo_line_to(cr, w * 0.96, h * 0.24);
    cairo_curve_to(cr, w * 0.88, h * 0.3, w * 0.82, h * 0.22, w * 0.71, h * 0.28);
    cairo_close_path(cr);
    fillStroke(cr, cloth, ink, 3);
}

void pumpkinMan(cairo_t* cr, double w, double h) {
    Rgb ink = inkOutline();
    // Body in a purple coat.
    cairo_move_to(cr, w * 0.3, h * 0.5);
    cairo_line_to(cr, w * 0.7, h * 0.5);
    cairo_line_to(cr, w * 0.8, h - 8);
    cairo_line_to(cr, w * 0.2, h - 8);
    cairo_close_path(cr);
    fillGradientStroke(cr, hex(0x9a5ad0), hex(0x5a2f8a), h * 0.5, h, ink, 4);
    for (int i = 0; i < 3; ++i) {
        circlePath(cr, w / 2, h * 0.6 + i * 26, 5);
        fillStroke(cr, gold(), ink, 2);
    }
    // Pumpkin head.
    double cx = w / 2, cy = h * 0.36, r = w * 0.3;
    // Lobes are painted left to right, each over the edge of the one before. Their centres are
    // 0.45 r apart with half-widths of 0.6 r, so they overlap and the head is 2.1 r wide.
    for (int i = -1; i <= 1; ++i) {
        ellipsePath(cr, cx + i * r * 0.45, cy, r * 0.6, r * 0.85);
        fillStroke(cr, i == 0 ? hex(0xffa02e) : hex(0xf08a1c), ink, 4);
    }
    roundRectPath(cr, cx - 8, cy - r * 1.12, 16, 22, 5);
    fillStroke(cr, hex(0x4f8a2a), ink, 3);
    for (int k = -1; k <= 1; k += 2) {
        cairo_move_to(cr, cx + k * r * 0.5, cy - r * 0.3);
        cairo_line_to(cr, cx + k * r * 0.2, cy + r * 0.05);
        cairo_line_to(cr, cx + k * r * 0.7, cy + r * 0.05);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xfff3a0), ink, 3);
    }
    // Runs along the jagged upper lip from left to right, then returns below in one curve, so the
    // mouth is a single closed shape that can be filled.
    cairo_move_to(cr, cx - r * 0.6, cy + r * 0.3);
    cairo_line_to(cr, cx - r * 0.3, cy + r * 0.42);
    cairo_line_to(cr, cx - r * 0.15, cy + r * 0.3);
    cairo_line_to(cr, cx, cy + r * 0.44);
    cairo_line_to(cr, cx + r * 0.15, cy + r * 0.3);
    cairo_line_to(cr, cx + r * 0.3, cy + r * 0.42);
    cairo_line_to(cr, cx + r * 0.6, cy + r * 0.3);
    cairo_curve_to(cr, cx + r * 0.4, cy + r * 0.7, cx - r * 0.4, cy + r * 0.7, cx - r * 0.6, cy + r * 0.3);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xfff3a0), ink, 3);
    // Top hat.
    roundRectPath(cr, cx - r * 0.8, cy - r * 1.0, r * 1.6, 12, 5);
    fillStroke(cr, hex(0x2a2038), ink, 3);
    roundRectPath(cr, cx - r * 0.5, cy - r * 1.0 - 46, r, 50, 6);
    fillStroke(cr, hex(0x2a2038), ink, 3);
    // Inset by 3 on each side so that the crown's outline stays visible beside the band.
    cairo_rectangle(cr, cx - r * 0.5 + 3, cy - r * 1.0 - 12, r - 6, 8);
    setColor(cr, hex(0xd8442e));
    cairo_fill(cr);
}

void flyingPig(cairo_t* cr, double w, double h) {
    Rgb pink = hex(0xffa8c0), ink = inkOutline();
    for (int k = 0; k < 2; ++k) {
        // Wings flap behind the body.
        cairo_save(cr);
        // Wings and legs come before the body, which hides their inner ends. The second wing is
        // the same shape turned the other way, not a mirror image.
        cairo_translate(cr, w * (0.42 + k * 0.16), h * 0.36);
        cairo_rotate(cr, k ? 0.5 : -0.5);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -30, -50, -10, -70, 16, -60);
        cairo_curve_to(cr, 10, -40, 20, -30, 8, 0);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xffffff), ink, 3);
        cairo_restore(cr);
    }
    for (int i = 0; i < 4; ++i) {
        roundRectPath(cr, w * (0.28 + i * 0.13), h * 0.68, 16, 26, 6);
        fillStroke(cr, tint(pink, -0.15), ink, 3);
    }
    ellipsePath(cr, w * 0.5, h * 0.56, w * 0.34, h * 0.28);
    fillGradientStroke(cr, tint(pink, 0.2), tint(pink, -0.08), h * 0.3, h * 0.84, ink, 4);
    // Head at the right with snout.
    circlePath(cr, w * 0.76, h * 0.46, h * 0.22);
    fillStroke(cr, pink, ink, 4);
    for (int k = 0; k < 2; ++k) {
        cairo_move_to(cr, w * (0.66 + k * 0.14), h * 0.3);
        cairo_line_to(cr, w * (0.68 + k * 0.14) + 6, h * 0.16);
        cairo_line_to(cr, w * (0.72 + k * 0.14), h * 0.32);
        cairo_close_path(cr);
        fillStroke(cr, tint(pink, -0.15), ink, 3);
    }
    ellipsePath(cr, w * 0.86, h * 0.52, 15, 11);
    fillStroke(cr, tint(pink, -0.12), ink, 3);
    circlePath(cr, w * 0.84, h * 0.52, 2.5);
    circlePath(cr, w * 0.88, h * 0.52, 2.5);
    setColor(cr, ink);
    cairo_fill(cr);
    circlePath(cr, w * 0.74, h * 0.4, 5);
    setColor(cr, ink);
    cairo_fill(cr);
    circlePath(cr, w * 0.75, h * 0.39, 1.8);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
    // Curly tail.
    cairo_move_to(cr, w * 0.17, h * 0.5);
    cairo_curve_to(cr, w * 0.05, h * 0.5, w * 0.05, h * 0.36, w * 0.12, h * 0.38);
    cairo_curve_to(cr, w * 0.16, h * 0.4, w * 0.12, h * 0.46, w * 0.08, h * 0.44);
    setColor(cr, ink);
    cairo_set_line_width(cr, 6);
    // Stroking the same path twice, 6 wide in ink and then 3 wide in pink, leaves a cord with a
    // dark edge of 1.5. The preserving call is needed because a plain stroke clears the path.
    cairo_stroke_preserve(cr);
    setColor(cr, pink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void bat(cairo_t* cr, double w, double h) {
    Rgb body = hex(0x5a3a8a), ink = inkOutline();
    for (int k = -1; k <= 1; k += 2) {
        double cx = w / 2;
        // k multiplies only distances from the middle, so one outline yields both wings. The tips
        // stop 4 short of the width passed in.
        cairo_move_to(cr, cx + k * 20, h * 0.4);
        cairo_curve_to(cr, cx + k * 60, h * 0.05, cx + k * 90, h * 0.1, cx + k * (w / 2 - 4), h * 0.2);
        cairo_curve_to(cr, cx + k * 90, h * 0.4, cx + k * 85, h * 0.55, cx + k * 80, h * 0.72);
        cairo_curve_to(cr, cx + k * 70, h * 0.6, cx + k * 60, h * 0.6, cx + k * 52, h * 0.7);
        cairo_curve_to(cr, cx + k * 44, h * 0.58, cx + k * 34, h * 0.58, cx + k * 22, h * 0.68);
        cairo_close_path(cr);
        fillStroke(cr, tint(body, 0.15), ink, 4);
    }
    ellipsePath(cr, w / 2, h * 0.55, 30, 34);
    fillStroke(cr, body, ink, 4);
    for (int k = -1; k <= 1; k += 2) {
        cairo_move_to(cr, w / 2 + k * 8, h * 0.3);
        cairo_line_to(cr, w / 2 + k * 20, h * 0.06);
        cairo_line_to(cr, w / 2 + k * 26, h * 0.34);
        cairo_close_path(cr);
        fillStroke(cr, body, ink, 3);
    }
    face(cr, w / 2, h * 0.5, 8, 11, 2.5, false);
    // An open zigzag: the fill closes it along the top, which gives two fangs, each 6 wide. They
    // take the place of the smile that face() was told to leave out.
    cairo_move_to(cr, w / 2 - 6, h * 0.68);
    cairo_line_to(cr, w / 2 - 3, h * 0.76);
    cairo_line_to(cr, w / 2, h * 0.68);
    cairo_line_to(cr, w / 2 + 3, h * 0.76);
    cairo_line_to(cr, w / 2 + 6, h * 0.68);
    setColor(cr, hex(0xffffff));
    cairo_fill(cr);
}

void spider(cairo_t* cr, double w, double h) {
    Rgb body = hex(0x3a2f4a), ink = inkOutline();
    double cx = w / 2, cy = h * 0.62;
    cairo_move_to(cr, cx, 0);
    // The body circle's top is at cy - 28 and its outline is 4 wide, so a thread ending at cy - 30
    // just meets it.
    cairo_line_to(cr, cx, cy - 30);
    setColor(cr, hex(0xffffff), 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    for (int k = -1; k <= 1; k += 2) {
        for (int i = 0; i < 4; ++i) {
            // The angle only varies how far the knee bends. The two upper legs of a side bend up
            // by about 17 and 21, and the factor -0.4 makes the two lower ones bend down by about
            // 9 and 7. The body is painted afterwards over the roots, which start 20 from the
            // middle.
            double a = -0.7 + i * 0.45;
            cairo_move_to(cr, cx + k * 20, cy + (i - 1.5) * 8);
            cairo_line_to(cr, cx + k * (44 + i * 2),
                          cy + (i - 1.5) * 8 - 22 * std::cos(a) * (i < 2 ? 1 : -0.4));
            cairo_line_to(cr, cx + k * (w / 2 - 8), cy + (i - 1.5) * 22 + 12);
            setColor(cr, ink);
            cairo_set_line_width(cr, 7);
            cairo_stroke_preserve(cr);
            setColor(cr, tint(body, 0.2));
            cairo_set_line_width(cr, 3.5);
            cairo_stroke(cr);
        }
    }
    circlePath(cr, cx, cy + 6, 34);
    fillGradientStroke(cr, tint(body, 0.3), body, cy - 30, cy + 40, ink, 4);
    circlePath(cr, cx - 12, cy - 10, 7);
    setColor(cr, hex(0xffffff), 0.3);
    cairo_fill(cr);
    face(cr, cx, cy, 9, 13, 2.5);
    // A red hourglass badge on the belly.
    cairo_move_to(cr, cx - 8, cy + 22);
    cairo_line_to(cr, cx + 8, cy + 22);
    cairo_line_to(cr, cx - 8, cy + 34);
    cairo_line_to(cr, cx + 8, cy + 34);
    cairo_close_path(cr);
    setColor(cr, hex(0xe8334a));
    cairo_fill(cr);
}

void lantern(cairo_t* cr, double w, double h) {
    Rgb ink = inkOutline();
    double cx = w / 2;
    cairo_move_to(cr, cx, 0);
    cairo_line_to(cr, cx, 22);
    setColor(cr, ink);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The glow fades to nothing at half the width, so the rectangle filled with it shows no edge
    // at the sides.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, h * 0.5, 5, cx, h * 0.5, w * 0.5);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.85, 0.4, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.85, 0.4, 0);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    roundRectPath(cr, cx - 20, 20, 40, 14, 4);
    fillStroke(cr, hex(0x5a3a2a), ink, 3);
    ellipsePath(cr, cx, h * 0.5, w * 0.36, h * 0.3);
    fillGradientStroke(cr, hex(0xff6a4a), hex(0xd8302c), h * 0.2, h * 0.8, ink, 4);
    for (int i = -1; i <= 1; ++i) {
        ellipsePath(cr, cx, h * 0.5, w * 0.36 * (1 - std::abs(i) * 0.0) * (i == 0 ? 0.35 : 0.75), h * 0.3);
        setColor(cr, hex(0x8a1a1a), 0.5);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    ellipsePath(cr, cx, h * 0.47, w * 0.16, h * 0.13);
    setColor(cr, hex(0xffe9a0), 0.8);
    cairo_fill(cr);
    roundRectPath(cr, cx - 20, h * 0.78, 40, 14, 4);
    fillStroke(cr, hex(0x5a3a2a), ink, 3);
    for (int i = -1; i <= 1; ++i) {
        cairo_move_to(cr, cx + i * 8, h * 0.8 + 12);
        cairo_line_to(cr, cx + i * 9, h - 4);
    }
    setColor(cr, hex(0xf7c234));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

// Explosion step k (1..4): flash, fireball, billow, smoke.
void explosion(cairo_t* cr, double w, double h, int k) {
    double cx = w / 2, cy = h / 2;
    Rng rng(40 + k);
    // Indexed by k - 1, so k must be 1 to 4. In a frame 280 wide, s grows from about 56 in the
    // first step to 134 in the last.
    const double scale[] = {0.42, 0.78, 0.95, 1.0};
    double s = scale[k - 1] * w * 0.48;
    if (k <= 3) {
        starPath(cr, cx, cy, s, s * 0.62, k * 0.3);
        cairo_path_t* star = cairo_copy_path(cr);
        cairo_new_path(cr);
        // Jagged outer ring of fire, then hotter cores.
        cairo_new_sub_path(cr);
        for (int i = 0; i < 16; ++i) {
            // Sixteen points 22.5 degrees apart alternate between a long and a short radius, which
            // makes the jagged edge. The k term turns the ring a little from one step to the next.
            double a = i * kPi / 8 + k * 0.2;
            double r = (i % 2 ? s * 0.72 : s) * (0.9 + rng.next() * 0.12);
            if (i == 0)
                cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
            else
                cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        }
        cairo_close_path(cr);
        fillStroke(cr, k == 3 ? hex(0xe8541c) : hex(0xff8a1e), hex(0x7a1a08), 4);
        circlePath(cr, cx, cy, s * 0.62);
        setColor(cr, hex(0xffc23a));
        cairo_fill(cr);
        circlePath(cr, cx, cy, s * (k == 1 ? 0.5 : 0.36));
        setColor(cr, hex(0xfff6c0));
        cairo_fill(cr);
        cairo_path_destroy(star);
    }
    // Step 3 passes both tests, so its smoke lies over a fireball that is still burning; step 4
    // has smoke and sparks alone. At step 3 a puff reaches at most 0.8 + 0.24 * 1.2 = 1.09 s,
    // about 139 of the 140 available.
    if (k >= 3) {
        int n = k == 3 ? 6 : 9;
        for (int i = 0; i < n; ++i) {
            double a = i * 2 * kPi / n + rng.range(-0.2, 0.2);
            double d = s * (k == 3 ? 0.8 : 0.62);
            double r = s * (k == 3 ? 0.24 : 0.3) * rng.range(0.8, 1.2);
            circlePath(cr, cx + d * std::cos(a), cy + d * std::sin(a), r);
            fillStroke(cr, k == 3 ? hex(0x8a7a78) : hex(0xb8b0b4), hex(0x3a3034), 3);
        }
        if (k == 4) {
            for (int i = 0; i < 8; ++i) {
                double a = i * kPi / 4 + 0.3;
                // The sparks sit at 0.95 s, about 128 from the centre, and are 10 in radius, so
                // they end at 138, inside the frame's half-width of 140.
                starPath(cr, cx + s * 0.95 * std::cos(a), cy + s * 0.95 * std::sin(a), 10, 4);
                fillStroke(cr, hex(0xffe14d), hex(0xd8541c), 2);
            }
        }
    }
}

// The play button: a big bomb whose fuse is lit, labelled.
void playButton(cairo_t* cr, double w, double h) {
    // The centre lies below the middle to leave room for the fuse. In the 280 frame it is at y 157
    // with a radius of 106.
    double cx = w / 2, cy = h * 0.56, r = w * 0.38;
    cairo_move_to(cr, cx + r * 0.3, cy - r * 0.9);
    cairo_curve_to(cr, cx + r * 0.5, cy - r * 1.3, cx + r * 0.9, cy - r * 1.05, cx + r * 0.95, cy - r * 1.28);
    setColor(cr, inkOutline());
    cairo_set_line_width(cr, 12);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xd9b07a));
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    starPath(cr, cx + r * 0.97, cy - r * 1.3, 26, 11, 0.2);
    fillStroke(cr, hex(0xffe14d), hex(0xe8541c), 3);
    // The collar reaches 14 into the ball. It is painted after the fuse and before the ball, so it
    // hides the fuse's root while the ball hides its own lower end.
    roundRectPath(cr, cx - 26, cy - r - 16, 52, 30, 8);
    fillStroke(cr, hex(0x8a93a8), inkOutline(), 5);
    disc(cr, cx, cy, r, hex(0xf0442e), 6);
    // Rim ring sells it as a button.
    circlePath(cr, cx, cy, r * 0.8);
    setColor(cr, hex(0xffffff), 0.35);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    buttonLabel(cr, "开始", cx, cy + 4, r * 0.62, r * 1.5);
}

}  // namespace

void drawWelcome(AssetSink& sink) {
    drawBackdrop(sink);
    addPicture(sink, "images/sun-hd.png", 300, 300, paintSun);

    addFrame(sink, kAtlasOpening, "lajitong.png", 160, 190, trashCan);
    addFrame(sink, kAtlasOpening, "munaiyi.png", 220, 270, mummy);
    addFrame(sink, kAtlasOpening, "pinglianren.png", 200, 270, pumpkinMan);
    addFrame(sink, kAtlasOpening, "pig.png", 230, 180, flyingPig);
    // The bat flies in the frame's top part: the title stands in front of the
    // frame's centre, and would hide a bat drawn there.
    addFrame(sink, kAtlasOpening, "bianfu.png", 240, 300,
             [](cairo_t* cr, double w, double) { bat(cr, w, 140); });
    addFrame(sink, kAtlasOpening, "zhizhu.png", 170, 240, spider);
    addFrame(sink, kAtlasOpening, "deng.png", 110, 180, lantern);
    // The lambda below captures k by value, so each painter keeps its own step number whenever it
    // is run.
    for (int k = 1; k <= 4; ++k)
        addFrame(sink, kAtlasOpening, "explode" + std::to_string(k) + ".png", 280, 280,
                 [k](cairo_t* cr, double w, double h) { explosion(cr, w, h, k); });

    addFrame(sink, kAtlasLocaleFront, "title.png", 620, 250, paintLogo);
    addButton(sink, kAtlasLocaleFront, "play_btn_normal.png", "play_btn_press.png", "", 280, 280, playButton);

    addButton(sink, kAtlasLocaleShared, "back_normal.png", "back_press.png", "back_disable.png", 200, 110,
              [](cairo_t* cr, double w, double h) {
                  // An inset of 2 on every side leaves room for the outline. The store button
                  // repeats this layout, icon at x 52 and label centred at 0.63 of the width, so a
                  // change to one should be made to both.
                  slab(cr, 2, 2, w - 4, h - 4, 26, hex(0x4a9ae8), 5);
                  iconBack(cr, 52, h / 2, 58);
                  buttonLabel(cr, "返回", w * 0.63, h / 2, 40, w * 0.5);
              });
    addButton(sink, kAtlasLocaleShared, "store_btn_normal.png", "store_btn_press.png", "", 200, 110,
              [](cairo_t* cr, double w, double h) {
                  slab(cr, 2, 2, w - 4, h - 4, 26, hex(0xf29a2e), 5);
                  iconCart(cr, 52, h / 2, 62);
                  buttonLabel(cr, "商店", w * 0.63, h / 2, 40, w * 0.5);
              });
}

}  // namespace assetgen::ui

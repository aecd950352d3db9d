// Cells that act: holes and dens, spikes, grabbing hands, man-eating plants,
// launchers, worms, fire walls, ghost fire, snowballs and conveyors.

#include "tools/assetgen/art/ArtParts.h"

#include <cmath>

namespace assetgen::art {
namespace {

const Rgb kInk = rgb(0x1e1a22);

// Progress through the animation from 0 up to, but not reaching, 1: frame 3 of 4 gives 0.75.
// Leaving out 1 keeps a looping cycle from showing its first picture twice, and the max guards the
// division when an entry has no frames.
double phaseOf(const CellFrame& f) {
    return double(f.frame) / std::max(1, f.frames);
}

// ---- holes (44) and dens (11) --------------------------------------------

void paintHole(cairo_t* cr, const CellFrame& f) {
    double w = f.w, h = f.h;
    bool stir = f.act == Act::Action;
    double t = phaseOf(f);
    // The seed depends on the file name and frame number alone, so no clock or global state enters
    // the scatter. Each frame gets a seed of its own, so splash drops and dirt lumps take new
    // directions from frame to frame.
    Lcg lcg(seedOf(f.entry->fileName) + uint32_t(f.frame));
    if (f.theme == Theme::Glacier) {
        // Fishing hole in the ice.
        drawEllipse(cr, w / 2, h * 0.58, 34, 24, rgb(0xf4fbff), outlined(rgb(0x4f8fb0), 3, false, true));
        drawEllipse(cr, w / 2, h * 0.6, 24, 15, rgb(0x1f5f8a), outlined(rgb(0x0c2a40), 2.5, false, false));
        // The clip is one unit inside the water's edge, so the spreading ripple cannot paint over
        // the dark rim.
        cairo_save(cr);
        ellipsePath(cr, w / 2, h * 0.6, 23, 14);
        cairo_clip(cr);
        double r = 4 + t * 18;
        cairo_new_path(cr);
        // The flattening scale is active only while the arc is added to the path. Restoring before
        // the stroke keeps the path but returns to even units, so the line stays 2 wide all round
        // instead of thinning at top and bottom.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h * 0.6);
        cairo_scale(cr, 1, 0.6);
        cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
        cairo_restore(cr);
        // The ripple fades as it widens: over four frames the radius goes 4, 8.5, 13, 17.5 while
        // the opacity goes 0.8, 0.6, 0.4, 0.2.
        setColour(cr, rgb(0x9fe0ff), 0.8 * (1 - t));
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        cairo_restore(cr);
        if (stir) {
            // A fin cuts the water and drops splash out.
            double up = std::sin(t * M_PI + 0.3) * 14;
            // The tip stands 8 + up above the waterline. The 0.3 in the sine has the fin already
            // partly raised on the first frame: with four frames up is about 4.1, 12.4, 13.4 and
            // 6.5.
            drawPolygon(cr, {{w / 2 - 8, h * 0.6}, {w / 2 + 2, h * 0.6 - 8 - up}, {w / 2 + 10, h * 0.6}},
                        rgb(0x4aa0e0), shaded(2.5));
            for (int i = 0; i < 5; ++i) {
                // Drops leave within 1.1 radians of straight up (negative y is up in Cairo). All
                // five share one distance per frame, so the splash reads as a ring growing from 10
                // units outward.
                double a = -M_PI / 2 + lcg.range(-1.1, 1.1);
                double d = 10 + t * 22;
                drawCircle(cr, w / 2 + std::cos(a) * d, h * 0.55 + std::sin(a) * d * 0.8, 3, rgb(0xbfeeff),
                           outlined(rgb(0x2f6f9f), 1.5, false, false));
            }
        }
        drawLine(cr, 20, 38, 30, 34, 2, {1, 1, 1}, 0.8);
        // The ice hole ends here; the blinking eyes and flying dirt further down belong to the
        // other themes.
        return;
    }
    Rgb dirt = f.theme == Theme::Graveyard ? rgb(0x6a5648) : rgb(0x9a6a3a);
    if (f.theme == Theme::Graveyard) {
        // An open grave with its cross and the heap beside it.
        drawRoundedBox(cr, 12, 20, w - 24, h - 26, 6, dirt, shaded(3));
        drawRoundedBox(cr, 18, 26, w - 36, h - 40, 4, rgb(0x1c1420), flat(2));
        drawLine(cr, w / 2, 4, w / 2, 22, 4, rgb(0x6e4d3a));
        drawLine(cr, w / 2 - 7, 9, w / 2 + 7, 9, 4, rgb(0x6e4d3a));
        // These two glows are drawn whether or not the grave stirs. They climb and swell with the
        // pulse, the right one sitting 4 units higher.
        double g = pulse(f.frame, f.frames);
        for (int k = 0; k < 2; ++k)
            drawCircle(cr, w / 2 + (k ? 8 : -8), h * 0.6 - g * 6 - k * 4, 5 + g * 3, rgb(0x9cf26a), flat(0));
    } else {
        drawEllipse(cr, w / 2, h * 0.6, 34, 22, dirt, shaded(3));
        drawEllipse(cr, w / 2, h * 0.62, 24, 13, rgb(0x24140a), flat(2));
    }
    // Eyes blink in the dark while resting; dirt flies while stirring.
    if (!stir) {
        // The eyes show in frame 1 and again in frame 2 with the flag set for the blink; frame 0
        // and frames from 3 on leave the hole dark. A one-frame sheet therefore shows no eyes.
        if (f.frame == 1 || f.frame == 2)
            drawEyes(cr, w / 2, h * 0.62, 10, 2.6, 0, 0, f.frame == 2, rgb(0xfff27a), kInk);
        return;
    }
    for (int i = 0; i < 6; ++i) {
        double a = -M_PI / 2 + lcg.range(-1.2, 1.2);
        // Lumps fly out and also drift upward by t * 6, so at t = 0.5 a lump is 21 units from the
        // centre and lifted a further 3.
        double d = 6 + t * 30;
        double x = w / 2 + std::cos(a) * d, y = h * 0.58 + std::sin(a) * d - t * 6;
        drawCircle(cr, x, y, lcg.range(2.5, 4.5), lighter(dirt, 0.1),
                   outlined(darker(dirt, 0.6), 1.5, false, false));
    }
    // The creature rises and sinks back in one half sine, lowest at t = 0 and lifted 10 units at t
    // = 0.5. The clip below cuts it off at a fixed line, which makes it look as if it comes from
    // inside the hole rather than lying on top of it.
    double peek = std::sin(t * M_PI) * 10;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h * 0.64);
    cairo_clip(cr);
    drawEllipse(cr, w / 2, h * 0.66 - peek, 14, 9, rgb(0xe04a3a), outlined(rgb(0x5a1410), 2, true, false));
    drawCircle(cr, w / 2 - 5, h * 0.64 - peek - 3, 2.5, {1, 1, 1}, flat(0));
    cairo_restore(cr);
}

// ---- spikes (40) ---------------------------------------------------------

void paintSpikes(cairo_t* cr, const CellFrame& f) {
    double w = f.w, h = f.h;
    bool ice = f.theme == Theme::Glacier;
    Rgb plate = ice ? rgb(0xbfe3f2) : rgb(0x6a6678);
    drawRoundedBox(cr, 6, 14, w - 12, h - 20, 8, plate, shaded(3));
    static const double heights[4] = {0.45, 1.0, 1.0, 0.7};
    // Integer division spreads the four heights over whatever number of frames the entry has: with
    // 8 frames each height lasts two, with 2 frames entries 0 and 2 are used. The min holds the
    // index inside the table. Outside the Action act rise is 0, which leaves bare sockets and
    // turns on the glint below.
    double rise = f.act == Act::Action ? heights[std::min(3, f.frame * 4 / std::max(1, f.frames))] : 0;
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Rows are painted from back to front. A full spike is 26 high but rows are only 16
            // apart, so nearer spikes must come later to cover the feet of none and the sockets of
            // the row behind correctly.
            double x = 20 + c * 20 + (r % 2) * 4 - 2, y = 28 + r * 16;
            drawEllipse(cr, x, y, 5, 3, darker(plate, 0.65), flat(0));
            if (rise <= 0) continue;
            double sh = 26 * rise;
            Rgb spike = ice ? rgb(0xe8f8ff) : rgb(0xcfd3dc);
            drawPolygon(cr, {{x - 5, y}, {x, y - sh}, {x + 5, y}}, spike,
                        outlined(ice ? rgb(0x2f6f8f) : rgb(0x2a2a36), 2, false, false));
            drawLine(cr, x - 1, y - 2, x - 0.5, y - sh * 0.7, 1.5, {1, 1, 1}, 0.8);
        }
    }
    if (rise <= 0) {
        double t = phaseOf(f);
        // The glint travels diagonally over the plate, from (16, 22) at t = 0 to (40, 37) at t =
        // 0.5.
        drawSparkle(cr, 16 + t * 48, 22 + t * 30, 4, {1, 1, 1}, 0.8);
    }
}

// ---- grabbing hand (38) --------------------------------------------------

void drawHand(cairo_t* cr, double cx, double baseY, double rise, double open) {
    Rgb skin = rgb(0x8fbf6a);
    Style st = outlined(rgb(0x1f3a14), 2.5);
    double top = baseY - rise;
    drawRoundedBox(cr, cx - 9, top + 14, 18, rise - 10, 6, darker(skin, 0.1), st);
    drawRoundedBox(cr, cx - 13, top, 26, 22, 9, skin, st);
    for (int i = 0; i < 4; ++i) {
        // Fingers sit 6.5 apart, the middle two 3 units longer. The angle fans them from -0.35 to
        // 0.34 radians when open is 1 and leaves them parallel at 0, while the length shrinks to
        // 45 percent, so a low value reads as a fist.
        double fx = cx - 10 + i * 6.5;
        double len = 12 + (i == 1 || i == 2 ? 3 : 0);
        double ang = (-0.35 + i * 0.23) * open;
        cairo_save(cr);
        // The origin moves to the knuckle before the rotation, so each finger swings about its
        // root and not about the cell corner. The box reaches 2 units below that point to overlap
        // the palm.
        cairo_translate(cr, fx, top + 4);
        cairo_rotate(cr, ang);
        double l = len * (0.45 + 0.55 * open);
        drawRoundedBox(cr, -2.5, -l, 5, l + 2, 2.5, skin, st);
        cairo_restore(cr);
    }
    cairo_save(cr);
    cairo_translate(cr, cx + 12, top + 12);
    // The thumb works with the same value as the fingers: it leans out by 0.9 radians when open is
    // 0 and straightens to 0.3 when open is 1.
    cairo_rotate(cr, 0.9 - 0.6 * open);
    drawRoundedBox(cr, -2.5, -10, 5, 12, 2.5, skin, st);
    cairo_restore(cr);
}

void paintHandTrap(cairo_t* cr, const CellFrame& f) {
    double w = f.w, h = f.h;
    drawEllipse(cr, w / 2, h - 20, 30, 13, rgb(0x5a4a44), shaded(3));
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * M_PI / 5 + 0.3;
        drawLine(cr, w / 2, h - 20, w / 2 + std::cos(a) * 22, h - 20 + std::sin(a) * 9, 2, rgb(0x1e1414),
                 0.8);
    }
    double rise, open;
    if (f.act == Act::Action) {
        // The two tables run in step: the hand shoots up and spreads in the first two entries,
        // snaps shut at its highest point (46 high, 0.15 open), then sinks while still closed.
        static const double r[4] = {26, 44, 46, 30};
        static const double o[4] = {0.6, 1.0, 0.15, 0.1};
        int k = std::min(3, f.frame * 4 / std::max(1, f.frames));
        rise = r[k];
        open = o[k];
    } else {
        rise = 8 + 2 * pulse(f.frame, f.frames);
        open = 0.5 + 0.4 * swing(f.frame, f.frames);
    }
    // The visible region is everything above the hole's middle plus the lower half of an ellipse,
    // 24 wide to each side and about 10 deep. The arm can thus reach into the opening but is cut
    // along its front edge, as if it came out of the ground.
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w, h - 20);
    // Without a new sub-path Cairo would join the arc to the rectangle's corner with a straight
    // line and add a stray wedge to the clip.
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h - 20);
    cairo_scale(cr, 1, 0.42);
    cairo_arc(cr, 0, 0, 24, 0, M_PI);
    cairo_restore(cr);
    cairo_clip(cr);
    drawHand(cr, w / 2, h - 18, rise, open);
    cairo_restore(cr);
}

// ---- man-eating plant (7), two cells wide --------------------------------

void drawPlantHead(cairo_t* cr, double x, double y, double r, double mouth, Rgb head, Rgb lips) {
    // Facing +x; mouth is the opening angle (0 closed .. 1 wide).
    double a = 0.12 + mouth * 0.75;
    cairo_new_path(cr);
    // The arc takes the long way round and leaves a gap of 2a on the +x side, and the line back to
    // a point just behind the centre makes the hinge of the jaw. A mouth of 1 gives a = 0.87, a
    // gap of about 100 degrees; a mouth of 0 still leaves a thin slit.
    cairo_arc(cr, x, y, r, a, 2 * M_PI - a);
    cairo_line_to(cr, x - r * 0.15, y);
    cairo_close_path(cr);
    paintShape(cr, head, outlined(rgb(0x3a0a14), 3));
    // Inside of the mouth and teeth.
    if (mouth > 0.05) {
        cairo_new_path(cr);
        cairo_move_to(cr, x - r * 0.15, y);
        cairo_line_to(cr, x + std::cos(a) * r * 0.95, y + std::sin(a) * r * 0.95);
        // The negative arc goes through angle 0, across the front of the mouth. A plain cairo_arc
        // would run round the back and fill the whole head.
        cairo_arc_negative(cr, x, y, r * 0.95, a, -a);
        cairo_close_path(cr);
        paintShape(cr, rgb(0x6a0a1a), flat(0));
        for (int i = 0; i < 3; ++i) {
            double t = 0.35 + i * 0.25;
            // Teeth sit at 35, 60 and 85 percent of the way from the hinge to the tip of the jaw.
            // The lower ones mirror the upper ones about y, and both rows point into the mouth.
            double ux = x - r * 0.15 + (std::cos(a) * r - (-r * 0.15)) * t, uy = y - std::sin(a) * r * t;
            double lx = ux, ly = y + std::sin(a) * r * t;
            drawPolygon(cr, {{ux - 3, uy}, {ux + 3, uy}, {ux, uy + 6}}, {1, 1, 1},
                        outlined(kInk, 1, false, false));
            drawPolygon(cr, {{lx - 3, ly}, {lx + 3, ly}, {lx, ly - 6}}, {1, 1, 1},
                        outlined(kInk, 1, false, false));
        }
    }
    // The lips colour goes into five spots on the back of the head, not onto the edge of the
    // mouth.
    for (int i = 0; i < 5; ++i) {
        double ang = M_PI * 0.7 + i * 0.3;
        drawCircle(cr, x + std::cos(ang) * r * 0.6, y + std::sin(ang) * r * 0.6, r * 0.1, lips, flat(0));
    }
    drawEyes(cr, x + r * 0.05, y - r * 0.55, 0, r * 0.2, 1, 0, false);
}

void paintPlant(cairo_t* cr, const CellFrame& f) {
    double w = f.w, h = f.h;
    // Only a first argument of exactly "3" keeps the plant facing right; any other value, or no
    // arguments, mirrors it. The empty test must come first because it protects the index.
    bool facesRight = !f.entry->args.empty() && f.entry->args[0] == "3";
    cairo_save(cr);
    if (!facesRight) {
        // Everything below is laid out for a plant facing right. The flip maps x to w - x, so the
        // root at a quarter of the width lands at three quarters.
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    double t = phaseOf(f);
    double baseX = w * 0.25, baseY = h - 8;
    double hx = baseX + 14, hy = h * 0.42, mouth = 0.3, r = 24;
    Rgb head = rgb(0xd8324a), lips = rgb(0xffe4a0), stem = rgb(0x3f9e3a);
    double wither = 0;
    switch (f.act) {
        case Act::Bite: {
            // The head lunges forward and down, then stays out while the jaws shut. Reach 0.8
            // moves it 56 across and 32 down with the mouth wide open; the last entry has it fully
            // out with the mouth at 0.
            static const double reach[4] = {0.3, 0.8, 1.0, 1.0};
            static const double m[4] = {0.8, 1.0, 0.5, 0.0};
            int k = std::min(3, f.frame * 4 / std::max(1, f.frames));
            hx = baseX + 14 + reach[k] * 70;
            hy = h * 0.42 + reach[k] * 40;
            mouth = m[k];
            break;
        }
        case Act::Close: {
            // The stretched neck draws back as t grows: with four frames the extra reach is 50,
            // 37.5, 25 and 12.5. The absolute value makes the jaws chew twice per swing cycle.
            hx = baseX + 14 + (1 - t) * 50;
            hy = h * 0.42 + (1 - t) * 30;
            mouth = 0.1 + 0.15 * std::fabs(swing(f.frame, f.frames));
            break;
        }
        case Act::Destroy: {
            // Counting from frame + 1 makes the first frame already damaged and the last one fully
            // withered: four frames give 0.25, 0.5, 0.75 and 1. By then the head has shrunk from
            // 24 to 16.8.
            wither = double(f.frame + 1) / std::max(1, f.frames);
            hx = baseX + 14 + wither * 18;
            hy = h * 0.42 + wither * 50;
            // A mouth of 0.05 does not pass the greater-than test in drawPlantHead, so the dying
            // head shows neither teeth nor gullet.
            mouth = 0.05;
            head = mix(head, rgb(0x7a5a3a), wither);
            stem = mix(stem, rgb(0x8a7a3a), wither);
            r = 24 * (1 - 0.3 * wither);
            break;
        }
        default:
            hx += swing(f.frame, f.frames) * 4;
            hy += pulse(f.frame, f.frames) * 3;
            mouth = 0.2 + 0.25 * pulse(f.frame, f.frames);
            break;
    }
    drawGroundShadow(cr, baseX, baseY, 30, 7, 0.3);
    // Stem from the base to the head.
    cairo_new_path(cr);
    cairo_move_to(cr, baseX, baseY);
    cairo_curve_to(cr, baseX - 20, baseY - 50, hx - 40, hy + 30, hx - r * 0.6, hy + 4);
    // One path is stroked twice, dark at 12 and then green at 7, which leaves a 2.5 unit outline
    // on both sides. The first stroke has to preserve the path for the second. The stem ends
    // inside the head's circle, so the head must be painted afterwards to hide the joint.
    cairo_set_line_width(cr, 12);
    setColour(cr, darker(stem, 0.6));
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 7);
    setColour(cr, stem);
    cairo_stroke(cr);
    for (int s = -1; s <= 1; s += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, baseX, baseY - 4);
        cairo_curve_to(cr, baseX + s * 16, baseY - 30, baseX + s * 34, baseY - 20, baseX + s * 38, baseY - 6);
        cairo_curve_to(cr, baseX + s * 26, baseY - 2, baseX + s * 12, baseY, baseX, baseY - 4);
        cairo_close_path(cr);
        paintShape(cr, lighter(stem, 0.1), outlined(darker(stem, 0.65), 2.5));
    }
    drawPlantHead(cr, hx, hy, r, mouth, head, lips);
    // Dust appears only past the half-way point; with four frames that is the last two, since 0.5
    // itself does not count.
    if (wither > 0.5) drawPuff(cr, hx, hy, 20 * wither, rgb(0xbba27a), 0.6, 5);
    cairo_restore(cr);
}

// ---- launchers: pea shooter (55), fire vent (15), snowball thrower (59) --

void drawMuzzle(cairo_t* cr, double cx, double cy, Dir d, double len, double r, Rgb c) {
    Point s = stepOf(d);
    // Aimed at the viewer, the barrel is seen end on, so it is just a ring with a dark bore and
    // len plays no part.
    if (d == Dir::Down) {
        drawEllipse(cr, cx, cy + r * 0.3, r * 1.1, r * 1.0, c, shaded(3));
        drawEllipse(cr, cx, cy + r * 0.35, r * 0.62, r * 0.55, rgb(0x12140e), flat(0));
        return;
    }
    double ex = cx + s.x * len, ey = cy + s.y * len;
    if (d == Dir::Up) {
        drawRoundedBox(cr, cx - r * 0.8, ey, r * 1.6, len, r * 0.5, c, shaded(3));
        drawEllipse(cr, cx, ey + 1, r * 0.9, r * 0.45, darker(c, 0.2),
                    outlined(outlineOf(c), 2.5, false, false));
        drawEllipse(cr, cx, ey + 1, r * 0.55, r * 0.25, rgb(0x12140e), flat(0));
        return;
    }
    // A left-pointing barrel ends at a smaller x than it starts, so the ends are sorted to keep
    // the box width positive. The bore is still drawn at ex, the far end.
    double x0 = std::min(cx, ex), x1 = std::max(cx, ex);
    drawRoundedBox(cr, x0, cy - r * 0.8, x1 - x0, r * 1.6, r * 0.5, c, shaded(3));
    drawEllipse(cr, ex, cy, r * 0.45, r * 0.9, darker(c, 0.2), outlined(outlineOf(c), 2.5, false, false));
    drawEllipse(cr, ex, cy, r * 0.25, r * 0.55, rgb(0x12140e), flat(0));
}

void paintPeaBody(cairo_t* cr, const CellFrame& f, double recoil, double puff) {
    double w = f.w, h = f.h;
    Rgb green = rgb(0x5cc84a);
    Point s = stepOf(f.dir);
    drawGroundShadow(cr, w / 2, h - 6, 26, 6, 0.3);
    for (int k = -1; k <= 1; k += 2)
        drawEllipse(cr, w / 2 + k * 14, h - 12, 14, 6, rgb(0x3f9e3a), outlined(rgb(0x143a10), 2.5));
    drawRoundedBox(cr, w / 2 - 4, h - 36, 8, 28, 4, rgb(0x3f9e3a),
                   outlined(rgb(0x143a10), 2.5, false, false));
    // Recoil pushes the head against the aim, and a negative value moves it forward. Stalk and
    // leaves stay where they are.
    double cx = w / 2 - s.x * recoil, cy = 34 - s.y * recoil;
    double r = 18 * (1 + puff * 0.12);
    bool back = f.dir == Dir::Up;
    // Paint order gives the depth: facing the viewer or sideways, the head covers the root of the
    // barrel; aimed up, the barrel is painted over the head and the eyes are left out. In the
    // sideways case the length r + 8 lets the barrel stick out 8 units past the head.
    if (!back) drawMuzzle(cr, cx, cy, f.dir, r + 8, 8, green);
    drawCircle(cr, cx, cy, r, green, shaded(3));
    if (back) drawMuzzle(cr, cx, cy - r * 0.3, f.dir, r - 2, 8, green);
    // A leaf on top and eyes looking along the aim.
    drawEllipse(cr, cx - 4, cy - r - 2, 8, 4, rgb(0x3f9e3a), outlined(rgb(0x143a10), 2, false, false));
    if (!back) {
        double ex = f.dir == Dir::Down ? 0 : -s.x * 4;
        drawEyes(cr, cx + ex, cy - 5, f.dir == Dir::Down ? 14 : 0, 4.5, s.x, s.y, false);
    }
}

void paintVentBody(cairo_t* cr, const CellFrame& f, double glow) {
    double w = f.w, h = f.h;
    Rgb stone = rgb(0x8a7a6a);
    drawGroundShadow(cr, w / 2, h - 5, 32, 6, 0.3);
    drawRoundedBox(cr, 8, 14, w - 16, h - 20, 10, stone, shaded(3));
    drawRoundedBox(cr, 16, 22, w - 32, h - 38, 8, darker(stone, 0.25), flat(0));
    // The ember colour is used for the furnace and again for the nozzle, so both heat up together
    // as glow goes from 0 to 1.
    Rgb ember = mix(rgb(0x9a2a10), rgb(0xffb030), glow);
    drawCircle(cr, w / 2, 42, 10 + glow * 3, ember, outlined(rgb(0x3a0a04), 2, false, false));
    drawSparkle(cr, w / 2, 42, 6 + glow * 6, rgb(0xfff2a0), 0.5 + 0.5 * glow);
    Point s = stepOf(f.dir);
    Rgb metal = rgb(0x5a5a66);
    if (f.dir == Dir::Down) {
        drawEllipse(cr, w / 2, h - 16, 14, 9, metal, shaded(3));
        drawEllipse(cr, w / 2, h - 16, 8, 5, ember, flat(0));
    } else {
        double nx = w / 2 + s.x * 28, ny = 42 + s.y * 28;
        // One box serves three directions. Across the aim it is 18 thick, hence the shift by 9;
        // along the aim it covers the 28 units from the furnace centre to the nozzle. For Right
        // that is x from w / 2 to w / 2 + 28 and y from 33 to 51; for Left the min starts it at w
        // / 2 - 28.
        drawRoundedBox(cr, std::min(w / 2, nx) - (s.x == 0 ? 9 : 0), std::min(42.0, ny) - (s.y == 0 ? 9 : 0),
                       s.x == 0 ? 18 : std::fabs(nx - w / 2), s.y == 0 ? 18 : std::fabs(ny - 42), 5, metal,
                       shaded(3));
        drawCircle(cr, nx, ny, 7, ember, outlined(rgb(0x1e1e26), 2.5, false, false));
    }
}

void paintSnowmanBody(cairo_t* cr, const CellFrame& f, double arm, double melt) {
    double w = f.w, h = f.h;
    bool left = f.dir == Dir::Left;
    cairo_save(cr);
    // Only Left is mirrored; the other directions share the right-facing drawing.
    if (left) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    drawGroundShadow(cr, w / 2, h - 5, 26, 6, 0.3);
    double sq = 1 - melt * 0.5;
    // Shifting by (h - 6) * (1 - sq) before scaling keeps y = h - 6 in place, so the snowman sinks
    // onto the ground line instead of shrinking towards the top of the cell. The shadow is painted
    // earlier and keeps its shape.
    cairo_translate(cr, 0, (h - 6) * (1 - sq));
    cairo_scale(cr, 1, sq);
    Style snow = outlined(rgb(0x4f8fb0), 3);
    drawCircle(cr, w / 2, h - 24, 20, {1, 1, 1}, snow);
    drawCircle(cr, w / 2, 30, 15, {1, 1, 1}, snow);
    // Bucket hat, coal eyes, carrot nose facing the throw.
    drawPolygon(cr, {{w / 2 - 12, 18}, {w / 2 - 9, 4}, {w / 2 + 9, 4}, {w / 2 + 12, 18}}, rgb(0x3f7fd0),
                shaded(2.5));
    drawCircle(cr, w / 2 + 1, 27, 2.5, kInk, flat(0));
    drawCircle(cr, w / 2 + 9, 27, 2.5, kInk, flat(0));
    drawPolygon(cr, {{w / 2 + 6, 31}, {w / 2 + 22, 34}, {w / 2 + 6, 36}}, rgb(0xff8a2a),
                outlined(rgb(0x6a2a04), 1.5, false, false));
    drawLine(cr, w / 2 - 6, 46, w / 2 + 10, 46, 4, rgb(0xd83a3a));
    for (int b = 0; b < 2; ++b) drawCircle(cr, w / 2, h - 32 + b * 10, 2.2, kInk, flat(0));
    // Stick arm with a snowball.
    double a = -0.4 - arm * 1.6;
    // Short enough that the snowball in the hand stays inside the cell.
    double ax = w / 2 + 12, ay = h - 34;
    // The arm swings about the shoulder, from slightly raised in front at arm = 0 (-0.4 radians)
    // to just past upright at arm = 1 (-2.0 radians).
    double hx = ax + std::cos(a) * 17, hy = ay + std::sin(a) * 17;
    drawLine(cr, ax, ay, hx, hy, 3.5, rgb(0x6a4020));
    // The ball leaves the hand once arm reaches 0.95. In the throw table only the third entry,
    // 1.0, does so; the fourth, 0.5, holds a ball again.
    if (arm < 0.95) drawCircle(cr, hx, hy - 4, 7, rgb(0xf4fbff), outlined(rgb(0x4f8fb0), 2));
    drawLine(cr, w / 2 - 16, h - 34, w / 2 - 30, h - 44, 3.5, rgb(0x6a4020));
    cairo_restore(cr);
}

void paintLauncher(cairo_t* cr, const CellFrame& f) {
    int type = f.entry->type;
    // One call for the different bodies, whose numbers mean different things: the pea shooter
    // reads them as recoil and swelling, while the vent ignores the first and uses the second as
    // its glow. The context is a parameter because shatter passes one in.
    auto body = [&](cairo_t* c, double k, double puff) {
        if (type == 55)
            paintPeaBody(c, f, k, puff);
        else if (type == 15)
            paintVentBody(c, f, puff);
        else
            paintSnowmanBody(c, f, k, 0);
    };
    if (f.act == Act::Destroy) {
        if (type == 59) {
            // The snowman melts rather than breaking apart. The last frame gives t = 1, so melt is
            // 0.9 and the body is 55 percent of its height, with the puff at its densest.
            double t = double(f.frame + 1) / std::max(1, f.frames);
            paintSnowmanBody(cr, f, 0, t * 0.9);
            drawPuff(cr, f.w / 2, f.h - 14, 20 + 10 * t, {1, 1, 1}, 0.8 * t, 9);
            return;
        }
        shatter(
            cr, f, [&](cairo_t* c) { body(c, 0, 0); }, type == 55 ? rgb(0x9ad08a) : rgb(0xb8aa98));
        return;
    }
    int k = f.frame;
    if (f.act == Act::Throw) {
        // Four steps shared by all launchers, picked by the same index. The pea shooter first
        // leans 2 units forward, puffed up, then kicks back 5 and settles.
        static const double recoil[4] = {-2, 5, 3, 0};
        static const double puff[4] = {1, 0.6, 0.2, 0};
        static const double arm[4] = {0.2, 0.55, 1.0, 0.5};
        int i = std::min(3, k * 4 / std::max(1, f.frames));
        if (type == 59)
            paintSnowmanBody(cr, f, arm[i], 0);
        else
            body(cr, recoil[i], type == 15 ? 1.0 - i * 0.2 : puff[i]);
        // The muzzle flash starts one step after the glow peaks and shrinks through 11, 8 and 5.
        // Downwards it has its own height, because the nozzle there is drawn near the bottom of
        // the cell.
        if (type == 15 && i >= 1) {
            Point s = stepOf(f.dir);
            double fx = f.w / 2 + s.x * 32, fy = (f.dir == Dir::Down ? f.h - 12 : 42 + s.y * 32);
            drawSparkle(cr, fx, fy, 14 - i * 3, rgb(0xffd040));
        }
        return;
    }
    // Glow starts from a base of 0.6, so a charging launcher looks clearly hotter than an idle
    // one, which gets only 0.3 of the pulse.
    double g = f.act == Act::Glow ? 0.6 + 0.4 * pulse(k, f.frames) : 0.3 * pulse(k, f.frames);
    if (type == 59)
        paintSnowmanBody(cr, f, 0.1 * pulse(k, f.frames), 0);
    else
        body(cr, swing(k, f.frames) * 1.5, g);
}

// ---- worm (42, md_chongzi.png) --------------------------------------------

void drawWormBody(cairo_t* cr, double hx, double hy, Point dir, int segments, double wave, Rgb c,
                  bool faceUp = false) {
    // Segments trail behind the head, opposite to the direction of travel.
    // Rising out of its hole the worm goes up but shows its face.
    std::vector<Point> pts;
    // Points are stored from tail to head, so the head is painted last, over its neighbours, and
    // is found with pts.back(). That needs at least one segment; both calls in paintWorm pass one
    // or more.
    for (int i = segments - 1; i >= 0; --i) {
        double d = i * 11;
        double side = std::sin(wave + i * 1.3) * 3;
        pts.push_back(
            {hx - dir.x * d + dir.y * side, hy - dir.y * d - std::fabs(dir.x) * std::fabs(side) * 0.8});
    }
    for (size_t i = 0; i < pts.size(); ++i) {
        bool head = i + 1 == pts.size();
        double r = head ? 12 : 9 + (i % 2);
        drawCircle(cr, pts[i].x, pts[i].y, r, head ? lighter(c, 0.1) : (i % 2 ? c : darker(c, 0.08)),
                   shaded(2.5));
    }
    Point h = pts.back();
    if (dir.y < 0 && !faceUp) return;  // seen from behind
    // The direction is cleared only after the segments are placed. The body still trails
    // downwards, but the face gets two eyes set apart and looking straight ahead.
    if (faceUp) dir = {0, 0};
    drawEyes(cr, h.x + dir.x * 3, h.y - 3, dir.x == 0 ? 9 : 0, 3.5, dir.x, dir.y, false);
    drawLine(cr, h.x - 4 + dir.x * 6, h.y - 10, h.x - 8 + dir.x * 6, h.y - 18, 2, darker(c, 0.6));
    drawLine(cr, h.x + 4 + dir.x * 6, h.y - 10, h.x + 8 + dir.x * 6, h.y - 18, 2, darker(c, 0.6));
}

void paintWorm(cairo_t* cr, const CellFrame& f) {
    double w = f.w, h = f.h;
    Rgb c = rgb(0xa86ad8);
    double t = phaseOf(f);
    if (f.act == Act::Emerge || f.act == Act::Burrow) {
        // Emerging and burrowing are the same pictures in opposite order: with four frames k runs
        // 0.25, 0.5, 0.75, 1 one way and 1, 0.75, 0.5, 0.25 the other.
        double k = f.act == Act::Emerge ? double(f.frame + 1) / f.frames : 1 - double(f.frame) / f.frames;
        drawEllipse(cr, w / 2, h - 18, 24, 9, rgb(0x5a4838), shaded(2.5));
        drawEllipse(cr, w / 2, h - 17, 16, 5, rgb(0x1c1410), flat(0));
        cairo_save(cr);
        // The clip stops at the middle of the hole, so segments below it stay hidden. The dust is
        // drawn after the clip is lifted and can spill over the edge.
        cairo_rectangle(cr, 0, 0, w, h - 17);
        cairo_clip(cr);
        // Head first out of the hole, the body following it up from below.
        double up = k * 40;
        // The body grows with the height: k = 0.25 shows the head alone, 0.5 two segments, 0.75
        // three and 1 all four.
        drawWormBody(cr, w / 2, h - 16 - up, {0, -1}, 1 + int(k * 3), t * 6, c, true);
        cairo_restore(cr);
        drawPuff(cr, w / 2, h - 16, 10, rgb(0x8a7060), 0.5 * (1 - k) + 0.2, 3 + uint32_t(f.frame));
        return;
    }
    Point d = stepOf(f.dir);
    double crawl = swing(f.frame, f.frames) * 3;
    // The head leads the cell centre by 14 units, so the tail trailing behind it keeps the worm
    // roughly centred.
    double hx = w / 2 + d.x * (14 + crawl), hy = h / 2 + 8 + d.y * (14 + crawl);
    drawGroundShadow(cr, w / 2, h - 12, 26, 6, 0.25);
    // The wave advances by one full turn over the cycle, so the last frame runs on into the first.
    drawWormBody(cr, hx, hy, d, 4, t * 2 * M_PI, c);
}

// ---- fire wall (16): burns in the right cell, trail in the left ----------

void paintFireWall(cairo_t* cr, const CellFrame& f) {
    double w = f.w, h = f.h;
    double t = phaseOf(f);
    double right = w / 2;
    Lcg lcg(seedOf("firewall") + uint32_t(f.frame));
    // Fading embers and smoke behind the front.
    for (int i = 0; i < 6; ++i) {
        // The draw order is part of the picture: x, y and then the radius come from one random
        // sequence, so adding or swapping a call changes every ember after it.
        double x = lcg.range(4, right - 4), y = lcg.range(h * 0.35, h - 8);
        double a = x / right;
        drawCircle(cr, x, y, lcg.range(2, 4), rgb(0xff8a2a), outlined(rgb(0x5a1a04), 1, false, false));
        // Smoke thickens towards the front: half way along, a is 0.5, giving a radius of 9 and an
        // opacity of 0.125.
        drawPuff(cr, x, y - 10, 6 + a * 6, rgb(0x8a7a8a), 0.25 * a, uint32_t(i) + 40);
    }
    cairo_save(cr);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, right, 0);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.4, 0.1, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.5, 0.1, 0.45);
    cairo_set_source(cr, g);
    // The glow runs 10 units past the end of the gradient, where Cairo repeats the last colour, so
    // it reaches under the first flame without a gap.
    roundedRectPath(cr, 0, h * 0.45, right + 10, h * 0.5, 10);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    // The front: several tall tongues.
    for (int i = 0; i < 4; ++i) {
        double x = right + 12 + i * 17;
        // Each tongue is 0.27 of a cycle ahead of the one before, so they do not rise together.
        // Heights stay between 52 and 68.
        double ht = 52 + 16 * std::fabs(std::sin((t + i * 0.27) * 2 * M_PI));
        drawFlameTongue(cr, x, h - 4, 26, ht, t + i * 0.21, rgb(0xff5a1a), rgb(0xffa030), rgb(0xfff2a0));
    }
}

// ---- ghost fire (4) --------------------------------------------------------

void paintGhostFire(cairo_t* cr, const CellFrame& f) {
    double w = f.w, h = f.h;
    double t = phaseOf(f);
    // Flame and eyes share this offset so the face stays on the fire; the shadow stays put, which
    // makes the fire seem to float.
    double bob = swing(f.frame, f.frames) * 3;
    drawGroundShadow(cr, w / 2, h - 8, 16, 4, 0.2);
    drawFlameTongue(cr, w / 2, h - 16 + bob, 36, 54, t, rgb(0x4ad8c0), rgb(0x9cf2e0), rgb(0xeafff8));
    drawEyes(cr, w / 2, h - 34 + bob, 10, 3, 0, 0.3, f.frame == 2, {1, 1, 1}, rgb(0x0a3a34));
}

// ---- rolling snowball (42) -------------------------------------------------

void paintSnowball(cairo_t* cr, const CellFrame& f) {
    double w = f.w, h = f.h;
    double t = phaseOf(f);
    // Two small bounces per turn of the ball: with four frames the lift is 0, 3, 0, 3.
    double bounce = std::fabs(std::sin(t * 2 * M_PI)) * 3;
    drawGroundShadow(cr, w / 2, h - 8, 24, 6, 0.3);
    double cx = w / 2, cy = h / 2 + 6 - bounce, r = 26;
    drawCircle(cr, cx, cy, r, {1, 1, 1}, outlined(rgb(0x4f8fb0), 3));
    cairo_save(cr);
    // The outermost dents reach 25 units from the centre, beyond this 24 unit clip, which keeps
    // them off the outline.
    ellipsePath(cr, cx, cy, r - 2, r - 2);
    cairo_clip(cr);
    for (int i = 0; i < 6; ++i) {
        // Six marks about a sixth of a turn apart, at distances 7, 14 and 21, go round once per
        // cycle, so the roll loops. The shade and highlight below do not turn, which keeps the
        // light coming from above.
        double a = t * 2 * M_PI + i * 1.05;
        double d = (i % 3 + 1) * 7;
        drawEllipse(cr, cx + std::cos(a) * d, cy + std::sin(a) * d, 4, 3, rgb(0xc4e2f0), flat(0));
    }
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy, 0, cy + r);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.4, 0.6, 0.8, 0);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.4, 0.6, 0.8, 0.45);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
    drawEllipse(cr, cx - 9, cy - 12, 7, 4, {1, 1, 1}, flat(0));
}

// ---- conveyor (8) ----------------------------------------------------------

void paintConveyor(cairo_t* cr, const CellFrame& f) {
    double w = f.w, h = f.h;
    drawRoundedBox(cr, 4, 4, w - 8, h - 8, 8, rgb(0x5a6678), shaded(3));
    drawRoundedBox(cr, 10, 10, w - 20, h - 20, 5, rgb(0x2e3440), flat(0));
    Point d = stepOf(f.dir);
    double t = phaseOf(f);
    cairo_save(cr);
    cairo_rectangle(cr, 10, 10, w - 20, h - 20);
    cairo_clip(cr);
    for (int i = -1; i < 3; ++i) {
        // Chevrons are 26 apart and move exactly one spacing per cycle. At t = 0 they sit at -39,
        // -13, 13 and 39; as t nears 1 each arrives where the next one began, so the belt loops
        // without a jump. The extra one at i = -1 fills the trailing end.
        double k = (i + t) * 26 - 13;
        double cx = w / 2 + d.x * k, cy = h / 2 + d.y * k;
        // Chevron pointing along d.
        double px = -d.y, py = d.x;
        drawPolygon(cr,
                    {{cx + d.x * 8, cy + d.y * 8},
                     {cx - d.x * 4 + px * 14, cy - d.y * 4 + py * 14},
                     {cx - d.x * 10 + px * 14, cy - d.y * 10 + py * 14},
                     {cx - d.x * 2, cy - d.y * 2},
                     {cx - d.x * 10 - px * 14, cy - d.y * 10 - py * 14},
                     {cx - d.x * 4 - px * 14, cy - d.y * 4 - py * 14}},
                    rgb(0xffd23f), outlined(rgb(0x5a4000), 2, false, false));
    }
    cairo_restore(cr);
}

}  // namespace

// Picks the painter by the entry's type number. The result tells the caller whether the type
// belongs here; on false nothing has been drawn. The entry pointer is read at once, so it must not
// be null.
bool paintTrap(cairo_t* cr, const CellFrame& f) {
    switch (f.entry->type) {
        case 11:
        case 44:
            paintHole(cr, f);
            return true;
        case 40:
            paintSpikes(cr, f);
            return true;
        case 38:
            paintHandTrap(cr, f);
            return true;
        case 7:
            paintPlant(cr, f);
            return true;
        case 15:
        case 55:
        case 59:
            paintLauncher(cr, f);
            return true;
        case 42:
            // Type 42 covers two different things, told apart by the exact file name: any name but
            // this one gets the snowball.
            if (f.entry->fileName == "md_chongzi.png")
                paintWorm(cr, f);
            else
                paintSnowball(cr, f);
            return true;
        case 16:
            paintFireWall(cr, f);
            return true;
        case 4:
            paintGhostFire(cr, f);
            return true;
        case 8:
            paintConveyor(cr, f);
            return true;
        default:
            return false;
    }
}

}  // namespace assetgen::art

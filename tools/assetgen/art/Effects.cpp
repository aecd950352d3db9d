// What the bosses' skills leave on the map, one cell per frame with the
// origin at the cell's bottom-left corner: the ape king's fire bursting out
// of the ground and the skeleton king's bony claws grabbing up through it.
// Both live in the boss bomb atlas, which every boss level loads.

#include "tools/assetgen/ScreenFrames.h"
#include "tools/assetgen/art/ArtParts.h"

#include <cmath>

namespace assetgen::art {
namespace {

// Draws two animations cell by cell, a fire burst and a pair of grabbing claws. Each painter turns
// its frame number into a progress t from 0 to 1 and derives size, position and opacity from it,
// so frames can be painted in any order. Layers go on from back to front: the ground mark first,
// then the flames or hands, then smoke or dust. Random details are seeded from the frame number,
// which makes them repeat from run to run.
constexpr int kCell = 80;

// The vertical squash turns a circle of radius r into a flat ellipse r wide and 0.38 r high each
// way, and the last colour stop fades it to nothing at the rim.
void scorch(cairo_t* cr, double r, double alpha) {
    if (r <= 0 || alpha <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, 40, 66);
    cairo_scale(cr, 1, 0.38);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.16, 0.06, 0.02, 0.7 * alpha);
    cairo_pattern_add_color_stop_rgba(g, 0.7, 0.3, 0.1, 0.02, 0.45 * alpha);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.3, 0.1, 0.02, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Fire: a glow on the ground, tongues shooting up, a roaring column, smoke.
void paintFireBurst(cairo_t* cr, int frame, int frames) {
    // Needs at least two frames, or this divides by zero. With 7 frames, frame 3 gives t = 0.5.
    double t = double(frame) / (frames - 1);
    // Climbs to 1 at t = 0.45, then falls to 0.15, so the last frame still shows low flames. Frame
    // 3 of 7 gives about 0.92.
    double grow = t < 0.45 ? t / 0.45 : 1 - (t - 0.45) / 0.55 * 0.85;
    scorch(cr, 26 + 12 * std::min(1.0, t * 3), 1);
    // Returns before the tongues, which would be 16 high even at grow 0.
    if (frame == 0) {
        drawEllipse(cr, 40, 66, 16, 6, rgb(0xffae2a), outlined(rgb(0x7a2a04), 2, false, false));
        drawEllipse(cr, 40, 66, 8, 3, rgb(0xfff4a8), flat(0));
        return;
    }
    const Rgb outer = rgb(0xf0481a), mid = rgb(0xffae2a), core = rgb(0xfff4a8);
    double h = 16 + 54 * grow;
    double phase = frame * 0.23;
    // The side tongues come first so that the taller middle one overlaps them; the phase offsets
    // keep the three from moving alike.
    drawFlameTongue(cr, 24, 70, 22 * grow + 6, h * 0.7, phase + 0.4, outer, mid, core);
    drawFlameTongue(cr, 57, 70, 22 * grow + 6, h * 0.75, phase + 0.7, outer, mid, core);
    drawFlameTongue(cr, 40, 72, 34 * grow + 8, h, phase, outer, mid, core);
    // With 7 frames smoke appears from frame 4, where k is about 0.26, and is thickest in the
    // last, where k is 1.
    if (t > 0.55) {
        double k = (t - 0.55) / 0.45;
        // Smoke rises but stays inside the cell.
        drawPuff(cr, 34, 32 - k * 10, 10 + 6 * k, rgb(0x6a6470), 0.55 * k, 7 + uint32_t(frame));
        drawPuff(cr, 50, 28 - k * 8, 8 + 6 * k, rgb(0x807a86), 0.45 * k, 11 + uint32_t(frame));
    }
    Lcg lcg(uint32_t(90 + frame));
    for (int i = 0; i < 4; ++i) {
        // Sparks follow the flames: y spans 10 to 50 at full growth but about 52 to 58 in the last
        // frame.
        double ex = lcg.range(12, 68), ey = 60 - lcg.range(10, 50) * grow;
        drawCircle(cr, ex, ey, lcg.range(1.5, 3), rgb(0xffd84a), flat(0));
    }
}

void crack(cairo_t* cr, double open) {
    if (open <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, 40, 64);
    cairo_scale(cr, 1, 0.42);
    drawEllipse(cr, 0, 0, 30 * open, 14 * open, rgb(0x1a1024), outlined(rgb(0x4a3a52), 3, false, false));
    cairo_restore(cr);
    for (int i = 0; i < 5; ++i) {
        // Steps of 36 degrees, with odd cracks turned half a circle, spread the five around the
        // rim instead of along one side.
        double a = M_PI * (0.1 + i * 0.2) + (i % 2 ? M_PI : 0);
        drawLine(cr, 40 + std::cos(a) * 26 * open, 64 + std::sin(a) * 6, 40 + std::cos(a) * 36 * open,
                 64 + std::sin(a) * 9, 2, rgb(0x2a2030), 0.9);
    }
}

// A bony hand rising from the ground, fingers curled by `grip` (0 open .. 1 fist).
void claw(cairo_t* cr, double x, double base, double rise, double grip, double lean) {
    if (rise <= 0) return;
    const Rgb bone = rgb(0xf1ead8);
    cairo_save(cr);
    // Hides whatever lies below ground level. It must be set before the move and the lean, or the
    // cut would tilt with the hand.
    cairo_rectangle(cr, 0, 0, kCell, base);
    cairo_clip(cr);
    cairo_translate(cr, x, base + 4 - rise);
    cairo_rotate(cr, lean);
    drawLine(cr, -3, 34, -3, 8, 6, outlineOf(bone));
    drawLine(cr, 3, 34, 3, 8, 6, outlineOf(bone));
    drawLine(cr, -3, 34, -3, 8, 3, bone);
    drawLine(cr, 3, 34, 3, 8, 3, bone);
    drawEllipse(cr, 0, 6, 8, 6, bone, outlined(rgb(0x3a3440), 2.5, true, false));
    for (int f = -2; f <= 2; ++f) {
        double fx = f * 3.4;
        double len = f == -2 || f == 2 ? 9 : 13;
        // Fingers fan out 0.22 radians apart around straight up. Grip turns the left ones
        // clockwise and the right ones back, so at grip 1 the leftmost goes from about -2.01 to
        // -1.11 and they cross inwards.
        double ang = -M_PI / 2 + f * 0.22 + grip * (f < 0 ? 1.0 : f > 0 ? -1.0 : 0.5) * 0.9;
        double mx = fx + std::cos(ang) * len * 0.55, my = 2 + std::sin(ang) * len * 0.55;
        double tx = mx + std::cos(ang + grip * 1.2 * (f <= 0 ? 1 : -1)) * len * 0.6;
        double ty = my + std::sin(ang + grip * 1.2 * (f <= 0 ? 1 : -1)) * len * 0.6;
        cairo_new_path(cr);
        cairo_move_to(cr, fx, 2);
        cairo_line_to(cr, mx, my);
        cairo_line_to(cr, tx, ty);
        setColour(cr, outlineOf(bone));
        cairo_set_line_width(cr, 5);
        // Keeps the path so the narrower bone stroke can run over the dark one, leaving an edge of
        // 1.2 on each side.
        cairo_stroke_preserve(cr);
        setColour(cr, bone);
        cairo_set_line_width(cr, 2.6);
        cairo_stroke(cr);
        drawPolygon(cr, {{tx - 1.5, ty}, {tx + 1.5, ty}, {tx + std::cos(ang) * 3, ty - 3}}, rgb(0x9cf26a),
                    flat(0));
    }
    cairo_restore(cr);
}

void paintClaws(cairo_t* cr, int frame, int frames) {
    double t = double(frame) / (frames - 1);
    double open = t < 0.15 ? 0.4 + 0.6 * t / 0.15 : t > 0.8 ? 1 - 0.8 * (t - 0.8) / 0.2 : 1;
    crack(cr, open);
    // Up by t = 0.45, held until 0.65, then sinking. With 9 frames, frames 4 and 5 are at full
    // height and frame 6 is at about 0.71.
    double rise = t < 0.45 ? t / 0.45 : t < 0.65 ? 1 : 1 - (t - 0.65) / 0.35;
    // Closes during the top of the rise and stays shut, so the hands sink as fists.
    double grip = t < 0.4 ? 0 : t < 0.6 ? (t - 0.4) / 0.2 : 1;
    // Pulses between 0 and 1, about 0.96 at t = 0.125 and down to 0 at t = 0.5.
    double glow = t > 0.1 && t < 0.85 ? 0.5 + 0.5 * std::sin(t * 3 * M_PI) : 0;
    if (glow > 0) {
        cairo_save(cr);
        cairo_translate(cr, 40, 62);
        cairo_scale(cr, 1, 0.4);
        cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 0, 0, 0, 34);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.6, 0.95, 0.4, 0.6 * glow);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.95, 0.4, 0);
        cairo_set_source(cr, g);
        cairo_arc(cr, 0, 0, 34, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    claw(cr, 26, 66, rise * 44, grip, -0.25);
    claw(cr, 54, 66, rise * 50, grip, 0.2);
    if (t > 0.7) drawPuff(cr, 40, 62, 16, rgb(0x8a7a96), 0.5 * (t - 0.7) / 0.3, 23 + uint32_t(frame));
}

}  // namespace

void drawEffects(Out& out) {
    // Each count sets both the sheet's columns and the painter's time scale, so the last column is
    // where t reaches 1.
    const int fireFrames = 7, clawFrames = 9;
    Sheet fire(kCell, kCell, fireFrames, 1);
    for (int i = 0; i < fireFrames; ++i)
        fire.frame(i, 0, [&](cairo_t* cr) { paintFireBurst(cr, i, fireFrames); });
    out.frame(bossBombAtlas(), "cl_MBJ_huo.png", fire);
    Sheet claws(kCell, kCell, clawFrames, 1);
    for (int i = 0; i < clawFrames; ++i)
        claws.frame(i, 0, [&](cairo_t* cr) { paintClaws(cr, i, clawFrames); });
    out.frame(bossBombAtlas(), "md_MBJ-guzhua.png", claws);
}

}  // namespace assetgen::art

// Bombs and their flames. Every role has its own bomb (a body in its colours
// with a little trademark) and flames in its own hue; the boss has a skull
// bomb with violet fire. Flame pieces are cut from one 80-pixel cell per
// frame: 1 the centre, then an end and an inner piece for each arm (left 2/3,
// up 4/5, right 6/7, down 8/9). The flame's wavy edge repeats every 40
// pixels along the arm, so pieces laid side by side join without a seam.

#include "tools/assetgen/ScreenFrames.h"
#include "tools/assetgen/art/ArtParts.h"
#include "tools/assetgen/art/RoleFigure.h"

#include <cmath>

namespace assetgen::art {
namespace {

constexpr int kCell = 80;
const Rgb kInk = rgb(0x1b1720);

struct FireColours {
    Rgb outer, mid, core;
};

FireColours fireOf(const std::string& role) {
    if (role == "smurf") return {rgb(0x2f7cff), rgb(0x7fd4ff), rgb(0xf4fdff)};
    if (role == "zombie") return {rgb(0x3fae24), rgb(0xb6ee48), rgb(0xf6ffd0)};
    if (role == "vampire") return {rgb(0xc80f46), rgb(0xff5a8c), rgb(0xffe6f0)};
    if (role == "boss") return {rgb(0x6a22c4), rgb(0xb46cff), rgb(0xf6e8ff)};
    return {rgb(0xf0481a), rgb(0xffae2a), rgb(0xfff4a8)};  // the viking's, and the classic
}

// Thickness and opacity of a flame over its life: it bursts out, roars, and dies down.
struct Burn {
    double size = 1, alpha = 1, phase = 0, t = 0;
};

Burn burnAt(int frame, int frames) {
    Burn b;
    b.t = frames > 1 ? double(frame) / (frames - 1) : 0;
    b.phase = double(frame) / frames;
    if (b.t < 0.2)
        b.size = 0.6 + 0.4 * b.t / 0.2;
    else if (b.t < 0.65)
        b.size = 1 - 0.06 * std::sin((b.t - 0.2) / 0.45 * 2 * M_PI);
    else
        b.size = 1 - 0.72 * (b.t - 0.65) / 0.35;
    b.alpha = b.t > 0.7 ? 1 - 0.55 * (b.t - 0.7) / 0.3 : 1;
    return b;
}

// Edge offset of a flame arm at position x along it: periodic over 40 pixels.
double ripple(double x, double phase, double amp, double shift) {
    return amp * std::sin(2 * M_PI * (x / 40 + phase) + shift) +
           amp * 0.4 * std::sin(2 * M_PI * (x / 20 - phase * 2) + shift);
}

// Path of an arm along +x from x0 to x1 around y = 40, half thickness r;
// `tip` closes it with a flame tongue at x1 instead of running off the edge.
void armPath(cairo_t* cr, double x0, double x1, double r, double phase, bool tip) {
    const double step = 4;
    double amp = r * 0.14;
    double end = tip ? x1 - r * 0.8 : x1;
    cairo_new_path(cr);
    cairo_move_to(cr, x0, 40 - r + ripple(x0, phase, amp, 0));
    for (double x = x0 + step; x < end; x += step) cairo_line_to(cr, x, 40 - r + ripple(x, phase, amp, 0));
    if (tip) {
        double ty = 40 + std::sin(phase * 2 * M_PI) * r * 0.25;
        cairo_curve_to(cr, end + r * 0.6, 40 - r * 1.05, x1 + r * 0.3, ty - r * 0.45, x1 + r * 0.55, ty);
        cairo_curve_to(cr, x1 + r * 0.2, ty + r * 0.5, end + r * 0.6, 40 + r * 1.05, end,
                       40 + r + ripple(end, phase, amp, 1.7));
    } else {
        cairo_line_to(cr, x1, 40 - r + ripple(x1, phase, amp, 0));
        cairo_line_to(cr, x1, 40 + r + ripple(x1, phase, amp, 1.7));
    }
    for (double x = end - step; x > x0; x -= step) cairo_line_to(cr, x, 40 + r + ripple(x, phase, amp, 1.7));
    cairo_line_to(cr, x0, 40 + r + ripple(x0, phase, amp, 1.7));
    cairo_close_path(cr);
}

// One arm in three layers. The outline runs along the arm's sides only, so
// that the open ends meet the next piece without a dark seam.
void paintArm(cairo_t* cr, double x0, double x1, const Burn& b, const FireColours& c, bool tip) {
    double r = 27 * b.size;
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, kCell, kCell);
    cairo_clip(cr);
    armPath(cr, x0 - 4, x1 + (tip ? 0 : 4), r, b.phase, tip);
    setColour(cr, outlineOf(c.outer));
    cairo_set_line_width(cr, 5);
    cairo_stroke_preserve(cr);
    setColour(cr, c.outer);
    cairo_fill(cr);
    armPath(cr, x0 - 4, x1 + (tip ? -r * 0.25 : 4), r * 0.68, b.phase + 0.17, tip);
    setColour(cr, c.mid);
    cairo_fill(cr);
    armPath(cr, x0 - 4, x1 + (tip ? -r * 0.5 : 4), r * 0.34, b.phase + 0.33, tip);
    setColour(cr, c.core);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Embers and smoke as the flame dies down.
void embers(cairo_t* cr, const Burn& b, uint32_t seed, bool centre) {
    if (b.t < 0.5) return;
    Lcg lcg(seed);
    double k = (b.t - 0.5) / 0.5;
    for (int i = 0; i < (centre ? 6 : 3); ++i) {
        double x = lcg.range(14, 66), y = lcg.range(18, 62) - k * 12;
        drawPuff(cr, x, y, 6 + 8 * k, rgb(0x9a96a4), 0.45 * k, seed + uint32_t(i));
    }
}

// Turns the canonical piece (an arm along +x from the bomb's side) to face `d`.
void orient(cairo_t* cr, Dir d) {
    cairo_translate(cr, 40, 40);
    turnFromRight(cr, d);
    cairo_translate(cr, -40, -40);
}

void paintCentre(cairo_t* cr, const Burn& b, const FireColours& c) {
    cairo_push_group(cr);
    for (Dir d : {Dir::Left, Dir::Up, Dir::Right, Dir::Down}) {
        cairo_save(cr);
        orient(cr, d);
        paintArm(cr, 40, kCell, b, c, false);
        cairo_restore(cr);
    }
    double r = 30 * b.size;
    starPath(cr, 40, 40, r * 1.25, r * 0.8, 8);
    paintShape(cr, c.outer, outlined(outlineOf(c.outer), 3, false, false));
    drawCircle(cr, 40, 40, r * 0.78, c.mid, flat(0));
    drawCircle(cr, 40, 40, r * 0.45, c.core, flat(0));
    if (b.t < 0.4) drawSparkle(cr, 40, 40, 20 * (1 - b.t), {1, 1, 1}, 0.9);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, b.alpha);
    embers(cr, b, 41, true);
}

void paintPiece(cairo_t* cr, int piece, const Burn& b, const FireColours& c) {
    if (piece == 1) {
        paintCentre(cr, b, c);
        return;
    }
    static const Dir arms[4] = {Dir::Left, Dir::Up, Dir::Right, Dir::Down};
    Dir d = arms[(piece - 2) / 2];
    bool end = piece % 2 == 0;
    cairo_push_group(cr);
    cairo_save(cr);
    orient(cr, d);
    paintArm(cr, 0, end ? 50 + 8 * b.size : kCell, b, c, end);
    cairo_restore(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, b.alpha);
    embers(cr, b, uint32_t(piece * 13), false);
}

Sheet flameSheet(int piece, int frames, const FireColours& c) {
    Sheet sheet(kCell, kCell, frames, 1);
    for (int i = 0; i < frames; ++i) {
        Burn b = burnAt(i, frames);
        sheet.frame(i, 0, [&](cairo_t* cr) { paintPiece(cr, piece, b, c); });
    }
    return sheet;
}

// ---- bombs -------------------------------------------------------------

void fuseSpark(cairo_t* cr, double x, double y, double size) {
    starPath(cr, x, y, 9 * size, 4 * size, 6);
    paintShape(cr, rgb(0xffd23a), outlined(rgb(0xb04a00), 1.5, false, false));
    drawCircle(cr, x, y, 3 * size, rgb(0xfffbe0), flat(0));
}

// The round body every bomb shares, standing on the cell's bottom edge.
void bombBody(cairo_t* cr, double cx, double cy, double r, Rgb body, double squash) {
    drawGroundShadow(cr, cx, 74, r * 0.95, 5, 0.3);
    drawEllipse(cr, cx, cy, r * (1 + squash), r * (1 - squash), body, outlined(outlineOf(body), 3));
    // A glossy spot.
    drawEllipse(cr, cx - r * 0.38, cy - r * 0.42, r * 0.22, r * 0.14, {1, 1, 1}, flat(0));
    drawCircle(cr, cx - r * 0.12, cy - r * 0.56, r * 0.07, {1, 1, 1}, flat(0));
}

void fuse(cairo_t* cr, double cx, double top, int frame, Rgb cap) {
    drawRoundedBox(cr, cx - 7, top - 6, 14, 9, 3, cap, shaded(2.5));
    cairo_new_path(cr);
    cairo_move_to(cr, cx, top - 5);
    cairo_curve_to(cr, cx + 2, top - 14, cx + 10, top - 12, cx + 12, top - 18);
    setColour(cr, rgb(0x5a4030));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    fuseSpark(cr, cx + 12, top - 19, frame == 0 ? 1.0 : 0.65);
}

// Each role's trademark on its bomb.
void bombMark(cairo_t* cr, const std::string& role, double cx, double cy, double r, int frame) {
    Rgb c = roleColour(role);
    if (role == "viking") {
        for (int k = -1; k <= 1; k += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx + k * r * 0.55, cy - r * 0.6);
            cairo_curve_to(cr, cx + k * r * 1.05, cy - r * 0.7, cx + k * r * 1.15, cy - r * 1.1,
                           cx + k * r * 0.95, cy - r * 1.45);
            cairo_curve_to(cr, cx + k * r * 0.85, cy - r * 1.1, cx + k * r * 0.7, cy - r * 0.95,
                           cx + k * r * 0.35, cy - r * 0.85);
            cairo_close_path(cr);
            paintShape(cr, rgb(0xf6eed2), shaded(2.5));
        }
        drawRoundedBox(cr, cx - r * 0.95, cy - 4, r * 1.9, 8, 3, rgb(0xffc83a),
                       outlined(rgb(0x6a4a00), 2, true, false));
    } else if (role == "zombie") {
        drawLine(cr, cx - r * 0.6, cy + r * 0.1, cx + r * 0.5, cy - r * 0.15, 2.2, rgb(0x1a2a10));
        for (int i = 0; i < 4; ++i) {
            double x = cx - r * 0.5 + i * r * 0.3;
            drawLine(cr, x, cy - r * 0.2, x + 1, cy + r * 0.25, 2, rgb(0x1a2a10));
        }
        drawCircle(cr, cx + r * 0.3, cy + r * 0.45, r * 0.16, rgb(0xfdfbe8),
                   outlined(kInk, 1.5, false, false));
        drawCircle(cr, cx + r * 0.32, cy + r * 0.47, r * 0.06, rgb(0xc01a1a), flat(0));
    } else if (role == "vampire") {
        double up = frame == 0 ? 0.2 : -0.2;
        for (int k = -1; k <= 1; k += 2) {
            cairo_new_path(cr);
            cairo_move_to(cr, cx + k * r * 0.8, cy - r * 0.2);
            cairo_curve_to(cr, cx + k * r * 1.2, cy - r * (0.9 + up), cx + k * r * 1.5, cy - r * (0.7 + up),
                           cx + k * r * 1.6, cy - r * (0.55 + up));
            cairo_line_to(cr, cx + k * r * 1.4, cy - r * 0.1);
            cairo_line_to(cr, cx + k * r * 1.2, cy - r * 0.25);
            cairo_line_to(cr, cx + k * r * 1.0, cy + r * 0.05);
            cairo_close_path(cr);
            paintShape(cr, rgb(0x2e2648), outlined(rgb(0x0e0a18), 2, true, false));
        }
        drawPolygon(cr, {{cx - 5, cy + r * 0.25}, {cx - 1, cy + r * 0.25}, {cx - 3, cy + r * 0.5}}, {1, 1, 1},
                    outlined(kInk, 1, false, false));
        drawPolygon(cr, {{cx + 1, cy + r * 0.25}, {cx + 5, cy + r * 0.25}, {cx + 3, cy + r * 0.5}}, {1, 1, 1},
                    outlined(kInk, 1, false, false));
    } else {
        starPath(cr, cx, cy + 2, r * 0.42, r * 0.19, 5);
        paintShape(cr, rgb(0xffffff), outlined(outlineOf(c), 2, false, false));
    }
}

Rgb bombColour(const std::string& role) {
    if (role == "viking") return rgb(0x3a3f4e);
    if (role == "zombie") return rgb(0x3c6a2c);
    if (role == "vampire") return rgb(0x6a1430);
    return rgb(0x2a4c9a);
}

// A normal bomb: the fuse burns and the body throbs.
void paintBomb(cairo_t* cr, const std::string& role, int frame) {
    double squash = frame == 0 ? 0.04 : -0.04;
    double r = 22, cx = 40, cy = 73 - r * (1 - squash);
    bombBody(cr, cx, cy, r, bombColour(role), squash);
    bombMark(cr, role, cx, cy, r, frame);
    fuse(cr, cx, cy - r * (1 - squash), frame, rgb(0x9aa0ac));
}

// A timer bomb: a steel shell with the role's band and a blinking light.
void paintTimerBomb(cairo_t* cr, const std::string& role, int frame) {
    double r = 23, cx = 40, cy = 73 - r;
    bombBody(cr, cx, cy, r, rgb(0x8c96a8), 0);
    Rgb band = roleColour(role);
    cairo_save(cr);
    ellipsePath(cr, cx, cy, r - 1.5, r - 1.5);
    cairo_clip(cr);
    cairo_rectangle(cr, cx - r, cy + 3, 2 * r, 9);
    paintShape(cr, band, flat(0));
    cairo_restore(cr);
    drawRoundedBox(cr, cx - 12, cy - 11, 24, 15, 4, rgb(0x1a2026), outlined(rgb(0x0a0c10), 2, false, false));
    TextStyle digits;
    digits.size = 12;
    digits.outline = 0;
    digits.fill = frame == 0 ? rgb(0xff4a4a) : rgb(0x9a3a3a);
    drawText(cr, frame == 0 ? "88" : "--", cx, cy - 3.5, digits);
    Rgb light = frame == 0 ? rgb(0xff3a3a) : rgb(0x6a1a1a);
    drawRoundedBox(cr, cx - 6, cy - r - 5, 12, 6, 2, rgb(0x5a6270), shaded(2));
    drawCircle(cr, cx + 14, cy - 13, 4.5, light, outlined(rgb(0x2a0a0a), 2, true, false));
    if (frame == 0) drawSparkle(cr, cx + 14, cy - 13, 10, rgb(0xffd0d0), 0.9);
}

// The boss's bomb: a spiked purple shell with a grinning skull.
void paintBossBomb(cairo_t* cr, int frame) {
    double glow = pulse(frame, 4);
    double r = 23, cx = 40, cy = 71 - r;
    drawGroundShadow(cr, cx, 74, r, 5, 0.35);
    // A shade smaller than the cell about its foot, so the fuse's spark stays inside.
    cairo_save(cr);
    cairo_translate(cr, cx, 74);
    cairo_scale(cr, 0.92, 0.92);
    cairo_translate(cr, -cx, -74);
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4 + M_PI / 8;
        double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
        drawPolygon(cr,
                    {{x - std::sin(a) * 5, y + std::cos(a) * 5},
                     {x + std::cos(a) * 9, y + std::sin(a) * 9},
                     {x + std::sin(a) * 5, y - std::cos(a) * 5}},
                    rgb(0xb8b0c8), outlined(rgb(0x2a2238), 2, false, false));
    }
    drawCircle(cr, cx, cy, r, mix(rgb(0x4a2a7a), rgb(0x6a3aa8), glow), outlined(rgb(0x140a24), 3));
    drawEllipse(cr, cx - 9, cy - 13, 6, 3.5, {1, 1, 1}, flat(0));
    // Skull.
    drawCircle(cr, cx, cy + 1, 12, rgb(0xf1ead8), outlined(kInk, 2, true, false));
    drawRoundedBox(cr, cx - 7, cy + 8, 14, 8, 3, rgb(0xf1ead8), outlined(kInk, 2, false, false));
    for (int k = -1; k <= 1; k += 2) {
        drawCircle(cr, cx + k * 5, cy, 3.8, kInk, flat(0));
        drawCircle(cr, cx + k * 5, cy, 1.2 + glow * 1.6, rgb(0xff3a5a), flat(0));
    }
    for (int i = -1; i <= 1; ++i) drawLine(cr, cx + i * 3.5, cy + 10, cx + i * 3.5, cy + 15, 1.3, kInk);
    fuse(cr, cx, cy - r, frame % 2, rgb(0x5a5068));
    cairo_restore(cr);
}

}  // namespace

void drawBombs(Out& out, const std::vector<RoleSize>& roles) {
    for (const RoleSize& size : roles) {
        const std::string& role = size.name;
        const std::string atlas = roleAtlas(role);
        Sheet bomb(kCell, kCell, 2, 1), timer(kCell, kCell, 2, 1);
        for (int i = 0; i < 2; ++i) {
            bomb.frame(i, 0, [&](cairo_t* cr) { paintBomb(cr, role, i); });
            timer.frame(i, 0, [&](cairo_t* cr) { paintTimerBomb(cr, role, i); });
        }
        out.frame(atlas, role + "-zd.png", bomb);
        out.frame(atlas, role + "-timer-zd.png", timer);
        int frames = role == "viking" ? 8 : 9;
        FireColours fire = fireOf(role);
        for (int piece = 1; piece <= 9; ++piece)
            out.frame(atlas, role + "-zd0" + std::to_string(piece) + ".png", flameSheet(piece, frames, fire));
    }

    Sheet boss(kCell, kCell, 4, 1);
    for (int i = 0; i < 4; ++i) boss.frame(i, 0, [&](cairo_t* cr) { paintBossBomb(cr, i); });
    out.frame(bossBombAtlas(), "boss-zd.png", boss);
    for (int piece = 1; piece <= 9; ++piece)
        out.frame(bossBombAtlas(), "boss-zd0" + std::to_string(piece) + ".png",
                  flameSheet(piece, 9, fireOf("boss")));
}

}  // namespace assetgen::art

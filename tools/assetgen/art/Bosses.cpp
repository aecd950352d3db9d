// The three bosses, on 160-pixel frames: the ape king of the jungle, the
// skeleton king of the graveyard and the giant octopus of the glacier. Each
// walks in four views, attacks, and dies (the ape also winds up).

#include "tools/assetgen/art/ArtParts.h"

#include <cmath>

namespace assetgen::art {
namespace {

const Rgb kInk = rgb(0x1e1a22);
const Rgb kGold = rgb(0xffc83a);
constexpr double kFit = 0.86;

enum class View { Front, Back, Side };

struct Pose {
    View view = View::Front;
    double phase = 0;  // walk cycle 0..1
    double bob = 0;
    double arms = 0;  // 0 down .. 1 raised
    double roar = 0;  // mouth open 0..1
    double glow = 0;  // skill glow 0..1
    double fall = 0;  // death 0..1
    bool blink = false;
    bool dead = false;  // crossed eyes
};

void crown(cairo_t* cr, double cx, double y, double w, Rgb gem) {
    std::vector<Point> pts = {{cx - w / 2, y + 14}, {cx - w / 2, y}, {cx - w / 4, y + 8}, {cx, y - 4},
                              {cx + w / 4, y + 8},  {cx + w / 2, y}, {cx + w / 2, y + 14}};
    drawPolygon(cr, pts, kGold, outlined(rgb(0x5a3a00), 2.5));
    drawCircle(cr, cx, y + 8, 3.5, gem, outlined(kInk, 1.5, false, false));
}

void deadEyes(cairo_t* cr, double cx, double cy, double spacing, double r) {
    for (int k = -1; k <= 1; k += 2) {
        double x = cx + k * spacing / 2;
        drawLine(cr, x - r, cy - r, x + r, cy + r, 3, kInk);
        drawLine(cr, x - r, cy + r, x + r, cy - r, 3, kInk);
    }
}

void dizzyStars(cairo_t* cr, double cx, double cy, double phase) {
    for (int i = 0; i < 3; ++i) {
        double a = phase * 2 * M_PI + i * 2.1;
        starPath(cr, cx + std::cos(a) * 26, cy + std::sin(a) * 8, 7, 3, 5);
        paintShape(cr, rgb(0xffe04a), outlined(rgb(0x6a4a00), 1.5, false, false));
    }
}

// ---- ape king ----------------------------------------------------------------

void paintApe(cairo_t* cr, const Pose& p) {
    Rgb fur = rgb(0x5a3a2a), skin = rgb(0xc9a08a), dark = rgb(0x3a2418);
    const double cx = 80;
    bool side = p.view == View::Side, back = p.view == View::Back;
    double s = std::sin(p.phase * 2 * M_PI);
    // Legs.
    for (int k = -1; k <= 1; k += 2) {
        double lx = cx + k * 22 + (side ? k * s * 10 : 0);
        drawEllipse(cr, lx, 140 - (side ? 0 : std::max(0.0, k * s) * 6), 16, 14, dark, shaded(3));
    }
    drawEllipse(cr, cx, 98, 48, 44, fur, shaded(3));
    if (!back) drawEllipse(cr, cx + (side ? 14 : 0), 104, 28, 30, skin, shaded(2.5));
    // Arms: swing while walking, up for the wind-up, pounding for the attack.
    for (int k = -1; k <= 1; k += 2) {
        if (side && k < 0) continue;
        // Raised arms point up more than out, so the fists stay inside the frame.
        double ang = k * (0.25 + s * 0.2 * (side ? 1 : k)) - k * p.arms * 3.0;
        // Shoulders draw in as the arms go up, so the fists stay inside the frame.
        double ax = cx + k * (38 - 14 * p.arms) - (side ? 26 : 0), ay = 78;
        cairo_save(cr);
        cairo_translate(cr, ax, ay);
        cairo_rotate(cr, ang);
        drawRoundedBox(cr, -11, -4, 22, 44, 11, fur, shaded(3));
        drawCircle(cr, 0, 42, 13, dark, shaded(3));
        if (p.glow > 0) {
            drawCircle(cr, 0, 48, 8 + p.glow * 8, mix(rgb(0xff6a1a), rgb(0xffd040), p.glow),
                       outlined(rgb(0x6a1a04), 2, false, false));
            drawSparkle(cr, 0, 48, 8 + p.glow * 8, {1, 1, 0.8});
        }
        cairo_restore(cr);
    }
    // Head.
    double hx = cx + (side ? 10 : 0), hy = 50;
    drawCircle(cr, hx, hy, 32, fur, shaded(3));
    if (!back) {
        drawEllipse(cr, hx + (side ? 10 : 0), hy + 6, 22, 20, skin, shaded(2.5));
        if (p.dead)
            deadEyes(cr, hx + (side ? 12 : 0), hy - 2, side ? 0 : 18, 5);
        else
            drawEyes(cr, hx + (side ? 14 : 0), hy - 2, side ? 0 : 18, 6, side ? 1 : 0, 0.2, p.blink,
                     {1, 1, 1}, rgb(0x9a0a1a));
        drawLine(cr, hx - 16 + (side ? 10 : 0), hy - 12, hx - 2 + (side ? 10 : 0), hy - 8, 4, kInk);
        if (!side) drawLine(cr, hx + 16, hy - 12, hx + 2, hy - 8, 4, kInk);
        double mx = hx + (side ? 18 : 0);
        if (p.roar > 0.1) {
            drawEllipse(cr, mx, hy + 16, 10, 4 + p.roar * 7, rgb(0x6a0a14), outlined(kInk, 2, false, false));
            drawPolygon(cr, {{mx - 7, hy + 12}, {mx - 4, hy + 18}, {mx - 1, hy + 12}}, {1, 1, 1}, flat(0));
            drawPolygon(cr, {{mx + 7, hy + 12}, {mx + 4, hy + 18}, {mx + 1, hy + 12}}, {1, 1, 1}, flat(0));
        } else {
            drawLine(cr, mx - 8, hy + 16, mx + 8, hy + 16, 3, kInk);
        }
        drawCircle(cr, mx - 4, hy + 6, 2, kInk, flat(0));
        drawCircle(cr, mx + 4, hy + 6, 2, kInk, flat(0));
    }
    crown(cr, hx, hy - 42, 36, rgb(0x3ee06a));
}

// ---- skeleton king --------------------------------------------------------------

void paintBoneKing(cairo_t* cr, const Pose& p) {
    Rgb bone = rgb(0xf1ead8), robe = rgb(0x5a2a8a), trim = kGold, glowC = rgb(0x9cf26a);
    const double cx = 80;
    bool side = p.view == View::Side, back = p.view == View::Back;
    double s = std::sin(p.phase * 2 * M_PI);
    // Robe sweeping the ground.
    std::vector<Point> robeShape = {
        {cx - 26, 66}, {cx + 26, 66}, {cx + 46 + s * 3, 146}, {cx - 46 - s * 3, 146}};
    drawPolygon(cr, robeShape, robe, shaded(3));
    drawLine(cr, cx - 44, 142, cx + 44, 142, 5, trim);
    if (!back)
        drawPolygon(cr, {{cx - 10, 70}, {cx + 10, 70}, {cx + 6, 140}, {cx - 6, 140}}, darker(robe, 0.3),
                    flat(0));
    for (int k = -1; k <= 1; k += 2)
        drawEllipse(cr, cx + k * 16 + (side ? s * 6 * k : 0), 148, 9, 5, bone, shaded(2));
    // Staff with a glowing gem, lifted for the attack.
    double lift = p.arms * 18;
    double sx = side ? cx + 40 : cx + 48;
    drawLine(cr, sx, 150 - lift, sx, 40 - lift, 7, rgb(0x3a2418));
    drawLine(cr, sx, 150 - lift, sx, 40 - lift, 4, rgb(0x8a5a34));
    double gy = 34 - lift;
    Rgb gem = mix(rgb(0x3a8a2a), glowC, 0.4 + 0.6 * p.glow);
    if (p.glow > 0) {
        cairo_save(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(sx, gy, 2, sx, gy, 20 + 10 * p.glow);
        cairo_pattern_add_color_stop_rgba(g, 0, glowC.r, glowC.g, glowC.b, 0.8);
        cairo_pattern_add_color_stop_rgba(g, 1, glowC.r, glowC.g, glowC.b, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    drawCircle(cr, sx, gy, 10, gem, outlined(rgb(0x143a10), 2.5));
    drawSparkle(cr, sx - 3, gy - 3, 4 + p.glow * 8, {1, 1, 1});
    // Bony hand on the staff and the other arm.
    drawCircle(cr, sx - 2, 92 - lift, 8, bone, shaded(2.5));
    if (!side) {
        double ang = -0.3 - p.arms * 1.8;
        cairo_save(cr);
        cairo_translate(cr, cx - 28, 76);
        cairo_rotate(cr, ang);
        drawRoundedBox(cr, -8, 0, 16, 34, 8, robe, shaded(2.5));
        drawCircle(cr, 0, 38, 7, bone, shaded(2));
        cairo_restore(cr);
    }
    // Collar and skull.
    drawEllipse(cr, cx, 68, 34, 10, trim, outlined(rgb(0x5a3a00), 2.5));
    double hx = cx + (side ? 8 : 0), hy = 42;
    drawCircle(cr, hx, hy, 30, bone, shaded(3));
    drawRoundedBox(cr, hx - 16 + (side ? 8 : 0), hy + 18, 32, 16 + p.roar * 8, 6, bone, shaded(2.5));
    if (!back) {
        double fx = hx + (side ? 10 : 0);
        for (int k = -1; k <= 1; k += 2) {
            if (side && k < 0) continue;
            drawEllipse(cr, fx + k * 11, hy, 8.5, 9.5, kInk, flat(0));
            if (p.dead) continue;
            if (!p.blink) drawCircle(cr, fx + k * 11, hy + 1, 3.5 + p.glow * 2, glowC, flat(0));
        }
        if (p.dead) deadEyes(cr, fx, hy, side ? 0 : 22, 5);
        drawPolygon(cr, {{fx - 3, hy + 12}, {fx + 3, hy + 12}, {fx, hy + 6}}, kInk, flat(0));
        for (int i = -2; i <= 2; ++i)
            drawLine(cr, fx + i * 5, hy + 22, fx + i * 5, hy + 30 + p.roar * 8, 2, kInk);
    } else {
        drawLine(cr, hx - 12, hy - 8, hx + 4, hy + 10, 2.5, darker(bone, 0.35), 0.7);
    }
    crown(cr, hx, hy - 40, 42, rgb(0xd83a5a));
}

// ---- giant octopus --------------------------------------------------------------

void paintOctoBoss(cairo_t* cr, const Pose& p) {
    Rgb skin = rgb(0x3aa8b8), spot = rgb(0x9ae8ee), belly = rgb(0xc8f4f6);
    const double cx = 80;
    bool side = p.view == View::Side, back = p.view == View::Back;
    // Tentacles: wiggle while walking, rise for the attack.
    for (int i = 0; i < 7; ++i) {
        double tx = cx - 48 + i * 16;
        double wig = std::sin(p.phase * 2 * M_PI + i * 0.9) * 8;
        double up = p.arms * (i % 2 ? 50 : 20);
        cairo_new_path(cr);
        cairo_move_to(cr, tx * 0.7 + cx * 0.3, 100);
        cairo_curve_to(cr, tx + wig, 118 - up * 0.3, tx - wig, 136 - up, tx + wig * 1.4 + (i - 3) * 6,
                       150 - up * 1.4);
        setColour(cr, outlineOf(skin));
        cairo_set_line_width(cr, 17);
        cairo_stroke_preserve(cr);
        setColour(cr, skin);
        cairo_set_line_width(cr, 12);
        cairo_stroke(cr);
    }
    double hx = cx + (side ? 6 : 0), hy = 70 + p.bob;
    drawEllipse(cr, hx, hy, 52, 46, skin, shaded(3));
    for (int i = 0; i < 5; ++i) {
        double a = M_PI * (1.1 + i * 0.2);
        drawCircle(cr, hx + std::cos(a) * 32, hy - 6 + std::sin(a) * 26, 5 + (i % 2) * 2, spot, flat(0));
    }
    if (!back) {
        double fx = hx + (side ? 18 : 0);
        drawEllipse(cr, fx, hy + 22, 26, 14, belly, flat(0));
        if (p.dead)
            deadEyes(cr, fx, hy + 2, side ? 0 : 30, 7);
        else
            drawEyes(cr, fx, hy + 2, side ? 0 : 30, 9, side ? 1 : 0, 0.2, p.blink, {1, 1, 0.9},
                     rgb(0x0a1a3a));
        drawLine(cr, fx - 26, hy - 14, fx - 8, hy - 8, 4, kInk);
        if (!side) drawLine(cr, fx + 26, hy - 14, fx + 8, hy - 8, 4, kInk);
        drawEllipse(cr, fx + (side ? 8 : 0), hy + 26, 8 + p.roar * 4, 4 + p.roar * 9, rgb(0x1a3a5a),
                    outlined(kInk, 2, false, false));
    }
    // An ice crown.
    for (int i = 0; i < 5; ++i) {
        double x = hx - 24 + i * 12, h = i % 2 ? 16 : 24;
        drawPolygon(cr, {{x - 6, hy - 38}, {x, hy - 38 - h}, {x + 6, hy - 38}}, rgb(0xe6f7fd),
                    outlined(rgb(0x2f6f8f), 2));
    }
    if (p.glow > 0) {
        for (int i = 0; i < 4; ++i) {
            double a = p.glow * 3 + i * M_PI / 2;
            drawCircle(cr, hx + std::cos(a) * 62, hy + std::sin(a) * 40, 6, rgb(0x2a2a4a),
                       outlined(kInk, 2, false, false));
        }
    }
}

Pose poseOf(const CellFrame& f) {
    Pose p;
    p.view = f.dir == Dir::Up ? View::Back : f.dir == Dir::Down ? View::Front : View::Side;
    p.phase = double(f.frame) / std::max(1, f.frames);
    double t = double(f.frame) / std::max(1, f.frames - 1);
    p.bob = std::fabs(std::sin(p.phase * 2 * M_PI)) * 4;
    p.blink = f.act == Act::Walk && f.frame == 3;
    switch (f.act) {
        case Act::Attack:
            p.view = View::Front;
            p.arms = f.frame % 2 ? 0.9 : 0.4;
            p.roar = f.frame % 2 ? 1 : 0.5;
            p.glow = f.frame % 2 ? 1 : 0.4;
            p.phase = 0;
            p.bob = f.frame % 2 ? 0 : 4;
            break;
        case Act::PrepareAttack:
            p.view = View::Front;
            p.arms = 0.3 + 0.7 * t;
            p.glow = t;
            p.roar = 0.3 * t;
            p.phase = 0;
            p.bob = 0;
            break;
        case Act::Dead:
            p.view = View::Front;
            p.fall = double(f.frame + 1) / std::max(1, f.frames);
            p.dead = f.frame > 0;
            p.roar = f.frame == 0 ? 1 : 0.2;
            p.phase = 0;
            break;
        default:
            break;
    }
    return p;
}

}  // namespace

bool paintBoss(cairo_t* cr, const CellFrame& f) {
    const std::string& n = f.entry->fileName;
    void (*painter)(cairo_t*, const Pose&) = nullptr;
    if (n == "cl_MB_yuanren.png")
        painter = paintApe;
    else if (n == "md_MB_kulouwang.png")
        painter = paintBoneKing;
    else if (n == "bc_MB_zhangyuguai.png")
        painter = paintOctoBoss;
    if (!painter) return false;
    Pose p = poseOf(f);
    cairo_save(cr);
    cairo_scale(cr, f.w / 160, f.h / 160);
    drawGroundShadow(cr, 80, 150, 56, 10, 0.35);
    // The figures are drawn a little smaller than the frame, about their
    // feet, so that crowns, raised arms and the bob stay inside it.
    cairo_translate(cr, 80, 152);
    cairo_scale(cr, kFit, kFit);
    cairo_translate(cr, -80, -152);
    if (f.act == Act::Dead) {
        // Topple and sink, fading on the last frames; dizzy stars above. The
        // body tips over its left foot and slides right as it goes, so
        // neither the head nor the robe's hem leaves the frame.
        double k = p.fall;
        cairo_push_group(cr);
        cairo_translate(cr, 40 + k * 30, 150 - k * 8);
        cairo_rotate(cr, -k * 0.6);
        cairo_scale(cr, 1, 1 - k * 0.25);
        cairo_translate(cr, -40, -150);
        painter(cr, p);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, f.frame == f.frames - 1 ? 0.55 : 1);
        if (f.frame > 0) dizzyStars(cr, 60, 48 + k * 14, k);
    } else {
        if (f.dir == Dir::Left && f.act == Act::Walk) {
            cairo_translate(cr, 160, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_translate(cr, 0, -p.bob);
        painter(cr, p);
    }
    cairo_restore(cr);
    return true;
}

}  // namespace assetgen::art

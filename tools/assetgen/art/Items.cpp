// Pick-up items (4 x 2 sheets: a row popping out of the broken tile, then an
// idle loop), the launchers' projectiles (4 x 4: one row per flight
// direction, left, right, up, down) and the green marker over the player.

#include "tools/assetgen/art/ArtParts.h"

#include <cmath>

namespace assetgen::art {
namespace {

// Paints the pick-up, projectile and marker sheets and hands each finished one to Out under a name
// in one atlas. For a pick-up, itemSheet turns each row and column into a Beat, and the painter
// reads it to lay down the glow, the rays, the item and the sparkle, in that order so that later
// layers cover earlier ones. For a projectile, projectileSheet passes a direction and a frame
// number, and the painter draws a shape flying right after aim has turned the context. Nothing is
// carried from one frame to the next.
constexpr int kCell = 80;
const char* const kItemAtlas = "textures/item-hd";

// How an item stands in a frame: popping up in row 0, bobbing in row 1.
struct Beat {
    // A negative shine or burst means the effect is off; shineOn and burstRays test for that and
    // draw nothing. The other defaults are an item at full size, unraised and facing the viewer.
    double scale = 1, lift = 0, spin = 1, shine = -1, burst = -1;
    int frame = 0;
    bool idle = false;
};

// The frame must be 0 to 3, since it indexes four-entry tables unchecked. Row 0 sets scale, lift
// and burst and leaves shine off; the idle row leaves burst off and scale at 1.
Beat beatOf(int row, int frame) {
    Beat b;
    b.frame = frame;
    if (row == 0) {
        // A small overshoot: fuses, wings and rays stay inside the cell.
        static const double scales[4] = {0.3, 0.85, 1.05, 1.0};
        static const double lifts[4] = {0, 6, 3, 0};
        b.scale = scales[frame];
        b.lift = lifts[frame];
        b.burst = frame / 3.0;
    } else {
        b.idle = true;
        // Gives lifts of 2, 5, 2 and -1. The next value would be 2 again, so the loop closes
        // without a jump.
        b.lift = 2 + 3 * std::sin(frame * M_PI / 2);
        b.shine = frame / 4.0;
        static const double spins[4] = {1, 0.55, 0.12, 0.55};
        b.spin = spins[frame];
    }
    return b;
}

// The soft ring of light that every item stands on, so it stands out from the ground.
void itemBase(cairo_t* cr, const Beat& b, Rgb glow) {
    // The idle shadow shrinks as the item rises: lift 5 gives 20 * 0.9 = 18. During the pop-up it
    // grows with the item, starting from 6.
    drawGroundShadow(cr, 40, 72, 20 * (b.idle ? 1 - b.lift * 0.02 : b.scale), 5, 0.3);
    cairo_save(cr);
    cairo_translate(cr, 40, 70);
    // Flattens the circle of radius 34 into an ellipse about 11 high on each side. This must come
    // before cairo_set_source, because cairo ties a pattern to the user space in force at that
    // call.
    cairo_scale(cr, 1, 0.32);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 2, 0, 0, 34);
    cairo_pattern_add_color_stop_rgba(g, 0, glow.r, glow.g, glow.b, 0.55);
    cairo_pattern_add_color_stop_rgba(g, 1, glow.r, glow.g, glow.b, 0);
    cairo_set_source(cr, g);
    cairo_arc(cr, 0, 0, 34, 0, 2 * M_PI);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this gives up only ours; without it
    // each frame would leak one.
    cairo_pattern_destroy(g);
    cairo_restore(cr);
}

// Eight rays, 45 degrees apart, move outward, shorten and fade as burst grows: from radius 14 to
// 28 at full strength when burst is 0, to radius 30 to 34 at strength 0.3 when it is 1.
void burstRays(cairo_t* cr, const Beat& b, double cx, double cy) {
    if (b.burst < 0) return;
    double r0 = 14 + b.burst * 16, r1 = r0 + 10 * (1 - b.burst) + 4;
    for (int i = 0; i < 8; ++i) {
        double a = i * M_PI / 4 + 0.2;
        drawLine(cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0, cx + std::cos(a) * r1,
                 cy + std::sin(a) * r1, 3, rgb(0xfff4a0), 1 - b.burst * 0.7);
    }
}

// Puts the item's own drawing, centred at (0, 0), at its place in the frame.
void place(cairo_t* cr, const Beat& b, double cy, const std::function<void(cairo_t*)>& body) {
    cairo_save(cr);
    // The y axis points down, so lift is subtracted to raise the item. Translating before scaling
    // makes it grow about its own centre, not the cell's corner.
    cairo_translate(cr, 40, cy - b.lift);
    cairo_scale(cr, b.scale, b.scale);
    body(cr);
    cairo_restore(cr);
}

void coin(cairo_t* cr, double r, double spin, Rgb face, Rgb rim, bool big) {
    double w = std::max(0.12, spin);
    if (w < 0.3) {
        // Seen edge-on: a thin bar.
        drawRoundedBox(cr, -r * 0.16, -r, r * 0.32, 2 * r, r * 0.14, rim,
                       outlined(outlineOf(rim), 2.5, true, false));
        return;
    }
    drawEllipse(cr, 0, 0, r * w, r, rim, outlined(outlineOf(rim), 3));
    drawEllipse(cr, 0, 0, r * w * 0.76, r * 0.76, face, outlined(darker(rim, 0.35), 1.8, true, false));
    cairo_save(cr);
    cairo_scale(cr, w, 1);
    if (big) {
        starPath(cr, 0, 1, r * 0.46, r * 0.2, 5);
        paintShape(cr, lighter(face, 0.35), outlined(darker(rim, 0.45), 1.8, false, false));
    } else {
        drawRoundedBox(cr, -r * 0.12, -r * 0.42, r * 0.24, r * 0.84, r * 0.1, lighter(face, 0.3),
                       outlined(darker(rim, 0.45), 1.6, false, false));
    }
    cairo_restore(cr);
}

// Twinkles in idle frames 1 and 3, at full size and then 0.6 of it. It is drawn outside place, so
// callers subtract lift themselves to keep the sparkle on the item.
void shineOn(cairo_t* cr, const Beat& b, double x, double y, double r) {
    if (b.shine < 0) return;
    if (b.frame == 1 || b.frame == 3) drawSparkle(cr, x, y, r * (b.frame == 1 ? 1 : 0.6), {1, 1, 1});
}

void paintSmallCoin(cairo_t* cr, const Beat& b) {
    itemBase(cr, b, rgb(0xffe27a));
    burstRays(cr, b, 40, 48);
    place(cr, b, 50, [&](cairo_t* c) { coin(c, 16, b.spin, rgb(0xffd84a), rgb(0xe89a1a), false); });
    shineOn(cr, b, 50, 36 - b.lift, 7);
}

void paintBigCoin(cairo_t* cr, const Beat& b) {
    itemBase(cr, b, rgb(0xffd04a));
    burstRays(cr, b, 40, 44);
    place(cr, b, 44, [&](cairo_t* c) {
        // A second coin peeks from behind: twice the money.
        cairo_save(c);
        cairo_translate(c, 9, 7);
        coin(c, 19, 1, rgb(0xf0c040), rgb(0xc8801a), true);
        cairo_restore(c);
        coin(c, 22, b.spin, rgb(0xffde4a), rgb(0xf0a018), true);
    });
    shineOn(cr, b, 54, 26 - b.lift, 9);
}

// A red sneaker with a white wing.
void paintShoe(cairo_t* cr, const Beat& b) {
    itemBase(cr, b, rgb(0x8af0ff));
    burstRays(cr, b, 40, 46);
    double flap = b.idle ? std::sin(b.frame * M_PI / 2) : 0.5;
    place(cr, b, 46, [&](cairo_t* c) {
        // The wing and speed lines trail to the left: shift the shoe right to keep them in.
        cairo_translate(c, 4, 0);
        if (b.idle)
            for (int i = 0; i < 3; ++i)
                drawLine(c, -30 - i * 2 + b.frame, -6 + i * 7, -20 + b.frame, -6 + i * 7, 3, rgb(0xffffff),
                         0.8);
        // Wing.
        cairo_save(c);
        cairo_translate(c, -6, -8);
        // A negative angle turns counter-clockwise on screen, which lowers a wing that points
        // left. Flap 1 gives -0.65 and brings the tip almost level with the root; flap -1 gives
        // 0.05 and raises it.
        cairo_rotate(c, -0.3 - flap * 0.35);
        cairo_new_path(c);
        cairo_move_to(c, 0, 0);
        cairo_curve_to(c, -6, -16, -18, -22, -26, -20);
        cairo_curve_to(c, -22, -14, -24, -10, -20, -6);
        cairo_curve_to(c, -16, -4, -14, -1, -12, 2);
        cairo_close_path(c);
        paintShape(c, rgb(0xffffff), outlined(rgb(0x3a5a8a), 2.5));
        drawLine(c, -6, -5, -18, -14, 1.6, rgb(0x9ab8e0));
        cairo_restore(c);
        // Sole, upper and toe cap.
        cairo_new_path(c);
        cairo_move_to(c, -16, 10);
        cairo_line_to(c, -14, -12);
        cairo_curve_to(c, -10, -16, -2, -16, 0, -10);
        cairo_curve_to(c, 4, -4, 12, -2, 20, 0);
        cairo_curve_to(c, 26, 2, 26, 10, 22, 10);
        cairo_close_path(c);
        paintShape(c, rgb(0xe83a3a), shaded(3));
        drawRoundedBox(c, -18, 8, 44, 7, 3, rgb(0xffffff), outlined(rgb(0x5a5a6a), 2.5, false, true));
        drawEllipse(c, 16, 4, 7, 4.5, rgb(0xffffff), outlined(rgb(0x8a1a1a), 1.8, false, false));
        for (int i = 0; i < 3; ++i)
            drawLine(c, -8 + i * 5, -10 + i * 2.5, -3 + i * 5, -12 + i * 2.5, 2, rgb(0xffffff));
        drawLine(c, -14, -2, 10, 2, 2.5, rgb(0xffd23a));
    });
    shineOn(cr, b, 62, 30 - b.lift, 7);
}

// Longer flames: a blazing fire drop on an orange badge, with an arrow.
void paintPower(cairo_t* cr, const Beat& b) {
    itemBase(cr, b, rgb(0xffa040));
    burstRays(cr, b, 40, 44);
    double flick = b.idle ? b.frame / 4.0 : 0;
    place(cr, b, 44, [&](cairo_t* c) {
        drawCircle(c, 0, 0, 23, rgb(0xffe9c0), outlined(rgb(0x8a3a0a), 3));
        drawCircle(c, 0, 0, 19, rgb(0xff8a2a), outlined(rgb(0xc04a10), 1.5, true, true));
        drawFlameTongue(c, 0, 13, 22, 30, flick, rgb(0xf0481a), rgb(0xffae2a), rgb(0xfff4a8));
        drawPolygon(c, {{12, -8}, {20, -20}, {28, -8}, {23, -8}, {23, 2}, {17, 2}, {17, -8}}, rgb(0x5ae04a),
                    outlined(rgb(0x1a5a10), 2));
    });
    shineOn(cr, b, 24, 24 - b.lift, 7);
}

// One bomb more: a bomb with a green plus.
void paintBombItem(cairo_t* cr, const Beat& b) {
    itemBase(cr, b, rgb(0x9ad0ff));
    burstRays(cr, b, 40, 46);
    // The star at the fuse tip is large on even idle frames, small on odd ones, and large
    // throughout the pop-up. In the biggest pop-up frame its top lies at 48 - 3 - 41.5 * 1.05,
    // about y 1.4, so there is hardly any room to enlarge it.
    int spark = b.idle ? b.frame % 2 : 0;
    place(cr, b, 48, [&](cairo_t* c) {
        drawCircle(c, -3, 2, 19, rgb(0x2a3046), outlined(rgb(0x0a0c16), 3));
        drawEllipse(c, -10, -6, 5, 3, {1, 1, 1}, flat(0));
        drawRoundedBox(c, -9, -21, 12, 7, 2.5, rgb(0x9aa0ac), shaded(2));
        cairo_new_path(c);
        cairo_move_to(c, -3, -20);
        cairo_curve_to(c, -1, -28, 6, -27, 8, -32);
        setColour(c, rgb(0x5a4030));
        cairo_set_line_width(c, 3.5);
        cairo_stroke(c);
        starPath(c, 8, -33, spark ? 6 : 8.5, spark ? 2.6 : 3.6, 6);
        paintShape(c, rgb(0xffd23a), outlined(rgb(0xb04a00), 1.5, false, false));
        // The plus badge.
        drawCircle(c, 14, 10, 10, rgb(0x5ae04a), outlined(rgb(0x1a5a10), 2.5));
        drawRoundedBox(c, 9, 8.5, 10, 3.5, 1.5, {1, 1, 1}, flat(0));
        drawRoundedBox(c, 12.25, 5, 3.5, 10, 1.5, {1, 1, 1}, flat(0));
    });
    shineOn(cr, b, 30, 36 - b.lift, 6);
}

Sheet itemSheet(void (*paint)(cairo_t*, const Beat&)) {
    Sheet s(kCell, kCell, 4, 2);
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 4; ++i) {
            Beat b = beatOf(row, i);
            // The callback refers to b, which lives for one pass of the loop, so it is valid only
            // when run before the pass ends.
            s.frame(i, row, [&](cairo_t* cr) { paint(cr, b); });
        }
    return s;
}

// ---- projectiles ---------------------------------------------------------

// Rows of a projectile sheet and the way each flies.
const Dir kFlight[4] = {Dir::Left, Dir::Right, Dir::Up, Dir::Down};

// The origin moves first, so the turn pivots about the projectile's centre. Callers draw the
// ground shadow before this and wrap the rest in save and restore, or the shadow would turn too.
void aim(cairo_t* cr, Dir d) {
    // The drawings below fly to the right; turn them to `d`.
    cairo_translate(cr, 40, 42);
    turnFromRight(cr, d);
}

// Only builds the path; the caller paints it. The blunt end at x 6 is later covered by the ball,
// and the tip lies at (-len, wobble * 1.6), so wobble bends the tip most.
void fireTail(cairo_t* cr, double len, double half, double wobble) {
    cairo_new_path(cr);
    cairo_move_to(cr, 6, -half);
    cairo_curve_to(cr, -6, -half - 2, -len * 0.6, -half * 0.6 + wobble, -len, wobble * 1.6);
    cairo_curve_to(cr, -len * 0.6, half * 0.6 + wobble, -6, half + 2, 6, half);
    cairo_close_path(cr);
}

void paintFireball(cairo_t* cr, Dir d, int frame) {
    drawGroundShadow(cr, 40, 72, 14, 4, 0.25);
    cairo_save(cr);
    aim(cr, d);
    // Runs 0, 4, 0, -4. The inner tail gets -0.6 of it and sways against the outer one: in frame 1
    // the tips lie at y 6.4 and -3.84.
    double w = std::sin(frame * M_PI / 2) * 4;
    // A flickering tail streams back from the ball.
    fireTail(cr, 32, 12, w);
    paintShape(cr, rgb(0xf0481a), outlined(rgb(0x7a1a04), 2.5, false, false));
    fireTail(cr, 23, 8, -w * 0.6);
    paintShape(cr, rgb(0xffae2a), flat(0));
    drawCircle(cr, 4, 0, 13, rgb(0xff6a1a), outlined(rgb(0x7a1a04), 2.5, false, false));
    drawCircle(cr, 5, 0, 9, rgb(0xffb02a), flat(0));
    drawCircle(cr, 6, -1, 5, rgb(0xfff4b0), flat(0));
    for (int i = 0; i < 2; ++i)
        drawCircle(cr, -18 - i * 10 - frame * 2, (i ? 8 : -9) + w * 0.5, 2.2, rgb(0xffd84a), flat(0));
    cairo_restore(cr);
}

void paintPea(cairo_t* cr, Dir d, int frame) {
    drawGroundShadow(cr, 40, 72, 11, 3.5, 0.25);
    cairo_save(cr);
    aim(cr, d);
    for (int i = 0; i < 3; ++i) {
        double y = -7 + i * 7;
        // Each speed line cycles through lengths 8, 11, 14 and 17, one step ahead of the line
        // above: frame 0 gives 8, 11, 14 and frame 3 gives 17, 8, 11.
        double len = 8 + ((frame + i) % 4) * 3;
        drawLine(cr, -14 - len, y, -14, y, 2.5, rgb(0xffffff), 0.7);
    }
    // Changes the two radii in opposite directions, so the pea wobbles but keeps nearly the same
    // area: 12.96 by 11.04 on odd frames, 11.52 by 12.48 on even ones.
    double squash = frame % 2 ? 0.08 : -0.04;
    drawEllipse(cr, 0, 0, 12 * (1 + squash), 12 * (1 - squash), rgb(0x6ad23a), outlined(rgb(0x1e4a10), 3));
    drawEllipse(cr, -4, -5, 4, 2.5, lighter(rgb(0x6ad23a), 0.6), flat(0));
    cairo_restore(cr);
}

Sheet projectileSheet(void (*paint)(cairo_t*, Dir, int)) {
    Sheet s(kCell, kCell, 4, 4);
    for (int row = 0; row < 4; ++row)
        for (int i = 0; i < 4; ++i) s.frame(i, row, [&](cairo_t* cr) { paint(cr, kFlight[row], i); });
    return s;
}

// ---- the player marker -----------------------------------------------------

void paintMarker(cairo_t* cr, int frame) {
    // Frame 1 is the low pose, 7 down and squashed by 8 percent. Its tip reaches 29 + 14 * 0.92,
    // about y 41.9, inside the 48-unit cell.
    double drop = frame == 0 ? 0 : 7;
    double squash = frame == 0 ? 0 : 0.08;
    cairo_save(cr);
    cairo_translate(cr, 24, 22 + drop);
    cairo_scale(cr, 1 + squash, 1 - squash);
    drawPolygon(cr, {{-9, -19}, {9, -19}, {9, -6}, {18, -6}, {0, 14}, {-18, -6}, {-9, -6}}, rgb(0x4fe04a),
                outlined(rgb(0x0e3a0c), 3));
    drawLine(cr, -5, -15, -5, -7, 2.5, lighter(rgb(0x4fe04a), 0.6), 0.9);
    cairo_restore(cr);
}

}  // namespace

void drawItems(Out& out) {
    out.frame(kItemAtlas, "coin0.png", itemSheet(paintSmallCoin));
    out.frame(kItemAtlas, "coin1.png", itemSheet(paintBigCoin));
    out.frame(kItemAtlas, "speed.png", itemSheet(paintShoe));
    out.frame(kItemAtlas, "power.png", itemSheet(paintPower));
    out.frame(kItemAtlas, "bomb.png", itemSheet(paintBombItem));
    out.frame(kItemAtlas, "penhuokou_zidan.png", projectileSheet(paintFireball));
    out.frame(kItemAtlas, "wandoujia_zidan.png", projectileSheet(paintPea));
    Sheet marker(48, 48, 2, 1);
    for (int i = 0; i < 2; ++i) marker.frame(i, 0, [&](cairo_t* cr) { paintMarker(cr, i); });
    out.frame(kItemAtlas, "green_head_sign.png", marker);
}

}  // namespace assetgen::art

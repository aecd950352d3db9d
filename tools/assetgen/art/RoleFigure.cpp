// The four roles as figures. Each has a silhouette of its own so that a
// player tells them apart at a glance: the smurf's floppy cap, the viking's
// horns and beard, the zombie's reaching arms and the vampire's cape.

#include "tools/assetgen/art/RoleFigure.h"

#include <cmath>

namespace assetgen::art {
namespace {

// Draws one role on a cairo context in a given pose. jointsOf turns the pose into limb positions,
// and a painter for that role lays shapes over them from back to front, so paint order alone
// decides what covers what. The ground lies near y 0, x 0 is the middle line of the body and
// negative y is up. In profile the figure faces right, towards positive x. Each painter keeps its
// own proportions and palette, while the helpers for limbs, shoes and eyes are shared between
// roles. paintFigure picks the painter by role name.
const Rgb kInk = rgb(0x1b1720);

// Proportions of one figure, in figure units.
struct Build {
    // Heights are negative because y grows downwards from the ground: a hipY of -16 puts the hips
    // 16 units above it. The painters fill this struct by position, so a change in field order
    // silently changes every figure.
    double hipY, shoulderY, headY, headR;
    // Half distances from the middle line. They count only in the front and back views, as a
    // profile puts both hips and both shoulders at x 0.
    double hipHalf, shoulderHalf;
    double legW, armW;
};

// Where the limbs end up for a pose. "L" and "R" are the figure's screen
// left and right in the front and back views, far and near in the side view.
struct Joints {
    // Finished positions in figure units with lift already added, so painters must not add it
    // again when they use these points.
    Point footL, footR, hipL, hipR, shoulderL, shoulderR, handL, handR;
    double lift = 0;  // vertical offset of everything above the hips
    Point head;
};

// Does not clamp t: 0 gives a, 1 gives b, and anything outside that range overshoots. Callers
// whose t may pass 1 have to cap it first.
Point lerp(Point a, Point b, double t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

// Resolves the walk cycle first, then blends in raised arms, then places the head. The raised
// hands are mixed with the swinging ones, so a half-raised arm keeps part of its swing.
Joints jointsOf(const Build& b, const Pose& p) {
    // A full cycle of two steps runs over phase 0 to 1. Standing still sets both terms to 0, which
    // leaves the feet flat and the hands level.
    double s = p.walking ? std::sin(2 * M_PI * p.phase) : 0;
    double c = p.walking ? std::cos(2 * M_PI * p.phase) : 0;
    Joints j;
    // Highest when the legs pass each other, lowest on the stride.
    j.lift = (p.walking ? -(1 - std::fabs(s)) * 2.5 + 0.5 : 0) - p.breathe * 1.6;
    // The hips rise a little less than the upper body. At phase 0 the legs pass and hipLift is -2,
    // while at phase 0.25 the stride is widest and it is 0.
    double hipLift = p.walking ? -(1 - std::fabs(s)) * 2 : 0;
    if (p.facing == Facing::Side) {
        // A foot lifts only while it swings forward. The right foot moves forward while c is
        // positive: at phase 0 it is at x 0 and 6 units up, and at phase 0.25 it lands at x 10.
        // The left foot does the same half a cycle later.
        j.footR = {s * 10, -std::max(0.0, c) * 6};
        j.footL = {-s * 10, -std::max(0.0, -c) * 6};
        j.hipL = j.hipR = {0, b.hipY + hipLift};
        j.shoulderL = j.shoulderR = {0, b.shoulderY + j.lift};
        // Each hand swings against the foot of its own side, as s enters with the opposite sign,
        // and both rise slightly at the ends of the swing.
        j.handR = {-s * 11, b.hipY - 2 + j.lift - std::fabs(s) * 2};
        j.handL = {s * 11, b.hipY - 2 + j.lift - std::fabs(s) * 2};
    } else {
        // Seen from the front a stride has no sideways travel, so the step shows as feet lifting
        // in turn and hands bobbing against each other.
        j.footL = {-b.hipHalf, -std::max(0.0, s) * 6};
        j.footR = {b.hipHalf, -std::max(0.0, -s) * 6};
        j.hipL = {-b.hipHalf, b.hipY + hipLift};
        j.hipR = {b.hipHalf, b.hipY + hipLift};
        j.shoulderL = {-b.shoulderHalf, b.shoulderY + j.lift};
        j.shoulderR = {b.shoulderHalf, b.shoulderY + j.lift};
        j.handL = {-b.shoulderHalf - 3, b.hipY - 1 + j.lift + s * 3};
        j.handR = {b.shoulderHalf + 3, b.hipY - 1 + j.lift - s * 3};
    }
    if (p.arms > 0) {
        // Raised hands stay clear of the big head, so they read as a cheer.
        double spread = p.facing == Facing::Side ? 8 : b.shoulderHalf + 15;
        // Wave shifts both hands the same way, so raised arms sway together instead of opening and
        // closing. At arms 1 the hands end 19 units above the shoulders.
        Point upL = {-spread + p.wave * 5, b.shoulderY - 19 + j.lift};
        Point upR = {spread + p.wave * 5, b.shoulderY - 19 + j.lift};
        j.handL = lerp(j.handL, upL, p.arms);
        j.handR = lerp(j.handR, upR, p.arms);
    }
    // The head moves a tenth more than the shoulders, which makes it nod slightly with each step.
    // In profile it sits 2 units forward.
    j.head = {p.facing == Facing::Side ? 2.0 : 0.0, b.headY + j.lift * 1.1};
    return j;
}

// A limb: a thick round-capped stroke with a dark rim.
void limb(cairo_t* cr, Point a, Point b, double width, Rgb c) {
    // The rim is a wider stroke painted first, so 2.5 units of it stay visible on each side. The
    // rim also circles both ends, so a body or hand that should hide an end must be painted after
    // the limb.
    drawLine(cr, a.x, a.y, b.x, b.y, width + 5, outlineOf(c));
    drawLine(cr, a.x, a.y, b.x, b.y, width, c);
    drawLine(cr, a.x - width * 0.18, a.y, b.x - width * 0.18, b.y, width * 0.3, lighter(c, 0.35), 0.6);
}

void shoe(cairo_t* cr, Point f, double len, double h, Rgb c, bool side) {
    // The foot point is on the ground under the ankle. In profile the shoe is longer and pushed
    // forward, so the toe reaches further out than the heel.
    if (side)
        drawEllipse(cr, f.x + len * 0.25, f.y - h * 0.5, len * 0.62, h * 0.55, c, shaded(2.5));
    else
        drawEllipse(cr, f.x, f.y - h * 0.5, len * 0.5, h * 0.55, c, shaded(2.5));
}

// Eyes for every expression; (x, y) is the centre between them, or the one eye of a profile.
void eyes(cairo_t* cr, double x, double y, double spacing, double r, Eyes e, bool side, Rgb pupil = kInk,
          Rgb white = {1, 1, 1}) {
    // A profile has a single eye at x itself, and spacing is then ignored.
    int n = side ? 1 : 2;
    for (int i = 0; i < n; ++i) {
        double ex = side ? x : x + (i ? spacing / 2 : -spacing / 2);
        switch (e) {
            case Eyes::Open:
                drawEllipse(cr, ex, y, r, r * 1.2, white,
                            outlined(kInk, std::max(1.5, r * 0.3), false, false));
                // In profile the pupil moves towards the front, so the figure looks where it is
                // going. The highlight comes last so that it lies on top of the pupil.
                drawCircle(cr, ex + (side ? r * 0.35 : 0), y + r * 0.15, r * 0.58, pupil, flat(0));
                drawCircle(cr, ex + (side ? r * 0.2 : -r * 0.2), y - r * 0.2, r * 0.22, {1, 1, 1}, flat(0));
                break;
            case Eyes::Closed:
                // From here on the expressions are drawn in ink, so the pupil colour passed in
                // affects open eyes alone.
                drawLine(cr, ex - r, y + 1, ex + r, y + 1, 2.4, kInk);
                break;
            case Eyes::Happy:
                // cairo_arc joins its start to any current point with a straight line, so the old
                // path has to be cleared first.
                cairo_new_path(cr);
                // With y pointing down, angles from 1.15 to 1.85 pi pass over the top of the
                // circle, which gives an arch that curves upwards.
                cairo_arc(cr, ex, y + r * 0.5, r * 0.9, 1.15 * M_PI, 1.85 * M_PI);
                setColour(cr, kInk);
                cairo_set_line_width(cr, 2.6);
                cairo_stroke(cr);
                break;
            case Eyes::Cross:
                drawLine(cr, ex - r * 0.8, y - r * 0.8, ex + r * 0.8, y + r * 0.8, 2.6, kInk);
                drawLine(cr, ex - r * 0.8, y + r * 0.8, ex + r * 0.8, y - r * 0.8, 2.6, kInk);
                break;
            case Eyes::Dizzy: {
                drawEllipse(cr, ex, y, r, r * 1.15, white, outlined(kInk, 1.5, false, false));
                cairo_new_path(cr);
                // A spiral of 25 points. The angle ends at 24 * 0.55 = 13.2 radians, a little over
                // two turns, while the radius grows from 0 to 0.85 r and so stays inside the
                // white.
                for (int k = 0; k <= 24; ++k) {
                    double a = k * 0.55, rr = r * 0.85 * k / 24;
                    double px = ex + std::cos(a) * rr, py = y + std::sin(a) * rr;
                    if (k == 0)
                        cairo_move_to(cr, px, py);
                    else
                        cairo_line_to(cr, px, py);
                }
                setColour(cr, kInk);
                cairo_set_line_width(cr, 1.6);
                cairo_stroke(cr);
                break;
            }
        }
    }
}

void smile(cairo_t* cr, double x, double y, double w, bool open, Rgb inside = rgb(0x8a1a2a)) {
    if (open) {
        cairo_new_path(cr);
        // Angles between 0 and pi run through the bottom of the circle, and closing the path adds
        // the straight upper lip.
        cairo_arc(cr, x, y - w * 0.1, w * 0.5, 0.05 * M_PI, 0.95 * M_PI);
        cairo_close_path(cr);
        paintShape(cr, inside, outlined(kInk, 2, false, false));
        return;
    }
    cairo_new_path(cr);
    // The centre lies above y, so only the bottom quarter of the circle shows, as a shallow
    // upturned curve.
    cairo_arc(cr, x, y - w * 0.45, w * 0.55, 0.25 * M_PI, 0.75 * M_PI);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
}

void cheeks(cairo_t* cr, double x, double y, double spacing, Rgb c) {
    drawEllipse(cr, x - spacing / 2, y, 3.6, 2.4, c, flat(0));
    drawEllipse(cr, x + spacing / 2, y, 3.6, 2.4, c, flat(0));
}

// ---- smurf: small, blue, white floppy cap ------------------------------

void paintSmurf(cairo_t* cr, const Pose& p) {
    // The head radius of 18.5 is larger than the distance from hips to shoulders, which gives the
    // figure its big-headed look.
    const Build b{-16, -35, -50, 18.5, 7, 11, 7, 6};
    const Rgb skin = rgb(0x4fa8ee), white = rgb(0xf6f7fc), shoeC = rgb(0xe6ebf6), blush = rgb(0x8fc6ff);
    Joints j = jointsOf(b, p);
    bool side = p.facing == Facing::Side, back = p.facing == Facing::Back;
    // Legs in white trousers.
    limb(cr, j.hipL, {j.footL.x, j.footL.y - 4}, b.legW, white);
    shoe(cr, j.footL, 13, 7, shoeC, side);
    // The far arm goes under the near leg and the body, and its darker skin sets it apart from the
    // near one.
    if (side) limb(cr, j.handL, j.shoulderL, b.armW, darker(skin, 0.1));
    limb(cr, j.hipR, {j.footR.x, j.footR.y - 4}, b.legW, white);
    shoe(cr, j.footR, 13, 7, shoeC, side);
    // Body: bare blue chest over white trousers, a little tail at the back.
    double top = b.shoulderY + j.lift - 2;
    // The height is worked out from top, so the lower edge stays at hipY + 5 while lift moves the
    // upper one. Breathing therefore stretches the chest and does not pull it off the legs.
    drawRoundedBox(cr, -12, top, 24, b.hipY - top + 5, 10, skin, shaded(3));
    drawRoundedBox(cr, -12.5, b.hipY - 7, 25, 10, 5, white, shaded(2.5));
    if (back) drawCircle(cr, 0, b.hipY - 3, 4.5, white, shaded(2));
    if (side) drawCircle(cr, -11, b.hipY - 3, 4, white, shaded(2));
    // Arms.
    if (!side) limb(cr, j.shoulderL, j.handL, b.armW, skin);
    limb(cr, j.shoulderR, j.handR, b.armW, skin);
    if (!side) drawCircle(cr, j.handL.x, j.handL.y, 4.6, skin, shaded(2));
    drawCircle(cr, j.handR.x, j.handR.y, 4.6, skin, shaded(2));
    // Head.
    Point h = j.head;
    // The ears are painted before the head, which covers their inner halves. In profile a single
    // ear is drawn on top of the head instead.
    if (!side) {
        drawEllipse(cr, h.x - b.headR + 1, h.y + 2, 5, 6, skin, shaded(2.5));
        drawEllipse(cr, h.x + b.headR - 1, h.y + 2, 5, 6, skin, shaded(2.5));
    }
    drawCircle(cr, h.x, h.y, b.headR, skin, shaded(3));
    if (side)
        drawEllipse(cr, h.x - 8, h.y + 3, 3.5, 4.5, darker(skin, 0.08),
                    outlined(outlineOf(skin), 2, false, false));
    // The face is left out from behind. It comes before the cap, whose rim has to overlap the
    // forehead.
    if (!back) {
        double fx = h.x + (side ? 8 : 0);
        eyes(cr, fx, h.y + 1, 13, 4.6, p.eyes, side);
        cheeks(cr, fx, h.y + 9, 22, blush);
        drawEllipse(cr, fx + (side ? 8 : 0), h.y + 7, 5, 4.2, lighter(skin, 0.1), shaded(2));
        smile(cr, fx + (side ? 4 : 0), h.y + 15, side ? 8 : 11, p.mouthOpen);
    }
    // The floppy cap: it sits above the eyes, and its long tip flops forward and down.
    double R = b.headR, rim = h.y - 8;
    Point tip = side ? Point{h.x + 31, rim + 6} : Point{h.x + 29, rim + 3};
    cairo_new_path(cr);
    // The outline starts at the left end of the rim, goes over the crown to the tip, back to the
    // right end and along the brow. Halfway along, the rim lies near h.y - 9.8, while the eyes
    // reach up to about h.y - 4.5, so they stay uncovered.
    cairo_move_to(cr, h.x - R - 1, rim + 2);
    cairo_curve_to(cr, h.x - R - 4, rim - 20, h.x - 10, rim - 31, h.x + 4, rim - 30);
    cairo_curve_to(cr, h.x + 24, rim - 29, tip.x + 5, tip.y - 18, tip.x, tip.y);
    cairo_curve_to(cr, tip.x - 6, tip.y - 3, h.x + R + 5, rim - 12, h.x + R + 1, rim + 2);
    cairo_curve_to(cr, h.x + 8, rim - 3, h.x - 8, rim - 3, h.x - R - 1, rim + 2);
    cairo_close_path(cr);
    paintShape(cr, white, shaded(3));
    // The fold where the tip bends over.
    cairo_new_path(cr);
    cairo_move_to(cr, h.x + 4, rim - 23);
    cairo_curve_to(cr, h.x + 12, rim - 19, h.x + 14, rim - 11, h.x + 12, rim - 5);
    setColour(cr, rgb(0xb8c2dc));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// ---- viking: stout, horned helmet, orange beard --------------------------

void paintViking(cairo_t* cr, const Pose& p) {
    const Build b{-14, -38, -52, 19.5, 10, 18, 9, 8};
    const Rgb skin = rgb(0xf7c49a), beard = rgb(0xf28a1e), tunic = rgb(0xd63c2a), belt = rgb(0x6a3a18),
              trousers = rgb(0x7a5634), boot = rgb(0x4a2c16), metal = rgb(0xbfc8d4), horn = rgb(0xf6eed2),
              gold = rgb(0xffc83a), fur = rgb(0xd9c7a4);
    Joints j = jointsOf(b, p);
    bool side = p.facing == Facing::Side, back = p.facing == Facing::Back;
    limb(cr, j.hipL, {j.footL.x, j.footL.y - 4}, b.legW, trousers);
    shoe(cr, j.footL, 16, 9, boot, side);
    drawEllipse(cr, j.footL.x, j.footL.y - 9, 7, 3, fur, flat(1.5));
    // The far arm is one plain darkened sleeve with a fist, painted before the near leg and the
    // body so that they cover it.
    if (side) {
        limb(cr, j.shoulderL, j.handL, b.armW, darker(tunic, 0.12));
        drawCircle(cr, j.handL.x, j.handL.y, 5.5, darker(skin, 0.1), shaded(2));
    }
    limb(cr, j.hipR, {j.footR.x, j.footR.y - 4}, b.legW, trousers);
    shoe(cr, j.footR, 16, 9, boot, side);
    drawEllipse(cr, j.footR.x, j.footR.y - 9, 7, 3, fur, flat(1.5));
    // Barrel body with a belt.
    double top = b.shoulderY + j.lift - 2;
    double bw = side ? 30 : 40;
    // As with the height of the smurf's chest, the lower edge is fixed, here at hipY + 6, and only
    // the top follows lift. Standing still, the box runs from -40 down to -8.
    drawRoundedBox(cr, -bw / 2, top, bw, b.hipY - top + 6, 14, tunic, shaded(3));
    drawRoundedBox(cr, -bw / 2 - 0.5, b.hipY - 9, bw + 1, 7, 3, belt, shaded(2));
    if (!back)
        drawRoundedBox(cr, (side ? 6 : 0) - 4.5, b.hipY - 10, 9, 9, 2, gold,
                       outlined(rgb(0x6a4a00), 2, true, false));
    // Arms with bare, strong forearms.
    auto arm = [&](Point s, Point h) {
        // The forearm is painted after the sleeve, so its dark rim cuts across the sleeve at the
        // elbow. The leather band goes on last, over that join.
        Point elbow = lerp(s, h, 0.5);
        limb(cr, s, elbow, b.armW, tunic);
        limb(cr, elbow, h, b.armW - 1, skin);
        drawRoundedBox(cr, elbow.x - 5, elbow.y - 1, 10, 5, 2, belt, flat(1.5));
        drawCircle(cr, h.x, h.y, 5.5, skin, shaded(2));
    };
    if (!side) arm(j.shoulderL, j.handL);
    arm(j.shoulderR, j.handR);
    // Head, beard and helmet.
    Point h = j.head;
    drawCircle(cr, h.x, h.y, b.headR, skin, shaded(3));
    if (back) {
        // The step of 2 visits -1 and 1, the two sides. Each strand ends at h.y + 20, while the
        // head's edge at that x is near h.y + 16, so about 4 units hang free below it.
        for (int k = -1; k <= 1; k += 2) {
            drawLine(cr, h.x + k * 9, h.y + 4, h.x + k * 11, h.y + 20, 6, outlineOf(beard));
            drawLine(cr, h.x + k * 9, h.y + 4, h.x + k * 11, h.y + 20, 3.5, beard);
        }
        // Painted after the strands so that it hides their upper ends.
        drawEllipse(cr, h.x, h.y + 6, b.headR - 2, 9, beard, shaded(2.5));
    } else {
        double fx = h.x + (side ? 7 : 0);
        eyes(cr, fx, h.y - 1, 14, 3.6, p.eyes, side);
        cairo_new_path(cr);
        double bx = fx + (side ? 2 : 0);
        double halfW = side ? 12 : 19;
        // The beard runs from one cheek down to a point and up to the other, then back under the
        // eyes. Standing still, the point hangs at y -18, in front of the belt, so the body has to
        // be finished before this.
        cairo_move_to(cr, bx - halfW, h.y + 3);
        cairo_curve_to(cr, bx - halfW - 2, h.y + 22, bx - 6, h.y + 30, bx, h.y + 34);
        cairo_curve_to(cr, bx + 6, h.y + 30, bx + halfW + 2, h.y + 22, bx + halfW, h.y + 3);
        cairo_curve_to(cr, bx + 8, h.y + 8, bx - 8, h.y + 8, bx - halfW, h.y + 3);
        cairo_close_path(cr);
        paintShape(cr, beard, shaded(3));
        drawLine(cr, bx - 4, h.y + 16, bx - 2, h.y + 28, 1.8, darker(beard, 0.35), 0.8);
        drawLine(cr, bx + 4, h.y + 16, bx + 2, h.y + 28, 1.8, darker(beard, 0.35), 0.8);
        // The open mouth must follow the beard, which would otherwise cover it, and come before
        // the moustache that overlaps its upper edge.
        if (p.mouthOpen) drawEllipse(cr, bx, h.y + 13, 5, 4, rgb(0x8a1a2a), outlined(kInk, 2, false, false));
        // Moustache and a round nose.
        drawEllipse(cr, bx - 6, h.y + 8, 7, 3.6, lighter(beard, 0.1),
                    outlined(outlineOf(beard), 2, false, false));
        drawEllipse(cr, bx + 6, h.y + 8, 7, 3.6, lighter(beard, 0.1),
                    outlined(outlineOf(beard), 2, false, false));
        drawCircle(cr, fx + (side ? 9 : 0), h.y + 4, 4.5, rgb(0xf29a86), shaded(2));
    }
    // Horns first, then the dome over them.
    for (int k = -1; k <= 1; k += 2) {
        // A profile shows one horn, rooted near the middle of the head.
        if (side && k < 0) continue;
        double sx = side ? h.x - 4 : h.x + k * 16;
        cairo_new_path(cr);
        // Multiplying each offset by k mirrors the horn. Both root corners fall inside the dome's
        // radius of 21 around h.y - 4, so the dome hides the open base; moving the horn outwards
        // would expose it.
        cairo_move_to(cr, sx - k * 2, h.y - 10);
        cairo_curve_to(cr, sx + k * 16, h.y - 10, sx + k * 20, h.y - 22, sx + k * 16, h.y - 34);
        cairo_curve_to(cr, sx + k * 12, h.y - 24, sx + k * 8, h.y - 20, sx - k * 1, h.y - 18);
        cairo_close_path(cr);
        paintShape(cr, horn, shaded(2.5));
    }
    cairo_new_path(cr);
    // From pi to 2 pi is the upper half of the circle, and closing the path draws the flat lower
    // edge that the gold band then covers.
    cairo_arc(cr, h.x, h.y - 4, b.headR + 1.5, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    paintShape(cr, metal, shaded(3));
    drawRoundedBox(cr, h.x - b.headR - 2.5, h.y - 8, 2 * b.headR + 5, 6, 3, gold,
                   outlined(rgb(0x6a4a00), 2, true, false));
    if (!back && !side)
        drawRoundedBox(cr, h.x - 2.5, h.y - 9, 5, 11, 2, metal, outlined(outlineOf(metal), 1.8, true, false));
    // The rivets sit at h.y - 5, the middle of the band that spans h.y - 8 to h.y - 2, and are
    // painted last to stay on top of it and the nose guard.
    for (int r = -1; r <= 1; ++r) drawCircle(cr, h.x + r * 9, h.y - 5, 1.4, rgb(0x8a6a10), flat(0));
}

// ---- zombie: green, stitched, arms reaching forward -----------------------

void paintZombie(cairo_t* cr, const Pose& p) {
    const Build b{-17, -40, -59, 19.5, 8, 13, 8, 7};
    const Rgb skin = rgb(0x8fd46a), shirt = rgb(0x8a5ac0), shorts = rgb(0x3f63a0), shoeC = rgb(0x6a4a30),
              hair = rgb(0x3a2c20), stitch = rgb(0x2a4018);
    Joints j = jointsOf(b, p);
    bool side = p.facing == Facing::Side, back = p.facing == Facing::Back;
    double a = p.apart;
    // Reaching arms: forward in profile, raised in front of the chest otherwise.
    double reach = p.walking ? std::sin(2 * M_PI * p.phase) * 2 : p.breathe * -2;
    // The reaching pose replaces the hands from jointsOf only when the arms are not raised and the
    // figure is whole. Using reach with opposite signs makes the two arms bob against each other.
    if (p.arms <= 0 && a <= 0) {
        if (side) {
            j.handR = {31, b.shoulderY + 4 + j.lift + reach};
            j.handL = {27, b.shoulderY + 8 + j.lift - reach};
        } else {
            j.handL = {-11, b.shoulderY + 2 + j.lift + reach};
            j.handR = {11, b.shoulderY + 2 + j.lift - reach};
        }
    }
    // Falling apart: the arms drop to the ground, the head rolls off.
    Point dropL = {-26, -4}, dropR = {24, -3};
    Point handL = lerp(j.handL, dropL, std::min(1.0, a * 1.6)),
          handR = lerp(j.handR, dropR, std::min(1.0, a * 1.4));
    Point shL = lerp(j.shoulderL, {-20, -6}, std::min(1.0, a * 1.6)),
          shR = lerp(j.shoulderR, {15, -5}, std::min(1.0, a * 1.4));
    // Only the torso is moved by this. The arms fall to fixed points on the ground and would land
    // too low if they were drawn inside the same translation.
    double sink = a * 14;

    limb(cr, j.hipL, {j.footL.x, j.footL.y - 4}, b.legW - 1, skin);
    shoe(cr, j.footL, 14, 8, shoeC, side);
    // In profile the far arm belongs behind the torso while the figure is whole. Once it falls
    // apart, the later branch paints that arm in front instead; the two conditions exclude each
    // other, so it is never drawn twice.
    if (side && a <= 0) limb(cr, shL, handL, b.armW, darker(skin, 0.12));
    limb(cr, j.hipR, {j.footR.x, j.footR.y - 4}, b.legW - 1, skin);
    shoe(cr, j.footR, 14, 8, shoeC, side);
    // Torso with torn shorts and shirt; it slumps as it falls apart.
    cairo_save(cr);
    cairo_translate(cr, 0, sink);
    double top = b.shoulderY + j.lift - 2;
    double hunch = side ? 3 : 0;
    drawRoundedBox(cr, -14 + hunch, b.hipY - 9, 28, 13, 4, shorts, shaded(3));
    for (int i = 0; i < 4; ++i)
        drawPolygon(cr,
                    {{-13.0 + hunch + i * 7, b.hipY + 3},
                     {-9.5 + hunch + i * 7, b.hipY + 8},
                     {-6.0 + hunch + i * 7, b.hipY + 3}},
                    shorts, flat(0));
    cairo_new_path(cr);
    cairo_move_to(cr, -13 + hunch, top + 6);
    cairo_curve_to(cr, -13 + hunch, top - 1, 13 + hunch, top - 1, 14 + hunch, top + 6);
    cairo_line_to(cr, 14 + hunch, b.hipY - 6);
    // Walks the torn hem from right to left. Even steps end at hipY - 2 and odd ones at hipY - 9,
    // which gives the zigzag at x offsets 11.2, 5.6, 0, -5.6 and -11.2.
    for (int i = 0; i < 5; ++i) cairo_line_to(cr, 14 + hunch - i * 5.6 - 2.8, b.hipY - (i % 2 ? 9 : 2));
    cairo_line_to(cr, -14 + hunch, b.hipY - 6);
    cairo_close_path(cr);
    paintShape(cr, shirt, shaded(3));
    if (!back) {
        drawRoundedBox(cr, 2 + hunch, top + 10, 8, 7, 1.5, rgb(0xc8a060),
                       outlined(rgb(0x4a3010), 1.6, false, false));
        drawLine(cr, 3 + hunch, top + 11, 9 + hunch, top + 16, 1.2, rgb(0x4a3010));
    }
    cairo_restore(cr);
    if (!side || a > 0) {
        limb(cr, shL, handL, b.armW, skin);
        drawCircle(cr, handL.x, handL.y, side ? 5 : 6, skin, shaded(2));
    }
    limb(cr, shR, handR, b.armW, skin);
    drawCircle(cr, handR.x, handR.y, side ? 5 : 6, skin, shaded(2));
    if (!back && a <= 0) {
        // In profile only the near hand gets finger marks. The hands are told apart by x, which is
        // 31 for the near one and 27 for the far one while reaching.
        for (Point hand : {handL, handR})
            if (!side || hand.x == handR.x)
                for (int f = -1; f <= 1; ++f)
                    drawLine(cr, hand.x + f * 2.5, hand.y + 2, hand.x + f * 3, hand.y + 6, 2.2, stitch, 0.7);
    }
    // Head, tilted, rolling away as it falls apart.
    Point h = j.head;
    // The parts come off in turn: the left arm is down at apart 0.625, the right at about 0.71 and
    // the head at 0.8, because each multiplies apart by its own factor before the cap at 1.
    double roll = 0;
    if (a > 0) {
        double t = std::min(1.0, a * 1.25);
        // Not so far that the head with its hair leaves the cell.
        h = {h.x + t * 14, h.y + (1 - std::cos(t * M_PI)) / 2 * (-h.y - 16) - std::sin(t * M_PI) * 14};
        roll = t * 2.2;
    }
    cairo_save(cr);
    // From here to the restore, the centre of the head is the origin, so face and hair turn with
    // it. The move has to come before the rotation, or the head would swing around the figure's
    // origin instead of rolling about its own centre.
    cairo_translate(cr, h.x, h.y);
    cairo_rotate(cr, (side ? 0.1 : -0.12) + roll);
    drawCircle(cr, 0, 0, b.headR, skin, shaded(3));
    // Messy hair tufts.
    for (int i = 0; i < 5; ++i) {
        // Spreads the tufts from 1.1 to 1.9 pi, which is across the top of the head. Each starts
        // at 0.9 of the radius and points 9 units outwards.
        double ang = M_PI * (1.1 + i * 0.2);
        double x0 = std::cos(ang) * b.headR * 0.9, y0 = std::sin(ang) * b.headR * 0.9;
        drawPolygon(
            cr, {{x0 - 5, y0 + 3}, {x0 + std::cos(ang) * 9 + 2, y0 + std::sin(ang) * 9}, {x0 + 5, y0 + 3}},
            hair, outlined(outlineOf(hair), 2, false, false));
    }
    // Joins the roots of the tufts into one cap of hair.
    drawEllipse(cr, 0, -b.headR * 0.62, b.headR * 0.8, 5.5, hair, flat(0));
    // A stitched scar across the brow.
    double sx = side ? 2 : -4;
    drawLine(cr, sx - 8, -9, sx + 9, -12, 1.8, stitch);
    // Each stitch sits 5 units further right and 0.7 higher, following the rise of the scar.
    for (int i = 0; i < 4; ++i)
        drawLine(cr, sx - 6 + i * 5, -13 + i * -0.7, sx - 6 + i * 5, -7.5 + i * -0.7, 1.5, stitch);
    if (!back) {
        double fx = side ? 8 : 0;
        Eyes e = p.eyes;
        // Open eyes are drawn here because the two differ in size; the other expressions use the
        // shared helper, centred on the head's own origin.
        if (e == Eyes::Open) {
            // One big round eye, one small drooping one.
            double ex = side ? fx : fx - 6;
            drawCircle(cr, ex, 0, 6, rgb(0xfdfbe8), outlined(kInk, 2, false, false));
            drawCircle(cr, ex + (side ? 2 : 0.5), 1, 2.2, rgb(0xc01a1a), flat(0));
            if (!side) {
                drawEllipse(cr, fx + 7, 1.5, 3.6, 3, rgb(0xfdfbe8), outlined(kInk, 1.8, false, false));
                drawLine(cr, fx + 3, -1.5, fx + 11, -0.5, 2.4, darker(skin, 0.5));
                drawCircle(cr, fx + 7, 2, 1.4, rgb(0xc01a1a), flat(0));
            }
        } else {
            eyes(cr, fx, 0, 13, 4.2, e, side);
        }
        // Crooked mouth with one tooth.
        double mx = fx + (side ? 4 : 0);
        if (p.mouthOpen) {
            drawEllipse(cr, mx, 10, 5.5, 4.5, rgb(0x3a1a20), outlined(kInk, 2, false, false));
        } else {
            cairo_new_path(cr);
            cairo_move_to(cr, mx - 7, 10);
            cairo_curve_to(cr, mx - 3, 12, mx + 2, 8, mx + 7, 11);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 2.4);
            cairo_stroke(cr);
            drawPolygon(cr, {{mx - 1, 10}, {mx + 3, 9.6}, {mx + 1, 14}}, {1, 1, 1},
                        outlined(kInk, 1.2, false, false));
        }
    }
    cairo_restore(cr);
}

// ---- vampire: pale, slick hair, high-collared cape ----------------------------

void paintVampire(cairo_t* cr, const Pose& p) {
    const Build b{-19, -44, -62, 18.5, 7, 12, 7, 6.5};
    const Rgb skin = rgb(0xf1e8fb), hair = rgb(0x262232), capeOut = rgb(0x2e2648), lining = rgb(0xd4203c),
              vest = rgb(0xc01e3a), shirt = rgb(0xf8f8fc), trousers = rgb(0x2a2638), shoeC = rgb(0x17141e);
    Joints j = jointsOf(b, p);
    bool side = p.facing == Facing::Side, back = p.facing == Facing::Back;
    double s = p.walking ? std::sin(2 * M_PI * p.phase) : 0;
    // The cape opens furthest at the widest stride and adds this to the opening the pose asks for.
    double flap = p.cape + (p.walking ? std::fabs(s) * 0.6 : 0);
    double top = b.shoulderY + j.lift;
    // Only builds the path, and the caller must paint it. A profile ignores spread. There flap
    // pushes the hem back and up: its rear corner is at (-24, -3) with flap 0 and at (-34, -6)
    // with flap 1.
    auto capePath = [&](double spread) {
        cairo_new_path(cr);
        if (side) {
            cairo_move_to(cr, 4, top - 1);
            cairo_curve_to(cr, -10, top + 4, -20 - flap * 8, -22, -24 - flap * 10, -3 - flap * 3);
            cairo_line_to(cr, -14 - flap * 6, -1);
            cairo_line_to(cr, -6, -6 - flap * 2);
            cairo_line_to(cr, 2, -2);
            cairo_curve_to(cr, 4, -20, 8, top + 10, 4, top - 1);
        } else {
            cairo_move_to(cr, -12, top - 1);
            cairo_curve_to(cr, -spread * 0.7, top + 8, -spread - flap * 5, -20, -spread - flap * 6,
                           -3 + flap * -2);
            cairo_line_to(cr, -spread * 0.45, -7 - flap * 2);
            cairo_line_to(cr, 0, -2);
            cairo_line_to(cr, spread * 0.45, -7 - flap * 2);
            cairo_line_to(cr, spread + flap * 6, -3 + flap * -2);
            cairo_curve_to(cr, spread + flap * 5, -20, spread * 0.7, top + 8, 12, top - 1);
        }
        cairo_close_path(cr);
    };
    // The cape hangs behind the body, its red lining showing in front.
    if (!back) {
        // Front and side views need the cape under the legs and body, whereas the back view paints
        // it over them further down. Seen from the front it shows its inside, hence the lining
        // colour.
        capePath(26);
        paintShape(cr, side ? capeOut : lining, shaded(3));
    }
    limb(cr, j.hipL, {j.footL.x, j.footL.y - 4}, b.legW, trousers);
    shoe(cr, j.footL, 14, 7, shoeC, side);
    if (side) limb(cr, j.shoulderL, j.handL, b.armW, darker(capeOut, 0.2));
    limb(cr, j.hipR, {j.footR.x, j.footR.y - 4}, b.legW, trousers);
    shoe(cr, j.footR, 14, 7, shoeC, side);
    drawRoundedBox(cr, -11, top - 1, 22, b.hipY - top + 6, 8, shirt, shaded(3));
    if (!back) {
        double vx = side ? 3 : 0;
        if (side) {
            // In profile only the front of the vest shows.
            drawPolygon(cr,
                        {{vx + 1, top + 6}, {vx + 9, top + 4}, {vx + 9, b.hipY + 2}, {vx + 1, b.hipY + 2}},
                        vest, shaded(2.5));
        } else {
            // The notch between the shoulders drops to top + 14 and leaves a V of shirt visible;
            // the buttons start 3 units below it.
            drawPolygon(cr,
                        {{vx - 11, top + 4},
                         {vx - 3, top + 4},
                         {vx, top + 14},
                         {vx + 3, top + 4},
                         {vx + 11, top + 4},
                         {vx + 11, b.hipY + 2},
                         {vx - 11, b.hipY + 2}},
                        vest, shaded(2.5));
        }
        for (int i = 0; i < 3; ++i)
            drawCircle(cr, side ? vx + 5 : vx, top + 17 + i * 5, 1.3, rgb(0xffd24a), flat(0));
        // Two triangles meet at (vx, top + 4) and form the bow tie, painted over shirt and vest.
        drawPolygon(cr, {{vx - 6, top + 1}, {vx, top + 4}, {vx - 6, top + 7}}, kInk, flat(0));
        drawPolygon(cr, {{vx + 6, top + 1}, {vx, top + 4}, {vx + 6, top + 7}}, kInk, flat(0));
    }
    if (back) {
        capePath(24);
        paintShape(cr, capeOut, shaded(3));
        drawLine(cr, -8, top + 6, -12 - flap * 3, -8, 1.6, lighter(capeOut, 0.2), 0.8);
        drawLine(cr, 8, top + 6, 12 + flap * 3, -8, 1.6, lighter(capeOut, 0.2), 0.8);
    }
    // The sleeves follow the cape, so from behind the arms show in front of it.
    if (!side) {
        limb(cr, j.shoulderL, j.handL, b.armW, capeOut);
        drawCircle(cr, j.handL.x, j.handL.y, 4.4, skin, shaded(2));
    }
    limb(cr, j.shoulderR, j.handR, b.armW, capeOut);
    drawCircle(cr, j.handR.x, j.handR.y, 4.4, skin, shaded(2));
    // The high collar stands behind the head.
    Point h = j.head;
    for (int k = -1; k <= 1; k += 2) {
        if (side && k > 0) continue;
        double cx = side ? h.x - 6 : h.x + k * 10;
        // The inner part is covered by the head, which is painted afterwards. From the front the
        // tips reach 28 units from the middle, well past the head's radius of 18.5.
        drawPolygon(cr, {{cx, h.y + 16}, {cx + k * 18, h.y - 8}, {cx + k * 6, h.y + 4}},
                    back ? capeOut : lining, outlined(outlineOf(capeOut), 2.5, true, false));
    }
    // Pointed ears, pale face, slick hair with a widow's peak.
    if (!back) {
        for (int k = -1; k <= 1; k += 2) {
            if (side && k > 0) continue;
            double ex = side ? h.x - 3 : h.x + k * (b.headR - 1);
            drawPolygon(cr, {{ex, h.y - 2}, {ex + k * 9, h.y - 9}, {ex + k * 1, h.y + 6}}, skin, shaded(2));
        }
    }
    drawCircle(cr, h.x, h.y, b.headR, skin, shaded(3));
    // Each branch below adds its own outline to this one path, and the close and paint after them
    // are shared.
    cairo_new_path(cr);
    if (back) {
        // Takes in more than half the circle, so hair covers the sides of the head as well as the
        // top.
        cairo_arc(cr, h.x, h.y - 1, b.headR + 2.5, 0.9 * M_PI, 2.1 * M_PI);
        cairo_close_path(cr);
    } else if (side) {
        cairo_move_to(cr, h.x - b.headR, h.y + 2);
        // cairo_arc links the current point to the start of the arc, which closes the small step
        // at the nape. The curves after it bring the hairline back from the forehead.
        cairo_arc(cr, h.x, h.y - 1, b.headR + 2.5, M_PI, 1.8 * M_PI);
        cairo_curve_to(cr, h.x + 8, h.y - 10, h.x + 2, h.y - 6, h.x - 2, h.y - 4);
        cairo_curve_to(cr, h.x - 8, h.y - 2, h.x - 12, h.y + 4, h.x - b.headR, h.y + 2);
    } else {
        cairo_move_to(cr, h.x - b.headR, h.y + 1);
        cairo_arc(cr, h.x, h.y - 1, b.headR + 2.5, M_PI, 2 * M_PI);
        // The two curves meet at (h.x, h.y - 3) after rising towards h.y - 9 on either side, and
        // that dip in the middle is the peak.
        cairo_curve_to(cr, h.x + b.headR, h.y - 4, h.x + 8, h.y - 9, h.x, h.y - 3);
        cairo_curve_to(cr, h.x - 8, h.y - 9, h.x - b.headR, h.y - 4, h.x - b.headR, h.y + 1);
    }
    cairo_close_path(cr);
    paintShape(cr, hair, shaded(3));
    drawLine(cr, h.x - 8, h.y - 13, h.x + 2, h.y - 16, 2, lighter(hair, 0.35), 0.9);
    if (back) {
        drawRoundedBox(cr, h.x - b.headR + 1, h.y - 2, 2 * b.headR - 2, 12, 5, hair, flat(0));
        // From behind, the high collar hides the neck.
        drawPolygon(cr,
                    {{h.x - 19, h.y + 21},
                     {h.x - 25, h.y - 2},
                     {h.x, h.y + 10},
                     {h.x + 25, h.y - 2},
                     {h.x + 19, h.y + 21}},
                    capeOut, outlined(outlineOf(capeOut), 2.5, true, false));
        // Nothing of the face is visible from behind. Leaving early is fine here because this
        // painter has no open cairo_save of its own.
        return;
    }
    double fx = h.x + (side ? 7 : 0);
    eyes(cr, fx, h.y + 2, 13, 3.8, p.eyes, side, rgb(0xb0102a));
    if (p.eyes == Eyes::Open) {
        // The brows slope down towards the nose for a stern look. They are tied to open eyes, so
        // the other expressions go without them.
        drawLine(cr, fx - 10, h.y - 3, fx - 3, h.y - 1.5, 2.2, hair);
        if (!side) drawLine(cr, fx + 10, h.y - 3, fx + 3, h.y - 1.5, 2.2, hair);
    }
    double mx = fx + (side ? 3 : 0);
    if (p.mouthOpen) {
        drawEllipse(cr, mx, h.y + 12, 5, 4, rgb(0x5a0a1a), outlined(kInk, 2, false, false));
    } else {
        cairo_new_path(cr);
        cairo_move_to(cr, mx - 6, h.y + 10);
        cairo_curve_to(cr, mx - 2, h.y + 13, mx + 2, h.y + 13, mx + 6, h.y + 10);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    // The fangs come after both kinds of mouth and hang over either, from h.y + 11 to h.y + 16. A
    // profile keeps the front one.
    for (int k = -1; k <= 1; k += 2) {
        if (side && k < 0) continue;
        double tx = mx + k * 3;
        drawPolygon(cr, {{tx - 1.8, h.y + 11}, {tx + 1.8, h.y + 11}, {tx, h.y + 16}}, {1, 1, 1},
                    outlined(kInk, 1, false, false));
    }
}

}  // namespace

// Saving and restoring around the painter keeps its colours, line widths and transforms from
// reaching the caller. A role name that matches none of the three tested here is painted as the
// smurf.
void paintFigure(cairo_t* cr, const std::string& role, const Pose& pose) {
    cairo_save(cr);
    if (role == "viking")
        paintViking(cr, pose);
    else if (role == "zombie")
        paintZombie(cr, pose);
    else if (role == "vampire")
        paintVampire(cr, pose);
    else
        paintSmurf(cr, pose);
    cairo_restore(cr);
}

// Uses the same names and the same fallback as paintFigure, so a new role has to be added to both.
// The viking's value equals his beard, the vampire's her cape lining and the smurf's his skin, but
// they are separate constants and must be changed together.
Rgb roleColour(const std::string& role) {
    if (role == "viking") return rgb(0xf28a1e);
    if (role == "zombie") return rgb(0x7ed85a);
    if (role == "vampire") return rgb(0xd4203c);
    return rgb(0x4fa8ee);
}

}  // namespace assetgen::art

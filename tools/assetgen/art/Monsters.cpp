// Ordinary monsters: one critter painter (body, feet, eyes, per-kind
// features) seen from the front, the back or the side, with a walk cycle.
// Battle variants ("_bt") swap to a fiercer palette and frown.

#include "tools/assetgen/art/ArtParts.h"

#include <cmath>
#include <map>

namespace assetgen::art {
namespace {

// Draws one frame of a monster by turning its file name into a look and its direction into a view.
// paintMonster is the way in: it gets the kind and palette from lookOf, scales the context to the
// requested cell, mirrors it for the left, and calls paintCritter. That works in a fixed 80 x 80
// space, mostly from back to front, with one branch per kind and shared helpers for feet, eyes and
// brows. Steps, sways and flaps are sines of one phase value, and nothing is carried from one
// frame to the next.
const Rgb kInk = rgb(0x1e1a22);

enum class Kind { Blob, Mushroom, Pig, Monkey, Puppet, Skeleton, Ghost, Penguin, Octopus, Yeti, Fish };
enum class View { Front, Back, Side };

// The colours are already the ones for the chosen variant, so painters need no palette choice of
// their own. They read fierce only for extras such as brows, tusks, a headband or a helmet.
struct Look {
    Kind kind;
    Rgb main, second, accent;
    bool fierce;
};

// Drops the extension, then a trailing "_bt", and looks for an exact match in the table. For
// example, "cl_zhu_bt.png" becomes "cl_zhu" with fierce set, which gives the Pig in its second
// palette. A name that is not in the table gets a Blob, so a look is returned for any name.
Look lookOf(const std::string& fileName) {
    struct Row {
        const char* stem;
        Kind kind;
        // The first three colours are the ordinary palette; the three starting with f replace
        // them, in the same order, when the name ends in "_bt".
        uint32_t main, second, accent, fMain, fSecond, fAccent;
    };
    static const Row rows[] = {
        {"cl_mogu", Kind::Mushroom, 0xe8402f, 0xfff0d6, 0xffffff, 0x8a3ad0, 0xf0e0ff, 0xffe04a},
        {"cl_zhu", Kind::Pig, 0xff9fb8, 0xffd0dc, 0xd65a7a, 0x8a5a3a, 0xc49a6a, 0xfff6e0},
        {"cl_hou", Kind::Monkey, 0xa0643a, 0xf2c99a, 0x6a3a1a, 0x6a6a72, 0xe8a07a, 0xd8324a},
        {"md_muou", Kind::Puppet, 0xd9a566, 0xf0d2a0, 0xd84a4a, 0x8a5a34, 0xc08a50, 0x7a2ad0},
        {"md_kulou", Kind::Skeleton, 0xf1ead8, 0x4a3a52, 0x8a8a9a, 0xe8e0c8, 0x6a1a2a, 0xd8a030},
        {"md_youling", Kind::Ghost, 0xece6ff, 0xc6b8f0, 0x6a5aa0, 0xb8f0a0, 0x80d070, 0x2a5a20},
        {"bc_qie", Kind::Penguin, 0x2a3450, 0xffffff, 0xff9a2a, 0x1a4a7a, 0xe0f4ff, 0xff4a4a},
        {"bc_zhangyu", Kind::Octopus, 0xff8a6a, 0xffc0a8, 0xd84a3a, 0x9a4ad8, 0xd0a8f0, 0x5a1a9a},
        {"bc_xueguai", Kind::Yeti, 0xf4fbff, 0x7fc6e6, 0xb0d8ea, 0xb8c8d8, 0x4a8ab0, 0x3ee0d0},
        {"bc_feiyu", Kind::Fish, 0x4aa0e0, 0xbfe8ff, 0xffd23f, 0x2a6ab0, 0x9fd8ff, 0xff7a3a},
    };
    // Without a dot, rfind returns npos and substr keeps the whole name.
    std::string stem = fileName.substr(0, fileName.rfind('.'));
    // Asking for more than 3 characters leaves a bare "_bt" alone, since stripping it would give
    // an empty stem.
    bool fierce = stem.size() > 3 && stem.compare(stem.size() - 3, 3, "_bt") == 0;
    if (fierce) stem.resize(stem.size() - 3);
    for (const Row& r : rows) {
        if (stem == r.stem) {
            if (fierce) return {r.kind, rgb(r.fMain), rgb(r.fSecond), rgb(r.fAccent), true};
            return {r.kind, rgb(r.main), rgb(r.second), rgb(r.accent), false};
        }
    }
    // An unknown monster still reads as one: a blob in a colour of its own.
    Lcg lcg(seedOf(fileName));
    // The seed comes from the full file name, suffix included, so a monster and its "_bt" variant
    // are seeded separately. Braces evaluate their entries left to right, which fixes the order of
    // the three draws and therefore the colour.
    Rgb c = {lcg.range(0.3, 0.95), lcg.range(0.3, 0.95), lcg.range(0.3, 0.95)};
    return {Kind::Blob, c, lighter(c, 0.5), darker(c, 0.3), fierce};
}

// A spacing of 0 or less asks for the single brow of the side view. Otherwise two brows slope down
// toward the middle for a frown: with cx 40 and spacing 12 they run from x 28 to 39 and from 52 to
// 41, with the inner ends 5 lower.
void brows(cairo_t* cr, double cx, double y, double spacing, double side) {
    if (spacing <= 0) {
        drawLine(cr, cx - 5, y - 3, cx + 5, y + 1, 3, kInk);
        return;
    }
    (void)side;
    drawLine(cr, cx - spacing / 2 - 6, y - 4, cx - spacing / 2 + 5, y + 1, 3, kInk);
    drawLine(cr, cx + spacing / 2 + 6, y - 4, cx + spacing / 2 - 5, y + 1, 3, kInk);
}

// Face of a critter: eyes (front or side), brows when fierce, a mouth.
void face(cairo_t* cr, const Look& l, View v, double cx, double cy, double eyeR, double spacing, bool blink,
          Rgb eyeWhite = {1, 1, 1}) {
    if (v == View::Back) return;
    Rgb pupil = l.fierce ? rgb(0x9a0a1a) : kInk;
    if (v == View::Side) {
        // Side view passes a spacing of 0 and a sideways gaze of 1. The brow below gets the same
        // 0, which selects its single-stroke form.
        drawEyes(cr, cx, cy, 0, eyeR, 1, 0, blink, eyeWhite, pupil);
        if (l.fierce) brows(cr, cx, cy - eyeR - 2, 0, 1);
        return;
    }
    drawEyes(cr, cx, cy, spacing, eyeR, 0, 0.2, blink, eyeWhite, pupil);
    if (l.fierce) brows(cr, cx, cy - eyeR - 2, spacing, 0);
}

// Alternates the two feet over one cycle. From the side they swing 6 units in opposite directions:
// at phase 0.25 the darker foot is at cx - 12 on the ground and the other at cx + 10, raised by 3.
// From the front or back they stay spread units from the middle and take turns rising by 4, so
// spread has no effect in side view.
void feet(cairo_t* cr, View v, double cx, double y, double spread, double phase, Rgb c, double r = 7) {
    double s = std::sin(phase * 2 * M_PI);
    if (v == View::Side) {
        drawEllipse(cr, cx - 6 - s * 6, y - std::max(0.0, -s) * 3, r * 1.2, r * 0.75, darker(c, 0.15),
                    shaded(2.5));
        drawEllipse(cr, cx + 4 + s * 6, y - std::max(0.0, s) * 3, r * 1.2, r * 0.75, c, shaded(2.5));
        return;
    }
    drawEllipse(cr, cx - spread, y - std::max(0.0, s) * 4, r, r * 0.75, c, shaded(2.5));
    drawEllipse(cr, cx + spread, y - std::max(0.0, -s) * 4, r, r * 0.75, c, shaded(2.5));
}

void paintCritter(cairo_t* cr, const Look& l, View v, double phase, int frame) {
    // Frame of 80 x 80, standing on y = 76.
    const double cx = 40;
    // The absolute value makes the body rise twice per cycle, once for each step, peaking at 3
    // when the feet are farthest through their swing.
    double bob = std::fabs(std::sin(phase * 2 * M_PI)) * 3;
    bool blink = frame == 3;
    // Floaters add a lift of 1 to 5 to the bob: they rise 3 + 5 = 8 at phase 0.25 but only 3 + 1 =
    // 4 at 0.75. Their shadow is smaller and fainter to match.
    bool floats = l.kind == Kind::Ghost || l.kind == Kind::Fish;
    // Floaters hover, low enough that the top of the bob stays in the frame.
    double lift = floats ? 3 + std::sin(phase * 2 * M_PI) * 2 : 0;
    // Drawn before the upward shift below, so the shadow stays on the ground while the body moves.
    drawGroundShadow(cr, cx, 74, floats ? 18 : 24, 5, floats ? 0.2 : 0.3);
    cairo_save(cr);
    cairo_translate(cr, 0, -bob - lift);
    double sx = v == View::Side ? 6 : 0;  // features shift toward the facing side
    // Each case leaves by break and not by return, so that the cairo_restore after the switch
    // matches the save above.
    switch (l.kind) {
        case Kind::Mushroom: {
            feet(cr, v, cx, 72, 10, phase, l.second);
            drawRoundedBox(cr, cx - 15, 36, 30, 36, 13, l.second, shaded(3));
            face(cr, l, v, cx + sx, 52, 4.5, 12, blink);
            if (v != View::Back) drawLine(cr, cx - 4 + sx, 62, cx + 4 + sx, 62, 2.5, kInk);
            cairo_new_path(cr);
            // With y pointing down, the arc from pi to 2 pi is the upper half of the circle. The
            // two curves then run back along the underside and end at cx - 30, where the arc
            // began. The cap comes after the stem and face so that its rim overlaps the stem's
            // top.
            cairo_arc(cr, cx, 40, 30, M_PI, 2 * M_PI);
            cairo_curve_to(cr, cx + 32, 44, cx + 20, 46, cx, 45);
            cairo_curve_to(cr, cx - 20, 46, cx - 32, 44, cx - 30, 40);
            cairo_close_path(cr);
            paintShape(cr, l.main, shaded(3));
            for (int i = 0; i < 4; ++i) {
                // Places the spots from 1.15 to 1.84 pi, all on the upper half of the cap. The
                // extra 0.15 in side view shifts them round as if the cap had turned.
                double a = M_PI * (1.15 + i * 0.23) + (v == View::Side ? 0.15 : 0);
                drawCircle(cr, cx + std::cos(a) * 18, 38 + std::sin(a) * 16, i % 2 ? 4 : 5.5, l.accent,
                           flat(0));
            }
            break;
        }
        case Kind::Pig: {
            feet(cr, v, cx, 72, 12, phase, darker(l.main, 0.15), 6);
            drawEllipse(cr, cx, 50, 26, 22, l.main, shaded(3));
            for (int s = -1; s <= 1; s += 2) {
                if (v == View::Side && s < 0) continue;
                // Side view keeps one ear and moves it back by 14, from x 56 to 42, behind the eye
                // at x 50.
                double ex = cx + s * 16 + (v == View::Side ? -14 : 0);
                drawPolygon(cr, {{ex - 7, 34}, {ex + s * 4, 22}, {ex + 7, 32}}, darker(l.main, 0.1),
                            shaded(2.5));
            }
            if (v == View::Back) {
                cairo_new_path(cr);
                cairo_arc(cr, cx, 56, 5, 0, 1.6 * M_PI);
                setColour(cr, outlineOf(l.main));
                cairo_set_line_width(cr, 3);
                cairo_stroke(cr);
            } else {
                // In profile the snout moves to the front edge of the body, and the nostrils and
                // tusks follow because they are placed relative to nx. Only one of each is drawn
                // then.
                double nx = v == View::Side ? cx + 24 : cx;
                face(cr, l, v, v == View::Side ? cx + 10 : cx, 42, 4.5, 20, blink);
                drawEllipse(cr, nx, 54, v == View::Side ? 6 : 10, 7, l.second, shaded(2.5));
                drawCircle(cr, nx - (v == View::Side ? 1 : 3.5), 54, 1.8, darker(l.main, 0.6), flat(0));
                if (v != View::Side) drawCircle(cr, nx + 3.5, 54, 1.8, darker(l.main, 0.6), flat(0));
                if (l.fierce) {
                    drawPolygon(cr, {{nx - 9, 58}, {nx - 7, 50}, {nx - 5, 59}}, l.accent,
                                outlined(kInk, 1.5, false, false));
                    if (v != View::Side)
                        drawPolygon(cr, {{nx + 9, 58}, {nx + 7, 50}, {nx + 5, 59}}, l.accent,
                                    outlined(kInk, 1.5, false, false));
                }
            }
            break;
        }
        case Kind::Monkey: {
            double s = std::sin(phase * 2 * M_PI);
            if (v != View::Front) {
                // The tail goes down before the body, which hides its root. One path is stroked at
                // width 7 in a dark shade and then at 4 in the main colour, leaving a rim of 1.5
                // on each side; cairo_stroke_preserve keeps the path for the second pass.
                cairo_new_path(cr);
                cairo_move_to(cr, cx - (v == View::Side ? 14 : 0), 60);
                cairo_curve_to(cr, cx - 30, 60, cx - 30, 34, cx - 20 + s * 3, 30);
                setColour(cr, darker(l.main, 0.6));
                cairo_set_line_width(cr, 7);
                cairo_stroke_preserve(cr);
                setColour(cr, l.main);
                cairo_set_line_width(cr, 4);
                cairo_stroke(cr);
            }
            feet(cr, v, cx, 72, 10, phase, darker(l.main, 0.1), 6);
            drawEllipse(cr, cx, 56, 17, 16, l.main, shaded(3));
            if (v != View::Back) drawEllipse(cr, cx + sx, 58, 10, 10, l.second, flat(0));
            for (int k = -1; k <= 1; k += 2) {
                double ax = cx + k * 18;
                drawEllipse(cr, ax, 56 + k * s * 3, 5, 9, l.main, shaded(2.5));
            }
            for (int k = -1; k <= 1; k += 2) {
                if (v == View::Side && k > 0) continue;
                // Ears come before the head so that it covers their inner halves. In side view
                // only the rear ear remains, nudged 4 toward the head.
                double ex = cx + k * 20 + (v == View::Side ? 4 : 0);
                drawCircle(cr, ex, 30, 8, l.main, shaded(2.5));
                drawCircle(cr, ex, 30, 4.5, l.second, flat(0));
            }
            drawCircle(cr, cx, 32, 17, l.main, shaded(3));
            if (v != View::Back) {
                cairo_new_path(cr);
                double fx = cx + sx * 1.2;
                cairo_arc(cr, fx - 6, 30, 7, 0, 2 * M_PI);
                // A new sub-path stops cairo_arc from joining the circles with a line. All three
                // run the same way round, so under cairo's default winding rule their overlaps are
                // filled and not cut out.
                cairo_new_sub_path(cr);
                cairo_arc(cr, fx + 6, 30, 7, 0, 2 * M_PI);
                cairo_new_sub_path(cr);
                cairo_arc(cr, fx, 38, 9, 0, 2 * M_PI);
                setColour(cr, l.second);
                cairo_fill(cr);
                face(cr, l, v, fx, 30, 3.8, 12, blink);
                drawLine(cr, fx - 4, 41, fx + 4, 41, 2.5, kInk);
            }
            if (l.fierce) drawRoundedBox(cr, cx - 17, 18, 34, 6, 3, l.accent, flat(2));
            break;
        }
        case Kind::Puppet: {
            // Strings from above; the doll dangles with the walk.
            for (double x : {cx - 12.0, cx + 12.0})
                drawLine(cr, x, -10, x + std::sin(phase * 2 * M_PI) * 2, 22, 1.2, rgb(0xe8e0d0), 0.9);
            double s = std::sin(phase * 2 * M_PI);
            // Limbs move in opposition: when s is 1 the right leg rises by 4 while the right arm
            // drops by 3 and the left arm rises by 3. The torso and head follow, hiding the limbs'
            // upper ends.
            for (int k = -1; k <= 1; k += 2) {
                drawRoundedBox(cr, cx + k * 7 - 3, 58 - std::max(0.0, k * s) * 4, 7, 16, 3,
                               darker(l.main, 0.1), shaded(2.5));
                drawRoundedBox(cr, cx + k * 17 - 3, 40 + k * s * 3, 7, 16, 3, darker(l.main, 0.1),
                               shaded(2.5));
            }
            drawRoundedBox(cr, cx - 13, 38, 26, 24, 6, l.accent, shaded(3));
            drawLine(cr, cx - 10, 50, cx + 10, 50, 2, darker(l.accent, 0.5), 0.7);
            drawCircle(cr, cx, 26, 15, l.main, shaded(3));
            if (v != View::Back) {
                double fx = cx + sx;
                for (int k = -1; k <= 1; k += 2) {
                    if (v == View::Side && k < 0) continue;
                    drawCircle(cr, fx + k * 6, 24, 3.8, kInk, flat(0));
                    drawCircle(cr, fx + k * 6, 24, 1.5, l.fierce ? rgb(0xff3a3a) : rgb(0xffffff), flat(0));
                }
                drawLine(cr, fx - 6, 32, fx + 6, 32, 2, kInk);
                for (int i = -2; i <= 2; ++i) drawLine(cr, fx + i * 3, 30, fx + i * 3, 34, 1.2, kInk);
                drawCircle(cr, fx - 10, 30, 3, rgb(0xff8a8a), flat(0));
                if (v != View::Side) drawCircle(cr, fx + 10, 30, 3, rgb(0xff8a8a), flat(0));
            } else {
                drawLine(cr, cx - 8, 20, cx + 8, 30, 2, darker(l.main, 0.4), 0.6);
            }
            break;
        }
        case Kind::Skeleton: {
            double s = std::sin(phase * 2 * M_PI);
            for (int k = -1; k <= 1; k += 2) {
                // Leg bones with the same dark rim as everything else.
                double fx = cx + k * 7 + (v == View::Side ? k * s * 5 : 0),
                       fy = 72 - std::max(0.0, k * s) * 3;
                drawLine(cr, cx + k * 6, 56, fx, fy, 8, outlineOf(l.main));
                drawLine(cr, cx + k * 6, 56, fx, fy, 5, l.main);
            }
            feet(cr, v, cx, 73, 7, phase, l.main, 5);
            drawRoundedBox(cr, cx - 12, 38, 24, 20, 6, l.second, shaded(3));
            for (int r = 0; r < 3; ++r) drawLine(cr, cx - 8, 43 + r * 5, cx + 8, 43 + r * 5, 2.5, l.main);
            // A little sword held forward.
            double swx = v == View::Side ? cx + 18 : cx + 17;
            drawLine(cr, swx, 52, swx + (v == View::Side ? 10 : 2), 30 + s * 2, 3.5, l.accent);
            drawLine(cr, swx - 4, 50, swx + 4, 50, 3, rgb(0x6a4020));
            drawCircle(cr, cx, 26, 15, l.main, shaded(3));
            drawRoundedBox(cr, cx - 8 + sx, 34, 16, 8, 3, l.main, shaded(2));
            if (v != View::Back) {
                double fx = cx + sx;
                Rgb glow = l.fierce ? rgb(0xff3a3a) : rgb(0x9cf26a);
                for (int k = -1; k <= 1; k += 2) {
                    if (v == View::Side && k < 0) continue;
                    drawEllipse(cr, fx + k * 6, 25, 4.5, 5, kInk, flat(0));
                    // A blink puts out the glow but leaves the dark socket, as a skull has no
                    // eyelid to close.
                    if (!blink) drawCircle(cr, fx + k * 6, 25, 1.8, glow, flat(0));
                }
                for (int i = -1; i <= 1; ++i) drawLine(cr, fx + i * 4, 36, fx + i * 4, 40, 1.5, kInk);
            }
            if (l.fierce) {
                cairo_new_path(cr);
                // The helmet is a half disc of radius 16 over a skull of radius 15, closed by a
                // straight brim at y 24. It comes after the face and so cuts across the sockets,
                // whose tops are at y 20.
                cairo_arc(cr, cx, 24, 16, M_PI, 2 * M_PI);
                cairo_close_path(cr);
                paintShape(cr, l.second, shaded(3));
                drawPolygon(cr, {{cx - 3, 12}, {cx, 6}, {cx + 3, 12}}, l.accent,
                            outlined(kInk, 1.5, false, false));
            }
            break;
        }
        case Kind::Ghost: {
            double s = std::sin(phase * 2 * M_PI);
            cairo_new_path(cr);
            cairo_move_to(cr, cx - 22, 66);
            cairo_line_to(cr, cx - 22, 34);
            cairo_arc(cr, cx, 34, 22, M_PI, 2 * M_PI);
            cairo_line_to(cr, cx + 22, 66);
            // Closes the hem from right to left in four scallops of 11, which together span the
            // body's width of 44: they start at x 62 and end at x 18, where the outline began.
            // Changing the count or the width alone would leave a slanted closing edge.
            for (int i = 0; i < 4; ++i) {
                double x0 = cx + 22 - i * 11;
                cairo_curve_to(cr, x0 - 3, 72 + s * 2 * (i % 2 ? 1 : -1), x0 - 8, 72, x0 - 11, 66);
            }
            cairo_close_path(cr);
            paintShape(cr, l.main, shaded(3));
            for (int k = -1; k <= 1; k += 2) {
                if (v == View::Side && k < 0) continue;
                drawEllipse(cr, cx + k * 22 + (v == View::Side ? -4 : 0), 48 + k * s * 2, 6, 4, l.second,
                            shaded(2));
            }
            if (v != View::Back) {
                double fx = cx + sx;
                for (int k = -1; k <= 1; k += 2) {
                    if (v == View::Side && k < 0) continue;
                    // This kind draws its own eyes instead of calling face, so it blinks by
                    // flattening them from a half-height of 6 to 1.
                    drawEllipse(cr, fx + k * 7, 34, 4, blink ? 1 : 6, l.accent, flat(0));
                }
                drawEllipse(cr, fx, 48, 4, 5 + s, l.accent, flat(0));
            }
            break;
        }
        case Kind::Penguin: {
            feet(cr, v, cx, 73, 9, phase, l.accent, 6);
            drawEllipse(cr, cx, 46, 20, 27, l.main, shaded(3));
            if (v != View::Back) drawEllipse(cr, cx + sx, 52, 13, 19, l.second, flat(0));
            double s = std::sin(phase * 2 * M_PI);
            for (int k = -1; k <= 1; k += 2) {
                if (v == View::Side && k > 0) continue;
                cairo_save(cr);
                // Moving the origin to the shoulder and drawing the ellipse 8 below it makes the
                // flipper swing from its top end. The angle ranges from 0.1 to 0.6 radians,
                // mirrored by k. Side view keeps one flipper, at x 35, over the body.
                cairo_translate(cr, cx + k * 19 + (v == View::Side ? 14 : 0), 42);
                cairo_rotate(cr, k * (0.35 + 0.25 * s));
                drawEllipse(cr, 0, 8, 5, 12, darker(l.main, 0.1), shaded(2.5));
                cairo_restore(cr);
            }
            if (v != View::Back) {
                face(cr, l, v, cx + sx, 34, 4, 12, blink);
                double bx = cx + sx * 1.8;
                drawPolygon(cr, {{bx - 5, 40}, {bx + 5, 40}, {bx + (v == View::Side ? 10 : 0), 46}}, l.accent,
                            outlined(rgb(0x6a2a04), 1.5, false, false));
            }
            if (l.fierce) drawRoundedBox(cr, cx - 16, 56, 32, 6, 3, l.accent, flat(2));
            break;
        }
        case Kind::Octopus: {
            for (int i = 0; i < 5; ++i) {
                double tx = cx - 20 + i * 10;
                // Adding i to the angle puts each arm one radian ahead of its left neighbour, so a
                // ripple runs across the five arms instead of all bending together.
                double wig = std::sin(phase * 2 * M_PI + i) * 4;
                cairo_new_path(cr);
                cairo_move_to(cr, tx, 52);
                cairo_curve_to(cr, tx + wig, 60, tx - wig, 66, tx + wig * 1.2, 72);
                setColour(cr, outlineOf(l.main));
                cairo_set_line_width(cr, 9);
                cairo_stroke_preserve(cr);
                setColour(cr, l.main);
                cairo_set_line_width(cr, 5.5);
                cairo_stroke(cr);
            }
            drawEllipse(cr, cx, 38, 24, 22, l.main, shaded(3));
            for (int i = 0; i < 3; ++i)
                drawCircle(cr, cx - 10 + i * 10 + (v == View::Back ? 0 : 100), 24, 3, l.second, flat(0));
            if (v == View::Back) {
                for (int i = 0; i < 3; ++i)
                    drawCircle(cr, cx - 10 + i * 10, 32 + (i % 2) * 6, 3.5, l.second, flat(0));
            } else {
                face(cr, l, v, cx + sx, 38, 5, 16, blink);
                drawEllipse(cr, cx + sx * 1.5, 50, 4, 3, l.accent, outlined(kInk, 1.5, false, false));
            }
            break;
        }
        case Kind::Yeti: {
            feet(cr, v, cx, 72, 11, phase, l.second, 7);
            // Shaggy body: a jagged outline.
            std::vector<Point> fur;
            // Radii alternate between 23 and 27 at steps of 18 degrees, giving ten tufts. The
            // number of points must stay even, or two equal radii would meet where the outline
            // closes.
            for (int i = 0; i < 20; ++i) {
                double a = i * 2 * M_PI / 20;
                double r = i % 2 ? 27 : 23;
                fur.push_back({cx + std::cos(a) * r * 0.95, 44 + std::sin(a) * r});
            }
            drawPolygon(cr, fur, l.main, outlined(rgb(0x3f6f8f), 3));
            double s = std::sin(phase * 2 * M_PI);
            for (int k = -1; k <= 1; k += 2) {
                if (v == View::Side && k > 0) continue;
                // Side view keeps one arm and moves it 30 to the right, from x 14 to 44, so it
                // hangs in front of the body.
                drawEllipse(cr, cx + k * 26 + (v == View::Side ? 30 : 0), 50 + k * s * 3, 7, 12, l.main,
                            outlined(rgb(0x3f6f8f), 2.5));
            }
            for (int k = -1; k <= 1; k += 2)
                drawPolygon(cr, {{cx + k * 10, 24}, {cx + k * 18, 10}, {cx + k * 16, 26}}, l.accent,
                            outlined(rgb(0x2f4f6f), 2, false, false));
            if (v != View::Back) {
                drawEllipse(cr, cx + sx, 40, 14, 11, l.second, outlined(rgb(0x2f4f6f), 2, false, false));
                face(cr, l, v, cx + sx, 37, 3.6, 11, blink);
                drawRoundedBox(cr, cx - 5 + sx, 44, 10, 4, 2, kInk, flat(0));
                drawPolygon(cr, {{cx - 3 + sx, 44}, {cx - 1 + sx, 47}, {cx + 1 + sx, 44}}, {1, 1, 1},
                            flat(0));
            }
            break;
        }
        case Kind::Fish: {
            double s = std::sin(phase * 2 * M_PI);
            bool side = v == View::Side;
            double bw = side ? 26 : 17, bh = side ? 15 : 19;
            for (int k = -1; k <= 1; k += 2) {
                cairo_save(cr);
                // The origin is the fin's root and the ellipse sits 12 above it, so the fin flaps
                // about that root. Front and back views draw a mirrored pair; side view draws one
                // and leaves the loop. The body follows and covers the roots.
                cairo_translate(cr, cx + (side ? -2 : k * 12), 40);
                cairo_rotate(cr, side ? (-0.6 - s * 0.5) : k * (0.9 + s * 0.4));
                drawEllipse(cr, 0, -12, 7, 14, l.second, outlined(outlineOf(l.main), 2.5));
                cairo_restore(cr);
                if (side) break;
            }
            // The profile tail has its point at the body's rear end, x 18, and its outer edge
            // opens and closes between 14 and 26 as s runs from 1 to -1. Seen from behind it is a
            // diamond partly covered by the body; from the front there is none.
            if (side)
                drawPolygon(cr, {{cx - 22, 44}, {cx - 36, 34 + s * 3}, {cx - 36, 54 - s * 3}}, l.accent,
                            shaded(2.5));
            else if (v == View::Back)
                drawPolygon(cr, {{cx - 8, 58}, {cx, 50}, {cx + 8, 58}, {cx, 66}}, l.accent, shaded(2.5));
            drawEllipse(cr, cx + (side ? 4 : 0), 44, bw, bh, l.main, shaded(3));
            if (v != View::Back) {
                drawEllipse(cr, cx + (side ? 6 : 0), 50, bw * 0.6, bh * 0.45, l.second, flat(0));
                face(cr, l, v, cx + (side ? 16 : 0), 40, 4.5, 14, blink);
                drawEllipse(cr, cx + (side ? 28 : 0), side ? 46 : 52, 3, 2.5, darker(l.main, 0.6), flat(0));
            }
            break;
        }
        case Kind::Blob: {
            feet(cr, v, cx, 72, 12, phase, darker(l.main, 0.2), 7);
            drawEllipse(cr, cx, 46, 26, 26, l.main, shaded(3));
            face(cr, l, v, cx + sx, 42, 5, 16, blink);
            if (v != View::Back) drawLine(cr, cx - 6 + sx, 56, cx + 6 + sx, 56, 2.5, kInk);
            break;
        }
    }
    cairo_restore(cr);
}

}  // namespace

// f.entry is used unchecked, so it must be set. Left and Right share the side view, and the save
// and restore pair keeps the scaling and mirroring from reaching the caller's context.
void paintMonster(cairo_t* cr, const CellFrame& f) {
    Look l = lookOf(f.entry->fileName);
    View v = f.dir == Dir::Up ? View::Back : f.dir == Dir::Down ? View::Front : View::Side;
    // With 4 frames the phase is 0, 0.25, 0.5 and 0.75. It stops short of 1, which would repeat
    // frame 0, so the cycle loops evenly. std::max keeps a frame count of 0 from dividing by zero.
    double phase = double(f.frame) / std::max(1, f.frames);
    cairo_save(cr);
    cairo_scale(cr, f.w / 80, f.h / 80);
    // Side views are drawn facing right, and this maps x to 80 - x for the left: an eye at x 46
    // lands at 34. The shift is 80 whatever the cell size, because the scale above has already put
    // the context in drawing units.
    if (f.dir == Dir::Left) {
        cairo_translate(cr, 80, 0);
        cairo_scale(cr, -1, 1);
    }
    paintCritter(cr, l, v, phase, f.frame);
    cairo_restore(cr);
}

}  // namespace assetgen::art

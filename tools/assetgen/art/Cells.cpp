// Tiles that stand still: ground, walls, pillars, ponds, destructible blocks,
// boxes, exit doors, buildings and the player's start mark. One body painter
// per kind; destruction strips shatter that body.

#include "tools/assetgen/art/ArtParts.h"

#include <cmath>

namespace assetgen::art {
namespace {

// Draws one animation frame of one map tile with cairo, choosing the painter from the entry's type
// and the act. Control enters at paintTile; a painter takes its size, theme and frame index from
// the CellFrame and layers its shapes from back to front. Nothing is kept from one call to the
// next: movement comes from the frame index, and scattered details from fixed or name-derived
// seeds, so the frames of a strip agree. For a Destroy strip, shatterWith freezes a body painter
// and shatter replays it through four moving clips, so a body painter must draw the same picture
// each time it is called.
const Rgb kInk = rgb(0x1e1a22);

// A block seen from above and in front: a lit top face over a darker front.
void drawBlock(cairo_t* cr, double x, double y, double w, double h, double front, Rgb top, Rgb side,
               double radius = 8) {
    // The front face starts one radius higher than it shows, and the top face, drawn second,
    // covers that overlap. Without it, the top's rounded lower corners would leave gaps. With y 2,
    // h 76, front 18 and radius 6, the front spans 54 to 78 and the top 2 to 60.
    drawRoundedBox(cr, x, y + h - front - radius, w, front + radius, radius, side, shaded(3));
    drawRoundedBox(cr, x, y, w, h - front, radius, top, lit(3));
}

// Adds mortar lines to a face: rows - 1 level seams, then upright joints that alternate from row
// to row. The lines form a single path stroked once, so a translucent colour does not darken where
// they meet.
void brickLines(cairo_t* cr, double x, double y, double w, double h, int rows, Rgb c, double alpha) {
    cairo_save(cr);
    setColour(cr, c, alpha);
    cairo_set_line_width(cr, 2);
    double rh = h / rows;
    for (int r = 1; r < rows; ++r) {
        cairo_move_to(cr, x + 4, y + r * rh);
        cairo_line_to(cr, x + w - 4, y + r * rh);
    }
    for (int r = 0; r < rows; ++r) {
        // Even rows get one joint at mid width, odd rows two, at a quarter and three quarters.
        // With w 68 that is 34, then 17 and 51. The limit of w - 6 drops a joint that would fall
        // on the right edge.
        double off = (r % 2) ? w / 4 : w / 2;
        for (double bx = x + off; bx < x + w - 6; bx += w / 2) {
            cairo_move_to(cr, bx, y + r * rh + 2);
            cairo_line_to(cr, bx, y + (r + 1) * rh - 2);
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Draws three cracks from one centre, each made of three segments of size / 3, so none reaches
// further than size. The generator is rebuilt from the seed on each call; the same seed therefore
// gives the same cracks in every frame, while an extra draw inside the loops would reshape the
// later ones.
void crackLines(cairo_t* cr, double cx, double cy, double size, uint32_t seed, Rgb c, double alpha = 0.8) {
    Lcg lcg(seed);
    cairo_save(cr);
    setColour(cr, c, alpha);
    cairo_set_line_width(cr, 2);
    for (int k = 0; k < 3; ++k) {
        double a = lcg.range(0, 2 * M_PI);
        double x = cx, y = cy;
        cairo_move_to(cr, x, y);
        for (int s = 0; s < 3; ++s) {
            // The turn is added to the current direction, so a crack wanders instead of zigzagging
            // around its first heading.
            a += lcg.range(-0.6, 0.6);
            x += std::cos(a) * size / 3;
            y += std::sin(a) * size / 3;
            cairo_line_to(cr, x, y);
        }
    }
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

// Breaks a body into four pieces that fly apart over the strip, with dust.
void shatter(cairo_t* cr, const CellFrame& f, const std::function<void(cairo_t*)>& body, Rgb dust) {
    // Progress runs from 1 / frames up to exactly 1 on the last frame: 0.25, 0.5, 0.75, 1 for four
    // frames. Frame 0 returns early below, so the pieces first appear at 0.5 in that case, and a
    // one-frame strip shows just the hit.
    double t = double(f.frame + 1) / std::max(1, f.frames);
    double w = f.w, h = f.h;
    // This point is the centre of the cracks, the corner where the four pieces meet and the pivot
    // for their turn and shrink. It lies a little below the middle, so the upper pieces are taller
    // than the lower ones.
    double cx = w / 2, cy = h * 0.55;
    if (f.frame == 0) {
        // The hit: the body flashes white and cracks.
        cairo_push_group(cr);
        body(cr);
        crackLines(cr, cx, cy, w * 0.4, 99, kInk, 0.9);
        // The popped group serves first as the source and then as the mask, so the 40% white lands
        // only where the body has paint and the empty part of the cell stays transparent. The
        // pattern belongs to this function and must be destroyed here.
        cairo_pattern_t* shape = cairo_pop_group(cr);
        cairo_set_source(cr, shape);
        cairo_paint(cr);
        cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
        cairo_mask(cr, shape);
        cairo_pattern_destroy(shape);
        return;
    }
    // Dust and pieces spread but shrink as they go, so they stay inside the cell.
    drawPuff(cr, cx, cy + 8, w * (0.2 + 0.15 * t), dust, 0.85 * (1.15 - t), 17 + f.frame);
    // The last frame is drawn faint, so the strip ends in a fade and not with solid pieces.
    double alpha = f.frame == f.frames - 1 ? 0.35 : 1;
    for (int q = 0; q < 4; ++q) {
        // The low bit of q picks left or right and the high bit top or bottom: 0 is top left, 1
        // top right, 2 bottom left, 3 bottom right.
        double sx = (q % 2) ? 1 : -1, sy = (q / 2) ? 1 : -1;
        double d = t * w * 0.12;
        cairo_save(cr);
        // Cairo applies the latest transform first: the body is moved to the pivot, shrunk,
        // turned, moved back and then drifted. Drift is up to 12% of the width sideways and 60% of
        // that vertically, with a lift of up to 4 pixels. At w 80 and t 1, an upper piece moves
        // 9.6 across and 9.76 up, a lower one 9.6 across and 1.76 down.
        cairo_translate(cr, sx * d, sy * d * 0.6 - t * 4);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, sx * t * 0.35);
        cairo_scale(cr, 1 - t * 0.5, 1 - t * 0.5);
        cairo_translate(cr, -cx, -cy);
        // The quarter is clipped after the transforms are set, so the cut edges turn and shrink
        // with the piece. The restore at the end of the loop removes the clip before the next
        // quarter.
        cairo_rectangle(cr, sx < 0 ? 0 : cx, sy < 0 ? 0 : cy, sx < 0 ? cx : w - cx, sy < 0 ? cy : h - cy);
        cairo_clip(cr);
        // The whole body is drawn into a group and faded once. Applying alpha to its separate
        // shapes would let the lower ones show through the upper ones.
        cairo_push_group(cr);
        body(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
        cairo_restore(cr);
    }
}

namespace {

// Adapts a body painter to shatter. The copy is marked Destroy and the frame argument is fixed at
// 0, which turns off idle sway and sparkles, so all four pieces come from one still picture. The
// copy keeps the current frame in its frame field, so a body painter used here must read its frame
// argument instead.
void shatterWith(cairo_t* cr, const CellFrame& f, void (*body)(cairo_t*, const CellFrame&, int), Rgb dust) {
    CellFrame still = f;
    still.act = Act::Destroy;
    shatter(
        cr, f, [&](cairo_t* c) { body(c, still, 0); }, dust);
}

// ---- ground (type 12): full-cell, seamless, gently animated -------------

void paintGroundTile(cairo_t* cr, const CellFrame& f) {
    const Palette& p = paletteOf(f.theme);
    double w = f.w, h = f.h;
    // Seeding from the file name puts the tufts and flowers in the same places in each frame. The
    // draws are consumed in order, two per tuft and then two per flower, so adding a tuft also
    // moves the flowers.
    Lcg lcg(seedOf(f.entry->fileName));
    switch (f.theme) {
        case Theme::Jungle: {
            cairo_rectangle(cr, 0, 0, w, h);
            paintShape(cr, lighter(p.groundA, 0.12), flat(0));
            // Tufts of grass that lean with the wind.
            for (int t = 0; t < 5; ++t) {
                // The margins keep the blades inside the cell: a tip rises 13 pixels above its
                // base, so the lowest allowed ty of 14 leaves it at 1.
                double tx = lcg.range(10, w - 10), ty = lcg.range(14, h - 6);
                // Each tuft runs one frame ahead of the one before it, so they bend in turn and
                // not all together.
                double lean = swing(f.frame + t, f.frames) * 4;
                for (int b = -1; b <= 1; ++b) {
                    cairo_new_path(cr);
                    cairo_move_to(cr, tx + b * 4 - 2, ty);
                    // One curve goes up to the tip and the next comes back down beside it, closing
                    // a thin blade. Only the tip takes the lean, so the roots stay put; the outer
                    // two blades are 3 pixels shorter than the middle one.
                    quadTo(cr, tx + b * 5, ty - 8, tx + b * 6 + lean, ty - 13 + std::abs(b) * 3);
                    quadTo(cr, tx + b * 5 + 1, ty - 6, tx + b * 4 + 2, ty);
                    cairo_close_path(cr);
                    paintShape(cr, darker(p.leaf, 0.05), outlined(darker(p.leaf, 0.55), 1.5, false, false));
                }
            }
            for (int k = 0; k < 2; ++k) {
                double fx = lcg.range(12, w - 12), fy = lcg.range(12, h - 12);
                Rgb petal = k ? rgb(0xffe36b) : rgb(0xff8fb1);
                for (int i = 0; i < 5; ++i) {
                    // The ring of petals turns 0.2 radians a frame. Petals reach 6.1 pixels from
                    // the centre, well within the 12-pixel margin used for the position.
                    double a = i * 2 * M_PI / 5 + f.frame * 0.2;
                    drawCircle(cr, fx + std::cos(a) * 3.5, fy + std::sin(a) * 3.5, 2.6, petal, flat(0));
                }
                drawCircle(cr, fx, fy, 2, rgb(0xffffff), flat(0));
            }
            break;
        }
        case Theme::Graveyard: {
            cairo_rectangle(cr, 0, 0, w, h);
            paintShape(cr, darker(p.groundA, 0.25), flat(0));
            // The slab is inset by 3 pixels, leaving the darker ground visible as a joint; two
            // tiles side by side show a groove 6 pixels wide.
            drawRoundedBox(cr, 3, 3, w - 6, h - 6, 6, lighter(p.stone, 0.05), shaded(2.5));
            // The seed comes from the entry's name, not its file name, so differently named
            // entries can crack differently while the frames of one entry stay alike.
            crackLines(cr, w * 0.35, h * 0.6, 22, seedOf(f.entry->name), darker(p.stone, 0.5), 0.7);
            // A patch of glowing moss that breathes.
            double g = pulse(f.frame, f.frames);
            // Both patches use one pulse, the smaller at 70% strength, so they brighten together
            // but not equally.
            drawEllipse(cr, w * 0.72, h * 0.3, 8, 5, mix(p.leaf, p.accent, g), flat(0));
            drawEllipse(cr, w * 0.64, h * 0.36, 5, 3, mix(p.leaf, p.accent, g * 0.7), flat(0));
            break;
        }
        case Theme::Glacier: {
            cairo_rectangle(cr, 0, 0, w, h);
            paintShape(cr, rgb(0xbfe7f6), flat(0));
            drawRoundedBox(cr, 2, 2, w - 4, h - 4, 8, rgb(0xa9dcf0), outlined(rgb(0x6fb8d6), 2, true, false));
            // A glint that sweeps across the ice.
            double t = double(f.frame) / std::max(1, f.frames);
            // The clip holds the moving glint 4 pixels inside the cell, and the restore lifts it
            // before the fixed streaks are drawn.
            cairo_save(cr);
            cairo_rectangle(cr, 4, 4, w - 8, h - 8);
            cairo_clip(cr);
            // The band starts 20 pixels left of the cell and heads for 20 past its right side. At
            // w 80 and six frames it advances 20 pixels a frame. Its top edge is 0.6 h ahead of
            // its foot, which gives the slant.
            double gx = -20 + t * (w + 40);
            cairo_new_path(cr);
            cairo_move_to(cr, gx, h);
            cairo_line_to(cr, gx + 10, h);
            cairo_line_to(cr, gx + 10 + h * 0.6, 0);
            cairo_line_to(cr, gx + h * 0.6, 0);
            cairo_close_path(cr);
            setColour(cr, {1, 1, 1}, 0.55);
            cairo_fill(cr);
            cairo_restore(cr);
            drawLine(cr, 16, 20, 30, 14, 2, {1, 1, 1}, 0.8);
            drawLine(cr, 48, 60, 64, 52, 2, {1, 1, 1}, 0.6);
            break;
        }
    }
}

// ---- walls (type 1) ------------------------------------------------------

void paintWall(cairo_t* cr, const CellFrame& f) {
    const Palette& p = paletteOf(f.theme);
    double w = f.w, h = f.h;
    drawGroundShadow(cr, w / 2, h - 4, w * 0.5, 6, 0.3);
    drawBlock(cr, 2, 2, w - 4, h - 4, 18, p.wallTop, p.wall, 6);
    // Three rows cover the top face, the middle one with two joints and the others with one. At h
    // 80 they span 6 to 56, just short of the face's lower edge at 60.
    brickLines(cr, 6, 6, w - 12, h - 30, 3, darker(p.wallTop, 0.4), 0.55);
    // A single row draws no level seam, just one upright joint in the middle of the front. At h 80
    // it runs from 60 to 72, within the front's visible 60 to 78; changing the front depth of 18
    // above means moving this too.
    brickLines(cr, 6, h - 22, w - 12, 16, 1, darker(p.wall, 0.45), 0.6);
    switch (f.theme) {
        case Theme::Jungle: {
            // Moss on top and a vine leaf that stirs.
            drawEllipse(cr, 22, 8, 14, 5, p.leaf, outlined(darker(p.leaf, 0.6), 2, false, false));
            drawEllipse(cr, 54, 7, 10, 4, p.leaf, outlined(darker(p.leaf, 0.6), 2, false, false));
            double s = swing(f.frame, f.frames) * 3;
            // The vine's upper end is fixed and its lower end carries the sway; the leaf adds the
            // same offset to stay attached.
            drawLine(cr, 60, 8, 62 + s, 34, 2.5, darker(p.leaf, 0.35));
            drawEllipse(cr, 63 + s, 36, 5, 3.5, lighter(p.leaf, 0.15),
                        outlined(darker(p.leaf, 0.6), 1.5, false, false));
            break;
        }
        case Theme::Graveyard: {
            double g = pulse(f.frame, f.frames);
            // The fixed seed holds the crack still while its colour moves between dark stone and
            // the accent.
            crackLines(cr, 30, 30, 20, 7, mix(darker(p.wall, 0.5), p.accent, g), 0.9);
            // Cobweb in the corner.
            cairo_save(cr);
            setColour(cr, {1, 1, 1}, 0.45);
            cairo_set_line_width(cr, 1.2);
            for (int i = 0; i < 4; ++i) {
                // Four threads leave the corner at 0, 30, 60 and 90 degrees, from straight left to
                // straight down. M_PI makes the whole product floating point, so i / 3 is not cut
                // to an integer.
                double a = M_PI / 2 * i / 3;
                cairo_move_to(cr, w - 6, 6);
                cairo_line_to(cr, w - 6 - std::cos(a) * 20, 6 + std::sin(a) * 20);
            }
            for (int r = 1; r <= 2; ++r) {
                // Starting a new sub-path stops cairo from joining the arc to the end of the last
                // thread. With y growing downwards, the quarter from pi / 2 to pi lies below and
                // left of the corner, inside the cell.
                cairo_new_sub_path(cr);
                cairo_arc(cr, w - 6, 6, r * 8, M_PI / 2, M_PI);
            }
            cairo_stroke(cr);
            cairo_restore(cr);
            break;
        }
        case Theme::Glacier: {
            drawEllipse(cr, w / 2, 7, w * 0.4, 5, {1, 1, 1}, outlined(rgb(0x7fb7d0), 2, false, false));
            double t = double(f.frame) / std::max(1, f.frames);
            // The sparkle crosses from x 14 towards 64 while dipping from y 20 to 30 and back.
            drawSparkle(cr, 14 + t * 50, 20 + 10 * std::sin(t * M_PI), 6, {1, 1, 1}, 0.9);
            break;
        }
    }
}

// ---- pillars (type 2) ----------------------------------------------------

void paintPillar(cairo_t* cr, const CellFrame& f) {
    const Palette& p = paletteOf(f.theme);
    double w = f.w, h = f.h;
    // Only the Jungle case uses this sway; the other two take their movement from the fraction of
    // the strip played.
    double s = swing(f.frame, f.frames);
    switch (f.theme) {
        case Theme::Jungle: {
            drawGroundShadow(cr, w / 2, h - 6, 30, 7, 0.35);
            drawPolygon(cr,
                        {{w / 2 - 10, h - 6}, {w / 2 - 7, h - 34}, {w / 2 + 7, h - 34}, {w / 2 + 10, h - 6}},
                        p.wood, shaded(3));
            drawLine(cr, w / 2 - 2, h - 10, w / 2 - 1, h - 30, 2, p.woodDark, 0.7);
            cairo_save(cr);
            // Only the crown and its fruit shift. The trunk is drawn first and its top is tucked
            // under the crown, so the sway opens no gap between them.
            cairo_translate(cr, s * 1.5, 0);
            Rgb leaf = rgb(0x3a9a36);
            drawCircle(cr, 20, 34, 16, darker(leaf, 0.1), shaded(3));
            drawCircle(cr, 60, 34, 16, darker(leaf, 0.1), shaded(3));
            drawCircle(cr, 40, 26, 22, leaf, shaded(3));
            drawCircle(cr, 30, 24, 3.5, rgb(0xff5a3c), outlined(rgb(0x6a1a10), 1.5, false, false));
            drawCircle(cr, 52, 32, 3.5, rgb(0xff5a3c), outlined(rgb(0x6a1a10), 1.5, false, false));
            cairo_restore(cr);
            break;
        }
        case Theme::Graveyard: {
            drawGroundShadow(cr, w / 2, h - 6, 28, 6, 0.35);
            drawRoundedBox(cr, 12, h - 16, w - 24, 12, 3, darker(p.stone, 0.2), shaded(3));
            cairo_new_path(cr);
            cairo_move_to(cr, 18, h - 14);
            cairo_line_to(cr, 18, 30);
            // The arc's radius, w / 2 - 18, makes it start and end exactly on the two sides at x
            // 18 and w - 18. From pi to 2 pi it passes over the top, because y grows downwards.
            cairo_arc(cr, w / 2, 30, w / 2 - 18, M_PI, 2 * M_PI);
            cairo_line_to(cr, w - 18, h - 14);
            cairo_close_path(cr);
            paintShape(cr, p.stone, shaded(3));
            drawLine(cr, w / 2, 22, w / 2, 46, 4, darker(p.stone, 0.45));
            drawLine(cr, w / 2 - 9, 30, w / 2 + 9, 30, 4, darker(p.stone, 0.45));
            // A wisp drifts past the stone.
            double t = double(f.frame) / std::max(1, f.frames);
            // The glow and its white core use the same position, so a change to the drift must be
            // made in both calls.
            drawCircle(cr, 14 + t * 10, 18 - t * 6, 4 + 2 * pulse(f.frame, f.frames), p.accent, flat(0));
            drawCircle(cr, 14 + t * 10, 18 - t * 6, 2, {1, 1, 1}, flat(0));
            break;
        }
        case Theme::Glacier: {
            drawGroundShadow(cr, w / 2, h - 6, 26, 6, 0.3);
            drawPolygon(
                cr,
                {{w / 2 - 16, h - 6}, {w / 2 - 18, 22}, {w / 2, 4}, {w / 2 + 18, 22}, {w / 2 + 16, h - 6}},
                rgb(0x9fdcf2), outlined(rgb(0x2f6f8f), 3));
            drawPolygon(
                cr, {{w / 2 - 4, h - 8}, {w / 2 - 6, 24}, {w / 2, 10}, {w / 2 + 4, 24}, {w / 2 + 3, h - 8}},
                rgb(0xe6f7fd), flat(0));
            double t = double(f.frame) / std::max(1, f.frames);
            drawSparkle(cr, w / 2 + 8, 60 - t * 44, 6, {1, 1, 1});
            break;
        }
    }
}

// ---- pond (type 3) -------------------------------------------------------

void paintPond(cairo_t* cr, const CellFrame& f) {
    const Palette& p = paletteOf(f.theme);
    double w = f.w, h = f.h;
    drawEllipse(cr, w / 2, h / 2 + 2, w / 2 - 3, h / 2 - 6, darker(p.stone, 0.05), shaded(3));
    // Chains like this one give their last colour to a theme they do not name, whereas the theme
    // switches in the painters draw nothing for it. A new theme needs a look at both.
    Rgb water = f.theme == Theme::Graveyard ? rgb(0x5a8a5a)
                : f.theme == Theme::Glacier ? rgb(0x4fb0d8)
                                            : rgb(0x3c9ad8);
    // The water's radii are 6 pixels smaller than the stone's in both directions, which leaves the
    // rim.
    drawEllipse(cr, w / 2, h / 2 + 2, w / 2 - 9, h / 2 - 12, water,
                outlined(darker(water, 0.6), 2.5, false, true));
    double t = double(f.frame) / std::max(1, f.frames);
    cairo_save(cr);
    // The clip is one pixel smaller than the water, so ripples that grow past the edge are cut off
    // before the rim.
    ellipsePath(cr, w / 2, h / 2 + 2, w / 2 - 10, h / 2 - 13);
    cairo_clip(cr);
    for (int r = 0; r < 2; ++r) {
        // Two rings run half a cycle apart, growing from 6 towards 28 pixels as they fade from 0.7
        // towards 0. A ring is almost invisible when it jumps back to the start. A quarter of the
        // way through the strip, one has radius 11.5 and alpha 0.525, the other 22.5 and 0.175.
        double rr = 6 + std::fmod(t + r * 0.5, 1.0) * 22;
        double a = 0.7 * (1 - std::fmod(t + r * 0.5, 1.0));
        cairo_new_path(cr);
        cairo_save(cr);
        cairo_translate(cr, w * 0.42, h * 0.55);
        cairo_scale(cr, 1, 0.55);
        cairo_arc(cr, 0, 0, rr, 0, 2 * M_PI);
        // The squash is undone before the stroke. The path keeps its flattened shape, as restore
        // does not touch it, but the pen stays round and the line is 2 pixels wide all the way
        // along.
        cairo_restore(cr);
        setColour(cr, {1, 1, 1}, a);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Lily pad with a notch.
    cairo_new_path(cr);
    cairo_move_to(cr, w * 0.68, h * 0.4);
    // The arc leaves out 0.3 radians on either side of due right; together with the starting point
    // at the centre, this cuts the wedge.
    cairo_arc(cr, w * 0.68, h * 0.4, 8, 0.3, 2 * M_PI - 0.3);
    cairo_close_path(cr);
    paintShape(cr, rgb(0x5cc24a), outlined(rgb(0x1d4a17), 2, true, false));
    drawLine(cr, 16, 30, 24, 28, 2, {1, 1, 1}, 0.7);
}

// ---- destructible blocks (type 5) and boxes (type 9) --------------------

void paintBlockBody(cairo_t* cr, const CellFrame& f, int frame) {
    // The frame comes in as a separate argument so that shatterWith can hold it at 0; this body
    // must not read f.frame.
    const Palette& p = paletteOf(f.theme);
    double w = f.w, h = f.h;
    double wob = f.act == Act::Idle ? swing(frame, f.frames) * 1.5 : 0;
    drawGroundShadow(cr, w / 2, h - 5, 30, 6, 0.3);
    cairo_save(cr);
    // The tilt pivots on the middle of the base, so the block rocks on the ground. Its shadow was
    // drawn before the turn and stays level.
    cairo_translate(cr, w / 2, h - 4);
    cairo_rotate(cr, wob * 0.03);
    cairo_translate(cr, -w / 2, -(h - 4));
    switch (f.theme) {
        case Theme::Jungle: {
            cairo_new_path(cr);
            cairo_move_to(cr, 8, h - 8);
            cairo_curve_to(cr, 2, 40, 12, 12, 36, 10);
            cairo_curve_to(cr, 62, 6, 78, 30, 72, h - 8);
            cairo_close_path(cr);
            paintShape(cr, p.block, shaded(3));
            crackLines(cr, 40, 40, 24, 11, darker(p.block, 0.55));
            drawEllipse(cr, 28, 22, 10, 5, lighter(p.blockTop, 0.3), flat(0));
            drawEllipse(cr, 58, 58, 7, 4, p.leaf, outlined(darker(p.leaf, 0.6), 1.5, false, false));
            break;
        }
        case Theme::Graveyard: {
            cairo_new_path(cr);
            cairo_move_to(cr, 4, h - 6);
            cairo_curve_to(cr, 10, 30, 26, 14, 40, 14);
            cairo_curve_to(cr, 56, 14, 70, 30, 76, h - 6);
            cairo_close_path(cr);
            paintShape(cr, p.block, shaded(3));
            drawLine(cr, 48, 30, 60, 20, 5, rgb(0xf1ead8));
            drawCircle(cr, 61, 19, 3.5, rgb(0xf1ead8), outlined(kInk, 1.5, false, false));
            drawCircle(cr, 59, 22, 3.5, rgb(0xf1ead8), outlined(kInk, 1.5, false, false));
            for (int i = 0; i < 4; ++i)
                drawCircle(cr, 18 + i * 12, 48 + (i % 2) * 8, 2.5, darker(p.block, 0.4), flat(0));
            break;
        }
        case Theme::Glacier: {
            drawBlock(cr, 6, 8, w - 12, h - 12, 16, rgb(0xffffff), rgb(0xcfe9f5), 10);
            drawEllipse(cr, 26, 18, 10, 4, rgb(0xe4f4fb), flat(0));
            // Packed snow: soft blue layers across the block, and a glint on the corner.
            for (int i = 0; i < 2; ++i) {
                double y = 32 + i * 12;
                cairo_new_path(cr);
                cairo_move_to(cr, 14, y);
                // Six steps of 9 pixels carry the layer from x 14 to 68, with odd points 2.5 below
                // the line and even ones 1.5 above.
                for (int k = 1; k <= 6; ++k) cairo_line_to(cr, 14 + k * 9, y + (k % 2 ? 2.5 : -1.5));
                setColour(cr, rgb(0xa8d4ea), 0.9);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
            }
            drawLine(cr, 58, 14, 64, 20, 2.5, {1, 1, 1}, 0.9);
            break;
        }
    }
    cairo_restore(cr);
    // The glint lasts a single frame, halfway through the idle strip: frame 3 of 6. It is drawn
    // after the restore, so it does not tilt with the block.
    if (f.act == Act::Idle && frame == f.frames / 2) drawSparkle(cr, 60, 18, 7, {1, 1, 1});
}

void paintBoxBody(cairo_t* cr, const CellFrame& f, int frame) {
    const Palette& p = paletteOf(f.theme);
    double w = f.w, h = f.h;
    drawGroundShadow(cr, w / 2, h - 5, 32, 6, 0.3);
    // Graveyard gets its own shape; the other themes share the crate, and Glacier adds a snow cap
    // to it further down.
    if (f.theme == Theme::Graveyard) {
        // A coffin lying on the ground.
        std::vector<Point> shape = {{28, 4}, {52, 4}, {66, 22}, {58, h - 4}, {22, h - 4}, {14, 22}};
        drawPolygon(cr, shape, p.wood, shaded(3));
        drawPolygon(cr, {{30, 10}, {50, 10}, {60, 23}, {54, h - 10}, {26, h - 10}, {20, 23}},
                    lighter(p.wood, 0.1), outlined(darker(p.wood, 0.6), 2, false, false));
        drawLine(cr, 40, 20, 40, 50, 5, rgb(0xe8d9b0));
        drawLine(cr, 31, 30, 49, 30, 5, rgb(0xe8d9b0));
    } else {
        drawBlock(cr, 5, 6, w - 10, h - 10, 14, lighter(p.wood, 0.1), darker(p.wood, 0.1), 5);
        // These are the edges of the crate's top face as drawBlock lays it out: y1 is 6 + (h - 10)
        // - 14 = h - 18. The frame, the cross and the nails hang on them, so they must change
        // together with the call above.
        double x0 = 5, y0 = 6, x1 = w - 5, y1 = h - 18;
        cairo_save(cr);
        setColour(cr, darker(p.wood, 0.55), 0.9);
        cairo_set_line_width(cr, 3);
        cairo_rectangle(cr, x0 + 7, y0 + 7, x1 - x0 - 14, y1 - y0 - 14);
        cairo_move_to(cr, x0 + 8, y0 + 8);
        cairo_line_to(cr, x1 - 8, y1 - 8);
        cairo_move_to(cr, x1 - 8, y0 + 8);
        cairo_line_to(cr, x0 + 8, y1 - 8);
        cairo_stroke(cr);
        cairo_restore(cr);
        for (double nx : {x0 + 6, x1 - 6})
            for (double ny : {y0 + 6, y1 - 6}) drawCircle(cr, nx, ny, 2.2, rgb(0xd9d2c0), flat(0));
        if (f.theme == Theme::Glacier) {
            cairo_new_path(cr);
            cairo_move_to(cr, 6, 12);
            cairo_curve_to(cr, 10, 0, 70, 0, 74, 12);
            cairo_curve_to(cr, 64, 18, 58, 12, 50, 17);
            cairo_curve_to(cr, 40, 12, 30, 19, 20, 14);
            cairo_curve_to(cr, 14, 18, 8, 16, 6, 12);
            cairo_close_path(cr);
            paintShape(cr, {1, 1, 1}, outlined(rgb(0x7fb2c8), 2, false, true));
        }
    }
    if (f.act == Act::Idle) {
        double t = double(frame) / std::max(1, f.frames);
        // The idle sparkle travels right from x 14 towards 66 and swells by up to 5 with the
        // pulse; the added 1 gives it a size even when the pulse is zero.
        drawSparkle(cr, 14 + t * 52, 14, 5 * pulse(frame, f.frames) + 1, {1, 1, 1}, 0.9);
    }
}

// ---- exit door (type 36) -------------------------------------------------

void paintDoor(cairo_t* cr, const CellFrame& f) {
    const Palette& p = paletteOf(f.theme);
    double w = f.w, h = f.h;
    bool open = f.act == Act::Open;
    drawGroundShadow(cr, w / 2, h - 5, 34, 6, 0.3);
    Rgb frameC = f.theme == Theme::Jungle      ? rgb(0x9a8a6a)
                 : f.theme == Theme::Graveyard ? rgb(0x6a6678)
                                               : rgb(0x9fd8ee);
    // Arch, a little flattened so that its crown and outline stay inside the cell.
    auto archPath = [&](double inset, double shoulder, double rise, double bottom) {
        // Each call replaces the current path with a new arch. The half circle is scaled
        // vertically so that its height equals rise: with w 80, inset 4 and rise 33, radius 36 is
        // scaled by 33 / 36 and the crown sits at y 5. The scale is undone before the path is
        // closed, so later strokes keep an even width.
        cairo_new_path(cr);
        cairo_move_to(cr, inset, bottom);
        cairo_line_to(cr, inset, shoulder);
        cairo_save(cr);
        cairo_translate(cr, w / 2, shoulder);
        cairo_scale(cr, 1, rise / (w / 2 - inset));
        cairo_arc(cr, 0, 0, w / 2 - inset, M_PI, 2 * M_PI);
        cairo_restore(cr);
        cairo_line_to(cr, w - inset, bottom);
        cairo_close_path(cr);
    };
    // Both the outer arch and archTop use these two values, which keeps the icicles on the rim if
    // the arch is reshaped.
    const double shoulder = 38, rise = 33;
    // Height of the arch's outer edge above x.
    auto archTop = [&](double x) {
        // Maps x to -1..1 across the outer arch, using the same inset of 4, and reads the height
        // off the ellipse. The clamp keeps the root real for an x beyond the arch, where the
        // result is the shoulder. At w 80, x 13 gives u -0.75 and a height of about 16.2.
        double u = (x - w / 2) / (w / 2 - 4);
        return shoulder - rise * std::sqrt(std::max(0.0, 1 - u * u));
    };
    archPath(4, shoulder, rise, h - 4);
    paintShape(cr, frameC, shaded(3));
    // Opening.
    archPath(16, shoulder + 2, 22, h - 6);
    // The opening is needed again after painting or clipping has used up the path, so a copy is
    // kept. It is owned here and freed after both branches; an early return in between would leak
    // it.
    cairo_path_t* hole = cairo_copy_path(cr);
    if (!open) {
        Rgb panel = f.theme == Theme::Glacier     ? rgb(0x6fb6d6)
                    : f.theme == Theme::Graveyard ? rgb(0x4a3a52)
                                                  : p.wood;
        paintShape(cr, panel, shaded(2.5));
        drawLine(cr, w / 2, 20, w / 2, h - 8, 2.5, outlineOf(panel));
        if (f.theme == Theme::Graveyard) {
            for (double bx : {24.0, 32.0, 48.0, 56.0})
                drawLine(cr, bx, 26, bx, h - 8, 2.5, rgb(0x2a2230), 0.8);
        } else {
            for (double by : {36.0, 52.0, 66.0}) drawLine(cr, 18, by, w - 18, by, 2, outlineOf(panel), 0.6);
        }
        double g = pulse(f.frame, f.frames);
        // The orb's size and colour and the sparkle over it share one pulse, so they beat
        // together.
        drawCircle(cr, w / 2, 28, 5 + g, mix(darker(p.accent, 0.3), p.accent, g),
                   outlined(kInk, 2, false, false));
        drawSparkle(cr, w / 2, 28, 4 + 5 * g, {1, 1, 1}, 0.5 + 0.5 * g);
    } else {
        // A swirling portal that turns with the strip.
        cairo_save(cr);
        cairo_append_path(cr, hole);
        cairo_clip(cr);
        Rgb deep = f.theme == Theme::Graveyard ? rgb(0x3a1a5a)
                   : f.theme == Theme::Glacier ? rgb(0x0d6e80)
                                               : rgb(0x1e6a2a);
        cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, 50, 2, w / 2, 50, 36);
        Rgb light = lighter(p.accent, 0.5);
        cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
        cairo_pattern_add_color_stop_rgb(g, 0.35, light.r, light.g, light.b);
        cairo_pattern_add_color_stop_rgb(g, 1, deep.r, deep.g, deep.b);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        // This works out to pi * frame / frames, so the arms turn through less than half a circle
        // during the strip: 45 degrees a frame with four frames.
        double rot = f.frame * M_PI / 2 / std::max(1, f.frames) * 2;
        cairo_set_line_width(cr, 3);
        for (int arm = 0; arm < 3; ++arm) {
            cairo_new_path(cr);
            for (int i = 0; i <= 20; ++i) {
                // Each arm winds outwards through 5 radians over 21 points, its radius growing
                // from 3 to 31. The arms start a third of a circle apart, and the clip trims their
                // outer ends to the opening.
                double a = rot + arm * 2 * M_PI / 3 + i * 0.25;
                double r = 3 + i * 1.4;
                double x = w / 2 + std::cos(a) * r, y = 50 + std::sin(a) * r * 0.9;
                if (i == 0)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
            }
            setColour(cr, {1, 1, 1}, 0.6);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
        // The clip consumed the path, so the copy supplies it again. Stroking after the restore
        // lets the full line width show on both sides of the edge.
        cairo_append_path(cr, hole);
        setColour(cr, outlineOf(frameC));
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        for (int k = 0; k < 3; ++k) {
            // Twice the arms' angle makes one full turn over the strip, so the sparkles return to
            // their starting places when it loops. The step of 2.1 is about a third of a circle.
            double a = rot * 2 + k * 2.1;
            drawSparkle(cr, w / 2 + std::cos(a) * 22, 40 + std::sin(a) * 16, 4, {1, 1, 1});
        }
    }
    cairo_path_destroy(hole);
    // Theme trim on the arch.
    if (f.theme == Theme::Jungle) {
        for (int i = 0; i < 5; ++i) {
            // Five leaves at 45-degree steps run from the left shoulder over the crown to the
            // right one, on an ellipse slightly inside the outer edge.
            double a = M_PI + i * M_PI / 4;
            drawEllipse(cr, w / 2 + std::cos(a) * 32, shoulder + std::sin(a) * 28, 6, 4, p.leaf,
                        outlined(darker(p.leaf, 0.6), 1.5, false, false));
        }
    } else if (f.theme == Theme::Glacier) {
        // Icicles hang from the arch's rim.
        for (int i = 0; i < 4; ++i) {
            // The four icicles hang at x 13, 31, 49 and 67, which is symmetrical for a cell 80
            // wide. Each starts 4 pixels below the arch's edge at its own x, so the outer ones
            // hang lower than the inner ones.
            double x = 13.0 + i * 18, y = archTop(x) + 4;
            drawPolygon(cr, {{x - 3, y}, {x + 3, y}, {x, y + 10}}, {1, 1, 1}, flat(0));
        }
    } else {
        drawCircle(cr, w / 2, 11, 6, rgb(0xe9e2cf), outlined(kInk, 2, false, false));
        drawCircle(cr, w / 2 - 2, 10, 1.5, kInk, flat(0));
        drawCircle(cr, w / 2 + 2, 10, 1.5, kInk, flat(0));
    }
}

// ---- buildings (type 51): several cells wide -----------------------------

void paintBuilding(cairo_t* cr, const CellFrame& f) {
    const Palette& p = paletteOf(f.theme);
    double w = f.w, h = f.h;
    double t = double(f.frame) / std::max(1, f.frames);
    drawGroundShadow(cr, w / 2, h - 8, w * 0.45, 10, 0.35);
    switch (f.theme) {
        case Theme::Jungle: {
            // A tree house: trunk, hut on a platform, leafy crown, smoke.
            drawPolygon(cr, {{w / 2 - 22, h - 6}, {w / 2 - 14, 70}, {w / 2 + 14, 70}, {w / 2 + 22, h - 6}},
                        p.wood, shaded(3));
            drawRoundedBox(cr, w / 2 - 8, h - 36, 16, 30, 6, rgb(0x3a2414), flat(2));
            drawCircle(cr, 40, 46, 34, rgb(0x3a9a36), shaded(3));
            drawCircle(cr, w - 40, 46, 34, rgb(0x3a9a36), shaded(3));
            drawRoundedBox(cr, 44, 72, w - 88, 10, 3, p.woodDark, shaded(3));
            // The hut is inset by 64 on both sides, so w must be more than 128 for it to have any
            // width; at w 240 it is 112 wide.
            drawRoundedBox(cr, 64, 38, w - 128, 36, 4, rgb(0xd9a561), shaded(3));
            drawPolygon(cr, {{54, 42}, {w / 2, 10}, {w - 54, 42}}, rgb(0xc4452f), shaded(3));
            drawRoundedBox(cr, w / 2 - 10, 48, 20, 26, 4, rgb(0x4a2a14), flat(2));
            drawRoundedBox(cr, 76, 48, 16, 14, 2, rgb(0xffe08a), outlined(rgb(0x4a2a14), 2, false, false));
            drawRoundedBox(cr, w - 92, 48, 16, 14, 2, rgb(0xffe08a),
                           outlined(rgb(0x4a2a14), 2, false, false));
            for (int r = 0; r < 5; ++r)
                drawLine(cr, w / 2 + 26, 84 + r * 12, w / 2 + 40, 84 + r * 12, 3, p.woodDark);
            drawLine(cr, w / 2 + 26, 80, w / 2 + 26, h - 8, 3, p.woodDark);
            drawLine(cr, w / 2 + 40, 80, w / 2 + 40, h - 8, 3, p.woodDark);
            for (int k = 0; k < 3; ++k) {
                // The three puffs are a third of a cycle apart, so smoke is spread along the path
                // in each frame. A puff climbs from y 30 towards 12 while its radius grows from 3
                // towards 8.
                double tt = std::fmod(t + k / 3.0, 1.0);
                drawCircle(cr, w - 70 + tt * 10, 30 - tt * 18, 3 + tt * 5, rgb(0xeeeeee),
                           outlined(rgb(0x8a8a8a), 1.5, false, false));
            }
            break;
        }
        case Theme::Graveyard: {
            drawRoundedBox(cr, 24, 56, w - 48, h - 62, 4, p.stone, shaded(3));
            drawPolygon(cr, {{14, 60}, {w / 2, 14}, {w - 14, 60}}, darker(p.wall, 0.1), shaded(3));
            drawPolygon(cr, {{40, 54}, {w / 2, 28}, {w - 40, 54}}, darker(p.wall, 0.35), flat(0));
            for (int c = 0; c < 4; ++c) {
                // Spaces the four columns evenly between 44 and w - 44; at w 240 their centres are
                // 44, 94.7, 145.3 and 196.
                double cx = 44 + c * (w - 88) / 3;
                drawRoundedBox(cr, cx - 7, 62, 14, h - 74, 3, lighter(p.stone, 0.25), shaded(2.5));
            }
            cairo_new_path(cr);
            cairo_move_to(cr, w / 2 - 18, h - 8);
            cairo_line_to(cr, w / 2 - 18, 96);
            cairo_arc(cr, w / 2, 96, 18, M_PI, 2 * M_PI);
            cairo_line_to(cr, w / 2 + 18, h - 8);
            cairo_close_path(cr);
            paintShape(cr, rgb(0x2a1a38), outlined(kInk, 3, false, false));
            double g = pulse(f.frame, f.frames);
            for (double lx : {60.0, w - 60}) {
                drawRoundedBox(cr, lx - 7, 76, 14, 18, 3, rgb(0x2a2a2a), flat(2));
                drawCircle(cr, lx, 85, 4 + g * 2, mix(p.leaf, p.accent, g), flat(0));
            }
            drawCircle(cr, w / 2, 40, 8, rgb(0xe9e2cf), outlined(kInk, 2, false, false));
            drawCircle(cr, w / 2 - 3, 39, 2, kInk, flat(0));
            drawCircle(cr, w / 2 + 3, 39, 2, kInk, flat(0));
            break;
        }
        case Theme::Glacier: {
            cairo_new_path(cr);
            cairo_move_to(cr, 14, h - 6);
            // The dome is a half circle standing on the ground line, so its height follows from
            // the width, w / 2 - 14. A wider building needs a taller cell, or the top is cut off.
            cairo_arc(cr, w / 2, h - 6, w / 2 - 14, M_PI, 2 * M_PI);
            cairo_close_path(cr);
            paintShape(cr, rgb(0xf4fbff), outlined(rgb(0x4f8fb0), 3));
            cairo_save(cr);
            cairo_new_path(cr);
            // This clip is 2 pixels smaller than the dome, so the courses can be drawn as plain
            // full-width lines and still stop at its outline.
            cairo_arc(cr, w / 2, h - 6, w / 2 - 16, M_PI, 2 * M_PI);
            cairo_clip(cr);
            setColour(cr, rgb(0x9cc9df), 0.9);
            cairo_set_line_width(cr, 2);
            for (int r = 1; r < 5; ++r) {
                double y = h - 6 - r * 22;
                cairo_move_to(cr, 0, y);
                cairo_line_to(cr, w, y);
                for (int k = 0; k < 8; ++k) {
                    // Blocks are 30 wide and 22 high; odd courses shift by 15, half a block, so
                    // the joints do not line up from one course to the next.
                    double x = k * 30 + (r % 2) * 15;
                    cairo_move_to(cr, x, y);
                    cairo_line_to(cr, x, y + 22);
                }
            }
            cairo_stroke(cr);
            cairo_restore(cr);
            cairo_new_path(cr);
            cairo_move_to(cr, w / 2 - 24, h - 6);
            cairo_line_to(cr, w / 2 - 24, h - 34);
            cairo_arc(cr, w / 2, h - 34, 24, M_PI, 2 * M_PI);
            cairo_line_to(cr, w / 2 + 24, h - 6);
            cairo_close_path(cr);
            paintShape(cr, rgb(0xdff1fa), outlined(rgb(0x4f8fb0), 3));
            drawRoundedBox(cr, w / 2 - 14, h - 44, 28, 38, 12, rgb(0x1e4a66), flat(2));
            // A flag flutters on top.
            drawLine(cr, w / 2, 22, w / 2, 2, 3, rgb(0x5e3c24));
            double s = swing(f.frame, f.frames) * 4;
            // The two corners on the pole are fixed and only the outer tip takes the sway, so the
            // flag stays attached.
            drawPolygon(cr, {{w / 2 + 1, 3}, {w / 2 + 26, 7 + s}, {w / 2 + 1, 14}}, rgb(0xff5a5a),
                        outlined(rgb(0x6a1010), 2, false, false));
            drawSparkle(cr, 40 + t * 30, 60, 6, {1, 1, 1});
            break;
        }
    }
}

// ---- the player's start mark (type 88) ----------------------------------

void paintStart(cairo_t* cr, const CellFrame& f) {
    double w = f.w, h = f.h;
    double g = pulse(f.frame, f.frames);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h - 22);
    // The squash makes the rings look flat on the ground. Here the stroke happens while it is in
    // force, so the 5-pixel line thins to 2.25 at the near and far sides, unlike the pond's
    // ripples.
    cairo_scale(cr, 1, 0.45);
    for (int r = 0; r < 2; ++r) {
        cairo_new_path(cr);
        cairo_arc(cr, 0, 0, 22 + r * 10 + g * 4, 0, 2 * M_PI);
        setColour(cr, rgb(0x7dff7a), 0.8 - r * 0.35);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // The arrow points down at the rings and drops by up to 6 pixels on the same pulse that widens
    // them.
    drawPolygon(cr,
                {{w / 2 - 10, 16 + g * 6},
                 {w / 2 + 10, 16 + g * 6},
                 {w / 2 + 10, 30 + g * 6},
                 {w / 2 + 18, 30 + g * 6},
                 {w / 2, 48 + g * 6},
                 {w / 2 - 18, 30 + g * 6},
                 {w / 2 - 10, 30 + g * 6}},
                rgb(0x5fe65a), shaded(3));
}

}  // namespace

// Chooses the painter by entry type, so f.entry must not be null. The act matters to types 5 and 9
// and to the default case, which can shatter, and to the door, which tests for Open inside its
// painter; the other kinds draw the same whatever the act.
void paintTile(cairo_t* cr, const CellFrame& f) {
    switch (f.entry->type) {
        case 12:
            paintGroundTile(cr, f);
            return;
        case 1:
            paintWall(cr, f);
            return;
        case 2:
            paintPillar(cr, f);
            return;
        case 3:
            paintPond(cr, f);
            return;
        case 5:
            // In a Destroy strip the frame index drives the flying pieces, not the body; otherwise
            // it goes straight to the body painter as its animation step.
            if (f.act == Act::Destroy)
                shatterWith(cr, f, paintBlockBody, paletteOf(f.theme).blockTop);
            else
                paintBlockBody(cr, f, f.frame);
            return;
        case 9:
            if (f.act == Act::Destroy)
                shatterWith(cr, f, paintBoxBody, rgb(0xd8c7a0));
            else
                paintBoxBody(cr, f, f.frame);
            return;
        case 36:
            paintDoor(cr, f);
            return;
        case 51:
            paintBuilding(cr, f);
            return;
        case 88:
            paintStart(cr, f);
            return;
        default:
            // Any other kind is a scenery obstacle: a wall block, crumbling if it can.
            if (f.act == Act::Destroy)
                shatterWith(cr, f, paintBlockBody, paletteOf(f.theme).blockTop);
            else
                paintWall(cr, f);
            return;
    }
}

}  // namespace assetgen::art

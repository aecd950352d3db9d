// Icons, portraits and palettes shared by every screen.
#include <cmath>

#include "UiParts.h"

namespace assetgen::ui {

namespace {
// Draws the icons, role heads and boss heads as cairo paths, and holds the atlas paths, role and
// scene keys and scene colours they go with. The icon and portrait functions take a centre and a
// size, so one drawing serves several screens. Some multiply each offset by the size, while others
// call enterIconBox and work in a 100-unit square until they restore the context. Shapes are
// painted back to front, so the order of the fills decides what hides what. Outlines have a lower
// limit in most icons, which keeps small ones readable.
constexpr double kPi = 3.14159265358979323846;

// Enters a 100 x 100 drawing box centred on (cx, cy) and s pixels wide, with
// the state saved (restore when done); returns the outline width in box units.
double enterIconBox(cairo_t* cr, double cx, double cy, double s, double outlineOfSize) {
    // The minimum of 2 applies in the caller's units, before scaling. With s = 28 and 0.055 the
    // width is 1.54, raised to 2; the result 2 * 100 / 28 = 7.14 box units shrinks back to 2 when
    // stroked. s must be above zero, since a zero scale puts the cairo context into an error
    // state.
    double lw = std::max(2.0, s * outlineOfSize);
    cairo_save(cr);
    // Translating before scaling keeps this offset in the caller's units. Box point (50, 50) then
    // lands on (cx, cy).
    cairo_translate(cr, cx - s * 0.5, cy - s * 0.5);
    cairo_scale(cr, s / 100.0, s / 100.0);
    return lw * 100.0 / s;
}

// A highlight without an outline. The translucent white lets the colour below show through, so it
// has to come after the surface it lies on.
void shine(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.45) {
    ellipsePath(cr, cx, cy, rx, ry);
    setColor(cr, Rgb{1, 1, 1}, alpha);
    cairo_fill(cr);
}

// The pupil sits 0.15 r right of and 0.1 r below the centre, and the offset is not mirrored, so
// two eyes drawn with this look the same way. For r = 10 the white is 8.5 wide to each side and
// the pupil reaches 6.3 to the right, inside it.
void eye(cairo_t* cr, double cx, double cy, double r, Rgb white, Rgb pupil, double lw) {
    ellipsePath(cr, cx, cy, r * 0.85, r);
    fillStroke(cr, white, inkOutline(), lw);
    circlePath(cr, cx + r * 0.15, cy + r * 0.1, r * 0.48);
    setColor(cr, pupil);
    cairo_fill(cr);
    circlePath(cr, cx + r * 0.3, cy - r * 0.12, r * 0.16);
    setColor(cr, Rgb{1, 1, 1});
    cairo_fill(cr);
}

// Stroking consumes the path, so nothing is left for the next shape. A path still pending on entry
// would be stroked along with the line. The colour and line width stay set afterwards, and lw is
// in the current units, which are box units inside enterIconBox.
void strokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double lw) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColor(cr, c);
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
}

// An arrow head pointing along angle a with its tip at (x, y).
void arrowHead(cairo_t* cr, double x, double y, double a, double len) {
    // Only builds the path; the caller fills it. Both edges are len long and open 0.55 rad to each
    // side of the axis. With a = 0, the tip at (0, 0) and len = 10, the back corners are about
    // (-8.5, 5.2) and (-8.5, -5.2).
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x - len * std::cos(a - 0.55), y - len * std::sin(a - 0.55));
    cairo_line_to(cr, x - len * std::cos(a + 0.55), y - len * std::sin(a + 0.55));
    cairo_close_path(cr);
}

}  // namespace

// These strings are the atlas argument of addFrame and addButton. The HUD puts scene signs, which
// carry lettering, in a zh_cn atlas and the boss icons without text in the common one, so a
// picture with words belongs with the locale paths.
const char* const kAtlasBg = "textures/bg-hd";
const char* const kAtlasOpening = "textures/opening-hd";
const char* const kAtlasSelectStage = "textures/selectstage-hd";
const char* const kAtlasMedium2 = "textures/medium2-hd";
const char* const kAtlasLocaleFront = "textures/zh_cn/locale_2-hd";
const char* const kAtlasIngame = "textures/ingame-hd";
const char* const kAtlasLocaleGame = "textures/zh_cn/locale_3-hd";
const char* const kAtlasLocaleResult = "textures/zh_cn/locale_4-hd";
const char* const kAtlasButton = "textures/button-hd";
const char* const kAtlasLocaleShared = "textures/zh_cn/locale_1-hd";
const char* const kAtlasDefault = "textures/default-hd";
const char* const kAtlasMedium = "textures/medium-hd";
const char* const kAtlasOther = "textures/other-hd";

// The order matters: drawHud pairs entry i with its own colour table. The strings also start frame
// names such as "zombie_icon_big.png" and select the branch in rolePortrait, where a renamed role
// would fall through to the last one.
const char* const kRoles[4] = {"vampire", "zombie", "smurf", "viking"};
// Each key is a frame name prefix, as in "md_main_sign.png", and the two letters that palette and
// bossPortrait compare.
const char* const kScenes[3] = {"cl", "md", "bc"};

// Returns a reference to a function-local static, which lives until the program ends. drawHud
// relies on this when its sign callback captures the palette by reference.
const ScenePalette& palette(const std::string& scene) {
    // Built once, on the first call. The values are matched by position, so their order must
    // follow the ScenePalette declaration; the last one is the UTF-8 name written on the scene
    // sign.
    static const ScenePalette cl{hex(0x5cbf3a), hex(0xc8f08a), hex(0x1d4a17),
                                 hex(0xf7c234), hex(0x8a5a2b), "丛林"};
    static const ScenePalette md{hex(0x8a5cc4), hex(0xd6c2f2), hex(0x2a1742),
                                 hex(0xa8e05a), hex(0x6e6a7c), "墓园"};
    static const ScenePalette bc{hex(0x4fb8ea), hex(0xe4f7ff), hex(0x123b5e),
                                 hex(0x2fc7b8), hex(0xd8eef8), "冰川"};
    // Only the first two characters count, so "md" and "md_2" give the same palette. A shorter or
    // empty string does not throw here; like an unknown key, it ends up with cl.
    std::string p = scene.substr(0, 2);
    if (p == "md") return md;
    if (p == "bc") return bc;
    return cl;
}

// One dark brown shared by nearly every shape here and by the HUD, so changing it restyles them
// together.
Rgb inkOutline() {
    return hex(0x2a1a12);
}
Rgb gold() {
    return hex(0xffc928);
}

void iconCoin(cairo_t* cr, double cx, double cy, double s) {
    // For s = 100 the rim has radius 44 and its outline adds 3 outside, which stays within the 50
    // available. Below about s = 33 the minimum width of 2 takes over.
    double r = s * 0.44, lw = std::max(2.0, s * 0.06);
    circlePath(cr, cx, cy, r);
    fillStroke(cr, hex(0xe8a317), inkOutline(), lw);
    // The bright face is moved up slightly, which leaves more of the darker rim showing at the
    // bottom and gives the coin some thickness.
    circlePath(cr, cx, cy - r * 0.04, r * 0.8);
    setColor(cr, hex(0xffd63c));
    cairo_fill(cr);
    circlePath(cr, cx, cy, r * 0.5);
    setColor(cr, hex(0xe8a317));
    cairo_set_line_width(cr, lw * 0.8);
    cairo_stroke(cr);
    roundRectPath(cr, cx - r * 0.14, cy - r * 0.4, r * 0.28, r * 0.8, r * 0.1);
    setColor(cr, hex(0xe8a317));
    cairo_fill(cr);
    shine(cr, cx - r * 0.35, cy - r * 0.4, r * 0.22, r * 0.14, 0.7);
}

namespace {
void bombBody(cairo_t* cr, double cx, double cy, double s, Rgb body) {
    // The body is shifted left and down to make room for the fuse. With s = 100 centred on (50,
    // 50), the ball has radius 34 around (45, 59), and the spark is centred near (92, 8) with an
    // outer radius of 13, so its points may pass the edge of the square.
    double r = s * 0.34, lw = std::max(2.0, s * 0.055);
    double bx = cx - s * 0.05, by = cy + s * 0.09;
    // Fuse first so the body overlaps its root.
    cairo_move_to(cr, bx + r * 0.55, by - r * 0.8);
    // The curve is traced twice because stroking clears the path. The dark pass is 2.2 lw wide and
    // the light one 0.9 lw, leaving 0.65 lw of outline on each side; the two sets of points must
    // stay equal.
    cairo_curve_to(cr, bx + r * 0.9, by - r * 1.5, bx + r * 1.2, by - r * 1.0, bx + r * 1.35, by - r * 1.45);
    setColor(cr, inkOutline());
    cairo_set_line_width(cr, lw * 2.2);
    cairo_stroke(cr);
    cairo_move_to(cr, bx + r * 0.55, by - r * 0.8);
    cairo_curve_to(cr, bx + r * 0.9, by - r * 1.5, bx + r * 1.2, by - r * 1.0, bx + r * 1.35, by - r * 1.45);
    setColor(cr, hex(0xc9a27a));
    cairo_set_line_width(cr, lw * 0.9);
    cairo_stroke(cr);
    // Cap.
    cairo_save(cr);
    // Moves the origin to the fuse's root, so the cap can be drawn upright around it and tilted by
    // about 43 degrees. The root lies just inside the ball's rim, and the ball painted next hides
    // the cap's lower part.
    cairo_translate(cr, bx + r * 0.55, by - r * 0.78);
    cairo_rotate(cr, 0.75);
    roundRectPath(cr, -r * 0.28, -r * 0.2, r * 0.56, r * 0.36, r * 0.08);
    fillStroke(cr, hex(0x7a7f8c), inkOutline(), lw);
    cairo_restore(cr);
    circlePath(cr, bx, by, r);
    fillStroke(cr, body, inkOutline(), lw);
    shine(cr, bx - r * 0.38, by - r * 0.38, r * 0.28, r * 0.18, 0.55);
    // Spark.
    double sx = bx + r * 1.38, sy = by - r * 1.5;
    // Centred just beyond the fuse's end and painted last, so it covers the cut end of the stroke.
    starPath(cr, sx, sy, s * 0.13, s * 0.055, 0.3);
    fillStroke(cr, hex(0xffe14d), hex(0xe8541c), lw * 0.7);
}
}  // namespace

void iconBomb(cairo_t* cr, double cx, double cy, double s) {
    bombBody(cr, cx, cy, s, hex(0x3a3f52));
}

void iconTimerBomb(cairo_t* cr, double cx, double cy, double s) {
    bombBody(cr, cx, cy, s, hex(0xd8442e));
    // Repeats the radius and centre worked out in bombBody. If those change there, they must
    // change here too, or the dial slides off the ball.
    double r = s * 0.34, bx = cx - s * 0.05, by = cy + s * 0.09, lw = std::max(1.5, s * 0.04);
    circlePath(cr, bx, by + r * 0.05, r * 0.56);
    fillStroke(cr, hex(0xfff6e0), inkOutline(), lw);
    // i counts hours at 30 degrees each, so a step of 3 gives ticks at 0, 90, 180 and 270 degrees.
    // They run from 0.44 r to 0.5 r, inside the dial's edge at 0.56 r.
    for (int i = 0; i < 12; i += 3) {
        double a = i * kPi / 6;
        strokeLine(cr, bx + r * 0.44 * std::cos(a), by + r * 0.05 + r * 0.44 * std::sin(a),
                   bx + r * 0.5 * std::cos(a), by + r * 0.05 + r * 0.5 * std::sin(a), inkOutline(), lw);
    }
    // Both hands start at the dial's centre, 0.05 r below the ball's. The long one points straight
    // up and the short red one right and down, to about four o'clock.
    strokeLine(cr, bx, by + r * 0.05, bx, by - r * 0.33, inkOutline(), lw * 1.2);
    strokeLine(cr, bx, by + r * 0.05, bx + r * 0.26, by + r * 0.18, hex(0xd8442e), lw * 1.2);
}

void iconShoe(cairo_t* cr, double cx, double cy, double s) {
    // l is the outline width in box units and holds only until the restore at the end. The speed
    // lines go first so the shoe lies over them; they sit at y = 42, 54 and 66 and shorten
    // downwards, ending at x = 20, 16 and 12.
    double l = enterIconBox(cr, cx, cy, s, 0.055);
    // Speed lines behind the heel.
    for (int i = 0; i < 3; ++i)
        strokeLine(cr, 4, 42 + i * 12, 20 - i * 4, 42 + i * 12, hex(0xffffff), l * 1.1);
    cairo_move_to(cr, 28, 22);
    cairo_line_to(cr, 52, 22);
    cairo_line_to(cr, 56, 50);
    cairo_curve_to(cr, 70, 54, 90, 58, 94, 70);
    cairo_line_to(cr, 94, 80);
    cairo_line_to(cr, 24, 80);
    cairo_close_path(cr);
    fillStroke(cr, hex(0x3d8ff0), inkOutline(), l);
    // The sole spans y = 74 to 86 and so covers the upper's bottom edge at 80.
    roundRectPath(cr, 22, 74, 74, 12, 5);
    fillStroke(cr, hex(0xffffff), inkOutline(), l);
    strokeLine(cr, 56, 56, 64, 50, hex(0xffffff), l * 0.9);
    strokeLine(cr, 64, 60, 72, 54, hex(0xffffff), l * 0.9);
    // Wing.
    cairo_move_to(cr, 32, 38);
    cairo_curve_to(cr, 18, 24, 10, 18, 6, 10);
    cairo_curve_to(cr, 18, 14, 26, 18, 40, 30);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xfff3c4), inkOutline(), l * 0.8);
    cairo_restore(cr);
}

void iconFlame(cairo_t* cr, double cx, double cy, double s) {
    double l = enterIconBox(cr, cx, cy, s, 0.055);
    cairo_move_to(cr, 50, 6);
    cairo_curve_to(cr, 62, 26, 84, 40, 82, 64);
    cairo_curve_to(cr, 80, 84, 66, 94, 50, 94);
    cairo_curve_to(cr, 32, 94, 18, 82, 18, 64);
    cairo_curve_to(cr, 18, 48, 30, 40, 34, 26);
    cairo_curve_to(cr, 40, 34, 42, 40, 44, 46);
    cairo_curve_to(cr, 48, 32, 50, 20, 50, 6);
    cairo_close_path(cr);
    // The gradient ends, 6 and 94, are the flame's top and bottom in box units, because the
    // scaling is still in force. Reshaping the outline means moving them too.
    fillGradientStroke(cr, hex(0xffb02e), hex(0xe8401c), 6, 94, inkOutline(), l);
    cairo_move_to(cr, 50, 44);
    cairo_curve_to(cr, 58, 56, 66, 64, 64, 76);
    cairo_curve_to(cr, 62, 86, 56, 88, 50, 88);
    cairo_curve_to(cr, 42, 88, 36, 82, 36, 74);
    cairo_curve_to(cr, 36, 62, 46, 58, 50, 44);
    cairo_close_path(cr);
    setColor(cr, hex(0xfff07a));
    cairo_fill(cr);
    cairo_restore(cr);
}

void iconBottle(cairo_t* cr, double cx, double cy, double s) {
    double l = enterIconBox(cr, cx, cy, s, 0.055);
    // Cork, neck and round glass are painted in that order, each overlapping the end of the one
    // before, so no joints show.
    roundRectPath(cr, 40, 8, 20, 14, 4);
    fillStroke(cr, hex(0xb07a45), inkOutline(), l);
    roundRectPath(cr, 38, 20, 24, 18, 4);
    fillStroke(cr, hex(0xdff3ff), inkOutline(), l);
    circlePath(cr, 50, 62, 32);
    fillStroke(cr, hex(0xdff3ff), inkOutline(), l);
    // Liquid.
    cairo_save(cr);
    // The clip is 4 units smaller than the glass, which leaves a pale wall around the liquid. It
    // lasts until the restore, so the heart and the shine come after that.
    circlePath(cr, 50, 62, 28);
    cairo_clip(cr);
    // The liquid's level is the rectangle's top edge at y = 48. It extends well below the bottle,
    // and the clip cuts it to the round shape.
    cairo_rectangle(cr, 10, 48, 80, 60);
    setColor(cr, hex(0xe8334a));
    cairo_fill(cr);
    cairo_rectangle(cr, 10, 48, 80, 6);
    setColor(cr, hex(0xff6f7f));
    cairo_fill(cr);
    cairo_restore(cr);
    // Heart.
    cairo_move_to(cr, 50, 82);
    cairo_curve_to(cr, 36, 72, 34, 62, 42, 59);
    cairo_curve_to(cr, 46, 58, 49, 60, 50, 63);
    cairo_curve_to(cr, 51, 60, 54, 58, 58, 59);
    cairo_curve_to(cr, 66, 62, 64, 72, 50, 82);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xffffff), hex(0xa01830), l * 0.5);
    shine(cr, 36, 50, 6, 10, 0.6);
    cairo_restore(cr);
}

void iconGear(cairo_t* cr, double cx, double cy, double s) {
    double lw = std::max(2.0, s * 0.06), ro = s * 0.44, ri = s * 0.33;
    // cairo_arc draws a line from the current point to its start. Clearing the path keeps a
    // leftover point from being joined to the first tooth, while inside the loop the same
    // behaviour links the arcs and teeth.
    cairo_new_path(cr);
    const int teeth = 8;
    for (int i = 0; i < teeth; ++i) {
        double a0 = i * 2 * kPi / teeth;
        // Half the width of a tooth at its foot. Eight teeth are 0.785 rad apart; for tooth 0 the
        // foot runs from -0.216 to 0.216 and the narrower tip from -0.151 to 0.151. The 0.02
        // trimmed from each valley arc is bridged by a short straight line.
        double w = kPi / teeth * 0.55;
        cairo_arc(cr, cx, cy, ri, a0 - kPi / teeth + 0.02, a0 - w);
        cairo_line_to(cr, cx + ro * std::cos(a0 - w * 0.7), cy + ro * std::sin(a0 - w * 0.7));
        cairo_line_to(cr, cx + ro * std::cos(a0 + w * 0.7), cy + ro * std::sin(a0 + w * 0.7));
        cairo_arc(cr, cx, cy, ri, a0 + w, a0 + kPi / teeth - 0.02);
    }
    cairo_close_path(cr);
    circlePath(cr, cx, cy, s * 0.14);
    // With the even-odd rule a point inside both the rim and the centre circle counts as outside,
    // so the hub stays an open hole whichever way the circle is traced.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fillGradientStroke(cr, hex(0xf4f6fb), hex(0xaab2c4), cy - ro, cy + ro, inkOutline(), lw);
    // The fill rule belongs to the context and there is no save here. Left on even-odd, later
    // shapes that overlap themselves would get holes, so cairo's default is put back.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

void iconNote(cairo_t* cr, double cx, double cy, double s) {
    double l = enterIconBox(cr, cx, cy, s, 0.05);
    // Beam and both stems form one outline. The heads come later and cover the stems' feet, with
    // their right edges at x = 42 and 80, flush with the stems.
    cairo_move_to(cr, 34, 72);
    cairo_line_to(cr, 34, 22);
    cairo_line_to(cr, 80, 12);
    cairo_line_to(cr, 80, 64);
    cairo_line_to(cr, 72, 64);
    cairo_line_to(cr, 72, 28);
    cairo_line_to(cr, 42, 34);
    cairo_line_to(cr, 42, 72);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xffffff), inkOutline(), l);
    ellipsePath(cr, 28, 74, 14, 11);
    fillStroke(cr, hex(0xffffff), inkOutline(), l);
    ellipsePath(cr, 66, 66, 14, 11);
    fillStroke(cr, hex(0xffffff), inkOutline(), l);
    cairo_restore(cr);
}

void iconSpeaker(cairo_t* cr, double cx, double cy, double s) {
    double l = enterIconBox(cr, cx, cy, s, 0.05);
    cairo_move_to(cr, 12, 38);
    cairo_line_to(cr, 30, 38);
    cairo_line_to(cr, 54, 16);
    cairo_line_to(cr, 54, 84);
    cairo_line_to(cr, 30, 62);
    cairo_line_to(cr, 12, 62);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xffffff), inkOutline(), l);
    for (int i = 0; i < 2; ++i) {
        double r = 16 + i * 14;
        // Starts a fresh piece of path, so no line runs from an earlier point to the arc. The arcs
        // have radii 16 and 30 and open 0.8 rad above and below the horizontal.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 56, 50, r, -0.8, 0.8);
        setColor(cr, inkOutline());
        cairo_set_line_width(cr, l * 2.6);
        // Keeps the path for the white pass. Widths of 2.6 l and 1.1 l leave 0.75 l of dark on
        // either side.
        cairo_stroke_preserve(cr);
        setColor(cr, hex(0xffffff));
        cairo_set_line_width(cr, l * 1.1);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

void iconSlash(cairo_t* cr, double cx, double cy, double s) {
    double r = s * 0.42, lw = std::max(3.0, s * 0.09);
    // 0.7071 is the cosine of 45 degrees, so the ends lie r from the centre: for s = 100, r = 42
    // and d = 29.7. It draws just the bar, so the icon being crossed out must already be painted.
    double d = r * 0.7071;
    strokeLine(cr, cx - d, cy - d, cx + d, cy + d, inkOutline(), lw * 2.0);
    strokeLine(cr, cx - d, cy - d, cx + d, cy + d, hex(0xf03c3c), lw);
}

void iconReplay(cairo_t* cr, double cx, double cy, double s) {
    double r = s * 0.3, lw = s * 0.11;
    cairo_new_sub_path(cr);
    // With y pointing down, angles grow clockwise. The arc runs from -63 to 261 degrees, a turn of
    // 324 that leaves a 36-degree gap near the top.
    cairo_arc(cr, cx, cy, r, -kPi * 0.35, kPi * 1.45);
    setColor(cr, inkOutline());
    cairo_set_line_width(cr, lw + s * 0.08);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, lw);
    cairo_stroke(cr);
    double a = -kPi * 0.35;
    // Pushes the tip beyond the arc's start so the head hides the stroke's square end. For s = 100
    // the start is (13.6, -26.7) from the centre and the tip (23.6, -18.7), about 12.8 further
    // along the head's axis.
    double tx = cx + r * std::cos(a) + s * 0.1, ty = cy + r * std::sin(a) + s * 0.08;
    arrowHead(cr, tx, ty, a + kPi / 2 + 0.2, s * 0.3);
    fillStroke(cr, hex(0xffffff), inkOutline(), s * 0.04);
}

void iconPlay(cairo_t* cr, double cx, double cy, double s) {
    // The triangle reaches 0.36 s to the right but 0.26 s to the left. This offsets the weight of
    // its broad left edge, which would otherwise make it look off centre.
    cairo_move_to(cr, cx - s * 0.26, cy - s * 0.34);
    cairo_line_to(cr, cx + s * 0.36, cy);
    cairo_line_to(cr, cx - s * 0.26, cy + s * 0.34);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xffffff), inkOutline(), std::max(2.0, s * 0.06));
}

void iconDoor(cairo_t* cr, double cx, double cy, double s) {
    double lw = std::max(2.0, s * 0.05);
    roundRectPath(cr, cx - s * 0.36, cy - s * 0.4, s * 0.44, s * 0.8, s * 0.04);
    fillStroke(cr, hex(0xb6783f), inkOutline(), lw);
    circlePath(cr, cx - s * 0.02, cy + s * 0.02, s * 0.04);
    setColor(cr, hex(0xffd63c));
    cairo_fill(cr);
    // Arrow leaving the door.
    cairo_move_to(cr, cx - s * 0.05, cy - s * 0.07);
    cairo_line_to(cr, cx + s * 0.18, cy - s * 0.07);
    cairo_line_to(cr, cx + s * 0.18, cy - s * 0.2);
    cairo_line_to(cr, cx + s * 0.44, cy);
    cairo_line_to(cr, cx + s * 0.18, cy + s * 0.2);
    cairo_line_to(cr, cx + s * 0.18, cy + s * 0.07);
    cairo_line_to(cr, cx - s * 0.05, cy + s * 0.07);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xffffff), inkOutline(), lw);
}

void iconNext(cairo_t* cr, double cx, double cy, double s) {
    // Counts down so the right chevron is painted first and the left one overlaps it. For s = 100
    // they span -8 to 26 and -34 to 0 around cx.
    for (int i = 1; i >= 0; --i) {
        double ox = cx - s * 0.2 + i * s * 0.26;
        cairo_move_to(cr, ox - s * 0.14, cy - s * 0.32);
        cairo_line_to(cr, ox + s * 0.2, cy);
        cairo_line_to(cr, ox - s * 0.14, cy + s * 0.32);
        cairo_line_to(cr, ox - s * 0.02, cy);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xffffff), inkOutline(), std::max(2.0, s * 0.05));
    }
}

void iconLock(cairo_t* cr, double cx, double cy, double s) {
    double lw = std::max(2.0, s * 0.06);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy - s * 0.08, s * 0.2, kPi, 2 * kPi);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.02);
    setColor(cr, inkOutline());
    cairo_set_line_width(cr, s * 0.15);
    cairo_stroke_preserve(cr);
    cairo_move_to(cr, cx - s * 0.2, cy + s * 0.02);
    cairo_line_to(cr, cx - s * 0.2, cy - s * 0.08);
    setColor(cr, hex(0xc9ced8));
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy - s * 0.08, s * 0.2, kPi, 2 * kPi);
    cairo_line_to(cr, cx + s * 0.2, cy + s * 0.02);
    setColor(cr, hex(0xc9ced8));
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
    // Painted after the shackle, whose legs end 0.04 s below this top edge, so they seem to enter
    // the body.
    roundRectPath(cr, cx - s * 0.32, cy - s * 0.02, s * 0.64, s * 0.44, s * 0.08);
    fillGradientStroke(cr, hex(0xffd84a), hex(0xe89a18), cy, cy + s * 0.42, inkOutline(), lw);
    circlePath(cr, cx, cy + s * 0.16, s * 0.06);
    setColor(cr, inkOutline());
    cairo_fill(cr);
    // Together with the circle this forms the keyhole. The fill keeps the source colour, so it
    // needs no second setColor.
    cairo_rectangle(cr, cx - s * 0.025, cy + s * 0.18, s * 0.05, s * 0.12);
    cairo_fill(cr);
}

void iconBack(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx - s * 0.42, cy);
    cairo_line_to(cr, cx - s * 0.06, cy - s * 0.34);
    cairo_line_to(cr, cx - s * 0.06, cy - s * 0.14);
    cairo_line_to(cr, cx + s * 0.4, cy - s * 0.14);
    cairo_line_to(cr, cx + s * 0.4, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.14);
    cairo_line_to(cr, cx - s * 0.06, cy + s * 0.34);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xffffff), inkOutline(), std::max(2.0, s * 0.06));
}

void iconCart(cairo_t* cr, double cx, double cy, double s) {
    double lw = std::max(2.0, s * 0.05);
    // A shop bag with a coin on it.
    cairo_new_sub_path(cr);
    // With y down, the range from pi to 2 pi passes over the top, giving an upright handle.
    cairo_arc(cr, cx, cy - s * 0.16, s * 0.16, kPi, 2 * kPi);
    setColor(cr, inkOutline());
    cairo_set_line_width(cr, s * 0.09);
    cairo_stroke_preserve(cr);
    setColor(cr, hex(0xffe7b0));
    cairo_set_line_width(cr, s * 0.04);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - s * 0.34, cy - s * 0.14);
    cairo_line_to(cr, cx + s * 0.34, cy - s * 0.14);
    cairo_line_to(cr, cx + s * 0.4, cy + s * 0.42);
    cairo_line_to(cr, cx - s * 0.4, cy + s * 0.42);
    cairo_close_path(cr);
    fillGradientStroke(cr, hex(0xff7a45), hex(0xe04a2a), cy - s * 0.14, cy + s * 0.42, inkOutline(), lw);
    // The coin applies its own minimum outline: on a bag with s = 40 it is 16.8 wide and still
    // gets an outline of 2.
    iconCoin(cr, cx, cy + s * 0.15, s * 0.42);
}

void iconStar(cairo_t* cr, double cx, double cy, double s, bool filled, Rgb fill) {
    // Both branches use the same radii and centre, so a filled star exactly replaces an empty one.
    // The fill argument has no effect when filled is false.
    double ro = s * 0.48, ri = s * 0.22, lw = std::max(2.0, s * 0.07);
    starPath(cr, cx, cy + s * 0.03, ro, ri);
    if (filled) {
        fillGradientStroke(cr, tint(fill, 0.35), tint(fill, -0.12), cy - ro, cy + ro, inkOutline(), lw);
        starPath(cr, cx - s * 0.02, cy - s * 0.02, ro * 0.55, ri * 0.55);
        setColor(cr, Rgb{1, 1, 1}, 0.35);
        cairo_fill(cr);
    } else {
        fillStroke(cr, hex(0x5a4e68), inkOutline(), lw);
        starPath(cr, cx, cy + s * 0.05, ro * 0.62, ri * 0.62);
        setColor(cr, hex(0x3e3450));
        cairo_fill(cr);
    }
}

void rolePortrait(cairo_t* cr, const std::string& role, double cx, double cy, double s) {
    // r is the head radius from which the features are measured, so changing 0.34 scales the face
    // but not the cape, which uses s. An unrecognised role is drawn by the final branch. There is
    // no clipping here; drawHud sets a round clip before calling.
    double lw = std::max(2.0, s * 0.035), r = s * 0.34;
    Rgb ink = inkOutline();
    double hy = cy + s * 0.04;  // head centre
    if (role == "vampire") {
        // Cape collar behind the head.
        cairo_move_to(cr, cx - s * 0.46, cy + s * 0.48);
        cairo_line_to(cr, cx - s * 0.4, cy + s * 0.02);
        cairo_line_to(cr, cx, cy + s * 0.3);
        cairo_line_to(cr, cx + s * 0.4, cy + s * 0.02);
        cairo_line_to(cr, cx + s * 0.46, cy + s * 0.48);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xc3203a), ink, lw);
        circlePath(cr, cx, hy, r);
        fillStroke(cr, hex(0xeae2f2), ink, lw);
        // Hair with a widow's peak.
        cairo_move_to(cr, cx - r * 1.02, hy - r * 0.05);
        cairo_curve_to(cr, cx - r * 1.1, hy - r * 1.2, cx + r * 1.1, hy - r * 1.2, cx + r * 1.02,
                       hy - r * 0.05);
        // The way back across the forehead makes the peak: the middle point is at 0.28 r above the
        // head's centre and its neighbours at 0.5 r, so the hair dips in the middle.
        cairo_line_to(cr, cx + r * 0.55, hy - r * 0.5);
        cairo_line_to(cr, cx, hy - r * 0.28);
        cairo_line_to(cr, cx - r * 0.55, hy - r * 0.5);
        cairo_close_path(cr);
        fillStroke(cr, hex(0x2b2440), ink, lw);
        eye(cr, cx - r * 0.38, hy + r * 0.02, r * 0.22, hex(0xffffff), hex(0xd01c2c), lw * 0.8);
        eye(cr, cx + r * 0.38, hy + r * 0.02, r * 0.22, hex(0xffffff), hex(0xd01c2c), lw * 0.8);
        cairo_move_to(cr, cx - r * 0.35, hy + r * 0.45);
        cairo_curve_to(cr, cx - r * 0.1, hy + r * 0.62, cx + r * 0.1, hy + r * 0.62, cx + r * 0.35,
                       hy + r * 0.45);
        setColor(cr, ink);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        // k is -1 and then 1, which mirrors the sideways offsets to draw a pair from one set of
        // numbers.
        for (int k = -1; k <= 1; k += 2) {
            cairo_move_to(cr, cx + k * r * 0.24, hy + r * 0.5);
            cairo_line_to(cr, cx + k * r * 0.16, hy + r * 0.74);
            cairo_line_to(cr, cx + k * r * 0.08, hy + r * 0.54);
            cairo_close_path(cr);
            fillStroke(cr, hex(0xffffff), ink, lw * 0.6);
        }
    } else if (role == "zombie") {
        circlePath(cr, cx, hy, r);
        fillStroke(cr, hex(0x8fcf6a), ink, lw);
        // Messy hair tufts.
        cairo_move_to(cr, cx - r * 0.95, hy - r * 0.3);
        // Walks over the top of the head in 30-degree steps. Even points lie at 1.12 r, outside
        // the skull, and odd ones at 0.8 r, which gives four spikes with three notches between
        // them.
        for (int i = 0; i <= 6; ++i) {
            double a = kPi + i * kPi / 6;
            double rr = (i % 2 == 0) ? r * 1.12 : r * 0.8;
            cairo_line_to(cr, cx + rr * std::cos(a), hy - r * 0.05 + rr * std::sin(a));
        }
        cairo_curve_to(cr, cx + r * 0.5, hy - r * 0.5, cx - r * 0.5, hy - r * 0.5, cx - r * 0.95,
                       hy - r * 0.3);
        cairo_close_path(cr);
        fillStroke(cr, hex(0x4a3a2a), ink, lw);
        eye(cr, cx - r * 0.38, hy + r * 0.05, r * 0.24, hex(0xfffbe0), hex(0x3a2a1a), lw * 0.8);
        // Smaller and slightly lower than the left eye on purpose for the face: the mismatch gives
        // the lopsided stare.
        eye(cr, cx + r * 0.4, hy + r * 0.1, r * 0.17, hex(0xfffbe0), hex(0x3a2a1a), lw * 0.8);
        // Stitched scar.
        strokeLine(cr, cx + r * 0.1, hy - r * 0.42, cx + r * 0.62, hy - r * 0.2, hex(0x4a6a32), lw);
        for (int i = 0; i < 3; ++i) {
            // Places stitches at 0.2, 0.5 and 0.8 of the scar's length. The formula below repeats
            // the scar's end points, so t = 0.5 gives 0.36 r right and 0.31 r up; move the scar
            // and these numbers must follow.
            double t = 0.2 + i * 0.3;
            double x = cx + r * (0.1 + 0.52 * t), y = hy - r * (0.42 - 0.22 * t);
            strokeLine(cr, x - r * 0.04, y - r * 0.1, x + r * 0.04, y + r * 0.1, hex(0x4a6a32), lw * 0.7);
        }
        ellipsePath(cr, cx, hy + r * 0.55, r * 0.28, r * 0.15);
        fillStroke(cr, hex(0x5a2030), ink, lw * 0.8);
        cairo_rectangle(cr, cx - r * 0.12, hy + r * 0.42, r * 0.1, r * 0.1);
        setColor(cr, hex(0xffffff));
        cairo_fill(cr);
    } else if (role == "smurf") {
        circlePath(cr, cx, hy + s * 0.03, r * 0.98);
        fillStroke(cr, hex(0x4aa6f0), ink, lw);
        // Floppy cap.
        cairo_move_to(cr, cx - r * 1.05, hy - r * 0.12);
        cairo_curve_to(cr, cx - r * 1.1, hy - r * 1.3, cx + r * 0.4, hy - r * 1.6, cx + r * 1.2,
                       hy - r * 0.95);
        cairo_curve_to(cr, cx + r * 1.3, hy - r * 0.7, cx + r * 1.1, hy - r * 0.4, cx + r * 0.95,
                       hy - r * 0.45);
        cairo_curve_to(cr, cx + r * 1.05, hy - r * 0.3, cx + r * 1.05, hy - r * 0.15, cx + r * 1.02,
                       hy - r * 0.1);
        cairo_curve_to(cr, cx + r * 0.4, hy - r * 0.3, cx - r * 0.4, hy - r * 0.3, cx - r * 1.05,
                       hy - r * 0.12);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xffffff), ink, lw);
        eye(cr, cx - r * 0.34, hy + r * 0.12, r * 0.24, hex(0xffffff), hex(0x1a2a4a), lw * 0.8);
        eye(cr, cx + r * 0.34, hy + r * 0.12, r * 0.24, hex(0xffffff), hex(0x1a2a4a), lw * 0.8);
        ellipsePath(cr, cx, hy + r * 0.42, r * 0.2, r * 0.16);
        fillStroke(cr, hex(0x6bbaf8), ink, lw * 0.8);
        cairo_new_sub_path(cr);
        // Angles between 0 and pi lie below the centre when y points down, so this is a smile.
        // Trimming 0.35 rad from both ends keeps it short of a half circle.
        cairo_arc(cr, cx, hy + r * 0.5, r * 0.32, 0.35, kPi - 0.35);
        setColor(cr, ink);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
    } else {  // viking
        // Beard behind the chin.
        cairo_move_to(cr, cx - r * 0.95, hy + r * 0.05);
        // The curve bottoms out at about 0.99 r, while the face painted over it ends at 0.9 r, so
        // only a fringe of beard remains visible.
        cairo_curve_to(cr, cx - r * 0.9, hy + r * 1.3, cx + r * 0.9, hy + r * 1.3, cx + r * 0.95,
                       hy + r * 0.05);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xe8852a), ink, lw);
        circlePath(cr, cx, hy, r * 0.9);
        fillStroke(cr, hex(0xf6c9a0), ink, lw);
        // Horns then helmet.
        for (int k = -1; k <= 1; k += 2) {
            cairo_move_to(cr, cx + k * r * 0.7, hy - r * 0.5);
            // Sideways offsets are multiplied by k, so one outline serves both horns. Their roots
            // lie where the helmet is painted next.
            cairo_curve_to(cr, cx + k * r * 1.2, hy - r * 0.6, cx + k * r * 1.35, hy - r * 1.0,
                           cx + k * r * 1.25, hy - r * 1.45);
            cairo_curve_to(cr, cx + k * r * 1.05, hy - r * 1.0, cx + k * r * 0.95, hy - r * 0.85,
                           cx + k * r * 0.6, hy - r * 0.8);
            cairo_close_path(cr);
            fillStroke(cr, hex(0xfff3d6), ink, lw);
        }
        cairo_move_to(cr, cx - r * 0.95, hy - r * 0.2);
        cairo_curve_to(cr, cx - r * 0.95, hy - r * 1.25, cx + r * 0.95, hy - r * 1.25, cx + r * 0.95,
                       hy - r * 0.2);
        cairo_close_path(cr);
        fillGradientStroke(cr, hex(0xd3dae6), hex(0x8893a8), hy - r * 1.1, hy - r * 0.2, ink, lw);
        // The band runs from 0.34 r to 0.12 r above the centre and covers the dome's lower edge at
        // 0.2 r.
        roundRectPath(cr, cx - r * 1.0, hy - r * 0.34, r * 2.0, r * 0.22, r * 0.08);
        fillStroke(cr, hex(0xc9a040), ink, lw * 0.8);
        eye(cr, cx - r * 0.34, hy + r * 0.08, r * 0.2, hex(0xffffff), hex(0x2a4a7a), lw * 0.8);
        eye(cr, cx + r * 0.34, hy + r * 0.08, r * 0.2, hex(0xffffff), hex(0x2a4a7a), lw * 0.8);
        // Moustache.
        cairo_move_to(cr, cx, hy + r * 0.42);
        // One closed outline: out to the left tip, back under to the middle, then the mirrored
        // points on the right. Editing one half means editing the other.
        cairo_curve_to(cr, cx - r * 0.3, hy + r * 0.3, cx - r * 0.5, hy + r * 0.45, cx - r * 0.55,
                       hy + r * 0.62);
        cairo_curve_to(cr, cx - r * 0.3, hy + r * 0.56, cx - r * 0.1, hy + r * 0.58, cx, hy + r * 0.52);
        cairo_curve_to(cr, cx + r * 0.1, hy + r * 0.58, cx + r * 0.3, hy + r * 0.56, cx + r * 0.55,
                       hy + r * 0.62);
        cairo_curve_to(cr, cx + r * 0.5, hy + r * 0.45, cx + r * 0.3, hy + r * 0.3, cx, hy + r * 0.42);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xd06a1a), ink, lw * 0.7);
        ellipsePath(cr, cx, hy + r * 0.3, r * 0.14, r * 0.1);
        fillStroke(cr, hex(0xf0a878), ink, lw * 0.6);
    }
}

void bossPortrait(cairo_t* cr, const std::string& scene, double cx, double cy, double s) {
    // The head sits 0.08 s low to leave room for the crown. For s = 100, r is 36 and the highest
    // spike ends 47.8 above cy, just inside the half size of 50.
    double lw = std::max(2.0, s * 0.04), r = s * 0.36;
    Rgb ink = inkOutline();
    double hy = cy + s * 0.08;
    // The same two-letter key as in palette, with the same fallback: anything other than md or bc
    // gets the ape.
    std::string p = scene.substr(0, 2);
    if (p == "md") {
        // Skull king.
        circlePath(cr, cx, hy - r * 0.1, r);
        fillStroke(cr, hex(0xf2efe4), ink, lw);
        roundRectPath(cr, cx - r * 0.5, hy + r * 0.5, r, r * 0.5, r * 0.15);
        fillStroke(cr, hex(0xf2efe4), ink, lw);
        for (int i = -1; i <= 1; ++i)
            strokeLine(cr, cx + i * r * 0.22, hy + r * 0.62, cx + i * r * 0.22, hy + r * 0.95, ink, lw * 0.7);
        for (int k = -1; k <= 1; k += 2) {
            ellipsePath(cr, cx + k * r * 0.4, hy, r * 0.26, r * 0.3);
            // This and the glow below repeat colours of the md palette as literals, so a change to
            // the palette does not reach them.
            setColor(cr, hex(0x2a1742));
            cairo_fill(cr);
            circlePath(cr, cx + k * r * 0.4, hy + r * 0.04, r * 0.1);
            setColor(cr, hex(0xa8e05a));
            cairo_fill(cr);
        }
        cairo_move_to(cr, cx, hy + r * 0.28);
        cairo_line_to(cr, cx - r * 0.1, hy + r * 0.45);
        cairo_line_to(cr, cx + r * 0.1, hy + r * 0.45);
        cairo_close_path(cr);
        setColor(cr, hex(0x2a1742));
        cairo_fill(cr);
    } else if (p == "bc") {
        // The glacier's giant octopus: teal with pale spots, as on the map.
        for (int i = 0; i < 5; ++i) {
            // Five tentacles 0.45 r apart, from -0.9 r to 0.9 r. The head comes afterwards and
            // hides the roots of the inner three. The outline is not mirrored, so the tips all
            // bend to the right.
            double x = cx - r * 0.9 + i * r * 0.45;
            cairo_move_to(cr, x - r * 0.16, hy + r * 0.3);
            cairo_curve_to(cr, x - r * 0.2, hy + r * 0.9, x + r * 0.3, hy + r * 0.8, x + r * 0.2,
                           hy + r * 1.05);
            cairo_curve_to(cr, x + r * 0.45, hy + r * 0.8, x + r * 0.2, hy + r * 0.5, x + r * 0.16,
                           hy + r * 0.3);
            cairo_close_path(cr);
            fillStroke(cr, hex(0x3aa8b8), ink, lw * 0.8);
        }
        ellipsePath(cr, cx, hy - r * 0.2, r, r * 0.85);
        fillGradientStroke(cr, hex(0x6ccfdc), hex(0x2a8c9c), hy - r, hy + r * 0.6, ink, lw);
        for (int i = 0; i < 3; ++i) {
            circlePath(cr, cx - r * 0.5 + i * r * 0.5, hy - r * 0.72 + (i % 2) * r * 0.08, r * 0.1);
            setColor(cr, hex(0xb8f0f4));
            cairo_fill(cr);
        }
        eye(cr, cx - r * 0.35, hy - r * 0.05, r * 0.24, hex(0xffffff), hex(0x123b5e), lw * 0.8);
        eye(cr, cx + r * 0.35, hy - r * 0.05, r * 0.24, hex(0xffffff), hex(0x123b5e), lw * 0.8);
        // The brows' inner ends are higher than the outer ones, a worried slant; the ape's slope
        // the other way.
        for (int k = -1; k <= 1; k += 2)
            strokeLine(cr, cx + k * r * 0.15, hy - r * 0.45, cx + k * r * 0.55, hy - r * 0.35, ink, lw);
    } else {
        // Ape king.
        for (int k = -1; k <= 1; k += 2) {
            // The ears reach from 0.67 r to 1.23 r, and the head painted next covers their inner
            // part.
            circlePath(cr, cx + k * r * 0.95, hy, r * 0.28);
            fillStroke(cr, hex(0x8a5a2b), ink, lw);
        }
        circlePath(cr, cx, hy, r);
        fillStroke(cr, hex(0x8a5a2b), ink, lw);
        ellipsePath(cr, cx, hy + r * 0.22, r * 0.72, r * 0.62);
        fillStroke(cr, hex(0xf0c890), ink, lw * 0.8);
        eye(cr, cx - r * 0.3, hy - r * 0.05, r * 0.18, hex(0xffffff), hex(0x2a1a10), lw * 0.7);
        eye(cr, cx + r * 0.3, hy - r * 0.05, r * 0.18, hex(0xffffff), hex(0x2a1a10), lw * 0.7);
        // The outer end is higher than the inner one, which makes the scowl.
        strokeLine(cr, cx - r * 0.5, hy - r * 0.32, cx - r * 0.12, hy - r * 0.2, ink, lw * 1.2);
        strokeLine(cr, cx + r * 0.5, hy - r * 0.32, cx + r * 0.12, hy - r * 0.2, ink, lw * 1.2);
        cairo_new_sub_path(cr);
        // The mirror image of the smile in rolePortrait: angles between pi and 2 pi pass above the
        // centre, so the mouth turns down.
        cairo_arc(cr, cx, hy + r * 0.62, r * 0.28, kPi + 0.4, 2 * kPi - 0.4);
        setColor(cr, ink);
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
    }
    // Crown: every boss is a king.
    double top = hy - r * (p == "bc" ? 1.0 : 1.05);
    // The base lies 0.12 r below top, which puts its middle over the upper edge of each of the
    // three heads. The middle spike rises 0.5 r and the outer ones 0.4 r.
    cairo_move_to(cr, cx - r * 0.5, top + r * 0.12);
    cairo_line_to(cr, cx - r * 0.55, top - r * 0.4);
    cairo_line_to(cr, cx - r * 0.25, top - r * 0.15);
    cairo_line_to(cr, cx, top - r * 0.5);
    cairo_line_to(cr, cx + r * 0.25, top - r * 0.15);
    cairo_line_to(cr, cx + r * 0.55, top - r * 0.4);
    cairo_line_to(cr, cx + r * 0.5, top + r * 0.12);
    cairo_close_path(cr);
    // The octopus wears a crown of ice.
    fillStroke(cr, p == "bc" ? hex(0xe6f7fd) : gold(), ink, lw);
    circlePath(cr, cx, top - r * 0.05, r * 0.08);
    setColor(cr, p == "bc" ? hex(0x3aa8e8) : hex(0xe8334a));
    cairo_fill(cr);
}

void buttonLabel(cairo_t* cr, const std::string& utf8, double cx, double cy, double size, double maxWidth) {
    TextStyle st;
    st.size = size;
    // The outline grows with the lettering but stays at 2 or more: size 24 gives 3.12, size 12
    // gives 2. Style fields not set here keep their defaults.
    st.outlineWidth = std::max(2.0, size * 0.13);
    st.maxWidth = maxWidth;
    text(cr, utf8, cx, cy, st);
}

void pillButton(cairo_t* cr, double w, double h, Rgb base, const std::string& label, double fontSize) {
    // A corner radius of half the slab's height turns the ends into half circles. A 200 x 60
    // button gets a 196 x 56 slab with radius 28.
    slab(cr, 2, 2, w - 4, h - 4, (h - 4) / 2, base, 4);
    // The label sits 4% of the height above the middle and is kept off the round ends: at 200 x 60
    // its centre is (100, 27.6) and its limit 164. The width must exceed 0.6 of the height for
    // that limit to stay positive.
    buttonLabel(cr, label, w / 2, h / 2 - h * 0.04, fontSize, w - h * 0.6);
}

}  // namespace assetgen::ui

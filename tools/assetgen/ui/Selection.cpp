// Role cards, the game-mode buttons and the change-role button.
#include <cmath>

#include "../AssetSink.h"
#include "UiParts.h"

namespace assetgen::ui {

namespace {
// Turns a small role table and a few fixed designs into named images. drawSelection gives the sink
// an atlas, file names, a size and a drawing callback, and the callbacks paint through the local
// helpers. Those helpers share only the cairo context, so paint order decides what covers what,
// and the ones that clip or rotate undo it with save and restore. Most positions are fractions of
// the size passed in, while the change-role button uses fixed coordinates.
constexpr double kPi = 3.14159265358979323846;

// role serves as a key twice, in the output file names and in the rolePortrait call; name is the
// text painted on the card; colour is the packed value given to hex.
struct RoleLook {
    const char* role;
    const char* name;
    unsigned colour;
};
// A row yields one card and one change-role button. Keep the bound equal to the number of rows: a
// zero-filled extra row would put a null role into the std::string joins in drawSelection.
const RoleLook kRoleLooks[4] = {
    {"vampire", "吸血鬼", 0xc0304a},
    {"zombie", "僵尸", 0x4fa83a},
    {"smurf", "蓝精灵", 0x3a86e0},
    {"viking", "维京人", 0xe8862a},
};

// At 220 by 284 the picture window spans y 14 to about 201 and the name plate about 210 to 261, so
// changing either height fraction eats into the gap of 9 between them.
void roleCard(cairo_t* cr, double w, double h, const RoleLook& look) {
    Rgb c = hex(look.colour);
    slab(cr, 3, 3, w - 6, h - 6, 26, c, 5);
    // Sunburst behind the head.
    cairo_save(cr);
    roundRectPath(cr, 14, 14, w - 28, h * 0.66, 18);
    cairo_clip(cr);
    // Gradients pad by default, so window corners beyond the outer radius of w * 0.6 simply keep
    // the edge colour.
    cairo_pattern_t* g = cairo_pattern_create_radial(w / 2, h * 0.36, 10, w / 2, h * 0.36, w * 0.6);
    cairo_pattern_add_color_stop_rgb(g, 0, 1, 0.97, 0.85);
    Rgb edge = tint(c, 0.45);
    cairo_pattern_add_color_stop_rgb(g, 1, edge.r, edge.g, edge.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // The fan takes no centre, so the origin moves to the gradient's centre; the restore below
    // undoes both this shift and the clip.
    cairo_translate(cr, w / 2, h * 0.36);
    rayFanPath(cr, 12, w, w * 0.13);
    setColor(cr, hex(0xffffff), 0.22);
    cairo_fill(cr);
    cairo_restore(cr);
    // cairo_clip consumed the first path, so it is built again. Stroking after the restore keeps
    // the full line width, as the clip would have cut off its outer half.
    roundRectPath(cr, 14, 14, w - 28, h * 0.66, 18);
    setColor(cr, tint(c, -0.6));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    rolePortrait(cr, look.role, w / 2, h * 0.38, w * 0.78);
    // Name plate.
    double py = h * 0.74, ph = h * 0.18;
    roundRectPath(cr, 20, py, w - 40, ph, ph / 2);
    fillGradientStroke(cr, hex(0xfff3d0), hex(0xf2cf8a), py, py + ph, inkOutline(), 4);
    TextStyle st;
    st.size = ph * 0.66;
    st.fill = tint(c, -0.35);
    st.outline = hex(0xffffff);
    st.outlineWidth = 3;
    st.maxWidth = w - 60;
    text(cr, look.name, w / 2, py + ph / 2, st);
}

void bookIcon(cairo_t* cr, double cx, double cy, double s) {
    Rgb ink = inkOutline();
    // k mirrors one page about the spine at cx. The floor of 2 on the outline takes over once s
    // drops below 50.
    for (int k = -1; k <= 1; k += 2) {
        cairo_move_to(cr, cx, cy - s * 0.28);
        cairo_curve_to(cr, cx + k * s * 0.2, cy - s * 0.38, cx + k * s * 0.38, cy - s * 0.36,
                       cx + k * s * 0.48, cy - s * 0.3);
        cairo_line_to(cr, cx + k * s * 0.48, cy + s * 0.34);
        cairo_curve_to(cr, cx + k * s * 0.38, cy + s * 0.28, cx + k * s * 0.2, cy + s * 0.28, cx,
                       cy + s * 0.38);
        cairo_close_path(cr);
        fillStroke(cr, hex(0xfffbea), ink, std::max(2.0, s * 0.04));
        for (int i = 0; i < 3; ++i) {
            double y = cy - s * 0.16 + i * s * 0.14;
            cairo_move_to(cr, cx + k * s * 0.1, y);
            cairo_line_to(cr, cx + k * s * 0.38, y - s * 0.03);
        }
        setColor(cr, hex(0xb8a890));
        cairo_set_line_width(cr, std::max(1.5, s * 0.03));
        cairo_stroke(cr);
    }
    starPath(cr, cx + s * 0.38, cy - s * 0.4, s * 0.16, s * 0.07);
    fillStroke(cr, gold(), ink, 2);
}

void swordsIcon(cairo_t* cr, double cx, double cy, double s) {
    Rgb ink = inkOutline();
    for (int k = -1; k <= 1; k += 2) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The sword is drawn upright about the origin and turned 45 degrees either way. Blade,
        // guard and grip follow in that order, so the guard covers the blade's end, which runs
        // 0.02 * s under it.
        cairo_rotate(cr, k * kPi / 4);
        roundRectPath(cr, -s * 0.06, -s * 0.5, s * 0.12, s * 0.62, s * 0.04);
        fillGradientStroke(cr, hex(0xffffff), hex(0xb8c4d8), -s * 0.5, s * 0.1, ink, std::max(2.0, s * 0.04));
        roundRectPath(cr, -s * 0.2, s * 0.1, s * 0.4, s * 0.08, s * 0.03);
        fillStroke(cr, gold(), ink, std::max(2.0, s * 0.035));
        roundRectPath(cr, -s * 0.05, s * 0.18, s * 0.1, s * 0.24, s * 0.03);
        fillStroke(cr, hex(0x8a4a24), ink, std::max(2.0, s * 0.035));
        cairo_restore(cr);
    }
}

void modeButton(cairo_t* cr, double w, double h, Rgb c, const char* label, const char* sub, bool story) {
    slab(cr, 3, 3, w - 6, h - 6, 36, c, 5);
    // Icon medallion at the left.
    disc(cr, h * 0.5, h * 0.5, h * 0.38, tint(c, 0.35), 5);
    if (story)
        bookIcon(cr, h * 0.5, h * 0.52, h * 0.55);
    else
        swordsIcon(cr, h * 0.5, h * 0.5, h * 0.62);
    // The icon owns the left square of side h, and the text is centred in the rest, shifted 10
    // left. For 380 by 200, tx is 200 + 90 - 10 = 280 and the label gets 156.
    double tx = h + (w - h) / 2 - 10;
    buttonLabel(cr, label, tx, h * 0.4, 50, w - h - 24);
    double sw, sh;
    TextStyle st;
    st.size = 24;
    st.outlineWidth = 0;
    st.fill = tint(c, -0.55);
    // Measure with the same style that text uses below, since the pill is the measured width plus
    // 14 on either side.
    measureText(cr, sub, st, &sw, &sh);
    roundRectPath(cr, tx - sw / 2 - 14, h * 0.7 - 17, sw + 28, 34, 17);
    setColor(cr, hex(0xfff6d8), 0.9);
    cairo_fill(cr);
    text(cr, sub, tx, h * 0.7, st);
}

// The battle button never opens: the battle stages unlock on the stage screen.
void battleLock(cairo_t* cr, double, double h) {
    // The offset of 34 both ways puts the disc 48 from the medallion's centre at h * 0.5; with its
    // radius of 26 it reaches 74, just inside the medallion's 76 at h = 200. Move the two
    // together.
    disc(cr, h * 0.5 + 34, h * 0.5 + 34, 26, hex(0x4a4458), 3);
    iconLock(cr, h * 0.5 + 34, h * 0.5 + 32, 38);
}

// Two bent arrows chasing each other; `turn` rotates the pair.
void swapArrows(cairo_t* cr, double cx, double cy, double s, double turn) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    for (int k = 0; k < 2; ++k) {
        cairo_save(cr);
        cairo_rotate(cr, k * kPi);
        double r = s * 0.32;
        // Without a fresh subpath, cairo_arc would draw a line from any current point to the start
        // of the arc.
        cairo_new_sub_path(cr);
        cairo_arc(cr, 0, 0, r, kPi * 1.05, kPi * 1.75);
        setColor(cr, inkOutline());
        cairo_set_line_width(cr, s * 0.2);
        // The wide ink stroke keeps the path for the narrower coloured one, leaving a rim of 0.045
        // * s on each side.
        cairo_stroke_preserve(cr);
        setColor(cr, k ? hex(0x6ad04a) : hex(0xffc928));
        cairo_set_line_width(cr, s * 0.11);
        cairo_stroke(cr);
        double a = kPi * 1.75;
        double tx = r * std::cos(a), ty = r * std::sin(a);
        // The direction of travel at the arc's end: 315 + 90 degrees, which is 45, down and to the
        // right. The tip lies along it, and the two rear corners are turned 2.2 radians to either
        // side.
        double d = a + kPi / 2;
        cairo_move_to(cr, tx + std::cos(d) * s * 0.2, ty + std::sin(d) * s * 0.2);
        cairo_line_to(cr, tx + std::cos(d + 2.2) * s * 0.16, ty + std::sin(d + 2.2) * s * 0.16);
        cairo_line_to(cr, tx + std::cos(d - 2.2) * s * 0.16, ty + std::sin(d - 2.2) * s * 0.16);
        cairo_close_path(cr);
        fillStroke(cr, k ? hex(0x6ad04a) : hex(0xffc928), inkOutline(), s * 0.04);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

}  // namespace

void drawSelection(AssetSink& sink) {
    for (const RoleLook& look : kRoleLooks) {
        std::string base = std::string("selectrole_") + look.role;
        // Capturing look by reference is sound because it names an element of the static table,
        // not a loop copy.
        addButton(sink, kAtlasLocaleFront, base + "_normal.png", base + "_press.png", "", 220, 284,
                  [&look](cairo_t* cr, double w, double h) { roleCard(cr, w, h, look); });
        // The game stands this button on a point 30% up from its foot, 15 above
        // the screen's bottom: the clear foot keeps its label above that point.
        std::string change = std::string("mainmenu_role_") + look.role;
        // 30% of 230 is 69, which puts that point at y = 161, while the label plate ends at 140.
        // The y values below are fixed from the top, so a new height changes only the clear foot.
        addButton(sink, kAtlasLocaleFront, change + "_normal.png", change + "_press.png", "", 160, 230,
                  [&look](cairo_t* cr, double w, double) {
                      disc(cr, w / 2, 66, 58, hex(look.colour), 5);
                      cairo_save(cr);
                      // Clipping at 52 inside a disc of 58 leaves a coloured ring around the
                      // portrait. The restore must come before the plate, which extends below this
                      // circle.
                      circlePath(cr, w / 2, 66, 52);
                      cairo_clip(cr);
                      rolePortrait(cr, look.role, w / 2, 70, 104);
                      cairo_restore(cr);
                      roundRectPath(cr, 10, 104, w - 20, 36, 16);
                      fillGradientStroke(cr, hex(0xffd84a), hex(0xf0a020), 104, 140, inkOutline(), 4);
                      buttonLabel(cr, "换角色", w / 2, 122, 24, w - 34);
                  });
    }
    addButton(sink, kAtlasLocaleFront, "story_normal.png", "story_press.png", "", 380, 200,
              [](cairo_t* cr, double w, double h) {
                  modeButton(cr, w, h, hex(0x3fb04a), "故事模式", "闯关冒险", true);
              });
    addButton(
        sink, kAtlasLocaleFront, "battle_normal.png", "battle_press.png", "battle_disable.png", 380, 200,
        [](cairo_t* cr, double w, double h) {
            modeButton(cr, w, h, hex(0xd8442e), "对战模式", "怪物更多更快", false);
        },
        battleLock);
    // Two halves of one frame, cut apart by the game into a two-step spin.
    addFrame(sink, kAtlasMedium2, "change_role.png", 160, 80, [](cairo_t* cr, double, double h) {
        // Each half is 80 wide with its pair centred in it. An arrowhead corner reaches about 33
        // from the centre before its outline, so neither angle crosses the cut at x = 80.
        swapArrows(cr, 40, h / 2, 72, 0);
        swapArrows(cr, 120, h / 2, 72, kPi / 2);
    });
}

}  // namespace assetgen::ui

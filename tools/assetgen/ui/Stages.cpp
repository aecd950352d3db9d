// Stage buttons (story and battle of each scene), level buttons and the star
// ratings shown over them.
#include <cmath>

#include "../AssetSink.h"
#include "UiParts.h"

namespace assetgen::ui {

namespace {
// Builds the stage-select images by looping over the scenes and handing the sink names, sizes and
// drawing callbacks. For one scene, drawStages emits a story and a battle button, then two level
// buttons with four star rows apiece. The scene string drives both the palette lookup and the
// branches in sceneEmblem and sceneVista, where anything but "md" or "bc" takes the green
// leaf-and-trees look. Later shapes cover earlier ones, and the lock overlays repeat positions
// from the buttons beneath them, so the two must be changed together.
constexpr double kPi = 3.14159265358979323846;

// The scene's emblem: a leaf, a skull or a snowflake.
}  // namespace

// s is the nominal size around the centre (cx, cy): levelButton passes 52.8 for the medallion and
// 48 for the shield. The outline width is s * 0.05 but at least 2, so the floor applies below s =
// 40.
void sceneEmblem(cairo_t* cr, const std::string& scene, double cx, double cy, double s) {
    Rgb ink = inkOutline();
    double lw = std::max(2.0, s * 0.05);
    if (scene == "md") {
        circlePath(cr, cx, cy - s * 0.06, s * 0.36);
        fillStroke(cr, hex(0xf4f0e6), ink, lw);
        // The jaw starts at 0.18 * s, above the cranium's lower edge at 0.30 * s, and is painted
        // second so that the two join without a gap.
        roundRectPath(cr, cx - s * 0.18, cy + s * 0.18, s * 0.36, s * 0.2, s * 0.05);
        fillStroke(cr, hex(0xf4f0e6), ink, lw);
        for (int k = -1; k <= 1; k += 2) {
            circlePath(cr, cx + k * s * 0.14, cy - s * 0.06, s * 0.1);
            setColor(cr, hex(0x2a1742));
            cairo_fill(cr);
        }
        cairo_move_to(cr, cx, cy + s * 0.06);
        cairo_line_to(cr, cx - s * 0.05, cy + s * 0.14);
        cairo_line_to(cr, cx + s * 0.05, cy + s * 0.14);
        cairo_close_path(cr);
        setColor(cr, hex(0x2a1742));
        cairo_fill(cr);
    } else if (scene == "bc") {
        // Three full-length spokes 60 degrees apart make six arms, with a pair of barbs near both
        // ends. The path is not part of the state cairo_restore resets, so the turned spokes pile
        // up into one path.
        for (int i = 0; i < 3; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, i * kPi / 3);
            cairo_move_to(cr, 0, -s * 0.42);
            cairo_line_to(cr, 0, s * 0.42);
            for (int k = -1; k <= 1; k += 2) {
                cairo_move_to(cr, 0, k * s * 0.26);
                cairo_line_to(cr, s * 0.12, k * s * 0.38);
                cairo_move_to(cr, 0, k * s * 0.26);
                cairo_line_to(cr, -s * 0.12, k * s * 0.38);
            }
            cairo_restore(cr);
        }
        // Stroking consumes the path, so a copy is kept for the white pass. Inking the whole flake
        // first keeps dark edges from crossing the white where spokes meet. The copy belongs to
        // this code and must be destroyed.
        cairo_path_t* flake = cairo_copy_path(cr);
        setColor(cr, ink);
        cairo_set_line_width(cr, s * 0.15);
        cairo_stroke(cr);
        cairo_append_path(cr, flake);
        setColor(cr, hex(0xffffff));
        cairo_set_line_width(cr, s * 0.07);
        cairo_stroke(cr);
        cairo_path_destroy(flake);
    } else {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.6);
        cairo_move_to(cr, 0, -s * 0.44);
        cairo_curve_to(cr, s * 0.36, -s * 0.2, s * 0.3, s * 0.26, 0, s * 0.4);
        cairo_curve_to(cr, -s * 0.3, s * 0.26, -s * 0.36, -s * 0.2, 0, -s * 0.44);
        cairo_close_path(cr);
        fillGradientStroke(cr, hex(0x9ae05a), hex(0x3f9a2a), -s * 0.44, s * 0.4, ink, lw);
        // The midrib runs to 0.48 * s, past the blade's end at 0.4 * s, and the extra length reads
        // as a stalk.
        cairo_move_to(cr, 0, -s * 0.3);
        cairo_line_to(cr, 0, s * 0.48);
        setColor(cr, hex(0x1d4a17));
        cairo_set_line_width(cr, lw);
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

// A small scene for the stage button's window.
void sceneVista(cairo_t* cr, const std::string& scene, double x, double y, double w, double h) {
    const ScenePalette& p = palette(scene);
    Rgb ink = inkOutline();
    cairo_save(cr);
    roundRectPath(cr, x, y, w, h, 18);
    // The preserved path is what the sky gradient fills next; the clip then trims the scenery to
    // the rounded window until the restore.
    cairo_clip_preserve(cr);
    Rgb skyTop = scene == "md" ? hex(0x3a2a6a) : scene == "bc" ? hex(0x7fc8f0) : hex(0x7ac8f0);
    Rgb skyBot = scene == "md" ? hex(0x8a6ab8) : scene == "bc" ? hex(0xe4f7ff) : hex(0xd8f4c0);
    fillGradientStroke(cr, skyTop, skyBot, y, y + h, ink, 0);
    if (scene == "md") {
        // A crescent: the moon with a bite taken out, so the sky shows through.
        cairo_push_group(cr);
        circlePath(cr, x + w * 0.75, y + h * 0.28, h * 0.16);
        setColor(cr, hex(0xfff6c0));
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        circlePath(cr, x + w * 0.79, y + h * 0.24, h * 0.14);
        cairo_fill(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    } else {
        circlePath(cr, x + w * 0.78, y + h * 0.25, h * 0.13);
        fillStroke(cr, hex(0xffe066), hex(0xe89a18), 3);
    }
    double gy = y + h * 0.7;
    // The hill is closed along the square bottom corners of the window; the clip rounds them off.
    // gy is only a reference height, since the curve rises to gy - h * 0.08 at the right edge.
    cairo_move_to(cr, x, gy);
    cairo_curve_to(cr, x + w * 0.3, gy - h * 0.12, x + w * 0.6, gy + h * 0.06, x + w, gy - h * 0.08);
    cairo_line_to(cr, x + w, y + h);
    cairo_line_to(cr, x, y + h);
    cairo_close_path(cr);
    fillStroke(cr, scene == "bc" ? hex(0xf4fbff) : scene == "md" ? hex(0x5a5470) : hex(0x5cbf3a), ink, 3);
    if (scene == "md") {
        for (int i = 0; i < 3; ++i) {
            // (i == 1) counts as 1 for the middle stone, lifting it by 6 and raising s from 0.28 *
            // h to 0.34 * h.
            double tx = x + w * (0.18 + i * 0.3), base = gy + h * 0.06 - (i == 1) * 6;
            double s = h * (0.28 + (i == 1) * 0.06);
            cairo_move_to(cr, tx - s * 0.3, base);
            cairo_line_to(cr, tx - s * 0.3, base - s * 0.6);
            // With y pointing down, going from kPi to 2 * kPi passes over the top, so the arc
            // joins the left side to the right one as a rounded head.
            cairo_arc(cr, tx, base - s * 0.6, s * 0.3, kPi, 2 * kPi);
            cairo_line_to(cr, tx + s * 0.3, base);
            cairo_close_path(cr);
            fillStroke(cr, hex(0xb9b4c8), ink, 3);
            // Both bars of the cross go into one path and one fill. They wind the same way, so
            // their overlap stays filled.
            cairo_rectangle(cr, tx - 2, base - s * 0.7, 4, s * 0.3);
            cairo_rectangle(cr, tx - s * 0.12, base - s * 0.62, s * 0.24, 4);
            setColor(cr, hex(0x6e6a7c));
            cairo_fill(cr);
        }
    } else if (scene == "bc") {
        const double px[] = {0.2, 0.48, 0.78};
        const double ph[] = {0.42, 0.56, 0.36};
        for (int i = 0; i < 3; ++i) {
            // Heights are measured up from gy, and the feet go 4 below it. Neighbouring peaks
            // stand closer than their base width of 0.52 * h at the stage button's size, so later
            // ones overlap earlier ones.
            double cx = x + w * px[i], top = gy - h * ph[i];
            cairo_move_to(cr, cx, top);
            cairo_line_to(cr, cx + h * 0.26, gy + 4);
            cairo_line_to(cr, cx - h * 0.26, gy + 4);
            cairo_close_path(cr);
            fillGradientStroke(cr, hex(0xffffff), hex(0x8fd0f0), top, gy, ink, 3);
            cairo_move_to(cr, cx, top + 4);
            cairo_line_to(cr, cx + h * 0.06, gy);
            cairo_line_to(cr, cx - h * 0.02, gy);
            cairo_close_path(cr);
            setColor(cr, hex(0x5fb0e0), 0.5);
            cairo_fill(cr);
        }
    } else {
        for (int i = 0; i < 3; ++i) {
            double tx = x + w * (0.16 + i * 0.34), base = gy + 6, s = h * (0.5 + (i == 1) * 0.12);
            // The trunk comes first because its top, at 0.5 * s, reaches up behind the crown,
            // whose middle circle comes down to 0.32 * s.
            cairo_rectangle(cr, tx - s * 0.06, base - s * 0.5, s * 0.12, s * 0.5);
            fillStroke(cr, hex(0x7a4a24), ink, 2.5);
            circlePath(cr, tx, base - s * 0.62, s * 0.3);
            circlePath(cr, tx - s * 0.2, base - s * 0.44, s * 0.2);
            circlePath(cr, tx + s * 0.2, base - s * 0.46, s * 0.22);
            fillStroke(cr, i == 1 ? hex(0x3f9a2a) : hex(0x5cbf3a), hex(0x1d4a17), 3);
        }
    }
    cairo_restore(cr);
    // The border waits until the clip is gone so that its whole width of 4 shows and covers the
    // clipped edge.
    roundRectPath(cr, x, y, w, h, 18);
    setColor(cr, p.dark);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

namespace {

void stageButton(cairo_t* cr, double w, double h, const std::string& scene, bool battle) {
    const ScenePalette& p = palette(scene);
    // The battle variant mixes red into the scene's base colour, and the name's text colour is
    // tinted from the result, so both follow this one choice.
    Rgb frame = battle ? mix(p.base, hex(0xd8442e), 0.55) : p.base;
    // The name sits on top: the nearest stage button stands partly below the screen.
    slab(cr, 3, 3, w - 6, h - 6, 30, frame, 5);
    sceneVista(cr, scene, 16, h * 0.2, w - 32, h * 0.68);
    // At 224 high the plate spans 10 to about 64 while the vista starts near 45, so the plate has
    // to be painted after it.
    double by = 10, bh = h * 0.24;
    roundRectPath(cr, 18, by, w - 36, bh, bh / 2);
    fillGradientStroke(cr, hex(0xfff3d0), hex(0xf2cf8a), by, by + bh, inkOutline(), 4);
    TextStyle st;
    st.size = bh * 0.68;
    st.fill = tint(frame, -0.45);
    st.outline = hex(0xffffff);
    st.outlineWidth = 3;
    st.maxWidth = w - 70;
    text(cr, std::string(p.name) + (battle ? "对战" : ""), w / 2, by + bh / 2, st);
    if (battle) {
        // Crossed bombs mark the harder version.
        disc(cr, w - 40, h * 0.42, 26, hex(0xd8442e), 4);
        iconBomb(cr, w - 40, h * 0.42, 38);
    }
}

void lockOverlay(cairo_t* cr, double w, double h) {
    // h * 0.54 is the middle of the vista, which starts at h * 0.2 and is h * 0.68 high. Sizing by
    // the shorter side gives a radius of about 45 at 270 by 224.
    disc(cr, w / 2, h * 0.56, std::min(w, h) * 0.2, hex(0x4a4458), 4);
    iconLock(cr, w / 2, h * 0.54, std::min(w, h) * 0.3);
}

// stage1: round medallion; stage2: a shield for the harder middle stretch.
void levelButton(cairo_t* cr, double w, double h, const std::string& scene, bool second) {
    const ScenePalette& p = palette(scene);
    // Anchored to the foot: the medallion ends 6 above the bottom whatever the height, and extra
    // height becomes space on top. The lock callback in drawStages repeats h - 54, so keep them
    // equal.
    double cx = w / 2, cy = h - 54, r = 48;
    Rgb ink = inkOutline();
    // Pedestal: a short column gives the path of buttons a sense of ground.
    cairo_save(cr);
    cairo_translate(cr, cx, h - 12);
    // The unit circle becomes an ellipse 43.2 by 9 in radius. Path points are stored already
    // transformed, so restoring before the fill keeps the shape.
    cairo_scale(cr, r * 0.9, 9);
    circlePath(cr, 0, 0, 1);
    cairo_restore(cr);
    setColor(cr, p.dark, 0.45);
    cairo_fill(cr);
    if (!second) {
        disc(cr, cx, cy, r, p.base, 5);
        circlePath(cr, cx, cy, r * 0.72);
        setColor(cr, tint(p.light, 0.2));
        cairo_fill_preserve(cr);
        setColor(cr, tint(p.base, -0.4));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        sceneEmblem(cr, scene, cx, cy, r * 1.1);
    } else {
        double top = cy - r * 1.08, bot = cy + r * 1.0;
        // The outline runs clockwise from the top centre to the bottom point and back up the left.
        // The left curves mirror the right ones in reverse order, so a changed control point needs
        // its twin changed too.
        cairo_move_to(cr, cx, top);
        cairo_curve_to(cr, cx + r * 0.6, top + r * 0.22, cx + r * 0.9, top + r * 0.1, cx + r * 1.05,
                       top + r * 0.12);
        cairo_curve_to(cr, cx + r * 1.05, cy + r * 0.4, cx + r * 0.6, bot - r * 0.3, cx, bot);
        cairo_curve_to(cr, cx - r * 0.6, bot - r * 0.3, cx - r * 1.05, cy + r * 0.4, cx - r * 1.05,
                       top + r * 0.12);
        cairo_curve_to(cr, cx - r * 0.9, top + r * 0.1, cx - r * 0.6, top + r * 0.22, cx, top);
        cairo_close_path(cr);
        fillGradientStroke(cr, tint(p.accent, 0.3), tint(p.accent, -0.15), top, bot, ink, 5);
        // The round field and its emblem share a centre 0.05 * r above cy; shift both or the
        // emblem sits off centre.
        circlePath(cr, cx, cy - r * 0.05, r * 0.66);
        fillStroke(cr, p.base, tint(p.base, -0.6), 3);
        sceneEmblem(cr, scene, cx, cy - r * 0.05, r * 1.0);
        cairo_move_to(cr, cx - r * 0.6, top + r * 0.4);
        cairo_curve_to(cr, cx - r * 0.3, top + r * 0.2, cx + r * 0.1, top + r * 0.25, cx + r * 0.3,
                       top + r * 0.3);
        setColor(cr, hex(0xffffff), 0.5);
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

// S stars filled out of three, the middle one raised.
void starRow(cairo_t* cr, double w, double h, int filled, bool second) {
    double s = second ? 46 : 40;
    for (int i = 0; i < 3; ++i) {
        // i - 1 gives -1, 0 and 1, so the stars are spaced 0.95 * s apart around the middle: 38
        // for the first stage and 43.7 for the second.
        double cx = w / 2 + (i - 1) * s * 0.95;
        double cy = h / 2 + (i == 1 ? -4 : 4);
        // Stars fill from the left: filled = 2 lights the left and middle ones, 0 lights none and
        // 3 lights the full row.
        iconStar(cr, cx, cy, s * (i == 1 ? 1.1 : 0.95), i < filled, second ? hex(0xffb020) : gold());
    }
}

}  // namespace

void drawStages(AssetSink& sink) {
    for (const char* scene : kScenes) {
        for (int battle = 0; battle < 2; ++battle) {
            // No separator goes between the parts here, giving names such as "mdstorynormal.png",
            // while the level buttons below use underscores, as in "md_stage1_normal.png".
            std::string base = std::string(scene) + (battle ? "battle" : "story");
            // The callback captures its own string by value, so it does not depend on this loop's
            // locals however long the sink holds it.
            std::string sc = scene;
            addButton(
                sink, kAtlasLocaleFront, base + "normal.png", base + "press.png", base + "disable.png", 270,
                224,
                [sc, battle](cairo_t* cr, double w, double h) { stageButton(cr, w, h, sc, battle != 0); },
                lockOverlay);
        }
        for (int stage = 1; stage <= 2; ++stage) {
            std::string base = std::string(scene) + "_stage" + std::to_string(stage);
            std::string sc = scene;
            // The level button and its star rows share this width, so a rating centred in its
            // frame lines up with the button's centre.
            int w = stage == 1 ? 120 : 132;
            addButton(
                sink, kAtlasSelectStage, base + "_normal.png", base + "_press.png", base + "_disable.png", w,
                stage == 1 ? 116 : 126,
                [sc, stage](cairo_t* cr, double cw, double ch) { levelButton(cr, cw, ch, sc, stage == 2); },
                [](cairo_t* cr, double cw, double ch) {
                    // The disc sits on the medallion's or shield's centre at ch - 54, with the
                    // lock 2 higher, so one overlay fits both button heights.
                    disc(cr, cw / 2, ch - 54, 22, hex(0x4a4458), 3);
                    iconLock(cr, cw / 2, ch - 56, 32);
                });
            // The game shows no picture for a rating of 0; the empty row is there for a
            // stored rating it does not expect.
            for (int stars = 0; stars <= 3; ++stars)
                addFrame(sink, kAtlasSelectStage, base + "_star" + std::to_string(stars) + ".png", w, 50,
                         [stars, stage](cairo_t* cr, double cw, double ch) {
                             starRow(cr, cw, ch, stars, stage == 2);
                         });
        }
    }
}

}  // namespace assetgen::ui

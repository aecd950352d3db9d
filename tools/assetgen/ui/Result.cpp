// The result screen: the win panel with its captions, star ratings and record
// stamp, the loss panel with revive and coin purchase, their buttons, and the
// pictures that announce what a clear unlocked.
//
// Panel pictures are centred on the panel node, so a child the game places
// at (x, y) (y up) lands on pixel (w / 2 + x, h / 2 - y) of the picture.
#include <cmath>

#include "../AssetSink.h"
#include "UiParts.h"

namespace assetgen::ui {

namespace {
constexpr double kPi = 3.14159265358979323846;

// Panel sizes: the win panel's buttons stand inside its lower edge, the loss
// panel's exit and restart buttons sit on it.
constexpr int kWinW = 580, kWinH = 560;
// The loss panel is scaled by the larger of width / 960 and height / 640, so
// on a 16:9 screen only 270 points above and below its centre show.
constexpr int kLostW = 520, kLostH = 540;
// Result buttons stand 150 apart in one row, the loss panel's at y -230.
constexpr int kRowButtonW = 128, kRowButtonH = 80;

struct At {
    double x, y;
};
// Pixel position in a centred picture of w x h of the panel point (x, y).
At at(double w, double h, double x, double y) {
    return {w / 2 + x, h / 2 - y};
}


// A title ribbon with folded tails, centred on (cx, cy).
void ribbon(cairo_t* cr, double cx, double cy, double w, double h, Rgb base, const std::string& title,
            double fontSize) {
    Rgb ink = inkOutline();
    double tail = h * 0.75, drop = h * 0.32;
    for (int k = -1; k <= 1; k += 2) {
        double edge = cx + k * w / 2;
        cairo_move_to(cr, edge - k * tail * 0.2, cy - h / 2 + drop);
        cairo_line_to(cr, edge + k * tail, cy - h / 2 + drop);
        cairo_line_to(cr, edge + k * tail * 0.62, cy + drop * 0.5);
        cairo_line_to(cr, edge + k * tail, cy + h / 2 + drop);
        cairo_line_to(cr, edge - k * tail * 0.2, cy + h / 2 + drop);
        cairo_close_path(cr);
        fillStroke(cr, tint(base, -0.3), ink, 4);
        // The fold under the front band.
        cairo_move_to(cr, edge - k * tail * 0.2, cy + h / 2);
        cairo_line_to(cr, edge + k * tail * 0.05, cy + h / 2 + drop);
        cairo_line_to(cr, edge - k * tail * 0.2, cy + h / 2 + drop);
        cairo_close_path(cr);
        fillStroke(cr, tint(base, -0.55), ink, 3);
    }
    // A gentle arch reads as cloth rather than a box.
    double arch = h * 0.12;
    cairo_move_to(cr, cx - w / 2, cy - h / 2 + arch);
    cairo_curve_to(cr, cx - w / 6, cy - h / 2 - arch, cx + w / 6, cy - h / 2 - arch, cx + w / 2,
                   cy - h / 2 + arch);
    cairo_line_to(cr, cx + w / 2, cy + h / 2 + arch);
    cairo_curve_to(cr, cx + w / 6, cy + h / 2 - arch, cx - w / 6, cy + h / 2 - arch, cx - w / 2,
                   cy + h / 2 + arch);
    cairo_close_path(cr);
    fillGradientStroke(cr, tint(base, 0.25), tint(base, -0.1), cy - h / 2, cy + h / 2, ink, 4.5);
    cairo_move_to(cr, cx - w / 2 + 10, cy - h / 2 + arch + 7);
    cairo_curve_to(cr, cx - w / 6, cy - h / 2 - arch + 9, cx + w / 6, cy - h / 2 - arch + 9, cx + w / 2 - 10,
                   cy - h / 2 + arch + 7);
    setColor(cr, hex(0xffffff), 0.4);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle st;
    st.size = fontSize;
    st.outlineWidth = std::max(3.0, fontSize * 0.12);
    st.outline = tint(base, -0.7);
    st.maxWidth = w - 30;
    text(cr, title, cx, cy - 2, st);
}

// A rounded inset where the game writes a number, with its caption at the left.
void numberWell(cairo_t* cr, double cx, double cy, double w, double h, const std::string& caption,
                Rgb panel) {
    roundRectPath(cr, cx - w / 2, cy - h / 2, w, h, h / 2);
    fillGradientStroke(cr, tint(panel, -0.55), tint(panel, -0.4), cy - h / 2, cy + h / 2, tint(panel, -0.75),
                       3);
    roundRectPath(cr, cx - w / 2 + 4, cy + h / 2 - 8, w - 8, 4, 2);
    setColor(cr, hex(0xffffff), 0.15);
    cairo_fill(cr);
    TextStyle st;
    st.size = h * 0.46;
    st.outlineWidth = 3;
    st.fill = hex(0xfff2c8);
    st.outline = tint(panel, -0.8);
    st.maxWidth = 78;
    text(cr, caption, cx - w / 2 + 48, cy, st);
}

// Soft rays from a point, clipped by the current clip.
void rays(cairo_t* cr, double cx, double cy, double reach, int count, double alpha) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    for (int i = 0; i < count; ++i) {
        cairo_rotate(cr, 2 * kPi / count);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, reach, -reach * 0.14);
        cairo_line_to(cr, reach, reach * 0.14);
        cairo_close_path(cr);
    }
    setColor(cr, hex(0xffffff), alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

void confetti(cairo_t* cr, double x, double y, double w, double h, unsigned seed, int count) {
    static const unsigned colours[] = {0xff5a5a, 0xffc928, 0x5ad0ff, 0x7ad84a, 0xc07aff, 0xff8ad0};
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double cx = x + rng.range(0, w), cy = y + rng.range(0, h);
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, rng.range(0, kPi));
        Rgb c = hex(colours[i % 6]);
        if (i % 3 == 0) {
            circlePath(cr, 0, 0, rng.range(3, 5));
        } else {
            roundRectPath(cr, -6, -3, 12, 6, 1.5);
        }
        fillStroke(cr, c, tint(c, -0.6), 1.5);
        cairo_restore(cr);
    }
}

void panelBody(cairo_t* cr, double x, double y, double w, double h, Rgb base, Rgb inner) {
    roundRectPath(cr, x + 3, y + 3, w - 6, h - 6, 40);
    fillGradientStroke(cr, tint(base, 0.2), tint(base, -0.15), y, y + h, tint(base, -0.75), 6);
    roundRectPath(cr, x + 9, y + 9, w - 18, 26, 13);
    setColor(cr, hex(0xffffff), 0.22);
    cairo_fill(cr);
    roundRectPath(cr, x + 20, y + 20, w - 40, h - 40, 28);
    fillGradientStroke(cr, tint(inner, 0.12), inner, y + 20, y + h - 20, tint(base, -0.45), 3);
}

// --- win panel ---------------------------------------------------------------

void winBackground(cairo_t* cr, double w, double h) {
    Rgb base = hex(0xf29a2e), inner = hex(0xfff0cf);
    panelBody(cr, 0, 36, w, h - 36, base, inner);
    cairo_save(cr);
    roundRectPath(cr, 20, 56, w - 40, h - 76, 28);
    cairo_clip(cr);
    At star = at(w, h, 7, 101);
    rays(cr, star.x, star.y, w * 0.8, 18, 0.5);
    confetti(cr, 30, 60, w - 60, 150, 17, 26);
    cairo_restore(cr);
    // A warm glow under the stars.
    cairo_pattern_t* g = cairo_pattern_create_radial(star.x, star.y, 10, star.x, star.y, 190);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.6, 0.8);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.6, 0);
    ellipsePath(cr, star.x, star.y, 220, 110);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    At title = at(w, h, 0, 232);
    ribbon(cr, title.x, title.y, 300, 64, hex(0xe8443a), "过关啦!", 40);
}

// Captions of the numbers the win panel writes: score at (0, -15), best at (0, -113).
void winStoryInfo(cairo_t* cr, double w, double h) {
    Rgb panel = hex(0xf2b45a);
    At score = at(w, h, 0, -15), best = at(w, h, 0, -113);
    numberWell(cr, score.x, score.y, 420, 66, "得分", panel);
    numberWell(cr, best.x, best.y, 360, 54, "最佳", panel);
    // A little crown marks the best score.
    double cx = best.x + 150, cy = best.y - 1;
    cairo_move_to(cr, cx - 14, cy + 9);
    cairo_line_to(cr, cx - 16, cy - 9);
    cairo_line_to(cr, cx - 7, cy - 2);
    cairo_line_to(cr, cx, cy - 12);
    cairo_line_to(cr, cx + 7, cy - 2);
    cairo_line_to(cr, cx + 16, cy - 9);
    cairo_line_to(cr, cx + 14, cy + 9);
    cairo_close_path(cr);
    fillStroke(cr, gold(), inkOutline(), 2.5);
}

// Three stars on an arc, `filled` of them lit, the middle one largest.
void starRating(cairo_t* cr, double w, double h, int filled) {
    const double xs[] = {-112, 0, 112}, ys[] = {16, -6, 16}, sizes[] = {96, 122, 96};
    for (int i = 0; i < 3; ++i) {
        double cx = w / 2 + xs[i], cy = h / 2 + ys[i];
        if (i < filled) {
            // A halo behind each lit star.
            cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, 5, cx, cy, sizes[i] * 0.62);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.55, 0.9);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.55, 0);
            circlePath(cr, cx, cy, sizes[i] * 0.62);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        }
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, (i - 1) * 0.16);
        iconStar(cr, 0, 0, sizes[i], i < filled, gold());
        cairo_restore(cr);
    }
}

void newRecord(cairo_t* cr, double w, double h) {
    double cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 4;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.22);
    // A scalloped seal.
    cairo_new_path(cr);
    const int bumps = 16;
    for (int i = 0; i <= bumps * 2; ++i) {
        double a = i * kPi / bumps;
        double rr = i % 2 ? r : r * 0.88;
        if (i == 0)
            cairo_move_to(cr, rr * std::cos(a), rr * std::sin(a));
        else
            cairo_line_to(cr, rr * std::cos(a), rr * std::sin(a));
    }
    cairo_close_path(cr);
    fillGradientStroke(cr, hex(0xff6a5a), hex(0xd8242e), -r, r, inkOutline(), 4);
    circlePath(cr, 0, 0, r * 0.7);
    setColor(cr, hex(0xffffff), 0.85);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    TextStyle st;
    st.size = r * 0.46;
    st.outlineWidth = 3.5;
    st.outline = hex(0x6a0a10);
    st.fill = hex(0xfff3a0);
    st.maxWidth = r * 1.3;
    text(cr, "新纪录", 0, -r * 0.08, st);
    TextStyle sub = st;
    sub.size = r * 0.22;
    sub.fill = hex(0xffffff);
    sub.outlineWidth = 2.5;
    text(cr, "NEW!", 0, r * 0.38, sub);
    cairo_restore(cr);
}

// --- loss panel --------------------------------------------------------------

// A bomb that fizzled: dizzy eyes and a drooping, smoking fuse.
void fizzledBomb(cairo_t* cr, double cx, double cy, double s) {
    Rgb ink = inkOutline();
    double r = s * 0.36;
    for (int i = 0; i < 3; ++i) {
        circlePath(cr, cx + r * (0.75 + 0.25 * i), cy - r * (1.25 + 0.35 * i), r * (0.14 + 0.05 * i));
        setColor(cr, hex(0xc8c4d4), 0.8 - 0.2 * i);
        cairo_fill(cr);
    }
    cairo_move_to(cr, cx + r * 0.45, cy - r * 0.8);
    cairo_curve_to(cr, cx + r * 0.8, cy - r * 1.3, cx + r * 1.1, cy - r * 1.0, cx + r * 1.0, cy - r * 0.7);
    setColor(cr, ink);
    cairo_set_line_width(cr, s * 0.07);
    cairo_stroke(cr);
    cairo_save(cr);
    cairo_translate(cr, cx + r * 0.45, cy - r * 0.78);
    cairo_rotate(cr, 0.75);
    roundRectPath(cr, -r * 0.28, -r * 0.2, r * 0.56, r * 0.36, r * 0.08);
    fillStroke(cr, hex(0x7a7f8c), ink, 3);
    cairo_restore(cr);
    circlePath(cr, cx, cy, r);
    fillGradientStroke(cr, hex(0x5a607a), hex(0x2e3244), cy - r, cy + r, ink, 4);
    ellipsePath(cr, cx - r * 0.38, cy - r * 0.4, r * 0.26, r * 0.16);
    setColor(cr, hex(0xffffff), 0.45);
    cairo_fill(cr);
    // Spiral eyes.
    for (int k = -1; k <= 1; k += 2) {
        double ex = cx + k * r * 0.36, ey = cy - r * 0.02;
        cairo_new_path(cr);
        for (int i = 0; i <= 40; ++i) {
            double t = i / 40.0, a = t * 4 * kPi, rr = r * 0.2 * t;
            double x = ex + rr * std::cos(a), y = ey + rr * std::sin(a);
            if (i == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        setColor(cr, hex(0xffffff));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    // Wobbly mouth.
    cairo_move_to(cr, cx - r * 0.3, cy + r * 0.5);
    cairo_curve_to(cr, cx - r * 0.15, cy + r * 0.38, cx - r * 0.05, cy + r * 0.62, cx + r * 0.1,
                   cy + r * 0.48);
    cairo_curve_to(cr, cx + r * 0.2, cy + r * 0.4, cx + r * 0.26, cy + r * 0.55, cx + r * 0.32, cy + r * 0.5);
    setColor(cr, hex(0xffffff));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Stars circling the head.
    for (int i = 0; i < 3; ++i) {
        double a = -kPi * 0.9 + i * kPi * 0.4;
        starPath(cr, cx + r * 1.15 * std::cos(a), cy - r * 0.2 + r * 0.5 * std::sin(a), s * 0.08, s * 0.035);
        fillStroke(cr, gold(), ink, 2);
    }
}

// Revive at (0, 20); price "300" written from (-30, -45); coin purchase at
// (0, -150); balance written from (-30, -200); exit and restart at (+-150, -230).
void lostBackground(cairo_t* cr, double w, double h) {
    Rgb base = hex(0x7a6ab8), inner = hex(0xe6e0f4);
    panelBody(cr, 0, 36, w, h - 36, base, inner);
    At title = at(w, h, 0, 232);
    ribbon(cr, title.x, title.y, 290, 62, hex(0x6a7a9a), "闯关失败", 38);
    // Between the title and the revive button's top (y 70).
    fizzledBomb(cr, w / 2 - 6, at(w, h, 0, 128).y, 118);
    // Price row under the revive button.
    At price = at(w, h, -30, -45);
    roundRectPath(cr, price.x - 66, price.y - 20, 170, 40, 20);
    setColor(cr, hex(0x4a3a7a), 0.22);
    cairo_fill(cr);
    iconCoin(cr, price.x - 40, price.y, 34);
    // Balance row between exit and restart, under the coin purchase button.
    At balance = at(w, h, -30, -200);
    roundRectPath(cr, balance.x - 60, balance.y - 18, 176, 36, 18);
    fillStroke(cr, hex(0x3a2e5e), hex(0x241a40), 3);
    iconCoin(cr, balance.x - 34, balance.y, 30);
}

void pill(cairo_t* cr, double w, double h, Rgb c, void (*icon)(cairo_t*, double, double, double),
          const std::string& label, double size) {
    slab(cr, 2, 2, w - 4, h - 4, (h - 4) / 2, c, 4);
    double iconX = h * 0.55;
    disc(cr, iconX, h / 2, h * 0.36, tint(c, 0.45), 3);
    icon(cr, iconX, h / 2, h * 0.5);
    buttonLabel(cr, label, iconX + (w - iconX) / 2 - 4, h / 2 - 2, size, w - iconX - h * 0.5);
}

void heartIcon(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy + s * 0.38);
    cairo_curve_to(cr, cx - s * 0.6, cy - s * 0.02, cx - s * 0.46, cy - s * 0.52, cx, cy - s * 0.2);
    cairo_curve_to(cr, cx + s * 0.46, cy - s * 0.52, cx + s * 0.6, cy - s * 0.02, cx, cy + s * 0.38);
    cairo_close_path(cr);
    fillGradientStroke(cr, hex(0xff7a8a), hex(0xe0203a), cy - s * 0.4, cy + s * 0.4, inkOutline(), 3);
    circlePath(cr, cx - s * 0.2, cy - s * 0.14, s * 0.07);
    setColor(cr, hex(0xffffff), 0.8);
    cairo_fill(cr);
}

void rowButton(cairo_t* cr, double w, double h, Rgb c, const char* label,
               void (*icon)(cairo_t*, double, double, double)) {
    slab(cr, 3, 3, w - 6, h - 6, 22, c, 4);
    icon(cr, w / 2, h * 0.35, h * 0.52);
    buttonLabel(cr, label, w / 2, h * 0.74, 22, w - 24);
}

// --- unlock pictures ---------------------------------------------------------

// A celebration card: rays, a window onto the scene, a headline and a banner.
void unlockCard(cairo_t* cr, double w, double h, const std::string& scene, const std::string& headline,
                const std::string& banner, Rgb frame, int badge) {
    Rgb ink = inkOutline();
    // An oval glow with rays that fade out before its edge.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_scale(cr, 1, h / w);
    cairo_pattern_t* g = cairo_pattern_create_radial(0, 0, 10, 0, 0, w / 2);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.96, 0.65, 0.95);
    cairo_pattern_add_color_stop_rgba(g, 0.55, 1, 0.85, 0.4, 0.5);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.8, 0.3, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    cairo_push_group(cr);
    rays(cr, 0, 0, w / 2, 20, 1);
    cairo_pop_group_to_source(cr);
    cairo_pattern_t* fade = cairo_pattern_create_radial(0, 0, 10, 0, 0, w / 2);
    cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0.55);
    cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0);
    cairo_mask(cr, fade);
    cairo_pattern_destroy(fade);
    cairo_restore(cr);
    double fx = w * 0.17, fy = h * 0.2, fw = w * 0.66, fh = h * 0.56;
    slab(cr, fx - 14, fy - 14, fw + 28, fh + 28, 30, frame, 5);
    sceneVista(cr, scene, fx, fy, fw, fh);
    if (badge == 1) {
        // Crossed swords: the battle version of the scene is open.
        disc(cr, fx + fw - 16, fy + fh - 14, 40, hex(0xd8442e), 4);
        for (int k = -1; k <= 1; k += 2) {
            cairo_save(cr);
            cairo_translate(cr, fx + fw - 16, fy + fh - 14);
            cairo_rotate(cr, k * kPi / 4);
            roundRectPath(cr, -4, -30, 8, 40, 3);
            fillGradientStroke(cr, hex(0xffffff), hex(0xb8c4d8), -30, 10, ink, 2.5);
            roundRectPath(cr, -12, 8, 24, 6, 2);
            fillStroke(cr, gold(), ink, 2);
            roundRectPath(cr, -3, 14, 6, 14, 2);
            fillStroke(cr, hex(0x8a4a24), ink, 2);
            cairo_restore(cr);
        }
    } else if (badge == 2) {
        // A trophy: every battle level of the scene is beaten.
        double tx = fx + fw - 16, ty = fy + fh - 14;
        disc(cr, tx, ty, 42, hex(0x5a4aa8), 4);
        cairo_move_to(cr, tx - 20, ty - 24);
        cairo_line_to(cr, tx + 20, ty - 24);
        cairo_curve_to(cr, tx + 20, ty + 2, tx + 10, ty + 8, tx, ty + 8);
        cairo_curve_to(cr, tx - 10, ty + 8, tx - 20, ty + 2, tx - 20, ty - 24);
        cairo_close_path(cr);
        fillGradientStroke(cr, hex(0xffe36a), hex(0xe8a020), ty - 24, ty + 8, ink, 3);
        for (int k = -1; k <= 1; k += 2) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, tx + k * 20, ty - 14, 8, k < 0 ? kPi * 0.5 : -kPi * 0.5,
                      k < 0 ? kPi * 1.5 : kPi * 0.5);
            setColor(cr, ink);
            cairo_set_line_width(cr, 6);
            cairo_stroke_preserve(cr);
            setColor(cr, gold());
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        }
        roundRectPath(cr, tx - 5, ty + 8, 10, 10, 2);
        fillStroke(cr, hex(0xe8a020), ink, 2.5);
        roundRectPath(cr, tx - 16, ty + 17, 32, 9, 3);
        fillStroke(cr, hex(0x8a4a24), ink, 2.5);
    } else {
        // A new scene: its emblem in a medallion.
        disc(cr, fx + fw - 16, fy + fh - 14, 40, palette(scene).base, 4);
        sceneEmblem(cr, scene, fx + fw - 16, fy + fh - 16, 52);
    }
    TextStyle head;
    head.size = 50;
    head.outlineWidth = 6;
    head.fill = hex(0xfff27a);
    head.outline = hex(0x5a1a06);
    head.maxWidth = w - 30;
    text(cr, headline, w / 2, h * 0.1, head);
    ribbon(cr, w / 2, h * 0.86, w * 0.5, 56, frame, banner, 34);
}

}  // namespace

void drawResult(AssetSink& sink) {
    addFrame(sink, kAtlasLocaleResult, "gameover_win_bg.png", kWinW, kWinH, winBackground);
    addFrame(sink, kAtlasLocaleResult, "gameover_win_story_info.png", kWinW, kWinH, winStoryInfo);
    for (int stars = 1; stars <= 3; ++stars)
        addFrame(sink, kAtlasLocaleResult, "gameover_star" + std::to_string(stars) + ".png", 360, 140,
                 [stars](cairo_t* cr, double w, double h) { starRating(cr, w, h, stars); });
    addFrame(sink, kAtlasLocaleResult, "new_record.png", 132, 132, newRecord);

    addFrame(sink, kAtlasLocaleResult, "story_lost_bg.png", kLostW, kLostH, lostBackground);
    addButton(sink, kAtlasLocaleResult, "revive_normal.png", "revive_press.png", "", 290, 100,
              [](cairo_t* cr, double w, double h) { pill(cr, w, h, hex(0x3fb04a), heartIcon, "复活", 44); });
    // 66 x 170: it stands between the price row and the balance row, and clear
    // of the exit and restart buttons beside the balance.
    addButton(sink, kAtlasLocaleResult, "shop_charge_btn_normal.png", "shop_charge_btn_press.png", "", 170,
              66,
              [](cairo_t* cr, double w, double h) { pill(cr, w, h, hex(0xf29a2e), iconCoin, "买金币", 26); });

    struct Row {
        const char* name;
        const char* label;
        unsigned colour;
        void (*icon)(cairo_t*, double, double, double);
    };
    const Row rows[] = {{"exit", "退出", 0xe8503a, iconDoor},
                        {"restart", "重玩", 0xf0a020, iconReplay},
                        {"next", "下一关", 0x3fb04a, iconNext}};
    for (const Row& r : rows)
        addButton(
            sink, kAtlasLocaleShared, std::string(r.name) + "_normal.png", std::string(r.name) + "_press.png",
            "", kRowButtonW, kRowButtonH,
            [&r](cairo_t* cr, double w, double h) { rowButton(cr, w, h, hex(r.colour), r.label, r.icon); });

    // What a first clear can unlock: the next scene, a scene's battle stage,
    // and, for a battle scene's level 8 (whose name the win screen builds the
    // same way), the scene's challenge beaten.
    for (const char* scene : {"md", "bc"}) {
        std::string sc = scene;
        addFrame(sink, kAtlasLocaleResult, "unlock_" + sc + ".png", 560, 380,
                 [sc](cairo_t* cr, double w, double h) {
                     unlockCard(cr, w, h, sc, "新场景解锁!", palette(sc).name, palette(sc).base, 0);
                 });
    }
    for (const char* scene : kScenes) {
        std::string sc = scene;
        Rgb battle = mix(palette(sc).base, hex(0xd8442e), 0.55);
        addFrame(sink, kAtlasLocaleResult, "unlock_" + sc + "_challenge.png", 560, 380,
                 [sc, battle](cairo_t* cr, double w, double h) {
                     unlockCard(cr, w, h, sc, "对战模式解锁!", std::string(palette(sc).name) + "对战", battle,
                                1);
                 });
        addFrame(sink, kAtlasLocaleResult, "unlock_" + sc + "_battle_challenge.png", 560, 380,
                 [sc](cairo_t* cr, double w, double h) {
                     unlockCard(cr, w, h, sc, "对战通关!", std::string(palette(sc).name) + "对战",
                                hex(0x7a5ad0), 2);
                 });
    }
}

}  // namespace assetgen::ui

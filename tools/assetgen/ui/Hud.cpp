// The heads-up display: portraits, health and boss bars, the info strip, the
// scene signs, the side buttons, the direction pad and the bomb button.
#include <cmath>

#include "../AssetSink.h"
#include "UiParts.h"

namespace assetgen::ui {

namespace {
constexpr double kPi = 3.14159265358979323846;

const unsigned kRoleColours[4] = {0xc0304a, 0x4fa83a, 0x3a86e0, 0xe8862a};

void heart(cairo_t* cr, double cx, double cy, double s) {
    cairo_move_to(cr, cx, cy + s * 0.42);
    cairo_curve_to(cr, cx - s * 0.6, cy, cx - s * 0.5, cy - s * 0.5, cx, cy - s * 0.22);
    cairo_curve_to(cr, cx + s * 0.5, cy - s * 0.5, cx + s * 0.6, cy, cx, cy + s * 0.42);
    cairo_close_path(cr);
    fillGradientStroke(cr, hex(0xff6a7a), hex(0xd8203a), cy - s * 0.4, cy + s * 0.4, inkOutline(), 3);
    circlePath(cr, cx - s * 0.2, cy - s * 0.15, s * 0.08);
    setColor(cr, hex(0xffffff), 0.7);
    cairo_fill(cr);
}

// Vertical health bar. The game top-aligns the fill with the background and
// shows the fill's lower rows in proportion to the health, so the fill's
// trough spans its whole picture and the heart hangs below it as a bulb.
constexpr int kHpW = 44, kHpFillH = 180, kHpBgH = 220;

void hpTroughPath(cairo_t* cr) {
    roundRectPath(cr, 10, 3, kHpW - 20, kHpFillH - 6, 10);
}

// The heads-up info strip hangs from the top of the screen and holds every
// label laid out on it. From its left edge: the shoes at 40 px, the power at
// 110, the bombs at 190, the six-digit coins from 270 (96 px of 16-px digits),
// the scene sign centred 70 px after the coins (about 388 to 484), the level
// 5 px after the sign (up to two 19-px digits, to about 575) and the monster
// count 50 px after the level (up to "12/12", 93 px, to about 720). The game
// shrinks the strip on screens too narrow for it.
constexpr int kInfoW = 740, kInfoH = 48;
// Where the level and monster plate starts: just after the scene sign.
constexpr double kInfoPlateX = 492;
// The strip overlaps the top-left corner on narrow screens, so the portrait
// keeps a clear band above its disc.
constexpr int kPortraitW = 120, kPortraitTop = 46;

void bossBarPath(cairo_t* cr, double w, double h) {
    roundRectPath(cr, 10, 9, w - 20, h - 18, (h - 18) / 2);
}

void iconButtonDisc(cairo_t* cr, double w, double h, Rgb c) {
    disc(cr, w / 2, h / 2, std::min(w, h) / 2 - 2, c, 4);
}

void padArrow(cairo_t* cr, double w, double h, double angle) {
    // Drawn pointing up, then turned; w x h is the turned frame.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, angle);
    double aw = std::max(w, h), ah = std::min(w, h);
    cairo_move_to(cr, 0, -ah / 2 + 3);
    cairo_line_to(cr, aw / 2 - 4, ah / 2 - 4);
    cairo_curve_to(cr, aw * 0.2, ah * 0.2, -aw * 0.2, ah * 0.2, -aw / 2 + 4, ah / 2 - 4);
    cairo_close_path(cr);
    fillGradientStroke(cr, hex(0xfff27a), hex(0xffb020), -ah / 2, ah / 2, inkOutline(), 3.5);
    cairo_restore(cr);
}

}  // namespace

void drawHud(AssetSink& sink) {
    for (int i = 0; i < 4; ++i) {
        std::string role = kRoles[i];
        Rgb c = hex(kRoleColours[i]);
        addFrame(sink, kAtlasIngame, role + "_icon_big.png", kPortraitW, kPortraitTop + kPortraitW,
                 [role, c](cairo_t* cr, double w, double) {
                     double cx = w / 2, cy = kPortraitTop + w / 2;
                     disc(cr, cx, cy, w / 2 - 3, c, 5);
                     cairo_save(cr);
                     circlePath(cr, cx, cy, w / 2 - 8);
                     cairo_clip(cr);
                     circlePath(cr, cx, cy, w / 2 - 8);
                     setColor(cr, tint(c, 0.55));
                     cairo_fill(cr);
                     rolePortrait(cr, role, cx, cy + 6, w * 0.86);
                     cairo_restore(cr);
                     circlePath(cr, cx, cy, w / 2 - 6);
                     setColor(cr, tint(c, -0.6));
                     cairo_set_line_width(cr, 4);
                     cairo_stroke(cr);
                 });
    }
    addFrame(sink, kAtlasIngame, "hp_value_bg.png", kHpW, kHpBgH, [](cairo_t* cr, double w, double) {
        roundRectPath(cr, 4, 0, w - 8, kHpFillH + 14, 16);
        fillStroke(cr, hex(0x2e2436), hex(0x140e1a), 4);
        hpTroughPath(cr);
        setColor(cr, hex(0x120c16));
        cairo_fill(cr);
        // Notches every tenth of the bar.
        for (int i = 1; i < 10; ++i) {
            double y = 3 + (kHpFillH - 6) * i / 10.0;
            cairo_rectangle(cr, 4, y - 1, 5, 2);
            cairo_rectangle(cr, w - 9, y - 1, 5, 2);
        }
        setColor(cr, hex(0xffffff), 0.3);
        cairo_fill(cr);
        heart(cr, w / 2, kHpFillH + 16, 40);
    });
    addFrame(sink, kAtlasIngame, "hp_value.png", kHpW, kHpFillH, [](cairo_t* cr, double, double) {
        hpTroughPath(cr);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(10, 0, kHpW - 10, 0);
        cairo_pattern_add_color_stop_rgb(p, 0, 0.95, 0.25, 0.3);
        cairo_pattern_add_color_stop_rgb(p, 0.4, 1.0, 0.5, 0.5);
        cairo_pattern_add_color_stop_rgb(p, 1, 0.75, 0.1, 0.18);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_rectangle(cr, 14, 0, 4, kHpFillH);
        setColor(cr, hex(0xffffff), 0.35);
        cairo_fill(cr);
        for (int i = 1; i < 10; ++i) cairo_rectangle(cr, 10, 3 + (kHpFillH - 6) * i / 10.0 - 1, kHpW - 20, 2);
        setColor(cr, hex(0x7a0a18), 0.45);
        cairo_fill(cr);
        cairo_restore(cr);
    });
    addFrame(sink, kAtlasIngame, "role_info_bg.png", kInfoW, kInfoH, [](cairo_t* cr, double w, double h) {
        // Flat top (off the screen's edge), rounded bottom.
        cairo_move_to(cr, 2, -10);
        cairo_line_to(cr, w - 2, -10);
        cairo_line_to(cr, w - 2, h - 20);
        cairo_arc(cr, w - 20, h - 20, 18, 0, kPi / 2);
        cairo_arc(cr, 20, h - 20, 18, kPi / 2, kPi);
        cairo_close_path(cr);
        fillGradientStroke(cr, hex(0x4a3a5e), hex(0x2a1f38), 0, h, hex(0x120a1a), 3.5);
        cairo_rectangle(cr, 8, h - 12, w - 16, 3);
        setColor(cr, hex(0xffffff), 0.12);
        cairo_fill(cr);
        iconShoe(cr, 17, 20, 28);
        iconFlame(cr, 85, 20, 28);
        iconBomb(cr, 165, 21, 30);
        iconCoin(cr, 252, 20, 26);
        for (double x : {60.0, 136.0, 216.0, 376.0}) {
            cairo_rectangle(cr, x, 8, 2, h - 20);
            setColor(cr, hex(0xffffff), 0.15);
            cairo_fill(cr);
        }
        // A darker plate under the level number and the monster count.
        roundRectPath(cr, kInfoPlateX, 7, w - kInfoPlateX - 10, h - 19, 9);
        setColor(cr, hex(0x000000), 0.22);
        cairo_fill(cr);
    });
    for (const char* scene : kScenes) {
        const ScenePalette& p = palette(scene);
        std::string sc = scene;
        addFrame(sink, kAtlasLocaleGame, sc + "_main_sign.png", 96, 44,
                 [&p, sc](cairo_t* cr, double w, double h) {
                     roundRectPath(cr, 2, 2, w - 4, h - 4, 12);
                     fillGradientStroke(cr, tint(p.base, 0.2), tint(p.base, -0.15), 0, h, p.dark, 3.5);
                     sceneEmblem(cr, sc, 20, h / 2, 28);
                     TextStyle st;
                     st.size = 24;
                     st.outlineWidth = 3;
                     st.outline = p.dark;
                     st.maxWidth = w - 44;
                     text(cr, p.name, 60, h / 2, st);
                 });
        addFrame(sink, kAtlasIngame, sc + "_boss_icon.png", 84, 84, [sc](cairo_t* cr, double w, double h) {
            disc(cr, w / 2, h / 2 + 4, w / 2 - 6, hex(0x6a2a3a), 4);
            bossPortrait(cr, sc, w / 2, h / 2 + 2, w * 0.8);
        });
    }
    addFrame(sink, kAtlasIngame, "boss_hp_bg.png", 440, 44, [](cairo_t* cr, double w, double h) {
        roundRectPath(cr, 2, 2, w - 4, h - 4, (h - 4) / 2);
        fillGradientStroke(cr, hex(0x4a3040), hex(0x2a1822), 0, h, hex(0x120810), 4);
        bossBarPath(cr, w, h);
        setColor(cr, hex(0x140a10));
        cairo_fill(cr);
    });
    addFrame(sink, kAtlasIngame, "boss_hp.png", 440, 44, [](cairo_t* cr, double w, double h) {
        bossBarPath(cr, w, h);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        fillGradientStroke(cr, hex(0xc070ff), hex(0x7a20c8), 9, h - 9, hex(0), 0);
        cairo_rectangle(cr, 0, 11, w, 6);
        setColor(cr, hex(0xffffff), 0.35);
        cairo_fill(cr);
        cairo_restore(cr);
    });

    addButton(sink, kAtlasButton, "setting_normal.png", "setting_press.png", "", 78, 80,
              [](cairo_t* cr, double w, double h) {
                  iconButtonDisc(cr, w, h, hex(0x5a6a8a));
                  iconGear(cr, w / 2, h / 2, w * 0.6);
              });
    addButton(sink, kAtlasButton, "hp_icon_normal.png", "hp_icon_press.png", "hp_icon_disable.png", 78, 80,
              [](cairo_t* cr, double w, double h) {
                  iconButtonDisc(cr, w, h, hex(0xf2e6f0));
                  iconBottle(cr, w / 2, h / 2, w * 0.66);
              });
    addButton(sink, kAtlasOther, "timer_bomb_normal.png", "timer_bomb_press.png", "timer_bomb_disable.png",
              78, 80, [](cairo_t* cr, double w, double h) {
                  iconButtonDisc(cr, w, h, hex(0xfff0d8));
                  iconTimerBomb(cr, w / 2 + 2, h / 2, w * 0.7);
              });

    // Direction pad: a ring with grooves; the knob travels 80 px from the centre.
    addFrame(sink, kAtlasIngame, "Direction.png", 250, 250, [](cairo_t* cr, double w, double h) {
        double cx = w / 2, cy = h / 2, r = w / 2 - 3;
        circlePath(cr, cx, cy, r);
        cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy - r * 0.3, r * 0.1, cx, cy, r);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.35, 0.42, 0.6, 0.65);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.12, 0.14, 0.24, 0.75);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        setColor(cr, hex(0x0c0e18), 0.9);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        circlePath(cr, cx, cy, r - 8);
        setColor(cr, hex(0xffffff), 0.25);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        // Cross grooves hint at the four directions.
        for (int i = 0; i < 4; ++i) {
            cairo_save(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, i * kPi / 2);
            roundRectPath(cr, -20, -r + 46, 40, r - 60, 14);
            setColor(cr, hex(0x000000), 0.18);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        circlePath(cr, cx, cy, 40);
        setColor(cr, hex(0x000000), 0.2);
        cairo_fill(cr);
    });
    addFrame(sink, kAtlasIngame, "Direction_Inner.png", 104, 104, [](cairo_t* cr, double w, double h) {
        disc(cr, w / 2, h / 2, w / 2 - 3, hex(0xe8ecf6), 5);
        circlePath(cr, w / 2, h / 2 + 2, w * 0.26);
        setColor(cr, hex(0xb8c0d4));
        cairo_fill(cr);
        for (int i = -1; i <= 1; ++i) {
            roundRectPath(cr, w / 2 - 14, h / 2 - 3 + i * 10, 28, 5, 2.5);
            setColor(cr, hex(0x8a94ac));
            cairo_fill(cr);
        }
    });
    addFrame(sink, kAtlasIngame, "up.png", 64, 44,
             [](cairo_t* cr, double w, double h) { padArrow(cr, w, h, 0); });
    addFrame(sink, kAtlasIngame, "down.png", 64, 44,
             [](cairo_t* cr, double w, double h) { padArrow(cr, w, h, kPi); });
    addFrame(sink, kAtlasIngame, "left.png", 44, 64,
             [](cairo_t* cr, double w, double h) { padArrow(cr, w, h, -kPi / 2); });
    addFrame(sink, kAtlasIngame, "right.png", 44, 64,
             [](cairo_t* cr, double w, double h) { padArrow(cr, w, h, kPi / 2); });

    addButton(sink, kAtlasIngame, "bomb_up.png", "bomb_down.png", "", 180, 184,
              [](cairo_t* cr, double w, double h) {
                  double cx = w / 2, cy = h / 2, r = w / 2 - 4;
                  circlePath(cr, cx, cy, r);
                  setColor(cr, hex(0x000000), 0.25);
                  cairo_fill(cr);
                  disc(cr, cx, cy, r - 8, hex(0xf05a2e), 5);
                  circlePath(cr, cx, cy, r - 22);
                  setColor(cr, hex(0xffffff), 0.3);
                  cairo_set_line_width(cr, 3);
                  cairo_stroke(cr);
                  iconBomb(cr, cx + 2, cy - 2, r * 1.25);
              });
}

}  // namespace assetgen::ui

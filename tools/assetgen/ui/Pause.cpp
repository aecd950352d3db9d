// The pause (and settings) dialog: its panel, the hint under it and its buttons.
#include "../AssetSink.h"
#include "UiParts.h"

namespace assetgen::ui {

namespace {

// A sleepy bomb fills the panel's empty top-right slot.
void sleepyBomb(cairo_t* cr, double cx, double cy, double s) {
    iconBomb(cr, cx, cy, s);
    // Centre and radius for the face, all scaled from s: at s = 110 the radius is 37.4 and the
    // eyes sit 9.9 px below cy.
    double bx = cx - s * 0.05, by = cy + s * 0.09, r = s * 0.34;
    for (int k = -1; k <= 1; k += 2) {
        cairo_new_sub_path(cr);
        // With y pointing down, the sweep from 0.2 to 3.0 radians passes through the lowest point
        // and gives a drooping closed lid. The new sub-path above stops cairo from joining the arc
        // to an earlier point.
        cairo_arc(cr, bx + k * r * 0.4, by, r * 0.16, 0.2, 3.0);
        setColor(cr, hex(0xffffff));
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    }
    TextStyle z;
    z.size = s * 0.2;
    z.outlineWidth = 3;
    z.fill = hex(0xd8e8ff);
    text(cr, "Z", cx + s * 0.42, cy - s * 0.28, z);
    // The second letter reuses the style but is smaller, higher and further right, so the pair
    // seems to drift away.
    z.size = s * 0.14;
    text(cr, "z", cx + s * 0.56, cy - s * 0.46, z);
}

void panel(cairo_t* cr, double w, double h, const char* title) {
    Rgb body = hex(0x5a7ad8);
    // Title tab first so the panel's top edge overlaps it.
    roundRectPath(cr, w / 2 - 110, 2, 220, 70, 22);
    fillGradientStroke(cr, hex(0xffc94a), hex(0xf08a1c), 2, 72, inkOutline(), 5);
    roundRectPath(cr, 4, 40, w - 8, h - 44, 34);
    fillGradientStroke(cr, tint(body, 0.25), tint(body, -0.1), 40, h, tint(body, -0.75), 6);
    roundRectPath(cr, 18, 56, w - 36, h - 74, 24);
    setColor(cr, hex(0x1a2a6a), 0.25);
    cairo_fill(cr);
    // The tab is painted again over the panel, through a clip ending at y = 52. The panel starts
    // at y = 40, so the tab covers its rim by 12 px, and the tab's own lower outline at y = 72 is
    // cut off.
    roundRectPath(cr, w / 2 - 110, 2, 220, 50, 22);
    cairo_save(cr);
    cairo_clip(cr);
    roundRectPath(cr, w / 2 - 110, 2, 220, 70, 22);
    fillGradientStroke(cr, hex(0xffd86a), hex(0xf6a030), 2, 72, inkOutline(), 5);
    cairo_restore(cr);
    buttonLabel(cr, title, w / 2, 30, 38, 190);
}

// The off state swaps the given colour for grey and lays a slash over the icon, using the icon's
// centre and size so the two line up. The label stays the same in both states.
void dialogButton(cairo_t* cr, double w, double h, Rgb c, const char* label,
                  void (*icon)(cairo_t*, double, double, double), bool off) {
    slab(cr, 3, 3, w - 6, h - 6, 22, off ? hex(0x8a8498) : c, 4);
    icon(cr, w / 2, h * 0.38, h * 0.5);
    if (off) iconSlash(cr, w / 2, h * 0.38, h * 0.5);
    buttonLabel(cr, label, w / 2, h * 0.78, 26, w - 24);
}

void iconReplayDark(cairo_t* cr, double cx, double cy, double s) {
    iconReplay(cr, cx, cy, s);
}
// Drawn at 90% of the size dialogButton asks for: on a 118 px high button, 53.1 instead of 59.
void iconPlayDark(cairo_t* cr, double cx, double cy, double s) {
    iconPlay(cr, cx, cy, s * 0.9);
}

}  // namespace

void drawPause(AssetSink& sink) {
    // Buttons stand at (100|280, 250) and (100|280|460, 100) from the panel's bottom left.
    addFrame(sink, kAtlasLocaleGame, "pause_bg.png", 560, 380, [](cairo_t* cr, double w, double h) {
        panel(cr, w, h, "暂停");
        // Picture y runs down, so 250 above the bottom is h - 250 = 130. That is the third place
        // of the upper button row, which has no button.
        sleepyBomb(cr, 460, h - 250, 110);
    });
    addFrame(sink, kAtlasLocaleGame, "setting_bg.png", 560, 380, [](cairo_t* cr, double w, double h) {
        // Same size and layout as the pause panel, so the same button positions fit; only the
        // title and the corner picture differ.
        panel(cr, w, h, "设置");
        iconGear(cr, 460, h - 250, 90);
    });
    addFrame(sink, kAtlasMedium, "continue_string.png", 420, 44, [](cairo_t* cr, double w, double h) {
        TextStyle st;
        st.size = 30;
        st.outlineWidth = 4;
        st.maxWidth = w - 10;
        text(cr, "轻触空白处继续游戏", w / 2, h / 2, st);
    });
    struct Toggle {
        const char* name;
        const char* label;
        void (*icon)(cairo_t*, double, double, double);
    };
    const Toggle toggles[2] = {{"sound", "音效", iconSpeaker}, {"music", "音乐", iconNote}};
    for (const Toggle& t : toggles) {
        // Each toggle yields an on and an off button, each with a normal and a press name, such as
        // sound_off_normal.png and sound_off_press.png.
        for (int off = 0; off < 2; ++off) {
            std::string base = std::string(t.name) + (off ? "_off" : "_on");
            // The painter refers to an entry of the local toggles array, so it must not be run
            // after drawPause returns; off is captured by value because it changes with each pass.
            addButton(sink, kAtlasLocaleGame, base + "_normal.png", base + "_press.png", "", 150, 118,
                      [&t, off](cairo_t* cr, double w, double h) {
                          dialogButton(cr, w, h, hex(0x3fb04a), t.label, t.icon, off != 0);
                      });
        }
    }
    // The remaining buttons have no off state and share the toggles' 150 x 118 size, so they fit
    // the same grid.
    addButton(sink, kAtlasLocaleGame, "replay_normal.png", "replay_press.png", "", 150, 118,
              [](cairo_t* cr, double w, double h) {
                  dialogButton(cr, w, h, hex(0xf0a020), "重玩", iconReplayDark, false);
              });
    addButton(sink, kAtlasLocaleGame, "resume_normal.png", "resume_press.png", "", 150, 118,
              [](cairo_t* cr, double w, double h) {
                  dialogButton(cr, w, h, hex(0x3fb04a), "继续", iconPlayDark, false);
              });
    addButton(sink, kAtlasLocaleGame, "white_exit_normal.png", "white_exit_press.png", "", 150, 118,
              [](cairo_t* cr, double w, double h) {
                  dialogButton(cr, w, h, hex(0xe8503a), "退出", iconDoor, false);
              });
}

}  // namespace assetgen::ui

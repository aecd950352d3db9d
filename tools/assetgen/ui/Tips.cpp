// The tip shown before a level starts: one board ("default.png") that every
// such level loads, and over it, in the level's own atlas, a card with the
// level's number, name and tip sentence. Which levels show a tip is the game
// scene's rule, applied to the level list as the game reads it.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../AssetSink.h"
#include "../ScreenFrames.h"
#include "UiParts.h"
#include "tools/levelcheck/Loaders.h"

namespace assetgen::ui {

namespace {
constexpr double kPi = 3.14159265358979323846;

constexpr int kBoardW = 720, kBoardH = 460;
constexpr int kCardW = 640, kCardH = 340;

// Said when the tips file has nothing for a level that shows one.
const char* const kFallbackTip = "消灭所有怪物，出口打开后走进去就能过关！";

void bulb(cairo_t* cr, double cx, double cy, double s) {
    Rgb ink = inkOutline();
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy - s * 0.1, 2, cx, cy - s * 0.1, s * 0.7);
    cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.95, 0.5, 0.7);
    cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.95, 0.5, 0);
    circlePath(cr, cx, cy - s * 0.1, s * 0.7);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_move_to(cr, cx - s * 0.16, cy + s * 0.2);
    cairo_curve_to(cr, cx - s * 0.2, cy + s * 0.02, cx - s * 0.38, cy - s * 0.04, cx - s * 0.38,
                   cy - s * 0.22);
    cairo_arc(cr, cx, cy - s * 0.22, s * 0.38, kPi, 2 * kPi);
    cairo_curve_to(cr, cx + s * 0.38, cy - s * 0.04, cx + s * 0.2, cy + s * 0.02, cx + s * 0.16,
                   cy + s * 0.2);
    cairo_close_path(cr);
    fillGradientStroke(cr, hex(0xfff6a0), hex(0xffc928), cy - s * 0.6, cy + s * 0.2, ink, 3);
    for (int i = 0; i < 3; ++i) {
        roundRectPath(cr, cx - s * 0.17, cy + s * (0.2 + i * 0.09), s * 0.34, s * 0.09, s * 0.03);
        fillStroke(cr, i % 2 ? hex(0x8a93a8) : hex(0xb8c0d0), ink, 2);
    }
    cairo_move_to(cr, cx - s * 0.12, cy - s * 0.34);
    cairo_curve_to(cr, cx - s * 0.2, cy - s * 0.3, cx - s * 0.24, cy - s * 0.2, cx - s * 0.22, cy - s * 0.1);
    setColor(cr, hex(0xffffff), 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

// A wooden frame around parchment, with a "tip" tab at the top left.
void board(cairo_t* cr, double w, double h) {
    Rgb wood = hex(0xb8793a), ink = inkOutline();
    slab(cr, 4, 30, w - 8, h - 34, 36, wood, 6);
    // Wood grain across the frame.
    cairo_save(cr);
    roundRectPath(cr, 10, 36, w - 20, h - 46, 32);
    cairo_clip(cr);
    Rng rng(23);
    for (int i = 0; i < 14; ++i) {
        double y = 44 + i * (h - 60) / 14.0 + rng.range(-4, 4);
        cairo_move_to(cr, 0, y);
        cairo_curve_to(cr, w * 0.3, y + rng.range(-6, 6), w * 0.7, y + rng.range(-6, 6), w, y);
    }
    setColor(cr, tint(wood, -0.35), 0.35);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_restore(cr);
    // Parchment.
    double px = 36, py = 62, pw = w - 72, ph = h - 100;
    roundRectPath(cr, px, py, pw, ph, 20);
    fillGradientStroke(cr, hex(0xfffaea), hex(0xf4e2b8), py, py + ph, tint(wood, -0.6), 4);
    roundRectPath(cr, px + 8, py + 8, pw - 16, ph - 16, 14);
    setColor(cr, hex(0xd8b87a), 0.6);
    cairo_set_line_width(cr, 2);
    double dash[] = {8, 6};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // Nails at the corners.
    for (double nx : {20.0, w - 20}) {
        for (double ny : {46.0, h - 18}) {
            circlePath(cr, nx, ny, 6);
            fillStroke(cr, hex(0xd8dce8), ink, 2);
        }
    }
    // The tab.
    roundRectPath(cr, 40, 4, 200, 58, 20);
    fillGradientStroke(cr, hex(0x6ad04a), hex(0x3a9a2a), 4, 62, ink, 4.5);
    bulb(cr, 76, 34, 50);
    buttonLabel(cr, "小提示", 160, 32, 32, 120);
}

void card(cairo_t* cr, double w, double h, const LevelInfo& info, const std::string& name,
          const std::string& tip) {
    const ScenePalette& p = palette(info.scene2);
    Rgb ink = hex(0x4a2e16);
    // Heading: the level's number and name, right of the board's tab.
    std::string heading = "第" + std::to_string(info.level) + "关";
    if (!name.empty()) heading += "  " + name;
    TextStyle head;
    head.size = 34;
    head.outlineWidth = 4;
    head.fill = hex(0xffffff);
    head.outline = p.dark;
    head.maxWidth = w - 300;
    double hw, hh;
    measureText(cr, heading, head, &hw, &hh);
    double hx = w - 40 - hw / 2;
    roundRectPath(cr, hx - hw / 2 - 20, 8, hw + 40, 50, 25);
    fillGradientStroke(cr, tint(p.base, 0.15), tint(p.base, -0.15), 8, 58, p.dark, 3.5);
    text(cr, heading, hx, 33, head);
    // The scene's emblem and a bomb beside the text.
    disc(cr, 92, h * 0.6, 62, tint(p.light, 0.2), 4);
    sceneEmblem(cr, info.scene2, 80, h * 0.56, 72);
    iconBomb(cr, 114, h * 0.7, 58);
    // The tip itself, wrapped to the parchment.
    TextStyle body;
    body.size = 36;
    body.outlineWidth = 0;
    body.bold = true;
    body.fill = ink;
    body.wrap = true;
    body.maxWidth = w - 210;
    body.align = -1;
    body.spacing = 8;
    double bw, bh;
    measureText(cr, tip, body, &bw, &bh);
    // Long tips shrink until they fit the parchment's height.
    while (bh > h - 110 && body.size > 20) {
        body.size -= 2;
        measureText(cr, tip, body, &bw, &bh);
    }
    text(cr, tip, 180 + body.maxWidth / 2, 82 + (h - 82) / 2, body);
}

}  // namespace

void drawTips(AssetSink& sink) {
    const std::string root = sink.sourceDir();
    levelcheck::LevelList levels;
    levelcheck::TipTable tips;
    levelcheck::Problems problems;
    std::string text;
    if (!levelcheck::readFile(root + "/res/map.txt", &text) ||
        !levelcheck::parseLevelList(text, "res/map.txt", &levels, &problems))
        std::fprintf(stderr, "assetgen: warning: res/map.txt cannot be read; no tip pictures drawn\n");
    text.clear();
    if (!levelcheck::readFile(root + "/res/tips.txt", &text) ||
        !levelcheck::parseTips(text, "res/tips.txt", &tips, &problems))
        std::fprintf(stderr,
                     "assetgen: warning: res/tips.txt cannot be read; every tip says the general rule\n");
    for (const levelcheck::Problem& p : problems)
        std::fprintf(stderr, "assetgen: warning: %s: %s\n", p.file.c_str(), p.reason.c_str());

    bool anyTip = false;
    std::map<std::string, bool> done;
    for (const std::vector<std::string>& row : levels.rows) {
        LevelInfo info;
        if (row.empty() || !levelInfo(row[0], &info) || !info.showTip || done[info.map]) continue;
        done[info.map] = true;
        anyTip = true;
        auto found = tips.find(std::stoi(info.map));
        std::string tip = found != tips.end() && !found->second.empty() ? found->second : kFallbackTip;
        if (found == tips.end() || found->second.empty())
            std::fprintf(stderr,
                         "assetgen: warning: res/tips.txt has no tip for map %s; it shows the general rule\n",
                         info.map.c_str());
        // A carriage return left by a Windows editor would print as a box.
        while (!tip.empty() && (tip.back() == '\r' || tip.back() == ' ')) tip.pop_back();
        std::string name = row.size() > 1 ? row[1] : "";
        addFrame(sink, tipAtlas(info.map), info.map + ".png", kCardW, kCardH,
                 [&info, &name, &tip](cairo_t* cr, double w, double h) { card(cr, w, h, info, name, tip); });
    }
    if (anyTip) addFrame(sink, kAtlasDefault, "default.png", kBoardW, kBoardH, board);
}

}  // namespace assetgen::ui

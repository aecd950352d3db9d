// The role sheets: entrance, breathing and the walking sheet with its extra
// rows (falling down, getting up, dying), cut by the player in cells of half
// the entrance sheet's width. The cell is as wide as twice the role's
// collision box, so the box and the marker over the head sit on the cell's
// centre line, and as high as the figure plus its foot offset.

#include "tools/assetgen/ScreenFrames.h"
#include "tools/assetgen/art/ArtParts.h"
#include "tools/assetgen/art/RoleFigure.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <fstream>
#include <sstream>

namespace assetgen::art {
namespace {

constexpr int kMaxRoleBox = 200;  // beyond this a cell could not fit its atlas page
constexpr int kMaxFoot = 60;

int roleNumber(const rapidjson::Value& role, const std::string& name, const char* key, int lo, int hi,
               const std::string& path) {
    auto it = role.FindMember(key);
    if (it == role.MemberEnd()) fail(path + ": role \"" + name + "\" has no \"" + key + "\"");
    if (!it->value.IsInt()) fail(path + ": role \"" + name + "\": \"" + key + "\" must be an integer");
    int v = it->value.GetInt();
    if (v < lo || v > hi)
        fail(path + ": role \"" + name + "\": \"" + key + "\" is " + std::to_string(v) + ", outside " +
             std::to_string(lo) + ".." + std::to_string(hi));
    return v;
}

// ---- one frame of a role -------------------------------------------------

struct Shot {
    Pose pose;
    bool mirror = false;  // left-facing rows are the right-facing ones mirrored
    double jump = 0;      // pixels above the ground
    double squash = 0;    // >0 flattened, <0 stretched
    double lie = 0;       // 0 standing .. 1 lying on the back
    double tilt = 0;      // extra lean in radians
    double flash = 0;     // white hit flash 0..1
    double alpha = 1;
    double stars = -1;    // >= 0: dizzy stars circling, at this phase
    double sparkle = -1;  // >= 0: entrance sparkles, at this phase
    double soul = -1;     // >= 0: the soul rising out of the body, 0..1
    double bat = -1;      // >= 0: the vampire's bat flying off, 0..1
    double dust = 0;      // 0..1: the vampire's dust pile
};

void dizzyStars(cairo_t* cr, double cx, double cy, double rx, double phase) {
    for (int i = 0; i < 3; ++i) {
        double a = phase * 2 * M_PI + i * 2 * M_PI / 3;
        starPath(cr, cx + std::cos(a) * rx, cy + std::sin(a) * rx * 0.3, 5.5, 2.4, 5);
        paintShape(cr, rgb(0xffe04a), outlined(rgb(0x6a4a00), 1.4, false, false));
    }
}

void soulPath(cairo_t* cr, double x, double y, double r) {
    cairo_new_path(cr);
    cairo_move_to(cr, x - r, y + r * 1.3);
    cairo_line_to(cr, x - r, y);
    cairo_arc(cr, x, y, r, M_PI, 2 * M_PI);
    cairo_line_to(cr, x + r, y + r * 1.3);
    for (int i = 0; i < 3; ++i) {
        double x0 = x + r - i * (2 * r / 3);
        cairo_curve_to(cr, x0 - r * 0.1, y + r * 1.6, x0 - r * 0.55, y + r * 1.6, x0 - 2 * r / 3,
                       y + r * 1.3);
    }
    cairo_close_path(cr);
}

void drawSoul(cairo_t* cr, double x, double y, double r, Rgb tint, double alpha) {
    if (alpha <= 0) return;
    cairo_push_group(cr);
    soulPath(cr, x, y, r);
    paintShape(cr, mix({1, 1, 1}, tint, 0.15), outlined(darker(tint, 0.45), 2, true, false));
    drawEllipse(cr, x - r * 0.35, y, r * 0.16, r * 0.24, rgb(0x2a2430), flat(0));
    drawEllipse(cr, x + r * 0.35, y, r * 0.16, r * 0.24, rgb(0x2a2430), flat(0));
    // A halo over it.
    cairo_new_path(cr);
    cairo_save(cr);
    cairo_translate(cr, x, y - r * 1.35);
    cairo_scale(cr, 1, 0.3);
    cairo_arc(cr, 0, 0, r * 0.7, 0, 2 * M_PI);
    cairo_restore(cr);
    setColour(cr, rgb(0xffd84a));
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, alpha);
}

void drawBat(cairo_t* cr, double x, double y, double r, double flapPhase) {
    double up = std::sin(flapPhase * 2 * M_PI);
    for (int k = -1; k <= 1; k += 2) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + k * r * 0.3, y);
        cairo_curve_to(cr, x + k * r * 0.9, y - r * (0.2 + up * 0.8), x + k * r * 1.6, y - r * up * 0.9,
                       x + k * r * 2.0, y - r * up * 0.6);
        cairo_line_to(cr, x + k * r * 1.5, y + r * 0.3);
        cairo_line_to(cr, x + k * r * 1.1, y + r * 0.1);
        cairo_line_to(cr, x + k * r * 0.7, y + r * 0.45);
        cairo_close_path(cr);
        paintShape(cr, rgb(0x2e2648), outlined(rgb(0x0e0a18), 2, true, false));
    }
    drawEllipse(cr, x, y, r * 0.45, r * 0.6, rgb(0x3a3058), outlined(rgb(0x0e0a18), 2, true, false));
    drawCircle(cr, x - r * 0.15, y - r * 0.1, 1.3, rgb(0xff3a4a), flat(0));
    drawCircle(cr, x + r * 0.15, y - r * 0.1, 1.3, rgb(0xff3a4a), flat(0));
}

void paintShot(cairo_t* cr, const std::string& role, const RoleSize& size, const Shot& s) {
    double w = size.frameW, h = size.frameH;
    double ground = h - size.foot;
    double scale = (h - size.foot - 10) / kFigureHeight;
    double cx = w / 2;
    if (s.mirror) {
        cairo_translate(cr, w, 0);
        cairo_scale(cr, -1, 1);
    }
    // Shadow on the ground, smaller the higher the jump.
    double lift = std::min(1.0, s.jump / 14);
    if (s.dust <= 0 || s.alpha > 0.2)
        drawGroundShadow(cr, cx + s.lie * 4, ground - 1, (w * 0.3 + s.lie * w * 0.1) * (1 - lift * 0.4),
                         5 * scale + 1, 0.28 * (1 - lift * 0.5) * std::max(0.3, s.alpha));
    if (s.dust > 0) {
        // What a vampire leaves: his cape, flat on a little pile of dust.
        double d = s.dust;
        drawEllipse(cr, cx, ground - 4 * d, 22 * scale * d + 2, 7 * scale * d + 1, rgb(0xb8b0c0),
                    outlined(rgb(0x4a4450), 2, true, false));
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 30 * scale, ground);
        cairo_curve_to(cr, cx - 18 * scale, ground - 12 * scale * d, cx + 16 * scale, ground - 14 * scale * d,
                       cx + 32 * scale, ground);
        cairo_close_path(cr);
        paintShape(cr, rgb(0x2e2648), outlined(rgb(0x0e0a18), 2.5, true, false));
        drawLine(cr, cx - 24 * scale, ground - 1.5, cx + 26 * scale, ground - 1.5, 2.2, rgb(0xd4203c));
    }
    if (s.alpha > 0) {
        cairo_push_group(cr);
        cairo_save(cr);
        // Lying, the figure is a little smaller so that it fits the cell across.
        double fit = scale * (1 - 0.14 * s.lie);
        // Half way down the head swings widest, so the body leans a little further in.
        double px = cx + s.lie * kFigureHeight * fit * 0.47 + std::sin(s.lie * M_PI) * 6;
        // Lying, it rests its back on the ground line, so horns and caps
        // that stick out sideways stay above the cell's bottom edge.
        double py = ground - s.jump - s.lie * 22 * fit;
        cairo_translate(cr, px, py);
        cairo_rotate(cr, -M_PI / 2 * s.lie + s.tilt);
        cairo_scale(cr, fit * (1 + s.squash * 0.6), fit * (1 - s.squash));
        paintFigure(cr, role, s.pose);
        cairo_restore(cr);
        cairo_pattern_t* body = cairo_pop_group(cr);
        cairo_set_source(cr, body);
        cairo_paint_with_alpha(cr, s.alpha);
        if (s.flash > 0) {
            cairo_set_source_rgba(cr, 1, 0.92, 0.85, 0.3 * s.flash * s.alpha);
            cairo_mask(cr, body);
        }
        cairo_pattern_destroy(body);
    }
    if (s.stars >= 0) {
        double sy = s.lie > 0.5 ? ground - 30 * scale
                                : ground - s.jump - (kFigureHeight - 6) * scale * (1 - s.squash);
        double sx = s.lie > 0.5 ? cx - kFigureHeight * scale * 0.32 : cx;
        dizzyStars(cr, sx, sy, 16 * scale, s.stars);
    }
    if (s.sparkle >= 0) {
        for (int i = 0; i < 5; ++i) {
            double a = s.sparkle * M_PI + i * 2 * M_PI / 5;
            double r = (24 + 10 * s.sparkle) * scale;
            double sr = (i + int(s.sparkle * 2)) % 2 ? 5 : 7.5;
            drawSparkle(cr, cx + std::cos(a) * r * 1.05, ground - 40 * scale + std::sin(a) * r, sr,
                        i % 2 ? rgb(0xfff3a0) : rgb(0xffffff));
        }
    }
    if (s.soul >= 0) {
        double t = s.soul;
        // It rises until its halo touches the cell's top, fading as it goes.
        double r = 10 * scale + 2, top = 1.8 * r + 2;
        drawSoul(cr, cx - 8 + std::sin(t * 5) * 3, ground - 26 * scale - t * (ground - 26 * scale - top), r,
                 roleColour(role), std::min(1.0, t * 4) * (1 - std::max(0.0, t - 0.6) / 0.4));
    }
    if (s.bat >= 0) {
        double t = s.bat;
        // It flies up and off, its wings still inside the cell on its last frame.
        double top = 12 * scale + 2;
        drawBat(cr, cx + t * 14, ground - 36 * scale - t * (ground - 36 * scale - top), 9 * scale, t * 3);
    }
}

// ---- the animations ---------------------------------------------------

Pose facingPose(Dir d) {
    Pose p;
    p.facing = d == Dir::Up ? Facing::Back : d == Dir::Down ? Facing::Front : Facing::Side;
    return p;
}

Shot walkShot(Dir d, int frame, int frames) {
    Shot s;
    s.pose = facingPose(d);
    s.pose.walking = true;
    s.pose.phase = double(frame) / frames;
    s.mirror = d == Dir::Left;
    return s;
}

Shot breatheShot(const std::string& role, Dir d, int frame, int frames) {
    Shot s;
    s.pose = facingPose(d);
    s.mirror = d == Dir::Left;
    if (frames <= 2) {
        s.pose.breathe = frame == 1 ? 1 : 0;
    } else {
        s.pose.breathe = pulse(frame, frames);
        // The vampire's cape stirs while he waits.
        if (role == "vampire") s.pose.cape = swing(frame, frames) * 0.7;
    }
    if (role == "vampire" && frames <= 2) s.pose.cape = frame * 0.4;
    s.squash = -0.015 * s.pose.breathe;
    s.pose.eyes = frame == frames - 1 && d == Dir::Down && frames > 2 ? Eyes::Closed : Eyes::Open;
    return s;
}

// Entering the map: a hop with the arms up, in a ring of sparkles.
Shot entranceShot(int frame) {
    Shot s;
    s.pose.facing = Facing::Front;
    if (frame == 0) {
        s.squash = 0.12;
        s.pose.eyes = Eyes::Happy;
        s.pose.arms = 0.25;
        s.sparkle = 0;
    } else {
        // A small hop: the tallest caps and helmets still clear the cell's top.
        s.jump = 4;
        s.squash = -0.03;
        s.pose.arms = 1;
        s.pose.wave = 0.5;
        s.pose.mouthOpen = true;
        s.sparkle = 1;
    }
    return s;
}

// Knocked flat ("down_1") and getting back up ("down_2").
Shot knockShot(int frame, int frames, bool gettingUp) {
    Shot s;
    s.pose.facing = Facing::Front;
    double t = frames > 1 ? double(frame) / (frames - 1) : 1;
    if (!gettingUp) {
        if (frame == 0) {
            s.flash = 1;
            s.pose.eyes = Eyes::Cross;
            s.pose.arms = 0.6;
            s.jump = 5;
        } else {
            double f = std::min(1.0, t * 1.6);
            s.squash = 0.38 * f;
            s.pose.eyes = Eyes::Dizzy;
            s.pose.arms = 0.5 * (1 - f);
            s.stars = t;
        }
    } else {
        double f = 1 - t;
        s.squash = 0.38 * f * f;
        s.pose.eyes = t < 0.6 ? Eyes::Dizzy : t < 0.9 ? Eyes::Closed : Eyes::Open;
        if (t < 0.6) s.stars = t;
        if (frame == frames - 1) {
            s.pose.arms = 0.5;
            s.pose.eyes = Eyes::Happy;
        }
    }
    return s;
}

// Hit, then falling onto the back.
Shot fallShot(int frame, int frames) {
    Shot s;
    s.pose.facing = Facing::Front;
    s.pose.eyes = Eyes::Cross;
    s.pose.mouthOpen = true;
    if (frames <= 2) {
        if (frame == 0) {
            s.flash = 1;
            s.tilt = -0.25;
            s.pose.arms = 0.7;
            s.jump = 4;
        } else {
            s.lie = 1;
            s.pose.arms = 0.3;
        }
        return s;
    }
    double t = double(frame) / (frames - 1);
    s.flash = frame == 0 ? 1 : frame == 1 ? 0.4 : 0;
    if (t < 0.3) {
        s.jump = 6 * std::sin(t / 0.3 * M_PI);
        s.pose.arms = 0.8;
        s.pose.wave = swing(frame, 3);
        s.tilt = -0.15 * t / 0.3;
    } else {
        double f = std::min(1.0, (t - 0.3) / 0.55);
        s.lie = f * f;
        s.pose.arms = 0.8 * (1 - f) + 0.3 * f;
        if (t > 0.85) s.squash = 0.06 * std::sin((t - 0.85) / 0.15 * M_PI);
    }
    return s;
}

// Lying still while the soul rises and leaves.
Shot soulShot(int frame, int frames) {
    Shot s;
    s.pose.facing = Facing::Front;
    s.pose.eyes = Eyes::Cross;
    s.pose.arms = 0.3;
    s.lie = 1;
    double t = frames > 1 ? double(frame) / (frames - 1) : 1;
    s.soul = t < 1 ? t : -1;
    s.stars = t < 1 ? t * 2 : -1;
    return s;
}

// The zombie comes apart: head off, arms down, body in a heap.
Shot zombieDeathShot(int frame, int frames) {
    Shot s;
    s.pose.facing = Facing::Front;
    double t = double(frame) / (frames - 1);
    s.flash = frame == 0 ? 1 : 0;
    s.pose.eyes = frame == 0 ? Eyes::Cross : t < 0.9 ? Eyes::Dizzy : Eyes::Cross;
    s.pose.mouthOpen = true;
    if (frame == 0) {
        s.jump = 5;
        s.pose.arms = 0.7;
        return s;
    }
    double f = (t - 0.08) / 0.92;
    s.pose.apart = std::min(1.0, f * 1.15);
    s.squash = 0.25 * std::min(1.0, f * 1.3);
    return s;
}

// The vampire's body crumbles to dust and a bat flies off.
Shot vampireDustShot(int frame, int frames) {
    Shot s;
    s.pose.facing = Facing::Front;
    s.pose.eyes = Eyes::Cross;
    s.lie = 1;
    double t = double(frame) / (frames - 1);
    s.alpha = std::max(0.0, 1 - t * 1.8);
    s.dust = std::min(1.0, t * 2);
    s.bat = t < 1 ? t : -1;
    return s;
}

struct Row {
    int frames;
    std::function<Shot(int)> shot;
};

std::vector<Row> walkSheetRows(const std::string& role) {
    std::vector<Row> rows;
    for (Dir d : {Dir::Up, Dir::Right, Dir::Left, Dir::Down})
        rows.push_back({8, [d](int i) { return walkShot(d, i, 8); }});
    auto knock = [](int n) { return Row{n, [n](int i) { return knockShot(i, n, false); }}; };
    auto rise = [](int n) { return Row{n, [n](int i) { return knockShot(i, n, true); }}; };
    auto fall = [](int n) { return Row{n, [n](int i) { return fallShot(i, n); }}; };
    auto soul = [](int n) { return Row{n, [n](int i) { return soulShot(i, n); }}; };
    if (role == "vampire") {
        rows.push_back(knock(9));
        rows.push_back(rise(9));
        rows.push_back(fall(9));
        rows.push_back({9, [](int i) { return vampireDustShot(i, 9); }});
    } else if (role == "viking") {
        rows.push_back(knock(8));
        rows.push_back(rise(7));
        rows.push_back(fall(8));
        rows.push_back(soul(6));
    } else if (role == "zombie") {
        rows.push_back(knock(9));
        rows.push_back({11, [](int i) { return zombieDeathShot(i, 11); }});
    } else {
        rows.push_back(knock(8));
        rows.push_back(rise(8));
        rows.push_back(fall(2));
    }
    return rows;
}

Sheet sheetOf(const std::string& role, const RoleSize& size, const std::vector<Row>& rows) {
    int cols = 1;
    for (const Row& r : rows) cols = std::max(cols, r.frames);
    Sheet sheet(size.frameW, size.frameH, cols, int(rows.size()));
    for (size_t k = 0; k < rows.size(); ++k)
        for (int i = 0; i < rows[k].frames; ++i) {
            Shot s = rows[k].shot(i);
            sheet.frame(i, int(k), [&](cairo_t* cr) { paintShot(cr, role, size, s); });
        }
    return sheet;
}

}  // namespace

std::vector<RoleSize> readRoleSizes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) fail("cannot read the role table " + path);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    rapidjson::Document doc;
    doc.Parse(s.c_str(), s.size());
    if (doc.HasParseError())
        fail(path + ": not valid JSON at offset " + std::to_string(doc.GetErrorOffset()) + ": " +
             rapidjson::GetParseError_En(doc.GetParseError()));
    if (!doc.IsObject()) fail(path + ": the role table must be a JSON object");
    std::vector<RoleSize> out;
    for (const std::string& name : roleNames()) {
        auto it = doc.FindMember(name.c_str());
        if (it == doc.MemberEnd() || !it->value.IsObject()) fail(path + ": role \"" + name + "\" is missing");
        const rapidjson::Value& role = it->value;
        RoleSize r;
        r.name = name;
        int width = roleNumber(role, name, "width", 8, kMaxRoleBox, path);
        int height = roleNumber(role, name, "height", 16, kMaxRoleBox, path);
        r.foot = roleNumber(role, name, "foot_pos", 0, kMaxFoot, path);
        r.frameW = 2 * width;
        r.frameH = 2 * height + r.foot;
        out.push_back(r);
    }
    return out;
}

void drawRoles(Out& out, const std::vector<RoleSize>& roles) {
    for (const RoleSize& size : roles) {
        const std::string& role = size.name;
        const std::string atlas = roleAtlas(role);

        std::vector<Row> entrance = {{2, [](int i) { return entranceShot(i); }}};
        out.frame(atlas, role + "_chuchang.png", sheetOf(role, size, entrance));

        int breath = role == "vampire" ? 4 : 2;
        std::vector<Row> breathing;
        for (Dir d : {Dir::Up, Dir::Right, Dir::Left, Dir::Down})
            breathing.push_back(
                {breath, [role, d, breath](int i) { return breatheShot(role, d, i, breath); }});
        out.frame("textures/player_huxi-hd", role + "_huxi.png", sheetOf(role, size, breathing));

        out.frame(atlas, role + ".png", sheetOf(role, size, walkSheetRows(role)));
    }
}

}  // namespace assetgen::art

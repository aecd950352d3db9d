/*
 * Gives the art painters their common drawing base on Cairo. A painter fills the cells of a Sheet
 * and hands it to Out, which refuses a repeated name, passes the surface to the sink and may also
 * write a PNG preview. The random helpers depend only on their seed and the order of the draws, so
 * a picture comes out the same each run. The remaining functions map directions, themes and frame
 * numbers to vectors, colours and loop values, or add small shapes to the caller's context in its
 * current coordinates.
 */
#include "tools/assetgen/art/ArtKit.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace assetgen::art {

void fail(const std::string& message) {
    std::fprintf(stderr, "assetgen: game art: error: %s\n", message.c_str());
    std::fflush(stderr);
    std::exit(EXIT_FAILURE);
}

double Lcg::unit() {
    // Unsigned arithmetic wraps at 32 bits, which serves as the modulus. The low 8 bits are
    // dropped because they repeat soonest in such a generator; the 24 left give at most 1 -
    // 1/2^24, so the result never reaches 1.
    state_ = state_ * 1664525u + 1013904223u;
    return (state_ >> 8) / double(1u << 24);
}

int Lcg::below(int n) {
    // With n of 1 or less no number is drawn, so the later sequence stays where it was.
    return n <= 1 ? 0 : int(unit() * n) % n;
}

uint32_t seedOf(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a: stable across machines, unlike std::hash
    // Reading bytes as unsigned keeps the hash of non-ASCII names independent of whether char is
    // signed.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}

// Members initialise in the order they are declared in the class, so w_ and h_ must stay ahead of
// surface_, and surface_ ahead of cr_.
Sheet::Sheet(int frameW, int frameH, int cols, int rows)
    : fw_(frameW),
      fh_(frameH),
      w_(frameW * cols),
      h_(frameH * rows),
      surface_(makeSurface(w_, h_)),
      cr_(makeContext(surface_.get())) {}

void Sheet::frame(int col, int row, const std::function<void(cairo_t*)>& paint) {
    area(double(col * fw_), double(row * fh_), fw_, fh_, paint);
}

void Sheet::area(double x, double y, double w, double h, const std::function<void(cairo_t*)>& paint) {
    cairo_t* cr = cr_.get();
    // Save and restore confine the shift, the clip and whatever colour or line width the painter
    // sets to this one cell. The painter must balance its own saves, or the restore below would
    // undo the wrong one.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    cairo_new_path(cr);
    paint(cr);
    cairo_restore(cr);
    // Finishes pending drawing, so that code reading the surface directly sees this cell.
    cairo_surface_flush(surface_.get());
}

Out::Out(AssetSink& sink) : sink_(sink) {
    const char* dir = std::getenv("FL_ART_PREVIEW");
    if (dir && *dir) previewDir_ = dir;
}

void Out::preview(const std::string& name, const Sheet& sheet) {
    if (previewDir_.empty()) return;
    std::string file = name;
    // Slashes become underscores so that each preview lands directly in the folder: "a/b.png" is
    // written as "a_b.png".
    for (char& c : file)
        if (c == '/') c = '_';
    cairo_surface_write_to_png(sheet.get(), (previewDir_ + "/" + file).c_str());
}

void Out::frame(const std::string& atlas, const std::string& name, const Sheet& sheet) {
    // The atlas is not part of the key, and pictures share the same set, so one frame name in two
    // different atlases also stops the generator.
    if (!names_.insert(name).second) fail("frame \"" + name + "\" would be drawn twice");
    sink_.addFrame(atlas, name, sheet.get());
    preview(name, sheet);
}

void Out::picture(const std::string& path, const Sheet& sheet) {
    if (!names_.insert(path).second) fail("picture \"" + path + "\" would be drawn twice");
    sink_.addPicture(path, sheet.get());
    preview(path, sheet);
}

Point stepOf(Dir d) {
    switch (d) {
        case Dir::Up:
            return {0, -1};
        case Dir::Down:
            return {0, 1};
        case Dir::Left:
            return {-1, 0};
        case Dir::Right:
            return {1, 0};
    }
    return {0, 1};
}

// Since y grows downward, a positive angle turns clockwise on screen: +90 degrees takes the
// right-pointing axis to down. The pivot is the current origin, so callers first move it to the
// centre of the cell, as orient() does with (40, 40).
void turnFromRight(cairo_t* cr, Dir d) {
    switch (d) {
        case Dir::Right:
            break;
        case Dir::Left:
            cairo_scale(cr, -1, 1);
            break;
        case Dir::Up:
            cairo_rotate(cr, -M_PI / 2);
            break;
        case Dir::Down:
            cairo_rotate(cr, M_PI / 2);
            break;
    }
}

Dir dirFromCode(int code) {
    switch (code) {
        case 0:
            return Dir::Up;
        case 2:
            return Dir::Left;
        case 3:
            return Dir::Right;
        default:
            return Dir::Down;
    }
}

Theme themeOf(const std::string& name) {
    // Only the first two characters count, so "md_battle" gives Graveyard. A shorter name simply
    // fails to match and falls through to Jungle.
    if (name.compare(0, 2, "md") == 0) return Theme::Graveyard;
    if (name.compare(0, 2, "bc") == 0) return Theme::Glacier;
    return Theme::Jungle;
}

const char* themeCode(Theme t) {
    switch (t) {
        case Theme::Jungle:
            return "cl";
        case Theme::Graveyard:
            return "md";
        case Theme::Glacier:
            return "bc";
    }
    return "cl";
}

const Palette& paletteOf(Theme t) {
    static const Palette jungle{rgb(0x7cc24a), rgb(0x6db33f), rgb(0x4e8f2c), rgb(0x8a8577),
                                rgb(0xb4ae9c), rgb(0xc8a36a), rgb(0xe2c48e), rgb(0xc07a3a),
                                rgb(0x7a4520), rgb(0xffd23f), rgb(0x3f9e3a), rgb(0x9a958a)};
    static const Palette graveyard{rgb(0x6d6480), rgb(0x625a74), rgb(0x4a4259), rgb(0x5d5a6b),
                                   rgb(0x8a879c), rgb(0x8a6a52), rgb(0xa9876a), rgb(0x6e4d3a),
                                   rgb(0x3f2a22), rgb(0x9cf26a), rgb(0x7bbf5a), rgb(0x9d9aab)};
    static const Palette glacier{rgb(0xd6eef8), rgb(0xc6e4f2), rgb(0x9ccbe0), rgb(0x5fa8c8),
                                 rgb(0xa8dcef), rgb(0xf2f8fc), rgb(0xffffff), rgb(0x9a6a45),
                                 rgb(0x5e3c24), rgb(0x3ee0d0), rgb(0x7fd6e6), rgb(0x8fb8cc)};
    switch (t) {
        case Theme::Jungle:
            return jungle;
        case Theme::Graveyard:
            return graveyard;
        case Theme::Glacier:
            return glacier;
    }
    return jungle;
}

double pulse(int frame, int n) {
    if (n <= 1) return 0;
    // For n = 4 the frames give 0, 0.5, 1, 0.5. Frame n would equal frame 0, so the loop closes
    // without a jump.
    return 0.5 - 0.5 * std::cos(2 * M_PI * frame / n);
}

double swing(int frame, int n) {
    if (n <= 1) return 0;
    // For n = 4 the frames give 0, 1, 0, -1.
    return std::sin(2 * M_PI * frame / n);
}

Style outlined(Rgb outline, double width, bool highlight, bool shade) {
    Style s{width, highlight, shade, true, outline};
    return s;
}

void quadTo(cairo_t* cr, double cx, double cy, double x, double y) {
    double x0 = 0, y0 = 0;
    if (cairo_has_current_point(cr)) cairo_get_current_point(cr, &x0, &y0);
    // Each cubic control point lies two thirds of the way from an end point to the quadratic one.
    // From (0, 0) by way of (3, 3) to (6, 0) they are (2, 2) and (4, 2).
    cairo_curve_to(cr, x0 + 2.0 / 3 * (cx - x0), y0 + 2.0 / 3 * (cy - y0), x + 2.0 / 3 * (cx - x),
                   y + 2.0 / 3 * (cy - y), x, y);
}

void drawEyes(cairo_t* cr, double cx, double cy, double spacing, double r, double lx, double ly, bool closed,
              Rgb white, Rgb pupil) {
    double xs[2] = {cx - spacing / 2, cx + spacing / 2};
    int n = spacing <= 0 ? 1 : 2;
    if (n == 1) xs[0] = cx;
    for (int i = 0; i < n; ++i) {
        if (closed) {
            cairo_save(cr);
            cairo_new_path(cr);
            // With y downward this range of angles is the lower part of the circle, so a closed
            // eye is a sagging curve.
            cairo_arc(cr, xs[i], cy - r * 0.2, r * 0.8, 0.15 * M_PI, 0.85 * M_PI);
            setColour(cr, pupil);
            cairo_set_line_width(cr, std::max(1.5, r * 0.45));
            cairo_stroke(cr);
            cairo_restore(cr);
            continue;
        }
        drawEllipse(cr, xs[i], cy, r, r * 1.15, white,
                    outlined(pupil, std::max(1.2, r * 0.28), false, false));
        // For a look direction of length 1 the pupil's far edge is at 0.4r + 0.52r = 0.92r, still
        // within the white. A longer vector would push it out.
        drawCircle(cr, xs[i] + lx * r * 0.4, cy + ly * r * 0.4, r * 0.52, pupil, flat(0));
        drawCircle(cr, xs[i] + lx * r * 0.4 - r * 0.2, cy + ly * r * 0.4 - r * 0.25, r * 0.18, {1, 1, 1},
                   flat(0));
    }
}

void drawSparkle(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha) {
    if (r <= 0) return;
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, cx, cy - r);
    // Both control points sit together near the centre, which pulls each side inward and leaves
    // four thin points.
    cairo_curve_to(cr, cx + r * 0.15, cy - r * 0.15, cx + r * 0.15, cy - r * 0.15, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.15, cy + r * 0.15, cx + r * 0.15, cy + r * 0.15, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.15, cy + r * 0.15, cx - r * 0.15, cy + r * 0.15, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.15, cy - r * 0.15, cx - r * 0.15, cy - r * 0.15, cx, cy - r);
    cairo_close_path(cr);
    setColour(cr, colour, alpha);
    cairo_fill(cr);
    cairo_restore(cr);
}

namespace {
void tonguePath(cairo_t* cr, double cx, double baseY, double w, double h, double phase) {
    // The sway repeats for each whole step of phase. At phase 0.25 and w = 20 it is 3.6, and the
    // tip, moved by 1.6 times that, leans about 5.8 to the right.
    double sway = std::sin(phase * 2 * M_PI) * w * 0.18;
    cairo_new_path(cr);
    cairo_move_to(cr, cx - w / 2, baseY - h * 0.25);
    cairo_curve_to(cr, cx - w * 0.55, baseY - h * 0.65, cx - w * 0.1 + sway, baseY - h * 0.75,
                   cx + sway * 1.6, baseY - h);
    cairo_curve_to(cr, cx + w * 0.1 + sway, baseY - h * 0.7, cx + w * 0.6, baseY - h * 0.6, cx + w / 2,
                   baseY - h * 0.25);
    cairo_curve_to(cr, cx + w * 0.5, baseY + h * 0.02, cx - w * 0.5, baseY + h * 0.02, cx - w / 2,
                   baseY - h * 0.25);
    cairo_close_path(cr);
}
}  // namespace

void drawFlameTongue(cairo_t* cr, double cx, double baseY, double w, double h, double phase, Rgb outer,
                     Rgb mid, Rgb core) {
    if (w <= 0 || h <= 0) return;
    tonguePath(cr, cx, baseY, w, h, phase);
    paintShape(cr, outer, outlined(darker(outer, 0.55), 2.5, false, false));
    // The layers go from outer to core, each covering part of the last. Their tops reach 1, 0.74
    // and 0.45 of h, and the phase offsets let the inner tips sway out of step with the outer one.
    tonguePath(cr, cx, baseY - h * 0.02, w * 0.68, h * 0.72, phase + 0.15);
    paintShape(cr, mid, flat(0));
    tonguePath(cr, cx, baseY - h * 0.03, w * 0.38, h * 0.42, phase + 0.3);
    paintShape(cr, core, flat(0));
}

void drawPuff(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha, uint32_t seed) {
    if (r <= 0 || alpha <= 0) return;
    Lcg lcg(seed);
    cairo_save(cr);
    for (int i = 0; i < 5; ++i) {
        // The order of these three draws fixes the shape for a given seed. Passing the same seed
        // for each frame, as embers() does, lets a puff grow without its circles jumping about.
        double a = lcg.range(0, 2 * M_PI);
        double d = lcg.range(0.2, 0.6) * r;
        double rr = lcg.range(0.35, 0.6) * r;
        cairo_new_path(cr);
        // Circles can reach 1.2r sideways, from 0.6r of offset plus 0.6r of radius, but only about
        // 1.02r up or down. Each is filled separately, so overlaps come out denser than alpha *
        // 0.8.
        cairo_arc(cr, cx + std::cos(a) * d, cy + std::sin(a) * d * 0.7, rr, 0, 2 * M_PI);
        setColour(cr, colour, alpha * 0.8);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

}  // namespace assetgen::art

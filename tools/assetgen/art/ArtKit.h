#pragma once
// Small shared pieces of the game-art module: the fixed-seed generator, the
// frame-grid sheet, directions, scene palettes and a few shape helpers that
// the painters share on top of tools/assetgen/Draw.h.

#include "tools/assetgen/AssetSink.h"
#include "tools/assetgen/Draw.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace assetgen::art {

/// Prints a clear error line and ends the generator with a non-zero status.
[[noreturn]] void fail(const std::string& message);

/// Linear congruential generator with a fixed seed: same speckles every run.
class Lcg {
public:
    explicit Lcg(uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
    double unit();  // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    int below(int n);

private:
    uint32_t state_;
};

/// Seed from a name, so each picture's randomness is its own and stable.
uint32_t seedOf(const std::string& name);

/// A picture made of a grid of equal frames (or one free-size frame).
class Sheet {
public:
    Sheet(int frameW, int frameH, int cols, int rows);
    /// Paints one frame with the origin at its top-left corner, clipped to it.
    void frame(int col, int row, const std::function<void(cairo_t*)>& paint);
    /// Paints a free rectangle of the sheet (origin at its top-left corner).
    void area(double x, double y, double w, double h, const std::function<void(cairo_t*)>& paint);
    cairo_surface_t* get() const { return surface_.get(); }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    int fw_, fh_, w_, h_;
    Surface surface_;
    Context cr_;
};

/// Registers frames and pictures, refusing a name twice (the atlases would clash).
/// With FL_ART_PREVIEW set to a folder, each is also written there as a PNG
/// at full size, for looking at the art while working on it.
class Out {
public:
    explicit Out(AssetSink& sink);
    void frame(const std::string& atlas, const std::string& name, const Sheet& sheet);
    void picture(const std::string& path, const Sheet& sheet);
    AssetSink& sink() { return sink_; }

private:
    void preview(const std::string& name, const Sheet& sheet);

    AssetSink& sink_;
    std::string previewDir_;
    std::set<std::string> names_;
};

/// Direction codes as the level data uses them: 0 up, 1 down, 2 left, 3 right.
enum class Dir { Up = 0, Down = 1, Left = 2, Right = 3 };
/// Screen step of a direction (y grows downward).
Point stepOf(Dir d);
/// Direction from a code; anything else reads as Down.
Dir dirFromCode(int code);
/// Turns a drawing made facing right, about the current origin, to face `d`
/// (left is a mirror image, so a drawing never ends upside down).
void turnFromRight(cairo_t* cr, Dir d);

enum class Theme { Jungle, Graveyard, Glacier };
/// From a "cl" / "md" / "bc" prefix (or a name starting with one); Jungle otherwise.
Theme themeOf(const std::string& name);
const char* themeCode(Theme t);

/// The scene colours every painter draws from.
struct Palette {
    Rgb groundA, groundB;  // checkered base ground
    Rgb speck;             // small ground details
    Rgb wall, wallTop;     // indestructible walls
    Rgb block, blockTop;   // destructible blocks
    Rgb wood, woodDark;    // boxes and frames
    Rgb accent;            // glows, portals, magic
    Rgb leaf;              // plants, moss, frost
    Rgb stone;             // pebbles, pillars
};
const Palette& paletteOf(Theme t);

/// Smooth 0..1..0 pulse over a loop of n frames.
double pulse(int frame, int n);
/// Triangle wave -1..1 over n frames.
double swing(int frame, int n);

/// An outlined shape with the shared look (highlight band and soft bottom).
inline Style shaded(double outline = 3) {
    return Style{outline, true, true, false, {}};
}
/// Same with the band only.
inline Style lit(double outline = 3) {
    return Style{outline, true, false, false, {}};
}

/// A filled shape with an explicit outline colour.
Style outlined(Rgb outline, double width = 3, bool highlight = true, bool shade = true);

/// Quadratic curve from the current point (Cairo has cubic ones only).
void quadTo(cairo_t* cr, double cx, double cy, double x, double y);

/// Two eyes (or one in profile) with pupils looking along (lx, ly).
void drawEyes(cairo_t* cr, double cx, double cy, double spacing, double r, double lx, double ly, bool closed,
              Rgb white = {1, 1, 1}, Rgb pupil = {0.08, 0.06, 0.1});
/// A small four-point sparkle.
void drawSparkle(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha = 1);
/// A flame tongue standing on (cx, baseY), height h, width w, flickering by phase.
void drawFlameTongue(cairo_t* cr, double cx, double baseY, double w, double h, double phase, Rgb outer,
                     Rgb mid, Rgb core);
/// Puff of dust or snow: a few soft circles.
void drawPuff(cairo_t* cr, double cx, double cy, double r, Rgb colour, double alpha, uint32_t seed);

}  // namespace assetgen::art

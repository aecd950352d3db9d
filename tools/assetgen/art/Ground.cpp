// What lies under everything: the checkered base ground of each scene (a
// 2 x 2 block of 80-pixel tiles), the decoration tile sets that the levels'
// tile maps name (each at the map's own tile size and, as "-hd", at double
// size, which the game reads once it has doubled the tiles), and the border
// pieces that frame the map, three cells long.

#include "tools/assetgen/ScreenFrames.h"
#include "tools/assetgen/art/ArtParts.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace assetgen::art {
namespace {

// Draws the ground tiles and wall pieces of each scene, then a picture at two sizes for each tile
// set found in the level maps. The painters work in units of an 80-pixel tile; tile sets of other
// sizes are reached by scaling the drawing. Theme and tile index choose the motif and seed the
// random details, so a tile looks the same on each run. Map files are checked while they are read,
// before any tile-set picture is drawn from them.
constexpr int kTile = 80;
// Also bounds tile sizes, margins and spacings, which keeps the sums in tileSetPicture far from
// integer overflow.
constexpr int kMaxTileSet = 1024;  // its "-hd" twin must still fit an atlas page
const char* const kBorderAtlas = "textures/other_1-hd";

// ---- base ground ---------------------------------------------------------

void grassBlades(cairo_t* cr, double x, double y, double h, Rgb c) {
    // Three blades grow from feet 3 apart and spread to tips 5 apart, the outer two ending 2
    // lower. The point (x, y) is the foot of the middle blade, and y grows downwards.
    for (int b = -1; b <= 1; ++b) {
        cairo_new_path(cr);
        cairo_move_to(cr, x + b * 3 - 1.5, y);
        quadTo(cr, x + b * 4, y - h * 0.6, x + b * 5, y - h + std::abs(b) * 2);
        quadTo(cr, x + b * 4 + 1, y - h * 0.5, x + b * 3 + 1.5, y);
        cairo_close_path(cr);
        setColour(cr, c);
        cairo_fill(cr);
    }
}

// One 80-pixel ground tile; details stay inside it, so any tiling is seamless.
void paintBaseTile(cairo_t* cr, Theme theme, int index) {
    const Palette& p = paletteOf(theme);
    // Tiles are numbered row by row in a 2 x 2 block, so 0 and 3 lie on one diagonal and 1 and 2
    // on the other. That gives the checker pattern, and the themes below use the same split to
    // vary their details.
    Rgb base = index == 0 || index == 3 ? p.groundA : p.groundB;
    cairo_rectangle(cr, 0, 0, kTile, kTile);
    setColour(cr, base);
    cairo_fill(cr);
    // A soft lighter centre gives each tile a gentle cushion look.
    cairo_pattern_t* g = cairo_pattern_create_radial(36, 32, 4, 40, 40, 58);
    Rgb hi = lighter(base, 0.12);
    cairo_pattern_add_color_stop_rgba(g, 0, hi.r, hi.g, hi.b, 0.9);
    // The outer radius of 58 just passes the corners, about 56.6 from the centre, so the light
    // fades out across the whole tile without a visible rim.
    cairo_pattern_add_color_stop_rgba(g, 1, hi.r, hi.g, hi.b, 0);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // The seed depends on theme and index alone. Details are drawn from one running sequence, so
    // adding or removing a draw changes the details that follow it in the same tile.
    Lcg lcg(seedOf(std::string(themeCode(theme)) + "ground") + uint32_t(index) * 7919u);
    switch (theme) {
        case Theme::Jungle:
            // The ranges keep the blades inside the tile: the highest foot is at y = 16 and the
            // tallest blade is 10, so no tip goes above 6.
            for (int i = 0; i < 6; ++i)
                grassBlades(cr, lcg.range(10, 70), lcg.range(16, 74), lcg.range(6, 10), darker(base, 0.18));
            if (index == 1 || index == 2) {
                double fx = lcg.range(18, 62), fy = lcg.range(18, 62);
                // Five petals 72 degrees apart, reaching 5.2 from the centre; the centre stays at
                // least 18 from the edges, so a flower is never cut.
                for (int i = 0; i < 5; ++i) {
                    double a = i * 2 * M_PI / 5;
                    drawCircle(cr, fx + std::cos(a) * 3, fy + std::sin(a) * 3, 2.2,
                               index == 1 ? rgb(0xfff0a0) : rgb(0xffffff), flat(0));
                }
                drawCircle(cr, fx, fy, 1.6, rgb(0xffb030), flat(0));
            }
            break;
        case Theme::Graveyard:
            for (int i = 0; i < 5; ++i)
                drawEllipse(cr, lcg.range(10, 70), lcg.range(10, 70), lcg.range(2, 4), lcg.range(1.5, 3),
                            darker(base, 0.22), flat(0));
            if (index == 0 || index == 3) {
                double x = lcg.range(20, 50), y = lcg.range(20, 50);
                // The two strokes share the point (x + 10, y + 6) and so read as one bent crack,
                // ending at (64, 66) at the furthest.
                drawLine(cr, x, y, x + 10, y + 6, 1.6, darker(base, 0.35), 0.8);
                drawLine(cr, x + 10, y + 6, x + 14, y + 16, 1.6, darker(base, 0.35), 0.8);
            } else {
                grassBlades(cr, lcg.range(14, 66), lcg.range(20, 70), 7, mix(darker(base, 0.1), p.leaf, 0.4));
            }
            break;
        case Theme::Glacier:
            for (int i = 0; i < 4; ++i) {
                double x = lcg.range(10, 70), y = lcg.range(10, 70);
                drawLine(cr, x, y, x + lcg.range(6, 12), y - lcg.range(2, 6), 1.5, {1, 1, 1}, 0.7);
            }
            if (index == 1 || index == 2)
                drawSparkle(cr, lcg.range(16, 64), lcg.range(16, 64), 4.5, {1, 1, 1}, 0.9);
            else
                drawEllipse(cr, lcg.range(20, 60), lcg.range(20, 60), 7, 3, darker(base, 0.08), flat(0));
            break;
    }
}

// ---- decoration tiles ------------------------------------------------------

void flower(cairo_t* cr, double x, double y, double r, Rgb petal) {
    // The stem goes first and starts at 1.4 r, under the lowest petals, which reach about 1.6 r,
    // so no gap shows. Its foot is at y + 3 r: a flower at y = 36 with r = 6 stands on y = 54.
    drawLine(cr, x, y + r * 1.4, x, y + r * 3, 2.5, rgb(0x2f7a22));
    for (int i = 0; i < 5; ++i) {
        double a = i * 2 * M_PI / 5 - M_PI / 2;
        drawCircle(cr, x + std::cos(a) * r, y + std::sin(a) * r, r * 0.75, petal,
                   outlined(outlineOf(petal), 1.5, true, false));
    }
    drawCircle(cr, x, y, r * 0.55, rgb(0xffd23a), outlined(rgb(0x8a5a00), 1.2, false, false));
}

// Takes the generator by reference, so each call moves the caller's sequence on. A count of zero
// draws nothing.
void pebbles(cairo_t* cr, Lcg& lcg, Rgb c, int n) {
    for (int i = 0; i < n; ++i)
        drawEllipse(cr, lcg.range(20, 60), lcg.range(40, 64), lcg.range(5, 9), lcg.range(3.5, 6),
                    lighter(c, lcg.range(0, 0.2)), shaded(2));
}

// All measures scale with s around a point near the foot: the stem ends 2 s below y and the cap
// tops out 18 s above it. At y = 62 and s = 1.2 that spans about 40 to 64.
void mushroom(cairo_t* cr, double x, double y, double s, Rgb cap, Rgb dots) {
    drawRoundedBox(cr, x - 4 * s, y - 8 * s, 8 * s, 10 * s, 3 * s, rgb(0xf6ecd8), shaded(2));
    cairo_new_path(cr);
    // With y growing downwards, the sweep from pi to 2 pi passes over the top; closing the path
    // then gives the cap its flat underside.
    cairo_arc(cr, x, y - 7 * s, 11 * s, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    paintShape(cr, cap, shaded(2.2));
    drawCircle(cr, x - 4 * s, y - 12 * s, 2 * s, dots, flat(0));
    drawCircle(cr, x + 4 * s, y - 10 * s, 1.6 * s, dots, flat(0));
}

// The stalk end sits at (x, y) and the tip lies len away in the direction of the angle; negative
// angles point upwards. The rotation is undone at the end so that later shapes are not turned as
// well.
void leaf(cairo_t* cr, double x, double y, double len, double angle, Rgb c) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -len * 0.35, len * 0.8, -len * 0.25, len, 0);
    cairo_curve_to(cr, len * 0.8, len * 0.25, len * 0.3, len * 0.35, 0, 0);
    cairo_close_path(cr);
    paintShape(cr, c, outlined(outlineOf(c), 1.8, true, false));
    drawLine(cr, 2, 0, len * 0.85, 0, 1.2, darker(c, 0.35), 0.8);
    cairo_restore(cr);
}

// Indices past 7 repeat the eight motifs. Just the pebbles use the generator, so the other motifs
// have the same shape each time they come round.
void paintJungleDeco(cairo_t* cr, int i, Lcg& lcg) {
    switch (i % 8) {
        case 0:
            grassBlades(cr, 32, 62, 18, rgb(0x2f7a2a));
            grassBlades(cr, 46, 64, 14, rgb(0x3f9e3a));
            grassBlades(cr, 40, 66, 10, rgb(0x2a6a24));
            break;
        case 1:
            flower(cr, 40, 36, 6, rgb(0xff7fae));
            break;
        case 2:
            flower(cr, 34, 40, 5, rgb(0xfff4f0));
            flower(cr, 52, 48, 4, rgb(0xffe36b));
            break;
        case 3:
            mushroom(cr, 36, 62, 1.2, rgb(0xe8402f), rgb(0xffffff));
            mushroom(cr, 54, 64, 0.8, rgb(0xe8402f), rgb(0xffffff));
            break;
        case 4:
            pebbles(cr, lcg, rgb(0x9a958a), 3);
            break;
        case 5:
            // One shared stalk point with angles -2.4, -1.5 and -0.6 opens the leaves to the upper
            // left, nearly straight up and to the upper right.
            for (int k = 0; k < 3; ++k) leaf(cr, 40, 50, 20, -2.4 + k * 0.9, rgb(0x5cc24a));
            break;
        case 6:
            drawEllipse(cr, 40, 52, 22, 10, rgb(0x5aaee8), outlined(rgb(0x1e4a6a), 2, true, false));
            drawLine(cr, 30, 50, 38, 48, 2, {1, 1, 1}, 0.8);
            break;
        default:
            for (int k = 0; k < 3; ++k)
                drawCircle(cr, 34 + k * 7, 50 + (k % 2) * 5, 4, rgb(0xd8324a),
                           outlined(rgb(0x5a0a14), 1.5, true, false));
            leaf(cr, 36, 44, 14, -1.2, rgb(0x3f9e3a));
            break;
    }
}

// The generator serves two motifs here, the candle flame's phase and the pebbles; the rest are
// fixed drawings.
void paintGraveyardDeco(cairo_t* cr, int i, Lcg& lcg) {
    const Rgb bone = rgb(0xf1ead8);
    switch (i % 8) {
        case 0:
            drawLine(cr, 26, 56, 54, 46, 5, outlineOf(bone));
            drawLine(cr, 26, 56, 54, 46, 2.8, bone);
            // Two knobs at each end, set diagonally, go over the shaft to cover its bare ends.
            for (Point e : {Point{26, 56}, Point{54, 46}}) {
                drawCircle(cr, e.x - 2, e.y - 2, 3.5, bone, outlined(outlineOf(bone), 1.5, false, false));
                drawCircle(cr, e.x + 2, e.y + 2, 3.5, bone, outlined(outlineOf(bone), 1.5, false, false));
            }
            break;
        case 1:
            drawCircle(cr, 40, 48, 13, bone, shaded(2.5));
            drawRoundedBox(cr, 33, 55, 14, 8, 3, bone, shaded(2));
            drawEllipse(cr, 35, 47, 3.5, 4, rgb(0x1e1a22), flat(0));
            drawEllipse(cr, 45, 47, 3.5, 4, rgb(0x1e1a22), flat(0));
            break;
        case 2:
            drawRoundedBox(cr, 34, 40, 12, 22, 3, rgb(0xf4ecd8), shaded(2));
            drawFlameTongue(cr, 40, 40, 9, 14, lcg.unit(), rgb(0x9cf26a), rgb(0xe0ff9a), rgb(0xffffff));
            break;
        case 3:
            // Three strokes meet at (36, 52), which makes a forked crack.
            drawLine(cr, 22, 46, 36, 52, 2.2, rgb(0x3a3248), 0.8);
            drawLine(cr, 36, 52, 42, 62, 2.2, rgb(0x3a3248), 0.8);
            drawLine(cr, 36, 52, 56, 50, 2.2, rgb(0x3a3248), 0.8);
            break;
        case 4:
            pebbles(cr, lcg, rgb(0x8a879c), 3);
            break;
        case 5:
            drawEllipse(cr, 40, 52, 18, 12, rgb(0xff8a2a), shaded(2.5));
            // Stepping by 2 gives k = -1 and 1 and skips the middle, leaving one groove on each
            // side that leans slightly outwards.
            for (int k = -1; k <= 1; k += 2)
                drawLine(cr, 40 + k * 7, 42, 40 + k * 8, 62, 1.5, rgb(0xb04a10), 0.7);
            drawLine(cr, 40, 40, 42, 34, 3, rgb(0x3a5a1a));
            drawPolygon(cr, {{33, 48}, {37, 48}, {35, 44}}, rgb(0x3a1a04), flat(0));
            drawPolygon(cr, {{43, 48}, {47, 48}, {45, 44}}, rgb(0x3a1a04), flat(0));
            break;
        case 6:
            mushroom(cr, 34, 62, 1.0, rgb(0x7bbf5a), rgb(0xe0ff9a));
            mushroom(cr, 50, 60, 0.7, rgb(0x9cf26a), rgb(0xffffff));
            break;
        default:
            for (int k = 0; k < 3; ++k) leaf(cr, 40, 52, 16, -2.6 + k * 1.1, rgb(0x9a6a3a));
            break;
    }
}

// Again the pebbles alone draw on the generator. The white shapes carry outlines or sit on darker
// ones where they would otherwise be lost against pale ground.
void paintGlacierDeco(cairo_t* cr, int i, Lcg& lcg) {
    switch (i % 8) {
        case 0:
            drawEllipse(cr, 40, 56, 24, 11, rgb(0xffffff), outlined(rgb(0x7fb2c8), 2, false, true));
            drawEllipse(cr, 32, 50, 10, 6, rgb(0xffffff), flat(0));
            break;
        case 1:
            drawPolygon(cr, {{34, 62}, {30, 40}, {38, 28}, {44, 44}, {46, 62}}, rgb(0xa8e4f6),
                        outlined(rgb(0x2f6f8f), 2.2));
            // The smaller crystal starts from the larger one's foot at (46, 62), so the two stand
            // as one cluster.
            drawPolygon(cr, {{46, 62}, {50, 44}, {56, 52}, {54, 62}}, rgb(0xc8f0fc),
                        outlined(rgb(0x2f6f8f), 2.2));
            break;
        case 2:
            // Six spokes 60 degrees apart, each 12 long, form the snowflake.
            for (int k = 0; k < 6; ++k) {
                double a = k * M_PI / 3;
                drawLine(cr, 40, 46, 40 + std::cos(a) * 12, 46 + std::sin(a) * 12, 2.2, rgb(0xffffff), 0.9);
            }
            break;
        case 3:
            drawLine(cr, 22, 44, 36, 50, 2, rgb(0x6fb8d6), 0.9);
            drawLine(cr, 36, 50, 40, 62, 2, rgb(0x6fb8d6), 0.9);
            drawLine(cr, 36, 50, 58, 46, 2, rgb(0x6fb8d6), 0.9);
            break;
        case 4:
            pebbles(cr, lcg, rgb(0x8fb8cc), 2);
            drawEllipse(cr, 40, 44, 12, 4, rgb(0xffffff), flat(0));
            break;
        case 5:
            for (int k = 0; k < 2; ++k) {
                double y = 40 + k * 16;
                drawEllipse(cr, 34 + k * 10, y, 4, 6, rgb(0x9ccbe0), flat(0));
            }
            break;
        case 6:
            drawEllipse(cr, 40, 52, 20, 9, rgb(0x7fd6e6), outlined(rgb(0x2f6f8f), 2, true, false));
            drawLine(cr, 30, 50, 40, 48, 2, {1, 1, 1}, 0.9);
            break;
        default:
            // A spine, three ribs at x = 34, 40 and 46, a tail triangle on the right and a round
            // head on the left.
            drawLine(cr, 28, 52, 52, 52, 3, rgb(0xc8c0b0));
            for (int k = 0; k < 3; ++k) drawLine(cr, 34 + k * 6, 46, 34 + k * 6, 58, 2, rgb(0xc8c0b0));
            drawPolygon(cr, {{52, 52}, {60, 46}, {60, 58}}, rgb(0xc8c0b0), flat(0));
            drawCircle(cr, 26, 52, 4, rgb(0xc8c0b0), flat(0));
            break;
    }
}

// Tile `index` of a scene's decoration set, drawn in an 80-pixel tile.
void paintDecoTile(cairo_t* cr, Theme theme, int index) {
    // The "deco" suffix gives these tiles a different seed text from the base ground of the same
    // theme.
    Lcg lcg(seedOf(std::string(themeCode(theme)) + "deco") + uint32_t(index) * 104729u);
    // The second eight are the first eight turned around and shifted, for variety.
    if (index >= 8) {
        // The first two steps mirror the tile about x = 40. The shift then acts in mirrored space,
        // where positive x moves left: index 8 gives (4, -3), which lands 4 to the left and 3 up.
        // Nothing is restored here, so the caller has to give each tile its own drawing state.
        cairo_translate(cr, 80, 0);
        cairo_scale(cr, -1, 1);
        cairo_translate(cr, (index % 3) * 4.0 - 4, (index % 2) * 6.0 - 3);
    }
    switch (theme) {
        case Theme::Jungle:
            paintJungleDeco(cr, index, lcg);
            break;
        case Theme::Graveyard:
            paintGraveyardDeco(cr, index, lcg);
            break;
        case Theme::Glacier:
            paintGlacierDeco(cr, index, lcg);
            break;
    }
}

// Sizes are in pixels at the map's own scale. The `from` field keeps the first map that named the
// picture, for the message when a later map disagrees.
struct TileSet {
    std::string source, from;
    int width = 0, height = 0, tileW = 0, tileH = 0;
    int spacing = 0, margin = 0;
};

// A missing attribute counts as 0, but one that is present and not a number, negative or too large
// is refused rather than ignored.
int optionalAttr(const tinyxml2::XMLElement* e, const char* name, const std::string& where) {
    if (!e->Attribute(name)) return 0;
    int v = 0;
    if (e->QueryIntAttribute(name, &v) != tinyxml2::XML_SUCCESS || v < 0 || v > kMaxTileSet)
        fail(where + ": attribute " + name + " must be an integer in 0.." + std::to_string(kMaxTileSet));
    return v;
}

// Here a missing attribute is refused as well, since the query then does not succeed. Zero is
// ruled out because tile sizes end up in a divisor and in the drawing scale.
int positiveAttr(const tinyxml2::XMLElement* e, const char* name, const std::string& where, int max) {
    int v = 0;
    if (e->QueryIntAttribute(name, &v) != tinyxml2::XML_SUCCESS || v <= 0 || v > max)
        fail(where + ": attribute " + name + " must be an integer in 1.." + std::to_string(max));
    return v;
}

// Every tile-set picture the levels' tile maps name, in file order.
std::vector<TileSet> readTileSets(const std::string& sourceDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    for (const fs::directory_entry& d : fs::directory_iterator(sourceDir + "/map", ec))
        if (d.path().extension() == ".tmx") files.push_back(d.path().string());
    // A folder that cannot be opened makes the loop run zero times and is caught here; a folder
    // without maps is no error and yields an empty list.
    if (ec) fail("cannot list the tile maps under " + sourceDir + "/map: " + ec.message());
    // Directory order is not specified, so sorting fixes both the order of the output and which
    // map counts as the first to name a picture.
    std::sort(files.begin(), files.end());
    // The map finds repeats by name while the vector keeps the order of first appearance.
    std::map<std::string, TileSet> byName;
    std::vector<TileSet> out;
    for (const std::string& file : files) {
        tinyxml2::XMLDocument doc;
        if (doc.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS)
            fail("cannot read the tile map " + file + ": " + (doc.ErrorStr() ? doc.ErrorStr() : "unknown"));
        const tinyxml2::XMLElement* map = doc.RootElement();
        // The root is null when a document has no element, so that is tested before its name is
        // read.
        if (!map || std::string(map->Name()) != "map") fail(file + ": not a tile map");
        for (const tinyxml2::XMLElement* ts = map->FirstChildElement("tileset"); ts;
             ts = ts->NextSiblingElement("tileset")) {
            std::string where = file + " line " + std::to_string(ts->GetLineNum());
            // Such an entry points to another file for its image and tile size, which the checks
            // below need to find right here.
            if (ts->Attribute("source"))
                fail(where + ": tile sets kept in their own files are not supported");
            const tinyxml2::XMLElement* image = ts->FirstChildElement("image");
            if (!image || !image->Attribute("source")) fail(where + ": tile set without an image");
            TileSet t;
            t.source = image->Attribute("source");
            t.from = file;
            // The name is reused as an output name under "map/", so it must not lead to another
            // folder. The dot is required because drawGround splits the name there to insert
            // "-hd".
            if (t.source.empty() || t.source.find('/') != std::string::npos ||
                t.source.find('\\') != std::string::npos || t.source.find("..") != std::string::npos ||
                t.source.rfind('.') == std::string::npos)
                fail(where + ": tile set image \"" + t.source +
                     "\" must be a plain picture name next to the map");
            t.tileW = positiveAttr(ts, "tilewidth", where, kMaxTileSet);
            t.tileH = positiveAttr(ts, "tileheight", where, kMaxTileSet);
            t.width = positiveAttr(image, "width", where, kMaxTileSet);
            t.height = positiveAttr(image, "height", where, kMaxTileSet);
            t.spacing = optionalAttr(ts, "spacing", where);
            t.margin = optionalAttr(ts, "margin", where);
            // A picture shared by several maps is listed once, so its picture and tile sizes have
            // to agree wherever it appears.
            auto seen = byName.find(t.source);
            if (seen == byName.end()) {
                byName.emplace(t.source, t);
                out.push_back(t);
            } else if (seen->second.width != t.width || seen->second.height != t.height ||
                       seen->second.tileW != t.tileW || seen->second.tileH != t.tileH) {
                fail(where + ": tile set image \"" + t.source + "\" has another size or tile size than in " +
                     seen->second.from);
            }
        }
    }
    return out;
}

// A tile-set picture at `scale` times the map's own size, each tile one
// decoration. The game scales the tiles and the picture but keeps the
// tile set's margin and spacing, so those stay as written at either size.
Sheet tileSetPicture(const TileSet& t, int scale) {
    Sheet sheet(t.width * scale, t.height * scale, 1, 1);
    Theme theme = themeOf(t.source);
    int tw = t.tileW * scale, th = t.tileH * scale;
    int w = t.width * scale, h = t.height * scale;
    // Counts whole tiles: n tiles need n * tw plus n - 1 gaps, hence the one spacing added on top.
    // A width of 328 with tiles of 80, margin 1 and spacing 2 gives 328 / 82 = 4; at double size
    // 656 / 162 is again 4. Margins wider than the picture would make this negative, so it stops
    // at 0.
    int cols = std::max(0, (w - 2 * t.margin + t.spacing) / (tw + t.spacing));
    int rows = std::max(0, (h - 2 * t.margin + t.spacing) / (th + t.spacing));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            sheet.area(t.margin + c * (tw + t.spacing), t.margin + r * (th + t.spacing), tw, th,
                       [&](cairo_t* cr) {
                           // Fits the 80-unit drawing to the real tile, each axis on its own: a
                           // 40-pixel tile is drawn at half size, and a tile that is not square
                           // stretches the motif.
                           cairo_scale(cr, double(tw) / kTile, double(th) / kTile);
                           // Numbers run row by row, so the first eight tiles show the plain
                           // motifs and later ones the mirrored and shifted ones.
                           paintDecoTile(cr, theme, r * cols + c);
                       });
    return sheet;
}

// ---- border pieces ------------------------------------------------------------

// A piece of the wall round the map, 3 cells long, drawn with its crown on
// the edge that faces the play field. The lower piece lies along the bottom
// edge unturned and, turned a quarter clockwise, along the left edge: its top
// edge faces the field both times. The upper piece lies along the top edge
// and, turned the same way, along the right edge, where its bottom edge faces
// the field; so it is the lower piece upside down, and every edge of the map
// shows the same wall from the field.
void paintBorder(cairo_t* cr, Theme theme, bool upper) {
    const Palette& p = paletteOf(theme);
    const double w = 3 * kTile, h = kTile;
    if (upper) {
        // Maps y to 80 - y, so all the code below can draw the lower piece and never needs to ask
        // which one it is.
        cairo_translate(cr, 0, h);
        cairo_scale(cr, 1, -1);
    }
    // Divides the piece: the crown stands above y = 44 and the stone face fills the 36 below.
    const double faceTop = 44;
    // Front face with stones or blocks, repeating every 40 pixels so the pieces join.
    cairo_rectangle(cr, 0, faceTop, w, h - faceTop);
    paintShape(cr, p.wall, flat(0));
    // Gives two rows, with blocks starting at y = 48 and 66; a third would start at the bottom
    // edge and fails the test.
    for (int row = 0; row * 18 + faceTop < h; ++row) {
        double y = faceTop + 4 + row * 18;
        for (int k = 0; k < 6; ++k) {
            // Odd rows move by 20, half the block pitch, so the upright joints of the two rows do
            // not line up.
            double x = k * 40 + (row % 2) * 20 - 20;
            drawRoundedBox(cr, x + 2, y, 36, 14, 4, lighter(p.wall, 0.08 + 0.05 * ((k + row) % 2)),
                           outlined(outlineOf(p.wall), 2, true, true));
        }
    }
    // Top: each scene's own crown along the wall.
    switch (theme) {
        case Theme::Jungle:
            // Reaches 4 below the top of the face, down to the first row of blocks, so no bare
            // wall shows between leaves and stone.
            cairo_rectangle(cr, 0, 0, w, faceTop + 4);
            paintShape(cr, darker(p.leaf, 0.1), flat(0));
            // Seven bushes for six 40-pixel steps: the last is the first moved by the full 240, so
            // a bush cut at one end continues on the next piece.
            for (int k = 0; k < 7; ++k) {
                double x = k * 40 - 10;
                drawCircle(cr, x + 20, faceTop - 6, 17, p.leaf,
                           outlined(darker(p.leaf, 0.6), 2.5, true, false));
                drawCircle(cr, x + 8, faceTop - 16, 11, lighter(p.leaf, 0.12),
                           outlined(darker(p.leaf, 0.6), 2, true, false));
            }
            for (int k = 0; k < 6; ++k)
                drawCircle(cr, 20 + k * 40, faceTop - 14, 2.6, rgb(0xff5a3c), flat(1.2));
            break;
        case Theme::Graveyard:
            cairo_rectangle(cr, 0, 0, w, faceTop + 2);
            paintShape(cr, darker(p.groundA, 0.3), flat(0));
            // Runs 4 past both ends, which pushes the rounded corners and side outlines out of the
            // picture and lets the ledge continue unbroken.
            drawRoundedBox(cr, -4, faceTop - 8, w + 8, 10, 3, p.wallTop,
                           outlined(outlineOf(p.wallTop), 2.5, true, false));
            // Bars stand at 10, 30 and so on to 230. The half step left at each end keeps the
            // spacing of 20 across a joint.
            for (int k = 0; k < 12; ++k) {
                double x = k * 20 + 10;
                drawLine(cr, x, faceTop - 8, x, 6, 3.5, rgb(0x1e1a26));
                drawPolygon(cr, {{x - 4, 8}, {x, 0}, {x + 4, 8}}, rgb(0x2e2a36), flat(0));
            }
            // Comes after the bars so that the rail crosses in front of them.
            drawLine(cr, 0, 14, w, 14, 3, rgb(0x1e1a26));
            break;
        case Theme::Glacier:
            cairo_rectangle(cr, 0, 0, w, faceTop + 2);
            paintShape(cr, p.wallTop, flat(0));
            // The mounds start at -20 and the last at 220, so each end shows half of one and two
            // pieces join into a whole.
            for (int k = 0; k < 7; ++k) {
                double x = k * 40 - 20;
                cairo_new_path(cr);
                cairo_move_to(cr, x, faceTop);
                cairo_curve_to(cr, x + 4, faceTop - 16, x + 36, faceTop - 16, x + 40, faceTop);
                cairo_close_path(cr);
                paintShape(cr, {1, 1, 1}, outlined(rgb(0x7fb2c8), 2, false, true));
            }
            // Offset and length repeat every three icicles, lengths being 8, 13 and 18. Twelve is
            // a multiple of three, so the pattern carries on into the next piece; the longest tip
            // ends at y = 63, above the bottom edge.
            for (int k = 0; k < 12; ++k) {
                double x = k * 20 + 6 + (k % 3) * 3;
                double len = 8 + (k % 3) * 5;
                drawPolygon(cr, {{x - 3, faceTop + 1}, {x + 3, faceTop + 1}, {x, faceTop + 1 + len}},
                            rgb(0xd8f4fc), outlined(rgb(0x5f9fc0), 1.5, false, false));
            }
            break;
    }
    // A shadow line along the bottom grounds the wall.
    cairo_rectangle(cr, 0, h - 5, w, 5);
    // Painted last to darken the blocks as well. In the upper piece the flip puts this strip along
    // the picture's top edge, away from the field.
    setColour(cr, outlineOf(p.wall), 0.6);
    cairo_fill(cr);
}

}  // namespace

// Scene names supply both the theme and the start of the output names. Ground and tile sets go out
// as pictures of their own, while the wall pieces become frames of a shared atlas.
void drawGround(Out& out, const std::string& sourceDir) {
    for (const std::string& scene : sceneNames()) {
        Theme theme = themeOf(scene);
        Sheet base(kTile, kTile, 2, 2);
        for (int i = 0; i < 4; ++i)
            base.frame(i % 2, i / 2, [&](cairo_t* cr) { paintBaseTile(cr, theme, i); });
        out.picture("map/" + scene + "map_base-hd.png", base);

        // False makes the piece ending in "xia" and true the one ending in "shang"; the flag that
        // picks the name also picks the flip, so they cannot drift apart.
        for (bool upper : {false, true}) {
            Sheet piece(3 * kTile, kTile, 1, 1);
            piece.frame(0, 0, [&](cairo_t* cr) { paintBorder(cr, theme, upper); });
            out.frame(kBorderAtlas, scene + (upper ? "_dibian_shang.png" : "_dibian_xia.png"), piece);
        }
    }
    for (const TileSet& t : readTileSets(sourceDir)) {
        out.picture("map/" + t.source, tileSetPicture(t, 1));
        size_t dot = t.source.rfind('.');
        // Splits at the last dot, so "a.b.png" becomes "a.b-hd.png". The larger picture is drawn
        // afresh at double scale, not enlarged from the small one, which keeps its edges sharp.
        out.picture("map/" + t.source.substr(0, dot) + "-hd" + t.source.substr(dot), tileSetPicture(t, 2));
    }
}

}  // namespace assetgen::art

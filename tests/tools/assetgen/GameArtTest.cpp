// The game art as the game reads it: the generated atlases and pictures,
// decoded with the engine's own loaders and cut the way the game cuts them.
// Role sheets follow the role table, animations move, flame pieces join
// their neighbours, every tile a level places has something on it; and a
// role table the art cannot be drawn from stops the generator cleanly.

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "engine/resources/ImageLoader.h"
#include "engine/resources/SpriteSheetData.h"
#include "engine/resources/TileMapData.h"
#include "tools/assetgen/Content.h"
#include "tools/assetgen/ScreenFrames.h"

namespace assetgen {
namespace {

namespace fs = std::filesystem;

std::string envOr(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}
fs::path sourceDir() {
    return envOr("FL_SOURCE_DIR", FL_SOURCE_DIR);
}
fs::path binaryDir() {
    return envOr("FL_BINARY_DIR", FL_BINARY_DIR);
}
fs::path assetsOut() {
    return binaryDir() / "assets";
}

std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<fl::Image> loadPicture(const fs::path& p) {
    std::string bytes = readFile(p);
    if (bytes.empty()) return std::nullopt;
    return fl::decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), p.string());
}

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
};

// One frame of an atlas: its texture and where the frame lies in it.
struct Frame {
    const fl::Image* image = nullptr;
    Rect rect;
    int alpha(int x, int y) const {
        return image->pixels[(size_t(rect.y + y) * size_t(image->width) + size_t(rect.x + x)) * 4 + 3];
    }
    // The cell the game cuts at (col, row) in cells of cw x ch.
    Frame cell(int col, int row, int cw, int ch) const {
        return {image, {rect.x + col * cw, rect.y + row * ch, cw, ch}};
    }
};

struct Atlas {
    fl::Image image;
    fl::SpriteSheetData sheet;
};

// Every atlas a screen may load, read once.
class Atlases {
public:
    const Atlas* get(const std::string& base) {
        auto it = cache_.find(base);
        if (it == cache_.end()) {
            std::optional<Atlas> a;
            if (!fs::exists(assetsOut() / (base + ".plist"))) {
                cache_.emplace(base, std::nullopt);
                return nullptr;
            }
            std::optional<fl::Image> image = loadPicture(assetsOut() / (base + ".pvr.ccz"));
            std::optional<fl::SpriteSheetData> sheet =
                fl::parseSpriteSheet(readFile(assetsOut() / (base + ".plist")), base);
            if (image && sheet) a = Atlas{std::move(*image), std::move(*sheet)};
            it = cache_.emplace(base, std::move(a)).first;
        }
        return it->second ? &*it->second : nullptr;
    }
    // The frame as a screen loading `atlases` finds it.
    std::optional<Frame> find(const std::vector<std::string>& atlases, const std::string& name) {
        for (const std::string& base : atlases) {
            const Atlas* a = get(base);
            const fl::SpriteFrameData* f = a ? a->sheet.findFrame(name) : nullptr;
            if (!f) continue;
            EXPECT_FALSE(f->rotated) << name;
            return Frame{&a->image,
                         {int(f->rect.origin.x), int(f->rect.origin.y), int(f->rect.size.width),
                          int(f->rect.size.height)}};
        }
        return std::nullopt;
    }

private:
    std::map<std::string, std::optional<Atlas>> cache_;
};

struct Box {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    int count = 0;
};

// Where a frame is clearly drawn (alpha of at least half), ignoring soft shadows.
Box opaqueBox(const Frame& f) {
    Box b;
    for (int y = 0; y < f.rect.h; ++y)
        for (int x = 0; x < f.rect.w; ++x)
            if (f.alpha(x, y) >= 128) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

// Share of pixels whose colour or coverage visibly differs between two cells.
double changed(const Frame& a, const Frame& b) {
    int n = 0;
    for (int y = 0; y < a.rect.h; ++y)
        for (int x = 0; x < a.rect.w; ++x) {
            const uint8_t* p =
                &a.image->pixels[(size_t(a.rect.y + y) * size_t(a.image->width) + size_t(a.rect.x + x)) * 4];
            const uint8_t* q =
                &b.image->pixels[(size_t(b.rect.y + y) * size_t(b.image->width) + size_t(b.rect.x + x)) * 4];
            int d = 0;
            for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(p[c]) - int(q[c])));
            n += d > 40;
        }
    return double(n) / (a.rect.w * a.rect.h);
}

class GameArtTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(assetsOut() / "textures")) << "no generated assets under " << assetsOut();
    }
    std::vector<std::string> levelAtlases(const std::string& role) {
        std::vector<std::string> list = gameAtlases();
        list.push_back(roleAtlas(role));
        return list;
    }
    std::vector<std::string> bossLevelAtlases() {
        std::vector<std::string> list = gameAtlases();
        list.push_back(bossBombAtlas());
        return list;
    }
    Atlases atlases_;
};

// ---- role sheets ---------------------------------------------------------

struct RoleRows {
    const char* role;
    int breathingFrames;
    std::vector<int> walkingRows;  // frames per row of the walking sheet, in row order
};

// How the player cuts each role's sheets: the walking rows up, right, left,
// down, then the role's falling, getting-up and dying rows.
const RoleRows kRoles[] = {
    {"smurf", 2, {8, 8, 8, 8, 8, 8, 2}},
    {"viking", 2, {8, 8, 8, 8, 8, 7, 8, 6}},
    {"zombie", 2, {8, 8, 8, 8, 9, 11}},
    {"vampire", 4, {8, 8, 8, 8, 9, 9, 9, 9}},
};

struct RoleBox {
    int width = 0, height = 0, foot = 0;
};

RoleBox roleBox(const std::string& role) {
    rapidjson::Document doc;
    std::string text = readFile(sourceDir() / "assets/res/players.bin");
    doc.Parse(text.c_str());
    RoleBox b;
    if (doc.HasParseError() || !doc.HasMember(role.c_str())) return b;
    const rapidjson::Value& v = doc[role.c_str()];
    b.width = v["width"].GetInt();
    b.height = v["height"].GetInt();
    b.foot = v["foot_pos"].GetInt();
    return b;
}

TEST_F(GameArtTest, RoleSheetsAreCutInCellsOfTheRolesBoxAndEveryFrameTheGameCutsIsDrawnAndMoves) {
    for (const RoleRows& r : kRoles) {
        SCOPED_TRACE(r.role);
        RoleBox box = roleBox(r.role);
        ASSERT_GT(box.width, 0);
        std::vector<std::string> atlases = levelAtlases(r.role);
        std::optional<Frame> entrance = atlases_.find(atlases, std::string(r.role) + "_chuchang.png");
        std::optional<Frame> breathing = atlases_.find(atlases, std::string(r.role) + "_huxi.png");
        std::optional<Frame> walking = atlases_.find(atlases, std::string(r.role) + ".png");
        ASSERT_TRUE(entrance && breathing && walking);

        // The cell is twice the collision box wide, so the box and the marker
        // over the head (at x = width in the player's own space) sit on its centre line.
        int cw = entrance->rect.w / 2, ch = entrance->rect.h;
        EXPECT_EQ(cw, 2 * box.width);
        EXPECT_EQ(ch, 2 * box.height + box.foot);
        EXPECT_EQ(breathing->rect.w, r.breathingFrames * cw);
        EXPECT_EQ(breathing->rect.h, 4 * ch);
        int widest = *std::max_element(r.walkingRows.begin(), r.walkingRows.end());
        EXPECT_EQ(walking->rect.w, widest * cw);
        EXPECT_EQ(walking->rect.h, int(r.walkingRows.size()) * ch);

        for (int i = 0; i < 2; ++i)
            EXPECT_GT(opaqueBox(entrance->cell(i, 0, cw, ch)).count, 0) << "entrance " << i;
        EXPECT_GT(changed(entrance->cell(0, 0, cw, ch), entrance->cell(1, 0, cw, ch)), 0.05);
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < r.breathingFrames; ++i) {
                Frame f = breathing->cell(i, row, cw, ch);
                EXPECT_GT(opaqueBox(f).count, 0) << "breathing row " << row << " frame " << i;
                // Breathing is visible: each frame differs from the next.
                Frame next = breathing->cell((i + 1) % r.breathingFrames, row, cw, ch);
                EXPECT_GT(changed(f, next), 0.01) << "breathing row " << row << " frame " << i;
            }
        for (size_t row = 0; row < r.walkingRows.size(); ++row)
            for (int i = 0; i < r.walkingRows[row]; ++i) {
                Frame f = walking->cell(i, int(row), cw, ch);
                EXPECT_GT(opaqueBox(f).count, 0) << "walking sheet row " << row << " frame " << i;
                if (row < 4) {
                    Frame next = walking->cell((i + 1) % r.walkingRows[row], int(row), cw, ch);
                    EXPECT_GT(changed(f, next), 0.02) << "walk row " << row << " frame " << i;
                }
            }

        // Standing facing down: centred on the box, feet where the foot offset
        // puts them, head just under the marker's place.
        Box stand = opaqueBox(breathing->cell(0, 3, cw, ch));
        EXPECT_NEAR((stand.left + stand.right) / 2.0, cw / 2.0, 3);
        EXPECT_NEAR(stand.bottom, ch - 1 - box.foot, 3);
        EXPECT_LE(stand.top, 16);
    }
}

TEST_F(GameArtTest, RolesLookDifferentFromEachOther) {
    // The standing front views of any two roles differ in most of their drawn pixels.
    std::vector<Frame> fronts;
    for (const RoleRows& r : kRoles) {
        std::optional<Frame> breathing =
            atlases_.find(levelAtlases(r.role), std::string(r.role) + "_huxi.png");
        ASSERT_TRUE(breathing);
        int cw = breathing->rect.w / r.breathingFrames, ch = breathing->rect.h / 4;
        Frame f = breathing->cell(0, 3, cw, ch);
        f.rect.w = f.rect.h = std::min(76, std::min(cw, ch));  // compare the same area of each
        f.rect.x += (cw - f.rect.w) / 2;
        f.rect.y += ch - f.rect.h;
        fronts.push_back(f);
    }
    for (size_t a = 0; a < fronts.size(); ++a)
        for (size_t b = a + 1; b < fronts.size(); ++b)
            EXPECT_GT(changed(fronts[a], fronts[b]), 0.2) << kRoles[a].role << " and " << kRoles[b].role;
}

// ---- flames --------------------------------------------------------------

// Which edges of its cell a flame piece reaches: it must touch the pieces
// beside it in the explosion and stay clear of the others.
struct Edges {
    bool left, top, right, bottom;
};

Edges edgesOf(int piece) {
    switch (piece) {
        case 1:
            return {true, true, true, true};
        case 2:
            return {false, false, true, false};  // left arm's end: joins the cell to its right
        case 3:
            return {true, false, true, false};
        case 4:
            return {false, false, false, true};  // up arm's end: joins the cell below
        case 5:
            return {false, true, false, true};
        case 6:
            return {true, false, false, false};
        case 7:
            return {true, false, true, false};
        case 8:
            return {false, true, false, false};
        default:
            return {false, true, false, true};
    }
}

void expectFlameStrips(Atlases& atlases, const std::vector<std::string>& list, const std::string& stem,
                       int frames) {
    for (int piece = 1; piece <= 9; ++piece) {
        std::string name = stem + "-zd0" + std::to_string(piece) + ".png";
        SCOPED_TRACE(name);
        std::optional<Frame> strip = atlases.find(list, name);
        ASSERT_TRUE(strip);
        ASSERT_EQ(strip->rect.w % frames, 0);
        int cw = strip->rect.w / frames, ch = strip->rect.h;
        EXPECT_EQ(cw, 80);
        EXPECT_EQ(ch, 80);
        for (int i = 0; i < frames; ++i)
            EXPECT_GT(opaqueBox(strip->cell(i, 0, cw, ch)).count, 0) << "frame " << i;
        // At the height of the blaze the piece reaches exactly the edges it shares.
        Frame f = strip->cell(frames / 2, 0, cw, ch);
        Edges e = edgesOf(piece);
        EXPECT_EQ(f.alpha(0, 40) >= 128, e.left);
        EXPECT_EQ(f.alpha(40, 0) >= 128, e.top);
        EXPECT_EQ(f.alpha(79, 40) >= 128, e.right);
        EXPECT_EQ(f.alpha(40, 79) >= 128, e.bottom);
    }
}

TEST_F(GameArtTest, FlamePiecesJoinTheirNeighboursForEveryRoleAndTheBoss) {
    for (const RoleRows& r : kRoles) {
        SCOPED_TRACE(r.role);
        int frames = std::string(r.role) == "viking" ? 8 : 9;
        expectFlameStrips(atlases_, levelAtlases(r.role), r.role, frames);
        for (const char* fuse : {"-zd.png", "-timer-zd.png"}) {
            std::optional<Frame> bomb = atlases_.find(levelAtlases(r.role), r.role + std::string(fuse));
            ASSERT_TRUE(bomb) << fuse;
            EXPECT_EQ(bomb->rect.w, 2 * bomb->rect.h) << fuse;
            EXPECT_GT(changed(bomb->cell(0, 0, bomb->rect.h, bomb->rect.h),
                              bomb->cell(1, 0, bomb->rect.h, bomb->rect.h)),
                      0.005)
                << fuse;
        }
    }
    expectFlameStrips(atlases_, bossLevelAtlases(), "boss", 9);
}

// ---- items, projectiles, marker, skill effects ----------------------------

struct Grid {
    const char* frame;
    int cols, rows;
    bool bossLevel;
};

TEST_F(GameArtTest, GridsHaveSomethingInEveryCellTheGameCuts) {
    const Grid grids[] = {
        {"coin0.png", 4, 2, false},
        {"coin1.png", 4, 2, false},
        {"speed.png", 4, 2, false},
        {"power.png", 4, 2, false},
        {"bomb.png", 4, 2, false},
        {"penhuokou_zidan.png", 4, 4, false},
        {"wandoujia_zidan.png", 4, 4, false},
        {"green_head_sign.png", 2, 1, false},
        {"boss-zd.png", 4, 1, true},
        {"cl_MBJ_huo.png", 7, 1, true},
        {"md_MBJ-guzhua.png", 9, 1, true},
    };
    for (const Grid& g : grids) {
        SCOPED_TRACE(g.frame);
        std::optional<Frame> f =
            atlases_.find(g.bossLevel ? bossLevelAtlases() : levelAtlases("smurf"), g.frame);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->rect.w % g.cols, 0);
        ASSERT_EQ(f->rect.h % g.rows, 0);
        int cw = f->rect.w / g.cols, ch = f->rect.h / g.rows;
        for (int row = 0; row < g.rows; ++row)
            for (int col = 0; col < g.cols; ++col)
                EXPECT_GT(opaqueBox(f->cell(col, row, cw, ch)).count, 0) << "cell " << col << ", " << row;
    }
    // An item pops out of the broken tile: its first frame is the smallest of the row.
    for (const char* item : {"coin0.png", "coin1.png", "speed.png", "power.png", "bomb.png"}) {
        std::optional<Frame> f = atlases_.find(levelAtlases("smurf"), item);
        ASSERT_TRUE(f);
        int cw = f->rect.w / 4, ch = f->rect.h / 2;
        EXPECT_LT(opaqueBox(f->cell(0, 0, cw, ch)).count, opaqueBox(f->cell(3, 0, cw, ch)).count / 2) << item;
    }
}

// ---- drawings inside their frames -------------------------------------------

// Edges of a cell that a clearly drawn pixel (alpha of at least half) touches;
// the bottom edge is the ground things stand on and is not counted.
std::string clippedEdges(const Frame& f) {
    std::string out;
    auto any = [&](int x0, int y0, int dx, int dy, int n) {
        for (int i = 0; i < n; ++i)
            if (f.alpha(x0 + i * dx, y0 + i * dy) >= 128) return true;
        return false;
    };
    if (any(0, 0, 1, 0, f.rect.w)) out += " top";
    if (any(0, 0, 0, 1, f.rect.h)) out += " left";
    if (any(f.rect.w - 1, 0, 0, 1, f.rect.h)) out += " right";
    return out;
}

TEST_F(GameArtTest, StandingThingsAndCharactersAreNotCutOffAtTheirFrameEdges) {
    // A shape that runs into the edge of its frame shows a hard straight cut
    // when the frame is drawn on the map. Every frame the game cuts from a
    // catalogue picture, of everything that stands on a cell (not the ground,
    // walls and conveyors, which fill their cells edge to edge, nor the fire
    // wall, whose trail runs on into the next wall), and every role frame.
    GameContent content;
    std::vector<std::string> errors;
    ASSERT_TRUE(loadContent((sourceDir() / "assets").string(), &content, &errors));
    std::vector<std::string> atlases = levelAtlases("smurf");
    for (const std::string& s : sceneNames()) atlases.push_back(bossAtlas(s));
    std::set<std::string> seen;
    int cells = 0;
    for (const levelcheck::MapCell& cell : content.catalogue.cells) {
        if (cell.type == 12 || cell.type == 1 || cell.type == 8 || cell.type == 16) continue;
        if (!seen.insert(cell.fileName).second) continue;
        SCOPED_TRACE(cell.fileName);
        std::optional<Frame> picture = atlases_.find(atlases, cell.fileName);
        ASSERT_TRUE(picture);
        // The puppet hangs from strings that run up out of its frame.
        bool strings = cell.fileName.rfind("md_muou", 0) == 0;
        for (const levelcheck::CellAnimation& a : cell.animations)
            for (int i = 0; i < a.frameNum; ++i) {
                Frame f{picture->image,
                        {picture->rect.x + int(2 * a.offsetX) + i * 2 * a.width,
                         picture->rect.y + int(2 * a.offsetY), 2 * a.width, 2 * a.height}};
                std::string edges = clippedEdges(f);
                if (strings && edges.rfind(" top", 0) == 0) edges.erase(0, 4);
                EXPECT_EQ(edges, "") << "animation " << a.id << " frame " << i;
                ++cells;
            }
    }
    EXPECT_GT(cells, 300);
    for (const RoleRows& r : kRoles) {
        SCOPED_TRACE(r.role);
        std::vector<std::string> list = levelAtlases(r.role);
        std::optional<Frame> entrance = atlases_.find(list, std::string(r.role) + "_chuchang.png");
        std::optional<Frame> breathing = atlases_.find(list, std::string(r.role) + "_huxi.png");
        std::optional<Frame> walking = atlases_.find(list, std::string(r.role) + ".png");
        ASSERT_TRUE(entrance && breathing && walking);
        int cw = entrance->rect.w / 2, ch = entrance->rect.h;
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(clippedEdges(entrance->cell(i, 0, cw, ch)), "") << "entrance " << i;
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i < r.breathingFrames; ++i)
                EXPECT_EQ(clippedEdges(breathing->cell(i, row, cw, ch)), "")
                    << "breathing " << row << ", " << i;
        for (size_t row = 0; row < r.walkingRows.size(); ++row)
            for (int i = 0; i < r.walkingRows[row]; ++i)
                EXPECT_EQ(clippedEdges(walking->cell(i, int(row), cw, ch)), "")
                    << "sheet row " << row << ", " << i;
    }
}

// ---- ground ----------------------------------------------------------------

TEST_F(GameArtTest, BorderPiecesShowTheFieldTheSameFaceOnEveryEdge) {
    // The lower piece lies along the bottom edge and, turned a quarter,
    // along the left; the upper along the top and the right. The field lies
    // above the lower piece and below the upper one, so the upper piece must
    // be the lower one upside down for all four edges to look alike.
    for (const std::string& scene : sceneNames()) {
        SCOPED_TRACE(scene);
        std::optional<Frame> lower = atlases_.find(gameAtlases(), scene + "_dibian_xia.png");
        std::optional<Frame> upper = atlases_.find(gameAtlases(), scene + "_dibian_shang.png");
        ASSERT_TRUE(lower && upper);
        ASSERT_EQ(lower->rect.w, 240);
        ASSERT_EQ(lower->rect.h, 80);
        ASSERT_EQ(upper->rect.w, lower->rect.w);
        ASSERT_EQ(upper->rect.h, lower->rect.h);
        int differ = 0, h = lower->rect.h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < lower->rect.w; ++x) {
                const uint8_t* p =
                    &lower->image->pixels[(size_t(lower->rect.y + y) * size_t(lower->image->width) +
                                           size_t(lower->rect.x + x)) *
                                          4];
                const uint8_t* q =
                    &upper->image->pixels[(size_t(upper->rect.y + h - 1 - y) * size_t(upper->image->width) +
                                           size_t(upper->rect.x + x)) *
                                          4];
                int d = 0;
                for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(p[c]) - int(q[c])));
                differ += d > 24;
            }
        EXPECT_LT(differ, lower->rect.w * h / 100);
        // And the wall is really there: the piece is opaque across its whole length.
        Box b = opaqueBox(*lower);
        EXPECT_EQ(b.left, 0);
        EXPECT_EQ(b.right, lower->rect.w - 1);
    }
}

TEST_F(GameArtTest, BaseGroundsCoverTheirTwoByTwoTilesCompletely) {
    for (const std::string& scene : sceneNames()) {
        std::optional<fl::Image> ground = loadPicture(assetsOut() / "map" / (scene + "map_base-hd.png"));
        ASSERT_TRUE(ground) << scene;
        EXPECT_EQ(ground->width, 160);
        EXPECT_EQ(ground->height, 160);
        int holes = 0;
        for (size_t i = 3; i < ground->pixels.size(); i += 4) holes += ground->pixels[i] != 255;
        EXPECT_EQ(holes, 0) << scene;
    }
}

std::string hdName(const std::string& source) {
    size_t dot = source.rfind('.');
    return source.substr(0, dot) + "-hd" + source.substr(dot);
}

TEST_F(GameArtTest, EveryTileALevelPlacesIsDrawnInBothTileSetSizes) {
    std::map<std::string, std::optional<fl::Image>> twins;  // "-hd" pictures by tile set image
    int checked = 0;
    for (const fs::directory_entry& d : fs::directory_iterator(sourceDir() / "assets/map")) {
        if (d.path().extension() != ".tmx") continue;
        std::optional<fl::TileMapData> map =
            fl::parseTileMap(readFile(d.path()), "map", d.path().filename().string());
        ASSERT_TRUE(map) << d.path();
        for (const fl::TilesetData& ts : map->tilesets) {
            if (twins.count(ts.imageSource)) continue;
            std::optional<fl::Image> plain = loadPicture(assetsOut() / "map" / ts.imageSource);
            std::optional<fl::Image> twin = loadPicture(assetsOut() / "map" / hdName(ts.imageSource));
            ASSERT_TRUE(plain && twin) << ts.imageSource;
            EXPECT_EQ(plain->width, ts.imageWidth);
            EXPECT_EQ(plain->height, ts.imageHeight);
            EXPECT_EQ(twin->width, 2 * ts.imageWidth);
            EXPECT_EQ(twin->height, 2 * ts.imageHeight);
            twins[ts.imageSource] = std::move(twin);
        }
        for (const fl::TileLayerData& layer : map->layers)
            for (const fl::TileCell& cell : layer.cells) {
                if (cell.gid == 0) continue;
                std::optional<fl::TileSource> source = map->tileSource(cell.gid);
                ASSERT_TRUE(source);
                const fl::Image& twin = *twins[map->tilesets[source->tileset].imageSource];
                // The game doubles the tile size and reads the "-hd" picture.
                Frame tile{&twin,
                           {int(source->rect.origin.x) * 2, int(source->rect.origin.y) * 2,
                            int(source->rect.size.width) * 2, int(source->rect.size.height) * 2}};
                EXPECT_GT(opaqueBox(tile).count, 0) << d.path().filename() << " tile " << cell.gid;
                ++checked;
            }
    }
    EXPECT_GT(checked, 0);
}

// ---- a role table the art cannot be drawn from ------------------------------------

struct Outcome {
    int code = -1;
    std::string out;
};

Outcome runAssetgen(const fs::path& source, const fs::path& out) {
    std::string cmd = (binaryDir() / "assetgen").string() + " --source '" + source.string() + "' --out '" +
                      out.string() + "' --no-contact --lenient 2>&1";
    Outcome r;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST_F(GameArtTest, ARoleTableOutOfRangeStopsTheGeneratorWithALineNamingTheRole) {
    ASSERT_TRUE(fs::exists(binaryDir() / "assetgen"));
    struct Case {
        const char* role;
        const char* entry;
        const char* why;
    };
    // Each passes as JSON with integer members; the art cannot be drawn from it.
    const Case cases[] = {
        {"viking", R"({"width": 5000, "height": 44, "speed": 4, "foot_pos": 14})",
         "a cell wider than an atlas"},
        {"zombie", R"({"width": 0, "height": 48, "speed": 3, "foot_pos": 11})", "no width"},
        {"smurf", R"({"width": 40, "height": 42, "speed": 6, "foot_pos": -3})", "feet below the cell"},
    };
    fs::path dir = fs::temp_directory_path() / ("gameart_roles_" + std::to_string(getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(sourceDir() / "assets", dir / "assets", fs::copy_options::recursive);
        rapidjson::Document doc;
        std::string text = readFile(dir / "assets/res/players.bin");
        doc.Parse(text.c_str());
        ASSERT_FALSE(doc.HasParseError());
        std::string table = "{";
        for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
            std::string name = it->name.GetString();
            if (table.size() > 1) table += ",";
            if (name == c.role) {
                table += "\"" + name + "\": " + c.entry;
            } else {
                const rapidjson::Value& v = it->value;
                table += "\"" + name + "\": {\"width\": " + std::to_string(v["width"].GetInt()) +
                         ", \"height\": " + std::to_string(v["height"].GetInt()) +
                         ", \"speed\": " + std::to_string(v["speed"].GetInt()) +
                         ", \"foot_pos\": " + std::to_string(v["foot_pos"].GetInt()) + "}";
            }
        }
        std::ofstream(dir / "assets/res/players.bin", std::ios::trunc) << table << "}\n";

        Outcome r = runAssetgen(dir / "assets", dir / "out");
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find("players.bin"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find(c.role), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(dir / "out/textures")) << "nothing is written from a table that was refused";
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace assetgen

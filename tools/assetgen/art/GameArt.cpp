// Entry of the game-art module: reads the catalogue, draws every catalogue
// picture strip by strip, then the frames the code names outside it.

#include "tools/assetgen/art/ArtParts.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace assetgen {
namespace art {
namespace {

constexpr const char* kApeKing = "cl_MB_yuanren.png";

// The game tells bosses by these picture names alone.
bool isBoss(const std::string& fileName) {
    return fileName == "md_MB_kulouwang.png" || fileName == "bc_MB_zhangyuguai.png" || fileName == kApeKing;
}

int argDigit(const CellEntry& e, size_t index, size_t pos, int fallback) {
    if (index >= e.args.size() || e.args[index].size() <= pos) return fallback;
    char c = e.args[index][pos];
    return c >= '0' && c <= '9' ? c - '0' : fallback;
}

Act actOf(const CellEntry& e, int index, const std::string& id, Dir& dir) {
    if (index < 0) return Act::Idle;
    switch (e.type) {
        case 100:
            if (id == "up" || id == "down" || id == "left" || id == "right") {
                dir = id == "up"      ? Dir::Up
                      : id == "left"  ? Dir::Left
                      : id == "right" ? Dir::Right
                                      : Dir::Down;
                return Act::Walk;
            }
            if (id == "attack") return Act::Attack;
            if (id == "prepare_attack") return Act::PrepareAttack;
            if (id == "dead") return Act::Dead;
            return Act::Walk;
        case 7:  // man-eating plant: idle, bite, closing, withering
            if (id == "2") return Act::Destroy;
            return index == 1 ? Act::Bite : index == 2 ? Act::Close : Act::Idle;
        case 15:
        case 55:
        case 59:
            dir = dirFromCode(argDigit(e, 0, 0, 1));
            if (id == "2") return Act::Destroy;
            if (id == "3") return Act::Throw;
            return index == 0 ? Act::Idle : Act::Glow;
        case 42:
            dir = dirFromCode(argDigit(e, 2, 0, 1));
            if (e.fileName != "md_chongzi.png") return Act::Idle;
            return index == 0 ? Act::Emerge : index == 1 ? Act::Burrow : Act::Crawl;
        case 8:
            dir = dirFromCode(argDigit(e, 0, 0, 1));
            return Act::Idle;
        case 11:
        case 38:
        case 40:
        case 44:
            return index == 0 ? Act::Idle : Act::Action;
        default:
            break;
    }
    if (id == "2") return Act::Destroy;
    if (id == "4") return Act::Open;
    return Act::Idle;
}

void paintFrame(cairo_t* cr, const CellFrame& f) {
    if (f.entry->type == 100) {
        if (!paintBoss(cr, f)) paintMonster(cr, f);
        return;
    }
    if (!paintTrap(cr, f)) paintTile(cr, f);
}

// Catalogue pictures go by size, spilling into the next atlas when one fills.
struct AtlasBudget {
    std::map<std::string, long> used;
    std::string place(const std::vector<std::string>& order, long area) {
        const long budget = 2048L * 2048L * 7 / 10;  // leaves room for packing slack
        for (const std::string& atlas : order) {
            if (used[atlas] + area <= budget) {
                used[atlas] += area;
                return atlas;
            }
        }
        fail("the catalogue pictures do not fit the scene atlases");
    }
};

std::string cellAtlas(AtlasBudget& budget, const Picture& p) {
    static const std::vector<std::string> scenetex = {
        "textures/scenetex_small-hd", "textures/scenetex_medium-hd", "textures/scenetex_big-hd",
        "textures/scenetex_big1-hd"};
    long area = long(p.width + 4) * (p.height + 4);
    const CellEntry& e = *p.first;
    if (e.type == 100) {
        if (isBoss(p.fileName)) {
            std::string theme = themeCode(themeOf(p.fileName));
            return budget.place({"textures/monster_" + theme + "_boss-hd"}, area);
        }
        if (themeOf(p.fileName) == Theme::Glacier)
            return budget.place({"textures/monster_2-hd", "textures/monster_1-hd"}, area);
        return budget.place({"textures/monster_1-hd", "textures/monster_2-hd"}, area);
    }
    size_t from = e.type == 51 ? 3 : area <= 324L * 164 ? 0 : area <= 324L * 964 && p.width <= 324 ? 1 : 2;
    return budget.place(std::vector<std::string>(scenetex.begin() + long(from), scenetex.end()), area);
}

// One strip to paint and what it shows.
struct Job {
    Strip strip;
    Act act = Act::Idle;
    Dir dir = Dir::Down;
};

// A monster's sheet is cut by the game strip by strip from the top, in
// frames of its first animation's size, whatever the other entries say:
// up, right, left, down, then for bosses the attack and the death (the ape
// king's wind-up). Each strip is as wide as the picture, at least 4 frames.
std::vector<Job> monsterJobs(Picture& p) {
    const CellEntry* e = nullptr;
    for (const Strip& s : p.strips)
        if (s.animIndex >= 0) {
            e = s.entry;
            break;
        }
    std::vector<Job> jobs;
    if (!e) return jobs;
    const CellAnim& a = e->anims.front();
    int fw = 2 * a.width, fh = 2 * a.height;
    int strips = isBoss(p.fileName) ? 6 : 4;
    if (4 * fw > 2048 || strips * fh > 2048)
        fail("monster picture " + p.fileName + ": " + std::to_string(strips) + " strips of 4 frames of " +
             std::to_string(fw) + " x " + std::to_string(fh) + " do not fit an atlas page");
    p.width = std::max(p.width, 4 * fw);
    p.height = std::max(p.height, strips * fh);
    int frames = p.fileName == "md_MB_kulouwang.png" ? 4 : p.width / fw;
    static const Dir walk[4] = {Dir::Up, Dir::Right, Dir::Left, Dir::Down};
    for (int k = 0; k < strips; ++k) {
        Job j;
        j.strip = Strip{0, k * fh, fw, fh, frames, e, 0};
        j.act = k < 4                    ? Act::Walk
                : k == 4                 ? Act::Attack
                : p.fileName == kApeKing ? Act::PrepareAttack
                                         : Act::Dead;
        j.dir = k < 4 ? walk[k] : Dir::Down;
        jobs.push_back(j);
    }
    return jobs;
}

std::vector<Job> cellJobs(const Picture& p) {
    std::vector<Job> jobs;
    for (const Strip& s : p.strips) {
        Job j;
        j.strip = s;
        const std::string id = s.animIndex >= 0 ? s.entry->anims[size_t(s.animIndex)].id : "";
        j.act = actOf(*s.entry, s.animIndex, id, j.dir);
        jobs.push_back(j);
    }
    return jobs;
}

void paintStrip(Sheet& sheet, const Job& j, double x, double y) {
    CellFrame f;
    f.entry = j.strip.entry;
    f.theme = themeOf(j.strip.entry->fileName);
    f.act = j.act;
    f.dir = j.dir;
    f.frames = j.strip.frames;
    f.w = j.strip.frameW;
    f.h = j.strip.frameH;
    for (int i = 0; i < j.strip.frames; ++i) {
        f.frame = i;
        sheet.area(x + i * j.strip.frameW, y, j.strip.frameW, j.strip.frameH,
                   [&](cairo_t* cr) { paintFrame(cr, f); });
    }
}

void drawCatalogue(Out& out, const std::vector<CellEntry>& entries) {
    AtlasBudget budget;
    for (Picture& p : layoutPictures(entries)) {
        std::vector<Job> jobs = p.first->type == 100 ? monsterJobs(p) : std::vector<Job>{};
        if (jobs.empty()) jobs = cellJobs(p);
        Sheet sheet(p.width, p.height, 1, 1);
        for (const Job& j : jobs) paintStrip(sheet, j, j.strip.x, j.strip.y);
        const std::string atlas = cellAtlas(budget, p);
        out.frame(atlas, p.fileName, sheet);

        // The ape king's sheet ends with its wind-up, so its death is a
        // picture of its own: one strip of the same frame size.
        if (p.fileName == kApeKing && !jobs.empty()) {
            Job death = jobs.front();
            death.act = Act::Dead;
            death.dir = Dir::Down;
            death.strip.frames = 4;
            Sheet strip(death.strip.frameW, death.strip.frameH, death.strip.frames, 1);
            paintStrip(strip, death, 0, 0);
            out.frame(atlas, "cl_MB_yuanren_siwang.png", strip);
        }
    }
}

}  // namespace
}  // namespace art

void drawGameArt(AssetSink& sink) {
    art::Out out(sink);
    const std::string& src = sink.sourceDir();
    // Inputs first, so that a bad file stops the run before any drawing.
    std::vector<art::CellEntry> entries = art::readCatalogue(src + "/res/scenetex.cfg");
    std::vector<art::RoleSize> roles = art::readRoleSizes(src + "/res/players.bin");
    art::drawGround(out, src);
    art::drawCatalogue(out, entries);
    art::drawRoles(out, roles);
    art::drawBombs(out, roles);
    art::drawItems(out);
    art::drawEffects(out);
}

}  // namespace assetgen

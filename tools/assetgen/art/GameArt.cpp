// Entry of the game-art module: reads the catalogue, draws every catalogue
// picture strip by strip, then the frames the code names outside it.

#include "tools/assetgen/art/ArtParts.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace assetgen {
namespace art {
namespace {

bool isBossSheet(const Picture& p) {
    for (const Strip& s : p.strips) {
        const CellAnim& a = s.entry->anims[size_t(std::max(0, s.animIndex))];
        if (s.animIndex >= 0 && (a.id == "attack" || a.id == "prepare_attack")) return true;
    }
    return false;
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
        if (isBossSheet(p)) {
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

void drawCatalogue(Out& out, const std::vector<CellEntry>& entries) {
    AtlasBudget budget;
    for (const Picture& p : layoutPictures(entries)) {
        Sheet sheet(p.width, p.height, 1, 1);
        for (const Strip& s : p.strips) {
            const std::string id = s.animIndex >= 0 ? s.entry->anims[size_t(s.animIndex)].id : "";
            CellFrame f;
            f.entry = s.entry;
            f.theme = themeOf(s.entry->fileName);
            f.act = actOf(*s.entry, s.animIndex, id, f.dir);
            f.frames = s.frames;
            f.w = s.frameW;
            f.h = s.frameH;
            for (int i = 0; i < s.frames; ++i) {
                f.frame = i;
                sheet.area(s.x + i * s.frameW, s.y, s.frameW, s.frameH,
                           [&](cairo_t* cr) { paintFrame(cr, f); });
            }
        }
        const std::string atlas = cellAtlas(budget, p);
        out.frame(atlas, p.fileName, sheet);

        // A boss whose sheet has a wind-up strip instead of a death strip keeps
        // its death in a second picture of the same frame size.
        bool hasDead = false, hasPrepare = false;
        int fw = 0, fh = 0;
        for (const Strip& s : p.strips) {
            if (s.animIndex < 0) continue;
            const std::string& id = s.entry->anims[size_t(s.animIndex)].id;
            hasDead = hasDead || id == "dead";
            hasPrepare = hasPrepare || id == "prepare_attack";
            if (fw == 0) fw = s.frameW, fh = s.frameH;
        }
        if (p.first->type == 100 && hasPrepare && !hasDead) {
            Sheet death(fw, fh, 4, 1);
            CellFrame f;
            f.entry = p.first;
            f.theme = themeOf(p.fileName);
            f.act = Act::Dead;
            f.frames = 4;
            f.w = fw;
            f.h = fh;
            for (int i = 0; i < 4; ++i) {
                f.frame = i;
                death.frame(i, 0, [&](cairo_t* cr) { paintFrame(cr, f); });
            }
            std::string stem = p.fileName.substr(0, p.fileName.rfind('.'));
            out.frame(atlas, stem + "_siwang.png", death);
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

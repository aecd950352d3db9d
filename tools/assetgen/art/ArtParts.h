#pragma once
// How the game-art files hand work to each other: the catalogue painters get
// one frame of one strip at a time; the other parts register their own frames.

#include "tools/assetgen/art/ArtKit.h"
#include "tools/assetgen/art/Catalogue.h"

#include <string>
#include <vector>

namespace assetgen::art {

/// What a strip of a catalogue picture shows.
enum class Act {
    Idle,
    Destroy,  // ID 2: crumbles, then the object leaves
    Open,     // ID 4 of a door
    Action,   // second strip of holes, dens, spikes, hands
    Bite,
    Close,  // plant's mouth closing
    Glow,   // launcher's spare strip
    Throw,
    Emerge,
    Burrow,
    Crawl,
    Walk,  // monster strips up / right / left / down
    Attack,
    PrepareAttack,
    Dead,
};

/// One frame to paint: the origin is the frame's top-left corner, w x h pixels.
struct CellFrame {
    const CellEntry* entry = nullptr;
    Theme theme = Theme::Jungle;
    Act act = Act::Idle;
    Dir dir = Dir::Down;
    int frame = 0, frames = 1;
    double w = 80, h = 80;
};

/// Walls, ground, blocks, boxes, doors, buildings, ponds, pillars, the start mark.
void paintTile(cairo_t* cr, const CellFrame& f);
/// Breaks an intact body (painted by `body`) into pieces over a destruction strip.
void shatter(cairo_t* cr, const CellFrame& f, const std::function<void(cairo_t*)>& body, Rgb dust);
/// Holes, dens, spikes, hands, plants, launchers, worms, fire walls, snowballs, conveyors.
bool paintTrap(cairo_t* cr, const CellFrame& f);
/// Ordinary monsters (by file name, a generic blob otherwise).
void paintMonster(cairo_t* cr, const CellFrame& f);
/// Bosses; false when the file name is no boss this module knows.
bool paintBoss(cairo_t* cr, const CellFrame& f);

struct RoleSize {
    std::string name;
    int frameW = 80, frameH = 96, foot = 10;
};
/// Frame sizes from the role table (size of the collision box and foot offset).
std::vector<RoleSize> readRoleSizes(const std::string& path);

void drawRoles(Out& out, const std::vector<RoleSize>& roles);
void drawBombs(Out& out, const std::vector<RoleSize>& roles);
void drawItems(Out& out);
void drawEffects(Out& out);
void drawGround(Out& out, const std::string& sourceDir);

}  // namespace assetgen::art

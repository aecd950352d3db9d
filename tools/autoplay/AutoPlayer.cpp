#include "tools/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "GameEvents.h"
#include "engine/actions/Animate.h"
#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/NotificationCenter.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"
#include "engine/resources/Animation.h"
#include "engine/resources/AnimationCache.h"
#include "engine/scheduling/Scheduler.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/MapCell.h"
#include "game/MapUtil.h"
#include "game/MonsterProperty.h"
#include "game/objects/Bomb.h"
#include "game/objects/Bullet.h"
#include "game/objects/DiCi.h"
#include "game/objects/DiDong.h"
#include "game/objects/FireWall.h"
#include "game/objects/ManEater.h"
#include "game/objects/Monster.h"
#include "game/objects/MonsterBomb.h"
#include "game/objects/MonsterBombFire.h"
#include "game/objects/MonsterDiCi.h"
#include "game/objects/MonsterFire.h"
#include "game/objects/MonsterHome.h"
#include "game/objects/Player.h"
#include "game/objects/PlayerItem.h"
#include "game/objects/ShuShou.h"
#include "game/objects/SnowBallMan.h"
#include "game/objects/SnowBallOrWorm.h"
#include "game/objects/TransferDoor.h"
#include "scenes/GameScene.h"
#include "scenes/GameUILayer.h"
#include "scenes/ResultLayer.h"

namespace autoplay {
namespace {

constexpr float kCell = 80.0f;
// Points of drift around the alignment a hurt box is kept from.
constexpr float kSlack = 6.0f;
// Points off a cell's alignment the player may be and still lay its bomb there.
constexpr float kBombSlack = 12.0f;
// Frames ahead a travelling object's path is foreseen, in steps of this many.
constexpr int kForesight = 800;
// A fire wall sweeps whole rows: its way is foreseen further.
constexpr int kWallForesight = 1800;
constexpr int kWallWaves = 3;
constexpr int kForesightStep = 6;
// Frames either side of a den's foreseen release its cell is kept clear (the reading lags
// the den by a frame, and the monster comes out with a box of its own).
constexpr int kReleaseSpareFrames = 6;
// How fast a den's monster is taken to walk when its catalogue cell does not tell.
constexpr int kDenMonsterFramesPerCell = 40;
// Shortest rests of spikes (their shortest pause) and of a grabbing hand, in frames,
// less a few frames for the lag of the reading.
constexpr int kSpikesQuietFrames = 60 - 6;
constexpr int kHandQuietFrames = static_cast<int>(ShuShou::kRestSeconds * 60) - 6;
// Frames ahead a projectile's next trip is foreseen.
constexpr int kLaneHorizon = 800;
// Frames of a projectile's trip for each cell of its trip length: at its 1.2 points a
// frame it goes 96 points a cell of length, further than the cells counted.
constexpr int kTripFramesPerCell = 80;
// A boss's fire or claw lasts its picture (at most 9 frames of 0.15 s).
constexpr int kBossFireFrames = 84;
// The power of the bombs a boss lays.
constexpr int kBossBombPower = 3;
// Frames a won level waits for the win panel's rating.
constexpr int kWinPanelFrames = 180;
// Frames the result is left on screen before the next level starts.
constexpr int kEndFrames = 30;

struct Grid {
    int cols;
    int rows;
    float height;  // map height in points
};

CellRef cellOfPoint(const Grid& g, float x, float y) {
    return {static_cast<int>(std::floor(x / kCell)), static_cast<int>(std::floor((g.height - y) / kCell))};
}

// The cell under the centre of a node's box (anchors and sizes vary by kind).
CellRef cellOfNode(const Grid& g, const fl::Node* n) {
    const fl::Rect b = n->getBoundingBox();
    return cellOfPoint(g, b.origin.x + b.size.width / 2, b.origin.y + std::min(b.size.height, kCell) / 2);
}

// The cell of a walker standing with its feet at `p` (bottom centre).
CellRef cellOfFeet(const Grid& g, fl::Vec2 p) {
    return cellOfPoint(g, p.x, p.y + kCell / 2);
}

// Where the player's box lies relative to its position (feet at the bottom centre).
struct BoxShape {
    float dx = -20;
    float dy = 0;
    float width = 40;
    float height = 60;
};

// The player's box when it stands aligned on `c`, grown by `slack` points on every side
// (it drifts up to a step off the alignment while it turns).
fl::Rect boxOn(const Grid& g, const BoxShape& b, CellRef c, float slack) {
    const float x = (static_cast<float>(c.col) + 0.5f) * kCell;
    const float y = g.height - static_cast<float>(c.row + 1) * kCell;
    return fl::Rect(x + b.dx - slack, y + b.dy - slack, b.width + 2 * slack, b.height + 2 * slack);
}

// Every cell where the player's box (or its bottom `feet` points, when positive)
// would meet `hurt`.
template <class Add>
void cellsMeeting(const Grid& g, const BoxShape& b, const fl::Rect& hurt, float feet, float slack, Add add) {
    const CellRef mid = cellOfPoint(g, hurt.getMidX(), hurt.getMidY());
    // Only the cells whose box can reach the hurt box along each axis are tested, of the
    // 5 by 5 round its middle: this runs for every foreseen step of every travelling object.
    const float height = feet > 0 ? feet + 2 * slack : b.height + 2 * slack;
    const float left = hurt.origin.x - b.dx + slack - b.width - 2 * slack;
    const float right = hurt.origin.x + hurt.size.width - b.dx + slack;
    const int c0 = std::max(mid.col - 2, static_cast<int>(std::floor(left / kCell - 0.5f)));
    const int c1 = std::min(mid.col + 2, static_cast<int>(std::floor(right / kCell - 0.5f)));
    const float below = hurt.origin.y - b.dy + slack - height;
    const float above = hurt.origin.y + hurt.size.height - b.dy + slack;
    const int r0 = std::max(mid.row - 2, static_cast<int>(std::floor((g.height - above) / kCell)) - 1);
    const int r1 = std::min(mid.row + 2, static_cast<int>(std::floor((g.height - below) / kCell)) - 1);
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            if (c < 0 || r < 0 || c >= g.cols || r >= g.rows) continue;
            fl::Rect box = boxOn(g, b, {c, r}, slack);
            box.size.height = height;
            if (box.intersectsRect(hurt)) add(CellRef{c, r});
        }
    }
}

// A travelling object's direction code (0 up, 1 down, 2 left, 3 right) as a unit vector, y up.
fl::Vec2 directionOf(int code) {
    switch (code) {
        case 0:
            return {0, 1};
        case 1:
            return {0, -1};
        case 2:
            return {-1, 0};
        case 3:
            return {1, 0};
        default:
            return {0, 0};
    }
}

void add(std::vector<CellRef>* list, CellRef c, const Grid& g) {
    if (c.col >= 0 && c.row >= 0 && c.col < g.cols && c.row < g.rows) list->push_back(c);
}

fl::KeyCode keyFor(Step s) {
    switch (s) {
        case Step::Up:
            return fl::KeyCode::Up;
        case Step::Down:
            return fl::KeyCode::Down;
        case Step::Left:
            return fl::KeyCode::Left;
        case Step::Right:
            return fl::KeyCode::Right;
        case Step::None:
            break;
    }
    return fl::KeyCode::Unknown;
}

}  // namespace

AutoPlayer::AutoPlayer(fl::Director* director) : _director(director) {
    director->getScheduler()->scheduleUpdate(this, kUpdatePriority, false, [this](float) { update(); });
}

AutoPlayer::~AutoPlayer() {
    if (fl::Director::peekInstance() != _director) return;
    _releaseAll();
    _director->getScheduler()->unscheduleUpdate(this);
}

void AutoPlayer::runLevels(std::vector<std::string> levels, std::string role) {
    _levels = std::move(levels);
    _role = std::move(role);
    _current = 0;
    _running = !_levels.empty();
    _outcomes.clear();
}

std::vector<std::string> AutoPlayer::allLevels() {
    std::vector<std::string> all;
    for (const char* scene : {"cl", "md", "bc"}) {
        for (int n = 1; n <= 12; ++n) all.push_back(std::string(scene) + ":" + std::to_string(n));
    }
    for (const char* scene : {"cl_battle", "md_battle", "bc_battle"}) {
        for (int n = 1; n <= 8; ++n) all.push_back(std::string(scene) + ":" + std::to_string(n));
    }
    return all;
}

void AutoPlayer::startFirstLevel() {
    if (_running) _startLevel(0);
}

void AutoPlayer::_watchDen(const DiDong& den, CellRef at, bool home, fl::Vec2 player, uint64_t now,
                           std::vector<Release>* due) {
    // The den's own test: the player's cell beside it, then any cell not beside it.
    const float dc = player.x - static_cast<float>(at.col);
    const float dr = player.y - static_cast<float>(at.row);
    const bool beside =
        (std::abs(static_cast<int>(dc)) == 1 && dr == 0) || (std::abs(static_cast<int>(dr)) == 1 && dc == 0);
    DenWatch& w = _dens[{at.col, at.row}];
    if (beside) {
        w.beside = true;
        w.left = {static_cast<int>(player.x), static_cast<int>(player.y)};
    } else if (w.beside) {
        w.beside = false;
        // A hole lets its monster out once both its pictures have run, a home after the first.
        int stir = 0;
        if (const fl::Animate* a = den.getAnimateAt(1))
            stir += static_cast<int>(std::lround(a->getDuration() * 60));
        if (!home) {
            if (const fl::Animate* a = den.getAnimateAt(0))
                stir += static_cast<int>(std::lround(a->getDuration() * 60));
            w.releases.push_back({w.left, now + static_cast<uint64_t>(stir), home});
        } else {
            w.releases.push_back({CellRef{at.col, at.row + 1}, now + static_cast<uint64_t>(stir), home});
            w.releases.push_back({CellRef{at.col, at.row - 1}, now + static_cast<uint64_t>(stir), home});
        }
        fl::logDebug("autoplay: den (%d,%d) stirred, out in %d frames", at.col, at.row, stir);
    }
    auto over = [&](const Release& r) { return r.due + kReleaseSpareFrames < now; };
    w.releases.erase(std::remove_if(w.releases.begin(), w.releases.end(), over), w.releases.end());
    if (due) due->insert(due->end(), w.releases.begin(), w.releases.end());
}

Snapshot AutoPlayer::snapshot(bool* ok) {
    Snapshot s;
    *ok = false;
    GameManager* game = GameManager::getInstance();
    Player* player = game->getPlayer();
    fl::Node* layer = game->getMapTileLayer();
    MapUtil* map = MapUtil::getInstance();
    const fl::Size tiles = map->getMapSize();
    if (!player || !layer || tiles.width < 3 || tiles.height < 3) return s;
    const Grid g{static_cast<int>(tiles.width), static_cast<int>(tiles.height), map->getMapHeightInPixle()};
    s.cols = g.cols;
    s.rows = g.rows;
    s.cells.assign(static_cast<size_t>(s.cols * s.rows), Cell::Free);
    auto set = [&](CellRef c, Cell k) {
        if (s.inside(c.col, c.row)) s.cells[static_cast<size_t>(c.row * s.cols + c.col)] = k;
    };
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.cols; ++c) {
            if (map->isBorder(fl::Vec2(static_cast<float>(c), static_cast<float>(r))))
                set({c, r}, Cell::Solid);
        }
    }
    const uint64_t now = _director->getTotalFrames();
    std::vector<Release> released;  // the monsters dens are still to let out
    for (const auto& o : map->getObstacles()) {
        const CellRef c{o->getCol(), o->getRow()};
        const int type = o->getType();
        // Blocks and boxes break in a flame; bombs are walls until they go off.
        set(c, type == 5 || type == 9 ? Cell::Block : type == Bomb::kTypeBomb ? Cell::Bomb : Cell::Solid);
        // A den lets nothing out once idle or while the monsters are at its bound.
        if (const auto* den = dynamic_cast<const DiDong*>(o.get())) {
            const bool home = dynamic_cast<const MonsterHome*>(den) != nullptr;
            const bool live =
                !den->getIsIdle() && static_cast<int>(map->getMonsters().size()) < den->getSpawnBound();
            _watchDen(*den, c, home, *player->getCoordinate(), now, live ? &released : nullptr);
            if (live) s.dens.push_back({c, home});
        }
    }
    // A bomb that has gone may leave its address to a new one: forget it first.
    for (auto it = _bombSeen.begin(); it != _bombSeen.end();) {
        const bool live = std::any_of(map->getBombs().begin(), map->getBombs().end(),
                                      [&](const auto& o) { return o.get() == it->first; });
        it = live ? std::next(it) : _bombSeen.erase(it);
    }
    for (const auto& o : map->getBombs()) {
        const Bomb* b = static_cast<const Bomb*>(o.get());
        if (b->getExploded()) continue;
        auto seen = _bombSeen.emplace(b, now).first;
        BombInfo info;
        info.col = b->getCol();
        info.row = b->getRow();
        info.power = b->getPower();
        // A boss bomb calls itself a timer bomb but burns a fixed fuse as long as a normal one.
        const bool boss = dynamic_cast<const MonsterBomb*>(b) != nullptr;
        const bool waits = b->getBombType() == Bomb::BombType::Timer && !boss;
        info.walkedInto = boss;
        info.framesLeft = waits ? -1 : std::max(0, kFuseFrames - static_cast<int>(now - seen->second));
        s.bombs.push_back(info);
        set({info.col, info.row}, Cell::Bomb);
    }
    for (const auto& f : map->getFlames()) add(&s.flames, {f->getCol(), f->getRow()}, g);
    // A boss stops to play its attack picture, then its skill strikes: a fire ring two
    // cells out or a claw ring one cell out burns as soon as the picture ends. Which of
    // its skills comes is drawn at random, so every ring it has is kept clear then.
    std::map<const fl::Node*, uint64_t> haltedNow;
    auto bossWindingUp = [&](const Monster* boss) {
        auto known = _haltedSince.find(boss);
        const uint64_t since = known == _haltedSince.end() ? now : known->second;
        haltedNow[boss] = since;
        const MapCell* cell = boss->getMapCell();
        if (!cell) return;
        int windup = 0;
        for (const char* strip : {"_attack", "_prepare_attack"}) {
            if (const fl::Animation* a =
                    fl::AnimationCache::getInstance()->getAnimation(cell->getFileName() + strip))
                windup = std::max(windup, static_cast<int>(std::ceil(a->getDuration() * 60)));
        }
        const int strikeIn = std::max(0, static_cast<int>(since + static_cast<uint64_t>(windup) - now));
        // Its bomb skills lay bombs along its row and column out to their reach, on free
        // cells only: foreseen as bombs to come, with their chains.
        std::vector<int> rings;  // half-sizes
        int reach = 0;
        for (int skill : boss->getSkillList()) {
            const Monster::SkillEffect effect = Monster::skillEffect(skill);
            if (effect.kind == Monster::SkillKind::BombCross) reach = std::max(reach, effect.value);
            if (effect.kind != Monster::SkillKind::FireRing && effect.kind != Monster::SkillKind::ClawRing)
                continue;
            const int ring = effect.value / 2;
            if (ring > 0 && std::find(rings.begin(), rings.end(), ring) == rings.end()) rings.push_back(ring);
        }
        for (int i = -reach; i <= reach - 1; ++i) {
            if (i == 0) continue;
            for (const CellRef c :
                 {CellRef{boss->getCol(), boss->getRow() + i}, CellRef{boss->getCol() + i, boss->getRow()}}) {
                if (c.col <= 0 || c.row <= 0 || c.col >= s.cols - 1 || c.row >= s.rows - 1) continue;
                if (s.at(c.col, c.row) != Cell::Free) continue;
                BombInfo coming;
                coming.col = c.col;
                coming.row = c.row;
                coming.power = kBossBombPower;
                coming.framesLeft = strikeIn + kFuseFrames;
                coming.appearsIn = strikeIn;
                coming.walkedInto = true;
                s.bombs.push_back(coming);
            }
        }
        for (int h : rings) {
            for (int dx = -h; dx <= h; ++dx) {
                for (int dy = -h; dy <= h; ++dy) {
                    if (std::abs(dx) != h && std::abs(dy) != h) continue;
                    const CellRef c{boss->getCol() + dx, boss->getRow() + dy};
                    if (s.inside(c.col, c.row))
                        s.timed.push_back(
                            {c, std::max(0, strikeIn - kForesightStep), strikeIn + kBossFireFrames});
                }
            }
        }
    };
    for (const auto& m : map->getMonsters()) {
        const Monster* monster = static_cast<const Monster*>(m.get());
        if (monster->getIsDying()) continue;
        const CellRef at = cellOfFeet(g, monster->getPosition());
        const fl::Vec2 n = monster->getNextCoordinate();
        const CellRef next =
            monster->getIsCollison() ? at : CellRef{static_cast<int>(n.x), static_cast<int>(n.y)};
        add(&s.monsters, at, g);
        add(&s.monsters, next, g);
        Walker w;
        w.at = at;
        w.next = next;
        const float rate = monster->getSpeedRate();
        w.framesPerCell = rate > 0.01f ? static_cast<int>(std::ceil(kCell / rate)) : 1 << 20;
        w.tall = monster->isBoss();
        s.walkers.push_back(w);
        if (monster->isBoss() && monster->getIsHalted()) bossWindingUp(monster);
    }
    // A den lets out the monster of its catalogue cell (a hole's and a home's differ), at
    // that monster's speed.
    auto denMonsterFramesPerCell = [&](bool home) {
        const MapCell* kind = map->getMapCellByName(home ? MonsterHome::kMonsterCell : DiDong::kMonsterCell);
        const MonsterProperty* property =
            kind && !kind->args().empty()
                ? map->getMonsterProperyById(std::atoi(kind->args()[0]->getValue().c_str()))
                : nullptr;
        if (!property || !(property->getSpeed() > 0)) return kDenMonsterFramesPerCell;
        return static_cast<int>(std::ceil(kCell * Monster::kSpeedDivisor / property->getSpeed()));
    };
    for (const Release& r : released) {
        if (!s.inside(r.at.col, r.at.row)) continue;
        const int in = static_cast<int>(static_cast<int64_t>(r.due) - static_cast<int64_t>(now));
        // Until it is out it is nowhere on the map: its cell is kept clear round that
        // frame, and a pocket it may close counts it from then on.
        s.timed.push_back(
            {r.at, std::max(0, in - kReleaseSpareFrames), std::max(0, in + kReleaseSpareFrames)});
        Walker w;
        w.at = w.next = r.at;
        w.framesPerCell = denMonsterFramesPerCell(r.home);
        w.appearsIn = std::max(0, in);
        s.coming.push_back(w);
    }
    BoxShape shape;
    {
        const fl::Rect pb = player->getBoundingBox();
        const fl::Vec2 pp = player->getPosition();
        shape = {pb.origin.x - pp.x, pb.origin.y - pp.y, pb.size.width, pb.size.height};
    }
    auto hazard = [&](const fl::Rect& hurt, float feet) {
        cellsMeeting(g, shape, hurt, feet, kSlack, [&](CellRef c) { s.hazards.push_back(c); });
    };
    // A trap hurts while its update runs. Once seen to stop, it is known to stay quiet
    // for its shortest rest; a trap never seen to stop is a wall.
    std::map<const fl::Node*, uint64_t> quietNow;
    std::map<const fl::Node*, uint64_t> risenNow;
    auto cyclingTrap = [&](const MapObject* trap, const fl::Rect& hurt, float feet, int rest) {
        const bool hurting = trap->isUpdateScheduled();
        // Quiet from the end of its strike: its sinking picture, then its rest.
        const fl::Animate* sink = trap->getAnimateAt(0);
        const int quiet = rest + (sink ? static_cast<int>(sink->getDuration() * 60) : 0);
        auto known = _trapQuietSince.find(trap);
        if (hurting) {
            quietNow[trap] = 0;  // seen hurting: the next stop starts a known rest
            // Seen rising: it hurts for its strike's picture, then rests; the player may
            // wait beside it and cross in the rest.
            auto risen = _trapRisenAt.find(trap);
            const bool sawRise = known != _trapQuietSince.end() && known->second != 0;
            const uint64_t rose = risen != _trapRisenAt.end() ? risen->second : sawRise ? now : 0;
            risenNow[trap] = rose;
            const fl::Animate* strike = rose ? trap->getAnimateAt(1) : nullptr;
            if (!strike) {
                hazard(hurt, feet);
                return;
            }
            const int fall =
                std::max(0, static_cast<int>(strike->getDuration() * 60) + 2 - static_cast<int>(now - rose));
            cellsMeeting(g, shape, hurt, feet, kSlack, [&](CellRef c) {
                s.timed.push_back({c, 0, fall});
                s.timed.push_back({c, fall + quiet, 1 << 20});
            });
            return;
        }
        uint64_t since = 0;
        if (known != _trapQuietSince.end()) since = known->second == 0 ? now : known->second;
        quietNow[trap] = since;
        const int left = since == 0 ? 0 : quiet - static_cast<int>(now - since);
        if (left <= 0) {
            hazard(hurt, feet);
            return;
        }
        cellsMeeting(g, shape, hurt, feet, kSlack, [&](CellRef c) { s.timed.push_back({c, left, 1 << 20}); });
    };
    // The lane of projectiles that set out from `spawn` at each of `launches` (frames
    // from now; 0 also stands for "at any time now"): the player never stands in it
    // then and crosses it only where none could reach it in time. The sweep of one
    // trip is worked out once and moved to each launch.
    auto lane = [&](const fl::Rect& spawn, fl::Vec2 d, int tripCells, const std::vector<int>& launches) {
        if (d.x == 0 && d.y == 0) return;
        const int trip = std::max(1, tripCells);
        std::vector<TimedDanger> sweep;
        for (int t = 0; t <= trip * kTripFramesPerCell; t += kForesightStep) {
            fl::Rect at = spawn;
            at.origin = spawn.origin + d * (SnowBallOrWorm::kStep * static_cast<float>(t));
            const CellRef mid = cellOfPoint(g, at.getMidX(), at.getMidY());
            if (t > 0 && s.at(mid.col, mid.row) != Cell::Free && s.at(mid.col, mid.row) != Cell::Bomb) break;
            cellsMeeting(g, shape, at, 0, kSlack, [&](CellRef cell) {
                sweep.push_back({cell, t - kForesightStep, t + kForesightStep});
            });
        }
        for (int after : launches) {
            for (const TimedDanger& w : sweep) {
                if (after + w.from > kLaneHorizon) continue;
                s.timed.push_back({w.at, std::max(0, after + w.from), after + w.to});
            }
        }
    };
    // When a projectile is next due from a source last seen setting one out at `since`
    // (0: not seen), with `rest` frames at least between two.
    auto dueIn = [&](uint64_t since, int rest) {
        return since == 0 ? 0 : std::max(0, rest - static_cast<int>(now - since));
    };
    std::map<const fl::Node*, uint64_t> restNow;
    std::map<const fl::Node*, uint64_t> emergingNow;
    std::map<const fl::Node*, fl::Vec2> seenNow;
    // A travelling hurt box: where it will be over the next frames, from its last move.
    auto travelling = [&](const fl::Node* key, const fl::Rect& hurt, fl::Vec2 known, int foresight,
                          bool stopsAtObstacles) {
        const fl::Vec2 o = hurt.origin;
        auto last = _lastSeenAt.find(key);
        fl::Vec2 v = last == _lastSeenAt.end() ? fl::Vec2(0, 0) : o - last->second;
        if (known.x != 0 || known.y != 0) v = known;
        if (key) seenNow[key] = o;
        for (int t = 0; t <= foresight; t += kForesightStep) {
            fl::Rect at = hurt;
            at.origin = o + v * static_cast<float>(t);
            cellsMeeting(g, shape, at, 0, kSlack, [&](CellRef c) {
                s.timed.push_back({c, std::max(0, t - kForesightStep), t + kForesightStep});
            });
            if (v.x == 0 && v.y == 0) break;
            // A projectile ends its trip on the first obstacle it meets; a fire wall burns through.
            const CellRef mid = cellOfPoint(g, at.getMidX(), at.getMidY());
            if (stopsAtObstacles && t > 0 && s.at(mid.col, mid.row) != Cell::Free &&
                s.at(mid.col, mid.row) != Cell::Bomb)
                break;
        }
    };
    for (fl::Node* child : layer->getChildren()) {
        if (const auto* item = dynamic_cast<const PlayerItem*>(child)) {
            add(&s.items, cellOfNode(g, item), g);
        } else if (const auto* door = dynamic_cast<const TransferDoor*>(child)) {
            s.door = {door->getCol(), door->getRow()};
            s.doorOpen = door->getIsOpen();
        } else if (const auto* fire = dynamic_cast<const MonsterFire*>(child)) {
            // A boss's fire or claw burns its cell until its picture ends.
            const fl::Rect box(fire->getPosition().x, fire->getPosition().y, kCell, kCell);
            cellsMeeting(g, shape, box, 0, kSlack, [&](CellRef c) {
                s.timed.push_back({c, 0, kBossFireFrames});
            });
        } else if (const auto* spikes = dynamic_cast<const DiCi*>(child)) {
            const fl::Vec2 p = spikes->getPosition();
            cyclingTrap(spikes, fl::Rect(p.x - 40, p.y, 80, 80), 0, kSpikesQuietFrames);
        } else if (const auto* hand = dynamic_cast<const ShuShou*>(child)) {
            const fl::Vec2 p = hand->getPosition();
            cyclingTrap(hand, fl::Rect(p.x - 40, p.y, 80, 80), ShuShou::kFeetHeight, kHandQuietFrames);
        } else if (const auto* plant = dynamic_cast<const ManEater*>(child)) {
            hazard(plant->getBiteBox(), 0);
        } else if (const auto* wall = dynamic_cast<const FireWall*>(child)) {
            const fl::Rect bb = wall->getBoundingBox();
            // It sweeps the whole row, and the waves that follow it every 500 points
            // sweep it again.
            const int across = g.cols * static_cast<int>(kCell);
            for (int wave = 0; wave < kWallWaves; ++wave) {
                const float behind = static_cast<float>(wave) * FireWall::kWaveDistance;
                const fl::Rect hurt(bb.origin.x + kCell - behind, bb.origin.y, kCell, kCell);
                // Waves behind are not things on the map: keyed apart from the wall itself.
                travelling(wave == 0 ? static_cast<const fl::Node*>(wall) : nullptr, hurt, fl::Vec2(1, 0),
                           std::min(kWallForesight, across + static_cast<int>(behind)), false);
            }
        } else if (const auto* roller = dynamic_cast<const SnowBallOrWorm*>(child)) {
            const fl::Rect bb = roller->getBoundingBox();
            const fl::Rect box(bb.origin.x + 1, bb.origin.y + 1, 78, 78);
            const bool hidden = roller->getOpacity() == 0 || !roller->isVisible();
            const float left = static_cast<float>(roller->getTripLength()) * kCell - roller->getTravelled();
            const fl::Vec2 d = directionOf(roller->getDirectionCode());
            // A worm sinks (its second picture) at the end of a trip and comes out (its first)
            // before it crawls again; it hurts at its start from the end of its pause on.
            int sink = 0;
            int emerge = 0;
            if (roller->isWorm()) {
                if (const fl::Animate* a = roller->getAnimateAt(1))
                    sink = static_cast<int>(a->getDuration() * 60);
                if (const fl::Animate* a = roller->getAnimateAt(0))
                    emerge = static_cast<int>(a->getDuration() * 60);
            }
            const bool atStart = roller->getPosition() == roller->getStartPosition();
            const bool waiting = !hidden && !roller->getMoving();
            if (!roller->getSingleTrip()) {
                // A placed one rests at its start for its pause after every trip, then goes again.
                const int pause = roller->getPause() * 60 - kForesightStep;
                // Launches of the next trip: when it may hurt at its start first, and when it
                // sets out (later for a worm by the time it sinks and comes out).
                std::vector<int> launches;
                auto launch = [&](int hurtsFrom, int setsOut) {
                    launches.push_back(std::max(0, hurtsFrom));
                    if (setsOut != hurtsFrom) launches.push_back(std::max(0, setsOut));
                };
                if (hidden) {
                    auto known = _restSince.find(roller);
                    const uint64_t since = known == _restSince.end() ? 0
                                           : known->second == 0      ? now
                                                                     : known->second;
                    restNow[roller] = since;
                    const int due = dueIn(since, pause);
                    launch(due - sink, due + emerge);
                } else if (waiting && atStart) {
                    // Back at its start and hurting there: it crawls once it has come out (after
                    // it sank too, when it came back from a trip).
                    restNow[roller] = 0;
                    auto known = _emergingSince.find(roller);
                    const uint64_t since = known == _emergingSince.end() ? now : known->second;
                    emergingNow[roller] = since;
                    const int waited = static_cast<int>(now - since);
                    launch(emerge - waited, sink + emerge - waited);
                    cellsMeeting(g, shape, box, 0, kSlack, [&](CellRef c) {
                        s.timed.push_back({c, 0, std::max(0, sink + emerge - waited) + kForesightStep});
                    });
                } else if (waiting) {
                    // Sinking at the end of its trip (hurting no one), then back at its start.
                    restNow[roller] = 0;
                    launch(pause, pause + sink + emerge);
                } else {
                    // Its trip ends at the first obstacle its box meets, or at a bomb on the
                    // way if that is still there when it comes.
                    restNow[roller] = 0;
                    const fl::Vec2 v = d * SnowBallOrWorm::kStep;
                    auto framesTo = [&](int most, bool bombsToo) {
                        return framesToObstacle(s, box.origin.x, box.origin.y, 78, 78, v.x, v.y, most,
                                                bombsToo);
                    };
                    const int toSolid = framesTo(static_cast<int>(left), false);
                    const int toBomb = framesTo(toSolid, true);
                    launch(toSolid + pause, toSolid + pause + sink + emerge);
                    if (toBomb < toSolid) launch(toBomb + pause, toBomb + pause + sink + emerge);
                }
                const fl::Vec2 back = roller->getStartPosition() - roller->getPosition();
                lane(fl::Rect(box.origin.x + back.x, box.origin.y + back.y, 78, 78), d,
                     roller->getTripLength(), launches);
            }
            // Only a crawling or rolling one moves on from where it is now.
            if (hidden || waiting) continue;
            travelling(roller, box, d * SnowBallOrWorm::kStep,
                       std::min(kForesight, static_cast<int>(left) + kForesightStep), true);
        } else if (const auto* launcher = dynamic_cast<const SnowBallMan*>(child)) {
            const fl::Vec2 d = directionOf(launcher->getArgAt(0));
            if (d.x == 0 && d.y == 0) continue;
            const CellRef c{launcher->getCol() + static_cast<int>(d.x),
                            launcher->getRow() - static_cast<int>(d.y)};
            const float y = g.height - static_cast<float>(c.row + 1) * kCell;
            // It throws once a cycle (idle picture, pause, throw picture), so once a throw
            // is seen the next ones are known; before its first throw its first cycle
            // runs from the level's start.
            int period = static_cast<int>(SnowBallMan::kThrowPause * 60);
            for (int k : {0, 2}) {
                if (const fl::Animate* a = launcher->getAnimateAt(k))
                    period += static_cast<int>(a->getDuration() * 60);
            }
            auto known = _restSince.find(launcher);
            uint64_t since = known != _restSince.end()       ? known->second
                             : launcher->getLastProjectile() ? 0
                                                             : _levelStart + 1;
            const void* last = launcher->getLastProjectile();
            auto lastKnown = _lastThrown.find(launcher);
            if (last && lastKnown != _lastThrown.end() && lastKnown->second != last) since = now;
            _lastThrown[launcher] = last;
            restNow[launcher] = since;
            std::vector<int> launches;
            if (since == 0) {
                launches.push_back(0);  // the rhythm is not known yet: at any time
            } else {
                for (int k = 1; k < 16; ++k) {
                    const int at =
                        static_cast<int>(since + static_cast<uint64_t>(period * k) - now) - kForesightStep;
                    if (at > kLaneHorizon) break;
                    if (at > -kForesightStep) launches.push_back(std::max(0, at));
                }
            }
            lane(fl::Rect(static_cast<float>(c.col) * kCell + 1, y + 1, 78, 78), d, launcher->getArgAt(2),
                 launches);
        }
    }
    _lastSeenAt.swap(seenNow);
    _haltedSince.swap(haltedNow);
    _trapQuietSince.swap(quietNow);
    _trapRisenAt.swap(risenNow);
    _restSince.swap(restNow);
    _emergingSince.swap(emergingNow);
    s.player = cellOfFeet(g, player->getPosition());
    // With the bomb button off (a level whose door is open from the start) no bomb comes.
    s.bombsLeft = game->getBombButtonDisabled() ? 0 : game->getBombNum();
    s.power = std::max(1, game->getBombPower());
    const float speed = std::max(0.5f, player->getSpeed());
    s.framesPerCell = static_cast<int>(std::ceil(kCell / speed));
    *ok = true;
    return s;
}

void AutoPlayer::update() {
    GameManager* game = GameManager::getInstance();
    const bool inLevel = game->getPlayer() != nullptr;
    if (_running && inLevel && _endWait < 0) {
        const auto result = game->getGameResult();
        const uint64_t now = _director->getTotalFrames();
        const uint64_t age = now - _levelStart;
        if (game->getGameScore() > _lastScore) {
            _lastScore = game->getGameScore();
            _lastCatchAt = now;
        }
        if (result == GameManager::GameResult::Won) {
            // The win panel adds its bonuses and rates the run a moment after the door.
            const ResultLayer* panel = _resultPanel();
            if ((panel && panel->getStars() > 0) || ++_winWait > kWinPanelFrames) _finishLevel(true, "");
        } else if (result == GameManager::GameResult::Lost) {
            _finishLevel(false, _lossCause());
        } else if (age > kLevelFrameLimit && (now - _lastCatchAt > kStallFrames || age > kLevelFrameCeiling)) {
            _finishLevel(false, "time");
        }
    }
    if (_endWait >= 0) {
        _releaseAll();
        if (--_endWait < 0) {
            ++_current;
            if (_current >= _levels.size()) {
                _running = false;
                _director->end();
            } else {
                _startLevel(_current);
            }
        }
        return;
    }
    if (Player* player = game->getPlayer()) {
        const float hp = player->getHP();
        if (_lastHp >= 0 && hp < _lastHp) {
            _lastHit = _hitCause();
            if (fl::Node* layer = game->getMapTileLayer()) {
                for (fl::Node* child : layer->getChildren()) {
                    if (const auto* r = dynamic_cast<const SnowBallOrWorm*>(child)) {
                        const fl::Rect bb = r->getBoundingBox();
                        fl::logDebug("autoplay: roller at %.0f,%.0f %.0fx%.0f opacity %d dir %d trip %d",
                                     bb.origin.x, bb.origin.y, bb.size.width, bb.size.height, r->getOpacity(),
                                     r->getDirectionCode(), r->getTripLength());
                    }
                }
                const fl::Rect pb = player->getBoundingBox();
                fl::logDebug("autoplay: player box %.0f,%.0f %.0fx%.0f", pb.origin.x, pb.origin.y,
                             pb.size.width, pb.size.height);
            }
            fl::logDebug("autoplay: frame %llu hit by %s, hp %.0f",
                         static_cast<unsigned long long>(_director->getTotalFrames()), _lastHit.c_str(), hp);
        }
        _lastHp = hp;
    }
    if (fl::getLogLevel() == fl::LogLevel::Debug) {
        if (fl::Scene* scene = _director->getRunningScene()) {
            std::vector<fl::Node*> nodes;
            for (fl::Node* child : scene->getChildren()) {
                nodes.push_back(child);
                for (fl::Node* inner : child->getChildren()) nodes.push_back(inner);
            }
            for (fl::Node* node : nodes) {
                const auto* ui = dynamic_cast<const GameUILayer*>(node);
                if (!ui || ui->getBossHp() == _lastBossHp) continue;
                _lastBossHp = ui->getBossHp();
                fl::logDebug("autoplay: frame %llu boss hp %.1f",
                             static_cast<unsigned long long>(_director->getTotalFrames()),
                             static_cast<double>(_lastBossHp));
            }
        }
    }
    bool ok = false;
    const Snapshot s = snapshot(&ok);
    if (!ok || game->getIsGameOver()) {
        _releaseAll();
        return;
    }
    _steer(s);
}

void AutoPlayer::_steer(const Snapshot& now) {
    Player* player = GameManager::getInstance()->getPlayer();
    const fl::Vec2 p = player->getPosition();
    const float height = MapUtil::getInstance()->getMapHeightInPixle();
    const float speed = std::max(1.0f, player->getSpeed());
    auto alignX = [](CellRef c) { return (static_cast<float>(c.col) + 0.5f) * kCell; };
    auto alignY = [&](CellRef c) { return height - static_cast<float>(c.row + 1) * kCell; };
    // The cell whose alignment point is nearest.
    const CellRef nearest{static_cast<int>(std::floor(p.x / kCell)),
                          static_cast<int>(std::lround((height - p.y) / kCell - 1.0f))};

    // The bomb key is let go the frame after it went down, as a finger lifts.
    if (_bombKeyDown) {
        _director->getEventDispatcher()->dispatchKey(fl::KeyCode::Space, false, fl::KeyCode::Space);
        _bombKeyDown = false;
    }

    bool replan = !_hasCell;
    if (_hasCell && _step != Step::None) {
        const CellRef to = [&] {
            CellRef c = _from;
            if (_step == Step::Up) --c.row;
            if (_step == Step::Down) ++c.row;
            if (_step == Step::Left) --c.col;
            if (_step == Step::Right) ++c.col;
            return c;
        }();
        const bool arrived =
            (_step == Step::Up && p.y >= alignY(to)) || (_step == Step::Down && p.y <= alignY(to)) ||
            (_step == Step::Left && p.x <= alignX(to)) || (_step == Step::Right && p.x >= alignX(to));
        if (arrived) {
            _from = to;
            replan = true;
        }
        const bool moved = std::fabs(p.x - _lastX) > 0.01f || std::fabs(p.y - _lastY) > 0.01f;
        _stuckFrames = moved ? 0 : _stuckFrames + 1;
        if (_stuckFrames > 6) {
            _from = nearest;
            _stuckFrames = 0;
            replan = true;
        }
    } else if (_hasCell) {
        replan = true;  // standing: look again every frame
        if (nearest.col != _from.col || nearest.row != _from.row) _from = nearest;
    }
    // A new bomb changes the danger: look again from where the step started.
    if (now.bombs.size() != _bombsSeenCount) {
        _bombsSeenCount = now.bombs.size();
        replan = true;
    }
    _lastX = p.x;
    _lastY = p.y;
    if (!_hasCell) {
        _from = nearest;
        _hasCell = true;
    }
    if (_director->getTotalFrames() % 600 == 0) {
        fl::logDebug("autoplay: %s, %d bombs left\n%s", _last.goal.c_str(), now.bombsLeft,
                     now.draw().c_str());
        for (const BombInfo& b : now.bombs)
            fl::logDebug("autoplay: bomb (%d,%d) power %d in %d", b.col, b.row, b.power, b.framesLeft);
    }
    if (!replan) return;

    Snapshot s = now;
    s.player = _from;
    s.keepGoing = _last.target;
    s.givenUp = _givenUp.cells();
    s.seekWaited = _seekWaited;
    s.doorFrames = _doorSince ? static_cast<int>(_director->getTotalFrames() - _doorSince) : 0;
    // The bomb goes on the cell under the feet: near the cell's alignment is enough. A slide
    // round a corner can leave the player a few points off it on the other axis, more than
    // a slow role's step, and walking along a row never brings it back.
    const float near = std::max(speed, kBombSlack);
    const float offX = alignX(_from) - p.x;
    const float offY = alignY(_from) - p.y;
    const Decision before = _last;
    _last = _planner.plan(s);
    // Looked at again half way to the next cell, the plan starts from the cell the step
    // left; any way but on walks back to it first, that many frames later than the plan
    // has it: what burns by the clock comes that much nearer (a shot on the lane it
    // goes back through would be met early).
    const float back = std::fabs(offX) + std::fabs(offY);
    if (_step != Step::None && _last.step != _step && back > near) {
        const int lag = static_cast<int>(std::ceil(back / speed));
        _last = _planner.plan(s.later(lag));
    }
    if (_vainArrivals.giveUp(before, s.player, _last)) {
        fl::logDebug("autoplay: gives up (%d,%d), never bombed from", s.player.col, s.player.row);
        _givenUp.add(s.player, _director->getTotalFrames());
        s.givenUp = _givenUp.cells();
        _last = _planner.plan(s);
    }
    // Counted over one stretch of seeking: once waited out, the stretch walks to its end.
    if (_last.goal != "seek")
        _seekWaited = 0;
    else if (_last.step == Step::None)
        ++_seekWaited;
    if (_last.goal != "door")
        _doorSince = 0;
    else if (_doorSince == 0)
        _doorSince = _director->getTotalFrames();
    if (_last.goal != before.goal || _last.step != before.step || _last.layBomb != before.layBomb) {
        fl::logDebug("autoplay: frame %llu at (%d,%d) %.1f,%.1f: %s, step %d%s, to (%d,%d)",
                     static_cast<unsigned long long>(_director->getTotalFrames()), s.player.col, s.player.row,
                     p.x, p.y, _last.goal.c_str(), static_cast<int>(_last.step),
                     _last.layBomb ? ", bomb" : "", _last.target.col, _last.target.row);
        if (fl::getLogLevel() == fl::LogLevel::Debug) {
            // What is known to come to the cells around: the reasons of the decision.
            const auto danger = _planner.dangerWindows(s);
            std::string text;
            for (Step d : {Step::None, Step::Up, Step::Down, Step::Left, Step::Right}) {
                CellRef c = s.player;
                c.row += d == Step::Up ? -1 : d == Step::Down ? 1 : 0;
                c.col += d == Step::Left ? -1 : d == Step::Right ? 1 : 0;
                if (!s.inside(c.col, c.row)) continue;
                text += " (" + std::to_string(c.col) + "," + std::to_string(c.row) + "):";
                for (const auto& w : danger[static_cast<size_t>(c.row * s.cols + c.col)])
                    text += " " + std::to_string(w.first) + "-" + std::to_string(w.second);
            }
            fl::logDebug("autoplay: windows%s", text.c_str());
        }
        if (_last.goal == "escape" && _last.step == Step::None) {
            fl::logDebug("autoplay: no way out (power %d, %d frames a cell, %zu bombs)\n%s", s.power,
                         s.framesPerCell, s.bombs.size(), s.draw().c_str());
            for (const BombInfo& b : s.bombs)
                fl::logDebug("autoplay: bomb (%d,%d) power %d in %d", b.col, b.row, b.power, b.framesLeft);
            for (const Walker& w : s.walkers)
                fl::logDebug("autoplay: monster (%d,%d) to (%d,%d), %d frames a cell", w.at.col, w.at.row,
                             w.next.col, w.next.row, w.framesPerCell);
            for (const Den& d : s.dens) fl::logDebug("autoplay: den (%d,%d)", d.at.col, d.at.row);
        }
    }
    const bool aligned = std::fabs(offX) <= near && std::fabs(offY) <= near;
    if (_last.layBomb && aligned && !_bombKeyDown) {
        _director->getEventDispatcher()->dispatchKey(fl::KeyCode::Space, true, fl::KeyCode::Space);
        _bombKeyDown = true;
    }
    CellRef givenUp;
    if (_chaseClock.giveUp(before, _last, _director->getTotalFrames(), &givenUp)) {
        fl::logDebug("autoplay: gives up (%d,%d)", givenUp.col, givenUp.row);
        _givenUp.add(givenUp, _director->getTotalFrames());
    }
    if (_givenUp.forgive(_last, _director->getTotalFrames())) {
        fl::logDebug("autoplay: tries the places given up again");
        _vainArrivals.clear();
    }
    _stuckFrames = 0;
    // A plan made again half way to the next cell (a bomb went off) starts from the cell
    // the step left. A turn taken from there at once would sweep the player's box across
    // the cells beside both, which the plan never checked (a flame there kills).
    const bool vertical = _last.step == Step::Up || _last.step == Step::Down;
    const bool horizontal = _last.step == Step::Left || _last.step == Step::Right;
    const bool turnsOffLine = (vertical && std::fabs(offX) > near) || (horizontal && std::fabs(offY) > near);
    // A plan that stays here counts on the player's box inside this cell: stopped a few
    // points on toward the next one, a flame there would reach it.
    const bool staysOffCentre = _last.step == Step::None && !aligned;
    if ((_last.layBomb && !aligned) || turnsOffLine || staysOffCentre) {
        // A bomb is laid from its cell's alignment. A slow player that overshot a
        // turn by more than a frame's walk would never get there by walking on (the
        // plan laid the bomb and stepped away, then came back, for ever): it walks
        // back onto the alignment first, looking again every frame. So does a turn.
        _step = Step::None;
        const Step back = std::fabs(offY) > near ? (offY > 0 ? Step::Up : Step::Down)
                                                 : (offX > 0 ? Step::Right : Step::Left);
        _hold(keyFor(back));
        return;
    }
    _step = _last.step;
    _hold(keyFor(_step));
}

void AutoPlayer::_hold(fl::KeyCode key) {
    if (key == _held) return;
    fl::EventDispatcher* events = _director->getEventDispatcher();
    if (_held != fl::KeyCode::Unknown) events->dispatchKey(_held, false, _held);
    _held = key;
    if (key != fl::KeyCode::Unknown) events->dispatchKey(key, true, key);
}

void AutoPlayer::_releaseAll() {
    _hold(fl::KeyCode::Unknown);
    if (_bombKeyDown) {
        _director->getEventDispatcher()->dispatchKey(fl::KeyCode::Space, false, fl::KeyCode::Space);
        _bombKeyDown = false;
    }
}

void AutoPlayer::_startLevel(size_t index) {
    const std::string& name = _levels[index];
    const size_t colon = name.find(':');
    GameConfig* config = GameConfig::getInstance();
    config->setSelectSceneName(name.substr(0, colon));
    config->setSelectLevel(std::atoi(name.c_str() + colon + 1));
    if (!_role.empty()) config->setSelectRoleName(_role);
    _bombSeen.clear();
    _last = Decision();
    _givenUp.clear();
    _vainArrivals.clear();
    _chaseClock.clear();
    _winWait = 0;
    _lastSeenAt.clear();
    _trapQuietSince.clear();
    _trapRisenAt.clear();
    _restSince.clear();
    _emergingSince.clear();
    _lastThrown.clear();
    _haltedSince.clear();
    _dens.clear();
    _lastHit.clear();
    _lastHp = -1;
    _lastBossHp = 100;
    _seekWaited = 0;
    _doorSince = 0;
    _hasCell = false;
    _step = Step::None;
    _bombsSeenCount = 0;
    _levelStart = _director->getTotalFrames();
    _lastCatchAt = _levelStart;
    _lastScore = 0;
    fl::logInfo("autoplay: starting %s", name.c_str());
    // After the first level the running level is left the way its restart button
    // leaves it (it tears the old map down first), with the new level selected.
    if (index > 0 && _director->getRunningScene()) {
        fl::NotificationCenter::getInstance()->postNotification(GameEvents::kGameRetry);
        return;
    }
    if (GameScene* scene = GameScene::create()) scene->run();
}

void AutoPlayer::_finishLevel(bool won, const std::string& cause) {
    GameManager* game = GameManager::getInstance();
    LevelOutcome o;
    o.level = _levels[_current];
    o.role = GameConfig::getInstance()->getSelectRoleName();
    o.won = won;
    o.frames = _director->getTotalFrames() - _levelStart;
    o.score = game->getGameScore();
    if (won) {
        const ResultLayer* panel = _resultPanel();
        // The panel's own rating of this run; the stored one is the best of all runs.
        o.stars =
            panel && panel->getStars() > 0
                ? panel->getStars()
                : fl::SettingsStore::getInstance()->getInt(MapUtil::getInstance()->getMapName() + "_rate");
    }
    if (Player* player = game->getPlayer()) o.hp = static_cast<int>(player->getHP());
    o.cause = cause;
    _outcomes.push_back(o);
    fl::logInfo("autoplay: %s %s after %llu frames, score %d", o.level.c_str(), won ? "won" : "lost",
                static_cast<unsigned long long>(o.frames), o.score);
    _endWait = kEndFrames;
}

const ResultLayer* AutoPlayer::_resultPanel() const {
    fl::Scene* scene = _director->getRunningScene();
    if (!scene) return nullptr;
    for (fl::Node* child : scene->getChildren()) {
        if (const auto* panel = dynamic_cast<const ResultLayer*>(child)) return panel;
    }
    return nullptr;
}

std::string AutoPlayer::_lossCause() const {
    // The fatal hit comes the frame the level is lost, before it is noted as a hit.
    const Player* player = GameManager::getInstance()->getPlayer();
    const bool hitNow = player && _lastHp >= 0 && player->getHP() < _lastHp;
    return _lastHit.empty() || hitNow ? _hitCause() : _lastHit;
}

std::string AutoPlayer::_hitCause() const {
    GameManager* game = GameManager::getInstance();
    Player* player = game->getPlayer();
    fl::Node* layer = game->getMapTileLayer();
    if (!player || !layer) return "unknown";
    // The hit came a frame ago: look a little around the box.
    fl::Rect box = player->getBoundingBox();
    box.origin.x -= 4;
    box.origin.y -= 4;
    box.size.width += 8;
    box.size.height += 8;
    for (const auto& f : MapUtil::getInstance()->getFlames()) {
        if (box.intersectsRect(f->getBoundingBox()))
            return dynamic_cast<const MonsterBombFire*>(f.get()) ? "boss bomb" : "flame";
    }
    for (const auto& m : MapUtil::getInstance()->getMonsters()) {
        const fl::Vec2 mp = m->getPosition();
        if (std::fabs(mp.x - player->getPosition().x) < kCell &&
            std::fabs(mp.y - player->getPosition().y) < kCell)
            return "monster";
    }
    for (fl::Node* child : layer->getChildren()) {
        if (dynamic_cast<const MonsterDiCi*>(child)) {
            if (box.intersectsRect(fl::Rect(child->getPosition().x, child->getPosition().y, kCell, kCell)))
                return "boss claw";
        } else if (dynamic_cast<const MonsterFire*>(child)) {
            if (box.intersectsRect(fl::Rect(child->getPosition().x, child->getPosition().y, kCell, kCell)))
                return "boss fire";
        } else if (const auto* plant = dynamic_cast<const ManEater*>(child)) {
            if (box.intersectsRect(plant->getBiteBox())) return "plant";
        } else if (dynamic_cast<const DiCi*>(child)) {
            const fl::Vec2 p = child->getPosition();
            if (box.intersectsRect(fl::Rect(p.x - 40, p.y, 80, 80))) return "spikes";
        } else if (dynamic_cast<const ShuShou*>(child)) {
            const fl::Vec2 p = child->getPosition();
            if (box.intersectsRect(fl::Rect(p.x - 40, p.y, 80, 80))) return "hand";
        } else if (dynamic_cast<const FireWall*>(child)) {
            const fl::Rect bb = child->getBoundingBox();
            if (box.intersectsRect(fl::Rect(bb.origin.x + kCell, bb.origin.y, kCell, kCell)))
                return "fire wall";
        } else if (const auto* roller = dynamic_cast<const SnowBallOrWorm*>(child)) {
            if (box.intersectsRect(roller->getBoundingBox()))
                return dynamic_cast<const Bullet*>(roller) ? "bullet"
                       : roller->isWorm()                  ? "worm"
                                                           : "snowball";
        }
    }
    return "unknown";
}

std::string AutoPlayer::table(const std::vector<LevelOutcome>& outcomes) {
    std::ostringstream out;
    char line[160];
    std::snprintf(line, sizeof line, "%-8s %-8s %-5s %7s %6s %5s %4s %s\n", "level", "role", "won", "frames",
                  "score", "stars", "hp", "cause");
    out << line;
    int won = 0;
    for (const LevelOutcome& o : outcomes) {
        std::snprintf(line, sizeof line, "%-8s %-8s %-5s %7llu %6d %5d %4d %s\n", o.level.c_str(),
                      o.role.c_str(), o.won ? "yes" : "no", static_cast<unsigned long long>(o.frames),
                      o.score, o.stars, o.hp, o.cause.c_str());
        out << line;
        won += o.won ? 1 : 0;
    }
    out << won << " of " << outcomes.size() << " won\n";
    return out.str();
}

std::string AutoPlayer::json(const std::vector<LevelOutcome>& outcomes) {
    std::ostringstream out;
    out << "[";
    for (size_t i = 0; i < outcomes.size(); ++i) {
        const LevelOutcome& o = outcomes[i];
        out << (i ? "," : "") << "{\"level\":\"" << o.level << "\",\"role\":\"" << o.role
            << "\",\"won\":" << (o.won ? "true" : "false") << ",\"frames\":" << o.frames
            << ",\"score\":" << o.score << ",\"stars\":" << o.stars << ",\"hp\":" << o.hp << ",\"cause\":\""
            << o.cause << "\"}";
    }
    out << "]";
    return out.str();
}

}  // namespace autoplay

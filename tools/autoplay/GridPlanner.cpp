#include "tools/autoplay/GridPlanner.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <deque>

namespace autoplay {

namespace {

// Search horizon in steps of one cell; beyond it the plan is not worth its cost.
constexpr int kMaxSlots = GridPlanner::kMaxSlots;
// Frames kept clear on both sides of a danger window: the player's box spans
// part of the next cell while it walks, and the grid reading lags a frame.
constexpr int kMargin = 8;
// The margin of a last try, when no way keeps the full one.
constexpr int kTightMargin = 2;

const Step kSteps[4] = {Step::Up, Step::Down, Step::Left, Step::Right};

CellRef neighbour(CellRef c, Step s) {
    switch (s) {
        case Step::Up:
            return {c.col, c.row - 1};
        case Step::Down:
            return {c.col, c.row + 1};
        case Step::Left:
            return {c.col - 1, c.row};
        case Step::Right:
            return {c.col + 1, c.row};
        case Step::None:
            break;
    }
    return c;
}

using Windows = std::vector<std::vector<std::pair<int, int>>>;

bool overlaps(const std::vector<std::pair<int, int>>& windows, int from, int to) {
    for (const auto& w : windows) {
        if (w.first - kMargin <= to && from <= w.second + kMargin) return true;
    }
    return false;
}

// `windows` with every window grown by `frames` on both sides; with a negative `frames`
// shrunk instead, never to less than its start.
Windows widened(const Windows& windows, int frames) {
    Windows out = windows;
    for (auto& cell : out) {
        for (auto& w : cell) {
            w.first -= frames;
            w.second += frames;
            if (frames < 0) w.second = std::max(w.first, w.second);
        }
    }
    return out;
}

// For each cell, the frame the last of its burn windows ends (0 for none).
std::vector<int> burnsUntilOf(const Windows& crosses) {
    std::vector<int> until(crosses.size(), 0);
    for (size_t i = 0; i < crosses.size(); ++i) {
        for (const auto& w : crosses[i]) until[i] = std::max(until[i], w.second);
    }
    return until;
}

// Timed dangers as they stand `frames` from now; those over by then are left out.
std::vector<TimedDanger> timedLater(const std::vector<TimedDanger>& timed, int frames) {
    std::vector<TimedDanger> out;
    for (const TimedDanger& t : timed) {
        if (t.to >= frames) out.push_back({t.at, std::max(0, t.from - frames), t.to - frames});
    }
    return out;
}

// True when no known danger reaches the cell from `from` on.
bool safeFrom(const std::vector<std::pair<int, int>>& windows, int from) {
    for (const auto& w : windows) {
        if (w.second + kMargin >= from) return false;
    }
    return true;
}

// A place to stay is one no known danger reaches for this many frames: far enough
// ahead to see the next danger coming and leave, near enough that dangers that
// come back for ever (a fire wall's waves, a launcher's lane) leave rests to use.
constexpr int kStayFrames = 300;
// A danger due on the player's cell within this many cells' walk is a sure hit
// when no way out is left.
constexpr int kSureHitCells = 4;
// Cells of a monster's walk ahead kept clear of the player's path.
constexpr int kMonsterForesightCells = 1;
// A place to bomb from is checked for a way out on arrival this far ahead at most, and
// this many times a plan (beyond, it is taken as before).
constexpr int kArrivalCheckFrames = 300;
constexpr int kArrivalChecks = 12;
// Frames to spare on both sides of every danger a way to the door passes, where a way can.
constexpr int kDoorSpareFrames = 8;
// Ground cut off behind one cell counts as a pocket up to this many cells; a larger
// piece leaves room to walk round a monster.
constexpr int kPocketCells = 8;
// What waiting in a dead end a monster may close costs, in frames of walking.
constexpr double kTrapCost = 1000;
// Cells' walk ahead a monster's way to a pocket's mouth is foreseen for a place walked to,
// and cells' time to spare there on top (for the bomb laid there, and a monster part way
// into its next cell).
constexpr int kPocketLookaheadCells = 8;
constexpr int kPocketSpareCells = 2;

// The cells with no frames to spare (from `pocketSlack`): trap pockets.
std::vector<uint8_t> trapsOf(const std::vector<int>& slack) {
    std::vector<uint8_t> trap(slack.size(), 0);
    for (size_t i = 0; i < slack.size(); ++i) trap[i] = slack[i] < 0 ? 1 : 0;
    return trap;
}

// True when a cell a monster occupies lies within `steps` cells of `c` (as the crow flies).
bool monsterWithin(const Snapshot& s, CellRef c, int steps) {
    return std::any_of(s.monsters.begin(), s.monsters.end(), [&](const CellRef& m) {
        return std::abs(m.col - c.col) + std::abs(m.row - c.row) <= steps;
    });
}

bool safeToStay(const std::vector<std::pair<int, int>>& windows, int from) {
    return !overlaps(windows, from, from + kStayFrames);
}

// Cells no step may enter: all but free ground, traps, and a monster's cells with those
// next to them. The player may always leave the cell it stands on (its own bomb included).
std::vector<uint8_t> closedCells(const Snapshot& s) {
    const size_t cells = static_cast<size_t>(std::max(0, s.cols * s.rows));
    auto index = [&](CellRef c) { return static_cast<size_t>(c.row * s.cols + c.col); };
    std::vector<uint8_t> closed(cells, 0);
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.cols; ++c) {
            if (s.at(c, r) != Cell::Free) closed[index({c, r})] = 1;
        }
    }
    for (const CellRef& h : s.hazards) {
        if (s.inside(h.col, h.row)) closed[index(h)] = 1;
    }
    for (const CellRef& m : s.monsters) {
        if (!s.inside(m.col, m.row)) continue;
        closed[index(m)] = 1;
        for (Step d : kSteps) {
            const CellRef q = neighbour(m, d);
            if (s.inside(q.col, q.row)) closed[index(q)] = 1;
        }
    }
    if (s.inside(s.player.col, s.player.row)) closed[index(s.player)] = 0;
    return closed;
}

// Steps from `from` to every cell over the cells `open` marks; -1 where no way leads.
std::vector<int> stepsOver(const Snapshot& s, CellRef from, const std::vector<uint8_t>& open) {
    const size_t cells = static_cast<size_t>(std::max(0, s.cols * s.rows));
    std::vector<int> dist(cells, -1);
    if (!s.inside(from.col, from.row)) return dist;
    auto index = [&](CellRef c) { return static_cast<size_t>(c.row * s.cols + c.col); };
    std::deque<CellRef> queue{from};
    dist[index(from)] = 0;
    while (!queue.empty()) {
        const CellRef c = queue.front();
        queue.pop_front();
        for (Step d : kSteps) {
            const CellRef q = neighbour(c, d);
            if (!s.inside(q.col, q.row) || !open[index(q)] || dist[index(q)] >= 0) continue;
            dist[index(q)] = dist[index(c)] + 1;
            queue.push_back(q);
        }
    }
    return dist;
}

// Steps from every cell to `to` over ground a walker may cross (free cells and bombs,
// which go), ignoring what moves; -1 where no way leads.
std::vector<int> walkDistances(const Snapshot& s, CellRef to) {
    std::vector<uint8_t> open(s.cells.size(), 0);
    for (size_t i = 0; i < open.size(); ++i) open[i] = s.cells[i] == Cell::Free || s.cells[i] == Cell::Bomb;
    return stepsOver(s, to, open);
}

// Where a monster may walk: free ground and the boss's bombs on the map, which monsters
// walk into.
std::vector<uint8_t> monsterGround(const Snapshot& s) {
    std::vector<uint8_t> open(s.cells.size(), 0);
    for (size_t i = 0; i < open.size(); ++i) open[i] = s.cells[i] == Cell::Free ? 1 : 0;
    for (const BombInfo& b : s.bombs) {
        if (b.walkedInto && b.appearsIn == 0 && s.inside(b.col, b.row))
            open[static_cast<size_t>(b.row * s.cols + b.col)] = 1;
    }
    return open;
}

struct LaneEnd {
    CellRef at;
    int waysOn = 0;  // free cells beside it besides the one it was entered from
};

// Walks a lane on from `c`, entered from `from`, while each cell has one free way on;
// ends at the first cell with none (a blind end) or more (where ways part). The cells
// walked past, the end excluded, are added to `lane` when given.
LaneEnd laneEnd(const Snapshot& s, CellRef from, CellRef c, std::vector<CellRef>* lane = nullptr) {
    const size_t cells = static_cast<size_t>(std::max(0, s.cols * s.rows));
    CellRef prev = from;
    for (size_t walked = 0; walked < cells; ++walked) {
        int ways = 0;
        CellRef on = c;
        for (Step d : kSteps) {
            const CellRef q = neighbour(c, d);
            if ((q.col != prev.col || q.row != prev.row) && s.at(q.col, q.row) == Cell::Free) {
                ++ways;
                on = q;
            }
        }
        if (ways != 1) return {c, ways};
        if (lane) lane->push_back(c);
        prev = c;
        c = on;
    }
    return {c, 2};  // round a loop: not blind
}

}  // namespace

bool VainArrivals::giveUp(const Decision& before, CellRef at, const Decision& now) {
    if (before.goal != "approach" || before.target.col != at.col || before.target.row != at.row ||
        now.layBomb)
        return false;
    return ++_count[{at.col, at.row}] == kGiveUpAfter;
}

bool ChaseClock::giveUp(const Decision& before, const Decision& now, uint64_t frame, CellRef* cell) {
    auto same = [](CellRef a, CellRef b) { return a.col == b.col && a.row == b.row; };
    if (_chased.col >= 0 && same(before.target, _chased) && frame > _plannedAt) _frames += frame - _plannedAt;
    _plannedAt = frame;
    if (now.target.col >= 0 && !same(now.target, _chased)) {
        _chased = now.target;
        _frames = 0;
        return false;
    }
    if (_chased.col < 0 || _frames <= kPatienceFrames) return false;
    *cell = _chased;
    _chased = CellRef{-1, -1};
    _frames = 0;
    return true;
}

void GivenUp::add(CellRef c, uint64_t frame) {
    if (_cells.empty()) _busySince = frame;
    _cells.push_back(c);
}

bool GivenUp::forgive(const Decision& now, uint64_t frame) {
    const bool busy = now.goal != "seek" && now.goal != "wait" && now.goal != "escape";
    if (busy || _cells.empty() || frame < _busySince) {
        _busySince = frame;
        return false;
    }
    if (frame - _busySince <= kForgiveFrames) return false;
    _cells.clear();
    _busySince = frame;
    return true;
}

Cell Snapshot::at(int col, int row) const {
    if (!inside(col, row)) return Cell::Solid;
    return cells[static_cast<size_t>(row * cols + col)];
}

Snapshot Snapshot::later(int frames) const {
    Snapshot out = *this;
    if (frames <= 0) return out;
    for (BombInfo& b : out.bombs) {
        if (b.framesLeft >= 0) b.framesLeft = std::max(0, b.framesLeft - frames);
        b.appearsIn = std::max(0, b.appearsIn - frames);
    }
    for (Walker& w : out.coming) w.appearsIn = std::max(0, w.appearsIn - frames);
    out.timed = timedLater(timed, frames);
    return out;
}

std::string Snapshot::draw() const {
    std::vector<std::string> lines(static_cast<size_t>(rows), std::string(static_cast<size_t>(cols), '.'));
    auto put = [&](CellRef c, char ch) {
        if (inside(c.col, c.row)) lines[static_cast<size_t>(c.row)][static_cast<size_t>(c.col)] = ch;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const Cell k = at(c, r);
            put({c, r}, k == Cell::Solid ? '#' : k == Cell::Block ? 'x' : k == Cell::Bomb ? 'b' : '.');
        }
    }
    for (const CellRef& c : items) put(c, 'i');
    for (const CellRef& c : hazards) put(c, '^');
    for (const CellRef& c : flames) put(c, 'f');
    for (const CellRef& c : monsters) put(c, 'M');
    if (door.col >= 0) put(door, doorOpen ? 'D' : 'd');
    put(player, 'P');
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

std::vector<CellRef> GridPlanner::crossOf(const Snapshot& s, CellRef c, int power) const {
    std::vector<CellRef> out{c};
    for (Step dir : kSteps) {
        CellRef p = c;
        for (int i = 0; i < power; ++i) {
            p = neighbour(p, dir);
            // The outer ring never burns.
            if (p.col <= 0 || p.row <= 0 || p.col >= s.cols - 1 || p.row >= s.rows - 1) break;
            const Cell k = s.at(p.col, p.row);
            if (k == Cell::Solid) break;
            out.push_back(p);
            if (k == Cell::Block) break;
            // A bomb in the way goes off with this one; its own cross is added
            // by the chain, and the arm is taken to go on (the safer reading).
        }
    }
    return out;
}

void GridPlanner::_explosions(const Snapshot& s, std::vector<int>* when,
                              std::vector<std::vector<CellRef>>* crosses) const {
    // Explosion time of every bomb, lowered along chains until nothing changes
    // (a handful of bombs: the quadratic relaxation is cheap).
    const size_t n = s.bombs.size();
    when->assign(n, 0);
    crosses->assign(n, {});
    for (size_t i = 0; i < n; ++i) {
        (*when)[i] = s.bombs[i].framesLeft < 0 ? INT_MAX : s.bombs[i].framesLeft;
        (*crosses)[i] = crossOf(s, {s.bombs[i].col, s.bombs[i].row}, s.bombs[i].power);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < n; ++i) {
            if ((*when)[i] == INT_MAX) continue;
            for (const CellRef& c : (*crosses)[i]) {
                for (size_t j = 0; j < n; ++j) {
                    if (j == i || s.bombs[j].col != c.col || s.bombs[j].row != c.row) continue;
                    // A flame gone before a coming bomb is laid does not reach it.
                    if ((*when)[i] + kFlameFrames < s.bombs[j].appearsIn) continue;
                    const int at = std::max((*when)[i], s.bombs[j].appearsIn);
                    if ((*when)[j] > at) {
                        (*when)[j] = at;
                        changed = true;
                    }
                }
            }
        }
    }
}

Windows GridPlanner::dangerWindows(const Snapshot& s) const {
    Windows danger = _burnWindows(s);
    _addTimed(s, &danger);
    return danger;
}

void GridPlanner::_addTimed(const Snapshot& s, Windows* danger) const {
    for (const TimedDanger& t : s.timed) {
        if (s.inside(t.at.col, t.at.row))
            (*danger)[static_cast<size_t>(t.at.row * s.cols + t.at.col)].push_back({t.from, t.to});
    }
}

Windows GridPlanner::_burnWindows(const Snapshot& s) const {
    Windows danger(static_cast<size_t>(std::max(0, s.cols * s.rows)));
    auto index = [&](CellRef c) { return static_cast<size_t>(c.row * s.cols + c.col); };
    for (const CellRef& f : s.flames) {
        if (s.inside(f.col, f.row)) danger[index(f)].push_back({0, kFlameFrames});
    }
    std::vector<int> when;
    std::vector<std::vector<CellRef>> crosses;
    _explosions(s, &when, &crosses);
    for (size_t i = 0; i < when.size(); ++i) {
        if (when[i] == INT_MAX) continue;
        for (const CellRef& c : crosses[i]) danger[index(c)].push_back({when[i], when[i] + kFlameFrames});
    }
    return danger;
}

std::vector<uint8_t> GridPlanner::trapPockets(const Snapshot& s, const std::vector<int>* burnsUntil) const {
    return trapsOf(pocketSlack(s, burnsUntil));
}

std::vector<int> GridPlanner::pocketSlack(const Snapshot& s, const std::vector<int>* burnsUntil) const {
    const size_t cells = static_cast<size_t>(std::max(0, s.cols * s.rows));
    std::vector<int> slack(cells, INT_MAX);
    if (s.walkers.empty() && s.coming.empty()) return slack;
    auto closes = [&](size_t i, int frames) { slack[i] = std::min(slack[i], frames); };
    auto index = [&](CellRef c) { return static_cast<size_t>(c.row * s.cols + c.col); };
    auto cellAt = [&](size_t i) {
        return CellRef{static_cast<int>(i) % s.cols, static_cast<int>(i) / s.cols};
    };
    // The earliest frame a monster may stand on each cell, walking its shortest way.
    // Monsters may still cross a cross before it burns: their ground stays as it is.
    const std::vector<uint8_t> ground = monsterGround(s);
    std::vector<int> arrival(cells, INT_MAX);
    std::vector<uint8_t> monsterOn(cells, 0);
    auto walkFrom = [&](const Walker& w) {
        // A monster on its way into the next cell is there now, as far as a pocket it
        // is the mouth of goes: the player needs a step's time to be out past it.
        const bool moving = w.next.col != w.at.col || w.next.row != w.at.row;
        for (int k = 0; k < (moving ? 2 : 1); ++k) {
            const CellRef from = k == 0 ? w.at : w.next;
            if (!s.inside(from.col, from.row)) continue;
            const std::vector<int> dist = stepsOver(s, from, ground);
            for (size_t i = 0; i < cells; ++i) {
                if (dist[i] >= 0)
                    arrival[i] = std::min(arrival[i], w.appearsIn + dist[i] * std::max(1, w.framesPerCell));
            }
        }
    };
    for (const Walker& w : s.walkers) {
        for (const CellRef c : {w.at, w.next}) {
            if (s.inside(c.col, c.row)) monsterOn[index(c)] = 1;
        }
        walkFrom(w);
    }
    // One still to come out is in no pocket yet: only its way, from when it is out, counts.
    for (const Walker& w : s.coming) walkFrom(w);
    const int F = std::max(1, s.framesPerCell);
    // The player's ground: traps, never entered, close it as walls do.
    std::vector<uint8_t> open(cells, 0);
    for (size_t i = 0; i < cells; ++i)
        open[i] = s.cells[i] == Cell::Free && !(burnsUntil && (*burnsUntil)[i] > 0) ? 1 : 0;
    std::vector<uint8_t> trapCell(cells, 0);
    for (const CellRef& h : s.hazards) {
        if (s.inside(h.col, h.row)) open[index(h)] = 0, trapCell[index(h)] = 1;
    }

    // Pockets are pieces of ground that one cell, the mouth, cuts off from the rest:
    // a dead-end lane, or a few cells round a corner behind one. The cut cells come from a
    // depth-first walk (a cell cuts off the walk below a neighbour that reaches no cell
    // found before it).
    std::vector<int> disc(cells, -1), low(cells, 0), parent(cells, -1), size(cells, 1), component(cells, -1);
    std::vector<size_t> order;  // cells in the order found; a cell's walk below it follows it
    order.reserve(cells);
    struct Cut {
        size_t mouth;
        size_t below;
    };
    std::vector<Cut> cuts;
    std::vector<std::pair<int, int>> components;  // [first, last) into `order`
    struct Frame {
        size_t cell;
        int next;
    };
    std::vector<Frame> stack;
    for (size_t root = 0; root < cells; ++root) {
        if (!open[root] || disc[root] >= 0) continue;
        const int first = static_cast<int>(order.size());
        disc[root] = low[root] = first;
        order.push_back(root);
        component[root] = static_cast<int>(components.size());
        stack.push_back({root, 0});
        while (!stack.empty()) {
            Frame& f = stack.back();
            if (f.next < 4) {
                const CellRef q = neighbour(cellAt(f.cell), kSteps[f.next++]);
                if (!s.inside(q.col, q.row) || !open[index(q)]) continue;
                const size_t j = index(q);
                if (disc[j] < 0) {
                    parent[j] = static_cast<int>(f.cell);
                    disc[j] = low[j] = static_cast<int>(order.size());
                    order.push_back(j);
                    component[j] = static_cast<int>(components.size());
                    stack.push_back({j, 0});
                } else if (static_cast<int>(j) != parent[f.cell]) {
                    low[f.cell] = std::min(low[f.cell], disc[j]);
                }
                continue;
            }
            const size_t v = f.cell;
            stack.pop_back();
            size[v] = static_cast<int>(order.size()) - disc[v];
            if (parent[v] < 0) continue;
            const size_t u = static_cast<size_t>(parent[v]);
            low[u] = std::min(low[u], low[v]);
            if (low[v] >= disc[u]) cuts.push_back({u, v});
        }
        components.push_back({first, static_cast<int>(order.size())});
    }

    // A pocket is a trap where a monster may reach its mouth before the player standing
    // there is two steps past it (at the mouth and one beyond), or where a monster is in it
    // already: the monster walks up to the player, who has nowhere to go.
    std::vector<uint8_t> inPocket(cells, 0);
    auto markPocket = [&](const std::vector<size_t>& pocket, int mouth) {
        // In a long lane a monster inside may still be far off; its way to the mouth tells.
        bool monsterInside = false;
        if (static_cast<int>(pocket.size()) <= kPocketCells) {
            for (size_t i : pocket) monsterInside = monsterInside || monsterOn[i];
        }
        // Steps to the mouth inside the pocket, after the flames that close it are out.
        int held = 0;
        int overTrap = INT_MAX;  // the earliest a monster stands on a trap beside the pocket
        for (size_t i : pocket) {
            for (Step d : kSteps) {
                const CellRef q = neighbour(cellAt(i), d);
                if (!s.inside(q.col, q.row)) continue;
                if (burnsUntil) held = std::max(held, (*burnsUntil)[index(q)]);
                if (trapCell[index(q)]) overTrap = std::min(overTrap, arrival[index(q)]);
            }
        }
        if (mouth < 0) {
            // Closed all round (a bomb laid across a lane) lets nothing in, but a monster walks
            // over a trap the player never steps on: one there before the player may leave
            // (the flames that close the ground out, else for a stay) walks up to it.
            const int shut = held > 0 ? held + F : kStayFrames;
            if (!monsterInside && overTrap >= shut) return;
            for (size_t i : pocket) closes(i, -1);
            return;
        }
        for (size_t i : pocket) inPocket[i] = 1;
        const std::vector<int> steps = stepsOver(s, cellAt(static_cast<size_t>(mouth)), inPocket);
        const int mouthArrival = arrival[static_cast<size_t>(mouth)];
        for (size_t i : pocket) {
            if (monsterInside)
                closes(i, -1);
            else if (steps[i] >= 0 && mouthArrival != INT_MAX)
                closes(i, mouthArrival - (held + (steps[i] + 1) * F));
            inPocket[i] = 0;
        }
    };
    // A pocket with no way round inside it (a lane, a lane with a branch) is one however
    // long; one with a loop only while small.
    std::vector<uint8_t> mark(cells, 0);
    auto pocketLike = [&](const std::vector<size_t>& pocket) {
        if (static_cast<int>(pocket.size()) <= kPocketCells) return true;
        for (size_t i : pocket) mark[i] = 1;
        size_t links = 0;
        for (size_t i : pocket) {
            for (Step d : {Step::Down, Step::Right}) {
                const CellRef q = neighbour(cellAt(i), d);
                if (s.inside(q.col, q.row) && mark[index(q)]) ++links;
            }
        }
        for (size_t i : pocket) mark[i] = 0;
        return links + 1 == pocket.size();
    };
    // Each side a cut cell parts off is a pocket when it is no larger than the rest: the
    // ground below one of its neighbours in the walk, or, for the cell's own side toward
    // where the walk began, all that is left of the ground besides.
    std::vector<size_t> pocket;
    auto small = [&](int side, size_t mouth) {
        const auto& comp = components[static_cast<size_t>(component[mouth])];
        return side > 0 && 2 * side + 1 <= comp.second - comp.first;
    };
    std::vector<int> partedBelow(cells, 0);  // cells parted off below each mouth
    for (const Cut& cut : cuts) partedBelow[cut.mouth] += size[cut.below];
    std::vector<uint8_t> parted(cells, 0);
    for (const Cut& cut : cuts) {
        const int first = disc[cut.below];
        if (small(size[cut.below], cut.mouth)) {
            pocket.assign(order.begin() + first, order.begin() + first + size[cut.below]);
            if (pocketLike(pocket)) markPocket(pocket, static_cast<int>(cut.mouth));
        }
        // The mouth's own side, once a mouth: its ground but the mouth and all sides below it.
        if (parent[cut.mouth] < 0 || parted[cut.mouth]) continue;
        parted[cut.mouth] = 1;
        const auto& comp = components[static_cast<size_t>(component[cut.mouth])];
        if (!small(comp.second - comp.first - 1 - partedBelow[cut.mouth], cut.mouth)) continue;
        std::vector<std::pair<int, int>> below;
        for (const Cut& other : cuts) {
            if (other.mouth == cut.mouth)
                below.push_back({disc[other.below], disc[other.below] + size[other.below]});
        }
        pocket.clear();
        for (int d = comp.first; d < comp.second; ++d) {
            const size_t c = order[static_cast<size_t>(d)];
            if (c == cut.mouth) continue;
            if (std::any_of(below.begin(), below.end(),
                            [&](const std::pair<int, int>& b) { return d >= b.first && d < b.second; }))
                continue;
            pocket.push_back(c);
        }
        if (pocketLike(pocket)) markPocket(pocket, static_cast<int>(cut.mouth));
    }
    for (const auto& comp : components) {
        if (comp.second - comp.first > kPocketCells) continue;
        pocket.assign(order.begin() + comp.first, order.begin() + comp.second);
        markPocket(pocket, -1);
    }
    return slack;
}

double GridPlanner::placeCost(const Snapshot& s, CellRef c, const std::vector<uint8_t>& pockets) const {
    const double cost = placeCost(s, c);
    if (!s.inside(c.col, c.row) || !pockets[static_cast<size_t>(c.row * s.cols + c.col)]) return cost;
    return cost + kTrapCost;
}

double GridPlanner::placeCost(const Snapshot& s, CellRef c) const {
    double cost = 0;
    for (const CellRef& h : s.hazards) {
        if (h.col == c.col && h.row == c.row) cost += 5000;
    }
    int nearest = 1 << 20;
    for (const CellRef& m : s.monsters)
        nearest = std::min(nearest, std::abs(m.col - c.col) + std::abs(m.row - c.row));
    // Frames-like costs: a monster at arm's length is worse than any walk.
    static const double kByDistance[] = {3000, 2000, 300, 120, 40};
    if (nearest < 5) cost += kByDistance[nearest];
    if (s.monsters.empty()) return cost;
    int ways = 0;
    for (Step d : kSteps) {
        const CellRef q = neighbour(c, d);
        if (s.at(q.col, q.row) == Cell::Free) ++ways;
    }
    if (ways <= 1) cost += 150;
    return cost;
}

double GridPlanner::catchChance(const Snapshot& s, CellRef c, int delay, double* tallChance) const {
    if (tallChance) *tallChance = 0;
    if (s.walkers.empty()) return 0;
    const std::vector<CellRef> cross = crossOf(s, c, s.power);
    const size_t cells = static_cast<size_t>(s.cols * s.rows);
    auto index = [&](CellRef x) { return static_cast<size_t>(x.row * s.cols + x.col); };
    std::vector<uint8_t> inCross(cells, 0);
    for (const CellRef& x : cross) inCross[index(x)] = 1;
    // Where a monster may walk, and once the bomb is laid, never on its cell.
    const std::vector<uint8_t> walkableBefore = monsterGround(s);
    std::vector<uint8_t> walkable = walkableBefore;
    walkable[index(c)] = 0;
    double missAll = 1.0;
    double missTall = 1.0;
    std::vector<double> now(cells), next(cells);
    for (const Walker& w : s.walkers) {
        const int fpc = std::max(1, w.framesPerCell);
        // Until the bomb is laid the monster may walk over its cell; far on, its walk has
        // spread too thin to tell one cell from the next.
        const int before = std::min(delay / fpc, kMaxDelaySteps);
        const int first = before + kFuseFrames / fpc;
        const int last = before + (kFuseFrames + kFlameFrames) / fpc;
        std::fill(now.begin(), now.end(), 0.0);
        const CellRef start = s.inside(w.next.col, w.next.row) ? w.next : w.at;
        if (!s.inside(start.col, start.row)) continue;
        now[index(start)] = 1.0;
        double caught = 0;
        for (int k = 0; k <= last; ++k) {
            if (k >= first) {
                double here = 0;
                for (size_t i = 0; i < cells; ++i) {
                    const bool above = w.tall && i >= static_cast<size_t>(s.cols) &&
                                       inCross[i - static_cast<size_t>(s.cols)];
                    if (inCross[i] || above) here += now[i];
                }
                caught = std::max(caught, here);
            }
            std::fill(next.begin(), next.end(), 0.0);
            for (int r = 0; r < s.rows; ++r) {
                for (int col = 0; col < s.cols; ++col) {
                    const double p = now[index({col, r})];
                    if (p == 0) continue;
                    CellRef ways[4];
                    int n = 0;
                    const std::vector<uint8_t>& open = k < before ? walkableBefore : walkable;
                    for (Step d : kSteps) {
                        const CellRef q = neighbour({col, r}, d);
                        if (s.inside(q.col, q.row) && open[index(q)]) ways[n++] = q;
                    }
                    if (n == 0) {
                        next[index({col, r})] += p;
                        continue;
                    }
                    for (int j = 0; j < n; ++j) next[index(ways[j])] += p / n;
                }
            }
            now.swap(next);
        }
        missAll *= 1.0 - std::min(1.0, caught);
        if (w.tall) missTall *= 1.0 - std::min(1.0, caught);
    }
    if (tallChance) *tallChance = 1.0 - missTall;
    return 1.0 - missAll;
}

bool GridPlanner::stirsDen(const Snapshot& s, CellRef from, CellRef to) const {
    auto beside = [](CellRef c, CellRef d) { return std::abs(c.col - d.col) + std::abs(c.row - d.row) == 1; };
    auto within = [](CellRef a, CellRef b) { return std::abs(a.col - b.col) + std::abs(a.row - b.row) <= 1; };
    for (const Den& d : s.dens) {
        if (!beside(from, d.at) || beside(to, d.at)) continue;
        if (!d.both) return true;  // the cell left is right behind the player
        for (const CellRef r : {CellRef{d.at.col, d.at.row + 1}, CellRef{d.at.col, d.at.row - 1}}) {
            const Cell k = s.at(r.col, r.row);
            if (s.inside(r.col, r.row) && k == Cell::Free && within(to, r)) return true;
        }
    }
    return false;
}

std::vector<uint8_t> GridPlanner::wayOut(const Snapshot& s, const Windows& danger) const {
    const int F = std::max(1, s.framesPerCell);
    const size_t cells = static_cast<size_t>(std::max(0, s.cols * s.rows));
    const size_t slots = kMaxSlots + 1;
    std::vector<uint8_t> keep(cells * slots, 0);
    auto index = [&](CellRef c) { return static_cast<size_t>(c.row * s.cols + c.col); };
    // Closed as the search in time closes them: a way out past a monster is none.
    const std::vector<uint8_t> closed = closedCells(s);
    // The slots each cell is not clear for (as `overlaps` has it), marked window by
    // window: a fire wall's sweep is many short windows a cell.
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    std::vector<uint8_t> hurts(cells * slots, 0);
    for (size_t i = 0; i < cells; ++i) {
        for (const auto& w : danger[i]) {
            const int lo = std::max(0, -floorDiv(-(w.first - kMargin - F), F));
            const int hi = std::min(kMaxSlots, floorDiv(w.second + kMargin, F));
            for (int k = lo; k <= hi; ++k) hurts[i * slots + static_cast<size_t>(k)] = 1;
        }
    }
    // Backwards from the horizon: there a cell keeps a way out when it is a place to
    // stay; before it, when it is clear for the slot and standing or one step on keeps one.
    for (size_t i = 0; i < cells; ++i) {
        if (!closed[i] && safeToStay(danger[i], kMaxSlots * F)) keep[i * slots + kMaxSlots] = 1;
    }
    for (int slot = kMaxSlots - 1; slot >= 0; --slot) {
        for (int r = 0; r < s.rows; ++r) {
            for (int c = 0; c < s.cols; ++c) {
                const size_t i = index({c, r});
                if (closed[i] || hurts[i * slots + static_cast<size_t>(slot)]) continue;
                bool ok = keep[i * slots + static_cast<size_t>(slot + 1)] != 0;
                for (int k = 0; k < 4 && !ok; ++k) {
                    const CellRef q = neighbour({c, r}, kSteps[k]);
                    if (!s.inside(q.col, q.row)) continue;
                    const size_t j = index(q);
                    ok = !closed[j] && keep[j * slots + static_cast<size_t>(slot + 1)] &&
                         !hurts[j * slots + static_cast<size_t>(slot)];
                }
                keep[i * slots + static_cast<size_t>(slot)] = ok ? 1 : 0;
            }
        }
    }
    return keep;
}

template <class Visit>
void GridPlanner::_explore(const Snapshot& s, const Windows& danger, Visit visit, bool mustStaySafe,
                           const std::vector<uint8_t>* keep, const Windows* crosses, bool stepsFirst) const {
    if (!s.inside(s.player.col, s.player.row)) return;
    const int F = std::max(1, s.framesPerCell);
    const size_t cells = static_cast<size_t>(s.cols * s.rows);
    auto index = [&](CellRef c) { return static_cast<size_t>(c.row * s.cols + c.col); };

    const std::vector<uint8_t> blocked = closedCells(s);

    // Where a monster may be soon: within the cells it can walk by then, for its
    // next few cells (further on its random walk spreads too thin to matter).
    auto monsterMayReach = [&](CellRef c, int t) {
        for (const Walker& w : s.walkers) {
            const int fpc = std::max(1, w.framesPerCell);
            // A monster faster than the player still reaches the first step's cell.
            if (t > std::max(kMonsterForesightCells * fpc, F)) continue;
            if (std::abs(w.at.col - c.col) + std::abs(w.at.row - c.row) <= 1 + t / fpc) return true;
        }
        return false;
    };
    // True when the lane entered at `c` from `from` ends blind: its one way out is back.
    auto deadEndBehind = [&](CellRef c, CellRef from) { return laneEnd(s, from, c).waysOn == 0; };
    struct Node {
        CellRef c;
        int slot;
        Step first;
    };
    std::vector<uint8_t> seen(cells * (kMaxSlots + 1), 0);
    std::deque<Node> queue;
    queue.push_back({s.player, 0, Step::None});
    seen[index(s.player) * (kMaxSlots + 1)] = 1;
    while (!queue.empty()) {
        const Node node = queue.front();
        queue.pop_front();
        const int t = node.slot * F;
        const auto& here = danger[index(node.c)];
        // A place to stay keeps its way out for a step's time of staying too: one whose way
        // out must be taken at once would be stood in until the way has gone.
        auto keeps = [&](int slot) {
            return slot > kMaxSlots || (*keep)[index(node.c) * (kMaxSlots + 1) + static_cast<size_t>(slot)];
        };
        const bool stays = safeToStay(here, t) && (!keep || (keeps(node.slot) && keeps(node.slot + 1)));
        if ((!mustStaySafe || stays) && visit(node.c, t, node.first)) return;
        if (node.slot >= kMaxSlots) continue;
        // Waiting a slot where one stands, or stepping on; both cells must be
        // clear for the whole slot.
        // Waiting first: of two ways that arrive as early, the one that stands still
        // is kept, and a wait is never walked as a step there and back (with
        // `stepsFirst`, the one that steps is kept).
        for (int k = 0; k < 5; ++k) {
            const int at = stepsFirst ? (k + 1) % 5 : k;
            const Step step = at == 0 ? Step::None : kSteps[at - 1];
            const CellRef next = neighbour(node.c, step);
            if (!s.inside(next.col, next.row)) continue;
            if (step != Step::None && blocked[index(next)]) continue;
            // The bomb under the player's feet is left, never walked onto again.
            if (step != Step::None && next.col == s.player.col && next.row == s.player.row &&
                s.at(next.col, next.row) == Cell::Bomb)
                continue;
            if (step != Step::None && monsterMayReach(next, t + F)) continue;
            if (crosses && step != Step::None && !safeFrom((*crosses)[index(next)], t)) continue;
            // Passing beside a den is not worth what may come out behind the player;
            // from where it stands now it has to leave all the same.
            // Nor into a dead end, whose only way out is the side cell a monster comes out on.
            // Past the dens, only that first step into a dead end is still never taken.
            if (step != Step::None && stirsDen(s, node.c, next) &&
                (s.pastDens ? node.slot == 0 && deadEndBehind(next, node.c)
                            : node.slot > 0 || deadEndBehind(next, node.c)))
                continue;
            if (overlaps(here, t, t + F) || overlaps(danger[index(next)], t, t + F)) continue;
            const size_t key = index(next) * (kMaxSlots + 1) + static_cast<size_t>(node.slot + 1);
            if (seen[key]) continue;
            seen[key] = 1;
            queue.push_back({next, node.slot + 1, node.slot == 0 ? step : node.first});
        }
    }
}

template <class Goal>
GridPlanner::Path GridPlanner::_search(const Snapshot& s, const Windows& danger, Goal goal, bool mustStaySafe,
                                       const std::vector<uint8_t>* keep, const Windows* crosses) const {
    Path result;
    _explore(
        s, danger,
        [&](CellRef c, int t, Step first) {
            if (!goal(c, t)) return false;
            result.found = true;
            result.first = first;
            result.frames = t;
            result.end = c;
            return true;
        },
        mustStaySafe, keep, crosses);
    return result;
}

int framesToObstacle(const Snapshot& s, float x, float y, float width, float height, float dx, float dy,
                     int most, bool bombsToo) {
    constexpr float kCellPoints = 80.0f;
    const float mapHeight = static_cast<float>(s.rows) * kCellPoints;
    for (int t = 1; t <= most; ++t) {
        x += dx;
        y += dy;
        const int c0 = static_cast<int>(std::floor(x / kCellPoints));
        const int c1 = static_cast<int>(std::ceil((x + width) / kCellPoints)) - 1;
        const int r0 = static_cast<int>(std::floor((mapHeight - y - height) / kCellPoints));
        const int r1 = static_cast<int>(std::ceil((mapHeight - y) / kCellPoints)) - 1;
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c <= c1; ++c) {
                const Cell cell = s.at(c, r);
                if (cell != Cell::Free && (cell != Cell::Bomb || bombsToo)) return t;
            }
        }
    }
    return most;
}

Decision GridPlanner::plan(const Snapshot& s) const {
    Decision d = _plan(s);
    // A plan kept off the dens' sides that finds nothing to do, or no way out, is made
    // again past them: a level whose blocks or monsters lie by a den is won only there.
    // Only with no way out is a dead end off a den's side better than standing: waiting,
    // the player would walk into it for a better place to wait, and what comes out shuts it.
    if (!s.dens.empty() && (d.goal == "wait" || (d.goal == "escape" && d.step == Step::None))) {
        Snapshot past = s;
        if (d.goal == "wait")
            past.pastDens = true;
        else
            past.dens.clear();
        Decision again = _plan(past);
        if (again.step != Step::None || again.layBomb) return again;
    }
    // So is a plan that only seeks the monsters, with no place to catch one off them: the
    // ground kept clear of dens may be shut in by traps and a monster's lane, and seeking
    // there goes round in it for good.
    if (!s.dens.empty() && d.goal == "seek") {
        Snapshot past = s;
        past.pastDens = true;
        Decision again = _plan(past);
        if (again.goal != "seek" && (again.step != Step::None || again.layBomb)) return again;
    }
    return d;
}

Decision GridPlanner::_plan(const Snapshot& s) const {
    Decision d;
    if (!s.inside(s.player.col, s.player.row)) {
        d.goal = "wait";
        return d;
    }
    // A bomb's cross is always left at once: the plans below do not reckon with its fuse.
    const Windows crosses = _burnWindows(s);
    const Windows danger = [&] {
        Windows all = crosses;
        _addTimed(s, &all);
        return all;
    }();
    auto index = [&](CellRef c) { return static_cast<size_t>(c.row * s.cols + c.col); };
    auto nearMonster = [&](CellRef c) { return monsterWithin(s, c, 1); };
    // With a monster two cells off, a way that starts by standing here (for a lane to clear,
    // however good the place it leads to) is none: the monster comes first, and a step put
    // off is a step past what is foreseen of its walk.
    const bool monsterClose = monsterWithin(s, s.player, 2);

    auto onHazard = [&](CellRef c) {
        return std::any_of(s.hazards.begin(), s.hazards.end(),
                           [&](const CellRef& h) { return h.col == c.col && h.row == c.row; });
    };
    // Places to stay keep a way out of what is foreseen; when none is left from here
    // (cornered already), the nearest place safe by itself is still the best try.
    const std::vector<uint8_t> wayOutNow = wayOut(s, danger);
    const bool inCross = !safeFrom(crosses[index(s.player)], 0);
    // Out of a cross the player waits for it to burn out: the cells it burns close the
    // ground beside it till then, and a cell they leave with one way out is a pocket.
    // Beside a cross to come, the same holds for a player the flames will shut in where it
    // stands (a lane whose other end they burn): it is read that way until it is out.
    const std::vector<int> slack = [&] {
        if (!inCross && s.bombs.empty()) return pocketSlack(s);
        const std::vector<int> burnsUntil = burnsUntilOf(crosses);
        std::vector<int> closing = pocketSlack(s, &burnsUntil);
        if (inCross || closing[index(s.player)] < 0) return closing;
        return pocketSlack(s);
    }();
    const std::vector<uint8_t> pockets = trapsOf(slack);
    auto inTrap = [&](CellRef c) { return s.inside(c.col, c.row) && pockets[index(c)] != 0; };
    // A place to bomb from reached `t` frames from now: a monster may have closed its
    // pocket by then (foreseen a few cells' walk ahead, as monsters turn at random). A trap
    // pocket now is one then too.
    auto trapOnArrival = [&](CellRef c, int t) {
        const int F = std::max(1, s.framesPerCell);
        return s.inside(c.col, c.row) &&
               slack[index(c)] < std::min(t, kPocketLookaheadCells * F) + kPocketSpareCells * F;
    };
    const std::vector<uint8_t>* keep = wayOutNow[index(s.player) * (kMaxSlots + 1)] ? &wayOutNow : nullptr;
    auto keepsWayOut = [&](CellRef c, int t) {
        const int slot = t / std::max(1, s.framesPerCell);
        return !keep || slot > kMaxSlots || (*keep)[index(c) * (kMaxSlots + 1) + static_cast<size_t>(slot)];
    };
    // 1. Out of every cross that is coming, off a trap, and away from a monster at arm's length,
    //    to the best place to stay: near, out of monsters' reach and not a dead end
    //    (where a monster coming closes the only way out). Danger that comes later only
    //    matters to a plan that stays here: a path that passes through is checked step by step.
    auto escape = [&] {
        Decision e;
        e.goal = "escape";
        double best = 1e18;
        std::vector<uint8_t> visited(static_cast<size_t>(s.cols * s.rows), 0);
        auto visit = [&](CellRef c, int t, Step first) {
            if (visited[index(c)] || (monsterClose && first == Step::None)) return false;
            visited[index(c)] = 1;
            const double cost = t + placeCost(s, c, pockets);
            if (cost < best) {
                best = cost;
                e.step = first;
                e.target = c;
            }
            return false;
        };
        // Out of a cross, a way that steps at once comes before one that reaches the same
        // place as early by standing first: the wait is put off again at every plan (a
        // monster near the way is only foreseen a step ahead), until the fuse leaves none.
        _explore(s, danger, visit, true, keep, nullptr, inCross);
        if (best >= 1e18) {
            // No way out with the margins kept around every danger: standing still is
            // the one sure hit, so a way that only just clears it is taken.
            const Windows tight = widened(danger, -(kMargin - kTightMargin));
            _explore(s, tight, visit, true, nullptr);
            if (best >= 1e18 &&
                overlaps(danger[index(s.player)], 0, kSureHitCells * std::max(1, s.framesPerCell))) {
                // Still none, and what comes here soon hits for sure: a monster met on the
                // way only may. Only the monsters' own cells stay closed.
                Snapshot bold = s;
                bold.walkers.clear();
                bold.hazards.insert(bold.hazards.end(), s.monsters.begin(), s.monsters.end());
                bold.monsters.clear();
                _explore(bold, tight, visit, true, nullptr);
            }
        }
        e.target = CellRef{-1, -1};
        return e;
    };
    const bool safeHere = safeToStay(danger[index(s.player)], 0);
    // Into the open door first: the level ends there, and the way is checked step by step.
    if (s.doorOpen && s.inside(s.door.col, s.door.row) && !onHazard(s.player)) {
        auto door = [&](CellRef c, int) { return c.col == s.door.col && c.row == s.door.row; };
        auto toDoor = [&](const Windows& windows) {
            Path p = _search(s, windows, door, false);
            if (!p.found && !s.dens.empty()) {
                // The level ends in the door: a way past a den is taken rather than none.
                Snapshot past = s;
                past.dens.clear();
                p = _search(past, windows, door, false);
            }
            return p;
        };
        // A way that only just clears a lane is missed when the lane comes a few frames
        // before its foretold time (a fire wall's waves are foretold from how they went so
        // far), and the next gap is waited for and missed alike, for good. Once the door
        // has been gone for too long, a way with room to spare comes first, even a later one.
        Path p;
        if (s.doorFrames > kDoorPatienceFrames) p = toDoor(widened(danger, kDoorSpareFrames));
        if (!p.found) p = toDoor(danger);
        if (p.found && (p.first != Step::None || !monsterClose)) {
            d.goal = "door";
            d.step = p.first;
            return d;
        }
    }
    // A plan that ends standing here is only kept where nothing will burn.
    auto orEscape = [&](Decision stay) { return safeHere ? stay : escape(); };
    if (inCross || nearMonster(s.player) || onHazard(s.player)) return escape();
    auto givenUp = [&](CellRef c) {
        return std::any_of(s.givenUp.begin(), s.givenUp.end(),
                           [&](const CellRef& g) { return g.col == c.col && g.row == c.row; });
    };
    // 2. An open door with no safe way to it yet (a door open from the start, monsters
    //    about): on to the place to stay nearest to it, so a way opens sooner. A place
    //    waited at too long is given up: the way from it may never open (two traps in a
    //    row whose rests seldom meet), and another place may have a better one.
    if (s.doorOpen && s.inside(s.door.col, s.door.row)) {
        const std::vector<int> toDoor = walkDistances(s, s.door);
        const int F = std::max(1, s.framesPerCell);
        double best = 1e18;
        Decision toward;
        toward.goal = "toward door";
        std::vector<uint8_t> visited(static_cast<size_t>(s.cols * s.rows), 0);
        _explore(
            s, danger,
            [&](CellRef c, int t, Step first) {
                if (visited[index(c)] || toDoor[index(c)] < 0 || givenUp(c)) return false;
                visited[index(c)] = 1;
                const double cost = t + 2.0 * F * toDoor[index(c)] + placeCost(s, c, pockets);
                if (cost < best) {
                    best = cost;
                    toward.step = first;
                    toward.target = c;
                }
                return false;
            },
            true, keep, &crosses);
        if (best < 1e18) return orEscape(toward);
    }
    auto blocksIn = [&](CellRef at) {
        int n = 0;
        for (const CellRef& c : crossOf(s, at, s.power)) n += s.at(c.col, c.row) == Cell::Block ? 1 : 0;
        return n;
    };
    auto bombAt = [&](CellRef c) {
        return std::any_of(s.bombs.begin(), s.bombs.end(),
                           [&](const BombInfo& b) { return b.col == c.col && b.row == c.row; });
    };
    // A bomb laid at `at` is safe when a way out of every cross exists in time.
    // With `roughly`, any place to stay out of the cross will do (the cheap check of a
    // place ahead: the sweeps that may follow there are not foreseen that far anyway).
    // With `offTraps`, the way must end off every trap pocket as the escape will read them
    // (the crosses to come closing the ground they burn).
    auto canBombIn = [&](const Snapshot& from, CellRef at, Step* out, bool roughly, bool offTraps) {
        Snapshot after = from;
        after.player = at;
        after.bombs.push_back({at.col, at.row, s.power, kFuseFrames});
        after.cells[index(at)] = Cell::Bomb;
        const Windows crossesAfter = _burnWindows(after);
        Windows dangerAfter = crossesAfter;
        _addTimed(after, &dangerAfter);
        // Out of the cross to a place that keeps a way out: a pocket reached in time but
        // swept before the cross has burnt out is a trap. Where the way ends is otherwise
        // left to the escape: asked of every bomb, it finds none on ground that is all
        // pockets (a tree of lanes between blocks), and the blocks that would open it are
        // never bombed.
        std::vector<uint8_t> keepAfter;
        if (!roughly) {
            keepAfter = wayOut(after, dangerAfter);
            if (!keepAfter[index(at) * (kMaxSlots + 1)]) return false;
        }
        std::vector<uint8_t> trapsAfter;
        if (offTraps && !roughly) {
            const std::vector<int> burnsUntil = burnsUntilOf(crossesAfter);
            trapsAfter = trapPockets(after, &burnsUntil);
        }
        auto end = [&](CellRef c, int) { return trapsAfter.empty() || !trapsAfter[index(c)]; };
        // With a monster two cells off, the escape takes no way that starts by standing on
        // the bomb (see the escape above): nor may the bomb count on one.
        const bool close = monsterWithin(from, at, 2);
        Path p;
        _explore(
            after, dangerAfter,
            [&](CellRef c, int t, Step first) {
                if ((close && first == Step::None) || !end(c, t)) return false;
                p = {true, first, t, c};
                return true;
            },
            true, roughly ? nullptr : &keepAfter, nullptr, close);
        if (!p.found || p.frames + s.framesPerCell >= kFuseFrames) return false;
        *out = p.first;
        return true;
    };
    // A bomb laid for a monster alone is not worth a hiding place a monster may shut: the
    // monsters it is laid for are about, and the block that would open the ground is not.
    auto canBomb = [&](CellRef at, Step* out, bool forMonster) {
        return canBombIn(s, at, out, false, forMonster);
    };
    // A place to bomb from is walked to only when the bomb can be laid there on arrival,
    // as far as the fixed dangers tell (the monsters will have moved): a player that
    // walked in with a launcher's shots may find every way out against them, and stand
    // there for good. Unknown (a bomb or flame that changes things first, too far ahead,
    // or the checks of this plan used up) counts as yes, as before.
    int arrivalChecks = 0;
    std::vector<int> bombsWhen;  // when each bomb goes off and what it burns, found at the first check
    std::vector<std::vector<CellRef>> bombsCross;
    const bool bombsComing =
        std::any_of(s.bombs.begin(), s.bombs.end(), [](const BombInfo& b) { return b.appearsIn > 0; });
    auto bombableOnArrival = [&](CellRef at, int t) {
        if (s.timed.empty() || bombsComing || t == 0 || t > kArrivalCheckFrames ||
            arrivalChecks >= kArrivalChecks)
            return true;
        if (arrivalChecks++ == 0) _explosions(s, &bombsWhen, &bombsCross);
        // The level as it will be `t` frames from now, monsters left out but those that
        // cannot have walked a cell by then: they are where they are now (one coming up the
        // only way out of a blind cell a step off shuts it all the same).
        Snapshot later = s;
        later.monsters.clear();
        later.walkers.clear();
        later.coming.clear();
        for (const Walker& w : s.walkers) {
            if (t >= w.framesPerCell) continue;
            later.walkers.push_back(w);
            for (const CellRef c : {w.at, w.next}) {
                if (s.inside(c.col, c.row)) later.monsters.push_back(c);
            }
        }
        later.flames.clear();
        later.bombs.clear();
        later.timed.clear();
        auto burnsUntil = [&](CellRef c, int until) {
            if (until >= t) later.timed.push_back({c, 0, until - t});
        };
        for (const CellRef& f : s.flames) burnsUntil(f, kFlameFrames);
        for (size_t i = 0; i < s.bombs.size(); ++i) {
            BombInfo b = s.bombs[i];
            if (bombsWhen[i] == INT_MAX || bombsWhen[i] > t) {
                if (b.framesLeft >= 0) b.framesLeft = bombsWhen[i] - t;
                later.bombs.push_back(b);
                continue;
            }
            // Gone off by then: its cell and the blocks it burns are open ground.
            for (const CellRef& c : bombsCross[i]) {
                burnsUntil(c, bombsWhen[i] + kFlameFrames);
                later.cells[index(c)] = Cell::Free;
            }
        }
        for (const TimedDanger& td : timedLater(s.timed, t)) later.timed.push_back(td);
        Step ignored = Step::None;
        return canBombIn(later, at, &ignored, true, false);
    };
    // 3. A bomb here when its cross reaches a block or likely catches a monster.
    if (s.bombsLeft > 0 && !bombAt(s.player) &&
        (blocksIn(s.player) > 0 || catchChance(s, s.player) >= kCatchEnough)) {
        Step out = Step::None;
        if (canBomb(s.player, &out, blocksIn(s.player) == 0)) {
            d.goal = "bomb";
            d.layBomb = true;
            d.step = out;
            return d;
        }
    }
    // An item is picked up in passing: its cell has to be clear only for a moment
    // there (a lane swept later is left again), but never in a bomb's cross.
    auto pickUpSafe = [&](CellRef c, int t) {
        return safeFrom(crosses[index(c)], t) &&
               !overlaps(danger[index(c)], t, t + 2 * std::max(1, s.framesPerCell));
    };
    auto startsWell = [&](const Path& p) { return p.first != Step::None || (p.frames > 0 && !monsterClose); };
    // 4. On to where the last plan was going, while it is still worth going to.
    if (s.inside(s.keepGoing.col, s.keepGoing.row) &&
        (s.keepGoing.col != s.player.col || s.keepGoing.row != s.player.row)) {
        const CellRef k = s.keepGoing;
        const bool item = std::any_of(s.items.begin(), s.items.end(),
                                      [&](const CellRef& i) { return i.col == k.col && i.row == k.row; });
        const bool block = s.bombsLeft > 0 && blocksIn(k) > 0 && !bombAt(k) && !inTrap(k);
        if ((item || block) && !givenUp(k)) {
            Path p = _search(
                s, danger,
                [&](CellRef c, int t) {
                    return c.col == k.col && c.row == k.row &&
                           (item ? pickUpSafe(c, t) && keepsWayOut(c, t)
                                 : !trapOnArrival(c, t) && bombableOnArrival(c, t));
                },
                !item, keep, &crosses);
            if (p.found && startsWell(p)) {
                d.goal = item ? "item" : "approach";
                d.step = p.first;
                d.target = k;
                return d;
            }
        }
    }
    // 5. The nearest item.
    if (!s.items.empty()) {
        Path p = _search(
            s, danger,
            [&](CellRef c, int t) {
                return std::any_of(s.items.begin(), s.items.end(),
                                   [&](const CellRef& i) { return i.col == c.col && i.row == c.row; }) &&
                       !givenUp(c) && pickUpSafe(c, t) && keepsWayOut(c, t);
            },
            false, nullptr, &crosses);
        if (p.found && startsWell(p)) {
            d.goal = "item";
            d.step = p.first;
            d.target = p.end;
            return d;
        }
    }
    // Waiting with nothing to do is done at a good place to stay.
    auto waitWell = [&] {
        Decision e = escape();
        if (e.step == Step::None && safeHere) e.goal = "wait";
        return e;
    };
    if (s.bombsLeft <= 0) return waitWell();
    // 6. Toward the nearest block to break (with `intoTraps`, from a place in a trap too),
    //    else toward where a monster is most likely caught, else toward the nearest monster.
    auto approachBlock = [&](bool intoTraps) {
        const Path way = _search(
            s, danger,
            [&](CellRef c, int t) {
                return blocksIn(c) > 0 && !bombAt(c) && !givenUp(c) && (intoTraps || !trapOnArrival(c, t)) &&
                       bombableOnArrival(c, t);
            },
            true, keep, &crosses);
        if (!way.found || way.first == Step::None) return false;
        d.goal = "approach";
        d.step = way.first;
        d.target = way.end;
        return true;
    };
    if (approachBlock(false)) return d;
    if (!s.walkers.empty()) {
        // A boss is hunted before what it brings: the monsters it lets out come again, and
        // the level is not won while it lives. Hunting for them comes when no place is
        // likely to catch the boss.
        const auto tall =
            std::count_if(s.walkers.begin(), s.walkers.end(), [](const Walker& w) { return w.tall; });
        const bool boss = tall > 0 && static_cast<size_t>(tall) < s.walkers.size();
        double best = 0;
        Step bestStep = Step::None;
        double bestOnBoss = 0;
        Step bossStep = Step::None;
        int bestDistance = 1 << 30;
        Step towardStep = Step::None;
        int movingDistance = 1 << 30;
        Step movingStep = Step::None;
        // The boss's walk to every cell: a way toward it goes round the walls between.
        const Walker* bossWalker = nullptr;
        std::vector<int> toBoss;
        if (boss) {
            bossWalker =
                &*std::find_if(s.walkers.begin(), s.walkers.end(), [](const Walker& w) { return w.tall; });
            toBoss = walkDistances(s, bossWalker->at);
        }
        int nearerBoss = 1 << 30;
        Step nearerBossStep = Step::None;
        // How far each cell is from the nearest monster: by its walk, so that a seek goes
        // round the walls between (a monster behind one is near as the crow flies, far on
        // foot); as the crow flies where no walk leads (blocks between).
        std::vector<int> toMonster(static_cast<size_t>(s.cols * s.rows), 1 << 30);
        for (const Walker& w : s.walkers) {
            const std::vector<int> walk = &w == bossWalker ? toBoss : walkDistances(s, w.at);
            for (int r = 0; r < s.rows; ++r) {
                for (int c = 0; c < s.cols; ++c) {
                    const size_t i = index({c, r});
                    const int crow = std::abs(w.at.col - c) + std::abs(w.at.row - r);
                    toMonster[i] = std::min(toMonster[i], walk[i] >= 0 ? walk[i] : crow);
                }
            }
        }
        std::vector<uint8_t> visited(static_cast<size_t>(s.cols * s.rows), 0);
        _explore(
            s, danger,
            [&](CellRef c, int t, Step first) {
                if (visited[index(c)]) return false;
                visited[index(c)] = 1;
                if (bombAt(c) || inTrap(c)) return false;
                // Later cells are worth a little less: the monsters move meanwhile.
                const double penalty = 0.002 * t / std::max(1, s.framesPerCell);
                double onTall = 0;
                const double chance = catchChance(s, c, t, &onTall) - penalty;
                if (chance > best) {
                    best = chance;
                    bestStep = first;
                }
                if (boss) {
                    const double onBoss = onTall - penalty;
                    if (onBoss > bestOnBoss) {
                        bestOnBoss = onBoss;
                        bossStep = first;
                    }
                    const int toward = toBoss[index(c)];
                    if (first != Step::None && toward >= 0 && toward < nearerBoss) {
                        nearerBoss = toward;
                        nearerBossStep = first;
                    }
                }
                // Waiting (here, or first on a way: a fire wall's lane to cross) is taken when
                // only it comes nearer: left out, the nearest way that steps at once leads away
                // and back for ever. A wait that lasts is given up (see kSeekWaitFrames).
                const int dist = toMonster[index(c)];
                if (dist < bestDistance) {
                    bestDistance = dist;
                    towardStep = first;
                }
                if (first != Step::None && dist < movingDistance) {
                    movingDistance = dist;
                    movingStep = first;
                }
                return false;
            },
            true, keep, &crosses);
        if (bestOnBoss > kBossChanceEnough) {
            best = bestOnBoss;
            bestStep = bossStep;
        } else if (boss && best < kCatchEnough) {
            // Far from the boss, a slight chance on what it brings is not worth the time: it
            // brings more. On toward it, while a step comes nearer than standing here.
            const int here = toBoss[index(s.player)];
            if (nearerBoss < (here < 0 ? 1 << 30 : here)) {
                d.goal = "seek";
                d.step = nearerBossStep;
                return d;
            }
        }
        if (best > 0.02 && bestStep != Step::None) {
            d.goal = "hunt";
            d.step = bestStep;
            return d;
        }
        if (best > 0.02) {
            // The best place is here, or reached by waiting here first: wait for a better
            // chance, but not in a trap, where what comes in corners the player.
            d.goal = "lurk";
            return inTrap(s.player) ? escape() : orEscape(d);
        }
        const bool walk = movingDistance <= bestDistance || s.seekWaited > kSeekWaitFrames;
        if ((walk ? movingDistance : bestDistance) < (1 << 30)) {
            d.goal = "seek";
            d.step = walk ? movingStep : towardStep;
            return d.step == Step::None ? orEscape(d) : d;
        }
    }
    // Here with monsters about, every place reached is in a trap: rather than wait in it for
    // what comes in, a block in it is bombed, which may open a second way out.
    if (!s.walkers.empty() && inTrap(s.player) && approachBlock(true)) return d;
    return waitWell();
}

}  // namespace autoplay

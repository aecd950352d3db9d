#include "tools/autoplay/GridPlanner.h"

#include <algorithm>
#include <climits>
#include <deque>

namespace autoplay {

namespace {

// Search horizon in steps of one cell; beyond it the plan is not worth its cost.
constexpr int kMaxSlots = 48;
// Frames kept clear on both sides of a danger window: the player's box spans
// part of the next cell while it walks, and the grid reading lags a frame.
constexpr int kMargin = 8;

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

// True when no known danger reaches the cell from `from` on.
bool safeFrom(const std::vector<std::pair<int, int>>& windows, int from) {
    for (const auto& w : windows) {
        if (w.second + kMargin >= from) return false;
    }
    return true;
}

}  // namespace

Cell Snapshot::at(int col, int row) const {
    if (!inside(col, row)) return Cell::Solid;
    return cells[static_cast<size_t>(row * cols + col)];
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

Windows GridPlanner::dangerWindows(const Snapshot& s) const {
    Windows danger(static_cast<size_t>(std::max(0, s.cols * s.rows)));
    auto index = [&](CellRef c) { return static_cast<size_t>(c.row * s.cols + c.col); };
    for (const CellRef& f : s.flames) {
        if (s.inside(f.col, f.row)) danger[index(f)].push_back({0, kFlameFrames});
    }
    // Explosion time of every bomb, lowered along chains until nothing changes
    // (a handful of bombs: the quadratic relaxation is cheap).
    const size_t n = s.bombs.size();
    std::vector<int> when(n);
    for (size_t i = 0; i < n; ++i) when[i] = s.bombs[i].framesLeft < 0 ? INT_MAX : s.bombs[i].framesLeft;
    std::vector<std::vector<CellRef>> crosses(n);
    for (size_t i = 0; i < n; ++i) {
        crosses[i] = crossOf(s, {s.bombs[i].col, s.bombs[i].row}, s.bombs[i].power);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t i = 0; i < n; ++i) {
            if (when[i] == INT_MAX) continue;
            for (const CellRef& c : crosses[i]) {
                for (size_t j = 0; j < n; ++j) {
                    if (j != i && s.bombs[j].col == c.col && s.bombs[j].row == c.row && when[j] > when[i]) {
                        when[j] = when[i];
                        changed = true;
                    }
                }
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        if (when[i] == INT_MAX) continue;
        for (const CellRef& c : crosses[i]) danger[index(c)].push_back({when[i], when[i] + kFlameFrames});
    }
    return danger;
}

template <class Goal>
GridPlanner::Path GridPlanner::_search(const Snapshot& s, const Windows& danger, Goal goal,
                                       bool mustStaySafe) const {
    Path result;
    if (!s.inside(s.player.col, s.player.row)) return result;
    const int F = std::max(1, s.framesPerCell);
    const size_t cells = static_cast<size_t>(s.cols * s.rows);
    auto index = [&](CellRef c) { return static_cast<size_t>(c.row * s.cols + c.col); };

    std::vector<uint8_t> blocked(cells, 0);
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.cols; ++c) {
            const Cell k = s.at(c, r);
            if (k != Cell::Free) blocked[index({c, r})] = 1;
        }
    }
    for (const CellRef& h : s.hazards) {
        if (s.inside(h.col, h.row)) blocked[index(h)] = 1;
    }
    for (const CellRef& m : s.monsters) {
        if (!s.inside(m.col, m.row)) continue;
        blocked[index(m)] = 1;
        for (Step d : kSteps) {
            CellRef q = neighbour(m, d);
            if (s.inside(q.col, q.row)) blocked[index(q)] = 1;
        }
    }
    // The player may always leave the cell it stands on (its own bomb included).
    blocked[index(s.player)] = 0;

    // Breadth first over (cell, slot): a slot is one cell's crossing time.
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
        if (goal(node.c, t) && (!mustStaySafe || safeFrom(here, t))) {
            result.found = true;
            result.first = node.first;
            result.frames = t;
            result.end = node.c;
            return result;
        }
        if (node.slot >= kMaxSlots) continue;
        // Waiting a slot where one stands, or stepping on; both cells must be
        // clear for the whole slot.
        for (int k = 0; k < 5; ++k) {
            const Step step = k < 4 ? kSteps[k] : Step::None;
            const CellRef next = neighbour(node.c, step);
            if (!s.inside(next.col, next.row)) continue;
            if (step != Step::None && blocked[index(next)]) continue;
            if (overlaps(here, t, t + F) || overlaps(danger[index(next)], t, t + F)) continue;
            const size_t key = index(next) * (kMaxSlots + 1) + static_cast<size_t>(node.slot + 1);
            if (seen[key]) continue;
            seen[key] = 1;
            queue.push_back({next, node.slot + 1, node.slot == 0 ? step : node.first});
        }
    }
    return result;
}

Decision GridPlanner::plan(const Snapshot& s) const {
    Decision d;
    if (!s.inside(s.player.col, s.player.row)) {
        d.goal = "wait";
        return d;
    }
    const Windows danger = dangerWindows(s);
    auto index = [&](CellRef c) { return static_cast<size_t>(c.row * s.cols + c.col); };
    auto anywhere = [](CellRef, int) { return true; };

    // 1. Out of every cross that is coming.
    if (!safeFrom(danger[index(s.player)], 0)) {
        Path p = _search(s, danger, anywhere, true);
        d.goal = "escape";
        d.step = p.found ? p.first : Step::None;
        return d;
    }
    // 2. Into the open door.
    if (s.doorOpen && s.inside(s.door.col, s.door.row)) {
        Path p = _search(
            s, danger, [&](CellRef c, int) { return c.col == s.door.col && c.row == s.door.row; }, false);
        if (p.found) {
            d.goal = "door";
            d.step = p.first;
            return d;
        }
    }
    // 3. A bomb here when its cross reaches a block or a monster and a way out exists.
    auto useful = [&](CellRef at) {
        for (const CellRef& c : crossOf(s, at, s.power)) {
            if (s.at(c.col, c.row) == Cell::Block) return true;
            for (const CellRef& m : s.monsters) {
                if (m.col == c.col && m.row == c.row) return true;
            }
        }
        return false;
    };
    const bool bombHere = std::any_of(s.bombs.begin(), s.bombs.end(), [&](const BombInfo& b) {
        return b.col == s.player.col && b.row == s.player.row;
    });
    if (s.bombsLeft > 0 && !bombHere && useful(s.player)) {
        Snapshot after = s;
        after.bombs.push_back({s.player.col, s.player.row, s.power, kFuseFrames});
        after.cells[index(s.player)] = Cell::Bomb;
        const Windows dangerAfter = dangerWindows(after);
        Path out = _search(after, dangerAfter, anywhere, true);
        if (out.found && out.frames + s.framesPerCell < kFuseFrames) {
            d.goal = "bomb";
            d.layBomb = true;
            d.step = out.first;
            return d;
        }
    }
    // 4. The nearest item.
    if (!s.items.empty()) {
        Path p = _search(
            s, danger,
            [&](CellRef c, int) {
                return std::any_of(s.items.begin(), s.items.end(),
                                   [&](const CellRef& i) { return i.col == c.col && i.row == c.row; });
            },
            true);
        if (p.found && p.first != Step::None) {
            d.goal = "item";
            d.step = p.first;
            return d;
        }
    }
    // 5. Toward the nearest cell where a bomb would be of use.
    if (s.bombsLeft > 0) {
        Path p = _search(
            s, danger,
            [&](CellRef c, int) {
                return useful(c) && !std::any_of(s.bombs.begin(), s.bombs.end(), [&](const BombInfo& b) {
                           return b.col == c.col && b.row == c.row;
                       });
            },
            true);
        if (p.found && p.first != Step::None) {
            d.goal = "approach";
            d.step = p.first;
            return d;
        }
    }
    d.goal = "wait";
    return d;
}

}  // namespace autoplay

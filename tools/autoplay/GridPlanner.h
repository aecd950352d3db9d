#pragma once
// The automated player's planning on the level's grid, free of the game and
// the engine: it sees a snapshot of the grid (what blocks, what burns, what
// will burn and when, where monsters and items are) and answers with one
// step: a direction to walk and whether to lay a bomb here.
//
// Time is in frames (1/60 s). A cell is dangerous while a flame burns on it
// and during the window in which a bomb's cross is known to reach it (the
// bomb's fuse, set off earlier by another bomb's cross when one reaches it).
// Paths are searched in time: a step into a cell is allowed only when the
// player is out of that cell again before the danger comes, or arrives after
// it has gone.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace autoplay {

enum class Cell : uint8_t {
    Free,
    Solid,  // never destroyed: border, stone, building, launcher
    Block,  // destroyed by a flame (and then free)
    Bomb,   // blocks walkers; the player may stand on its own fresh bomb
};

enum class Step : int { None = 0, Up = 1, Down = -1, Left = 2, Right = -2 };

struct BombInfo {
    int col = 0;
    int row = 0;
    int power = 1;
    /// Frames until the fuse ends; negative for a timer bomb that waits.
    int framesLeft = -1;
    /// Frames until a bomb that is coming is laid (a boss's cross when its attack picture
    /// ends); 0 for one on the map. Until then nothing stands on its cell and no flame
    /// sets it off.
    int appearsIn = 0;
    /// A boss's bomb: monsters walk into its cell as into free ground.
    bool walkedInto = false;
};

struct CellRef {
    int col = 0;
    int row = 0;
};

/// A monster as the planner predicts it: it walks cell to cell choosing an
/// open direction at random at every cell.
struct Walker {
    CellRef at;
    CellRef next;  // the cell it walks into (its own cell while it decides)
    int framesPerCell = 80;
    /// A boss stands two cells tall: a flame on the cell above its feet reaches it too.
    bool tall = false;
    /// Frames until it is on the map (a monster a den is letting out); 0 for one on it.
    int appearsIn = 0;
};

/// A monster den. A hole lets a monster out, now and then, on the side cell the player
/// walks away from; a den with `both` lets one out on the cells above and below it
/// each time the player walks away from any side cell. Either comes out a few frames
/// after the player left, too soon to be out of touch of it.
struct Den {
    CellRef at;
    bool both = false;
};

/// A cell that hurts during [from, to] frames from now (a travelling object
/// passing, a boss's fire burning).
struct TimedDanger {
    CellRef at;
    int from = 0;
    int to = 0;
};

struct Snapshot {
    int cols = 0;
    int rows = 0;
    std::vector<Cell> cells;  // row-major, cols x rows
    std::vector<BombInfo> bombs;
    std::vector<CellRef> flames;    // burning now
    std::vector<CellRef> monsters;  // cells a monster occupies (its cell and the one it enters)
    std::vector<Walker> walkers;    // the monsters, for predicting where they go
    /// Monsters dens are about to let out (one time in ten for a hole): not on the map yet,
    /// but a pocket they come out by may be shut on the player.
    std::vector<Walker> coming;
    std::vector<CellRef> hazards;    // traps and effects that hurt: never entered
    std::vector<TimedDanger> timed;  // hurts for a while only
    std::vector<CellRef> items;
    std::vector<Den> dens;  // those that may still let a monster out
    /// The dens' sides may be walked by (a plan kept off them found nothing to do), but a
    /// first step off a side into a dead end, which what comes out would shut, is still
    /// never taken.
    bool pastDens = false;
    bool doorOpen = false;
    CellRef door{-1, -1};
    CellRef player;
    /// A cell the last plan was walking to; kept while a safe way to it remains,
    /// so two goals of nearly the same worth do not take turns. (-1, -1): none.
    CellRef keepGoing{-1, -1};
    /// Cells given up as goals (an item or a place to bomb from that stayed out of reach).
    std::vector<CellRef> givenUp;
    /// Frames the player has stood waiting for a way toward a monster to open.
    int seekWaited = 0;
    /// Frames the plans have gone for the open door without the level ending.
    int doorFrames = 0;
    int bombsLeft = 0;
    int power = 1;
    /// Frames the player needs to cross one cell (80 points at its speed).
    int framesPerCell = 16;

    Cell at(int col, int row) const;
    /// The same level with what burns by the clock `frames` nearer: fuses, bombs to come
    /// and timed dangers (those over by then left out), and monsters dens let out. Flames and
    /// the monsters on the map stay as now.
    Snapshot later(int frames) const;
    /// The grid as text, one line a row ('#' solid, 'x' block, 'b' bomb, 'f' flame,
    /// 'M' monster, '^' hazard, 'i' item, 'D' door, 'P' player, '.' free).
    std::string draw() const;
    bool inside(int col, int row) const { return col >= 0 && row >= 0 && col < cols && row < rows; }
};

struct Decision {
    Step step = Step::None;
    bool layBomb = false;
    /// What the plan is after: "escape", "door", "toward door", "item", "bomb", "approach",
    /// "hunt", "lurk", "seek", "wait".
    std::string goal;
    /// The cell an "item", "approach" or "toward door" plan walks to; (-1, -1) otherwise.
    CellRef target{-1, -1};
};

/// Arrivals at places to bomb from where no bomb is then laid (no way out of the cross
/// opens there). The next approach walks back to such a place for good, so it is given
/// up after a few.
class VainArrivals {
public:
    static constexpr int kGiveUpAfter = 4;
    /// Counts the step from `before` to `now` taken at `at`; true when it was the arrival
    /// that gives the place up.
    bool giveUp(const Decision& before, CellRef at, const Decision& now);
    void clear() { _count.clear(); }

private:
    std::map<std::pair<int, int>, int> _count;  // by (col, row)
};

/// How long the plans have gone for one goal cell (an item, a place to bomb from) without
/// reaching it: such a goal is given up (see `GivenUp`), since waiting on one can last for
/// ever. The time counts under the plans that go for it; plans for something else in between
/// (a monster hunted while the way is shut) hold the count, and another goal starts it again.
class ChaseClock {
public:
    static constexpr uint64_t kPatienceFrames = 900;
    /// Counts the time since the last plan, `before`, up to `frame`, when the new plan `now`
    /// is made; true when the goal is then given up, with its cell in `*cell`.
    bool giveUp(const Decision& before, const Decision& now, uint64_t frame, CellRef* cell);
    void clear() { *this = ChaseClock(); }

private:
    CellRef _chased{-1, -1};  // the goal cell the plans last went for
    uint64_t _frames = 0;     // under plans that went for it
    uint64_t _plannedAt = 0;  // frame of the last plan
};

/// The goal cells given up, tried again once the plans have gone for nothing but seeking,
/// waiting or escaping for a while: a monster shut in by blocks is only reached by breaking
/// one of them, from a place that may have been given up before.
class GivenUp {
public:
    static constexpr uint64_t kForgiveFrames = 60 * 30;
    /// Gives `c` up at `frame`: the wait starts then when nothing was given up before.
    void add(CellRef c, uint64_t frame);
    /// Counts the plan `now` made at `frame`; true when the cells are then forgiven (and cleared).
    bool forgive(const Decision& now, uint64_t frame);
    const std::vector<CellRef>& cells() const { return _cells; }
    void clear() { *this = GivenUp(); }

private:
    std::vector<CellRef> _cells;
    uint64_t _busySince = 0;  // frame of the last plan that went for something, or with nothing given up
};

/// Frames until a box moving `dx`, `dy` points a frame meets a cell that ends a
/// travelling object's trip: anything but free ground, and a bomb only with `bombsToo`.
/// The box is in map points, y up from the map's bottom edge, cells 80 points wide;
/// boxes that only touch a cell do not meet it. At most `most`.
int framesToObstacle(const Snapshot& s, float x, float y, float width, float height, float dx, float dy,
                     int most, bool bombsToo);

/// Fuse of a freshly laid normal bomb and the burn of a flame, in frames.
constexpr int kFuseFrames = 192;
constexpr int kFlameFrames = 54;

class GridPlanner {
public:
    /// Plans one step from the snapshot.
    Decision plan(const Snapshot& s) const;

    /// When each cell will burn, as [from, to] frame windows from now, with
    /// chain reactions: a bomb reached by another's cross goes off with it.
    /// Exposed for tests.
    std::vector<std::vector<std::pair<int, int>>> dangerWindows(const Snapshot& s) const;

    /// The cells a bomb at `c` of `power` would burn (its own cell first).
    std::vector<CellRef> crossOf(const Snapshot& s, CellRef c, int power) const;

    /// What staying at `c` costs besides the walk there, in frames: monsters near, a trap,
    /// a dead end.
    double placeCost(const Snapshot& s, CellRef c) const;
    /// As above, with `pockets` from `trapPockets` (cells whose dead end is worse still).
    double placeCost(const Snapshot& s, CellRef c, const std::vector<uint8_t>& pockets) const;

    /// Cells in a pocket (ground one cell, its mouth, cuts off) whose mouth a monster may
    /// reach before the player standing there is out of it, or with a monster in it: once
    /// the monster comes in, the player has nowhere left to go. `burnsUntil`, when given,
    /// holds for each cell the frame its flames (to come) are out, 0 for none: such cells
    /// close the ground till then, and a pocket they close holds the player in till then.
    std::vector<uint8_t> trapPockets(const Snapshot& s, const std::vector<int>* burnsUntil = nullptr) const;
    /// The frames to spare for a player standing at each cell before a monster may close
    /// the pocket it is in: negative in a trap pocket, INT_MAX where no monster comes.
    /// A place walked to is a trap by the time the player is there when it spares less
    /// than the walk.
    std::vector<int> pocketSlack(const Snapshot& s, const std::vector<int>* burnsUntil = nullptr) const;

    /// The chance that a bomb laid now at `c` catches at least one monster,
    /// from each monster's random walk up to the end of the flames.
    /// With `delay`, the bomb is laid that many frames from now. `tallChance`, when given,
    /// gets the same chance for the tall monsters (the boss) alone, from the same walks.
    double catchChance(const Snapshot& s, CellRef c, int delay = 0, double* tallChance = nullptr) const;
    /// Steps of a monster's walk foreseen before a bomb laid later.
    static constexpr int kMaxDelaySteps = 8;

    /// True when walking from `from` to its neighbour `to` may let a monster out of a den
    /// within touch of the player.
    bool stirsDen(const Snapshot& s, CellRef from, CellRef to) const;

    /// A bomb is laid for a monster when it catches one at least this often.
    static constexpr double kCatchEnough = 0.2;
    /// A boss is hunted first wherever some place catches it at least this often.
    static constexpr double kBossChanceEnough = 0.05;
    /// Longest wait for a way toward a monster to open (a fire wall's lane); a way that
    /// waits on something that never ends (a flame kept alight) is then left for one that walks.
    static constexpr int kSeekWaitFrames = 600;
    /// Frames the door is gone for by the earliest way, before a way with room to spare
    /// round the dangers it passes is put first.
    static constexpr int kDoorPatienceFrames = 1200;

    /// Where the player may be at each step of one cell's time (`cell * (slots + 1) + slot`)
    /// and still keep a way out of every danger foreseen: clear there then, and able to
    /// stand or step on so that it stays clear up to the search horizon and ends at a place
    /// to stay. A pocket a fire wall sweeps before its only way out opens is none, however
    /// long it stays safe by itself. A monster's cell and those next to it are closed,
    /// as the search in time closes them.
    std::vector<uint8_t> wayOut(const Snapshot& s,
                                const std::vector<std::vector<std::pair<int, int>>>& danger) const;
    /// Slots of the search in time (each one cell's walk).
    static constexpr int kMaxSlots = 48;

private:
    /// The plan with the dens' sides kept to where the player stands.
    Decision _plan(const Snapshot& s) const;

    /// The windows of flames burning now and of the bombs' crosses, with their chains.
    std::vector<std::vector<std::pair<int, int>>> _burnWindows(const Snapshot& s) const;
    /// Adds the snapshot's timed dangers to `danger`.
    void _addTimed(const Snapshot& s, std::vector<std::vector<std::pair<int, int>>>* danger) const;
    /// When each bomb of `s` goes off (INT_MAX: a timer bomb that waits), with chains,
    /// and the cells each burns.
    void _explosions(const Snapshot& s, std::vector<int>* when,
                     std::vector<std::vector<CellRef>>* crosses) const;

    struct Path {
        bool found = false;
        Step first = Step::None;
        int frames = 0;
        CellRef end;
    };
    /// Shortest safe path in time from the player to any cell accepted by `goal`.
    /// Breadth first in time from the player over safe steps; `visit(cell, frames,
    /// first step)` is called for every (cell, time) reached where the cell is a
    /// place to stay (when `mustStaySafe`), nearest first; true from it ends the search.
    /// With `keep` (from `wayOut`), a place to stay must also keep a way out. With `crosses`,
    /// no step enters a cell a bomb's cross will still reach: a player in a cross leaves it
    /// at once, so a way through one would be walked into and back out for ever.
    /// Of two ways that reach a cell as early, the one that stands still first is kept;
    /// with `stepsFirst`, the one that steps first.
    template <class Visit>
    void _explore(const Snapshot& s, const std::vector<std::vector<std::pair<int, int>>>& danger, Visit visit,
                  bool mustStaySafe, const std::vector<uint8_t>* keep = nullptr,
                  const std::vector<std::vector<std::pair<int, int>>>* crosses = nullptr,
                  bool stepsFirst = false) const;
    /// The nearest cell accepted by `goal(cell, frames)`.
    template <class Goal>
    Path _search(const Snapshot& s, const std::vector<std::vector<std::pair<int, int>>>& danger, Goal goal,
                 bool mustStaySafe, const std::vector<uint8_t>* keep = nullptr,
                 const std::vector<std::vector<std::pair<int, int>>>* crosses = nullptr) const;
};

}  // namespace autoplay

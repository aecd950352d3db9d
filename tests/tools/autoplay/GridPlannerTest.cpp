#include "tools/autoplay/GridPlanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using autoplay::BombInfo;
using autoplay::Cell;
using autoplay::CellRef;
using autoplay::GridPlanner;
using autoplay::Snapshot;
using autoplay::Step;

namespace {

// A map drawn as text: '#' solid, 'x' block, 'b' a normal bomb with a full
// fuse, 'B' a bomb 40 frames from going off, 'P' the player, 'M' a monster, 'i' an item,
// 'D' an open door, '^' a hazard, '.' free.
Snapshot drawn(const std::vector<std::string>& lines, int power = 1, int bombsLeft = 1) {
    Snapshot s;
    s.rows = static_cast<int>(lines.size());
    s.cols = static_cast<int>(lines[0].size());
    s.power = power;
    s.bombsLeft = bombsLeft;
    s.framesPerCell = 16;
    for (int r = 0; r < s.rows; ++r) {
        for (int c = 0; c < s.cols; ++c) {
            const char ch = lines[static_cast<size_t>(r)][static_cast<size_t>(c)];
            Cell k = Cell::Free;
            switch (ch) {
                case '#':
                    k = Cell::Solid;
                    break;
                case 'x':
                    k = Cell::Block;
                    break;
                case 'b':
                case 'B':
                    k = Cell::Bomb;
                    s.bombs.push_back({c, r, power, ch == 'B' ? 40 : autoplay::kFuseFrames});
                    break;
                case 'P':
                    s.player = {c, r};
                    break;
                case 'M':
                    s.monsters.push_back({c, r});
                    break;
                case 'i':
                    s.items.push_back({c, r});
                    break;
                case 'D':
                    s.doorOpen = true;
                    s.door = {c, r};
                    break;
                case '^':
                    s.hazards.push_back({c, r});
                    break;
                default:
                    break;
            }
            s.cells.push_back(k);
        }
    }
    return s;
}

// For each cell, the frame the flames of a fresh bomb of power 1 at `bomb` are out; 0 elsewhere.
std::vector<int> burnsUntilOfFreshBomb(const GridPlanner& g, const Snapshot& s, CellRef bomb) {
    std::vector<int> burnsUntil(s.cells.size(), 0);
    for (const CellRef& b : g.crossOf(s, bomb, 1))
        burnsUntil[static_cast<size_t>(b.row * s.cols + b.col)] =
            autoplay::kFuseFrames + autoplay::kFlameFrames;
    return burnsUntil;
}

bool burnsAt(const GridPlanner& g, const Snapshot& s, int col, int row) {
    return !g.dangerWindows(s)[static_cast<size_t>(row * s.cols + col)].empty();
}

}  // namespace

TEST(GridPlannerTest, CrossStopsAtSolidCellsBlocksAndTheRing) {
    const GridPlanner g;
    const Snapshot s = drawn({
        "#######",
        "#..x..#",
        "#.....#",
        "#.#b..#",
        "#.....#",
        "#######",
    });
    const std::vector<CellRef> cross = g.crossOf(s, {3, 3}, 3);
    auto has = [&](int c, int r) {
        for (const CellRef& x : cross) {
            if (x.col == c && x.row == r) return true;
        }
        return false;
    };
    EXPECT_TRUE(has(3, 3));
    EXPECT_TRUE(has(3, 2));
    EXPECT_TRUE(has(3, 1)) << "the block burns and stops the arm";
    EXPECT_FALSE(has(2, 3)) << "a solid cell stops the left arm at once";
    EXPECT_TRUE(has(5, 3));
    EXPECT_FALSE(has(6, 3)) << "the ring never burns";
    EXPECT_TRUE(has(3, 4));
    EXPECT_FALSE(has(3, 5));
}

TEST(GridPlannerTest, ChainReactionBringsTheSecondBombForward) {
    const GridPlanner g;
    Snapshot s = drawn(
        {
            "#######",
            "#.....#",
            "#.B.b.#",
            "#.....#",
            "#######",
        },
        2);
    const auto danger = g.dangerWindows(s);
    // The far bomb's right arm (col 5) burns when the near one goes off.
    const auto& far = danger[static_cast<size_t>(2 * s.cols + 5)];
    ASSERT_FALSE(far.empty());
    EXPECT_EQ(40, far.front().first);
    EXPECT_FALSE(burnsAt(g, s, 5, 1)) << "no arm reaches the row above the far bomb's right";
}

TEST(GridPlannerTest, DecisionTable) {
    struct Case {
        const char* name;
        std::vector<std::string> map;
        Step step;
        bool layBomb;
        const char* goal;
    };
    const std::vector<Case> cases = {
        {"escapes a bomb about to go off, around the corner",
         {"#######", "#.....#", "#.#B#.#", "#.#P#.#", "#.#.#.#", "#######"},
         Step::Down,
         false,
         "escape"},
        {"walks into the open door", {"#######", "#P..D.#", "#######"}, Step::Right, false, "door"},
        {"lays a bomb by a block when a way out exists",
         {"#######", "#.....#", "#.xP..#", "#.....#", "#######"},
         Step::Up,
         true,
         "bomb"},
        {"refuses a bomb in a dead end", {"#####", "#xP##", "#####"}, Step::None, false, "wait"},
        {"goes for an item", {"#######", "#P..i.#", "#######"}, Step::Right, false, "item"},
        {"never steps onto a hazard to reach an item",
         {"#######", "#P^.i.#", "#######"},
         Step::None,
         false,
         "wait"},
        {"approaches a block to bomb it",
         {"########", "#P....x#", "########"},
         Step::Right,
         false,
         "approach"},
    };
    const GridPlanner g;
    for (const Case& c : cases) {
        const autoplay::Decision d = g.plan(drawn(c.map));
        EXPECT_EQ(static_cast<int>(c.step), static_cast<int>(d.step)) << c.name;
        EXPECT_EQ(c.layBomb, d.layBomb) << c.name;
        EXPECT_EQ(std::string(c.goal), d.goal) << c.name;
    }
}

TEST(GridPlannerTest, EscapeWaitsOutsideTheCrossNotInsideIt) {
    // Standing on a fresh bomb in a corridor: the only way out is two cells to
    // the right and round the corner, since power 2 covers the straight run.
    const GridPlanner g;
    Snapshot s = drawn(
        {
            "#######",
            "#b....#",
            "#####.#",
            "#######",
        },
        2);
    s.player = {1, 1};
    const autoplay::Decision d = g.plan(s);
    EXPECT_EQ("escape", d.goal);
    EXPECT_EQ(static_cast<int>(Step::Right), static_cast<int>(d.step));
}

TEST(GridPlannerTest, TimedDangerIsCrossedInTimeButNeverStoodIn) {
    // A corridor with an item at its far end; one cell on the way is swept from
    // `from` frames on (a projectile's lane, a trap after its rest).
    struct Case {
        const char* name;
        CellRef at;
        int from;
        Step step;
        const char* goal;
    };
    const std::vector<Case> cases = {
        {"passes a lane that is reached long after it is crossed", {3, 1}, 120, Step::Right, "item"},
        {"does not race a lane that comes before it is out", {3, 1}, 20, Step::None, "wait"},
        {"leaves its own cell before a sweep that comes later", {1, 1}, 200, Step::Right, "escape"},
        {"stays where the next sweep is far off (a wave that comes back)", {1, 1}, 600, Step::None, "wait"},
    };
    const GridPlanner g;
    for (const Case& c : cases) {
        Snapshot s = drawn({"#########", "#P.....i#", "#########"}, 1, 0);
        if (c.at.col == 1) s.items.clear();
        s.timed.push_back({c.at, c.from, 1 << 20});
        const autoplay::Decision d = g.plan(s);
        EXPECT_EQ(static_cast<int>(c.step), static_cast<int>(d.step)) << c.name;
        EXPECT_EQ(std::string(c.goal), d.goal) << c.name;
    }
}

TEST(GridPlannerTest, KeepsGoingToTheLastTargetBetweenEqualChoices) {
    // Two items as near on either side: the plan stays with the one it was walking to.
    const GridPlanner g;
    for (const CellRef target : {CellRef{1, 1}, CellRef{7, 1}}) {
        Snapshot s = drawn({"#########", "#i..P..i#", "#########"}, 1, 0);
        s.keepGoing = target;
        const autoplay::Decision d = g.plan(s);
        EXPECT_EQ("item", d.goal);
        EXPECT_EQ(static_cast<int>(target.col < 4 ? Step::Left : Step::Right), static_cast<int>(d.step));
        EXPECT_EQ(target.col, d.target.col);
    }
}

TEST(GridPlannerTest, TheOpenDoorComesBeforeLeavingALane) {
    // Standing in a lane that is swept soon: the door is reached before the sweep,
    // so the way to it is taken rather than a step out of the lane and back.
    const GridPlanner g;
    Snapshot s = drawn({"#######", "#P..D.#", "#.#####", "#######"}, 1, 0);
    for (int col = 1; col <= 5; ++col) s.timed.push_back({{col, 1}, 90, 140});
    autoplay::Decision d = g.plan(s);
    EXPECT_EQ("door", d.goal);
    EXPECT_EQ(static_cast<int>(Step::Right), static_cast<int>(d.step));
    // A sweep that comes before the door is reached is waited out by the side way.
    s.timed.clear();
    for (int col = 1; col <= 5; ++col) s.timed.push_back({{col, 1}, 40, 140});
    d = g.plan(s);
    EXPECT_EQ("door", d.goal);
    EXPECT_EQ(static_cast<int>(Step::Down), static_cast<int>(d.step));
}

TEST(GridPlannerTest, ADoorOpenFromTheStartIsNearedWhileAMonsterGuardsIt) {
    // No bombs (the button is off) and a monster beside the door: no safe way in yet,
    // so the player waits at the place to stay nearest to the door, not where it stands.
    const GridPlanner g;
    Snapshot s = drawn({"###########", "#P........#", "#########.#", "#.......MD#", "###########"}, 1, 0);
    s.walkers.push_back({{8, 3}, {8, 3}, 80});
    autoplay::Decision d = g.plan(s);
    EXPECT_EQ("toward door", d.goal);
    EXPECT_EQ(static_cast<int>(Step::Right), static_cast<int>(d.step));
    // Once the monster walks off, the door is walked into.
    s.monsters = {{2, 3}};
    s.walkers = {{{2, 3}, {2, 3}, 80}};
    s.player = {9, 1};
    d = g.plan(s);
    EXPECT_EQ("door", d.goal);
    EXPECT_EQ(static_cast<int>(Step::Down), static_cast<int>(d.step));
}

TEST(GridPlannerTest, AWayToTheDoorThatStartsByStandingIsLeftWithAMonsterTwoCellsOff) {
    // The way to the door runs down the side lane, whose lower end is swept for a while:
    // it starts by standing here. With a monster coming two cells off, standing is left
    // for a step down the lane; with the monster far off, the way is kept.
    const GridPlanner g;
    struct Case {
        int monsterCol;
        bool waits;
    };
    for (const Case c : {Case{3, false}, Case{6, true}}) {
        Snapshot s = drawn({"#########", "#P......#", "#.#######", "#......D#", "#########"}, 1, 0);
        s.monsters = {{c.monsterCol, 1}, {c.monsterCol - 1, 1}};
        s.walkers = {{{c.monsterCol, 1}, {c.monsterCol - 1, 1}, 54}};
        s.timed.push_back({{1, 3}, 0, 60});
        const autoplay::Decision d = g.plan(s);
        if (c.waits) {
            EXPECT_EQ("door", d.goal);
            EXPECT_EQ(static_cast<int>(Step::None), static_cast<int>(d.step));
        } else {
            EXPECT_NE(static_cast<int>(Step::None), static_cast<int>(d.step)) << d.goal;
        }
    }
}

TEST(GridPlannerTest, ALaneWhoseOtherEndACrossToComeBurnsIsLeftBeforeAMonsterShutsItsMouth) {
    // The player stands in a lane between two corridors, a monster coming along the upper
    // one to the lane's mouth. A bomb beside the lower end will burn it: till its flames are
    // out the lane is a dead end that monster shuts, and the player goes down through the
    // cross before it burns. With the bomb off the lane's end, the lane stays a way through.
    const GridPlanner g;
    struct Case {
        int bombCol;
        bool leavesDown;
    };
    for (const Case c : {Case{3, true}, Case{1, false}}) {
        std::vector<std::string> map = {
            "###########",
            "#.........#",
            "####.####.#",
            "####P####.#",
            "####.####.#",
            "#.........#",
            "#.#######.#",
            "#.........#",
            "###########",
        };
        map[5][static_cast<size_t>(c.bombCol)] = 'b';
        Snapshot s = drawn(map);
        s.monsters = {{6, 1}, {5, 1}};
        s.walkers = {{{6, 1}, {5, 1}, 24}};
        const autoplay::Decision d = g.plan(s);
        EXPECT_EQ(c.leavesDown, d.step == Step::Down) << "bomb at column " << c.bombCol << ": " << d.goal;
        EXPECT_NE(static_cast<int>(Step::None), static_cast<int>(d.step)) << d.goal;
    }
}

TEST(GridPlannerTest, AWayToAGoalWaitsForACrossToBurnOutRatherThanPassThroughIt) {
    // The only ways to the block pass a bomb's cross. Crossing it now would leave time
    // enough, but a player standing in a cross leaves it at once: it would walk in and
    // back out for ever. It waits outside instead, and goes once the cross has burnt.
    const GridPlanner g;
    Snapshot s = drawn({"#########", "#..P...x#", "#.##b##.#", "#.......#", "#########"});
    autoplay::Decision d = g.plan(s);
    EXPECT_NE(static_cast<int>(Step::Right), static_cast<int>(d.step)) << d.goal;
    EXPECT_FALSE(d.layBomb);
    s.bombs.clear();
    s.cells[static_cast<size_t>(2 * s.cols + 4)] = Cell::Free;
    d = g.plan(s);
    EXPECT_EQ("approach", d.goal);
    EXPECT_EQ(static_cast<int>(Step::Right), static_cast<int>(d.step));
}

TEST(GridPlannerTest, SeekingWaitsForALaneToClearUntilTheWaitLastsTooLong) {
    // The one way toward the monster (walled in, out of any bomb's reach) passes a cell
    // swept for the next 100 frames; the ways that walk at once lead away from it.
    Snapshot s = drawn({
        "############",
        "#M#......###",
        "#######.####",
        "#........P.#",
        "##########.#",
        "##########.#",
        "############",
    });
    s.walkers = {{{1, 1}, {1, 1}, 80}};
    s.timed.push_back({{8, 3}, 0, 100});
    const GridPlanner g;
    autoplay::Decision d = g.plan(s);
    EXPECT_EQ("seek", d.goal);
    EXPECT_EQ(static_cast<int>(Step::None), static_cast<int>(d.step));
    // A sweep that never seems to end (a flame kept alight) is not waited on for ever.
    s.seekWaited = GridPlanner::kSeekWaitFrames + 1;
    d = g.plan(s);
    EXPECT_EQ("seek", d.goal);
    EXPECT_NE(static_cast<int>(Step::None), static_cast<int>(d.step));
}

TEST(GridPlannerTest, APlaceToStayIsOutOfMonstersReachAndNoDeadEnd) {
    const GridPlanner g;
    const Snapshot s = drawn({
        "#########",
        "#.#.#.#.#",
        "#.......#",
        "#.#.#.#M#",
        "#########",
    });
    const double open = g.placeCost(s, {3, 2});    // four cells from the monster, three ways out
    const double pocket = g.placeCost(s, {1, 1});  // as far, one way out
    const double near = g.placeCost(s, {6, 2});    // two cells from the monster
    const double beside = g.placeCost(s, {7, 2});  // at arm's length
    EXPECT_LT(open, pocket);
    EXPECT_LT(pocket, near);
    EXPECT_LT(near, beside);
    // With no monster left a dead end is as good as any place.
    Snapshot empty = s;
    empty.monsters.clear();
    EXPECT_EQ(g.placeCost(empty, {1, 1}), g.placeCost(empty, {3, 2}));
}

TEST(GridPlannerTest, ADeadEndIsATrapWhenAMonsterReachesItsMouthFirst) {
    const GridPlanner g;
    Snapshot s = drawn({
        "#########",
        "#.......#",
        "####.####",
        "####.####",
        "####P####",
        "#########",
    });
    auto trapped = [&](int col, int row) {
        return g.trapPockets(s)[static_cast<size_t>(row * s.cols + col)] != 0;
    };
    struct Case {
        const char* what;
        autoplay::Walker walker;
        bool tip, middle, nextToMouth;
    };
    // The player crosses a cell in 16 frames: out of the lane's tip past the mouth in 64.
    const Case cases[] = {
        {"a slow monster three cells from the mouth", {{1, 1}, {1, 1}, 80}, false, false, false},
        {"a fast one two cells from it", {{2, 1}, {2, 1}, 16}, true, true, false},
        {"one at the mouth", {{4, 1}, {4, 1}, 80}, true, true, true},
        {"a slow one beside the mouth, walking into it", {{3, 1}, {4, 1}, 80}, true, true, true},
    };
    for (const Case& c : cases) {
        s.walkers = {c.walker};
        s.monsters = {c.walker.at};
        EXPECT_EQ(c.tip, trapped(4, 4)) << c.what;
        EXPECT_EQ(c.middle, trapped(4, 3)) << c.what;
        EXPECT_EQ(c.nextToMouth, trapped(4, 2)) << c.what;
        EXPECT_FALSE(trapped(4, 1)) << c.what << ": the mouth itself has ways out";
        const std::vector<uint8_t> pockets = g.trapPockets(s);
        EXPECT_EQ(c.tip, g.placeCost(s, {4, 4}, pockets) > g.placeCost(s, {4, 4})) << c.what;
    }
    // A lane closed at both ends lets nothing in, but a monster already in one walks up
    // to the player.
    Snapshot closed = drawn({
        "#######",
        "#.....#",
        "###x###",
        "#.....#",
        "#######",
    });
    closed.walkers = {{{1, 3}, {1, 3}, 80}};
    const std::vector<uint8_t> pockets = g.trapPockets(closed);
    for (int col = 1; col <= 5; ++col) {
        EXPECT_FALSE(pockets[static_cast<size_t>(1 * closed.cols + col)])
            << "nothing gets into the upper lane";
        EXPECT_TRUE(pockets[static_cast<size_t>(3 * closed.cols + col)])
            << "column " << col << " of the lower lane";
    }
    // A trap is never stepped on: the cell below it is a dead end, open as the trap is.
    Snapshot underTrap = drawn({
        "#######",
        "#..^..#",
        "###.###",
        "#.....#",
        "#######",
    });
    underTrap.walkers = {{{1, 3}, {1, 3}, 16}};
    underTrap.monsters = {{1, 3}};
    EXPECT_TRUE(g.trapPockets(underTrap)[static_cast<size_t>(2 * underTrap.cols + 3)]);
    underTrap.hazards.clear();
    EXPECT_FALSE(g.trapPockets(underTrap)[static_cast<size_t>(2 * underTrap.cols + 3)])
        << "without the trap a way leads on up";
}

TEST(GridPlannerTest, APocketRoundACornerIsATrapLikeALane) {
    // Behind the mouth at (4,2) lie five cells with a branch: no lane, but one way out all
    // the same. A monster two cells from the mouth reaches it before the player at (2,4)
    // is out; with the pocket opened at the bottom, there is a way round.
    Snapshot s = drawn({
        "#########",
        "#.......#",
        "####.####",
        "##...####",
        "##P.#####",
        "#########",
    });
    s.walkers = {{{2, 1}, {2, 1}, 32}};
    s.monsters = {{2, 1}};
    const GridPlanner g;
    auto trapped = [&](const Snapshot& at, int col, int row) {
        return g.trapPockets(at)[static_cast<size_t>(row * at.cols + col)] != 0;
    };
    EXPECT_TRUE(trapped(s, 2, 4));
    EXPECT_TRUE(trapped(s, 2, 3));
    EXPECT_FALSE(trapped(s, 4, 1)) << "the corridor past the mouth has ways on";
    Snapshot opened = s;
    opened.cells[static_cast<size_t>(4 * s.cols + 4)] = Cell::Free;
    opened.cells[static_cast<size_t>(4 * s.cols + 5)] = Cell::Free;
    opened.cells[static_cast<size_t>(3 * s.cols + 5)] = Cell::Free;
    opened.cells[static_cast<size_t>(2 * s.cols + 5)] = Cell::Free;
    EXPECT_FALSE(trapped(opened, 2, 4)) << "a second way out, round by (5,2)";
}

TEST(GridPlannerTest, AMonsterADenIsAboutToLetOutShutsAPocketFromWhenItComesOut) {
    // A blind lane of two cells, its mouth at (1,3) on a corridor. A den stirred by the
    // player is to let a monster out on the mouth: the player at (1,2) is two steps (32
    // frames) from being out past it.
    const Snapshot lane = drawn({
        "#######",
        "#.#####",
        "#P#####",
        "#.....#",
        "#######",
    });
    struct Case {
        const char* what;
        CellRef at;
        int appearsIn;
        int framesPerCell;
        bool trap;
    };
    const Case cases[] = {
        {"out on the mouth before the player is past it", {1, 3}, 8, 40, true},
        {"out on the mouth once the player is gone", {1, 3}, 200, 40, false},
        {"a fast one out three cells off, walking up in time", {4, 3}, 0, 8, true},
        {"the same out later, when the player is gone", {4, 3}, 40, 8, false},
    };
    const GridPlanner g;
    const size_t hideout = static_cast<size_t>(2 * lane.cols + 1);
    for (const Case& c : cases) {
        Snapshot s = lane;
        autoplay::Walker w;
        w.at = w.next = c.at;
        w.framesPerCell = c.framesPerCell;
        w.appearsIn = c.appearsIn;
        s.coming.push_back(w);
        EXPECT_EQ(c.trap, g.trapPockets(s)[hideout] != 0) << c.what;
        EXPECT_TRUE(g.trapPockets(s.later(c.appearsIn))[hideout])
            << c.what << ": once it is due, for a player still there";
    }
    EXPECT_FALSE(g.trapPockets(lane)[hideout]) << "nothing about";
}

TEST(GridPlannerTest, AStepAwayFromADenSideStirsItWhenWhatComesOutTouches) {
    // A den in the middle of open ground; `both` lets monsters out above and below it
    // whatever side is left, a hole only on the side cell left.
    struct Case {
        const char* name;
        bool both;
        CellRef from;
        CellRef to;
        bool stirs;
    };
    const std::vector<Case> cases = {
        {"a hole: what comes out is right behind", false, {2, 2}, {1, 2}, true},
        {"a hole: walking up to its side stirs nothing yet", false, {1, 2}, {2, 2}, false},
        {"a hole: a step that passes far from it", false, {1, 1}, {2, 1}, false},
        {"both ways: the cell below is left", true, {3, 3}, {3, 4}, true},
        {"both ways: a step up from the left side meets the cell above", true, {2, 2}, {2, 1}, true},
        {"both ways: straight on from the left side is out of touch", true, {2, 2}, {1, 2}, false},
    };
    const GridPlanner g;
    for (const Case& c : cases) {
        Snapshot s = drawn({"#######", "#.....#", "#..#..#", "#.....#", "#.....#", "#######"}, 1, 0);
        s.dens.push_back({{3, 2}, c.both});
        EXPECT_EQ(c.stirs, g.stirsDen(s, c.from, c.to)) << c.name;
    }
    // Nothing comes out where a block stands: with both cells above and below taken,
    // a step up from the left side is safe.
    Snapshot s = drawn({"#######", "#..x..#", "#..#..#", "#..x..#", "#.....#", "#######"}, 1, 0);
    s.dens.push_back({{3, 2}, true});
    EXPECT_FALSE(g.stirsDen(s, {2, 2}, {2, 1}));
}

TEST(GridPlannerTest, APathGoesAroundADenAndPastItOnlyWhenNoOtherWayIsLeft) {
    struct Case {
        const char* name;
        std::vector<std::string> map;
        bool den;
        Step step;
    };
    // A den above a lane with a way round below it; the same lane alone; the player on the
    // den's side cell, a blind lane with the nearer item to the right.
    const std::vector<std::string> roundBelow = {"#########", "####H####", "#P.....i#",
                                                 "#.#####.#", "#.......#", "#########"};
    const std::vector<std::string> laneOnly = {"#########", "####H####", "#P.....i#", "#########"};
    const std::vector<std::string> blindRight = {"#########", "####H####", "#...P.i##",
                                                 "#.#.#####", "#...i...#", "#########"};
    const std::vector<Case> cases = {
        {"the straight way with no den", roundBelow, false, Step::Right},
        {"around the den", roundBelow, true, Step::Down},
        {"past the den when it is the only way", laneOnly, true, Step::Right},
        {"from the den's side into a dead end only with no den", blindRight, false, Step::Right},
        {"from the den's side away from a dead end, what comes out would close it", blindRight, true,
         Step::Left},
    };
    const GridPlanner g;
    for (const Case& c : cases) {
        std::vector<std::string> map = c.map;
        std::replace(map[1].begin(), map[1].end(), 'H', '#');
        Snapshot s = drawn(map, 1, 0);
        if (c.den) s.dens.push_back({{4, 1}, false});
        const autoplay::Decision d = g.plan(s);
        EXPECT_EQ("item", d.goal) << c.name;
        EXPECT_EQ(static_cast<int>(c.step), static_cast<int>(d.step)) << c.name;
    }
}

TEST(GridPlannerTest, APlaceToStayKeepsAWayOutOfASweep) {
    // Row 1 is swept from the left, one cell every 80 frames, as a fire wall does;
    // its only way out is down at the left end. Right of the player is a pocket.
    // Laying a bomb by the block: the pocket is reached in time and stays safe for
    // long, but when the wall comes early the way out is behind the wall before
    // the pocket could be left again.
    struct Case {
        const char* name;
        int sweepFrom;  // frames until the wall reaches column 1
        int framesPerCell;
        Step step;
        bool pocketKeepsWayOut;
    };
    const std::vector<Case> cases = {
        {"leaves the row before an early sweep corners it in the pocket", 100, 16, Step::Left, false},
        {"a slow player leaves the row before an early sweep too", 120, 27, Step::Left, false},
        {"a sweep far off leaves the pocket a place to stay", 1200, 16, Step::Left, true},
        {"a sweep that comes after the cross has gone leaves time to get out", 700, 16, Step::Left, true},
    };
    const GridPlanner g;
    for (const Case& c : cases) {
        Snapshot s = drawn({
            "#########",
            "#..P...##",
            "#.#x#####",
            "#.#######",
            "#########",
        });
        s.framesPerCell = c.framesPerCell;
        for (int col = 1; col <= 6; ++col) {
            const int from = c.sweepFrom + 80 * (col - 1);
            s.timed.push_back({{col, 1}, from, from + 100});
        }
        const autoplay::Decision d = g.plan(s);
        EXPECT_EQ("bomb", d.goal) << c.name;
        EXPECT_TRUE(d.layBomb) << c.name;
        EXPECT_EQ(static_cast<int>(c.step), static_cast<int>(d.step)) << c.name;

        // The same as the planner sees it once the bomb lies: the pocket's far cell,
        // reached after three cells' walk.
        Snapshot after = s;
        after.bombs.push_back({3, 1, 1, autoplay::kFuseFrames});
        after.cells[static_cast<size_t>(1 * after.cols + 3)] = Cell::Bomb;
        const std::vector<uint8_t> keep = g.wayOut(after, g.dangerWindows(after));
        const size_t slots = GridPlanner::kMaxSlots + 1;
        EXPECT_EQ(c.pocketKeepsWayOut, keep[static_cast<size_t>(1 * after.cols + 6) * slots + 3] != 0)
            << c.name;
        // Out of the row at the left end a way out is always kept.
        EXPECT_TRUE(keep[static_cast<size_t>(3 * after.cols + 1) * slots + 4]) << c.name;

        // A monster at the foot of the way down closes it: no way out is kept, and
        // no bomb is laid, unless the sweep reaches the pocket only past the foresight.
        Snapshot guarded = s;
        guarded.monsters.push_back({1, 3});
        EXPECT_EQ(c.pocketKeepsWayOut, g.plan(guarded).layBomb) << c.name;
    }
}

TEST(GridPlannerTest, ABossCrossToComeIsLeftBeforeItIsLaid) {
    // A boss's bombs to come (laid in 30 frames, power 3) along the row: the player on
    // that row leaves it though no bomb is on the map yet.
    struct Case {
        const char* name;
        std::vector<std::string> map;
        bool coming;
        const char* goal;
    };
    const std::vector<Case> cases = {
        {"a cross to come is left",
         {"#########", "#.......#", "#.#.#.#P#", "#.......#", "#########"},
         true,
         "escape"},
        {"without it the player stays",
         {"#########", "#.......#", "#.#.#.#P#", "#.......#", "#########"},
         false,
         "wait"},
    };
    const GridPlanner g;
    for (const Case& c : cases) {
        Snapshot s = drawn(c.map, 1, 0);
        s.player = {7, 3};
        if (c.coming) {
            for (int col : {2, 4}) {
                BombInfo coming;
                coming.col = col;
                coming.row = 3;
                coming.power = 3;
                coming.appearsIn = 30;
                coming.framesLeft = 30 + autoplay::kFuseFrames;
                s.bombs.push_back(coming);
            }
        }
        const autoplay::Decision d = g.plan(s);
        EXPECT_EQ(std::string(c.goal), d.goal) << c.name;
        if (c.coming) {
            EXPECT_EQ(static_cast<int>(Step::Up), static_cast<int>(d.step))
                << c.name << ": off the row, up the column";
        }
    }
}

TEST(GridPlannerTest, ABombToComeIsSetOffOnlyByAFlameStillBurningWhenItIsLaid) {
    struct Case {
        const char* name;
        int appearsIn;
        int expectedFrom;  // when the coming bomb's far arm (col 6) burns
    };
    const std::vector<Case> cases = {
        {"laid while the flame burns: it goes off at once", 60, 60},
        {"laid after the flame: it burns its own fuse", 100, 100 + autoplay::kFuseFrames},
    };
    const GridPlanner g;
    for (const Case& c : cases) {
        Snapshot s = drawn({"#########", "#.B.....#", "#########"});
        BombInfo coming;
        coming.col = 4;
        coming.row = 1;
        coming.power = 3;
        coming.framesLeft = c.appearsIn + autoplay::kFuseFrames;
        coming.appearsIn = c.appearsIn;
        s.bombs.push_back(coming);
        // The ticking bomb has power 2: its arm reaches the coming bomb's cell (col 4).
        s.bombs.front().power = 2;
        const auto danger = g.dangerWindows(s);
        const auto& far = danger[static_cast<size_t>(1 * s.cols + 6)];
        ASSERT_EQ(1u, far.size()) << c.name;
        EXPECT_EQ(c.expectedFrom, far.front().first) << c.name;
    }
}

TEST(GridPlannerTest, CorneredTheWayPastAMonsterIsTakenOnlyBeforeASureHit) {
    // In the cross of a bomb, whose one cell out lies beside a monster: with the bomb about
    // to go off, standing still is the one sure hit and the cell beside the monster is
    // taken; with the bomb far off, the player stays while the monster may still go away.
    struct Case {
        const char* name;
        int framesLeft;
        Step step;
    };
    const std::vector<Case> cases = {
        {"the bomb goes off in 40 frames", 40, Step::Right},
        {"the bomb goes off in 150 frames", 150, Step::None},
    };
    const GridPlanner g;
    for (const Case& c : cases) {
        Snapshot s = drawn({"#####", "#bP.#", "###.#", "###M#", "#####"}, 2, 0);
        s.bombs[0].framesLeft = c.framesLeft;
        const autoplay::Decision d = g.plan(s);
        EXPECT_EQ("escape", d.goal) << c.name;
        EXPECT_EQ(static_cast<int>(c.step), static_cast<int>(d.step)) << c.name;
    }
}

TEST(GridPlannerTest, ABossIsHuntedBeforeTheMonstersItBrings) {
    // In a corridor, a small monster five cells to the left and the boss ten to the
    // right: the hunt goes for the boss. Were both alike, the nearer one would be hunted.
    const std::string wall(32, '#');
    Snapshot s = drawn({wall, "#" + std::string(30, '.') + "#", wall}, 2, 1);
    s.player = {12, 1};
    s.walkers = {{{7, 1}, {7, 1}, 60, false}, {{22, 1}, {22, 1}, 80, true}};
    s.monsters = {{7, 1}, {22, 1}};
    const GridPlanner g;
    autoplay::Decision d = g.plan(s);
    EXPECT_EQ("hunt", d.goal);
    EXPECT_EQ(static_cast<int>(Step::Right), static_cast<int>(d.step));
    s.walkers[1].tall = false;
    d = g.plan(s);
    EXPECT_EQ("hunt", d.goal);
    EXPECT_EQ(static_cast<int>(Step::Left), static_cast<int>(d.step));
}

TEST(GridPlannerTest, ATravellingObjectsTripEndsAtTheFirstObstacleItsBoxMeets) {
    // A box of 78 points (a roller's) in row 1 of a corridor, moving left 1.2 points a frame
    // from x = 481 (column 6): the border at column 0 ends its trip when the box's left
    // edge passes x = 80, a bomb at column 4 when it passes x = 400.
    Snapshot s = drawn({"#########", "#.......#", "#########"});
    const float y = 80.0f + 1;  // row 1 of 3, y up
    struct Case {
        const char* name;
        bool bomb;
        bool bombsToo;
        int most;
        int frames;
    };
    const std::vector<Case> cases = {
        {"the border", false, false, 1000, 335},  // (481 - 80) / 1.2 = 334.2
        {"a bomb is passed when it is not counted", true, false, 1000, 335},
        {"the bomb", true, true, 1000, 68},  // (481 - 400) / 1.2 = 67.5
        {"the end of the trip comes first", false, false, 200, 200},
    };
    for (const Case& c : cases) {
        s.cells[static_cast<size_t>(1 * s.cols + 4)] = c.bomb ? Cell::Bomb : Cell::Free;
        EXPECT_EQ(c.frames, autoplay::framesToObstacle(s, 481, y, 78, 78, -1.2f, 0, c.most, c.bombsToo))
            << c.name;
    }
    // Up a column from row 3 of 5 (its top at y = 159): the border row from y = 320 ends it.
    Snapshot col = drawn({"###", "#.#", "#.#", "#.#", "###"});
    EXPECT_EQ(135,
              autoplay::framesToObstacle(col, 81, 81, 78, 78, 0, 1.2f, 1000, false));  // 161 / 1.2 = 134.2
}

TEST(GridPlannerTest, NearAMonsterTheEscapeNeverStartsByStandingStill) {
    // A monster in the niche below the player, at arm's length or two cells down. The quiet
    // ends of the corridor are better places than the cells beside the player, but lanes
    // swept for a while cross the way to both: a way there that first waits here lets the
    // monster come up to the player (and a step put off is one past what is foreseen of
    // the monster's walk).
    struct Case {
        const char* what;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"beside", {"###########", "#.........#", "#####M#####", "###########"}},
        {"two cells off", {"###########", "#.........#", "#####.#####", "#####M#####", "###########"}},
    };
    for (const Case& c : cases) {
        Snapshot s = drawn(c.lines, 1, 0);
        s.player = {5, 1};
        s.walkers = {{s.monsters[0], s.monsters[0], 32}};
        s.timed = {{{3, 1}, 0, 60}, {{7, 1}, 0, 60}};
        const GridPlanner g;
        const autoplay::Decision d = g.plan(s);
        EXPECT_EQ("escape", d.goal) << c.what;
        EXPECT_NE(static_cast<int>(Step::None), static_cast<int>(d.step)) << c.what;
    }
}

TEST(GridPlannerTest, APlaceToBombFromIsWalkedToOnlyWhenTheBombCanBeLaidThereOnArrival) {
    // The block at (3,1) is bombed from (2,1), three steps off; the one at (6,3) from (5,3),
    // four. A lane sweeps (1,1) from frame 64 on: the player gets to (2,1) before it, but
    // a bomb laid there would leave no way out past it, and standing there it would wait
    // for the lane to end. The farther block is bombed instead.
    Snapshot s = drawn({
        "########",
        "#..x####",
        "#.######",
        "#P....x#",
        "########",
    });
    s.timed.push_back({{1, 1}, 64, 400});
    const GridPlanner g;
    autoplay::Decision d = g.plan(s);
    EXPECT_EQ("approach", d.goal);
    EXPECT_EQ(5, d.target.col);
    EXPECT_EQ(3, d.target.row);
    EXPECT_EQ(static_cast<int>(Step::Right), static_cast<int>(d.step));
    // With the lane gone, the nearer block is the one.
    s.timed.clear();
    d = g.plan(s);
    EXPECT_EQ("approach", d.goal);
    EXPECT_EQ(2, d.target.col);
    EXPECT_EQ(1, d.target.row);
}

TEST(GridPlannerTest, APlaceToBombFromAStepOffIsLeftWhenAMonsterThereNowShutsTheWayOut) {
    // The block at (6,1) is bombed from the blind cell (5,1), a step off. From a bomb there
    // the way out is back through (4,1), then left, where a lane sweeps (3,1) for a while,
    // or down the lane at (4,2). A slow monster (100 frames a cell) walking up that lane
    // cannot have walked a cell by the player's arrival: it is where it is now, and shuts
    // the way down (as the lane shuts the way left). Far off at the bottom it shuts nothing.
    struct Case {
        const char* what;
        CellRef at;
        CellRef next;
        bool approached;
    };
    const Case cases[] = {
        {"coming up the lane, two cells below its top", {4, 4}, {4, 3}, false},
        {"far off in the bottom corridor", {1, 5}, {2, 5}, true},
    };
    const GridPlanner g;
    for (const Case& c : cases) {
        Snapshot s = drawn({
            "########",
            "#...P.x#",
            "#.##.###",
            "#.##.###",
            "#.##.###",
            "#......#",
            "########",
        });
        s.walkers = {{c.at, c.next, 100}};
        s.monsters = {c.at, c.next};
        s.timed.push_back({{3, 1}, 0, 400});
        const autoplay::Decision d = g.plan(s);
        EXPECT_EQ(c.approached, d.goal == "approach" && d.target.col == 5 && d.target.row == 1)
            << c.what << ": " << d.goal << " to (" << d.target.col << "," << d.target.row << ")";
    }
}

TEST(GridPlannerTest, ABombIsNotLaidOnAWayOutThatStartsByStandingWithAMonsterTwoCellsOff) {
    // The player stands in a lane, a monster two cells off below it, on the corridor the
    // lane opens on: a bomb here likely catches it. The way out of the cross is up; while
    // the flame above still burns, it starts by standing on the bomb, which the escape never
    // does with a monster that near: the bomb would leave the player no way out.
    const GridPlanner g;
    for (const bool burning : {true, false}) {
        Snapshot s = drawn({
            "#########",
            "#.......#",
            "####.####",
            "####P####",
            "#..M....#",
            "#########",
        });
        s.walkers = {{{3, 4}, {3, 4}, 54}};
        s.monsters = {{3, 4}};
        if (burning) s.flames = {{4, 2}};
        const autoplay::Decision d = g.plan(s);
        EXPECT_EQ(!burning, d.layBomb)
            << (burning ? "the flame above burning" : "the lane up clear") << ": " << d.goal;
    }
}

TEST(GridPlannerTest, APlaceWhoseWayOutMustBeTakenAtOnceIsLeftNotStoodIn) {
    // The player waits at the blind end (1,1), safe there for 340 frames. The lane out is
    // swept from frame 80 on: leaving now gets the player past it, leaving a step later does
    // not. Standing is no place to stay: the way out would be gone by the next plan.
    Snapshot s = drawn(
        {
            "#######",
            "#P....#",
            "#####.#",
            "#.....#",
            "#######",
        },
        1, 0);
    s.timed.push_back({{1, 1}, 340, 2000});
    for (int col = 2; col <= 4; ++col) s.timed.push_back({{col, 1}, 80, 2000});
    const GridPlanner g;
    EXPECT_EQ(static_cast<int>(Step::Right), static_cast<int>(g.plan(s).step));
    // With the sweep 200 frames later, there is time to wait.
    for (auto& t : s.timed) t.from += 200;
    EXPECT_EQ(static_cast<int>(Step::None), static_cast<int>(g.plan(s).step));
}

TEST(GridPlannerTest, ACellTheCrossLeavesWithOneWayOutHoldsThePlayerTillTheFlamesAreOut) {
    // A fresh bomb at (4,4), its flames out in 246 frames. The cell (5,3) above the player is
    // on a way round through (5,4), but while that burns its one way out is up, and the
    // player waits there for the flames: a slow monster (80 frames a cell) that reaches the
    // mouth (5,2) before they are out closes it.
    struct Case {
        const char* what;
        CellRef monster;
        bool trapWhileBurning;
    };
    const Case cases[] = {
        {"three cells from the mouth: there in 240 frames", {2, 2}, true},
        {"four cells off: there in 320, after the flames", {1, 2}, false},
    };
    const GridPlanner g;
    for (const Case& c : cases) {
        Snapshot s = drawn({
            "#########",
            "#.......#",
            "#.......#",
            "#####.#.#",
            "#...bP..#",
            "#########",
        });
        s.monsters = {c.monster};
        s.walkers = {{c.monster, c.monster, 80}};
        const std::vector<int> burnsUntil = burnsUntilOfFreshBomb(g, s, {4, 4});
        const size_t hideout = static_cast<size_t>(3 * s.cols + 5);
        EXPECT_FALSE(g.trapPockets(s)[hideout]) << c.what << ": a way round before the flames";
        EXPECT_EQ(c.trapWhileBurning, g.trapPockets(s, &burnsUntil)[hideout] != 0) << c.what;
        EXPECT_EQ("escape", g.plan(s).goal) << c.what;
    }
}

TEST(GridPlannerTest, GroundShutByACrossAndATrapIsATrapWhenAMonsterWalksOverTheTrap) {
    // The player's bomb at (3,1) burns (4,1) till 246 frames: (5,1) and the blind cell
    // below it are shut in by those flames and the trap at (6,1), which the player never
    // steps on but a monster walks over. A slow monster (80 frames a cell) on the lane
    // behind the trap reaches it before the flames are out; one far off does not, and a
    // wall in the trap's place lets nothing in.
    struct Case {
        const char* what;
        char atTrap;
        int monsterCol;
        bool trapped;
    };
    const Case cases[] = {
        {"two cells behind the trap: there in 160 frames", '^', 8, true},
        {"seven cells behind it: there in 560", '^', 13, false},
        {"a wall in the trap's place", '#', 8, false},
    };
    const GridPlanner g;
    for (const Case& c : cases) {
        std::string lane = "#..b..^.......#";
        lane[6] = c.atTrap;
        Snapshot s = drawn({
            "###############",
            lane,
            "#####.#########",
            "###############",
        });
        s.player = {3, 1};
        const CellRef m{c.monsterCol, 1};
        s.monsters = {m};
        s.walkers = {{m, m, 80}};
        const std::vector<int> burnsUntil = burnsUntilOfFreshBomb(g, s, {3, 1});
        const std::vector<uint8_t> pockets = g.trapPockets(s, &burnsUntil);
        for (const CellRef hideout : {CellRef{5, 1}, CellRef{5, 2}})
            EXPECT_EQ(c.trapped, pockets[static_cast<size_t>(hideout.row * s.cols + hideout.col)] != 0)
                << c.what << " at (" << hideout.col << "," << hideout.row << ")";
        EXPECT_FALSE(pockets[static_cast<size_t>(1 * s.cols + 1)]) << c.what << ": nothing reaches (1,1)";
    }
}

TEST(GridPlannerTest, AGoalChasedOnAndOffIsGivenUpAfterAllTheTimeGoneForIt) {
    autoplay::Decision item;
    item.goal = "item";
    item.target = {15, 3};
    autoplay::Decision other = item;
    other.target = {4, 9};
    autoplay::Decision hunt;
    hunt.goal = "hunt";
    const uint64_t patience = autoplay::ChaseClock::kPatienceFrames;
    CellRef cell;

    // Plans for the item take turns with hunts, 100 frames each: only the item's half counts.
    autoplay::ChaseClock clock;
    autoplay::Decision last;
    uint64_t frame = 0;
    uint64_t counted = 0;
    bool gaveUp = false;
    while (!gaveUp && frame < 10 * patience) {
        const autoplay::Decision& next = (frame / 100) % 2 == 0 ? item : hunt;
        gaveUp = clock.giveUp(last, next, frame, &cell);
        if (last.target.col >= 0) counted += 100;
        last = next;
        frame += 100;
    }
    ASSERT_TRUE(gaveUp) << "a goal planned for half the time is given up in the end";
    EXPECT_EQ(15, cell.col);
    EXPECT_EQ(3, cell.row);
    EXPECT_GT(counted, patience);
    EXPECT_LE(counted, patience + 200) << "given up soon after its time is used up";
    EXPECT_GT(frame, 2 * patience) << "the hunts between did not count";

    // Another goal in between starts the count again.
    clock.clear();
    last = autoplay::Decision();
    for (frame = 0; frame < 4 * patience; frame += 100) {
        const autoplay::Decision& next = (frame / (patience / 2)) % 2 == 0 ? item : other;
        EXPECT_FALSE(clock.giveUp(last, next, frame, &cell)) << "frame " << frame;
        last = next;
    }
    // Chased without a break, a goal is given up once its time is up, and only once.
    clock.clear();
    EXPECT_FALSE(clock.giveUp(autoplay::Decision(), item, 0, &cell));
    EXPECT_FALSE(clock.giveUp(item, item, patience, &cell));
    EXPECT_TRUE(clock.giveUp(item, item, patience + 1, &cell));
    EXPECT_FALSE(clock.giveUp(item, hunt, patience + 100, &cell));
}

TEST(GridPlannerTest, FarFromTheBossASlightChanceOnWhatItBringsIsLeftForTheWayToIt) {
    // The boss walks the bottom lane, reached only round by (1,6); a small monster roams
    // the field. No place catches the boss yet, and the small one only now and then:
    // the plan walks on toward the boss, each step nearer it on foot. Were the boss a
    // small monster too, the nearer one would be hunted.
    Snapshot s = drawn({
        "#####################",
        "#........P..........#",
        "#.#.#.#.#.#.#.#.#.#.#",
        "#...................#",
        "#.#.#.#.#.#.#.#.#.#.#",
        "#...................#",
        "#.###################",
        "#...................#",
        "#####################",
    });
    s.walkers = {{{13, 5}, {13, 5}, 40, false}, {{19, 7}, {19, 7}, 80, true}};
    s.monsters = {{13, 5}, {19, 7}};
    const GridPlanner g;
    const autoplay::Decision d = g.plan(s);
    EXPECT_EQ("seek", d.goal);
    // On foot the boss is 8 cells to the left, 5 down and 18 back to the right from here.
    const CellRef next{s.player.col + (d.step == Step::Left    ? -1
                                       : d.step == Step::Right ? 1
                                                               : 0),
                       s.player.row + (d.step == Step::Up     ? -1
                                       : d.step == Step::Down ? 1
                                                              : 0)};
    auto onFoot = [](CellRef c) { return (c.col - 1) + (7 - c.row) + 18; };
    EXPECT_LT(onFoot(next), onFoot(s.player)) << "step " << static_cast<int>(d.step);
    s.walkers[1].tall = false;
    EXPECT_EQ("hunt", g.plan(s).goal);
}

TEST(GridPlannerTest, ASeekGoesRoundTheWallToAMonsterNearAsTheCrowFlies) {
    // The monster is two cells below the player as the crow flies, 76 on foot round the
    // far end of the wall: no place catches it yet, and the seek walks on, not stands.
    const std::string wall(40, '#');
    Snapshot s = drawn({
        wall,
        "#P" + std::string(37, '.') + "#",
        std::string(38, '#') + ".#",
        "#M" + std::string(37, '.') + "#",
        wall,
    });
    s.walkers = {{{1, 3}, {1, 3}, 80}};
    const autoplay::Decision d = GridPlanner().plan(s);
    EXPECT_EQ("seek", d.goal);
    EXPECT_EQ(static_cast<int>(Step::Right), static_cast<int>(d.step));
}

TEST(GridPlannerTest, APlaceToBombFromIsLeftWhenAMonsterMayCloseItsPocketByThePlayersArrival) {
    // The only place to bomb the block from is the blind cell (5,2), five cells' walk off
    // (80 frames); its mouth (5,3) is where the lane from below comes in, up which a
    // monster walks (40 frames a cell). Out of the pocket the player needs 32 frames.
    struct Case {
        const char* what;
        int monsterRow;
        bool approached;
    };
    const Case cases[] = {
        {"at the mouth in 80 frames, as the player gets there", 6, false},
        {"at the mouth in 200 frames", 9, true},
    };
    const GridPlanner g;
    for (const Case& c : cases) {
        Snapshot s = drawn({
            "#########",
            "#####x###",
            "#####.###",
            "#P......#",
            "#####.###",
            "#####.###",
            "#####.###",
            "#####.###",
            "#####.###",
            "#####.###",
            "#########",
        });
        s.walkers = {{{5, c.monsterRow}, {5, c.monsterRow - 1}, 40}};
        s.monsters = {{5, c.monsterRow}, {5, c.monsterRow - 1}};
        const autoplay::Decision d = g.plan(s);
        EXPECT_FALSE(g.trapPockets(s)[static_cast<size_t>(2 * s.cols + 5)])
            << c.what << ": no trap while here";
        EXPECT_EQ(c.approached, d.goal == "approach" && d.target.col == 5 && d.target.row == 2)
            << c.what << ": " << d.goal;
    }
}

TEST(GridPlannerTest, AfterLongAtTheDoorAWayWithRoomToSpareComesFirst) {
    // The lane across (2,1) and (3,1) is swept from 60 to 100 frames from now: walking at
    // once clears it by the margin and 4 frames more, the way taken first. Once the door has
    // been gone for long (such ways missed again and again), the sweep is waited out.
    Snapshot s = drawn({"#######", "#P..D.#", "#######"}, 1, 0);
    s.timed = {{{2, 1}, 60, 100}, {{3, 1}, 60, 100}};
    const GridPlanner g;
    autoplay::Decision d = g.plan(s);
    EXPECT_EQ("door", d.goal);
    EXPECT_EQ(static_cast<int>(Step::Right), static_cast<int>(d.step));
    s.doorFrames = GridPlanner::kDoorPatienceFrames + 1;
    d = g.plan(s);
    EXPECT_EQ("door", d.goal);
    EXPECT_EQ(static_cast<int>(Step::None), static_cast<int>(d.step));
    // With no way that has room, the earliest is still taken.
    s.timed = {{{2, 1}, 58, 2000}, {{3, 1}, 58, 2000}};
    d = g.plan(s);
    EXPECT_EQ("door", d.goal);
    EXPECT_EQ(static_cast<int>(Step::Right), static_cast<int>(d.step));
}

TEST(GridPlannerTest, WaitingForABombTheDensSideIsNotLeftForTheDeadEndItsMonsterWouldShut) {
    // No bomb left: the player at (5,9) waits on the side cell of the den at (6,9), a ghost
    // behind the den. The blind cell (5,10) below is a better place to wait, but stepping
    // into it stirs the den, and what comes out on (5,9) shuts the player in. Kept off the
    // den's sides, the plan is to wait; made again past them (it found nothing to do), it
    // still takes no step into that dead end.
    Snapshot s = drawn(
        {
            "#####################",
            "#.......#...x...xM..#",
            "#.#.#.#.#.#.#x#.#.#.#",
            "#.......x.....x...x.#",
            "#.#.#.#.#.###.#.#x#.#",
            "#...#.....###.....#.#",
            "#.#.#.#x#.....#.#.#x#",
            "#...xb..x...x...x...#",
            "#.#.#.#M#.#.#.#x#.#.#",
            "#..x.P#M..x...#..x..#",
            "#x#.#.#.#x#.#.#.#.#x#",
            "#.MM.x...^.......x..#",
            "#.#x#.#.#.#.#.#.#x#M#",
            "#...x...x...x...x..M#",
            "#####################",
        },
        1, 0);
    s.framesPerCell = 20;
    s.bombs[0].framesLeft = 116;
    s.walkers = {
        {{17, 1}, {17, 1}, 40}, {{3, 11}, {2, 11}, 54}, {{7, 8}, {7, 9}, 40}, {{19, 13}, {19, 12}, 54}};
    s.timed.push_back({{13, 11}, 30, 1 << 20});
    const std::vector<CellRef> dens = {{8, 1}, {4, 5}, {18, 5}, {6, 9}, {14, 9}};
    for (const CellRef& d : dens) {
        s.cells[static_cast<size_t>(d.row * s.cols + d.col)] = Cell::Solid;
        s.dens.push_back({d, false});
    }
    const GridPlanner g;
    EXPECT_NE(static_cast<int>(Step::Down), static_cast<int>(g.plan(s).step));
    // With no den there, the blind cell is where it waits.
    s.dens.erase(s.dens.begin() + 3);
    EXPECT_EQ(static_cast<int>(Step::Down), static_cast<int>(g.plan(s).step));
}

TEST(GridPlannerTest, AMonsterSeenOnlyPastADenIsHuntedPastIt) {
    // The one way from the player's side to the monster's leaves the den's side cell (4,2).
    // Kept off the den, the player can only seek down the left, next to the monster behind
    // the wall, and would go to and fro there for good.
    Snapshot s = drawn({
        "#########",
        "#########",
        "#P......#",
        "#.#####.#",
        "#.#####.#",
        "#.#####.#",
        "#.#M....#",
        "#########",
    });
    s.walkers = {{{3, 6}, {3, 6}, 32}};
    s.dens = {{{4, 1}, false}};
    const GridPlanner g;
    const autoplay::Decision d = g.plan(s);
    EXPECT_NE("seek", d.goal);
    EXPECT_EQ(static_cast<int>(Step::Right), static_cast<int>(d.step));
}

TEST(GridPlannerTest, APlaceToBombFromReachedInVainIsGivenUpAndTheNextBlockApproached) {
    autoplay::VainArrivals tally;
    autoplay::Decision approach;
    approach.goal = "approach";
    approach.target = {3, 1};
    autoplay::Decision hunt;
    hunt.goal = "hunt";
    autoplay::Decision bomb;
    bomb.goal = "bomb";
    bomb.layBomb = true;
    EXPECT_FALSE(tally.giveUp(approach, {3, 1}, bomb)) << "the bomb laid on arrival";
    EXPECT_FALSE(tally.giveUp(approach, {2, 1}, hunt)) << "not there yet";
    EXPECT_FALSE(tally.giveUp(hunt, {3, 1}, hunt)) << "there, but not walked to as a place to bomb from";
    for (int i = 1; i < autoplay::VainArrivals::kGiveUpAfter; ++i)
        EXPECT_FALSE(tally.giveUp(approach, {3, 1}, hunt)) << i;
    EXPECT_TRUE(tally.giveUp(approach, {3, 1}, hunt));
    tally.clear();
    EXPECT_FALSE(tally.giveUp(approach, {3, 1}, hunt)) << "a new level counts anew";

    // Given up, the near side of the block is passed by for the far one, round below.
    const GridPlanner g;
    Snapshot s = drawn({"#########", "#P.x....#", "#.###.###", "#.......#", "#########"});
    autoplay::Decision d = g.plan(s);
    EXPECT_EQ("approach", d.goal);
    EXPECT_EQ(2, d.target.col);
    s.givenUp = {{2, 1}};
    d = g.plan(s);
    EXPECT_EQ("approach", d.goal);
    EXPECT_EQ(4, d.target.col);
    EXPECT_EQ(static_cast<int>(Step::Down), static_cast<int>(d.step));
}

TEST(GridPlannerTest, ABombForAMonsterAloneIsLaidOnlyWithAHidingPlaceNoMonsterShuts) {
    // The player stands below a monster in a blind lane: a bomb of power 2 catches it for
    // sure, and burns row 5 in two. The way out is down and to either side, into a bend
    // a monster at its far end may walk up to while the flames hold the player there.
    struct Case {
        const char* what;
        std::vector<CellRef> monsters;
        bool block;  // a block in the cross instead of the monster it is laid for
        bool layBomb;
    };
    const Case cases[] = {
        {"a monster in each bend", {{3, 1}, {1, 7}, {5, 7}}, false, false},
        {"one bend free", {{3, 1}, {1, 7}}, false, true},
        {"both bends free", {{3, 1}}, false, true},
        {"for a block, both bends shut", {{1, 7}, {5, 7}}, true, true},
    };
    const GridPlanner g;
    for (const Case& c : cases) {
        Snapshot s = drawn(
            {
                "#######",
                "###.###",
                "###.###",
                "###P###",
                "###.###",
                "#.....#",
                "#.###.#",
                "#.###.#",
                "#######",
            },
            2);
        s.framesPerCell = 27;
        if (c.block) s.cells[static_cast<size_t>(1 * s.cols + 3)] = Cell::Block;
        s.monsters = c.monsters;
        for (const CellRef& m : c.monsters) s.walkers.push_back({m, m, 40});
        const autoplay::Decision d = g.plan(s);
        EXPECT_EQ(c.layBomb, d.layBomb) << c.what << ": " << d.goal;
    }
}

TEST(GridPlannerTest, OutOfACrossTheWayThatStepsAtOnceComesBeforeOneThatStandsFirst) {
    // The player stands on its fresh bomb at the top of a blind lane; the one place out of
    // the cross is (3,3), and a sweep comes along (3,2) from frame 110 less the frames gone.
    // A standing monster two cells from (3,3), behind a wall, is foreseen to reach it for
    // the next step's time only, so (3,3) is reached no sooner than by standing a step's
    // time first: put off anew at every plan, that wait ends in no way out.
    const GridPlanner g;
    for (int gone : {0, 24}) {
        Snapshot s = drawn({
            "#######",
            "#.#P###",
            "#.#.###",
            "#M#.###",
            "#.#####",
            "#######",
        });
        s.framesPerCell = 27;
        s.bombs.push_back({3, 1, 1, autoplay::kFuseFrames - gone});
        s.cells[static_cast<size_t>(1 * s.cols + 3)] = Cell::Bomb;
        s.walkers = {{{1, 3}, {1, 3}, 54}};
        s.timed.push_back({{3, 2}, 110 - gone, 400});
        const autoplay::Decision d = g.plan(s);
        EXPECT_EQ("escape", d.goal) << gone;
        EXPECT_EQ(static_cast<int>(gone == 0 ? Step::Down : Step::None), static_cast<int>(d.step))
            << gone << " frames gone";
    }
}

TEST(GridPlannerTest, TheBombUnderThePlayerIsNeverWalkedOntoAgain) {
    // On a fresh bomb, with a sweep on the way out (3,2) for its first frames: the player
    // waits on the bomb. A step up into the blind cell and back would reach (3,2) as early,
    // but a bomb once left is an obstacle like any other.
    const GridPlanner g;
    Snapshot s = drawn({
        "#######",
        "##.####",
        "#.P...#",
        "##.####",
        "#######",
    });
    s.bombs.push_back({2, 2, 1, autoplay::kFuseFrames});
    s.cells[static_cast<size_t>(2 * s.cols + 2)] = Cell::Bomb;
    s.timed.push_back({{3, 2}, 0, 20});
    const autoplay::Decision d = g.plan(s);
    EXPECT_EQ("escape", d.goal);
    EXPECT_EQ(static_cast<int>(Step::None), static_cast<int>(d.step));
}

TEST(GridPlannerTest, LaterBringsWhatBurnsByTheClockNearer) {
    // A plan made half way back to the cell a step left starts that many frames late.
    Snapshot s = drawn({"#######", "#P.b..#", "#######"});
    s.bombs = {{3, 1, 1, 100}, {4, 1, 1, 20}, {5, 1, 1, -1}, {2, 1, 1, autoplay::kFuseFrames, 50}};
    s.timed = {{{2, 1}, 10, 50}, {{4, 1}, 5, 20}, {{5, 1}, 40, 90}};
    s.flames = {{1, 1}};
    const Snapshot l = s.later(30);
    ASSERT_EQ(4u, l.bombs.size());
    EXPECT_EQ(70, l.bombs[0].framesLeft);
    EXPECT_EQ(0, l.bombs[1].framesLeft) << "gone off by then: due at once";
    EXPECT_EQ(-1, l.bombs[2].framesLeft) << "a timer bomb waits as it did";
    EXPECT_EQ(20, l.bombs[3].appearsIn);
    ASSERT_EQ(2u, l.timed.size()) << "the window over by then is left out";
    EXPECT_EQ(0, l.timed[0].from);
    EXPECT_EQ(20, l.timed[0].to);
    EXPECT_EQ(10, l.timed[1].from);
    EXPECT_EQ(60, l.timed[1].to);
    EXPECT_EQ(1u, l.flames.size());
    EXPECT_EQ(100, s.bombs[0].framesLeft) << "the snapshot itself is left as it was";
}

TEST(GridPlannerTest, CorneredInATrapABlockInItIsBombedToOpenASecondWayOut) {
    // The player starts in a tree of lanes whose mouth a monster walks into: every cell of it
    // is a trap, and none off it is reached first. Breaking the block below opens a loop.
    const GridPlanner g;
    struct Case {
        const char* name;
        const char* row3;
        const char* goal;
    };
    const std::vector<Case> cases = {
        {"a block between the trap and open ground", "#x......#", "approach"},
        {"no block", "##......#", "wait"},
    };
    for (const Case& c : cases) {
        Snapshot s = drawn({"#########", "#P..#####", "#.#.#####", c.row3, "#.#####.#", "#.......#", "#########"});
        s.monsters.push_back({4, 3});
        s.walkers.push_back({{4, 3}, {3, 3}, 40});
        ASSERT_TRUE(g.trapPockets(s)[static_cast<size_t>(1 * s.cols + 1)]) << c.name;
        const autoplay::Decision d = g.plan(s);
        EXPECT_EQ(c.goal, d.goal) << c.name;
        if (std::string(c.goal) == "approach") {
            EXPECT_EQ(static_cast<int>(Step::Down), static_cast<int>(d.step)) << c.name;
            EXPECT_EQ(1, d.target.col);
            EXPECT_EQ(2, d.target.row);
        }
    }
}

TEST(GridPlannerTest, PlacesGivenUpAreTriedAgainOnceThePlansHaveHadNothingElseToGoFor) {
    // A monster shut in by blocks is reached only by breaking one, from a place given up
    // before: seeking it for good is no plan.
    autoplay::Decision seek;
    seek.goal = "seek";
    autoplay::Decision escape;
    escape.goal = "escape";
    autoplay::Decision hunt;
    hunt.goal = "hunt";
    const uint64_t wait = autoplay::GivenUp::kForgiveFrames;

    autoplay::GivenUp given;
    uint64_t frame = 1000;
    given.add({3, 9}, frame);
    given.add({5, 11}, frame);
    // Seeks and escapes in turn, nothing else: forgiven once the wait is over, not before.
    EXPECT_FALSE(given.forgive(hunt, frame));
    bool forgiven = false;
    for (uint64_t f = frame + 50; f <= frame + wait + 100 && !forgiven; f += 50) {
        forgiven = given.forgive(f % 100 == 0 ? seek : escape, f);
        if (!forgiven) {
            EXPECT_EQ(2u, given.cells().size()) << "frame " << f;
        } else {
            EXPECT_GT(f - frame, wait);
        }
    }
    ASSERT_TRUE(forgiven);
    EXPECT_TRUE(given.cells().empty());

    // A plan that goes for something (a hunt) starts the wait again.
    given.add({3, 9}, frame + 5000);
    EXPECT_FALSE(given.forgive(seek, frame + 5000));
    EXPECT_FALSE(given.forgive(hunt, frame + 5000 + wait));
    EXPECT_FALSE(given.forgive(seek, frame + 5000 + wait + 10));
    EXPECT_EQ(1u, given.cells().size());
    EXPECT_TRUE(given.forgive(seek, frame + 5000 + 2 * wait + 20));

    // A place given up long after the last was forgiven waits its whole turn.
    given.add({1, 1}, frame + 20000);
    EXPECT_FALSE(given.forgive(seek, frame + 20000 + 10));
    EXPECT_EQ(1u, given.cells().size());
}

#pragma once
// The automated player: each frame it reads the running level from the
// game's own state (map builder lists, player, bombs, flames, monsters,
// items, the door), plans one step on the grid and steers through the same
// keys a person uses, which the desktop turns into the pad's and the bomb
// button's touches. The game never depends on it.
//
// `runLevels` plays a list of levels in one run, one after the other, and
// keeps what happened in each.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/events/KeyCode.h"
#include "tools/autoplay/GridPlanner.h"

#include "engine/core/Geometry.h"

namespace fl {
class Director;
class Node;
}  // namespace fl
class Bomb;
class DiDong;
class ResultLayer;

namespace autoplay {

struct LevelOutcome {
    std::string level;  // "cl:1"
    std::string role;
    bool won = false;
    uint64_t frames = 0;
    int score = 0;
    int stars = 0;
    int hp = 0;
    /// Why a level was lost: what hurt the player last ("flame", "monster", "spikes", "hand",
    /// "plant", "fire wall", "snowball", "worm", "bullet", "boss fire", "boss claw", "boss bomb",
    /// "unknown") or "time" (out of frames); empty when won.
    std::string cause;
};

class AutoPlayer {
public:
    /// Frames a level may take before it counts as lost ("time"): ten minutes. The game has
    /// no clock; this only ends a run that is stuck. A boss that keeps summoning can take a
    /// slow role with short flames longer than that to clear: past the limit a run goes on
    /// while it still catches a monster every `kStallFrames`, up to `kLevelFrameCeiling`.
    static constexpr uint64_t kLevelFrameLimit = 60 * 60 * 10;
    static constexpr uint64_t kStallFrames = 60 * 60 * 3;
    static constexpr uint64_t kLevelFrameCeiling = 60 * 60 * 30;
    /// Runs before every game object's update, ahead of the desktop steering.
    static constexpr int kUpdatePriority = -2000;

    explicit AutoPlayer(fl::Director* director);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    /// Plays `levels` ("scene:n") in turn with `role`, starting each through the
    /// game scene as the level choice does; ends the director after the last.
    void runLevels(std::vector<std::string> levels, std::string role);
    /// Every level of the game, story scenes then battle scenes ("cl:1" ... "bc_battle:8").
    static std::vector<std::string> allLevels();
    /// Opens the first level of the run (the application's first screen).
    void startFirstLevel();

    /// The grid as the game holds it now; `ok` false when no level runs.
    Snapshot snapshot(bool* ok);
    /// One frame: plan and steer, and in a run of levels move on when one ends.
    void update();

    const std::vector<LevelOutcome>& getOutcomes() const { return _outcomes; }
    const Decision& getLastDecision() const { return _last; }

    /// A table for people and a JSON array for tools.
    static std::string table(const std::vector<LevelOutcome>& outcomes);
    static std::string json(const std::vector<LevelOutcome>& outcomes);

private:
    void _steer(const Snapshot& s);
    void _hold(fl::KeyCode key);
    void _releaseAll();
    void _startLevel(size_t index);
    void _finishLevel(bool won, const std::string& cause);
    std::string _lossCause() const;
    /// The running scene's result panel, or null.
    const ResultLayer* _resultPanel() const;
    /// What touches the player now, named for a loss table ("flame", "spikes", "boss fire"...).
    std::string _hitCause() const;
    /// A monster a den is to let out: where, the frame it comes out, and whether from a home.
    struct Release {
        CellRef at;
        uint64_t due = 0;
        bool home = false;
    };
    /// Follows the player by the den at `at` as the den does, and adds to `due` (when given)
    /// the monsters it was stirred to let out that are still to come.
    void _watchDen(const DiDong& den, CellRef at, bool home, fl::Vec2 player, uint64_t now,
                   std::vector<Release>* due);

    fl::Director* _director;
    GridPlanner _planner;
    Decision _last;
    fl::KeyCode _held = fl::KeyCode::Unknown;
    bool _bombKeyDown = false;
    // A step is kept until the player reaches the next cell's alignment, so the
    // plan does not flip while the player crosses the line between two cells.
    bool _hasCell = false;
    CellRef _from;  // the cell the current step started from
    Step _step = Step::None;
    size_t _bombsSeenCount = 0;
    float _lastX = 0;
    float _lastY = 0;
    int _stuckFrames = 0;
    float _lastHp = -1;       // unknown until the level's first frame
    std::string _lastHit;     // what hurt the player last in this level
    float _lastBossHp = 100;  // for the debug log
    ChaseClock _chaseClock;
    int _seekWaited = 0;      // frames of the current wait on a "seek" plan
    uint64_t _doorSince = 0;  // frame the plans began going for the open door; 0: they do not
    GivenUp _givenUp;
    VainArrivals _vainArrivals;
    // Frame each bomb was first seen, for its fuse (the lookup only: order comes from the bomb list).
    std::map<const Bomb*, uint64_t> _bombSeen;
    // Where each travelling hurt box was last frame, for its speed (a lookup only).
    std::map<const fl::Node*, fl::Vec2> _lastSeenAt;
    // Frame each cycling trap was first seen quiet after hurting; 0 while it hurts.
    std::map<const fl::Node*, uint64_t> _trapQuietSince;
    // Frame each cycling trap was seen to start hurting (after a rest it was seen in).
    std::map<const fl::Node*, uint64_t> _trapRisenAt;
    // Frame a placed roller was first seen resting, or a launcher last threw; 0: not seen.
    std::map<const fl::Node*, uint64_t> _restSince;
    // Frame each worm was first seen back at its start, not crawling yet (a lookup only).
    std::map<const fl::Node*, uint64_t> _emergingSince;
    // Frame each boss was first seen stopped for its attack picture (a lookup only).
    std::map<const fl::Node*, uint64_t> _haltedSince;
    // Each launcher's last projectile, to see a new throw (compared, never followed).
    std::map<const fl::Node*, const void*> _lastThrown;
    // Each den by its cell: whether the player stands beside it, and the monsters it was
    // stirred to let out, with the frame each comes out.
    struct DenWatch {
        bool beside = false;
        CellRef left;
        std::vector<Release> releases;
    };
    std::map<std::pair<int, int>, DenWatch> _dens;

    std::vector<std::string> _levels;
    std::string _role;
    size_t _current = 0;
    bool _running = false;
    uint64_t _levelStart = 0;
    uint64_t _lastCatchAt = 0;  // the frame the score last rose (a monster died)
    int _lastScore = 0;
    int _endWait = -1;
    int _winWait = 0;
    std::vector<LevelOutcome> _outcomes;
};

}  // namespace autoplay

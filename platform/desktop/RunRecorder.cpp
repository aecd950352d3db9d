/*
 * Turns a live run into a Replay and holds a played-back run against one. RunRecorder sits on the
 * event dispatcher as input tap and turns the events it hears into text lines stamped with the
 * director's frame count, while an update at the last priority adds state hashes and watches for a
 * loss panel. ReplayChecker uses the same last priority, so both sides hash at the same point of a
 * frame. Both register themselves with the director's scheduler by address, so they must stay in
 * place while registered and unregister only from the director they were given.
 */
#include "platform/desktop/RunRecorder.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/InputScript.h"
#include "engine/scheduling/Scheduler.h"
#include "engine/storage/SettingsStore.h"
#include "game/GameManager.h"
#include "platform/desktop/GameStats.h"
#include "scenes/ResultLayer.h"

namespace fl {
namespace {

// After every other update of the frame, so that every event of the frame is in, however late.
constexpr int kEndOfFramePriority = INT_MAX;

// Nine significant digits read back as the same float.
std::string number(float v) {
    // The longest finite result, such as -1.17549435e-38, takes 15 characters and its terminator,
    // so 32 bytes are enough.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

// Depth first, each child before its own children; the node passed in is not tested itself. A null
// node gives null, so the caller need not check for a running scene.
ResultLayer* findResult(Node* node) {
    if (!node) return nullptr;
    for (Node* child : node->getChildren()) {
        if (auto* found = dynamic_cast<ResultLayer*>(child)) return found;
        if (ResultLayer* deeper = findResult(child)) return deeper;
    }
    return nullptr;
}

}  // namespace

// Fills only the starting conditions; events, checks and frames keep their empty defaults. A value
// that cannot be written on one line is logged and dropped, and the rest are still kept.
Replay replayStart(uint32_t seed, const std::string& level, const std::string& role,
                   const SettingsStore& store) {
    Replay r;
    r.seed = seed;
    r.level = level.empty() ? "none" : level;
    r.role = role.empty() ? "none" : role;
    for (const SettingsStore::Entry& e : store.entries()) {
        ReplayValue v;
        v.key = e.key;
        switch (e.type) {
            case SettingsStore::Entry::Type::Bool:
                v.type = ReplayValue::Type::Bool;
                v.text = e.number ? "1" : "0";
                break;
            case SettingsStore::Entry::Type::Int:
                v.type = ReplayValue::Type::Int;
                v.text = std::to_string(e.number);
                break;
            case SettingsStore::Entry::Type::String:
                // A line holds one value: a text with a line break cannot be kept whole.
                if (e.text.find_first_of("\r\n") != std::string::npos) {
                    logWarn("replay: stored value %s holds a line break and is left out", e.key.c_str());
                    // Inside the switch this continues the for loop, so the entry skips the
                    // push_back below.
                    continue;
                }
                v.type = ReplayValue::Type::String;
                v.text = e.text;
                break;
        }
        // A space ends the key on its line: "string a b c" could not tell key "a b" with text "c"
        // from key "a" with text "b c".
        if (v.key.empty() || v.key.find_first_of(" \r\n") != std::string::npos) {
            logWarn("replay: stored key \"%s\" cannot be written on a line and is left out", v.key.c_str());
            continue;
        }
        r.values.push_back(v);
    }
    return r;
}

// Goes on after a refused value, so one failure does not hold back the rest. Keys the store has
// and the replay lacks are left as they are.
bool restoreStoredValues(const Replay& replay, SettingsStore* store) {
    bool ok = true;
    for (const ReplayValue& v : replay.values) {
        bool stored = false;
        switch (v.type) {
            case ReplayValue::Type::Bool:
                stored = store->setBool(v.key, v.text == "1");
                break;
            case ReplayValue::Type::Int:
                // strtol gives 0 for text without digits and no error is looked at here, so the
                // text must already be a decimal integer within int range.
                stored = store->setInt(v.key, static_cast<int>(std::strtol(v.text.c_str(), nullptr, 10)));
                break;
            case ReplayValue::Type::String:
                stored = store->setString(v.key, v.text);
                break;
        }
        if (!stored) {
            logError("replay: stored value %s cannot be restored", v.key.c_str());
            ok = false;
        }
    }
    return ok;
}

// Whatever events, checks or frame count `start` carries are dropped, so a replay loaded from a
// file can serve as the start too.
RunRecorder::RunRecorder(Director* director, Replay start) : _director(director), _replay(std::move(start)) {
    _replay.events.clear();
    _replay.checks.clear();
    _replay.frames = 0;
    director->getEventDispatcher()->setInputTap(this);
    director->getScheduler()->scheduleUpdate(this, kEndOfFramePriority, false,
                                             [this](float) { endOfFrame(); });
}

RunRecorder::~RunRecorder() {
    // The director may have gone first (and a new one may stand in its place).
    if (Director::peekInstance() != _director) return;
    // Another tap may have been installed since; it is left in place.
    if (_director->getEventDispatcher()->getInputTap() == this)
        _director->getEventDispatcher()->setInputTap(nullptr);
    _director->getScheduler()->unscheduleUpdate(this);
}

// Stamps the event with the frame now in progress. With 41 frames complete, a key pressed from
// inside an update gives "in-frame 41 key-down space", and one fed before the updates gives "41
// key-down space".
void RunRecorder::add(const std::string& event) {
    const bool inFrame = _director->getScheduler()->isUpdating();
    _replay.events.push_back((inFrame ? Replay::kInFrame : "") + std::to_string(_director->getTotalFrames()) +
                             " " + event);
}

void RunRecorder::tapTouch(TouchPhase phase, int touchId, const Vec2& location) {
    const char* what = phase == TouchPhase::Began   ? "touch-down"
                       : phase == TouchPhase::Moved ? "touch-move"
                       : phase == TouchPhase::Ended ? "touch-up"
                                                    : nullptr;
    if (!what) {
        // A touch given up by the window (focus lost) has no line of its own.
        logDebug("replay: touch %d cancelled from outside is not recorded", touchId);
        return;
    }
    add(std::string(what) + " " + std::to_string(touchId) + " " + number(location.x) + " " +
        number(location.y));
}

void RunRecorder::tapKey(KeyCode, KeyCode physical, bool pressed) {
    // By its place on the keyboard, as scripted input names keys.
    const char* name = keyCodeName(physical);
    // A key without a name has no line in the script format, so it is dropped.
    if (!name || physical == KeyCode::Unknown) return;
    add(std::string(pressed ? "key-down " : "key-up ") + name);
}

// Only writes the two lines, down before up and both in the same frame; nothing is dispatched to
// the game from here.
void RunRecorder::notePress(KeyCode key) {
    tapKey(key, key, true);
    tapKey(key, key, false);
}

void RunRecorder::tapStick(float x, float y) {
    add("stick " + number(x) + " " + number(y));
}

void RunRecorder::endOfFrame() {
    const uint64_t frame = _director->getTotalFrames();
    // Frames count from 0 and the total has not yet advanced during the updates, so with a step of
    // 60 the checks fall on frames 59, 119 and so on.
    if ((frame + 1) % kCheckEvery == 0) {
        _replay.checks.push_back({frame, gameStateHash()});
        logDebug("replay: state after frame %llu:\n%s", static_cast<unsigned long long>(frame),
                 gameStateText().c_str());
    }
    GameManager* game = GameManager::getInstance();
    const bool lost = game->getMapLayer() && game->getGameResult() == GameManager::GameResult::Lost;
    // Leaving the lost state arms the handler again, so a later loss under the same recorder is
    // reported too.
    if (!lost) {
        _lossShown = false;
        return;
    }
    if (_lossShown) return;
    ResultLayer* result = findResult(_director->getRunningScene());
    // Returns without setting _lossShown, so a loss whose panel is not up yet is looked at again
    // next frame.
    if (!result || result->getShown() != ResultLayer::Shown::Loss) return;
    _lossShown = true;
    // The total does not yet count this frame; the flag lets a take() called from the handler
    // include it.
    _frameDone = true;
    if (_onLoss) _onLoss();
    _frameDone = false;
}

// Works on a copy, so recording can go on afterwards. The closing hash is of the state at the
// moment of the call, so the game's objects must still exist.
Replay RunRecorder::take() const {
    Replay r = _replay;
    // The frames that ran (this one too once its updates are done); an event fed after
    // the last of them never reached the game.
    r.frames = _director->getTotalFrames() + (_frameDone ? 1 : 0);
    while (!r.events.empty() && Replay::eventFrame(r.events.back()) >= r.frames) r.events.pop_back();
    // A loss at frame 100 gives 101 frames and adds a check for frame 100 after the one at 59. A
    // loss at frame 119 adds none, since endOfFrame has just pushed that check.
    if (r.frames > 0 && (r.checks.empty() || r.checks.back().frame != r.frames - 1))
        r.checks.push_back({r.frames - 1, gameStateHash()});
    return r;
}

ReplayChecker::ReplayChecker(Director* director, const Replay& replay)
    : _director(director), _checks(replay.checks) {
    director->getScheduler()->scheduleUpdate(this, kEndOfFramePriority, false,
                                             [this](float) { endOfFrame(); });
    // The address of _inFrame serves as a second scheduler key, because `this` already stands for
    // the end-of-frame update; the destructor has to remove both.
    _inFrame = InputScript::parse(replay.inFrameEventsText(), "replay");
    director->getScheduler()->scheduleUpdate(&_inFrame, kInFramePriority, false, [this](float) {
        _inFrame.dispatchUpTo(_director->getTotalFrames(), *_director->getEventDispatcher());
    });
}

ReplayChecker::~ReplayChecker() {
    if (Director::peekInstance() != _director) return;
    _director->getScheduler()->unscheduleUpdate(this);
    _director->getScheduler()->unscheduleUpdate(&_inFrame);
}

// Only the first departure is logged and ends the run; later calls do nothing, so the frame
// reported stays the earliest one found.
void ReplayChecker::depart(uint64_t frame, const std::string& why) {
    if (_departed) return;
    _departed = true;
    logError("replay departs from the recorded run at frame %llu: %s", static_cast<unsigned long long>(frame),
             why.c_str());
    _director->end();
}

void ReplayChecker::endOfFrame() {
    if (_departed) return;
    const uint64_t frame = _director->getTotalFrames();
    // A check the run passed without an update (paused here, not when recorded).
    if (_next < _checks.size() && _checks[_next].frame < frame) {
        depart(_checks[_next].frame, "the game did not run that frame");
        return;
    }
    // Most frames carry no check: with the next one at 119, frame 80 returns here and _next stays
    // put.
    if (_next >= _checks.size() || _checks[_next].frame != frame) return;
    const std::string now = gameStateHash();
    if (now != _checks[_next].hash) {
        // This text can be set beside the one the recorder logs at debug level for the same frame,
        // to find what differs.
        logInfo("replay: the state after frame %llu:\n%s", static_cast<unsigned long long>(frame),
                gameStateText().c_str());
        depart(frame, "the state hash is " + now + ", recorded " + _checks[_next].hash);
        return;
    }
    ++_next;
    ++_passed;
}

// Call it after the last frame while the game state still exists. The total now includes that last
// frame, hence the + 1: a run of 600 frames has its closing check at 599. If endOfFrame already
// matched it, _next has moved past it and it is not counted twice.
bool ReplayChecker::finish() {
    if (_departed) return false;
    const uint64_t ran = _director->getTotalFrames();
    // The last check may be of a frame with no update (the run ended paused): the state now.
    if (_next < _checks.size() && _checks[_next].frame + 1 == ran) {
        const std::string now = gameStateHash();
        if (now != _checks[_next].hash) {
            depart(_checks[_next].frame,
                   "the final state hash is " + now + ", recorded " + _checks[_next].hash);
            return false;
        }
        ++_next;
        ++_passed;
    }
    // Checks still left belong to frames the run never reached, so a run that stops early fails
    // even if each earlier check matched.
    if (_next < _checks.size()) {
        depart(_checks[_next].frame, "the replay ended before that frame");
        return false;
    }
    return true;
}

}  // namespace fl

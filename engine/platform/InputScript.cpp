/*
 * Turns a text of timed input lines into events and plays them into an EventDispatcher. load()
 * reads a file and hands its text to parse(), which splits each line into words, has parseLine()
 * check them, and sorts the good events by frame. dispatchUpTo() then walks that list with a
 * cursor kept in the script, so an event is fed once, and replaying needs a freshly parsed script
 * or a copy taken before the first dispatch.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/events/EventDispatcher.h"

namespace fl {
namespace {

// A script is small; anything far larger is not one.
constexpr std::streamoff kMaxScriptBytes = 64ll << 20;

bool readWhole(const std::string& token, long long lo, long long hi, long long* out) {
    // strtoll would read an empty token as 0 with the end pointer on the terminator, which the
    // check below would accept.
    if (token.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so an old error would spoil a good
    // number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(token.c_str(), &end, 10);
    // The end pointer must have reached the terminator: "12" passes, "12x" stops at the x and is
    // refused. *out is written only on success.
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    *out = v;
    return true;
}

bool readCoordinate(const std::string& token, float* out) {
    if (token.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(token.c_str(), &end);
    // strtod also accepts "nan" and "inf", so finiteness is tested apart. The 1e7 limit keeps the
    // value well inside float's range.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || std::fabs(v) > 1e7) return false;
    *out = static_cast<float>(v);
    return true;
}

// Empty when the line is good.
std::string parseLine(const std::vector<std::string>& t, ScriptedEvent* e) {
    // The caller passes at least one token. The event is filled in while the words are checked, so
    // after an error it may be half set and must be dropped, as parse() does.
    long long frame = 0;
    if (!readWhole(t[0], 0, 1ll << 40, &frame))
        return "the frame \"" + t[0] + "\" is not a whole number >= 0";
    e->frame = static_cast<uint64_t>(frame);
    if (t.size() < 2) return "an event name must follow the frame";
    const std::string& what = t[1];
    if (what == "touch-down" || what == "touch-move" || what == "touch-up") {
        if (t.size() != 5) return what + " wants ID X Y";
        long long id = 0;
        if (!readWhole(t[2], 0, 1 << 20, &id))
            return "the touch id \"" + t[2] + "\" is not a whole number >= 0";
        if (!readCoordinate(t[3], &e->location.x) || !readCoordinate(t[4], &e->location.y)) {
            return "the point \"" + t[3] + " " + t[4] + "\" is not two numbers";
        }
        e->touchId = static_cast<int>(id);
        e->kind = what == "touch-down"   ? ScriptedEvent::Kind::TouchDown
                  : what == "touch-move" ? ScriptedEvent::Kind::TouchMove
                                         : ScriptedEvent::Kind::TouchUp;
        return {};
    }
    if (what == "key-down" || what == "key-up") {
        if (t.size() != 3) return what + " wants one key name";
        e->key = keyCodeFromName(t[2].c_str());
        if (e->key == KeyCode::Unknown) return "no key is called \"" + t[2] + "\"";
        e->kind = what == "key-down" ? ScriptedEvent::Kind::KeyDown : ScriptedEvent::Kind::KeyUp;
        return {};
    }
    if (what == "stick") {
        if (t.size() != 4) return "stick wants X Y";
        // The range tests come last because the axes hold this line's values only once both reads
        // have succeeded.
        if (!readCoordinate(t[2], &e->location.x) || !readCoordinate(t[3], &e->location.y) ||
            std::fabs(e->location.x) > 1 || std::fabs(e->location.y) > 1) {
            return "the stick \"" + t[2] + " " + t[3] + "\" is not two numbers in [-1, 1]";
        }
        e->kind = ScriptedEvent::Kind::Stick;
        return {};
    }
    return "unknown event \"" + what + "\"";
}

}  // namespace

InputScript InputScript::parse(const std::string& text, const std::string& sourceName) {
    InputScript script;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> tokens;
        for (std::string w; words >> w;) tokens.push_back(w);
        // A # starts a comment only as the first character of the first word. After an event it is
        // one more word: "10 key-up NAME # note" has five tokens instead of three and is refused.
        if (tokens.empty() || tokens[0][0] == '#') continue;
        ScriptedEvent e;
        e.line = number;
        std::string problem = parseLine(tokens, &e);
        if (!problem.empty()) {
            logWarn("%s:%d: %s: line skipped", sourceName.c_str(), number, problem.c_str());
            script._problems.push_back({number, problem});
            continue;
        }
        script._events.push_back(e);
    }
    // Lines may be written in any frame order, but dispatchUpTo() stops at the first later frame,
    // so the list must be sorted. The sort is stable so that a touch-down written above a touch-up
    // of the same frame still comes first.
    std::stable_sort(script._events.begin(), script._events.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    return script;
}

bool InputScript::load(const std::string& path, InputScript* out) {
    *out = InputScript();
    // Opening at the end makes tellg() give the size; binary mode keeps that equal to the bytes
    // read.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        logError("input script %s cannot be read: running without scripted input", path.c_str());
        return false;
    }
    std::streamoff size = file.tellg();
    if (size < 0 || size > kMaxScriptBytes) {
        logError("input script %s is too large (%lld bytes): running without scripted input", path.c_str(),
                 static_cast<long long>(size));
        return false;
    }
    std::string text(static_cast<size_t>(size), '\0');
    file.seekg(0);
    // A short read sets the stream's fail state and is refused. An empty file reads zero bytes and
    // gives an empty script with success.
    if (!file.read(&text[0], size)) {
        logError("input script %s could not be read whole: running without scripted input", path.c_str());
        return false;
    }
    *out = parse(text, path);
    return true;
}

size_t InputScript::dispatchUpTo(uint64_t frame, EventDispatcher& dispatcher) {
    size_t fed = 0;
    // Events of skipped frames are caught up here. With events at frames 3, 5 and 5, a call for 4
    // feeds one, the next for 5 feeds two, and a repeat for 5 feeds none.
    for (; _next < _events.size() && _events[_next].frame <= frame; ++_next, ++fed) {
        const ScriptedEvent& e = _events[_next];
        switch (e.kind) {
            case ScriptedEvent::Kind::TouchDown:
                dispatcher.dispatchTouch(TouchPhase::Began, e.touchId, e.location);
                break;
            case ScriptedEvent::Kind::TouchMove:
                dispatcher.dispatchTouch(TouchPhase::Moved, e.touchId, e.location);
                break;
            case ScriptedEvent::Kind::TouchUp:
                dispatcher.dispatchTouch(TouchPhase::Ended, e.touchId, e.location);
                break;
            case ScriptedEvent::Kind::KeyDown:
                dispatcher.dispatchKey(e.key, true);
                break;
            case ScriptedEvent::Kind::KeyUp:
                dispatcher.dispatchKey(e.key, false);
                break;
            case ScriptedEvent::Kind::Stick:
                dispatcher.dispatchStick(e.location.x, e.location.y);
                break;
        }
    }
    return fed;
}

}  // namespace fl

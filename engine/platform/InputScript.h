#pragma once
// Scripted input for headless and repeatable runs: one event a line,
//   FRAME touch-down|touch-move|touch-up ID X Y    (X Y in view points, y up)
//   FRAME key-down|key-up NAME                     (NAME as keyCodeFromName reads it:
//                                                   keys by their place, and "pad-up", "pad-a"...)
//   FRAME stick X Y                                (a controller's left stick, axes -1..1, y up)
// Blank lines and lines starting with # are ignored; a malformed line is
// logged with its line number and skipped, never fatal.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/events/KeyCode.h"

namespace fl {

class EventDispatcher;

struct ScriptedEvent {
    enum class Kind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Stick };
    uint64_t frame = 0;
    Kind kind = Kind::TouchDown;
    int touchId = 0;
    Vec2 location;  // the stick's axes for Stick
    KeyCode key = KeyCode::Unknown;
    int line = 0;  // 1-based, in the text it came from
};

class InputScript {
public:
    struct Problem {
        int line;
        std::string message;
    };

    /// Reads `text`; `sourceName` labels the log lines.
    static InputScript parse(const std::string& text, const std::string& sourceName);
    /// Reads a file given by path. False (logged) when it cannot be read: the script is then empty.
    static bool load(const std::string& path, InputScript* out);

    /// In frame order; events of one frame keep the order of their lines.
    const std::vector<ScriptedEvent>& getEvents() const { return _events; }
    const std::vector<Problem>& getProblems() const { return _problems; }

    /// Feeds every event of frames up to and including `frame` not fed yet.
    /// Returns how many were fed.
    size_t dispatchUpTo(uint64_t frame, EventDispatcher& dispatcher);

private:
    std::vector<ScriptedEvent> _events;
    std::vector<Problem> _problems;
    size_t _next = 0;
};

}  // namespace fl

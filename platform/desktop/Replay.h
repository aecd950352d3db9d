#pragma once
// A recorded run: what it takes to play a level again frame for frame. The
// seed, the level and role, the stored values the run started from, and every
// input event with its frame. The events use the scripted-input line format,
// so a replay's body is also a valid --input script.
//
//   fuselark-replay 1
//   seed 42
//   level cl:1
//   role vampire
//   int key_coin_num 300
//   bool key_sound_enabled 1
//   string some_key some text
//   events
//   12 key-down right
//   40 key-up right
//   in-frame 41 key-down space
//   check 59 9f3c0a51d2e47b18
//   end 600
//
// An "in-frame" event entered during its frame's updates (the automated player
// steers from there), not before the frame as a window's or a script's does; it
// is fed again at that point of its frame.
// "level none" starts at the title screen. A check line holds the hash of the
// game's state after the updates of its frame (taken every 60 frames and after
// the last), so a replay that departs from the recorded run is caught at the
// first check it fails rather than shown as a different run.
//
// Reading is strict: a replay that is not exactly in this form is refused
// with the first fault and its line, since playing a damaged one would show
// a run that never happened.

#include <cstdint>
#include <string>
#include <vector>

namespace fl {

struct ReplayValue {
    enum class Type { Bool, Int, String };
    Type type = Type::Int;
    std::string key;
    std::string text;  // the value as written: "0"/"1", a decimal integer, or any text
};

struct ReplayCheck {
    uint64_t frame = 0;
    std::string hash;  // 16 lower-case hex digits
};

struct Replay {
    static constexpr int kFormatVersion = 1;

    uint32_t seed = 0;
    std::string level;  // "cl:1", or "none" for the title screen
    std::string role;
    std::vector<ReplayValue> values;
    /// The prefix of an event that entered during its frame's updates.
    static constexpr const char* kInFrame = "in-frame ";
    /// Event lines in the scripted-input format, some with the in-frame prefix, in frame order.
    std::vector<std::string> events;
    /// In frame order; a check comes after the events of its frame.
    std::vector<ReplayCheck> checks;
    /// Frames the recorded run lasted: its events and checks lie in frames 0 .. frames - 1.
    uint64_t frames = 0;

    std::string toText() const;
    /// The frame an event line is fed at (its first word).
    static uint64_t eventFrame(const std::string& line);
    /// The events fed before their frames, as a scripted-input text.
    std::string eventsText() const;
    /// The in-frame events without their prefix, as a scripted-input text.
    std::string inFrameEventsText() const;

    /// False with `error` naming the fault ("line 3: ...") when `text` is not a replay.
    [[nodiscard]] static bool parse(const std::string& text, Replay* out, std::string* error);
    /// Reads and parses a file; a missing, unreadable or oversized file is an error too.
    [[nodiscard]] static bool load(const std::string& path, Replay* out, std::string* error);
    /// Writes the replay atomically (temporary file, then rename).
    [[nodiscard]] bool save(const std::string& path, std::string* error) const;
};

}  // namespace fl

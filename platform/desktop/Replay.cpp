/*
 * Writes a recorded run as line-based text and reads it back with strict checks. The text runs
 * from a version line through seed, level, role and stored values to the events and state checks,
 * which are merged by frame, and closes with an end line that shows the file is complete. Reading
 * builds a separate Replay and hands it over only once that end line is reached. Writer and reader
 * share one ordering rule: frame numbers do not go down, and a frame's check follows its events.
 */
#include "platform/desktop/Replay.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/platform/InputScript.h"

namespace fl {
namespace {

// A replay of hours of play is a few megabytes; anything far larger is not one.
constexpr std::streamoff kMaxReplayBytes = 64ll << 20;

bool readUnsigned(const std::string& s, uint64_t max, uint64_t* out) {
    // strtoull accepts a minus sign and wraps the value, turning "-1" into the largest number, so
    // signs are refused up front.
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v > max) return false;
    *out = v;
    return true;
}

// Only tests that the text is a whole number in the 32-bit signed range. The value itself is
// dropped because ReplayValue keeps its text.
bool readInt(const std::string& s) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && *end == '\0' && v >= -2147483648ll && v <= 2147483647ll;
}

// "word rest of the line".
void splitFirst(const std::string& line, std::string* word, std::string* rest) {
    const size_t space = line.find(' ');
    *word = line.substr(0, space);
    *rest = space == std::string::npos ? std::string() : line.substr(space + 1);
}

}  // namespace

// Events and checks must each be in frame order already, since they are merged in a single pass
// without sorting.
std::string Replay::toText() const {
    std::ostringstream out;
    out << "fuselark-replay " << kFormatVersion << "\n";
    out << "seed " << seed << "\n";
    out << "level " << level << "\n";
    out << "role " << role << "\n";
    for (const ReplayValue& v : values) {
        const char* type = v.type == ReplayValue::Type::Bool  ? "bool"
                           : v.type == ReplayValue::Type::Int ? "int"
                                                              : "string";
        out << type << " " << v.key << " " << v.text << "\n";
    }
    out << "events\n";
    // Merged by frame: a frame's events, then its check.
    size_t c = 0;
    for (const std::string& e : events) {
        // Checks of earlier frames go out before this event. With events at 5, 60 and 61 and a
        // check at 60, the order is 5, 60, check 60, 61. The strict comparison keeps the check
        // behind its own frame's events; with <= the file would be refused by parse.
        const uint64_t frame = eventFrame(e);
        for (; c < checks.size() && checks[c].frame < frame; ++c)
            out << "check " << checks[c].frame << " " << checks[c].hash << "\n";
        out << e << "\n";
    }
    // Writes the checks that are left after the last event, or all of them when there are no
    // events.
    for (; c < checks.size(); ++c) out << "check " << checks[c].frame << " " << checks[c].hash << "\n";
    out << "end " << frames << "\n";
    return out.str();
}

namespace {

// The nine characters compared here are the same nine that eventFrame and inFrameEventsText cut
// off, so a change to the prefix touches all three. A shorter line simply does not match.
bool isInFrame(const std::string& line) {
    return line.compare(0, 9, Replay::kInFrame) == 0;
}

}  // namespace

// Conversion stops at the first character that is not a digit, so a line starting "120 key-down"
// gives 120. Nothing is reported for a line without a number, which yields 0; lines that came
// through parse have been checked before.
uint64_t Replay::eventFrame(const std::string& line) {
    return std::strtoull(line.c_str() + (isInFrame(line) ? 9 : 0), nullptr, 10);
}

// Together with inFrameEventsText this splits the events into two scripts: each event lands in
// exactly one of them, and the recorded order is kept within both.
std::string Replay::eventsText() const {
    std::string text;
    for (const std::string& e : events) {
        if (!isInFrame(e)) text += e + "\n";
    }
    return text;
}

std::string Replay::inFrameEventsText() const {
    std::string text;
    for (const std::string& e : events) {
        // The prefix is removed so that the line reads as an ordinary input event.
        if (isInFrame(e)) text += e.substr(9) + "\n";
    }
    return text;
}

// One pass over the lines, with part moving forward from Values to Events to Done. On failure *out
// stays as it was and error names the line, counted from 1.
bool Replay::parse(const std::string& text, Replay* out, std::string* error) {
    Replay r;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        *error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    enum class Part { Header, Values, Events, Done } part = Part::Header;
    bool haveSeed = false, haveLevel = false, haveRole = false;
    uint64_t lastFrame = 0;
    bool haveLine = false;  // an event or check seen
    while (std::getline(in, line)) {
        ++number;
        // getline removes the line feed but leaves the carriage return of a file with Windows line
        // ends.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Even a blank line after the end line is refused; the line feed that closes the end line
        // itself does not count as another line.
        if (part == Part::Done) return fail("text after the end line");
        if (number == 1) {
            std::string word, rest;
            splitFirst(line, &word, &rest);
            if (word != "fuselark-replay")
                return fail("not a replay (it must start with \"fuselark-replay\")");
            uint64_t version = 0;
            if (!readUnsigned(rest, 1000000, &version)) return fail("the format version is not a number");
            // The version must match exactly, so older and newer formats are both turned away.
            if (version != static_cast<uint64_t>(kFormatVersion)) {
                return fail("format version " + rest + " is not the one this game plays (" +
                            std::to_string(kFormatVersion) + ")");
            }
            part = Part::Values;
            continue;
        }
        std::string word, rest;
        splitFirst(line, &word, &rest);
        if (part == Part::Values) {
            if ((word == "seed" && haveSeed) || (word == "level" && haveLevel) ||
                (word == "role" && haveRole))
                return fail("the " + word + " is given twice");
            if (word == "seed") {
                uint64_t s = 0;
                // The limit makes the cast to 32 bits below lossless.
                if (!readUnsigned(rest, UINT32_MAX, &s)) return fail("the seed is not a number");
                r.seed = static_cast<uint32_t>(s);
                haveSeed = true;
            } else if (word == "level") {
                // Only the colon is looked for here; the scene name and level number are not
                // checked.
                if (rest != "none" && rest.find(':') == std::string::npos)
                    return fail("the level must read SCENE:N or none");
                r.level = rest;
                haveLevel = true;
            } else if (word == "role") {
                if (rest.empty()) return fail("the role is empty");
                r.role = rest;
                haveRole = true;
            } else if (word == "bool" || word == "int" || word == "string") {
                ReplayValue v;
                // The key ends at the first space and the rest is the value, so a string may
                // contain spaces or be empty: "string name a b" gives the key "name" and the text
                // "a b".
                splitFirst(rest, &v.key, &v.text);
                if (v.key.empty()) return fail("a stored value without a key");
                if (word == "bool") {
                    if (v.text != "0" && v.text != "1") return fail("a bool value must be 0 or 1");
                    v.type = ReplayValue::Type::Bool;
                } else if (word == "int") {
                    if (!readInt(v.text)) return fail("the int value of " + v.key + " is not a number");
                    v.type = ReplayValue::Type::Int;
                } else {
                    v.type = ReplayValue::Type::String;
                }
                r.values.push_back(v);
            } else if (word == "events") {
                // Seed, level, role and stored values may come in any order among themselves, but
                // the first three must all be present by now.
                if (!haveSeed || !haveLevel || !haveRole)
                    return fail("seed, level and role must come before the events");
                part = Part::Events;
            } else {
                return fail("unknown line \"" + line + "\"");
            }
            continue;
        }
        // Events, up to the end line.
        if (word == "end") {
            uint64_t frames = 0;
            if (!readUnsigned(rest, 1ull << 40, &frames)) return fail("the end frame is not a number");
            if (frames == 0) return fail("the run lasted no frames");
            // Frames count from 0, so a run of 300 frames ends with frame 299, and an event or
            // check at 300 is too late.
            if (haveLine && lastFrame >= frames)
                return fail("an event or check lies past the end of the run");
            r.frames = frames;
            part = Part::Done;
            continue;
        }
        if (word == "check") {
            std::string at, hash;
            splitFirst(rest, &at, &hash);
            uint64_t frame = 0;
            if (!readUnsigned(at, 1ull << 40, &frame)) return fail("the check's frame is not a number");
            // This is the form gameStateHash writes: 16 digits, lower case, padded with zeros.
            if (hash.size() != 16 || hash.find_first_not_of("0123456789abcdef") != std::string::npos)
                return fail("the check's hash is not 16 hex digits");
            if (haveLine && frame < lastFrame) return fail("the frames go backwards");
            // Looking at the last check is enough, because frames cannot go backwards and equal
            // ones would be neighbours.
            if (!r.checks.empty() && r.checks.back().frame == frame) return fail("two checks of one frame");
            lastFrame = frame;
            haveLine = true;
            r.checks.push_back({frame, hash});
            continue;
        }
        const bool inFrame = word == "in-frame";
        // InputScript gets the line without the in-frame word, while the stored event keeps it, so
        // toText can write the line back as it was read.
        InputScript one = InputScript::parse(inFrame ? rest : line, "replay");
        if (!one.getProblems().empty()) return fail(one.getProblems().front().message);
        // A line may parse without a problem and still hold no event, so the count is tested
        // separately. It also ensures that front() below has something to return.
        if (one.getEvents().size() != 1) return fail("not an input event: \"" + line + "\"");
        const uint64_t frame = one.getEvents().front().frame;
        if (haveLine && frame < lastFrame) return fail("the frames go backwards");
        // Several events may share a frame, but none may follow that frame's check, since the
        // check closes the frame.
        if (!r.checks.empty() && r.checks.back().frame == frame)
            return fail("an event after its frame's check");
        lastFrame = frame;
        haveLine = true;
        r.events.push_back(line);
    }
    // Empty text never enters the loop, so there is no line number to report and fail is not used.
    if (number == 0) {
        *error = "the replay is empty";
        return false;
    }
    // Without the end line the file was probably not written to its end, so the events read so far
    // are not handed out as a shorter run.
    if (part != Part::Done) return fail("the replay is cut off (no end line)");
    *out = std::move(r);
    return true;
}

// Reads the whole file into memory and leaves the checking of its content to parse. Binary mode
// keeps the measured size equal to the number of bytes read.
bool Replay::load(const std::string& path, Replay* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg returns -1 when the position cannot be found. The upper limit, 64 x 2^20 = 67108864
    // bytes, is tested before the buffer is allocated, so a huge file costs no memory.
    if (size < 0 || size > kMaxReplayBytes) {
        *error = path + " is not a readable replay file";
        return false;
    }
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), size);
    // A read that comes up short sets the stream's fail state, so a partly filled buffer does not
    // reach parse.
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    if (!parse(text, out, error)) {
        *error = path + ", " + *error;
        return false;
    }
    return true;
}

// Writes a temporary file beside the target and renames it, so a failed write leaves an earlier
// replay at path intact. Being in the same folder, both names normally share a file system, which
// rename needs.
bool Replay::save(const std::string& path, std::string* error) const {
    const std::string temp = path + ".tmp";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) {
            *error = "cannot write " + temp;
            return false;
        }
        f << toText();
        // Writes are buffered, so a full disk may show only at the flush. Testing the stream
        // afterwards catches that before the rename, and the inner block closes the file first.
        f.flush();
        if (!f) {
            *error = "cannot write " + temp;
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        *error = "cannot move " + temp + " to " + path;
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace fl

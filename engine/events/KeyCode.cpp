/*
 * Translates keys to names and back through one table indexed by the enum value, so the table must
 * list its names in the order of KeyCode.
 */
#include "engine/events/KeyCode.h"

#include <cctype>
#include <string>

namespace fl {
namespace {

const char* const kNames[] = {
    "unknown", "escape", "back", "enter", "space", "tab", "backspace", "up", "down", "left", "right",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t",
    "u", "v", "w", "x", "y", "z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "pad-up", "pad-down", "pad-left", "pad-right", "pad-a", "pad-b", "pad-x", "pad-y", "pad-start",
    "pad-back",
};
constexpr int kCount = static_cast<int>(sizeof(kNames) / sizeof(kNames[0]));
// Checks the length only; two names in swapped places would still compile.
static_assert(kCount == static_cast<int>(KeyCode::PadBack) + 1, "one name per key");

}  // namespace

KeyCode keyCodeFromName(const char* name) {
    if (!name) return KeyCode::Unknown;
    std::string lower(name);
    // std::tolower is undefined for negative values other than EOF, which a plain char can hold,
    // hence the cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (int i = 1; i < kCount; ++i) {
        if (lower == kNames[i]) return static_cast<KeyCode>(i);
    }
    return KeyCode::Unknown;
}

const char* keyCodeName(KeyCode key) {
    int i = static_cast<int>(key);
    // An out-of-range value yields "unknown" and never reads past the table.
    return (i >= 0 && i < kCount) ? kNames[i] : kNames[0];
}

}  // namespace fl

/*
 * Parses whole strings as numbers without regard to the locale. Both parsers trim spaces, drop one
 * leading plus, convert, and then insist that every character was used. The output is written only
 * on success, so a caller's default survives a failure.
 */
#include "engine/resources/TextNumbers.h"

#include <charconv>
#include <cmath>

namespace fl {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// from_chars takes no leading '+'; a '+' followed by another sign must still fail.
std::string_view dropPlus(std::string_view text) {
    // "+5" becomes "5", but "+-5" is left whole so that from_chars stops at the plus and fails.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

}  // namespace

std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

bool parseInteger(std::string_view text, int64_t* out) {
    text = dropPlus(trimSpaces(text));
    if (text.empty()) return false;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Conversion halts at the first foreign character, so "12px" yields 12 with end short of the
    // text; overflow shows up in ec.
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    *out = value;
    return true;
}

bool parseNumber(std::string_view text, double* out) {
    text = dropPlus(trimSpaces(text));
    if (text.empty()) return false;
    // "inf", "nan" and hex forms are not numbers in these formats.
    for (char c : text) {
        bool ok = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
        if (!ok) return false;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // "1e999" is refused as out of range, and "1.5e" because the trailing "e" is left over.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    *out = value;
    return true;
}

}  // namespace fl

#pragma once
// Strict, locale-independent number parsing for the text formats: the whole
// text must be the number, so "12abc", "" and overflowing values fail.

#include <cstdint>
#include <string_view>

namespace fl {

/// Surrounding ASCII whitespace removed.
std::string_view trimSpaces(std::string_view text);
/// Optional sign and decimal digits, within int64; surrounding spaces allowed.
[[nodiscard]] bool parseInteger(std::string_view text, int64_t* out);
/// Optional sign, digits, fraction and exponent; finite only; surrounding spaces allowed.
[[nodiscard]] bool parseNumber(std::string_view text, double* out);

}  // namespace fl

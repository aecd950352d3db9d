#pragma once
// UTF-8 text to code points, for labels that look glyphs up by code point.

#include <cstdint>
#include <string>
#include <vector>

namespace fl {

constexpr uint32_t kReplacementCharacter = 0xFFFD;

/// Each maximal ill-formed subsequence (stray continuation byte, truncated,
/// overlong, surrogate or above U+10FFFF) becomes one U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace fl

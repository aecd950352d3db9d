#pragma once
// The characters the bitmap fonts must hold: printable ASCII, and every
// non-ASCII character of the game's own string literals, tips and level
// names, so that a new text cannot miss its glyphs.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

using GlyphSet = std::set<uint32_t>;

/// Code points of UTF-8 text; a malformed byte becomes U+FFFD.
std::vector<uint32_t> decodeUtf8(const std::string& text);
std::string encodeUtf8(uint32_t codePoint);

/// The contents of the string literals of C++ source text (comments, character
/// literals and raw strings handled; escapes \uXXXX and \UXXXXXXXX decoded),
/// in order of appearance.
std::vector<std::string> stringLiterals(const std::string& source);

/// Non-ASCII code points of the string literals of every .cpp and .h file
/// under `dir` (searched recursively, in sorted order).
bool collectSourceGlyphs(const std::string& dir, GlyphSet* out, std::vector<std::string>* errors);

/// Printable ASCII, the literals under `classesDir` (skipped when empty), the
/// tips ("res/tips.txt") and the level names ("res/map.txt", second field)
/// under `sourceDir`.
bool collectGameGlyphs(const std::string& sourceDir, const std::string& classesDir, GlyphSet* out,
                       std::vector<std::string>* errors);

}  // namespace assetgen

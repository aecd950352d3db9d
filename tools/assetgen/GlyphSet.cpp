/*
 * Gathers the set of code points that the game's text uses. collectGameGlyphs seeds the set with
 * printable ASCII, then adds what collectSourceGlyphs finds in C++ sources, then the tips and the
 * level names. Source text first goes through stringLiterals, which strips quoting and escapes and
 * leaves UTF-8, and decodeUtf8 turns that into code points. The collectors insert as they go, so
 * after a false return the set may be partly filled, and errors holds the reason.
 */
#include "tools/assetgen/GlyphSet.h"

#include <algorithm>
#include <filesystem>

#include "tools/levelcheck/Loaders.h"

namespace assetgen {
namespace fs = std::filesystem;

// Has no failure result: a rejected position yields one U+FFFD and moves on by a single byte, so
// decoding resumes at the next usable lead byte. The bytes E2 41 give U+FFFD and then 'A'.
std::vector<uint32_t> decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned c = s[i];
        int extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F or 0x07 for 1, 2 or 3
        // continuation bytes. E2 82 AC starts as 2, grows to 0x82 and ends as 0x20AC.
        uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            // The bounds test comes first, so a sequence cut off by the end of the text is
            // rejected without reading past it.
            if (i + size_t(k) >= n || (s[i + size_t(k)] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = cp << 6 | (s[i + size_t(k)] & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

// Picks the shortest form for the value: 0xE9 becomes C3 A9. A surrogate is not refused here, but
// decodeUtf8 turns its bytes into U+FFFD, which the collectors drop.
std::string encodeUtf8(uint32_t cp) {
    std::string s;
    if (cp < 0x80) {
        s += char(cp);
    } else if (cp < 0x800) {
        s += char(0xC0 | cp >> 6);
        s += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += char(0xE0 | cp >> 12);
        s += char(0x80 | (cp >> 6 & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    } else {
        s += char(0xF0 | cp >> 18);
        s += char(0x80 | (cp >> 12 & 0x3F));
        s += char(0x80 | (cp >> 6 & 0x3F));
        s += char(0x80 | (cp & 0x3F));
    }
    return s;
}

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads an ordinary literal from the opening quote; returns the index after the closing one.
size_t readQuoted(const std::string& src, size_t i, char quote, std::string* out) {
    ++i;
    // A newline also ends the literal, so a stray quote cannot swallow the rest of the source.
    while (i < src.size() && src[i] != quote && src[i] != '\n') {
        if (src[i] != '\\' || i + 1 >= src.size()) {
            *out += src[i++];
            continue;
        }
        // Taking the escape as a pair is what keeps an escaped quote or backslash from ending the
        // literal early.
        char e = src[i + 1];
        if (e == 'u' || e == 'U') {
            size_t digits = e == 'u' ? 4 : 8;
            uint32_t cp = 0;
            size_t k = 0;
            for (; k < digits && i + 2 + k < src.size() && hexValue(src[i + 2 + k]) >= 0; ++k)
                cp = cp << 4 | uint32_t(hexValue(src[i + 2 + k]));
            // An escape with too few hex digits adds nothing, and the digits it did have are
            // skipped.
            if (k == digits) *out += encodeUtf8(cp);
            i += 2 + k;
        } else {
            // Other escapes stand for ASCII (or raw bytes) and add no glyph of interest.
            *out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            i += 2;
        }
    }
    return i < src.size() ? i + 1 : i;
}

bool isIdentChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

std::vector<std::string> stringLiterals(const std::string& src) {
    std::vector<std::string> out;
    size_t i = 0, n = src.size();
    // Comments and character literals have to be recognised along with strings: a quote inside a
    // comment, or the literal '"', would otherwise open a string and shift every literal after it.
    while (i < n) {
        char c = src[i];
        if (c == '/' && i + 1 < n && src[i + 1] == '/') {
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (c == '/' && i + 1 < n && src[i + 1] == '*') {
            size_t end = src.find("*/", i + 2);
            if (end == std::string::npos) break;
            i = end + 2;
        } else if (c == '\'') {
            // A digit separator (1'000) is not a character literal.
            if (i > 0 && src[i - 1] >= '0' && src[i - 1] <= '9') {
                ++i;
                continue;
            }
            std::string ignored;
            i = readQuoted(src, i, '\'', &ignored);
        } else if (c == '"') {
            // Raw string: R"delim( ... )delim", possibly after u8/u/U/L.
            bool raw = i > 0 && src[i - 1] == 'R' && (i < 2 || !isIdentChar(src[i - 2]) || src[i - 2] == '8' ||
                                                      src[i - 2] == 'u' || src[i - 2] == 'U' || src[i - 2] == 'L');
            if (raw) {
                // The delimiter is whatever stands between the quote and the first parenthesis.
                // For R"x(a)x" it is x, the closing mark is )x" and the stored text is a.
                // Backslashes in the text stay as they are.
                size_t open = src.find('(', i);
                if (open == std::string::npos) break;
                std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
                size_t end = src.find(close, open + 1);
                if (end == std::string::npos) break;
                out.push_back(src.substr(open + 1, end - open - 1));
                i = end + close.size();
            } else {
                std::string text;
                i = readQuoted(src, i, '"', &text);
                out.push_back(text);
            }
        } else {
            ++i;
        }
    }
    return out;
}

bool collectSourceGlyphs(const std::string& dir, GlyphSet* out, std::vector<std::string>* errors) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors->push_back("game sources: " + dir + " is not a folder");
        return false;
    }
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(dir, ec), end; it != end && !ec; it.increment(ec)) {
        std::string ext = it->path().extension().string();
        if (it->is_regular_file(ec) && (ext == ".cpp" || ext == ".h")) files.push_back(it->path().string());
    }
    // Directory iteration has no fixed order; sorting makes the first unreadable file, and so the
    // reported error, the same on each run.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        std::string text;
        if (!levelcheck::readFile(f, &text)) {
            errors->push_back("game sources: cannot read " + f);
            return false;
        }
        for (const std::string& literal : stringLiterals(text))
            for (uint32_t cp : decodeUtf8(literal))
                if (cp >= 0x80 && cp != 0xFFFD) out->insert(cp);
    }
    return true;
}

bool collectGameGlyphs(const std::string& sourceDir, const std::string& classesDir, GlyphSet* out,
                       std::vector<std::string>* errors) {
    // Runs from the space to '~' (0x7E), leaving out DEL.
    for (uint32_t c = 0x20; c < 0x7F; ++c) out->insert(c);
    if (!classesDir.empty() && !collectSourceGlyphs(classesDir, out, errors)) return false;
    // Unlike the source scan, this keeps ASCII too, which the seeded range already covers; control
    // characters such as line breaks are dropped because they have no glyph.
    auto addText = [&](const std::string& text) {
        for (uint32_t cp : decodeUtf8(text))
            if (cp >= 0x20 && cp != 0xFFFD && cp != 0x7F) out->insert(cp);
    };
    std::string text;
    levelcheck::Problems problems;
    levelcheck::TipTable tips;
    if (!levelcheck::readFile(sourceDir + "/res/tips.txt", &text) ||
        !levelcheck::parseTips(text, "res/tips.txt", &tips, &problems)) {
        errors->push_back("res/tips.txt: missing or malformed, so the fonts cannot know the tips' characters");
        return false;
    }
    for (const auto& [map, tip] : tips) addText(tip);
    levelcheck::LevelList levels;
    if (!levelcheck::readFile(sourceDir + "/res/map.txt", &text) ||
        !levelcheck::parseLevelList(text, "res/map.txt", &levels, &problems)) {
        errors->push_back("res/map.txt: missing or malformed");
        return false;
    }
    // Rows without a second field have no level name to add.
    for (const std::vector<std::string>& row : levels.rows)
        if (row.size() > 1) addText(row[1]);
    return true;
}

}  // namespace assetgen

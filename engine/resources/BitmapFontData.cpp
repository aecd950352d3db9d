/*
 * Parses text bitmap fonts line by line into metrics, page names, glyphs and kerning pairs.
 * loadBitmapFontFile reads the file and passes its text to parseBitmapFont, where splitLine cuts
 * each line into a tag and pairs and the number helpers check the ranges. Glyphs are collected
 * first and checked against the pages and the page size after the last line. Problems in a single
 * entry are logged and skipped, while a wrong file type, a bad or absent common line or the lack
 * of any usable page refuses the font.
 */
#include "engine/resources/BitmapFontData.h"

#include <string_view>

#include "engine/resources/FileUtils.h"
#include "engine/resources/Image.h"
#include "engine/resources/ParseLog.h"
#include "engine/resources/TextNumbers.h"

namespace fl {
namespace {

// 16 MiB, passed to FileUtils as the limit when the font file is read.
constexpr size_t kMaxFontBytes = 16u << 20;
// Bound of 1048576 in either direction for sizes, offsets, advances and kerning, far inside the
// range of int.
constexpr int64_t kMaxMetric = 1 << 20;
// The highest Unicode code point.
constexpr int64_t kMaxCodePoint = 0x10FFFF;

// '\r' counts as blank, so lines ending in CRLF parse like those ending in LF.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// One line: a tag and key=value pairs; values may be quoted and hold spaces.
struct Line {
    // The views point into the text being parsed and own nothing; whatever has to outlive the
    // parse is copied into a std::string.
    std::string_view tag;
    std::vector<std::pair<std::string_view, std::string_view>> pairs;

    // When a key is repeated on a line, the first value wins.
    const std::string_view* find(std::string_view key) const {
        for (const auto& p : pairs)
            if (p.first == key) return &p.second;
        return nullptr;
    }
};

// Turns `page id=0 file="a b.png"` into the tag "page" and the pairs id/0 and file/a b.png.
// Returns false only for an unterminated quote. There is no escape for a quote inside a value, and
// '=' must touch both key and value: `id = 5` gives no id pair.
bool splitLine(std::string_view s, Line* line) {
    size_t i = 0;
    auto skip = [&] {
        while (i < s.size() && isBlank(s[i])) ++i;
    };
    skip();
    size_t start = i;
    while (i < s.size() && !isBlank(s[i])) ++i;
    line->tag = s.substr(start, i - start);
    // The caller reuses one Line for the whole file, so pairs from the previous line have to go.
    line->pairs.clear();
    while (true) {
        skip();
        if (i >= s.size()) return true;
        start = i;
        while (i < s.size() && s[i] != '=' && !isBlank(s[i])) ++i;
        std::string_view key = s.substr(start, i - start);
        if (i >= s.size() || s[i] != '=') continue;  // a bare word carries nothing
        ++i;
        std::string_view value;
        if (i < s.size() && s[i] == '"') {
            size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos) return false;
            value = s.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            start = i;
            while (i < s.size() && !isBlank(s[i])) ++i;
            value = s.substr(start, i - start);
        }
        line->pairs.emplace_back(key, value);
    }
}

// A whole number in [lo, hi]; a missing key takes `fallback` when one is given.
bool number(const Line& line, std::string_view key, int64_t lo, int64_t hi, int64_t* out, std::string* why,
            const int64_t* fallback = nullptr) {
    // On failure `why` receives the reason for the caller's log line. `*out` may already hold the
    // rejected number when the range check fails, so use it only after true.
    const std::string_view* value = line.find(key);
    if (!value) {
        if (fallback) {
            *out = *fallback;
            return true;
        }
        *why = "no " + std::string(key);
        return false;
    }
    if (!parseInteger(*value, out) || *out < lo || *out > hi) {
        *why = std::string(key) + "=" + std::string(value->substr(0, 24)) + " is out of range or not a number";
        return false;
    }
    return true;
}

// The int form has the opposite default: a missing key gives 0 unless `required` is set, while the
// int64_t form above fails without a fallback. The type of `out` picks the overload, so changing a
// variable's type also changes whether its key is required. Here `*out` is written only on
// success, and the bounds passed in must fit an int.
bool number(const Line& line, std::string_view key, int64_t lo, int64_t hi, int* out, std::string* why,
            bool required = false) {
    int64_t value = 0, zero = 0;
    if (!number(line, key, lo, hi, &value, why, required ? nullptr : &zero)) return false;
    *out = static_cast<int>(value);
    return true;
}

// The cast comes before the shift because shifting a 32-bit value by 32 is undefined. The order of
// the pair matters: 65, 86 gives 279172874326, and 86, 65 gives a different key.
uint64_t kerningKey(uint32_t first, uint32_t second) { return uint64_t(first) << 32 | second; }

}  // namespace

const BitmapGlyph* BitmapFontData::glyph(uint32_t id) const {
    auto it = glyphs.find(id);
    return it == glyphs.end() ? nullptr : &it->second;
}

int BitmapFontData::kerningAmount(uint32_t first, uint32_t second) const {
    auto it = kerning.find(kerningKey(first, second));
    return it == kerning.end() ? 0 : it->second;
}

std::string BitmapFontData::pagePath(int id) const {
    if (id < 0 || size_t(id) >= pages.size() || pages[size_t(id)].empty()) return {};
    return FileUtils::joinPath(folder, pages[size_t(id)]);
}

std::optional<BitmapFontData> parseBitmapFont(const std::string& text, const std::string& name,
                                              const std::string& folder) {
    ParseLog log("font", name);
    std::string_view rest = text;
    // A UTF-8 byte order mark is removed first; otherwise it would hide the signatures tested
    // below and become part of the first tag.
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);
    if (rest.substr(0, 3) == "BMF") {
        log.refuse("binary BMFont files are not supported (export as text)");
        return std::nullopt;
    }
    if (rest.substr(0, 1) == "<") {
        log.refuse("XML BMFont files are not supported (export as text)");
        return std::nullopt;
    }
    BitmapFontData font;
    font.folder = folder;
    bool haveCommon = false;
    // Glyphs wait until every page line is read: pages may follow them.
    std::vector<std::pair<size_t, BitmapGlyph>> pending;
    std::string why;
    Line line;
    size_t lineNo = 0;
    while (!rest.empty()) {
        size_t eol = rest.find('\n');
        // Without a further newline eol is npos, so substr takes all that remains and rest becomes
        // empty, which ends the loop after this line.
        std::string_view raw = rest.substr(0, eol);
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        ++lineNo;
        if (!splitLine(raw, &line)) {
            log.warn("line %zu skipped: unterminated quote", lineNo);
            continue;
        }
        // Tags not handled in this chain, including the empty tag of a blank line, are passed over
        // without a log line.
        if (line.tag == "info") {
            if (const std::string_view* face = line.find("face")) font.face = std::string(*face);
            // A missing size gives 0 without a warning; a bad one leaves font.size as it was.
            if (!number(line, "size", -kMaxMetric, kMaxMetric, &font.size, &why))
                log.warn("line %zu: %s; size ignored", lineNo, why.c_str());
        } else if (line.tag == "common") {
            int pages = 0;
            if (haveCommon) {
                // A second common line would resize the page list and lose names already read, so
                // the first one stands.
                log.warn("line %zu: second common line ignored", lineNo);
            } else if (!number(line, "lineHeight", 1, kMaxMetric, &font.lineHeight, &why, true) ||
                       !number(line, "base", -kMaxMetric, kMaxMetric, &font.base, &why, true) ||
                       !number(line, "scaleW", 1, Image::kMaxSide, &font.scaleW, &why, true) ||
                       !number(line, "scaleH", 1, Image::kMaxSide, &font.scaleH, &why, true) ||
                       !number(line, "pages", 1, BitmapFontData::kMaxPages, &pages, &why, true)) {
                log.refuse("line %zu: common line refused: %s", lineNo, why.c_str());
                return std::nullopt;
            } else {
                haveCommon = true;
                // Each declared page starts as an empty name, which marks it as missing until a
                // page line fills it.
                font.pages.assign(size_t(pages), std::string());
            }
        } else if (line.tag == "page") {
            int id = 0;
            const std::string_view* file = line.find("file");
            if (!haveCommon) {
                // The common line declares the number of pages, so before it there is no range to
                // check an id against. With pages=2 the valid ids are 0 and 1.
                log.warn("line %zu: page before the common line skipped", lineNo);
            } else if (!number(line, "id", 0, int64_t(font.pages.size()) - 1, &id, &why, true)) {
                log.warn("line %zu: page skipped: %s (the common line declares %zu)", lineNo, why.c_str(),
                         font.pages.size());
            } else if (!file || !FileUtils::isSafeRelativePath(std::string(*file))) {
                log.warn("line %zu: page %d skipped: file \"%s\" is not a safe relative path", lineNo, id,
                         file ? std::string(file->substr(0, 64)).c_str() : "");
            } else {
                // A later page line with the same id replaces the name; one that is skipped leaves
                // the earlier name in place.
                font.pages[size_t(id)] = std::string(*file);
            }
        } else if (line.tag == "char") {
            BitmapGlyph g;
            int64_t id = 0;
            // Only id is required, being an int64_t; the other fields are ints and become 0 when
            // left out. The page number is checked here just against the general maximum, and
            // against the declared pages after the loop.
            if (!number(line, "id", 0, kMaxCodePoint, &id, &why) ||
                !number(line, "x", 0, Image::kMaxSide, &g.x, &why) ||
                !number(line, "y", 0, Image::kMaxSide, &g.y, &why) ||
                !number(line, "width", 0, Image::kMaxSide, &g.width, &why) ||
                !number(line, "height", 0, Image::kMaxSide, &g.height, &why) ||
                !number(line, "xoffset", -kMaxMetric, kMaxMetric, &g.xOffset, &why) ||
                !number(line, "yoffset", -kMaxMetric, kMaxMetric, &g.yOffset, &why) ||
                !number(line, "xadvance", -kMaxMetric, kMaxMetric, &g.xAdvance, &why) ||
                !number(line, "page", 0, BitmapFontData::kMaxPages - 1, &g.page, &why)) {
                log.warn("line %zu: char skipped: %s", lineNo, why.c_str());
                continue;
            }
            g.id = static_cast<uint32_t>(id);
            // The line number travels with the glyph so that the later warnings can still point to
            // its source line.
            pending.emplace_back(lineNo, g);
        } else if (line.tag == "kerning") {
            int64_t first = 0, second = 0;
            int amount = 0;
            // All three keys are required, the first two through the int64_t form and amount
            // through its flag.
            if (!number(line, "first", 0, kMaxCodePoint, &first, &why) ||
                !number(line, "second", 0, kMaxCodePoint, &second, &why) ||
                !number(line, "amount", -kMaxMetric, kMaxMetric, &amount, &why, true)) {
                log.warn("line %zu: kerning skipped: %s", lineNo, why.c_str());
                continue;
            }
            // A repeated pair overwrites the earlier amount, unlike a repeated glyph, where the
            // first one is kept.
            font.kerning[kerningKey(uint32_t(first), uint32_t(second))] = amount;
        }
    }
    if (!haveCommon) {
        log.refuse("no common line");
        return std::nullopt;
    }
    bool anyPage = false;
    for (const auto& p : font.pages) anyPage = anyPage || !p.empty();
    // One named page is enough: with pages=2 and only page 0 named, the font loads and the glyphs
    // of page 1 are skipped below.
    if (!anyPage) {
        log.refuse("no usable page");
        return std::nullopt;
    }
    for (const auto& [where, g] : pending) {
        if (size_t(g.page) >= font.pages.size() || font.pages[size_t(g.page)].empty()) {
            log.warn("line %zu: char %u skipped: page %d does not exist", where, g.id, g.page);
        } else if (int64_t(g.x) + g.width > font.scaleW || int64_t(g.y) + g.height > font.scaleH) {
            log.warn("line %zu: char %u skipped: %dx%d at %d,%d leaves the %dx%d page", where, g.id, g.width,
                     g.height, g.x, g.y, font.scaleW, font.scaleH);
        } else if (!font.glyphs.emplace(g.id, g).second) {
            log.warn("line %zu: char %u defined twice; the first is kept", where, g.id);
        }
    }
    return font;
}

std::optional<BitmapFontData> loadBitmapFontFile(const std::string& name) {
    std::string text = FileUtils::getInstance()->getStringFromFile(name, kMaxFontBytes);
    // An empty file and a failed read both give empty text here and are refused alike.
    if (text.empty()) {
        ParseLog("font", name).refuse("cannot read the file");
        return std::nullopt;
    }
    return parseBitmapFont(text, name, FileUtils::directoryOf(name));
}

}  // namespace fl

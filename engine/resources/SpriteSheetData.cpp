/*
 * Turns a property list into frame records, choosing the keys to read by the sheet's format
 * number. The metadata is read first, because the format decides how each frame dict is
 * understood; the frames follow in document order. Faults in the sheet's structure or metadata
 * refuse it whole, while a bad frame is only dropped with a log line. Bounds are checked against
 * the size in the metadata here, and callers can repeat the check once the real texture is known.
 */
#include "engine/resources/SpriteSheetData.h"

#include <tinyxml2.h>

#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_set>

#include "engine/resources/FileUtils.h"
#include "engine/resources/ParseLog.h"
#include "engine/resources/TextNumbers.h"

namespace fl {
namespace {

using tinyxml2::XMLElement;

// Far beyond any texture side, small enough that sums stay exact in a float.
constexpr double kMaxCoordinate = 65536;
constexpr size_t kMaxSheetBytes = 64u << 20;

// Accepts a null element and answers false, so the result of a failed lookup can be tested
// directly.
bool isNamed(const XMLElement* e, const char* name) { return e && std::strcmp(e->Name(), name) == 0; }

// The value element that follows <key>key</key> in a dict, or null.
const XMLElement* dictValue(const XMLElement* dict, const char* key) {
    // A dict is a flat run of key, value, key, value. Each pass looks at one pair and leaves k on
    // the value, so the loop's own step reaches the next key. A broken pair ends the search, so
    // keys after it are not found. The dict itself must not be null.
    for (const XMLElement* k = dict->FirstChildElement(); k; k = k->NextSiblingElement()) {
        const XMLElement* v = k->NextSiblingElement();
        if (!isNamed(k, "key") || !v) return nullptr;
        const char* text = k->GetText();
        if (std::strcmp(text ? text : "", key) == 0) return v;
        k = v;
    }
    return nullptr;
}

// Gives "" for a null or textless element, so callers can compare or parse the result without a
// null check.
const char* textOf(const XMLElement* e) {
    const char* text = e ? e->GetText() : nullptr;
    return text ? text : "";
}

bool inRange(double v) { return std::fabs(v) <= kMaxCoordinate; }

// A number from <integer>, <real> or a numeric <string>.
bool readNumber(const XMLElement* e, double* out) {
    if (!e || !(isNamed(e, "integer") || isNamed(e, "real") || isNamed(e, "string"))) return false;
    // The value is written to out before the range test, so out means nothing when this returns
    // false.
    return parseNumber(textOf(e), out) && inRange(*out);
}

bool readBool(const XMLElement* e, bool* out) {
    if (isNamed(e, "true")) *out = true;
    else if (isNamed(e, "false")) *out = false;
    else return false;
    return true;
}

// Cursor over "{a,b}" and "{{a,b},{c,d}}" strings, spaces allowed between tokens.
class BraceReader {
public:
    explicit BraceReader(std::string_view text) : _s(text) {}
    bool expect(char c) {
        skipSpaces();
        if (_s.empty() || _s.front() != c) return false;
        _s.remove_prefix(1);
        return true;
    }
    bool number(double* out) {
        skipSpaces();
        size_t n = 0;
        while (n < _s.size() && _s[n] != ',' && _s[n] != '}' && _s[n] != '{' && _s[n] != ' ') ++n;
        // An empty token, as in "{,2}", fails here. A tab or newline before the comma is not a
        // stop character, but parseNumber trims it. In "{1 2}" the token ends at the space and the
        // comma expected next is missing.
        bool ok = n > 0 && parseNumber(_s.substr(0, n), out) && inRange(*out);
        _s.remove_prefix(n);
        return ok;
    }
    bool pair(double* a, double* b) { return expect('{') && number(a) && expect(',') && number(b) && expect('}'); }
    bool atEnd() {
        skipSpaces();
        return _s.empty();
    }

private:
    void skipSpaces() {
        while (!_s.empty() && (_s.front() == ' ' || _s.front() == '\t' || _s.front() == '\n' || _s.front() == '\r'))
            _s.remove_prefix(1);
    }
    std::string_view _s;
};

bool parsePair(const XMLElement* e, double* a, double* b) {
    if (!isNamed(e, "string")) return false;
    BraceReader r(textOf(e));
    // The end test refuses trailing text such as "{1,2}x".
    return r.pair(a, b) && r.atEnd();
}

bool parseRect(const XMLElement* e, Rect* out) {
    if (!isNamed(e, "string")) return false;
    BraceReader r(textOf(e));
    double x, y, w, h;
    // For "{{2,4},{30,50}}" the outer brace is taken first, then the pair 2,4, the comma, the pair
    // 30,50 and the closing brace. The chain stops at the first mismatch, so the four numbers are
    // used only when all were read.
    if (!(r.expect('{') && r.pair(&x, &y) && r.expect(',') && r.pair(&w, &h) && r.expect('}') && r.atEnd())) {
        return false;
    }
    *out = Rect(float(x), float(y), float(w), float(h));
    return true;
}

// Reads one frame dict; on failure `*why` names the offending key.
bool readFrame(const XMLElement* dict, int format, SpriteFrameData* f, const char** why) {
    // Format 0 spells the geometry out as eight separate numbers, all of them required. Rotation
    // and aliases are not read from it.
    if (format == 0) {
        double x, y, w, h, ox, oy, ow, oh;
        const char* keys[] = {"x", "y", "width", "height", "offsetX", "offsetY", "originalWidth", "originalHeight"};
        double* values[] = {&x, &y, &w, &h, &ox, &oy, &ow, &oh};
        for (size_t i = 0; i < 8; ++i) {
            if (!readNumber(dictValue(dict, keys[i]), values[i])) {
                *why = keys[i];
                return false;
            }
        }
        f->rect = Rect(float(x), float(y), float(w), float(h));
        f->offset = Vec2(float(ox), float(oy));
        f->originalSize = Size(float(ow), float(oh));
        f->rotated = false;
        return true;
    }
    // Formats 1 and 2 share one set of key names and format 3 has its own; the value syntax is the
    // same.
    const bool v3 = format == 3;
    const char* rectKey = v3 ? "textureRect" : "frame";
    const char* offsetKey = v3 ? "spriteOffset" : "offset";
    const char* sizeKey = v3 ? "spriteSourceSize" : "sourceSize";
    const char* rotatedKey = v3 ? "textureRotated" : "rotated";
    double ox, oy, ow, oh;
    if (!parseRect(dictValue(dict, rectKey), &f->rect)) {
        *why = rectKey;
        return false;
    }
    if (!parsePair(dictValue(dict, offsetKey), &ox, &oy)) {
        *why = offsetKey;
        return false;
    }
    if (!parsePair(dictValue(dict, sizeKey), &ow, &oh)) {
        *why = sizeKey;
        return false;
    }
    f->offset = Vec2(float(ox), float(oy));
    f->originalSize = Size(float(ow), float(oh));
    f->rotated = false;
    // In format 1 a "rotated" key is ignored. From format 2 on a missing key means unrotated, but
    // one that is present must be a true or false element.
    if (format >= 2) {
        const XMLElement* rotated = dictValue(dict, rotatedKey);
        if (rotated && !readBool(rotated, &f->rotated)) {
            *why = rotatedKey;
            return false;
        }
    }
    if (v3) {
        if (const XMLElement* aliases = dictValue(dict, "aliases")) {
            if (!isNamed(aliases, "array")) {
                *why = "aliases";
                return false;
            }
            for (const XMLElement* a = aliases->FirstChildElement(); a; a = a->NextSiblingElement()) {
                // One empty or non-string alias fails the whole frame, not just that alias.
                if (!isNamed(a, "string") || !*textOf(a)) {
                    *why = "aliases";
                    return false;
                }
                f->aliases.emplace_back(textOf(a));
            }
        }
    }
    return true;
}

// Sums are made in double. Sizes must not be negative, which parseSpriteSheet has ensured by then;
// a zero size passes.
bool fits(const Rect& r, double width, double height) {
    return r.origin.x >= 0 && r.origin.y >= 0 && double(r.origin.x) + r.size.width <= width &&
           double(r.origin.y) + r.size.height <= height;
}

size_t dropOutside(SpriteSheetData& sheet, double width, double height, ParseLog& log) {
    std::vector<SpriteFrameData> kept;
    kept.reserve(sheet.frames.size());
    for (auto& f : sheet.frames) {
        if (fits(f.footprint(), width, height)) {
            // Only kept frames are moved from, so the name is still intact for the log line in the
            // other branch.
            kept.push_back(std::move(f));
        } else {
            log.warn("frame \"%s\" dropped: outside the %gx%g texture", f.name.c_str(), width, height);
        }
    }
    size_t dropped = sheet.frames.size() - kept.size();
    sheet.frames = std::move(kept);
    return dropped;
}

}  // namespace

Rect SpriteFrameData::footprint() const {
    // The origin stays put: a rotated 30 x 50 rect at (10, 20) covers 50 x 30 pixels from (10,
    // 20).
    return rotated ? Rect(rect.origin, Size(rect.size.height, rect.size.width)) : rect;
}

std::string SpriteSheetData::texturePath() const {
    return textureFileName.empty() ? std::string() : FileUtils::joinPath(folder, textureFileName);
}

// Searches in sheet order, names and aliases together, so an earlier frame's alias is found before
// a later frame's own name. The pointer stays valid only while the frames vector is unchanged.
const SpriteFrameData* SpriteSheetData::findFrame(const std::string& name) const {
    for (const auto& f : frames) {
        if (f.name == name) return &f;
        for (const auto& alias : f.aliases)
            if (alias == name) return &f;
    }
    return nullptr;
}

std::optional<SpriteSheetData> parseSpriteSheet(const std::string& xml, const std::string& name,
                                                const std::string& folder) {
    ParseLog log("sprite sheet", name);
    // The document owns every element and text pointer used below, so whatever the sheet keeps is
    // copied into strings.
    tinyxml2::XMLDocument doc;
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        log.refuse("not well-formed XML (%s)", doc.ErrorStr());
        return std::nullopt;
    }
    const XMLElement* plist = doc.RootElement();
    const XMLElement* root = isNamed(plist, "plist") ? plist->FirstChildElement() : nullptr;
    if (!isNamed(root, "dict")) {
        log.refuse("no <plist><dict> at the top");
        return std::nullopt;
    }
    const XMLElement* framesDict = dictValue(root, "frames");
    if (!isNamed(framesDict, "dict")) {
        log.refuse("no \"frames\" dict");
        return std::nullopt;
    }
    SpriteSheetData sheet;
    sheet.folder = folder;
    // Metadata is optional: without it the format stays 0, no texture is named and no bounds check
    // is made here.
    if (const XMLElement* meta = dictValue(root, "metadata")) {
        if (!isNamed(meta, "dict")) {
            log.refuse("\"metadata\" is not a dict");
            return std::nullopt;
        }
        if (const XMLElement* format = dictValue(meta, "format")) {
            int64_t value = -1;
            if (!isNamed(format, "integer") || !parseInteger(textOf(format), &value) || value < 0 || value > 3) {
                log.refuse("format \"%s\" is not 0 to 3", textOf(format));
                return std::nullopt;
            }
            sheet.format = static_cast<int>(value);
        }
        if (const XMLElement* texture = dictValue(meta, "textureFileName")) {
            sheet.textureFileName = textOf(texture);
            // An empty name is accepted and treated like an absent one; texturePath then returns
            // "".
            if (!sheet.textureFileName.empty() && !FileUtils::isSafeRelativePath(sheet.textureFileName)) {
                log.refuse("texture name \"%s\" is not a safe relative path", sheet.textureFileName.c_str());
                return std::nullopt;
            }
        }
        if (const XMLElement* size = dictValue(meta, "size")) {
            double w, h;
            if (!parsePair(size, &w, &h) || w < 0 || h < 0) {
                log.refuse("texture size \"%s\" is malformed", textOf(size));
                return std::nullopt;
            }
            sheet.textureSize = Size(float(w), float(h));
        }
    }
    std::unordered_set<std::string> seen;
    for (const XMLElement* k = framesDict->FirstChildElement(); k; k = k->NextSiblingElement()) {
        const XMLElement* v = k->NextSiblingElement();
        if (!isNamed(k, "key") || !v) {
            // Once keys and values are out of step, later pairs can't be matched up, so reading
            // stops and the frames already read are kept.
            log.warn("frames dict is malformed after %zu frames; the rest is ignored", sheet.frames.size());
            break;
        }
        SpriteFrameData frame;
        frame.name = textOf(k);
        // Steps over the value before any continue below, so that a dropped frame still leaves the
        // loop at the next key.
        k = v;
        const char* why = "";
        if (frame.name.empty()) {
            log.warn("frame without a name dropped");
            continue;
        }
        if (!isNamed(v, "dict") || !readFrame(v, sheet.format, &frame, &why)) {
            log.warn("frame \"%s\" dropped: \"%s\" missing or malformed", frame.name.c_str(), why);
            continue;
        }
        if (frame.rect.size.width < 0 || frame.rect.size.height < 0 || frame.originalSize.width < 0 ||
            frame.originalSize.height < 0) {
            log.warn("frame \"%s\" dropped: negative size", frame.name.c_str());
            continue;
        }
        // The name is recorded only after the frame has been read and its sizes checked, so a
        // malformed first entry does not block a good later one of the same name. Aliases are not
        // entered in this set.
        if (!seen.insert(frame.name).second) {
            log.warn("frame \"%s\" appears twice; the first is kept", frame.name.c_str());
            continue;
        }
        sheet.frames.push_back(std::move(frame));
    }
    // A size with a zero side counts as unknown and skips the check.
    if (sheet.textureSize.width > 0 && sheet.textureSize.height > 0) {
        dropOutside(sheet, sheet.textureSize.width, sheet.textureSize.height, log);
    }
    return sheet;
}

std::optional<SpriteSheetData> loadSpriteSheetFile(const std::string& name) {
    std::string text = FileUtils::getInstance()->getStringFromFile(name, kMaxSheetBytes);
    // An empty text is taken as a failed read, so an empty file is refused too.
    if (text.empty()) {
        ParseLog("sprite sheet", name).refuse("cannot read the file");
        return std::nullopt;
    }
    return parseSpriteSheet(text, name, FileUtils::directoryOf(name));
}

// Repeats the bounds check with the real texture's size, since the metadata may give another size
// or none.
size_t dropFramesOutsideTexture(SpriteSheetData& sheet, int width, int height, const std::string& name) {
    ParseLog log("sprite sheet", name);
    return dropOutside(sheet, width, height, log);
}

}  // namespace fl

#include "tools/assetgen/art/Catalogue.h"

#include "tools/assetgen/art/ArtKit.h"

#include <tinyxml2.h>

#include <cmath>
#include <map>

namespace assetgen::art {
namespace {

constexpr int kMaxPicture = 2048;  // an atlas page; nothing larger can be packed

std::string where(const tinyxml2::XMLElement* e, const std::string& entry) {
    return "catalogue line " + std::to_string(e->GetLineNum()) + (entry.empty() ? "" : " (" + entry + ")");
}

std::string requiredText(const tinyxml2::XMLElement* e, const char* attr, const std::string& entry) {
    const char* v = e->Attribute(attr);
    if (!v) fail(where(e, entry) + ": missing attribute " + attr);
    return v;
}

int optionalInt(const tinyxml2::XMLElement* e, const char* attr, const std::string& entry) {
    if (!e->Attribute(attr)) return 0;
    int v = 0;
    if (e->QueryIntAttribute(attr, &v) != tinyxml2::XML_SUCCESS)
        fail(where(e, entry) + ": attribute " + attr + " is not an integer");
    return v;
}

double optionalDouble(const tinyxml2::XMLElement* e, const char* attr, const std::string& entry) {
    if (!e->Attribute(attr)) return 0;
    double v = 0;
    if (e->QueryDoubleAttribute(attr, &v) != tinyxml2::XML_SUCCESS || !std::isfinite(v))
        fail(where(e, entry) + ": attribute " + attr + " is not a number");
    return v;
}

// Half units must land on whole pixels, inside one atlas page.
int pixels(double halfUnits, const tinyxml2::XMLElement* e, const std::string& entry, const char* what) {
    double px = halfUnits * 2;
    if (px < 0 || px > kMaxPicture || std::fabs(px - std::round(px)) > 1e-6)
        fail(where(e, entry) + ": " + what + " does not give a whole pixel position within " +
             std::to_string(kMaxPicture));
    return int(std::lround(px));
}

}  // namespace

std::vector<CellEntry> readCatalogue(const std::string& path) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS)
        fail("cannot read the cell catalogue " + path + ": " + (doc.ErrorStr() ? doc.ErrorStr() : "unknown"));
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) fail("the cell catalogue " + path + " has no root element");
    const tinyxml2::XMLElement* first = root->FirstChildElement("MapCellSprite");
    if (!first) fail("the cell catalogue " + path + " has no MapCellSprite entry");

    std::vector<CellEntry> entries;
    for (const tinyxml2::XMLElement* e = first; e; e = e->NextSiblingElement()) {
        CellEntry c;
        c.name = requiredText(e, "Name", "");
        c.fileName = requiredText(e, "FileName", c.name);
        c.group = requiredText(e, "GroupID", c.name);
        c.type = optionalInt(e, "Type", c.name);
        optionalDouble(e, "AnchorX", c.name);
        optionalDouble(e, "AnchorY", c.name);
        if (c.fileName.empty()) fail(where(e, c.name) + ": empty FileName");

        const tinyxml2::XMLElement* anims = e->FirstChildElement("Animations");
        if (!anims) fail(where(e, c.name) + ": missing Animations element");
        const tinyxml2::XMLElement* a = anims->FirstChildElement("Animation");
        for (; a; a = a->NextSiblingElement()) {
            CellAnim an;
            an.id = requiredText(a, "ID", c.name);
            an.width = optionalInt(a, "Width", c.name);
            an.height = optionalInt(a, "Height", c.name);
            an.frames = optionalInt(a, "FrameNum", c.name);
            optionalDouble(a, "FrameTime", c.name);
            an.offsetX = optionalDouble(a, "OffsetX", c.name);
            an.offsetY = optionalDouble(a, "OffsetY", c.name);
            if (an.width <= 0 || an.height <= 0 || an.frames <= 0)
                fail(where(a, c.name) + ": animation " + an.id +
                     " needs a positive Width, Height and FrameNum");
            pixels(an.offsetX + double(an.width) * an.frames, a, c.name, "the strip's right edge");
            pixels(an.offsetY + an.height, a, c.name, "the strip's bottom edge");
            pixels(an.offsetX, a, c.name, "OffsetX");
            pixels(an.offsetY, a, c.name, "OffsetY");
            c.anims.push_back(an);
        }
        const tinyxml2::XMLElement* args = e->FirstChildElement("Args");
        if (!args) fail(where(e, c.name) + ": missing Args element");
        for (const tinyxml2::XMLElement* g = args->FirstChildElement("Arg"); g; g = g->NextSiblingElement()) {
            requiredText(g, "Type", c.name);
            const char* v = g->Attribute("DefaultValue");
            c.args.push_back(v ? v : "");
        }
        entries.push_back(c);
    }
    return entries;
}

std::vector<Picture> layoutPictures(const std::vector<CellEntry>& entries) {
    std::vector<Picture> pictures;
    std::map<std::string, size_t> byName;
    for (const CellEntry& c : entries) {
        auto found = byName.find(c.fileName);
        if (found == byName.end()) {
            found = byName.emplace(c.fileName, pictures.size()).first;
            Picture p;
            p.fileName = c.fileName;
            p.first = &c;
            pictures.push_back(p);
        }
        Picture& p = pictures[found->second];
        if (c.anims.empty() && p.strips.empty()) {
            // The game shows nothing for it, yet looks its picture up: one still cell.
            p.strips.push_back(Strip{0, 0, 80, 80, 1, &c, -1});
            p.width = std::max(p.width, 80);
            p.height = std::max(p.height, 80);
        }
        for (size_t i = 0; i < c.anims.size(); ++i) {
            const CellAnim& a = c.anims[i];
            Strip s;
            s.x = int(std::lround(a.offsetX * 2));
            s.y = int(std::lround(a.offsetY * 2));
            s.frameW = a.width * 2;
            s.frameH = a.height * 2;
            s.frames = a.frames;
            s.entry = &c;
            s.animIndex = int(i);
            bool same = false;
            for (const Strip& o : p.strips) {
                if (o.x == s.x && o.y == s.y && o.frameW == s.frameW && o.frameH == s.frameH &&
                    o.frames == s.frames) {
                    same = true;
                    break;
                }
                bool apart = s.x + s.frameW * s.frames <= o.x || o.x + o.frameW * o.frames <= s.x ||
                             s.y + s.frameH <= o.y || o.y + o.frameH <= s.y;
                if (!apart)
                    fail("cell \"" + c.name + "\": animation " + a.id + " overlaps another strip of " +
                         c.fileName);
            }
            if (same) continue;
            p.strips.push_back(s);
            p.width = std::max(p.width, s.x + s.frameW * s.frames);
            p.height = std::max(p.height, s.y + s.frameH);
        }
    }
    return pictures;
}

}  // namespace assetgen::art

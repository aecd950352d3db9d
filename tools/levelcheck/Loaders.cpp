#include "tools/levelcheck/Loaders.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <tinyxml2.h>

namespace levelcheck {

int MapCell::argInt(size_t index) const {
    return index < args.size() ? std::atoi(args[index].value.c_str()) : 0;
}

const CellAnimation* MapCell::animationById(const std::string& id) const {
    for (const auto& a : animations) {
        if (a.id == id) return &a;
    }
    return nullptr;
}

const MapCell* Catalogue::find(const std::string& name) const {
    for (const auto& c : cells) {
        if (c.name == name) return &c;
    }
    return nullptr;
}

const MonsterRow* MonsterTable::find(int id) const {
    for (const auto& r : rows) {
        if (r.id == id) return &r;
    }
    return nullptr;
}

const std::vector<std::string>* LevelList::find(const std::string& mapName) const {
    for (const auto& r : rows) {
        if (!r.empty() && r[0] == mapName) return &r;
    }
    return nullptr;
}

bool readFile(const std::string& path, std::string* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    *out = s.str();
    return !in.bad();
}

std::vector<std::string> splitNonEmpty(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

namespace {

void add(Problems* problems, const std::string& file, const std::string& reason) {
    problems->push_back({file, reason});
}

bool parseXml(const std::string& text, const std::string& file, tinyxml2::XMLDocument* doc,
              Problems* problems) {
    if (doc->Parse(text.data(), text.size()) != tinyxml2::XML_SUCCESS) {
        add(problems, file, std::string("not well-formed XML: ") + doc->ErrorStr());
        return false;
    }
    if (!doc->FirstChildElement()) {
        add(problems, file, "no root element");
        return false;
    }
    return true;
}

// Reads an optional integer attribute; present but not an integer is reported.
int intAttr(const tinyxml2::XMLElement* e, const char* name, const std::string& file, const std::string& where,
            Problems* problems, bool required = false) {
    int value = 0;
    tinyxml2::XMLError err = e->QueryIntAttribute(name, &value);
    if (err == tinyxml2::XML_WRONG_ATTRIBUTE_TYPE) {
        add(problems, file, where + ": attribute " + name + " is not an integer");
    } else if (err == tinyxml2::XML_NO_ATTRIBUTE && required) {
        add(problems, file, where + ": missing attribute " + name);
    }
    return value;
}

float floatAttr(const tinyxml2::XMLElement* e, const char* name, const std::string& file,
                const std::string& where, Problems* problems) {
    float value = 0;
    if (e->QueryFloatAttribute(name, &value) == tinyxml2::XML_WRONG_ATTRIBUTE_TYPE) {
        add(problems, file, where + ": attribute " + name + " is not a number");
    }
    return value;
}

std::string textAttr(const tinyxml2::XMLElement* e, const char* name, const std::string& file,
                     const std::string& where, Problems* problems, bool required) {
    const char* v = e->Attribute(name);
    if (!v) {
        if (required) add(problems, file, where + ": missing attribute " + name);
        return std::string();
    }
    return v;
}

void parseAnimations(const tinyxml2::XMLElement* list, MapCell* cell, const std::string& file,
                     Problems* problems) {
    const std::string where = "cell " + cell->name;
    for (const auto* a = list->FirstChildElement("Animation"); a; a = a->NextSiblingElement()) {
        if (std::string(a->Name()) != "Animation") {
            add(problems, file, where + ": <" + a->Name() + "> among the animations");
        }
        CellAnimation anim;
        anim.id = textAttr(a, "ID", file, where, problems, true);
        anim.width = intAttr(a, "Width", file, where, problems);
        anim.height = intAttr(a, "Height", file, where, problems);
        anim.frameNum = intAttr(a, "FrameNum", file, where, problems);
        anim.frameTime = floatAttr(a, "FrameTime", file, where, problems);
        anim.offsetX = floatAttr(a, "OffsetX", file, where, problems);
        anim.offsetY = floatAttr(a, "OffsetY", file, where, problems);
        cell->animations.push_back(anim);
    }
}

void parseArgs(const tinyxml2::XMLElement* list, MapCell* cell, const std::string& file, Problems* problems) {
    const std::string where = "cell " + cell->name;
    for (const auto* a = list->FirstChildElement("Arg"); a; a = a->NextSiblingElement()) {
        if (std::string(a->Name()) != "Arg") add(problems, file, where + ": <" + a->Name() + "> among the args");
        CellArg arg;
        arg.type = textAttr(a, "Type", file, where, problems, true);
        arg.value = textAttr(a, "DefaultValue", file, where, problems, false);
        cell->args.push_back(arg);
    }
}

bool isInt(const rapidjson::Value& v) { return v.IsInt(); }

}  // namespace

bool parseCatalogue(const std::string& text, const std::string& file, Catalogue* out, Problems* problems) {
    tinyxml2::XMLDocument doc;
    if (!parseXml(text, file, &doc, problems)) return false;
    const auto* root = doc.FirstChildElement();
    const auto* e = root->FirstChildElement("MapCellSprite");
    if (!e) {
        add(problems, file, "no <MapCellSprite> entry");
        return false;
    }
    for (; e; e = e->NextSiblingElement()) {
        MapCell cell;
        const std::string where = "entry " + std::to_string(out->cells.size() + 1);
        if (std::string(e->Name()) != "MapCellSprite") {
            add(problems, file, where + ": <" + e->Name() + "> is read as a cell entry");
        }
        cell.name = textAttr(e, "Name", file, where, problems, true);
        cell.fileName = textAttr(e, "FileName", file, where, problems, true);
        cell.groupId = textAttr(e, "GroupID", file, where, problems, true);
        cell.type = intAttr(e, "Type", file, where, problems);
        cell.anchorX = floatAttr(e, "AnchorX", file, where, problems);
        cell.anchorY = floatAttr(e, "AnchorY", file, where, problems);
        const auto* anims = e->FirstChildElement("Animations");
        const auto* args = e->FirstChildElement("Args");
        if (!anims) add(problems, file, "cell " + cell.name + ": missing <Animations>");
        if (!args) add(problems, file, "cell " + cell.name + ": missing <Args>");
        if (anims) parseAnimations(anims, &cell, file, problems);
        if (args) parseArgs(args, &cell, file, problems);
        out->cells.push_back(cell);
    }
    return true;
}

bool parseMonsterTable(const std::string& text, const std::string& file, MonsterTable* out,
                       Problems* problems) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError()) {
        add(problems, file,
            std::string("not valid JSON: ") + rapidjson::GetParseError_En(doc.GetParseError()) + " at byte " +
                std::to_string(doc.GetErrorOffset()));
        return false;
    }
    if (!doc.IsObject() || !doc.HasMember("monsters") || !doc["monsters"].IsArray()) {
        add(problems, file, "no \"monsters\" array");
        return false;
    }
    static const char* const kInts[] = {"id",     "hp",    "wudi",   "attack",   "shiye", "zhuizong",
                                        "speed",  "width", "height", "foot_pos", "reward"};
    const auto& list = doc["monsters"];
    for (rapidjson::SizeType i = 0; i < list.Size(); ++i) {
        const auto& m = list[i];
        const std::string where = "monsters[" + std::to_string(i) + "]";
        if (!m.IsObject()) {
            add(problems, file, where + ": not an object");
            continue;
        }
        bool ok = true;
        for (const char* key : kInts) {
            if (!m.HasMember(key) || !isInt(m[key])) {
                add(problems, file, where + ": \"" + key + "\" must be an integer");
                ok = false;
            }
        }
        for (const char* key : {"name", "skills"}) {
            if (!m.HasMember(key) || !m[key].IsString()) {
                add(problems, file, where + ": \"" + key + "\" must be a string");
                ok = false;
            }
        }
        if (!ok) continue;
        MonsterRow r;
        r.id = m["id"].GetInt();
        r.name = m["name"].GetString();
        r.hp = m["hp"].GetInt();
        r.wudi = m["wudi"].GetInt();
        r.attack = m["attack"].GetInt();
        r.shiye = m["shiye"].GetInt();
        r.zhuizong = m["zhuizong"].GetInt();
        r.speed = m["speed"].GetInt();
        r.skills = m["skills"].GetString();
        r.width = m["width"].GetInt();
        r.height = m["height"].GetInt();
        r.footPos = m["foot_pos"].GetInt();
        r.reward = m["reward"].GetInt();
        out->rows.push_back(r);
    }
    return true;
}

bool parseRoleTable(const std::string& text, const std::string& file, RoleTable* out, Problems* problems) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        add(problems, file, "not a JSON object");
        return false;
    }
    for (const char* role : {"vampire", "zombie", "smurf", "viking"}) {
        if (!doc.HasMember(role) || !doc[role].IsObject()) {
            add(problems, file, std::string("role \"") + role + "\" is missing");
            continue;
        }
        const auto& v = doc[role];
        RoleRow r;
        r.name = role;
        int* fields[] = {&r.width, &r.height, &r.speed, &r.footPos};
        const char* keys[] = {"width", "height", "speed", "foot_pos"};
        bool ok = true;
        for (int k = 0; k < 4; ++k) {
            if (!v.HasMember(keys[k]) || !v[keys[k]].IsInt()) {
                add(problems, file, std::string("role \"") + role + "\": \"" + keys[k] + "\" must be an integer");
                ok = false;
            } else {
                *fields[k] = v[keys[k]].GetInt();
            }
        }
        if (ok) out->roles.push_back(r);
    }
    return true;
}

bool parseLevelList(const std::string& text, const std::string& file, LevelList* out, Problems* problems) {
    size_t start = 0;
    int line = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(start, end - start);
        ++line;
        if (!row.empty() && row.back() == '\r') {
            add(problems, file, "line " + std::to_string(line) + " ends in a carriage return (kept in field 5)");
        }
        out->rows.push_back(splitNonEmpty(row, '\t'));
        start = end + 1;
    }
    return true;
}

bool parsePlacement(const std::string& text, const std::string& file, PlacementFile* out, Problems* problems) {
    tinyxml2::XMLDocument doc;
    if (!parseXml(text, file, &doc, problems)) return false;
    const auto* root = doc.FirstChildElement();
    if (root->Attribute("width") || root->Attribute("height")) {
        out->hasSize = true;
        out->width = intAttr(root, "width", file, "root", problems, true);
        out->height = intAttr(root, "height", file, "root", problems, true);
    }
    for (const auto* e = root->FirstChildElement("Cell"); e; e = e->NextSiblingElement()) {
        const std::string where = "element " + std::to_string(out->cells.size() + 1);
        if (std::string(e->Name()) != "Cell") {
            add(problems, file, where + ": <" + e->Name() + "> is read as a cell");
        }
        Placement p;
        p.name = textAttr(e, "Name", file, where, problems, true);
        p.x = intAttr(e, "X", file, where + " (" + p.name + ")", problems, true);
        p.y = intAttr(e, "Y", file, where + " (" + p.name + ")", problems, true);
        out->cells.push_back(p);
    }
    return true;
}

bool parseTileMap(const std::string& text, const std::string& file, TileMap* out, Problems* problems) {
    tinyxml2::XMLDocument doc;
    if (!parseXml(text, file, &doc, problems)) return false;
    const auto* map = doc.FirstChildElement();
    if (std::string(map->Name()) != "map") {
        add(problems, file, "root element is not <map>");
        return false;
    }
    const char* orientation = map->Attribute("orientation");
    if (!orientation || std::string(orientation) != "orthogonal") add(problems, file, "map is not orthogonal");
    out->width = intAttr(map, "width", file, "map", problems, true);
    out->height = intAttr(map, "height", file, "map", problems, true);
    out->tileWidth = intAttr(map, "tilewidth", file, "map", problems, true);
    out->tileHeight = intAttr(map, "tileheight", file, "map", problems, true);
    const auto* tileset = map->FirstChildElement("tileset");
    if (!tileset) {
        add(problems, file, "no <tileset>");
        return false;
    }
    out->firstGid = intAttr(tileset, "firstgid", file, "tileset", problems, true);
    out->tileCount = intAttr(tileset, "tilecount", file, "tileset", problems, true);
    // The game rewrites the tileset's first child as its image, so it must be <image>.
    const auto* image = tileset->FirstChildElement();
    if (!image || std::string(image->Name()) != "image") {
        add(problems, file, "the tileset's first child is not its <image>");
        return false;
    }
    out->imageSource = textAttr(image, "source", file, "image", problems, true);
    out->imageWidth = intAttr(image, "width", file, "image", problems, true);
    out->imageHeight = intAttr(image, "height", file, "image", problems, true);
    const auto* layer = map->FirstChildElement("layer");
    if (!layer) {
        add(problems, file, "no tile <layer>");
        return false;
    }
    if (intAttr(layer, "width", file, "layer", problems, true) != out->width ||
        intAttr(layer, "height", file, "layer", problems, true) != out->height) {
        add(problems, file, "the tile layer's size differs from the map's");
    }
    const auto* data = layer->FirstChildElement("data");
    const char* encoding = data ? data->Attribute("encoding") : nullptr;
    if (!data || !encoding || std::string(encoding) != "csv") {
        add(problems, file, "the tile layer's data is not CSV");
        return false;
    }
    const char* csv = data->GetText();
    for (const auto& piece : splitNonEmpty(csv ? csv : "", ',')) {
        std::string t;
        for (char c : piece) {
            if (c != '\n' && c != '\r' && c != ' ' && c != '\t') t += c;
        }
        if (t.empty()) continue;
        char* endp = nullptr;
        long v = std::strtol(t.c_str(), &endp, 10);
        if (*endp != '\0' || v < 0) {
            add(problems, file, "tile layer entry \"" + t + "\" is not a tile number");
            return false;
        }
        out->gids.push_back(static_cast<int>(v));
    }
    return true;
}

bool parseTips(const std::string& text, const std::string& file, TipTable* out, Problems* problems) {
    int line = 0;
    for (const auto& row : splitNonEmpty(text, '\n')) {
        ++line;
        size_t tab = row.find('\t');
        if (tab == std::string::npos) {
            add(problems, file, "line " + std::to_string(line) + ": no tab between map number and text");
            continue;
        }
        int map = std::atoi(row.substr(0, tab).c_str());
        if (out->count(map)) add(problems, file, "map " + std::to_string(map) + " has two tips");
        (*out)[map] = row.substr(tab + 1);
    }
    return true;
}

}  // namespace levelcheck

/*
 * Parses the role table and copies one role's four integers into floats. Only text that is not a
 * JSON object fails the call; smaller faults cost a warning and leave the number at 0. The result
 * is cleared first, so no path leaves old numbers in it.
 */
#include "game/RoleInfo.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include "engine/core/Log.h"

namespace {

// Upper bound for all four numbers; its negative is the lower bound of foot_pos alone.
constexpr int kMaxUnits = 4096;

}  // namespace

bool readRoleInfo(const std::string& json, const std::string& role, const std::string& source,
                  RoleInfo* out) {
    *out = RoleInfo();
    rapidjson::Document doc;
    // Iterative: deeply nested arrays cost heap, not the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        fl::logError("%s: not valid JSON: %s at byte %zu", source.c_str(),
                     rapidjson::GetParseError_En(doc.GetParseError()), doc.GetErrorOffset());
        return false;
    }
    if (!doc.IsObject()) {
        fl::logError("%s: not a JSON object", source.c_str());
        return false;
    }
    auto member = doc.FindMember(role.c_str());
    if (member == doc.MemberEnd() || !member->value.IsObject()) {
        fl::logWarn("%s: no role \"%s\"; its numbers read as 0", source.c_str(), role.c_str());
        // Still a success: the table itself was readable, and the cleared result already holds the
        // zeros.
        return true;
    }
    const rapidjson::Value& v = member->value;
    const struct {
        const char* key;
        float* field;
        int lo;
    } kFields[] = {{"width", &out->width, 1},
                   {"height", &out->height, 1},
                   {"speed", &out->speed, 1},
                   {"foot_pos", &out->footPos, -kMaxUnits}};
    for (const auto& f : kFields) {
        auto it = v.FindMember(f.key);
        // IsInt also turns down 50.0 and numbers too big for an int, so GetInt below always has an
        // int to return.
        if (it == v.MemberEnd() || !it->value.IsInt()) {
            fl::logWarn("%s: role \"%s\": \"%s\" is missing or not an integer; read as 0", source.c_str(),
                        role.c_str(), f.key);
            continue;
        }
        const int n = it->value.GetInt();
        // A width of 0 or 5000 is refused and stays 0, not clamped; a foot_pos of -20 passes.
        if (n < f.lo || n > kMaxUnits) {
            fl::logWarn("%s: role \"%s\": \"%s\" %d is outside %d..%d; read as 0", source.c_str(),
                        role.c_str(), f.key, n, f.lo, kMaxUnits);
            continue;
        }
        *f.field = static_cast<float>(n);
    }
    return true;
}

#include "platform/desktop/StoredSettingsJson.h"

#include <cstdio>

#include "engine/storage/SettingsStore.h"

namespace fl {
namespace {

// Keys are arbitrary bytes: anything that is not printable ASCII is written as \u00XX of
// its byte, so the output is always valid JSON whatever the file held.
void appendString(std::string& out, const std::string& text) {
    out += '"';
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

}  // namespace

std::string storedSettingsJson(const SettingsStore& store) {
    std::string out = "{";
    bool first = true;
    for (const SettingsStore::Entry& e : store.entries()) {
        if (!first) out += ',';
        first = false;
        appendString(out, e.key);
        out += ':';
        switch (e.type) {
            case SettingsStore::Entry::Type::Bool: out += e.number ? "true" : "false"; break;
            case SettingsStore::Entry::Type::Int: out += std::to_string(e.number); break;
            case SettingsStore::Entry::Type::String: appendString(out, e.text); break;
        }
    }
    out += '}';
    return out;
}

}  // namespace fl

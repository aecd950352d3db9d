#include "platform/desktop/StoredSettingsJson.h"

#include <cstdint>
#include <cstdio>

#include "engine/resources/Utf8.h"
#include "engine/storage/SettingsStore.h"

namespace fl {
namespace {

// Keys and strings are arbitrary bytes: they are decoded as UTF-8 (ill-formed bytes become
// U+FFFD) and everything outside printable ASCII is written as \u escapes, so the output is
// always valid JSON that means what the store holds.
void appendString(std::string& out, const std::string& text) {
    out += '"';
    auto escape = [&out](uint32_t unit) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(unit & 0xffff));
        out += buf;
    };
    for (uint32_t c : decodeUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else if (c > 0xffff) {
            escape(0xd800 + ((c - 0x10000) >> 10));
            escape(0xdc00 + ((c - 0x10000) & 0x3ff));
        } else {
            escape(c);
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
            case SettingsStore::Entry::Type::Bool:
                out += e.number ? "true" : "false";
                break;
            case SettingsStore::Entry::Type::Int:
                out += std::to_string(e.number);
                break;
            case SettingsStore::Entry::Type::String:
                appendString(out, e.text);
                break;
        }
    }
    out += '}';
    return out;
}

}  // namespace fl

#pragma once
// The stored settings as one JSON object (key to value), for --print-settings.

#include <string>

namespace fl {

class SettingsStore;

/// {"key":value,...} in key order: booleans as true/false, integers as numbers,
/// strings as JSON strings in plain ASCII (anything else \u-escaped).
std::string storedSettingsJson(const SettingsStore& store);

}  // namespace fl

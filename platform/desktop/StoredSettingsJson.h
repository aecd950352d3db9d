#pragma once
// The stored settings as one JSON object (key to value), for --print-settings.

#include <string>

namespace fl {

class SettingsStore;

/// {"key":value,...} in key order: booleans as true/false, integers as numbers,
/// strings as JSON strings (control characters and invalid UTF-8 escaped safely).
std::string storedSettingsJson(const SettingsStore& store);

}  // namespace fl

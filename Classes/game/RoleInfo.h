#pragma once
// The role table "res/players.bin": a JSON object with one member per role
// name, each holding the integers "width", "height", "speed" and "foot_pos".
// The player reads its selected role's numbers through readRoleInfo when it
// is made.

#include <string>

struct RoleInfo {
    float width = 0;
    float height = 0;
    float speed = 0;
    float footPos = 0;
};

/// Fills `out` from the member `role` of the table text. A missing role or key,
/// a value that is not an integer, or one out of range (width, height and speed
/// above 0, every value within +-4096) reads as 0, with a warning naming
/// `source`. False (and `out` all 0) when the text is not a JSON object.
bool readRoleInfo(const std::string& json, const std::string& role, const std::string& source, RoleInfo* out);

#pragma once
// Readers of the content files, one small function per format. Each hands the
// text to the game's own loader (MapUtil's parsers, the engine's TMX reader),
// turns what that loader logs into Problems against `file`, and copies the
// records it read into levelcheck's plain records. The role table and the
// tips have no loader in the game, so levelcheck reads them itself.

#include <string>

#include "tools/levelcheck/Content.h"

namespace levelcheck {

/// Whole file as bytes; false when it cannot be read.
bool readFile(const std::string& path, std::string* out);

bool parseCatalogue(const std::string& text, const std::string& file, Catalogue* out, Problems* problems);
bool parseMonsterTable(const std::string& text, const std::string& file, MonsterTable* out,
                       Problems* problems);
bool parseRoleTable(const std::string& text, const std::string& file, RoleTable* out, Problems* problems);
bool parseLevelList(const std::string& text, const std::string& file, LevelList* out, Problems* problems);
bool parsePlacement(const std::string& text, const std::string& file, PlacementFile* out, Problems* problems);
bool parseTileMap(const std::string& text, const std::string& file, TileMap* out, Problems* problems);
bool parseTips(const std::string& text, const std::string& file, TipTable* out, Problems* problems);

/// Splits on one separator character, dropping empty pieces (as the game's split does).
std::vector<std::string> splitNonEmpty(const std::string& text, char separator);

}  // namespace levelcheck

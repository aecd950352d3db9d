/*
 * Reads the game's content files into one GameContent, adding a line of text for each file that
 * fails instead of stopping at the first. The fixed tables come before the per-level files,
 * because the rows of the level list name those.
 */
#include "tools/assetgen/Content.h"

#include "tools/levelcheck/Loaders.h"

namespace assetgen {
namespace {

// Only the first problem's reason is reported, and problems noted by a parse that succeeds are
// dropped.
template <typename Table, typename Parser>
bool readOne(const std::string& sourceDir, const std::string& file, Parser parse, Table* out,
             std::vector<std::string>* errors) {
    std::string text;
    if (!levelcheck::readFile(sourceDir + "/" + file, &text)) {
        errors->push_back(file + ": cannot be read (looked in " + sourceDir + ")");
        return false;
    }
    levelcheck::Problems problems;
    if (!parse(text, file, out, &problems)) {
        std::string why = problems.empty() ? "not in the expected format" : problems.front().reason;
        errors->push_back(file + ": " + why);
        return false;
    }
    return true;
}

}  // namespace

bool loadContent(const std::string& sourceDir, GameContent* out, std::vector<std::string>* errors) {
    bool ok = readOne(sourceDir, "res/scenetex.cfg", levelcheck::parseCatalogue, &out->catalogue, errors);
    // The call stands before "&& ok" so that an earlier failure cannot short-circuit it and leave
    // this file unread.
    ok = readOne(sourceDir, "res/players.bin", levelcheck::parseRoleTable, &out->roles, errors) && ok;
    ok = readOne(sourceDir, "res/map.txt", levelcheck::parseLevelList, &out->levels, errors) && ok;
    ok = readOne(sourceDir, "res/tips.txt", levelcheck::parseTips, &out->tips, errors) && ok;
    if (ok && out->catalogue.cells.empty()) {
        errors->push_back("res/scenetex.cfg: no cell entries");
        ok = false;
    }
    // Runs even after a failure above. A row starting with "1101" reads res/map/map1101.sce and
    // map/map1101.tmx; indexing the maps creates both entries before the files are read, so a
    // failed level still has them.
    for (const std::vector<std::string>& row : out->levels.rows) {
        if (row.empty()) continue;
        const std::string& map = row[0];
        ok = readOne(sourceDir, "res/map/map" + map + ".sce", levelcheck::parsePlacement, &out->placements[map],
                     errors) &&
             ok;
        ok = readOne(sourceDir, "map/map" + map + ".tmx", levelcheck::parseTileMap, &out->tileMaps[map], errors) &&
             ok;
    }
    return ok;
}

}  // namespace assetgen

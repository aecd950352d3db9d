// levelcheck: static validation of the shipped levels and data tables.
//
//   levelcheck [ASSET_ROOT] [--maps 1101,1204,...] [--show MAP] [--art DIR]
//
// Reads the catalogue, the monster and role tables, the level list, the tips
// and every level's tile map and placement file through the game's loaders,
// builds every level's layers with the game's map builder, prints one line
// per level and a summary, and exits 1 when anything is wrong (each problem
// names its file and the reason). The asset root defaults to "assets" next to
// the binary; the generated atlases the layers are built with are looked for
// in DIR (default: that same folder next to the binary).

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/levelcheck/Checks.h"
#include "tools/levelcheck/LayerBuild.h"
#include "tools/levelcheck/Loaders.h"
#include "tools/levelcheck/Render.h"

using namespace levelcheck;

namespace {

std::string defaultRoot(const char* argv0) {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    std::string exe = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string(argv0);
    size_t slash = exe.rfind('/');
    return (slash == std::string::npos ? std::string(".") : exe.substr(0, slash)) + "/assets";
}

void print(const Problems& problems, const char* indent) {
    for (const auto& pr : problems) std::printf("%s%s: %s\n", indent, pr.file.c_str(), pr.reason.c_str());
}

// Reads one file of the content; a missing file is a problem of its own.
bool load(const std::string& root, const std::string& rel, std::string* text, Problems* problems) {
    if (!readFile(root + "/" + rel, text)) {
        problems->push_back({rel, "cannot be read"});
        return false;
    }
    return true;
}

int usage() {
    std::fprintf(
        stderr,
        "usage: levelcheck [ASSET_ROOT] [--maps N,N,...] [--show N] [--art DIR] [--without-class T,T,...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root, art;
    std::vector<int> maps = allMapNumbers();
    int show = 0;
    std::vector<int> classless;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--maps" && i + 1 < argc) {
            maps.clear();
            for (const auto& m : splitNonEmpty(argv[++i], ',')) maps.push_back(std::atoi(m.c_str()));
        } else if (a == "--show" && i + 1 < argc) {
            show = std::atoi(argv[++i]);
        } else if (a == "--without-class" && i + 1 < argc) {
            for (const auto& t : splitNonEmpty(argv[++i], ',')) classless.push_back(std::atoi(t.c_str()));
        } else if (a == "--art" && i + 1 < argc) {
            art = argv[++i];
        } else if (a == "--help" || a == "-h") {
            return usage();
        } else if (!a.empty() && a[0] != '-' && root.empty()) {
            root = a;
        } else {
            return usage();
        }
    }
    if (root.empty()) root = defaultRoot(argv[0]);
    if (art.empty()) art = defaultRoot(argv[0]);

    Content content;
    Problems global;
    std::string text;
    if (load(root, "res/scenetex.cfg", &text, &global))
        parseCatalogue(text, "res/scenetex.cfg", &content.catalogue, &global);
    if (load(root, "res/monsters.bin", &text, &global))
        parseMonsterTable(text, "res/monsters.bin", &content.monsters, &global);
    if (load(root, "res/players.bin", &text, &global))
        parseRoleTable(text, "res/players.bin", &content.roles, &global);
    if (load(root, "res/map.txt", &text, &global))
        parseLevelList(text, "res/map.txt", &content.levelList, &global);
    if (load(root, "res/tips.txt", &text, &global)) parseTips(text, "res/tips.txt", &content.tips, &global);
    checkCatalogue(content, &global);
    checkMonsterTable(content, &global);
    checkRoleTable(content, &global);
    checkLevelList(content, maps, &global);
    checkTips(content, maps, &global);
    print(global, "FAIL ");

    LayerBuilder layers(root, art);
    layers.setClasslessTypes(classless);
    if (!layers.hasArt())
        std::printf("note: no atlases in %s: layers are built without pictures\n", art.c_str());

    int failed = 0;
    size_t problemCount = global.size();
    std::vector<LevelStats> stats;
    for (int map : maps) {
        const std::string n = std::to_string(map);
        Problems problems;
        TileMap tmx;
        PlacementFile sce;
        bool ok = load(root, "map/map" + n + ".tmx", &text, &problems) &&
                  parseTileMap(text, "map/map" + n + ".tmx", &tmx, &problems);
        ok = load(root, "res/map/map" + n + ".sce", &text, &problems) &&
             parsePlacement(text, "res/map/map" + n + ".sce", &sce, &problems) && ok;
        LevelStats st;
        int objects = 0;
        if (ok) st = checkLevel(map, content, tmx, sce, &problems);
        if (ok) objects = layers.build(map, &problems);
        stats.push_back(st);
        if (map == show && ok) std::printf("%s", renderLevel(content, tmx, sce).c_str());
        if (problems.empty()) {
            std::printf("ok   %d  %-9s %2dx%-2d  monsters %2d  blocks+boxes %2d  traps %2d  objects %3d%s\n",
                        map, sceneOf(map).c_str(), st.width, st.height, st.monsters, st.destructibles,
                        st.traps, objects, showsTip(map) ? "  tip" : "");
        } else {
            ++failed;
            std::printf("FAIL %d  %s\n", map, sceneOf(map).c_str());
            print(problems, "     ");
        }
        problemCount += problems.size();
    }
    Problems across;
    checkProgression(stats, &across);
    print(across, "FAIL ");
    problemCount += across.size();
    std::printf("levelcheck: %zu levels, %zu ok, %d failed; %zu problem%s\n", maps.size(),
                maps.size() - static_cast<size_t>(failed), failed, problemCount,
                problemCount == 1 ? "" : "s");
    return problemCount ? 1 : 0;
}

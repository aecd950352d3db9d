/*
 * Runs a table of folder and name pairs through resolveAssetPath and checks both the returned flag
 * and the output string.
 */
#include "engine/resources/AssetPath.h"

#include <gtest/gtest.h>

namespace {

TEST(AssetPath, ResolvesInsideTheRootAndRefusesEscapes) {
    struct Case {
        const char* folder;
        // A std::string, so that the entry built with length 7 keeps its embedded zero byte.
        std::string name;
        // One ".." may cancel a relative folder: "maps/" with "../art/tiles.png" gives
        // "art/tiles.png". An absolute folder may not be climbed at all.
        const char* expect;  // null: refused
    } cases[] = {
        {"", "tiles.png", "tiles.png"},
        {"maps/", "tiles.png", "maps/tiles.png"},
        {"maps", "./art//tiles.png", "maps/art/tiles.png"},
        {"maps/", "../art/tiles.png", "art/tiles.png"},
        {"maps/deep/", "../../tiles.png", "tiles.png"},
        {"/srv/game/maps/", "art/t.png", "/srv/game/maps/art/t.png"},
        {"", "../tiles.png", nullptr},
        {"maps/", "../../tiles.png", nullptr},
        {"maps/", "a/../../../tiles.png", nullptr},
        {"../outside/", "tiles.png", nullptr},
        {"maps/", "/etc/passwd", nullptr},
        {"maps/", "..\\tiles.png", nullptr},
        {"maps/", std::string("a\0b.png", 7), nullptr},
        {"maps/", "", nullptr},
        {"maps/", "..", nullptr},
        {"/srv/game/maps/", "../secret.png", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " + " + c.name);
        // The marker text shows that a refusal leaves the output as it was.
        std::string out = "untouched";
        bool ok = fl::resolveAssetPath(c.folder, c.name, &out);
        EXPECT_EQ(ok, c.expect != nullptr);
        EXPECT_EQ(out, c.expect ? c.expect : "untouched");
    }
}

}  // namespace

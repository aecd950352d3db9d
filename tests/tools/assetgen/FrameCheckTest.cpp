// The screen check: what a screen names must be drawn where that screen looks.

#include <cairo.h>

#include <gtest/gtest.h>

#include "tools/assetgen/AssetPipeline.h"
#include "tools/assetgen/FrameCheck.h"

namespace assetgen {
namespace {

// Adds a solid, opaque red frame of w x h pixels to the atlas. The surface reference made here is
// released right after addFrame, so the pipeline cannot rely on this one to keep the pixels.
void addBox(AssetPipeline& p, const std::string& atlas, const std::string& frame, int w, int h) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    p.addFrame(atlas, frame, s);
    cairo_surface_destroy(s);
}

// Matches part of a line, so the expectations below can leave out the rest of a message.
bool anyContains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

TEST(FrameCheckTest, ReportsWhatEachScreenCannotFind) {
    AssetPipeline p("unused");
    // With the 2 columns and 1 row given below, 160 x 80 pixels cut into two cells of 80 x 80.
    addBox(p, "textures/a-hd", "fuse.png", 160, 80);
    addBox(p, "textures/b-hd", "star.png", 40, 40);
    // The same frame name goes into two atlases that the screen loads, which makes the lookup
    // ambiguous and must count as an error.
    addBox(p, "textures/c-hd", "star.png", 40, 40);
    // The screen does not list this atlas, so this one box leads to two reports: the frame is
    // missing, and the atlas is loaded by nobody.
    addBox(p, "textures/d-hd", "lost.png", 10, 10);

    Screen front;
    front.name = "front end";
    front.atlases = {"textures/a-hd", "textures/b-hd", "textures/c-hd", "textures/never-hd"};
    front.frames = {{"fuse.png", 2, 1, 0, 0, "bomb fuse, 2 frames"},
                    {"star.png", 1, 1, 0, 0, "star"},
                    {"ghost.png", 1, 1, 0, 0, "not drawn anywhere"},
                    {"lost.png", 1, 1, 0, 0, "drawn where no screen looks"}};
    CheckReport r = checkScreens({front}, p, {"textures/a-hd", "textures/b-hd", "textures/c-hd"});

    struct Want {
        bool error;  // in errors, else in missing
        const char* text;
    } wants[] = {
        {false, "\"ghost.png\" (not drawn anywhere) is not drawn"},
        {false, "\"lost.png\" (drawn where no screen looks) is only in atlas \"textures/d-hd\""},
        {false, "atlas \"textures/never-hd\" is loaded but not drawn; needed by front end"},
        {true, "\"star.png\" is in both \"textures/b-hd\" and \"textures/c-hd\""},
        {true, "atlas \"textures/d-hd\" (1 frames) is loaded by no screen"},
    };
    for (const Want& w : wants) EXPECT_TRUE(anyContains(w.error ? r.errors : r.missing, w.text)) << w.text;
    // The exact counts catch reports beyond those wanted: three missing (ghost, lost and the
    // never-drawn atlas) and two errors (the doubled star and the unloaded atlas).
    EXPECT_EQ(r.missing.size(), 3u);
    EXPECT_EQ(r.errors.size(), 2u);
    EXPECT_FALSE(anyContains(r.errors, "fuse.png")) << "a fuse strip of two 80 x 80 frames fits its rule";
}

}  // namespace
}  // namespace assetgen

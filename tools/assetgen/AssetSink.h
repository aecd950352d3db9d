#pragma once
// What every drawing module of the asset generator hands its results to.
// The pipeline packs frames into atlases, writes pictures and files under
// the runtime asset root, and checks that every screen finds its frames.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

class AssetSink {
public:
    virtual ~AssetSink() = default;

    /// A sprite frame named `frame` (for example "coin0.png") in the atlas
    /// `atlas` (a base path such as "textures/item-hd"). `image` is a Cairo
    /// ARGB32 surface (premultiplied), one pixel per point; the sink copies it.
    virtual void addFrame(const std::string& atlas, const std::string& frame, cairo_surface_t* image) = 0;
    /// A standalone PNG picture at `path` under the asset root ("images/bg.png").
    virtual void addPicture(const std::string& path, cairo_surface_t* image) = 0;
    /// Any other file, written as given ("music/bg/music_main_bg.mp3").
    virtual void addFile(const std::string& path, const std::vector<uint8_t>& bytes) = 0;
    /// The committed content folder (assets/), for the catalogue, the levels and the tips.
    virtual const std::string& sourceDir() const = 0;
};

/// The drawing modules: each registers everything it draws.
void drawGameArt(AssetSink& sink);   // catalogue cells, roles, monsters, bombs, flames, items, effects
void drawUiArt(AssetSink& sink);     // screens, buttons, heads-up display, dialogs, pictures
void makeSounds(AssetSink& sink);    // music and sound effects

}  // namespace assetgen

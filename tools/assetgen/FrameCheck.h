#pragma once
// Holds what the drawing modules made against what the screens use: every
// frame a screen names must sit in exactly one of the atlases that screen
// loads, with the size its layout needs; every picture and file it reads must
// exist; and every drawn atlas must be one that some screen loads.

#include <string>
#include <vector>

#include "tools/assetgen/AssetPipeline.h"
#include "tools/assetgen/ScreenFrames.h"

namespace assetgen {

struct CheckReport {
    /// Things drawn wrongly: a size that does not fit its layout, a frame in
    /// two atlases of one screen, an atlas no screen loads.
    std::vector<std::string> errors;
    /// Things not drawn at all (or not where a screen looks): what the drawing
    /// modules still owe. One line per frame or file, naming the screens.
    std::vector<std::string> missing;
};

CheckReport checkScreens(const std::vector<Screen>& screens, const AssetPipeline& assets,
                         const std::vector<std::string>& loadableAtlases);

}  // namespace assetgen

#pragma once
// Review pictures: every frame of an atlas on a grid with its name and size
// under it, at "contact/<atlas with '/' as '_'>.png".

#include <string>

#include "tools/assetgen/AssetPipeline.h"

namespace assetgen {

/// "textures/zh_cn/locale_1-hd" -> "contact/textures_zh_cn_locale_1-hd.png"
std::string contactSheetPath(const std::string& atlas);
/// One sheet per atlas of `pipeline`, added to it as pictures.
void addContactSheets(AssetPipeline& pipeline);
/// The sheet of one atlas's frames (straight from the pipeline's records).
Raster contactSheet(const std::string& atlas, const std::vector<NamedRaster>& frames);

}  // namespace assetgen

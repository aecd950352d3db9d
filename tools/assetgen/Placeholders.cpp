// Weak stand-ins for the drawing modules, so the generator links before (or
// without) them: each draws nothing. A module's real definition overrides its
// stand-in at link time.
#include "tools/assetgen/AssetSink.h"

namespace assetgen {

__attribute__((weak)) void drawGameArt(AssetSink&) {}
__attribute__((weak)) void drawUiArt(AssetSink&) {}
__attribute__((weak)) void makeSounds(AssetSink&) {}

}  // namespace assetgen

// Entry point of the interface art: every screen registers its own pictures.
#include "../AssetSink.h"
#include "UiParts.h"

namespace assetgen {

void drawUiArt(AssetSink& sink) {
    ui::drawLoading(sink);
    ui::drawWelcome(sink);
    ui::drawSelection(sink);
    ui::drawStages(sink);
    ui::drawStore(sink);
    ui::drawHud(sink);
    ui::drawPause(sink);
    ui::drawResult(sink);
    ui::drawTips(sink);
}

}  // namespace assetgen

// Bitmap-font descriptions (AngelCode text ".fnt").
#include "engine/resources/BitmapFontData.h"
#include "fuzz/FuzzSupport.h"

// Drops the parsed result unchecked, so a run fails just when the parser itself does.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    (void)fl::parseBitmapFont(fuzz::asText(data, size), "fuzz.fnt");
    return 0;
}

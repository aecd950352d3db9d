// Sprite-sheet property lists (".plist" beside every atlas).
#include "engine/resources/SpriteSheetData.h"
#include "fuzz/FuzzSupport.h"

// Parses the input and, when that yields a sheet, runs the frame check on it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::optional<fl::SpriteSheetData> sheet = fl::parseSpriteSheet(fuzz::asText(data, size), "fuzz.plist");
    // With the size fixed, the input alone decides which frames fall outside.
    if (sheet) (void)fl::dropFramesOutsideTexture(*sheet, 64, 64, "fuzz.plist");
    return 0;
}

// PNG pictures (single pictures, tile sets, font pages).
#include <cstdlib>

#include "engine/resources/PngCodec.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::optional<fl::Image> image = fl::decodePng(data, size, "fuzz.png", (size & 1) != 0);
    if (image && !image->isValid()) std::abort();
    return 0;
}

// Compressed atlases ".pvr.ccz" (and bare PVR), through the texture loader's entry point.
#include <cstdlib>

#include "engine/resources/ImageLoader.h"
#include "engine/resources/TextureDecode.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::optional<fl::Image> image = fl::decodeImage(data, size, "fuzz.pvr.ccz");
    if (image && !image->isValid()) std::abort();
    // The form textures are uploaded in must describe the same picture.
    std::optional<fl::DecodedTexture> texture = fl::decodeTexture(data, size, "fuzz.pvr.ccz");
    if (texture && !texture->isValid()) std::abort();
    if (texture.has_value() != image.has_value()) std::abort();
    return 0;
}

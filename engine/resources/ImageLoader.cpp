/*
 * Identifies a picture by its first bytes and hands it to the matching decoder; loadImageFile
 * reads the bytes through FileUtils and takes the same path.
 */
#include "engine/resources/ImageLoader.h"

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PngCodec.h"
#include "engine/resources/PvrCodec.h"

namespace fl {

std::optional<Image> decodeImage(const uint8_t* data, size_t size, const std::string& name) {
    static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (data && size >= sizeof kPngSignature && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0) {
        return decodePng(data, size, name);
    }
    // looksLikePvr does not match the byte-swapped PVR 3 magic, so a bare big-endian file ends at
    // the general warning below, not at decodePvr's own message.
    if (looksLikeCcz(data, size) || looksLikePvr(data, size)) return decodePvrOrCcz(data, size, name);
    logWarn("image %s: not a PNG or PVR file", name.c_str());
    return std::nullopt;
}

std::optional<Image> loadImageFile(const std::string& name) {
    std::vector<uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(name);
    if (bytes.empty()) {
        logWarn("image %s: cannot read the file", name.c_str());
        return std::nullopt;
    }
    return decodeImage(bytes.data(), bytes.size(), name);
}

}  // namespace fl

/*
 * Writes the bytes to a temporary file beside the target and renames it into place once the write
 * and the close have succeeded.
 */
#include "engine/resources/AtomicFile.h"

#include <cstdio>

#include "engine/core/Log.h"

namespace fl {

bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        logError("cannot write %s", tmp.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Buffered bytes may only reach the disk on close, so its result counts too; fclose comes
    // first in the condition so that it runs even after a short write.
    ok = std::fclose(f) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        logError("cannot write %s", path.c_str());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace fl

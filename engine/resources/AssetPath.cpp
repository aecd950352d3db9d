/*
 * Resolves a relative name against a folder purely on the text, by pushing path segments onto a
 * stack and popping one for each "..". The output is written only on success.
 */
#include "engine/resources/AssetPath.h"

#include <vector>

#include "engine/resources/FileUtils.h"

namespace fl {
namespace {

// Applies the segments of `path` to `stack`; false when ".." pops past the bottom.
bool push(std::vector<std::string>* stack, const std::string& path) {
    size_t start = 0;
    // After the last segment start becomes size + 1, which ends the loop. A trailing '/' gives one
    // more empty segment, skipped like those in "a//b".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (stack->empty()) return false;
            stack->pop_back();
        } else {
            stack->push_back(part);
        }
    }
    return true;
}

}  // namespace

bool resolveAssetPath(const std::string& folder, const std::string& relative, std::string* out) {
    if (relative.empty() || relative[0] == '/' || relative.find('\\') != std::string::npos ||
        relative.find('\0') != std::string::npos || folder.find('\0') != std::string::npos) {
        return false;
    }
    bool absolute = !folder.empty() && folder[0] == '/';
    std::vector<std::string> stack;
    // An absolute folder is left off the stack, so ".." cannot pop its segments: with
    // "/data/maps", "x/../a.png" resolves to "a.png" inside it, but "../a.png" fails.
    if (!absolute && !push(&stack, folder)) return false;
    if (!push(&stack, relative) || stack.empty()) return false;
    std::string joined;
    for (const auto& part : stack) {
        if (!joined.empty()) joined += '/';
        joined += part;
    }
    if (!FileUtils::isSafeRelativePath(joined)) return false;
    *out = absolute ? FileUtils::joinPath(folder, joined) : joined;
    return true;
}

}  // namespace fl

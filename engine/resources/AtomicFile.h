#pragma once
// Writing saved pictures without leaving half a file behind when the disk fills or the game dies mid-write.

#include <cstdint>
#include <string>
#include <vector>

namespace fl {

/// Writes to `path` + ".tmp" and renames over `path`; logs and returns false on failure.
[[nodiscard]] bool writeFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace fl

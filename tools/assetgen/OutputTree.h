#pragma once
// Writes the generated tree: a file is rewritten only when its bytes change
// (so file times, and whatever depends on them, stay put), and files that an
// earlier run wrote but this one no longer makes are removed.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

/// Relative, '/'-separated, no empty, "." or ".." pieces, no backslashes.
bool isSafeRelativePath(const std::string& path);

struct WriteReport {
    int written = 0;
    int unchanged = 0;
    int removed = 0;
    std::vector<std::string> errors;
};

/// `files` maps paths under `root` to their bytes. The list of what was
/// written is kept in `root`/`manifestName` for the next run's clean-up.
WriteReport writeTree(const std::string& root, const std::map<std::string, std::vector<uint8_t>>& files,
                      const std::string& manifestName = ".assetgen.manifest");

/// Whole file; false when it cannot be read.
bool readBytes(const std::string& path, std::vector<uint8_t>* out);

}  // namespace assetgen

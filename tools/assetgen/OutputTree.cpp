/*
 * Brings a folder into line with a map of generated files while touching as little as possible.
 * writeTree reads the manifest of the previous run, compares each file with what is on disk
 * through sameContent, and passes only the differing ones to writeFile. Whatever the old manifest
 * lists and the new map lacks is deleted, and the new manifest is stored last. isSafeRelativePath
 * guards both the paths to write and the paths to delete.
 */
#include "tools/assetgen/OutputTree.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace assetgen {
namespace fs = std::filesystem;

bool isSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: "a/" leaves start at 2, equal to
    // the size, and the last piece is empty.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string piece = path.substr(start, end - start);
        if (piece.empty() || piece == "." || piece == "..") return false;
        start = end + 1;
    }
    // A newline in a name would split its manifest entry in two. Comparing as unsigned char lets
    // UTF-8 bytes through.
    for (unsigned char c : path)
        if (c < 0x20) return false;
    return true;
}

bool readBytes(const std::string& path, std::vector<uint8_t>* out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // tellg gives -1 when the stream cannot be positioned. An empty file is a success with an
    // empty vector.
    if (size < 0) return false;
    in.seekg(0);
    out->resize(size_t(size));
    if (size > 0) in.read(reinterpret_cast<char*>(out->data()), size);
    return bool(in);
}

namespace {

bool sameContent(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::error_code ec;
    // The size comparison settles most changed files without reading them.
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) != bytes.size()) return false;
    std::vector<uint8_t> old;
    return readBytes(path, &old) && old == bytes;
}

// Temp file and rename, so that a killed run never leaves half a file behind.
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    if (ec) {
        *error = "cannot make the folder of " + path + ": " + ec.message();
        return false;
    }
    // The temporary file sits beside its target, so the rename stays within one folder.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            *error = "cannot write " + tmp;
            return false;
        }
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!out) {
            *error = "cannot write " + tmp;
            return false;
        }
    }
    // The stream's block has ended by now, so the data is flushed and the file closed before it
    // takes its final name.
    fs::rename(tmp, path, ec);
    if (ec) {
        *error = "cannot rename " + tmp + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

WriteReport writeTree(const std::string& root, const std::map<std::string, std::vector<uint8_t>>& files,
                      const std::string& manifestName) {
    WriteReport report;
    std::string manifestPath = (fs::path(root) / manifestName).string();
    std::set<std::string> previous;
    std::vector<uint8_t> oldManifest;
    if (readBytes(manifestPath, &oldManifest)) {
        std::istringstream in(std::string(oldManifest.begin(), oldManifest.end()));
        for (std::string line; std::getline(in, line);)
            if (isSafeRelativePath(line)) previous.insert(line);
    }
    std::string manifest;
    for (const auto& [path, bytes] : files) {
        if (!isSafeRelativePath(path)) {
            report.errors.push_back("refusing to write outside the asset root: \"" + path + "\"");
            continue;
        }
        // Listed before the write is tried: if it fails, an older copy is kept now and is still
        // known to the next run's clean-up.
        manifest += path + "\n";
        previous.erase(path);
        std::string full = (fs::path(root) / path).string();
        if (sameContent(full, bytes)) {
            ++report.unchanged;
            continue;
        }
        std::string error;
        if (writeFile(full, bytes, &error)) {
            ++report.written;
        } else {
            report.errors.push_back(error);
        }
    }
    // What remains was made by an earlier run and is not wanted now. Without a readable manifest
    // the set is empty and nothing is removed.
    for (const std::string& stale : previous) {
        std::error_code ec;
        if (fs::remove(fs::path(root) / stale, ec)) ++report.removed;
    }
    std::vector<uint8_t> manifestBytes(manifest.begin(), manifest.end());
    std::string error;
    if (!sameContent(manifestPath, manifestBytes) && !writeFile(manifestPath, manifestBytes, &error))
        report.errors.push_back(error);
    return report;
}

}  // namespace assetgen

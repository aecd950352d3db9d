/*
 * Turns asset names into paths on disk, reads whole files and prepares the folder for written
 * data. One lazily created instance holds the asset root, the search folders and the writable
 * path. Both content getters go through readFile, which asks fullPathForFilename for the path, so
 * a change in lookup order affects them all. Folders are stored with a trailing slash by
 * withSlash, and getWritablePath relies on that when it cuts the last character.
 */
#include "engine/resources/FileUtils.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

namespace fl {
namespace {

FileUtils* g_files = nullptr;

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isAbsolute(const std::string& path) { return !path.empty() && path[0] == '/'; }

std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!g_files) g_files = new FileUtils();
    return g_files;
}

// The root and search paths go with the instance: the next getInstance builds a new one with the
// default root, and pointers obtained before this call dangle.
void FileUtils::destroyInstance() {
    delete g_files;
    g_files = nullptr;
}

FileUtils::FileUtils() : _root("assets/") {}

void FileUtils::setAssetRoot(const std::string& root) { _root = withSlash(root.empty() ? "." : root); }

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    _searchPaths.clear();
    for (const auto& p : paths) addSearchPath(p);
}

// An empty path stays empty, and joinPath then yields the asset root itself for this entry.
void FileUtils::addSearchPath(const std::string& path) { _searchPaths.push_back(withSlash(path)); }

std::string FileUtils::joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (name.empty()) return folder;
    bool slashA = folder.back() == '/', slashB = name.front() == '/';
    if (slashA && slashB) return folder + name.substr(1);
    if (slashA || slashB) return folder + name;
    return folder + "/" + name;
}

std::string FileUtils::directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Walks the segments between slashes and refuses one that is exactly "..", so "a/../b" fails while
// "a..b" passes. A NUL is refused because c_str() would end the path there.
bool FileUtils::isSafeRelativePath(const std::string& path) {
    if (path.empty() || isAbsolute(path) || path.find('\\') != std::string::npos ||
        path.find('\0') != std::string::npos) {
        return false;
    }
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    return true;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (isAbsolute(name)) return isRegularFile(name) ? name : std::string();
    for (const auto& dir : _searchPaths) {
        // An absolute search folder ignores the root. With root "assets/", folder "hd/" and name
        // "a.png", the path tried is "assets/hd/a.png".
        std::string base = isAbsolute(dir) ? dir : joinPath(_root, dir);
        std::string full = joinPath(base, name);
        if (isRegularFile(full)) return full;
    }
    std::string full = joinPath(_root, name);
    return isRegularFile(full) ? full : std::string();
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

bool FileUtils::readFile(const std::string& name, size_t maxBytes, std::string* out) const {
    out->clear();
    std::string full = fullPathForFilename(name);
    if (full.empty()) {
        logWarn("file not found: %s", name.c_str());
        return false;
    }
    FILE* f = std::fopen(full.c_str(), "rb");
    if (!f) {
        logWarn("cannot open %s", full.c_str());
        return false;
    }
    struct stat st;
    // The size comes from the open handle, so it describes the file being read even if the path is
    // replaced meanwhile. The cap is checked before the resize, so an oversized file costs no
    // memory.
    if (::fstat(fileno(f), &st) != 0 || st.st_size < 0 || static_cast<uint64_t>(st.st_size) > maxBytes) {
        logWarn("refusing %s: size unknown or above %zu bytes", full.c_str(), maxBytes);
        std::fclose(f);
        return false;
    }
    out->resize(static_cast<size_t>(st.st_size));
    size_t got = out->empty() ? 0 : std::fread(&(*out)[0], 1, out->size(), f);
    std::fclose(f);
    if (got != out->size()) {
        logWarn("short read of %s (%zu of %zu bytes)", full.c_str(), got, out->size());
        out->clear();
        return false;
    }
    return true;
}

std::string FileUtils::getStringFromFile(const std::string& name, size_t maxBytes) const {
    std::string s;
    // The result can be dropped because readFile leaves the string empty on failure; an empty file
    // looks the same to the caller.
    readFile(name, maxBytes, &s);
    return s;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name, size_t maxBytes) const {
    std::string s;
    if (!readFile(name, maxBytes, &s)) return {};
    return std::vector<uint8_t>(s.begin(), s.end());
}

bool FileUtils::makeDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 skips a leading slash, so "/a/b" makes "/a" and then "/a/b".
        pos = path.find('/', pos + 1);
        partial = path.substr(0, pos);
        if (partial.empty()) continue;
        if (::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST) {
            logError("cannot make folder %s", partial.c_str());
            return false;
        }
    }
    struct stat st;
    // EEXIST also arises when a plain file has the name, so this check is what proves that the
    // last part is a folder.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void FileUtils::setWritablePath(const std::string& path) { _writable = withSlash(path); }

std::string FileUtils::getWritablePath() const {
    // The default is chosen once and kept in the mutable member, so later changes of the
    // environment have no effect. setWritablePath("") clears it and brings the choice back.
    if (_writable.empty()) {
        const char* xdg = std::getenv("XDG_DATA_HOME");
        const char* home = std::getenv("HOME");
        if (xdg && *xdg) {
            _writable = joinPath(xdg, "fuselark/");
        } else if (home && *home) {
            _writable = joinPath(home, ".local/share/fuselark/");
        } else {
            _writable = "./fuselark-data/";
        }
    }
    makeDirectories(_writable.substr(0, _writable.size() - 1));
    return _writable;
}

}  // namespace fl

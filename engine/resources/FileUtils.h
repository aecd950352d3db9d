#pragma once
// File access rooted at the asset folder. Relative names are looked up in the
// search paths (each relative to the asset root, in order) and then in the
// asset root itself; absolute names are used as they are.

#include <cstdint>
#include <string>
#include <vector>

namespace fl {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    void setAssetRoot(const std::string& root);
    const std::string& getAssetRoot() const { return _root; }
    /// Folders (relative to the asset root, or absolute) searched before the root.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    /// The first existing full path of `name`, or "" when none exists.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;
    /// The whole file; empty (with a log line) when it cannot be read or exceeds `maxBytes`.
    std::string getStringFromFile(const std::string& name, size_t maxBytes = kDefaultMaxBytes) const;
    std::vector<uint8_t> getDataFromFile(const std::string& name, size_t maxBytes = kDefaultMaxBytes) const;

    /// The folder for settings and saved pictures, ending in '/'. Made on first use.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    /// True for a relative path that stays inside its base folder (no "..", no root, no backslash tricks).
    static bool isSafeRelativePath(const std::string& path);
    /// Joins a folder and a name with exactly one '/'.
    static std::string joinPath(const std::string& folder, const std::string& name);
    /// The folder part of a path, ending in '/', or "" for a bare name.
    static std::string directoryOf(const std::string& path);
    /// Makes a folder and its parents; true when it exists afterwards.
    static bool makeDirectories(const std::string& path);

    static constexpr size_t kDefaultMaxBytes = 256u * 1024u * 1024u;

private:
    FileUtils();
    bool readFile(const std::string& name, size_t maxBytes, std::string* out) const;

    std::string _root;
    std::vector<std::string> _searchPaths;
    mutable std::string _writable;
};

}  // namespace fl

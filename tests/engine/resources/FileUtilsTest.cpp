/*
 * Exercises file lookup, reading, the writable folder and the path helpers against real files in a
 * temporary folder. The fixture builds a small tree, makes it the asset root of the FileUtils
 * singleton and collects log lines, then undoes all of this after each test. Lookup tries the
 * search paths in order and then the asset root, and a failed lookup or read shows as an empty
 * result. The path helper tests use plain TEST cases, because those functions are called without
 * an instance.
 */
#include "engine/resources/FileUtils.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fl {
namespace {

namespace fs = std::filesystem;

// Owns the temporary tree and the captured log lines. Tests may change the singleton freely, since
// TearDown destroys it.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so it needs a writable string and the final name
        // is read back from it.
        std::string tmpl = (fs::temp_directory_path() / "fl_files_XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        // Must be set before the first write(), which builds its paths from it. The closing slash
        // lets tests form full paths by plain joining.
        root = tmpl + "/";
        write("a.txt", "root a");
        write("only-root.txt", "root only");
        write("sub/b.txt", "sub b");
        write("override/a.txt", "override a");
        write("empty.txt", "");
        // The length of 5 is given because the data starts with a zero byte.
        write("bin.dat", std::string("\x00\x01\xff\x00z", 5));
        // A folder with a file's name, for checking that lookups accept regular files only.
        fs::create_directories(root + "folder.png");
        files()->setAssetRoot(root);
        setLogSink([this](LogLevel, const std::string& line) { logged.push_back(line); });
    }
    // The sink holds a pointer to this fixture, so it is removed before the fixture goes away.
    // Destroying the singleton keeps a root or search path from leaking into the next test.
    void TearDown() override {
        setLogSink(nullptr);
        FileUtils::destroyInstance();
        fs::remove_all(root);
    }
    // Makes the parent folders first, as an ofstream can't create them.
    void write(const std::string& rel, const std::string& bytes) {
        fs::path p = fs::path(root) / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    static FileUtils* files() { return FileUtils::getInstance(); }

    std::string root;
    std::vector<std::string> logged;
};

TEST_F(FileUtilsTest, ReadsTextAndBytesUnderTheAssetRoot) {
    EXPECT_EQ(files()->getAssetRoot(), root);
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "root a");
    EXPECT_EQ(files()->getStringFromFile("sub/b.txt"), "sub b");
    EXPECT_EQ(files()->getDataFromFile("bin.dat"), (std::vector<uint8_t>{0x00, 0x01, 0xff, 0x00, 'z'}));
    EXPECT_EQ(files()->getStringFromFile("bin.dat").size(), 5u) << "embedded zeros are kept";
    EXPECT_EQ(files()->getStringFromFile("empty.txt"), "");
    EXPECT_TRUE(files()->getDataFromFile("empty.txt").empty());
    EXPECT_TRUE(logged.empty()) << "an empty file is not an error";
}

TEST_F(FileUtilsTest, MissingOrOversizedFilesReadAsEmptyWithAWarning) {
    EXPECT_EQ(files()->getStringFromFile("nope.txt"), "");
    EXPECT_TRUE(files()->getDataFromFile("nope.txt").empty());
    // One warning for each of the two reads.
    EXPECT_EQ(logged.size(), 2u);
    logged.clear();
    // "root a" is 6 bytes long: limits of 3 and 5 refuse it, and 6 lets it through. A refused file
    // reads as empty, never as its first bytes.
    EXPECT_EQ(files()->getStringFromFile("a.txt", 3), "");
    EXPECT_TRUE(files()->getDataFromFile("a.txt", 5).empty());
    EXPECT_EQ(files()->getStringFromFile("a.txt", 6), "root a") << "exactly the limit is allowed";
    // Only the two refusals were logged since the clear; the read at the exact limit adds nothing.
    EXPECT_EQ(logged.size(), 2u);
    EXPECT_EQ(files()->getStringFromFile("folder.png"), "") << "a folder is not a file";
}

TEST_F(FileUtilsTest, SearchPathsComeBeforeTheRootInOrder) {
    files()->setSearchPaths({"override", "sub/"});
    // "override" comes back with a slash added, while "sub/" keeps its single one.
    EXPECT_EQ(files()->getSearchPaths(), (std::vector<std::string>{"override/", "sub/"}));
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "override a");
    EXPECT_EQ(files()->getStringFromFile("b.txt"), "sub b");
    // Neither search path has this file, so the lookup falls back to the root.
    EXPECT_EQ(files()->getStringFromFile("only-root.txt"), "root only");
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), root + "override/a.txt");
    EXPECT_EQ(files()->fullPathForFilename("only-root.txt"), root + "only-root.txt");

    files()->setSearchPaths({"sub", "override"});
    // "sub" is tried first but holds no a.txt, so the search moves on to "override".
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), root + "override/a.txt");
    files()->setSearchPaths({});
    EXPECT_EQ(files()->fullPathForFilename("a.txt"), root + "a.txt");

    // An absolute search path is used as it is.
    files()->setAssetRoot(root + "sub");
    // The root is now "sub", which has no a.txt. The first read can succeed only through the
    // absolute path, and the second only through the root.
    files()->addSearchPath(root + "override");
    EXPECT_EQ(files()->getStringFromFile("a.txt"), "override a");
    EXPECT_EQ(files()->getStringFromFile("b.txt"), "sub b");
}

TEST_F(FileUtilsTest, FullPathAndExistence) {
    // "b.txt" lies in "sub" alone, and without a search path subfolders aren't searched, so the
    // bare name isn't found. An empty full path stands for not found, which is why existence is
    // checked against it.
    struct {
        std::string name, full;
    } cases[] = {
        {"a.txt", root + "a.txt"},
        {"sub/b.txt", root + "sub/b.txt"},
        {"b.txt", ""},
        {"", ""},
        {"folder.png", ""},
        {root + "sub/b.txt", root + "sub/b.txt"},  // absolute names as they are
        {root + "missing", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files()->fullPathForFilename(c.name), c.full) << c.name;
        EXPECT_EQ(files()->isFileExist(c.name), !c.full.empty()) << c.name;
    }
}

TEST_F(FileUtilsTest, WritablePathIsMadeOnFirstUseAndEndsInASlash) {
    files()->setWritablePath(root + "save/slot1");
    // The folder did not exist before; asking for the path creates it with its missing parent.
    std::string w = files()->getWritablePath();
    EXPECT_EQ(w, root + "save/slot1/");
    EXPECT_TRUE(fs::is_directory(w));

    // By default it lives under the XDG data folder.
    FileUtils::destroyInstance();
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied, because the pointer from getenv may stop being valid once the variable is set again.
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", (root + "xdg").c_str(), 1);
    // Read while the variable points into the test tree. The old value goes back before the
    // checks.
    std::string def = files()->getWritablePath();
    if (old) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    EXPECT_EQ(def, root + "xdg/fuselark/");
    EXPECT_TRUE(fs::is_directory(def));
}

TEST_F(FileUtilsTest, DestroyingResetsTheRootAndSearchPaths) {
    files()->addSearchPath("override");
    FileUtils::destroyInstance();
    // getInstance() builds a new object here, so these are the defaults.
    EXPECT_EQ(files()->getAssetRoot(), "assets/");
    EXPECT_TRUE(files()->getSearchPaths().empty());
    files()->setAssetRoot("");
    // An empty root is stored as the current folder.
    EXPECT_EQ(files()->getAssetRoot(), "./");
}

TEST(FileUtilsPathTest, SafeRelativePaths) {
    // Only a whole ".." component is refused, so "..a" and "..." pass. Backslashes, absolute
    // paths, empty strings and embedded zero bytes are refused too; the last entry gives its
    // length, 10, to keep the zero byte.
    struct {
        std::string path;
        bool safe;
    } cases[] = {
        {"a/b.png", true},
        {"b.png", true},
        {"./a", true},
        {"a/./b", true},
        {"..a/b", true},
        {"a/..b", true},
        {"...", true},
        {"../x", false},
        {"..", false},
        {"a/..", false},
        {"a/../../x", false},
        {"a/../b", false},  // no ".." at all, even when it would stay inside
        {"/etc/passwd", false},
        {"", false},
        {"..\\x", false},
        {"a\\b", false},
        {std::string("a\0/../../x", 10), false},
    };
    for (const auto& c : cases) EXPECT_EQ(FileUtils::isSafeRelativePath(c.path), c.safe) << '"' << c.path << '"';
}

TEST(FileUtilsPathTest, JoinAndDirectory) {
    // The parts are joined by exactly one slash, whichever side brings it. An empty folder adds
    // none, so "b" doesn't turn into "/b".
    struct {
        std::string folder, name, joined;
    } joins[] = {
        {"a", "b", "a/b"}, {"a/", "b", "a/b"}, {"a", "/b", "a/b"}, {"a/", "/b", "a/b"}, {"", "b", "b"}, {"a/", "", "a/"},
    };
    for (const auto& j : joins) EXPECT_EQ(FileUtils::joinPath(j.folder, j.name), j.joined) << j.folder << " + " << j.name;
    // The result keeps its closing slash, and a path already ending in one is its own directory.
    struct {
        std::string path, dir;
    } dirs[] = {{"a/b/c.png", "a/b/"}, {"c.png", ""}, {"/c.png", "/"}, {"a/b/", "a/b/"}};
    for (const auto& d : dirs) EXPECT_EQ(FileUtils::directoryOf(d.path), d.dir) << d.path;
}

TEST(FileUtilsPathTest, MakeDirectoriesMakesTheParentsToo) {
    std::string tmpl = (fs::temp_directory_path() / "fl_mkdirs_XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    EXPECT_TRUE(FileUtils::makeDirectories(tmpl + "/x/y/z"));
    EXPECT_TRUE(fs::is_directory(tmpl + "/x/y/z"));
    EXPECT_TRUE(FileUtils::makeDirectories(tmpl + "/x/y")) << "an existing folder is fine";
    std::ofstream(tmpl + "/file") << "x";
    // This test has no fixture, so it silences the expected message itself and restores the
    // default sink afterwards.
    setLogSink([](LogLevel, const std::string&) {});
    EXPECT_FALSE(FileUtils::makeDirectories(tmpl + "/file/sub")) << "a file is in the way";
    setLogSink(nullptr);
    EXPECT_FALSE(FileUtils::makeDirectories(""));
    fs::remove_all(tmpl);
}

}  // namespace
}  // namespace fl

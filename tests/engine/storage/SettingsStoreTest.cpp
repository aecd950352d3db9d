/*
 * Exercises SettingsStore against real files in a temporary folder. Values are held in memory and
 * reach the main file through flush(), the background writer or the destructor, while an earlier
 * state is kept as a backup. The tests open the same folder with another store, or read and damage
 * the raw bytes, to see what got to disk and what is recovered. The fixture gives each test its
 * own folder and collects the log lines, which tell why a file was refused and where the values
 * came from. The last test kills a writing process again and again and accepts complete sets only.
 */
#include "engine/storage/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/Crc32.h"

namespace {

using fl::SettingsStore;
namespace fs = std::filesystem;

// A file that is missing or cannot be opened reads as an empty string, so a comparison of two
// reads proves something only if one side is known to hold data.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces what was there. The stream closes on return, so a store opened afterwards sees all the
// bytes.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Least significant byte first, whatever the byte order of the machine: 99 becomes 63 00 00 00 in
// hex.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

// Appends the checksum, so a test can reach the checks behind it.
std::string sealed(std::string body) {
    // The checksum is worked out before put32 appends to the string, so it covers everything ahead
    // of it, the header included.
    put32(body, fl::crc32(body.data(), body.size()));
    return body;
}

// Sixteen bytes: the magic at 0, the version at 4, the entry count at 8 and the payload length at
// 12. The damage cases further down patch these offsets by number, so a change of layout has to be
// made there too.
std::string header(std::uint32_t version, std::uint32_t count, std::uint32_t length) {
    std::string h = "FLST";
    put32(h, version);
    put32(h, count);
    put32(h, length);
    return h;
}

// A well-sealed file holding one entry whose payload is given raw.
std::string fileWithEntry(const std::string& entry) {
    // Count and length agree with the entry, so a refusal can only come from the entry itself. An
    // entry is a type byte, a four-byte key length, the key and then the value.
    return sealed(header(1, 1, static_cast<std::uint32_t>(entry.size())) + entry);
}

class SettingsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "fl_settings_XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, so it needs a string it
        // may change, and pattern holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        // The sink captures the fixture and can be called from the store's writer thread, hence
        // the lock around logs_. TearDown must take it out again before the fixture dies.
        fl::setLogSink([this](fl::LogLevel level, const std::string& line) {
            {
                std::lock_guard<std::mutex> lock(logMutex_);
                logs_.push_back({level, line});
            }
            // Notified after the lock is released, so that a woken waiter can take the mutex
            // straight away.
            logChanged_.notify_all();
        });
    }

    void TearDown() override {
        // The order matters: destroying the singleton can still save into dir_ and log through the
        // sink, so it goes first. The sink goes next because it points into this fixture, and the
        // folder last.
        SettingsStore::destroyInstance();
        fl::setLogSink({});
        // One test lowers the level to Debug, which would otherwise carry over into the tests
        // after it.
        fl::setLogLevel(fl::LogLevel::Info);
        // With an error code, a failed removal does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    std::string path(const char* name) const { return dir_ + "/" + name; }

    // True when one line at `level` or above contains every part.
    bool logged(fl::LogLevel level, std::initializer_list<std::string> parts) {
        std::lock_guard<std::mutex> lock(logMutex_);
        for (const auto& [lineLevel, line] : logs_) {
            // Relies on the levels being declared from least to most severe.
            if (lineLevel < level) continue;
            bool all = true;
            // The parts may stand in any order but must share one line, so matches scattered over
            // several lines do not count.
            for (const auto& part : parts) all = all && line.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }

    bool waitForLog(const std::string& part) {
        std::unique_lock<std::mutex> lock(logMutex_);
        // The condition is tested before the first wait, so a line logged before this call is
        // found too. After ten seconds without a match the result is false.
        return logChanged_.wait_for(lock, std::chrono::seconds(10), [&] {
            for (const auto& entry : logs_)
                if (entry.second.find(part) != std::string::npos) return true;
            return false;
        });
    }

    // Lines pile up over a whole test, so this must come before a check that something was not
    // logged or was logged by the next step.
    void clearLogs() {
        std::lock_guard<std::mutex> lock(logMutex_);
        logs_.clear();
    }

    std::string allLogs() {
        std::lock_guard<std::mutex> lock(logMutex_);
        std::string all;
        for (const auto& entry : logs_) all += entry.second + "\n";
        return all;
    }

    // main = {volume 7, name 乙, extra true}; backup = {volume 3, name 甲}.
    void writeMainAndBackup() {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir_));
        store.setInt("volume", 3);
        store.setString("name", "甲");
        // Both flushes are needed: the second save turns the state written by this one into the
        // backup.
        ASSERT_TRUE(store.flush());
        store.setInt("volume", 7);
        store.setString("name", "乙");
        store.setBool("extra", true);
        ASSERT_TRUE(store.flush());
    }

    static void expectBackupValues(const SettingsStore& store) {
        EXPECT_EQ(store.getInt("volume", -1), 3);
        EXPECT_EQ(store.getString("name"), "甲");
        // "extra" was set only for the newer file, so reading false here shows that nothing of the
        // main file was mixed in.
        EXPECT_FALSE(store.getBool("extra"));
    }

    static void expectEmpty(const SettingsStore& store) {
        // The defaults differ from the values in both files, so getting them back proves the keys
        // are absent.
        EXPECT_EQ(store.getInt("volume", -1), -1);
        EXPECT_EQ(store.getString("name", "none"), "none");
    }

    std::string dir_;
    std::mutex logMutex_;
    std::condition_variable logChanged_;
    std::vector<std::pair<fl::LogLevel, std::string>> logs_;
};

TEST(Crc32, MatchesTheStandardCheckValueAndContinues) {
    const std::string text = "123456789";
    EXPECT_EQ(fl::crc32(text.data(), text.size()), 0xCBF43926u);
    // The result for the first four digits is passed in as the start value for the other five, and
    // must lead to the same checksum as one pass over all nine.
    const std::uint32_t head = fl::crc32(text.data(), 4);
    EXPECT_EQ(fl::crc32(text.data() + 4, text.size() - 4, head), 0xCBF43926u);
}

// ---- values ---------------------------------------------------------------

TEST_F(SettingsStoreTest, EveryTypeAndOddBytesSurviveReopen) {
    // Only the member that kind selects is written and compared; the others are fillers.
    struct Entry {
        std::string key;
        enum { Bool, Int, String } kind;
        bool b;
        int i;
        std::string s;
    };
    // Strings with a zero byte inside are built with an explicit length, since a plain literal
    // would end at the first zero.
    const std::vector<Entry> entries = {
        {"", Entry::Int, false, 42, ""},
        {"tab\tkey", Entry::Bool, true, 0, ""},
        {"new\nline", Entry::Bool, false, 0, ""},
        {"音量设置", Entry::Int, false, INT_MIN, ""},
        {std::string("nul\0key", 7), Entry::Int, false, INT_MAX, ""},
        {std::string(1000, 'k'), Entry::Int, false, -1, ""},
        {"player.name", Entry::String, false, 0, "玩家\t一号\r\n第二行"},
        {"empty", Entry::String, false, 0, ""},
        {"binary", Entry::String, false, 0, std::string("\0\xff\x01\"=;", 6)},
        {"big", Entry::String, false, 0, std::string(100 * 1024, '\x7f')},
    };
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir_));
        for (const auto& e : entries) {
            bool accepted = false;
            switch (e.kind) {
                case Entry::Bool: accepted = store.setBool(e.key, e.b); break;
                case Entry::Int: accepted = store.setInt(e.key, e.i); break;
                case Entry::String: accepted = store.setString(e.key, e.s); break;
            }
            EXPECT_TRUE(accepted);
        }
        ASSERT_TRUE(store.flush());
    }
    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(dir_));
    for (const auto& e : entries) {
        // Cut short because one of the keys is 1000 bytes long.
        SCOPED_TRACE(e.key.substr(0, 20));
        switch (e.kind) {
            // The default is the opposite of the stored value, so a lost key cannot pass by luck.
            // The defaults 12345 and "default" below are likewise not among the stored values.
            case Entry::Bool: EXPECT_EQ(reopened.getBool(e.key, !e.b), e.b); break;
            case Entry::Int: EXPECT_EQ(reopened.getInt(e.key, 12345), e.i); break;
            case Entry::String: EXPECT_EQ(reopened.getString(e.key, "default"), e.s); break;
        }
    }
    EXPECT_EQ(reopened.getInt("nul"), 0) << "a key must not be cut at a NUL byte";
}

TEST_F(SettingsStoreTest, MissingKeysAndOtherTypesReadAsDocumented) {
    SettingsStore store;  // never opened: memory only
    EXPECT_FALSE(store.isOpen());
    EXPECT_FALSE(store.getBool("missing"));
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(store.getString("missing"), "");
    EXPECT_TRUE(store.getBool("missing", true));
    EXPECT_EQ(store.getInt("missing", -5), -5);
    EXPECT_EQ(store.getString("missing", "fallback"), "fallback");

    store.setBool("flag", true);
    store.setInt("seven", 7);
    store.setInt("zero", 0);
    store.setString("text", "1");
    struct Case {
        const char* key;
        bool asBool;           // read with default true
        int asInt;             // read with default 99
        std::string asString;  // read with default "d"
    };
    // Bools and ints convert to each other: true reads as 1, 7 as true and 0 as false. A string
    // converts to neither, so "1" still gives the default 99, and numbers do not turn into
    // strings.
    const Case cases[] = {
        {"flag", true, 1, "d"},
        {"seven", true, 7, "d"},
        {"zero", false, 0, "d"},
        {"text", true, 99, "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(store.getBool(c.key, true), c.asBool);
        EXPECT_EQ(store.getInt(c.key, 99), c.asInt);
        EXPECT_EQ(store.getString(c.key, "d"), c.asString);
    }
    // The table reads "text" with the default true, which looks the same as a conversion of "1"; a
    // default of false tells the two apart.
    EXPECT_FALSE(store.getBool("text", false)) << "a string never converts to bool";
    EXPECT_TRUE(store.flush()) << "nothing to persist without a folder";
}

TEST_F(SettingsStoreTest, OversizedKeysAndValuesAreRefusedSoTheFileStaysLoadable) {
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir_));
        store.setString("s", "small");
        EXPECT_FALSE(store.setString("s", std::string(SettingsStore::kMaxStringBytes + 1, 'x')));
        // A refused change leaves the earlier value in place instead of clearing or shortening it.
        EXPECT_EQ(store.getString("s"), "small");
        EXPECT_FALSE(store.setInt(std::string(SettingsStore::kMaxKeyBytes + 1, 'k'), 1));
        // The limit itself is still allowed; one byte more is not.
        EXPECT_TRUE(store.setInt(std::string(SettingsStore::kMaxKeyBytes, 'k'), 1));
        EXPECT_TRUE(logged(fl::LogLevel::Error, {"refused"}));

        // Fill up to the file limit: the change that would overflow it is refused.
        const std::string big(SettingsStore::kMaxStringBytes, 'b');
        int accepted = 0;
        while (store.setString("big" + std::to_string(accepted), big)) ++accepted;
        // Entries take room for type, key and lengths besides their text, and two other values are
        // stored already. The last string that plain division would allow therefore no longer
        // fits: for a quotient of 8, 7 are accepted.
        EXPECT_EQ(accepted, static_cast<int>(SettingsStore::kMaxPayloadBytes / SettingsStore::kMaxStringBytes) - 1);
        EXPECT_TRUE(logged(fl::LogLevel::Error, {"refused a change that would grow the file"}));
        ASSERT_TRUE(store.flush());
    }
    clearLogs();
    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(dir_));
    // Reloading shows that the limits of the setters and those of the loader agree; a file that
    // could be saved but not loaded would turn up here as damaged.
    EXPECT_FALSE(logged(fl::LogLevel::Warn, {"damaged"})) << allLogs();
    EXPECT_EQ(reopened.getString("s"), "small");
    EXPECT_EQ(reopened.getInt(std::string(SettingsStore::kMaxKeyBytes, 'k')), 1);
    EXPECT_EQ(reopened.getString("big0").size(), SettingsStore::kMaxStringBytes);
}

// ---- damaged files --------------------------------------------------------

TEST_F(SettingsStoreTest, DamagedMainFileFallsBackToBackupOrEmpty) {
    writeMainAndBackup();
    const std::string goodMain = readBytes(path(SettingsStore::kFileName));
    const std::string goodBackup = readBytes(path(SettingsStore::kBackupName));
    // The flip at offset 20 has to hit the payload, which starts at 16. With more than 24 bytes,
    // offset 20 lies ahead of the four checksum bytes at the end.
    ASSERT_GT(goodMain.size(), 24u);
    ASSERT_FALSE(goodBackup.empty());

    using Damage = std::function<std::string(std::string)>;
    auto truncateTo = [](std::size_t n) { return [n](std::string f) { return f.substr(0, n); }; };
    auto flip = [](std::ptrdiff_t at) {
        return [at](std::string f) {
            // A negative position counts from the end, so -1 is the last byte of the checksum.
            const std::size_t index = at < 0 ? f.size() - static_cast<std::size_t>(-at) : static_cast<std::size_t>(at);
            f[index] ^= 0x20;
            return f;
        };
    };
    auto setField = [](std::size_t offset, std::uint32_t v) {
        return [offset, v](std::string f) {
            std::string field;
            put32(field, v);
            f.replace(offset, 4, field);
            // The old checksum is cut off and a new one made for the patched bytes. Without that,
            // the case would stop at a checksum mismatch and never reach the check of the field.
            return sealed(f.substr(0, f.size() - 4));
        };
    };
    std::string garbage;
    // A fixed start value gives the same 300 bytes in every run, so a failure can be repeated.
    for (std::uint32_t x = 12345, i = 0; i < 300; ++i) garbage.push_back(static_cast<char>((x = x * 1103515245u + 12345u) >> 24));
    // Makes sure that the bytes cannot begin like the magic by chance.
    garbage[0] = 'G';

    struct Case {
        const char* name;
        Damage damage;
        // Must appear in the warning, which also pins down the order of the checks: the huge
        // declared length is not resealed, yet it has to be reported as over the limit and not as
        // a checksum mismatch.
        const char* reason;
    };
    // The huge length is 0xFFFFFFF0; adding the 16 bytes of the header to it in 32 bits would wrap
    // round to 0, so such a sum could pass for a small file.
    const std::vector<Case> cases = {
        {"empty", truncateTo(0), "empty file"},
        {"inside magic", truncateTo(3), "truncated"},
        {"inside header", truncateTo(10), "truncated"},
        {"inside payload", truncateTo(goodMain.size() / 2), "truncated"},
        {"checksum cut", truncateTo(goodMain.size() - 1), "truncated"},
        {"flipped payload byte", flip(20), "checksum mismatch"},
        {"flipped checksum byte", flip(-1), "checksum mismatch"},
        {"flipped count", flip(8), "checksum mismatch"},
        {"appended bytes", [](std::string f) { return f + "junk"; }, "unexpected bytes after the checksum"},
        {"garbage", [&](std::string) { return garbage; }, "bad magic"},
        {"wrong version", setField(4, 99), "unsupported version 99"},
        {"huge declared length", [](std::string f) { return f.replace(12, 4, "\xf0\xff\xff\xff"); },
         "exceeds the limit"},
        {"huge entry count", setField(8, 0x7fffffff), "entry count"},
        {"huge key length", [](std::string) { return fileWithEntry(std::string("\x02\xff\xff\xff\xffk", 6)); },
         "malformed entry 0: key length"},
        {"huge string length",
         [](std::string) { return fileWithEntry(std::string("\x03\x01\0\0\0k\xff\xff\xff\xff", 10)); },
         "malformed entry 0: bad value"},
        {"unknown type", [](std::string) { return fileWithEntry(std::string("\x09\x01\0\0\0k\0", 7)); },
         "unknown type 9"},
        {"duplicate key",
         [](std::string) {
             // Each copy is 7 bytes, which gives the count of 2 and the length of 14 in the
             // header. Both entries are valid alone, so the repeated key is the only fault.
             const std::string e("\x01\x01\0\0\0k\x01", 7);
             return sealed(header(1, 2, 14) + e + e);
         },
         "duplicate key"},
    };

    for (const auto& c : cases) {
        for (bool withBackup : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (withBackup ? " with backup" : " without backup"));
            // Written anew in each round, because opening the store with a backup repairs the main
            // file.
            writeBytes(path(SettingsStore::kFileName), c.damage(goodMain));
            if (withBackup)
                writeBytes(path(SettingsStore::kBackupName), goodBackup);
            else
                fs::remove(path(SettingsStore::kBackupName));
            // A copy left by the round before could satisfy the comparison below. Removing a file
            // that does not exist is no error, which covers the first round.
            fs::remove(path(SettingsStore::kDamagedName));
            clearLogs();
            // The damage functions depend on their input alone, so a second call gives the same
            // bytes that were written above.
            const std::string damaged = c.damage(goodMain);
            SettingsStore store;
            ASSERT_TRUE(store.open(dir_));
            EXPECT_TRUE(logged(fl::LogLevel::Warn, {path(SettingsStore::kFileName), "damaged", c.reason})) << allLogs();
            // The damaged bytes are kept aside, never overwritten.
            EXPECT_EQ(readBytes(path(SettingsStore::kDamagedName)), damaged);
            if (withBackup) {
                expectBackupValues(store);
                EXPECT_TRUE(logged(fl::LogLevel::Warn,
                                   {"restored", "from backup", path(SettingsStore::kBackupName)}));
                // The good backup repaired the main file at once.
                EXPECT_EQ(readBytes(path(SettingsStore::kFileName)), goodBackup);
            } else {
                expectEmpty(store);
                EXPECT_TRUE(logged(fl::LogLevel::Warn, {"no backup", "starting with empty settings"}));
            }
        }
    }
}

TEST_F(SettingsStoreTest, OversizedFileIsRejectedWithoutReadingIt) {
    writeMainAndBackup();
    fs::resize_file(path(SettingsStore::kFileName), 64u * 1024 * 1024);  // sparse, cheap
    SettingsStore store;
    ASSERT_TRUE(store.open(dir_));
    // The file still starts with good contents, so the reason shows that its size is judged first;
    // a look at the contents would have complained about the bytes after the checksum.
    EXPECT_TRUE(logged(fl::LogLevel::Warn, {path(SettingsStore::kFileName), "too large"})) << allLogs();
    expectBackupValues(store);
}

TEST_F(SettingsStoreTest, MissingOrDamagedBackupIsHandled) {
    writeMainAndBackup();
    const std::string goodBackup = readBytes(path(SettingsStore::kBackupName));

    // The window between the two renames of a write: only the backup exists.
    fs::remove(path(SettingsStore::kFileName));
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir_));
        expectBackupValues(store);
        EXPECT_TRUE(logged(fl::LogLevel::Warn, {"is missing", "restored", "from backup"}));
        // The main file is written back during open(), with no change and no flush needed.
        EXPECT_EQ(readBytes(path(SettingsStore::kFileName)), goodBackup);
    }
    writeBytes(path(SettingsStore::kFileName), "rubbish");
    // Twelve bytes end inside the 16-byte header, so this file is reported as truncated.
    writeBytes(path(SettingsStore::kBackupName), goodBackup.substr(0, 12));
    clearLogs();
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir_));
        expectEmpty(store);
        EXPECT_TRUE(logged(fl::LogLevel::Warn, {path(SettingsStore::kBackupName), "damaged", "truncated",
                                                "starting with empty settings"}))
            << allLogs();
    }
    fs::remove(path(SettingsStore::kFileName));
    fs::remove(path(SettingsStore::kBackupName));
    clearLogs();
    SettingsStore fresh;
    ASSERT_TRUE(fresh.open(dir_));
    expectEmpty(fresh);
    EXPECT_FALSE(logged(fl::LogLevel::Warn, {"settings"})) << "a first run is not a problem: " << allLogs();
}

TEST_F(SettingsStoreTest, FirstSaveOfAFolderAlsoMakesTheBackup) {
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir_));
        store.setInt("volume", 5);
        ASSERT_TRUE(store.flush());
    }
    // One save only, as a first launch makes: a damaged main file still loses nothing.
    EXPECT_EQ(readBytes(path(SettingsStore::kBackupName)), readBytes(path(SettingsStore::kFileName)));
    writeBytes(path(SettingsStore::kFileName), "FLST garbage");
    clearLogs();
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir_));
        EXPECT_EQ(store.getInt("volume", -1), 5);
        // Said once, at load; the next save is quiet.
        store.setInt("volume", 6);
        ASSERT_TRUE(store.flush());
    }
    size_t restored = 0;
    std::unique_lock<std::mutex> lock(logMutex_);
    for (const auto& l : logs_) restored += l.second.find("restored") != std::string::npos ? 1 : 0;
    // allLogs() takes the same mutex, which is not recursive, so holding it any longer would
    // deadlock on the next line.
    lock.unlock();
    EXPECT_EQ(restored, 1u) << allLogs();
    SettingsStore again;
    ASSERT_TRUE(again.open(dir_));
    EXPECT_EQ(again.getInt("volume", -1), 6);
}

TEST_F(SettingsStoreTest, FileBytesAreCheckedAsOpenReadsThem) {
    writeMainAndBackup();
    std::size_t values = 0;
    std::string reason;
    EXPECT_TRUE(SettingsStore::checkFileBytes(readBytes(path(SettingsStore::kFileName)), &values, &reason));
    EXPECT_EQ(values, 3u);
    EXPECT_EQ(reason, "");
    // The count still holds 3 from the good file, so reading 0 afterwards shows that a failed
    // check resets it.
    EXPECT_FALSE(SettingsStore::checkFileBytes("FLST", &values, &reason));
    EXPECT_EQ(values, 0u);
    EXPECT_NE(reason.find("truncated"), std::string::npos) << reason;
}

TEST_F(SettingsStoreTest, DamagedMainFileNeverReplacesTheBackup) {
    writeMainAndBackup();
    const std::string goodBackup = readBytes(path(SettingsStore::kBackupName));
    std::string main = readBytes(path(SettingsStore::kFileName));
    main[main.size() / 2] ^= 0x01;
    writeBytes(path(SettingsStore::kFileName), main);
    {
        SettingsStore store;
        ASSERT_TRUE(store.open(dir_));
        expectBackupValues(store);
        store.setInt("volume", 9);
        ASSERT_TRUE(store.flush());
        // The first save after the damage leaves the backup as it was, so at no point is the
        // damaged file the only other copy.
        EXPECT_EQ(readBytes(path(SettingsStore::kBackupName)), goodBackup);
        // Once the main file is one this store wrote, it becomes the backup.
        store.setInt("volume", 10);
        ASSERT_TRUE(store.flush());
    }
    // With the main file gone the next store has to read the backup. It holds 9, the state before
    // the last save, and the name still comes from the set that was restored at first.
    fs::remove(path(SettingsStore::kFileName));
    SettingsStore fromBackup;
    ASSERT_TRUE(fromBackup.open(dir_));
    EXPECT_EQ(fromBackup.getInt("volume"), 9);
    EXPECT_EQ(fromBackup.getString("name"), "甲");
}

TEST_F(SettingsStoreTest, LeftoverTempFileIsNeverTrusted) {
    writeMainAndBackup();
    writeBytes(path(SettingsStore::kTempName), "half-written");
    SettingsStore store;
    ASSERT_TRUE(store.open(dir_));
    // The value comes from the main file although a temp file lies beside it, and open() clears
    // that file away.
    EXPECT_EQ(store.getInt("volume"), 7);
    EXPECT_FALSE(fs::exists(path(SettingsStore::kTempName)));
}

// ---- writing --------------------------------------------------------------

TEST_F(SettingsStoreTest, UnchangedValuesWriteNothing) {
    writeMainAndBackup();
    SettingsStore store;
    ASSERT_TRUE(store.open(dir_));
    // A save puts a new file in the place of the old one, so a changed inode number gives away a
    // rewrite even when the bytes are the same.
    struct stat before {};
    ASSERT_EQ(::stat(path(SettingsStore::kFileName).c_str(), &before), 0);
    store.setInt("volume", 7);
    store.setString("name", "乙");
    store.setBool("extra", true);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.writeCount(), 0u);
    struct stat after {};
    ASSERT_EQ(::stat(path(SettingsStore::kFileName).c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino) << "the main file was replaced";

    store.setInt("extra", 1);  // same reading, different type: a real change
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(store.writeCount(), 1u);
}

TEST_F(SettingsStoreTest, BurstOfChangesCoalescesAndTheLatestWins) {
    {
        SettingsStore store;
        // A delay of a minute keeps the background writer out of the test, so a write must come
        // from flush() or the destructor.
        store.setWriteDelayMs(60 * 1000);
        ASSERT_TRUE(store.open(dir_));
        for (int i = 0; i <= 1000; ++i) {
            store.setInt("counter", i);
            store.setString("label", "#" + std::to_string(i));
        }
        EXPECT_EQ(store.writeCount(), 0u) << "the writer waits for the burst to end";
        ASSERT_TRUE(store.flush());
        // All 2002 changes of the loop go out in a single write.
        EXPECT_EQ(store.writeCount(), 1u);
        store.setInt("counter", 1001);
    }  // the destructor saves the last change without waiting out the delay
    SettingsStore reopened;
    ASSERT_TRUE(reopened.open(dir_));
    EXPECT_EQ(reopened.getInt("counter"), 1001);
    EXPECT_EQ(reopened.getString("label"), "#1000");
}

TEST_F(SettingsStoreTest, BackgroundWriterSavesWithoutFlush) {
    // Lets the message about a finished write, which the test waits for, get through to the sink.
    fl::setLogLevel(fl::LogLevel::Debug);
    SettingsStore store;
    store.setWriteDelayMs(0);
    ASSERT_TRUE(store.open(dir_));
    store.setString("lang", "中文");
    // The save happens on another thread and nothing here calls flush(), so the log line is the
    // signal that the file can be read.
    ASSERT_TRUE(waitForLog("settings: wrote 1 values")) << allLogs();
    EXPECT_EQ(store.writeCount(), 1u);
    SettingsStore reader;
    ASSERT_TRUE(reader.open(dir_));
    EXPECT_EQ(reader.getString("lang"), "中文");
}

TEST_F(SettingsStoreTest, BatchReachesTheDiskWhole) {
    SettingsStore store;
    store.setWriteDelayMs(0);
    ASSERT_TRUE(store.open(dir_));
    {
        SettingsStore::Batch batch(store);
        store.setInt("width", 1280);
        store.setInt("height", 720);
        // With no write delay the writer could otherwise save the width without the height. While
        // the batch is open flush() writes nothing and returns false; the closing brace ends the
        // batch, after which the same call succeeds.
        EXPECT_FALSE(store.flush()) << "a half-done batch must not be reported as saved";
        EXPECT_EQ(store.writeCount(), 0u);
    }
    ASSERT_TRUE(store.flush());
    SettingsStore reader;
    ASSERT_TRUE(reader.open(dir_));
    EXPECT_EQ(reader.getInt("width"), 1280);
    EXPECT_EQ(reader.getInt("height"), 720);
}

TEST_F(SettingsStoreTest, FailedWriteIsReportedAndRetried) {
    const std::string folder = dir_ + "/sub";
    SettingsStore store;
    // Keeps the background writer from trying again between the steps, so the failure and the
    // retry are both those of flush().
    store.setWriteDelayMs(60 * 1000);
    ASSERT_TRUE(store.open(folder));
    // Taking the folder away makes the write fail for any user, whereas file permissions would not
    // stop root.
    fs::remove_all(folder);
    store.setInt("volume", 5);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(logged(fl::LogLevel::Error, {"cannot create", folder})) << allLogs();
    EXPECT_EQ(store.writeCount(), 0u);

    fs::create_directories(folder);
    // No value is set in between, so this succeeds in saving 5 only if the failed change was kept
    // for the next attempt.
    EXPECT_TRUE(store.flush()) << "the change stays pending after a failure";
    SettingsStore reader;
    ASSERT_TRUE(reader.open(folder));
    EXPECT_EQ(reader.getInt("volume"), 5);
}

TEST_F(SettingsStoreTest, UnusableFolderKeepsValuesInMemory) {
    // A plain file stands where the folder should be, so open() fails while setting and getting go
    // on working in memory.
    writeBytes(path("not-a-folder"), "x");
    SettingsStore store;
    EXPECT_FALSE(store.open(path("not-a-folder")));
    EXPECT_TRUE(logged(fl::LogLevel::Error, {"cannot use folder", "not-a-folder"})) << allLogs();
    EXPECT_FALSE(store.isOpen());
    store.setInt("volume", 4);
    EXPECT_EQ(store.getInt("volume"), 4);
}

TEST_F(SettingsStoreTest, ConcurrentCallersLoseNoValue) {
    constexpr int kThreads = 4;
    constexpr int kSteps = 300;
    {
        SettingsStore store;
        // Without a delay the writer saves while the threads are still setting values, which puts
        // file writes and setters side by side.
        store.setWriteDelayMs(0);
        ASSERT_TRUE(store.open(dir_));
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // The number is captured by value because the loop variable moves on while the thread
            // runs. Each thread has keys of its own, so it can expect to read back exactly what it
            // just wrote.
            threads.emplace_back([&store, t] {
                const std::string key = "thread" + std::to_string(t);
                for (int i = 1; i <= kSteps; ++i) {
                    store.setInt(key, i);
                    store.setString(key + ".text", std::to_string(i));
                    if (store.getInt(key) != i) ADD_FAILURE() << key << " lost its own write";
                }
            });
        }
        for (auto& thread : threads) thread.join();
        // Flushed after the joins, so the file must hold the last step of every thread.
        ASSERT_TRUE(store.flush());
    }
    SettingsStore reader;
    ASSERT_TRUE(reader.open(dir_));
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(reader.getInt("thread" + std::to_string(t)), kSteps);
        EXPECT_EQ(reader.getString("thread" + std::to_string(t) + ".text"), std::to_string(kSteps));
    }
}

TEST_F(SettingsStoreTest, SingletonCanBeResetAndSavesOnDestroy) {
    SettingsStore* store = SettingsStore::getInstance();
    EXPECT_EQ(SettingsStore::getInstance(), store);
    store->setWriteDelayMs(60 * 1000);
    ASSERT_TRUE(store->open(dir_));
    store->setInt("volume", 8);
    // Has to save the pending 8 without waiting out the minute. The old pointer is invalid from
    // here on.
    SettingsStore::destroyInstance();

    SettingsStore* fresh = SettingsStore::getInstance();
    EXPECT_FALSE(fresh->isOpen());
    // The new instance starts empty and not opened; the value comes back only once the folder is
    // opened again.
    EXPECT_EQ(fresh->getInt("volume", -1), -1);
    ASSERT_TRUE(fresh->open(dir_));
    EXPECT_EQ(fresh->getInt("volume"), 8);
}

// ---- crash safety ---------------------------------------------------------

constexpr int kCrashKeys = 8;

// Depends on the counter alone, so the parent can work out which text belongs to the numbers it
// finds. A text from another set would show up as a mismatch.
std::string crashText(int counter) { return "第" + std::to_string(counter) + "\t回\n"; }

// Writes consistent sets as fast as it can and reports each durable one.
[[noreturn]] void crashChild(const std::string& dir, int reportFd) {
    // The forked process inherits the sink that fills the parent fixture's log; this one drops the
    // lines instead.
    fl::setLogSink([](fl::LogLevel, const std::string&) {});
    SettingsStore store;
    store.setWriteDelayMs(0);
    // _exit ends the child without running the exit handlers and test code it copied from the
    // parent. The codes 3, 4 and 5 tell a failed open, flush and report apart.
    if (!store.open(dir)) ::_exit(3);
    // Carries on from the stored number, so the counter keeps rising from run to run; the parent's
    // check that values never go back depends on it.
    int counter = store.getInt("c0");
    for (;;) {
        ++counter;
        {
            // The batch closes before the flush below, which would return false while it is open.
            SettingsStore::Batch batch(store);
            for (int k = 0; k < kCrashKeys; ++k) store.setInt("c" + std::to_string(k), counter);
            store.setString("text", crashText(counter));
        }
        // Sets in between are left to the background writer, so a kill can hit either way of
        // saving.
        if (counter % 3 == 0) {
            if (!store.flush()) ::_exit(4);
            // Sent only after flush() has succeeded, so a number in the pipe is a promise that
            // this set or a later one will be found. A write this small goes into the pipe whole.
            if (::write(reportFd, &counter, sizeof counter) != static_cast<ssize_t>(sizeof counter)) ::_exit(5);
        }
    }
}

TEST_F(SettingsStoreTest, KilledWriterLeavesOldOrNewValuesNeverAMix) {
    constexpr int kRuns = 200;
    {
        // Saved by the destructor. A complete set of zeros means that even a child killed while
        // loading leaves something consistent to check.
        SettingsStore seed;
        ASSERT_TRUE(seed.open(dir_));
        for (int k = 0; k < kCrashKeys; ++k) seed.setInt("c" + std::to_string(k), 0);
        seed.setString("text", crashText(0));
    }
    int previous = 0;
    int fellBack = 0;
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // fork copies only the calling thread, so it is done while no store of the parent is
        // alive: the seed and the store of the previous run are already out of scope.
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            crashChild(dir_, fds[1]);
        }
        ::close(fds[1]);

        // Kill after a varying number of durable writes, at a varying point
        // of the write in progress (run 0 of each four dies while loading).
        int durable = -1;
        for (int r = 0; r < run % 4; ++r) {
            int value = 0;
            // Waits for the child's next report. The parent has closed its own write end, so a
            // child that died early gives end of file and a failed check instead of a hang.
            ASSERT_EQ(::read(fds[0], &value, sizeof value), static_cast<ssize_t>(sizeof value))
                << "child stopped early";
            durable = value;
        }
        // Spreads the kills over 0 to 399 microseconds: run 6 sleeps 222, run 11 sleeps 407 % 400
        // = 7, and every seventh run does not sleep at all.
        if (run % 7) ::usleep(static_cast<useconds_t>((run * 37) % 400));
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        // Anything but the kill signal means the child gave up by itself, for example because a
        // flush failed.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child exited with " << status;
        // The child may have reported more sets before it died. They are read up to the end of the
        // pipe, so that durable is the last set promised.
        for (int value = 0; ::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value);) durable = value;
        ::close(fds[0]);

        clearLogs();
        SettingsStore store;
        ASSERT_TRUE(store.open(dir_));
        // Counters start at 0, so -1 can only mean that the key is missing.
        const int counter = store.getInt("c0", -1);
        for (int k = 1; k < kCrashKeys; ++k) ASSERT_EQ(store.getInt("c" + std::to_string(k), -1), counter) << k;
        ASSERT_EQ(store.getString("text"), crashText(counter));
        // Greater is fine: a set can reach the disk without having been reported.
        ASSERT_GE(counter, durable) << "a flushed set was lost";
        ASSERT_GE(counter, previous) << "values went back in time";
        ASSERT_FALSE(logged(fl::LogLevel::Warn, {"damaged"})) << allLogs();
        // Falling back is allowed, since a kill between the two renames leaves only the backup.
        // How often it happens depends on timing, so the number is recorded and not checked.
        if (logged(fl::LogLevel::Warn, {"using backup"})) ++fellBack;
        previous = counter;
    }
    // Without this the loop could pass while the children were killed before they saved anything,
    // with each run finding the same old set.
    EXPECT_GT(previous, kRuns) << "the children barely wrote anything";
    RecordProperty("RunsThatFellBackToTheBackup", fellBack);
}

}  // namespace

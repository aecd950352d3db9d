#pragma once
// Persistent player settings: bool, int and string values by key, kept in one
// checksummed file in a writable folder with the previous good copy beside it.
// Setters only touch memory; a single background thread writes the latest
// state, so a frame never waits on the disk. Until open() the store lives in
// memory only, which is what tests of other modules use.
//
// Reading a key stored with another type: int and bool convert (non-zero is
// true, true is 1); a string never converts, so the default is returned.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

class SettingsStore {
public:
    static constexpr const char* kFileName = "settings.dat";
    static constexpr const char* kBackupName = "settings.bak";
    static constexpr const char* kTempName = "settings.tmp";

    // Limits keep every file this store writes loadable again.
    static constexpr std::size_t kMaxKeyBytes = 64 * 1024;
    static constexpr std::size_t kMaxStringBytes = 1024 * 1024;
    static constexpr std::size_t kMaxPayloadBytes = 8 * 1024 * 1024;

    SettingsStore();
    /// Flushes pending changes and joins the writer thread.
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    /// The game's store; in memory until someone calls open() on it.
    static SettingsStore* getInstance();
    /// Flushes and deletes the game's store; the next getInstance() makes a new one.
    static void destroyInstance();

    /// Loads `folder`/settings.dat (or the backup when it is damaged), creating
    /// the folder if needed, and starts the writer. Values set before are
    /// replaced. False when the folder is unusable: the store stays in memory.
    bool open(const std::string& folder);
    bool isOpen() const;

    bool getBool(std::string_view key, bool defaultValue = false) const;
    int getInt(std::string_view key, int defaultValue = 0) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

    /// One stored value, as listed by entries().
    struct Entry {
        enum class Type { Bool, Int, String };
        std::string key;
        Type type = Type::Int;
        int number = 0;  // bool (0/1) and int
        std::string text;
    };
    /// Every stored value, in key order (byte-wise), as memory holds it now.
    std::vector<Entry> entries() const;

    /// False (and nothing changes) when the key or value exceeds the limits.
    bool setBool(std::string_view key, bool value);
    bool setInt(std::string_view key, int value);
    bool setString(std::string_view key, std::string_view value);

    /// Writes pending changes now and waits until they are durable. True when
    /// the disk holds the current values (or there is no folder); false when
    /// the write failed (the changes stay pending) or a batch is open.
    bool flush();

    /// Changes made inside a batch reach the disk together or not at all.
    /// Batches nest; the writer takes no snapshot while one is open.
    void beginBatch();
    void endBatch();
    class Batch {
    public:
        explicit Batch(SettingsStore& store) : store_(store) { store_.beginBatch(); }
        ~Batch() { store_.endBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        SettingsStore& store_;
    };

    /// How long the writer waits after the first change before taking its
    /// snapshot, so a burst of changes costs one write (default 100 ms).
    void setWriteDelayMs(int ms);
    /// Files written successfully since construction.
    std::uint64_t writeCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace fl

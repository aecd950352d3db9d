/*
 * Keeps typed settings in memory and mirrors them to a checksummed file from a background thread.
 * A setter changes the map through Impl::set() and wakes writerLoop(), which waits out the write
 * delay and calls writeIfDirty(); that takes a snapshot with serialize() and lets writeFiles()
 * swap it in, keeping the previous file as the backup. open() first detaches any earlier writer,
 * then loads the main file or else the backup through parse(), and starts a new writer. Getters
 * read memory only. Values set before open() are replaced by what it loads.
 */
#include "engine/storage/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/storage/Crc32.h"

namespace fl {
namespace {

// File layout, integers little-endian:
//   "FLST"  u32 version  u32 entryCount  u32 payloadLength
//   payload: entryCount entries, each
//     u8 kind (1 bool, 2 int, 3 string)  u32 keyLength  key bytes  value
//     value: bool u8 0|1;  int i32;  string u32 length + bytes
//   u32 CRC-32 of every byte before it
// Keys and strings are length-prefixed, so any bytes round-trip.
constexpr char kMagic[4] = {'F', 'L', 'S', 'T'};
// parse() refuses every other version, so raising this makes existing files count as damaged
// unless parse() learns to read them.
constexpr std::uint32_t kVersion = 1;
// Four bytes of magic and three 32-bit fields: 4 + 3 * 4 = 16.
constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kTrailerBytes = 4;
// The smallest possible entry is a bool with an empty key: kind, key length and one value byte.
// parse() uses it to bound the entry count, so it must not exceed the size of any valid entry.
constexpr std::size_t kMinEntryBytes = 1 + 4 + 1;
// readSettingsFile() compares the file size with this before it allocates a buffer.
constexpr std::size_t kMaxFileBytes = kHeaderBytes + SettingsStore::kMaxPayloadBytes + kTrailerBytes;
constexpr int kDefaultWriteDelayMs = 100;

// The numbers are stored in the file, so existing ones must keep their meaning.
enum class Kind : std::uint8_t { Bool = 1, Int = 2, String = 3 };

// The field a kind does not use stays at 0 or empty, both after set() and after parse(). The test
// for an unchanged value in set() compares all the fields and depends on this.
struct Value {
    Kind kind = Kind::Int;
    std::int32_t number = 0;  // bool (0/1) and int
    std::string text;
};

using Map = std::map<std::string, Value, std::less<>>;

// Must agree byte for byte with what serialize() writes, since the sum of these sizes becomes the
// payload length in the header. An int under a key of 6 bytes takes 1 + 4 + 6 + 4 = 15 bytes.
std::size_t entryBytes(std::size_t keyBytes, Kind kind, std::size_t textBytes) {
    const std::size_t head = 1 + 4 + keyBytes;
    switch (kind) {
        case Kind::Bool: return head + 1;
        case Kind::Int: return head + 4;
        case Kind::String: return head + 4 + textBytes;
    }
    return head;
}

// Shifting makes the layout independent of the machine's byte order: 0x01020304 is written as 04
// 03 02 01.
void put32(std::string& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v & 0xFFu), static_cast<char>((v >> 8) & 0xFFu),
                       static_cast<char>((v >> 16) & 0xFFu), static_cast<char>((v >> 24) & 0xFFu)};
    out.append(b, 4);
}

// Reading through unsigned char keeps bytes of 0x80 and above from being sign-extended, and going
// byte by byte needs no alignment.
std::uint32_t get32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<std::uint32_t>(u[0]) | (static_cast<std::uint32_t>(u[1]) << 8) |
           (static_cast<std::uint32_t>(u[2]) << 16) | (static_cast<std::uint32_t>(u[3]) << 24);
}

// payloadBytes is the caller's running total and goes into the header unchecked; if it differed
// from the bytes appended here, parse() would reject the file. The map is sorted by key, so equal
// contents give equal files.
std::string serialize(const Map& values, std::size_t payloadBytes) {
    std::string out;
    out.reserve(kHeaderBytes + payloadBytes + kTrailerBytes);
    out.append(kMagic, sizeof kMagic);
    put32(out, kVersion);
    put32(out, static_cast<std::uint32_t>(values.size()));
    put32(out, static_cast<std::uint32_t>(payloadBytes));
    for (const auto& [key, value] : values) {
        out.push_back(static_cast<char>(value.kind));
        put32(out, static_cast<std::uint32_t>(key.size()));
        out += key;
        switch (value.kind) {
            case Kind::Bool: out.push_back(value.number ? '\1' : '\0'); break;
            // Negative numbers are stored in two's complement: -1 becomes FF FF FF FF, and parse()
            // casts it back.
            case Kind::Int: put32(out, static_cast<std::uint32_t>(value.number)); break;
            case Kind::String:
                put32(out, static_cast<std::uint32_t>(value.text.size()));
                out += value.text;
                break;
        }
    }
    // The checksum is computed before put32() appends it, so it covers the header and the payload
    // but not itself.
    put32(out, crc32(out.data(), out.size()));
    return out;
}

// Missing is the normal state of a first start, while Damaged also covers files that exist but
// can't be opened or read. open() tries the backup in both cases and differs only in what it logs.
enum class FileState { Good, Missing, Damaged };

struct Loaded {
    Map values;
    std::size_t payloadBytes = 0;
};

// Bounds-checked cursor: every length read from the file is checked against
// what is left before anything is allocated.
struct Reader {
    // A read that fails changes neither field, so p never moves past the end of the payload.
    const char* p;
    std::size_t left;
    bool u8(std::uint8_t* v) {
        if (left < 1) return false;
        *v = static_cast<std::uint8_t>(*p);
        ++p;
        --left;
        return true;
    }
    bool u32(std::uint32_t* v) {
        if (left < 4) return false;
        *v = get32(p);
        p += 4;
        left -= 4;
        return true;
    }
    bool bytes(std::size_t n, std::string* out) {
        // Comparing n with what is left, rather than adding it to p, means a huge length from the
        // file can't overflow.
        if (left < n) return false;
        out->assign(p, n);
        p += n;
        left -= n;
        return true;
    }
};

// Checks run from the outside in: magic, size, version, declared length, checksum, then the
// entries. out is filled only when everything passed, so a failed parse leaves the caller's values
// alone.
FileState parse(const std::string& bytes, Loaded* out, std::string* reason) {
    const std::size_t size = bytes.size();
    const char* p = bytes.data();
    if (size == 0) {
        *reason = "empty file";
        return FileState::Damaged;
    }
    // Only the bytes present are compared, so a file holding just "FL" is reported as truncated
    // rather than as having a bad magic.
    if (std::memcmp(p, kMagic, std::min(size, sizeof kMagic)) != 0) {
        *reason = "not a settings file (bad magic)";
        return FileState::Damaged;
    }
    // At least 20 bytes must be there before the header fields at offsets 4, 8 and 12 are read.
    if (size < kHeaderBytes + kTrailerBytes) {
        *reason = formatString("truncated (%zu bytes, shorter than header and checksum)", size);
        return FileState::Damaged;
    }
    const std::uint32_t version = get32(p + 4);
    const std::uint32_t count = get32(p + 8);
    const std::uint32_t length = get32(p + 12);
    if (version != kVersion) {
        *reason = formatString("unsupported version %u", version);
        return FileState::Damaged;
    }
    if (length > SettingsStore::kMaxPayloadBytes) {
        *reason = formatString("declared payload length %u exceeds the limit of %zu", length,
                            SettingsStore::kMaxPayloadBytes);
        return FileState::Damaged;
    }
    // The size has to match exactly: a payload of 15 bytes means a file of 16 + 15 + 4 = 35 bytes.
    const std::size_t expected = kHeaderBytes + length + kTrailerBytes;
    if (size < expected) {
        *reason = formatString("truncated (%zu of %zu bytes)", size, expected);
        return FileState::Damaged;
    }
    if (size > expected) {
        *reason = formatString("%zu unexpected bytes after the checksum", size - expected);
        return FileState::Damaged;
    }
    const std::uint32_t stored = get32(p + kHeaderBytes + length);
    const std::uint32_t computed = crc32(p, kHeaderBytes + length);
    if (stored != computed) {
        *reason = formatString("checksum mismatch (stored %08x, computed %08x)", stored, computed);
        return FileState::Damaged;
    }
    // Thirty payload bytes hold at most 30 / 6 = 5 entries, so a count of 6 is refused before the
    // loop starts. An empty payload allows only a count of 0.
    if (count > length / kMinEntryBytes) {
        *reason = formatString("entry count %u cannot fit in %u payload bytes", count, length);
        return FileState::Damaged;
    }

    Reader in{p + kHeaderBytes, length};
    Map values;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t kind = 0;
        std::uint32_t keyBytes = 0;
        std::string key;
        Value value;
        if (!in.u8(&kind) || !in.u32(&keyBytes)) {
            *reason = formatString("malformed entry %u: cut short", i);
            return FileState::Damaged;
        }
        if (keyBytes > SettingsStore::kMaxKeyBytes || !in.bytes(keyBytes, &key)) {
            *reason = formatString("malformed entry %u: key length %u out of range", i, keyBytes);
            return FileState::Damaged;
        }
        bool ok = true;
        switch (static_cast<Kind>(kind)) {
            case Kind::Bool: {
                std::uint8_t b = 2;
                // Other byte values are refused, so a loaded bool has the same 0 or 1 that set()
                // stores.
                ok = in.u8(&b) && b <= 1;
                value.kind = Kind::Bool;
                value.number = b;
                break;
            }
            case Kind::Int: {
                std::uint32_t n = 0;
                ok = in.u32(&n);
                value.kind = Kind::Int;
                value.number = static_cast<std::int32_t>(n);
                break;
            }
            case Kind::String: {
                std::uint32_t textBytes = 0;
                // The limit is the one set() enforces, so a string that was accepted can also be
                // loaded again.
                ok = in.u32(&textBytes) && textBytes <= SettingsStore::kMaxStringBytes &&
                     in.bytes(textBytes, &value.text);
                value.kind = Kind::String;
                break;
            }
            default:
                *reason = formatString("malformed entry %u: unknown type %u", i, kind);
                return FileState::Damaged;
        }
        if (!ok) {
            *reason = formatString("malformed entry %u: bad value", i);
            return FileState::Damaged;
        }
        // emplace() leaves an existing key alone and reports it. Accepting a duplicate would leave
        // one value in the map while the payload length counted two.
        if (!values.emplace(std::move(key), std::move(value)).second) {
            *reason = formatString("malformed entry %u: duplicate key", i);
            return FileState::Damaged;
        }
    }
    if (in.left != 0) {
        *reason = formatString("%zu unexpected bytes after the last entry", in.left);
        return FileState::Damaged;
    }
    out->values = std::move(values);
    // The entries used up the payload exactly, so the declared length is also the sum of
    // entryBytes() and can start the running total in Impl.
    out->payloadBytes = length;
    return FileState::Good;
}

// Only ENOENT counts as missing; a refused permission, for instance, is reported as damaged
// together with its reason.
FileState readSettingsFile(const std::string& path, Loaded* out, std::string* reason) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return FileState::Missing;
        *reason = formatString("cannot open: %s", std::strerror(errno));
        return FileState::Damaged;
    }
    struct stat st {};
    std::string bytes;
    FileState state = FileState::Good;
    // Type and size are taken from the open descriptor, so they describe the very file that is
    // read below.
    if (::fstat(fd, &st) != 0) {
        *reason = formatString("cannot stat: %s", std::strerror(errno));
        state = FileState::Damaged;
    } else if (!S_ISREG(st.st_mode)) {
        *reason = "not a regular file";
        state = FileState::Damaged;
    } else if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
        *reason = formatString("too large (%lld bytes, limit %zu)", static_cast<long long>(st.st_size), kMaxFileBytes);
        state = FileState::Damaged;
    } else {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
            // A signal may interrupt the call before any data arrives; that is a retry, not an
            // error.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                *reason = formatString("cannot read: %s", std::strerror(errno));
                state = FileState::Damaged;
                break;
            }
            if (n == 0) break;  // shrank under us: parse() reports the truncation
            got += static_cast<std::size_t>(n);
        }
        // Cuts off the part that was never filled, so parse() sees the real length.
        bytes.resize(got);
    }
    ::close(fd);
    if (state != FileState::Good) return state;
    return parse(bytes, out, reason);
}

// write() may accept only part of the data, so the loop goes on from where it stopped. A result of
// 0 counts as failure, because retrying it could loop forever.
bool writeAll(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool syncFd(int fd) {
#ifdef F_FULLFSYNC
    // Plain fsync on Apple systems does not reach the platter.
    if (::fcntl(fd, F_FULLFSYNC) == 0) return true;
#endif
    // Also the fallback when the stronger call above is refused.
    return ::fsync(fd) == 0;
}

std::string joinPath(const std::string& folder, const char* name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

}  // namespace

// Shared by the callers' threads and the writer thread. Functions ending in Locked expect the
// caller to hold mutex. The paths and mainGood belong to ioMutex instead, so slow file work does
// not hold up getters and setters.
struct SettingsStore::Impl {
    // Guards the values and the writer hand-off; held only briefly.
    mutable std::mutex mutex;
    std::condition_variable wake;
    Map values;
    // Sum of entryBytes() over values, adjusted by set() with each change instead of being counted
    // again.
    std::size_t payloadBytes = 0;
    bool opened = false;
    bool dirty = false;           // memory holds changes the disk lacks
    bool writeRequested = false;  // the writer has been woken for them
    bool stopping = false;
    // Batches nest; while this is above zero nothing is written.
    int batchDepth = 0;
    int writeDelayMs = kDefaultWriteDelayMs;

    // Taken around snapshot + write, so a later snapshot always lands later.
    // Lock order: ioMutex, then mutex.
    std::mutex ioMutex;
    std::string folder, mainPath, backupPath, tempPath;
    bool mainGood = false;  // main file is verified: safe to keep as the backup

    std::thread writer;
    std::atomic<std::uint64_t> writes{0};

    void kickWriterLocked() {
        // Called after a change and when the outermost batch ends. With a request already pending
        // there is nothing to signal: the write to come takes its snapshot later and includes this
        // change too.
        if (opened && dirty && batchDepth == 0 && !writeRequested) {
            writeRequested = true;
            wake.notify_one();
        }
    }

    const Value* findLocked(std::string_view key) const {
        // The map's transparent comparison finds a string_view without building a string. The
        // pointer returned is good only while mutex is held.
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }

    // True means that memory now holds the value, not that the disk does. This also works before
    // open() and after a failed one; the change then stays in memory.
    bool set(std::string_view key, Kind kind, std::int32_t number, std::string_view text) {
        if (key.size() > kMaxKeyBytes) {
            logError("settings: refused a key of %zu bytes (limit %zu)", key.size(), kMaxKeyBytes);
            return false;
        }
        if (text.size() > kMaxStringBytes) {
            logError("settings: refused a string of %zu bytes (limit %zu)", text.size(), kMaxStringBytes);
            return false;
        }
        const std::size_t newBytes = entryBytes(key.size(), kind, text.size());
        std::size_t total = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = values.find(key);
            std::size_t oldBytes = 0;
            if (it != values.end()) {
                Value& v = it->second;
                // Setting the same value again causes no write. The kind counts as well, so
                // storing int 1 over bool true is a change.
                if (v.kind == kind && v.number == number && v.text == text) return true;
                oldBytes = entryBytes(key.size(), v.kind, v.text.size());
            }
            // Replacing a string of 3 bytes by one of 6 in a payload of 100 gives 100 - 16 + 19 =
            // 103 when the key has 4 bytes.
            total = payloadBytes - oldBytes + newBytes;
            if (total <= kMaxPayloadBytes) {
                // The key is inserted only after the size check, so a refused change leaves the
                // map as it was.
                if (it == values.end()) it = values.emplace(std::string(key), Value{}).first;
                it->second.kind = kind;
                it->second.number = number;
                it->second.text.assign(text.data(), text.size());
                payloadBytes = total;
                dirty = true;
                kickWriterLocked();
                return true;
            }
        }
        logError("settings: refused a change that would grow the file to %zu bytes (limit %zu)", total,
                 kMaxPayloadBytes);
        return false;
    }

    // Writes the current values if the disk lacks them.
    bool writeIfDirty(bool explicitFlush) {
        // Returns true when nothing is pending or the write succeeded, false when a batch is open
        // or the write failed. A flush that arrives during a background write waits here, then
        // either finds nothing left to do or tries the failed write again.
        std::lock_guard<std::mutex> io(ioMutex);
        std::string bytes;
        std::size_t count = 0;
        bool batchOpen = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!opened || !dirty) return true;
            batchOpen = batchDepth > 0;
            if (!batchOpen) {
                bytes = serialize(values, payloadBytes);
                count = values.size();
                // Cleared under the same lock that took the snapshot. A change made while the file
                // is being written sets it again and is not lost.
                dirty = false;
            }
        }
        if (batchOpen) {
            if (explicitFlush) logWarn("settings: flush inside an open batch writes nothing");
            return false;
        }
        // Only ioMutex is held here, so values can be read and changed while the disk is busy.
        if (writeFiles(bytes)) {
            logDebug("settings: wrote %zu values to %s", count, mainPath.c_str());
            return true;
        }
        std::lock_guard<std::mutex> lock(mutex);
        dirty = true;  // retried by the next change or flush, not in a loop
        return false;
    }

    // The caller holds ioMutex. The new contents are completed and synced under the temporary name
    // first, so an error up to that point leaves the main file and the backup untouched.
    bool writeFiles(const std::string& bytes) {
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            logError("settings: cannot create %s: %s", tempPath.c_str(), std::strerror(errno));
            return false;
        }
        bool ok = writeAll(fd, bytes);
        if (!ok) logError("settings: cannot write %s: %s", tempPath.c_str(), std::strerror(errno));
        // The data must be on disk before the rename; otherwise a power cut could leave the main
        // name pointing at incomplete contents.
        if (ok && !syncFd(fd)) {
            logError("settings: cannot sync %s: %s", tempPath.c_str(), std::strerror(errno));
            ok = false;
        }
        // Some file systems report a write error only on close, so a failure here counts. The
        // descriptor is closed even if an earlier step failed, but then without a second message.
        if (::close(fd) != 0 && ok) {
            logError("settings: cannot close %s: %s", tempPath.c_str(), std::strerror(errno));
            ok = false;
        }
        if (!ok) {
            ::unlink(tempPath.c_str());
            return false;
        }
        // A damaged or unverified main file must never replace the backup.
        // Between the two renames only the backup exists; loading falls back
        // to it, so a crash there still yields the old values.
        if (mainGood) {
            if (::rename(mainPath.c_str(), backupPath.c_str()) != 0 && errno != ENOENT) {
                logWarn("settings: cannot keep %s as %s: %s", mainPath.c_str(), backupPath.c_str(),
                        std::strerror(errno));
            }
            // If the next rename fails this stays false, and a retry leaves the backup just made
            // alone.
            mainGood = false;
        }
        if (::rename(tempPath.c_str(), mainPath.c_str()) != 0) {
            logError("settings: cannot replace %s: %s", mainPath.c_str(), std::strerror(errno));
            ::unlink(tempPath.c_str());
            return false;
        }
        // Set before the folder is synced, because the contents themselves already are. A retry
        // after a failed folder sync therefore moves this file to the backup name.
        mainGood = true;
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Syncing the folder makes the renames themselves durable. EINVAL and ENOTSUP are
        // accepted, as they come from file systems that can't sync a folder.
        if (dir < 0 || (::fsync(dir) != 0 && errno != EINVAL && errno != ENOTSUP)) {
            logError("settings: cannot sync folder %s: %s", folder.c_str(), std::strerror(errno));
            if (dir >= 0) ::close(dir);
            return false;  // the rename may not survive a power cut: keep the change pending
        }
        ::close(dir);
        writes.fetch_add(1, std::memory_order_relaxed);
        return true;
    }

    void writerLoop() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // The condition is tested before sleeping, so a request made while the thread was busy
            // is not missed.
            wake.wait(lock, [this] { return stopping || writeRequested; });
            if (stopping) return;
            // Measured from the first change, so a stream of changes still
            // reaches the disk within one delay.
            if (writeDelayMs > 0) {
                wake.wait_for(lock, std::chrono::milliseconds(writeDelayMs), [this] { return stopping; });
                // A change still pending at this point is saved by detach() once the thread has
                // ended.
                if (stopping) return;
            }
            // Cleared before the write, so a change that arrives during it can request another
            // one.
            writeRequested = false;
            // writeIfDirty() takes ioMutex and then mutex, so holding mutex here would break the
            // lock order and block on itself. If a batch was opened during the delay, it writes
            // nothing and endBatch() asks again.
            lock.unlock();
            writeIfDirty(false);
            lock.lock();
        }
    }

    // Stops the writer, saves what is pending and leaves the values in memory.
    void detach() {
        // Without a running writer the store was never opened or is already detached, so there is
        // nothing to save.
        if (!writer.joinable()) return;
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        writer.join();
        bool batchOpen = false;
        {
            std::lock_guard<std::mutex> lock(mutex);
            batchOpen = batchDepth > 0 && dirty;
        }
        if (batchOpen) logWarn("settings: closing with a batch open; its changes are not saved");
        // The last save runs on the calling thread. It has to come before opened is cleared,
        // because writeIfDirty() does nothing on a store that is not open.
        writeIfDirty(false);
        std::lock_guard<std::mutex> io(ioMutex);
        std::lock_guard<std::mutex> lock(mutex);
        opened = false;
        stopping = false;
        writeRequested = false;
    }
};

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}

// Destroying a std::thread that is still joinable ends the program, so the writer is joined before
// impl_ goes.
SettingsStore::~SettingsStore() { impl_->detach(); }

namespace {
std::mutex& instanceMutex() {
    // Built on first use, so getInstance() also works from the initialisers of other static
    // objects.
    static std::mutex m;
    return m;
}
SettingsStore* g_instance = nullptr;
}  // namespace

// The store starts out closed. It lives until destroyInstance(), and nothing here deletes it at
// program exit, so pending changes need that call or a flush().
SettingsStore* SettingsStore::getInstance() {
    std::lock_guard<std::mutex> lock(instanceMutex());
    if (!g_instance) g_instance = new SettingsStore();
    return g_instance;
}

void SettingsStore::destroyInstance() {
    SettingsStore* doomed = nullptr;
    {
        std::lock_guard<std::mutex> lock(instanceMutex());
        doomed = g_instance;
        g_instance = nullptr;
    }
    // Deleted outside the lock, because the destructor joins a thread and may write files.
    // Pointers handed out earlier are invalid from here on.
    delete doomed;
}

bool SettingsStore::open(const std::string& folder) {
    // Pending changes go to the old folder before anything is read from the new one. If the new
    // folder then proves unusable, the store stays closed with its values still in memory.
    impl_->detach();
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // The folder is judged by whether it exists now, not by the result of creating it, which is
    // also false when it was already there.
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        logError("settings: cannot use folder '%s'%s%s; settings stay in memory only", folder.c_str(),
                 ec ? ": " : "", ec ? ec.message().c_str() : "");
        return false;
    }
    const std::string mainPath = joinPath(folder, kFileName);
    const std::string backupPath = joinPath(folder, kBackupName);
    const std::string tempPath = joinPath(folder, kTempName);

    Loaded loaded;
    std::string reason;
    const FileState mainState = readSettingsFile(mainPath, &loaded, &reason);
    if (mainState == FileState::Good) {
        logInfo("settings: loaded %zu values from %s", loaded.values.size(), mainPath.c_str());
    } else {
        if (mainState == FileState::Damaged)
            logWarn("settings: %s is damaged: %s", mainPath.c_str(), reason.c_str());
        const FileState backupState = readSettingsFile(backupPath, &loaded, &reason);
        if (backupState == FileState::Good) {
            logWarn("settings: %s%s; using backup %s (%zu values)", mainPath.c_str(),
                    mainState == FileState::Missing ? " is missing" : " unusable", backupPath.c_str(),
                    loaded.values.size());
        } else if (backupState == FileState::Damaged) {
            logWarn("settings: backup %s is damaged: %s; starting with empty settings", backupPath.c_str(),
                    reason.c_str());
        } else if (mainState == FileState::Damaged) {
            logWarn("settings: no backup %s; starting with empty settings", backupPath.c_str());
        } else {
            logInfo("settings: no settings in %s yet; starting empty", folder.c_str());
        }
        if (backupState != FileState::Good) loaded = Loaded{};
    }
    // A leftover temp file is an interrupted write that never became the main
    // file; it is never trusted.
    if (::unlink(tempPath.c_str()) == 0) logDebug("settings: removed unfinished %s", tempPath.c_str());

    std::lock_guard<std::mutex> io(impl_->ioMutex);
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->values = std::move(loaded.values);
        impl_->payloadBytes = loaded.payloadBytes;
        impl_->opened = true;
        // Values taken from the backup are not written back at once; the main file is replaced
        // with the next change.
        impl_->dirty = false;
        impl_->writeRequested = false;
        impl_->stopping = false;
    }
    impl_->folder = folder;
    impl_->mainPath = mainPath;
    impl_->backupPath = backupPath;
    impl_->tempPath = tempPath;
    // False after loading from the backup, so the first write leaves that backup in place instead
    // of replacing it with the bad main file.
    impl_->mainGood = mainState == FileState::Good;
    // Started after all the fields are set. The raw pointer stays valid because detach() joins the
    // thread before Impl is destroyed.
    impl_->writer = std::thread([impl = impl_.get()] { impl->writerLoop(); });
    return true;
}

bool SettingsStore::isOpen() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->opened;
}

// Bools and ints convert into each other: a stored 5 reads as true here, and a stored true reads
// as 1 in getInt(). A string gives the default.
bool SettingsStore::getBool(std::string_view key, bool defaultValue) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const Value* v = impl_->findLocked(key);
    if (!v || v->kind == Kind::String) return defaultValue;
    return v->number != 0;
}

int SettingsStore::getInt(std::string_view key, int defaultValue) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const Value* v = impl_->findLocked(key);
    if (!v || v->kind == Kind::String) return defaultValue;
    return v->number;
}

// Returns copies in key order, so the caller can go through them without a lock while the settings
// change.
std::vector<SettingsStore::Entry> SettingsStore::entries() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<Entry> out;
    out.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) {
        Entry e;
        e.key = key;
        e.type = value.kind == Kind::Bool ? Entry::Type::Bool
                 : value.kind == Kind::Int ? Entry::Type::Int
                                           : Entry::Type::String;
        e.number = value.number;
        e.text = value.text;
        out.push_back(std::move(e));
    }
    return out;
}

std::string SettingsStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    const Value* v = impl_->findLocked(key);
    // Numbers are not turned into text; a key that holds a bool or an int gives the default.
    if (!v || v->kind != Kind::String) return std::string(defaultValue);
    return v->text;
}

bool SettingsStore::setBool(std::string_view key, bool value) {
    return impl_->set(key, Kind::Bool, value ? 1 : 0, {});
}

bool SettingsStore::setInt(std::string_view key, int value) { return impl_->set(key, Kind::Int, value, {}); }

bool SettingsStore::setString(std::string_view key, std::string_view value) {
    return impl_->set(key, Kind::String, 0, value);
}

// Writes on the calling thread without waiting out the delay. A writer already woken then finds
// nothing dirty and goes back to waiting.
bool SettingsStore::flush() { return impl_->writeIfDirty(true); }

void SettingsStore::beginBatch() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Changes inside a batch are visible to getters at once; only the write is held back.
    ++impl_->batchDepth;
}

void SettingsStore::endBatch() {
    bool unbalanced = false;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->batchDepth == 0) {
            unbalanced = true;
        } else if (--impl_->batchDepth == 0) {
            impl_->kickWriterLocked();
        }
    }
    if (unbalanced) logWarn("settings: endBatch without beginBatch ignored");
}

void SettingsStore::setWriteDelayMs(int ms) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Negative values become 0, which makes the writer skip its wait. A wait already running keeps
    // its old length.
    impl_->writeDelayMs = std::max(ms, 0);
}

std::uint64_t SettingsStore::writeCount() const { return impl_->writes.load(std::memory_order_relaxed); }

}  // namespace fl

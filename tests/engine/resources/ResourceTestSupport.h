/*
 * Gives the resource tests their fixtures. LogCapture and ScratchDir work through constructor and
 * destructor, so a test declares one as a local or a member and the effect lasts as long as the
 * object does. The put functions append to a byte buffer and the set functions overwrite bytes
 * already there, so a test can build a good file and then damage one field.
 */
#pragma once
// Helpers shared by the resource tests: capturing log lines, writing little
// and big-endian fields, compressing fixtures, and a scratch folder.

#include <libdeflate.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace fltest {

// Collects every log line while alive.
class LogCapture {
public:
    // The sink holds this, which is why copying is deleted. There is one sink for the whole
    // program, so keep one capture alive at a time: a second would take over the lines, and its
    // end would clear the sink for both.
    LogCapture() {
        fl::setLogSink([this](fl::LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { fl::setLogSink({}); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A line holding every given fragment.
    bool has(const std::string& a, const std::string& b = "") const {
        // Both fragments must be in the same line. An empty b is found in any string, so has(a)
        // tests for a alone.
        for (const auto& l : lines)
            if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
        return false;
    }
    std::string all() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }

    std::vector<std::string> lines;
};

using Bytes = std::vector<uint8_t>;

// Shifting out the bytes gives the same file on any host byte order. 0x0102 is appended as 2, 1,
// 0, 0.
inline void putLe32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void putLe64(Bytes& b, uint64_t v) {
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void putBe32(Bytes& b, uint32_t v) {
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void putBe16(Bytes& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v >> 8));
    b.push_back(static_cast<uint8_t>(v));
}
// Overwrites four bytes in place without a bounds check, so at + 4 must not exceed the buffer's
// size.
inline void setLe32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = static_cast<uint8_t>(v >> (8 * i));
}
inline void setBe32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = static_cast<uint8_t>(v >> (8 * (3 - i)));
}

enum class Wrapper { Zlib, Gzip };

// Allocates the worst-case size first, because libdeflate returns 0 when the output does not fit,
// and then trims the buffer to the bytes written.
inline Bytes compress(const Bytes& raw, Wrapper wrapper) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(6);
    size_t bound = wrapper == Wrapper::Zlib ? libdeflate_zlib_compress_bound(c, raw.size())
                                            : libdeflate_gzip_compress_bound(c, raw.size());
    Bytes out(bound);
    size_t n = wrapper == Wrapper::Zlib ? libdeflate_zlib_compress(c, raw.data(), raw.size(), out.data(), out.size())
                                        : libdeflate_gzip_compress(c, raw.data(), raw.size(), out.data(), out.size());
    libdeflate_free_compressor(c);
    out.resize(n);
    return out;
}

// Packs three bytes into 24 bits and emits four 6-bit characters, padding a short last group with
// '='. The single byte 0x4D becomes 19 and 16, then two pads: "TQ==".
inline std::string base64(const Bytes& b) {
    static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string s;
    for (size_t i = 0; i < b.size(); i += 3) {
        uint32_t v = uint32_t(b[i]) << 16;
        if (i + 1 < b.size()) v |= uint32_t(b[i + 1]) << 8;
        if (i + 2 < b.size()) v |= b[i + 2];
        s += k[(v >> 18) & 63];
        s += k[(v >> 12) & 63];
        s += i + 1 < b.size() ? k[(v >> 6) & 63] : '=';
        s += i + 2 < b.size() ? k[v & 63] : '=';
    }
    return s;
}

// A fresh folder under the system temp folder, removed at the end of the test.
class ScratchDir {
public:
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated copy of the
    // pattern. On failure path stays empty, which a test can check before writing.
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "fl-res-XXXXXX").string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data())) path = buf.data();
    }
    ~ScratchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + "/" + name; }
    // Opening the stream does not create folders, so a name with a subfolder needs that folder
    // made first.
    void write(const std::string& name, const std::string& text) const {
        std::ofstream out(file(name), std::ios::binary);
        out << text;
    }

    std::string path;
};

}  // namespace fltest

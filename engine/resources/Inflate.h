#pragma once
// Inflating a zlib or gzip stream whose decoded length is known in advance.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fl {

enum class DeflateWrapper { Zlib, Gzip };

/// Inflates into exactly `expectedSize` bytes. Fails (with `*reason` set, no
/// log) when the stream is corrupt or decodes to more or fewer bytes. The
/// caller bounds `expectedSize`; a size the input could never inflate to is
/// refused before anything is allocated.
[[nodiscard]] bool inflateExact(DeflateWrapper wrapper, const uint8_t* data, size_t size, size_t expectedSize,
                                std::vector<uint8_t>* out, std::string* reason);

}  // namespace fl

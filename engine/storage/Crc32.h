#pragma once
// CRC-32 (IEEE 802.3, the zlib/PNG polynomial) for sealing stored files.

#include <cstddef>
#include <cstdint>

namespace fl {

/// Continues `crc` over `size` bytes; start with 0. crc32("123456789") == 0xCBF43926.
std::uint32_t crc32(const void* data, std::size_t size, std::uint32_t crc = 0);

}  // namespace fl

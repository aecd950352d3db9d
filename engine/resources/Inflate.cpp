/*
 * Decompresses a zlib or gzip stream in one call and accepts the result only if its length equals
 * the declared one. The declared size is first tested against the best possible ratio, then the
 * outcome is sorted into too long, corrupt or too short. The output vector is cleared at the start
 * and filled only at the end, so a failure leaves it empty.
 */
#include "engine/resources/Inflate.h"

#include <libdeflate.h>

#include <memory>

namespace fl {
namespace {

// Deflate's best case is 258 bytes from one bit-pair per back-reference,
// a ratio a little above 1032:1; anything beyond that is a lie about the size.
constexpr uint64_t kMaxRatio = 1040;
// Keeps the ratio test lenient for tiny streams: 10 compressed bytes may declare up to 10 * 1040 +
// 4096 = 14496.
constexpr uint64_t kRatioSlack = 4096;

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

}  // namespace

bool inflateExact(DeflateWrapper wrapper, const uint8_t* data, size_t size, size_t expectedSize,
                  std::vector<uint8_t>* out, std::string* reason) {
    out->clear();
    if (uint64_t(expectedSize) > uint64_t(size) * kMaxRatio + kRatioSlack) {
        *reason = "declared size " + std::to_string(expectedSize) + " is impossible for " + std::to_string(size) +
                  " compressed bytes";
        return false;
    }
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> d(libdeflate_alloc_decompressor());
    if (!d) {
        *reason = "out of memory for the decompressor";
        return false;
    }
    // One spare byte tells "longer than declared" apart from corrupt data.
    std::vector<uint8_t> buffer(expectedSize + 1);
    size_t produced = 0;
    libdeflate_result r = wrapper == DeflateWrapper::Zlib
                              ? libdeflate_zlib_decompress(d.get(), data, size, buffer.data(), buffer.size(), &produced)
                              : libdeflate_gzip_decompress(d.get(), data, size, buffer.data(), buffer.size(), &produced);
    // With 100 declared the buffer holds 101: a 101-byte stream succeeds with produced = 101, and
    // a longer one runs out of space. Both mean too long, so this test comes before the general
    // failure.
    if (r == LIBDEFLATE_INSUFFICIENT_SPACE || (r == LIBDEFLATE_SUCCESS && produced > expectedSize)) {
        *reason = "stream inflates to more than the declared " + std::to_string(expectedSize) + " bytes";
        return false;
    }
    if (r != LIBDEFLATE_SUCCESS) {
        *reason = wrapper == DeflateWrapper::Zlib ? "corrupt zlib stream" : "corrupt gzip stream";
        return false;
    }
    // Because the call gets a pointer for the produced length, libdeflate reports a short output
    // as success; it shows only here.
    if (produced < expectedSize) {
        *reason = "stream inflates to " + std::to_string(produced) + " bytes, fewer than the declared " +
                  std::to_string(expectedSize);
        return false;
    }
    buffer.resize(expectedSize);
    *out = std::move(buffer);
    return true;
}

}  // namespace fl

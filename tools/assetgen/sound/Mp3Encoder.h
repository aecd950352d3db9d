#pragma once
// MPEG-1 Layer III encoding with LAME. The first frame of every stream is a
// Xing/LAME tag with the frame count, the encoder delay and the padding, so
// decoders play exactly the samples given: loops stay sample-accurate.

#include <cstdint>
#include <vector>

#include "Synth.h"

namespace assetgen::sound {

/// Encodes mono samples in [-1, 1] at 44.1 kHz; `vbrQuality` 0 (best) .. 9.
std::vector<uint8_t> encodeMp3(const Mono& samples, int vbrQuality);
/// Encodes a stereo pair (joint stereo); both channels have the same length.
std::vector<uint8_t> encodeMp3(const Stereo& samples, int vbrQuality);

}  // namespace assetgen::sound

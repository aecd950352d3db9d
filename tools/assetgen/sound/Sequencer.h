#pragma once
// A step sequencer for looping tunes. A step is a sixteenth note.
//
// Note scores are words separated by spaces: "c4", "f#5:3" (3 steps),
// "a3+c4+e4:8" (a chord), "." or ".:4" (a rest), a trailing "!" accents the
// note; "|" marks bars for the reader. Hit scores have one character a step:
// "x" a hit, "o" a soft hit, "." nothing, "|" ignored. A score shorter than
// the song repeats.

#include <string>
#include <vector>

#include "Synth.h"

namespace assetgen::sound {

/// One note: frequency, how long it is held, a seed for any noise in it.
using Voice = std::function<Mono(double hz, double gate, uint32_t seed)>;

struct Track {
    Voice voice;
    std::string score;
    float gain = 1.0f;
    float pan = 0.0f;     ///< -1 left .. 1 right
    float send = 0.0f;    ///< share sent to the room
    double legato = 0.9;  ///< gate as a share of the written length
    bool hits = false;    ///< score is a hit score; the voice gets hz 0
};

struct Song {
    double bpm = 120.0;
    int steps = 128;  ///< length of the loop in steps
    std::vector<Track> tracks;
    double room = 0.8;  ///< reverb feedback
    double damp = 0.35;
};

/// Samples in one step of `song`; whole samples so the loop length is exact.
size_t stepSamples(const Song& song);
/// Renders exactly steps x stepSamples samples; whatever rings past the end
/// wraps to the start, so the loop has no seam. Throws std::invalid_argument
/// for a malformed score or one that does not divide the song.
Stereo renderLoop(const Song& song);

/// `s` repeated `n` times, separated by spaces.
std::string rep(const std::string& s, int n);

}  // namespace assetgen::sound

#pragma once
// Wordless cartoon voices: a buzzing glottal source through three vowel
// formants. A role is a pitch, a throat size and a texture; a line is a few
// syllables gliding between vowels and pitches.

#include <vector>

#include "Synth.h"

namespace assetgen::sound {

struct Throat {
    double pitch;   ///< speaking pitch in Hz
    double size;    ///< formant scale: < 1 a bigger, darker throat
    double breath;  ///< share of aspiration noise in the source
    double growl;   ///< rough amplitude flutter (0 none)
    double vibratoHz;
    double vibrato;  ///< depth as a share of the pitch
    double duty;     ///< pulse width of the source: low is nasal and thin, 0.5 hollow
    uint32_t seed;
};

struct Syllable {
    double start, length;  ///< seconds
    double from, to;       ///< pitch as multiples of the throat's pitch, gliding over the syllable
    char vowel, vowelTo;   ///< 'a', 'e', 'i', 'o', 'u'
    double loud = 1.0;
    double breathy = 0.0;  ///< an 'h' at the onset, in seconds
};

/// Renders the syllables into `seconds` of sound, normalised to a peak of 0.9.
Mono speak(const Throat& throat, const std::vector<Syllable>& line, double seconds);

}  // namespace assetgen::sound

/*
 * Synthesises short vocal lines by shaping a buzz of saw and pulse, mixed with noise, through
 * resonances that glide between two vowels. speak renders the syllables in order, mixes each in at
 * its start time and levels the finished line. One noise generator runs through all of them, so
 * changing a syllable's length also changes the noise in those after it.
 */
#include "Voice.h"

#include <cmath>

namespace assetgen::sound {

namespace {
struct Formants {
    double f1, f2, f3;
};

Formants vowelFormants(char v) {
    switch (v) {
        case 'a':
            return {750, 1150, 2500};
        case 'e':
            return {500, 1800, 2500};
        case 'i':
            return {300, 2250, 3000};
        case 'o':
            return {520, 850, 2450};
        default:
            // Also the result for any letter not listed above.
            return {320, 800, 2250};  // 'u'
    }
}

double smooth(double x) {
    x = x < 0.0 ? 0.0 : (x > 1.0 ? 1.0 : x);
    return x * x * (3.0 - 2.0 * x);
}

Mono syllable(const Throat& th, const Syllable& s, Rng& rng) {
    const Adsr env{0.015, 1e9, 1.0, 0.022};
    // The buffer runs about 0.15 s past the syllable's length for the release, so close syllables
    // overlap in the mix.
    Mono out(samplesOf(adsrLength(env, s.length)));
    Osc saw(Wave::Saw), pulse(Wave::Square, th.duty);
    Svf tilt(Pass::Low, 0.6), f1(Pass::Band, 5.0), f2(Pass::Band, 6.0), f3(Pass::Band, 7.0);
    const Formants a = vowelFormants(s.vowel), b = vowelFormants(s.vowelTo);
    const double flutter = rng.uniform() * 6.0;
    Envelope level(env, s.length);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Stops at 1, so pitch and vowel rest on their targets during the release.
        const double u = std::min(1.0, t / s.length);
        const double glidePitch = s.from * std::pow(s.to / s.from, u);
        const double vib = 1.0 + th.vibrato * std::sin(2.0 * kPi * th.vibratoHz * t + flutter);
        const double hz = th.pitch * glidePitch * vib;
        // Voicing rises after the breathy onset; the onset itself is noise only.
        const double voiced = s.breathy > 0.0 ? smooth((t - s.breathy * 0.6) / (s.breathy * 0.6)) : 1.0;
        const double hiss = th.breath + (s.breathy > 0.0 ? (1.0 - voiced) * 0.9 : 0.0);
        double src = (saw.next(hz) * 0.6 + pulse.next(hz) * 0.4) * voiced + rng.bipolar() * hiss;
        if (th.growl > 0.0) {
            const double rough = std::fabs(std::sin(2.0 * kPi * 33.0 * t + flutter));
            src *= 1.0 - th.growl * rough * (0.7 + 0.3 * rng.uniform());
        }
        const double w = smooth(u);
        const double k = th.size;
        const float tilted = tilt.next(static_cast<float>(src), 3200.0 * k);
        const double v = f1.next(tilted, (a.f1 + (b.f1 - a.f1) * w) * k) * 1.0 +
                         f2.next(tilted, (a.f2 + (b.f2 - a.f2) * w) * k) * 0.55 +
                         f3.next(tilted, (a.f3 + (b.f3 - a.f3) * w) * k) * 0.25;
        out[i] = static_cast<float>(v * s.loud * level.next());
    }
    return out;
}
}  // namespace

Mono speak(const Throat& throat, const std::vector<Syllable>& line, double seconds) {
    Mono out(samplesOf(seconds), 0.0f);
    Rng rng(throat.seed);
    for (const Syllable& s : line) mix(out, syllable(throat, s, rng), samplesOf(s.start));
    // mix may have grown the buffer past the requested time. Cutting it before normalize keeps a
    // discarded peak from setting the level.
    out.resize(samplesOf(seconds));
    normalize(out, 0.9f);
    return out;
}

}  // namespace assetgen::sound

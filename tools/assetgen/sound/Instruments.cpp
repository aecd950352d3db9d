/*
 * Synthesizes single notes and drum hits as mono buffers, built from sine partials, oscillators, a
 * tuned feedback line or filtered noise. The pitched voices mostly take their length from the
 * gate, advance phase and filter state sample by sample, and apply a level envelope. The drums
 * layer a short gliding tone with a burst of noise, or use noise or decaying partials alone.
 * Running state lives in locals, so one note does not affect the next.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>

namespace assetgen::sound {

namespace {
// Sums sine partials (multiple of hz, amplitude, decay time constant; 0 = none).
struct Partial {
    double mult, amp, tau;
};

Mono partials(double hz, double seconds, const std::vector<Partial>& parts) {
    Mono out(samplesOf(seconds));
    for (const Partial& p : parts) {
        const double f = hz * p.mult;
        // A partial close to half the sample rate would alias, so it is dropped. At 44100 Hz the
        // limit is 19845 Hz, so the 9.2 partial of marimba goes once hz passes about 2157.
        if (f >= kRate * 0.45) continue;
        const double w = 2.0 * kPi * f / kRate;
        // Per-sample factor that brings the gain to 1/e after tau seconds. A tau of 0 has to take
        // the other branch, because it would divide by zero.
        const double k = p.tau > 0.0 ? std::exp(-1.0 / (p.tau * kRate)) : 1.0;
        double g = p.amp;
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] += static_cast<float>(g * std::sin(w * static_cast<double>(i)));
            g *= k;
        }
    }
    return out;
}

void fadeIn(Mono& x, double seconds) {
    // With n of 0 the loop does not run, so an empty buffer does not reach the division.
    const size_t n = std::min(x.size(), samplesOf(seconds));
    for (size_t i = 0; i < n; ++i) x[i] *= static_cast<float>(i) / static_cast<float>(n);
}
}  // namespace

Mono pluck(double hz, double gate, double bright, double ring, uint32_t seed) {
    const Adsr env{0.001, 1e9, 1.0, 0.06};
    Mono out(samplesOf(adsrLength(env, gate)));
    // The averaging filter delays half a sample; the rest is the period.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(std::lround(kRate / hz - 0.5)));
    // The delay line starts as one period of noise. The loop below wraps at period and reads
    // line[period - 1] first, so the buffer has to hold that many samples.
    Mono line = noise(static_cast<double>(period) / kRate, seed);
    filter(line, Pass::Low, fixed(300.0 + bright * 9000.0));
    // The loop keeps whatever offset the burst starts with; high notes have
    // short lines whose random mean would ring on as DC.
    float mean = 0.0f;
    for (float v : line) mean += v;
    mean /= static_cast<float>(line.size());
    for (float& v : line) v -= mean;
    // The signal goes round the line about hz times a second, so this gain reaches 10^-3, or -60
    // dB, after ring seconds. For 220 Hz and a ring of 0.5 s that is 110 passes at about 0.939
    // each. The averaging takes further energy, mostly from the high harmonics.
    const float rho = static_cast<float>(std::pow(10.0, -3.0 / (ring * hz)));
    size_t pos = 0;
    float prev = line[period - 1];
    for (size_t i = 0; i < out.size(); ++i) {
        const float cur = line[pos];
        out[i] = cur;
        // prev has to be the value read before averaging, because the slot behind pos is already
        // overwritten.
        line[pos] = rho * 0.5f * (cur + prev);
        prev = cur;
        if (++pos == period) pos = 0;
    }
    shape(out, env, gate);
    return out;
}

Mono marimba(double hz, double gate) {
    // Low bars ring longer: tau is 0.32 s at 440 Hz and about 0.25 s at 880 Hz.
    const double tau = 0.32 * std::pow(440.0 / hz, 0.35);
    // After 7 tau the fundamental is down to about 0.0009, so following a longer gate would only
    // add silence.
    Mono out = partials(hz, std::min(gate + 0.1, 7.0 * tau) + 0.05,
                        {{1.0, 1.0, tau}, {3.93, 0.28, tau * 0.18}, {9.2, 0.06, 0.012}});
    fadeIn(out, 0.0015);
    shape(out, {0.0001, 1e9, 1.0, 0.08}, gate + 0.05);
    return out;
}

Mono bell(double hz, double gate, double ratio, double index, double ring) {
    const Adsr env{0.002, 1e9, 1.0, 0.25};
    const double seconds = std::min(adsrLength(env, gate), 5.0 * ring);
    Mono out(samplesOf(seconds));
    double pc = 0.0, pm = 0.0, pd = 0.0;
    // The second carrier runs 0.35 percent sharp, so at 1000 Hz the two beat about 3.5 times a
    // second.
    const double wc = 2.0 * kPi * hz / kRate, wm = wc * ratio, wd = wc * 1.0035;
    Envelope level(env, gate);
    // The modulation depth falls faster than the loudness, so a note starts bright and ends close
    // to two plain sines.
    Fall brightness(ring * 0.35), body(ring);
    for (size_t i = 0; i < out.size(); ++i) {
        const double mod = index * brightness.next() * std::sin(pm);
        const double v = std::sin(pc + mod) * 0.7 + std::sin(pd + mod * 0.5) * 0.3;
        out[i] = static_cast<float>(v * body.next() * level.next());
        pc += wc;
        pm += wm;
        pd += wd;
    }
    return out;
}

Mono organ(double hz, double gate) {
    const Adsr env{0.04, 0.3, 0.85, 0.18};
    Mono out(samplesOf(adsrLength(env, gate)));
    static const double kMult[] = {0.5, 1.0, 2.0, 3.0, 4.0, 6.0};
    static const double kAmp[] = {0.2, 1.0, 0.55, 0.3, 0.18, 0.08};
    Envelope level(env, gate);
    // Every drawbar is a multiple of half the fundamental, so one phase and
    // the Chebyshev recurrence sin((k + 1)x) = 2 cos(x) sin(kx) - sin((k - 1)x) give them all.
    double half = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double vib = 1.0 + 0.0025 * std::sin(2.0 * kPi * 5.2 * t);
        const double s1 = std::sin(half), c2 = 2.0 * std::cos(half);
        double prev = 0.0, cur = s1, v = 0.0;
        // k counts multiples of half the fundamental while p waits for the next drawbar. The terms
        // k = 1, 2, 4, 6, 8 and 12 are added and the others only feed the recurrence. kMult must
        // stay ascending, or k could pass a match and the loop would not end.
        for (int k = 1, p = 0; p < 6 && hz * kMult[p] < kRate * 0.45; ++k) {
            if (k == static_cast<int>(kMult[p] * 2.0)) v += kAmp[p] * cur, ++p;
            const double next = c2 * cur - prev;
            prev = cur;
            cur = next;
        }
        // Accumulating the phase lets the vibrato bend the pitch without jumps in the wave.
        half += kPi * hz * vib / kRate;
        const double trem = 1.0 - 0.12 * (0.5 + 0.5 * std::sin(2.0 * kPi * 4.1 * t));
        // The drawbar amplitudes sum to 2.31, so the factor 0.4 keeps the mix below 0.93.
        out[i] = static_cast<float>(v * 0.4 * trem * level.next());
    }
    return out;
}

Mono lead(double hz, double gate, Wave wave, double duty, double cutoff) {
    const Adsr env{0.004, 0.12, 0.65, 0.05};
    Mono out(samplesOf(adsrLength(env, gate)));
    Osc osc(wave, duty);
    Svf lp(Pass::Low, 0.9);
    Envelope level(env, gate);
    Fall opening(0.06);
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Vibrato stays off for 0.15 s and is full, at 0.6 percent, from 0.35 s. At 0.25 s it is
        // 0.3 percent.
        const double depth = std::min(1.0, std::max(0.0, (t - 0.15) / 0.2)) * 0.006;
        const double f = hz * (1.0 + depth * std::sin(2.0 * kPi * 5.5 * t));
        out[i] =
            lp.next(osc.next(f), cutoff * (1.0 + 1.5 * opening.next())) * static_cast<float>(level.next());
    }
    return out;
}

Mono pad(double hz, double gate, double cutoff) {
    const Adsr env{0.35, 0.8, 0.8, 0.6};
    Mono out(samplesOf(adsrLength(env, gate)));
    Osc a(Wave::Saw, 0.5, 0.0), b(Wave::Saw, 0.5, 0.31), c(Wave::Saw, 0.5, 0.67);
    Svf lp(Pass::Low, 0.7);
    Envelope level(env, gate);
    for (size_t i = 0; i < out.size(); ++i) {
        // At 220 Hz the outer saws lie about 1 Hz to either side of the middle one, which gives a
        // slow beating.
        const float v = (a.next(hz) + b.next(hz * 1.0045) + c.next(hz * 0.9955)) * 0.33f;
        out[i] = lp.next(v, cutoff) * static_cast<float>(level.next());
    }
    return out;
}

Mono bass(double hz, double gate, double cutoff) {
    const Adsr env{0.003, 0.25, 0.55, 0.03};
    Mono out(samplesOf(adsrLength(env, gate)));
    Osc tri(Wave::Triangle), sq(Wave::Square, 0.5);
    Svf lp(Pass::Low, 1.1);
    Envelope level(env, gate);
    Fall sweep(0.07);
    for (size_t i = 0; i < out.size(); ++i) {
        const float v = tri.next(hz) * 0.8f + sq.next(hz) * 0.3f;
        out[i] = lp.next(v, cutoff * (1.0 + 3.0 * sweep.next())) * static_cast<float>(level.next());
    }
    return out;
}

Mono kick() {
    Mono out = tone(Wave::Sine, glide(150.0, 46.0, 0.09), 0.45, {0.001, 0.16, 0.0, 0.05}, 0.4);
    // The fixed seed gives each kick the same click, so this drum needs no seed argument.
    Mono click = noise(0.006, 77);
    filter(click, Pass::Low, fixed(2500.0));
    decay(click, 0.0015);
    mix(out, click, 0, 0.5f);
    return out;
}

Mono snare(uint32_t seed) {
    Mono out = tone(Wave::Sine, glide(210.0, 175.0, 0.04), 0.25, {0.001, 0.045, 0.0, 0.02}, 0.25);
    Mono rattle = noise(0.25, seed);
    filter(rattle, Pass::High, fixed(1400.0));
    filter(rattle, Pass::Low, fixed(7000.0));
    decay(rattle, 0.07);
    mix(out, rattle, 0, 0.7f);
    return out;
}

Mono hat(uint32_t seed, double length) {
    // The buffer outlasts the decay setting five times, so the cut at its end falls in the faint
    // tail. A length of 0.02 gives 0.11 s.
    Mono out = noise(length * 5.0 + 0.01, seed);
    filter(out, Pass::High, fixed(7500.0));
    fadeIn(out, 0.0008);
    decay(out, length);
    return out;
}

Mono handDrum(double hz, uint32_t seed) {
    // Lower drums ring longer: 0.05 s at 400 Hz, about 0.09 s at 190 Hz.
    const double tau = 0.05 * std::pow(400.0 / hz, 0.8);
    Mono out = tone(Wave::Sine, glide(hz * 1.35, hz, 0.025), tau * 6.0, {0.0008, tau, 0.0, 0.02}, tau * 6.0);
    Mono slap = noise(0.03, seed);
    // The slap sits at six times the drum's pitch, 2520 Hz for a 420 Hz drum, and stays at 3500 Hz
    // from about 583 Hz up.
    filter(slap, Pass::Band, fixed(std::min(hz * 6.0, 3500.0)), 1.5);
    decay(slap, 0.006);
    mix(out, slap, 0, 0.6f);
    return out;
}

Mono shaker(uint32_t seed) {
    Mono out = noise(0.09, seed);
    filter(out, Pass::Band, fixed(6500.0), 0.9);
    shape(out, {0.012, 0.025, 0.0, 0.01}, 0.09);
    return out;
}

Mono woodblock(double hz) {
    Mono out = partials(hz, 0.12, {{1.0, 1.0, 0.025}, {2.72, 0.45, 0.012}});
    fadeIn(out, 0.0005);
    return out;
}

Mono tom(double hz, uint32_t seed) {
    Mono out = tone(Wave::Sine, glide(hz * 1.5, hz, 0.06), 0.5, {0.001, 0.18, 0.0, 0.05}, 0.5);
    Mono skin = noise(0.05, seed);
    filter(skin, Pass::Low, fixed(3000.0));
    decay(skin, 0.01);
    mix(out, skin, 0, 0.35f);
    return out;
}

}  // namespace assetgen::sound

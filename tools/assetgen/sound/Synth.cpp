/*
 * Provides the signal chain that notes and songs are built from: oscillators and noise fill
 * buffers, envelopes and filters shape them, mixing places them in longer buffers, and reverb, DC
 * removal and limiting finish the result. Envelope, Osc and Svf hold running state and advance one
 * sample per next() call, so each sound needs its own object, called in order from its first
 * sample. Functions told that a buffer is looped treat it as a circle and go around it more than
 * once, so that the end leads into the start.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace assetgen::sound {

size_t samplesOf(double seconds) {
    return static_cast<size_t>(std::lround(std::max(0.0, seconds) * kRate));
}

double midiHz(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

double adsrAt(const Adsr& e, double t, double gate) {
    auto held = [&](double u) {
        // With a zero attack this branch is not taken, so nothing divides by zero and the level
        // starts at 1.
        if (u < e.a) return u / e.a;
        return e.s + (1.0 - e.s) * std::exp(-(u - e.a) / e.d);
    };
    if (t < 0.0) return 0.0;
    if (t < gate) return held(t);
    // The release starts from the level reached at the gate, not from the sustain level, so a note
    // let go early does not jump: a = 0.01 and gate = 0.005 release from 0.5.
    return held(gate) * std::exp(-(t - gate) / e.r);
}

double adsrLength(const Adsr& e, double gate) {
    // After seven time constants the level has fallen by exp(-7), about 0.0009 or -61 dB.
    return gate + 7.0 * e.r;
}

Envelope::Envelope(const Adsr& e, double gate)
    : e_(e), gate_(gate), kd_(std::exp(-1.0 / (e.d * kRate))), kr_(std::exp(-1.0 / (e.r * kRate))) {}

double Envelope::next() {
    const double t = static_cast<double>(i_++) / kRate;
    if (t >= gate_) {
        // The gate seldom falls exactly on a sample, so the running factor starts from the true
        // offset past it and is only multiplied from then on. The decay stage below does the same.
        if (release_ < 0.0) {
            // The huge gate makes adsrAt answer with the held level at gate_ instead of entering
            // its own release.
            held_ = adsrAt(e_, gate_, 1e300);
            release_ = std::exp(-(t - gate_) / e_.r);
        }
        const double v = held_ * release_;
        release_ *= kr_;
        return v;
    }
    if (t < e_.a) return t / e_.a;
    if (decay_ < 0.0) decay_ = std::exp(-(t - e_.a) / e_.d);
    const double v = e_.s + (1.0 - e_.s) * decay_;
    decay_ *= kd_;
    return v;
}

Fall::Fall(double tau) : k_(std::exp(-1.0 / (tau * kRate))) {}

namespace {
// Removes the step discontinuity of a naive wave at phase 0 (t in [0, 1), dt = hz / rate).
double polyBlep(double t, double dt) {
    // Just after the wrap the correction climbs from -1 to 0 within one sample step. The saw
    // subtracts it, so at phase 0 it gives -1 + 1 = 0, midway through its jump. With dt = 0
    // neither branch is taken and nothing divides by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}
}  // namespace

float Osc::next(double hz) {
    // Limiting the step to half a cycle also means the single subtraction after the switch is
    // enough to bring the phase back below 1.
    const double dt = std::min(0.5, std::max(0.0, hz / kRate));
    double v = 0.0;
    switch (wave_) {
        case Wave::Sine:
            v = std::sin(2.0 * kPi * phase_);
            break;
        case Wave::Triangle:
            v = 1.0 - 4.0 * std::fabs(phase_ - 0.5);
            break;
        case Wave::Saw:
            v = 2.0 * phase_ - 1.0 - polyBlep(phase_, dt);
            break;
        case Wave::Square: {
            // Phase measured from the falling edge at duty_, so the same correction can be applied
            // there with the opposite sign.
            double t2 = phase_ + 1.0 - duty_;
            if (t2 >= 1.0) t2 -= 1.0;
            v = (phase_ < duty_ ? 1.0 : -1.0) + polyBlep(phase_, dt) - polyBlep(t2, dt);
            v -= 2.0 * duty_ - 1.0;  // keeps narrow pulses free of DC
            break;
        }
    }
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= 1.0;
    return static_cast<float>(v);
}

float Svf::next(float in, double cutoffHz) {
    // The tangent is costly, so a steady cutoff computes the coefficients once. The initial -1
    // forces that first computation for any real frequency.
    if (cutoffHz != cutoff_) {
        // Together with the floor of 10 Hz this holds the cutoff at or below 19845 Hz, because the
        // tangent grows without bound towards half the sample rate.
        const double fc = std::min(cutoffHz, kRate * 0.45);
        const double g = std::tan(kPi * std::max(fc, 10.0) / kRate);
        a1_ = 1.0 / (1.0 + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
        // Stores the requested cutoff, not the clamped one; otherwise a value outside the range
        // would be recomputed on every sample.
        cutoff_ = cutoffHz;
    }
    const double a1 = a1_, a2 = a2_, a3 = a3_;
    const double v3 = in - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // The integrator states move only after both outputs are computed, since v1 and v2 need the
    // old values.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    switch (pass_) {
        case Pass::Low:
            return static_cast<float>(v2);
        case Pass::Band:
            return static_cast<float>(k_ * v1);  // unity gain at the centre
        case Pass::High:
            return static_cast<float>(in - k_ * v1 - v2);
    }
    return 0.0f;
}

// Moves by equal ratios in equal times: 400 to 100 Hz over one second passes 200 Hz at the half.
// Both ends must be nonzero and of the same sign. Zero seconds returns the target at once, before
// any division.
Curve glide(double from, double to, double seconds) {
    return [=](double t) {
        if (t >= seconds) return to;
        return from * std::pow(to / from, t / seconds);
    };
}

Curve fixed(double value) {
    return [=](double) { return value; };
}

Mono tone(Wave wave, const Curve& hz, double seconds, const Adsr& env, double gate, double duty) {
    Mono out(samplesOf(seconds));
    Osc osc(wave, duty);
    Envelope level(env, gate);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = osc.next(hz(static_cast<double>(i) / kRate)) * static_cast<float>(level.next());
    // A buffer cut short of the release would end in a click.
    const size_t fade = std::min(out.size(), samplesOf(0.003));
    // Works back from the last sample, which becomes 0, over 3 ms or 132 samples; a shorter buffer
    // fades over its whole length.
    for (size_t i = 0; i < fade; ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    return out;
}

Mono noise(double seconds, uint32_t seed) {
    Mono out(samplesOf(seconds));
    Rng rng(seed);
    for (float& v : out) v = rng.bipolar();
    return out;
}

void filter(Mono& x, Pass pass, const Curve& hz, double q) {
    Svf f(pass, q);
    for (size_t i = 0; i < x.size(); ++i) x[i] = f.next(x[i], hz(static_cast<double>(i) / kRate));
}

void shape(Mono& x, const Adsr& env, double gate) {
    Envelope level(env, gate);
    for (float& v : x) v *= static_cast<float>(level.next());
}

void decay(Mono& x, double tau) {
    const double k = std::exp(-1.0 / (tau * kRate));
    double g = 1.0;
    for (float& v : x) {
        v *= static_cast<float>(g);
        g *= k;
    }
}

// src must not be dst itself, because growing dst would change the length being read.
void mix(Mono& dst, const Mono& src, size_t at, float gain) {
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void mixLooped(Mono& dst, const Mono& src, size_t at, float gain) {
    const size_t n = dst.size();
    if (n == 0) return;
    size_t pos = at % n;
    // Copies in runs that stop at the loop end. With n = 10, at = 8 and 15 source samples the runs
    // are 2, 10 and 3, so a sound longer than the loop overlaps itself.
    for (size_t i = 0; i < src.size();) {
        const size_t run = std::min(src.size() - i, n - pos);
        for (size_t k = 0; k < run; ++k) dst[pos + k] += src[i + k] * gain;
        i += run;
        pos = 0;
    }
}

void dcBlock(Mono& x, bool looped) {
    const double r = 1.0 - 2.0 * kPi * 10.0 / kRate;
    double prevIn = looped && !x.empty() ? x.back() : 0.0, prevOut = 0.0;
    // The first lap only settles prevOut and leaves x alone, because the second lap needs the
    // original samples. It ends with prevIn at x.back(), the neighbour of x[0] in a loop.
    if (looped) {
        for (float v : x) {
            prevOut = v - prevIn + r * prevOut;
            prevIn = v;
        }
    }
    for (float& v : x) {
        const double in = v;
        prevOut = in - prevIn + r * prevOut;
        prevIn = in;
        v = static_cast<float>(prevOut);
    }
}

float peak(const Mono& x) {
    float p = 0.0f;
    for (float v : x) p = std::max(p, std::fabs(v));
    return p;
}

void normalize(Mono& x, float level) {
    const float p = peak(x);
    if (p <= 0.0f) return;
    for (float& v : x) v *= level / p;
}

namespace {
// A comb with a one-pole low-pass in its feedback: the room's decaying echoes.
struct Comb {
    std::vector<float> buf;
    size_t pos = 0;
    float store = 0.0f;
    // Returns what was written buf.size() calls ago, then replaces it with the input plus the
    // darkened echo. Feedback must stay below 1 for the echoes to die away, and more damp dulls
    // them faster.
    float process(float in, float feedback, float damp) {
        const float out = buf[pos];
        store = out * (1.0f - damp) + store * damp;
        buf[pos] = in + store * feedback;
        if (++pos == buf.size()) pos = 0;
        return out;
    }
};

struct Allpass {
    std::vector<float> buf;
    size_t pos = 0;
    float process(float in) {
        const float b = buf[pos];
        const float out = b - in;
        buf[pos] = in + b * 0.5f;
        if (++pos == buf.size()) pos = 0;
        return out;
    }
};

struct Room {
    std::array<Comb, 4> combs;
    std::array<Allpass, 2> passes;
    // The spread lengthens every delay, so two rooms fed the same mono input answer differently,
    // which makes the stereo width.
    Room(int spread) {
        static const std::array<int, 4> kComb = {1116, 1277, 1422, 1557};
        static const std::array<int, 2> kPass = {556, 341};
        for (size_t i = 0; i < combs.size(); ++i) combs[i].buf.assign(kComb[i] + spread, 0.0f);
        for (size_t i = 0; i < passes.size(); ++i) passes[i].buf.assign(kPass[i] + spread, 0.0f);
    }
    float process(float in, float feedback, float damp) {
        float acc = 0.0f;
        for (Comb& c : combs) acc += c.process(in, feedback, damp);
        for (Allpass& a : passes) acc = a.process(acc);
        return acc * 0.25f;
    }
};
}  // namespace

Stereo reverb(const Mono& in, double size, double damping, bool looped) {
    // The result holds only the room sound; a caller adds it to the dry signal itself.
    Room left(0), right(23);
    const float fb = static_cast<float>(size), damp = static_cast<float>(damping);
    Stereo out{Mono(in.size()), Mono(in.size())};
    // In looped mode the first lap's output is overwritten, but the delay lines keep their
    // contents, so the second lap starts with the end still ringing.
    for (int pass = looped ? 0 : 1; pass < 2; ++pass) {
        for (size_t i = 0; i < in.size(); ++i) {
            out.l[i] = left.process(in[i], fb, damp);
            out.r[i] = right.process(in[i], fb, damp);
        }
    }
    return out;
}

namespace {
// Gain that keeps every sample under the ceiling, falling at most `attack`
// per sample before a peak (look-ahead) and rising at most `release` after it.
std::vector<float> limiterGain(const std::vector<float>& level, float ceiling, bool looped) {
    const size_t n = level.size();
    std::vector<float> g(n);
    // The highest gain each sample can bear: a level of 1.2 under a ceiling of 0.9 gives 0.75.
    // Both sweeps below only lower gains, so the ceiling still holds after them.
    for (size_t i = 0; i < n; ++i) g[i] = level[i] > ceiling ? ceiling / level[i] : 1.0f;
    if (n == 0) return g;
    const float attack = 1.0f / (0.002f * kRate), release = 1.0f / (0.15f * kRate);
    const int rounds = looped ? 2 : 1;
    // Going backwards spreads each dip to the samples before it. The last sample looks at g[0],
    // which is settled only when the lap ends, so a loop needs a second lap to carry a ramp across
    // the seam.
    for (int r = 0; r < rounds; ++r) {
        for (size_t k = n; k-- > 0;) {
            const float next = (k + 1 < n) ? g[k + 1] : (looped ? g[0] : 1.0f);
            g[k] = std::min(g[k], next + attack);
        }
    }
    for (int r = 0; r < rounds; ++r) {
        for (size_t k = 0; k < n; ++k) {
            const float prev = k > 0 ? g[k - 1] : (looped ? g[n - 1] : 1.0f);
            g[k] = std::min(g[k], prev + release);
        }
    }
    return g;
}
}  // namespace

void limit(Stereo& x, float ceiling, bool looped) {
    std::vector<float> level(x.l.size());
    // Both channels share the gain of the louder one, so limiting does not shift the stereo
    // balance. The right channel must be at least as long as the left.
    for (size_t i = 0; i < level.size(); ++i) level[i] = std::max(std::fabs(x.l[i]), std::fabs(x.r[i]));
    const std::vector<float> g = limiterGain(level, ceiling, looped);
    for (size_t i = 0; i < g.size(); ++i) {
        x.l[i] *= g[i];
        x.r[i] *= g[i];
    }
}

void limit(Mono& x, float ceiling) {
    std::vector<float> level(x.size());
    for (size_t i = 0; i < x.size(); ++i) level[i] = std::fabs(x[i]);
    const std::vector<float> g = limiterGain(level, ceiling, false);
    for (size_t i = 0; i < g.size(); ++i) x[i] *= g[i];
}

}  // namespace assetgen::sound

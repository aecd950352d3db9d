#pragma once
// Building blocks of the sound generator: deterministic noise, envelopes,
// band-limited oscillators, a state-variable filter, mixing, reverb and a
// limiter. Everything is mono float at 44.1 kHz unless it says otherwise.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace assetgen::sound {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

using Mono = std::vector<float>;

struct Stereo {
    Mono l, r;
};

/// Samples in `seconds`, rounded to the nearest sample.
size_t samplesOf(double seconds);
/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiHz(double note);

/// Xorshift noise: the same seed gives the same bytes on every run and machine.
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
    uint32_t next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        return s_;
    }
    float uniform() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }
    float bipolar() { return uniform() * 2.0f - 1.0f; }

private:
    uint32_t s_;
};

/// Attack (linear), decay (time constant towards sustain), release (time constant after the gate).
struct Adsr {
    double a = 0.005, d = 0.1, s = 1.0, r = 0.05;
};
/// Envelope level `t` seconds into a note held for `gate` seconds.
double adsrAt(const Adsr& e, double t, double gate);
/// How long a note held for `gate` rings before its release is inaudible.
double adsrLength(const Adsr& e, double gate);

/// adsrAt sample after sample, for a note that starts at sample 0: a multiply
/// a sample instead of an exp, so long notes stay cheap.
class Envelope {
public:
    Envelope(const Adsr& e, double gate);
    double next();

private:
    Adsr e_;
    double gate_;
    size_t i_ = 0;
    double decay_ = -1.0, release_ = -1.0;  // running exp(-t / tau); negative until the stage starts
    double held_ = 0.0;                     // level at the end of the gate
    double kd_, kr_;
};

/// exp(-t / tau) sample after sample from t = 0.
class Fall {
public:
    explicit Fall(double tau);
    double next() {
        const double v = v_;
        v_ *= k_;
        return v;
    }

private:
    double v_ = 1.0, k_;
};

enum class Wave { Sine, Triangle, Square, Saw };

/// Phase-accumulating oscillator; square and saw are band-limited (PolyBLEP)
/// so high notes do not alias.
class Osc {
public:
    explicit Osc(Wave w, double duty = 0.5, double phase = 0.0) : wave_(w), duty_(duty), phase_(phase) {}
    float next(double hz);

private:
    Wave wave_;
    double duty_;
    double phase_;
};

enum class Pass { Low, Band, High };

/// Topology-preserving state-variable filter; cutoff may change every sample.
class Svf {
public:
    explicit Svf(Pass p, double q = 0.707) : pass_(p), k_(1.0 / q) {}
    float next(float in, double cutoffHz);

private:
    Pass pass_;
    double k_;
    double ic1_ = 0.0, ic2_ = 0.0;
    double cutoff_ = -1.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0;  // coefficients of the last cutoff
};

using Curve = std::function<double(double t)>;
/// Exponential glide from `from` to `to` over `seconds`, then holds.
Curve glide(double from, double to, double seconds);
/// A constant.
Curve fixed(double value);

/// Fills `seconds` of `wave` whose frequency follows `hz`, shaped by `env` held for `gate`.
Mono tone(Wave wave, const Curve& hz, double seconds, const Adsr& env, double gate, double duty = 0.5);
/// White noise of `seconds`.
Mono noise(double seconds, uint32_t seed);
/// Runs `x` through a filter whose cutoff follows `hz`.
void filter(Mono& x, Pass pass, const Curve& hz, double q = 0.707);
/// Multiplies `x` by the envelope `env` held for `gate`.
void shape(Mono& x, const Adsr& env, double gate);
/// Multiplies `x` by exp(-t / tau).
void decay(Mono& x, double tau);

/// Adds `src` x `gain` into `dst` from sample `at`, growing `dst` when needed.
void mix(Mono& dst, const Mono& src, size_t at, float gain = 1.0f);
/// Adds `src` into a loop of dst.size() samples: what rings past the end wraps to the start.
void mixLooped(Mono& dst, const Mono& src, size_t at, float gain = 1.0f);
/// Takes out DC and rumble below about 10 Hz. With `looped` the filter runs
/// around the loop twice, so its state at the start is the one the end leaves.
void dcBlock(Mono& x, bool looped);
/// Largest absolute sample.
float peak(const Mono& x);
/// Scales `x` so that its peak is `level`; silence stays silence.
void normalize(Mono& x, float level);

/// Small stereo room (parallel combs and allpasses). With `looped` the room
/// is run around the loop twice so that the tail of the end rings into the start.
Stereo reverb(const Mono& in, double size, double damping, bool looped);
/// Look-ahead peak limiter to `ceiling`; with `looped` the gain is continuous across the seam.
void limit(Stereo& x, float ceiling, bool looped);
void limit(Mono& x, float ceiling);

}  // namespace assetgen::sound

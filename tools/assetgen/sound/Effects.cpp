/*
 * Synthesises the game's sound effects as mono sample buffers. Each effect layers oscillator
 * tones, filtered noise or instrument notes in one buffer, with pitches and filter centres given
 * as functions of time in seconds. Some effects then go through roomy for reverb, and each ends in
 * finish, which sets the length, fades the end and sets the level. Gains inside an effect
 * therefore matter only relative to each other. The effects share no state, and their noise seeds
 * are fixed numbers.
 */
#include "Effects.h"

#include <algorithm>
#include <cmath>

#include "Instruments.h"

namespace assetgen::sound {

// Cuts or pads to the exact length first, since a cut can leave a step at the end that the fade
// then removes. The level is set last because the steps before it can change the peak.
Mono finish(Mono x, double seconds, float level) {
    x.resize(samplesOf(seconds), 0.0f);
    dcBlock(x, false);
    const size_t fade = std::min(x.size(), samplesOf(0.012));
    // Runs backwards from the end: the last sample is multiplied by 0, the one before by 1/fade,
    // and so on up to almost 1. A buffer shorter than 12 ms is faded over its whole length.
    for (size_t i = 0; i < fade; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    normalize(x, level);
    return x;
}

Mono roomy(Mono x, double wet, double tail) {
    // The added silence gives the reverb room to ring on after the dry sound.
    x.resize(x.size() + samplesOf(tail), 0.0f);
    const Stereo r = reverb(x, 0.78, 0.4, false);
    // Adds the average of both reverb channels, scaled by wet, on top of the unchanged dry signal.
    // With wet 0.25, channel values 0.4 and 0.2 add 0.075.
    for (size_t i = 0; i < x.size(); ++i) x[i] += static_cast<float>(wet) * (r.l[i] + r.r[i]) * 0.5f;
    return x;
}

namespace {
// Several effects start from an empty buffer and rely on mix to lengthen it to fit the note.
void place(Mono& out, const Mono& note, double seconds, float gain) {
    mix(out, note, samplesOf(seconds), gain);
}

// Band-passed noise swept between two centres: air rushing past.
Mono swoosh(double from, double to, double seconds, uint32_t seed) {
    Mono x = noise(seconds, seed);
    filter(x, Pass::Band, glide(from, to, seconds), 1.2);
    for (size_t i = 0; i < x.size(); ++i) {
        // The squared sine opens at 0, reaches 0.5 a quarter of the way in and 1 in the middle,
        // then falls back, so the noise has no hard edges.
        const double s = std::sin(kPi * static_cast<double>(i) / static_cast<double>(x.size()));
        x[i] *= static_cast<float>(s * s);
    }
    return x;
}

// A square blip layered on a sine: the bright voice of the pick-ups.
Mono blip(const Curve& hz, double gate, double tail) {
    const Adsr env{0.002, 0.09, 0.35, tail};
    // Both layers use the same envelope, gate and length, so they start and die away together.
    // Only the square is low-passed, because the sine is mixed in afterwards.
    Mono x = tone(Wave::Square, hz, adsrLength(env, gate), env, gate, 0.5);
    filter(x, Pass::Low, fixed(5500.0));
    mix(x, tone(Wave::Sine, hz, adsrLength(env, gate), env, gate), 0, 0.8f);
    return x;
}

// Echoes of `x` every `delay` seconds, each `feedback` times quieter.
void echo(Mono& x, double delay, float feedback, int repeats) {
    // Repeats are taken from this copy; reading x itself would echo the echoes already added. With
    // delay 0.09, feedback 0.35 and two repeats, copies land at 0.09 s with gain 0.35 and at 0.18
    // s with gain 0.1225.
    const Mono dry = x;
    float g = feedback;
    for (int i = 1; i <= repeats; ++i, g *= feedback) mix(x, dry, samplesOf(delay * i), g);
}

float saturate(float v, float drive) {
    // Dividing by tanh(drive) keeps 1 at 1 while lifting quieter samples: with drive 1.6, 0.5
    // becomes about 0.72. The drive must not be 0, which would divide by zero.
    return std::tanh(v * drive) / std::tanh(drive);
}
}  // namespace

Mono uiClick() {
    Mono out = tone(Wave::Sine, glide(1700.0, 750.0, 0.03), 0.07, {0.0006, 0.016, 0.0, 0.01}, 0.07);
    Mono tick = noise(0.005, 11);
    filter(tick, Pass::High, fixed(3000.0));
    decay(tick, 0.0012);
    mix(out, tick, 0, 0.35f);
    return finish(out, 0.08, 0.7f);
}

Mono uiItemIn() {
    Mono out = tone(Wave::Triangle, glide(340.0, 1150.0, 0.15), 0.3, {0.004, 0.07, 0.35, 0.05}, 0.17);
    // The sine runs exactly an octave above the triangle, 680 to 2300 Hz against 340 to 1150, over
    // the same 0.15 s. uiItemOut uses the same layers with falling glides.
    mix(out, tone(Wave::Sine, glide(680.0, 2300.0, 0.15), 0.3, {0.004, 0.05, 0.2, 0.04}, 0.15), 0, 0.25f);
    mix(out, swoosh(700.0, 3800.0, 0.18, 12), 0, 0.35f);
    return finish(out, 0.3, 0.7f);
}

Mono uiItemOut() {
    Mono out = tone(Wave::Triangle, glide(1050.0, 320.0, 0.17), 0.3, {0.004, 0.07, 0.35, 0.05}, 0.17);
    mix(out, tone(Wave::Sine, glide(2100.0, 640.0, 0.17), 0.3, {0.004, 0.05, 0.2, 0.04}, 0.15), 0, 0.25f);
    mix(out, swoosh(3600.0, 600.0, 0.2, 13), 0, 0.35f);
    return finish(out, 0.3, 0.7f);
}

Mono coinLittle() {
    // One tone whose pitch jumps five semitones at 55 ms, so the envelope is not struck again for
    // the second note.
    Mono out = blip([](double t) { return t < 0.055 ? midiHz(83) : midiHz(88); }, 0.12, 0.07);
    return finish(roomy(out, 0.25, 0.1), 0.35, 0.75f);
}

Mono coinBig() {
    Mono out = blip([](double t) { return t < 0.05 ? midiHz(83) : midiHz(88); }, 0.1, 0.06);
    const int arp[] = {92, 95, 100};
    for (int i = 0; i < 3; ++i) place(out, bell(midiHz(arp[i]), 0.1, 2.0, 1.2, 0.28), 0.08 + 0.05 * i, 0.55f);
    Mono sparkle = noise(0.5, 14);
    filter(sparkle, Pass::High, fixed(8000.0));
    shape(sparkle, {0.06, 0.1, 0.0, 0.08}, 0.2);
    place(out, sparkle, 0.06, 0.12f);
    return finish(roomy(out, 0.3, 0.15), 0.7, 0.8f);
}

Mono bombNum() {
    Mono out;
    for (int i = 0; i < 2; ++i) {
        // The second pop starts 0.07 s later and higher: 320 to 840 Hz after 260 to 720 Hz.
        Mono pop = tone(Wave::Triangle, glide(260.0 + 60.0 * i, 720.0 + 120.0 * i, 0.05), 0.12,
                        {0.002, 0.04, 0.0, 0.02}, 0.07);
        place(out, pop, 0.07 * i, 1.2f);
    }
    place(out, marimba(midiHz(79), 0.2), 0.15, 0.8f);
    place(out, marimba(midiHz(86), 0.2), 0.15, 0.35f);
    return finish(roomy(out, 0.25, 0.1), 0.5, 0.75f);
}

Mono shoe() {
    const Curve rise = [](double t) {
        // The exponential glide rises by equal musical steps in equal times: 260 Hz at the start,
        // about 645 Hz at 0.17 s, and 1600 Hz from 0.34 s on, where min holds it. The next line
        // adds an 18 Hz vibrato of 4.5 percent either way.
        const double base = 260.0 * std::pow(1600.0 / 260.0, std::min(1.0, t / 0.34));
        return base * (1.0 + 0.045 * std::sin(2.0 * kPi * 18.0 * t));
    };
    Mono out = tone(Wave::Square, rise, 0.5, {0.01, 0.2, 0.6, 0.07}, 0.36, 0.3);
    filter(out, Pass::Low, fixed(4200.0));
    mix(out, swoosh(500.0, 5200.0, 0.36, 15), 0, 0.5f);
    return finish(roomy(out, 0.2, 0.0), 0.5, 0.72f);
}

Mono power() {
    Mono out;
    const int arp[] = {72, 76, 79, 84, 88, 91};
    for (int i = 0; i < 6; ++i)
        place(out, lead(midiHz(arp[i]), 0.05, Wave::Square, 0.5, 3500.0), 0.055 * i, 0.8f);
    Mono sweep = tone(Wave::Saw, glide(110.0, 440.0, 0.35), 0.5, {0.02, 0.3, 0.3, 0.08}, 0.36);
    // The filter opens over the same 0.35 s in which the saw climbs two octaves, so the sweep
    // brightens as it rises.
    filter(sweep, Pass::Low, glide(300.0, 5000.0, 0.35), 2.0);
    mix(out, sweep, 0, 0.35f);
    // Applied after the sweep is mixed in, so notes and sweep both repeat; finish then cuts
    // whatever runs past 0.7 s.
    echo(out, 0.09, 0.35f, 2);
    return finish(out, 0.7, 0.75f);
}

Mono useHp() {
    Mono out;
    const int arp[] = {77, 81, 84, 89, 93};
    for (int i = 0; i < 5; ++i) place(out, bell(midiHz(arp[i]), 0.15, 1.0, 0.9, 0.35), 0.07 * i, 0.55f);
    Mono glow = tone(Wave::Triangle, glide(349.0, 698.0, 0.4), 0.6, {0.15, 0.3, 0.4, 0.1}, 0.45);
    mix(out, glow, 0, 0.35f);
    return finish(roomy(out, 0.4, 0.1), 0.8, 0.7f);
}

Mono putBomb() {
    Mono out = tone(Wave::Sine, glide(125.0, 46.0, 0.08), 0.28, {0.001, 0.07, 0.0, 0.03}, 0.2);
    Mono knock = noise(0.03, 16);
    filter(knock, Pass::Low, fixed(900.0));
    decay(knock, 0.012);
    mix(out, knock, 0, 1.2f);
    Mono fuse = noise(0.28, 17);
    filter(fuse, Pass::High, fixed(4500.0));
    shape(fuse, {0.03, 0.08, 0.3, 0.05}, 0.2);
    place(out, fuse, 0.02, 0.06f);
    return finish(out, 0.3, 0.85f);
}

Mono explode() {
    const double len = 1.3;
    Mono out = tone(Wave::Sine, glide(90.0, 30.0, 0.4), len, {0.002, 0.35, 0.0, 0.1}, len);
    Mono blast = noise(len, 18);
    filter(blast, Pass::Low, glide(4800.0, 160.0, 0.75));
    shape(blast, {0.002, 0.2, 0.0, 0.1}, len);
    mix(out, blast, 0, 1.3f);
    Mono rumble = noise(len, 19);
    filter(rumble, Pass::Low, fixed(200.0));
    // The second pass makes the cut above 200 Hz steeper. So little of the noise is left that the
    // rumble is mixed in with a gain of 3.
    filter(rumble, Pass::Low, fixed(200.0));
    shape(rumble, {0.01, 0.45, 0.0, 0.1}, len);
    mix(out, rumble, 0, 3.0f);
    Mono crack = noise(0.03, 20);
    filter(crack, Pass::Band, fixed(1800.0), 0.8);
    decay(crack, 0.006);
    mix(out, crack, 0, 0.5f);
    // Brings the peak to 1 first, so the saturation bites equally hard however the layers above
    // are balanced.
    normalize(out, 1.0f);
    for (float& v : out) v = saturate(v, 1.6f);
    return finish(out, len, 0.9f);
}

Mono blockBroken() {
    Mono out = tone(Wave::Sine, glide(150.0, 70.0, 0.08), 0.2, {0.001, 0.06, 0.0, 0.02}, 0.15);
    place(out, woodblock(420.0), 0.0, 0.5f);
    // Each chip draws its band centre, decay and the gap to the next chip from this generator in
    // that order, so adding or moving a draw changes every chip after it.
    Rng rng(21);
    double t = 0.01;
    for (int i = 0; i < 9; ++i) {
        Mono chip = noise(0.04, 100 + i);
        filter(chip, Pass::Band, fixed(700.0 + rng.uniform() * 1900.0), 3.0);
        decay(chip, 0.006 + rng.uniform() * 0.008);
        place(out, chip, t, 1.4f * (1.0f - 0.08f * i));
        t += 0.02 + rng.uniform() * 0.035;
    }
    return finish(out, 0.5, 0.8f);
}

Mono moveBox() {
    Mono scrape = noise(0.36, 22);
    // Copied before filtering, so both bands are cut from the same noise and move together as one
    // scrape.
    Mono hi = scrape;
    filter(scrape, Pass::Band, fixed(420.0), 2.0);
    filter(hi, Pass::Band, fixed(1250.0), 3.0);
    mix(scrape, hi, 0, 0.4f);
    // A 37 Hz wobble swings the level between 0.44 and 1, giving the scrape its judder.
    for (size_t i = 0; i < scrape.size(); ++i)
        scrape[i] *=
            static_cast<float>(0.72 + 0.28 * std::sin(2.0 * kPi * 37.0 * static_cast<double>(i) / kRate));
    // Full sustain with a huge decay time holds the level flat until the gate ends at 0.25 s. The
    // thud below comes in at 0.26 s, while the scrape is fading.
    shape(scrape, {0.04, 1e9, 1.0, 0.03}, 0.25);
    Mono out = scrape;
    place(out, tone(Wave::Sine, glide(115.0, 70.0, 0.05), 0.08, {0.001, 0.03, 0.0, 0.01}, 0.06), 0.26, 0.6f);
    return finish(out, 0.36, 0.7f);
}

Mono monsterDead() {
    const Curve squelch = [](double t) {
        // Rises from 180 to 520 Hz in 60 ms, then falls to 140 Hz by 0.31 s and stays there. Both
        // branches give 520 Hz where they meet, so the pitch does not jump.
        const double body = t < 0.06 ? 180.0 * std::pow(520.0 / 180.0, t / 0.06)
                                     : 520.0 * std::pow(140.0 / 520.0, std::min(1.0, (t - 0.06) / 0.25));
        return body * (1.0 + 0.08 * std::exp(-t / 0.15) * std::sin(2.0 * kPi * 22.0 * t));
    };
    Mono out = tone(Wave::Triangle, squelch, 0.42, {0.003, 0.14, 0.0, 0.05}, 0.35);
    Mono splat = noise(0.3, 23);
    filter(splat, Pass::Low, glide(2600.0, 350.0, 0.2), 1.5);
    decay(splat, 0.06);
    mix(out, splat, 0, 0.55f);
    place(out, tone(Wave::Sine, glide(900.0, 1600.0, 0.03), 0.06, {0.001, 0.02, 0.0, 0.01}, 0.04), 0.2,
          0.35f);
    return finish(out, 0.5, 0.8f);
}

Mono lowHp() {
    Mono out;
    const double hz[] = {880.0, 740.0};
    for (int i = 0; i < 2; ++i) {
        Mono beep = tone(Wave::Square, fixed(hz[i]), 0.13, {0.003, 1e9, 1.0, 0.015}, 0.095, 0.5);
        filter(beep, Pass::Low, fixed(3000.0));
        mix(beep, tone(Wave::Sine, fixed(hz[i]), 0.13, {0.003, 1e9, 1.0, 0.015}, 0.095), 0, 0.8f);
        place(out, beep, 0.19 * i, 1.0f);
    }
    return finish(out, 0.5, 0.5f);
}

Mono win() {
    Mono out;
    struct N {
        double t;
        int midi;
        double len;
    };
    const N tune[] = {{0.0, 72, 0.08}, {0.1, 76, 0.08},  {0.2, 79, 0.08},
                      {0.3, 84, 0.2},  {0.55, 79, 0.08}, {0.65, 84, 0.6}};
    for (const N& n : tune) {
        place(out, lead(midiHz(n.midi), n.len, Wave::Square, 0.25, 4000.0), n.t, 0.6f);
        place(out, bell(midiHz(n.midi + 12), n.len, 2.0, 0.8, 0.3), n.t, 0.25f);
    }
    // The chord, kick and hat land at 0.65 s with the last note of the tune. The note number
    // doubles as the seed, so each string gets its own.
    for (int m : {60, 64, 67, 72})
        place(out, pluck(midiHz(m), 0.6, 0.6, 1.2, static_cast<uint32_t>(m)), 0.65, 0.3f);
    place(out, kick(), 0.65, 0.5f);
    place(out, hat(24, 0.2), 0.65, 0.08f);
    return finish(roomy(out, 0.3, 0.2), 1.5, 0.8f);
}

Mono fail() {
    Mono out;
    struct N {
        double t;
        int midi;
        double len;
    };
    const N tune[] = {{0.0, 67, 0.22}, {0.3, 66, 0.22}, {0.6, 65, 0.22}, {0.9, 64, 0.5}};
    for (const N& n : tune) {
        // The final note is recognised by its length alone, so a longer earlier note would get the
        // vibrato and droop too.
        const bool last = n.len > 0.3;
        const double hz = midiHz(n.midi);
        const Curve pitch = [=](double t) {
            const double vib = last ? 0.02 * std::min(1.0, t / 0.2) * std::sin(2.0 * kPi * 5.0 * t) : 0.0;
            // On the last note the pitch holds for 0.3 s, then sinks 6 percent for every further
            // 0.3 s: at 0.6 s it is 0.94 of hz.
            return hz * (1.0 + vib) * (last ? std::pow(0.94, std::max(0.0, t - 0.3) / 0.3) : 1.0);
        };
        Mono note = tone(Wave::Saw, pitch, n.len + 0.15, {0.02, 0.2, 0.7, 0.06}, n.len);
        // A "wah": the mouth opens and closes over each note.
        filter(
            note, Pass::Low,
            [=](double t) { return 500.0 + 1500.0 * std::sin(kPi * std::min(1.0, t / n.len)); }, 1.8);
        place(out, note, n.t, 0.7f);
    }
    return finish(roomy(out, 0.25, 0.15), 1.5, 0.75f);
}

Mono enterDoor() {
    Mono out;
    // A five-note scale over two octaves. The loop count of 11 must match its length; the last
    // pluck starts at 0.35 s, just before the bell chord at 0.42 s.
    const int scale[] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96};
    for (int i = 0; i < 11; ++i)
        place(out, pluck(midiHz(scale[i]), 0.3, 0.7, 0.9, static_cast<uint32_t>(30 + i)), 0.035 * i, 0.5f);
    for (int m : {84, 88, 91}) place(out, bell(midiHz(m), 0.4, 3.5, 1.5, 0.5), 0.42, 0.35f);
    mix(out, swoosh(800.0, 6000.0, 0.45, 25), 0, 0.25f);
    return finish(roomy(out, 0.35, 0.2), 1.2, 0.78f);
}

// The score label counts up every 0.07 s for about three seconds; one tick a step.
Mono countNumber() {
    Mono out;
    const double gap = 0.07;
    const int ticks = 43;
    for (int i = 0; i < ticks; ++i) {
        const double t = i * gap;
        // Climbs from 1500 Hz to about 2086 Hz at the last tick.
        const double hz = 1500.0 + 600.0 * t / (ticks * gap);
        Mono tick = tone(Wave::Sine, fixed(hz), 0.04, {0.0005, 0.01, 0.0, 0.005}, 0.04);
        Mono edge = tone(Wave::Square, fixed(hz * 2.0), 0.012, {0.0005, 0.004, 0.0, 0.002}, 0.012);
        filter(edge, Pass::Low, fixed(6000.0));
        mix(tick, edge, 0, 0.25f);
        // Full gain up to tick 32, then an even drop to 0.65 at tick 42, the last.
        place(out, tick, t, static_cast<float>(1.0 - 0.35 * std::max(0.0, (i - ticks + 11) / 10.0)));
    }
    // 43 ticks of 0.07 s make 3.01 s; the extra 0.1 s keeps the closing fade clear of the last
    // tick.
    return finish(out, ticks * gap + 0.1, 0.6f);
}

}  // namespace assetgen::sound

/*
 * Writes out five looping tunes as text scores and hands each to renderLoop. A tune fills a Song
 * with tempo, length and sometimes room settings, composes its melody, chord and bass strings bar
 * by bar, and pairs each string with a Voice in a Track. The Voice factories bind an instrument's
 * fixed settings and leave pitch, gate and seed to be supplied for each note. The tunes are 256
 * steps long, 16 bars of 16 steps, and their parts line up only because they list the same chords
 * in the same order.
 */
#include "Music.h"

#include <initializer_list>
#include <string>

#include "Instruments.h"
#include "Sequencer.h"

namespace assetgen::sound {

namespace {
// A chord on the four off-beats of a bar.
std::string offbeats(const std::string& chord) {
    // Two steps of rest and two of chord, four times, fill the 16 steps of a bar.
    return rep(".:2 " + chord + ":2", 4);
}

// Bars (or halves) one after the other.
std::string seq(std::initializer_list<std::string> parts) {
    std::string out;
    // The separator depends on the text so far, so the result does not start with a space. The
    // parts need no trailing space of their own.
    for (const std::string& p : parts) out += (out.empty() ? "" : " ") + p;
    return out;
}

// One figure played on every beat of a bar.
std::string everyBeat(const std::string& figure) {
    return rep(figure, 4);
}

// Builds an unpitched drum track from a pattern with one character per step. The final true marks
// the score as such a pattern, and the legato of 1.0 has no effect on these drums, since their
// voices ignore the gate.
Track hits(Voice v, std::string score, float gain, float pan = 0.0f, float send = 0.0f) {
    Track t{std::move(v), std::move(score), gain, pan, send, 1.0, true};
    return t;
}

// Builds a pitched track from note:length tokens. Here legato matters, because it shapes the gate
// that the voices receive.
Track notes(Voice v, std::string score, float gain, float pan, float send, double legato) {
    return Track{std::move(v), std::move(score), gain, pan, send, legato, false};
}

// Each factory returns a closure with the common signature of pitch, gate and seed, and ignores
// what its instrument cannot use. The kick ignores all three, so its hits are identical apart from
// what the mix does to them.
Voice kickV() {
    return [](double, double, uint32_t) { return kick(); };
}
Voice snareV() {
    return [](double, double, uint32_t seed) { return snare(seed); };
}
// The settings are captured by value because the closure is called after this function has
// returned.
Voice hatV(double length) {
    return [=](double, double, uint32_t seed) { return hat(seed, length); };
}
// The drum's pitch is bound here, since a hit pattern has no note names to carry one. Two drums of
// different pitch therefore need two tracks.
Voice drumV(double hz) {
    return [=](double, double, uint32_t seed) { return handDrum(hz, seed); };
}
Voice knockV(double hz) {
    return [=](double, double, uint32_t) { return woodblock(hz); };
}
Voice shakerV() {
    return [](double, double, uint32_t seed) { return shaker(seed); };
}
Voice pluckV(double bright, double ring) {
    return [=](double hz, double gate, uint32_t seed) { return pluck(hz, gate, bright, ring, seed); };
}
Voice bellV(double ratio, double index, double ring) {
    return [=](double hz, double gate, uint32_t) { return bell(hz, gate, ratio, index, ring); };
}
Voice leadV(Wave w, double duty, double cutoff) {
    return [=](double hz, double gate, uint32_t) { return lead(hz, gate, w, duty, cutoff); };
}
Voice bassV(double cutoff) {
    return [=](double hz, double gate, uint32_t) { return bass(hz, gate, cutoff); };
}
Voice marimbaV() {
    return [](double hz, double gate, uint32_t) { return marimba(hz, gate); };
}
Voice organV() {
    return [](double hz, double gate, uint32_t) { return organ(hz, gate); };
}
Voice padV(double cutoff) {
    return [=](double hz, double gate, uint32_t) { return pad(hz, gate, cutoff); };
}
// Unlike the other drums, the tom takes its pitch from the score, so it belongs in a notes track
// and not in a hits track.
Voice tomV() {
    return [](double hz, double, uint32_t seed) { return tom(hz, seed); };
}
}  // namespace

// F major. A: F Dm Bb C | F Dm Gm C7; B: Bb C Am Dm | Gm C F C7. Each half
// ends on C7, which leans into whatever starts on F or Bb.
Stereo menuTheme() {
    Song s;
    s.bpm = 132;
    // 256 steps are 64 beats, which last about 29 s at this tempo. A change here needs the scores
    // below to change with it.
    s.steps = 256;
    // The compiler joins neighbouring literals with nothing between them, so each one that
    // continues must end in a space. The comma between the A and B halves makes them two parts,
    // which seq separates itself.
    const std::string melody = seq({
        // A
        "c5:2 a4:2 c5:2 f5:4 e5:2 d5:2 c5:2 | d5:2 f5:2 a5:4 g5:2 f5:2 e5:2 d5:2 | "
        "d5:3 c5:1 bb4:2 d5:2 f5:4 d5:2 bb4:2 | c5:2 e5:2 g5:2 e5:2 c5:4 .:4 | "
        "c5:2 a4:2 c5:2 f5:4 g5:2 a5:2 c6:2 | a5:3 g5:1 f5:2 d5:2 a5:4 f5:2 d5:2 | "
        "g5:2 bb5:2 a5:2 g5:2 f5:2 e5:2 d5:2 e5:2 | e5:2 g5:2 c6:4! bb5:2 g5:2 e5:2 g5:2",
        // B
        "d5:4 f5:2 bb5:2 a5:4 f5:4 | g5:2 e5:2 c5:2 e5:2 g5:6 .:2 | "
        "a5:2 g5:2 e5:2 c5:2 e5:4 a5:4 | f5:6 e5:2 d5:4 .:4 | "
        "bb4:2 d5:2 g5:2 bb5:2 a5:2 g5:2 f5:2 d5:2 | e5:2 g5:2 c6:4 bb5:2 a5:2 g5:4 | "
        "a5:4 c6:4 f6:4! c6:4 | bb5:2 a5:2 g5:2 e5:2 c5:2 d5:2 e5:2 g5:2",
    });
    // The inversions keep the chords between d4 and c5, so the hand moves little from bar to bar.
    // The c7 voicing leaves out its root, which the bass plays.
    const std::string f = "f4+a4+c5", dm = "d4+f4+a4", bb = "d4+f4+bb4", c = "e4+g4+c5", gm = "d4+g4+bb4",
                      c7 = "e4+g4+bb4", am = "e4+a4+c5";
    // One entry per bar. The bass line below has to follow the same sequence of roots.
    const std::string chords =
        seq({offbeats(f), offbeats(dm), offbeats(bb), offbeats(c), offbeats(f), offbeats(dm), offbeats(gm),
             offbeats(c7), offbeats(bb), offbeats(c), offbeats(am), offbeats(dm), offbeats(gm), offbeats(c),
             offbeats(f), offbeats(c7)});
    // Root, octave, fifth, octave twice, the last step walking to the next bar.
    auto walk = [](const std::string& root, const std::string& fifth, const std::string& approach) {
        // Raises the octave by adding one to the last character: "bb1" becomes "bb2". That works
        // only for a name that ends in a single octave digit below 9.
        const std::string oct = root.substr(0, root.size() - 1) + static_cast<char>(root.back() + 1);
        return seq({root + ":2", oct + ":2", fifth + ":2", oct + ":2", root + ":2", oct + ":2", fifth + ":2",
                    approach + ":2"});
    };
    // Bars 8 and 16 are written out because walk has no place for the bb2 that makes the chord a
    // C7. They too add up to 16 steps.
    const std::string bassLine = seq({
        walk("f2", "c3", "a2"),
        walk("d2", "a2", "f2"),
        walk("bb1", "f2", "d2"),
        walk("c2", "g2", "e2"),
        walk("f2", "c3", "a2"),
        walk("d2", "a2", "f2"),
        walk("g1", "d2", "bb1"),
        "c2:2 c3:2 g2:2 bb2:2 c3:2 bb2:2 g2:2 e2:2",
        walk("bb1", "f2", "d2"),
        walk("c2", "g2", "e2"),
        walk("a1", "e2", "c2"),
        walk("d2", "a2", "f2"),
        walk("g1", "d2", "bb1"),
        walk("c2", "g2", "e2"),
        walk("f2", "c3", "a2"),
        "c2:2 c3:2 g2:2 bb2:2 c3:2 bb2:2 g2:2 e2:2",
    });
    // The long rest keeps the bells out of the first four bars. The first part then covers bars 5
    // to 8 and the second bars 9 to 16, 128 steps each.
    const std::string glock = seq({
        ".:64 f6:8 e6:8 | d6:8 a6:8 | g6:8 f6:8 | e6:8 g6:8",
        "f6:8 d6:8 | g6:8 e6:8 | e6:8 c6:8 | f6:8 a6:8 | d6:8 bb5:8 | e6:8 g6:8 | f6:8 a6:8 | g6:8 e6:8",
    });
    // Melody and chords lie on opposite sides, while bass and kick stay in the centre with no
    // send, which keeps the low end dry. The snare score spans eight bars, the last with two extra
    // hits as a fill.
    s.tracks = {
        notes(leadV(Wave::Square, 0.25, 2800.0), melody, 0.5f, 0.1f, 0.25f, 0.8),
        notes(pluckV(0.55, 0.5), chords, 0.4f, -0.35f, 0.3f, 0.6),
        notes(bassV(700.0), bassLine, 0.75f, 0.0f, 0.0f, 0.7),
        notes(bellV(2.0, 0.7, 0.5), glock, 0.22f, -0.2f, 0.5f, 0.9),
        hits(kickV(), "x.......x.......", 0.8f),
        hits(snareV(), rep("....x.......x...", 7) + "....x.......x.xx", 0.45f, 0.05f, 0.2f),
        hits(hatV(0.02), "x.o.x.o.x.o.x.o.", 0.14f, 0.3f),
    };
    return renderLoop(s);
}

// D mixolydian. A: D C G D | D C G A; B: Bm G D A | Bm G C A. Each half
// closes on A, the dominant of the D that opens A and the neighbour of B's Bm.
Stereo jungleTheme() {
    Song s;
    s.bpm = 124;
    s.steps = 256;
    const std::string melody = seq({
        // A
        "d5:1 .:1 a4:1 d5:1 f#5:2 e5:1 d5:1 a4:2 d5:2 e5:2 f#5:2 | "
        "e5:1 .:1 c5:1 e5:1 g5:2 f#5:1 e5:1 c5:2 e5:2 g5:2 e5:2 | "
        "d5:2 g5:2 b5:2 a5:1 g5:1 d5:2 b4:2 d5:2 g5:2 | a5:3 f#5:1 d5:2 a4:2 d5:4 .:4 | "
        "d5:1 .:1 a4:1 d5:1 f#5:2 a5:2 b5:1 a5:1 f#5:2 e5:2 d5:2 | "
        "g5:2 e5:1 g5:1 c6:2 b5:1 a5:1 g5:2 e5:2 c5:2 e5:2 | "
        "b5:2 a5:2 g5:2 d5:2 b4:2 d5:2 g5:2 a5:2 | c#6:2 b5:1 a5:1 e5:2 c#5:2 e5:2 a5:2 g5:2 e5:2",
        // B
        "f#5:2 b5:2 a5:1 f#5:1 d5:2 f#5:2 b4:2 d5:2 f#5:2 | g5:3 d5:1 b4:2 d5:2 g5:2 b5:2 a5:2 g5:2 | "
        "f#5:2 a5:2 d6:4 c#6:2 a5:2 f#5:2 e5:2 | e5:2 c#5:2 e5:2 a5:2 e5:4 .:4 | "
        "d5:1 .:1 f#5:1 b5:1 d6:2 b5:2 a5:2 f#5:2 d5:2 f#5:2 | g5:2 b5:2 d6:2 b5:2 g5:2 d5:2 g5:4 | "
        "e5:2 g5:2 c6:2 g5:2 e6:4 d6:2 c6:2 | c#6:4 b5:2 a5:2 g5:2 e5:2 c#5:2 e5:2",
    });
    // All five voicings stay between a3 and a4, below most of the melody, which the same
    // instrument plays.
    const std::string d = "d4+f#4+a4", c = "c4+e4+g4", g = "b3+d4+g4", a = "a3+c#4+e4", bm = "b3+d4+f#4";
    const std::string chords =
        seq({offbeats(d), offbeats(c), offbeats(g), offbeats(d), offbeats(d), offbeats(c), offbeats(g),
             offbeats(a), offbeats(bm), offbeats(g), offbeats(d), offbeats(a), offbeats(bm), offbeats(g),
             offbeats(c), offbeats(a)});
    // The lengths 3+1+2+2+3+1+2+2 make one bar. The root sounds on steps 0, 3, 8 and 11, the fifth
    // on 6 and 14 and the octave on 12. The octave is passed in, not derived as in the menu tune.
    auto groove = [](const std::string& root, const std::string& fifth, const std::string& octave) {
        return root + ":3 " + root + ":1 .:2 " + fifth + ":2 " + root + ":3 " + root + ":1 " + octave +
               ":2 " + fifth + ":2";
    };
    // Here bb is the bar for the B minor chord, with its root on b1, and not a B flat. Only root,
    // fifth and octave are played, so the pattern serves major and minor chords alike.
    const std::string bd = groove("d2", "a2", "d3"), bc = groove("c2", "g2", "c3"),
                      bg = groove("g2", "d3", "g3"), ba = groove("a2", "e3", "a3"),
                      bb = groove("b1", "f#2", "b2");
    const std::string bassLine = seq({bd, bc, bg, bd, bd, bc, bg, ba, bb, bg, bd, ba, bb, bg, bc, ba});
    // The two hand drums differ in pitch and side and mostly fill each other's gaps. The knock
    // pattern runs over two bars, with three hits in the first and two in the second, so it
    // repeats half as often as the other drums.
    s.tracks = {
        notes(marimbaV(), melody, 0.6f, 0.15f, 0.2f, 0.9),
        notes(marimbaV(), chords, 0.3f, -0.25f, 0.15f, 0.9),
        notes(pluckV(0.25, 0.7), bassLine, 0.8f, 0.0f, 0.0f, 0.85),
        hits(drumV(190.0), "x......x..x.....", 0.55f, -0.3f, 0.1f),
        hits(drumV(420.0), "o.x.o..xo.x.o.x.", 0.35f, 0.35f, 0.1f),
        hits(shakerV(), "xoooxoooxoooxooo", 0.2f, 0.25f),
        hits(knockV(1700.0), "x..x..x.........|....x...x.......", 0.25f, -0.1f, 0.2f),
        hits(kickV(), "x.......x.......", 0.4f),
    };
    return renderLoop(s);
}

// A harmonic minor. A: Am F Dm E twice; B: Dm Am Dm E | F G C E. Every
// half ends on E, the dominant that leads back to Am or on to Dm.
Stereo graveyardTheme() {
    Song s;
    s.bpm = 122;
    s.steps = 256;
    s.room = 0.84;
    const std::string melody = seq({
        // A
        "e5:4 a5:4 c6:2 b5:2 a5:4 | c6:3 b5:1 a5:4 f5:4 a5:4 | d5:4 f5:2 a5:2 d6:4 c6:2 a5:2 | "
        "b5:4 g#5:4 e5:4 .:4 | "
        "a5:2 b5:2 c6:4 e6:4 d6:2 c6:2 | a5:4 c6:2 a5:2 f5:6 .:2 | f5:2 e5:2 d5:2 f5:2 a5:4 d6:4 | "
        "c6:2 b5:2 g#5:2 b5:2 e5:4 g#5:4",
        // B
        "f5:4 a5:4 d6:6 c6:2 | c6:4 b5:2 a5:2 e5:8 | d5:2 f5:2 a5:4 f6:4 e6:2 d6:2 | "
        "e6:4 d6:2 c6:2 b5:4 g#5:4 | "
        "a5:2 c6:2 f6:4 e6:2 c6:2 a5:4 | b5:2 d6:2 g6:4 f6:2 d6:2 b5:4 | c6:4 e6:4 g6:4 e6:4 | "
        "f6:2 e6:2 d6:2 c6:2 b5:4 g#5:4",
    });
    // The repeated group is four bars of 16 steps, so rep covers the first half and the second
    // string the other eight bars. The E chord uses g#3, the raised seventh of A minor, which
    // pulls back to the a3 of the next chord.
    const std::string chords = seq({
        rep("a3+c4+e4:16 a3+c4+f4:16 a3+d4+f4:16 g#3+b3+e4:16", 2),
        "a3+d4+f4:16 a3+c4+e4:16 a3+d4+f4:16 g#3+b3+e4:16 a3+c4+f4:16 g3+b3+d4:16 g3+c4+e4:16 g#3+b3+e4:16",
    });
    // Root, octave, fifth, octave, root, octave, fifth and a step to the next bar.
    auto bar = [](const std::string& lo, const std::string& hi, const std::string& fifth,
                  const std::string& step) {
        return seq(
            {lo + ":2", hi + ":2", fifth + ":2", hi + ":2", lo + ":2", hi + ":2", fifth + ":2", step + ":2"});
    };
    // The E bar is written out because its seventh note is the third, g#2, where bar would repeat
    // the fifth.
    const std::string am = bar("a2", "a3", "e3", "c3"), f = bar("f2", "f3", "c3", "a2"),
                      dm = bar("d2", "d3", "a2", "f2"), e = "e2:2 e3:2 b2:2 e3:2 e2:2 e3:2 g#2:2 b2:2",
                      g = bar("g2", "g3", "d3", "b2"), c = bar("c2", "c3", "g2", "e2");
    const std::string bassLine = seq({am, f, dm, e, am, f, dm, e, dm, am, dm, e, f, g, c, e});
    // A ratio of 1.41 puts the modulator off the harmonic series, about 620 Hz for a 440 Hz note,
    // which makes the bell sound eerie. The bass has a legato of only 0.42, so its notes are short
    // with gaps between them.
    s.tracks = {
        notes(bellV(1.41, 2.2, 0.9), melody, 0.45f, 0.15f, 0.45f, 0.9),
        notes(organV(), chords, 0.32f, -0.2f, 0.35f, 0.97),
        notes(bassV(550.0), bassLine, 0.75f, 0.0f, 0.0f, 0.42),
        hits(kickV(), "x.......x.......", 0.6f),
        hits(knockV(650.0), "....x.......x..x", 0.3f, 0.25f, 0.3f),
        hits(hatV(0.018), "..x...x...x...x.", 0.12f, -0.3f),
    };
    return renderLoop(s);
}

// E major. A: E C#m A B | E G#m A B; B: A B G#m C#m | F#m G#m A B. Both
// halves end on B, which turns home to E and also sets off B's A.
Stereo glacierTheme() {
    Song s;
    s.bpm = 128;
    s.steps = 256;
    s.room = 0.86;
    s.damp = 0.2;
    // Each figure plays root, fifth, third, seventh and octave, then falls back through the fifth
    // and third to the fifth. Eight notes of two steps fill a bar.
    const std::string e = "e5:2 b5:2 g#5:2 d#6:2 e6:2 b5:2 g#5:2 b5:2",
                      cs = "c#5:2 g#5:2 e5:2 b5:2 c#6:2 g#5:2 e5:2 g#5:2",
                      a = "a4:2 e5:2 c#5:2 g#5:2 a5:2 e5:2 c#5:2 e5:2",
                      b = "b4:2 f#5:2 d#5:2 a5:2 b5:2 f#5:2 d#5:2 f#5:2",
                      gs = "g#4:2 d#5:2 b4:2 f#5:2 g#5:2 d#5:2 b4:2 d#5:2",
                      fs = "f#4:2 c#5:2 a4:2 e5:2 f#5:2 c#5:2 a4:2 c#5:2";
    const std::string arps = seq({e, cs, a, b, e, gs, a, b, a, b, gs, cs, fs, gs, a, b});
    // The pads hold the same seventh chords as the arpeggios, one per bar. Changing a chord in one
    // place means changing it in arps, pads and bassLine.
    const std::string pads =
        "e3+b3+d#4+g#4:16 c#3+g#3+b3+e4:16 a3+c#4+e4+g#4:16 b3+d#4+f#4+a4:16 "
        "e3+b3+d#4+g#4:16 g#3+b3+d#4+f#4:16 a3+c#4+e4+g#4:16 b3+d#4+f#4+a4:16 "
        "a3+c#4+e4+g#4:16 b3+d#4+f#4+a4:16 g#3+b3+d#4+f#4:16 c#3+g#3+b3+e4:16 "
        "f#3+a3+c#4+e4:16 g#3+b3+d#4+f#4:16 a3+c#4+e4+g#4:16 b3+d#4+f#4+a4:16";
    const std::string melody = seq({
        // A
        "g#6:8 f#6:4 e6:4 | e6:8 d#6:4 c#6:4 | c#6:12 b5:4 | d#6:8 f#6:8 | g#6:8 b6:4 g#6:4 | f#6:8 d#6:8 | "
        "e6:4 c#6:4 e6:4 a6:4 | f#6:12 d#6:4",
        // B
        "e6:4 c#6:4 a5:8 | b5:4 d#6:4 f#6:8 | g#6:8 f#6:4 d#6:4 | e6:12 .:4 | c#6:4 e6:4 a6:8 | "
        "g#6:4 f#6:4 d#6:8 | e6:4 f#6:4 g#6:4 a6:4 | b6:8 a6:4 f#6:4",
    });
    // Each bar holds the root for two beats, rests, repeats it briefly and moves to the fifth:
    // 8+2+2+4 steps.
    const std::string bassLine =
        "e2:8 .:2 e2:2 b1:4 | c#2:8 .:2 c#2:2 g#1:4 | a1:8 .:2 a1:2 e2:4 | b1:8 .:2 b1:2 f#2:4 | "
        "e2:8 .:2 e2:2 b1:4 | g#1:8 .:2 g#1:2 d#2:4 | a1:8 .:2 a1:2 e2:4 | b1:8 .:2 b1:2 f#2:4 | "
        "a1:8 .:2 a1:2 e2:4 | b1:8 .:2 b1:2 f#2:4 | g#1:8 .:2 g#1:2 d#2:4 | c#2:8 .:2 c#2:2 g#1:4 | "
        "f#1:8 .:2 f#1:2 c#2:4 | g#1:8 .:2 g#1:2 d#2:4 | a1:8 .:2 a1:2 e2:4 | b1:8 .:2 b1:2 f#2:4";
    // The melody bell rings twice as long as the arpeggio bell and sits on the other side, which
    // keeps the two bells apart. One snare hit per bar, on step 8, makes the beat feel half as
    // fast as the tempo.
    s.tracks = {
        notes(bellV(3.5, 1.1, 0.6), arps, 0.38f, 0.25f, 0.5f, 0.9),
        notes(padV(1800.0), pads, 0.33f, -0.15f, 0.45f, 0.98),
        notes(bellV(2.0, 0.8, 1.2), melody, 0.3f, -0.25f, 0.55f, 0.95),
        notes(bassV(320.0), bassLine, 0.6f, 0.0f, 0.0f, 0.9),
        hits(kickV(), "x.........x.....", 0.45f),
        hits(snareV(), "........x.......", 0.28f, 0.1f, 0.5f),
        hits(hatV(0.015), "xoooxoooxoooxooo", 0.08f, 0.4f),
    };
    return renderLoop(s);
}

// D minor with a Phrygian Eb and a chromatic G#. A: Dm Dm Bb A | Dm Eb C A;
// B climbs: Gm Eb Bb A | Gm Eb A A. The closing A pulls back to D.
Stereo bossTheme() {
    Song s;
    s.bpm = 156;
    s.steps = 256;
    s.room = 0.7;
    const std::string melody = seq({
        // A
        "d5:2 .:1 d5:1 f5:2 a5:2 g#5:2 a5:2 .:2 d6:2! | c6:2 a5:2 f5:2 e5:2 d5:4 a4:4 | "
        "bb4:2 d5:2 f5:2 bb5:4 a5:2 f5:2 d5:2 | e5:2 c#5:2 e5:2 a5:4 g5:2 f5:2 e5:2 | "
        "d5:2 .:1 d5:1 f5:2 a5:2 d6:4! c6:2 a5:2 | bb5:2 g5:2 eb5:2 g5:2 bb5:4 c6:2 bb5:2 | "
        "a5:2 g5:2 e5:2 g5:2 c6:4 bb5:2 a5:2 | a5:4 g5:2 f5:2 e5:2 c#5:2 e5:2 c#5:2",
        // B
        "g5:2 bb5:2 d6:2 bb5:2 g5:2 d5:2 g5:4 | eb5:2 g5:2 bb5:2 g5:2 eb6:4! d6:2 bb5:2 | "
        "d6:2 c6:2 bb5:2 f5:2 d5:4 f5:4 | e5:2 a5:2 c#6:2 e6:2 c#6:4 a5:4 | "
        "bb5:1 a5:1 g5:2 d5:2 g5:2 bb5:2 d6:2 g6:4! | f6:2 eb6:2 d6:2 bb5:2 g5:2 bb5:2 eb6:4 | "
        "c#6:2 e6:2 a6:4! g6:2 f6:2 e6:2 c#6:2 | a5:2 .:2 a5:2 .:2 a5:1 a5:1 a5:1 a5:1 c#6:2 e6:2",
    });
    // The step argument is the scale note just under the upper octave, such as c3 under d3, so the
    // last two notes lean back up into hi.
    auto drive = [](const std::string& lo, const std::string& hi, const std::string& step) {
        return lo + ":2 " + lo + ":2 " + hi + ":2 " + lo + ":2 " + lo + ":2 " + hi + ":2 " + step + ":2 " +
               hi + ":2";
    };
    const std::string dm = drive("d2", "d3", "c3"), bb = drive("bb1", "bb2", "a2"),
                      aa = drive("a1", "a2", "g2"), eb = drive("eb2", "eb3", "d3"),
                      cc = drive("c2", "c3", "bb2"), gm = drive("g1", "g2", "f2");
    const std::string bassLine = seq({dm, dm, bb, aa, dm, eb, cc, aa, gm, eb, bb, aa, gm, eb, aa, aa});
    // A note without a length lasts one step, so four notes fill a beat and everyBeat fills the
    // bar. The figures hold only root, fifth and octave; the third comes from the melody and the
    // pads.
    const std::string od = everyBeat("d4 a4 d5 a4"), obb = everyBeat("bb3 f4 bb4 f4"),
                      oa = everyBeat("a3 e4 a4 e4"), oeb = everyBeat("eb4 bb4 eb5 bb4"),
                      oc = everyBeat("c4 g4 c5 g4"), og = everyBeat("g3 d4 g4 d4");
    const std::string ostinato = seq({od, od, obb, oa, od, oeb, oc, oa, og, oeb, obb, oa, og, oeb, oa, oa});
    // Two notes are enough because the bass completes the chord: d3+f3 over bb1 sounds as B flat.
    // The 32-step notes cover the two opening D minor bars and the two closing A bars.
    const std::string pads = seq({"d3+a3:32 d3+f3:16 c#3+e3:16 d3+a3:16 eb3+g3:16 e3+g3:16 c#3+e3:16",
                                  "g3+bb3:16 eb3+g3:16 d3+f3:16 c#3+e3:16 g3+bb3:16 eb3+g3:16 c#3+e3:32"});
    // The tom score rests for 120 steps and then falls through four notes on steps 120 to 127, the
    // last two beats of the eighth bar, as a fill into the B part. The kick lands on all four
    // beats and the hat on every step.
    s.tracks = {
        notes(leadV(Wave::Square, 0.5, 2400.0), melody, 0.42f, 0.1f, 0.2f, 0.85),
        notes(pluckV(0.6, 0.3), ostinato, 0.22f, -0.35f, 0.15f, 0.8),
        notes(bassV(480.0), bassLine, 0.8f, 0.0f, 0.0f, 0.6),
        notes(padV(900.0), pads, 0.2f, 0.0f, 0.3f, 0.98),
        notes(tomV(), ".:120 d3:2 c3:2 a2:2 f2:2", 0.6f, -0.2f, 0.2f, 1.0),
        hits(kickV(), "x...x...x...x...", 0.85f),
        hits(snareV(), "....x.......x...", 0.5f, 0.05f, 0.15f),
        hits(hatV(0.02), "xoxoxoxoxoxoxoxo", 0.12f, 0.3f),
    };
    return renderLoop(s);
}

}  // namespace assetgen::sound

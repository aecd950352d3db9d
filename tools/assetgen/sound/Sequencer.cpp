/*
 * Turns text scores into a stereo loop. renderLoop parses each track into events on a step grid,
 * calls the track's voice for every note, and adds the results to dry left and right buffers and a
 * mono reverb send, all exactly one loop long. The finishing stages then run over the whole mix in
 * looped mode, so they need all tracks in place first. A malformed score leaves the parsers as
 * std::invalid_argument.
 */
#include "Sequencer.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace assetgen::sound {

namespace {
struct Event {
    int step;
    int length;
    std::vector<double> notes;  // MIDI numbers; empty for a hit
    float velocity;
};

// The octave is offset by one, so "c4" gives (4 + 1) * 12 + 0 = 60 and "a4" gives 69. A 'b' in
// second place is a flat: "bb3" is 4 * 12 + 11 - 1 = 58.
double parsePitch(const std::string& word, const std::string& score) {
    static const int kBase[] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    if (word.empty() || word[0] < 'a' || word[0] > 'g')
        throw std::invalid_argument("bad note '" + word + "' in: " + score);
    int semis = kBase[word[0] - 'a'];
    size_t i = 1;
    if (i < word.size() && word[i] == '#')
        semis += 1, ++i;
    else if (i < word.size() && word[i] == 'b')
        semis -= 1, ++i;
    // The size test comes first, so word[i] is not read when the digit is missing. It also rejects
    // anything after the digit.
    if (i + 1 != word.size() || word[i] < '0' || word[i] > '9')
        throw std::invalid_argument("bad octave in '" + word + "' in: " + score);
    return (word[i] - '0' + 1) * 12 + semis;
}

// "c4:2 . e4" gives events at steps 0 and 3 and a length of 4.
std::vector<Event> parseNotes(const std::string& score, int& length) {
    std::vector<Event> events;
    std::istringstream in(score);
    std::string word;
    int step = 0;
    while (in >> word) {
        if (word == "|") continue;
        float velocity = 0.8f;
        // The accent is stripped before the length, so it has to come last: "a3:2!" parses,
        // "a3!:2" leaves the '!' in the pitch and throws.
        if (word.back() == '!') velocity = 1.0f, word.pop_back();
        int len = 1;
        const size_t colon = word.find(':');
        if (colon != std::string::npos) {
            const std::string digits = word.substr(colon + 1);
            // At most three digits keep std::stoi in range; other text becomes 0 and is rejected
            // with a real zero below.
            len = digits.size() >= 1 && digits.size() <= 3 &&
                          digits.find_first_not_of("0123456789") == std::string::npos
                      ? std::stoi(digits)
                      : 0;
            if (len <= 0) throw std::invalid_argument("bad length in '" + word + "' in: " + score);
            word.resize(colon);
        }
        if (word != ".") {
            Event e{step, len, {}, velocity};
            size_t from = 0;
            // The <= lets the empty part after a trailing '+' reach parsePitch, so "a3+" throws.
            while (from <= word.size()) {
                const size_t plus = std::min(word.find('+', from), word.size());
                e.notes.push_back(parsePitch(word.substr(from, plus - from), score));
                from = plus + 1;
            }
            events.push_back(e);
        }
        step += len;
    }
    length = step;
    return events;
}

std::vector<Event> parseHits(const std::string& score, int& length) {
    std::vector<Event> events;
    int step = 0;
    for (char c : score) {
        if (c == '|' || c == ' ') continue;
        if (c == 'x' || c == 'o')
            events.push_back({step, 1, {}, c == 'x' ? 1.0f : 0.55f});
        else if (c != '.')
            throw std::invalid_argument(std::string("bad hit '") + c + "' in: " + score);
        ++step;
    }
    length = step;
    return events;
}
}  // namespace

size_t stepSamples(const Song& song) {
    // At 120 bpm this is 5512.5, rounded to 5513, so the real tempo can differ slightly from bpm.
    return static_cast<size_t>(std::lround(kRate * 60.0 / song.bpm / 4.0));
}

Stereo renderLoop(const Song& song) {
    const size_t step = stepSamples(song);
    const size_t total = step * static_cast<size_t>(song.steps);
    Stereo out{Mono(total, 0.0f), Mono(total, 0.0f)};
    Mono send(total, 0.0f);
    for (size_t t = 0; t < song.tracks.size(); ++t) {
        const Track& track = song.tracks[t];
        int length = 0;
        const std::vector<Event> events =
            track.hits ? parseHits(track.score, length) : parseNotes(track.score, length);
        // The length test must come first, or an empty score would divide by zero. In a 128-step
        // song a 32-step score plays 4 rounds and a 48-step one throws.
        if (length <= 0 || song.steps % length != 0)
            throw std::invalid_argument("score of " + std::to_string(length) + " steps does not divide " +
                                        std::to_string(song.steps) + ": " + track.score);
        // Pan only turns the far side down: 0.5 gives half gain left and full gain right.
        const float gl = track.gain * std::min(1.0f, 1.0f - track.pan);
        const float gr = track.gain * std::min(1.0f, 1.0f + track.pan);
        for (int round = 0; round < song.steps / length; ++round) {
            for (const Event& e : events) {
                const int at = round * length + e.step;
                const double gate = e.length * static_cast<double>(step) / kRate * track.legato;
                // The seed uses the step within the whole loop, so repeats of a score get
                // different noise while each render of the same song stays identical. Reordering
                // tracks changes it.
                const uint32_t seed =
                    static_cast<uint32_t>(t * 7919u + static_cast<uint32_t>(at) * 104729u + 1u);
                std::vector<double> hz;
                for (double n : e.notes) hz.push_back(midiHz(n));
                // A hit has no notes, but still needs one voice call and a nonzero count for the
                // division below.
                if (hz.empty()) hz.push_back(0.0);
                // Keeps a chord about as loud as a single note: four notes each get half the
                // velocity.
                const float chordGain = e.velocity / std::sqrt(static_cast<float>(hz.size()));
                for (size_t k = 0; k < hz.size(); ++k) {
                    const Mono note = track.voice(hz[k], gate, seed + static_cast<uint32_t>(k));
                    const size_t pos = static_cast<size_t>(at) * step;
                    mixLooped(out.l, note, pos, gl * chordGain);
                    mixLooped(out.r, note, pos, gr * chordGain);
                    if (track.send > 0.0f) mixLooped(send, note, pos, track.send * track.gain * chordGain);
                }
            }
        }
    }
    const Stereo wet = reverb(send, song.room, song.damp, true);
    for (size_t i = 0; i < total; ++i) {
        out.l[i] += wet.l[i];
        out.r[i] += wet.r[i];
    }
    // Runs before the peak is measured, since an offset would count towards it.
    dcBlock(out.l, true);
    dcBlock(out.r, true);
    // Peaks into a gentle limiter, then down to sit under the effects; global
    // gains and a looped limiter keep the seam clean.
    const float p = std::max(peak(out.l), peak(out.r));
    // Silence is skipped to avoid dividing by zero. Otherwise the louder channel peaks at 1.2,
    // which the limiter holds to 0.9 and the last gain brings to about 0.54.
    if (p > 0.0f) {
        for (size_t i = 0; i < total; ++i) {
            out.l[i] *= 1.2f / p;
            out.r[i] *= 1.2f / p;
        }
    }
    limit(out, 0.9f, true);
    for (size_t i = 0; i < total; ++i) {
        out.l[i] *= 0.6f;
        out.r[i] *= 0.6f;
    }
    return out;
}

std::string rep(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += (i ? " " : "") + s;
    return out;
}

}  // namespace assetgen::sound

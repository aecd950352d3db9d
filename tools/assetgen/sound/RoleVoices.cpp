// Each role has its own throat and its own way of saying things, so a player
// knows who appeared, got hurt, fell or laughed without looking.

#include <stdexcept>

#include "Effects.h"
#include "Instruments.h"
#include "Voice.h"

namespace assetgen::sound {

namespace {
// One role's voice as data: a throat shared by all its lines, the key of its shimmer and the
// syllables for each line. Syllable pitches are factors around 1, so the same throat can rise and
// fall without absolute frequencies.
struct Role {
    const char* name;
    Throat throat;
    int key;  ///< MIDI root of the role's appearing shimmer
    bool minor;
    std::vector<Syllable> birth, attacked, death, laugh;
};

// Syllable: start, length, pitch from, to, vowel, vowel to, loudness, breathy onset.
const std::vector<Role>& roles() {
    // Built on the first call and kept until exit, so the references that find returns stay valid.
    // Birth syllables start at 0.10 s to let the shimmer sound first. Syllables must end within
    // the length that roleVoice gives to speak; the closest is the zombie's birth, which ends at
    // 0.76 of 0.8 s.
    static const std::vector<Role> kRoles = {
        {"vampire",
         {140.0, 0.96, 0.07, 0.0, 5.5, 0.025, 0.2, 101},
         69,
         true,
         {{0.10, 0.16, 1.0, 1.25, 'u', 'a', 0.9, 0.0}, {0.28, 0.30, 1.3, 0.95, 'a', 'a', 1.0, 0.04}},
         {{0.0, 0.24, 1.45, 1.0, 'a', 'u', 1.0, 0.0}},
         {{0.0, 0.75, 1.4, 0.6, 'a', 'o', 1.0, 0.0}, {0.78, 0.25, 0.65, 0.5, 'o', 'u', 0.5, 0.05}},
         {{0.0, 0.11, 1.0, 1.05, 'u', 'a', 0.9, 0.0},
          {0.15, 0.11, 1.25, 1.15, 'a', 'a', 1.0, 0.04},
          {0.30, 0.11, 1.15, 1.05, 'a', 'a', 0.9, 0.04},
          {0.45, 0.16, 1.05, 0.9, 'a', 'a', 0.8, 0.04}}},
        {"zombie",
         {88.0, 0.84, 0.12, 0.55, 3.0, 0.03, 0.5, 202},
         52,
         true,
         {{0.10, 0.45, 0.9, 1.2, 'u', 'o', 1.0, 0.0}, {0.58, 0.18, 1.1, 0.9, 'o', 'a', 0.8, 0.0}},
         {{0.0, 0.28, 1.3, 0.85, 'o', 'u', 1.0, 0.03}},
         {{0.0, 0.95, 1.15, 0.5, 'o', 'u', 1.0, 0.0}},
         {{0.0, 0.2, 1.0, 0.9, 'u', 'o', 1.0, 0.05}, {0.27, 0.26, 1.0, 0.85, 'u', 'o', 0.9, 0.05}}},
        {"smurf",
         {330.0, 1.28, 0.04, 0.0, 7.0, 0.015, 0.35, 303},
         84,
         false,
         {{0.10, 0.14, 1.0, 1.35, 'i', 'e', 0.9, 0.0}, {0.27, 0.22, 1.5, 1.75, 'i', 'i', 1.0, 0.0}},
         {{0.0, 0.2, 1.5, 1.1, 'i', 'e', 1.0, 0.0}},
         {{0.0, 0.8, 1.5, 0.65, 'e', 'u', 1.0, 0.0}},
         {{0.0, 0.1, 1.3, 1.35, 'i', 'i', 1.0, 0.03},
          {0.14, 0.1, 1.4, 1.45, 'i', 'i', 1.0, 0.03},
          {0.28, 0.1, 1.5, 1.55, 'i', 'i', 1.0, 0.03},
          {0.42, 0.14, 1.6, 1.7, 'i', 'e', 0.9, 0.03}}},
        {"viking",
         {112.0, 0.92, 0.03, 0.15, 5.0, 0.01, 0.45, 404},
         62,
         false,
         {{0.10, 0.18, 1.0, 1.15, 'a', 'a', 1.0, 0.04}, {0.32, 0.32, 1.3, 1.05, 'o', 'o', 1.0, 0.0}},
         {{0.0, 0.22, 1.2, 0.9, 'u', 'a', 1.0, 0.02}},
         {{0.0, 0.5, 1.25, 1.05, 'o', 'o', 1.0, 0.0}, {0.52, 0.45, 1.05, 0.6, 'o', 'u', 0.9, 0.0}},
         {{0.0, 0.16, 1.0, 1.1, 'a', 'a', 1.0, 0.05}, {0.24, 0.22, 1.1, 0.95, 'a', 'a', 1.0, 0.05}}},
    };
    return kRoles;
}

const Role& find(const std::string& name) {
    for (const Role& r : roles())
        if (name == r.name) return r;
    throw std::invalid_argument("no voice for role '" + name + "'");
}

// The sparkle of a role appearing, in its own key.
Mono shimmer(const Role& role) {
    Mono out;
    // Three semitones make a minor third and four a major one. The vampire's key of 69 gives 69,
    // 72, 76 and 81, an A minor chord with its octave.
    const int third = role.minor ? 3 : 4;
    const int steps[] = {0, third, 7, 12};
    // The notes enter 40 ms apart and overlap. The buffer starts empty, so this relies on mix to
    // lengthen it.
    for (int i = 0; i < 4; ++i)
        mix(out, bell(midiHz(role.key + steps[i]), 0.1, 2.0, 1.0, 0.3), samplesOf(0.04 * i), 0.5f);
    return out;
}
}  // namespace

// Looks up the role first, so an unknown name throws before any sound is made. Each line is then
// layered and passed through finish last, because that sets the final length and peak, which
// mixing or reverb would change again.
Mono roleVoice(const std::string& name, RoleLine line) {
    const Role& role = find(name);
    switch (line) {
        case RoleLine::Birth: {
            Mono out = shimmer(role);
            mix(out, speak(role.throat, role.birth, 0.8), 0, 0.9f);
            return finish(roomy(out, 0.2, 0.1), 0.85, 0.85f);
        }
        case RoleLine::Attacked: {
            // A low thud under the cry marks the hit. This line gets no reverb, which keeps it
            // short and dry.
            Mono out = tone(Wave::Sine, glide(180.0, 70.0, 0.06), 0.12, {0.001, 0.04, 0.0, 0.02}, 0.1);
            mix(out, speak(role.throat, role.attacked, 0.4), 0, 1.0f);
            return finish(out, 0.4, 0.85f);
        }
        case RoleLine::Death: {
            Mono out = speak(role.throat, role.death, 1.2);
            // A faint tone slides down under the voice. The 1.2 s of speech plus 0.1 s of reverb
            // tail give the 1.3 s that finish keeps.
            mix(out, tone(Wave::Triangle, glide(700.0, 160.0, 0.9), 1.1, {0.05, 0.4, 0.3, 0.1}, 0.9), 0,
                0.12f);
            return finish(roomy(out, 0.25, 0.1), 1.3, 0.85f);
        }
        case RoleLine::Random:
            return finish(speak(role.throat, role.laugh, 0.7), 0.7, 0.85f);
    }
    // Reached only when line holds a value outside the enumerators; the result is then an empty
    // sound.
    return {};
}

}  // namespace assetgen::sound

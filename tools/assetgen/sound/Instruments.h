#pragma once
// The instruments of the tunes and the jingles. Each renders one note from
// its onset until it has died away; the caller scales and places it.

#include "Synth.h"

namespace assetgen::sound {

/// Plucked string (Karplus-Strong): `bright` 0..1 colours the attack, `ring` is the T60 in seconds.
Mono pluck(double hz, double gate, double bright, double ring, uint32_t seed);
/// Struck wooden bar: a fundamental with a quickly fading fourth partial and a mallet tick.
Mono marimba(double hz, double gate);
/// FM bell: `ratio` sets the (inharmonic) overtones, `index` their strength, `ring` the decay.
Mono bell(double hz, double gate, double ratio, double index, double ring);
/// Drawbar organ with a slow tremolo.
Mono organ(double hz, double gate);
/// Square or triangle lead with delayed vibrato and a low-pass that opens with each note.
Mono lead(double hz, double gate, Wave wave, double duty, double cutoff);
/// Three detuned saws behind a low-pass, slow to rise and fall.
Mono pad(double hz, double gate, double cutoff);
/// Bass with a plucky filter sweep.
Mono bass(double hz, double gate, double cutoff);

Mono kick();
Mono snare(uint32_t seed);
/// Closed (short `length`) or open hi-hat.
Mono hat(uint32_t seed, double length);
/// Hand drum (conga, bongo) tuned to `hz`, with a slap of skin noise.
Mono handDrum(double hz, uint32_t seed);
Mono shaker(uint32_t seed);
/// Wooden knock (clave, woodblock, bony rim).
Mono woodblock(double hz);
Mono tom(double hz, uint32_t seed);

}  // namespace assetgen::sound

#pragma once
// The game's sound effects, each a short mono sound ready to encode.

#include <string>

#include "Synth.h"

namespace assetgen::sound {

Mono uiClick();
Mono uiItemIn();
Mono uiItemOut();

Mono coinLittle();
Mono coinBig();
Mono bombNum();
Mono shoe();
Mono power();
Mono useHp();

Mono putBomb();
Mono explode();
Mono blockBroken();
Mono moveBox();
Mono monsterDead();

Mono lowHp();
Mono win();
Mono fail();
Mono enterDoor();
Mono countNumber();

enum class RoleLine { Birth, Attacked, Death, Random };
/// The voice of a playable role ("vampire", "zombie", "smurf", "viking"); throws for another name.
Mono roleVoice(const std::string& role, RoleLine line);

/// Trims to `seconds`, takes out DC, ends without a click and scales the peak to `level`.
Mono finish(Mono x, double seconds, float level);
/// `x` with a small room's reverb mixed in at `wet`, grown by `tail` seconds.
Mono roomy(Mono x, double wet, double tail);

}  // namespace assetgen::sound

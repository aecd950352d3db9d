#pragma once
// The "game" member of --stats: the level being played as the game itself
// holds it (game state, map builder, player), read when it is asked for.

#include <string>

namespace fl {

/// `"game":{...}` while a level runs, "" otherwise. "player" is left out when the level has none.
std::string gameStatsMember();
/// `json` (one object) with `member` added as its last member; `json` unchanged when `member` is "".
std::string withJsonMember(const std::string& json, const std::string& member);

}  // namespace fl

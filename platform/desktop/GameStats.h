#pragma once
// The "game" member of --stats: the level being played as the game itself
// holds it (game state, map builder, player), read when it is asked for.

#include <cstdint>
#include <string>

namespace fl {

/// `"game":{...}` while a level runs, "" otherwise. "player" is left out when the level has none.
std::string gameStatsMember();
/// The state a run leaves, as canonical text, one line per thing in list order: the level,
/// score and time, the player (cell, position, hp, direction), then monsters, bombs, flames,
/// boss bombs and the items lying on the map. "" while no level runs.
std::string gameStateText();
/// FNV-1a 64 of gameStateText(), as 16 hex digits; the same run gives the same hash.
std::string gameStateHash();
/// FNV-1a 64 of `text`.
uint64_t fnv1a64(const std::string& text);
/// `json` (one object) with `member` added as its last member; `json` unchanged when `member` is "".
std::string withJsonMember(const std::string& json, const std::string& member);

}  // namespace fl

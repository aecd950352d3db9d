#pragma once
// The list of every music and effect file of the game with the recipe that makes it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace assetgen::sound {

struct SoundRecipe {
    std::string path;                            ///< under the asset root, e.g. "music/bg/music_main_bg.mp3"
    std::function<std::vector<uint8_t>()> make;  ///< synthesises and encodes the file
};

/// Every sound file, music first (the longest to make).
std::vector<SoundRecipe> soundRecipes();

}  // namespace assetgen::sound

// The role table "res/players.bin", through the reader the player is made with.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/objects/Player.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string text = fuzz::asText(data, size);
    for (const char* role : {"vampire", "zombie", "smurf", "viking"}) {
        const std::array<int, 4> n = Player::readRoleTable(text, role, "fuzz.bin");
        // Whatever the table says, a role plays with numbers in their ranges.
        if (n[0] < 1 || n[0] > 80 || n[1] < 1 || n[1] > 80 || n[2] < 1 || n[2] > 8 || n[3] < 1 || n[3] > 26)
            std::abort();
    }
    return 0;
}

// The role table "res/players.bin".
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/RoleInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string text = fuzz::asText(data, size);
    for (const char* role : {"vampire", "zombie", "smurf", "viking"}) {
        RoleInfo info;
        (void)readRoleInfo(text, role, "fuzz.bin", &info);
        if (info.width < 0 || info.height < 0 || info.speed < 0) std::abort();
    }
    return 0;
}

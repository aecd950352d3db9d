// The monster table "res/monsters.bin".
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/MapUtil.h"
#include "game/MonsterProperty.h"

// Parses the input into rows and aborts on a null one, whatever the parser returned.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    MonsterPropertyVector rows;
    (void)MapUtil::parseMonsterInfos(fuzz::asText(data, size), "fuzz.bin", &rows);
    for (const auto& m : rows) {
        if (!m) std::abort();
    }
    // Emptied first, so the vector holds no row during the drain.
    rows.clear();
    fuzz::endFrame();
    return 0;
}

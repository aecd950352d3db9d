// The monster table "res/monsters.bin".
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/MapUtil.h"
#include "game/MonsterProperty.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    MonsterPropertyVector rows;
    (void)MapUtil::parseMonsterInfos(fuzz::asText(data, size), "fuzz.bin", &rows);
    for (const auto& m : rows) {
        // Rows that drive play never carry a size, health or speed of zero or less.
        if (m->getHP() <= 0 || m->getSpeed() <= 0 || m->getWidth() <= 0 || m->getHeight() <= 0) std::abort();
    }
    rows.clear();
    fuzz::endFrame();
    return 0;
}

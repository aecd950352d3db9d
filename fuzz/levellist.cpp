// The level list "res/map.txt".
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "game/MapUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::vector<MapTxtRow> rows = MapUtil::parseMapTxt(fuzz::asText(data, size));
    (void)MapUtil::checkMapTxt(rows, "fuzz.txt");
    for (const auto& row : rows) {
        for (const auto& field : row) {
            // Fields are the non-empty pieces between tabs, never across a line.
            if (field.empty() || field.find('\t') != std::string::npos ||
                field.find('\n') != std::string::npos)
                std::abort();
        }
    }
    fuzz::endFrame();
    return 0;
}

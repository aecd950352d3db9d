// Scripted input (--input FILE).
#include <cstdlib>

#include "engine/platform/InputScript.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    fl::InputScript script = fl::InputScript::parse(fuzz::asText(data, size), "fuzz.txt");
    uint64_t last = 0;
    for (const auto& e : script.getEvents()) {
        if (e.frame < last) std::abort();  // events are kept in frame order
        last = e.frame;
    }
    return 0;
}

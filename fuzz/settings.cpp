// The stored settings file "settings.dat".
#include "engine/storage/SettingsStore.h"
#include "fuzz/FuzzSupport.h"

// Runs the settings file check over the input bytes and drops its verdict, so only a crash counts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    std::size_t values = 0;
    std::string reason;
    (void)fl::SettingsStore::checkFileBytes(fuzz::asText(data, size), &values, &reason);
    return 0;
}

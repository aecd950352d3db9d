// Cost of settings calls on the main thread. Every setter really changes the
// value, so each one marks the store dirty; the disk work stays on the writer.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/SettingsStore.h"

namespace {

// Gives the store 40 other keys, so the timed calls don't work on a nearly empty one.
void fillTypicalSettings(fl::SettingsStore& store) {
    for (int i = 0; i < 40; ++i) store.setInt("option." + std::to_string(i), i);
}

void BM_SettingsSetIntOpen(benchmark::State& state) {
    fl::setLogSink([](fl::LogLevel, const std::string&) {});
    std::string dir = (std::filesystem::temp_directory_path() / "fl_settings_bench_XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so from here on dir holds the real folder
    // name.
    if (!::mkdtemp(dir.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    {
        // The inner block ends the store's life before remove_all deletes the folder it was opened
        // on.
        fl::SettingsStore store;
        store.open(dir);
        fillTypicalSettings(store);
        int value = 0;
        for (auto _ : state) benchmark::DoNotOptimize(store.setInt("audio.volume", ++value));
    }
    std::filesystem::remove_all(dir);
    fl::setLogSink({});
}
BENCHMARK(BM_SettingsSetIntOpen);

// The same setter on a store that is never opened on a folder; the gap to the open case is what
// persistence adds to each call.
void BM_SettingsSetIntInMemory(benchmark::State& state) {
    fl::SettingsStore store;
    fillTypicalSettings(store);
    int value = 0;
    for (auto _ : state) benchmark::DoNotOptimize(store.setInt("audio.volume", ++value));
}
BENCHMARK(BM_SettingsSetIntInMemory);

void BM_SettingsGetInt(benchmark::State& state) {
    fl::SettingsStore store;
    fillTypicalSettings(store);
    // Stored beforehand so that the timed reads find an existing key.
    store.setInt("audio.volume", 5);
    for (auto _ : state) benchmark::DoNotOptimize(store.getInt("audio.volume"));
}
BENCHMARK(BM_SettingsGetInt);

}  // namespace

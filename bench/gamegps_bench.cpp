// The save store with a realistic table of 500 keys: typed gets and sets, and a
// whole Save including the encrypted profile and the SQLite commit.

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "core/GameGPS.h"
#include "core/SDataManager.h"
#include "core/TutorialFlags.h"
#include "platform/engine/ClassState.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

constexpr int kKeys = 500;

void Fill() {
    platform::ClassState::ResetAll();
    for (int i = 0; i < kKeys; ++i) core::GameGPS::SetInt("key" + std::to_string(i), i);
}

void BM_GetInt(benchmark::State& state) {
    Fill();
    int i = 0;
    std::string keys[kKeys];
    for (int k = 0; k < kKeys; ++k) keys[k] = "key" + std::to_string(k);
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::GameGPS::GetInt(keys[i], 1));
        i = (i + 1) % kKeys;
    }
}
BENCHMARK(BM_GetInt);

// A read of a key the table does not hold (a default on a fresh install).
void BM_GetIntAbsent(benchmark::State& state) {
    Fill();
    const std::string key = "absent";
    for (auto _ : state) benchmark::DoNotOptimize(core::GameGPS::GetInt(key, 1));
}
BENCHMARK(BM_GetIntAbsent);

void BM_SetInt(benchmark::State& state) {
    Fill();
    int i = 0;
    std::string keys[kKeys];
    for (int k = 0; k < kKeys; ++k) keys[k] = "key" + std::to_string(k);
    for (auto _ : state) {
        core::GameGPS::SetInt(keys[i], i);
        i = (i + 1) % kKeys;
    }
}
BENCHMARK(BM_SetInt);

void BM_SaveWithCommit(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "corvath-bench-gamegps";
    std::filesystem::create_directories(dir);
    Fill();
    platform::PlayerPrefs::Open(dir / "settings.db");
    core::TutorialFlags::isOverTut = true;
    for (auto _ : state) {
        core::GameGPS::Save();
        platform::PlayerPrefs::Save();
    }
    platform::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveWithCommit)->Unit(benchmark::kMillisecond);

// As in play: a save asks for the deferred flush, and the next frame's step of the
// data options commits it. Keep it under a millisecond.
void BM_SaveAndNextFrameFlush(benchmark::State& state) {
    auto dir = std::filesystem::temp_directory_path() / "corvath-bench-gamegps-frame";
    std::filesystem::create_directories(dir);
    Fill();
    platform::PlayerPrefs::Open(dir / "settings.db");
    core::TutorialFlags::isOverTut = true;
    int i = 0;
    for (auto _ : state) {
        core::GameGPS::SetInt("gold", i++);
        core::GameGPS::Save();
        core::SDataManager::instance().Update(1.0f / 60);
    }
    if (platform::PlayerPrefs::HasPendingChanges()) state.SkipWithError("the frame did not flush");
    platform::PlayerPrefs::Close();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveAndNextFrameFlush)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

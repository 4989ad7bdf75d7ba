// Costs of the stored settings: a save of 500 changed keys including the SQLite
// commit (what a quit or a large shell update pays), and the in-memory reads and
// writes every frame's callers make.

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/storage/PlayerPrefs.h"

namespace {

using platform::PlayerPrefs;
namespace fs = std::filesystem;

constexpr int kKeys = 500;

// A store file of its own, removed afterwards.
class BenchStore {
  public:
    BenchStore()
        : dir_(fs::temp_directory_path() / ("corvath-prefs-bench-" + std::to_string(getpid()))) {
        fs::create_directories(dir_);
        PlayerPrefs::Open(dir_ / "settings.db");
        for (int i = 0; i < kKeys; ++i) keys_.push_back("shell_key_" + std::to_string(i));
    }
    ~BenchStore() {
        PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const std::vector<std::string>& keys() const { return keys_; }

  private:
    fs::path dir_;
    std::vector<std::string> keys_;
};

void BM_SaveChangedKeys(benchmark::State& state) {
    BenchStore store;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (const auto& k : store.keys())
            PlayerPrefs::SetString(k, "value-" + std::to_string(round));
        state.ResumeTiming();
        if (!PlayerPrefs::Save()) state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_SaveChangedKeys)->Unit(benchmark::kMillisecond);

void BM_GetSetInMemory(benchmark::State& state) {
    BenchStore store;
    for (const auto& k : store.keys()) PlayerPrefs::SetInt(k, 1);
    PlayerPrefs::Save();
    for (auto _ : state) {
        for (const auto& k : store.keys()) PlayerPrefs::SetInt(k, PlayerPrefs::GetInt(k) + 1);
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_GetSetInMemory);

}  // namespace

BENCHMARK_MAIN();

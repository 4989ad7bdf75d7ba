// The item paths that run on user actions and at the run's end: grants into a
// large catalogue, re-packing a full bag, and the bag's stored record.
//
// The grants run with the hub tutorial unfinished, so the store's Save is the
// table writes only; BM_GrantWithProfile shows the price of the encrypted
// profile write on top with a catalogue of that size.

#include <string>

#include <benchmark/benchmark.h>

#include "core/GameGPS.h"
#include "core/TutorialFlags.h"
#include "items/Inventory.h"
#include "items/InventoryDrop.h"
#include "items/ItemCatalogue.h"
#include "items/ItemContent.h"
#include "items/ItemWords.h"
#include "platform/engine/ClassState.h"

namespace {

constexpr int kRecords = 5000;

// The shipped content with 5,000 records made, and their store keys written.
void FillCatalogue() {
    platform::ClassState::ResetAll();
    items::ItemContent::Ensure();
    items::ItemCatalogue::Ensure();
    items::Inventory::EnsureLoaded();
    const auto& coll = items::ItemContent::itemColl;
    for (int i = static_cast<int>(items::ItemCatalogue::Active().UsedCount()); i < kRecords; ++i) {
        const auto& e = coll[i % coll.size()];
        int lvl = 2 + i / static_cast<int>(coll.size());
        int k = items::ItemCatalogue::NewArrayElement(items::ItemKey(e.id, lvl), e.id, lvl,
                                                      "Helmet", "", 1, 2, 3, 4);
        items::ItemCatalogue::SaveRecord(k);
    }
}

void Grants(benchmark::State& state, bool profile) {
    FillCatalogue();
    core::TutorialFlags::isOverTut = profile;
    const auto& coll = items::ItemContent::itemColl;
    const int n = static_cast<int>(state.range(0));
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        items::Inventory::bag().Clear();
        items::InventoryDrop::ground.clear();
        state.ResumeTiming();
        for (int i = 0; i < n; ++i) {
            // Half existing records, half new ones at the catalogue's end.
            const auto& e = coll[(i * 7) % coll.size()];
            int lvl = i % 2 ? 2 + (i % 40) : 200 + round * n + i;
            items::ItemCatalogue::GetEquip(e.id, lvl, "Helmet", "");
        }
        ++round;
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_Grant1000Into5000(benchmark::State& state) {
    Grants(state, false);
}
BENCHMARK(BM_Grant1000Into5000)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GrantWithProfile(benchmark::State& state) {
    Grants(state, true);
}
BENCHMARK(BM_GrantWithProfile)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

// A bag packed full of mixed shapes.
void FillBag() {
    platform::ClassState::ResetAll();
    items::ItemCatalogue::Ensure();
    items::Inventory::EnsureLoaded();
    const char* ids[] = {"Sunplate",    "Arbalest",   "WingedHelm", "Runeblade", "Scimitar",
                         "DragonCrown", "IronDagger", "OakShield",  "Fang",      "Kingslayer"};
    for (int lvl = 2; lvl < 40; ++lvl)
        for (const char* id : ids) items::ItemCatalogue::GetEquip(id, lvl, "Helmet", "");
    for (int i = 0; i < 35; ++i) items::Inventory::AddItem("HealthPotion", 1);
}

void BM_RepackFullBag(benchmark::State& state) {
    FillBag();
    for (auto _ : state) benchmark::DoNotOptimize(items::Inventory::bag().Sort());
    state.counters["icons"] = static_cast<double>(items::Inventory::pIcon().size());
}
BENCHMARK(BM_RepackFullBag)->Unit(benchmark::kMicrosecond);

void BM_BagSave(benchmark::State& state) {
    FillBag();
    for (auto _ : state) items::Inventory::SaveInternal();
}
BENCHMARK(BM_BagSave)->Unit(benchmark::kMicrosecond);

void BM_BagRestore(benchmark::State& state) {
    FillBag();
    const std::string text = items::Inventory::ToJson();
    for (auto _ : state) benchmark::DoNotOptimize(items::Inventory::FromJson(text));
}
BENCHMARK(BM_BagRestore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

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

// The shipped content with 5,000 records made, and their store keys written;
// false when the catalogue has no room for them.
bool FillCatalogue() {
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
        if (k < 0) return false;
        items::ItemCatalogue::SaveRecord(k);
    }
    return true;
}

enum class Records { Mixed, Existing, New };

void Grants(benchmark::State& state, bool profile, Records records = Records::Mixed) {
    if (!FillCatalogue()) return state.SkipWithError("the catalogue holds fewer than 5,000");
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
            const bool existing =
                records == Records::Mixed ? i % 2 == 1 : records == Records::Existing;
            int lvl = existing ? 2 + (i % 40) : 200 + round * n + i;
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

// The two halves apart: a unit of a record that exists, and a record made and
// its nine store keys written (each a new key of a table of 45,000).
void BM_GrantExistingRecord(benchmark::State& state) {
    Grants(state, false, Records::Existing);
}
BENCHMARK(BM_GrantExistingRecord)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);
void BM_GrantNewRecord(benchmark::State& state) {
    Grants(state, false, Records::New);
}
BENCHMARK(BM_GrantNewRecord)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_GrantWithProfile(benchmark::State& state) {
    Grants(state, true);
}
BENCHMARK(BM_GrantWithProfile)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(3);

// A cleared level's six rewards paid out in one batch: one profile write.
void BM_RunPayoutWithProfile(benchmark::State& state) {
    if (!FillCatalogue()) return state.SkipWithError("the catalogue holds fewer than 5,000");
    core::TutorialFlags::isOverTut = true;
    int saves = 0;
    core::GameGPS::onSaved.push_back([&] { ++saves; });
    const auto& coll = items::ItemContent::itemColl;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        items::Inventory::bag().Clear();
        items::InventoryDrop::ground.clear();
        state.ResumeTiming();
        items::Inventory::SaveBatch batch;
        for (int i = 0; i < 6; ++i)
            items::ItemCatalogue::GetEquip(coll[(i * 11) % coll.size()].id, 300 + round * 6 + i,
                                           "Helmet", "");
        ++round;
    }
    state.counters["saves"] = static_cast<double>(saves) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RunPayoutWithProfile)->Unit(benchmark::kMillisecond)->Iterations(3);

// A bag packed full of mixed shapes (every piece that still finds room), and
// nothing on the ground.
void FillBag() {
    platform::ClassState::ResetAll();
    items::ItemCatalogue::Ensure();
    items::Inventory::EnsureLoaded();
    const char* ids[] = {"Sunplate",    "Arbalest",   "WingedHelm", "Runeblade", "Scimitar",
                         "DragonCrown", "IronDagger", "OakShield",  "Fang",      "Kingslayer"};
    for (int lvl = 2; lvl < 12; ++lvl)
        for (const char* id : ids)
            if (items::Inventory::bag().GetCells(items::ItemContent::Template(id)->size).ok())
                items::ItemCatalogue::GetEquip(id, lvl, "Helmet", "");
    items::Inventory::AddItem("HealthPotion", 35);
    items::InventoryDrop::ground.clear();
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

// Ordered JSON of many members (a large server answer, a table of keys): read and
// written again through the game's linear ordered read, against the JSON library's
// own ordered read, whose member lookups make it quadratic in an object's size.

#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "core/JsonText.h"

namespace {

std::string Object(int keys) {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    auto& members = doc.get_ref<nlohmann::ordered_json::object_t&>();
    for (int i = 0; i < keys; ++i)
        members.emplace_back("item_" + std::to_string(i) + "_level", std::to_string(i * 7));
    return doc.dump();
}

void BM_OrderedParseDump(benchmark::State& state) {
    const std::string text = Object(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(core::JsonText::ParseOrdered(text).dump());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_OrderedParseDump)
    ->Arg(800)
    ->Arg(3200)
    ->Arg(12800)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

void BM_LibraryOrderedParseDump(benchmark::State& state) {
    const std::string text = Object(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text).dump());
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LibraryOrderedParseDump)->Arg(800)->Arg(3200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Cost of preparing one sealed request as the game sends it: the parameters to JSON,
// AES under a fresh IV, the IV under RSA, the MD5 signature and the form body with its
// headers. Keys come from the shipped settings.

#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "net/NetClient.h"
#include "net/NetLog.h"
#include "platform/engine/Log.h"

namespace {

// About 1 KB of JSON: 32 entries of mixed values, as a large sync upload carries.
nlohmann::ordered_json Parameters() {
    nlohmann::ordered_json params;
    params["product_id"] = 21025;
    params["user_id"] = "1048576";
    for (int i = 0; params.dump().size() < 1024; ++i) {
        params["key_" + std::to_string(i)] =
            i % 2 ? nlohmann::ordered_json("value-" + std::to_string(i * 7919))
                  : nlohmann::ordered_json(i * 1.5);
    }
    return params;
}

void BM_SealedRequest1KB(benchmark::State& state) {
    const auto params = Parameters();
    const std::string url = "https://tss.example/hpay/sys/sync/data/upload";
    for (auto _ : state) {
        net::SealedRequest sealed = net::NetClient::Seal(params);
        auto def = net::NetClient::SealedRequestDef(url, sealed);
        benchmark::DoNotOptimize(def.body.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(params.dump().size()));
}
BENCHMARK(BM_SealedRequest1KB);

// What PostSealed runs before it hands the request to the HTTP client, at the log
// level of a release build (info: no body line) and with debug lines written (the
// redacted body built and logged; the console sink drops it, as a quiet console would).
void BM_PrepareSealed1KB(benchmark::State& state) {
    const auto params = Parameters();
    const std::string url = "https://tss.example/hpay/sys/sync/data/upload";
    platform::log::SetConsoleLevel(platform::log::Level::Error);
    platform::log::SetLevel(state.range(0) ? platform::log::Level::Debug
                                           : platform::log::Level::Info);
    std::string error;
    for (auto _ : state) {
        auto def = net::NetClient::PrepareSealed(url, params, &error);
        benchmark::DoNotOptimize(def.body.data());
    }
    platform::log::SetLevel(platform::log::Level::Debug);
}
BENCHMARK(BM_PrepareSealed1KB)
    ->ArgName("debug_lines")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// A logged body of N members (a large answer): its redacted copy grows linearly.
void BM_RedactedBody(benchmark::State& state) {
    nlohmann::ordered_json doc;
    for (int i = 0; i < state.range(0); ++i) doc["key_" + std::to_string(i)] = i;
    doc["password"] = "hunter2";
    const std::string text = doc.dump();
    for (auto _ : state) benchmark::DoNotOptimize(net::NetLog::Body(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RedactedBody)
    ->RangeMultiplier(4)
    ->Range(200, 12800)
    ->Complexity()
    ->Unit(benchmark::kMicrosecond);

// The JSON step alone, to tell it apart from the crypto.
void BM_ParametersToJson1KB(benchmark::State& state) {
    const auto params = Parameters();
    for (auto _ : state) {
        std::string json = params.dump();
        benchmark::DoNotOptimize(json.data());
    }
}
BENCHMARK(BM_ParametersToJson1KB);

}  // namespace

BENCHMARK_MAIN();

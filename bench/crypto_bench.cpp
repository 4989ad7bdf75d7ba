// Costs of the crypto helpers on the game's hot paths: the save profile (AES with
// the cached key, against a fresh PBKDF2 derivation), the pieces of one sealed
// request (AES, IV, RSA, MD5) and the scrambler every save-store get and set uses.

#include <string>

#include <benchmark/benchmark.h>

#include "platform/crypto/AES.h"
#include "platform/crypto/AESHelper.h"
#include "platform/crypto/B64X.h"
#include "platform/crypto/Crypto.h"
#include "platform/crypto/MD5Helper.h"
#include "platform/crypto/RSAHelper.h"

namespace {

constexpr const char* kPassword = "bench-password-1";
constexpr const char* kSalt = "BenchSaltBenchSa";
constexpr const char* kIv = "BenchIvBenchIvBe";
constexpr const char* kKey = "0123456789abcdef";
// A 512-bit public key in the wire's XML form.
constexpr const char* kRsaXml =
    "<RSAKeyValue><Modulus>ystAq1Hsw3bO/2jRlgiJ9wgoULlVHuoVO1zJWDx2ytyrf7QAEnoanZ6MyAV/"
    "7SXaTVXVXEKlzvy8rFPft1GbJw==</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>";

// A profile of about the size the save store writes: 500 keys.
std::string Profile() {
    std::string json = "{\"realtimeSinceStartup\":1234.5,\"items\":[";
    for (int i = 0; i < 500; ++i) {
        if (i) json += ',';
        json += "{\"Key\":\"key" + std::to_string(i) + "\",\"Value\":\"" + std::to_string(i * 7) +
                "\"}";
    }
    return json + "]}";
}

void BM_SaveEncryptCachedKey(benchmark::State& state) {
    const std::string json = Profile();
    platform::AES::Encrypt(json, kPassword, kSalt, kIv);  // derive once
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::AES::Encrypt(json, kPassword, kSalt, kIv));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * json.size()));
}
BENCHMARK(BM_SaveEncryptCachedKey);

void BM_SaveKeyDerivation(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::Crypto::Pbkdf2HmacSha1(
            platform::Crypto::ToBytes(kPassword), platform::Crypto::ToBytes(kSalt), 1000, 16));
    }
}
BENCHMARK(BM_SaveKeyDerivation);

void BM_SealedRequestParts(benchmark::State& state) {
    const std::string params(1024, 'p');
    for (auto _ : state) {
        const std::string iv = platform::AESHelper::GenerateIV(16);
        const std::string c = platform::AESHelper::Encrypt(params, kKey, iv);
        const std::string r = platform::RSAHelper::Encrypt(iv, kRsaXml);
        benchmark::DoNotOptimize(platform::MD5Helper::CreateMD5("k" + c + "k1700000000k"));
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_SealedRequestParts);

void BM_ScrambleValue(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::B64X::Decode(platform::B64X::Encode("123456")));
    }
}
BENCHMARK(BM_ScrambleValue);

}  // namespace

BENCHMARK_MAIN();

// The settings file: a file given with --config over the shipped one, then the
// typed reads the game makes.

#include <cstddef>
#include <cstdint>
#include <fstream>

#include "fuzz/support/FuzzSetup.h"
#include "platform/engine/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Setup();
    auto file = fuzzsupport::DataDir() / "override.toml";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    platform::Config::Load(platform::Config::ShippedPath(), file);
    for (const char* key : {"save.profile_key", "net.response_iv", "game.sdk", "a.b.c", ""}) {
        (void)platform::Config::Has(key);
        (void)platform::Config::GetString(key);
        (void)platform::Config::GetInt(key);
        (void)platform::Config::GetFloat(key);
        (void)platform::Config::GetBool(key);
        (void)platform::Config::GetStringArray(key);
    }
    // The file alone, as if it were the shipped one.
    platform::Config::Load(file);
    (void)platform::Config::GetString("save.profile_key");
    return 0;
}

#include <filesystem>
#include <iostream>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "core/GameGPS.h"
#include "platform/crypto/AES.h"
#include "platform/crypto/CryptoError.h"
#include "platform/engine/Config.h"
#include "platform/engine/Paths.h"
#include "platform/storage/PlayerPrefs.h"

namespace app {
namespace {

CommonOptions g_dumpOpts, g_setOpts;
std::string g_key, g_value;

// Dump only looks: the store is opened for reading (also in a read-only data
// dir, also beside a running game), and nothing is created, written or moved
// aside, not even a store that cannot be read.
int Dump() {
    ApplyCommonOptions(g_dumpOpts);
    auto file = platform::Paths::DataDirPath() / "settings.db";
    if (!std::filesystem::exists(file)) {
        std::cerr << "No stored settings at " << file.string() << "\n";
        return 1;
    }
    if (!platform::PlayerPrefs::OpenReadOnly(file)) {
        std::cerr << "The stored settings at " << file.string()
                  << " cannot be read; they are left as they are\n";
        return 1;
    }
    std::string stored = platform::PlayerPrefs::GetString(core::GameGPS::kProfileKey);
    if (stored.empty()) {
        std::cerr << "No save profile in " << file.string() << "\n";
        return 1;
    }
    core::DataState table;
    try {
        std::string json =
            platform::AES::Decrypt(stored, platform::Config::GetString("save.profile_key"));
        if (!core::GameGPS::FromJson(json, table)) {
            std::cerr << "The save profile does not decrypt to a save table (wrong profile key or "
                         "damaged data)\n";
            return 1;
        }
    } catch (const platform::CryptoError& e) {
        std::cerr << "The save profile cannot be decrypted: " << e.what() << "\n";
        return 1;
    }
    nlohmann::ordered_json out;
    out["realtimeSinceStartup"] = std::stod(core::GameGPS::FormatFloat(table.realtimeSinceStartup));
    out["items"] = nlohmann::ordered_json::array();
    for (auto& item : table.items)
        out["items"].push_back({{"Key", item.Key}, {"Value", item.Value}});
    std::cout << out.dump(2) << "\n";
    platform::PlayerPrefs::Close();
    return 0;
}

int Set() {
    ApplyCommonOptions(g_setOpts);
    if (g_key.empty()) {
        std::cerr << "The key must not be empty\n";
        return 1;
    }
    // A running game would write its own table over the edit at its next save.
    if (std::string busy; !platform::Paths::LockDataDir(platform::DataDirUse::Edit, busy)) {
        std::cerr << busy << "\n";
        return 1;
    }
    platform::PlayerPrefs::Open(platform::Paths::DataDir() / "settings.db");
    // From reading the profile to storing it, one transaction holds the store's
    // write lock: a second tool at the same moment waits, then reads this edit.
    bool stored = platform::PlayerPrefs::Transact([] {
        // Loads the table (an unreadable profile is kept aside, never overwritten).
        core::GameGPS::Authenticated();
        core::GameGPS::SetString(g_key, g_value);
        return core::GameGPS::WriteProfile();
    });
    if (!stored) {
        std::cerr << "The profile could not be stored\n";
        return 1;
    }
    platform::PlayerPrefs::Close();
    std::cout << g_key << " = " << g_value << "\n";
    return 0;
}

}  // namespace

void AddSaveCommands(CliCommand& cli) {
    CliCommand save = cli.Subcommand("save", "Inspect or edit the save profile");
    save.RequireSubcommand();

    CliCommand dump = save.Subcommand("dump", "Print the decrypted save table as JSON");
    AddCommonOptions(dump, g_dumpOpts);
    dump.Runs(Dump);

    CliCommand set = save.Subcommand("set", "Write one string entry and store the profile at once");
    set.Option("KEY", g_key, "Save key, e.g. lvlGeneral").Required();
    set.Option("VALUE", g_value, "Value text").Required();
    AddCommonOptions(set, g_setOpts);
    set.Runs(Set);
}

}  // namespace app

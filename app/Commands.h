#pragma once
// Each tool of the corvath program lives in its own source file and adds its
// subcommand here. main() calls every Add* in order.

#include <CLI/CLI.hpp>

namespace app {

// Options every subcommand shares.
struct CommonOptions {
    std::string dataDir;
    std::string configFile;
};

// Adds --data-dir and --config to a subcommand.
void AddCommonOptions(CLI::App& cmd, CommonOptions& opts);
// Applies them: loads the settings file and points the stored settings at the data dir.
void ApplyCommonOptions(const CommonOptions& opts);

void AddPlayCommand(CLI::App& cli);
void AddSaveCommands(CLI::App& cli);
void AddDungeonCommand(CLI::App& cli);
void AddCallCommand(CLI::App& cli);

}  // namespace app

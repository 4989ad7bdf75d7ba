#pragma once
// Each tool of the corvath program lives in its own source file and adds its
// subcommand here. main() calls every Add* in order.

#include <cstdint>
#include <functional>
#include <string>

#include <CLI/CLI.hpp>

namespace app {

// Options every subcommand shares.
struct CommonOptions {
    std::string dataDir;
    std::string configFile;
};

// Adds --data-dir and --config to a subcommand.
void AddCommonOptions(CLI::App& cmd, CommonOptions& opts);
// Applies them: loads the settings (the shipped file and --config), checks them,
// and points the stored settings at the data dir. Settings that cannot be used
// end the command before anything is read or written: the reason goes to
// stderr and CLI::RuntimeError(1) is thrown, which main() turns into the exit code.
void ApplyCommonOptions(const CommonOptions& opts);

// Checks of option values: whole numbers from min up; file names ending in .png.
CLI::Validator AtLeast(int64_t min);
CLI::Validator PngFileName();
// --seed, the same in every command: a whole number from 0 to 2^64 - 1 (a negative
// seed is refused rather than read as another one). The option tells if it was given.
CLI::Option* AddSeedOption(CLI::App& cmd, uint64_t& seed);

// Runs frames (and with WithSdk the SDK's main-thread queue) until done holds or the
// limit passes (a bound in case nothing ever answers); false when the limit passed.
enum class FrameQueue { EngineOnly, WithSdk };
bool RunFramesUntil(const std::function<bool()>& done, double limitSeconds,
                    FrameQueue queue = FrameQueue::EngineOnly);

void AddPlayCommand(CLI::App& cli);
void AddSaveCommands(CLI::App& cli);
void AddDungeonCommand(CLI::App& cli);
void AddCallCommand(CLI::App& cli);
void AddPayCommand(CLI::App& cli);
void AddAccountCommand(CLI::App& cli);

}  // namespace app

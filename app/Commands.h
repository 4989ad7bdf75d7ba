#pragma once
// Each tool of the corvath program lives in its own source file and adds its
// subcommand here. main() calls every Add* in order.

#include <cstdint>
#include <functional>
#include <string>

#include "app/CommandLine.h"

namespace app {

// Options every subcommand shares.
struct CommonOptions {
    std::string dataDir;
    std::string configFile;
};

// Adds --data-dir and --config to a subcommand.
void AddCommonOptions(CliCommand& cmd, CommonOptions& opts);
// Applies them: loads the settings (the shipped file and --config), checks them,
// and points the stored settings at the data dir. Settings that cannot be used
// end the command before anything is read or written: the reason goes to
// stderr and CommandExit{1} is thrown, which ends the program with that code.
void ApplyCommonOptions(const CommonOptions& opts);

// --seed, the same in every command: a whole number from 0 to 2^64 - 1 (a negative
// seed is refused rather than read as another one). The option tells if it was given.
CliOption AddSeedOption(CliCommand& cmd, uint64_t& seed);

// Runs frames (and with WithSdk the SDK's main-thread queue) until done holds or the
// limit passes (a bound in case nothing ever answers); false when the limit passed.
enum class FrameQueue { EngineOnly, WithSdk };
bool RunFramesUntil(const std::function<bool()>& done, double limitSeconds,
                    FrameQueue queue = FrameQueue::EngineOnly);

void AddPlayCommand(CliCommand& cli);
void AddSaveCommands(CliCommand& cli);
void AddDungeonCommand(CliCommand& cli);
void AddCallCommand(CliCommand& cli);
void AddPayCommand(CliCommand& cli);
void AddAccountCommand(CliCommand& cli);

}  // namespace app

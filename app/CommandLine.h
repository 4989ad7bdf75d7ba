#pragma once
// The corvath program's command line: subcommands and their options. It is parsed
// by CLI11, which only CommandLine.cpp includes: the library's templates and
// validators are compiled there once instead of in every command's source.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace app {

// An option or flag of a command. Each setter returns the option again.
class CliOption {
  public:
    CliOption() = default;

    CliOption& Required();
    // Whole numbers from min up: "must be 1 or more, not 0".
    CliOption& AtLeast(int64_t min);
    // Whole numbers from min to max.
    CliOption& Between(int64_t min, int64_t max);
    CliOption& NonNegative();
    CliOption& OneOf(std::initializer_list<const char*> words);
    // A file name ending in .png (a screenshot is written as PNG).
    CliOption& PngFileName();
    // A whole number from 0 to 2^64 - 1; a negative one is refused rather than read
    // as another.
    CliOption& Seed();
    // Takes exactly this many values.
    CliOption& Values(int count);
    // Refused together with other.
    CliOption& Excludes(const CliOption& other);

    // Whether the command line gave it.
    bool Given() const;

  private:
    friend class CliCommand;
    explicit CliOption(CLI::Option* option) : option_(option) {}
    CLI::Option* option_ = nullptr;
};

// The program or one of its subcommands.
class CliCommand {
  public:
    explicit CliCommand(CLI::App& app) : app_(&app) {}

    CliCommand Subcommand(const std::string& name, const std::string& help);
    CliOption Option(const std::string& name, std::string& value, const std::string& help);
    CliOption Option(const std::string& name, std::vector<std::string>& values,
                     const std::string& help);
    CliOption Option(const std::string& name, int& value, const std::string& help);
    CliOption Option(const std::string& name, int64_t& value, const std::string& help);
    CliOption Option(const std::string& name, uint64_t& value, const std::string& help);
    CliOption Flag(const std::string& name, bool& value, const std::string& help);

    // One subcommand must be named.
    CliCommand& RequireSubcommand();
    // This command's options may also come after its subcommand's name.
    CliCommand& Fallthrough();
    // Text shown below the options in --help.
    CliCommand& Footer(const std::string& text);
    // What the command does once its options are read; run's result is the program's
    // exit code.
    CliCommand& Runs(std::function<int()> run);

  private:
    CLI::App* app_;
};

// Thrown to end the running command with this exit code (the settings cannot be
// used ...); the reason is on stderr already.
struct CommandExit {
    int code;
};

// Parses the arguments against the program's command line, which addCommands
// fills in, and runs the subcommand they name. The program's exit code.
int RunCommandLine(int argc, char** argv, const std::string& description,
                   const std::string& version, const std::function<void(CliCommand&)>& addCommands);

}  // namespace app

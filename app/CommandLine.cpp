/*
 * Wraps CLI11 in small handles: a CliCommand or CliOption holds just a pointer into the CLI::App
 * that lives on RunCommandLine's stack, so a handle is of no use after that call returns.
 * addCommands builds the tree first; parsing then checks the arguments, writes them into the
 * variables bound by reference, and calls the chosen subcommand's callback from inside parse.
 * Bound variables must therefore live until parsing ends. The exit code travels back out of parse
 * as an exception.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <utility>

#include <CLI/CLI.hpp>

namespace app {

CliOption& CliOption::Required() {
    option_->required();
    return *this;
}

CliOption& CliOption::AtLeast(int64_t min) {
    const std::string floor = std::to_string(min);
    // CLI11 reads an empty string as passed and other text as the error. The captures are copies
    // because the check runs later, during parsing. With min 5, "3" converts but gives "must be 5
    // or more, not 3"; "abc" already fails the conversion.
    option_->check(CLI::Validator(
        [min, floor](std::string& text) -> std::string {
            int64_t value = 0;
            if (!CLI::detail::lexical_cast(text, value))
                return "must be a whole number, not " + text;
            if (value < min) return "must be " + floor + " or more, not " + text;
            return {};
        },
        "INT>=" + floor));
    return *this;
}

CliOption& CliOption::Between(int64_t min, int64_t max) {
    // Both ends are allowed: Between(1, 3) takes 1 and 3 and refuses 4.
    option_->check(CLI::Range(min, max));
    return *this;
}

CliOption& CliOption::NonNegative() {
    option_->check(CLI::NonNegativeNumber);
    return *this;
}

CliOption& CliOption::OneOf(std::initializer_list<const char*> words) {
    // Copied into strings, since the initializer list's array is gone by the time parsing
    // compares. The comparison is exact, case included.
    option_->check(CLI::IsMember(std::vector<std::string>(words.begin(), words.end())));
    return *this;
}

CliOption& CliOption::PngFileName() {
    option_->check(CLI::Validator(
        [](std::string& name) -> std::string {
            // A copy is lowered, so the name keeps its case: "shot.PNG" passes unchanged. Names
            // under four characters get an empty tail and fail, and ".png" alone fails on its size
            // of 4.
            std::string tail = name.size() >= 4 ? name.substr(name.size() - 4) : "";
            // tolower is undefined for negative values, which a plain char can hold for non-ASCII
            // bytes.
            for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (tail != ".png" || name.size() == 4)
                return "a screenshot is written as PNG: give a file name ending in .png, not " +
                       name;
            return {};
        },
        "FILE.png"));
    return *this;
}

CliOption& CliOption::Seed() {
    option_->check(CLI::Validator(
        [](std::string& text) -> std::string {
            uint64_t value = 0;
            // The minus sign is tested first because an unsigned conversion in the manner of
            // strtoull turns -1 into 18446744073709551615.
            if (text.find('-') != std::string::npos || !CLI::detail::lexical_cast(text, value))
                return "a seed is a whole number from 0 to 18446744073709551615, not " + text;
            return {};
        },
        "SEED"));
    return *this;
}

CliOption& CliOption::Values(int count) {
    option_->expected(count);
    return *this;
}

CliOption& CliOption::Excludes(const CliOption& other) {
    // CLI11 records the exclusion on both options, so one call is enough for the pair.
    option_->excludes(other.option_);
    return *this;
}

bool CliOption::Given() const {
    // False until parsing has run, and for a default-built handle, which has no option.
    return option_ && *option_;
}

CliCommand CliCommand::Subcommand(const std::string& name, const std::string& help) {
    return CliCommand(*app_->add_subcommand(name, help));
}

CliOption CliCommand::Option(const std::string& name, std::string& value, const std::string& help) {
    // The variable is left untouched when the option is not given, so its value beforehand serves
    // as the default.
    return CliOption(app_->add_option(name, value, help));
}

CliOption CliCommand::Option(const std::string& name, std::vector<std::string>& values,
                             const std::string& help) {
    return CliOption(app_->add_option(name, values, help));
}

CliOption CliCommand::Option(const std::string& name, int& value, const std::string& help) {
    return CliOption(app_->add_option(name, value, help));
}

CliOption CliCommand::Option(const std::string& name, int64_t& value, const std::string& help) {
    return CliOption(app_->add_option(name, value, help));
}

CliOption CliCommand::Option(const std::string& name, uint64_t& value, const std::string& help) {
    return CliOption(app_->add_option(name, value, help));
}

CliOption CliCommand::Flag(const std::string& name, bool& value, const std::string& help) {
    return CliOption(app_->add_flag(name, value, help));
}

CliCommand& CliCommand::RequireSubcommand() {
    app_->require_subcommand(1);
    return *this;
}

CliCommand& CliCommand::Fallthrough() {
    // CLI11 copies this setting into a subcommand when it is created, so call this before
    // Subcommand(); those added earlier keep what they had.
    app_->fallthrough();
    return *this;
}

CliCommand& CliCommand::Footer(const std::string& text) {
    app_->footer(text);
    return *this;
}

CliCommand& CliCommand::Runs(std::function<int()> run) {
    // CLI11 ends parsing with the exit code a callback throws.
    app_->callback([run = std::move(run)] {
        int code = 0;
        try {
            code = run();
        } catch (const CommandExit& e) {
            code = e.code;
        }
        // Thrown for 0 as well, so success and failure leave parse the same way: a run that
        // returns 3 makes RunCommandLine return 3. Exceptions other than CommandExit pass through
        // unconverted.
        throw CLI::RuntimeError(code);
    });
    return *this;
}

int RunCommandLine(int argc, char** argv, const std::string& description,
                   const std::string& version,
                   const std::function<void(CliCommand&)>& addCommands) {
    CLI::App cli{description};
    cli.set_version_flag("--version", version, "Print the version and the commit of this build");
    cli.require_subcommand(1);
    CliCommand root(cli);
    addCommands(root);
    try {
        // --help and --version also leave by exception; exit prints their text and returns 0,
        // while for a RuntimeError it prints nothing.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Subcommands report their exit code through CLI::RuntimeError.
        return cli.exit(e);
    }
    // Reached when the named subcommand was given no Runs callback.
    return 0;
}

}  // namespace app

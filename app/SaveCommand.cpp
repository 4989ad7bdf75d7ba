#include "app/Commands.h"

namespace app {

void AddSaveCommands(CLI::App& cli) {
    auto* save = cli.add_subcommand("save", "Inspect or edit the save profile");
    save->require_subcommand(1);
    save->add_subcommand("dump", "Print the decrypted save table as JSON");
}

}  // namespace app

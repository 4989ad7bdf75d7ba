#include "app/Commands.h"

namespace app {

void AddPlayCommand(CLI::App& cli) {
    auto* cmd = cli.add_subcommand("play", "Run the game");
    static CommonOptions opts;
    AddCommonOptions(*cmd, opts);
    cmd->callback([] { ApplyCommonOptions(opts); });
}

}  // namespace app

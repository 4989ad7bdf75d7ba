#include "app/Commands.h"

#include "platform/engine/Config.h"
#include "platform/engine/Paths.h"

namespace app {

void AddCommonOptions(CLI::App& cmd, CommonOptions& opts) {
    cmd.add_option("--data-dir", opts.dataDir, "Folder of the stored settings (settings.db)");
    cmd.add_option("--config", opts.configFile,
                   "TOML file whose entries override the shipped settings");
}

void ApplyCommonOptions(const CommonOptions& opts) {
    platform::Config::Load(platform::Config::ShippedPath(), opts.configFile);
    if (!opts.dataDir.empty()) platform::Paths::SetDataDir(opts.dataDir);
}

}  // namespace app

int main(int argc, char** argv) {
    CLI::App cli{"Corvath: a 2D action dungeon crawler"};
    cli.require_subcommand(1);
    app::AddPlayCommand(cli);
    app::AddSaveCommands(cli);
    app::AddDungeonCommand(cli);
    app::AddCallCommand(cli);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Subcommands report their exit code through CLI::RuntimeError.
        return cli.exit(e);
    }
    return 0;
}

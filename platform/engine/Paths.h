#pragma once
// Where the game keeps its files.

#include <filesystem>

namespace platform {

class Paths {
  public:
    // The data directory (settings.db, credentials). Default:
    // $XDG_DATA_HOME/corvath, else ~/.local/share/corvath. Created on demand.
    static std::filesystem::path DataDir();
    static void SetDataDir(const std::filesystem::path& dir);
    // The checkout this program was built from (shipped config, assets, test data).
    static std::filesystem::path SourceRoot();
    // The shipped assets folder (sprites, sounds, item lists).
    static std::filesystem::path AssetsDir();
};

}  // namespace platform

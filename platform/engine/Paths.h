#pragma once
// Where the game keeps its files, and who may use the data directory.
//
// Calling rules:
// - Main thread only.
// - The data directory is owner-only (0700): DataDir() creates it so and tightens
//   a looser folder of this user (never a shared one with the sticky bit, such as
//   /tmp). Every file in it is created owner-only (0600) by its owner.
// - One running game per data directory: the game takes LockDataDir(Game) before
//   it opens its stored settings; a save tool that writes takes LockDataDir(Edit).
//   Read-only tools take no lock.

#include <filesystem>
#include <string>

namespace platform {

// How a process uses the data directory (see Paths::LockDataDir).
enum class DataDirUse {
    Game,  // a running game: alone on the folder
    Edit,  // a tool that writes the save: beside other tools, never beside a game
};

class Paths {
  public:
    // The data directory (settings.db, credentials, lock). Default:
    // $XDG_DATA_HOME/corvath, else ~/.local/share/corvath. Created on demand.
    static std::filesystem::path DataDir();
    // The same folder, neither created nor changed (read-only tools).
    static std::filesystem::path DataDirPath();
    static void SetDataDir(const std::filesystem::path& dir);

    // Takes the advisory lock of the data directory for this process: flock on
    // DataDir() / "lock". A Game holds it alone and is refused at once while another
    // game holds it; it waits up to kToolWaitMs while save tools hold it. An Edit is
    // refused at once while a game holds it. The lock goes with the process (exit,
    // crash, kill), so a lock file left behind by a dead process never blocks; a game
    // writes its process id into the file for the message another one shows.
    // Taking the same use again is a no-op; anything else first releases the lock
    // held. False with the reason, in words for the player, in `message`.
    static bool LockDataDir(DataDirUse use, std::string& message);
    // Releases the lock this process holds (also done by ClassState::ResetAll).
    static void UnlockDataDir();
    static constexpr int kToolWaitMs = 2000;

    // The checkout this program was built from (shipped config, assets, test data).
    static std::filesystem::path SourceRoot();
    // The game's shipped files (config/corvath.toml, assets/): <prefix>/share/corvath
    // of an installed game (the program in <prefix>/bin), else the checkout it was
    // built from, so a build runs from its tree and a package from anywhere.
    static std::filesystem::path ShareDir();
    // What ShareDir() finds for a program at this path; empty when that program has
    // no installed layout around it.
    static std::filesystem::path InstalledShareDir(const std::filesystem::path& program);
    // The shipped assets folder (sprites, sounds, item lists): $CORVATH_ASSETS, else
    // ShareDir() / "assets".
    static std::filesystem::path AssetsDir();
};

}  // namespace platform

/*
 * Prepares the process once for a fuzz target: logging off unless CORVATH_FUZZ_LOG is set, the
 * shipped settings loaded, and a data folder named by process id, so parallel runs keep apart.
 */
#include "fuzz/support/FuzzSetup.h"

#include <cstdlib>
#include <string>

#include <spdlog/logger.h>
#include <unistd.h>

#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"

namespace fuzzsupport {

namespace {

std::filesystem::path MakeDataDir() {
    auto dir =
        std::filesystem::temp_directory_path() / ("corvath-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

const std::filesystem::path& DataDir() {
    static const std::filesystem::path dir = MakeDataDir();
    return dir;
}

void Setup() {
    static const bool done = [] {
        if (!std::getenv("CORVATH_FUZZ_LOG"))
            platform::log::Logger()->set_level(spdlog::level::off);
        platform::Config::Load(platform::Config::ShippedPath());
        // DataDir() has run before the exit handler is registered, so its static path is destroyed
        // only after the handler has used it.
        platform::Paths::SetDataDir(DataDir());
        // The folder goes with the process, however it ends.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(DataDir(), ec);
        });
        return true;
    }();
    (void)done;
}

}  // namespace fuzzsupport

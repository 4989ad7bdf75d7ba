#include "platform/engine/Paths.h"

#include <cstdlib>

#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"

namespace platform {
namespace {

std::filesystem::path& Override() {
    static std::filesystem::path p;
    return p;
}

}  // namespace

std::filesystem::path Paths::DataDir() {
    std::filesystem::path dir = Override();
    if (dir.empty()) {
        if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            dir = std::filesystem::path(xdg) / "corvath";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            dir = std::filesystem::path(home) / ".local" / "share" / "corvath";
        } else {
            dir = std::filesystem::current_path() / "corvath-data";
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) log::Error("Paths: cannot create data directory " + dir.string() + ": " + ec.message());
    return dir;
}

void Paths::SetDataDir(const std::filesystem::path& dir) {
    Override() = dir;
}

std::filesystem::path Paths::SourceRoot() {
    return std::filesystem::path(CORVATH_SOURCE_ROOT);
}

std::filesystem::path Paths::AssetsDir() {
    if (const char* env = std::getenv("CORVATH_ASSETS"); env && *env) return env;
    return SourceRoot() / "assets";
}

}  // namespace platform

/*
 * Runs a local server as a child process, or points the game at a configured remote host. Start
 * either accepts backend.url and returns, or spawns the server and polls the data dir until the
 * port file and client.toml are both usable, and only then writes the host into the config. The
 * child's pid is the shared state: positive while a child is owned, -1 otherwise, which is what
 * lets Stop and the destructor run at any time. Trouble with the local server is logged and still
 * returns true.
 */
#include "app/EmbeddedBackend.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include <toml++/toml.h>

#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"

// Handed to posix_spawn so that the child inherits the game's environment; POSIX leaves this
// declaration to the program.
extern char** environ;

namespace app {
namespace {

namespace fs = std::filesystem;

// The host of every backend request: both environments' hosts, so the test switch
// cannot send the game elsewhere.
void PointAt(const std::string& hostAndPort) {
    platform::Config::SetString("game.h5_tss_url", hostAndPort);
    platform::Config::SetString("game.test_h5_tss_url", hostAndPort);
}

// A configured path wins and is returned unchecked, so Start tests that the file exists. An empty
// result means the running executable could not be resolved.
fs::path ServerProgram() {
    std::string set = platform::Config::GetString("backend.server_program");
    if (!set.empty()) return set;
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    // Installed beside the game (<prefix>/bin), or built beside it:
    // build/<preset>/app/corvath and build/<preset>/server/.
    fs::path installed = self.parent_path() / "corvath-server";
    if (fs::is_regular_file(installed, ec)) return installed;
    // From build/x/app/corvath, two steps up give build/x, hence build/x/server/corvath-server.
    return self.parent_path().parent_path() / "server" / "corvath-server";
}

// A missing or unreadable file gives an empty string, which Start's loop takes as "not ready yet".
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The CA and the wire keys of the local server, from the client settings it wrote.
bool UseClientSettings(const fs::path& file) {
    // An absent or half-written file makes the parser throw; false then means "try again" to the
    // polling loop.
    try {
        auto t = toml::parse_file(file.string());
        for (const char* key :
             {"ca_file", "transport_key", "response_iv", "sign_key", "rsa_public_key_xml"}) {
            auto v = t["net"][key].value<std::string>();
            // Keys earlier in the list may already be set when this returns; a later complete pass
            // sets them all again.
            if (!v || v->empty()) return false;
            platform::Config::SetString(std::string("net.") + key, *v);
        }
        return true;
    } catch (const toml::parse_error&) {
        return false;
    }
}

}  // namespace

EmbeddedBackend::~EmbeddedBackend() {
    Stop();
}

bool EmbeddedBackend::Start(std::string& error) {
    std::string url = platform::Config::GetString("backend.url");
    if (!url.empty()) {
        const std::string scheme = "https://";
        std::string host = url.rfind(scheme, 0) == 0 ? url.substr(scheme.size()) : "";
        while (!host.empty() && host.back() == '/') host.pop_back();
        if (host.empty() || host.find_first_of("/?#@ ") != std::string::npos) {
            error = "[backend] url must be https://host or https://host:port, not \"" + url + "\"";
            return false;
        }
        PointAt(host);
        platform::log::Info("backend: " + scheme + host);
        return true;
    }

    fs::path program = ServerProgram();
    fs::path dir = platform::Paths::DataDir() / "backend";
    fs::path portFile = dir / "port";
    std::error_code ec;
    fs::create_directories(dir, ec);
    fs::permissions(dir, fs::perms::owner_all, ec);
    // A port file left by an earlier run would be read at once by the loop below, and the game
    // would point at a dead port.
    fs::remove(portFile, ec);
    if (program.empty() || !fs::exists(program)) {
        platform::log::Error("backend: no corvath-server at " + program.string() +
                             "; playing offline (set [backend] url for a remote server)");
        return true;
    }
    // One game is its only client: a few connections at a time, not the public
    // server's 256 (each thread is made at the start and costs start-up time).
    std::vector<std::string> args = {
        program.string(), "serve", "--data-dir",        dir.string(),
        "--port",         "0",     "--port-file",       portFile.string(),
        "--threads",      "32",    "--exit-with-parent"};
    // These pointers reach into the strings of args, so args must stay unchanged until the spawn;
    // the null ends the list.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = (dir / "server.log").string();
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Must follow the opening of the log on descriptor 1: duplicated earlier, stderr would go to
    // the game's own stdout.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // The pid is unspecified after a failed spawn, and Stop must not signal it.
        pid_ = -1;
        platform::log::Error("backend: corvath-server did not start; playing offline");
        return true;
    }
    // The first start makes the certificates and keys; later ones take a moment.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string text = ReadFile(portFile);
        if (!text.empty() && UseClientSettings(dir / "client.toml")) {
            port_ = std::stoi(text);
            PointAt("127.0.0.1:" + std::to_string(port_));
            platform::log::Info("backend: local corvath-server on https://127.0.0.1:" +
                                std::to_string(port_));
            return true;
        }
        int status = 0;
        // WNOHANG returns the pid once the child has exited, which also reaps it. Clearing pid_
        // keeps the Stop below from signalling a number the system may reuse, and the break saves
        // the rest of the 30 seconds.
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    platform::log::Error("backend: corvath-server did not come up (see " + log +
                         "); playing offline");
    Stop();
    return true;
}

void EmbeddedBackend::Stop() {
    // Besides making repeated calls harmless, this keeps kill from getting 0 or -1, which address
    // whole groups of processes.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Zero means the child still runs. After 5 seconds it is killed, and the blocking wait then
    // reaps it so no zombie remains.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
    port_ = 0;
}

}  // namespace app

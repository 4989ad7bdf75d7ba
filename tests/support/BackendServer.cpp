/*
 * Runs the server program as a child process for the length of a test. The constructor writes
 * server.toml into a temporary data directory, spawns the program with its output going to
 * server.log, and polls the port file until a number shows up. What tests ask for later comes from
 * that directory, from a second run of the program (the outbox) or over HTTPS (payments). A server
 * that can't be started is reported as a test failure and the object still exists, so callers can
 * look at Running() and Log().
 */
#include "tests/support/BackendServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <httplib.h>
#include <toml++/toml.h>

#include "platform/engine/Config.h"

extern char** environ;

namespace testsupport {
namespace {

// A file that can't be opened reads as "", which the constructor's loop takes as a port not yet
// written.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Splits at white space and knows no quoting: "--threads 64" gives two arguments, and a value
// containing a space can't be passed this way.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Runs the program with args, waits, and returns its standard output.
std::string RunAndRead(const std::vector<std::string>& args) {
    // The quotes keep a path with spaces in one piece. Error output is dropped, so the caller
    // parses nothing but the program's standard output; if the shell can't be started, the result
    // is "".
    std::string command;
    for (const auto& a : args) command += "'" + a + "' ";
    command += "2>/dev/null";
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

}  // namespace

std::filesystem::path BackendServer::Program() {
    return CORVATH_SERVER_PROGRAM;
}

BackendServer::BackendServer() : BackendServer(Options{}) {}

BackendServer::BackendServer(Options options) : options_(std::move(options)) {
    // The server may close a connection whose request it refused unread; a client
    // still writing must see an error, not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    // Cheap hashing and a quick mail loop: the tests measure behaviour, not cost. A test
    // keeps a few connections open at a time, so a small pool serves it (the release
    // default of 256 threads, each made at the start, costs more than most tests do);
    // a test of many requests at once names its own --threads.
    std::ofstream(dir_.path() / "server.toml")
        << "[server]\nthreads = 16\n[accounts]\nargon2_ops = 1\nargon2_mem_kib = 8\n"
        << options_.serverToml << "\n";
    // Port 0 leaves the choice to the system, so tests can run side by side; the number chosen
    // comes back through the port file.
    std::vector<std::string> args = {Program().string(),
                                     "serve",
                                     "--data-dir",
                                     dir_.path().string(),
                                     "--port",
                                     "0",
                                     "--port-file",
                                     (dir_.path() / "port").string(),
                                     "--exit-with-parent"};
    if (!options_.db.empty()) {
        args.push_back("--db");
        args.push_back(options_.db);
    }
    for (auto& w : Words(options_.extraArgs)) args.push_back(w);
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until posix_spawn has
    // returned.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::string log = (dir_.path() / "server.log").string();
    // Descriptor 1 is opened first and then copied to 2: the actions run in this order, and both
    // streams end up in the one log file.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    int rc = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        // After a failed spawn the value of pid_ can't be relied on; -1 makes Running and Stop
        // leave it alone.
        pid_ = -1;
        ADD_FAILURE() << "BackendServer: cannot start " << Program();
        return;
    }
    // ASan builds start slowly; the port file appears once the server listens.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        std::string text = ReadFile(dir_.path() / "port");
        if (!text.empty()) {
            port_ = std::stoi(text);
            return;
        }
        // A child that has already exited will write no port, so the wait ends here instead of
        // using up the 30 seconds.
        if (!Running()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "BackendServer: the server did not start. Its log:\n" << Log();
}

BackendServer::~BackendServer() {
    Stop();
}

void BackendServer::Stop() {
    // Also covers the destructor after an explicit Stop, and a server that was never spawned.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // With WNOHANG, 0 means the child is still running. After ten seconds it is killed, and the
    // blocking waitpid that follows collects it, so no zombie is left behind.
    while (::waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    pid_ = -1;
}

bool BackendServer::Running() const {
    if (pid_ <= 0) return false;
    int status = 0;
    // Only 0 means alive. The call that first sees the exit returns the pid, and later ones return
    // -1; both read as false.
    return ::waitpid(pid_, &status, WNOHANG) == 0;
}

std::string BackendServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
}

std::string BackendServer::Log() const {
    return ReadFile(dir_.path() / "server.log");
}

// A key absent from the file's [net] table comes back as "". If the file doesn't parse, the test
// fails and the object returned is empty.
nlohmann::json BackendServer::ClientSettings() const {
    nlohmann::json out = nlohmann::json::object();
    try {
        auto t = toml::parse_file((dir_.path() / "client.toml").string());
        for (const char* key :
             {"ca_file", "transport_key", "response_iv", "sign_key", "rsa_public_key_xml"})
            out[key] = t["net"][key].value_or(std::string());
    } catch (const toml::parse_error&) {
        ADD_FAILURE() << "BackendServer: client.toml does not parse";
    }
    return out;
}

void BackendServer::UseFromClient() const {
    nlohmann::json c = ClientSettings();
    using platform::Config;
    Config::SetString("net.ca_file", c.value("ca_file", ""));
    Config::SetString("net.transport_key", c.value("transport_key", ""));
    Config::SetString("net.response_iv", c.value("response_iv", ""));
    Config::SetString("net.sign_key", c.value("sign_key", ""));
    Config::SetString("net.rsa_public_key_xml", c.value("rsa_public_key_xml", ""));
    Config::SetBool("game.id_test_mode", false);
    Config::SetString("game.h5_tss_url", "127.0.0.1:" + std::to_string(port_));
}

nlohmann::json BackendServer::Outbox() const {
    // The second run must name the same data directory and database as the server, or it would
    // list some other outbox. Output that isn't a JSON array counts as an empty outbox.
    std::vector<std::string> args = {Program().string(), "outbox", "--json", "--data-dir",
                                     dir_.path().string()};
    if (!options_.db.empty()) {
        args.push_back("--db");
        args.push_back(options_.db);
    }
    auto j = nlohmann::json::parse(RunAndRead(args), nullptr, false);
    return j.is_array() ? j : nlohmann::json::array();
}

std::string BackendServer::LatestCode(const std::string& email) const {
    static const std::regex code("secure code is ([0-9]+)");
    // The newest mail comes first, so the first match is the latest code; mails to the address
    // that carry no code are passed over. From "secure code is 482913" the group m[1] takes
    // "482913".
    for (const auto& mail : Outbox()) {
        if (mail.value("to", "") != email) continue;
        std::smatch m;
        std::string body = mail.value("body", "");
        if (std::regex_search(body, m, code)) return m[1];
    }
    return {};
}

std::string BackendServer::FinishPayment(const std::string& link, bool paid) const {
    auto start = link.find("/pay/");
    if (start == std::string::npos) return {};
    std::string path = link.substr(start);
    if (auto q = path.find('?'); q != std::string::npos) path.resize(q);
    httplib::SSLClient client("127.0.0.1", port_);
    client.set_ca_cert_path((dir_.path() / "ca.pem").c_str());
    // The server's certificate is checked against the CA in its data directory, so a mismatch
    // fails the request and yields "".
    client.enable_server_certificate_verification(true);
    auto res = client.Post((path + (paid ? "/pay" : "/cancel")).c_str(), "{}", "application/json");
    if (!res || res->status != 200) return {};
    auto j = nlohmann::json::parse(res->body, nullptr, false);
    return j.is_object() ? j.value("state", "") : "";
}

}  // namespace testsupport

// corvath-server: the game's backend (accounts, payments, the gem wallet, remote
// configuration) over HTTPS.
//
//   corvath-server serve [--data-dir DIR] [--db URL] [--port N] ...   (the default)
//   corvath-server init [--data-dir DIR]       development CA, certificate and keys
//   corvath-server outbox [--data-dir DIR]     the mails the server wrote
//   corvath-server migrate [--db URL]          bring the schema up to date
//   corvath-server config-set KEY VERSION FILE the operator's configuration write

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include <curl/curl.h>
#include <CLI/CLI.hpp>

#include "platform/engine/Log.h"
#include "server/Backend.h"
#include "server/Clock.h"
#include "server/DevSetup.h"
#include "server/HttpService.h"
#include "server/Mailer.h"
#include "server/Security.h"
#include "server/ServerSettings.h"
#include "server/db/Schema.h"

namespace {

namespace fs = std::filesystem;
using namespace server;

// A variable that is set but empty counts as unset. With XDG_DATA_HOME=/data the result is
// /data/corvath-server; with neither variable set it is a folder relative to the working
// directory.
fs::path DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return fs::path(x) / "corvath-server";
    if (const char* h = std::getenv("HOME"); h && *h)
        return fs::path(h) / ".local/share/corvath-server";
    return "corvath-server-data";
}

// The defaults mean "not given", so Settings can tell which values override the file. port uses -1
// because 0 is a real choice (any free port); threads can use 0 because the command line accepts
// no less than 4.
struct Options {
    std::string configFile, dataDir, db, host, publicUrl, portFile;
    int port = -1, threads = 0;
    bool allowConfigSet = false, exitWithParent = false, json = false;
    int limit = 20;
    std::string key, file;
    int version = 0;
};

// Settings file, then the command line over it. Exits with a message on bad input.
ServerSettings Settings(const Options& o) {
    ServerSettings s;
    // Settled first, because the default settings file is looked for inside this folder.
    s.dataDir = o.dataDir.empty() ? DefaultDataDir() : fs::path(o.dataDir);
    fs::path file = o.configFile;
    if (file.empty() && fs::exists(s.dataDir / "server.toml")) file = s.dataDir / "server.toml";
    // Only a file named with --config must exist; a data dir without server.toml is a normal case.
    if (!o.configFile.empty() && !fs::exists(file)) {
        std::cerr << "No settings file " << file << "\n";
        std::exit(2);
    }
    if (auto err = s.LoadFile(file)) {
        std::cerr << *err << "\n";
        std::exit(2);
    }
    // Applied after LoadFile so that the command line wins. The flag below can only switch
    // configuration writes on: leaving it out keeps whatever the file says.
    if (!o.db.empty()) s.db = o.db;
    if (!o.host.empty()) s.http.host = o.host;
    if (o.port >= 0) s.http.port = o.port;
    if (o.threads > 0) s.http.threads = o.threads;
    if (!o.publicUrl.empty()) s.publicUrl = o.publicUrl;
    if (o.allowConfigSet) s.backend.allowConfigSet = true;
    // Runs last so that it works on the final values, overrides included.
    s.Complete();
    return s;
}

// Used by the commands that need the database, so each of them brings the schema up to date first.
// It never returns null: a DbError, including the one for a database written by a newer build,
// ends the process with code 1. The message uses Describe because the url may hold a password.
std::unique_ptr<Database> OpenDatabase(const ServerSettings& s) {
    try {
        auto db = Database::Open(s.db, s.dbOptions);
        int ran = Schema::Migrate(*db);
        if (ran > 0)
            platform::log::Info("database schema at version " +
                                std::to_string(Schema::LatestVersion()));
        return db;
    } catch (const DbError& e) {
        std::cerr << "Database " << Database::Describe(s.db) << ": " << e.what() << "\n";
        std::exit(1);
    }
}

// The development files, when the server uses the data dir's own certificate and keys.
bool PrepareDevelopment(ServerSettings& s) {
    DevFiles f = DevFiles::In(s.dataDir);
    // Both paths must be the data dir's own; one foreign path is enough to treat the TLS files as
    // the operator's. When the secrets file is foreign too, nothing is created and the function
    // succeeds at once.
    bool ownTls =
        s.http.certFile == f.serverCert.string() && s.http.keyFile == f.serverKey.string();
    bool ownSecrets = s.secretsFile == f.secrets;
    if (!ownTls && !ownSecrets) return true;
    if (!DevSetup::Ensure(s.dataDir)) return false;
    // Loaded after Ensure, which may have only just written the secrets.
    if (auto err = s.LoadSecrets()) {
        std::cerr << *err << "\n";
        return false;
    }
    // The game's settings name the development CA, so they are written only when the server uses
    // the certificate from the data dir.
    if (ownTls && !DevSetup::WritePrivate(f.clientSettings, ClientSettingsToml(s, f.caCert))) {
        std::cerr << "Cannot write " << f.clientSettings << "\n";
        return false;
    }
    return true;
}

// On the normal path this does not return: it blocks in sigwait and leaves through std::_Exit. The
// return statements cover a vanished parent and failures during startup.
int Serve(const Options& o) {
    if (o.exitWithParent) {
        // The embedded server of a game ends with the game, even when it crashes.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // The parent may have died before prctl took effect, and then no signal would ever come.
        // An orphan adopted by process 1 shows that case.
        if (::getppid() == 1) return 0;
    }
    ServerSettings s = Settings(o);
    if (!PrepareDevelopment(s)) return 1;
    // PrepareDevelopment has already loaded the secrets when it had development files to prepare;
    // this covers a setup with the operator's own files.
    if (s.keys.privateKeyPem.empty()) {
        if (auto err = s.LoadSecrets()) {
            std::cerr << *err << "\n";
            return 1;
        }
    }
    if (auto bad = CheckPrivate(s.http.keyFile)) {
        std::cerr << *bad << "\n";
        return 1;
    }
    // Signals are taken by the main thread alone (sigwait below).
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // New threads inherit the mask, so it is set before the HTTP service and the mailer start. A
    // stop signal that arrives during the rest of the startup stays pending, and sigwait then
    // returns at once.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the peer has closed then fails with EPIPE instead of killing the
    // process.
    std::signal(SIGPIPE, SIG_IGN);

    // Declared before the objects that hold a reference to it, so it outlives them on an early
    // return.
    auto db = OpenDatabase(s);
    Backend backend(*db, s.backend, s.hash);
    HttpService http(backend, s.keys, s.http);
    Mailer mailer(*db, s.smtp);
    bool started = http.Start([&](int port) {
        std::string host = s.http.host == "0.0.0.0" ? "127.0.0.1" : s.http.host;
        backend.SetPublicBaseUrl(
            s.publicUrl.empty() ? "https://" + host + ":" + std::to_string(port) : s.publicUrl);
        if (!o.portFile.empty()) {
            // Written whole and then renamed, so a reader never sees half a number.
            DevSetup::WritePrivate(o.portFile, std::to_string(port) + "\n");
        }
    });
    if (!started) return 1;
    mailer.Start();
    platform::log::Info("corvath-server listening on https://" + s.http.host + ":" +
                        std::to_string(http.Port()) + " with " + Database::Describe(s.db));
    int sig = 0;
    sigwait(&stopSignals, &sig);
    platform::log::Info("corvath-server stopping");
    // Requests being handled finish; idle kept-alive connections end with the process.
    http.StopForExit(5000);
    mailer.Stop();
    // std::_Exit runs no destructors or exit handlers and flushes no streams, so the log and the
    // stdio buffers are flushed by hand first.
    platform::log::Flush();
    std::fflush(nullptr);
    std::_Exit(0);
}

// Does the same preparation as Serve but opens no database and starts no service.
int Init(const Options& o) {
    ServerSettings s = Settings(o);
    if (!PrepareDevelopment(s)) return 1;
    DevFiles f = DevFiles::In(s.dataDir);
    std::cout << "Development files in " << s.dataDir.string()
              << "\n  CA to trust: " << f.caCert.string()
              << "\n  game settings: " << f.clientSettings.string() << "\n";
    return 0;
}

int Outbox(const Options& o) {
    ServerSettings s = Settings(o);
    auto db = OpenDatabase(s);
    // Read returns the rows by value, so the transaction is over and the session given back before
    // anything is printed. Descending ids put the newest mail first, and the limit keeps the
    // newest ones.
    auto rows = db->Read([&](DbSession& d) {
        return d.Query(
            "SELECT id, recipient, subject, body, created_at, sent_at FROM outbox "
            "ORDER BY id DESC LIMIT $1",
            {int64_t{o.limit}});
    });
    // Returns before the plain text branch, so an empty outbox prints [] and not a sentence.
    // "sent" is true once sent_at is not null.
    if (o.json) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& r : rows)
            list.push_back({{"id", r.Int(0)},
                            {"to", r.Text(1)},
                            {"subject", r.Text(2)},
                            {"body", r.Text(3)},
                            {"created_at", r.Int(4)},
                            {"sent", !r.IsNull(5)}});
        // The replace handler turns invalid UTF-8 in a mail into U+FFFD; the default handler would
        // throw and print nothing.
        std::cout << list.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        return 0;
    }
    if (rows.empty()) std::cout << "The outbox is empty.\n";
    for (const auto& r : rows)
        std::cout << "#" << r.Int(0) << " to " << r.Text(1) << (r.IsNull(5) ? " (queued)" : "")
                  << "\nSubject: " << r.Text(2) << "\n"
                  << r.Text(3) << "\n";
    return 0;
}

// OpenDatabase does the migrating; what is left is to print the version reached. Running it again
// changes nothing and prints the same number.
int Migrate(const Options& o) {
    ServerSettings s = Settings(o);
    auto db = OpenDatabase(s);
    std::cout << "schema version " << Schema::CurrentVersion(*db) << "\n";
    return 0;
}

int ConfigSet(const Options& o) {
    ServerSettings s = Settings(o);
    // The file is opened before the database, so a wrong file name ends with code 2 and leaves the
    // database untouched. Binary mode keeps the bytes as they are, and an empty file gives an
    // empty value.
    std::ifstream in(o.file, std::ios::binary);
    if (!in) {
        std::cerr << "Cannot read " << o.file << "\n";
        return 2;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto db = OpenDatabase(s);
    Backend backend(*db, s.backend, HashCost{1, 8192, 1});
    backend.WriteConfig(o.key, o.version, text.str());
    std::cout << "configuration " << o.key << " is at version " << o.version << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (!InitSecurity()) {
        std::cerr << "libsodium could not start\n";
        return 1;
    }
    // Called while the process still has a single thread, since curl's global setup is not
    // thread-safe in every build.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    platform::log::SetConsoleLevel(platform::log::Level::Info);

    CLI::App cli{"corvath-server: accounts, payments and the gem wallet of Corvath"};
    Options o;
    // The subcommands bind to the same Options object, which must outlive the parse because CLI11
    // writes through these references.
    auto common = [&](CLI::App* cmd) {
        cmd->add_option("--config", o.configFile, "Settings file (TOML)");
        cmd->add_option("--data-dir", o.dataDir, "Folder of the database, keys and certificates");
        cmd->add_option("--db", o.db, "sqlite:PATH or postgresql://... (default: the data dir's)");
    };
    auto* serve = cli.add_subcommand("serve", "Serve the backend over HTTPS (the default)");
    common(serve);
    serve->add_option("--host", o.host, "Address to listen on (default 127.0.0.1)");
    serve->add_option("--port", o.port, "Port (0: any free one)")->check(CLI::Range(0, 65535));
    serve->add_option("--port-file", o.portFile, "Write the bound port to this file");
    serve->add_option("--public-url", o.publicUrl, "https://host:port as players reach it");
    serve->add_option("--threads", o.threads, "Connections served at once")
        ->check(CLI::Range(4, 4096));
    serve->add_flag("--allow-config-set", o.allowConfigSet,
                    "Let clients write configuration (development)");
    serve->add_flag("--exit-with-parent", o.exitWithParent, "Stop when the starting process ends");
    auto* init = cli.add_subcommand("init", "Make the development CA, certificate and keys");
    common(init);
    auto* outbox = cli.add_subcommand("outbox", "Show the newest mails of the outbox");
    common(outbox);
    outbox->add_option("--limit", o.limit, "How many")->check(CLI::Range(1, 10000));
    outbox->add_flag("--json", o.json, "As JSON");
    auto* migrate = cli.add_subcommand("migrate", "Bring the database schema up to date");
    common(migrate);
    auto* configSet = cli.add_subcommand("config-set", "Write one configuration value");
    common(configSet);
    configSet->add_option("KEY", o.key, "Configuration key (Shop, LevelGuideOpen ...)")->required();
    configSet->add_option("VERSION", o.version, "Its new version")->required();
    configSet->add_option("FILE", o.file, "File holding the value")->required();
    // On bad input, and also for --help, the macro prints the text and returns from main with
    // CLI11's exit code.
    CLI11_PARSE(cli, argc, argv);

    // A subcommand converts to true when it was given. Serve comes last and so also handles a call
    // with no subcommand; such a call takes no options, because they are registered on the
    // subcommands.
    if (*init) return Init(o);
    if (*outbox) return Outbox(o);
    if (*migrate) return Migrate(o);
    if (*configSet) return ConfigSet(o);
    return Serve(o);
}

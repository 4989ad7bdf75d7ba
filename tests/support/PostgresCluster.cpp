/*
 * Runs one private PostgreSQL server per process and hands out databases in it. The first call of
 * Shared() drives Start, which finds the programs, picks the user to run them as, makes a temp
 * dir, has MakeDataDir fill its data folder and then starts the server with pg_ctl. The first step
 * that fails ends the sequence and leaves its reason in g_reason. The PostgreSQL tools are
 * launched through Run, and the destructor stops the server before it deletes the folder.
 */
#include "tests/support/PostgresCluster.h"

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace testsupport {
namespace {

namespace fs = std::filesystem;

// Filled inside the call_once of Shared(), so it says something only after Shared() has returned
// null; it stays empty when the cluster started.
std::string g_reason;

// The newest installed server's programs: /usr/lib/postgresql/<version>/bin.
fs::path FindBin() {
    fs::path best;
    std::error_code ec;
    // With the error code a missing folder gives an empty range instead of an exception, and the
    // empty path returned tells Start that nothing is installed.
    for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        if (fs::exists(e.path() / "bin/initdb") && fs::exists(e.path() / "bin/pg_ctl") &&
            (best.empty() || e.path().filename().string() > best.parent_path().filename().string()))
            best = e.path() / "bin";
    }
    return best;
}

}  // namespace

// The command goes through a shell, so callers must quote args themselves. The returned text mixes
// stdout and stderr, which is what the failure reasons quote. rc becomes the exit code, or -1 when
// the shell could not be started or did not exit normally.
std::string PostgresCluster::Run(const std::string& tool, const std::string& args, int* rc) const {
    std::string command =
        (asOther_ ? "runuser -u postgres -- " : "") + (bin_ / tool).string() + " " + args + " 2>&1";
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        if (rc) *rc = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = ::pclose(p);
    if (rc) *rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

bool PostgresCluster::Start(std::string& why) {
    bin_ = FindBin();
    if (bin_.empty()) {
        why = "PostgreSQL is not installed (Debian package postgresql; tools/deps.sh installs it)";
        return false;
    }
    // initdb refuses to run as root; the package's postgres user runs the cluster then.
    if (::geteuid() == 0) {
        passwd* pw = ::getpwnam("postgres");
        if (!pw) {
            why = "running as root and there is no postgres user to run PostgreSQL as";
            return false;
        }
        asOther_ = true;
    }
    char tmpl[] = "/tmp/corvath-pg-XXXXXX";
    if (!::mkdtemp(tmpl)) {
        why = "no temp dir";
        return false;
    }
    dir_ = tmpl;
    // mkdtemp makes the folder for its owner alone (mode 0700), here root, so the postgres user
    // could not enter it without this change of owner.
    if (asOther_) {
        passwd* pw = ::getpwnam("postgres");
        if (::chown(dir_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
            why = "cannot hand the temp dir to the postgres user";
            return false;
        }
    }
    if (!MakeDataDir(why)) return false;
    int rc = 0;
    // -w waits up to 30 seconds for the server to accept connections, so databases can be made as
    // soon as Start returns. The socket goes into the temp dir, and fsync is off because the data
    // need not survive a crash.
    std::string out = Run("pg_ctl",
                          "-D " + (dir_ / "data").string() + " -l " + (dir_ / "log").string() +
                              " -w -t 30 -o \"-k " + dir_.string() +
                              " -c listen_addresses='' -c fsync=off -c max_connections=300\" start",
                          &rc);
    if (rc != 0) {
        why = "pg_ctl start failed: " + out.substr(0, 300);
        return false;
    }
    // Tells the destructor that there is a server to stop; the temp dir is removed with or without
    // it.
    started_ = true;
    return true;
}

bool PostgresCluster::MakeDataDir(std::string& why) {
    const fs::path data = dir_ / "data";
#ifdef CORVATH_TEST_CACHE_DIR
    // By the server's major version (the folder name of its programs), which decides
    // the files' format. cp -a keeps the owner and the modes PostgreSQL insists on.
    const fs::path kept =
        fs::path(CORVATH_TEST_CACHE_DIR) / ("pg-initdb-" + bin_.parent_path().filename().string());
    if (fs::exists(kept / "PG_VERSION") &&
        std::system(("cp -a '" + kept.string() + "' '" + data.string() + "'").c_str()) == 0)
        return true;
    std::error_code ec;
    fs::remove_all(data, ec);  // a copy that failed part way
#endif
    int rc = 0;
    // Trust authentication is what lets the urls of NewDatabase work without a password.
    std::string out =
        Run("initdb", "-D " + data.string() + " -U postgres --auth=trust -E UTF8 --no-sync", &rc);
    if (rc != 0) {
        why = "initdb failed: " + out.substr(0, 300);
        return false;
    }
#ifdef CORVATH_TEST_CACHE_DIR
    // Kept under its name only once complete: a copy to a name of this process, then
    // renamed (which fails, harmlessly, when another process kept one meanwhile).
    const fs::path part = kept.string() + ".part" + std::to_string(::getpid());
    fs::remove_all(part, ec);
    if (std::system(("cp -a '" + data.string() + "' '" + part.string() + "'").c_str()) == 0)
        fs::rename(part, kept, ec);
    fs::remove_all(part, ec);  // nothing left when it was renamed
#endif
    return true;
}

PostgresCluster::~PostgresCluster() {
    // Immediate mode skips the orderly shutdown, which is fine for data that is deleted next.
    if (started_) Run("pg_ctl", "-D " + (dir_ / "data").string() + " -m immediate stop");
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
}

PostgresCluster* PostgresCluster::Shared() {
    static std::unique_ptr<PostgresCluster> cluster;
    static std::once_flag once;
    // Tried once per process: after a failure cluster stays null, and later calls return null at
    // once with the same reason. The failed object dies at the end of the lambda and takes its
    // temp dir with it.
    std::call_once(once, [] {
        std::unique_ptr<PostgresCluster> c(new PostgresCluster());
        if (c->Start(g_reason))
            cluster = std::move(c);
        else
            g_reason = "PostgreSQL tests skipped: " + g_reason;
    });
    return cluster.get();
}

const std::string& PostgresCluster::SkipReason() {
    return g_reason;
}

std::string PostgresCluster::NewDatabase() {
    // The counter keeps names apart within the cluster: process 4711 gets corvath_test_4711_0,
    // then corvath_test_4711_1.
    std::string name = "corvath_test_" + std::to_string(::getpid()) + "_" + std::to_string(next_++);
    Run("psql",
        "-h " + dir_.string() + " -U postgres -d postgres -q -c 'CREATE DATABASE " + name + "'");
    // The url has no host before the name; the host parameter holds the socket's folder, which
    // libpq takes as a Unix socket because it starts with a slash.
    return "postgresql:///" + name + "?host=" + dir_.string() + "&user=postgres";
}

}  // namespace testsupport

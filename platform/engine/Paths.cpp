/*
 * Resolves the game's folders and guards the data directory with an flock held for as long as its
 * descriptor stays open. DataDirPath only computes the path; DataDir also creates and tightens the
 * folder, and LockDataDir builds on it so that the lock file has a place to live. The chosen
 * override and the held lock are process-wide statics without any locking of their own. Shipped
 * files are looked for beside the running program first, then in the source tree. SetDataDir
 * affects only later calls: a lock already held stays on the old folder until LockDataDir or
 * UnlockDataDir runs.
 */
#include "platform/engine/Paths.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"

namespace platform {
namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
constexpr const char* kLockFile = "lock";

// Empty means that no folder was set, so DataDirPath falls through to the environment.
std::filesystem::path& Override() {
    static std::filesystem::path p;
    return p;
}

std::string ErrnoText(int err) {
    return std::strerror(err);
}

std::string ModeText(mode_t mode) {
    char buf[8];
    // The mask leaves at most four octal digits, so the text always fits; the file type bits of
    // st_mode are dropped.
    std::snprintf(buf, sizeof buf, "%04o", static_cast<unsigned>(mode & 07777));
    return buf;
}

// Creates the folder owner-only (its parents as usual) and tightens it when it
// is ours but open to others, as the credential folder is.
void MakeOwnerOnlyFolder(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::path parent = dir.lexically_normal().parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    // An existing entry is no failure yet: the checks below decide whether it is a folder and how
    // open it is.
    if (mkdir(dir.c_str(), kFolderMode) != 0 && errno != EEXIST) {
        log::Error("Paths: cannot create data directory " + dir.string() + ": " + ErrnoText(errno));
        return;
    }
    struct stat st {};
    if (stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        log::Error("Paths: data directory " + dir.string() + " is not a folder");
        return;
    }
    // Done when group and others have no access. Only the owner may normally change the mode, so
    // another user's folder is left as it is.
    if ((st.st_mode & 077) == 0 || st.st_uid != geteuid()) return;
    // A shared folder (/tmp) must stay usable by everyone.
    if (st.st_mode & S_ISVTX) {
        log::Warn("Paths: data directory " + dir.string() +
                  " is a shared folder; the game's files in it are owner-only");
        return;
    }
    // Clears the group and other bits and keeps the owner's and the special ones: 0755 becomes
    // 0700, 02755 becomes 02700.
    if (chmod(dir.c_str(), st.st_mode & (07000 | kFolderMode)) != 0) {
        log::Error("Paths: cannot restrict data directory " + dir.string() + ": " +
                   ErrnoText(errno));
        return;
    }
    log::Info("Paths: data directory " + dir.string() + " restricted to its owner (was " +
              ModeText(st.st_mode) + ")");
}

// An fd of -1 means that no lock is held; dir and use are then meaningless.
struct HeldLock {
    int fd = -1;
    std::filesystem::path dir;
    DataDirUse use = DataDirUse::Game;
};

HeldLock& Held() {
    static HeldLock held;
    return held;
}

const ClassState::Registrar kReset("platform::Paths", [] { Paths::UnlockDataDir(); });

// The process id a game wrote into the lock file, or "" when there is none.
std::string HolderPid(int fd) {
    // Reads from offset 0 without moving the file position, and keeps the last byte as terminator.
    // "4711\n" gives "4711"; an emptied file gives "".
    char buf[32] = {};
    ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return "";
    std::string pid;
    for (ssize_t i = 0; i < n && buf[i] >= '0' && buf[i] <= '9'; ++i) pid.push_back(buf[i]);
    return pid;
}

std::string ByProcess(const std::string& pid) {
    return pid.empty() ? "" : " (process " + pid + ")";
}

// Whether the lock is held alone (by a game), tested without keeping anything.
bool HeldAlone(int fd) {
    // A shared request succeeds beside other shared locks and fails only against an exclusive one.
    // Call this only on a descriptor that holds no lock itself, since the probe would replace that
    // lock and then drop it.
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
        flock(fd, LOCK_UN);
        return false;
    }
    return errno == EWOULDBLOCK;
}

}  // namespace

std::filesystem::path Paths::DataDirPath() {
    std::filesystem::path dir = Override();
    if (!dir.empty()) return dir;
    // A variable that is set but empty counts as unset.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::filesystem::path(xdg) / "corvath";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "corvath";
    return std::filesystem::current_path() / "corvath-data";
}

std::filesystem::path Paths::DataDir() {
    std::filesystem::path dir = DataDirPath();
    MakeOwnerOnlyFolder(dir);
    return dir;
}

void Paths::SetDataDir(const std::filesystem::path& dir) {
    Override() = dir;
}

bool Paths::LockDataDir(DataDirUse use, std::string& message) {
    std::filesystem::path dir = DataDir();
    HeldLock& held = Held();
    if (held.fd >= 0) {
        if (held.dir == dir && held.use == use) return true;
        // The old lock goes before the new one is tried, so a refusal below leaves this process
        // with no lock at all.
        UnlockDataDir();
    }
    std::filesystem::path file = dir / kLockFile;
    // Close-on-exec: a program the game starts (a browser) must not keep the lock.
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, kFileMode);
    if (fd < 0) {
        message = "Cannot use the data dir " + dir.string() + ": its lock file " + file.string() +
                  " cannot be opened: " + ErrnoText(errno);
        return false;
    }
    struct stat st {};
    // The mode given to open applies only to a file it creates; a looser one from before is
    // tightened here, 0644 to 0600.
    if (fstat(fd, &st) == 0 && (st.st_mode & 077) && st.st_uid == geteuid())
        fchmod(fd, st.st_mode & kFileMode);

    const int op = use == DataDirUse::Game ? LOCK_EX : LOCK_SH;
    // A steady clock keeps the wait the same length when the system time is changed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kToolWaitMs);
    for (;;) {
        // Asking without blocking lets each failure be examined: refuse at once, or sleep and try
        // again until the deadline.
        if (flock(fd, op | LOCK_NB) == 0) break;
        // Saved at once, because later calls may overwrite errno.
        int err = errno;
        if (err == EINTR) continue;
        std::string refusal;
        if (err != EWOULDBLOCK) {
            refusal = "Cannot lock the data dir " + dir.string() + ": " + ErrnoText(err);
        } else if (use == DataDirUse::Edit) {
            // Only a game takes the lock alone.
            refusal = "A game is running on the data dir " + dir.string() +
                      ByProcess(HolderPid(fd)) + "; quit it before changing the save.";
        } else if (HeldAlone(fd)) {
            // Reached only by a game. If the other side let go between the failed flock and this
            // probe, HeldAlone returns false and the loop simply tries again.
            refusal = "The data dir " + dir.string() + " is in use by another running game" +
                      ByProcess(HolderPid(fd)) + "; quit that game first.";
        } else if (std::chrono::steady_clock::now() >= deadline) {
            refusal = "The data dir " + dir.string() +
                      " is in use by a save tool; try again when it has finished.";
        }
        if (!refusal.empty()) {
            // Closed on every refusal, so that a failed attempt leaves no descriptor open; held is
            // still empty.
            close(fd);
            message = std::move(refusal);
            return false;
        }
        // Save tools hold it for a moment only.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (use == DataDirUse::Game) {
        std::string pid = std::to_string(getpid()) + "\n";
        // Written only once the lock is ours, so it cannot overwrite a running game's id. A
        // failure merely warns, as the id serves messages and the flock does the excluding.
        if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0)
            log::Warn("Paths: cannot write the process id into " + file.string());
    }
    held = {fd, dir, use};
    return true;
}

// Does nothing when no lock is held. The file is emptied before the close, because afterwards
// another game could already have locked it and written its own id.
void Paths::UnlockDataDir() {
    HeldLock& held = Held();
    if (held.fd < 0) return;
    // The id of a game that has ended must not name it in another's message.
    if (held.use == DataDirUse::Game && ftruncate(held.fd, 0) != 0)
        log::Warn("Paths: cannot clear the lock file in " + held.dir.string());
    close(held.fd);  // releases the flock
    held = {};
}

std::filesystem::path Paths::SourceRoot() {
    return std::filesystem::path(CORVATH_SOURCE_ROOT);
}

std::filesystem::path Paths::InstalledShareDir(const std::filesystem::path& program) {
    // <prefix>/bin/corvath → <prefix>/share/corvath, when the shipped settings are there.
    if (program.empty()) return {};
    // Strips the program's name and its folder, whatever that folder is called:
    // /opt/game/bin/corvath leads to /opt/game/share/corvath.
    std::filesystem::path share = program.parent_path().parent_path() / "share" / "corvath";
    std::error_code ec;
    // With ec, a missing or unreadable path reads as false instead of throwing.
    if (!std::filesystem::is_regular_file(share / "config" / "corvath.toml", ec)) return {};
    return share;
}

std::filesystem::path Paths::ShareDir() {
    // Found once: the program does not move while it runs.
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        // The kernel's link names the running binary whatever the working directory or the command
        // line was. If it cannot be read, the source tree is used.
        std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
        std::filesystem::path installed = ec ? std::filesystem::path() : InstalledShareDir(self);
        return installed.empty() ? SourceRoot() : installed;
    }();
    return dir;
}

std::filesystem::path Paths::AssetsDir() {
    // Read on each call, unlike the cached ShareDir, and returned without checking that the folder
    // exists.
    if (const char* env = std::getenv("CORVATH_ASSETS"); env && *env) return env;
    return ShareDir() / "assets";
}

}  // namespace platform

/*
 * Keeps small values as one file per key in an owner-only folder under the data directory. Set,
 * Get, Delete and Has take the same path: check the key length, check the folder, then work on the
 * file whose name is derived from the key. No state is held in memory, so each call goes to the
 * disk again. Set replaces a value by renaming a finished temporary file over the old one, so a
 * reader finds the old value or the new one, not a mixture.
 */
#include "platform/storage/SecureStore.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"

namespace platform {
namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kSecretFileMode = 0600;

std::string ErrnoText() {
    return std::strerror(errno);
}

// Key names are not secret and may appear in log lines; values never do.
bool ValidKey(std::string_view key) {
    if (!key.empty() && key.size() <= SecureStore::kMaxKeyBytes) return true;
    log::Error("SecureStore: refused a key of " + std::to_string(key.size()) +
               " bytes (allowed 1.." + std::to_string(SecureStore::kMaxKeyBytes) + ")");
    return false;
}

// Two hex digits per byte, so "a/b" becomes "612f62". A slash or dot in a key therefore cannot
// alter the path, and different keys cannot share a file, even where file names ignore case. The
// name is twice as long as the key, so the key limit also bounds the name.
std::string FileName(std::string_view key) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string name;
    name.reserve(key.size() * 2);
    for (unsigned char c : key) {
        name.push_back(kHex[c >> 4]);
        name.push_back(kHex[c & 0xf]);
    }
    return name;
}

// Missing is kept apart from Unusable because Delete treats an absent folder as success.
enum class FolderState { Ready, Missing, Unusable };

// The folder must be a real directory of ours, not a link to somewhere else.
// Looser permissions left by someone else are tightened.
FolderState CheckFolder(const std::filesystem::path& dir, bool create) {
    // EEXIST is accepted here because whatever already has that name is examined below. Only the
    // last path component is created.
    if (create && mkdir(dir.c_str(), kFolderMode) != 0 && errno != EEXIST) {
        log::Error("SecureStore: cannot create " + dir.string() + ": " + ErrnoText());
        return FolderState::Unusable;
    }
    struct stat st {};
    // lstat reports a symbolic link itself, which then fails the directory test; stat would follow
    // it.
    if (lstat(dir.c_str(), &st) != 0) {
        if (errno == ENOENT) return FolderState::Missing;
        log::Error("SecureStore: cannot inspect " + dir.string() + ": " + ErrnoText());
        return FolderState::Unusable;
    }
    if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        log::Error("SecureStore: " + dir.string() + " is not a folder owned by this user");
        return FolderState::Unusable;
    }
    // Compares for equality, so 0755 is tightened to 0700 and 0500 is widened to it.
    if ((st.st_mode & 0777) != kFolderMode && chmod(dir.c_str(), kFolderMode) != 0) {
        log::Error("SecureStore: cannot restrict " + dir.string() + ": " + ErrnoText());
        return FolderState::Unusable;
    }
    return FolderState::Ready;
}

// write may accept only part of the data, so the rest is offered again until nothing remains.
// Empty data succeeds at once. On failure errno is left for the caller to report.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A rename or unlink changes the folder, so the folder itself is synced to make it last through a
// power loss. This is best effort: a failure does not alter the caller's result.
void SyncFolder(const std::filesystem::path& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

std::filesystem::path SecureStore::Folder() {
    return Paths::DataDir() / "credentials";
}

bool SecureStore::Set(std::string_view key, std::string_view value) {
    if (!ValidKey(key)) return false;
    std::filesystem::path dir = Folder();
    if (CheckFolder(dir, true) != FolderState::Ready) return false;

    std::string name = FileName(key);
    // The temporary file sits in the same folder because rename is atomic only within one file
    // system. Its ".tmp-" part cannot occur in a hex name, so it never collides with a key's file.
    std::string tmp = (dir / (name + ".tmp-XXXXXX")).string();
    int fd = mkstemp(tmp.data());  // created 0600
    if (fd < 0) {
        log::Error("SecureStore: cannot write \"" + std::string(key) + "\": " + ErrnoText());
        return false;
    }
    // The contents are synced before the rename; otherwise a crash could leave the final name on
    // incomplete data.
    bool ok = fchmod(fd, kSecretFileMode) == 0 && WriteAll(fd, value) && fsync(fd) == 0;
    // Taken before close, which may overwrite errno.
    std::string why = ok ? std::string() : ErrnoText();
    if (close(fd) != 0 && ok) {
        ok = false;
        why = ErrnoText();
    }
    if (ok && rename(tmp.c_str(), (dir / name).c_str()) != 0) {
        ok = false;
        why = ErrnoText();
    }
    if (!ok) {
        unlink(tmp.c_str());
        log::Error("SecureStore: cannot write \"" + std::string(key) + "\": " + why);
        return false;
    }
    SyncFolder(dir);
    return true;
}

// Absence and failure both give nullopt, and failures are told apart only by the log. A stored
// empty value gives an empty string.
std::optional<std::string> SecureStore::Get(std::string_view key) {
    if (!ValidKey(key)) return std::nullopt;
    std::filesystem::path dir = Folder();
    if (CheckFolder(dir, false) != FolderState::Ready) return std::nullopt;

    std::filesystem::path file = dir / FileName(key);
    // O_NOFOLLOW makes the open fail if the entry is a symbolic link.
    int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT)
            log::Error("SecureStore: cannot read \"" + std::string(key) + "\": " + ErrnoText());
        return std::nullopt;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        log::Error("SecureStore: \"" + std::string(key) + "\" is not a regular file");
        return std::nullopt;
    }
    std::string value;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            log::Error("SecureStore: cannot read \"" + std::string(key) + "\": " + ErrnoText());
            close(fd);
            return std::nullopt;
        }
        value.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return value;
}

bool SecureStore::Delete(std::string_view key) {
    if (!ValidKey(key)) return false;
    std::filesystem::path dir = Folder();
    switch (CheckFolder(dir, false)) {
        case FolderState::Missing:
            return true;
        case FolderState::Unusable:
            return false;
        case FolderState::Ready:
            break;
    }
    // A key that is already gone counts as deleted.
    if (unlink((dir / FileName(key)).c_str()) != 0 && errno != ENOENT) {
        log::Error("SecureStore: cannot delete \"" + std::string(key) + "\": " + ErrnoText());
        return false;
    }
    SyncFolder(dir);
    return true;
}

// Looks only at the entry and does not open it, so a file that cannot be read still gives true
// here while Get gives nullopt.
bool SecureStore::Has(std::string_view key) {
    if (!ValidKey(key)) return false;
    std::filesystem::path dir = Folder();
    if (CheckFolder(dir, false) != FolderState::Ready) return false;
    struct stat st {};
    return lstat((dir / FileName(key)).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace platform

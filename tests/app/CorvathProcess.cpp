/*
 * Runs the program as a child process, with stdout and stderr each coming back through its own
 * pipe. The constructor spawns it, and Pump moves whatever the pipes hold into result_.
 * WaitForError and Wait both drive Pump, so text read by one is still there for the other. Wait
 * then reaps the child and fills in how it ended.
 */
#include "tests/app/CorvathProcess.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace apptest {
namespace {

std::vector<std::string> ChildEnvironment() {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry(*e);
        // "DISPLAY=:0" gives "DISPLAY"; an entry without '=' is compared whole.
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "CORVATH_CONFIG" ||
            name == "SDL_VIDEODRIVER" || name == "SDL_AUDIODRIVER")
            continue;
        env.push_back(entry);
    }
    // Any inherited values were dropped above, so each name appears once.
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    return env;
}

// The pointers lead into `strings`, which must outlive them unchanged; the closing null marks the
// end of the list for posix_spawn.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

}  // namespace

CorvathProcess::CorvathProcess(const std::vector<std::string>& args) {
    int out[2], err[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0)
        throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 clears close-on-exec on the copy, so the child keeps its stdout and stderr while the
    // original pipe ends close at exec.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);

    std::vector<std::string> argv{CORVATH_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    auto env = ChildEnvironment();
    const int rc = posix_spawn(&pid_, CORVATH_PROGRAM, &actions, nullptr, Pointers(argv).data(),
                               Pointers(env).data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, read would never report end of file and Pump would never
    // return false.
    close(out[1]);
    close(err[1]);
    outFd_ = out[0];
    errFd_ = err[0];
    // posix_spawn returns its error number, so rc is used here, not errno.
    if (rc != 0) throw std::runtime_error(std::string("spawn: ") + std::strerror(rc));
}

CorvathProcess::~CorvathProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Reaps the killed child, which would otherwise stay a zombie.
        waitpid(pid_, nullptr, 0);
    }
    if (outFd_ >= 0) close(outFd_);
    if (errFd_ >= 0) close(errFd_);
}

bool CorvathProcess::Pump(std::chrono::milliseconds timeout) {
    // poll skips a negative descriptor and leaves its revents 0, so a stream already closed needs
    // no special case.
    pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
    if (outFd_ < 0 && errFd_ < 0) return false;
    if (poll(fds, 2, static_cast<int>(timeout.count())) <= 0) return true;
    std::string* sinks[2] = {&result_.out, &result_.err};
    int* owned[2] = {&outFd_, &errFd_};
    for (int i = 0; i < 2; ++i) {
        // POLLHUP can come with data still in the pipe, so the stream closes only once read
        // returns 0 or fails with something other than EINTR.
        if (!(fds[i].revents & (POLLIN | POLLHUP))) continue;
        char buf[4096];
        const ssize_t n = read(*owned[i], buf, sizeof buf);
        if (n > 0) {
            sinks[i]->append(buf, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            close(*owned[i]);
            *owned[i] = -1;
        }
    }
    return outFd_ >= 0 || errFd_ >= 0;
}

bool CorvathProcess::WaitForError(const std::string& text, Seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Searches all of stderr so far, so text split across two reads is still found.
    while (result_.err.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (!Pump(std::chrono::milliseconds(50)))
            return result_.err.find(text) != std::string::npos;
    }
    return true;
}

void CorvathProcess::Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
}

RunResult CorvathProcess::Wait(Seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (Pump(std::chrono::milliseconds(50))) {
        if (std::chrono::steady_clock::now() > deadline) {
            result_.timedOut = true;
            kill(pid_, SIGKILL);
            break;
        }
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    // Keeps Signal and the destructor away from a process id the system may have reused.
    pid_ = -1;
    // Exit code 3 gives exitCode 3 and signal 0; death by SIGKILL leaves exitCode -1 and sets
    // signal 9.
    if (WIFEXITED(status)) result_.exitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result_.signal = WTERMSIG(status);
    return result_;
}

RunResult RunCorvath(const std::vector<std::string>& args) {
    return CorvathProcess(args).Wait();
}

}  // namespace apptest

#pragma once
// The built corvath program run as a user runs it: arguments in, exit code and
// both output streams out. Its environment is the test's without a display
// (DISPLAY, WAYLAND_DISPLAY and CORVATH_CONFIG removed; SDL's dummy drivers), so
// runs never open a window and always read the shipped settings unless told.
//
//   CorvathProcess p({"dungeon", "--level", "3"});
//   auto r = p.Wait();          // r.exitCode, r.out, r.err
//
// Output is read while the program runs, so a full pipe never stalls it. A
// program still running at the time limit is killed and reported as timedOut.

#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

namespace apptest {

struct RunResult {
    int exitCode = -1;  // -1 when ended by a signal or killed
    int signal = 0;     // the signal that ended it, else 0
    bool timedOut = false;
    std::string out, err;
};

class CorvathProcess {
  public:
    using Seconds = std::chrono::duration<double>;

    explicit CorvathProcess(const std::vector<std::string>& args);
    ~CorvathProcess();  // kills a program still running
    CorvathProcess(const CorvathProcess&) = delete;
    CorvathProcess& operator=(const CorvathProcess&) = delete;

    // Reads output until stderr holds `text`; false when the program ends or the
    // time passes first.
    bool WaitForError(const std::string& text, Seconds limit);
    void Signal(int sig);
    RunResult Wait(Seconds limit = Seconds(120));

  private:
    // Reads what is there within `timeout`; false once both streams are closed.
    bool Pump(std::chrono::milliseconds timeout);

    pid_t pid_ = -1;
    int outFd_ = -1, errFd_ = -1;
    RunResult result_;
};

// Runs to the end and returns what happened.
RunResult RunCorvath(const std::vector<std::string>& args);

}  // namespace apptest

/*
 * Holds application-wide settings, the clock, opened addresses and life-cycle listeners in one
 * State object reached through S(). A clock or zone offset that has been set wins over the
 * system's own. EnterBackground, EnterForeground and NotifyQuitting change their flag first and
 * then pass the event to the listeners through Tell. Quit only raises a flag for QuitRequested to
 * report. Nothing here locks, so callers must not use it from several threads at once.
 */
#include "platform/engine/Application.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <utility>

#include <spawn.h>
#include <sys/wait.h>

#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"

extern char** environ;

namespace platform {
namespace {

struct State {
    bool quit = false;
    bool launchBrowser = false;
    std::vector<std::string> opened;
    RuntimePlatform platform = RuntimePlatform::Linux;
    NetworkReachability reach = NetworkReachability::ViaLocalArea;
    std::function<int64_t()> clock;
    std::optional<int> tzOffset;
    std::vector<std::pair<int, Application::LifecycleListener>> lifecycle;
    int nextListener = 1;
    bool background = false;
    bool quitting = false;
};

State& S() {
    static State s;
    return s;
}

// The browser setting survives a reset, so a headless run stays headless. Listeners are dropped
// and ids restart at 1, so an id from before the reset must not be used to remove a listener
// afterwards.
const ClassState::Registrar kReset("platform::Application", [] {
    bool launch = S().launchBrowser;
    S() = State{};
    S().launchBrowser = launch;
    Application::targetFrameRate = -1;
    Application::neverSleep = false;
});

}  // namespace

int Application::targetFrameRate = -1;
bool Application::neverSleep = false;
std::string Application::version = "0.1.0";

void Application::Quit() {
    S().quit = true;
}
bool Application::QuitRequested() {
    return S().quit;
}
void Application::CancelQuit() {
    S().quit = false;
}

void Application::OpenURL(std::string_view url) {
    S().opened.emplace_back(url);
    if (!S().launchBrowser) return;
    // Collect earlier openers that have finished, so none lingers as a zombie.
    static std::vector<pid_t> openers;
    // waitpid gives 0 only for a child still running; a reaped child or an error is nonzero and
    // leaves the list.
    std::erase_if(openers, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
    // A string_view need not end in a null character, which argv requires, so the text is copied.
    std::string u(url);
    char* argv[] = {const_cast<char*>("xdg-open"), u.data(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        log::Warn("Application: cannot start xdg-open to open an address");
        return;
    }
    openers.push_back(pid);
}

const std::vector<std::string>& Application::OpenedUrls() {
    return S().opened;
}
void Application::SetLaunchBrowser(bool launch) {
    S().launchBrowser = launch;
}

RuntimePlatform Application::Platform() {
    return S().platform;
}
void Application::SetPlatform(RuntimePlatform p) {
    S().platform = p;
}
NetworkReachability Application::InternetReachability() {
    return S().reach;
}
void Application::SetInternetReachability(NetworkReachability r) {
    S().reach = r;
}

int64_t Application::UnixMillis() {
    if (S().clock) return S().clock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t Application::UnixSeconds() {
    int64_t ms = UnixMillis();
    // Rounds down, also before 1970: -1 ms gives -1 and -1001 ms gives -2, where plain division
    // would give 0 and -1.
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

void Application::SetClock(std::function<int64_t()> unixMillis) {
    S().clock = std::move(unixMillis);
}

int Application::TimeZoneOffsetSeconds() {
    if (S().tzOffset) return *S().tzOffset;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff includes daylight saving; take it off for the base offset.
    long off = local.tm_gmtoff - (local.tm_isdst > 0 ? 3600 : 0);
    return static_cast<int>(off);
}

void Application::SetTimeZoneOffsetSeconds(int offset) {
    S().tzOffset = offset;
}

namespace {
// A listener removed during the walk is still told of this event; one added hears the next.
void Tell(AppLifecycle what) {
    // A copy: a listener may add or remove listeners.
    auto listeners = S().lifecycle;
    for (auto& [id, fn] : listeners)
        if (fn) fn(what);
}
}  // namespace

int Application::AddLifecycleListener(LifecycleListener listener) {
    int id = S().nextListener++;
    S().lifecycle.emplace_back(id, std::move(listener));
    return id;
}

void Application::RemoveLifecycleListener(int id) {
    std::erase_if(S().lifecycle, [id](const auto& e) { return e.first == id; });
}

void Application::EnterBackground() {
    if (S().background) return;
    // Set before telling, so inBackground is right inside listeners and a repeated call from one
    // returns at once.
    S().background = true;
    Tell(AppLifecycle::Background);
}

void Application::EnterForeground() {
    if (!S().background) return;
    S().background = false;
    Tell(AppLifecycle::Foreground);
}

bool Application::inBackground() {
    return S().background;
}

void Application::NotifyQuitting() {
    if (S().quitting) return;
    S().quitting = true;
    Tell(AppLifecycle::Quitting);
}

}  // namespace platform

#pragma once
// Application services: quitting, opening an address, the platform's identity,
// reachability, the device clock and time zone, frame rate and screen sleep, and
// the life cycle (background, foreground, quitting).
// Tests replace the device clock and time zone to make runs repeatable.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class RuntimePlatform { Linux, Android, IPhone };
enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };
// Background: a phone switched to another app (it may kill this one without warning
// from now on), a desktop window minimised. Quitting: the run ends normally.
enum class AppLifecycle { Background, Foreground, Quitting };

class Application {
  public:
    // Asks the main loop to stop after the current frame.
    static void Quit();
    static bool QuitRequested();
    static void CancelQuit();

    // Opens an address in the system browser (xdg-open, no shell involved).
    // Every address opened is also remembered for tests.
    static void OpenURL(std::string_view url);
    static const std::vector<std::string>& OpenedUrls();
    // When false (headless runs, tests), OpenURL only records the address.
    static void SetLaunchBrowser(bool launch);

    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform p);
    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability r);

    // Device wall clock, Unix seconds and milliseconds (UTC). Game logic that must
    // replay reads Time instead; this is for real-world dates (offline time, mail).
    static int64_t UnixSeconds();
    static int64_t UnixMillis();
    static void SetClock(std::function<int64_t()> unixMillis);  // nullptr: system clock
    // Base offset of the device time zone from UTC, seconds (UTC+8 gives 28800).
    static int TimeZoneOffsetSeconds();
    static void SetTimeZoneOffsetSeconds(int offset);

    // Life cycle. The platform layer (window events) or a test reports changes; the
    // listeners run at once, on the main thread, in the order added. Entering the
    // state the app is already in tells nobody. NotifyQuitting tells once per run.
    using LifecycleListener = std::function<void(AppLifecycle)>;
    static int AddLifecycleListener(LifecycleListener listener);
    static void RemoveLifecycleListener(int id);
    static void EnterBackground();
    static void EnterForeground();
    static bool inBackground();
    static void NotifyQuitting();

    static int targetFrameRate;  // frames per second; -1 for the platform default
    static bool neverSleep;      // the screen never dims while true
    static std::string version;  // build version text
};

}  // namespace platform

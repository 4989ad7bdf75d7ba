#pragma once
// The framework's boot object (SManager<SPlayer>::instance(), survives scene changes).
// CheckInit starts the core services in a fixed order; from then on Update steps the
// framework timer list, the trusted clock and the data options once per frame with
// unscaled time, and the life cycle is handled:
//
//   CheckInit: the SDK's start (hooks.sdkGameInit) -> dialogs on the framework timer
//   list -> screen never dims, 60 frames a second -> data options ready -> the
//   trusted clock, with RequestServerTime as its request -> the services of higher
//   layers (hooks.services) -> the request timer starts over.
//
// - Background: everything kept is flushed at once (the clock, the data options, the
//   save store, the stored settings): a phone may kill a background app unannounced.
// - Foreground: the data options save on the next frame; the clock is untrusted until
//   a new response (SDateManager::EnterForeground).
// - Quitting: the same flush as the background.
// - Time: with useNetworkTime, RequestServerTime answers with the SDK's network time
//   (hooks.networkTimeSeconds), or, when the setting [time] request_mode is "web",
//   walks the web time sources of [time] sources (https only) and answers with the
//   "Date" header of the first that gives a trusted time.
//
// Layers above register in hooks; core never includes them. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/SEventDispatch.h"
#include "core/STimer.h"
#include "platform/engine/Application.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace core {

class SPlayer : public platform::Component {
  public:
    enum class EventType {
        OnGameInitFinish = 0,
        OnIAPInitFinish = 1,
        OnGetShopConfigFinish = 2,
        OnGetGuideConfigFinish = 3,
    };

    // The start-up events; the On* registrations call back at once when the event's
    // condition already holds.
    class Listener : public SEventDispatch<EventType> {
      public:
        void OnGameInitFinish(const void* objKey, Callback cb);
        void OnIAPInitFinish(const void* objKey, Callback cb);
        void OnGetShopConfigFinish(const void* objKey, Callback cb);
    };

    // What higher layers plug into the boot. Cleared by a class-state reset.
    struct Hooks {
        std::function<void()> sdkGameInit;            // the SDK facade's start
        std::function<int64_t()> networkTimeSeconds;  // the SDK's network time; 0: none
        std::vector<std::function<void()>> services;  // made at boot (pay client, gems)
        std::function<bool()> iapInitialised;         // the store purchases are ready
    };

    static STimer timer;
    static Listener listener;
    static bool useNetworkTime;  // true
    static bool IsEmptyPackage;  // the SDK bridge in use is the empty one
    static Hooks hooks;

    // The web time sources of the settings; an entry that is not an https address is
    // an error (the text says which). Empty: every entry is usable.
    static std::string CheckTimeSettings();

    void CheckInit();
    bool isInit() const { return _isInit; }
    bool isGameInitFinish() const { return _isGameInitFinish; }
    bool isRequesting() const { return _isRequesting; }
    const std::vector<std::string>& timeUrlList() const { return _timeUrlList; }

    void RequestServerTime();
    void ResponseServerTime(int64_t seconds);
    void OnGameInitFinish();
    void RemoveAllListener(const void* objKey);
    // Walks the web time sources once (nothing when a walk is running).
    void StartSendTimeRequest();

    // Flushes everything kept to disk now (what going to the background does).
    static void FlushAll();

    void Update() override;
    void OnDestroy() override;

  private:
    platform::Routine SendTimeRequest();
    void OnLifecycle(platform::AppLifecycle what);

    bool _isInit = false;
    bool _isGameInitFinish = false;
    bool _isRequesting = false;
    std::vector<std::string> _timeUrlList;
    int lifecycleListener_ = 0;
};

}  // namespace core

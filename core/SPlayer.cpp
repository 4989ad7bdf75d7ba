/*
 * Boots the core services once, steps them every frame and saves them when the app leaves the
 * foreground. CheckInit wires everything: it hands the timer list to the dialogs, registers
 * RequestServerTime with the clock and subscribes to the life cycle; until it has run, Update does
 * nothing. A time request goes from the clock to RequestServerTime, then to the SDK hook or the
 * web coroutine, and comes back through ResponseServerTime. Timer, listener and hooks are static,
 * so other code can register before the boot object exists.
 */
#include "core/SPlayer.h"

#include <algorithm>

#include "core/GameGPS.h"
#include "core/SDataManager.h"
#include "core/SDateManager.h"
#include "core/SDialogManager.h"
#include "core/Util.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpDate.h"
#include "platform/storage/PlayerPrefs.h"

namespace core {

STimer SPlayer::timer;
SPlayer::Listener SPlayer::listener;
bool SPlayer::useNetworkTime = true;
bool SPlayer::IsEmptyPackage = false;
SPlayer::Hooks SPlayer::hooks;

namespace {

// The statics outlive the boot object, so a reset must put back the same defaults as the
// definitions above; a new static needs a line here as well.
const platform::ClassState::Registrar kReset("core::SPlayer", [] {
    SPlayer::timer.Clear();
    SPlayer::listener = SPlayer::Listener{};
    SPlayer::useNetworkTime = true;
    SPlayer::IsEmptyPackage = false;
    SPlayer::hooks = SPlayer::Hooks{};
});

// Given to each request, not to the whole walk: three sources that each use it up keep the walk
// going for 15 seconds.
constexpr double kTimeRequestSeconds = 5.0;

// The size must exceed 8, the length of the scheme, so a bare scheme with nothing behind it is
// refused.
bool IsHttps(std::string_view url) {
    return url.size() > 8 && Util::EqualsIgnoreCase(url.substr(0, 8), "https://");
}

// Addresses as the log may show them: no user-info, query or fragment.
std::string Shown(std::string_view url) {
    std::string_view rest = url.substr(std::min<size_t>(url.size(), 8));
    size_t end = rest.find_first_of("?#");
    std::string_view host = rest.substr(0, end);
    // An '@' counts as the end of user-info only before the first slash; later ones belong to the
    // path. Past the scheme, u:p@host/a?b first loses ?b, then u:p@, and is shown as host/a.
    // Without a slash, find returns npos, which is larger than any position, so the test still
    // works.
    if (size_t at = host.find('@'); at != std::string_view::npos && at < host.find('/'))
        host.remove_prefix(at + 1);
    return "https://" + std::string(host);
}

// Any value other than "web" selects the SDK, even one that CheckTimeSettings reports as wrong.
bool WebTimeMode() {
    return platform::Config::GetString("time.request_mode", "sdk") == "web";
}

}  // namespace

// --- listener

void SPlayer::Listener::OnGameInitFinish(const void* objKey, Callback cb) {
    // HasInstance is asked first because instance() would create the boot object just to answer a
    // registration.
    auto* boot = SManager<SPlayer>::HasInstance() ? SManager<SPlayer>::instance() : nullptr;
    if (boot && boot->isGameInitFinish()) {
        // The callback runs at once and is not stored, so a later emit does not call it a second
        // time.
        if (cb) cb();
        return;
    }
    Add(objKey, EventType::OnGameInitFinish, std::move(cb));
}

void SPlayer::Listener::OnIAPInitFinish(const void* objKey, Callback cb) {
    // An empty hook counts as not ready, so the listener is stored and waits for the event.
    if (hooks.iapInitialised && hooks.iapInitialised()) {
        if (cb) cb();
        return;
    }
    Add(objKey, EventType::OnIAPInitFinish, std::move(cb));
}

void SPlayer::Listener::OnGetShopConfigFinish(const void* objKey, Callback cb) {
    if (Util::ShopConfigInit) {
        if (cb) cb();
        return;
    }
    Add(objKey, EventType::OnGetShopConfigFinish, std::move(cb));
}

// --- settings

std::string SPlayer::CheckTimeSettings() {
    std::string mode = platform::Config::GetString("time.request_mode", "sdk");
    if (mode != "sdk" && mode != "web")
        return "[time] request_mode must be \"sdk\" or \"web\", not \"" + mode + "\"";
    // The sources are checked in SDK mode too, and the first bad one ends the check. CheckInit
    // does not depend on this: it drops bad entries by itself.
    for (const std::string& url : platform::Config::GetStringArray("time.sources"))
        if (!IsHttps(url)) return "[time] sources: not an https address: \"" + url + "\"";
    return "";
}

// --- boot

void SPlayer::CheckInit() {
    if (_isInit) return;
    // Set before the work starts, so a hook or service that calls CheckInit again returns at once
    // instead of booting twice.
    _isInit = true;
    if (hooks.sdkGameInit) hooks.sdkGameInit();
    SDialogManager::UseTimer(&timer);
    // (Phones would also drop stack traces from ordinary log lines here; the engine's
    // log writes none.)
    platform::Application::neverSleep = true;
    platform::Application::targetFrameRate = 60;
    SDataManager::instance().CheckInit();
    SDateManager& clock = SDateManager::instance();
    clock.CheckInit();
    // The Ref reads null once this object is destroyed, and the key passed here is the one
    // OnDestroy removes.
    clock.AddRequestServerTimeImpl(this, [self = platform::Ref<SPlayer>(this)] {
        if (self) self->RequestServerTime();
    });
    for (const std::string& url : platform::Config::GetStringArray("time.sources"))
        if (IsHttps(url)) _timeUrlList.push_back(url);
    // Walks a copy, because a service may add to hooks.services while it is being made; what it
    // adds is not run in this boot.
    auto services = hooks.services;
    for (auto& make : services)
        if (make) make();
    // Comes after the request is registered and the source list is filled, so a request it sets
    // off finds both.
    clock.RestartRequestTimer();
    lifecycleListener_ = platform::Application::AddLifecycleListener(
        [self = platform::Ref<SPlayer>(this)](platform::AppLifecycle what) {
            if (self) self->OnLifecycle(what);
        });
}

void SPlayer::Update() {
    if (!_isInit) return;
    float dt = platform::Time::unscaledDeltaTime();
    // Timer callbacks run first, so what they change is in place when the clock and the data
    // options are stepped in the same frame.
    timer.Update(dt);
    SDateManager::instance().Update(dt);
    SDataManager::instance().Update(dt);
}

void SPlayer::OnDestroy() {
    // Zero means no listener was registered, as when the object is destroyed before CheckInit ran.
    if (lifecycleListener_) platform::Application::RemoveLifecycleListener(lifecycleListener_);
    lifecycleListener_ = 0;
    SDateManager::instance().RemoveRequestServerTimeImpl(this);
}

void SPlayer::FlushAll() {
    SDateManager& clock = SDateManager::instance();
    if (clock.isInit() && clock.isDirty()) clock.SaveData();
    SDataManager::instance().SaveAllDataNow();
    // Only a loaded table is written: an empty one would stand for the player's progress.
    if (GameGPS::isInit) GameGPS::Save();
    // Last, so that anything the saves above leave in the stored settings is written with them.
    platform::PlayerPrefs::Save();
}

void SPlayer::OnLifecycle(platform::AppLifecycle what) {
    switch (what) {
        case platform::AppLifecycle::Background:
        case platform::AppLifecycle::Quitting:
            FlushAll();
            break;
        case platform::AppLifecycle::Foreground:
            SDataManager::instance().SaveAllDataOnFrame();
            SDateManager::instance().EnterForeground();
            break;
    }
}

// --- time

void SPlayer::RequestServerTime() {
    if (!useNetworkTime) return;
    if (WebTimeMode()) {
        StartSendTimeRequest();
        return;
    }
    // A missing hook is passed on as 0, the value for no network time, so in this mode the clock
    // gets a response either way.
    int64_t seconds = hooks.networkTimeSeconds ? hooks.networkTimeSeconds() : 0;
    ResponseServerTime(seconds);
}

void SPlayer::ResponseServerTime(int64_t seconds) {
    SDateManager::instance().OnTimeResponse(seconds);
}

void SPlayer::StartSendTimeRequest() {
    if (_isRequesting) {
        Util::LogDebug("SPlayer", "a time request is already running");
        return;
    }
    if (_timeUrlList.empty()) {
        Util::LogDebug("SPlayer", "no time sources");
        return;
    }
    StartCoroutine(SendTimeRequest());
}

platform::Routine SPlayer::SendTimeRequest() {
    _isRequesting = true;
    // A copy: a source that answers moves to the front of the list.
    std::vector<std::string> sources = _timeUrlList;
    // The wait's condition captures by reference only: GCC 12 destroys a temporary of
    // a co_await expression twice, so a captured shared_ptr would drop a reference
    // too many.
    std::shared_ptr<platform::HttpRequest> request;
    std::string url, why;
    std::optional<int64_t> t;
    for (size_t i = 0; i < sources.size(); ++i) {
        url = sources[i];
        request = platform::HttpClient::instance().Send(
            platform::HttpRequestDef::Get(url, kTimeRequestSeconds));
        co_await platform::WaitUntil([&request] { return request->done(); });
        const platform::HttpResponse& r = request->response();
        // Both are cleared for each source: if why is still empty after the checks, t holds a
        // usable time. The range includes kNeverSet and excludes kLatestTrustedTime.
        why.clear();
        t.reset();
        if (!r.ok) {
            why = r.error;
        } else if (!r.headers.Has("Date")) {
            why = "no Date header";
        } else if (!(t = platform::ParseHttpDate(r.headers.Get("Date")))) {
            why = "a Date header that is not a date";
        } else if (*t < GameTimeData::kNeverSet || *t >= SDateManager::kLatestTrustedTime) {
            why = "a date out of range";
        }
        if (why.empty()) {
            auto at = std::find(_timeUrlList.begin(), _timeUrlList.end(), url);
            // Moves the answering source to the front and keeps the others in order: with A, B, C
            // and an answer from C, the next walk tries C, A, B.
            if (at != _timeUrlList.end()) std::rotate(_timeUrlList.begin(), at, at + 1);
            // Lowered before the response is delivered, so a request started from within it is not
            // turned away as already running.
            _isRequesting = false;
            ResponseServerTime(*t);
            co_return;
        }
        platform::log::Debug("SPlayer: time source " + Shown(url) + " failed: " + why);
    }
    // When every source has failed, the clock gets no response at all from this walk.
    _isRequesting = false;
}

void SPlayer::OnGameInitFinish() {
    // Set before the emit, so a listener that registers from inside a callback is called at once.
    _isGameInitFinish = true;
    listener.EmitEvent(EventType::OnGameInitFinish);
}

void SPlayer::RemoveAllListener(const void* objKey) {
    listener.Remove(objKey);
}

}  // namespace core

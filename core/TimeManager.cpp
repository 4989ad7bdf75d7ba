#include "core/TimeManager.h"

#include <cmath>

#include "core/GameGPS.h"
#include "core/SceneNames.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"

namespace core {

platform::Ref<TimeManager> TimeManager::instance;
float TimeManager::currentTime = 0;

namespace {
const platform::ClassState::Registrar kReset("core::TimeManager", [] {
    TimeManager::instance.reset();
    TimeManager::currentTime = 0;
});
}

void TimeManager::Awake() {
    if (instance && instance.get() != this) {
        // One per process: a second copy (the first scene loaded again) goes away.
        platform::Destroy(gameObject());
        return;
    }
    instance = platform::Ref<TimeManager>(this);
    platform::DontDestroyOnLoad(gameObject());
}

void TimeManager::OnDestroy() {
    if (instance.get() == this) instance.reset();
}

void TimeManager::Update() {
    curTime += platform::Time::deltaTime();
    float scale = platform::Time::timeScale();
    if (scale != 0) {
        currentTime += platform::Time::deltaTime() / scale;
        currentTimeMinute = currentTime / 60;
    }
    if (platform::SceneManager::GetActiveSceneName() == kBattleScene)
        timeInBattle += platform::Time::unscaledDeltaTime();
}

void TimeManager::StartSetTime() {
    if (!instance) {
        platform::log::Error("TimeManager: no instance to start the offline-time count on");
        return;
    }
    instance->SetTime();
}

void TimeManager::SetTime() {
    curTime = GameGPS::GetFloat("curTime", curTime);
    currentTime = GameGPS::GetFloat("currentTime", currentTime);
    int64_t now = platform::Application::UnixSeconds();
    time = std::to_string(now);
    intTime = static_cast<int>(now);
    std::string stored = GameGPS::GetString("Ttime");
    if (!stored.empty()) {
        saveTime = GameGPS::intParse(stored);
        if (saveTime <= 0 || saveTime > intTime) {
            // An unreadable or future stamp would hand out a huge (or negative) pause.
            platform::log::Warn(
                "TimeManager: stored Ttime is not a past time; no offline time counted");
            timePassed = 0;
        } else {
            // The stored play time comes from the profile: one that is no count of
            // seconds (negative, not a number) counts as none, and the sum is made
            // wide so a huge one cannot overflow.
            double played = std::floor(curTime);
            if (!(played >= 0)) played = 0;
            double gap = static_cast<double>(intTime) - saveTime - played;
            newTime = gap > 0 ? static_cast<int>(gap) : 0;
            timePassed = newTime;
        }
    }
    platform::log::Info("TimeManager: timePassed " + std::to_string(timePassed));
    GameGPS::SetString("Ttime", time);
    curTime = 0;
    GameGPS::SetFloat("curTime", 0);
    InvokeRepeating(
        "SaveCurTime", [this] { SaveCurTime(); }, 1.0f, 2.0f);
}

void TimeManager::SaveCurTime() {
    GameGPS::SetFloat("curTime", curTime);
    GameGPS::SetFloat("currentTime", currentTime);
}

}  // namespace core

/*
 * Keeps the A/B layer's small state and serves typed reads on top of the facade. Values are
 * fetched from the bridge at each call, except the allow-game-fun switch, which is cached and
 * refreshed at Init and on A/B success. Native callbacks enter through OnAction, hop to the main
 * thread, update the state and then tell the listeners, which is why the state needs no lock.
 */
#include "sdk/SdkAb.h"

#include <algorithm>
#include <vector>

#include "platform/engine/ClassState.h"
#include "sdk/KeyCompare.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/Sdk.h"
#include "sdk/SdkConst.h"

namespace sdk {
namespace {

struct State {
    bool allowGameFun = false;
    // Doubles as the mark that Init has run.
    sdk::OnAction onAction;
    bool hadInitNtpTime = false;
    std::vector<Action> abActions;
    std::vector<Action> ntpActions;
};

State& S() {
    static State s;
    return s;
}

// A fresh State drops all listeners and empties onAction, so the next Init registers again.
const platform::ClassState::Registrar kReset("sdk::SdkAb", [] { S() = State{}; });

// Erases the first match only: a listener added twice needs two removals, and an unknown one is
// ignored.
void Remove(std::vector<Action>& list, const Action& cb) {
    auto it = std::find(list.begin(), list.end(), cb);
    if (it != list.end()) list.erase(it);
}

// A listener that throws ends the notification there (the queue logs it).
void Notify(const std::vector<Action>& listeners) {
    // Listeners may add or remove entries while being called; the copy keeps the loop valid, and
    // such changes count from the next round.
    const auto copy = listeners;
    for (const Action& cb : copy) cb();
}

}  // namespace

void SdkAb::Init() {
    if (S().onAction) return;
    S().onAction = sdk::OnAction(&SdkAb::OnAction);
    Sdk::addAction(S().onAction);
    UpdateAllowGameFun();
}

void SdkAb::UpdateAllowGameFun() {
    S().allowGameFun = Sdk::Is(SdkConst::ALLOW_GAME_FUN, 0, "");
}

bool SdkAb::AllowGameFun() {
    return S().allowGameFun;
}

std::string SdkAb::GetAbStringValue(std::string_view key, std::string_view defaultValue) {
    std::string s = Sdk::GetString(SdkConst::AB_STRING_VALUE, 0, key);
    return s.empty() ? std::string(defaultValue) : s;
}

// With default 5, an answer of -1 gives 5 and an answer of 0 stays 0.
int SdkAb::GetAbIntValue(std::string_view key, int defaultValue) {
    int v = Sdk::GetInt(SdkConst::AB_INT_VALUE, 0, key);
    return v == SdkConst::DEFAULT_INT ? defaultValue : v;
}

float SdkAb::GetAbFloatValue(std::string_view key, float defaultValue) {
    // Exact comparison works because -1.0f has an exact float representation.
    float v = Sdk::GetFloat(SdkConst::AB_FLOAT_VALUE, 0, key);
    return v == SdkConst::DEFAULT_FLOAT ? defaultValue : v;
}

bool SdkAb::GetAbBooleanValue(std::string_view key) {
    return Sdk::Is(SdkConst::AB_BOOLEAN_VALUE, 0, key);
}

bool SdkAb::IsRateOpen() {
    return GetAbBooleanValue(FUN_RATE_SWITCH);
}

bool SdkAb::HadInitNtpTime() {
    return S().hadInitNtpTime || Sdk::Is(SdkConst::AB_HAS_INIT_NTP_TIME, 0, "");
}

int64_t SdkAb::GetCurrentNtpTime() {
    return Sdk::GetLong(SdkConst::AB_NTP_TIME, 0, "");
}

void SdkAb::AddAbListener(const Action& cb) {
    S().abActions.push_back(cb);
}
void SdkAb::RemoveAbListener(const Action& cb) {
    Remove(S().abActions, cb);
}
void SdkAb::AddNtpListener(const Action& cb) {
    S().ntpActions.push_back(cb);
}
void SdkAb::RemoveNtpListener(const Action& cb) {
    Remove(S().ntpActions, cb);
}

void SdkAb::OnAction(const std::string& key, int, const std::string&) {
    // The key is captured by value, as the caller's string may be gone when the queue runs.
    MainThreadQueue::QueueOnMainThread([key] {
        if (EqualsIgnoreCase(key, SdkConst::AB_ON_SUCCESS)) {
            // Refreshed before notifying, so listeners read the new switch.
            UpdateAllowGameFun();
            Notify(S().abActions);
        } else if (EqualsIgnoreCase(key, SdkConst::AB_ON_CURRENT_SERVER_TIME)) {
            // Set first, so listeners already see HadInitNtpTime return true.
            S().hadInitNtpTime = true;
            Notify(S().ntpActions);
        }
        // "ab_onFailed" and every other key: nothing changes.
    });
}

}  // namespace sdk

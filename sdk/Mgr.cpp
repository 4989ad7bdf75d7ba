/*
 * Passes SDK calls to a single lazily built bridge and logs them on the way. Forwarding methods
 * fetch the bridge through GetBridge, which creates it under a mutex and hands out a reference
 * that is used after the lock is gone. Calls without a result are logged before they are
 * forwarded, calls with one afterwards, so that the line can show the answer. The iOS hooks are
 * passed on without a log line. The registered reset drops the bridge, and the next forwarded call
 * builds another.
 */
#include "sdk/Mgr.h"

#include <memory>
#include <mutex>

#include "platform/engine/ClassState.h"
#include "sdk/FixedAndroidProxy.h"
#include "sdk/PresetProxy.h"
#include "sdk/SdkConst.h"
#include "sdk/SdkLog.h"

namespace sdk {
namespace {

// The mutex guards the pointer only: its creation, its null check and its reset. Calls on the
// bridge itself run unlocked.
struct State {
    std::mutex mutex;
    std::unique_ptr<IBridge> bridge;
};

// Built on the first call, so the state is ready even for a caller that runs during static
// initialisation.
State& S() {
    static State s;
    return s;
}

// This destroys the bridge, so a reference obtained from GetBridge must not be kept or in use
// across a reset.
const platform::ClassState::Registrar kReset("sdk::Mgr", [] {
    std::lock_guard lock(S().mutex);
    S().bridge.reset();
});

}  // namespace

// Creation happens under the lock, so threads racing for the first call get the same bridge. The
// mutex is not recursive: code run while a bridge is being created must not call GetBridge or
// HasBridge on the same thread.
IBridge& Mgr::GetBridge() {
    std::lock_guard lock(S().mutex);
    if (!S().bridge) {
        try {
            S().bridge = FixedAndroidProxy::Create();
        } catch (...) {
            // The empty bridge stands in; nothing to report.
        }
        // Covers a null result as well as an exception. A failure here reaches the caller and
        // leaves the pointer null, so the next call tries again.
        if (!S().bridge) S().bridge = PresetProxy::Create(PresetProxy::Preset::EmptyProxy);
    }
    return *S().bridge;
}

bool Mgr::HasBridge() {
    std::lock_guard lock(S().mutex);
    return S().bridge != nullptr;
}

// Creates the bridge if there is none yet. The cast gives null for a bridge that is not a
// PresetProxy, which answers false.
bool Mgr::IsEmptyPackage() {
    auto* preset = dynamic_cast<PresetProxy*>(&GetBridge());
    return preset && preset->preset() == PresetProxy::Preset::EmptyProxy;
}

void Mgr::On(std::string_view key, int intValue, std::string_view strValue) {
    SdkLog::Log("[On]--", key, "--", intValue, "--", strValue);
    GetBridge().On(key, intValue, strValue);
}

void Mgr::Do(std::string_view key, int intValue, bool boolValue, std::string_view strValue) {
    SdkLog::Log("[Do]--", key, "--", intValue, "--", boolValue, "--", strValue);
    GetBridge().Do(key, intValue, boolValue, strValue);
}

// The line is written after the bridge has answered, so a call that throws leaves no line.
bool Mgr::Is(std::string_view key, int intValue, std::string_view strValue) {
    bool result = GetBridge().Is(key, intValue, strValue);
    SdkLog::Log("[Is]--", key, "--", intValue, "--", strValue, "=>", result);
    return result;
}

// The string comes before the number here, the reverse of the other calls.
bool Mgr::Jump(std::string_view key, std::string_view strValue, int intValue) {
    bool result = GetBridge().Jump(key, strValue, intValue);
    SdkLog::Log("[Jump]--", key, "--", strValue, "--", intValue, "=>", result);
    return result;
}

void Mgr::Set(std::string_view key, int intValue, bool boolValue, std::string_view strValue,
              const SdkObject& anyObject) {
    // The native log itself: a manager line for it would log every log line twice.
    if (key != SdkConst::PRINT_LOG) {
        // Only the log line depends on the key; the call below reaches the bridge either way.
        SdkLog::Log("[Set]--", key, "--", intValue, "--", boolValue, "--", strValue, "--",
                    anyObject);
    }
    GetBridge().Set(key, intValue, boolValue, strValue, anyObject);
}

int Mgr::GetInt(std::string_view key, int intValue, std::string_view strValue) {
    int result = GetBridge().GetInt(key, intValue, strValue);
    SdkLog::Log("[GetInt]--", key, "--", intValue, "--", strValue, "=>", result);
    return result;
}

std::string Mgr::GetString(std::string_view key, int intValue, std::string_view strValue) {
    std::string result = GetBridge().GetString(key, intValue, strValue);
    SdkLog::Log("[GetString]--", key, "--", intValue, "--", strValue, "=>", result);
    return result;
}

int64_t Mgr::GetLong(std::string_view key, int intValue, std::string_view strValue) {
    int64_t result = GetBridge().GetLong(key, intValue, strValue);
    SdkLog::Log("[GetLong]--", key, "--", intValue, "--", strValue, "=>", result);
    return result;
}

float Mgr::GetFloat(std::string_view key, int intValue, std::string_view strValue) {
    float result = GetBridge().GetFloat(key, intValue, strValue);
    SdkLog::Log("[GetFloat]--", key, "--", intValue, "--", strValue, "=>", result);
    return result;
}

double Mgr::GetDouble(std::string_view key, int intValue, std::string_view strValue) {
    double result = GetBridge().GetDouble(key, intValue, strValue);
    SdkLog::Log("[GetDouble]--", key, "--", intValue, "--", strValue, "=>", result);
    return result;
}

SdkObject Mgr::GetObject(std::string_view key, int intValue, std::string_view strValue) {
    SdkObject result = GetBridge().GetObject(key, intValue, strValue);
    SdkLog::Log("[GetObject]--", key, "--", intValue, "--", strValue, "=>", result);
    return result;
}

// This and the hooks below create the bridge if needed. One that does not override a hook discards
// the callback.
void Mgr::IOS_SetIsHideIdfaReward(std::function<bool()> isHide) {
    GetBridge().IOS_SetIsHideIdfaReward(std::move(isHide));
}
void Mgr::IOS_SetIdfaRewardCallback(std::function<void(int)> callback) {
    GetBridge().IOS_SetIdfaRewardCallback(std::move(callback));
}
void Mgr::IOS_SetIDFACallback(std::function<void()> callback) {
    GetBridge().IOS_SetIDFACallback(std::move(callback));
}
void Mgr::IOS_SetAddTipsCallback(std::function<void(const std::string&)> callback) {
    GetBridge().IOS_SetAddTipsCallback(std::move(callback));
}
void Mgr::IOS_SetAudioAction(std::function<void()> audioPause, std::function<void()> audioResume) {
    GetBridge().IOS_SetAudioAction(std::move(audioPause), std::move(audioResume));
}

}  // namespace sdk

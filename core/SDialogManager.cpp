/*
 * Keeps the live dialogs, a template cache and a listener list in one manager that is built on
 * first use. Opening looks a dialog up by its key and stores it when absent; the dialog then
 * reports back through OnDialogOpen and OnDialogClose, which run the scene hider, drop the entry
 * and emit the events. The manager, the timer choice and the hider sit in one State, which the
 * class-state reset empties together.
 */
#include "core/SDialogManager.h"

#include <algorithm>

#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"

namespace core {
namespace {

struct State {
    std::unique_ptr<SDialogManager> manager;
    STimer ownTimer;
    STimer* timer = nullptr;  // the boot object's list, once handed in
    std::function<void()> hider;
};
State& S() {
    static State s;
    return s;
}
bool& HookInstalled() {
    static bool installed = false;  // the hook belongs to the process
    return installed;
}
// HookInstalled is left alone here: the hook outlives the reset, and installing a second one would
// step ownTimer twice a frame.
const platform::ClassState::Registrar kReset("core::SDialogManager", [] {
    S().manager.reset();
    S().ownTimer.Clear();
    S().timer = nullptr;
    S().hider = nullptr;
});

void InstallOwnTimerHook() {
    if (HookInstalled()) return;
    HookInstalled() = true;
    platform::Engine::AddFrameHook(platform::FramePhase::AfterLateUpdate, [] {
        // Also after the hand-over: what was set on it before still has to fire.
        S().ownTimer.Update(platform::Time::unscaledDeltaTime());
    });
}

// "UI/LoginDialog" gives "LoginDialog"; a path without a slash comes back whole.
std::string LastSegment(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// ---- Listener ----

void SDialogManager::Listener::OnDialogOpen(const void* subscriber, Callback cb) {
    _items.Add(subscriber, EventType::OnDialogOpen, std::move(cb));
}
void SDialogManager::Listener::OnDialogClose(const void* subscriber, Callback cb) {
    _items.Add(subscriber, EventType::OnDialogClose, std::move(cb));
}
void SDialogManager::Listener::Remove(const void* subscriber) {
    _items.Remove(subscriber);
}
void SDialogManager::Listener::EmitEvent(EventType type, std::type_index dialogType) {
    // The type is captured by value because the call may be queued and run after this function has
    // returned.
    _items.Call(type, [dialogType](Callback& cb) {
        if (cb) cb(dialogType);
    });
}

// ---- manager ----

SDialogManager& SDialogManager::instance() {
    if (!S().manager) S().manager.reset(new SDialogManager());
    return *S().manager;
}

STimer& SDialogManager::timer() {
    if (S().timer) return *S().timer;
    InstallOwnTimerHook();
    return S().ownTimer;
}

void SDialogManager::UseTimer(STimer* timer) {
    S().timer = timer;
}

void SDialogManager::SetSceneHider(std::function<void()> hide) {
    S().hider = std::move(hide);
}

std::shared_ptr<SDialog> SDialogManager::Find(const std::string& key) const {
    for (const auto& [k, d] : _dialogs)
        if (k == key) return d;
    return nullptr;
}

void SDialogManager::Store(const std::string& key, std::shared_ptr<SDialog> d) {
    _dialogs.emplace_back(key, std::move(d));
}

void SDialogManager::CloseAllDialog() {
    // Close can lead to OnDialogClose, which erases from _dialogs. The copy keeps the walk valid
    // and the dialogs alive; dialogs opened meanwhile are not in it and stay open.
    auto snapshot = _dialogs;
    // isOpen is asked when each turn comes, so a dialog already closed by an earlier one's Close
    // is skipped.
    for (auto& [key, d] : snapshot)
        if (d->isOpen()) d->Close();
}

const UITemplate* SDialogManager::InitDialogTemplate(const std::string& path) {
    if (auto it = _dialogsObj.find(path); it != _dialogsObj.end()) return &it->second;
    std::string resource = "Prefab/" + path;
    if (!platform::Resources::HasTemplate(resource)) {
        platform::log::Error(path + " prefab doesn't exist");
        return nullptr;
    }
    // Map entries do not move when others are added, so the returned pointer holds as long as the
    // manager does.
    auto [it, _] = _dialogsObj.emplace(path, UITemplate{resource, LastSegment(path)});
    return &it->second;
}

void SDialogManager::OnDialogOpen(SDialog* dialog) {
    if (S().hider) S().hider();
    _listener.EmitEvent(EventType::OnDialogOpen, typeid(*dialog));
}

void SDialogManager::OnDialogClose(SDialog* dialog) {
    // Only this very dialog: a newer one of the class may be stored by now.
    auto it = std::find_if(_dialogs.begin(), _dialogs.end(),
                           [&](const auto& e) { return e.second.get() == dialog; });
    // A dialog no longer stored, after Clear for instance, still has its close event emitted.
    if (it != _dialogs.end()) _dialogs.erase(it);
    _listener.EmitEvent(EventType::OnDialogClose, typeid(*dialog));
}

}  // namespace core

/*
 * Shows one hub message at a time in a shared box. Say() reaches the live toast through
 * `instance`, Show() sets the text and starts the pop, and Update() drives growth, fade and hiding
 * from unscaled time.
 */
#include "hub/HubToast.h"

#include <algorithm>

#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

namespace hub {

platform::Ref<HubToast> HubToast::instance;

namespace {

const platform::ClassState::Registrar kReset("HubToast", [] { HubToast::instance = nullptr; });

}  // namespace

void HubToast::Say(const std::string& message) {
    if (instance)
        instance->Show(message);
    else
        platform::log::Info("Hub: " + message);
}

void HubToast::Awake() {
    instance = platform::Ref<HubToast>(this);
    if (box) box->SetActive(false);
}

void HubToast::OnDestroy() {
    // Another toast may have taken over `instance` since, and that one must stay reachable.
    if (instance.get() == this) instance = nullptr;
}

void HubToast::Show(const std::string& message) {
    if (text) text->text = message;
    // Only a hidden box restarts timer and scale: a message replacing another at 1.0 s is gone
    // about 0.6 s later.
    if (box && !box->activeSelf()) {
        curTime_ = 0;
        box->transform().localScale = {0.01f, 0.01f};
        box->SetActive(true);
    }
}

void HubToast::Update() {
    if (!box || !box->activeSelf()) return;
    const float dt = platform::Time::unscaledDeltaTime();
    platform::Vec2& s = box->transform().localScale;
    // Pops in over about 18 frames.
    s.x = s.y = std::min(1.0f, s.x + dt * 60 / 17.5f);
    curTime_ += dt;
    if (text) text->color.a = std::max(0.0f, 1 - curTime_ / kLifeTime);
    if (curTime_ > kLifeTime) {
        curTime_ = 0;
        box->SetActive(false);
    }
}

}  // namespace hub

/*
 * Keeps the hub and battle screen's labels, marks and alert up to date by polling in Update
 * instead of reacting to change events. Awake publishes the component in the static instance, and
 * the static TextAllert uses that to reach Show. Show only sets the text and activates the alert
 * object; Update then grows, fades and times it until HideAlert resets it. Start has to store the
 * colours before the first fade, because ApplyAlpha overwrites them on the live objects.
 */
#include "presentation/UIScript.h"

#include <algorithm>

#include "core/Currency.h"
#include "core/GameManager.h"
#include "core/SceneNames.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"
#include "presentation/VT.h"

namespace presentation {

using platform::GameObject;

platform::Ref<UIScript> UIScript::instance;
bool UIScript::isNotifSkill = false;
bool UIScript::isNotifInventory = false;
bool UIScript::isNotifQuest = false;

namespace {

// A static added to this class needs a line here too, or it keeps its old value when the reset
// runs.
const platform::ClassState::Registrar kReset("presentation::UIScript", [] {
    UIScript::instance = nullptr;
    UIScript::isNotifSkill = false;
    UIScript::isNotifInventory = false;
    UIScript::isNotifQuest = false;
});

// Update calls this every frame, so SetActive runs only when the state differs; an unset mark is
// skipped.
void Follow(const platform::Ref<GameObject>& mark, bool on) {
    if (mark && mark->activeSelf() != on) mark->SetActive(on);
}

void SetText(const platform::Ref<platform::Text>& label, const std::string& s) {
    if (label && label->text != s) label->text = s;
}

}  // namespace

void UIScript::TextAllert(const std::string& text) {
    if (UIScript* hud = instance.get()) {
        hud->Show(text);
        return;
    }
    platform::log::Info("Alert (no HUD in this scene): " + platform::log::Escaped(text, 200));
}

void UIScript::Awake() {
    instance = platform::Ref<UIScript>(this);
}

void UIScript::OnDestroy() {
    // Only the current holder clears instance: if another HUD's Awake has already replaced it,
    // destroying this one must not drop the new one.
    if (instance.get() == this) instance = nullptr;
}

GameObject* UIScript::AlertObject() const {
    if (alertObj) return alertObj.get();
    return textAllert ? textAllert->gameObject() : nullptr;
}

bool UIScript::alertShown() const {
    GameObject* a = AlertObject();
    return a && a->activeSelf();
}

void UIScript::Start() {
    if (platform::SceneManager::GetActiveSceneName() == core::kHubScene) {
        const bool locked = core::GameManager::lvlMax < kArenaFromLevel;
        for (auto& b : btnArena)
            if (b) b->color = locked ? kArenaLocked : platform::Color::White();
    }
    if (textAllert) clear = textAllert->color;
    if (alertBack) backAlpha_ = alertBack->color.a;
    HideAlert();
}

void UIScript::Show(const std::string& text) {
    if (textAllert) textAllert->text = text;
    GameObject* a = AlertObject();
    if (a && !a->activeSelf()) {
        a->transform().localScale = {0.01f, 0.01f};
        a->SetActive(true);
    }
}

void UIScript::HideAlert() {
    curTime = 0;
    if (GameObject* a = AlertObject()) {
        a->transform().localScale = {0.01f, 0.01f};
        if (a->activeSelf()) a->SetActive(false);
    }
}

// Works from the stored colours, so fades do not compound: with backAlpha_ 0.8 and a 0.5 the back
// gets 0.4, however many frames went before. The text takes a itself as its alpha, whatever
// clear.a was.
void UIScript::ApplyAlpha(float a) {
    if (textAllert) {
        platform::Color c = clear;
        c.a = a;
        textAllert->color = c;
    }
    if (alertBack) alertBack->color.a = backAlpha_ * a;
}

void UIScript::Update() {
    if (platform::SceneManager::GetActiveSceneName() != core::kBattleScene) {
        Follow(NotifImage, isNotifSkill);
        SetText(goldText, VT::StringTransformation(core::Currency::gold));
        SetText(gemText, std::to_string(core::Currency::gems));
        Follow(NotifImageQuest, isNotifQuest);
        Follow(NotifImageInventory, isNotifInventory);
    }
    GameObject* a = AlertObject();
    if (!a) return;
    if (!a->activeSelf()) {
        a->transform().localScale = {0.01f, 0.01f};
        return;
    }
    auto& s = a->transform().localScale;
    s.x = std::min(1.0f, s.x + kPopStep);
    s.y = std::min(1.0f, s.y + kPopStep);
    // Uses curTime before this frame's time is added, so a new alert starts fully opaque; 0.4 s
    // into 1.6 s gives 0.75.
    ApplyAlpha(std::max(0.0f, 1 - curTime / lifeTime));
    curTime += platform::Time::unscaledDeltaTime();
    if (curTime > lifeTime) HideAlert();
}

}  // namespace presentation

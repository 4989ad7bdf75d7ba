/*
 * Puts a short message on screen and takes it away again by timers. ShowTips has the UI manager
 * build the tip from its template, makes sure it carries a CommonTips component and calls Run,
 * which sets the text, plays the opening clip and schedules the closing one. The timers outlast
 * the call, so they hold Refs and no raw pointers.
 */
#include "core/CommonTips.h"

#include "core/SDialogManager.h"
#include "core/UGUIExtensions.h"
#include "core/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/ui/Text.h"

namespace core {
namespace {
constexpr const char* kTemplate = "Prefab/Tips";
}

platform::GameObject* CommonTips::ShowTips(const std::string& msg) {
    return ShowTips(*UIManager::instance(), msg);
}

platform::GameObject* CommonTips::ShowTips(UIManager& ui, const std::string& msg) {
    if (!platform::Resources::HasTemplate(kTemplate)) {
        platform::log::Error("tips prefab doesn't exist");
        return nullptr;
    }
    platform::GameObject* tip = ui.InitUI({kTemplate, "Tips"}, UILayer::Tips);
    if (!tip) return nullptr;
    auto* tips = tip->GetComponent<CommonTips>();
    if (!tips) tips = tip->AddComponent<CommonTips>();
    tips->Run(msg);
    return tip;
}

void CommonTips::Run(const std::string& msg) {
    if (auto* title = UGUIExtensions::FindCom<platform::Text>(&transform(), "bg/title"))
        title->text = msg;
    auto* animator = UGUIExtensions::FindCom<platform::Animator>(&transform(), "bg");
    const platform::AnimationClip* open = UGUIExtensions::GetClip(animator, "TipsOpen");
    const platform::AnimationClip* close = UGUIExtensions::GetClip(animator, "TipsClose");
    if (!open || !close) return;  // stays shown
    animator->Play("TipsOpen");
    platform::Ref<platform::GameObject> tip(gameObject());
    platform::Ref<platform::Animator> anim(animator);
    // Copied now, so the callback need not touch the clip later.
    float closeLength = close->length;
    // With clips of 0.5 s and 0.3 s, closing starts at 2.5 s and the object is destroyed at 2.8 s.
    SDialogManager::timer().SetTimer(
        open->length + kShowSeconds,
        [tip, anim, closeLength] {
            if (!tip) return;  // gone with its layer already
            // The animator can be gone while the tip remains; the destroying timer is set all the
            // same.
            if (anim) anim->Play("TipsClose");
            SDialogManager::timer().SetTimer(
                closeLength,
                [tip] {
                    if (tip) platform::Destroy(tip.get());
                },
                "", 1);
        },
        "", 1);
}

}  // namespace core

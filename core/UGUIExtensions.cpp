/*
 * Searches a hierarchy, sizes pictures and looks up clips; a null input gives null or does
 * nothing.
 */
#include "core/UGUIExtensions.h"

#include "platform/anim/Animator.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"

namespace core {

platform::Transform* UGUIExtensions::FindChildByName(platform::Transform* t,
                                                     std::string_view name) {
    if (!t) return nullptr;
    if (t->gameObject()->name == name) return t;
    // Depth first: a match deep under the first child wins over a direct second child.
    for (platform::Transform* child : t->children())
        if (platform::Transform* found = FindChildByName(child, name)) return found;
    return nullptr;
}

void UGUIExtensions::SetNativeSizeKeepHeight(platform::UIImage* image) {
    if (!image || !image->sprite) return;
    auto* rt = image->rectTransform();
    if (!rt) return;
    // Read before SetNativeSize changes it: a 200 by 100 picture at height 50 ends up 100 wide.
    float oldHeight = rt->rect().height;
    image->SetNativeSize();
    platform::Vec2 native = image->nativeSize();
    // Without a positive native height the ratio below cannot be formed.
    if (native.y <= 0) return;
    rt->sizeDelta = {oldHeight * native.x / native.y, oldHeight};
}

const platform::AnimationClip* UGUIExtensions::GetClip(const platform::Animator* animator,
                                                       std::string_view clipName) {
    if (!animator || !animator->runtimeAnimatorController()) return nullptr;
    return animator->runtimeAnimatorController()->GetClip(clipName);
}

}  // namespace core

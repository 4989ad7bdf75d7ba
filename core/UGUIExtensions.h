#pragma once
// Lookups on a page's hierarchy, as the dialogs use them.

#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace platform {
class Animator;
struct AnimationClip;
class UIImage;
}  // namespace platform

namespace core {

class UGUIExtensions {
  public:
    // The T component of the child at the slash-separated path below t ("bg/title"),
    // inactive children included; nullptr when either is missing.
    template <class T>
    static T* FindCom(const platform::Transform* t, std::string_view path) {
        if (!t) return nullptr;
        platform::Transform* child = t->Find(path);
        return child ? child->gameObject()->GetComponent<T>() : nullptr;
    }
    // The first object named `name` among t and all its descendants (inactive ones
    // included), in hierarchy order; nullptr if none.
    static platform::Transform* FindChildByName(platform::Transform* t, std::string_view name);
    // Native size of the picture, then scaled back to the height it had:
    // width = old height × native width / native height.
    static void SetNativeSizeKeepHeight(platform::UIImage* image);
    // The first clip of the animator's controller named clipName, or nullptr.
    static const platform::AnimationClip* GetClip(const platform::Animator* animator,
                                                  std::string_view clipName);
};

}  // namespace core

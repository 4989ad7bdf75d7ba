/*
 * Builds the two dialog pages, the tip banner and the loading page, as object trees made in code.
 * RegisterDialogTemplates ties a builder function to each path, and a builder returns the root of
 * a fresh tree. Both pages move on real time, the banner through its animator's clips and the ring
 * through Spin, so they keep going while the game's time is stopped.
 */
#include "scenes/DialogTemplates.h"

#include <cmath>

#include "core/CommonTips.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/AnimatorCanvasGroup.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace scenes {
namespace {

using namespace platform;

const Color kParchment = Color::Rgb(244, 232, 206);
const Color kGold = Color::Rgb(226, 189, 98);

// Turns its object while shown, on real time (a paused game still shows it working).
class Spin : public Component {
  public:
    Spin() = default;
    Spin(const Spin&) = default;
    float degreesPerSecond = -270;  // clockwise
    void Update() override {
        float& r = transform().localRotation;
        // The remainder keeps the angle between -360 and 360, so a long wait does not cost float
        // precision. With -270 degrees a second, a 0.1 s step from -355 gives -382, stored as -22.
        r = std::fmod(r + degreesPerSecond * Time::unscaledDeltaTime(), 360.0f);
    }
};

RectTransform* Rect(GameObject* g) {
    return g->AddComponent<RectTransform>();
}

Text* Label(GameObject* g, int size, Color color) {
    auto* t = g->AddComponent<Text>();
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->raycastTarget = false;
    return t;
}

// Clip curves: value by time, linear between keys.
AnimationCurve Curve(const char* property, std::vector<Keyframe> keys) {
    return {property, std::move(keys)};
}

GameObject* BuildTips() {
    GameObject* root = GameObject::Create("Tips");
    Rect(root)->Stretch();
    root->AddComponent<core::CommonTips>();

    GameObject* bg = GameObject::Create("bg", &root->transform());
    Rect(bg)->Place({.5f, .5f}, {0, 140}, {760, 96});
    auto* banner = bg->AddComponent<UIImage>();
    banner->sprite = Resources::Load<Sprite>("UI/TipBanner");
    banner->raycastTarget = false;  // a tip never catches a press
    // Hidden until "TipsOpen" fades it in, so no frame shows it before the clip.
    bg->AddComponent<CanvasGroup>()->alpha = 0;
    AnimationClip open;
    open.name = "TipsOpen";
    open.length = 0.25f;
    // The banner grows past its size and settles: 0.7 at the start, 1.06 at 0.18 s, 1 at 0.25 s.
    // It is fully opaque at 0.2 s, before the scale comes to rest.
    open.curves = {Curve("alpha", {{0, 0}, {0.2f, 1}}),
                   Curve("localScale", {{0, 0.7f}, {0.18f, 1.06f}, {0.25f, 1}})};
    AnimationClip close;
    close.name = "TipsClose";
    close.length = 0.35f;
    // Both curves span the whole clip, so the banner fades while it rises; halfway, at 0.175 s,
    // alpha is 0.5 and the offset 12 of 24.
    close.curves = {Curve("alpha", {{0, 1}, {0.35f, 0}}),
                    Curve("localPosition.y", {{0, 0}, {0.35f, 24}})};
    std::vector<AnimationClip> clips{open, close};
    auto* animator = bg->AddComponent<Animator>(AnimatorController::FromClips(clips, "TipsOpen"));
    // On scaled time a tip raised in a paused game would stay at alpha 0, its starting value.
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    bg->AddComponent<AnimatorCanvasGroup>();

    GameObject* title = GameObject::Create("title", &bg->transform());
    auto* trt = Rect(title);
    trt->Stretch();
    // Insets from the stretched edges: the 760 by 96 banner leaves the text 688 by 76.
    trt->SetOffsetMin({36, 10});
    trt->SetOffsetMax({-36, -10});
    Label(title, 28, kParchment)->text = "";
    return root;
}

GameObject* BuildNetLoadingPage() {
    GameObject* root = GameObject::Create("NetLoadingPage");
    Rect(root)->Stretch();
    // Dims the game and takes every press while a request runs.
    root->AddComponent<UIImage>()->color = Color::Rgb(8, 6, 12, 150);

    GameObject* bg = GameObject::Create("bg", &root->transform());
    Rect(bg)->Place({.5f, .5f}, {0, 0}, {340, 230});
    bg->AddComponent<UIImage>()->sprite = Resources::Load<Sprite>("UI/DialogFrame");

    GameObject* ring = GameObject::Create("spinner", &bg->transform());
    Rect(ring)->Place({.5f, .5f}, {0, 26}, {96, 96});
    auto* ringImage = ring->AddComponent<UIImage>();
    ringImage->sprite = Resources::Load<Sprite>("UI/LoadingSpinner");
    ringImage->preserveAspect = true;
    ringImage->raycastTarget = false;
    ring->AddComponent<Spin>();

    GameObject* label = GameObject::Create("label", &bg->transform());
    auto* lrt = Rect(label);
    // The anchors span the frame's bottom edge, so the x of sizeDelta is a difference from the
    // frame's width, not a width: 340 - 40 gives a label 300 wide. Its height is a plain 44, since
    // both anchors share the same y, and its lower edge sits 30 above the frame's.
    lrt->anchorMin = {0, 0};
    lrt->anchorMax = {1, 0};
    lrt->pivot = {.5f, 0};
    lrt->anchoredPosition = {0, 30};
    lrt->sizeDelta = {-40, 44};
    Label(label, 26, kGold)->text = "Loading...";
    return root;
}

}  // namespace

void RegisterDialogTemplates() {
    // Only the functions are stored here; no page exists until a template is used.
    Resources::RegisterTemplate("Prefab/Tips", BuildTips);
    Resources::RegisterTemplate("Prefab/NetLoadingPage", BuildNetLoadingPage);
}

}  // namespace scenes

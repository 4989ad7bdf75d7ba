/*
 * SetOptions dresses and places a text before it is shown; LateUpdate then raises, fades and
 * projects it each frame until its time is over and it switches its own object off. The rise is
 * kept apart from the world point, so the text stays over that point while the camera moves. Rise
 * and age go back to zero at the end of a life, not in SetOptions.
 */
#include "combat/HitsComponent.h"

#include <string_view>

#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Canvas.h"

namespace combat {

using platform::Color;
using platform::Vec2;

namespace {

struct Icon {
    std::string_view word;
    const char* sprite;
};
constexpr Icon kIcons[] = {
    {"coin", "Hits/Coin"},
    {"healthPotion", "Hits/Potion"},
    {"spareParts", "Hits/Parts"},
    {"Helmet", "Hits/Helmet"},
    {"Armor", "Hits/Armor"},
    {"Shield", "Hits/Shield"},
    {"Weapon", "Hits/Weapon"},
    {"Rune0", "Hits/Rune0"},
    {"Rune1", "Hits/Rune1"},
    {"Rune2", "Hits/Rune2"},
    {"RuneUpgrade", "Hits/RuneUpgrade"},
};

Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

}  // namespace

const char* HitsComponent::IconSprite(std::string_view word) {
    for (const Icon& i : kIcons)
        if (i.word == word) return i.sprite;
    // Empty rather than null, because SetOptions looks at the first character without a null
    // check.
    return "";
}

void HitsComponent::SetOptions(Color clearColor, float time, platform::Vec3 hitPos,
                               const std::string& _type) {
    clear = clearColor;
    clearObj = Color::White();
    type = _type;
    lifeTime = time;
    hitPosition = hitPos;
    if (!type.empty()) {
        const char* sprite = IconSprite(type);
        auto* icon = coinObj ? coinObj->GetComponent<platform::UIImage>() : nullptr;
        if (icon && *sprite) icon->sprite = platform::Resources::Load<platform::Sprite>(sprite);
    }
    if (coinObj) coinObj->SetActive(!type.empty());
    // Hits::AddHit activates the object after this call, so the text is already in place when it
    // appears.
    Follow();
}

void HitsComponent::Follow() {
    platform::Camera* cam = platform::Camera::main();
    platform::RectTransform* rt = _RectTransform.get();
    if (!cam || !rt) return;
    const platform::Vec3 s = cam->WorldToScreenPoint(hitPosition);
    platform::Canvas* canvas = rt->canvas();
    const Vec2 p = canvas ? canvas->ScreenToCanvas({s.x, s.y}) : Vec2{s.x, s.y};
    rt->anchoredPosition = {p.x + upPosition.x, p.y + upPosition.y};
}

void HitsComponent::LateUpdate() {
    const float dt = platform::Time::deltaTime();
    upPosition += Vec2{0, 1} * (speed * dt);
    // Fades in a straight line: 0.5 seconds into a life of 2 the alpha is 0.75. A life of 0 gives
    // 0 instead of a division by zero.
    const float alpha = lifeTime > 0 ? 1 - curTime / lifeTime : 0;
    if (_Text) _Text->color = WithAlpha(clear, alpha);
    if (shadow) shadow->color = WithAlpha(Color::Black(), alpha * 0.75f);
    if (coinObj)
        if (auto* icon = coinObj->GetComponent<platform::UIImage>())
            icon->color = WithAlpha(clearObj, alpha);
    Follow();
    // Counted after the fade is worked out, so the first frame of a life draws at full alpha.
    curTime += dt;
    if (curTime > lifeTime) {
        // The pool reuses the object as it stands; a rise or age left over would start the next
        // text too high and partly faded.
        if (_RectTransform) _RectTransform->anchoredPosition = {};
        upPosition = {};
        curTime = 0;
        gameObject()->SetActive(false);
    }
}

}  // namespace combat

/*
 * Keeps a number between two limits and shows it through the anchors of the fill and the handle. A
 * pointer position becomes a fraction in FollowPointer, then a value, and ends in Set, which
 * clamps, redraws and notifies. The limits are plain fields, so value() clamps again on each read.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace platform {

float Slider::Clamped(float v) const {
    // The limits may be given in reverse order. NaN is replaced by the lower one before it can
    // reach the clamp.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

float Slider::value() const {
    return Clamped(value_);
}

void Slider::SetValue(float v) {
    Set(v, true);
}

void Slider::SetValueWithoutNotify(float v) {
    Set(v, false);
}

void Slider::Set(float v, bool notify) {
    // Read under the current limits: with 8 stored and maxValue lowered to 5, setting 5 raises no
    // event.
    float before = value();
    value_ = Clamped(v);
    UpdateVisuals();
    if (notify && value_ != before) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    // Works for reversed limits too: from 10 to 0, value 7 gives -3 / -10 = 0.3.
    return Clamp((value() - minValue) / (maxValue - minValue), 0, 1);
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Lerp(minValue, maxValue, Clamp(n, 0, 1)));
}

void Slider::FollowPointer(const PointerEventData& e) {
    if (!IsInteractable() || e.button != 0) return;
    RectTransform* area = nullptr;
    // Measures against the parent of the handle, or else of the fill, because the parts themselves
    // move with the value.
    for (RectTransform* part : {handleRect.get(), fillRect.get()})
        if (part && part->transform().parent())
            if ((area = part->transform().parent()->gameObject()->GetComponent<RectTransform>()))
                break;
    if (!area) area = GetComponent<RectTransform>();
    if (!area) return;
    Rect r = area->rect();
    Vec2 p = area->ScreenToLocal(e.position);
    bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    // Both are pivot-relative: width 200 with pivot 0.5 starts at -100, so a pointer at 50 gives
    // 0.75, or 0.25 once reversed.
    float n = horizontal ? (r.width > 0 ? (p.x - r.x) / r.width : 0)
                         : (r.height > 0 ? (p.y - r.y) / r.height : 0);
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom)
        n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    bool reverse =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    if (RectTransform* fill = fillRect.get()) {
        Vec2 lo{0, 0}, hi{1, 1};
        // Picks the one edge that moves: 0.3 sets hi.x to 0.3 from left to right, and lo.x to 0.7
        // from right to left.
        float& a = horizontal ? (reverse ? lo.x : hi.x) : (reverse ? lo.y : hi.y);
        a = reverse ? 1 - n : n;
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        float at = reverse ? 1 - n : n;
        if (horizontal) {
            // Equal anchors along the axis leave the handle's length to its sizeDelta; across it,
            // the handle stretches with its parent.
            handle->anchorMin = {at, 0};
            handle->anchorMax = {at, 1};
        } else {
            handle->anchorMin = {0, at};
            handle->anchorMax = {1, at};
        }
    }
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    FollowPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    FollowPointer(e);
}

void Slider::OnInitializePotentialDrag(PointerEventData& e) {
    e.useDragThreshold = false;  // the handle follows from the first pixel
}

void Slider::Awake() {
    Selectable::Awake();
    value_ = Clamped(value_);
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();  // min, max and wholeNumbers are plain fields
}

}  // namespace platform

#pragma once
// A value between minValue and maxValue picked by pressing or dragging along
// the slider. The fill rectangle grows to the value and the handle sits at it
// (both are anchored inside their parents: the fill area and the handle area).
// wholeNumbers rounds the value to integers (a count slider).

#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
  public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    // Always within [minValue, maxValue] (rounded when wholeNumbers).
    float value() const;
    void SetValue(float v);  // notifies when the value changes
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;  // 0..1
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void Awake() override;
    void LateUpdate() override;

  private:
    float Clamped(float v) const;
    void Set(float v, bool notify);
    void FollowPointer(const PointerEventData& e);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace platform

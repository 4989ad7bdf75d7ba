#pragma once
// An on/off switch. A click flips isOn and tells onValueChanged; the check
// graphic shows only while on. In a ToggleGroup at most one toggle is on (and
// one always is, unless the group allows switching off).

#include "platform/ui/Selectable.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class Graphic;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    UIEvent<bool> onValueChanged;
    Ref<Graphic> graphic;  // the check mark

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // notifies when it changes
    void SetIsOnWithoutNotify(bool on);
    ToggleGroup* group() const { return group_.get(); }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(PointerEventData& e) override;
    void Awake() override;
    void OnDestroy() override;

  private:
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = true;
    Ref<ToggleGroup> group_;  // a copy joins its group when it wakes
};

}  // namespace platform

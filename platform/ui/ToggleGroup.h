#pragma once
// Radio-button behaviour for the Toggles that join it (Toggle::SetGroup): when
// one is switched on, the others go off.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {

class Toggle;

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    bool AnyTogglesOn() const;
    // The toggles that are on (at most one unless changed from code).
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

  private:
    friend class Toggle;
    void Register(Toggle* t);
    void Unregister(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify);
    NotCopied<std::vector<Ref<Toggle>>> toggles_;  // the toggles register themselves
};

}  // namespace platform

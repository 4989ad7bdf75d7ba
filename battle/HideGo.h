#pragma once
// The objects a scene hides while a dialog covers it: when a dialog opens, the
// dialog manager calls Hide (this component registers itself as the manager's
// scene hider when it wakes); the scene shows them again with Show when it
// decides: with showOnDialogClose, as soon as a dialog closes (the hub).
// Instance is the last one woken.
// Main thread only.

#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace battle {

class HideGo : public platform::Component {
  public:
    static HideGo* Instance;

    std::vector<platform::Ref<platform::GameObject>> list;
    bool showOnDialogClose = false;

    void Hide();
    void Show();

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace battle

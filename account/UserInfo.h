#pragma once
// A label that shows the highest level reached (GameManager::lvlMax), every frame.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}

namespace account {

class UserInfo : public platform::Component {
  public:
    UserInfo() = default;
    UserInfo(const UserInfo&) = default;
    void OnCloned(const platform::CloneMap& map) override;

    platform::Ref<platform::Text> label;  // the Text on this object when not set

    void Awake() override;
    void Update() override;
};

}  // namespace account

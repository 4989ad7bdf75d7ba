#pragma once
// A short message over the hub ("Unlocked at level 6"): it pops in, stays about
// 1.6 s fading out, and hides. A new message while one shows replaces its text
// and keeps the running fade. Main thread only.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

namespace platform {
class Text;
}

namespace hub {

class HubToast : public platform::Component {
  public:
    static platform::Ref<HubToast> instance;
    static constexpr float kLifeTime = 1.6f;

    platform::Ref<platform::GameObject> box;  // shown while a message is up
    platform::Ref<platform::Text> text;

    // Shows `message` on the hub's toast; logged when there is none.
    static void Say(const std::string& message);
    void Show(const std::string& message);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    float curTime_ = 0;
};

}  // namespace hub

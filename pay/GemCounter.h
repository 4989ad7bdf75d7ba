#pragma once
// The gem balance as a label shows it (the HUD's and the shop's gem counter): it
// follows core::Currency::gems, counting up over a short moment when gems arrive, and
// gives a short pulse when the gem service adds some. Put on the label's object (or
// give it the label).

#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}

namespace pay {

class GemCounter : public platform::Component {
  public:
    GemCounter() = default;
    GemCounter(const GemCounter&) = default;

    platform::Ref<platform::Text> label;  // null: the Text on this object
    float countSeconds = 0.6f;            // how long a rise takes to count up

    // The value on show now.
    int64_t shown() const { return shown_; }

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    platform::NotCopied<int64_t> shown_;
    platform::NotCopied<int64_t> from_;
    platform::NotCopied<int64_t> target_;
    platform::NotCopied<float> t_;
    platform::NotCopied<float> pulse_;
    platform::NotCopied<bool> started_;
};

}  // namespace pay

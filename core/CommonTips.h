#pragma once
// The component of the tip template ("Prefab/Tips"): a short message that shows
// in the tips layer, plays "TipsOpen", stays 2 s, plays "TipsClose" and goes.
// The text is at "bg/title", the animator (with both clips) at "bg"; without
// either clip the tip stays shown for good. Timed on the framework timer list.

#include <string>

#include "platform/engine/Component.h"

namespace core {

class UIManager;

class CommonTips : public platform::Component {
  public:
    CommonTips() = default;
    CommonTips(const CommonTips&) = default;

    static constexpr float kShowSeconds = 2;

    // A tip in the tips layer of the UI manager; logs "tips prefab doesn't
    // exist" when the template is missing. The tip object, or nullptr.
    static platform::GameObject* ShowTips(const std::string& msg);
    static platform::GameObject* ShowTips(UIManager& ui, const std::string& msg);

  private:
    void Run(const std::string& msg);
};

}  // namespace core

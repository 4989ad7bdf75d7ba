#pragma once
// Keeps a one-line label inside its rectangle: whenever its text changes, the
// font goes down from maxSize one step at a time (to minSize at the least) until
// the line fits the rectangle's width. Names of spells and offers of any length
// then share one layout.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
}

namespace presentation {

class FitText : public platform::Component {
  public:
    FitText() = default;
    FitText(const FitText&) = default;

    platform::Ref<platform::Text> text;  // the label on this object when not set
    int maxSize = 0;                     // 0: the label's size when it wakes
    int minSize = 12;

    void Awake() override;
    void LateUpdate() override;
    // Fits now (a builder that has just set the text).
    void Fit();

  private:
    std::string fitted_;
    float width_ = -1;
};

}  // namespace presentation

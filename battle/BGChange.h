#pragma once
// A backdrop that shows one of its pictures, picked at random when it wakes.
// Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Sprite;
class UIImage;
}  // namespace platform

namespace battle {

class BGChange : public platform::Component {
  public:
    platform::Ref<platform::UIImage> BG;
    std::vector<std::shared_ptr<platform::Sprite>> BGs;

    void Awake() override;
};

}  // namespace battle

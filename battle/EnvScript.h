#pragma once
// A decoration's look and depth, fixed when it starts: one not tagged "Wall"
// shows one of its looks picked at random (numSprite) and lies at depth -2.15;
// one tagged "Wall" keeps its look and stands at -1.4. Main thread only.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"

namespace platform {
class Sprite;
}

namespace battle {

class EnvScript : public platform::Component {
  public:
    static constexpr float kDepth = -2.15f;
    static constexpr float kWallDepth = -1.4f;

    std::vector<std::shared_ptr<platform::Sprite>> sprites;  // the looks
    int numSprite = 0;                                       // the look shown

    void Start() override;
};

}  // namespace battle

#pragma once
// Loops a few sprite frames on the object's renderer: coins that spin, a portal
// that swirls, crystals that glint. Starts at a frame picked by the object's cell,
// so neighbours do not blink in step. With `once` it plays its frames one time
// from the first (a burst, a sparkle) and then draws nothing. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class Sprite;
class SpriteRenderer;
}  // namespace platform

namespace battle {

class BattleFrameLoop : public platform::Component {
  public:
    std::vector<std::string> frames;  // sprite names
    float fps = 8;                    // frames per second
    bool once = false;                // play through once from the first frame, then hide

    void Start() override;
    void Update() override;

  private:
    platform::NotCopied<std::vector<std::shared_ptr<platform::Sprite>>> loaded_;  // at Start
    platform::Ref<platform::SpriteRenderer> renderer_;
    float time_ = 0;
};

}  // namespace battle

#pragma once
// Shows the frames of the object's Animator on its SpriteRenderer: the clips of
// spell objects and effects name their frames by sprite ("Spells/Explosion3").
// Frames are loaded once per name for every such object (a spell's object is
// made for each cast). Put it on the object with both.

#include <map>
#include <memory>
#include <string>

#include "platform/engine/Component.h"

namespace platform {
class Sprite;
class SpriteRenderer;
}  // namespace platform

namespace combat {

class SpriteFrames : public platform::Component {
  public:
    void Awake() override;
    void OnDestroy() override;

  private:
    platform::Ref<platform::SpriteRenderer> renderer_;
    // Frames by name, the missing ones too.
    static std::map<std::string, std::shared_ptr<platform::Sprite>, std::less<>>& Loaded();
};

}  // namespace combat

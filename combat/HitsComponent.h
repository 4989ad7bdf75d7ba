#pragma once
// One floating text of the battle canvas (damage numbers, "Miss", "STUN", gains):
// it follows a world point on screen, rises up the screen at `speed` canvas units
// a second and fades out over its life, then deactivates itself, free for the next
// Hits::AddHit. Made once by HitsPool and reused; never allocated during play.
//
// The text's RectTransform is anchored at the canvas' bottom-left corner, so its
// anchored position is the canvas point of the followed world point (canvas y
// points up; the screen's y points down). Main thread only.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace combat {

class HitsComponent : public platform::Component {
  public:
    float speed = 100;  // canvas units a second upwards
    platform::Ref<platform::Text> _Text;
    platform::Ref<platform::RectTransform> _RectTransform;
    platform::Ref<platform::GameObject> coinObj;          // the icon beside the text
    std::string type;                                     // the icon word; "" for none
    float lifeTime = 1;                                   // seconds
    platform::Vec3 hitPosition;                           // world point followed
    float curTime = 0;                                    // seconds shown so far
    platform::Color clear = platform::Color::White();     // text colour
    platform::Color clearObj = platform::Color::White();  // icon colour
    platform::Vec2 upPosition;                            // risen so far, canvas units
    // A dark copy of the text a little below it, so numbers read over any floor.
    platform::Ref<platform::Text> shadow;

    void SetOptions(platform::Color clearColor, float time, platform::Vec3 hitPos,
                    const std::string& _type);
    platform::RectTransform* getTransform() const { return _RectTransform.get(); }
    platform::Text* getText() const { return _Text.get(); }

    // The sprite of an icon word ("coin", "Helmet", "Rune1" ...); empty for a word
    // that names no icon.
    static const char* IconSprite(std::string_view word);

    void LateUpdate() override;

  private:
    void Follow();
};

}  // namespace combat

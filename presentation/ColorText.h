#pragma once
// Pulsing colours that draw the eye: ColorText turns a label from white to yellow
// in 1 s, holds yellow for 2 s and turns back in 1 s (the blend weight is
// PingPong(time, 2) clamped to 1); ImageColorLerp turns a picture from white to
// red and back every 2 s (weight PingPong(time, 1)). Both run on game time and
// colour their own object's Text or UIImage unless another is set.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Text;
class UIImage;
}  // namespace platform

namespace presentation {

// t folded into [0, length]: up from 0 to length, then back down, repeating.
float PingPong(double t, float length);
platform::Color LerpColor(platform::Color a, platform::Color b, float t);

inline constexpr platform::Color kYellow{1, 0.92f, 0.016f, 1};
inline constexpr platform::Color kRed{1, 0, 0, 1};

class ColorText : public platform::Component {
  public:
    ColorText() = default;
    ColorText(const ColorText&) = default;

    platform::Ref<platform::Text> text;
    platform::Color lerpedColor = platform::Color::White();

    void Awake() override;
    void Update() override;
};

class ImageColorLerp : public platform::Component {
  public:
    ImageColorLerp() = default;
    ImageColorLerp(const ImageColorLerp&) = default;

    platform::Ref<platform::UIImage> image;
    platform::Color lerpedColor = platform::Color::White();

    void Awake() override;
    void Update() override;
};

}  // namespace presentation

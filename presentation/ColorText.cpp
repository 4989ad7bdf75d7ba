/*
 * Two components recolour a graphic on each Update from the game clock. PingPong turns the time
 * into a blend weight and LerpColor mixes white with the target colour by it.
 */
#include "presentation/ColorText.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIImage.h"

namespace presentation {

using platform::Color;

float PingPong(double t, float length) {
    if (length <= 0) return 0;
    // One cycle is up and down, 2 * length long. With length 2, t = 3.5 is past the peak and gives
    // 4 - 3.5 = 0.5.
    const double m = std::fmod(std::fabs(t), 2.0 * length);
    return static_cast<float>(m <= length ? m : 2.0 * length - m);
}

Color LerpColor(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Weighted so that the ends are the colours themselves.
    auto mix = [t](float x, float y) { return x * (1 - t) + y * t; };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), mix(a.a, b.a)};
}

void ColorText::Awake() {
    if (!text) text = platform::Ref<platform::Text>(GetComponent<platform::Text>());
}

void ColorText::Update() {
    // The weight runs to 2 and is cut at 1, which makes the yellow hold from second 1 to 3 of each
    // 4.
    const float w = std::min(PingPong(platform::Time::time(), 2), 1.0f);
    lerpedColor = LerpColor(Color::White(), kYellow, w);
    if (text) text->color = lerpedColor;
}

void ImageColorLerp::Awake() {
    if (!image) image = platform::Ref<platform::UIImage>(GetComponent<platform::UIImage>());
}

void ImageColorLerp::Update() {
    lerpedColor = LerpColor(Color::White(), kRed, PingPong(platform::Time::time(), 1));
    if (image) image->color = lerpedColor;
}

}  // namespace presentation

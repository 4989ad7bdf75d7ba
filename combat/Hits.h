#pragma once
// Floating texts over the world: Hits::AddHit shows a text at a world point in a
// colour for a time, with an optional icon, on the first free text of the pool
// (HitsPool). With every text busy, or a point behind the camera, nothing is
// shown. Class-wide; main thread only.

#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace combat {

class HitsComponent;

class Hits {
  public:
    // Every pooled text in creation order; empty until a pool is built.
    static std::vector<platform::Ref<HitsComponent>> sample;

    // Shows `damage` at `position` in `color` for `lifeTime` seconds with the icon
    // named by `_type` ("" for none). `scale` enlarges the text (loot names: 2).
    // Colour tags are taken off and give the colour ("<color=green>Common Bow</color>").
    static void AddHit(platform::Vec3 position, std::string_view damage, platform::Color color,
                       float lifeTime, std::string_view _type = {}, float scale = 1);
    // Whether the point lies behind the main camera (no camera: never).
    static bool IsBehind(platform::Vec3 position);
    // Texts showing now (tests, benchmarks); whether one is free (callers may skip
    // building a text that would not show).
    static int ActiveCount();
    static bool HasFree();

    // The usual colours of the game's floating texts.
    static constexpr platform::Color kRed = {1, 0.27f, 0.27f, 1};
    static constexpr platform::Color kGreen = {0.36f, 1, 0.42f, 1};
    static constexpr platform::Color kYellow = {1, 0.86f, 0.25f, 1};
    static constexpr platform::Color kBlue = {0.42f, 0.72f, 1, 1};
    static constexpr platform::Color kWhite = {1, 1, 1, 1};
};

}  // namespace combat

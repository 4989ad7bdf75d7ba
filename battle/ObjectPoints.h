#pragma once
// The points a dungeon object's template must carry (a chest's three, a barrel's
// two: where its gains float up). A template is checked when it is loaded, so a
// missing point is a clear error at load instead of a fault in play; an object
// that still lacks one floats its gains at its own position.
// Main thread only.

#include <span>
#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"

namespace battle {

// "" when every point is set, else which are missing: "point[1] is missing".
std::string MissingPoints(std::string_view field,
                          std::span<const platform::Ref<platform::GameObject>> points);

// The point's world position, or `fallback` when it is missing.
platform::Vec3 PointOr(const platform::Ref<platform::GameObject>& point, platform::Vec3 fallback);

// Builds one instance of the template without waking it, asks the object's chest,
// barrel and coin scripts for their missing points, and destroys it again.
// "" when the template is sound; else one line naming the template and what it
// lacks (also for a template that is not registered).
std::string CheckObjectTemplate(std::string_view path);

}  // namespace battle

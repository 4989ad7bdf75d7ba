#pragma once
// Clips the drawing and the ray casts of everything below this object to its
// rectangle (the viewport of a scroll view). Nested masks intersect.

#include "platform/engine/Component.h"

namespace platform {

class RectMask2D : public Component {
  public:
    RectMask2D() = default;
    RectMask2D(const RectMask2D&) = default;
};

}  // namespace platform

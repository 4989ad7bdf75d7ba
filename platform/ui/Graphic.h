#pragma once
// Base of what the UI draws (UIImage, Text): a colour, and whether it catches
// pointer ray casts. Drawn by the UI's overlay drawer in canvas order.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace platform {

class Renderer;
class RectTransform;
struct UIElementState;

class Graphic : public Component {
  public:
    Graphic() = default;
    Graphic(const Graphic&) = default;

    Color color = Color::White();
    // Whether presses over it stop here (it may have alpha 0: an invisible blocker).
    bool raycastTarget = true;
    // Multiplies color when drawn: the state tint a Selectable sets.
    Color tint = Color::White();

    RectTransform* rectTransform() const;

    // Draws in screen pixels; st gives the rectangle, clip and group alpha.
    virtual void Paint(Renderer& r, const UIElementState& st) = 0;
    // Whether the screen point hits it (inside its rectangle by default).
    virtual bool HitTest(Vec2 screen, const UIElementState& st) const;

    // color × tint × group alpha.
    Color FinalColor(const UIElementState& st) const;
};

}  // namespace platform

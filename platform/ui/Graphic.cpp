/*
 * Supplies the defaults shared by drawn UI elements: a rectangular hit test and the final draw
 * colour.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIWalker.h"

namespace platform {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::HitTest(Vec2 screen, const UIElementState& st) const {
    return st.screenRect.Contains(screen);
}

Color Graphic::FinalColor(const UIElementState& st) const {
    // Only alpha takes the group's factor: 0.5 with tint 1 and group 0.5 gives 0.25.
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * st.alpha};
}

}  // namespace platform

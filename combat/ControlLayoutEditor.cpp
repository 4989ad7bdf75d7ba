/*
 * Drags on the copies become changes to one working layout, which goes through the preview after
 * every change and is read back as placed. ControlHandle turns the pointer's screen delta into
 * canvas units and calls Move or Resize on the open editor, found through the static instance. The
 * stored settings are written only by Save. Closing destroys the object, and OnDestroy then gives
 * back the time scale that Awake took away.
 */
#include "combat/ControlLayoutEditor.h"

#include <algorithm>

#include "platform/engine/ClassState.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace combat {

using platform::Vec2;

ControlLayoutEditor* ControlLayoutEditor::instance = nullptr;

namespace {
const platform::ClassState::Registrar kReset("combat::ControlLayoutEditor",
                                             [] { ControlLayoutEditor::instance = nullptr; });
}  // namespace

void ControlLayoutEditor::Awake() {
    instance = this;
    // Read before the scale becomes 0, so OnDestroy can put back whatever was in force, even if
    // that was not 1.
    timeScaleBefore_ = platform::Time::timeScale();
    platform::Time::SetTimeScale(0);
}

void ControlLayoutEditor::Start() {
    working_ = ControlLayout::Load();
    Show();
}

void ControlLayoutEditor::OnDestroy() {
    platform::Time::SetTimeScale(timeScaleBefore_);
    // Another editor may have woken since and taken the pointer; that one must stay reachable.
    if (instance == this) instance = nullptr;
}

void ControlLayoutEditor::Show() {
    if (ControlLayoutView* v = preview.get()) {
        v->Apply(working_);
        // What the player sees is what is kept: a control pushed against an edge stays there.
        working_ = v->placed();
    }
    if (platform::Text* t = floatingLabel.get())
        t->text = working_.floatingJoystick ? "Floating joystick: On" : "Floating joystick: Off";
}

void ControlLayoutEditor::Move(const std::string& control, Vec2 by) {
    ControlPlace p = working_.Get(control);
    p.offset += by;
    working_.Set(control, p);
    Show();
}

void ControlLayoutEditor::Resize(const std::string& control, float by) {
    ControlPlace p = working_.Get(control);
    p.scale += by;
    working_.Set(control, p);
    Show();
}

void ControlLayoutEditor::ToggleFloating() {
    working_.floatingJoystick = !working_.floatingJoystick;
    Show();
}

void ControlLayoutEditor::Reset() {
    // The joystick mode is carried over the fresh layout, so only places and sizes go home.
    const bool floating = working_.floatingJoystick;
    working_ = ControlLayout{};
    working_.floatingJoystick = floating;
    Show();
}

void ControlLayoutEditor::Save() {
    working_.Store();
    // The layout is already stored here, so Cancel does no more than close the editor.
    Cancel();
}

void ControlLayoutEditor::Cancel() {
    platform::Destroy(gameObject());
}

void ControlHandle::OnPointerDown(platform::PointerEventData& e) {
    e.Use();
}

void ControlHandle::OnInitializePotentialDrag(platform::PointerEventData& e) {
    e.useDragThreshold = false;  // the copy follows the finger from the first pixel
}

void ControlHandle::OnDrag(platform::PointerEventData& e) {
    ControlLayoutEditor* editor = ControlLayoutEditor::instance;
    auto* rt = GetComponent<platform::RectTransform>();
    platform::Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!editor || !canvas || canvas->scaleFactor() <= 0) return;
    // Screen pixels (y down) → canvas units (y up).
    const float s = canvas->scaleFactor();
    // At a scale factor of 2, a drag of 10 pixels right and 6 down gives {5, -3}.
    const Vec2 by{e.delta.x / s, -e.delta.y / s};
    // With a home width of 100, a grip dragged 10 units out and 10 up adds 0.2 to the scale. The
    // lower bound of 1 keeps a zero width from dividing.
    if (resize) {
        // The grip sits at the top-right corner: out and up grow the control.
        editor->Resize(control, (by.x + by.y) / std::max(homeWidth, 1.0f));
    } else {
        editor->Move(control, by);
    }
}

}  // namespace combat

#pragma once
// Where the player put the battle screen's controls: the joystick, the five attack
// buttons, the health potion and the map button, each moved from its home place and made larger or
// smaller, and whether the joystick is fixed or floats to where the thumb lands.
//
// Stored in the stored settings under kKey as a small JSON text:
//   {"floating":false,"controls":{"Joystick":[dx,dy,scale], "Basic":[...], ...}}
// dx, dy: how far the control's centre moved from its home, in canvas units (so a
// layout keeps its meaning on any screen size); scale: its size against the home
// size. A control the text does not name stays at home. A stored text that cannot
// be read (cut, edited by hand, from a newer build) gives the home layout with a
// log line, and stays stored as it is until the player saves a new layout.
//
// ControlLayoutView (below) places the controls of a HUD by the layout and keeps
// each inside the canvas' safe area, also when the screen changes shape.
// Main thread only.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class RectTransform;
}  // namespace platform

namespace combat {

struct ControlPlace {
    platform::Vec2 offset;  // centre moved by, canvas units
    float scale = 1;
    bool operator==(const ControlPlace&) const = default;
};

class ControlLayout {
  public:
    static constexpr std::string_view kKey = "ControlLayout";
    static constexpr float kMinScale = 0.6f, kMaxScale = 1.8f;
    // Offsets beyond this are no screen's; a stored one is cut to it.
    static constexpr float kMaxOffset = 4000;
    // A layout is a few hundred bytes; a longer stored text is not one.
    static constexpr size_t kMaxStoredBytes = 4096;

    // The controls a layout places, in this order.
    static constexpr std::array<std::string_view, 8> kControls = {
        "Joystick", "Basic", "Slot1", "Slot2", "Slot3", "Slot4", "HealthPotion", "MapButton"};

    bool floatingJoystick = false;

    // Home (offset 0, scale 1) for a name that is not a control.
    ControlPlace Get(std::string_view control) const;
    // Scale clamped to [kMinScale, kMaxScale], offset to ±kMaxOffset; unknown names do nothing.
    void Set(std::string_view control, ControlPlace place);
    bool operator==(const ControlLayout&) const = default;

    std::string ToJson() const;
    // false (and *this unchanged) when the text is not a layout.
    bool FromJson(std::string_view text);

    // The stored layout, or the home layout when none is stored or it cannot be read.
    static ControlLayout Load();
    // Writes this layout to the stored settings and saves them; the HUDs on screen
    // take it in their next frame.
    void Store() const;
    // Counts stores in this run, so views know when to place their controls again.
    static int revision();

  private:
    std::array<ControlPlace, kControls.size()> places_{};
};

// On a HUD canvas: places each control added by the stored layout (at Start, after a
// new layout was stored, and when the canvas changed size), inside the safe area.
class ControlLayoutView : public platform::Component {
  public:
    // Shown exactly while the layout asks for a floating joystick (the HUD's
    // FloatingJoystickArea); may be unset.
    platform::Ref<platform::GameObject> floatingArea;

    // The control's RectTransform as built: its anchoredPosition and scale are home.
    void Add(std::string_view control, platform::RectTransform* rt);
    // Places the controls by `layout` now (the editor's preview uses it directly).
    void Apply(const ControlLayout& layout);
    const ControlLayout& layout() const { return layout_; }
    // The layout as placed: each offset with what keeping the control inside added.
    const ControlLayout& placed() const { return placed_; }

    void Start() override;
    void LateUpdate() override;

    // The offset that keeps a control's rectangle (canvas units, y up) inside `area`;
    // {0, 0} when it is inside. A control larger than the area is centred on it.
    static platform::Vec2 KeepInside(const platform::Rect& control, const platform::Rect& area);

  private:
    struct Target {
        std::string name;
        platform::Ref<platform::RectTransform> rt;
        platform::Vec2 home;
    };
    std::vector<Target> targets_;
    ControlLayout layout_;
    ControlLayout placed_;
    int revision_ = -1;
    platform::Vec2 canvasSize_;
};

}  // namespace combat

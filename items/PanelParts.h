#pragma once
// Building blocks of the item panels (bag, equipment, item card, merchant,
// drop dialog): pictures, labels, buttons and a count slider in the game's
// look and the pop-in of a panel that opens (alerts go to the HUD,
// presentation::UIScript). Canvas units throughout (1280 x 720 reference).
// Nodes, pictures and labels are platform::ui's (UiBuild.h).

#include <functional>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"
#include "presentation/PopIn.h"

namespace platform {
class Button;
class GameObject;
class RectTransform;
class Slider;
class UIImage;
}  // namespace platform

namespace items::panel {

inline constexpr float kCell = 72;  // canvas units per grid cell
inline const platform::Color kParchment = platform::Color::Rgb(244, 232, 206);
inline const platform::Color kGold = platform::Color::Rgb(226, 189, 98);
inline const platform::Color kMuted = platform::Color::Rgb(170, 164, 186);

// The rarity colours of frames and titles: 0 Common .. 3 Legendary; grey for -1.
platform::Color RarityColor(int index);
// The rarity index (0..3) of a key's record; -1 when it has none (consumables).
int RarityIndexOf(const std::string& key);

using platform::ui::Label;
using platform::ui::Node;
using platform::ui::Picture;
using platform::ui::RT;
// A bronze button with a bold label.
platform::Button* MakeButton(platform::GameObject* parent, const char* name,
                             const std::string& text, platform::Vec2 anchor, platform::Vec2 pos,
                             platform::Vec2 size, std::function<void()> onClick);
// A whole-number slider with its groove, fill and handle.
platform::Slider* MakeSlider(platform::GameObject* parent, const char* name, platform::Vec2 anchor,
                             platform::Vec2 pos, float width);
// Destroys the children at the end of the frame (a handler of one of them may
// be running).
void Clear(platform::GameObject* g);

// The pop-in of the game's panels.
using PopIn = presentation::PopIn;

}  // namespace items::panel

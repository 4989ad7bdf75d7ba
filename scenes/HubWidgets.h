#pragma once
// Small builders for the hub's screens: nodes with a RectTransform, pictures,
// labels, buttons, dim overlays with a popping frame, in the game's look.
// Nodes, labels and plain buttons are platform::ui's (UiBuild.h), here by the
// names the hub screens call them. Scene builders only.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiBuild.h"

namespace platform {
class Button;
class GameObject;
class RectTransform;
class Transform;
class UIImage;
}  // namespace platform

namespace scenes::hubui {

inline const platform::Color kGold = platform::Color::Rgb(232, 196, 110);
inline const platform::Color kParchment = platform::Color::Rgb(244, 232, 206);
inline const platform::Color kButtonText = platform::Color::Rgb(250, 236, 200);
inline const platform::Color kDim = platform::Color::Rgb(8, 6, 12, 178);

using platform::ui::Label;
using platform::ui::MakeButton;
using platform::ui::Node;
using platform::ui::RT;
// The hub screens' name for a picture node.
inline platform::UIImage* Image(platform::ui::Parent parent, std::string name,
                                std::string_view sprite,
                                platform::Color color = platform::Color::White()) {
    return platform::ui::Picture(parent, std::move(name), sprite, color);
}
// A bronze button with a bold label.
platform::Button* TextButton(platform::Transform* parent, const char* name, const std::string& text,
                             platform::Vec2 anchor, platform::Vec2 pos, platform::Vec2 size,
                             std::function<void()> onClick, int fontSize = 30);
// The round close button in a frame's top-right corner.
platform::Button* CloseButton(platform::Transform* frame, std::function<void()> onClick);

struct Overlay {
    platform::GameObject* root = nullptr;   // its own canvas
    platform::GameObject* panel = nullptr;  // the dim, shown and hidden as the panel
    platform::GameObject* frame = nullptr;  // the popping frame on it
};
// A canvas at `order` with a dim over the screen and a frame of `size` that pops
// in each time the dim is shown; the dim starts hidden.
Overlay MakeOverlay(const char* name, int order, platform::Vec2 size,
                    const std::string& frameSprite = "UI/DialogFrame");
// A title across the top of a frame.
platform::Text* Title(platform::Transform* frame, const std::string& text);

}  // namespace scenes::hubui

#pragma once
// Small builders for the hub's screens: nodes with a RectTransform, pictures,
// labels, buttons, dim overlays with a popping frame, in the game's look.
// Scene builders only.

#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/Text.h"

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

platform::GameObject* Node(platform::Transform* parent, const char* name);
platform::RectTransform* RT(platform::GameObject* g);
platform::UIImage* Image(platform::Transform* parent, const char* name, const std::string& sprite,
                         platform::Color color = platform::Color::White());
platform::Text* Label(platform::Transform* parent, const char* name, const std::string& text,
                      int size, platform::Color color,
                      platform::TextAnchor align = platform::TextAnchor::MiddleCenter);
// A button on a picture; the picture is the button's graphic.
platform::Button* MakeButton(platform::UIImage* face, std::function<void()> onClick);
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

#pragma once
// Small builders the hub's progression screens share: nodes, pictures, labels,
// buttons, overlay canvases and the dialog frame they open in, in the game's
// look (bronze buttons, parchment text, gold titles, a dim behind panels).
// Every builder returns what it made; positions are canvas units (1280 x 720).

#include <functional>
#include <string>

#include "platform/engine/Math.h"

namespace platform {
class Button;
class GameObject;
class RectTransform;
class Text;
class UIImage;
}  // namespace platform

namespace scenes::kit {

inline constexpr platform::Color kGold = platform::Color::Rgb(226, 189, 98);
inline constexpr platform::Color kParchment = platform::Color::Rgb(244, 232, 206);
inline constexpr platform::Color kMuted = platform::Color::Rgb(170, 164, 186);
inline constexpr platform::Color kButtonText = platform::Color::Rgb(250, 236, 200);
inline constexpr platform::Color kDim = platform::Color::Rgb(8, 6, 12, 175);

platform::GameObject* Node(platform::GameObject* parent, const std::string& name);
platform::RectTransform* RT(platform::GameObject* g);
// Places g with its centre at pos from the anchor point of its parent (Place puts
// the matching corner there instead).
void Centre(platform::GameObject* g, platform::Vec2 anchor, platform::Vec2 pos,
            platform::Vec2 size);
platform::UIImage* Picture(platform::GameObject* parent, const std::string& name,
                           const std::string& sprite,
                           platform::Color color = platform::Color::White());
platform::Text* Label(platform::GameObject* parent, const std::string& name,
                      const std::string& text, int size, platform::Color color,
                      int alignment = 4);  // a platform::TextAnchor (4: middle centre)
platform::Button* MakeButton(platform::UIImage* face, std::function<void()> onClick);
// A bronze button with a bold label (the label is the child "label").
platform::Button* TextButton(platform::GameObject* parent, const std::string& name,
                             const std::string& text, platform::Vec2 anchor, platform::Vec2 pos,
                             platform::Vec2 size, std::function<void()> onClick, int fontSize = 26);
// A price button: the bronze face, a currency icon and the amount beside it.
platform::Button* PriceButton(platform::GameObject* parent, const std::string& name,
                              const std::string& icon, const std::string& amount,
                              platform::Vec2 anchor, platform::Vec2 pos, platform::Vec2 size,
                              std::function<void()> onClick);
// A root canvas drawn in sortingOrder, covering the screen.
platform::GameObject* OverlayCanvas(const std::string& name, int order);
// The red notice mark, on a control's top-right corner.
platform::GameObject* NoticeMark(platform::GameObject* parent, float size = 30);

struct Dialog {
    platform::GameObject* panel = nullptr;  // the dim that takes every press; hidden = closed
    platform::GameObject* frame = nullptr;  // the framed box that pops in
    platform::Text* title = nullptr;
};
// A dim over the screen with a framed box of `size`, its title and a close button.
Dialog DialogFrame(platform::GameObject* root, const std::string& title, platform::Vec2 size,
                   std::function<void()> onClose);

}  // namespace scenes::kit

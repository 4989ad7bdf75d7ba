#pragma once
// Small builders the hub's progression screens share: nodes, pictures, labels,
// buttons, overlay canvases and the dialog frame they open in, in the game's
// look (bronze buttons, parchment text, gold titles, a dim behind panels).
// Every builder returns what it made; positions are canvas units (1280 x 720).
// Nodes, pictures, plain buttons and canvases are platform::ui's (UiBuild.h).

#include <functional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/ui/UiBuild.h"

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

using platform::ui::MakeButton;
using platform::ui::Node;
using platform::ui::OverlayCanvas;
using platform::ui::Picture;
using platform::ui::RT;

// Places g with its centre at pos from the anchor point of its parent (Place puts
// the matching corner there instead).
void Centre(platform::GameObject* g, platform::Vec2 anchor, platform::Vec2 pos,
            platform::Vec2 size);
platform::Text* Label(platform::GameObject* parent, const std::string& name,
                      const std::string& text, int size, platform::Color color,
                      int alignment = 4);  // a platform::TextAnchor (4: middle centre)
// A bronze button with a bold label (the label is the child "label").
platform::Button* TextButton(platform::GameObject* parent, const std::string& name,
                             const std::string& text, platform::Vec2 anchor, platform::Vec2 pos,
                             platform::Vec2 size, std::function<void()> onClick, int fontSize = 26);
struct IconButtonParts {
    platform::Button* button = nullptr;
    platform::UIImage* icon = nullptr;
};
// A square bronze button with an icon (the child "icon") a little above its middle.
IconButtonParts IconButton(platform::ui::Parent parent, const std::string& name,
                           const std::string& icon, platform::Vec2 anchor, platform::Vec2 pos,
                           float size, std::function<void()> onClick);
// A price button: the bronze face, a currency icon and the amount beside it.
platform::Button* PriceButton(platform::GameObject* parent, const std::string& name,
                              const std::string& icon, const std::string& amount,
                              platform::Vec2 anchor, platform::Vec2 pos, platform::Vec2 size,
                              std::function<void()> onClick);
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

#pragma once
// The pop-up that shows what was obtained: one piece with its text (crafting, an
// upgrade, a gold pack, a rune), or the contents of a bought chest.
//
// Under PanelItem sit four groups found by name: "Default" (the single piece:
// textItem and imageItem) and "1Chest", "2Chest", "3Chest" (chests 0, 1, 2), each
// with pictures "Image1", "Image2" ... holding a label "Text1". A chest fills its
// gear pictures first (one piece, two for chest 2), then gold, health potions and,
// for chests 1 and 2, rune upgrades as "X" + the amount (Shop::goldChest ...).
// Shown, PanelItem pops in: scale 0.01 while hidden, + 1/15 a frame up to 1.
// One per scene (instance). Main thread only.

#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class Sprite;
class Text;
class UIImage;
}  // namespace platform

namespace items {

class PanelNewItem : public platform::Component {
  public:
    PanelNewItem() = default;
    PanelNewItem(const PanelNewItem&) = default;

    static platform::Ref<PanelNewItem> instance;
    static constexpr const char* kGroups[4] = {"1Chest", "2Chest", "3Chest", "Default"};
    static constexpr float kPopStep = 1 / 15.0f;

    platform::Ref<platform::GameObject> PanelItem;
    // Shown and hidden with PanelItem without popping (the dim behind it); optional.
    platform::Ref<platform::GameObject> background;
    platform::Ref<platform::Text> textItem;
    platform::Ref<platform::UIImage> imageItem;

    void OpenPanel(const std::string& text, std::shared_ptr<platform::Sprite> sprite);
    void OpenPanel(int chestNum, std::shared_ptr<platform::Sprite> armor1,
                   std::shared_ptr<platform::Sprite> armor2, const std::string& name1,
                   const std::string& name2);
    void ClosePanel();
    bool isOpen() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    void ShowOnly(const char* group);
    void Fill(platform::GameObject* group, int picture, std::shared_ptr<platform::Sprite> sprite,
              const std::string& text);
    void Show();
};

}  // namespace items

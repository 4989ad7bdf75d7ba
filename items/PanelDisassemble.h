#pragma once
// The question before a bag piece is taken apart: its picture, what it yields,
// and the confirm and cancel buttons. The item card's disassemble buttons open
// it (InventoryShop::OpenPanelDisassemble); the confirm button runs
// InventoryShop::Disassemble, which hides it.
//
// It pops in: hidden, the panel's scale is 0.01; shown, it grows by 1/15 a
// frame up to 1 (the dim behind it, if any, comes and goes without popping). One per scene
// (instance); the hub has one, the battle none (nothing is taken apart in a battle). Main thread
// only.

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

class PanelDisassemble : public platform::Component {
  public:
    PanelDisassemble() = default;
    PanelDisassemble(const PanelDisassemble&) = default;

    static constexpr float kPopStep = 1 / 15.0f;
    static platform::Ref<PanelDisassemble> instance;

    platform::Ref<platform::GameObject> Panel;       // the question's frame: it pops in
    platform::Ref<platform::GameObject> background;  // optional: the dim behind, shown with it
    platform::Ref<platform::UIImage> imageIcon;
    platform::Ref<platform::UIImage> imageFrame;  // optional: tinted by the piece's rarity
    // The yield line ("25" spare parts, and "1" essence for legendary gear); optional.
    platform::Ref<platform::Text> textParts, textEssence;
    platform::Ref<platform::GameObject> essenceRow;

    void OpenPanel(std::shared_ptr<platform::Sprite> icon);
    void ClosePanel();
    bool isShown() const;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace items

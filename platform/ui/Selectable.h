#pragma once
// Base of the controls (Button, Toggle, Slider, Dropdown, InputField): whether
// it reacts (interactable, and no CanvasGroup above says no), its pointer
// state, and the colour tint of its target graphic for each state.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/EventInterfaces.h"

namespace platform {

class Graphic;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::Rgb(245, 245, 245);
    Color pressedColor = Color::Rgb(200, 200, 200);
    Color selectedColor = Color::Rgb(245, 245, 245);
    Color disabledColor = Color::Rgb(200, 200, 200, 128);
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    bool interactable = true;
    ColorBlock colors;
    // Tinted by state; the Graphic on this object when not set.
    Ref<Graphic> targetGraphic;

    // interactable, and every CanvasGroup above allows it.
    bool IsInteractable() const;
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

  protected:
    Graphic* graphic() const;
    void ApplyTint();

  private:
    NotCopied<bool> pointerInside_;
    NotCopied<bool> pointerDown_;
    NotCopied<bool> selected_;
};

}  // namespace platform

#pragma once
// A drop-down list. The caption shows the chosen option; a click opens the list
// of options on top of everything (its own canvas) below the control, or above
// it when there is no room, scrolling when there are many. Choosing an option
// sets value and closes the list; a press outside closes it unchanged.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class GameObject;
class Sprite;
class Text;
class UIImage;

struct DropdownOption {
    std::string text;
    std::shared_ptr<Sprite> image;
};

class Dropdown : public Selectable, public IPointerClickHandler {
  public:
    std::vector<DropdownOption> options;
    Ref<Text> captionText;
    Ref<UIImage> captionImage;
    UIEvent<int> onValueChanged;

    // Look of the list (canvas units and colours).
    float itemHeight = 40;
    float maxListHeight = 320;
    int fontSize = 22;
    std::shared_ptr<Sprite> listSprite;
    Color listColor = Color::Rgb(38, 32, 44);
    Color itemColor = Color::Rgb(58, 50, 66);
    Color chosenItemColor = Color::Rgb(96, 78, 54);
    Color textColor = Color::Rgb(236, 226, 208);

    // The chosen option's index; 0 with no options.
    int value() const;
    void SetValue(int v);  // clamped to the options; notifies when it changes
    void SetValueWithoutNotify(int v);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    // Shows the chosen option in the caption (after options change).
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return static_cast<bool>(*list_); }
    // The open list's root (a canvas object), or nullptr.
    GameObject* list() const { return list_->get(); }

    void OnPointerClick(PointerEventData& e) override;
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void Set(int v, bool notify);
    void Choose(int index);
    int value_ = 0;
    NotCopied<Ref<GameObject>> list_;  // the open list belongs to the original
    NotCopied<Ref<GameObject>> blocker_;
};

}  // namespace platform

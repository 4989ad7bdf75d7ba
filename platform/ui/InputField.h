#pragma once
// A one-line text entry. A press focuses it; typed text (Input::inputString)
// is filtered by contentType and characterLimit; Backspace deletes the last
// character. Editing ends (onEndEdit with the text) on Return or when focus
// leaves (a press elsewhere, DeactivateInputField, the object disabled).
//
// The textComponent shows the text (as asteriskChar per character for
// Password, never the text itself), and the placeholder shows while the text
// is empty. The shown text is never read as rich text.

#include <string>

#include "platform/engine/Object.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace platform {

class Graphic;
class Text;

enum class ContentType { Standard, Password, EmailAddress, IntegerNumber };

class InputField : public Selectable, public IPointerClickHandler {
  public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;          // characters (not bytes); 0: no limit
    std::string asteriskChar = "•";  // one character, UTF-8
    bool readOnly = false;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    // Sets the text from code (filtered and limited like typing); notifies
    // onValueChanged when it changes.
    void SetText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    // What the text component shows (masked for passwords, caret excluded).
    std::string displayText() const;

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Whether a character (one code point, UTF-8) may be typed at the end of `current`.
    static bool Accepts(ContentType type, const std::string& current, std::string_view ch);

  private:
    std::string Filter(const std::string& t) const;
    void Set(const std::string& t, bool notify);
    void Refresh();
    void EndEdit();
    std::string text_;
    NotCopied<bool> focused_;
};

}  // namespace platform

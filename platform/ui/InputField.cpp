/*
 * Keeps a filtered UTF-8 string in step with typed input, the selection and the text on screen.
 * Gaining the selection starts an edit and losing it ends one, so clicks, OnSelect and
 * ActivateInputField lead into each other, and focused_ stops repeats. While focused, Update
 * applies the frame's typed characters at the end of the text, and Refresh shows the result. Typed
 * text and text set from code both pass through Accepts, one code point at a time.
 */
#include "platform/ui/InputField.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace platform {
namespace {

constexpr float kCaretBlink = 0.5f;  // seconds on, seconds off

// Counts the bytes that are not continuation bytes (10xxxxxx): "aé" is three bytes but counts as
// 2.
size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Splits UTF-8 into code points; a malformed byte becomes a code point of its own.
std::vector<std::string_view> CodePoints(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        size_t j = i + 1;
        while (j < s.size() && (static_cast<unsigned char>(s[j]) & 0xC0) == 0x80) ++j;
        out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// Pops bytes from the end up to and including a lead byte, so "é" (C3 A9) goes whole. An empty
// string is left alone.
void PopCodePoint(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

}  // namespace

// The answer depends on what is already there: a minus is accepted only as the first character,
// and '@' only once.
bool InputField::Accepts(ContentType type, const std::string& current, std::string_view ch) {
    if (ch.empty()) return false;
    unsigned char c = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1 && (c < 0x20 || c == 0x7F)) return false;  // control characters
    switch (type) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            if (ch.size() != 1) return false;
            if (c >= '0' && c <= '9') return true;
            return c == '-' && current.empty();
        case ContentType::EmailAddress: {
            if (ch.size() != 1) return false;
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
                return true;
            static constexpr std::string_view kAllowed = "!#$%&'*+-/=?^_`{|}~.@";
            if (c == '@') return current.find('@') == std::string::npos;
            return kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
        }
    }
    return false;
}

std::string InputField::Filter(const std::string& t) const {
    std::string out;
    size_t count = 0;
    for (std::string_view cp : CodePoints(t)) {
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        // Rejected characters do not use up the limit, and the rules see the output so far rather
        // than the input: for IntegerNumber with limit 3, "a-1b23" gives "-12".
        if (!Accepts(contentType, out, cp)) continue;
        out += cp;
        ++count;
    }
    return out;
}

void InputField::SetText(const std::string& t) {
    Set(t, true);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
    Set(t, false);
}

void InputField::Set(const std::string& t, bool notify) {
    std::string filtered = Filter(t);
    bool changed = filtered != text_;
    // Stored and shown before the event, so listeners already read the new text.
    text_ = std::move(filtered);
    Refresh();
    if (changed && notify) onValueChanged.Invoke(text_);
}

std::string InputField::displayText() const {
    if (contentType != ContentType::Password) return text_;
    std::string out;
    for (size_t i = 0, n = Utf8Length(text_); i < n; ++i) out += asteriskChar;
    return out;
}

void InputField::Refresh() {
    if (Text* t = textComponent.get()) {
        t->supportRichText = false;
        std::string shown = displayText();
        // The caret shows in the first half of each one-second cycle: at 3.2 s the remainder is
        // 0.2 and it is on, at 3.7 s it is off.
        if (focused_ && std::fmod(Time::realtimeSinceStartup(), 2 * kCaretBlink) < kCaretBlink)
            shown += "|";
        t->text = std::move(shown);
    }
    if (Graphic* p = placeholder.get()) p->gameObject()->SetActive(text_.empty() && !focused_);
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || readOnly || !isActiveAndEnabled()) return;
    if (EventSystem::currentSelectedGameObject() != gameObject())
        EventSystem::SetSelectedGameObject(gameObject());
    // Checked after the selection call, because that can reach OnSelect, which calls this method
    // again and may already have started the edit.
    if (focused_) return;
    focused_ = true;
    Input::SetTextInputWanted(true);
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    EndEdit();
}

void InputField::EndEdit() {
    // Cleared before onEndEdit runs, so a listener that calls DeactivateInputField does not end
    // the edit twice.
    focused_ = false;
    Input::SetTextInputWanted(false);
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (e.button != 0) return;
    ActivateInputField();
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::Awake() {
    Selectable::Awake();
    // Text present before Awake is held to the same rules, without notifying.
    text_ = Filter(text_);
    Refresh();
}

void InputField::Update() {
    if (!focused_) return;
    // A field that stops being interactable during an edit ends it here, and this frame's typed
    // characters are not applied.
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    const std::string& typed = Input::inputString();
    // Edits go to a copy, so a frame's input raises onValueChanged at most once: typing "a" and
    // Backspace in one frame raises none.
    std::string next = text_;
    bool submit = false;
    for (std::string_view cp : CodePoints(typed)) {
        if (cp == "\b") {
            PopCodePoint(next);
        } else if (cp == "\n" || cp == "\r") {
            submit = true;
            // Anything typed after Return in the same frame is dropped.
            break;
        } else if ((characterLimit <= 0 ||
                    Utf8Length(next) < static_cast<size_t>(characterLimit)) &&
                   Accepts(contentType, next, cp)) {
            next += cp;
        }
    }
    if (next != text_) {
        text_ = std::move(next);
        onValueChanged.Invoke(text_);
    }
    if (submit) {
        EventSystem::SetSelectedGameObject(nullptr);  // ends the edit through OnDeselect
        // Covers a focused field that was not the selected object and so got no OnDeselect.
        if (focused_) EndEdit();
        return;
    }
    Refresh();  // caret blink
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // Otherwise the request for text input would outlast the disabled field.
    if (focused_) EndEdit();
}

}  // namespace platform

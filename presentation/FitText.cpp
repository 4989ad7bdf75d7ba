/*
 * Shrinks a label's font until its text fits on one line, measuring again only when the text or
 * the rectangle's width has changed.
 */
#include "presentation/FitText.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace presentation {

void FitText::Awake() {
    if (!text) text = platform::Ref<platform::Text>(GetComponent<platform::Text>());
    if (text && maxSize <= 0) maxSize = text->fontSize;
}

void FitText::Fit() {
    platform::Text* t = text.get();
    auto* rt = GetComponent<platform::RectTransform>();
    if (!t || !rt) return;
    // Remembered so that LateUpdate can tell when this fit is out of date.
    fitted_ = t->text;
    width_ = rt->rect().width;
    t->wrap = false;
    // Starts again from the top, so a shorter text gets its larger font back.
    t->fontSize = maxSize;
    while (t->fontSize > minSize && t->PreferredSize().x > width_) --t->fontSize;
}

void FitText::LateUpdate() {
    platform::Text* t = text.get();
    auto* rt = GetComponent<platform::RectTransform>();
    if (!t || !rt) return;
    if (t->text != fitted_ || rt->rect().width != width_) Fit();
}

}  // namespace presentation

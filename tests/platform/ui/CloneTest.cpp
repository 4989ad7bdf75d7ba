#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UIImage.h"

namespace {

using namespace platform;

// A copied control drives its own parts, not the original's.
TEST(UIClone, CopiedControlsPointAtTheirOwnParts) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();

    auto* toggleObj = GameObject::Create("Toggle", &canvas->transform());
    toggleObj->AddComponent<RectTransform>();
    auto* check = GameObject::Create("check", &toggleObj->transform());
    check->AddComponent<RectTransform>();
    auto* toggle = toggleObj->AddComponent<Toggle>();
    toggle->graphic = Ref<Graphic>(check->AddComponent<UIImage>());
    toggle->targetGraphic = toggle->graphic;

    auto* sliderObj = GameObject::Create("Slider", &canvas->transform());
    sliderObj->AddComponent<RectTransform>();
    auto* fill = GameObject::Create("fill", &sliderObj->transform());
    auto* slider = sliderObj->AddComponent<Slider>();
    slider->fillRect = Ref<RectTransform>(fill->AddComponent<RectTransform>());

    GameObject* toggleCopy = Instantiate(toggleObj, &canvas->transform());
    GameObject* sliderCopy = Instantiate(sliderObj, &canvas->transform());
    auto* t2 = toggleCopy->GetComponent<Toggle>();
    auto* s2 = sliderCopy->GetComponent<Slider>();
    ASSERT_TRUE(t2 && s2);
    EXPECT_EQ(t2->graphic->gameObject(), toggleCopy->transform().Find("check")->gameObject());
    EXPECT_EQ(t2->targetGraphic.get(), t2->graphic.get());
    EXPECT_EQ(s2->fillRect->gameObject(), sliderCopy->transform().Find("fill")->gameObject());

    t2->SetIsOn(false);
    EXPECT_FALSE(toggleCopy->transform().Find("check")->gameObject()->activeSelf());
    EXPECT_TRUE(check->activeSelf()) << "the original's check mark stays";
}

}  // namespace

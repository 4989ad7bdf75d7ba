/*
 * Checks that Instantiate gives a copied UI tree references to its own parts and not to those of
 * the original. The kControls table holds one builder per control; a parameterized test copies
 * each result and lists the faults that CopyFaults finds between the two trees. The other tests
 * look at single controls by hand or drive a copy by input or setter and then check that the
 * original has not moved or switched. Two of them pick their builder from kControls by index, so
 * the order of that table matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/AnimatorCanvasGroup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/FixedJoystick.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "platform/ui/UIImage.h"
#include "tests/platform/ui/UITestScene.h"
#include "tests/support/CloneCheck.h"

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
    // Both references name the same image, so the copy has to map them to one and the same new
    // image, which is checked below.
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
    // The expected part is looked up by name inside the copy, so a reference left on the
    // original's child fails the comparison even though both children are called "check".
    EXPECT_EQ(t2->graphic->gameObject(), toggleCopy->transform().Find("check")->gameObject());
    EXPECT_EQ(t2->targetGraphic.get(), t2->graphic.get());
    EXPECT_EQ(s2->fillRect->gameObject(), sliderCopy->transform().Find("fill")->gameObject());

    // Switching the toggle off deactivates the object of its graphic. With a reference shared
    // between the two toggles, this call would hide the original's check mark.
    t2->SetIsOn(false);
    EXPECT_FALSE(toggleCopy->transform().Find("check")->gameObject()->activeSelf());
    EXPECT_TRUE(check->activeSelf()) << "the original's check mark stays";
}

// Every control, each with every Ref it has pointing at its own parts, copied
// whole: the copy must hold nothing of the original.
struct Control {
    // Becomes the suffix of the generated test name, so it must be unique in the table and made of
    // characters that GoogleTest accepts there: letters, digits and underscores.
    const char* name;
    // Builds the control below the given canvas and returns its topmost object. All its parts must
    // hang below that object, since only that subtree is passed to Instantiate.
    std::function<GameObject*(Transform* canvas)> build;
};

GameObject* Part(Transform* parent, const char* name) {
    GameObject* g = GameObject::Create(name, parent);
    g->AddComponent<RectTransform>();
    return g;
}

// Returns the new component and not its object, so that the result can be assigned straight to a
// control's reference.
template <class G>
G* PartWith(Transform* parent, const char* name) {
    return Part(parent, name)->AddComponent<G>();
}

// Other tests use entry 0 (FixedJoystick) and entry 2 (ToggleGroup) by index, so append new
// controls at the end or adjust those tests.
const Control kControls[] = {
    // name, how it is built
    {"FixedJoystick",
     [](Transform* canvas) {
         GameObject* base = Part(canvas, "Joystick");
         base->AddComponent<UIImage>();
         auto* js = base->AddComponent<FixedJoystick>();
         // One reference leads back to the control's own object and the next one to a child, so
         // both directions are covered.
         js->background = base->GetComponent<RectTransform>();
         js->handle = PartWith<UIImage>(&base->transform(), "Knob")->rectTransform();
         return base;
     }},
    {"Button",
     [](Transform* canvas) {
         GameObject* g = Part(canvas, "Button");
         g->AddComponent<UIImage>();
         auto* b = g->AddComponent<Button>();
         // The listener captures this reference by value, so the button points at its label from
         // inside a closure as well as through targetGraphic.
         Ref<Text> label(PartWith<Text>(&g->transform(), "Label"));
         b->targetGraphic = label;
         b->onClick.AddListener([label] {
             if (label) label->text = "pressed";
         });
         return g;
     }},
    {"ToggleGroup",
     [](Transform* canvas) {
         GameObject* g = Part(canvas, "Tabs");
         auto* group = g->AddComponent<ToggleGroup>();
         for (const char* name : {"First", "Second"}) {
             GameObject* t = Part(&g->transform(), name);
             auto* toggle = t->AddComponent<Toggle>();
             toggle->graphic = PartWith<UIImage>(&t->transform(), "Check");
             toggle->targetGraphic = t->AddComponent<UIImage>();
             // The group sits on the parent, so this reference runs upwards in the tree, unlike
             // the graphics above.
             toggle->SetGroup(group);
         }
         return g;
     }},
    {"Slider",
     [](Transform* canvas) {
         GameObject* g = Part(canvas, "Slider");
         auto* s = g->AddComponent<Slider>();
         s->fillRect = Part(&g->transform(), "Fill")->GetComponent<RectTransform>();
         auto* handle = PartWith<UIImage>(&g->transform(), "Handle");
         s->handleRect = handle->rectTransform();
         s->targetGraphic = handle;
         return g;
     }},
    {"Dropdown",
     [](Transform* canvas) {
         GameObject* g = Part(canvas, "Dropdown");
         auto* d = g->AddComponent<Dropdown>();
         d->targetGraphic = g->AddComponent<UIImage>();
         d->captionText = PartWith<Text>(&g->transform(), "Label");
         d->captionImage = PartWith<UIImage>(&g->transform(), "Icon");
         d->AddOptions({"Low", "High"});
         return g;
     }},
    {"InputField",
     [](Transform* canvas) {
         GameObject* g = Part(canvas, "Input");
         auto* f = g->AddComponent<InputField>();
         f->targetGraphic = g->AddComponent<UIImage>();
         f->textComponent = PartWith<Text>(&g->transform(), "Text");
         f->placeholder = PartWith<Text>(&g->transform(), "Placeholder");
         f->SetText("hero");
         return g;
     }},
    {"ScrollRect",
     [](Transform* canvas) {
         GameObject* g = Part(canvas, "Scroll");
         auto* s = g->AddComponent<ScrollRect>();
         GameObject* view = Part(&g->transform(), "Viewport");
         view->AddComponent<RectMask2D>();
         s->viewport = view->GetComponent<RectTransform>();
         // The content lies two levels below the control, so references into grandchildren have to
         // be mapped too.
         s->content = Part(&view->transform(), "Content")->GetComponent<RectTransform>();
         return g;
     }},
    {"Panel",
     [](Transform* canvas) {
         // Sets no references between its parts; it is here for the canvas and group components
         // that the other builders don't use.
         GameObject* g = Part(canvas, "Panel");
         g->AddComponent<Canvas>();
         g->AddComponent<CanvasGroup>();
         g->AddComponent<AnimatorCanvasGroup>();
         g->AddComponent<UIImage>();
         PartWith<Text>(&g->transform(), "Title")->text = "Bag";
         return g;
     }},
};

class UICloneEvery : public testing::TestWithParam<Control> {};

TEST_P(UICloneEvery, CopyHoldsNothingOfTheOriginal) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    GameObject* original = GetParam().build(&canvas->transform());
    GameObject* copy = Instantiate(original, &canvas->transform());
    ASSERT_NE(copy, nullptr);
    // Names all component types that the builders add. A builder that brings in a new type needs
    // that type added here too.
    const auto sizes =
        testsupport::SizesOf<RectTransform, UIImage, Text, Canvas, CanvasGroup, AnimatorCanvasGroup,
                             RectMask2D, Button, Toggle, ToggleGroup, Slider, Dropdown, InputField,
                             ScrollRect, FixedJoystick>();
    // ADD_FAILURE does not stop the test, so one run reports the complete list of faults for a
    // control.
    for (const std::string& fault : testsupport::CopyFaults(*original, *copy, sizes))
        ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Controls, UICloneEvery, testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.name); });

// A copied joystick moves its own knob; the original's stays put.
TEST(UIClone, ACopiedJoystickDrivesItsOwnKnob) {
    Input::Install();
    uitest::UIScene scene;
    GameObject* base = kControls[0].build(scene.t());
    // The base is 200 wide and centred 300 left of the middle, and the copy goes 300 to the right.
    // They cover -400 to -200 and 200 to 400, so a press on one can't touch the other.
    base->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {-300, 0}, {200, 200});
    GameObject* copy = Instantiate(base, scene.t());
    copy->GetComponent<RectTransform>()->anchoredPosition = {300, 0};
    const auto knob = [](GameObject* g) {
        return g->transform().Find("Knob")->gameObject()->GetComponent<RectTransform>();
    };
    // The press lands 80 right of the copy's centre, inside its half width of 100. It moves the
    // knob by itself, without a drag.
    uitest::MouseDown(uitest::CenterOf(copy) + Vec2{80, 0});
    EXPECT_GT(knob(copy)->anchoredPosition.x, 0);
    // Compared exactly, because the original's knob must not have been moved at all.
    EXPECT_EQ(knob(base)->anchoredPosition, (Vec2{0, 0}));
    EXPECT_GT(copy->GetComponent<FixedJoystick>()->Horizontal(), 0);
    EXPECT_FALSE(base->GetComponent<FixedJoystick>()->isHeld());
}

// Grouped toggles copied with their group stay exclusive among themselves.
TEST(UIClone, CopiedTabsFormAGroupOfTheirOwn) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>()->Stretch();
    GameObject* tabs = kControls[2].build(&canvas->transform());
    GameObject* copy = Instantiate(tabs, &canvas->transform());
    auto* first = copy->transform().Find("First")->gameObject()->GetComponent<Toggle>();
    auto* second = copy->transform().Find("Second")->gameObject()->GetComponent<Toggle>();
    // Compares pointers: the copied toggle must belong to the group component on the copied
    // parent, not to the one it was cloned from.
    EXPECT_EQ(first->group(), copy->GetComponent<ToggleGroup>());
    first->SetIsOn(true);
    EXPECT_FALSE(second->isOn());
    // The switch in the copy must neither turn off the original's active tab nor add a toggle to
    // its group.
    EXPECT_EQ(tabs->GetComponent<ToggleGroup>()->ActiveToggles().size(), 1u)
        << "the original group is left alone";
}

}  // namespace

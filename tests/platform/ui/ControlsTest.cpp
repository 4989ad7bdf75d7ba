/*
 * Feeds simulated mouse, touch, key and text input to small UI scenes and checks the resulting
 * values, events, visibility and geometry. Each test builds its own UIScene, places boxes in it,
 * attaches a control and then sends input. Checks can follow the mouse helpers directly, while raw
 * Input::Feed calls need a Frame before their effect is looked at. Boxes are placed with y counted
 * up from the bottom, but pointer positions are screen pixels with y counted down from the top of
 * a 720 pixel high screen.
 */
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FixedJoystick.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "tests/platform/ui/UITestScene.h"

using namespace uitest;

namespace {

// ---------------- Button ----------------

TEST(ButtonTest, ClicksOnlyWhileInteractable) {
    UIScene scene;
    GameObject* g = Box(scene.t(), "button", 100, 100, 200, 80);
    auto* button = g->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // This first click proves that the position hits the button, so the unchanged counts below
    // mean a refused click and not a miss.
    Click(CenterOf(g));
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    Click(CenterOf(g));
    EXPECT_EQ(clicks, 1);
    // The button's own flag is restored first, so that only the group can be what blocks the next
    // click.
    button->interactable = true;
    g->AddComponent<CanvasGroup>()->interactable = false;  // a group can lock a whole page
    Click(CenterOf(g));
    EXPECT_EQ(clicks, 1);
}

TEST(ButtonTest, TintFollowsTheState) {
    UIScene scene;
    GameObject* g = Box(scene.t(), "button", 100, 100, 200, 80);
    auto* button = g->AddComponent<Button>();
    auto* image = g->GetComponent<UIImage>();
    Frame();
    EXPECT_EQ(image->tint, button->colors.normalColor);
    MouseMove(CenterOf(g));
    EXPECT_EQ(image->tint, button->colors.highlightedColor);
    MouseDown(CenterOf(g));
    EXPECT_EQ(image->tint, button->colors.pressedColor);
    MouseUp(CenterOf(g));
    // The pointer still rests on the button after the release, so this also shows that the
    // disabled colour wins over the highlighted one.
    button->interactable = false;
    Frame();
    EXPECT_EQ(image->tint, button->colors.disabledColor);
}

// ---------------- Toggle ----------------

TEST(ToggleTest, ClickFlipsAndShowsTheCheckMark) {
    UIScene scene;
    GameObject* g = Box(scene.t(), "toggle", 100, 100, 40, 40);
    GameObject* check = Box(&g->transform(), "check", 5, 5, 30, 30);
    // The mark covers 5 to 35 of the toggle's 40 pixels, including the centre where the clicks
    // land. Taking it out of hit testing leaves those clicks to the toggle's own image.
    check->GetComponent<UIImage>()->raycastTarget = false;
    auto* toggle = g->AddComponent<Toggle>();
    toggle->graphic = check->GetComponent<UIImage>();
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    // The toggle starts switched on, so the first click turns it off.
    Click(CenterOf(g));
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->activeSelf());
    Click(CenterOf(g));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->activeSelf());
    // Changes the state silently, so the SetIsOn that follows finds nothing to change. Only the
    // two clicks end up in the list.
    toggle->SetIsOnWithoutNotify(false);
    toggle->SetIsOn(false);  // no change, no call
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
}

TEST(ToggleTest, GroupKeepsExactlyOneOn) {
    UIScene scene;
    auto* group = scene.root->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        auto* t = Box(scene.t(), "t" + std::to_string(i), 100 + 60.0f * i, 100, 40, 40)
                      ->AddComponent<Toggle>();
        // The state is set before the toggle joins the group, so the group receives one toggle
        // that is on and two that are off.
        t->SetIsOnWithoutNotify(i == 0);
        t->SetGroup(group);
        toggles.push_back(t);
    }
    auto onStates = [&] {
        std::vector<bool> s;
        for (auto* t : toggles) s.push_back(t->isOn());
        return s;
    };
    // The click turns the third toggle on, and the group turns the first one off in response.
    Click(CenterOf(toggles[2]->gameObject()));
    EXPECT_EQ(onStates(), (std::vector<bool>{false, false, true}));
    Click(CenterOf(toggles[2]->gameObject()));  // the last one on stays on
    EXPECT_EQ(onStates(), (std::vector<bool>{false, false, true}));
    // With this flag the same click that was refused above now leaves the group with no toggle on.
    group->allowSwitchOff = true;
    Click(CenterOf(toggles[2]->gameObject()));
    EXPECT_EQ(onStates(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(group->AnyTogglesOn());
}

// ---------------- Slider ----------------

struct SliderScene {
    // Members are built in the order they are declared, so the scene has to come first and each
    // parent before its children. Both areas span the whole 400 by 40 track.
    UIScene scene;
    GameObject* root = Box(scene.t(), "slider", 100, 100, 400, 40, false);
    GameObject* fillArea = Box(&root->transform(), "fillArea", 0, 0, 400, 40, false);
    // Starts with no size at all; the slider gives it its extent through fillRect, up to the full
    // 400 at the maximum value.
    GameObject* fill = Box(&fillArea->transform(), "fill", 0, 0, 0, 0);
    GameObject* handleArea = Box(&root->transform(), "handleArea", 0, 0, 400, 40, false);
    GameObject* handle = Box(&handleArea->transform(), "handle", 0, 0, 20, 0);
    Slider* slider = nullptr;
    SliderScene() {
        root->AddComponent<UIImage>();  // the track catches the presses
        fill->GetComponent<RectTransform>()->pivot = {0, 0};
        // With a centred pivot, the middle of the handle marks the value, which the test on the
        // handle's x position relies on.
        handle->GetComponent<RectTransform>()->pivot = {.5f, .5f};
        slider = root->AddComponent<Slider>();
        slider->fillRect = fill->GetComponent<RectTransform>();
        slider->handleRect = handle->GetComponent<RectTransform>();
    }
    // Screen point at a fraction along the track.
    Vec2 At(float f) const { return {100 + 400 * f, 720 - 120}; }
};

TEST(SliderTest, PressAndDragSetTheValue) {
    SliderScene s;
    // The range is set before the listener is added, so the list records nothing but the changes
    // made by the pointer.
    s.slider->minValue = 0;
    s.slider->maxValue = 10;
    std::vector<float> seen;
    s.slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    MouseDown(s.At(0.25f));
    EXPECT_NEAR(s.slider->value(), 2.5f, 1e-4f);
    // From 0.25 to 0.252 is 400 * 0.002 = 0.8 pixels, so a drag threshold of even one pixel would
    // leave the value at 2.5.
    MouseMove(s.At(0.252f));  // the slider follows from the first pixel
    EXPECT_NEAR(s.slider->value(), 2.52f, 1e-3f);
    MouseMove(s.At(1.5f));  // past the end: clamped
    MouseUp(s.At(1.5f));
    EXPECT_EQ(s.slider->value(), 10);
    // One call each for the press, the short move and the clamped move. The release at the same
    // point changes nothing and adds none.
    EXPECT_EQ(seen.size(), 3u);
    // The fill reaches the value and the handle sits on it.
    Rect fill = s.fill->GetComponent<RectTransform>()->canvasRect();
    EXPECT_NEAR(fill.width, 400, 1e-3f);
    s.slider->SetValue(5);
    Frame();
    // Half the range gives half the track: a fill of 200, and a handle centre at 100 + 200 = 300.
    EXPECT_NEAR(s.fill->GetComponent<RectTransform>()->canvasRect().width, 200, 1e-3f);
    EXPECT_NEAR(CenterOf(s.handle).x, 300, 1e-3f);
}

TEST(SliderTest, WholeNumbersRoundAndClamp) {
    SliderScene s;
    s.slider->wholeNumbers = true;
    s.slider->minValue = 1;
    s.slider->maxValue = 7;
    struct Case {
        float set, want;
    };
    // The cases run in turn on one slider. NaN follows a case that leaves 7, so reading back 1
    // shows that it becomes the minimum and doesn't just keep the old value. 3.4 and 3.5 lie on
    // either side of the rounding point.
    const Case cases[] = {
        // set, value read back
        {3.4f, 3}, {3.5f, 4}, {0, 1}, {99, 7}, {-5, 1}, {6.6f, 7}, {std::nanf(""), 1},
    };
    for (const auto& c : cases) {
        s.slider->SetValue(c.set);
        EXPECT_EQ(s.slider->value(), c.want) << c.set;
    }
    MouseDown(s.At(0.5f));  // 1 + 6 * 0.5 = 4
    EXPECT_EQ(s.slider->value(), 4);
    // Changing the range later keeps the value inside it.
    s.slider->maxValue = 2;
    // The value was 4 and no SetValue came in between, so lowering the maximum is enough to bring
    // it down to 2.
    EXPECT_EQ(s.slider->value(), 2);
}

TEST(SliderTest, ReverseDirectionMeasuresFromTheRight) {
    SliderScene s;
    s.slider->direction = SliderDirection::RightToLeft;
    // A quarter of the way from the left is three quarters from the right, hence 0.75 on the
    // default range.
    MouseDown(s.At(0.25f));
    EXPECT_NEAR(s.slider->value(), 0.75f, 1e-4f);
}

// ---------------- InputField ----------------

struct FieldScene {
    UIScene scene;
    GameObject* box = Box(scene.t(), "input", 100, 100, 300, 50);
    GameObject* label = Box(&box->transform(), "Text", 0, 0, 300, 50, false);
    GameObject* hint = Box(&box->transform(), "Placeholder", 0, 0, 300, 50, false);
    InputField* field = nullptr;
    Text* text = nullptr;
    std::vector<std::string> ends;
    FieldScene() {
        text = label->AddComponent<Text>();
        // Neither text takes part in hit testing, so a click in the middle reaches the box that
        // carries the field.
        text->raycastTarget = false;
        auto* p = hint->AddComponent<Text>();
        p->text = "Password";
        p->raycastTarget = false;
        field = box->AddComponent<InputField>();
        field->textComponent = text;
        field->placeholder = p;
        // The listener keeps a pointer to this object, so a FieldScene must stay where it was
        // built and not be copied or moved.
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    }
    // The whole string goes in before one frame runs, so the field reports it as a single change:
    // typing "ab" gives one call, not two.
    void Type(std::string_view s) {
        Input::FeedText(s);
        Frame();
    }
    // Press and release get a frame each, so the key is up again before the next one is fed.
    void Key(KeyCode k) {
        Input::FeedKey(k, true);
        Frame();
        Input::FeedKey(k, false);
        Frame();
    }
};

TEST(InputFieldTest, PasswordShowsDotsAndNeverTheText) {
    FieldScene f;
    f.field->contentType = ContentType::Password;
    // Typed text goes to the focused field only, so the click has to come before Type.
    Click(CenterOf(f.box));
    ASSERT_TRUE(f.field->isFocused());
    // Focus alone hides the placeholder, although the text is still empty here.
    EXPECT_FALSE(f.hint->activeSelf());
    f.Type("s3cr€t");
    EXPECT_EQ(f.field->text(), "s3cr€t");
    // The mask counts characters and not bytes: the text has six characters, but eight bytes in
    // UTF-8 because the euro sign takes three.
    EXPECT_EQ(f.field->displayText(), "••••••");
    // The label is what gets drawn, so the plain text must be absent there too and not just from
    // displayText.
    EXPECT_EQ(f.text->text.find("s3cr"), std::string::npos);
    f.field->asteriskChar = "*";
    EXPECT_EQ(f.field->displayText(), "******");
    EXPECT_FALSE(f.text->supportRichText);
}

TEST(InputFieldTest, ReturnAndFocusLossEndTheEdit) {
    FieldScene f;
    std::vector<std::string> changes;
    f.field->onValueChanged.AddListener([&](const std::string& t) { changes.push_back(t); });
    Click(CenterOf(f.box));
    EXPECT_TRUE(Input::textInputWanted());
    f.Type("ab");
    f.Key(KeyCode::Backspace);
    f.Type("c");
    f.Key(KeyCode::Return);
    EXPECT_FALSE(f.field->isFocused());
    // The request for text input follows the focus: it is raised by the click and dropped when
    // Return ends the edit.
    EXPECT_FALSE(Input::textInputWanted());
    EXPECT_EQ(f.ends, (std::vector<std::string>{"ac"}));
    // Return ends the edit without changing the text, so it adds no entry here.
    EXPECT_EQ(changes, (std::vector<std::string>{"ab", "a", "ac"}));
    f.Type("ignored while not focused");
    EXPECT_EQ(f.field->text(), "ac");

    // A second edit carries on from the kept text, so "d" is appended to "ac".
    Click(CenterOf(f.box));
    f.Type("d");
    // The box covers x 100 to 400 and y 570 to 620 on the screen, so this press is well outside
    // it.
    Click({1000, 100});  // a press elsewhere takes the focus away
    EXPECT_FALSE(f.field->isFocused());
    EXPECT_EQ(f.ends, (std::vector<std::string>{"ac", "acd"}));
    // The placeholder is active exactly when the text is empty; with "acd" entered it stays
    // hidden.
    EXPECT_TRUE(f.hint->activeSelf() == f.field->text().empty());
}

TEST(InputFieldTest, CharacterLimitCountsCharacters) {
    FieldScene f;
    f.field->characterLimit = 3;
    Click(CenterOf(f.box));
    // Each of these letters takes two bytes in UTF-8, so a limit counted in bytes would cut inside
    // the second one. SetText below obeys the same limit as typing.
    f.Type("äöüß");
    EXPECT_EQ(f.field->text(), "äöü");
    f.field->SetText("abcdef");
    EXPECT_EQ(f.field->text(), "abc");
}

struct AcceptCase {
    ContentType type;
    // What is accepted depends on the text so far: a minus only goes in at the start of a number,
    // and a second @ is refused in an address.
    const char* current;
    const char* ch;
    bool ok;
};

TEST(InputFieldTest, ContentTypesFilterTyping) {
    // The non-Latin digit is refused, so an integer field takes only the ASCII digits and not
    // every character that Unicode counts as a digit.
    const AcceptCase cases[] = {
        // type, text so far, typed character, accepted
        {ContentType::Standard, "", "a", true},
        {ContentType::Standard, "", "€", true},
        {ContentType::Standard, "", "\t", false},
        {ContentType::Password, "x", " ", true},
        {ContentType::IntegerNumber, "", "-", true},
        {ContentType::IntegerNumber, "1", "-", false},
        {ContentType::IntegerNumber, "1", "7", true},
        {ContentType::IntegerNumber, "1", ".", false},
        {ContentType::IntegerNumber, "", "٣", false},
        {ContentType::EmailAddress, "a", "@", true},
        {ContentType::EmailAddress, "a@b", "@", false},
        {ContentType::EmailAddress, "a", "+", true},
        {ContentType::EmailAddress, "a", " ", false},
        {ContentType::EmailAddress, "a", "é", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InputField::Accepts(c.type, c.current, c.ch), c.ok)
            << static_cast<int>(c.type) << " '" << c.current << "' + '" << c.ch << "'";
    FieldScene f;
    f.field->contentType = ContentType::IntegerNumber;
    // Setting text runs through the filter character by character: the letter is dropped, and so
    // is the last minus, because it no longer stands at the start.
    f.field->SetText("-12a3-");
    EXPECT_EQ(f.field->text(), "-123");
}

// ---------------- Dropdown ----------------

struct DropdownScene {
    UIScene scene;
    GameObject* box = Box(scene.t(), "dropdown", 100, 500, 200, 40);
    GameObject* caption = Box(&box->transform(), "Label", 0, 0, 200, 40, false);
    Dropdown* dropdown = nullptr;
    // Labels count from one and indexes from zero, so option 0 reads "+1" and option 2 reads "+3".
    DropdownScene(int options = 3) {
        auto* t = caption->AddComponent<Text>();
        t->raycastTarget = false;
        dropdown = box->AddComponent<Dropdown>();
        dropdown->captionText = t;
        std::vector<std::string> names;
        for (int i = 0; i < options; ++i) names.push_back("+" + std::to_string(i + 1));
        dropdown->AddOptions(names);
    }
    // Looks into the open list, so call it only while the dropdown is expanded. The row for option
    // i is child i of the content.
    GameObject* Item(int i) const {
        return dropdown->list()->transform().Find("Panel/Content")->GetChild(i)->gameObject();
    }
};

TEST(DropdownTest, ChoosingAnOptionSetsTheValueAndCloses) {
    DropdownScene d;
    std::vector<int> changes;
    d.dropdown->onValueChanged.AddListener([&](int v) { changes.push_back(v); });
    EXPECT_EQ(d.caption->GetComponent<Text>()->text, "+1");
    Click(CenterOf(d.box));
    ASSERT_TRUE(d.dropdown->isExpanded());
    // The list is on top of everything, right below the control.
    GameObject* second = d.Item(1);
    EXPECT_EQ(EventSystem::Raycast(CenterOf(second)), second);
    // Screen y grows downwards, so adding the control's height of 40 to its top gives its lower
    // edge, and the row must lie beyond that.
    EXPECT_GT(CenterOf(second).y, d.box->GetComponent<RectTransform>()->screenRect().y + 40);
    Click(CenterOf(second));
    EXPECT_FALSE(d.dropdown->isExpanded());
    EXPECT_EQ(d.dropdown->value(), 1);
    EXPECT_EQ(d.caption->GetComponent<Text>()->text, "+2");
    EXPECT_EQ(changes, (std::vector<int>{1}));
    Frame();  // the list objects go at the end of the frame
    EXPECT_EQ(GameObject::Find("Dropdown List"), nullptr);
}

TEST(DropdownTest, APressOutsideClosesUnchanged) {
    DropdownScene d;
    // Covers x 600 to 1200 and screen y 120 to 720, so the press at 900, 600 would click this
    // button if the open list let it through.
    GameObject* below = Box(d.scene.t(), "under", 600, 0, 600, 600);
    int clicks = 0;
    below->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Click(CenterOf(d.box));
    Click({900, 600});
    EXPECT_FALSE(d.dropdown->isExpanded());
    EXPECT_EQ(d.dropdown->value(), 0);
    EXPECT_EQ(clicks, 0);  // the open list's blocker took that press
}

TEST(DropdownTest, ValueIsClampedToTheOptions) {
    DropdownScene d;
    // With three options the highest index is 2. After ClearOptions no valid index is left; the
    // value then reads 0 and the caption is empty.
    d.dropdown->SetValue(7);
    EXPECT_EQ(d.dropdown->value(), 2);
    d.dropdown->ClearOptions();
    EXPECT_EQ(d.dropdown->value(), 0);
    EXPECT_EQ(d.caption->GetComponent<Text>()->text, "");
    Click(CenterOf(d.box));  // nothing to show
    EXPECT_FALSE(d.dropdown->isExpanded());
}

TEST(DropdownTest, ManyOptionsScrollAndTheChosenOneIsInView) {
    DropdownScene d(40);
    // Chosen before the list is opened, so opening has to scroll down to row 30 without further
    // input.
    d.dropdown->SetValue(30);
    Click(CenterOf(d.box));
    ASSERT_TRUE(d.dropdown->isExpanded());
    GameObject* chosen = d.Item(30);
    EXPECT_EQ(EventSystem::Raycast(CenterOf(chosen)), chosen);
    EXPECT_NE(EventSystem::Raycast(CenterOf(d.Item(0))), d.Item(0));  // scrolled out, clipped
    Click(CenterOf(chosen));
    EXPECT_EQ(d.dropdown->value(), 30);
}

// ---------------- ScrollRect ----------------

struct ScrollScene {
    UIScene scene;
    // On the screen the viewport covers x 100 to 400 and y 320 to 620, which the drag and wheel
    // positions below rely on.
    GameObject* view = Box(scene.t(), "viewport", 100, 100, 300, 300);
    GameObject* content = nullptr;
    ScrollRect* scroll = nullptr;
    std::vector<GameObject*> items;
    int clicked = -1;
    ScrollScene() {
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        content = GameObject::Create("content", &view->transform());
        auto* crt = content->AddComponent<RectTransform>();
        // The content hangs from the viewport's top edge and takes its full width; a width delta
        // of 0 means exactly as wide as the viewport. Only the height of 1000 is its own.
        crt->anchorMin = {0, 1};
        crt->anchorMax = {1, 1};
        crt->pivot = {.5f, 1};
        crt->sizeDelta = {0, 1000};  // ten rows of 100
        scroll->content = crt;
        for (int i = 0; i < 10; ++i) {
            // Box positions count from the bottom of the content, so row 0 at 900 is the topmost
            // and row 9 at 0 the lowest.
            GameObject* row = Box(&content->transform(), "row" + std::to_string(i), 0,
                                  900 - 100.0f * i, 300, 100);
            row->AddComponent<Button>()->onClick.AddListener([this, i] { clicked = i; });
            items.push_back(row);
        }
    }
};

TEST(ScrollRectTest, DragMovesTheContentWithinItsBounds) {
    ScrollScene s;
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1, 1e-4f);  // top shown
    // Drag up by 150 px: the content follows the finger.
    DragMouse({250, 500}, {250, 350});
    // The drag started on top of a row, and a press that turns into a drag must not count as a
    // click on it.
    EXPECT_EQ(s.clicked, -1);
    Rect content = s.content->GetComponent<RectTransform>()->canvasRect();
    Rect view = s.view->GetComponent<RectTransform>()->canvasRect();
    EXPECT_NEAR(content.y + content.height, view.y + view.height + 150, 1e-3f);
    // Far past the end: stops at the bottom edge.
    DragMouse({250, 600}, {250, 0}, 8);
    // The content can travel 1000 - 300 = 700. After the first 150 there are 550 left, so the drag
    // of 600 asks for more than that and must stop with the bottom edges aligned.
    content = s.content->GetComponent<RectTransform>()->canvasRect();
    EXPECT_NEAR(content.y, view.y, 1e-3f);
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 0, 1e-4f);
    // And back above the top.
    DragMouse({250, 350}, {250, 1100}, 8);
    // 750 pixels back is more than the full travel of 700, so this drag also runs into its limit.
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1, 1e-4f);
}

TEST(ScrollRectTest, RowsStayClickableAndClipped) {
    ScrollScene s;
    Click(CenterOf(s.items[1]));
    EXPECT_EQ(s.clicked, 1);
    // Row 5 lies below the viewport: not hit there.
    EXPECT_EQ(EventSystem::Raycast(CenterOf(s.items[5])), nullptr);
    // At the top, rows 0 to 2 are in view; at the bottom, rows 7 to 9. Row 8 is then in the middle
    // of the viewport and can be clicked.
    s.scroll->SetVerticalNormalizedPosition(0);
    Click(CenterOf(s.items[8]));
    EXPECT_EQ(s.clicked, 8);
}

TEST(ScrollRectTest, WheelScrolls) {
    ScrollScene s;
    // The wheel acts on what lies under the pointer, so the pointer is first placed inside the
    // viewport.
    Input::FeedPointer({250, 500});
    Input::FeedScroll({0, -2});  // towards the user: further down the list
    Frame();
    Rect content = s.content->GetComponent<RectTransform>()->canvasRect();
    Rect view = s.view->GetComponent<RectTransform>()->canvasRect();
    // Measures how far the content's top has moved above the viewport's top: two wheel steps of
    // scrollSensitivity each.
    EXPECT_NEAR(content.y + content.height - (view.y + view.height),
                2 * s.scroll->scrollSensitivity, 1e-3f);
}

// ---------------- FixedJoystick ----------------

struct JoystickCase {
    const char* name;
    Vec2 offset;  // from the base centre, screen pixels (y down)
    Vec2 direction;
    JoystickZone zone;
};

class JoystickTest : public testing::TestWithParam<JoystickCase> {};

TEST_P(JoystickTest, KnobFollowsWithinTheBase) {
    const auto& c = GetParam();
    UIScene scene;
    GameObject* base = Box(scene.t(), "joystick", 100, 100, 200, 200);
    GameObject* knob = GameObject::Create("knob", &base->transform());
    auto* krt = knob->AddComponent<RectTransform>();
    krt->sizeDelta = {60, 60};
    // The knob lies over the centre where the press begins, so it is taken out of hit testing to
    // let the base receive it.
    knob->AddComponent<UIImage>()->raycastTarget = false;
    auto* js = base->AddComponent<FixedJoystick>();
    js->handle = krt;
    Vec2 centre = CenterOf(base);
    MouseDown(centre);
    // Offsets are divided by the base radius of 100 and y is flipped, so -60, 60 gives -0.6, -0.6.
    // Only lengths above 1 are shortened: 200, -200 gives 2, 2 and ends as 0.70711, 0.70711.
    MouseMove(centre + c.offset);
    EXPECT_NEAR(js->Horizontal(), c.direction.x, 1e-3f) << c.name;
    EXPECT_NEAR(js->Vertical(), c.direction.y, 1e-3f) << c.name;
    EXPECT_EQ(js->zone(), c.zone) << c.name;
    EXPECT_LE(js->Direction().Length(), 1.0001f);
    // The knob sits where the direction points, within the base radius.
    Vec2 k = CenterOf(knob) - centre;
    EXPECT_NEAR(k.x, c.direction.x * 100, 1e-2f);
    // The minus turns the direction's y, which counts up, back into screen pixels, which count
    // down.
    EXPECT_NEAR(k.y, -c.direction.y * 100, 1e-2f);
    MouseUp(centre + c.offset);
    // Letting go resets the direction and brings the knob back to the centre, wherever the pointer
    // was released.
    EXPECT_EQ(js->Direction(), (Vec2{}));
    EXPECT_EQ(CenterOf(knob), centre);
}

// The small push shows that direction and zone are separate: 0.1 is still reported as a direction,
// but is too short to count as a zone.
INSTANTIATE_TEST_SUITE_P(
    Cases, JoystickTest,
    testing::Values(
        // name, press offset (px, y down), direction (y up), zone
        JoystickCase{"centre", {0, 0}, {0, 0}, JoystickZone::None},
        JoystickCase{"half_right", {50, 0}, {.5f, 0}, JoystickZone::Right},
        JoystickCase{"up_is_positive", {0, -100}, {0, 1}, JoystickZone::Up},
        JoystickCase{"beyond_the_rim_is_clamped", {300, 0}, {1, 0}, JoystickZone::Right},
        JoystickCase{"diagonal", {-60, 60}, {-.6f, -.6f}, JoystickZone::DownLeft},
        JoystickCase{"far_diagonal", {200, -200}, {.70711f, .70711f}, JoystickZone::UpRight},
        JoystickCase{"small_push", {10, 0}, {.1f, 0}, JoystickZone::None}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JoystickZones, EightSectorsOf45Degrees) {
    struct Case {
        Vec2 d;
        JoystickZone z;
    };
    // Each sector reaches 22.5° to both sides of its middle. The first four cases lie just below
    // and just above the edges at 22.5° and 67.5°. The vectors need not have length 1, and a zero
    // vector has no zone.
    const Case cases[] = {
        // direction (y up), zone
        {{1, 0.41f}, JoystickZone::Right},    // 22.3°
        {{1, 0.42f}, JoystickZone::UpRight},  // 22.8°
        {{0.42f, 1}, JoystickZone::UpRight},  // 67.2°
        {{0.41f, 1}, JoystickZone::Up},       // 67.7°
        {{-0.1f, 1}, JoystickZone::Up},      {{-1, 1}, JoystickZone::UpLeft},
        {{-1, 0}, JoystickZone::Left},       {{-1, -1}, JoystickZone::DownLeft},
        {{0, -1}, JoystickZone::Down},       {{1, -1}, JoystickZone::DownRight},
        {{1, -0.1f}, JoystickZone::Right},   {{0, 0}, JoystickZone::None},
    };
    for (const auto& c : cases) EXPECT_EQ(FixedJoystick::ZoneOf(c.d), c.z) << c.d.x << "," << c.d.y;
}

TEST(JoystickMultiTouch, OnlyThePressingFingerMovesIt) {
    UIScene scene;
    GameObject* base = Box(scene.t(), "joystick", 100, 100, 200, 200);
    GameObject* attack = Box(scene.t(), "attack", 900, 100, 200, 200);
    int attacks = 0;
    attack->AddComponent<Button>()->onClick.AddListener([&] { ++attacks; });
    // No handle is assigned here; direction, zone and holding work without a knob.
    auto* js = base->AddComponent<FixedJoystick>();
    Vec2 centre = CenterOf(base);
    Input::FeedTouch(1, TouchPhase::Began, centre + Vec2{100, 0});
    Frame();
    // The second finger goes down in the same frame in which the first one moves, so the two must
    // be told apart by their ids.
    Input::FeedTouch(2, TouchPhase::Began, CenterOf(attack));
    Input::FeedTouch(1, TouchPhase::Moved, centre + Vec2{0, 100});
    Frame();
    Input::FeedTouch(2, TouchPhase::Ended, CenterOf(attack));
    Frame();
    EXPECT_EQ(attacks, 1);
    // The first finger went from the right edge to 100 pixels below the centre, so the zone is
    // Down. The second finger's press and release left it alone.
    EXPECT_EQ(js->zone(), JoystickZone::Down);
    EXPECT_TRUE(js->isHeld());
    // Only lifting the finger that took hold of the joystick releases it.
    Input::FeedTouch(1, TouchPhase::Ended, centre);
    Frame();
    EXPECT_FALSE(js->isHeld());
}

}  // namespace

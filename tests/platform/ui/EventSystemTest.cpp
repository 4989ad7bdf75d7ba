/*
 * Feeds mouse and touch input into a small UI scene and checks which object a ray cast hits and
 * which pointer events follow, in what order. Input is queued or sent through the scene helpers, a
 * frame dispatches it, and Recorder components append what they receive to one shared log. The
 * tests compare that log as a complete ordered list, so an extra, missing or reordered event fails
 * them. The log outlives a single test, so the fixture clears it before each one.
 */
#include "platform/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectMask2D.h"
#include "tests/platform/ui/UITestScene.h"

using namespace uitest;

namespace {

// Records every pointer event it gets, as "<object>.<event>".
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// Handles clicks and drags alike, so events that bubble up from a child stop at the object
// carrying it, and that object's name is the one logged.
struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IBeginDragHandler,
                  IDragHandler,
                  IEndDragHandler,
                  IDropHandler {
    void Note(const char* what) { Log().push_back(gameObject()->name + "." + what); }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("endDrag"); }
    void OnDrop(PointerEventData&) override { Note("drop"); }
};

class EventsTest : public testing::Test {
  protected:
    void SetUp() override { Log().clear(); }
    // Two overlapping boxes: b (later sibling) covers the right half of a.
    UIScene scene;
    // In canvas units a spans x 100 to 300 and b spans x 200 to 400, both at y 100 to 200. These
    // initializers use scene, so it has to stay declared before them.
    GameObject* a = Box(scene.t(), "a", 100, 100, 200, 100);
    GameObject* b = Box(scene.t(), "b", 200, 100, 200, 100);
    // The probes sit at canvas y 150, inside both boxes' height, and 720 - 150 gives the screen y
    // of 570.
    Vec2 onlyA{150, 570};  // screen y = 720 - canvas y
    Vec2 both{250, 570};
    Vec2 onlyB{350, 570};
    Vec2 nothing{900, 100};
};

TEST_F(EventsTest, TopmostTargetWins) {
    EXPECT_EQ(EventSystem::Raycast(onlyA), a);
    EXPECT_EQ(EventSystem::Raycast(both), b);
    EXPECT_EQ(EventSystem::RaycastAll(both), (std::vector<GameObject*>{b, a}));
    EXPECT_EQ(EventSystem::Raycast(nothing), nullptr);
    // Sibling order alone decides between the two here: with b moved first, a is the later sibling
    // and wins the same point.
    b->transform().SetAsFirstSibling();
    EXPECT_EQ(EventSystem::Raycast(both), a);
}

// What hides b from a ray cast at the overlap, so that a is hit instead.
struct SkipCase {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*hide)(GameObject* b);
};

class RaycastSkips : public EventsTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(RaycastSkips, TheNextTargetBelowIsHit) {
    // No frame runs between the change and the ray cast, so each way of hiding b has to take
    // effect at once.
    GetParam().hide(b);
    EXPECT_EQ(EventSystem::Raycast(both), a);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaycastSkips,
    testing::Values(
        SkipCase{"not_a_raycast_target",
                 [](GameObject* g) { g->GetComponent<UIImage>()->raycastTarget = false; }},
        SkipCase{"inactive", [](GameObject* g) { g->SetActive(false); }},
        SkipCase{"graphic_disabled",
                 [](GameObject* g) { g->GetComponent<UIImage>()->SetEnabled(false); }},
        SkipCase{"group_not_blocking",
                 [](GameObject* g) { g->AddComponent<CanvasGroup>()->blocksRaycasts = false; }},
        SkipCase{"clipped_by_a_mask",
                 [](GameObject* g) {
                     // A mask parent covering only b's right half.
                     GameObject* mask =
                         Box(g->transform().parent(), "mask", 300, 100, 100, 100, false);
                     // The mask spans x 300 to 400, so the probe at x 250 falls outside it.
                     mask->AddComponent<RectMask2D>();
                     g->transform().SetParent(&mask->transform());
                 }},
        SkipCase{"inactive_parent",
                 [](GameObject* g) {
                     // Only the holder is switched off. The flag of b itself stays untouched, so
                     // the ray cast has to respect inactive ancestors.
                     GameObject* holder = GameObject::Create("holder", g->transform().parent());
                     g->transform().SetParent(&holder->transform());
                     holder->SetActive(false);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventsTest, HigherCanvasSortOrderIsOnTop) {
    UIScene top(5, "Top");
    GameObject* c = Box(top.t(), "c", 0, 0, 300, 300);
    UIScene below(-1, "Below");
    Box(below.t(), "d", 0, 0, 1280, 720);
    EXPECT_EQ(EventSystem::Raycast(onlyA), c);
    // With top at -5 and below at -1, the fixture's own canvas is in front of both. Boxes c and d
    // still cover this point, yet b is hit, and no frame is needed for the new order to count.
    top.canvas->sortingOrder = -5;
    EXPECT_EQ(EventSystem::Raycast(both), b);
}

TEST_F(EventsTest, ClickIsDownAndUpOnTheSameTarget) {
    b->AddComponent<Recorder>();
    a->AddComponent<Recorder>();
    Click(onlyB);
    EXPECT_EQ(Log(), (std::vector<std::string>{"b.enter", "b.down", "b.up", "b.click"}));
    // Only the log is reset. The pointer still rests on b, which is why the next list starts with
    // b.down and has no second b.enter.
    Log().clear();
    // Pressed on b, released on a: b gets its up, nobody a click.
    MouseDown(onlyB);
    // The move and the release arrive in one frame. Hover is updated first (b.exit, a.enter), then
    // b gets its up, and no drag begins despite the distance.
    Input::FeedPointer(onlyA, 0, false);
    Frame();
    EXPECT_EQ(Log(), (std::vector<std::string>{"b.down", "b.exit", "a.enter", "b.up"}));
}

TEST_F(EventsTest, EventsBubbleToTheFirstHandlerUpTheChain) {
    GameObject* icon = Box(&b->transform(), "icon", 0, 0, 20, 20);  // b's own child
    b->AddComponent<Recorder>();
    Click(CenterOf(icon));
    EXPECT_EQ(Log(), (std::vector<std::string>{"b.enter", "b.down", "b.up", "b.click"}));
}

TEST_F(EventsTest, DragStartsPastTheThresholdAndCancelsTheClick) {
    GameObject* item = Box(&b->transform(), "item", 0, 0, 200, 100);
    item->AddComponent<Recorder>();  // handles clicks and drags itself
    // The item fills b, x 200 to 400, so the press is at x 300 and the last move ends at 360,
    // still on the item. That is why the item receives its own drop.
    Vec2 start = CenterOf(item);
    MouseDown(start);
    MouseMove(start + Vec2{4, 0});  // below 10 px: still a click candidate
    EXPECT_EQ(Log(), (std::vector<std::string>{"item.enter", "item.down"}));
    // The two moves past the threshold give one beginDrag and two drags; the release then gives
    // up, drop and endDrag but no click.
    MouseMove(start + Vec2{30, 0});
    MouseMove(start + Vec2{60, 0});
    MouseUp(start + Vec2{60, 0});
    EXPECT_EQ(Log(),
              (std::vector<std::string>{"item.enter", "item.down", "item.beginDrag", "item.drag",
                                        "item.drag", "item.up", "item.drop", "item.endDrag"}));
}

TEST_F(EventsTest, DragOfAParentCancelsThePressOfAChild) {
    // A button inside a draggable list: dragging the list must not click the button.
    struct DragOnly : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
        int drags = 0;
        void OnBeginDrag(PointerEventData&) override {}
        void OnDrag(PointerEventData&) override { ++drags; }
        void OnEndDrag(PointerEventData&) override {}
    };
    auto* list = a->AddComponent<DragOnly>();
    GameObject* child = Box(&a->transform(), "button", 0, 0, 100, 100);
    int clicks = 0;
    child->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // The button covers canvas y 100 to 200 and the pointer goes from 150 down to 110, so the
    // release is still over the button. Only the drag can have cancelled the click.
    DragMouse(CenterOf(child), CenterOf(child) + Vec2{0, 40});
    EXPECT_EQ(clicks, 0);
    EXPECT_GT(list->drags, 0);
    // A cancelled press must leave nothing behind: the next plain click works again.
    Click(CenterOf(child));
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, PressOnUIIsNotAWorldPress) {
    Box(scene.t(), "button", 600, 300, 100, 100)->AddComponent<Button>();
    MouseDown({650, 370});
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    // The mouse press also shows up as a touch, which lets the touch query be checked with the
    // same input.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_TRUE(EventSystem::IsTouchOverUI(Input::GetTouch(0)));
    // Dragged off the button onto empty space: still the UI's press.
    MouseMove(nothing);
    EXPECT_TRUE(EventSystem::IsPointerOverUI(-1));
    MouseUp(nothing);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    // This press starts on empty space, so it belongs to the world. Where the press began decides
    // the answer.
    MouseDown(nothing);
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
    EXPECT_FALSE(EventSystem::IsTouchOverUI(Input::GetTouch(0)));
}

TEST_F(EventsTest, FingersAreIndependentPointers) {
    a->AddComponent<Recorder>();
    b->AddComponent<Recorder>();
    // Both touches are fed before one frame, and the log shows finger 1 handled completely (enter,
    // down) before finger 2.
    Input::FeedTouch(1, TouchPhase::Began, onlyA);
    Input::FeedTouch(2, TouchPhase::Began, onlyB);
    Frame();
    EXPECT_TRUE(EventSystem::IsPointerOverUI(1));
    EXPECT_TRUE(EventSystem::IsPointerOverUI(2));
    // A lifted finger no longer hovers, so its click is followed by an exit, which a mouse click
    // does not produce.
    Input::FeedTouch(2, TouchPhase::Ended, onlyB);
    Frame();
    Input::FeedTouch(1, TouchPhase::Ended, onlyA);
    Frame();
    EXPECT_EQ(Log(), (std::vector<std::string>{"a.enter", "a.down", "b.enter", "b.down", "b.up",
                                               "b.click", "b.exit", "a.up", "a.click", "a.exit"}));
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

TEST_F(EventsTest, HoverEntersAndExitsTheChain) {
    GameObject* inner = Box(&b->transform(), "inner", 100, 0, 100, 100);
    b->AddComponent<Recorder>();
    inner->AddComponent<Recorder>();
    // The inner box covers x 300 to 400 of the canvas. Entering it also enters its parent b,
    // innermost first; moving to x 260 then exits inner alone, and b gets no second enter.
    MouseMove(CenterOf(inner));
    MouseMove(onlyB + Vec2{-90, 0});  // b only (its left part; a's part is covered by b)
    MouseMove(nothing);
    EXPECT_EQ(Log(), (std::vector<std::string>{"inner.enter", "b.enter", "inner.exit", "b.exit"}));
}

TEST_F(EventsTest, AHandlerThatDestroysItsTargetIsSafe) {
    auto* button = b->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] {
        // The count comes first because the next statement destroys the button whose listeners are
        // being run.
        ++clicks;
        DestroyImmediate(b);
    });
    Click(onlyB);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(EventSystem::Raycast(onlyB), nullptr);
    Click(onlyB);  // nothing left there
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventsTest, RightButtonPressesButDoesNotClickButtons) {
    int clicks = 0;
    b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    b->AddComponent<Recorder>();
    // The recorder gets a click for button 1 as well, so ignoring it is the Button's own choice
    // and not a matter of event delivery.
    MouseDown(onlyB, 1);
    MouseUp(onlyB, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(Log(), (std::vector<std::string>{"b.enter", "b.down", "b.up", "b.click"}));
    ASSERT_NE(EventSystem::pointer(-1), nullptr);
    EXPECT_EQ(EventSystem::pointer(-2), nullptr);  // the right button is tracked while pressed
}

}  // namespace

/*
 * Drives dialogs through SDialogManager on a simulated engine and checks what is called, in which
 * order, and how long pages live. The fixture registers page templates, RecordingDialog logs its
 * lifecycle into a shared list, and engine steps advance time and free destroyed pages. A page
 * without an Animator closes within the Close call, while an animated one stays live until its
 * close clip has run. Later tests cover UIManager's layers and copies, then the lookup and sizing
 * helpers in UGUIExtensions.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include "core/SDialogManager.h"
#include "core/UGUIExtensions.h"
#include "core/UIManager.h"
#include "platform/anim/Animator.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/render/ProceduralSprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIImage.h"
#include "tests/support/LogCapture.h"

using namespace platform;
using core::SDialog;
using core::SDialogManager;
using core::UIManager;

namespace {

constexpr float kFrame = 1.0f / 60;

// Kept outside the dialogs because most of the entries are written inside OpenDialog, before a
// test holds a pointer. It is shared by all tests, so SetUp empties it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// The button paths are part of the contract with the dialogs below: "closeBtn" sits directly under
// the root, "okBtn" under "bg". A closeClip of 0 leaves out the Animator, which makes the page
// close at once; a positive value becomes the length of "PageClose" in seconds.
GameObject* BuildPage(const char* name, float closeClip) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<RectTransform>();
    GameObject* close = GameObject::Create("closeBtn", &root->transform());
    close->AddComponent<RectTransform>();
    close->AddComponent<Button>();
    GameObject* bg = GameObject::Create("bg", &root->transform());
    GameObject* ok = GameObject::Create("okBtn", &bg->transform());
    ok->AddComponent<Button>();
    if (closeClip > 0) {
        AnimationClip clip;
        clip.name = "PageClose";
        clip.length = closeClip;
        AnimationClip idle;
        idle.name = "PageOpen";
        // The animator starts in "PageOpen", so seeing "PageClose" as the current state proves
        // that Close started it.
        root->AddComponent<Animator>(AnimatorController::FromClips({idle, clip}, "PageOpen"));
    }
    return root;
}

// Records its lifecycle; its page is "Prefab/" + page.
class RecordingDialog : public SDialog {
  public:
    // Read in OnInit, not at construction, so a subclass can pick another page in its constructor.
    std::string page = "TestPage";
    int okClicks = 0;

  protected:
    void InitData(const core::EventArgs& args) override {
        // Logs only the number of arguments, so EventArgs{1, "x"} gives "InitData 2".
        Calls().push_back("InitData " + std::to_string(args.size()));
    }
    void OnInit() override {
        Calls().push_back("OnInit");
        SetContentWith(page);
    }
    void OnEnter() override { Calls().push_back("OnEnter"); }
    void InitTouchListener() override {
        // Paths are relative to the page, so content must be set before this runs. The ok button
        // ignores repeat clicks within 0.5 s; the close button uses the default interval.
        Calls().push_back("InitTouchListener");
        AddButtonClick("closeBtn", [this] { Close(); });
        AddButtonClick(
            "bg/okBtn", [this] { ++okClicks; }, 0.5f);
    }
    void OnClose() override { Calls().push_back("OnClose"); }
    void OnExit() override { Calls().push_back("OnExit"); }
};

// The manager looks dialogs up by their type, so each page variant needs a class of its own even
// when it adds nothing.
class TestDialog : public RecordingDialog {};
class AnimatedDialog : public RecordingDialog {
  public:
    AnimatedDialog() { page = "AnimatedPage"; }
};
class MissingDialog : public RecordingDialog {
  public:
    MissingDialog() { page = "NoSuchPage"; }
};
// Closes itself as soon as it has entered.
class SelfClosingDialog : public RecordingDialog {
  protected:
    // Replaces the logging version, so no "OnEnter" is recorded. Close arrives while OpenDialog is
    // still running, ahead of the step that binds the buttons.
    void OnEnter() override { Close(); }
};

// Templates are registered before each test opens anything. The 0.5 s close clip of AnimatedPage
// is what the waits of 0.4, 0.15 and 0.6 s in the tests are measured against.
class DialogTest : public testing::Test {
  protected:
    void SetUp() override {
        Calls().clear();
        Resources::RegisterTemplate("Prefab/TestPage", [] { return BuildPage("TestPage", 0); });
        Resources::RegisterTemplate("Prefab/AnimatedPage",
                                    [] { return BuildPage("AnimatedPage", 0.5f); });
        ui = UIManager::instance();
    }
    // The time scale is global, and one test sets it to 0; without this a later test would start
    // paused.
    void TearDown() override { Time::SetTimeScale(1); }
    SDialogManager& dm() { return SDialogManager::instance(); }
    static void Run(float seconds) {
        // The small tolerance keeps rounding in the summed t from adding a frame. Run(0.4f) takes
        // 24 steps of 1/60 s and Run(0.15f) takes 9.
        for (float t = 0; t < seconds - 1e-4f; t += kFrame) Engine::Step(kFrame);
    }
    UIManager* ui = nullptr;
};

TEST_F(DialogTest, OpenRunsTheSequenceOnceAndReturnsTheSameDialog) {
    std::vector<std::string> events;
    dm().listener().OnDialogOpen(this, [&](std::type_index t) {
        events.push_back(t == typeid(TestDialog) ? "open TestDialog" : "open ?");
        Calls().push_back("listener");
    });
    auto first = dm().OpenDialog<TestDialog>(core::EventArgs{1, std::string("x")});
    // Open listeners are told after InitData but before OnInit. The page is only loaded in OnInit,
    // so a listener can't count on a panel yet.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"InitData 2", "listener", "OnInit", "OnEnter",
                                                 "InitTouchListener"}));
    auto second = dm().OpenDialog<TestDialog>();
    EXPECT_EQ(first, second);
    EXPECT_EQ(Calls().size(), 5u);  // nothing ran again
    EXPECT_EQ(events, (std::vector<std::string>{"open TestDialog"}));
    EXPECT_EQ(first->name, "TestDialog");
    EXPECT_TRUE(first->isOpen());
    EXPECT_EQ(dm().dialogCount(), 1);
    // The page sits in the dialog layer, named like its template, over the whole
    // layer.
    ASSERT_NE(first->panel(), nullptr);
    EXPECT_EQ(first->panel()->gameObject()->name, "TestPage");
    EXPECT_EQ(first->panel()->parent(), ui->LayerTransform(core::UILayer::Dialog));
    auto* rt = first->panel()->gameObject()->GetComponent<RectTransform>();
    // Anchors from (0, 0) to (1, 1) with zero offsets stretch the page to its parent's edges,
    // whatever size the layer has.
    EXPECT_EQ(rt->anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(rt->anchorMax, (Vec2{1, 1}));
    EXPECT_EQ(rt->offsetMin(), (Vec2{0, 0}));
    EXPECT_EQ(rt->offsetMax(), (Vec2{0, 0}));
}

TEST_F(DialogTest, OpenWithoutArgumentsSkipsInitData) {
    dm().OpenDialog<TestDialog>();
    EXPECT_EQ(Calls().front(), "OnInit");
}

TEST_F(DialogTest, ClosingWhatWasNeverOpenedDoesNothing) {
    int closes = 0;
    dm().listener().OnDialogClose(this, [&](std::type_index) { ++closes; });
    dm().CloseDialog<TestDialog>();
    EXPECT_FALSE(dm().HasDialog<TestDialog>());
    EXPECT_EQ(dm().GetDialog<TestDialog>(), nullptr);
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(DialogTest, APageWithoutAnimatorGoesInTheSameCallAsClose) {
    std::vector<std::string> closed;
    dm().listener().OnDialogClose(this, [&](std::type_index t) {
        closed.push_back(t == typeid(TestDialog) ? "TestDialog" : "?");
    });
    auto d = dm().OpenDialog<TestDialog>();
    // A Ref doesn't keep the object alive; it turns false once the object is freed, which lets the
    // test watch the page go.
    Ref<GameObject> page(d->panel()->gameObject());
    // Drops the entries from opening, so the comparison below sees the closing steps alone.
    Calls().clear();
    dm().CloseDialog<TestDialog>();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"OnClose", "OnExit"}));
    EXPECT_EQ(closed, (std::vector<std::string>{"TestDialog"}));
    EXPECT_FALSE(d->isOpen());
    EXPECT_FALSE(dm().hasAnyDialog());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->activeInHierarchy());  // out of sight and input now
    Engine::Step(kFrame);
    EXPECT_FALSE(page);  // and freed with the frame
    // The next open makes a fresh dialog.
    auto again = dm().OpenDialog<TestDialog>();
    // The old dialog is still held by d, so its address can't be reused and a different pointer
    // really means a new object.
    EXPECT_NE(again, d);
}

TEST_F(DialogTest, LiveUntilTheCloseAnimationEndsEvenWhilePaused) {
    auto d = dm().OpenDialog<AnimatedDialog>();
    Ref<GameObject> page(d->panel()->gameObject());
    Time::SetTimeScale(0);  // a paused game: the framework timers run on real time
    d->Close();
    // The manager keeps counting the dialog as open while the clip plays; only its end removes it.
    EXPECT_TRUE(dm().hasAnyDialog());
    EXPECT_EQ(page->GetComponent<Animator>()->currentStateName(), "PageClose");
    // 0.4 s is short of the 0.5 s clip, so the page must still be there.
    Run(0.4f);
    EXPECT_TRUE(dm().hasAnyDialog());
    EXPECT_TRUE(page && page->activeSelf());
    // Brings the total to 0.55 s, just past the clip, so the close has finished.
    Run(0.15f);
    EXPECT_FALSE(dm().hasAnyDialog());
    // Destruction waits for a frame, so one more step makes sure that the page is gone.
    Engine::Step(kFrame);
    EXPECT_FALSE(page);
    EXPECT_EQ(Calls().back(), "OnExit");
}

TEST_F(DialogTest, OpenedAgainDuringItsCloseAnimationKeepsTheNewPage) {
    auto d = dm().OpenDialog<AnimatedDialog>();
    Ref<GameObject> oldPage(d->panel()->gameObject());
    d->Close();
    auto again = dm().OpenDialog<AnimatedDialog>();
    EXPECT_EQ(again, d);  // still live: the same object
    Ref<GameObject> newPage(d->panel()->gameObject());
    // Reopening gives the live dialog a second page at once, while the first is still playing its
    // close clip.
    ASSERT_NE(oldPage.get(), newPage.get());
    // Long enough for the old page's clip to end. That end must take only the old page with it,
    // not the dialog or the page it shows now.
    Run(0.6f);
    EXPECT_FALSE(oldPage);
    EXPECT_TRUE(newPage && newPage->activeInHierarchy());
    EXPECT_TRUE(d->isOpen());
    EXPECT_TRUE(dm().HasDialog<AnimatedDialog>());
    // Closing twice during one animation finishes once.
    int closes = 0;
    dm().listener().OnDialogClose(this, [&](std::type_index) { ++closes; });
    // Both calls fall before the clip ends, so the second must not queue another finish; otherwise
    // closes would reach 2.
    d->Close();
    d->Close();
    Run(0.6f);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(dm().hasAnyDialog());
}

struct ThrottleCase {
    float interval;
    std::vector<int> expected;  // clicks counted after each of the presses at 10.0, 10.3, 10.6
};

class DialogThrottle : public DialogTest, public testing::WithParamInterface<ThrottleCase> {};

TEST_P(DialogThrottle, ClicksCloserThanTheIntervalAreIgnored) {
    auto d = dm().OpenDialog<TestDialog>();
    int runs = 0;
    // Binds by path merely to get hold of the button. This binding and the dialog's own, which
    // would close the page on the first press, are removed next.
    auto* button = d->AddButtonClick(
        "closeBtn", [&] { ++runs; }, GetParam().interval);
    ASSERT_NE(button, nullptr);
    button->onClick.RemoveAllListeners();  // only the throttled binding under test
    // The overload that takes a button instead of a path, so both ways of binding are exercised.
    d->AddButtonClick(
        button, [&] { ++runs; }, GetParam().interval);
    Engine::Step(5);
    Engine::Step(5 - kFrame);  // the frame below lands on 10.0 s of real time
    std::vector<int> seen;
    // The steps add up to 5 + (5 - 1/60) + 1/60 = 10.0 s, then 10.3 and 10.6.
    for (float wait : {kFrame, 0.3f, 0.3f}) {
        Engine::Step(wait);
        button->Press();
        seen.push_back(runs);
    }
    EXPECT_NEAR(Time::realtimeSinceStartup(), 10.6, 1e-3);
    EXPECT_EQ(seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Intervals, DialogThrottle,
                         testing::Values(
                             // interval, runs after the presses at 10.0, 10.3, 10.6 s
                             ThrottleCase{0, {1, 2, 3}}, ThrottleCase{0.5f, {1, 1, 2}},
                             ThrottleCase{1, {1, 1, 1}}));

TEST_F(DialogTest, ThrottleIsPerButton) {
    auto d = dm().OpenDialog<TestDialog>();
    // Puts the first press well beyond the 0.5 s interval, counted from the start of the clock.
    Engine::Step(5);
    auto* ok = core::UGUIExtensions::FindCom<Button>(d->panel(), "bg/okBtn");
    int closeRuns = 0;
    auto* close = d->AddButtonClick(
        "closeBtn", [&] { ++closeRuns; }, 0.5f);
    ok->Press();
    // No time passes between the presses, so a click time shared by all buttons would leave
    // closeRuns at 0.
    close->Press();  // a different button: not held back by ok's click
    ok->Press();
    EXPECT_EQ(d->okClicks, 1);
    EXPECT_EQ(closeRuns, 1);
}

TEST_F(DialogTest, AMissingTemplateLogsAndLeavesTheDialogWithoutAPage) {
    // Must exist before the open, since the error is logged during it.
    testsupport::LogCapture log;
    auto d = dm().OpenDialog<MissingDialog>();
    EXPECT_TRUE(log.ContainsError("NoSuchPage prefab doesn't exist"));
    EXPECT_TRUE(d->isOpen());
    EXPECT_EQ(d->panel(), nullptr);
    // With no page there is nothing to search, so binding returns null instead of a button.
    // Callers that use the result have to check it.
    EXPECT_EQ(d->AddButtonClick("closeBtn", [] {}), nullptr);
    d->Close();  // no page, no animator: finished at once
    EXPECT_FALSE(dm().hasAnyDialog());
    // Not cached as missing: once registered it is found.
    Resources::RegisterTemplate("Prefab/NoSuchPage", [] { return BuildPage("NoSuchPage", 0); });
    ASSERT_NE(dm().InitDialogTemplate("NoSuchPage"), nullptr);
    // The template path is "Prefab/" followed by the page name, which is also how the fixture
    // registers its pages.
    EXPECT_EQ(dm().InitDialogTemplate("NoSuchPage")->path, "Prefab/NoSuchPage");
}

TEST_F(DialogTest, ACloseButtonOnThePageClosesIt) {
    auto d = dm().OpenDialog<TestDialog>();
    // Runs the binding made in InitTouchListener. The page has no Animator, so the dialog is
    // finished and dropped while the button's own callback is still on the stack.
    core::UGUIExtensions::FindCom<Button>(d->panel(), "closeBtn")->Press();
    EXPECT_FALSE(dm().hasAnyDialog());
    Engine::Step(kFrame);
}

TEST_F(DialogTest, ADialogThatClosesWhileOpeningIsSafe) {
    auto d = dm().OpenDialog<SelfClosingDialog>();
    // The caller still gets the object, although the manager has already let it go. A non-null
    // result doesn't mean that the dialog is open.
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->isOpen());
    EXPECT_FALSE(dm().hasAnyDialog());
    Engine::Step(kFrame);
}

TEST_F(DialogTest, CloseAllClosesEveryOpenDialogAndClearForgets) {
    dm().OpenDialog<TestDialog>();
    dm().OpenDialog<AnimatedDialog>();
    std::vector<std::string> order;
    dm().listener().OnDialogClose(this, [&](std::type_index t) {
        order.push_back(t == typeid(TestDialog) ? "TestDialog" : "AnimatedDialog");
    });
    dm().CloseAllDialog();
    // TestDialog has no clip and finishes inside CloseAllDialog; AnimatedDialog follows when its
    // 0.5 s are over, which gives the order below.
    Run(0.6f);
    EXPECT_EQ(order, (std::vector<std::string>{"TestDialog", "AnimatedDialog"}));
    EXPECT_FALSE(dm().hasAnyDialog());

    auto d = dm().OpenDialog<TestDialog>();
    Ref<GameObject> page(d->panel()->gameObject());
    // Unlike CloseAllDialog, this only drops the manager's records. The dialog isn't closed and
    // its page stays on screen.
    dm().Clear();
    EXPECT_EQ(dm().dialogCount(), 0);
    EXPECT_TRUE(page && page->activeInHierarchy());  // untouched
}

// After Clear nobody but the page refers to a dialog: its buttons and its close
// animation must still reach a live dialog.
TEST_F(DialogTest, AForgottenDialogLivesAsLongAsItsPage) {
    // The pointer returned by OpenDialog is a temporary that ends with this statement, so after
    // Clear the page is the only thing left holding the dialog.
    Ref<GameObject> page(dm().OpenDialog<TestDialog>()->panel()->gameObject());
    dm().Clear();
    Engine::Step(5);
    auto* ok = core::UGUIExtensions::FindCom<Button>(&page->transform(), "bg/okBtn");
    ok->Press();  // throttled binding
    // Close has to run its whole course on the forgotten dialog: OnExit is logged and the page is
    // freed on the next step.
    core::UGUIExtensions::FindCom<Button>(&page->transform(), "closeBtn")->Press();
    EXPECT_EQ(Calls().back(), "OnExit");
    Engine::Step(kFrame);
    EXPECT_FALSE(page);

    auto closing = dm().OpenDialog<AnimatedDialog>();
    Ref<GameObject> closingPage(closing->panel()->gameObject());
    closing->Close();
    // Given up while the clip is still playing, so the pending end of the animation must reach the
    // dialog without help from the test or the manager.
    closing.reset();
    dm().Clear();
    Run(0.6f);
    EXPECT_EQ(Calls().back(), "OnExit");
    EXPECT_FALSE(closingPage);
}

TEST_F(DialogTest, ListenersAreRemovedBySubscriberAndSeeTheDialogsType) {
    int a = 0, b = 0;
    // Only the addresses of these two matter: they tell the subscribers apart for Remove.
    int keyA = 0, keyB = 0;
    dm().listener().OnDialogOpen(&keyA, [&](std::type_index t) { a += t == typeid(TestDialog); });
    dm().listener().OnDialogOpen(&keyB, [&](std::type_index) { ++b; });
    dm().OpenDialog<TestDialog>();
    dm().listener().Remove(&keyA);
    // Opened after keyA was removed, so only b counts it: a stays at 1 and b reaches 2.
    dm().OpenDialog<AnimatedDialog>();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
}

TEST_F(DialogTest, OpeningHidesTheScenesObjects) {
    int hides = 0;
    SDialogManager::SetSceneHider([&] { ++hides; });
    dm().OpenDialog<TestDialog>();
    dm().OpenDialog<TestDialog>();  // already open
    // The second open returns the existing dialog, so the scene isn't hidden again.
    EXPECT_EQ(hides, 1);
}

TEST_F(DialogTest, TheBootObjectsTimerListTakesOver) {
    core::STimer boot;
    // From here on new close timers go to boot, which the engine doesn't step; only the test's own
    // Update moves it.
    SDialogManager::UseTimer(&boot);
    auto d = dm().OpenDialog<AnimatedDialog>();
    d->Close();
    Run(1);  // the manager's own list no longer runs
    EXPECT_TRUE(dm().hasAnyDialog());
    // Exactly the length of the clip, so a timer counts as due when its time is reached, not only
    // when it is passed.
    boot.Update(0.5f);
    EXPECT_FALSE(dm().hasAnyDialog());
}

TEST_F(DialogTest, ACloseAnimationStartedBeforeTheHandOverStillEnds) {
    auto d = dm().OpenDialog<AnimatedDialog>();
    d->Close();
    core::STimer boot;
    // The timer was started on the earlier list and stays there. Engine frames must keep running
    // that list after the switch, because boot is never updated here.
    SDialogManager::UseTimer(&boot);
    Run(0.6f);
    EXPECT_FALSE(dm().hasAnyDialog());
}

// ---------------- UIManager ----------------

TEST_F(DialogTest, InitUIPlacesTemplatesInTheirLayers) {
    core::UITemplate t{"Prefab/TestPage", "TestPage"};
    GameObject* tip = ui->InitUI(t, core::UILayer::Tips);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->transform().parent(), ui->LayerTransform(core::UILayer::Tips));
    EXPECT_EQ(tip->name, "TestPage");
    EXPECT_EQ(tip->transform().localScale, (Vec2{1, 1}));
    // A value that matches no layer still creates the object, but leaves it without a parent.
    GameObject* loose = ui->InitUI(t, static_cast<core::UILayer>(7));
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->transform().parent(), nullptr);
    EXPECT_EQ(ui->InitUI({"Prefab/Nothing", "Nothing"}, core::UILayer::Dialog), nullptr);
    // The layers survive scene loads with the manager.
    EXPECT_EQ(UIManager::instance(), ui);
}

TEST_F(DialogTest, ATipWithoutItsTemplateIsLoggedAndNothingShows) {
    testsupport::LogCapture log;
    ui->ShowTips("x");
    EXPECT_TRUE(log.ContainsError("tips prefab doesn't exist"));
    // A failed tip must not leave an empty object behind in the layer.
    EXPECT_EQ(ui->LayerTransform(core::UILayer::Tips)->childCount(), 0);
}

TEST_F(DialogTest, CopySceneObjectKeepsTheSourcesLocalPlacement) {
    GameObject* src = GameObject::Create("icon");
    src->transform().localPosition = {3, 4, 0};
    src->transform().localScale = {2, 2};
    src->transform().localRotation = 30;
    GameObject* holder = GameObject::Create("holder");
    // The holder is moved away so that local and world placement differ. Keeping the world
    // position would give the copy a local x of 3 - 100 = -97 instead of 3.
    holder->transform().localPosition = {100, 0, 0};
    GameObject* copy = ui->CopySceneObject(src, &holder->transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &holder->transform());
    EXPECT_EQ(copy->transform().localPosition, (Vec3{3, 4, 0}));
    EXPECT_EQ(copy->transform().localScale, (Vec2{2, 2}));
    EXPECT_EQ(copy->transform().localRotation, 30);
}

TEST_F(DialogTest, ASceneWithItsOwnManagerIsUsed) {
    // A fresh process state with a manager placed by a scene.
    platform::ClassState::ResetAll();
    GameObject* root = GameObject::Create("SceneUI");
    auto* own = root->AddComponent<UIManager>();
    // An existing manager in the scene is picked up instead of a second one being created.
    EXPECT_EQ(UIManager::instance(), own);
    ASSERT_NE(own->LayerTransform(core::UILayer::Dialog),
              nullptr);  // made when left unset
}

// ---------------- UGUIExtensions ----------------

TEST(UGUIExtensionsTest, FindChildByNameSearchesInHierarchyOrderIncludingInactive) {
    // Two objects share the name "target": one inside the first child, one directly under the
    // root. A depth-first search meets the deeper one first; a level-by-level search would return
    // the other. Switching off "a" must not hide what is under it.
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("a", &root->transform());
    GameObject* deep = GameObject::Create("target", &a->transform());
    GameObject* later = GameObject::Create("target", &root->transform());
    a->SetActive(false);
    EXPECT_EQ(core::UGUIExtensions::FindChildByName(&root->transform(), "target"),
              &deep->transform());
    // The search includes the transform it starts from.
    EXPECT_EQ(core::UGUIExtensions::FindChildByName(&root->transform(), "root"),
              &root->transform());
    EXPECT_EQ(core::UGUIExtensions::FindChildByName(&root->transform(), "none"), nullptr);
    EXPECT_EQ(core::UGUIExtensions::FindChildByName(nullptr, "a"), nullptr);
    (void)later;
}

TEST(UGUIExtensionsTest, FindComAndGetClip) {
    GameObject* root = BuildPage("page", 0.75f);
    EXPECT_NE(core::UGUIExtensions::FindCom<Button>(&root->transform(), "bg/okBtn"), nullptr);
    // "bg" exists but has no Button itself. The one on its child must not be returned in its
    // place.
    EXPECT_EQ(core::UGUIExtensions::FindCom<Button>(&root->transform(), "bg"), nullptr);
    EXPECT_EQ(core::UGUIExtensions::FindCom<Button>(&root->transform(), "bg/none"), nullptr);
    auto* anim = root->GetComponent<Animator>();
    ASSERT_NE(core::UGUIExtensions::GetClip(anim, "PageClose"), nullptr);
    EXPECT_FLOAT_EQ(core::UGUIExtensions::GetClip(anim, "PageClose")->length, 0.75f);
    EXPECT_EQ(core::UGUIExtensions::GetClip(anim, "Nope"), nullptr);
    EXPECT_EQ(core::UGUIExtensions::GetClip(nullptr, "PageClose"), nullptr);
}

}  // namespace

namespace {

TEST(UGUIExtensionsTest, SetNativeSizeKeepHeightKeepsTheHeightAndTheAspect) {
    GameObject* g = GameObject::Create("icon");
    auto* rt = g->AddComponent<RectTransform>();
    rt->sizeDelta = {10, 50};
    auto* image = g->AddComponent<UIImage>();
    core::UGUIExtensions::SetNativeSizeKeepHeight(image);  // no picture: unchanged
    EXPECT_EQ(rt->sizeDelta, (Vec2{10, 50}));
    image->sprite = ProceduralSprite::Solid(Color::White(), 40, 20);
    core::UGUIExtensions::SetNativeSizeKeepHeight(image);
    // The picture is 40 by 20, so at the kept height of 50 the width becomes 50 * 40 / 20 = 100;
    // the old width of 10 plays no part.
    EXPECT_EQ(rt->sizeDelta, (Vec2{100, 50}));
}

}  // namespace

/*
 * Lets the tests work the account dialogs much as a player would: name a node by its path in the
 * dialog's panel, act on it, and step the engine so that the effect is there when the call
 * returns. The helpers that take a path all reach their node through Node, which records a test
 * failure and returns null when it is missing, so each of them copes with null. SetUp must have
 * run first, as it registers the pages and starts the renderer without a window.
 */
#include "tests/account/AccountDialogTestSupport.h"

#include "account/AccountPages.h"
#include "account/DialogMask.h"
#include "core/UIManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Toggle.h"

namespace accounttest {

using platform::GameObject;

void AccountDialogTest::SetUp() {
    AccountTest::SetUp();
    // If the renderer does not start, the ASSERT leaves SetUp here and no page is registered.
    ASSERT_TRUE(platform::RenderSystem::Init({.headless = true}));
    account::RegisterAccountPages();
    core::UIManager::instance();
    account::DialogMask::Ensure();
    // Click intervals count from the start of the run: a button with an interval of
    // 1 s takes no click before the run is a second old.
    Run(1.1f);
}

void AccountDialogTest::TearDown() {
    // The renderer goes down before the base fixture, the reverse of the order in SetUp.
    platform::RenderSystem::Shutdown();
    AccountTest::TearDown();
}

GameObject* AccountDialogTest::Node(const core::SDialog& dialog, const std::string& path) {
    platform::Transform* t = dialog.panel() ? dialog.panel()->Find(path) : nullptr;
    // An ASSERT can't be used in a function that returns a value, so the failure is recorded and
    // null goes back to the caller.
    EXPECT_NE(t, nullptr) << "no node " << path;
    return t ? t->gameObject() : nullptr;
}

void AccountDialogTest::Press(const core::SDialog& dialog, const std::string& path) {
    GameObject* g = Node(dialog, path);
    auto* button = g ? g->GetComponent<platform::Button>() : nullptr;
    // This ASSERT ends only Press; the test that called it carries on with a recorded failure.
    ASSERT_NE(button, nullptr) << path << " is no button";
    // A hidden button fails the test but is still pressed, since an EXPECT does not stop the
    // function.
    EXPECT_TRUE(g->activeInHierarchy()) << path << " is not shown";
    button->Press();
    // One frame at 60 per second lets the engine act on the press before the test looks at the
    // result.
    platform::Engine::Step(1.0f / 60.0f);
}

void AccountDialogTest::Flip(const core::SDialog& dialog, const std::string& path) {
    GameObject* g = Node(dialog, path);
    auto* toggle = g ? g->GetComponent<platform::Toggle>() : nullptr;
    ASSERT_NE(toggle, nullptr) << path << " is no toggle";
    toggle->SetIsOn(!toggle->isOn());
    platform::Engine::Step(1.0f / 60.0f);
}

bool AccountDialogTest::Shown(const core::SDialog& dialog, const std::string& path) {
    GameObject* g = Node(dialog, path);
    // A node under a hidden parent counts as not shown. A path that names no node fails the test
    // even inside EXPECT_FALSE, so a mistyped path can't pass for a hidden node.
    return g && g->activeInHierarchy();
}

platform::InputField* AccountDialogTest::Input(const core::SDialog& dialog,
                                               const std::string& path) {
    GameObject* g = Node(dialog, path);
    auto* input = g ? g->GetComponent<platform::InputField>() : nullptr;
    EXPECT_NE(input, nullptr) << path << " is no text input";
    return input;
}

void AccountDialogTest::Type(const core::SDialog& dialog, const std::string& path,
                             const std::string& text) {
    platform::InputField* input = Input(dialog, path);
    if (!input) return;
    // The field is activated before the text is fed, so that it is the one taking the input. Text
    // and Return get a frame each, in that order, so the edit does not end before the text has
    // arrived.
    input->ActivateInputField();
    platform::Input::FeedText(text);
    platform::Engine::Step(1.0f / 60.0f);
    platform::Input::FeedKey(platform::KeyCode::Return, true);  // Return ends the edit
    platform::Engine::Step(1.0f / 60.0f);
    // The key is let go again, so that the next call to Type starts with a fresh press of Return
    // and not one still held down.
    platform::Input::FeedKey(platform::KeyCode::Return, false);
    platform::Engine::Step(1.0f / 60.0f);
}

}  // namespace accounttest

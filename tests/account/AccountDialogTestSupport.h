#pragma once
// The account pages as the player uses them: real page templates in a headless
// window, buttons pressed and text typed through the input system.

#include <memory>
#include <string>

#include "core/SDialog.h"
#include "core/SDialogManager.h"
#include "tests/account/AccountTestSupport.h"

namespace platform {
class GameObject;
class InputField;
}  // namespace platform

namespace accounttest {

class AccountDialogTest : public AccountTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    template <class T>
    std::shared_ptr<T> Open(const core::EventArgs& args = {}) {
        auto d = core::SDialogManager::instance().OpenDialog<T>(args);
        Run(0.3f);  // the opening animation
        return d;
    }
    template <class T>
    static bool Live() {
        return core::SDialogManager::instance().HasDialog<T>();
    }
    template <class T>
    static bool IsOpen() {
        auto d = core::SDialogManager::instance().GetDialog<T>();
        return d && d->isOpen();
    }

    // Presses the button at the path below the page, then runs a frame.
    static void Press(const core::SDialog& dialog, const std::string& path);
    // Flips the toggle at the path as a press on it does.
    static void Flip(const core::SDialog& dialog, const std::string& path);
    static platform::GameObject* Node(const core::SDialog& dialog, const std::string& path);
    // Whether the node and every parent up to the page are shown.
    static bool Shown(const core::SDialog& dialog, const std::string& path);
    static platform::InputField* Input(const core::SDialog& dialog, const std::string& path);
    // Focuses the field, types the text as a keyboard would and presses Return.
    static void Type(const core::SDialog& dialog, const std::string& path, const std::string& text);
};

}  // namespace accounttest

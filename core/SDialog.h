#pragma once
// Base of every dialog: a plain object (not a component) that owns one page
// made from a page template, opened and closed through SDialogManager.
//
// Open sequence (Open, from SDialogManager::OpenDialog): isOpen, InitData (when
// there are arguments), the manager's OnDialogOpen, OnInit (makes the page, as
// a rule with SetContentWith), OnEnter, InitTouchListener.
// Close: isOpen false, OnClose, DoHideAnimation; once the page's "PageClose"
// clip has played (timed on the framework timer list, unscaled) or at once
// without one: OnCloseAnimationFinish = OnExit, the manager's OnDialogClose,
// the page destroyed. A dialog opened again while its close animation plays
// keeps its new page; only the old page goes when that animation ends.
//
// Dialogs are made and kept by SDialogManager (as shared objects). Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "core/SEventDispatch.h"
#include "core/UIManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace platform {
class Button;
}

namespace core {

class SDialog : public std::enable_shared_from_this<SDialog> {
  public:
    virtual ~SDialog() = default;

    bool isOpen() const { return isOpen_; }
    // The key the manager keeps it under: the simple name of its class.
    std::string name;
    // Root of the page instance; nullptr until the page is made (or once destroyed).
    platform::Transform* panel() const;

    void Open(const EventArgs& args = {});
    void Close();

    // Makes the page: the template "Prefab/" + dialogName as an instance in the
    // dialog layer, which becomes panel. Returns the template; nullptr when it is
    // missing (panel then stays as it was).
    const UITemplate* SetContentWith(const std::string& dialogName);
    // Binds callback to the click of the button at path below panel; with
    // clickInterval > 0 (seconds of real time) clicks closer than that to the
    // last accepted one are ignored. The button, or nullptr when not found.
    platform::Button* AddButtonClick(const std::string& path, std::function<void()> callback,
                                     float clickInterval = 0);
    platform::Button* AddButtonClick(platform::Button* button, std::function<void()> callback,
                                     float clickInterval = 0);

  protected:
    // In slot order.
    virtual void InitData(const EventArgs& args);
    virtual void DoHideAnimation();
    virtual void OnClose() {}
    virtual void OnInit() = 0;
    virtual void OnEnter() = 0;
    virtual void OnExit() {}
    virtual void InitTouchListener() = 0;
    virtual void OnCloseAnimationFinish();

  private:
    friend class SDialogManager;
    // The end of one close animation: the full finish, unless the dialog was
    // opened or closed again since (then only that animation's page goes).
    void EndCloseAnimation(int serial, const platform::Ref<platform::GameObject>& page);

    bool isOpen_ = false;
    int closeSerial_ = 0;
    // Last accepted click per button, seconds of real time; made on first need.
    std::unique_ptr<std::map<const platform::Button*, double>> _lastButtonClickTimes;
    platform::Ref<platform::GameObject> panel_;
};

}  // namespace core

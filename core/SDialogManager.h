#pragma once
// Opens dialogs by type, keeps the live ones (from OpenDialog until their close
// animation has ended) under the simple name of their class, and tells
// listeners when one opens or closes.
//
//   auto* d = SDialogManager::instance().OpenDialog<LoginDialog>();
//   SDialogManager::instance().CloseDialog<LoginDialog>();
//
// Close animations and tips are timed on the framework timer list, stepped
// once per frame with unscaled time (so they run while the game is paused).
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "core/SDialog.h"
#include "core/SLockList.h"
#include "core/SManager.h"
#include "core/STimer.h"
#include "core/UIManager.h"

namespace core {

class SDialogManager {
  public:
    enum class EventType { OnDialogOpen = 0, OnDialogClose = 1 };

    // Callbacks taking the dialog's type, keyed by subscriber, per event.
    class Listener {
      public:
        using Callback = std::function<void(std::type_index)>;
        void OnDialogOpen(const void* subscriber, Callback cb);
        void OnDialogClose(const void* subscriber, Callback cb);
        void Remove(const void* subscriber);
        // Every callback of the event in the order added (changes during the walk
        // follow SLockList).
        void EmitEvent(EventType type, std::type_index dialogType);

      private:
        SLockList<EventType, Callback> _items;
    };

    // The single manager, made on first use.
    static SDialogManager& instance();

    // Shared: a dialog that closes while it opens is dropped by the manager at once.
    template <class T>
    std::shared_ptr<T> OpenDialog(const EventArgs& args = {});
    template <class T>
    std::shared_ptr<T> GetDialog() const {
        return std::dynamic_pointer_cast<T>(Find(KeyOf<T>()));
    }
    template <class T>
    bool HasDialog() const {
        return Find(KeyOf<T>()) != nullptr;
    }
    // Closes the dialog of class T if it is live and open; otherwise nothing.
    template <class T>
    void CloseDialog() {
        if (auto d = Find(KeyOf<T>()); d && d->isOpen()) d->Close();
    }
    // Closes every live open dialog, in the order they were first opened.
    void CloseAllDialog();
    // Forgets every live dialog without closing it.
    void Clear() { _dialogs.clear(); }
    int dialogCount() const { return static_cast<int>(_dialogs.size()); }
    bool hasAnyDialog() const { return dialogCount() > 0; }
    Listener& listener() { return _listener; }

    // The template "Prefab/" + path, checked once and cached; nullptr with the
    // error log path + " prefab doesn't exist" when missing (not cached).
    const UITemplate* InitDialogTemplate(const std::string& path);

    // Called by the dialogs themselves.
    void OnDialogOpen(SDialog* dialog);
    void OnDialogClose(SDialog* dialog);

    // The framework timer list. The boot object hands in its own list with
    // UseTimer; until then the manager keeps one, stepped by an engine hook
    // (which keeps stepping it for the timers set before the hand-over).
    static STimer& timer();
    static void UseTimer(STimer* timer);
    // What hides the scene's objects while a dialog opens (the dungeon's
    // hiding list registers itself); empty: nothing to hide.
    static void SetSceneHider(std::function<void()> hide);

    template <class T>
    static std::string KeyOf() {
        return ShortTypeName(typeid(T).name());
    }

  private:
    std::shared_ptr<SDialog> Find(const std::string& key) const;
    void Store(const std::string& key, std::shared_ptr<SDialog> d);

    // In the order first stored (the order CloseAllDialog walks).
    std::vector<std::pair<std::string, std::shared_ptr<SDialog>>> _dialogs;
    std::map<std::string, UITemplate> _dialogsObj;
    Listener _listener;
};

template <class T>
std::shared_ptr<T> SDialogManager::OpenDialog(const EventArgs& args) {
    static_assert(std::is_base_of_v<SDialog, T>);
    std::string key = KeyOf<T>();
    std::shared_ptr<SDialog> d = Find(key);
    if (!d) {
        d = std::make_shared<T>();
        d->name = key;
        Store(key, d);
    }
    // Held here: the dialog may close (and be dropped) inside its own Open.
    d->Open(args);
    return std::dynamic_pointer_cast<T>(d);
}

}  // namespace core

#pragma once
// A list of listeners of a UI control ("on click", "on value changed").
//
//   int id = button->onClick.AddListener([] { ... });
//   button->onClick.RemoveListener(id);
//
// Invoke calls the listeners in the order added, over a copy: listeners added
// during a call run from the next Invoke on, listeners removed during a call
// are still called in that one only if already passed.
//
// A copy starts without listeners: a copied control (Instantiate) has its own
// callers, and a listener written for the original acts on the original.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

template <class... Args>
class UIEvent {
  public:
    using Listener = std::function<void(Args...)>;

    UIEvent() = default;
    UIEvent(const UIEvent&) {}
    UIEvent& operator=(const UIEvent&) = delete;
    UIEvent(UIEvent&&) = default;
    UIEvent& operator=(UIEvent&&) = default;

    int AddListener(Listener fn) {
        int id = nextId_++;
        listeners_.push_back({id, std::make_shared<Listener>(std::move(fn))});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [&](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    int listenerCount() const { return static_cast<int>(listeners_.size()); }

    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& e : copy) {
            bool stillListed = false;
            for (auto& l : listeners_) stillListed = stillListed || l.id == e.id;
            if (stillListed) (*e.fn)(args...);
        }
    }

  private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
};

}  // namespace platform

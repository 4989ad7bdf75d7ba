#pragma once
// A field that a copy does not take: the copy of an object starts it afresh,
// from T's default, whatever the original holds. For state that belongs to one
// live object alone (a held pointer, an open list, registrations with others),
// so that the class keeps the copy constructor the compiler writes.
//
//   NotCopied<bool> held_;        // reads and assigns like a bool
//   NotCopied<Ref<GameObject>> list_;  list_->get(), (*list_).reset()

#include <utility>

namespace platform {

template <class T>
class NotCopied {
  public:
    NotCopied() = default;
    NotCopied(T value) : value_(std::move(value)) {}
    NotCopied(const NotCopied&) : value_() {}
    NotCopied& operator=(const NotCopied&) {
        value_ = T();
        return *this;
    }
    NotCopied& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }

    operator T&() { return value_; }
    operator const T&() const { return value_; }
    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

  private:
    T value_{};
};

}  // namespace platform

#pragma once
// An allocator for node containers (std::map, std::set, std::list) whose nodes
// come and go all the time: a freed node goes on a list of its type and the next
// one is taken from there, so a container that keeps about the same number of
// entries stops asking the heap after its busiest moment. Freed nodes are kept
// for the process (reachable, never returned). Main thread only.
//
//   std::map<Key, Value, std::less<>, platform::Recycling<std::pair<const Key, Value>>> pairs;

#include <cstddef>
#include <memory>
#include <new>

namespace platform {

// Blocks of the engine's objects (game objects, components) by size: a freed block
// goes on the list of its size (in steps of 16 bytes, up to kLargestRecycled) and
// the next object of that size takes it, so a level made and cleared again and
// again stops asking the heap for its objects. Larger blocks come from the heap.
// Freed blocks are kept for the process; in a sanitizer build a block on a list is
// poisoned, so a use after free is reported until the block is taken again. Main
// thread only.
namespace recycled {
inline constexpr std::size_t kLargestRecycled = 1024;
void* Take(std::size_t size);
void Give(void* p, std::size_t size) noexcept;
}  // namespace recycled

template <class T>
class Recycling {
  public:
    using value_type = T;

    Recycling() noexcept = default;
    template <class U>
    Recycling(const Recycling<U>&) noexcept {}

    T* allocate(std::size_t n) {
        FreeList& list = Free();
        if (n == 1 && list.head) {
            Slot* s = list.head;
            list.head = s->next;
            return reinterpret_cast<T*>(s);
        }
        if (n == 1) return reinterpret_cast<T*>(new Slot);
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if (n != 1) {
            std::allocator<T>().deallocate(p, n);
            return;
        }
        Slot* s = reinterpret_cast<Slot*>(p);
        s->next = Free().head;
        Free().head = s;
    }

    template <class U>
    bool operator==(const Recycling<U>&) const noexcept {
        return true;
    }

  private:
    union Slot {
        Slot* next;
        alignas(T) unsigned char bytes[sizeof(T)];
    };
    struct FreeList {
        Slot* head = nullptr;
    };
    // Never destroyed: containers in static objects give their nodes back at exit.
    static FreeList& Free() {
        static FreeList* const list = new FreeList;
        return *list;
    }
};

}  // namespace platform

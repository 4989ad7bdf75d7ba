#include "platform/engine/Recycling.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define CORVATH_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define CORVATH_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define CORVATH_POISON(p, n) ((void)(p), (void)(n))
#define CORVATH_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace platform::recycled {
namespace {

constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = kLargestRecycled / kStep;

struct Block {
    Block* next;
};

// Never destroyed: objects in static storage give their blocks back at exit.
Block** Lists() {
    static Block** const lists = new Block*[kClasses]();
    return lists;
}

std::size_t ClassOf(std::size_t size) {
    return (size + kStep - 1) / kStep - 1;
}

}  // namespace

void* Take(std::size_t size) {
    if (size == 0 || size > kLargestRecycled) return ::operator new(size);
    const std::size_t c = ClassOf(size);
    Block*& head = Lists()[c];
    if (Block* b = head) {
        CORVATH_UNPOISON(b, (c + 1) * kStep);
        head = b->next;
        return b;
    }
    return ::operator new((c + 1) * kStep);
}

void Give(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size == 0 || size > kLargestRecycled) {
        ::operator delete(p);
        return;
    }
    const std::size_t c = ClassOf(size);
    auto* b = static_cast<Block*>(p);
    Block*& head = Lists()[c];
    b->next = head;
    head = b;
    // A sanitizer build reports a use of the block until it is taken again.
    CORVATH_POISON(b, (c + 1) * kStep);
}

}  // namespace platform::recycled

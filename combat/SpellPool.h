#pragma once
// Spell objects, enemy shots, arrows and hit effects are made for nearly every blow
// of a fight. SpellPool::Instantiate makes them as Resources::Instantiate does, but
// takes a recycled object of the same template when it has one: an object it made
// comes back to it when destroyed (the engine's recycling, so every holder sees it
// gone and its Refs read null) and goes out again as the template made it: its pose,
// enabled flags, sprite colours, velocity, the animator at its first state, and the
// fields of its SpellHelper, ArrowScript and SpellDestroy (SpellPool.cpp lists them:
// a new field of those goes there too).
//
// Calling rules: as Resources::Instantiate at the root, inside an Engine construction
// scope to set the object up before it wakes; templates of one object without
// children. Kept objects live until the class state is reset. Main thread only.

#include <string_view>

namespace platform {
class GameObject;
}

namespace combat {

class SpellPool {
  public:
    static platform::GameObject* Instantiate(std::string_view path);
    // Objects of a template waiting to be used again (tests, tools).
    static int KeptCount(std::string_view path);
};

}  // namespace combat

/*
 * Publishes the last woken component through a static pointer and clears it on destruction only if
 * that component is still the current one.
 */
#include "combat/Pointers.h"

#include "platform/engine/ClassState.h"

namespace combat {

Pointers* Pointers::instance = nullptr;

namespace {
const platform::ClassState::Registrar kReset("combat::Pointers",
                                             [] { Pointers::instance = nullptr; });
}  // namespace

void Pointers::Awake() {
    instance = this;
}

void Pointers::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace combat

#pragma once
// Checks a copy (Instantiate) against its original word by word: wherever a
// component of the original holds the address of something in the original
// hierarchy (an object, a component, a transform), the copied component must hold
// the address of the matching copy, and no word of a copy may hold an address in
// the original. A Ref keeps its target's address in its first word, so a Ref that
// was not pointed at the copy shows, and so does a raw pointer.
//
// The check reads each component's own bytes (not what it keeps on the heap), so
// it needs the size of each component type: a type missing from the table is
// reported.

#include <cstddef>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"

namespace testsupport {

using ComponentSizes = std::unordered_map<std::type_index, size_t>;

template <class... T>
ComponentSizes SizesOf() {
    return {{typeid(T), sizeof(T)}...};
}

// One line per fault, e.g. "Joystick platform::FixedJoystick, byte 96: points at the
// original's Joystick/Knob (platform::RectTransform), not at its copy". Empty: the
// copy holds nothing of the original.
std::vector<std::string> CopyFaults(const platform::GameObject& original,
                                    const platform::GameObject& copy, const ComponentSizes& sizes);

}  // namespace testsupport

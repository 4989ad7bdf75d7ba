/*
 * Collects named reset callbacks in one process-wide list and runs them on demand; entries are
 * never removed, and equal names are kept separately.
 */
#include "platform/engine/ClassState.h"

#include <utility>
#include <vector>

namespace platform {
namespace {

struct Entry {
    std::string name;
    ClassState::ResetFn reset;
};

// Built on first use, so registrars running during static initialisation in other files find it
// ready.
std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

}  // namespace

ClassState::Registrar::Registrar(std::string name, ResetFn reset) {
    ClassState::Register(std::move(name), std::move(reset));
}

void ClassState::Register(std::string name, ResetFn reset) {
    Entries().push_back({std::move(name), std::move(reset)});
}

void ClassState::ResetAll() {
    // Copy: a reset may register lazily created state.
    auto copy = Entries();
    for (auto& e : copy) e.reset();
}

size_t ClassState::Count() {
    return Entries().size();
}

}  // namespace platform

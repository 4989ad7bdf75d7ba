/*
 * Finds pointers in a copied hierarchy that still lead into the original. Match walks both trees
 * side by side and notes each original address next to its copy's; CopyFaults then compares the
 * paired components word by word against that table. The walk has to finish before the comparison
 * starts, because a component may point at anything in the hierarchy, including objects visited
 * after it.
 */
#include "tests/support/CloneCheck.h"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace testsupport {
namespace {

using platform::Component;
using platform::GameObject;
using platform::Object;

std::string TypeName(const Component& c) {
    int status = 0;
    // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
    // fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), std::free);
    return status == 0 ? name.get() : typeid(c).name();
}

std::string PathOf(const GameObject& root, const GameObject* g) {
    std::string path = g->name;
    // Stops at root even when root has a parent itself, so paths start with root's name, as in
    // "Joystick/Knob".
    while (g != &root && g->transform().parent()) {
        g = g->transform().parent()->gameObject();
        path = g->name + "/" + path;
    }
    return path;
}

uintptr_t Address(const void* p) {
    return reinterpret_cast<uintptr_t>(p);
}

// The keys of what double as the set of original addresses: a word in a copy that is found there
// is a fault.
struct Pairs {
    std::unordered_map<uintptr_t, uintptr_t> copyOf;  // original address -> copy's
    std::unordered_map<uintptr_t, std::string> what;  // original address -> description
    std::vector<std::pair<const Component*, const Component*>> components;
    std::vector<std::string> faults;
};

void Add(Pairs& p, const void* original, const void* copy, const std::string& what) {
    p.copyOf[Address(original)] = Address(copy);
    p.what[Address(original)] = what;
}

void Match(const GameObject& root, const GameObject* o, const GameObject* c, Pairs& p) {
    const std::string at = PathOf(root, o);
    Add(p, static_cast<const Object*>(o), static_cast<const Object*>(c), at);
    Add(p, &o->transform(), &c->transform(), at + " (Transform)");
    const auto& oc = o->components();
    const auto& cc = c->components();
    // With different counts the indexes no longer pair up, so this branch ends with one fault; its
    // siblings are still compared.
    if (oc.size() != cc.size() || o->transform().childCount() != c->transform().childCount()) {
        p.faults.push_back(at + ": the copy has other components or children");
        return;
    }
    for (size_t i = 0; i < oc.size(); ++i) {
        const std::string what = at + " (" + TypeName(*oc[i]) + ")";
        Add(p, static_cast<const Object*>(oc[i].get()), static_cast<const Object*>(cc[i].get()),
            what);
        // The Object base may lie at another address than the start of the whole object. Both are
        // noted, so a pointer of either kind is recognised.
        Add(p, dynamic_cast<const void*>(oc[i].get()), dynamic_cast<const void*>(cc[i].get()),
            what);
        p.components.emplace_back(oc[i].get(), cc[i].get());
    }
    for (int i = 0; i < o->transform().childCount(); ++i)
        Match(root, o->transform().GetChild(i)->gameObject(),
              c->transform().GetChild(i)->gameObject(), p);
}

uintptr_t WordAt(const Component* c, size_t at) {
    uintptr_t word;
    std::memcpy(&word, static_cast<const unsigned char*>(dynamic_cast<const void*>(c)) + at,
                sizeof word);
    return word;
}

}  // namespace

std::vector<std::string> CopyFaults(const GameObject& original, const GameObject& copy,
                                    const ComponentSizes& sizes) {
    Pairs p;
    Match(original, &original, &copy, p);
    for (auto [o, c] : p.components) {
        const std::string who = PathOf(copy, c->gameObject()) + " " + TypeName(*c);
        // typeid looks at the dynamic type, so the table needs the concrete component classes.
        auto size = sizes.find(typeid(*c));
        if (size == sizes.end()) {
            p.faults.push_back(who + ": no size in the table");
            continue;
        }
        // Looks at aligned whole words only: with 8-byte pointers, a size of 24 gives offsets 0, 8
        // and 16.
        for (size_t at = 0; at + sizeof(uintptr_t) <= size->second; at += alignof(void*)) {
            const uintptr_t was = WordAt(o, at), is = WordAt(c, at);
            const auto into = p.copyOf.find(was);
            const std::string where = who + ", byte " + std::to_string(at) + ": ";
            // Say the original holds 0x1000, whose copy is at 0x2000. A copy holding 0x1000 gets
            // the first fault, one holding null or anything else but 0x2000 the second. Words that
            // hold no address of the original hierarchy on either side pass.
            if (p.what.count(is)) {
                p.faults.push_back(where + "points at the original's " + p.what[is] +
                                   ", not at its copy");
            } else if (into != p.copyOf.end() && is != into->second) {
                p.faults.push_back(where + "does not point at the copy of " + p.what[was]);
            }
        }
    }
    return p.faults;
}

}  // namespace testsupport

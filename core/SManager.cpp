/*
 * Turns a mangled type name into the bare class name used as a key or object name; a name that
 * cannot be demangled passes through.
 */
#include "core/SManager.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace core {

std::string ShortTypeName(const char* mangled) {
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // "core::SPlayer" → "SPlayer"
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

}  // namespace core

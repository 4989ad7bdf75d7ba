/*
 * Holds the one installed interop in a function-local static behind a mutex, which instance,
 * Install and the class-state reset take before touching it, so they may run on different threads.
 */
#include "platform/services/NativeInterop.h"

#include <mutex>

#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"

namespace platform {
namespace {

std::mutex& Mutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<NativeInterop>& Installed() {
    static std::shared_ptr<NativeInterop> interop;
    return interop;
}

const ClassState::Registrar kReset("platform::NativeInterop", [] {
    std::lock_guard lock(Mutex());
    Installed().reset();
});

}  // namespace

NativeValue NativeProxyHandler::DefaultInvoke(const std::string& methodName,
                                              const std::vector<NativeValue>& /*args*/) {
    log::Warn("NativeInterop: no handler for the proxy method " + methodName);
    return {};
}

NativeInterop* NativeInterop::instance() {
    std::lock_guard lock(Mutex());
    // Hands out no ownership: the pointer is good only as long as something still owns the
    // interop.
    return Installed().get();
}

void NativeInterop::Install(std::shared_ptr<NativeInterop> interop) {
    std::lock_guard lock(Mutex());
    Installed() = std::move(interop);
}

}  // namespace platform

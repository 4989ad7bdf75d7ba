/*
 * Turns SDK objects into log text and sends finished log lines to their destination, behind one
 * gate. The header's templates ask Enabled first and build the message only when it passes, then
 * hand it to a Write method, which checks nothing itself.
 */
#include "sdk/SdkLog.h"

#include <exception>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "sdk/Mgr.h"
#include "sdk/SdkConst.h"
#include "sdk/SdkTest.h"

namespace sdk {

std::string SdkLog::Text(const SdkObject& o) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<T, platform::NativeObjectPtr>) {
                return v ? v->ToString() : "null";
            } else {
                // Goes back to the overloads by the held type, so a new SdkObject alternative
                // needs one of its own.
                return Text(v);
            }
        },
        o);
}

bool SdkLog::Enabled(bool isForceLog) {
    return isForceLog || SdkTest::NeedLog;
}

void SdkLog::WriteInfo(const std::string& msg) {
    if (platform::Application::Platform() == platform::RuntimePlatform::IPhone) {
        try {
            Mgr::Set(SdkConst::PRINT_LOG, 0, false, msg, SdkObject{});
            // Leaves here so that the line is not written twice.
            return;
        } catch (const std::exception&) {
            // The native log is gone: the engine's log still has the line.
        } catch (...) {
        }
    }
    platform::log::Info(msg);
}

void SdkLog::WriteWarning(const std::string& msg) {
    platform::log::Warn(msg);
}

void SdkLog::WriteError(const std::string& msg) {
    platform::log::Error(msg);
}

}  // namespace sdk

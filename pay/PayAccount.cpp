/*
 * Answers the pay side's account questions through one replaceable set of three functions. Queries
 * fetch the set from Current() at the time of the call, so a replaced source takes effect at the
 * next question, and no answer is kept here.
 */
#include "pay/PayAccount.h"

#include <charconv>

#include "account/LoginNetManager.h"
#include "account/LoginUIManager.h"
#include "platform/engine/ClassState.h"

namespace pay {
namespace {

PayAccount::Source AccountClient() {
    using account::LoginNetManager;
    return {[] { return LoginNetManager::instance().loginId; },
            [] { return LoginNetManager::instance().account; },
            [] { return account::LoginUIManager::CheckValidBuy(); }};
}

PayAccount::Source& Current() {
    static PayAccount::Source source = AccountClient();
    return source;
}

const platform::ClassState::Registrar kReset("pay::PayAccount",
                                             [] { Current() = AccountClient(); });

}  // namespace

void PayAccount::Use(Source source) {
    Current() = std::move(source);
}

void PayAccount::UseAccountClient() {
    Current() = AccountClient();
}

std::string PayAccount::LoginId() {
    return Current().loginId ? Current().loginId() : std::string();
}

std::optional<int32_t> PayAccount::LoginIdNumber() {
    std::string id = LoginId();
    if (id.empty()) return std::nullopt;
    int32_t value = 0;
    const char* end = id.data() + id.size();
    auto [ptr, ec] = std::from_chars(id.data(), end, value);
    // from_chars stops at the first character that is no digit, so the end check turns "12ab"
    // away. "2147483648" fails by range, and a leading space or plus sign is refused too.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::string PayAccount::Email() {
    return Current().email ? Current().email() : std::string();
}

bool PayAccount::CheckValidBuy() {
    return Current().checkValidBuy && Current().checkValidBuy();
}

}  // namespace pay

#include "pay/PayAccount.h"

#include <charconv>

#include "platform/engine/ClassState.h"

namespace pay {
namespace {

PayAccount::Source& Current() {
    static PayAccount::Source source;
    return source;
}

const platform::ClassState::Registrar kReset("pay::PayAccount",
                                             [] { Current() = PayAccount::Source{}; });

}  // namespace

void PayAccount::Use(Source source) {
    Current() = std::move(source);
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

#pragma once
// How the player names the account in a form, and which fields of a form are wrong.

#include <cstdint>

namespace account {

enum class AccountType { Email = 0, Phone = 1 };

// A set of flags. Phone is 5, not a single bit: it includes the Email bit, so a
// form with an empty phone also shows the e-mail mark.
enum class InputFormatErrorTag : uint32_t {
    None = 0,
    FirstName = 1,
    LastName = 2,
    Email = 4,
    Phone = 5,
    Pwd = 8,
    PwdConfirm = 16,
    Agree = 32,
    SecureCode = 64,
};

constexpr InputFormatErrorTag operator|(InputFormatErrorTag a, InputFormatErrorTag b) {
    return static_cast<InputFormatErrorTag>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr InputFormatErrorTag& operator|=(InputFormatErrorTag& a, InputFormatErrorTag b) {
    return a = a | b;
}
// Whether every bit of member is set in tag (None is in every tag).
constexpr bool Contains(InputFormatErrorTag tag, InputFormatErrorTag member) {
    const auto m = static_cast<uint32_t>(member);
    return (static_cast<uint32_t>(tag) & m) == m;
}

}  // namespace account

#pragma once
// What the pay side asks of the account client: who is logged in, under which
// e-mail, and whether a purchase may go on. The account layer plugs its client in
// (ConnectAccount); until then, and after a class-state reset, nobody is logged in
// and every purchase is refused.
//
// Main thread only.

#include <functional>
#include <optional>
#include <string>

namespace pay {

class PayAccount {
  public:
    struct Source {
        std::function<std::string()> loginId;  // "" when logged out
        std::function<std::string()> email;    // the account's e-mail
        std::function<bool()> checkValidBuy;   // the purchase gate (opens its dialogs)
    };
    static void Use(Source source);

    // The account id of the current login; "" when logged out.
    static std::string LoginId();
    static bool IsLogin() { return !LoginId().empty(); }
    // The account id as the pay records carry it: a decimal 32-bit integer. Empty when
    // logged out or when the id is no such number.
    static std::optional<int32_t> LoginIdNumber();
    static std::string Email();
    // The purchase gate: true when a purchase may go on; otherwise it has opened the
    // sign-up invitation or the login dialog.
    static bool CheckValidBuy();
};

}  // namespace pay

#pragma once
// What the pay side asks of the account client: who is logged in, under which
// e-mail, and whether a purchase may go on. By default the answers are the account
// client's (account::LoginNetManager's login, account::LoginUIManager's purchase
// gate); Use replaces them (a tool that names the account, a test). A class-state
// reset puts the account client back.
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
    // Replaces the answers; a member left empty answers "" (or false).
    static void Use(Source source);
    // Back to the account client.
    static void UseAccountClient();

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

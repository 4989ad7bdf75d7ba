#pragma once
// Class-wide helpers of the account screens: the last credentials in the stored
// settings, the input rules of the forms, and the purchase gate.
//
// - Set* write the stored settings without saving (the caller saves).
// - The last password lives in the protected credential store (PlayerPrefsMgr
//   routes it there); these functions never log it.
// - VerifyEmail allows any Unicode letter, decimal digit or connector character
//   before the @ (PCRE2 with Unicode properties, compiled once).
// Main thread only.

#include <string>
#include <string_view>

namespace account {

class LoginUIManager {
  public:
    // The account client's busy flag.
    static bool isRequesting();

    static std::string GetLastUserAccount();
    static std::string GetLastUserPhone();
    static std::string GetLastUserPwd();
    static std::string GetLastVistorUserId();
    static void SetLastUserAccount(std::string_view s);
    static void SetLastUserPhone(std::string_view s);
    static void SetLastUserPwd(std::string_view s);
    static void SetLastVistorUserId(std::string_view s);

    // message is set on every call: "Invalid email address." unless a registration
    // e-mail holds a space ("Invalid email format. No spaces allowed.").
    static bool VerifyEmail(std::string_view email, bool isRegister, std::string& message);
    // More than 5 characters (code points, not bytes).
    static bool VerifyPassword(std::string_view pwd);
    // More than 3 characters.
    static bool VerifySecureCode(std::string_view code);
    // Both non-empty and exactly equal.
    static bool IsSamePassword(std::string_view a, std::string_view b);

    // Whether a purchase may go on: without stored credentials the sign-up
    // invitation opens; with them but logged out the login dialog opens.
    static bool CheckValidBuy();
    // A last e-mail is stored and an account is logged in.
    static bool CheckLogin();
    // The SDK reports a network and the platform sees one.
    static bool IsNetworkOk();

    // The e-mail pattern as compiled.
    static const char* kEmailPattern;
};

}  // namespace account

#pragma once
// The page templates of the account dialogs, in the game's look (1280×720
// reference): "Prefab/LoginPage", "RegisterPage", "ConfirmPage",
// "SignUpGuidePage", "ForgetPasswordPage", "ResetPage", "NoNetPage", "AccountPage"
// and "DeleteConfirmPage". Each has the node names its dialog finds (the dialogs'
// headers list them), a frame that grows with the rows shown, and short open and
// close animations ("PageOpen", "PageClose") on unscaled time.

#include <string>
#include <vector>

namespace account {

// Registers every account page (again: replaces them).
void RegisterAccountPages();
// The names of the pages, in the order above.
const std::vector<std::string>& AccountPageNames();

}  // namespace account

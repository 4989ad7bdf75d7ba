#pragma once
// The stored keys of the account shell, all in the stored settings through
// core::PlayerPrefsMgr (the password in the protected credential store, which
// PlayerPrefsMgr routes it to). Besides these, the account id itself is a key: the
// slot given to that account on this device.

#include <string_view>

#include "core/PlayerPrefsMgr.h"

namespace account::keys {

inline constexpr std::string_view kUserLastAccount = "user_last_account";  // e-mail
inline constexpr std::string_view kUserLastPhone = "user_last_phone";      // dial code + number
inline constexpr std::string_view kUserLastPassword = core::PlayerPrefsMgr::kProtectedPasswordKey;
inline constexpr std::string_view kUserLastVistorUserId = "user_last_vistor_userId";
inline constexpr std::string_view kCurLoginId = "cur_login_id";
inline constexpr std::string_view kUserIndex = "user_index";           // int, default 1
inline constexpr std::string_view kCurLoginIndex = "cur_login_index";  // int, default 0

}  // namespace account::keys

#pragma once
// The result codes the backend answers with. 200 and the codes the game acts on
// (1002201, 1002203, 1002501-1002503) keep the game's meaning; the rest only carry a
// message the game shows.

namespace server::codes {

constexpr int kOk = 200;
constexpr int kBadRequest = 400;            // malformed: not JSON, wrong member types, too long
constexpr int kNotFound = 404;              // no such path
constexpr int kTooLarge = 413;              // body over the limit
constexpr int kInternal = 500;              // the server failed; the request may be sent again
constexpr int kInvalidField = 1002100;      // a member breaks a rule (e-mail form, length)
constexpr int kAccountExists = 1002101;     // registration of a taken e-mail or phone
constexpr int kWrongCredentials = 1002102;  // login: no such account or wrong password
constexpr int kUnknownAccount = 1002104;    // a user id that names no account
constexpr int kWrongSecureCode = 1002201;   // password reset: wrong, used or expired code
constexpr int kAccountLocked = 1002501;     // too many failed logins for the account
constexpr int kAddressLocked = 1002502;     // too many failed logins from the address
constexpr int kTooManyRequests = 1002503;   // too many code requests from the address
constexpr int kUnknownProduct = 1003001;    // pay link: no such product or wrong price
constexpr int kUnknownChannel = 1003002;    // pay link: no such payment channel
constexpr int kUnknownConfig = 1003004;     // configuration get: no such key
constexpr int kConfigReadOnly = 1003005;    // configuration set refused by this server
constexpr int kBadSeal = 1004001;           // a sealed request that does not open

}  // namespace server::codes

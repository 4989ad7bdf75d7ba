#pragma once
// The records of the account service: what each request sends (besides the basic
// and user_id members every record carries, net::LoginNetRequestDataBase) and what
// each answer's payload holds. Request members go out in the order written here.
// Password members are never logged (net::NetLog redacts them by name).

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "net/LoginNetRequestDataBase.h"

namespace account {

// --- requests

struct LoginNetSendLogin : net::LoginNetRequestDataBase {
    std::string email;
    std::string password;
    std::string phone;  // dial code followed by the number, "" for an e-mail login
};

struct LoginNetSendRegister : net::LoginNetRequestDataBase {
    std::string email;
    std::string phone;
    std::string password;
};

struct LoginNetSendGetSecureCode : net::LoginNetRequestDataBase {
    std::string email;
};

struct LoginNetSendResetPwd : net::LoginNetRequestDataBase {
    std::string captcha;  // the secure code the player typed
    std::string email;
    std::string newPassword;
};

struct LoginNetSendVistorLogin : net::LoginNetRequestDataBase {
    std::string uuid;      // the advertising id of the SDK
    std::string userId;    // the last visitor account id, "" for none
    std::string timeZone;  // LoginNetManager::GetTimeZone()
};

struct LoginNetGetGetCoin : net::LoginNetRequestDataBase {
    int64_t goldCoin = 0;
    std::string userId;
};

// Account deletion: the account is named by user_id alone.
struct DeleteAccount : net::LoginNetRequestDataBase {};

void to_json(nlohmann::ordered_json& j, const LoginNetSendLogin& r);
void to_json(nlohmann::ordered_json& j, const LoginNetSendRegister& r);
void to_json(nlohmann::ordered_json& j, const LoginNetSendGetSecureCode& r);
void to_json(nlohmann::ordered_json& j, const LoginNetSendResetPwd& r);
void to_json(nlohmann::ordered_json& j, const LoginNetSendVistorLogin& r);
void to_json(nlohmann::ordered_json& j, const LoginNetGetGetCoin& r);
void to_json(nlohmann::ordered_json& j, const DeleteAccount& r);

// --- answers (the envelope's payload). Missing members read as their defaults; a
// member of another type makes the payload undecodable (the envelope then has no
// dataObject).

struct LoginNetBackLogin {
    std::string id;  // the account id
    std::string liveUserId;
};

struct LoginNetBackVisitorLogin {
    std::string id;
    std::string token;  // not kept: the client holds no session token
};

struct LoginNetBackRefreshToken {
    int32_t expireTime = 0;
    std::string token;  // not kept either
};

struct LoginNetBackRegister {};
struct LoginNetBackResetPwd {};
struct LoginEmpty {};

void from_json(const nlohmann::json& j, LoginNetBackLogin& r);
void from_json(const nlohmann::json& j, LoginNetBackVisitorLogin& r);
void from_json(const nlohmann::json& j, LoginNetBackRefreshToken& r);
void from_json(const nlohmann::json& j, LoginNetBackRegister& r);
void from_json(const nlohmann::json& j, LoginNetBackResetPwd& r);
void from_json(const nlohmann::json& j, LoginEmpty& r);

}  // namespace account

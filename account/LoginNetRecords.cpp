/*
 * Converts the account records to and from JSON through the to_json and from_json overloads that
 * nlohmann::json finds by argument type. Requests are built as ordered_json, which keeps the order
 * of the pairs, while answers are read through ResponseReader, which checks their shape.
 */
#include "account/LoginNetRecords.h"

#include "net/ResponseReader.h"

namespace account {

using net::ResponseReader;
using nlohmann::ordered_json;

void to_json(ordered_json& j, const LoginNetSendLogin& r) {
    j = {{"email", r.email}, {"password", r.password}, {"phone", r.phone}};
}
void to_json(ordered_json& j, const LoginNetSendRegister& r) {
    j = {{"email", r.email}, {"phone", r.phone}, {"password", r.password}};
}
void to_json(ordered_json& j, const LoginNetSendGetSecureCode& r) {
    // Both pairs of braces are needed: with a single pair the library would build the array
    // ["email", value] instead of an object.
    j = {{"email", r.email}};
}
void to_json(ordered_json& j, const LoginNetSendResetPwd& r) {
    j = {{"captcha", r.captcha}, {"email", r.email}, {"newPassword", r.newPassword}};
}
void to_json(ordered_json& j, const LoginNetSendVistorLogin& r) {
    j = {{"uuid", r.uuid}, {"userId", r.userId}, {"timeZone", r.timeZone}};
}
void to_json(ordered_json& j, const LoginNetGetGetCoin& r) {
    j = {{"goldCoin", r.goldCoin}, {"userId", r.userId}};
}
void to_json(ordered_json& j, const DeleteAccount&) {
    // Set explicitly, since a default-constructed JSON value is null and not an object.
    j = ordered_json::object();
}

namespace {

// Payloads must be objects; Take refuses members of another type.
constexpr const char* kPayload = "an answer payload";

}  // namespace

// A payload with only "id": "42" leaves liveUserId empty, whereas the number 42 as id is refused.
void from_json(const nlohmann::json& j, LoginNetBackLogin& r) {
    ResponseReader::TakeAll(j, kPayload, "id", r.id, "liveUserId", r.liveUserId);
}
void from_json(const nlohmann::json& j, LoginNetBackVisitorLogin& r) {
    ResponseReader::TakeAll(j, kPayload, "id", r.id, "token", r.token);
}
void from_json(const nlohmann::json& j, LoginNetBackRefreshToken& r) {
    ResponseReader::TakeAll(j, kPayload, "expireTime", r.expireTime, "token", r.token);
}
// No member is read, but a list or a plain value as payload is still refused.
void from_json(const nlohmann::json& j, LoginNetBackRegister&) {
    ResponseReader::RequireObject(j, kPayload);
}
void from_json(const nlohmann::json& j, LoginNetBackResetPwd&) {
    ResponseReader::RequireObject(j, kPayload);
}
void from_json(const nlohmann::json& j, LoginEmpty&) {
    ResponseReader::RequireObject(j, kPayload);
}

}  // namespace account

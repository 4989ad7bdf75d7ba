// corvath call: sends one request to a backend the way the game does, with the
// shipped settings, and prints the decoded envelope as JSON. A developer's way to try
// a backend by hand (https:// addresses only; answers are capped by
// net.max_answer_bytes, and the server's texts are printed terminal-safe and cut):
//   corvath call sealed https://host/hpay/config '{"product_id":21025}'
//   corvath call plain https://host/hpay/sys/login '{"email":"a@b.c","password":"..."}' --account

#include <iostream>
#include <optional>
#include <string>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "net/LoginNetResponseData.h"
#include "net/NetClient.h"
#include "net/NetResponseData.h"
#include "net/PlainRequestClient.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogText.h"
#include "platform/http/HttpClient.h"

namespace app {
namespace {

// These file-level variables carry the command line into the handlers, which take no arguments.
// Both subcommands bind their address and JSON to the same g_url and g_json, and the variables
// have to outlive AddCallCommand because parsing fills them after it returns.
CommonOptions g_callOpts;
std::string g_url;
std::string g_json;
bool g_pay = false;
bool g_account = false;  // the default; the flag only documents the choice

// An empty component: Plain needs one to start the request's coroutine on.
struct CallHost : platform::Component {};

// Parsing runs with exceptions off, so malformed text comes back as discarded. Valid JSON that is
// no object is refused too: '[1]' parses but still gives nullopt. The ordered type keeps the keys
// in the order they were typed.
std::optional<nlohmann::ordered_json> ParseObject(const std::string& text, const char* what) {
    auto j = nlohmann::ordered_json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        std::cerr << what << " must be a JSON object, e.g. '{\"key\":\"value\"}'\n";
        return std::nullopt;
    }
    return j;
}

// Settings the request cannot go out with, said before anything is sent.
bool SettingsUsable() {
    const std::string problem = platform::HttpClient::CaFileProblem();
    if (problem.empty()) return true;
    std::cerr << "Cannot send: " << problem << "\n";
    return false;
}

// A readable reason for a request that got no answer. The error may quote the server.
void ExplainTransportFailure(long status, int curlCode, const std::string& rawError) {
    // Escaped once here, so each branch below prints the escaped text and never rawError.
    const std::string error = platform::log::Escaped(rawError);
    switch (curlCode) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
            std::cerr << "The host is unreachable: " << error << "\n";
            return;
        case CURLE_OPERATION_TIMEDOUT:
            std::cerr << "The host did not answer in time: " << error << "\n";
            return;
        case CURLE_UNSUPPORTED_PROTOCOL:
            std::cerr << "Requests go out over https only: " << error << "\n";
            return;
        case CURLE_FILESIZE_EXCEEDED:
            std::cerr << "The answer was too large: " << error << "\n";
            return;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_ISSUER_ERROR:
            std::cerr << "The server's certificate does not verify (" << error
                      << "). A development server's CA can be trusted with the setting "
                         "net.ca_file.\n";
            return;
        default:
            break;
    }
    // Reached for curl codes not named above, including success with an HTTP error: curl code 0
    // with status 503 prints "The server answered". A status below 300 with an empty error prints
    // nothing.
    if (status >= 300)
        std::cerr << "The server answered " << error << "\n";
    else if (!error.empty())
        std::cerr << "The request failed: " << error << "\n";
}

// A decoded payload is printed whole (the answer cap bounds it); text that is no JSON
// is cut like the server's other texts.
nlohmann::ordered_json PayloadOrText(const std::string& plain) {
    // A bare 42 is valid JSON and stays a number; only text that fails to parse becomes a cut
    // string.
    auto j = nlohmann::ordered_json::parse(plain, nullptr, false);
    return j.is_discarded() ? nlohmann::ordered_json(platform::log::Cut(plain)) : j;
}

// The decoded envelope on stdout: JSON whose escapes a terminal cannot be steered by.
void Print(const nlohmann::ordered_json& out) {
    // Indents by two and leaves non-ASCII characters as they are. The replace handler matters
    // because dump would otherwise throw on invalid UTF-8, which a server's text may contain.
    std::cout << platform::log::TerminalSafeJson(
                     out.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace))
              << "\n";
}

// Returns the process's result: 0 only when the answer decoded as a success, 1 for bad input, a
// time-out or a refusal. The envelope is printed even when the request failed, so only the early
// returns leave stdout empty.
int Sealed() {
    ApplyCommonOptions(g_callOpts);
    auto params = ParseObject(g_json, "PARAMS_JSON");
    if (!params || !SettingsUsable()) return 1;

    std::optional<net::SealedResult> result;
    net::NetClient::PostSealed(g_url, *params, [&](const net::SealedResult& r) { result = r; });
    // The callback sets result while frames run. The wait is five seconds longer than the client's
    // own time-out, so that the client can report its failure first: 10 seconds there means 15
    // here.
    if (!RunFramesUntil([&] { return result.has_value(); }, net::NetClient::TimeoutSeconds() + 5)) {
        std::cerr << "No completion within the time-out\n";
        return 1;
    }
    const net::SealedResult& r = *result;
    // An answer with a code other than 200 gets no line on stderr, since the printed envelope
    // already carries its code and message.
    if (!r.answered)
        ExplainTransportFailure(r.httpStatus, r.curlCode, r.error);
    else if (!r.ok && r.code == 200)
        std::cerr << "The answer did not decode: " << platform::log::Escaped(r.error) << "\n";

    nlohmann::ordered_json out;
    // Without an answer r.code means nothing, so -1 is printed.
    out["code"] = r.answered ? r.code : -1;
    out["message"] = platform::log::Cut(r.message);
    out["description"] = platform::log::Cut(r.description);
    out["payload"] = r.ok ? PayloadOrText(r.plain) : nlohmann::ordered_json(nullptr);
    out["isSuccess"] = r.ok;
    Print(out);
    return r.ok ? 0 : 1;
}

// Serves both the pay and the account envelope, which need only share these member names and
// isSuccess().
template <class Envelope>
nlohmann::ordered_json Printed(const Envelope& env) {
    nlohmann::ordered_json out;
    out["code"] = env.code;
    out["message"] = platform::log::Cut(env.message);
    out["description"] = platform::log::Cut(env.description);
    // Goes through text to turn the payload into the ordered type that out holds.
    out["payload"] = env.dataObject ? nlohmann::ordered_json::parse(env.dataObject->dump())
                                    : nlohmann::ordered_json(nullptr);
    out["isSuccess"] = env.isSuccess();
    return out;
}

int Plain() {
    ApplyCommonOptions(g_callOpts);
    auto record = ParseObject(g_json, "RECORD_JSON");
    if (!record || !SettingsUsable()) return 1;

    // The same key files the address in def.urls and picks it in DoSendRequest, so the two must
    // match.
    constexpr int kType = 0;
    net::PlainRequestClientDef def;
    def.rules = g_pay ? net::NetRules::Pay : net::NetRules::Account;
    def.urls = {{kType, g_url}};
    net::PlainRequestClient client(def);
    net::EncryptionData body = client.RequestDataToJson(&*record);

    auto* host = platform::GameObject::Create("CallHost")->AddComponent<CallHost>();
    // Kept apart from bytes because a failed request completes with no bytes; waiting on bytes
    // alone would turn each failure into a time-out.
    bool done = false;
    std::optional<std::string> bytes;
    host->StartCoroutine(client.DoSendRequest(
        kType, body,
        [&](const std::optional<std::string>& b) {
            bytes = b;
            done = true;
        },
        false));
    if (!RunFramesUntil([&] { return done; }, def.timeoutSeconds + 5)) {
        std::cerr << "No completion within the time-out\n";
        return 1;
    }
    // A failure is explained but does not return: the empty bytes are still decoded below, so an
    // envelope is printed either way.
    if (!bytes) {
        const auto& f = client.lastFailure();
        ExplainTransportFailure(f.status, f.curlCode, f.error);
    }

    nlohmann::ordered_json out;
    bool success = false;
    // The two envelopes are different types, so decoding, printing and the success test happen
    // inside each branch. The choice must agree with def.rules above.
    if (g_pay) {
        auto env = client.ByteToResponseData<net::NetResponseData<nlohmann::json>>(bytes);
        out = Printed(env);
        success = env.isSuccess();
    } else {
        auto env = client.ByteToResponseData<net::LoginNetResponseData<nlohmann::json>>(bytes);
        out = Printed(env);
        success = env.isSuccess();
    }
    Print(out);
    return success ? 0 : 1;
}

}  // namespace

// Only declares the command; Sealed or Plain runs later, once parsing has filled the variables.
void AddCallCommand(CliCommand& cli) {
    CliCommand call = cli.Subcommand("call", "Send one backend request and print the answer");
    AddCommonOptions(call, g_callOpts);
    // "call" has no handler of its own, so one of the two forms has to be named.
    call.RequireSubcommand().Fallthrough();

    CliCommand sealed = call.Subcommand("sealed", "Sealed form request (encrypted and signed)");
    sealed.Option("URL", g_url, "Full https address").Required();
    sealed.Option("PARAMS_JSON", g_json, "Parameters as a JSON object").Required();
    sealed.Runs(Sealed);

    CliCommand plain = call.Subcommand("plain", "Plain JSON request in the request envelope");
    plain.Option("URL", g_url, "Full https address").Required();
    plain.Option("RECORD_JSON", g_json, "Request record as a JSON object").Required();
    // Kept in a variable so that --pay can exclude it. With neither flag g_pay stays false and the
    // account rules apply.
    CliOption account =
        plain.Flag("--account", g_account, "Decode by the account client's rules (default)");
    plain.Flag("--pay", g_pay, "Decode by the pay client's rules").Excludes(account);
    plain.Runs(Plain);
}

}  // namespace app

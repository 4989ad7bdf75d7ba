/*
 * Answers the game's account, wallet, configuration and shop requests from a SQL database. A
 * handler reads its fields, refuses bad ones where it can before touching the database, then works
 * inside one Read or Transact call and passes that session to the helpers, so their statements
 * belong to the same unit of work. A purchase runs from PayLink, which opens an order, through
 * FindOrder and FinishOrder for the payment page, to Claim, which credits the wallet. Balance
 * changes of an existing wallet go through ChangeWallet, which also writes the ledger. Sign-in and
 * code requests share the rate_limits table, kept apart by subject prefixes.
 */
#include "server/Backend.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "platform/engine/Log.h"
#include "server/Catalogue.h"
#include "server/Clock.h"
#include "server/protocol/Limits.h"

namespace server {
namespace {

constexpr int64_t kMaxGems = std::numeric_limits<int32_t>::max();  // the game's field
// Account ids run from 100000000 to 2147483647: at least nine digits, and still within a signed
// 32-bit field.
constexpr int64_t kMinAccountId = 100'000'000;
constexpr int64_t kMaxAccountId = std::numeric_limits<int32_t>::max();

std::string Lower(std::string s) {
    // The cast matters: tolower is undefined for a negative char, which the bytes of non-ASCII
    // text can be. E-mails are lower-cased before both storing and searching, so the SQL
    // comparison can be exact.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    // All blanks: there is no first character to cut from. Past this point find_last_not_of is
    // sure to find one.
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// Characters, not bytes: the game's form counts characters.
size_t Utf8Length(std::string_view s) {
    // Counts the bytes that start a character; UTF-8 continuation bytes have the form 10xxxxxx. A
    // two-byte letter followed by "n" is three bytes and gives 2.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// A plausible address: one @, something before it, a dot after it, no spaces or
// control characters. Delivery is the real check.
bool PlausibleEmail(const std::string& e) {
    if (e.empty() || e.size() > limits::kMaxEmail) return false;
    for (unsigned char c : e)
        if (c <= ' ' || c == 0x7F) return false;
    auto at = e.find('@');
    if (at == 0 || at == std::string::npos || e.find('@', at + 1) != std::string::npos)
        return false;
    auto dot = e.find('.', at + 2);
    return dot != std::string::npos && dot + 1 < e.size();
}

bool DigitsOnly(const std::string& s) {
    // The empty test is needed because all_of is true for an empty range.
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The rate_limits key of an account's failed sign-ins. Login counts under it, and ResetPwd and
// DeleteAccount clear it, so they must all build it here.
std::string AccountSubject(int64_t id) {
    return "login:acct:" + std::to_string(id);
}

// For log lines: keeps the first character and the domain, so "abc@x" becomes "a***@x".
std::string Masked(const std::string& email) {
    auto at = email.find('@');
    if (at == std::string::npos || at == 0) return "***";
    return email.substr(0, 1) + "***" + email.substr(at);
}

Answer BadField(std::string message) {
    return Answer::Error(codes::kInvalidField, std::move(message));
}

Answer UnknownAccount() {
    return Answer::Error(codes::kUnknownAccount, "This account does not exist.");
}

// After a successful ReadCredentials just one of email and phone is filled, and byPhone() tells
// which column to search or store.
struct Credentials {
    std::string email, phone, password;
    bool byPhone() const { return !phone.empty(); }
};

// The game sends the phone as dial code and number; in phone mode the e-mail member
// holds whatever the hidden e-mail input had, so the phone wins when it is set.
std::optional<Answer> ReadCredentials(const Fields& r, const char* passwordKey, Credentials& c) {
    c.email = Lower(Trim(r.String("email", limits::kMaxEmail)));
    c.phone = Trim(r.String("phone", limits::kMaxPhone));
    // Not judged here, because the callers differ: Register asks for a minimum length, Login only
    // for something typed.
    c.password = r.String(passwordKey, limits::kMaxPassword);
    if (c.byPhone()) {
        // A bad phone number is refused outright; there is no falling back to the e-mail.
        if (!DigitsOnly(c.phone) || c.phone.size() < 4)
            return BadField("Enter the phone number with its dial code.");
        c.email.clear();
    } else if (!PlausibleEmail(c.email)) {
        return BadField("Invalid email address.");
    }
    // No value means the credentials are good and c is ready to use; otherwise the caller returns
    // the answer it got.
    return std::nullopt;
}

// The number in the message is written out, so it has to follow kMinPassword when that changes.
std::optional<Answer> CheckNewPassword(const std::string& password) {
    if (Utf8Length(password) < limits::kMinPassword)
        return BadField("The password must have at least 6 characters.");
    return std::nullopt;
}

}  // namespace

Backend::Backend(Database& db, BackendSettings settings, HashCost cost)
    : db_(db), settings_(std::move(settings)), hasher_(cost) {
    // Tokens and secure codes are stored as hashes under this key. With a generated key, the
    // hashes another Backend stored under its own key no longer match, so configure one if tokens
    // have to outlive a restart.
    if (settings_.codeKey.empty()) settings_.codeKey = RandomHex(32);
}

std::string Backend::Host() const {
    auto p = settings_.publicBaseUrl.find("://");
    return p == std::string::npos ? settings_.publicBaseUrl : settings_.publicBaseUrl.substr(p + 3);
}

// Gives the id as a number only if such an account exists. An empty id, one that is no number and
// one too large for 64 bits all end as nullopt, just like an unknown account. It uses the caller's
// session, so the check and the work that follows see the same transaction.
std::optional<int64_t> Backend::AccountOf(DbSession& s, const std::string& id) {
    if (id.empty()) return std::nullopt;
    int64_t n = 0;
    try {
        n = std::stoll(id);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    auto rows = s.Query("SELECT id FROM accounts WHERE id = $1", {n});
    if (rows.empty()) return std::nullopt;
    return n;
}

// One change of the gem balance with its ledger row. The balance row is locked first
// (an update that changes nothing), so the ledger's "before" is what the change really
// replaced even with concurrent writers on PostgreSQL.
int64_t Backend::ChangeWallet(DbSession& s, int64_t account, const std::string& kind, int64_t delta,
                              std::optional<int64_t> replaceWith, const std::string& reference) {
    int64_t now = NowMillis();
    // Makes sure there is a row to lock for an account that has no wallet yet. On conflict nothing
    // happens, so an existing balance is kept.
    s.Execute(
        "INSERT INTO wallets (account_id, gem, updated_at) VALUES ($1, 0, $2) "
        "ON CONFLICT (account_id) DO NOTHING",
        {account, now});
    auto rows =
        s.Query("UPDATE wallets SET gem = gem WHERE account_id = $1 RETURNING gem", {account});
    int64_t before = rows.empty() ? 0 : rows[0].Int(0);
    // A given replaceWith wins and delta is then ignored; UploadData uses this to set a balance
    // instead of adding to it.
    int64_t after = replaceWith ? *replaceWith : before + delta;
    // Keeps the balance within 0 and the field's maximum. The sum before it is 64-bit, so two
    // 32-bit amounts cannot overflow.
    after = std::clamp<int64_t>(after, 0, kMaxGems);
    s.Execute("UPDATE wallets SET gem = $1, updated_at = $2 WHERE account_id = $3",
              {after, now, account});
    // Records the change that took place, not the one asked for: from 100 with a delta of -150 the
    // balance stops at 0 and the row says -100. So balance_before plus delta equals balance_after
    // in each row.
    s.Execute(
        "INSERT INTO ledger (account_id, kind, delta, balance_before, balance_after, reference, "
        "created_at) VALUES ($1, $2, $3, $4, $5, $6, $7)",
        {account, kind, after - before, before, after, reference, now});
    return after;
}

// Adds a token and leaves the account's other unexpired ones in place, so several can be valid
// together. expiresAtSeconds may be null when the caller has no use for the time.
std::string Backend::IssueToken(DbSession& s, int64_t account, int64_t* expiresAtSeconds) {
    std::string token = RandomHex(32);
    // Token times are in seconds, unlike the milliseconds used for codes, locks and orders;
    // comparing the two without converting would be wrong by a factor of 1000.
    int64_t expires = NowMillis() / 1000 + settings_.tokenTtlSeconds;
    // Housekeeping: expired tokens of this account go whenever it gets a new one, which keeps the
    // table from growing with each refresh.
    s.Execute("DELETE FROM tokens WHERE account_id = $1 AND expires_at < $2",
              {account, NowMillis() / 1000});
    // Only the keyed hash is stored. The token itself exists just in the return value and cannot
    // be read back later.
    s.Execute("INSERT INTO tokens (token_hash, account_id, expires_at) VALUES ($1, $2, $3)",
              {KeyedHash(settings_.codeKey, token), account, expires});
    if (expiresAtSeconds) *expiresAtSeconds = expires;
    return token;
}

bool Backend::Locked(DbSession& s, const std::string& subject, int64_t now) {
    auto rows = s.Query("SELECT locked_until FROM rate_limits WHERE subject = $1", {subject});
    // A lock ends by itself once now reaches locked_until, so no job has to remove it. A subject
    // without a row has no recorded hits and is free.
    return !rows.empty() && rows[0].Int(0) > now;
}

// Counts one event for subject within the window; at limit the subject is locked for
// the lockout time. Returns the count in the current window.
int Backend::Hit(DbSession& s, const std::string& subject, int64_t now, int limit) {
    // Counting in one statement keeps two simultaneous hits from both writing the same number. The
    // window is fixed from its first hit and does not slide: with a window of 1000 ms begun at
    // 5000, a hit at 6000 still counts up, while one at 6001 starts again at 1.
    auto rows = s.Query(
        "INSERT INTO rate_limits (subject, hits, window_start, locked_until) VALUES ($1, 1, $2, 0) "
        "ON CONFLICT (subject) DO UPDATE SET "
        "hits = CASE WHEN rate_limits.window_start < $3 THEN 1 ELSE rate_limits.hits + 1 END, "
        "window_start = CASE WHEN rate_limits.window_start < $3 THEN $2 "
        "ELSE rate_limits.window_start END "
        "RETURNING hits",
        {subject, now, now - settings_.failureWindowMs});
    int hits = rows.empty() ? 1 : static_cast<int>(rows[0].Int(0, 1));
    // At or above the limit, so a further hit within the same window sets the lock anew, counted
    // from that hit.
    if (hits >= limit)
        s.Execute("UPDATE rate_limits SET locked_until = $1 WHERE subject = $2",
                  {now + settings_.lockoutMs, subject});
    return hits;
}

// ---- Accounts ----------------------------------------------------------------------

Answer Backend::Register(const Fields& r, const Caller&) {
    Credentials c;
    if (auto bad = ReadCredentials(r, "password", c)) return *bad;
    if (auto bad = CheckNewPassword(c.password)) return *bad;
    // Hashed before the transaction opens, so that the database is not held during the
    // calculation.
    std::string hash = hasher_.Hash(c.password);
    // Used twice: inside the transaction for the usual answer, and again after a failed write to
    // learn whether a duplicate was the cause.
    auto exists = [&](DbSession& s) {
        return !(c.byPhone() ? s.Query("SELECT id FROM accounts WHERE phone = $1", {c.phone})
                             : s.Query("SELECT id FROM accounts WHERE email = $1", {c.email}))
                    .empty();
    };
    try {
        return db_.Transact([&](DbSession& s) -> Answer {
            if (exists(s))
                return Answer::Error(codes::kAccountExists, "This account is already registered.");
            int64_t id = 0;
            // Ids are drawn at random, so a draw may hit a taken one; the loop repeats until the
            // id is free.
            do {
                id = RandomBetween(kMinAccountId, kMaxAccountId);
            } while (!s.Query("SELECT id FROM accounts WHERE id = $1", {id}).empty());
            // The unused one of email and phone is stored as NULL. A unique index lets many NULLs
            // stand side by side, but would accept an empty string only once.
            s.Execute(
                "INSERT INTO accounts (id, email, phone, password_hash, live_user_id, created_at) "
                "VALUES ($1, $2, $3, $4, $5, $6)",
                {id, c.byPhone() ? DbValue(nullptr) : DbValue(c.email),
                 c.byPhone() ? DbValue(c.phone) : DbValue(nullptr), hash, RandomHex(8),
                 NowMillis()});
            // The wallet is made along with the account, in the same transaction, so neither is
            // left without the other.
            s.Execute("INSERT INTO wallets (account_id, gem, updated_at) VALUES ($1, 0, $2)",
                      {id, NowMillis()});
            nlohmann::ordered_json data;
            data["id"] = std::to_string(id);
            return Answer::Ok(data);
        });
    } catch (const DbError&) {
        // Two registrations of one address at once: the unique index stops the second.
        if (db_.Read(exists))
            return Answer::Error(codes::kAccountExists, "This account is already registered.");
        // The address is still free, so the failure had another cause and goes on to the caller.
        throw;
    }
}

// Signs in by e-mail or phone. The order is: read the account and both locks, refuse if locked,
// check the password, then record the failure or clear the account's counter. The password check
// lies between the two database calls, so no session is held while it runs.
Answer Backend::Login(const Fields& r, const Caller& caller) {
    Credentials c;
    if (auto bad = ReadCredentials(r, "password", c)) return *bad;
    // Refused before anything is counted, so an empty form does not bring the account closer to a
    // lock.
    if (c.password.empty()) return BadField("Enter the password.");
    // Failures are counted twice, by network address and by account. The address counter also
    // catches tries spread over many accounts.
    const std::string addressSubject = "login:addr:" + caller.address;
    struct Found {
        int64_t id = 0;
        std::string hash, liveUserId;
        bool accountLocked = false, addressLocked = false;
    };
    Found f = db_.Read([&](DbSession& s) {
        Found out;
        int64_t now = NowMillis();
        out.addressLocked = Locked(s, addressSubject, now);
        auto rows = c.byPhone() ? s.Query(
                                      "SELECT id, password_hash, live_user_id FROM accounts "
                                      "WHERE phone = $1",
                                      {c.phone})
                                : s.Query(
                                      "SELECT id, password_hash, live_user_id FROM accounts "
                                      "WHERE email = $1",
                                      {c.email});
        // For an unknown account id stays 0, which the code below reads as not found; real ids
        // start far above it.
        if (!rows.empty()) {
            out.id = rows[0].Int(0);
            out.hash = rows[0].Text(1);
            out.liveUserId = rows[0].Text(2);
            out.accountLocked = Locked(s, AccountSubject(out.id), now);
        }
        return out;
    });
    // The locks are tested before the password, so during a lock even the right password is
    // refused, and the refused try is not counted.
    if (f.addressLocked)
        return Answer::Error(codes::kAddressLocked,
                             "Too many failed sign-ins from this network. Try again later.");
    if (f.accountLocked)
        return Answer::Error(codes::kAccountLocked,
                             "Too many failed sign-ins. Try again in 15 minutes.");
    bool ok = false;
    // An account without a password hash takes the same branch as an unknown one: ok stays false,
    // and the sign-in counts as failed.
    if (f.id != 0 && !f.hash.empty())
        ok = hasher_.Verify(f.hash, c.password);
    else
        hasher_.Burn(c.password);
    if (!ok) {
        bool lockedNow = db_.Transact([&](DbSession& s) {
            int64_t now = NowMillis();
            // The result is not used: the try that reaches the address limit still gets the
            // ordinary answer, and the lock shows from the next one.
            Hit(s, addressSubject, now, settings_.addressFailureLimit);
            // No account, so there is no second counter to raise; only the address pays for the
            // try.
            if (f.id == 0) return false;
            return Hit(s, AccountSubject(f.id), now, settings_.accountFailureLimit) >=
                   settings_.accountFailureLimit;
        });
        platform::log::Info("login failed for an account" +
                            std::string(lockedNow ? "; it is locked now" : ""));
        if (lockedNow)
            return Answer::Error(codes::kAccountLocked,
                                 "Too many failed sign-ins. Try again in 15 minutes.");
        return Answer::Error(codes::kWrongCredentials, "Wrong account or password.");
    }
    db_.Transact([&](DbSession& s) {
        // Only the account's counter is cleared. The address keeps its count, so one good sign-in
        // does not wipe out failures against other accounts.
        s.Execute("DELETE FROM rate_limits WHERE subject = $1", {AccountSubject(f.id)});
    });
    nlohmann::ordered_json data;
    data["id"] = std::to_string(f.id);
    data["liveUserId"] = f.liveUserId;
    return Answer::Ok(data);
}

Answer Backend::Logout(const Fields&, const Caller&) {
    // The game logs out locally and keeps no token; nothing to end here.
    return Answer::Ok(nlohmann::ordered_json::object());
}

// Takes the account from the caller, not from a field, and adds a fresh token for it. Tokens
// issued earlier stay until they expire or are deleted.
Answer Backend::RefreshToken(const Fields&, const Caller& caller) {
    return db_.Transact([&](DbSession& s) -> Answer {
        auto account = AccountOf(s, caller.userId);
        if (!account) return UnknownAccount();
        int64_t expires = 0;
        std::string token = IssueToken(s, *account, &expires);
        nlohmann::ordered_json data;
        // The time sent is cut to the largest 32-bit value; the row in tokens keeps the full one.
        data["expireTime"] = std::min<int64_t>(expires, std::numeric_limits<int32_t>::max());
        data["token"] = token;
        return Answer::Ok(data);
    });
}

Answer Backend::GetSecureCode(const Fields& r, const Caller& caller) {
    std::string email = Lower(Trim(r.String("email", limits::kMaxEmail)));
    if (!PlausibleEmail(email)) return BadField("Invalid email address.");
    return db_.Transact([&](DbSession& s) -> Answer {
        int64_t now = NowMillis();
        // A prefix of its own keeps code requests and failed sign-ins from one address in separate
        // counters.
        const std::string subject = "code:addr:" + caller.address;
        if (Locked(s, subject, now))
            return Answer::Error(codes::kTooManyRequests,
                                 "Too many code requests. Try again later.");
        // Counted before the account is looked up, so requests for unknown addresses use up the
        // allowance too. With a limit of 5 the fifth request is still served and sets the lock;
        // the sixth is refused.
        Hit(s, subject, now, settings_.codeRequestsPerAddress);
        // The same answer whether or not the address has an account, so the answer
        // does not tell which addresses are registered.
        auto rows = s.Query("SELECT id FROM accounts WHERE email = $1", {email});
        if (rows.empty()) return Answer::Ok(nlohmann::ordered_json::object());
        int64_t account = rows[0].Int(0);
        std::string code = RandomDigits(6);
        // An account has one code at a time: a new request overwrites the old code, which stops
        // working, and gives back the full number of attempts.
        s.Execute(
            "INSERT INTO secure_codes (account_id, code_hash, expires_at, attempts) "
            "VALUES ($1, $2, $3, 0) ON CONFLICT (account_id) DO UPDATE SET "
            "code_hash = $2, expires_at = $3, attempts = 0",
            {account, KeyedHash(settings_.codeKey, code), now + settings_.codeTtlMs});
        // Whole minutes, rounded down but at least 1: 90000 ms reads as 1 minute, and 30000 ms as
        // 1 rather than 0.
        int64_t minutes = std::max<int64_t>(1, settings_.codeTtlMs / 60000);
        // The mail is queued in the same transaction as the code, so no mail goes out for a code
        // that was not stored. This row holds the code as plain text, since the recipient has to
        // read it.
        s.Execute(
            "INSERT INTO outbox (account_id, recipient, subject, body, created_at) "
            "VALUES ($1, $2, $3, $4, $5)",
            {account, email, std::string("Your Corvath secure code"),
             "Your secure code is " + code + ". It is valid for " + std::to_string(minutes) +
                 " minutes and works once.\n\nIf you did not ask for it, ignore this mail: "
                 "your password stays as it is.\n",
             now});
        platform::log::Info("secure code queued for " + Masked(email));
        return Answer::Ok(nlohmann::ordered_json::object());
    });
}

// Sets a new password for whoever holds the mailed code. The steps must keep their order: expiry
// and attempts first, then the comparison, then the change together with its clean-up.
Answer Backend::ResetPwd(const Fields& r, const Caller&) {
    std::string email = Lower(Trim(r.String("email", limits::kMaxEmail)));
    std::string code = Trim(r.String("captcha", limits::kMaxCode));
    std::string password = r.String("newPassword", limits::kMaxPassword);
    if (!PlausibleEmail(email)) return BadField("Invalid email address.");
    if (auto bad = CheckNewPassword(password)) return *bad;
    // One answer for an unknown address, a code never asked for, an expired one and a wrong one,
    // so the reply does not tell which it was.
    const Answer wrong =
        Answer::Error(codes::kWrongSecureCode, "The secure code is wrong or has expired.");
    if (code.empty()) return wrong;
    std::string hash = hasher_.Hash(password);
    return db_.Transact([&](DbSession& s) -> Answer {
        int64_t now = NowMillis();
        // The join gives no row both when the address is unknown and when the account has no open
        // code.
        auto rows = s.Query(
            "SELECT a.id, c.code_hash, c.expires_at, c.attempts FROM accounts a "
            "JOIN secure_codes c ON c.account_id = a.id WHERE a.email = $1",
            {email});
        if (rows.empty()) return wrong;
        int64_t account = rows[0].Int(0);
        // Tested before the code is compared, so a right code no longer helps once the attempts
        // are used up. With a maximum of 5, five wrong codes are counted and the sixth try removes
        // the row; the player then has to ask for a new code.
        if (rows[0].Int(2) < now || rows[0].Int(3) >= settings_.codeMaxAttempts) {
            s.Execute("DELETE FROM secure_codes WHERE account_id = $1", {account});
            return wrong;
        }
        // The stored value is a keyed hash, so the typed code is hashed the same way and the
        // hashes are compared.
        if (!SameText(rows[0].Text(1), KeyedHash(settings_.codeKey, code))) {
            s.Execute("UPDATE secure_codes SET attempts = attempts + 1 WHERE account_id = $1",
                      {account});
            return wrong;
        }
        // Single use: the code goes with the change it allowed.
        s.Execute("DELETE FROM secure_codes WHERE account_id = $1", {account});
        s.Execute("UPDATE accounts SET password_hash = $1 WHERE id = $2", {hash, account});
        // Removes the tokens issued under the old password, so devices signed in with one need a
        // new token.
        s.Execute("DELETE FROM tokens WHERE account_id = $1", {account});
        // Lifts a lock left by failed sign-ins, so the player can use the new password at once.
        s.Execute("DELETE FROM rate_limits WHERE subject = $1", {AccountSubject(account)});
        return Answer::Ok(nlohmann::ordered_json::object());
    });
}

// Signs in a player without e-mail or password, making an account at the first visit. Both paths
// end with a new token, issued in the same transaction as the account.
Answer Backend::VisitorLogin(const Fields& r, const Caller&) {
    std::string uuid = r.String("uuid", limits::kMaxId);
    std::string userId = r.Id("userId");
    std::string timeZone = r.String("timeZone", 8);
    return db_.Transact([&](DbSession& s) -> Answer {
        int64_t id = 0;
        // Both parts are needed to be recognised. An id that does not fit the device leads to a
        // new account, not to an error. The password_hash IS NULL condition keeps accounts with a
        // password out of this path.
        if (!userId.empty() && !uuid.empty()) {
            // A returning visitor: the stored id and the device it was made on.
            auto rows = s.Query(
                "SELECT id FROM accounts WHERE id = $1 AND visitor_uuid = $2 AND "
                "password_hash IS NULL",
                {std::stoll(userId), uuid});
            if (!rows.empty()) id = rows[0].Int(0);
        }
        if (id == 0) {
            do {
                id = RandomBetween(kMinAccountId, kMaxAccountId);
            } while (!s.Query("SELECT id FROM accounts WHERE id = $1", {id}).empty());
            // Leaves email, phone and password_hash unset, which is what marks the account as a
            // visitor's for the query above.
            s.Execute(
                "INSERT INTO accounts (id, visitor_uuid, time_zone, live_user_id, created_at) "
                "VALUES ($1, $2, $3, $4, $5)",
                {id, uuid, timeZone, RandomHex(8), NowMillis()});
            s.Execute("INSERT INTO wallets (account_id, gem, updated_at) VALUES ($1, 0, $2)",
                      {id, NowMillis()});
        } else {
            // The device may have moved since the last visit, so the stored zone follows each
            // sign-in.
            s.Execute("UPDATE accounts SET time_zone = $1 WHERE id = $2", {timeZone, id});
        }
        nlohmann::ordered_json data;
        data["id"] = std::to_string(id);
        data["token"] = IssueToken(s, id, nullptr);
        return Answer::Ok(data);
    });
}

Answer Backend::GetCoin(const Fields& r, const Caller& caller) {
    std::string userId = r.Id("userId");
    if (userId.empty()) userId = caller.userId;
    return db_.Read([&](DbSession& s) -> Answer {
        auto account = AccountOf(s, userId);
        if (!account) return UnknownAccount();
        // The left join keeps the account's row even if it has no wallet; an inner join would lose
        // the liveUserId along with the balance.
        auto rows = s.Query(
            "SELECT a.live_user_id, w.gem FROM accounts a LEFT JOIN wallets w ON w.account_id = "
            "a.id WHERE a.id = $1",
            {*account});
        nlohmann::ordered_json data;
        data["id"] = std::to_string(*account);
        data["liveUserId"] = rows.empty() ? "" : rows[0].Text(0);
        Answer a = Answer::Ok(data);
        // The balance travels in the answer's own goldCoin member, beside the data object and not
        // inside it.
        a.goldCoin = rows.empty() ? 0 : rows[0].Int(1);
        return a;
    });
}

Answer Backend::AddCoin(const Fields& r, const Caller& caller) {
    int64_t gold = r.Int("goldCoin", 0, kMaxGems, 0);
    std::string userId = r.Id("userId");
    if (userId.empty()) userId = caller.userId;
    return db_.Transact([&](DbSession& s) -> Answer {
        auto account = AccountOf(s, userId);
        if (!account) return UnknownAccount();
        int64_t balance = ChangeWallet(s, *account, "add_coin", gold, std::nullopt, "");
        auto rows = s.Query("SELECT live_user_id FROM accounts WHERE id = $1", {*account});
        nlohmann::ordered_json data;
        data["id"] = std::to_string(*account);
        data["liveUserId"] = rows.empty() ? "" : rows[0].Text(0);
        Answer a = Answer::Ok(data);
        // The balance as stored, after ChangeWallet's limits, which can be less than the old
        // balance plus the amount asked for.
        a.goldCoin = balance;
        return a;
    });
}

Answer Backend::DeleteAccount(const Fields&, const Caller& caller) {
    return db_.Transact([&](DbSession& s) -> Answer {
        auto account = AccountOf(s, caller.userId);
        if (!account) return UnknownAccount();
        int64_t id = *account;
        // Everything the account left, in one transaction (the foreign keys would cascade
        // too; spelling it out keeps it true without them).
        for (const char* sql : {"DELETE FROM ledger WHERE account_id = $1",
                                "DELETE FROM wallets WHERE account_id = $1",
                                "DELETE FROM orders WHERE account_id = $1",
                                "DELETE FROM secure_codes WHERE account_id = $1",
                                "DELETE FROM tokens WHERE account_id = $1",
                                "DELETE FROM outbox WHERE account_id = $1"})
            s.Execute(sql, {id});
        // rate_limits is keyed by a subject text and has no account_id, so the loop above cannot
        // cover it.
        s.Execute("DELETE FROM rate_limits WHERE subject = $1", {AccountSubject(id)});
        // Last, because the rows deleted above refer to this one.
        s.Execute("DELETE FROM accounts WHERE id = $1", {id});
        platform::log::Info("account deleted with its data");
        return Answer::Ok(true);
    });
}

// ---- Rewards and configuration -------------------------------------------------------

nlohmann::ordered_json Backend::Rewards(DbSession& s, int64_t account, bool unclaimedOnly) {
    // Both queries must name the same columns in the same order, as the loop reads them by
    // position. Unclaimed rewards come oldest first, the full history newest first; the id settles
    // ties, so the order is stable.
    auto rows = s.Query(unclaimedOnly
                            ? "SELECT id, item_type, item_count, amount_cents, paid_at FROM orders "
                              "WHERE account_id = $1 AND state = 'paid' AND claimed_at IS NULL "
                              "ORDER BY paid_at, id"
                            : "SELECT id, item_type, item_count, amount_cents, paid_at FROM orders "
                              "WHERE account_id = $1 AND state = 'paid' ORDER BY paid_at DESC, id",
                        {account});
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const DbRow& row : rows) {
        nlohmann::ordered_json reward;
        // Amounts are stored in cents and sent in whole currency units: 499 becomes 4.99.
        reward["amount"] = static_cast<double>(row.Int(3)) / 100.0;
        reward["itemType"] = row.Int(1);
        reward["itemCount"] = row.Int(2);
        reward["orderId"] = row.Text(0);
        reward["createTime"] = std::to_string(row.Int(4));
        // Type 1 is the one that Claim adds to the gem balance. Claim builds the same object for
        // itself, so a change to these members belongs in both places.
        reward["customize"] = row.Int(1) == 1 ? "diamonds" : "medals";
        reward["iconUrl"] = "";
        list.push_back(std::move(reward));
    }
    return list;
}

Answer Backend::RewardList(const Fields& r, const Caller&) {
    std::string userId = r.Id("userId");
    r.String("uuid", limits::kMaxId);
    return db_.Read([&](DbSession& s) -> Answer {
        auto account = AccountOf(s, userId);
        if (!account) return UnknownAccount();
        nlohmann::ordered_json data;
        // Only paid orders not yet claimed; these are the ids that Claim can accept.
        data["rewards"] = Rewards(s, *account, true);
        return Answer::Ok(data);
    });
}

Answer Backend::History(const Fields& r, const Caller&) {
    std::string userId = r.Id("userId");
    r.String("uuid", limits::kMaxId);
    return db_.Read([&](DbSession& s) -> Answer {
        auto account = AccountOf(s, userId);
        if (!account) return UnknownAccount();
        nlohmann::ordered_json data;
        // Paid orders whether claimed or not.
        data["rewards"] = Rewards(s, *account, false);
        return Answer::Ok(data);
    });
}

// Marks the named orders as claimed and credits them, all in one transaction, so an order is not
// marked without its gems being added.
Answer Backend::Claim(const Fields& r, const Caller&) {
    std::string userId = r.Id("userId");
    auto ids = r.Strings("rewardOrderIds", limits::kMaxClaimIds, limits::kMaxId);
    return db_.Transact([&](DbSession& s) -> Answer {
        auto account = AccountOf(s, userId);
        if (!account) return UnknownAccount();
        nlohmann::ordered_json claimed = nlohmann::ordered_json::array();
        int64_t totalCents = 0;
        int64_t now = NowMillis();
        for (const std::string& id : ids) {
            // At most once: only the first claim finds the order unclaimed; a concurrent
            // one waits for the row and then finds it taken.
            auto rows = s.Query(
                "UPDATE orders SET claimed_at = $1 WHERE id = $2 AND account_id = $3 AND "
                "state = 'paid' AND claimed_at IS NULL "
                "RETURNING item_type, item_count, amount_cents, paid_at",
                {now, id, *account});
            // Skipped without an error: an unknown id, another account's order, an unpaid or
            // already claimed one, or an id listed twice. The game learns what it received from
            // claim_rewards, which may be empty.
            if (rows.empty()) continue;
            int64_t type = rows[0].Int(0), count = rows[0].Int(1), cents = rows[0].Int(2);
            // Other types leave the gem balance alone and are only marked and reported. The order
            // id goes into the ledger as the reference, so a credit can be traced to its order.
            if (type == 1) ChangeWallet(s, *account, "claim", count, std::nullopt, id);
            // Added up in whole cents and divided once at the end, so no rounding error builds up:
            // 199 + 299 = 498 is sent as 4.98.
            totalCents += cents;
            nlohmann::ordered_json reward;
            reward["amount"] = static_cast<double>(cents) / 100.0;
            reward["itemType"] = type;
            reward["itemCount"] = count;
            reward["orderId"] = id;
            reward["createTime"] = std::to_string(rows[0].Int(3));
            reward["customize"] = type == 1 ? "diamonds" : "medals";
            reward["iconUrl"] = "";
            claimed.push_back(std::move(reward));
        }
        nlohmann::ordered_json data;
        data["claim_rewards"] = claimed;
        data["rewardTotal"] = static_cast<double>(totalCents) / 100.0;
        return Answer::Ok(data);
    });
}

Answer Backend::ConfigGet(const Fields& r, const Caller&) {
    std::string key = r.String("configKey", limits::kMaxConfigKey);
    // A game that names no version gets -1, which counts as having no copy, so the value is sent.
    int64_t version = r.Int("configVersion", std::numeric_limits<int32_t>::min(),
                            std::numeric_limits<int32_t>::max(), -1);
    return db_.Read([&](DbSession& s) -> Answer {
        auto rows = s.Query("SELECT display_key, version, value FROM configs WHERE config_key = $1",
                            {Catalogue::KeyOf(key)});
        if (rows.empty()) return Answer::Error(codes::kUnknownConfig, "No such configuration.");
        int64_t stored = rows[0].Int(1);
        nlohmann::ordered_json data;
        // Returns the key as the game wrote it, not the stored spelling, so the game can match the
        // answer to its request.
        data["configKey"] = key;
        // -1: the copy the game has is current, and no value travels.
        bool current = version != -1 && version == stored;
        // With version 7 stored, a request carrying 7 gets -1 and no value, while one carrying 6
        // gets 7 and the value. Any difference counts, so a game with a higher number is sent the
        // stored copy too.
        data["configVersion"] = current ? -1 : stored;
        data["configVal"] = current ? "" : rows[0].Text(2);
        data["id"] = stored;
        data["merchantAppId"] = settings_.merchantAppId;
        return Answer::Ok(data);
    });
}

Answer Backend::ConfigSet(const Fields& r, const Caller&) {
    std::string key = r.String("configKey", limits::kMaxConfigKey);
    int64_t version = r.Int("configVersion", 0, std::numeric_limits<int32_t>::max(), 0);
    std::string value = r.String("configVal", limits::kMaxConfigValue);
    // The only place where the setting is tested. WriteConfig does not look at it, so server code
    // can write configuration even when the game may not.
    if (!settings_.allowConfigSet)
        return Answer::Error(codes::kConfigReadOnly,
                             "This server takes configuration from its operator only.");
    if (key.empty()) return BadField("The configuration key is empty.");
    WriteConfig(key, static_cast<int>(version), value);
    nlohmann::ordered_json data;
    data["data"] = "ok";
    return Answer::Ok(data);
}

// Inserts or replaces one entry. The row is found by Catalogue::KeyOf(key), so spellings which
// that maps to the same text share a row, and display_key keeps the one written last. The version
// is stored as given, without a check that it is higher than the old one.
void Backend::WriteConfig(const std::string& key, int version, const std::string& value) {
    db_.Transact([&](DbSession& s) {
        s.Execute(
            "INSERT INTO configs (config_key, display_key, version, value, updated_at) "
            "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (config_key) DO UPDATE SET "
            "display_key = $2, version = $3, value = $4, updated_at = $5",
            {Catalogue::KeyOf(key), key, int64_t{version}, value, NowMillis()});
    });
}

// ---- Sealed requests -------------------------------------------------------------------

Answer Backend::PayConfig(const Fields& p) {
    std::string userId = p.Id("user_id");
    bool known = db_.Read([&](DbSession& s) { return AccountOf(s, userId).has_value(); });
    if (!known) return UnknownAccount();
    // Describes one payment channel. The attribution must be the number of the group the channel
    // is placed in.
    auto channel = [&](const char* code, int attribution) {
        nlohmann::ordered_json c;
        c["channel_code"] = code;
        c["channel_function"] = 1;
        c["initialize_key"] = {{"h5_host", Host()}, {"host", Host()}};
        c["attribution_code"] = attribution;
        return c;
    };
    auto group = [&](int attribution, const char* icon, const char* desc,
                     nlohmann::ordered_json channels) {
        nlohmann::ordered_json g;
        g["attribution"] = attribution;
        g["icon"] = icon;
        g["channel_infos"] = std::move(channels);
        g["desc"] = desc;
        // The attribution number doubles as the sort position, so renumbering a group also moves
        // it.
        g["sort"] = attribution;
        return g;
    };
    nlohmann::ordered_json data;
    // This list, the groups below and the check in PayLink name the same two channels. A new
    // channel has to be added in all three, or it is offered and then refused.
    data["pay_list"] = std::string(kCardChannel) + "," + kWalletChannel;
    data["original_pay_list"] = data["pay_list"];
    data["h5_version"] = "1";
    data["attributions"] = nlohmann::ordered_json::array(
        {group(1, "/pay/icons/card.png", "Card",
               nlohmann::ordered_json::array({channel(kCardChannel, 1)})),
         group(2, "/pay/icons/wallet.png", "Wallet",
               nlohmann::ordered_json::array({channel(kWalletChannel, 2)}))});
    data["interface_version"] = "1";
    return Answer::Ok(data);
}

// Opens an order and returns its id and the link to its payment page. No money or gems move here.
Answer Backend::PayLink(const Fields& p) {
    // The id inside account_info goes first; the one at the top level only fills in when that is
    // empty.
    std::string userId = p.Object("account_info").Id("user_id");
    if (userId.empty()) userId = p.Id("user_id");
    int64_t itemType = p.Int("item_type", 0, 1000, 0);
    int64_t itemCount = p.Int("item_count", 0, kMaxGems, 0);
    std::string amount = p.String("amount", limits::kMaxShortText);
    std::string currency = p.String("currency", limits::kMaxShortText);
    std::string channel = p.String("channel", limits::kMaxShortText);
    if (channel != kCardChannel && channel != kWalletChannel)
        return Answer::Error(codes::kUnknownChannel, "This payment channel is not offered.");
    // A price that cannot be read is not refused yet; the test inside the transaction treats it
    // like a wrong price.
    auto price = Catalogue::ParsePrice(amount);
    if (!currency.empty() && currency != "USD")
        return Answer::Error(codes::kUnknownProduct, "Prices are in US dollars.");
    return db_.Transact([&](DbSession& s) -> Answer {
        auto account = AccountOf(s, userId);
        if (!account) return UnknownAccount();
        // The catalogue is read for each order, so a new 'shop' configuration counts from the next
        // link on. Without that entry the product list is empty and the order is refused.
        auto rows = s.Query("SELECT value FROM configs WHERE config_key = 'shop'");
        auto products = rows.empty() ? std::vector<Product>{} : Catalogue::Parse(rows[0].Text(0));
        auto product =
            Catalogue::Find(products, static_cast<int>(itemType), static_cast<int>(itemCount));
        // The catalogue's price is the price; a link for another amount is refused.
        if (!product || !price || *price != product->priceCents)
            return Answer::Error(codes::kUnknownProduct,
                                 "This product is not on sale at this price.");
        // The order id is made of the time in milliseconds and six random digits. The page link
        // carries the separate random token instead, so knowing an order id does not lead to its
        // page.
        std::string orderId = "CV" + std::to_string(NowMillis()) + RandomDigits(6);
        std::string token = RandomHex(24);
        // Title, price and item are copied into the order, so a later change of the catalogue does
        // not alter what was ordered. The state 'open' is what FinishOrder requires.
        s.Execute(
            "INSERT INTO orders (id, token, account_id, product_id, title, item_type, item_count, "
            "amount_cents, currency, channel, state, created_at) "
            "VALUES ($1, $2, $3, $4, $5, $6, $7, $8, 'USD', $9, 'open', $10)",
            {orderId, token, *account, int64_t{product->productId}, product->title, itemType,
             itemCount, product->priceCents, channel, NowMillis()});
        nlohmann::ordered_json data;
        data["ks"] = orderId;
        data["link"] = settings_.publicBaseUrl + "/pay/" + token;
        return Answer::Ok(data);
    });
}

Answer Backend::LoadData(const Fields& p) {
    std::string userId = p.Id("userId");
    return db_.Read([&](DbSession& s) -> Answer {
        auto account = AccountOf(s, userId);
        if (!account) return UnknownAccount();
        auto rows = s.Query("SELECT gem FROM wallets WHERE account_id = $1", {*account});
        nlohmann::ordered_json data;
        // Indexing creates the nested objects on the way. An account without a wallet row reads as
        // 0.
        data["clientData"]["wallet"]["gem"] = rows.empty() ? 0 : rows[0].Int(0);
        return Answer::Ok(data);
    });
}

Answer Backend::UploadData(const Fields& p) {
    std::string userId = p.Id("userId");
    // The default of -1 lies outside the accepted range, so a missing balance can be told from a
    // real balance of 0.
    int64_t gem = p.Object("data").Object("wallet").Int("gem", 0, kMaxGems, -1);
    if (gem < 0) return BadField("The upload carries no gem balance.");
    return db_.Transact([&](DbSession& s) -> Answer {
        auto account = AccountOf(s, userId);
        if (!account) return UnknownAccount();
        // Last writer wins; the ledger row keeps the balance it replaced.
        ChangeWallet(s, *account, "upload", 0, gem, "");
        return Answer::Ok(nlohmann::ordered_json::object());
    });
}

// ---- Payment page ----------------------------------------------------------------------

std::optional<PageOrder> Backend::FindOrder(const std::string& token) {
    // A token that is empty or too long cannot name an order and does not cost a query.
    if (token.empty() || token.size() > limits::kMaxId) return std::nullopt;
    return db_.Read([&](DbSession& s) -> std::optional<PageOrder> {
        // Finds the order in whatever state it is; the page has to look at state to tell an open
        // order from a finished one.
        auto rows = s.Query(
            "SELECT id, title, amount_cents, currency, channel, item_type, item_count, state "
            "FROM orders WHERE token = $1",
            {token});
        if (rows.empty()) return std::nullopt;
        PageOrder o;
        o.orderId = rows[0].Text(0);
        o.title = rows[0].Text(1);
        o.amountCents = rows[0].Int(2);
        o.currency = rows[0].Text(3);
        o.channel = rows[0].Text(4);
        o.itemType = static_cast<int>(rows[0].Int(5));
        o.itemCount = static_cast<int>(rows[0].Int(6));
        o.state = rows[0].Text(7);
        return o;
    });
}

// Settles an open order as paid or failed, once. The state test is part of the update, so of two
// simultaneous calls only one changes the row and gets true; a repeat or an unknown token gets
// false. A failed order also gets a time in paid_at, so state must be read along with it. Nothing
// is credited here: a paid order becomes a reward that waits for Claim.
bool Backend::FinishOrder(const std::string& token, bool paid) {
    if (token.empty() || token.size() > limits::kMaxId) return false;
    return db_.Transact([&](DbSession& s) {
        return s.Execute(paid ? "UPDATE orders SET state = 'paid', paid_at = $1 WHERE token = $2 "
                                "AND state = 'open'"
                              : "UPDATE orders SET state = 'failed', paid_at = $1 WHERE token = "
                                "$2 AND state = 'open'",
                         {NowMillis(), token}) == 1;
    });
}

}  // namespace server

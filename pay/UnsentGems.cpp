/*
 * Stores, reads and judges one unsent gem balance per account in the stored settings. Read checks
 * the value's kind, its length and its JSON before it hands out a mark; a value failing one of
 * these checks is set aside and counts as no mark. Write replaces the account's mark, Clear
 * removes it, and Resolve compares a mark with the server's balance without changing anything
 * stored.
 */
#include "pay/UnsentGems.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "core/JsonText.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/storage/PlayerPrefs.h"

namespace pay {
namespace {

using platform::PlayerPrefs;

constexpr const char* kUnsentTag = "UnsentGems: ";

// A balance as the mark holds it: a whole number the game's int and the server take.
std::optional<int> Balance(const nlohmann::json& v) {
    // The text "400" and the fraction 400.0 are refused; only an integer such as 400 goes on to
    // the range test.
    if (!v.is_number_integer()) return std::nullopt;
    const int64_t n = v.get<int64_t>();
    if (n < 0 || n > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(n);
}

// A mark that cannot be read moves aside (once: an older copy there is kept), so it
// is neither read again at every poll nor lost without a word.
void Unreadable(const std::string& key, const std::string& text) {
    const std::string aside = key + ".unreadable";
    // Asked before the copy is written, which would make the answer always yes.
    const bool keep = !PlayerPrefs::HasKey(aside);
    platform::log::Warn(kUnsentTag + key + " is no gem mark and is ignored" +
                        (keep ? "; kept as " + aside : std::string("; dropped")) + ": " +
                        platform::log::Escaped(text, 96));
    if (keep) PlayerPrefs::SetString(aside, text);
    PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
}

}  // namespace

std::string UnsentGems::Key(int32_t account) {
    return "pay_unsent_gems_" + std::to_string(account);
}

std::optional<UnsentGems> UnsentGems::Read(int32_t account) {
    const std::string key = Key(account);
    if (!PlayerPrefs::HasKey(key)) return std::nullopt;
    // A number stored under this key is turned into text first, so that it can be logged and set
    // aside like a broken mark.
    if (const auto kind = PlayerPrefs::KindOf(key); kind != platform::PrefKind::String) {
        Unreadable(key, kind == platform::PrefKind::Int
                            ? std::to_string(PlayerPrefs::GetInt(key))
                            : std::to_string(PlayerPrefs::GetFloat(key)));
        return std::nullopt;
    }
    const std::string text = PlayerPrefs::GetString(key);
    if (text.size() > kMaxBytes) {
        Unreadable(key, text);
        return std::nullopt;
    }
    const nlohmann::json doc = core::JsonText::Parse(text);
    if (!doc.is_object()) {
        Unreadable(key, text);
        return std::nullopt;
    }
    UnsentGems mark;
    auto gems = doc.find("gems");
    auto base = doc.find("base");
    std::optional<int> g = gems == doc.end() ? std::nullopt : Balance(*gems);
    // A null base means the same as an absent one: the server's balance was not known. A base that
    // is present but unusable spoils the whole mark instead of passing for unknown.
    std::optional<int> b = base == doc.end() || base->is_null() ? std::nullopt : Balance(*base);
    if (!g || (base != doc.end() && !base->is_null() && !b)) {
        Unreadable(key, text);
        return std::nullopt;
    }
    mark.gems = *g;
    mark.base = b;
    return mark;
}

bool UnsentGems::Write(int32_t account, const UnsentGems& mark) {
    nlohmann::json doc = {{"gems", mark.gems}};
    if (mark.base) doc["base"] = *mark.base;
    PlayerPrefs::SetString(Key(account), doc.dump());
    if (PlayerPrefs::Save()) return true;
    platform::log::Error(
        std::string(kUnsentTag) +
        "the unsent gem balance could not be stored; it is kept for this run only");
    return false;
}

void UnsentGems::Clear(int32_t account) {
    const std::string key = Key(account);
    if (!PlayerPrefs::HasKey(key)) return;
    PlayerPrefs::DeleteKey(key);
    PlayerPrefs::Save();
}

// For the mark {400, base 500} a server balance of 400 is Confirmed, 500 is Send and 450 is
// Superseded. Without a base the answer is never Send. Equality with gems is tested first, so a
// mark whose gems equal its base needs no upload.
UnsentGems::Outcome UnsentGems::Resolve(int serverGems) const {
    if (serverGems == gems) return Outcome::Confirmed;
    if (base && serverGems == *base) return Outcome::Send;
    return Outcome::Superseded;
}

}  // namespace pay

/*
 * Keeps the saved profile as a table of named text values in memory and writes it to PlayerPrefs
 * as one encrypted JSON text. Initialize loads it through Authenticated; after that the getters
 * and setters work on the table alone, where values are B64X encoded and index_ finds an item by
 * name. Save turns the table back into plain JSON, encrypts it, runs the onSaved hooks and asks
 * for a flush. While a SaveBatch is open, Save only leaves a mark, and the last batch to close
 * does the saving.
 */
#include "core/GameGPS.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/SDataManager.h"
#include "core/TutorialFlags.h"
#include "platform/crypto/AES.h"
#include "platform/crypto/B64X.h"
#include "platform/crypto/CryptoError.h"
#include "platform/engine/Application.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/storage/PlayerPrefs.h"

namespace core {

bool TutorialFlags::isOverTut = false;
bool TutorialFlags::isOverTutBattle = false;

DataState GameGPS::data_;
std::function<void(const std::string&)> GameGPS::complete;
bool GameGPS::isInit = false;
std::vector<std::function<void()>> GameGPS::onSaved;
// Positions, not pointers, because data_.items moves its elements as it grows.
std::unordered_map<std::string, size_t, GameGPS::KeyHash, std::equal_to<>> GameGPS::index_;
int GameGPS::SaveBatch::depth_ = 0;
bool GameGPS::SaveBatch::pending_ = false;

namespace {

const platform::ClassState::Registrar kReset("core::GameGPS", [] { GameGPS::Reset(); });

std::string ProfilePassword() {
    return platform::Config::GetString("save.profile_key");
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

}  // namespace

void GameGPS::Reset() {
    data_ = DataState{};
    index_.clear();
    complete = nullptr;
    isInit = false;
    onSaved.clear();
    // depth_ is left alone: a batch still open lowers it in its own destructor.
    SaveBatch::pending_ = false;
    TutorialFlags::isOverTut = false;
    TutorialFlags::isOverTutBattle = false;
}

// Has to run whenever data_ is replaced whole. With the keys a, b, a the index gives a the
// position 0; the third item stays in the table and is written out again by ToJson.
void GameGPS::RebuildIndex() {
    index_.clear();
    index_.reserve(data_.items.size());
    for (size_t i = 0; i < data_.items.size(); ++i)
        index_.emplace(data_.items[i].Key, i);  // first wins
}

const DataState& GameGPS::Data() {
    return data_;
}

// The values must be B64X encoded already, as the getters decode what they find.
void GameGPS::SetData(DataState table) {
    data_ = std::move(table);
    RebuildIndex();
}

// The table changes only here, in SetData, Authenticated, ReplaceItem and Reset,
// and each keeps the index in step: what it does not hold is not in the table.
SaveData* GameGPS::Find(std::string_view name) {
    auto it = index_.find(name);
    // The pointer goes into the vector, so it holds only until an item is added or the table is
    // replaced.
    return it == index_.end() ? nullptr : &data_.items[it->second];
}

void GameGPS::Initialize(bool /*googleSavedGames*/, std::function<void(const std::string&)> done,
                         std::function<void(const std::vector<std::string>&)> /*achievements*/) {
    // A second call does nothing until Reset, and its callback is dropped.
    if (isInit) return;
    complete = std::move(done);
    Authenticated();
    if (complete) complete("Запуск без подключения к сети.");
    isInit = true;
}

void GameGPS::Authenticated() {
    std::string stored = platform::PlayerPrefs::GetString(kProfileKey);
    if (stored.empty()) return;
    DataState loaded;
    std::string why;
    try {
        std::string json = platform::AES::Decrypt(stored, ProfilePassword());
        // Bad JSON and a failed decryption both end in why, so one path below handles them.
        if (!FromJson(json, loaded)) why = "its text is not a save table";
    } catch (const platform::CryptoError& e) {
        why = e.what();
    }
    if (!why.empty()) {
        // Never lose a profile: keep the unreadable text beside, under a key of its own.
        // The same text seen again on a later start is already kept: no new copy.
        std::string aside;
        for (const std::string& key : platform::PlayerPrefs::Keys())
            if (key.rfind(kCorruptKey, 0) == 0 && platform::PlayerPrefs::GetString(key) == stored)
                aside = key;
        if (aside.empty()) {
            aside = std::string(kCorruptKey);
            std::string base = aside + "." + std::to_string(platform::Application::UnixSeconds());
            // Looks for a free key. If K is taken, at 1700 seconds it tries K.1700, then K.1700.2,
            // then K.1700.3.
            for (int n = 1; platform::PlayerPrefs::HasKey(aside); ++n)
                aside = n == 1 ? base : base + "." + std::to_string(n);
            // Set aside and saved before the table is emptied, because the next WriteProfile
            // replaces the text under kProfileKey.
            platform::PlayerPrefs::SetString(aside, stored);
            platform::PlayerPrefs::Save();
        }
        platform::log::Error("GameGPS: the stored profile cannot be read (" + why +
                             "); kept as \"" + aside + "\", starting from an empty table");
        SetData({});
        return;
    }
    // The stored JSON has plain values while the table holds encoded ones; without this step the
    // getters would decode plain text.
    for (auto& item : loaded.items) item.Value = platform::B64X::Encode(item.Value);
    SetData(std::move(loaded));
}

void GameGPS::ReplaceItem(std::string_view name, std::string_view value) {
    std::string encoded = platform::B64X::Encode(value);
    if (SaveData* found = Find(name)) {
        // Key and position stay the same, so the index needs no change.
        found->Value = std::move(encoded);
        return;
    }
    data_.items.push_back({std::string(name), std::move(encoded)});
    // Done after push_back, so size minus one is the new item's position: the fourth item gets 3.
    index_.emplace(data_.items.back().Key, data_.items.size() - 1);
}

bool GameGPS::HasKey(std::string_view name) {
    return !name.empty() && Find(name) != nullptr;
}

void GameGPS::SetBool(std::string_view name, bool value) {
    if (!name.empty()) ReplaceItem(name, value ? "1" : "0");
}
void GameGPS::SetInt(std::string_view name, int value) {
    if (!name.empty()) ReplaceItem(name, std::to_string(value));
}
void GameGPS::SetFloat(std::string_view name, float value) {
    if (!name.empty()) ReplaceItem(name, FormatFloat(value));
}
void GameGPS::SetString(std::string_view name, std::string_view value) {
    if (!name.empty()) ReplaceItem(name, value);
}

bool GameGPS::GetBool(std::string_view name, bool def) {
    if (name.empty()) return def;
    const SaveData* e = Find(name);
    if (!e) return def;
    // Only the exact text 1 is true; the word true, stored by SetString, reads as false.
    return platform::B64X::Decode(e->Value) == "1";
}

int GameGPS::GetInt(std::string_view name, int def) {
    if (name.empty()) return def;
    const SaveData* e = Find(name);
    if (!e) return def;
    // def is for a missing key alone: one that holds text such as 2.5 gives 0.
    return intParse(platform::B64X::Decode(e->Value));
}

float GameGPS::GetFloat(std::string_view name, float def) {
    if (name.empty()) return def;
    const SaveData* e = Find(name);
    if (!e) return def;
    return floatParse(platform::B64X::Decode(e->Value));
}

std::string GameGPS::GetString(std::string_view name) {
    if (name.empty()) return "";
    const SaveData* e = Find(name);
    if (!e) return "";
    return platform::B64X::Decode(e->Value);
}

// from_chars takes neither leading spaces nor a plus sign, hence the trimming. The whole text must
// be used up: +42 gives 42, while 42x, an empty text and a number too large for int give 0.
int GameGPS::intParse(std::string_view text) {
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    int v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return 0;
    return v;
}

float GameGPS::floatParse(std::string_view text) {
    std::string_view t = Trim(text);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    float v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size() || t.empty()) return 0;
    return v;
}

std::string GameGPS::FormatFloat(float v) {
    // Shortest text that reads back as the same float: 0.1 stays "0.1".
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "0";
    return std::string(buf, end);
}

namespace {

// Appends s as a JSON string exactly as the JSON library writes it (no ASCII-only
// escaping; bytes that are not UTF-8 become U+FFFD). Printable ASCII without quote
// or backslash is written as it stands; anything else goes through the library.
void AppendJsonString(std::string& out, std::string_view s) {
    bool plain = true;
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c > 0x7e || c == '"' || c == '\\') {
            plain = false;
            break;
        }
    }
    if (plain) {
        out += '"';
        out += s;
        out += '"';
        return;
    }
    // The replace handler matters: by default dump throws on text that is not UTF-8, and
    // WriteProfile catches only CryptoError.
    out += nlohmann::json(std::string(s))
               .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string GameGPS::ToJson() {
    // Written straight out, member by member, as the JSON library would write the
    // document {"realtimeSinceStartup": n, "items": [{"Key": k, "Value": v}, ...]}
    // compact: a table of tens of thousands of keys never exists twice in memory.
    std::string out;
    size_t estimate = 48;
    // The frame around a key and value takes 22 characters with its comma, so 24 leaves some room;
    // escapes can exceed the estimate, and then the string just grows.
    for (const auto& item : data_.items) estimate += item.Key.size() + item.Value.size() + 24;
    out.reserve(estimate);
    // Through the float's shortest text, so 0.1 is written 0.1, not 0.10000000149.
    out += R"({"realtimeSinceStartup":)";
    out += nlohmann::json(std::stod(FormatFloat(data_.realtimeSinceStartup))).dump();
    out += R"(,"items":[)";
    std::string value;
    for (size_t i = 0; i < data_.items.size(); ++i) {
        if (i) out += ',';
        out += R"({"Key":)";
        AppendJsonString(out, data_.items[i].Key);
        out += R"(,"Value":)";
        value = platform::B64X::Decode(data_.items[i].Value);
        AppendJsonString(out, value);
        out += '}';
    }
    out += "]}";
    return out;
}

bool GameGPS::FromJson(std::string_view json, DataState& out) {
    auto j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    out = DataState{};
    if (auto it = j.find("realtimeSinceStartup"); it != j.end() && it->is_number())
        out.realtimeSinceStartup = it->get<float>();
    auto items = j.find("items");
    if (items == j.end()) return true;
    // out has been cleared by now, so the caller must not use it after a false.
    if (!items->is_array()) return false;
    for (auto& e : *items) {
        if (!e.is_object()) continue;
        auto k = e.find("Key");
        auto v = e.find("Value");
        if (k == e.end() || !k->is_string()) continue;
        // A value that is missing or not a string becomes empty, but its key is kept.
        out.items.push_back(
            {k->get<std::string>(), v != e.end() && v->is_string() ? v->get<std::string>() : ""});
    }
    return true;
}

bool GameGPS::WriteProfile() {
    try {
        // Encryption comes first, so if it throws, the profile stored before stays in place.
        std::string cipher = platform::AES::Encrypt(ToJson(), ProfilePassword());
        platform::PlayerPrefs::SetString(kProfileKey, cipher);
        return true;
    } catch (const platform::CryptoError& e) {
        platform::log::Error(std::string("GameGPS: the profile cannot be encrypted: ") + e.what());
        return false;
    }
}

// With two nested batches the inner one lowers depth_ from 2 to 1 and returns; the outer reaches 0
// and saves once. Save must be called after depth_ has dropped, or it would only set pending_
// again.
GameGPS::SaveBatch::~SaveBatch() {
    if (depth_ > 0) --depth_;
    if (depth_ > 0 || !pending_) return;
    pending_ = false;
    Save();
}

void GameGPS::Save() {
    if (SaveBatch::depth_ > 0) {
        SaveBatch::pending_ = true;
        return;
    }
    // Until isOverTut is set, changes stay in memory: no profile is written and no hook runs.
    if (!TutorialFlags::isOverTut) return;
    data_.realtimeSinceStartup += static_cast<float>(platform::Time::realtimeSinceStartup());
    // The values stay scrambled in memory; ToJson writes them plain.
    WriteProfile();
    // Copied so that a hook can register another while the loop runs.
    auto hooks = onSaved;
    for (auto& h : hooks)
        if (h) h();
    // On disk within a frame: a phone may kill the app at any moment.
    SDataManager::instance().NeedFlushData();
}

}  // namespace core

/*
 * Keeps one process-wide TOML table of settings and answers typed reads of dotted keys from it.
 * Load replaces the table with the shipped file, checks an override against it and merges the
 * override if it fits; a read or Set* that comes before any Load pulls in the shipped file by
 * itself. The public methods that touch the table take the one mutex, then use helpers such as
 * Find and Parent, which expect it to be held already. Failures in loading become text for the
 * caller or the log.
 */
#include "platform/engine/Config.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>

#include <toml++/toml.h>

#include "platform/engine/Log.h"
#include "platform/engine/LogText.h"
#include "platform/engine/Paths.h"

namespace platform {
namespace {

struct State {
    // Not recursive: code that runs with it held must not call back into a Config method that
    // locks, or the thread blocks on itself.
    std::mutex mutex;
    toml::table table;
    // Means that loading was tried, not that it worked; after a failure it stays true over an
    // empty table.
    bool loaded = false;
};

State& S() {
    static State s;
    return s;
}

// Sections present on both sides are merged entry by entry, so keys the override leaves out keep
// their shipped values. Anything else, lists included, is replaced whole: [1, 2] overridden by [3]
// gives [3].
void Merge(toml::table& into, const toml::table& from) {
    for (auto&& [k, v] : from) {
        if (auto* sub = v.as_table()) {
            auto* existing = into.get_as<toml::table>(k);
            if (existing) {
                Merge(*existing, *sub);
                continue;
            }
        }
        into.insert_or_assign(k, v);
    }
}

std::string KindName(toml::node_type t) {
    switch (t) {
        case toml::node_type::string:
            return "a string";
        case toml::node_type::integer:
            return "an integer";
        case toml::node_type::floating_point:
            return "a number";
        case toml::node_type::boolean:
            return "true or false";
        case toml::node_type::array:
            return "a list";
        case toml::node_type::table:
            return "a section";
        default:
            return "a date or time";
    }
}

toml::node_type KindType(Config::Kind k) {
    switch (k) {
        case Config::Kind::String:
            return toml::node_type::string;
        case Config::Kind::Integer:
            return toml::node_type::integer;
        case Config::Kind::Float:
            return toml::node_type::floating_point;
        case Config::Kind::Bool:
            return toml::node_type::boolean;
    }
    // Reached for a value outside the enumerators, since each of them returns above.
    return toml::node_type::none;
}

// An integer stands for a float (volume = 1); nothing else changes kind.
bool Fits(toml::node_type want, toml::node_type got) {
    return want == got ||
           (want == toml::node_type::floating_point && got == toml::node_type::integer);
}

// Reads a whole settings file, or says why it cannot be one.
bool LoadFile(const std::filesystem::path& path, toml::table& out, std::string& error) {
    std::error_code ec;
    // The error_code overload reports failure without throwing. A path whose status cannot be
    // determined counts as not existing in the next test.
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        error = "settings file not found: " + path.string();
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        error = path.string() + " is a folder, not a settings file";
        return false;
    }
    // Must come before the open: opening a pipe can block until something writes to it.
    if (!std::filesystem::is_regular_file(status)) {
        error = path.string() + " is not a regular file (a device or a pipe?), not a settings file";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + " cannot be read: " + std::strerror(errno);
        return false;
    }
    // Read one byte past the cap: the size on disk may change while reading.
    std::string text(Config::kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // A short read is the normal case and sets the stream's fail bit, so gcount decides how much
    // text there is, not the stream state.
    text.resize(static_cast<size_t>(in.gcount()));
    // The cap is 1048576 bytes: a file of exactly that size passes, while a larger one yields
    // 1048577 bytes here and is refused with "1024 KiB" in the message.
    if (text.size() > Config::kMaxFileBytes) {
        error = path.string() + " is larger than " + std::to_string(Config::kMaxFileBytes >> 10) +
                " KiB, not a settings file";
        return false;
    }
    try {
        // The assignment happens after a successful parse, so a syntax error leaves the caller's
        // table as it was.
        out = toml::parse(text, path.string());
        return true;
    } catch (const toml::parse_error& e) {
        const auto& at = e.source().begin;
        error = path.string() + " is not valid TOML (line " + std::to_string(at.line) +
                ", column " + std::to_string(at.column) +
                "): " + log::Escaped(e.description(), 400);
        return false;
    }
}

// Every entry of an override must be a key of the shipped file, of the same kind.
void CheckFits(const toml::table& shipped, const toml::table& over, const std::string& prefix,
               std::vector<std::string>& problems) {
    for (auto&& [k, v] : over) {
        // Keys come from the file: a quoted key may hold anything, escapes included.
        const std::string key = prefix + log::Escaped(k.str(), 200);
        const toml::node* s = shipped.get(k.str());
        if (!s) {
            problems.push_back(key + " is not a setting of the game");
            continue;
        }
        if (s->is_table() && v.is_table()) {
            // The prefix grows with the depth: "save" at the top passes "save." down, where
            // profile_key is reported as save.profile_key.
            CheckFits(*s->as_table(), *v.as_table(), key + ".", problems);
            continue;
        }
        if (!Fits(s->type(), v.type())) {
            problems.push_back(key + " is " + KindName(v.type()) + "; it must be " +
                               KindName(s->type()));
            continue;
        }
        const toml::array* sa = s->as_array();
        // Past Fits, a shipped list means the override is a list too, so as_array below cannot be
        // null. An empty shipped list has no element to compare with and accepts any contents.
        if (!sa || sa->empty()) continue;
        // The first shipped element sets the kind for the whole list; with [0.5, 1.0], an override
        // of [1, 2] passes because integers fit floats.
        const toml::node_type want = (*sa)[0].type();
        for (auto&& e : *v.as_array()) {
            if (!Fits(want, e.type())) {
                problems.push_back(key + " holds " + KindName(e.type()) + "; it must hold " +
                                   KindName(want) + " only");
                // One problem per list is enough, however many elements are of the wrong kind.
                break;
            }
        }
    }
}

std::string Listed(const std::string& head, const std::vector<std::string>& lines) {
    std::string out = head;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

void EnsureLoaded() {
    if (S().loaded) return;
    // Set before the attempt so that a missing or broken file is read and logged once, not again
    // on each access.
    S().loaded = true;
    std::string error;
    if (!LoadFile(Config::ShippedPath(), S().table, error)) log::Error("Config: " + error);
}

// Returns null when nothing is at the path. The pointer leads into the shared table, so use it
// only while the mutex is held.
const toml::node* Find(std::string_view key) {
    EnsureLoaded();
    auto view = S().table.at_path(key);
    return view.node();
}

// Creates the parent tables of a dotted key and returns the last table and name.
std::pair<toml::table*, std::string> Parent(std::string_view key) {
    // Loading first matters for writes: a later lazy load would replace the table and lose the
    // value just set.
    EnsureLoaded();
    toml::table* t = &S().table;
    std::string k(key);
    size_t pos;
    // For "save.profile_key" the one round steps into the table save and leaves profile_key as the
    // name. A key without a dot stays at the root table.
    while ((pos = k.find('.')) != std::string::npos) {
        std::string head = k.substr(0, pos);
        k = k.substr(pos + 1);
        auto* sub = t->get_as<toml::table>(head);
        if (!sub) {
            // Also taken when the name holds something other than a table, which is then replaced
            // by an empty one. The second lookup fetches the address of the stored table.
            t->insert_or_assign(head, toml::table{});
            sub = t->get_as<toml::table>(head);
        }
        t = sub;
    }
    return {t, k};
}

}  // namespace

bool Config::Load(const std::filesystem::path& shipped, const std::filesystem::path& overrides,
                  std::string* error) {
    std::lock_guard lock(S().mutex);
    // Set even if the load fails below, so that a later read does not bring in the default shipped
    // file behind the caller's back.
    S().loaded = true;
    // Drops earlier values, including those from Set*, so nothing from a previous load survives if
    // the shipped file is refused.
    S().table = toml::table{};
    std::string why;
    bool ok = LoadFile(shipped, S().table, why);
    if (ok && !overrides.empty()) {
        // Parsed into a table of its own and merged only once the complete check has passed, so a
        // refused override changes no setting.
        toml::table extra;
        ok = LoadFile(overrides, extra, why);
        if (ok) {
            std::vector<std::string> problems;
            CheckFits(S().table, extra, "", problems);
            ok = problems.empty();
            if (ok)
                Merge(S().table, extra);
            else
                why = Listed(overrides.string() + " does not fit the settings of the game:",
                             problems);
        }
    }
    if (!ok) {
        if (error)
            *error = why;
        else
            log::Error("Config: " + why);
    }
    return ok;
}

std::vector<std::string> Config::Check(std::span<const Limit> limits) {
    std::lock_guard lock(S().mutex);
    std::vector<std::string> problems;
    for (const Limit& l : limits) {
        const std::string key(l.key);
        const toml::node* n = Find(l.key);
        const toml::node_type want = KindType(l.kind);
        if (!n) {
            problems.push_back(key + " is missing; it must be " + KindName(want));
        } else if (!Fits(want, n->type())) {
            problems.push_back(key + " is " + KindName(n->type()) + "; it must be " +
                               KindName(want));
        } else if (auto i = n->value_exact<int64_t>(); i && (*i < l.min || *i > l.max)) {
            // Both bounds are inclusive. The test looks at the stored value, so an integer given
            // for a Float limit is held to min and max as well, while a floating-point value is
            // not.
            problems.push_back(key + " is " + std::to_string(*i) + "; it must be from " +
                               std::to_string(l.min) + " to " + std::to_string(l.max));
        } else if (auto str = n->value_exact<std::string>(); str && l.nonEmpty && str->empty()) {
            problems.push_back(key + " is empty; it must be set");
        }
    }
    return problems;
}

std::filesystem::path Config::ShippedPath() {
    // An empty variable counts as unset. This method takes no lock, which EnsureLoaded relies on
    // when it calls it with the mutex held.
    if (const char* env = std::getenv("CORVATH_CONFIG"); env && *env) return env;
    return Paths::ShareDir() / "config" / "corvath.toml";
}

bool Config::Has(std::string_view key) {
    std::lock_guard lock(S().mutex);
    // True for an entry of whatever kind, sections included, so a typed read of the same key may
    // still give its default.
    return Find(key) != nullptr;
}

std::string Config::GetString(std::string_view key, std::string_view def) {
    std::lock_guard lock(S().mutex);
    if (auto* n = Find(key)) {
        // A missing key gives the default without a log line; the warning is for an entry of the
        // wrong kind.
        if (auto v = n->value<std::string>()) return *v;
        log::Warn("Config: " + std::string(key) + " is not a string");
    }
    return std::string(def);
}

int64_t Config::GetInt(std::string_view key, int64_t def) {
    std::lock_guard lock(S().mutex);
    if (auto* n = Find(key)) {
        if (auto v = n->value<int64_t>()) return *v;
        log::Warn("Config: " + std::string(key) + " is not an integer");
    }
    return def;
}

double Config::GetFloat(std::string_view key, double def) {
    std::lock_guard lock(S().mutex);
    if (auto* n = Find(key)) {
        // value converts where value_exact in Check does not, so volume = 1 reads as 1.0.
        if (auto v = n->value<double>()) return *v;
        log::Warn("Config: " + std::string(key) + " is not a number");
    }
    return def;
}

bool Config::GetBool(std::string_view key, bool def) {
    std::lock_guard lock(S().mutex);
    if (auto* n = Find(key)) {
        if (auto v = n->value<bool>()) return *v;
        log::Warn("Config: " + std::string(key) + " is not a boolean");
    }
    return def;
}

std::vector<std::string> Config::GetStringArray(std::string_view key) {
    std::lock_guard lock(S().mutex);
    std::vector<std::string> out;
    if (auto* n = Find(key)) {
        if (auto* arr = n->as_array()) {
            for (auto&& e : *arr) {
                // Elements that give no string are left out, so the result can be shorter than the
                // list. A missing key or an entry that is no list gives an empty result.
                if (auto v = e.value<std::string>()) out.push_back(*v);
            }
        }
    }
    return out;
}

void Config::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(S().mutex);
    // The kind of an existing entry is not compared with the new value, unlike in Load; a later
    // read with another type may warn and give its default.
    auto [t, k] = Parent(key);
    t->insert_or_assign(k, std::string(value));
}

void Config::SetStringArray(std::string_view key, const std::vector<std::string>& values) {
    std::lock_guard lock(S().mutex);
    auto [t, k] = Parent(key);
    toml::array arr;
    for (const std::string& v : values) arr.push_back(v);
    // Replaces the whole list rather than appending, so an empty vector stores an empty list.
    t->insert_or_assign(k, std::move(arr));
}

void Config::SetInt(std::string_view key, int64_t value) {
    std::lock_guard lock(S().mutex);
    auto [t, k] = Parent(key);
    t->insert_or_assign(k, value);
}

void Config::SetBool(std::string_view key, bool value) {
    std::lock_guard lock(S().mutex);
    auto [t, k] = Parent(key);
    t->insert_or_assign(k, value);
}

}  // namespace platform

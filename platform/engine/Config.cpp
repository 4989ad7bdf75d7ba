#include "platform/engine/Config.h"

#include <cstdlib>
#include <mutex>

#include <toml++/toml.h>

#include "platform/engine/Log.h"
#include "platform/engine/Paths.h"

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    toml::table table;
    bool loaded = false;
};

State& S() {
    static State s;
    return s;
}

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

bool LoadFile(const std::filesystem::path& path, toml::table& out) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        log::Error("Config: settings file not found: " + path.string());
        return false;
    }
    try {
        out = toml::parse_file(path.string());
        return true;
    } catch (const toml::parse_error& e) {
        log::Error("Config: " + path.string() +
                   " is not valid TOML: " + std::string(e.description()));
        return false;
    }
}

void EnsureLoaded() {
    if (S().loaded) return;
    S().loaded = true;
    LoadFile(Config::ShippedPath(), S().table);
}

const toml::node* Find(std::string_view key) {
    EnsureLoaded();
    auto view = S().table.at_path(key);
    return view.node();
}

// Creates the parent tables of a dotted key and returns the last table and name.
std::pair<toml::table*, std::string> Parent(std::string_view key) {
    EnsureLoaded();
    toml::table* t = &S().table;
    std::string k(key);
    size_t pos;
    while ((pos = k.find('.')) != std::string::npos) {
        std::string head = k.substr(0, pos);
        k = k.substr(pos + 1);
        auto* sub = t->get_as<toml::table>(head);
        if (!sub) {
            t->insert_or_assign(head, toml::table{});
            sub = t->get_as<toml::table>(head);
        }
        t = sub;
    }
    return {t, k};
}

}  // namespace

bool Config::Load(const std::filesystem::path& shipped, const std::filesystem::path& overrides) {
    std::lock_guard lock(S().mutex);
    S().loaded = true;
    S().table = toml::table{};
    bool ok = LoadFile(shipped, S().table);
    if (!overrides.empty()) {
        toml::table extra;
        if (LoadFile(overrides, extra)) {
            Merge(S().table, extra);
        } else {
            ok = false;
        }
    }
    return ok;
}

std::filesystem::path Config::ShippedPath() {
    if (const char* env = std::getenv("CORVATH_CONFIG"); env && *env) return env;
    return Paths::SourceRoot() / "config" / "corvath.toml";
}

bool Config::Has(std::string_view key) {
    std::lock_guard lock(S().mutex);
    return Find(key) != nullptr;
}

std::string Config::GetString(std::string_view key, std::string_view def) {
    std::lock_guard lock(S().mutex);
    if (auto* n = Find(key)) {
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
                if (auto v = e.value<std::string>()) out.push_back(*v);
            }
        }
    }
    return out;
}

void Config::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(S().mutex);
    auto [t, k] = Parent(key);
    t->insert_or_assign(k, std::string(value));
}

void Config::SetStringArray(std::string_view key, const std::vector<std::string>& values) {
    std::lock_guard lock(S().mutex);
    auto [t, k] = Parent(key);
    toml::array arr;
    for (const std::string& v : values) arr.push_back(v);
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

/*
 * Parses a request body and reads its members as checked C++ values. ParseJsonBody measures the
 * nesting on the raw text before the parser runs; a Fields then wraps one object of the result.
 * The readers look members up through Find, which makes an absent member and a null one the same
 * case, and report a bad one through Fail. A Fields keeps a pointer to the JSON and no copy, so
 * the parsed document must outlive it.
 */
#include "server/protocol/Fields.h"

#include <charconv>

#include "server/protocol/Limits.h"

namespace server {
namespace {

// Object hands this out for an absent member. Being static, it outlives the pointer that the
// returned Fields keeps to it.
const nlohmann::json& EmptyObject() {
    static const nlohmann::json empty = nlohmann::json::object();
    return empty;
}

// Deepest nesting of objects and arrays outside strings; stops counting past limit.
int Depth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and a bracket behind it still counts as text.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > deepest) deepest = depth;
            // With a limit of 16, the 17th open bracket returns 17 at once and the rest of the
            // text is not scanned.
            if (deepest > limit) return deepest;
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

nlohmann::json ParseJsonBody(std::string_view text) {
    if (Depth(text, limits::kMaxJsonDepth) > limits::kMaxJsonDepth)
        throw BadRequest("the request is nested too deeply");
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        // Covers text that is not UTF-8 as well.
        throw BadRequest("the request is not JSON");
    }
}

Fields::Fields(const nlohmann::json& obj, std::string what) : obj_(&obj), what_(std::move(what)) {
    // The parameter what has been moved from by now, so the message must use what_.
    if (!obj.is_object()) throw BadRequest(what_ + " is not an object");
}

const nlohmann::json* Fields::Find(const char* key) const {
    auto it = obj_->find(key);
    if (it == obj_->end() || it->is_null()) return nullptr;
    return &*it;
}

bool Fields::Has(const char* key) const {
    return Find(key) != nullptr;
}

// It always throws, and the readers rely on that: they carry on after a call to it as if the check
// had passed.
void Fields::Fail(const char* key, const char* why) const {
    throw BadRequest(what_ + "." + key + " " + why);
}

std::string Fields::String(const char* key, size_t maxBytes) const {
    const nlohmann::json* v = Find(key);
    if (!v) return {};
    if (!v->is_string()) Fail(key, "is not a string");
    const auto& s = v->get_ref<const std::string&>();
    if (s.size() > maxBytes) Fail(key, "is too long");
    return s;
}

int64_t Fields::Int(const char* key, int64_t min, int64_t max, int64_t def) const {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    int64_t out = 0;
    if (v->is_number_unsigned()) {
        auto u = v->get<uint64_t>();
        // With a max of zero or more, a number above the int64_t range fails here, before the cast
        // could turn it negative.
        if (u > static_cast<uint64_t>(max)) Fail(key, "is out of range");
        out = static_cast<int64_t>(u);
    } else if (v->is_number_integer()) {
        out = v->get<int64_t>();
    } else if (v->is_number_float()) {
        // 3000.0 comes back unchanged from the trip through int64_t and reads as 3000, while
        // 3000.5 comes back as 3000 and is refused.
        double d = v->get<double>();
        // Whole numbers written with a fraction part (3000.0) are still whole numbers.
        if (!(d >= static_cast<double>(min) && d <= static_cast<double>(max)) ||
            d != static_cast<double>(static_cast<int64_t>(d)))
            Fail(key, "is not a whole number in range");
        out = static_cast<int64_t>(d);
    } else if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        // from_chars stops at the first character it can't use, so p must have reached the end:
        // "12a" stops at the a and fails. It skips no blanks and takes no plus sign, so " 5" and
        // "+5" fail too.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        if (s.empty() || ec != std::errc() || p != s.data() + s.size())
            Fail(key, "is not a whole number");
    } else {
        Fail(key, "is not a number");
    }
    if (out < min || out > max) Fail(key, "is out of range");
    return out;
}

std::string Fields::Id(const char* key) const {
    const nlohmann::json* v = Find(key);
    if (!v) return {};
    std::string text;
    // Numbers become text first so that one digit check serves both forms: -5 turns into "-5" and
    // fails on its sign. A string keeps its leading zeros, so "007" stays "007".
    if (v->is_number_unsigned())
        text = std::to_string(v->get<uint64_t>());
    else if (v->is_number_integer())
        text = std::to_string(v->get<int64_t>());
    else if (v->is_string())
        text = v->get<std::string>();
    else
        Fail(key, "is not an id");
    // 18 digits always fit an int64_t, whose largest value has 19.
    if (text.size() > 18) Fail(key, "is not an id");
    for (char c : text)
        if (c < '0' || c > '9') Fail(key, "is not an id");
    return text;
}

std::vector<std::string> Fields::Strings(const char* key, size_t maxItems, size_t maxBytes) const {
    std::vector<std::string> out;
    const nlohmann::json* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) Fail(key, "is not a list");
    // The count is checked before anything is copied, and one bad item fails the whole list.
    if (v->size() > maxItems) Fail(key, "has too many items");
    for (const auto& item : *v) {
        if (!item.is_string()) Fail(key, "holds an item that is not a string");
        const auto& s = item.get_ref<const std::string&>();
        if (s.size() > maxBytes) Fail(key, "holds an item that is too long");
        out.push_back(s);
    }
    return out;
}

Fields Fields::Object(const char* key) const {
    const nlohmann::json* v = Find(key);
    if (!v) return Fields(EmptyObject(), what_ + "." + key);
    // The names are chained, so a bad member c inside b of a record called a is reported as a.b.c.
    // The constructor throws when the member is not an object.
    return Fields(*v, what_ + "." + key);
}

}  // namespace server

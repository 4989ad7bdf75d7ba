#pragma once
// Reading what the backend sends into our own fields.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

namespace net {

class ResponseReader {
  public:
    // Answer bytes read as UTF-8 text: a sequence that is not UTF-8 becomes U+FFFD, so
    // one stray byte in a message does not cost the whole answer.
    static std::string Text(std::string_view bytes);
    // The bytes as JSON, read through Text; discarded when they are no JSON or are
    // nested deeper than core::JsonText::kMaxDepth.
    static nlohmann::json Parse(std::string_view bytes);

    // Copies member key of the object j into out; an absent or null member leaves out
    // as it is. A number that does not fit an integer field throws
    // nlohmann::json::out_of_range instead of wrapping round (a code of 2^32 + 200
    // must not read as 200); other mismatches throw nlohmann's type_error.
    template <class T>
    static void Take(const nlohmann::json& j, const char* key, T& out);

    // Reads one record of an answer: refuses a j that is no object (nlohmann's
    // type_error 302, "<what> must be an object"), then Takes each member in turn,
    // keys and fields alternating:
    //   ResponseReader::TakeAll(j, "a pay record", "ks", r.ks, "link", r.link);
    template <class... KeysAndFields>
    static void TakeAll(const nlohmann::json& j, const char* what,
                        KeysAndFields&&... keysAndFields);
    // The first half of TakeAll alone.
    static void RequireObject(const nlohmann::json& j, const char* what);

  private:
    [[noreturn]] static void OutOfRange(const char* key);
    static void TakeEach(const nlohmann::json&) {}
    template <class T, class... Rest>
    static void TakeEach(const nlohmann::json& j, const char* key, T& out, Rest&&... rest) {
        Take(j, key, out);
        TakeEach(j, std::forward<Rest>(rest)...);
    }
};

template <class... KeysAndFields>
void ResponseReader::TakeAll(const nlohmann::json& j, const char* what,
                             KeysAndFields&&... keysAndFields) {
    static_assert(sizeof...(KeysAndFields) % 2 == 0, "TakeAll takes keys and fields in pairs");
    RequireObject(j, what);
    TakeEach(j, std::forward<KeysAndFields>(keysAndFields)...);
}

template <class T>
void ResponseReader::Take(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return;
    const nlohmann::json& v = *it;
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        using Limits = std::numeric_limits<T>;
        if (v.is_number_unsigned()) {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(Limits::max())) OutOfRange(key);
            out = static_cast<T>(u);
            return;
        }
        if (v.is_number_integer()) {
            auto i = v.get<int64_t>();
            if (i < static_cast<int64_t>(Limits::min()) || i > static_cast<int64_t>(Limits::max()))
                OutOfRange(key);
            out = static_cast<T>(i);
            return;
        }
        if (v.is_number_float()) {
            // Casting a double beyond the type is undefined, so test the range first.
            double d = v.get<double>();
            if (!(d >= static_cast<double>(Limits::min()) &&
                  d < static_cast<double>(Limits::max()) + 1.0))
                OutOfRange(key);
            out = static_cast<T>(d);
            return;
        }
    }
    v.get_to(out);
}

}  // namespace net

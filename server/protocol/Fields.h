#pragma once
// Reading the members of a request record with their types and bounds. Every reader
// throws BadRequest, whose message names the member but never quotes its value, so
// it may be logged and sent back as it stands.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace server {

class BadRequest : public std::runtime_error {
  public:
    explicit BadRequest(const std::string& what) : std::runtime_error(what) {}
};

// Parses a request body as JSON: BadRequest when it is no JSON, not UTF-8, or nested
// deeper than limits::kMaxJsonDepth (checked before the parser walks it).
nlohmann::json ParseJsonBody(std::string_view text);

class Fields {
  public:
    // obj must be a JSON object (BadRequest otherwise); what names it in messages.
    Fields(const nlohmann::json& obj, std::string what);

    // Absent or null reads as "". A non-string, or longer than maxBytes, throws.
    std::string String(const char* key, size_t maxBytes) const;
    // Absent or null reads as def. Accepts an integer number, or a string holding a
    // decimal integer (the game sends ids both ways). Outside [min, max] throws.
    int64_t Int(const char* key, int64_t min, int64_t max, int64_t def) const;
    // An id sent as a decimal string or as a number; "" when absent, null or empty.
    // Anything but decimal digits (at most 18) throws.
    std::string Id(const char* key) const;
    // A list of strings; absent or null reads as empty.
    std::vector<std::string> Strings(const char* key, size_t maxItems, size_t maxBytes) const;
    // A nested object; an empty object when absent or null.
    Fields Object(const char* key) const;
    bool Has(const char* key) const;

  private:
    const nlohmann::json* Find(const char* key) const;
    [[noreturn]] void Fail(const char* key, const char* why) const;

    const nlohmann::json* obj_;
    std::string what_;
};

}  // namespace server

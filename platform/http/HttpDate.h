#pragma once
// The time of an HTTP date ("Date", "Last-Modified" ...), in the three forms a
// recipient must accept:
//   Sun, 06 Nov 1994 08:49:37 GMT    (the preferred form)
//   Sunday, 06-Nov-94 08:49:37 GMT   (obsolete; two-digit years from 1970 on)
//   Sun Nov  6 08:49:37 1994         (C asctime)
// The weekday is checked for form only. nullopt for anything else (a zone other
// than GMT or UTC, a field out of range).

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Unix seconds of the date, or nullopt.
std::optional<int64_t> ParseHttpDate(std::string_view text);

}  // namespace platform

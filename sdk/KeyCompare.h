#pragma once
// Key comparison of the callback dispatchers and country codes: ordinal, ignoring
// the case of ASCII letters.

#include <algorithm>
#include <string_view>

namespace sdk {

inline bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    auto lower = [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace sdk

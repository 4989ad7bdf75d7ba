#pragma once
// Addresses as the HTTP client checks and logs them.

#include <string>
#include <string_view>

namespace platform {

class HttpAddress {
  public:
    // Whether the address may be sent at all: a well-formed https:// address. Plain
    // http://, an address without a scheme and every other scheme are not.
    static bool IsHttps(std::string_view url);

    // The address as it may be logged: scheme://host:port/path, without the user
    // name and password, the query and the fragment, which may all carry secrets;
    // escaped and cut like any outside text (log::Escaped). An address without a
    // scheme is shown without one; one that does not read at all only by its size.
    static std::string ForLog(std::string_view url);
};

}  // namespace platform

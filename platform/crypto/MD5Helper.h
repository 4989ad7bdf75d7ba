#pragma once
// The request-signature digest.

#include <string>
#include <string_view>

namespace platform {

class MD5Helper {
  public:
    // MD5 of the input as ASCII, written as 32 upper-case hexadecimal digits. The
    // server reads the text as ASCII, so every non-ASCII character (one UTF-8
    // sequence, whatever its length) is digested as a single '?'.
    static std::string CreateMD5(std::string_view input);
};

}  // namespace platform

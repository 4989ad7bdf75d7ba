#pragma once
// Regular expressions on PCRE2, always in UTF mode with Unicode properties (UCP):
// \w, \d and the POSIX classes cover every script, and \p{...} property classes
// work. A pattern is compiled once, at construction; matching is const and keeps no
// state, so one compiled pattern may be shared (a function-local static, say).
//
//   static const platform::Regex kDigits(R"(^\p{Nd}+$)");
//   bool ok = kDigits.Matches(text);
//
// - $ matches only at the very end of the subject (never before a final newline).
// - A subject that is not valid UTF-8 matches nothing (it is never read past its
//   end or half-decoded).
// - A pattern that does not compile throws std::invalid_argument with PCRE2's
//   message and the offset; patterns are written by us, so that is a program fault.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Regex {
  public:
    explicit Regex(std::string_view pattern);

    // Whether the pattern matches somewhere in the subject (anchor it with ^ and $
    // to test the whole text).
    bool Matches(std::string_view subject) const;
    const std::string& pattern() const { return pattern_; }

  private:
    struct Code;
    std::string pattern_;
    std::shared_ptr<const Code> code_;
};

}  // namespace platform

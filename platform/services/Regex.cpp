/*
 * Compiles a pattern into PCRE2 code that copies of a Regex share through code_, then runs each
 * match with match data of its own. The constructor throws unless it has code to store, and the
 * last owner frees it.
 */
#include "platform/services/Regex.h"

// Must come before pcre2.h, which uses it to map the generic pcre2_ names to the 8-bit library.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <stdexcept>

namespace platform {

struct Regex::Code {
    pcre2_code* code = nullptr;
    ~Code() { pcre2_code_free(code); }
};

Regex::Regex(std::string_view pattern) : pattern_(pattern) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                      PCRE2_UTF | PCRE2_UCP | PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr);
    if (!code) {
        PCRE2_UCHAR message[256];
        pcre2_get_error_message(error, message, sizeof message);
        throw std::invalid_argument("regular expression \"" + pattern_ + "\" at " +
                                    std::to_string(offset) + ": " +
                                    reinterpret_cast<const char*>(message));
    }
    auto owned = std::make_shared<Code>();
    owned->code = code;
    code_ = std::move(owned);
}

bool Regex::Matches(std::string_view subject) const {
    // Match data per call: the compiled code is shared and never written.
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_->code, nullptr);
    if (!data) return false;
    // Invalid UTF-8 gives a negative result (PCRE2 checks the subject first).
    int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                         0, 0, data, nullptr);
    pcre2_match_data_free(data);
    // No match and errors both come back negative, so either counts as false.
    return rc >= 0;
}

}  // namespace platform

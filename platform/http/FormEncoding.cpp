#include "platform/http/FormEncoding.h"

#include <algorithm>
#include <climits>

#include <curl/curl.h>

namespace platform {

std::string PercentEncode(std::string_view text) {
    std::string out;
    // libcurl takes an int length (and 0 would mean strlen), so feed it in slices;
    // the encoding is byte by byte, so slices join up exactly.
    while (!text.empty()) {
        size_t n = std::min<size_t>(text.size(), INT_MAX);
        // The handle argument is ignored by libcurl since 7.82.
        char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(n));
        if (!escaped) return out;
        out += escaped;
        curl_free(escaped);
        text.remove_prefix(n);
    }
    return out;
}

std::string EncodeForm(const FormFields& fields) {
    std::string out;
    for (auto& [name, value] : fields) {
        if (!out.empty()) out += '&';
        out += PercentEncode(name);
        out += '=';
        out += PercentEncode(value);
    }
    return out;
}

}  // namespace platform

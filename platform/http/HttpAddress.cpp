#include "platform/http/HttpAddress.h"

#include <curl/curl.h>

#include "platform/engine/LogText.h"

namespace platform {
namespace {

// An address read by libcurl's own parser, so what is checked here is what a
// transfer would connect to.
class ParsedUrl {
  public:
    ParsedUrl(std::string_view url, unsigned flags) : handle_(curl_url()) {
        // A NUL would end the text libcurl sees early: such an address reads as none.
        if (!handle_ || url.find('\0') != std::string_view::npos) return;
        ok_ = curl_url_set(handle_, CURLUPART_URL, std::string(url).c_str(), flags) == CURLUE_OK;
    }
    ~ParsedUrl() { curl_url_cleanup(handle_); }
    ParsedUrl(const ParsedUrl&) = delete;
    ParsedUrl& operator=(const ParsedUrl&) = delete;

    bool ok() const { return ok_; }
    std::string Part(CURLUPart part) const {
        char* value = nullptr;
        if (curl_url_get(handle_, part, &value, 0) != CURLUE_OK || !value) return {};
        std::string out = value;
        curl_free(value);
        return out;
    }

  private:
    CURLU* handle_;
    bool ok_ = false;
};

}  // namespace

bool HttpAddress::IsHttps(std::string_view url) {
    ParsedUrl parsed(url, 0);
    return parsed.ok() && parsed.Part(CURLUPART_SCHEME) == "https" &&
           !parsed.Part(CURLUPART_HOST).empty();
}

std::string HttpAddress::ForLog(std::string_view url) {
    auto shown = [](const ParsedUrl& parsed, const std::string& scheme) {
        std::string port = parsed.Part(CURLUPART_PORT);
        return log::Escaped(scheme + parsed.Part(CURLUPART_HOST) +
                            (port.empty() ? "" : ":" + port) + parsed.Part(CURLUPART_PATH));
    };
    ParsedUrl own(url, CURLU_NON_SUPPORT_SCHEME);
    if (own.ok()) return shown(own, own.Part(CURLUPART_SCHEME) + "://");
    // Without a scheme of its own the address reads under a stand-in that is not shown.
    ParsedUrl guessed(url, CURLU_DEFAULT_SCHEME);
    if (guessed.ok()) return shown(guessed, "");
    return "(unreadable address, " + std::to_string(url.size()) + " bytes)";
}

}  // namespace platform

/*
 * Checks a package name or address and hands it to the platform to open. Open chooses between the
 * store app's address on Android and a web page elsewhere, and both go through OpenAddress, so the
 * scheme check applies to the configured web address too. A true result means the address was
 * handed over, not that a page appeared.
 */
#include "presentation/StorePage.h"

#include <cctype>

#include "core/Util.h"
#include "platform/engine/Application.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"

namespace presentation {
namespace {

// The strict comparison demands something after the prefix, so a bare scheme does not match.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    return s.size() > prefix.size() &&
           core::Util::EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

}  // namespace

bool StorePage::IsOpenable(std::string_view url) {
    // Refuses spaces, control characters and DEL anywhere. The unsigned cast keeps bytes from 0x80
    // up from counting as negative and being refused.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return StartsWithNoCase(url, "https://") || StartsWithNoCase(url, "http://") ||
           StartsWithNoCase(url, "market://");
}

// partEmpty is true from a dot until the next valid character. So "a..b" fails at the second dot,
// "a.b." at the end, and "a" for having one part. Later parts may begin with a digit or '_'.
bool StorePage::IsPackageName(std::string_view id) {
    if (id.empty() || !std::isalpha(static_cast<unsigned char>(id.front()))) return false;
    int parts = 1;
    bool partEmpty = false;
    for (char c : id) {
        if (c == '.') {
            if (partEmpty) return false;
            partEmpty = true;
            ++parts;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            partEmpty = false;
        } else {
            return false;
        }
    }
    return parts >= 2 && !partEmpty;
}

// The id is inserted unescaped; Open validates it first.
std::string StorePage::MarketUri(std::string_view packageId) {
    return "market://details?id=" + std::string(packageId) + "&reviewId=0";
}

bool StorePage::OpenAddress(std::string_view url) {
    if (!IsOpenable(url)) {
        platform::log::Warn("StorePage: not an address to open (http, https or market only)");
        return false;
    }
    platform::Application::OpenURL(url);
    return true;
}

bool StorePage::Open(std::string_view packageId) {
    if (!IsPackageName(packageId)) {
        platform::log::Error("StorePage: the package name of the settings is not one");
        return false;
    }
    if (core::Util::IsAndroid()) return OpenAddress(MarketUri(packageId));
    platform::log::Warn("Failed to open Google Play Store: no store app on this device");
    // The package is appended as is, so the setting must end exactly where the id belongs.
    std::string web = platform::Config::GetString("game.store_web_url",
                                                  "https://play.google.com/store/apps/details?id=");
    return OpenAddress(web + std::string(packageId));
}

}  // namespace presentation

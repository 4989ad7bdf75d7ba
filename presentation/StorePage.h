#pragma once
// The game's page in the phone's store, opened through the platform's address opener
// (never a shell). Where a store app exists (Android) its page is
// "market://details?id=<package>&reviewId=0"; elsewhere, or when that cannot be
// opened, the store's web page: [game] store_web_url followed by the package.
// Main thread only.

#include <string>
#include <string_view>

namespace presentation {

class StorePage {
  public:
    // Opens the page of the package; false (with a log line) when the package is not
    // a package name or no address could be opened.
    static bool Open(std::string_view packageId);
    // Opens an address when its scheme is http, https or market; false otherwise.
    static bool OpenAddress(std::string_view url);
    static bool IsOpenable(std::string_view url);
    // Letters, digits and '_' in at least two dot-separated parts, starting with a letter.
    static bool IsPackageName(std::string_view packageId);
    static std::string MarketUri(std::string_view packageId);
};

}  // namespace presentation

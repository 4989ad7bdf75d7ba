#pragma once
// The payment page in the game's look: product, price, channel, "Pay" and "Cancel".
// The page's script posts the choice to the development payment provider, which
// completes or fails the order; the game's reward poll then finds a completed one.

#include <string>

#include "server/Backend.h"

namespace server {

class PayPage {
  public:
    // The page of an order; token is the order's page token (an opaque hex text).
    static std::string Html(const PageOrder& order, const std::string& token);
    // The page for a link that names no order.
    static std::string NotFoundHtml();
    static const std::string& Script();
    static const std::string& Style();
    // 64x64 PNG pictures of the two payment channels.
    static const std::string& CardIcon();
    static const std::string& WalletIcon();
    // The Content-Security-Policy of every page: scripts, styles and pictures from
    // this server only, no frames.
    static const char* kSecurityPolicy;

    // Text made safe inside HTML text and attribute values.
    static std::string Escape(const std::string& text);
};

}  // namespace server

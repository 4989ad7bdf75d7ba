#include "server/PayPage.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>

#include "server/Catalogue.h"

namespace server {
namespace {

// --- A small PNG writer: 8-bit RGBA, stored (uncompressed) deflate blocks.

uint32_t Crc32(const std::string& data, uint32_t crc = 0) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (unsigned char b : data) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::string& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

void Chunk(std::string& png, const char* type, const std::string& data) {
    Put32(png, static_cast<uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    png += body;
    Put32(png, Crc32(body));
}

using Shader = std::function<std::array<uint8_t, 4>(double x, double y)>;

std::string Png(int size, const Shader& shade) {
    std::string raw;
    for (int y = 0; y < size; ++y) {
        raw += '\0';  // filter: none
        for (int x = 0; x < size; ++x) {
            auto px = shade((x + 0.5) / size, (y + 0.5) / size);
            raw.append(reinterpret_cast<const char*>(px.data()), 4);
        }
    }
    std::string z = "\x78\x01";
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    for (size_t at = 0; at < raw.size(); at += 65535) {
        size_t n = std::min<size_t>(65535, raw.size() - at);
        z += static_cast<char>(at + n == raw.size() ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
    }
    Put32(z, (b << 16) | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    Put32(ihdr, static_cast<uint32_t>(size));
    Put32(ihdr, static_cast<uint32_t>(size));
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

// Inside a rounded rectangle of the unit square?
bool InRounded(double x, double y, double x0, double y0, double x1, double y1, double r) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    double cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

constexpr std::array<uint8_t, 4> kClear{0, 0, 0, 0};
constexpr std::array<uint8_t, 4> kGold{224, 184, 74, 255};
constexpr std::array<uint8_t, 4> kDark{38, 34, 52, 255};
constexpr std::array<uint8_t, 4> kTeal{72, 170, 160, 255};

}  // namespace

const char* PayPage::kSecurityPolicy =
    "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; "
    "connect-src 'self'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'";

std::string PayPage::Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

namespace {

std::string Page(const std::string& body) {
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
           "<title>Corvath - Payment</title>"
           "<link rel=\"stylesheet\" href=\"/pay/static/pay.css\"></head><body>"
           "<main class=\"card\"><header><div class=\"crest\">C</div><h1>Corvath</h1>"
           "<p class=\"sub\">Secure checkout</p></header>" +
           body + "</main><script src=\"/pay/static/pay.js\"></script></body></html>\n";
}

std::string ChannelName(const std::string& code) {
    if (code == Backend::kCardChannel) return "Card";
    if (code == Backend::kWalletChannel) return "Wallet";
    return code;
}

}  // namespace

std::string PayPage::Html(const PageOrder& o, const std::string& token) {
    std::string what = o.itemType == 1 ? "gems" : "medals";
    std::string price = "$" + Catalogue::PriceText(o.amountCents);
    std::string state = o.state;
    std::string body =
        "<section id=\"order\" data-token=\"" + Escape(token) + "\" data-state=\"" + Escape(state) +
        "\">"
        "<div class=\"product\"><div class=\"gem\"></div><div>"
        "<h2 id=\"title\">" +
        Escape(o.title) +
        "</h2>"
        "<p class=\"count\"><span id=\"count\">" +
        std::to_string(o.itemCount) + "</span> " + what +
        "</p></div></div>"
        "<dl><dt>Price</dt><dd id=\"price\">" +
        Escape(price) + " " + Escape(o.currency) + "</dd><dt>Channel</dt><dd id=\"channel\">" +
        Escape(ChannelName(o.channel)) + "</dd><dt>Order</dt><dd class=\"mono\">" +
        Escape(o.orderId) +
        "</dd></dl>"
        "<div class=\"actions\" id=\"actions\">"
        "<button id=\"pay\" class=\"primary\" type=\"button\">Pay</button>"
        "<button id=\"cancel\" class=\"secondary\" type=\"button\">Cancel</button></div>"
        "<p id=\"result\" class=\"result\" role=\"status\" hidden></p>"
        "<p class=\"note\">Development payment provider: no money is charged.</p>"
        "</section>";
    return Page(body);
}

std::string PayPage::NotFoundHtml() {
    return Page(
        "<section><h2>This payment link is not valid</h2>"
        "<p class=\"note\">Start the purchase again from the shop in the game.</p></section>");
}

const std::string& PayPage::Script() {
    static const std::string js = R"JS('use strict';
(function () {
  var order = document.getElementById('order');
  if (!order) return;
  var token = order.getAttribute('data-token');
  var result = document.getElementById('result');
  var actions = document.getElementById('actions');
  var count = document.querySelector('.count').textContent;
  function show(state) {
    actions.hidden = state !== 'open';
    result.hidden = state === 'open';
    result.className = 'result ' + state;
    if (state === 'paid') {
      result.textContent = 'Payment complete. ' + count +
        ' are on their way: return to Corvath, they arrive within a few seconds.';
    } else if (state === 'failed') {
      result.textContent = 'Payment cancelled. Nothing was charged.';
    } else if (state === 'error') {
      actions.hidden = false;
      result.textContent = 'The payment could not be sent. Check the connection and try again.';
    }
  }
  function send(action) {
    document.getElementById('pay').disabled = true;
    document.getElementById('cancel').disabled = true;
    fetch('/pay/' + encodeURIComponent(token) + '/' + action, {
      method: 'POST', headers: {'Content-Type': 'application/json'}, body: '{}'
    }).then(function (r) { return r.json(); }).then(function (j) {
      show(j.state || 'error');
    }).catch(function () { show('error'); }).finally(function () {
      document.getElementById('pay').disabled = false;
      document.getElementById('cancel').disabled = false;
    });
  }
  document.getElementById('pay').addEventListener('click', function () { send('pay'); });
  document.getElementById('cancel').addEventListener('click', function () { send('cancel'); });
  show(order.getAttribute('data-state'));
})();
)JS";
    return js;
}

const std::string& PayPage::Style() {
    static const std::string css = R"CSS(
*{box-sizing:border-box}
[hidden]{display:none !important}
body{margin:0;min-height:100vh;display:flex;align-items:center;justify-content:center;
  background:radial-gradient(circle at 50% 0%,#3a3152 0%,#17141f 70%);color:#efe8d8;
  font:16px/1.45 "DejaVu Sans",system-ui,sans-serif;padding:16px}
.card{width:100%;max-width:420px;background:#241f31;border:2px solid #5b4a2a;border-radius:18px;
  box-shadow:0 12px 40px rgba(0,0,0,.55);padding:24px}
header{text-align:center;margin-bottom:18px}
.crest{width:56px;height:56px;margin:0 auto 8px;border-radius:50%;background:#e0b84a;color:#241f31;
  font:bold 30px/56px serif;box-shadow:0 0 0 4px #5b4a2a}
h1{margin:0;font-size:24px;letter-spacing:2px;color:#e0b84a;text-transform:uppercase}
.sub{margin:2px 0 0;color:#a99f8c;font-size:13px}
h2{margin:0;font-size:20px}
.product{display:flex;gap:14px;align-items:center;background:#2e283d;border-radius:12px;padding:14px}
.gem{width:44px;height:44px;flex:none;margin:0 6px;transform:rotate(45deg);border-radius:8px;
  background:linear-gradient(135deg,#7fe3d4,#2f8f86);box-shadow:0 0 12px rgba(127,227,212,.5)}
.count{margin:2px 0 0;color:#7fe3d4;font-weight:bold}
dl{display:grid;grid-template-columns:auto 1fr;gap:6px 16px;margin:18px 4px}
dt{color:#a99f8c}dd{margin:0;text-align:right;font-weight:bold}
.mono{font-family:"DejaVu Sans Mono",monospace;font-weight:normal;font-size:13px}
.actions{display:flex;gap:12px}
button{flex:1;padding:14px 0;border-radius:12px;font:bold 18px "DejaVu Sans",sans-serif;cursor:pointer}
.primary{background:#e0b84a;border:0;color:#241f31}
.primary:hover{background:#f0cb62}
.secondary{background:transparent;border:2px solid #a99f8c;color:#efe8d8}
button:disabled{opacity:.5;cursor:wait}
.result{margin:16px 0 0;padding:14px;border-radius:12px;font-weight:bold;text-align:center}
.result.paid{background:#1f4a44;color:#bff3ea}
.result.failed,.result.error{background:#4a2626;color:#f3c8c8}
.note{color:#8d8474;font-size:12px;text-align:center;margin:16px 0 0}
)CSS";
    return css;
}

const std::string& PayPage::CardIcon() {
    static const std::string png = Png(64, [](double x, double y) {
        if (!InRounded(x, y, 0.06, 0.2, 0.94, 0.8, 0.08)) return kClear;
        if (y > 0.32 && y < 0.44) return kDark;
        if (InRounded(x, y, 0.14, 0.56, 0.36, 0.7, 0.03)) return kTeal;
        return kGold;
    });
    return png;
}

const std::string& PayPage::WalletIcon() {
    static const std::string png = Png(64, [](double x, double y) {
        if (InRounded(x, y, 0.62, 0.42, 0.98, 0.62, 0.06))
            return (x - 0.74) * (x - 0.74) + (y - 0.52) * (y - 0.52) < 0.004 ? kGold : kDark;
        if (!InRounded(x, y, 0.06, 0.18, 0.9, 0.84, 0.1)) return kClear;
        if (y < 0.3) return kTeal;
        return kGold;
    });
    return png;
}

}  // namespace server

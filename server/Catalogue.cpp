/*
 * Holds the built-in shop rows and start-up configuration, and converts catalogue and price texts
 * to values and back. Seeds wraps the text from ReferenceShopJson, whose keys Parse reads again;
 * Find then searches the rows that Parse returned. Parsed prices are whole cents, so comparing
 * them needs no floating point. Malformed input comes back as an empty result, not as an
 * exception.
 */
#include "server/Catalogue.h"

#include <cctype>
#include <cmath>

namespace server {
namespace {

// The price is in whole currency units, not cents: 5 here becomes 500 priceCents once Parse has
// read it.
struct Row {
    int id;
    const char* title;
    const char* iap;
    double price;
    int count;
    const char* describe;
    const char* fgui;
    const char* image;
    int itemType;
};

// Each pair of itemType and count must stay unique, because Find stops at the first match and a
// second row with the same pair could not be reached.
constexpr Row kReference[] = {
    {0, "Gem Pack 1", "kurn.gem1", 5, 3000, "Buy 3000 coins", "内购商品_g_1", "Gem1", 1},
    {1, "Gem Pack 2", "kurn.gem2", 10, 6100, "Buy 6100 coins", "内购商品_g_2", "Gem2", 1},
    {2, "Gem Pack 3", "kurn.gem3", 30, 18500, "Buy 18500 coins", "内购商品_g_3", "Gem3", 1},
    {3, "Gem Pack 4", "kurn.gem4", 50, 31000, "Buy 31000 coins", "内购商品_g_4", "Gem4", 1},
    {4, "Gem Pack 5", "kurn.med1", 5, 5, "Buy 5 MEDALS", "内购商品_c_1", "medal1", 2},
    {5, "Gem Pack 6", "kurn.med2", 15, 15, "Buy 15 MEDALS", "内购商品_c_2", "medal2", 2},
    {6, "Gem Pack 7", "kurn.med3", 50, 50, "Buy 50 MEDALS", "内购商品_c_3", "medal3", 2},
};

}  // namespace

std::string Catalogue::ReferenceShopJson() {
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const Row& r : kReference) {
        nlohmann::ordered_json j;
        j["ProductId"] = r.id;
        j["ProductTitle"] = r.title;
        j["IapProductId"] = r.iap;
        j["Price"] = r.price;
        j["PriceType"] = "$";
        j["propCount"] = r.count;
        j["ProductDescribe"] = r.describe;
        j["FGuiItemUrl"] = r.fgui;
        j["ItemImageName"] = r.image;
        j["itemType"] = r.itemType;
        rows.push_back(std::move(j));
    }
    return rows.dump();
}

const std::vector<ConfigSeed>& Catalogue::Seeds() {
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid; the language makes this first call thread-safe.
    static const std::vector<ConfigSeed> seeds = {
        {"Shop", 3, ReferenceShopJson()},
        {"LevelGuideOpen", 1, "false"},
        {"GameDurationOpen", 1, "false"},
        {"LevelGuideData", 1, R"({"IntervalLevel":1,"num":3,"FirstLevelOpen":1,"JumpToClose":0})"},
        {"GameDurationData", 1, R"({"JumpToClose":0,"IntervalDuration":20,"num":2})"},
    };
    return seeds;
}

std::string Catalogue::KeyOf(std::string_view key) {
    std::string out(key);
    // The cast matters: tolower is undefined for the negative values a plain char can hold.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::vector<Product> Catalogue::Parse(std::string_view json) {
    std::vector<Product> out;
    auto rows = nlohmann::json::parse(json, nullptr, false);
    if (rows.is_discarded() || !rows.is_array()) return out;
    for (const auto& r : rows) {
        // One bad row empties the whole result, so a caller never works with half a catalogue. A
        // missing member takes its default, while one of the wrong type throws and ends in the
        // catch below.
        if (!r.is_object()) return {};
        Product p;
        try {
            p.productId = r.value("ProductId", 0);
            p.title = r.value("ProductTitle", "");
            p.iapProductId = r.value("IapProductId", "");
            double price = r.value("Price", 0.0);
            if (!std::isfinite(price) || price < 0 || price > 1e7) return {};
            // Rounds because 19.99 * 100 is slightly under 1999 in binary, and plain truncation
            // would give 1998.
            p.priceCents = std::llround(price * 100.0);
            p.priceType = r.value("PriceType", "$");
            p.propCount = r.value("propCount", 0);
            p.describe = r.value("ProductDescribe", "");
            p.imageName = r.value("ItemImageName", "");
            p.itemType = r.value("itemType", 0);
        } catch (const nlohmann::json::exception&) {
            return {};
        }
        out.push_back(std::move(p));
    }
    return out;
}

std::optional<Product> Catalogue::Find(const std::vector<Product>& rows, int itemType,
                                       int itemCount) {
    for (const Product& p : rows)
        if (p.itemType == itemType && p.propCount == itemCount) return p;
    return std::nullopt;
}

// Expects cents of zero or more. Trailing zeros are dropped: 1050 gives "10.5", 405 gives "4.05",
// 500 gives "5".
std::string Catalogue::PriceText(int64_t cents) {
    std::string out = std::to_string(cents / 100);
    int64_t rest = cents % 100;
    if (rest == 0) return out;
    out += '.';
    out += static_cast<char>('0' + rest / 10);
    if (rest % 10) out += static_cast<char>('0' + rest % 10);
    return out;
}

std::optional<int64_t> Catalogue::ParsePrice(std::string_view text) {
    // Sixteen digits at most keep whole * 100 below 10^18, which fits in int64_t.
    if (text.empty() || text.size() > 16) return std::nullopt;
    int64_t whole = 0, cents = 0;
    size_t i = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        whole = whole * 10 + (text[i] - '0');
    if (i == 0) return std::nullopt;
    if (i < text.size()) {
        if (text[i] != '.' || i + 1 == text.size() || text.size() - i - 1 > 2) return std::nullopt;
        int digits = 0;
        for (++i; i < text.size(); ++i, ++digits) {
            if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
            cents = cents * 10 + (text[i] - '0');
        }
        // A single decimal means tenths: "10.5" reads 5, which becomes 50, and the result is 1050.
        if (digits == 1) cents *= 10;
    }
    return whole * 100 + cents;
}

}  // namespace server

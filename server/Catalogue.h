#pragma once
// What the backend sells and the remote configuration it starts with: the reference
// shop catalogue (key "Shop", version 3) and the rating-prompt settings.
//
// Configuration keys are matched without regard to case: the game asks for "Shop"
// while its seeding call writes "shop", and both mean the one catalogue.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace server {

struct ConfigSeed {
    std::string key;
    int version;
    std::string value;
};

// One row of a shop catalogue, as the game reads it.
struct Product {
    int productId = 0;
    std::string title;
    std::string iapProductId;
    int64_t priceCents = 0;  // US cents: 4.99 is 499
    std::string priceType;
    int propCount = 0;
    std::string describe;
    std::string imageName;
    int itemType = 0;  // 1 gems, 2 medals
};

class Catalogue {
  public:
    static const std::vector<ConfigSeed>& Seeds();
    // The stored form of a configuration key.
    static std::string KeyOf(std::string_view key);
    // The reference catalogue as the JSON array text the game stores.
    static std::string ReferenceShopJson();

    // The rows of a catalogue text; empty when it is no array of rows.
    static std::vector<Product> Parse(std::string_view json);
    // The product a pay link asks for: the first row with this item type and count.
    static std::optional<Product> Find(const std::vector<Product>& rows, int itemType,
                                       int itemCount);
    // The price text the game sends for a product: 5 -> "5", 4.99 -> "4.99".
    static std::string PriceText(int64_t cents);
    // Reads a price text ("5", "4.99", "10.5"); empty when it is no price.
    static std::optional<int64_t> ParsePrice(std::string_view text);
};

}  // namespace server

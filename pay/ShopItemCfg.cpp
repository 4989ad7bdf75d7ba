/*
 * Turns the catalogue's JSON text into checked rows and keeps them class-wide in two forms, a list
 * in catalogue order and a map by ProductId. ParseRows does the checking without touching the
 * class-wide table; Deserialize builds on it and replaces both forms together, so that they hold
 * the same rows. The two JSON conversions serve the library's reading and writing of a row, and
 * ReferenceJson uses the writing one to produce a built-in catalogue.
 */
#include "pay/ShopItemCfg.h"

#include <set>

#include "net/ResponseReader.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"

namespace pay {

std::vector<ShopItemCfg::Row> ShopItemCfg::s_rows;
std::map<int, ShopItemCfg::Row> ShopItemCfg::s_idMap;

namespace {

const platform::ClassState::Registrar kReset("pay::ShopItemCfg", [] { ShopItemCfg::ClearData(); });

}  // namespace

// The JSON library finds this by its name and argument types when ParseRows calls get<Row>(), so
// it must stay in the row's namespace. Member names and their targets alternate.
void from_json(const nlohmann::json& j, ShopItemCfg::Row& r) {
    net::ResponseReader::TakeAll(j, "a shop row", "ProductId", r.ProductId, "ProductTitle",
                                 r.ProductTitle, "IapProductId", r.IapProductId, "Price", r.Price,
                                 "PriceType", r.PriceType, "propCount", r.propCount,
                                 "ProductDescribe", r.ProductDescribe, "FGuiItemUrl", r.FGuiItemUrl,
                                 "ItemImageName", r.ItemImageName, "itemType", r.itemType);
}

// Takes the ordered JSON type, which keeps the members in the order written here instead of
// sorting them by name.
void to_json(nlohmann::ordered_json& j, const ShopItemCfg::Row& r) {
    j = {{"ProductId", r.ProductId},
         {"ProductTitle", r.ProductTitle},
         {"IapProductId", r.IapProductId},
         {"Price", r.Price},
         {"PriceType", r.PriceType},
         {"propCount", r.propCount},
         {"ProductDescribe", r.ProductDescribe},
         {"FGuiItemUrl", r.FGuiItemUrl},
         {"ItemImageName", r.ItemImageName},
         {"itemType", r.itemType}};
}

bool ShopItemCfg::ParseRows(std::string_view json, std::vector<Row>& rows) {
    nlohmann::json doc = net::ResponseReader::Parse(json);
    if (!doc.is_array()) {
        platform::log::Warn("ShopItemCfg: the catalogue is no JSON array");
        return false;
    }
    // Collected apart from the caller's rows, which are replaced only once the whole text has
    // passed.
    std::vector<Row> parsed;
    std::set<int> seen;
    for (size_t i = 0; i < doc.size(); ++i) {
        Row row;
        try {
            row = doc[i].get<Row>();
        } catch (const std::exception&) {
            platform::log::Warn("ShopItemCfg: row " + std::to_string(i) +
                                " of the catalogue is no shop row");
            // One unreadable row refuses the whole catalogue, unlike a repeated ProductId, which
            // costs only the later row.
            return false;
        }
        // insert reports false for an id seen before: ids 0, 1, 1, 2 leave the rows 0, 1, 2.
        if (!seen.insert(row.ProductId).second) {
            platform::log::Warn("ShopItemCfg: row " + std::to_string(i) + " repeats ProductId " +
                                std::to_string(row.ProductId) + "; the first row is kept");
            continue;
        }
        parsed.push_back(std::move(row));
    }
    rows = std::move(parsed);
    return true;
}

std::string ShopItemCfg::ReferenceJson() {
    struct R {
        int id;
        const char* title;
        const char* iap;
        float price;
        int count;
        const char* describe;
        const char* fgui;
        const char* image;
        int type;
    };
    static const R kRows[] = {
        {0, "Gem Pack 1", "kurn.gem1", 5, 3000, "Buy 3000 coins", "内购商品_g_1", "Gem1", 1},
        {1, "Gem Pack 2", "kurn.gem2", 10, 6100, "Buy 6100 coins", "内购商品_g_2", "Gem2", 1},
        {2, "Gem Pack 3", "kurn.gem3", 30, 18500, "Buy 18500 coins", "内购商品_g_3", "Gem3", 1},
        {3, "Gem Pack 4", "kurn.gem4", 50, 31000, "Buy 31000 coins", "内购商品_g_4", "Gem4", 1},
        {4, "Gem Pack 5", "kurn.med1", 5, 5, "Buy 5 MEDALS", "内购商品_c_1", "medal1", 2},
        {5, "Gem Pack 6", "kurn.med2", 15, 15, "Buy 15 MEDALS", "内购商品_c_2", "medal2", 2},
        {6, "Gem Pack 7", "kurn.med3", 50, 50, "Buy 50 MEDALS", "内购商品_c_3", "medal3", 2},
    };
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    for (const R& r : kRows) {
        Row row{r.id, r.title, r.iap, r.price, "$", r.count, r.describe, r.fgui, r.image, r.type};
        rows.push_back(row);
    }
    return rows.dump();
}

bool ShopItemCfg::Deserialize(std::string_view json) {
    std::vector<Row> rows;
    if (!ParseRows(json, rows)) return false;
    s_rows = std::move(rows);
    s_idMap.clear();
    for (const Row& r : s_rows) s_idMap.emplace(r.ProductId, r);
    return true;
}

void ShopItemCfg::ClearData() {
    s_rows.clear();
    s_idMap.clear();
}

// The pointer leads into s_idMap and goes stale when Deserialize succeeds or ClearData runs.
const ShopItemCfg::Row* ShopItemCfg::FindByINDEX(int productId) {
    auto it = s_idMap.find(productId);
    return it == s_idMap.end() ? nullptr : &it->second;
}

}  // namespace pay

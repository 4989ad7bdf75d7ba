#pragma once
// The gem shop's catalogue: one row per product, as the pay server delivers it under
// the configuration key "Shop" (a JSON array of rows, members as named below).
//
// - Rows are numbered by ProductId 0, 1, 2 ...; two rows with one ProductId keep
//   the first (the duplicate is logged), so a broken catalogue still sells what it can.
// - Deserialize refuses a text that is no array of rows (and keeps what it had).
// Main thread only; the class-wide table is reset with the class state.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace pay {

class ShopItemCfg {
  public:
    struct Row {
        int ProductId = 0;
        std::string ProductTitle;
        std::string IapProductId;  // the app store's product id
        float Price = 0;           // US dollars
        std::string PriceType;     // "$"
        int propCount = 0;         // gems granted
        std::string ProductDescribe;
        std::string FGuiItemUrl;    // art id of another UI kit (unused here)
        std::string ItemImageName;  // sprite "ima/" + name
        int itemType = 0;           // 1 gem pack, 2 medal pack
    };

    // Rows of a catalogue text in order, duplicates of a ProductId dropped (logged);
    // false when the text is no JSON array of rows (rows then untouched).
    static bool ParseRows(std::string_view json, std::vector<Row>& rows);
    // The reference catalogue (seven rows) as the JSON text the seeding call writes.
    static std::string ReferenceJson();

    // The class-wide table.
    static std::vector<Row> s_rows;
    static std::map<int, Row> s_idMap;
    static bool Deserialize(std::string_view json);
    static void ClearData();
    // The row of a ProductId; nullptr when none.
    static const Row* FindByINDEX(int productId);
    static const std::map<int, Row>& GetDic() { return s_idMap; }
};

void from_json(const nlohmann::json& j, ShopItemCfg::Row& r);
void to_json(nlohmann::ordered_json& j, const ShopItemCfg::Row& r);

}  // namespace pay

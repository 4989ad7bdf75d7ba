#pragma once
// The gem shop's catalogue on the device: the last catalogue the pay server sent,
// kept in the stored settings in parts of at most MaxChunkSize characters (a stored
// value stays small), its version, the row map and the product list built from it.
// (The framework's own helpers are core::Util; these are the pay side's.)
//
// Stored keys, with G the game configuration's GameName and K = G + "_Shop":
//   G + "_ShopVersion"  int, the version held (absent: -1)
//   K + "_chunks"       int, the number of parts
//   K + "_part" + i     string, part i (0-based)
//
// - Parts are cut between characters (UTF-8 code points), never inside one.
// - GetShopItemData builds the product list once per run, in ProductId order; a list
//   asked for before any catalogue was known is built again once one is.
// Main thread only; the class-wide state is reset with the class state.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pay/GeneralProductItemData.h"
#include "pay/ShopGoodItem.h"
#include "pay/ShopItemCfg.h"

namespace pay {

class Util {
  public:
    static std::optional<std::map<int, ShopItemCfg::Row>> ShopItemCfg_;
    static std::optional<std::vector<GeneralProductItemData>> GeneralProductItemDatas;

    static std::string VersionKey();  // G + "_ShopVersion"
    static std::string ShopKey();     // K

    static int GetLocalShopConfigVersion();
    static void SaveLocalShopConfigVersion(int version);
    // Deletes the old parts, stores the text in parts and saves.
    static void SaveLocalShopConfig(std::string_view text);
    // nullopt when no catalogue was ever stored; "" when an empty one was.
    static std::optional<std::string> GetLocalShopConfig();
    static void SaveLongString(std::string_view key, std::string_view text);
    static std::optional<std::string> GetLongString(std::string_view key);
    static void DeleteLongString(std::string_view key);
    // The part key of key and i ("{0}_part{1}").
    static std::string PartKey(std::string_view key, int i);

    // Builds the row map from the stored catalogue; false (map empty) when none is
    // stored or it does not read as rows.
    static bool ShopItemInit();
    // The products in ProductId order (see above).
    static const std::vector<GeneralProductItemData>& GetShopItemData();
    // The goods list of the pay client, from the same rows.
    static std::vector<ShopGoodItem> GetShopGoodItem();
};

}  // namespace pay

/*
 * Keeps the last shop catalogue in the stored settings and builds the product lists from it. Texts
 * are split into numbered parts beside a part count, and reading joins as many parts as the count
 * says. From the stored text ShopItemInit makes the row map, GetShopItemData makes the product
 * list from that map on first demand, and GetShopGoodItem derives a fresh goods list from the
 * products at each call. The map and the product list are shared class-wide, where unset means not
 * built yet and differs from built but empty.
 */
#include "pay/Util.h"

#include <cmath>

#include "core/GameConfig.h"
#include "core/Util.h"
#include "platform/engine/ClassState.h"
#include "platform/engine/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace pay {

std::optional<std::map<int, ShopItemCfg::Row>> Util::ShopItemCfg_;
std::optional<std::vector<GeneralProductItemData>> Util::GeneralProductItemDatas;

namespace {

using platform::PlayerPrefs;

const platform::ClassState::Registrar kReset("pay::Util", [] {
    Util::ShopItemCfg_.reset();
    Util::GeneralProductItemDatas.reset();
});

// True for the second and later bytes of a UTF-8 character, whose top two bits are 10. In C3 A9
// the first byte masks to C0 and the second to 80, so only the second continues.
bool Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offsets where the text's parts of at most `chars` code points begin.
std::vector<size_t> PartStarts(std::string_view text, size_t chars) {
    // Counts characters at their first bytes. With chars = 2 the five bytes of "aébc" start parts
    // at 0 and 3, giving "aé" and "bc".
    std::vector<size_t> starts;
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (Continuation(text[i])) continue;
        if (count % chars == 0) starts.push_back(i);
        ++count;
    }
    return starts;
}

GeneralProductItemData FromRow(const ShopItemCfg::Row& r) {
    GeneralProductItemData d;
    d.ProductId = r.ProductId;
    d.IapProductId = r.IapProductId;
    d.ProductTitle = r.ProductTitle;
    d.ProductDescribe = r.ProductDescribe;
    d.Price = r.Price;
    d.PriceType = r.PriceType;
    d.propCount = r.propCount;
    d.FGuiItemUrl = r.FGuiItemUrl;
    d.ItemImageName = r.ItemImageName;
    d.itemType = r.itemType;
    return d;
}

}  // namespace

std::string Util::VersionKey() {
    return core::GameConfig::instance().GameName + "_ShopVersion";
}

std::string Util::ShopKey() {
    return core::GameConfig::instance().GameName + "_Shop";
}

std::string Util::PartKey(std::string_view key, int i) {
    return std::string(key) + "_part" + std::to_string(i);
}

int Util::GetLocalShopConfigVersion() {
    // -1 stands for no stored version, and GetShopConfigData sends it to the server in place of
    // one.
    return PlayerPrefs::HasKey(VersionKey()) ? PlayerPrefs::GetInt(VersionKey(), -1) : -1;
}

void Util::SaveLocalShopConfigVersion(int version) {
    PlayerPrefs::SetInt(VersionKey(), version);
    PlayerPrefs::Save();
}

void Util::SaveLocalShopConfig(std::string_view text) {
    SaveLongString(ShopKey(), text);
}

std::optional<std::string> Util::GetLocalShopConfig() {
    return GetLongString(ShopKey());
}

void Util::SaveLongString(std::string_view key, std::string_view text) {
    // The old parts go first, while their count is still stored; a text of three parts over one of
    // five would otherwise leave two behind.
    DeleteLongString(key);
    const std::string chunks = std::string(key) + "_chunks";
    if (text.empty()) {
        // With a count of 0 stored, GetLongString returns an empty text and not nullopt.
        PlayerPrefs::SetInt(chunks, 0);
        PlayerPrefs::Save();
        return;
    }
    // At least 1, because PartStarts takes a remainder by it.
    const size_t size = static_cast<size_t>(std::max(1, core::Util::MaxChunkSize));
    std::vector<size_t> starts = PartStarts(text, size);
    // A text of continuation bytes only (not UTF-8) still goes whole into one part.
    if (starts.empty() || starts.front() != 0) starts.insert(starts.begin(), 0);
    PlayerPrefs::SetInt(chunks, static_cast<int>(starts.size()));
    for (size_t i = 0; i < starts.size(); ++i) {
        size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        PlayerPrefs::SetString(PartKey(key, static_cast<int>(i)),
                               text.substr(starts[i], end - starts[i]));
    }
    PlayerPrefs::Save();
}

std::optional<std::string> Util::GetLongString(std::string_view key) {
    const std::string chunks = std::string(key) + "_chunks";
    if (!PlayerPrefs::HasKey(chunks)) return std::nullopt;
    int n = PlayerPrefs::GetInt(chunks, 0);
    std::string text;
    for (int i = 0; i < n; ++i) text += PlayerPrefs::GetString(PartKey(key, i), "");
    return text;
}

void Util::DeleteLongString(std::string_view key) {
    const std::string chunks = std::string(key) + "_chunks";
    if (!PlayerPrefs::HasKey(chunks)) return;
    int n = PlayerPrefs::GetInt(chunks, 0);
    for (int i = 0; i < n; ++i) PlayerPrefs::DeleteKey(PartKey(key, i));
    PlayerPrefs::DeleteKey(chunks);
    PlayerPrefs::Save();
}

bool Util::ShopItemInit() {
    std::map<int, ShopItemCfg::Row> map;
    std::optional<std::string> text = GetLocalShopConfig();
    std::vector<ShopItemCfg::Row> rows;
    bool ok = text && ShopItemCfg::ParseRows(*text, rows);
    for (const auto& r : rows) map.emplace(r.ProductId, r);
    // Set even after a failure, so GetShopItemData can rely on a map being there.
    ShopItemCfg_ = std::move(map);
    // A list built before any catalogue was known is built again.
    if (GeneralProductItemDatas && GeneralProductItemDatas->empty())
        GeneralProductItemDatas.reset();
    return ok;
}

const std::vector<GeneralProductItemData>& Util::GetShopItemData() {
    if (!GeneralProductItemDatas) {
        if (!ShopItemCfg_) ShopItemInit();
        std::vector<GeneralProductItemData> list;
        // In ProductId order: 0 ... n-1 for a catalogue numbered without gaps.
        for (const auto& [id, row] : *ShopItemCfg_) list.push_back(FromRow(row));
        GeneralProductItemDatas = std::move(list);
    }
    return *GeneralProductItemDatas;
}

std::vector<ShopGoodItem> Util::GetShopGoodItem() {
    std::vector<ShopGoodItem> goods;
    for (const GeneralProductItemData& p : GetShopItemData()) {
        ShopGoodItem g;
        g.type = 0;
        g.id = p.ProductId;
        g.rewardCount = p.propCount;
        // The float 4.99 widens to about 4.98999977; times 100 it rounds to 499, and dividing
        // gives 4.99 again.
        g.price = std::round(static_cast<double>(p.Price) * 100.0) / 100.0;
        g.iconName = p.ItemImageName;
        g.iconUrl = "ima/" + p.ItemImageName;
        g.itemType = p.itemType;
        goods.push_back(std::move(g));
    }
    return goods;
}

}  // namespace pay

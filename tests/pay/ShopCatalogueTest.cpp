// The gem shop's catalogue on the device: parts of a long stored text, the rows, and
// the product and goods lists built from them.

#include "pay/Util.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameConfig.h"
#include "pay/ShopItemCfg.h"
#include "pay/WebPayManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "tests/pay/PayTestSupport.h"
#include "tests/support/LogCapture.h"

namespace paytest {
namespace {

using pay::Util;
using platform::PlayerPrefs;

class CatalogueTest : public PrefsTest {
  protected:
    void SetUp() override {
        PrefsTest::SetUp();
        // The game's name is the prefix of the storage keys, so it must be set before anything is
        // saved. The helpers below spell the keys out to look at the storage itself.
        core::GameConfig config;
        config.GameName = "Corvath";
        core::GameConfig::SetInstance(config);
    }
    // The default of -1 tells a missing count from a stored count of 0, which stands for an empty
    // text.
    static int Parts() { return PlayerPrefs::GetInt("Corvath_Shop_chunks", -1); }
    static std::string Part(int i) {
        return PlayerPrefs::GetString("Corvath_Shop_part" + std::to_string(i), "<none>");
    }
};

struct ChunkCase {
    std::string text;
    std::vector<size_t> partBytes;  // bytes of each stored part
};

class ChunkTest : public CatalogueTest, public testing::WithParamInterface<ChunkCase> {};

TEST_P(ChunkTest, ALongTextIsStoredInPartsAndReadBackWhole) {
    Util::SaveLocalShopConfig(GetParam().text);
    // The number of parts is stored beside them and tells the reader how many to join.
    ASSERT_EQ(Parts(), static_cast<int>(GetParam().partBytes.size()));
    for (size_t i = 0; i < GetParam().partBytes.size(); ++i)
        EXPECT_EQ(Part(static_cast<int>(i)).size(), GetParam().partBytes[i]) << i;
    EXPECT_EQ(Util::GetLocalShopConfig(), GetParam().text);
    // What is stored survives a new run.
    PlayerPrefs::Close();
    // Closing and opening the same file again drops what was held in memory, so the second read
    // must come from disk.
    ASSERT_TRUE(PlayerPrefs::Open(dir.path() / "settings.db"));
    EXPECT_EQ(Util::GetLocalShopConfig(), GetParam().text);
}

// Needed because the string constructor can repeat only a single byte, not a character of three.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// text                                    bytes per part
const ChunkCase kChunks[] = {
    {std::string(2500, 'a'), {1000, 1000, 500}},
    {std::string(1000, 'a'), {1000}},
    {std::string(1001, 'a'), {1000, 1}},
    {"x", {1}},
    // Parts hold characters, never half of one: 1500 three-byte characters.
    {Repeat("内", 1500), {3000, 1500}},
    {std::string(999, 'a') + "购b", {1002, 1}},
};
// The limit is 1000 characters, not bytes. 1500 three-byte characters split into 1000 and 500,
// which is 3000 and 1500 bytes. In the last case 999 letters and one three-byte character fill the
// first part with 999 + 3 = 1002 bytes, and the b goes into the next.
INSTANTIATE_TEST_SUITE_P(Texts, ChunkTest, testing::ValuesIn(kChunks));

TEST_F(CatalogueTest, AnEmptyTextLeavesOnlyTheCountZero) {
    // A long text is stored first, so that there are old parts for the empty one to remove.
    Util::SaveLocalShopConfig(std::string(2500, 'a'));
    Util::SaveLocalShopConfig("");
    EXPECT_EQ(Parts(), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey("Corvath_Shop_part0"));
    // An empty text was stored, so it reads back as an empty string and not as "nothing stored".
    EXPECT_EQ(Util::GetLocalShopConfig(), "");
}

TEST_F(CatalogueTest, NothingStoredReadsAsNone) {
    // Nothing stored is an empty optional for the text and -1 for the version, so neither can be
    // taken for a real value.
    EXPECT_FALSE(Util::GetLocalShopConfig().has_value());
    EXPECT_EQ(Util::GetLocalShopConfigVersion(), -1);
    Util::SaveLocalShopConfigVersion(3);
    EXPECT_EQ(Util::GetLocalShopConfigVersion(), 3);
}

TEST_F(CatalogueTest, AShorterTextDeletesTheOldParts) {
    // 2500 characters leave parts 0 to 2. The short text overwrites only part 0, so parts 1 and 2
    // have to be deleted or they would stay in the storage for good.
    Util::SaveLocalShopConfig(std::string(2500, 'a'));
    Util::SaveLocalShopConfig("short");
    EXPECT_EQ(Parts(), 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("Corvath_Shop_part1"));
    EXPECT_FALSE(PlayerPrefs::HasKey("Corvath_Shop_part2"));
    // Deleting removes the count as well, which is what turns the answer back into "nothing
    // stored".
    Util::DeleteLongString(Util::ShopKey());
    EXPECT_FALSE(PlayerPrefs::HasKey("Corvath_Shop_chunks"));
    EXPECT_FALSE(Util::GetLocalShopConfig().has_value());
}

TEST_F(CatalogueTest, TheReferenceCatalogueGivesSevenProductsInOrder) {
    Util::SaveLocalShopConfig(pay::ShopItemCfg::ReferenceJson());
    // ShopItemInit is not called here: asking for the list builds it from the stored text.
    const auto& list = Util::GetShopItemData();
    ASSERT_EQ(list.size(), 7u);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(list[i].ProductId, i);
    EXPECT_EQ(list[1].ProductTitle, "Gem Pack 2");
    EXPECT_EQ(list[1].IapProductId, "kurn.gem2");
    EXPECT_FLOAT_EQ(list[1].Price, 10);
    EXPECT_EQ(list[1].propCount, 6100);
    EXPECT_EQ(list[4].itemType, 2);
    EXPECT_EQ(list[6].FGuiItemUrl, "内购商品_c_3");

    const auto goods = Util::GetShopGoodItem();
    ASSERT_EQ(goods.size(), 7u);
    EXPECT_EQ(goods[0].iconUrl, "ima/Gem1");
    EXPECT_EQ(goods[0].rewardCount, 3000);
    EXPECT_DOUBLE_EQ(goods[0].price, 5);
    // Goods are looked up by type and count together: type 1 with 6100 is goods 1, while the same
    // count under type 2 finds nothing and gives null.
    EXPECT_EQ(pay::WebPayManager::GetGoodsItemByTypeAndRewardCount(1, 6100)->id, 1);
    EXPECT_EQ(pay::WebPayManager::GetGoodsItemByTypeAndRewardCount(2, 6100), nullptr);
    EXPECT_EQ(pay::WebPayManager::GetGoodsItem(6)->iconUrl, "ima/medal3");
}

TEST_F(CatalogueTest, TheProductListIsBuiltOnceARunButNotBeforeAnyCatalogue) {
    // An empty result must not count as the one build of the run, or the shop would stay empty
    // after the catalogue has arrived.
    EXPECT_TRUE(Util::GetShopItemData().empty());  // asked for before the catalogue came
    Util::SaveLocalShopConfig(pay::ShopItemCfg::ReferenceJson());
    Util::ShopItemInit();
    ASSERT_EQ(Util::GetShopItemData().size(), 7u);
    // A newer catalogue this run does not change the list on show.
    Util::SaveLocalShopConfig("[]");
    // The stored text is now an empty array, so building again would empty the list. Seven rows
    // left show that the first build is kept.
    Util::ShopItemInit();
    EXPECT_EQ(Util::GetShopItemData().size(), 7u);
}

TEST_F(CatalogueTest, ARepeatedProductIdKeepsTheFirstRowAndTheRestOfTheShop) {
    testsupport::LogCapture log;
    Util::SaveLocalShopConfig(R"([
        {"ProductId":0,"ProductTitle":"First","IapProductId":"a","Price":1,"propCount":10,"itemType":1},
        {"ProductId":1,"ProductTitle":"Second","IapProductId":"b","Price":2,"propCount":20,"itemType":1},
        {"ProductId":1,"ProductTitle":"Copy","IapProductId":"c","Price":3,"propCount":30,"itemType":1},
        {"ProductId":2,"ProductTitle":"Third","IapProductId":"d","Price":4,"propCount":40,"itemType":2}])");
    // A repeated id is logged as an error but does not fail the whole catalogue. Four rows give
    // three products, and Third moves up to index 2 behind the row that was kept.
    EXPECT_TRUE(Util::ShopItemInit());
    const auto& list = Util::GetShopItemData();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].ProductTitle, "Second");
    EXPECT_EQ(list[2].ProductTitle, "Third");
    EXPECT_TRUE(log.ContainsError("repeats ProductId 1"));
}

struct BadCatalogue {
    const char* text;
};

class BadCatalogueTest : public CatalogueTest, public testing::WithParamInterface<BadCatalogue> {};

TEST_P(BadCatalogueTest, ACatalogueThatIsNoRowsGivesAnEmptyShopAndNoCrash) {
    Util::SaveLocalShopConfig(GetParam().text);
    // The failure is reported by the return value, and both lists, products and goods, stay empty
    // rather than half filled.
    EXPECT_FALSE(Util::ShopItemInit());
    EXPECT_TRUE(Util::GetShopItemData().empty());
    EXPECT_TRUE(pay::WebPayManager::goodItems().empty());
}

// text
const BadCatalogue kBad[] = {
    {"not json"},
    {"{\"ProductId\":0}"},
    {"[1, 2]"},
    {"[{\"ProductId\":\"zero\"}]"},
    {"[{\"ProductId\":99999999999}]"},
    {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]"
     "]"
     "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"},
};
// Each text fails at another stage: no JSON at all, an object instead of an array, numbers where
// rows belong, an id of the wrong type, an id beyond the 32-bit maximum of 2147483647, and arrays
// nested very deep.
INSTANTIATE_TEST_SUITE_P(Texts, BadCatalogueTest, testing::ValuesIn(kBad));

TEST(ShopRows, TheReferenceCatalogueReadsBackAsItsSevenRows) {
    std::vector<pay::ShopItemCfg::Row> rows;
    // ParseRows fills the caller's list, while Deserialize below fills the shared table that
    // FindByINDEX and GetDic read.
    ASSERT_TRUE(pay::ShopItemCfg::ParseRows(pay::ShopItemCfg::ReferenceJson(), rows));
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[3].IapProductId, "kurn.gem4");
    EXPECT_EQ(rows[3].propCount, 31000);
    EXPECT_EQ(rows[5].ProductDescribe, "Buy 15 MEDALS");
    EXPECT_EQ(rows[5].PriceType, "$");
    ASSERT_TRUE(pay::ShopItemCfg::Deserialize(pay::ShopItemCfg::ReferenceJson()));
    EXPECT_EQ(pay::ShopItemCfg::FindByINDEX(6)->ItemImageName, "medal3");
    // Ids end at 6, so the first one past the end gives null.
    EXPECT_EQ(pay::ShopItemCfg::FindByINDEX(7), nullptr);
    // The text has to be read completely before the table is replaced; clearing it first would
    // lose the seven good rows to a bad text.
    EXPECT_FALSE(pay::ShopItemCfg::Deserialize("nope"));
    EXPECT_EQ(pay::ShopItemCfg::GetDic().size(), 7u) << "a bad text keeps the table";
}

}  // namespace
}  // namespace paytest

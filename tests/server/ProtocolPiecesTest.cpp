// The backend's readers of outside input and its price texts, in-process.

#include <gtest/gtest.h>

#include "server/Catalogue.h"
#include "server/protocol/Fields.h"
#include "server/protocol/Limits.h"

namespace {

using server::BadRequest;
using server::Catalogue;
using server::Fields;

// Checks the small parsing pieces directly, with no server or database. Price texts go to cents
// and back, the reference catalogue is parsed and searched, request bodies are tried against the
// depth limit, and Fields reads typed members out of a parsed record. The tests are independent of
// each other; tables of cases drive the price and body tests. Refusals matter as much as results
// here: a bad price gives an empty optional, bad request input throws BadRequest.
struct PriceCase {
    const char* text;
    int64_t cents;  // -1: not a price
};

class PriceTextTest : public testing::TestWithParam<PriceCase> {};

TEST_P(PriceTextTest, ReadsAndWritesTheGamesPriceTexts) {
    auto [text, cents] = GetParam();
    auto parsed = Catalogue::ParsePrice(text);
    // A negative amount marks a text that must be refused, so there is no value to compare or
    // write back.
    if (cents < 0) {
        EXPECT_FALSE(parsed) << text;
        return;
    }
    ASSERT_TRUE(parsed) << text;
    EXPECT_EQ(*parsed, cents);
    // The game writes the shortest text: 5 stays 5, 10.50 becomes 10.5.
    std::string back = Catalogue::PriceText(cents);
    // Compares amounts, not texts, so 10.50 and 10.5 would both pass: 1050 cents is written out
    // and must read back as 1050.
    EXPECT_EQ(Catalogue::ParsePrice(back), cents);
}

// text       cents
INSTANTIATE_TEST_SUITE_P(Prices, PriceTextTest,
                         testing::Values(PriceCase{"5", 500}, PriceCase{"4.99", 499},
                                         PriceCase{"10.5", 1050}, PriceCase{"0.01", 1},
                                         PriceCase{"", -1}, PriceCase{"4.999", -1},
                                         PriceCase{"-5", -1}, PriceCase{"5.", -1},
                                         PriceCase{"1e3", -1}, PriceCase{"5 ", -1}));

TEST(CatalogueTest, TheReferenceCatalogueSellsSevenPacksAtTheirPrices) {
    auto rows = Catalogue::Parse(Catalogue::ReferenceShopJson());
    ASSERT_EQ(rows.size(), 7u);
    // A pack is looked up by item type and count together, the same pair a payment link request
    // carries.
    auto pack2 = Catalogue::Find(rows, 1, 6100);
    ASSERT_TRUE(pack2);
    EXPECT_EQ(pack2->title, "Gem Pack 2");
    EXPECT_EQ(pack2->priceCents, 1000);
    EXPECT_EQ(Catalogue::PriceText(pack2->priceCents), "10");
    EXPECT_EQ(Catalogue::Find(rows, 2, 50)->iapProductId, "kurn.med3");
    // 3000 is a count sold under type 1, so a match here would mean that the type was ignored.
    EXPECT_FALSE(Catalogue::Find(rows, 2, 3000));
    // Members in the game's order, the first row as the game stores it.
    EXPECT_EQ(Catalogue::ReferenceShopJson().rfind(
                  R"([{"ProductId":0,"ProductTitle":"Gem Pack 1","IapProductId":"kurn.gem1",)"
                  R"("Price":5.0,"PriceType":"$","propCount":3000,)",
                  0),
              0u);
}

struct BodyCase {
    const char* name;
    std::string body;
    bool ok;
};

class JsonBodyTest : public testing::TestWithParam<BodyCase> {};

// The body must be complete JSON and no deeper than the limit, and brackets inside a string do not
// count as depth. The escaped quote case checks that \" does not end the string, which would make
// the brackets after it count.
TEST_P(JsonBodyTest, AcceptsOnlyJsonWithinTheDepthLimit) {
    const auto& k = GetParam();
    if (k.ok)
        EXPECT_NO_THROW(server::ParseJsonBody(k.body)) << k.name;
    else
        EXPECT_THROW(server::ParseJsonBody(k.body), BadRequest) << k.name;
}

// Closes every bracket it opens, so the text is valid JSON and only its depth can get it refused.
std::string Nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// name                      body                              ok
INSTANTIATE_TEST_SUITE_P(
    Bodies, JsonBodyTest,
    testing::Values(BodyCase{"at the limit", Nested(server::limits::kMaxJsonDepth), true},
                    BodyCase{"one deeper", Nested(server::limits::kMaxJsonDepth + 1), false},
                    BodyCase{"brackets in a string", R"({"a":")" + std::string(500, '[') + R"("})",
                             true},
                    BodyCase{"escaped quote", R"({"a":"\"[[[[[[[[[[[[[[[[[[[[[[[[[[[["})", true},
                    BodyCase{"half a string", R"({"a":"x)", false},
                    BodyCase{"deep and unclosed", std::string(100000, '{'), false}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "at the limit" becomes
        // "at_the_limit".
        std::string n = info.param.name;
        for (char& c : n)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(FieldsTest, ReadsIdsAndNumbersEitherWayButNothingElse) {
    // The value of g, nineteen nines, is all digits but larger than a signed 64-bit integer can
    // hold, which tops out near 9.22e18.
    auto j = nlohmann::json::parse(
        R"({"a":"123","b":456,"c":"12x","d":-1,"e":3000.0,"f":3000.5,"g":"9999999999999999999",)"
        R"("h":null,"list":["x","y"],"obj":{"k":"v"}})");
    Fields f(j, "record");
    EXPECT_EQ(f.Id("a"), "123");
    EXPECT_EQ(f.Id("b"), "456");
    // Null and missing both read as an empty id and do not throw; telling a required id from an
    // absent one is left to the caller.
    EXPECT_EQ(f.Id("h"), "");
    EXPECT_EQ(f.Id("missing"), "");
    EXPECT_THROW(f.Id("c"), BadRequest);
    EXPECT_THROW(f.Id("d"), BadRequest);
    EXPECT_THROW(f.Id("g"), BadRequest);
    // 3000.0 is a whole number and passes, while 3000.5 is refused rather than rounded.
    EXPECT_EQ(f.Int("e", 0, 10000, 0), 3000);
    EXPECT_THROW(f.Int("f", 0, 10000, 0), BadRequest);
    // The second and third arguments bound the value: 456 lies above 100 and is refused, not
    // clamped.
    EXPECT_THROW(f.Int("b", 0, 100, 0), BadRequest);
    EXPECT_EQ(f.Int("a", 0, 1000, 0), 123);
    // The limits are the number of entries, then the length of each: two one-letter strings fit 2
    // and 1, but not 1 and 1.
    EXPECT_EQ(f.Strings("list", 2, 1), (std::vector<std::string>{"x", "y"}));
    EXPECT_THROW(f.Strings("list", 1, 1), BadRequest);
    EXPECT_EQ(f.Object("obj").String("k", 1), "v");
    EXPECT_THROW(f.Object("obj").String("k", 0), BadRequest);
    // Ten characters would be room enough for 456; it is refused because a number is not taken as
    // a string.
    EXPECT_THROW(f.String("b", 10), BadRequest);
    // Messages name the member and never quote the value (they are sent back and logged).
    try {
        // The same call was already checked to throw above, so the catch block is reached.
        f.Id("c");
    } catch (const BadRequest& e) {
        EXPECT_EQ(std::string(e.what()), "record.c is not an id");
    }
}

}  // namespace

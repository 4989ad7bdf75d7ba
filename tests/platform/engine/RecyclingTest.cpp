// Node containers on the recycling allocator: an entry that goes and another
// that comes take the same memory, and the containers behave as usual. And the
// engine's objects in recycled blocks: a destroyed object's block goes to the next
// object of its size, never to one of another size.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Recycling.h"

namespace {

using platform::Recycling;
namespace recycled = platform::recycled;

TEST(Recycling, AnEntryThatComesTakesTheNodeOneThatWentLeft) {
    std::map<int, std::string, std::less<int>, Recycling<std::pair<const int, std::string>>> m;
    for (int i = 0; i < 8; ++i) m.emplace(i, "value " + std::to_string(i));
    const void* node = &*m.find(3);
    m.erase(3);
    const auto [it, added] = m.emplace(42, "new");
    ASSERT_TRUE(added);
    EXPECT_EQ(static_cast<const void*>(&*it), node);
    EXPECT_EQ(m.size(), 8u);
    EXPECT_EQ(m.at(42), "new");
    EXPECT_EQ(m.count(3), 0u);
}

TEST(Recycling, ContainersOfOtherNodesKeepTheirOwnLists) {
    std::set<std::pair<long, long>, std::less<>, Recycling<std::pair<long, long>>> pairs;
    std::set<char, std::less<>, Recycling<char>> letters;
    for (long i = 0; i < 100; ++i) pairs.insert({i, -i});
    for (char c = 'a'; c <= 'z'; ++c) letters.insert(c);
    for (long i = 0; i < 100; i += 2) pairs.erase({i, -i});
    letters.clear();
    for (long i = 0; i < 100; i += 2) pairs.insert({i, i});
    for (char c = 'a'; c <= 'z'; ++c) letters.insert(c);
    EXPECT_EQ(pairs.size(), 100u);
    EXPECT_EQ(letters.size(), 26u);
    EXPECT_EQ(*letters.begin(), 'a');
    EXPECT_EQ(pairs.count({4, 4}), 1u);
    EXPECT_EQ(pairs.count({4, -4}), 0u);
}

// size asked for, size of another request: same block or not
struct BlockCase {
    size_t freed, asked;
    bool same;
};
class RecycledBlocks : public testing::TestWithParam<BlockCase> {};

TEST_P(RecycledBlocks, AFreedBlockGoesToTheNextRequestOfItsSize) {
    const BlockCase c = GetParam();
    void* a = recycled::Take(c.freed);
    std::memset(a, 0x5a, c.freed);  // the whole block is usable
    recycled::Give(a, c.freed);
    void* b = recycled::Take(c.asked);
    EXPECT_EQ(a == b, c.same);
    std::memset(b, 0xa5, c.asked);
    recycled::Give(b, c.asked);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, RecycledBlocks,
    testing::Values(BlockCase{40, 40, true}, BlockCase{40, 48, true},  // one step of 16 bytes
                    BlockCase{40, 56, false}, BlockCase{200, 24, false},
                    BlockCase{recycled::kLargestRecycled, recycled::kLargestRecycled, true}));

struct Small : platform::Component {
    int value = 1;
};
struct Wide : platform::Component {
    alignas(64) char bytes[64] = {};
};

TEST(RecycledObjects, ComponentsTakeTheBlocksOfDestroyedOnesAndKeepTheirAlignment) {
    platform::GameObject* g = platform::GameObject::Create("Holder");
    auto* first = g->AddComponent<Small>();
    const void* block = first;
    platform::DestroyImmediate(first);
    auto* wide = g->AddComponent<Wide>();
    EXPECT_NE(static_cast<const void*>(wide), block) << "another size, another block";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(wide) % alignof(Wide), 0u);
    auto* second = g->AddComponent<Small>();
    EXPECT_EQ(static_cast<const void*>(second), block);
    EXPECT_EQ(second->value, 1);
    platform::DestroyImmediate(g);
}

}  // namespace

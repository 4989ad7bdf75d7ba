// Node containers on the recycling allocator: an entry that goes and another
// that comes take the same memory, and the containers behave as usual.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/engine/Recycling.h"

namespace {

using platform::Recycling;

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

}  // namespace

#include "platform/core/IdMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <unordered_map>

namespace rg {
namespace {

// Random adds and removes on few keys, so that runs collide, wrap around the end of the
// table and are pulled back by removals; the map must agree with a plain one throughout.
TEST(IdMapTest, AgreesWithAPlainMapThroughAddsAndRemoves) {
    IdMap map;
    std::unordered_map<std::uint64_t, std::uint32_t> expected;
    std::mt19937 rng(7);
    for (int step = 0; step < 20000; ++step) {
        // Ids as objects have them: a generation over a slot, and 0 for "no object".
        std::uint64_t key = rng() % 5 == 0 ? 0 : (std::uint64_t(rng() % 3 + 1) << 32) | (rng() % 40);
        if (rng() % 2) {
            bool added;
            std::uint32_t& v = map.Emplace(key, static_cast<std::uint32_t>(step), added);
            EXPECT_EQ(added, !expected.contains(key));
            if (added) expected[key] = v;
            EXPECT_EQ(v, expected[key]);
        } else {
            map.Erase(key);
            expected.erase(key);
        }
        ASSERT_EQ(map.size(), expected.size());
        for (const auto& [k, v] : expected) {
            const std::uint32_t* found = map.Find(k);
            ASSERT_NE(found, nullptr);
            ASSERT_EQ(*found, v);
        }
    }
    EXPECT_EQ(map.Find(std::uint64_t(9) << 32), nullptr);
}

}  // namespace
}  // namespace rg

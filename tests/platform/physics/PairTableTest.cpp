#include <gtest/gtest.h>

#include <map>
#include <random>
#include <utility>

#include "platform/physics/PairTable.h"

namespace rg {
namespace {

// Random adds and removals against a map: every pair stays findable with its own record
// through growth, the moves of the dense list and the swaps in the per-slot lists.
TEST(PairTable, AgreesWithAMapThroughAddsAndRemovals) {
    PairTable table;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> reference;
    std::mt19937 rng(5);
    // Few slots, so that pairs come back after removal and each slot has many.
    std::uniform_int_distribution<std::uint32_t> slot(0, 60);
    for (std::uint32_t step = 0; step < 20000; ++step) {
        std::uint32_t a = slot(rng);
        std::uint32_t b = slot(rng);
        if (a >= b) continue;
        PairTable::Pair* p = table.Find(a, b);
        ASSERT_EQ(p != nullptr, reference.count({a, b}) == 1) << a << " " << b;
        if (!p) {
            table.Add({a, b, 0, 0, step, 0});
            reference[{a, b}] = step;
        } else if (rng() % 3 != 0) {
            EXPECT_EQ(p->stamp, (reference[{a, b}]));
            table.RemoveAt(static_cast<std::size_t>(p - table.pairs().data()));
            reference.erase({a, b});
        }
    }
    ASSERT_EQ(table.size(), reference.size());
    for (const auto& [key, stamp] : reference) {
        const PairTable::Pair* p = table.Find(key.first, key.second);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->stamp, stamp);
    }
}

// Holders keep reaching their pairs while removals of other pairs move them in the dense
// list, and find nothing once their pair goes or is released.
TEST(PairTable, HoldersFollowTheirPairs) {
    PairTable table;
    constexpr std::uint32_t kHolders = 8;
    std::map<std::uint32_t, std::pair<std::uint32_t, std::uint32_t>> heldPair;  // by holder
    std::mt19937 rng(11);
    std::uniform_int_distribution<std::uint32_t> slot(0, 40);
    for (std::uint32_t step = 0; step < 20000; ++step) {
        std::uint32_t a = slot(rng);
        std::uint32_t b = slot(rng);
        if (a >= b) continue;
        PairTable::Pair* p = table.Find(a, b);
        if (!p) {
            table.Add({a, b, 0, 0, step, 0});
            const std::uint32_t holder = rng() % (2 * kHolders);
            if (holder < kHolders) {
                table.Release(holder);
                table.Hold(static_cast<std::uint32_t>(table.size() - 1), holder);
                heldPair[holder] = {a, b};
            }
        } else if (rng() % 3 != 0) {
            for (auto it = heldPair.begin(); it != heldPair.end(); ++it)
                if (it->second == std::make_pair(a, b)) {
                    heldPair.erase(it);
                    break;
                }
            table.RemoveAt(static_cast<std::size_t>(p - table.pairs().data()));
        }
        for (std::uint32_t h = 0; h < kHolders; ++h) {
            const std::uint32_t index = table.held(h);
            auto it = heldPair.find(h);
            ASSERT_EQ(index != PairTable::kNone, it != heldPair.end()) << h;
            if (index == PairTable::kNone) continue;
            const PairTable::Pair& held = table.pairs()[index];
            ASSERT_EQ(std::make_pair(held.a, held.b), it->second);
            ASSERT_EQ(held.holder, h);
        }
    }
}

}  // namespace
}  // namespace rg

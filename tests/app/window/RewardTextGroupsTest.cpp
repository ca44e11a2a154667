#include <gtest/gtest.h>

#include "app/window/RewardTextGroups.h"

namespace rg::test {
namespace {

PrizeCanvasText::Entry Paid(std::uint64_t source, double start, double amount) {
    PrizeCanvasText::Entry e;
    e.source = source;
    e.start = start;
    e.amount = amount;
    e.at = {static_cast<float>(source) * 10, static_cast<float>(start) * 10, 0};
    return e;
}

TEST(RewardTextGroups, OnePiecesPaymentsWithinAMomentShowAsOneSum) {
    std::vector<PrizeCanvasText::Entry> entries = {
        Paid(7, 0.00, 1.5), Paid(9, 0.05, 2), Paid(7, 0.10, 1.5), Paid(7, 0.40, 3),  // 7: three within 0.4 s
        Paid(7, 0.45, 4),                                                            // 7 again, past the moment
        Paid(0, 0.46, 5),   Paid(0, 0.47, 6),                                        // no known source, apart
    };
    entries[6].at.x = 50;
    const auto groups = RewardTextGroups::Gather(entries);
    ASSERT_EQ(groups.size(), 5u);
    EXPECT_EQ(groups[0].first.source, 7u);
    EXPECT_DOUBLE_EQ(groups[0].amount, 6);
    EXPECT_EQ(groups[0].payments, 3);
    EXPECT_EQ(groups[0].first.start, 0) << "the group rises from its first payment";
    EXPECT_EQ(groups[1].first.source, 9u);
    EXPECT_DOUBLE_EQ(groups[1].amount, 2);
    EXPECT_DOUBLE_EQ(groups[2].amount, 4);
    EXPECT_DOUBLE_EQ(groups[2].first.start, 0.45);
    EXPECT_DOUBLE_EQ(groups[3].amount, 5);
    EXPECT_DOUBLE_EQ(groups[4].amount, 6);
    // The sum shown is every credited amount, none lost or counted twice.
    double shown = 0, paid = 0;
    for (const auto& g : groups) shown += g.amount;
    for (const auto& e : entries) paid += e.amount;
    EXPECT_DOUBLE_EQ(shown, paid);
    EXPECT_TRUE(RewardTextGroups::Gather({}).empty());
}

TEST(RewardTextGroups, PaymentsRisingFromOneSpotWithinAMomentJoinWhateverPaidThem) {
    PrizeCanvasText::Entry a = Paid(1, 0, 3), b = Paid(2, 0.1, 3), c = Paid(3, 0.2, 1), late = Paid(4, 0.9, 2);
    a.at = b.at = late.at = {2, 50, 0};
    b.at.x += 0.3f;        // beside it
    c.at = {2, 51.5f, 0};  // a row away
    const auto groups = RewardTextGroups::Gather({a, b, c, late});
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_DOUBLE_EQ(groups[0].amount, 6);
    EXPECT_EQ(groups[0].payments, 2);
    EXPECT_DOUBLE_EQ(groups[1].amount, 1);
    EXPECT_DOUBLE_EQ(groups[2].amount, 2) << "past the moment: a text of its own";
}

}  // namespace
}  // namespace rg::test

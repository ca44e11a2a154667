/*
 * Checks the line of text built from a zero-based level, its table of effects and the kind of
 * effect.
 */
#include <gtest/gtest.h>

#include "content/UpgradePanelTexts.h"

namespace rg::test {
namespace {

TEST(UpgradePanelTexts, TheDetailTellsTheLevelItsEffectAndTheNextStep) {
    using E = UpgradePanelTexts::Effect;
    struct Case {
        int level;
        std::vector<double> effects;
        E effect;
        const char* want;
    };
    // The shown level is one more than the index: level 3 reads "Level 4", takes 15 from
    // effects[3] as its own effect and 20 from effects[4] as the next.
    const Case cases[] = {
        {0, {0, 5, 10}, E::Percent, "Level 1: +0% gold, next +5%"},
        {3, {0, 5, 10, 15, 20}, E::Percent, "Level 4: +15% gold, next +20%"},
        {2, {0, 5, 10}, E::Percent, "Level 3: +10% gold, the top step"},
        {0, {10, 36}, E::GoldPerHour, "Level 1: $10/h, next $36/h"},
        {1, {1.3, 1.42, 1.54}, E::Speed, "Level 2: speed x1.42, next x1.54"},
        {5, {1.3}, E::Speed, "Level 6"},  // past its table: the level alone, never a read out of it
        {0, {}, E::Percent, "Level 1"},
    };
    for (const Case& c : cases) EXPECT_EQ(UpgradePanelTexts::Detail(c.level, c.effects, c.effect), c.want) << c.want;
}

}  // namespace
}  // namespace rg::test

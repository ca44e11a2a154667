/*
 * Checks the two money formats side by side over one table, then the non-finite amounts and the
 * suffix order. Below 1000 the price keeps its shortest text while the counter shows one decimal;
 * from 1000 up both divide by 1000 per suffix and round to one decimal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/GameCurrencyFormatter.h"

namespace rg::test {
namespace {

struct MoneyCase {
    double amount;
    const char* price;    // GetCurrencyString
    const char* counter;  // GetBaseCash
};

class GameCurrencyFormatterTest : public ::testing::TestWithParam<MoneyCase> {};

TEST_P(GameCurrencyFormatterTest, FormatsPriceAndCounter) {
    const MoneyCase& c = GetParam();
    EXPECT_EQ(GameCurrencyFormatter::GetCurrencyString(c.amount), c.price) << c.amount;
    EXPECT_EQ(GameCurrencyFormatter::GetBaseCash(c.amount), c.counter) << c.amount;
}

// For 1050 the amount becomes 1.05 and rounds to 1.1K. For 999999 it becomes 999.999, already has
// its K, and so rounds to 1000.0K instead of 1.0M. Negative amounts get no suffix, and -0.04 loses
// its sign when the counter rounds it to zero.
INSTANTIATE_TEST_SUITE_P(
    Table, GameCurrencyFormatterTest,
    ::testing::Values(MoneyCase{0, "$0", "$0.0"}, MoneyCase{12, "$12", "$12.0"}, MoneyCase{12.5, "$12.5", "$12.5"},
                      MoneyCase{300, "$300", "$300.0"}, MoneyCase{999, "$999", "$999.0"},
                      MoneyCase{0.1, "$0.1", "$0.1"},  // the float's shortest text, not 0.100000001
                      MoneyCase{1000, "$1.0K", "$1.0K"}, MoneyCase{1050, "$1.1K", "$1.1K"},  // half away from zero
                      MoneyCase{1049, "$1.0K", "$1.0K"}, MoneyCase{15300, "$15.3K", "$15.3K"},
                      MoneyCase{999999, "$1000.0K", "$1000.0K"},  // the suffix is chosen before rounding
                      MoneyCase{1234567, "$1.2M", "$1.2M"}, MoneyCase{2.5e9, "$2.5B", "$2.5B"},
                      MoneyCase{7.25e12, "$7.3T", "$7.3T"},
                      MoneyCase{5e15, "$5000.0T", "$5000.0T"},  // never more than four steps
                      MoneyCase{-12.5, "$-12.5", "$-12.5"}, MoneyCase{-2000, "$-2000", "$-2000.0"},
                      MoneyCase{-0.04, "$-0.04", "$0.0"}, MoneyCase{0.05, "$0.05", "$0.1"},
                      MoneyCase{9.96, "$9.96", "$10.0"}));

// Dividing infinity leaves it infinite, so it runs through the suffixes to T. Negative infinity
// and NaN are not at least 1000 and get no suffix.
TEST(GameCurrencyFormatterEdges, NonFiniteAmountsGiveAWordNotACrash) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(GameCurrencyFormatter::GetBaseCash(inf), "$InfinityT");
    EXPECT_EQ(GameCurrencyFormatter::GetCurrencyString(-inf), "$-Infinity");
    EXPECT_EQ(GameCurrencyFormatter::GetBaseCash(std::nan("")), "$NaN");
}

TEST(GameCurrencyFormatterEdges, SuffixTableInOrder) {
    EXPECT_EQ(GameCurrencyFormatter::CurrencyCharList[0], "K");
    EXPECT_EQ(GameCurrencyFormatter::CurrencyCharList[3], "T");
}

}  // namespace
}  // namespace rg::test

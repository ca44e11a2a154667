/*
 * Checks DateTime's text form, its calendar arithmetic and its clock. Most values come from text
 * through At, are moved or compared in whole seconds, and are read back as text or as separate
 * fields. The range runs from 0001-01-01 00:00:00 to 9999-12-31 23:59:59: parsing or building a
 * value outside it fails, while arithmetic stops at the nearer end. The override of Now is global,
 * so TearDown clears it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/DateTime.h"

namespace rg {
namespace {

class DateTimeTest : public ::testing::Test {
protected:
    void TearDown() override { DateTime::SetNowOverride(std::nullopt); }
    // A text that does not parse fails the test, but a default value is returned so that the rest
    // can still run.
    static DateTime At(const char* text) {
        auto d = DateTime::TryParse(text);
        EXPECT_TRUE(d) << text;
        return d.value_or(DateTime());
    }
};

TEST_F(DateTimeTest, TextRoundTrips) {
    // Both ends of the range and two leap days: 2024 is divisible by 4, and 2000 by 400.
    for (const char* text : {"2026-12-23 07:24:10", "0001-01-01 00:00:00", "9999-12-31 23:59:59", "2024-02-29 12:00:00",
                             "2000-02-29 23:59:59", "1970-01-01 00:00:00"}) {
        auto d = DateTime::TryParse(text);
        ASSERT_TRUE(d) << text;
        EXPECT_EQ(d->ToString(), text);
    }
    const DateTime d = At("2026-12-23 07:24:10");
    EXPECT_EQ(d.year(), 2026);
    EXPECT_EQ(d.month(), 12);
    EXPECT_EQ(d.day(), 23);
    EXPECT_EQ(d.hour(), 7);
    EXPECT_EQ(d.minute(), 24);
    EXPECT_EQ(d.second(), 10);
    EXPECT_EQ(DateTime::FromParts(2026, 12, 23, 7, 24, 10), d);
}

TEST_F(DateTimeTest, ParseRefusesAnythingButTheExactForm) {
    // First come wrong layouts, where even a missing leading zero or an extra space is refused,
    // then fields out of range. 1900 has no 29 February, being divisible by 100 but not by 400,
    // and there is no year 0.
    for (const char* text : {"",
                             "2026-12-23",
                             "2026-12-23 7:24:10",
                             "2026-12-23T07:24:10",
                             "2026/12/23 07:24:10",
                             " 2026-12-23 07:24:10",
                             "2026-12-23 07:24:10 ",
                             "2026-12-23 07:24:10.5",
                             "2026-1a-23 07:24:10",
                             "+026-12-23 07:24:10",
                             "2026-12-23 07:24:-1",
                             "12/23/2026 7:24:10 AM",
                             "2026-13-01 00:00:00",
                             "2026-00-10 00:00:00",
                             "2026-12-00 00:00:00",
                             "2026-04-31 00:00:00",
                             "2023-02-29 00:00:00",
                             "1900-02-29 00:00:00",
                             "2026-12-23 24:00:00",
                             "2026-12-23 07:60:00",
                             "2026-12-23 07:24:60",
                             "0000-01-01 00:00:00"}) {
        EXPECT_FALSE(DateTime::TryParse(text)) << '"' << text << '"';
    }
    // 19 characters, the right length, but with a zero byte where the last colon belongs. Passing
    // the length keeps that byte in the string, and splitting the literal keeps the digits after
    // \0 from being read as part of the escape.
    EXPECT_FALSE(
        DateTime::TryParse(std::string("2026-12-23 07:24\0"
                                       "10",
                                       19)));
}

TEST_F(DateTimeTest, DifferencesInSecondsAndHours) {
    const DateTime left = At("2026-12-23 07:24:10");
    struct Case {
        const char* now;
        std::int64_t seconds;
        int wholeHours;
    };
    // The last case is 8 days to 31 December 07:24:10 plus 16:35:50 to midnight, so 8 * 24 + 16 =
    // 208 whole hours.
    for (Case c : {Case{"2026-12-23 08:23:10", 59 * 60, 0}, Case{"2026-12-23 11:23:10", 3 * 3600 + 59 * 60, 3},
                   Case{"2026-12-24 07:24:10", 86400, 24}, Case{"2026-12-23 06:24:10", -3600, -1},
                   Case{"2027-01-01 00:00:00", 8 * 86400 + 16 * 3600 + 35 * 60 + 50, 208}}) {
        const DateTime now = At(c.now);
        EXPECT_EQ(now.SecondsSince(left), c.seconds) << c.now;
        // Truncation goes towards zero, so 59 minutes count as 0 hours.
        EXPECT_EQ(static_cast<int>(std::trunc(now.TotalHoursSince(left))), c.wholeHours) << c.now;
        EXPECT_EQ(left.AddSeconds(c.seconds), now) << c.now;
    }
    EXPECT_EQ(At("2025-01-01 00:00:00").SecondsSince(At("2024-01-01 00:00:00")), 366 * 86400);
    EXPECT_EQ(At("2024-01-01 00:00:00").SecondsSince(At("2023-01-01 00:00:00")), 365 * 86400);
    EXPECT_LT(left, At("2026-12-23 07:24:11"));
}

TEST_F(DateTimeTest, DayStepsFollowTheCalendar) {
    // Walks two centuries a day at a time against a plain day counter.
    DateTime d = At("1899-12-31 12:00:00");
    int y = 1899, m = 12, day = 31;
    // Month lengths worked out here, so the expected dates do not depend on DateTime.
    auto daysIn = [](int yy, int mm) {
        if (mm == 2) return (yy % 4 == 0 && yy % 100 != 0) || yy % 400 == 0 ? 29 : 28;
        return mm == 4 || mm == 6 || mm == 9 || mm == 11 ? 30 : 31;
    };
    // 73200 steps end in 2100, past its February. The walk therefore meets all three kinds of
    // century rule: 1900 and 2100 without a leap day, 2000 with one.
    for (int i = 0; i < 200 * 366; ++i) {
        d = d.AddSeconds(86400);
        if (++day > daysIn(y, m)) {
            day = 1;
            if (++m > 12) m = 1, ++y;
        }
        ASSERT_EQ(d.year(), y);
        ASSERT_EQ(d.month(), m);
        ASSERT_EQ(d.day(), day);
        // Starting at noon shows up any drift: a step of 86400 s must leave the hour alone.
        ASSERT_EQ(d.hour(), 12);
    }
}

TEST_F(DateTimeTest, ArithmeticStopsAtTheSupportedYears) {
    EXPECT_EQ(At("9999-12-31 23:59:50").AddSeconds(100).ToString(), "9999-12-31 23:59:59");
    EXPECT_EQ(At("0001-01-01 00:00:10").AddSeconds(-100).ToString(), "0001-01-01 00:00:00");
    // The extreme offsets have to be limited before they are added, since a signed 64-bit sum
    // would overflow.
    EXPECT_EQ(At("2026-01-01 00:00:00").AddSeconds(INT64_MAX).ToString(), "9999-12-31 23:59:59");
    EXPECT_EQ(At("2026-01-01 00:00:00").AddSeconds(INT64_MIN).ToString(), "0001-01-01 00:00:00");
    // Parts outside the range give no value at all; they are not moved to the nearest valid date.
    EXPECT_FALSE(DateTime::FromParts(10000, 1, 1));
}

TEST_F(DateTimeTest, NowCanBeOverridden) {
    const DateTime fixed = At("2030-06-01 10:00:00");
    DateTime::SetNowOverride(fixed);
    EXPECT_TRUE(DateTime::hasNowOverride());
    EXPECT_EQ(DateTime::Now(), fixed);
    // 5400 s is an hour and a half, so 10:00 becomes 11:30.
    DateTime::SetNowOverride(fixed.AddSeconds(5400));
    EXPECT_EQ(DateTime::Now().ToString(), "2030-06-01 11:30:00");

    DateTime::SetNowOverride(std::nullopt);
    EXPECT_FALSE(DateTime::hasNowOverride());
    const DateTime real = DateTime::Now();
    EXPECT_GE(real.year(), 2024);
    // The text holds whole seconds, so the two are equal only if Now carries no finer fraction.
    EXPECT_EQ(DateTime::TryParse(real.ToString()), real);
}

}  // namespace
}  // namespace rg

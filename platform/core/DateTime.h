#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rg {

// A local calendar date and time to the second, without a time zone. Its text form is
// always "YYYY-MM-DD HH:MM:SS" (for example "2026-12-23 07:24:10"), whatever the locale.
// Years run from 1 to 9999; arithmetic that would leave that range stops at its ends.
class DateTime {
public:
    // 0001-01-01 00:00:00.
    DateTime() = default;

    // The moment from its parts, or nothing when a part is out of range (the 30th of
    // February, hour 24, ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0);
    // The machine's local date and time, or the override while one is set.
    static DateTime Now();
    // Makes Now() return a fixed moment (tests, automation); nothing restores the real clock.
    static void SetNowOverride(std::optional<DateTime> moment);
    static bool hasNowOverride();

    // Exactly "YYYY-MM-DD HH:MM:SS" with every digit present; anything else gives nothing.
    static std::optional<DateTime> TryParse(std::string_view text);
    std::string ToString() const;

    int year() const;
    int month() const;
    int day() const;
    int hour() const;
    int minute() const;
    int second() const;

    DateTime AddSeconds(std::int64_t seconds) const;
    // Signed seconds from `earlier` to this moment (negative when `earlier` is later).
    std::int64_t SecondsSince(const DateTime& earlier) const { return _seconds - earlier._seconds; }
    // The same difference in hours, with the fraction.
    double TotalHoursSince(const DateTime& earlier) const {
        return static_cast<double>(SecondsSince(earlier)) / 3600.0;
    }

    auto operator<=>(const DateTime&) const = default;

private:
    explicit DateTime(std::int64_t seconds) : _seconds(seconds) {}
    struct Civil {
        int year, month, day, hour, minute, second;
    };
    Civil Parts() const;

    // Seconds since 0001-01-01 00:00:00.
    std::int64_t _seconds = 0;
};

}  // namespace rg

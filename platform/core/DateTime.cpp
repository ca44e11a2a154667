/*
 * Stores a moment as whole seconds since 0001-01-01 and converts to and from calendar parts with
 * integer arithmetic. FromParts is the checked way in: TryParse and Now both pass through it, so
 * an impossible date gives no moment. Parts does the reverse for ToString and the single getters,
 * each of which repeats the whole split.
 */
#include "platform/core/DateTime.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace rg {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysInMonth(int y, int m) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days from 0001-01-01 to the given date of the proleptic Gregorian calendar.
constexpr std::int64_t DaysFromCivil(int y, int m, int d) {
    // January and February count as the last months of the year before, which puts the leap day at
    // the very end: 2024-02-29 becomes month 11 of 2023, day 365 counted from 0.
    y -= m <= 2;
    const std::int64_t era = y / 400;
    const std::int64_t yoe = y - era * 400;
    // With months counted from March as 0, (153 * month + 2) / 5 is the number of days before that
    // month: 0, 31, 61, 92 and so on.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // era * 146097 + doe counts from 0000-03-01; 0001-01-01 is day 306 of that count.
    return era * 146097 + doe - 306;
}

void CivilFromDays(std::int64_t days, int& y, int& m, int& d) {
    const std::int64_t z = days + 306;
    const std::int64_t era = z / 146097;  // z >= 0 within the supported years
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year within the 400-year era. The
    // last term matters on the era's final day: for 146096 the sum is 145999, giving year 399,
    // where 146000 would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// The last second of 9999-12-31, and the highest count AddSeconds can return.
constexpr std::int64_t kMaxSeconds = (DaysFromCivil(9999, 12, 31) + 1) * kSecondsPerDay - 1;

std::optional<DateTime>& NowOverride() {
    static std::optional<DateTime> value;
    return value;
}

// Reads `count` decimal digits at `pos`; -1 when any of them is not a digit.
int Digits(std::string_view s, std::size_t pos, std::size_t count) {
    // There is no bounds check here; the caller must make sure that pos + count lies within the
    // text, as TryParse does by testing the length first.
    int v = 0;
    for (std::size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

}  // namespace

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    // The month must already be checked, since DaysInMonth uses it as an index into its table.
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
    return DateTime(DaysFromCivil(year, month, day) * kSecondsPerDay + hour * 3600 + minute * 60 + second);
}

DateTime DateTime::Now() {
    if (NowOverride()) return *NowOverride();
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&t, &local);
    // A leap second (tm_sec 60) is folded into the second before it.
    auto moment = FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                            local.tm_sec > 59 ? 59 : local.tm_sec);
    return moment ? *moment : DateTime();
}

void DateTime::SetNowOverride(std::optional<DateTime> moment) {
    NowOverride() = moment;
}
bool DateTime::hasNowOverride() {
    return NowOverride().has_value();
}

std::optional<DateTime> DateTime::TryParse(std::string_view s) {
    // 0123456789012345678
    // YYYY-MM-DD HH:MM:SS
    if (s.size() != 19 || s[4] != '-' || s[7] != '-' || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return std::nullopt;
    // Digits checks characters only; a well-formed but impossible value such as month 13 is
    // refused by FromParts.
    const int y = Digits(s, 0, 4), mo = Digits(s, 5, 2), d = Digits(s, 8, 2);
    const int h = Digits(s, 11, 2), mi = Digits(s, 14, 2), se = Digits(s, 17, 2);
    if (y < 0 || mo < 0 || d < 0 || h < 0 || mi < 0 || se < 0) return std::nullopt;
    return FromParts(y, mo, d, h, mi, se);
}

DateTime::Civil DateTime::Parts() const {
    Civil c{};
    const std::int64_t days = _seconds / kSecondsPerDay;
    // The count is never negative, so plain division and remainder split it correctly; 90061
    // seconds is day 1 with 3661 left, or 01:01:01.
    const std::int64_t rest = _seconds % kSecondsPerDay;
    CivilFromDays(days, c.year, c.month, c.day);
    c.hour = static_cast<int>(rest / 3600);
    c.minute = static_cast<int>(rest / 60 % 60);
    c.second = static_cast<int>(rest % 60);
    return c;
}

std::string DateTime::ToString() const {
    const Civil c = Parts();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
    return buf;
}

int DateTime::year() const {
    return Parts().year;
}
int DateTime::month() const {
    return Parts().month;
}
int DateTime::day() const {
    return Parts().day;
}
int DateTime::hour() const {
    return Parts().hour;
}
int DateTime::minute() const {
    return Parts().minute;
}
int DateTime::second() const {
    return Parts().second;
}

DateTime DateTime::AddSeconds(std::int64_t seconds) const {
    // Saturating: the sum stays inside 0001-01-01 .. 9999-12-31 and never overflows.
    if (seconds > 0 && seconds > kMaxSeconds - _seconds) return DateTime(kMaxSeconds);
    // Compared with the room left rather than by forming the sum: from 10 seconds, adding -11
    // stops at 0. Negating _seconds cannot overflow because it is never negative.
    if (seconds < 0 && seconds < -_seconds) return DateTime(0);
    return DateTime(_seconds + seconds);
}

}  // namespace rg

// The date, time and date-time attribute values and their emptiness tests.
#include "ZdiPrimitiveAttribute.h"

namespace {

// The digit arithmetic of the stored numbers. Setters take any argument unchecked, so
// sums and products are formed in unsigned 64-bit arithmetic and wrapped to the stored
// width instead of overflowing.
std::int32_t wrap32(std::int64_t value)
{
    // Keeps the low 32 bits: 4294967301, which is 2^32 + 5, becomes 5, while a value already in
    // 32-bit range passes unchanged.
    return static_cast<std::int32_t>(value);
}

// Returns a * factorA + b, the step by which the setters append lower digits to higher ones:
// sum64(2031, 10000, 415) gives 20310415. Negative arguments also come out right, because the
// wrapped unsigned result is read back as signed: sum64(-1, 100, 5) gives -95.
std::int64_t sum64(std::int64_t a, std::int64_t factorA, std::int64_t b)
{
    const std::uint64_t r = static_cast<std::uint64_t>(a) * static_cast<std::uint64_t>(factorA) +
                            static_cast<std::uint64_t>(b);
    return static_cast<std::int64_t>(r);
}

// A date-time group: the digits of value / divisor % 100 (or the year group), with the
// all-nines marker read as -1.
std::int32_t dateTimeField(std::int64_t value, std::int64_t divisor, std::int64_t modulus,
                           std::int32_t unknownMarker)
{
    // The modulus cuts off the groups above and the divisor drops those below. Zero marks the top
    // group, which has nothing above it. For the month of 20310415123045, % e10 leaves 415123045
    // and / e8 leaves 4.
    const std::int64_t field = modulus != 0 ? (value % modulus) / divisor : value / divisor;
    return field == unknownMarker ? -1 : wrap32(field);
}

// True only when all three numbers match one row, so a partly known date such as 9999, 4, 15 is
// not empty.
bool emptyDate(std::int32_t year, std::int32_t month, std::int32_t day)
{
    struct Triple {
        std::int32_t year, month, day;
    };

    // The rows serve two kinds of caller. A date attribute returns its digits as stored, so
    // 99999999 arrives as 9999, 99, 99 and a stored -1 as 0, 0, -1. A date-time attribute has
    // already turned its nines into -1 and matches the -1, -1, -1 row instead.
    static constexpr Triple empties[] = {{1000, 1, 1}, {1800, 1, 1}, {-1, -1, -1},
                                         {0, 0, 0},    {0, 0, -1},   {9999, 99, 99}};
    for (const Triple& t : empties) {
        if (t.year == year && t.month == month && t.day == day)
            return true;
    }
    return false;
}

// Dividing by eN drops the last N decimal digits and the remainder by eN keeps exactly those. The
// constants are 64-bit because e10 does not fit in 32 bits.
constexpr std::int64_t e2 = 100;
constexpr std::int64_t e4 = 10000;
constexpr std::int64_t e6 = 1000000;
constexpr std::int64_t e8 = 100000000;
constexpr std::int64_t e10 = 10000000000;

} // namespace

// ZdiDateAttribute

ZdiDateAttribute::ZdiDateAttribute() = default;

ZdiDateAttribute::ZdiDateAttribute(std::string name, ZdiAttributeType* attributeType,
                                   std::int32_t value)
    : ZdiPrimitiveAttribute(std::move(name), attributeType), value_(value)
{
}

// Starts from a default-constructed object and leaves the copying to operator=, so a field added
// later needs its copy line only there.
ZdiDateAttribute::ZdiDateAttribute(const ZdiDateAttribute& other) : ZdiDateAttribute()
{
    *this = other;
}

ZdiDateAttribute::~ZdiDateAttribute() = default;

ZdiDateAttribute& ZdiDateAttribute::operator=(const ZdiDateAttribute& other)
{
    if (this == &other)
        return *this;
    ZdiPrimitiveAttribute::operator=(other);
    setValue(other.getValue());
    return *this;
}

// Compares the stored numbers, not their meaning: 0 and 99999999 are both empty to is_empty, yet
// they are not equal here.
bool ZdiDateAttribute::equal(const ZdiDateAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPrimitiveAttribute::equal(other))
        return false;
    return value_ == other.value_;
}

// The date is one decimal number, year * 10000 + month * 100 + day, so 20310415 gives 2031, 4 and
// 15 through the three getters. Division truncates toward zero, so a negative number gives groups
// that are zero or negative.
std::int32_t ZdiDateAttribute::getYear() const
{
    return value_ / 10000;
}

std::int32_t ZdiDateAttribute::getMonth() const
{
    return (value_ % 10000) / 100;
}

std::int32_t ZdiDateAttribute::getDay() const
{
    return value_ % 100;
}

void ZdiDateAttribute::setYear(std::int32_t year)
{
    value_ = wrap32(sum64(year, e4, value_ % 10000));
}

// Rebuilds the number around the new month: with 20310415 and month 12, 2031 * 10000 + (12 * 100 +
// 15) gives 20311215. There is no range check, so a month of 100 or more carries into the year
// digits.
void ZdiDateAttribute::setMonth(std::int32_t month)
{
    value_ = wrap32(sum64(value_ / 10000, e4, sum64(month, e2, value_ % 100)));
}

void ZdiDateAttribute::setDay(std::int32_t day)
{
    value_ = wrap32(sum64(value_ / 100, e2, day));
}

// Replaces all three groups at once; nothing of the old value is kept.
void ZdiDateAttribute::setDate(std::int32_t year, std::int32_t month, std::int32_t day)
{
    value_ = wrap32(sum64(year, e4, sum64(month, e2, day)));
}

void ZdiDateAttribute::getDate(std::int32_t& year, std::int32_t& month, std::int32_t& day)
{
    year = getYear();
    month = getMonth();
    day = getDay();
}

// ZdiTimeAttribute

ZdiTimeAttribute::ZdiTimeAttribute() = default;

ZdiTimeAttribute::ZdiTimeAttribute(std::string name, ZdiAttributeType* attributeType,
                                   std::int32_t value)
    : ZdiPrimitiveAttribute(std::move(name), attributeType), value_(value)
{
}

ZdiTimeAttribute::ZdiTimeAttribute(const ZdiTimeAttribute& other) : ZdiTimeAttribute()
{
    *this = other;
}

ZdiTimeAttribute::~ZdiTimeAttribute() = default;

ZdiTimeAttribute& ZdiTimeAttribute::operator=(const ZdiTimeAttribute& other)
{
    if (this == &other)
        return *this;
    ZdiPrimitiveAttribute::operator=(other);
    setValue(other.getValue());
    return *this;
}

bool ZdiTimeAttribute::equal(const ZdiTimeAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPrimitiveAttribute::equal(other))
        return false;
    return value_ == other.value_;
}

// Same layout as the date, with hour * 10000 + minute * 100 + second: 123045 is read as 12, 30 and
// 45. Leading zeros vanish in the number, so 90500 is 9 hours, 5 minutes, 0 seconds.
std::int32_t ZdiTimeAttribute::getHour() const
{
    return value_ / 10000;
}

std::int32_t ZdiTimeAttribute::getMinute() const
{
    return (value_ % 10000) / 100;
}

std::int32_t ZdiTimeAttribute::getSecond() const
{
    return value_ % 100;
}

void ZdiTimeAttribute::setHour(std::int32_t hour)
{
    value_ = wrap32(sum64(hour, e4, value_ % 10000));
}

void ZdiTimeAttribute::setMinute(std::int32_t minute)
{
    value_ = wrap32(sum64(value_ / 10000, e4, sum64(minute, e2, value_ % 100)));
}

void ZdiTimeAttribute::setSecond(std::int32_t second)
{
    value_ = wrap32(sum64(value_ / 100, e2, second));
}

// Negative arguments survive the round trip: -1, -1, -1 is stored as -10101, and the getters
// return -1 for each group, which is_empty recognises.
void ZdiTimeAttribute::setTime(std::int32_t hour, std::int32_t minute, std::int32_t second)
{
    value_ = wrap32(sum64(hour, e4, sum64(minute, e2, second)));
}

void ZdiTimeAttribute::getTime(std::int32_t& hour, std::int32_t& minute, std::int32_t& second)
{
    hour = getHour();
    minute = getMinute();
    second = getSecond();
}

// ZdiDateTimeAttribute

ZdiDateTimeAttribute::ZdiDateTimeAttribute() = default;

ZdiDateTimeAttribute::ZdiDateTimeAttribute(std::string name, ZdiAttributeType* attributeType,
                                           std::int64_t value)
    : ZdiPrimitiveAttribute(std::move(name), attributeType), value_(value)
{
}

ZdiDateTimeAttribute::ZdiDateTimeAttribute(const ZdiDateTimeAttribute& other)
    : ZdiDateTimeAttribute()
{
    *this = other;
}

ZdiDateTimeAttribute::~ZdiDateTimeAttribute() = default;

ZdiDateTimeAttribute& ZdiDateTimeAttribute::operator=(const ZdiDateTimeAttribute& other)
{
    if (this == &other)
        return *this;
    ZdiPrimitiveAttribute::operator=(other);
    setValue(other.getValue());
    return *this;
}

bool ZdiDateTimeAttribute::equal(const ZdiDateTimeAttribute& other) const
{
    if (!isCompatible(other))
        return false;
    if (this == &other)
        return true;
    if (!ZdiPrimitiveAttribute::equal(other))
        return false;
    return value_ == other.value_;
}

// The year is what remains above the ten lower digits. 9999 means unknown and is returned as -1,
// so a caller never receives 9999 from here.
std::int32_t ZdiDateTimeAttribute::getYear() const
{
    return dateTimeField(value_, e10, 0, 9999);
}

std::int32_t ZdiDateTimeAttribute::getMonth() const
{
    return dateTimeField(value_, e8, e10, 99);
}

std::int32_t ZdiDateTimeAttribute::getDay() const
{
    return dateTimeField(value_, e6, e8, 99);
}

std::int32_t ZdiDateTimeAttribute::getHour() const
{
    return dateTimeField(value_, e4, e6, 99);
}

std::int32_t ZdiDateTimeAttribute::getMinute() const
{
    return dateTimeField(value_, e2, e4, 99);
}

std::int32_t ZdiDateTimeAttribute::getSec() const
{
    return dateTimeField(value_, 1, e2, 99);
}

// The single-group setters replace an argument outside their range by the all-nines marker, which
// the matching getter returns as -1. Year 0 is therefore stored as 9999. The other groups keep
// their digits.
void ZdiDateTimeAttribute::setYear(std::int32_t year)
{
    if (year < 1 || year > 9999)
        year = 9999;
    value_ = sum64(year, e10, value_ % e10);
}

// Keeps the digits on both sides: value_ / e10 is the year and value_ % e8 everything from the day
// down. Storing 99 for a bad month also keeps the group at two digits, so it cannot spill into the
// year.
void ZdiDateTimeAttribute::setMonth(std::int32_t month)
{
    if (month < 1 || month > 12)
        month = 99;
    value_ = sum64(value_ / e10, e10, sum64(month, e8, value_ % e8));
}

// The limit is 31 whatever the month is, since the month group is not consulted.
void ZdiDateTimeAttribute::setDay(std::int32_t day)
{
    if (day < 1 || day > 31)
        day = 99;
    value_ = sum64(value_ / e8, e8, sum64(day, e6, value_ % e6));
}

// Zero is a real hour, unlike a zero month or day, and 24 is accepted as well; 25 becomes 99.
void ZdiDateTimeAttribute::setHour(std::int32_t hour)
{
    if (hour < 0 || hour > 24)
        hour = 99;
    value_ = sum64(value_ / e6, e6, sum64(hour, e4, value_ % e4));
}

void ZdiDateTimeAttribute::setMinute(std::int32_t minute)
{
    if (minute < 0 || minute > 59)
        minute = 99;
    value_ = sum64(value_ / e4, e4, sum64(minute, e2, value_ % e2));
}

void ZdiDateTimeAttribute::setSec(std::int32_t second)
{
    if (second < 0 || second > 59)
        second = 99;
    value_ = sum64(value_ / e2, e2, second);
}

// Returns the eight date digits as stored, without turning nines into -1: an unknown date comes
// back as 99999999. 20310415123045 gives 20310415.
std::int32_t ZdiDateTimeAttribute::getDate() const
{
    return wrap32(value_ / e6);
}

// Overwrites the whole value and marks hour, minute and second as unknown: 20310415 becomes
// 20310415999999. Call it before the time setters, because a time set earlier is lost.
void ZdiDateTimeAttribute::setDate(std::int32_t date)
{
    value_ = sum64(date, e6, 999999);
}

// The six time digits as stored, so an unknown time is 999999 here while getHour, getMinute and
// getSec each return -1.
std::int32_t ZdiDateTimeAttribute::getTime()
{
    return wrap32(value_ % e6);
}

void ZdiDateTimeAttribute::getDateTime(std::int32_t& year, std::int32_t& month, std::int32_t& day,
                                       std::int32_t& hour, std::int32_t& minute,
                                       std::int32_t& second)
{
    year = getYear();
    month = getMonth();
    day = getDay();
    hour = getHour();
    minute = getMinute();
    second = getSec();
}

// Adds the groups as given, without the range checks of the single setters; a caller passes 9999
// or 99 itself for an unknown group. Each step adds one shifted group to the running sum.
void ZdiDateTimeAttribute::setDateTime(std::int32_t year, std::int32_t month, std::int32_t day,
                                       std::int32_t hour, std::int32_t minute, std::int32_t second)
{
    std::int64_t v = sum64(year, e10, 0);
    v = sum64(month, e8, v);
    v = sum64(day, e6, v);
    v = sum64(hour, e4, v);
    v = sum64(minute, e2, v);
    value_ = sum64(second, 1, v);
}

// Emptiness

namespace zirk {

// The pointer is used without a test, so it must not be null; the same holds for the two overloads
// below.
bool is_empty(ZdiDateAttribute* date)
{
    std::int32_t year = 0, month = 0, day = 0;
    date->getDate(year, month, day);
    return emptyDate(year, month, day);
}

bool is_empty(ZdiDateTimeAttribute* dateTime)
{
    std::int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    dateTime->getDateTime(year, month, day, hour, minute, second);
    // Only the date part decides: an attribute with an unknown date is empty even if its time is
    // set, and one with a known date and unknown time is not.
    return emptyDate(year, month, day);
}

// Midnight, stored as 0, is a valid time and not empty. The number 999999 is, because these
// getters return 99 for each group instead of -1.
bool is_empty(ZdiTimeAttribute* time)
{
    std::int32_t hour = 0, minute = 0, second = 0;
    time->getTime(hour, minute, second);
    return (hour == -1 && minute == -1 && second == -1) ||
           (hour == 99 && minute == 99 && second == 99);
}

} // namespace zirk

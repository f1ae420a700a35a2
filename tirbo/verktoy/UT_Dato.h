#pragma once
// Dates and times of the file base. ZOZO date-time texts are the digits of
// year (4), month, day, hour, minute and second (2 each) without separators,
// optionally followed by fraction digits; shorter forms stop after any
// complete field. Time-zone adjustments use the Norwegian rules
// (Europe/Oslo), whatever the machine's zone is.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// The platform's system time record.
struct UT_SYSTEMTID {
    uint16_t aar;
    uint16_t maaned; // 1-12
    uint16_t ukedag;
    uint16_t dag;
    uint16_t time;
    uint16_t minutt;
    uint16_t sekund;
    uint16_t millisekund;
};

// "%4d%02d%02d" of year, month, day.
std::u16string UT_DatoStreng(const std::tm& tid);
// "%02d%02d%02d" of hour, minute, second.
std::u16string UT_KlokkeStreng(const std::tm& tid);
// "%4d-%02d-%02d %02d:%02d:%02d".
std::u16string UT_tmStructTilIsoStreng(const std::tm& tid);
// "%4d-%02d-%02d %02d:%02d:%02d:%03d".
std::u16string UT_SystemTidStreng(const UT_SYSTEMTID& tid);
// Today's local date "YYYYMMDD" and the local date and time "YYYYMMDDhhmmss".
std::u16string UT_DagensDato();
std::u16string UT_DagensDatoTid();

// The ISO form of a ZOZO date (kind other than 2: "YYYY-MM-DD") or date-time
// (kind 2: "YYYY-MM-DDThh:mm:ss.fff", as far as the source goes). A source of
// fewer than eight characters leaves the target alone (true); false when the
// target is too small.
bool UT_DatoTilIso(const char16_t* kilde, char16_t* mal, size_t malStorrelse, int16_t type);

// Turns an ISO date-time, with or without a zone ("Z" or "+hh:mm"/"-hh:mm"),
// into a ZOZO date-time text in Norwegian local time, in place. A time in
// another zone is converted with the date carried along. False (text
// unchanged, reason in the log) for a text it cannot read.
bool UT_TolkDatoTid(std::u16string& tekst);
// The same in a buffer of the given size; false when the result does not fit.
bool UT_TolkDatoTid(char16_t* tekst, size_t malStorrelse);
// The part that handles a zone marker ('+', '-', 'Z' or 'z').
bool UT_TolkDatoTidMedSone(std::u16string& tekst, char16_t sone);
// Reads a UTC offset: two digits of hours, optionally two of minutes, with or
// without a colon between.
bool UT_TolkUtcAvvik(std::u16string avvik, int* timer, int* minutter);
// Adds the fields of a digit string to a calendar record; digits beyond the
// fields go to the fraction.
bool UT_DatoTidStrengTilTmStruct(std::u16string_view siffer, std::tm& tid, std::u16string& brok);
// Writes the fields back as digits (as many as antSiffer covers) and the
// fraction; false when the written length differs from antSiffer.
bool UT_tmStructTilDatoTidStreng(const std::tm& tid, std::u16string_view brok, std::u16string& mal,
                                 size_t antSiffer);

// The offset of Norwegian local time from UTC, in seconds (3600 or 7200), at
// an instant given in seconds since 1970-01-01 UTC.
int32_t UT_NorskUtcAvvik(int64_t utcSekunder);

#pragma once
// ZOZO keywords that the attribute operations handle specially, in the library's 8-bit
// character set (0xD8 is the letter O with stroke, 0xC5 the letter A with ring).
namespace drgdm::names {

inline constexpr const char* hoyde = "H\xD8YDE";
inline constexpr const char* storsteHoyde = "ST\xD8RSTE-H\xD8YDE";
inline constexpr const char* minsteHoyde = "MINSTE-H\xD8YDE";
inline constexpr const char* harHoyde = "HAR-H\xD8YDE";
inline constexpr const char* antallOyer = "ANTALL-\xD8YER";
inline constexpr const char* ost = "\xD8ST";
inline constexpr const char* startOst = "START-\xD8ST";
inline constexpr const char* retningOst = "RETNING-\xD8ST";
inline constexpr const char* flyttO = "FLYTT-\xD8";
inline constexpr const char* folgerLinje = "F\xD8LGER-LINJE";
inline constexpr const char* noyaktighet = "N\xD8YAKTIGHET";
inline constexpr const char* lopenr = "L\xD8PENR";
inline constexpr const char* bygnEndrLopenr = "BYGN_ENDR_L\xD8PENR";

} // namespace drgdm::names

#pragma once
// Character sets and text encodings: the character-set codes of TirboFelles.h,
// the library's 8-bit character table and its inverse, conversions between the
// 8-bit sets, the UTF-8 checks and the conversions between bytes and wide
// texts.
//
// Byte texts and wide texts passed as pointers are zero-terminated; no
// function reads past the terminator. A conversion into a caller's buffer
// needs room for the source length plus one, except where a size is passed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "TirboFelles.h"

// The 8-bit character table: ISO 8859-10 except 0x9F U+0178, 0xD1 U+0143,
// 0xF1 U+0144 and 0xFF U+00FF.
char16_t UT_TegnFra8bit(unsigned char byte);
// The inverse: the byte of a code point of the table, "?" for any other.
char UT_TegnTil8bit(char16_t tegn);

// 0 for a text without bytes of 0x80 and above; 1 when it holds multi-byte
// sequences and all of them are of the supported Latin set (the 69 letters
// and signs of the Norwegian and Sami alphabets, the byte-order mark and the
// en dash); -1 otherwise. Used to guess the set of text whose set is not
// declared.
int UT_SjekkUtf8(const char* tekst);
int UT_SjekkUtf8(std::string_view tekst);

// True when the text holds at least one multi-byte sequence and is
// well-formed UTF-8 throughout (four-byte sequences included; a surrogate pair
// written as two three-byte sequences is accepted as older files hold them).
bool UT_ErUtf8(const char* tekst);
bool UT_ErUtf8(std::string_view tekst);

// Decodes bytes in the given character set. The target needs one unit per
// byte plus the terminator.
void UT_TilUnicode(int16_t kode, const char* tekst, char16_t* mal);
// Each byte through the 8-bit table; a null source leaves the target alone.
char16_t* UT_TegnsettTilUnicode(const char* tekst, char16_t* mal);
void UT_TegnsettTilWString(const std::string& tekst, std::u16string& mal);
void UT_TegnsettTilWStringC(const char* tekst, std::u16string& mal);
std::u16string UT_TegnsettTilWString(std::string_view tekst);
// Decodes UTF-8. Every well-formed sequence gives its code point (beyond
// U+FFFF as a surrogate pair); a byte that starts no well-formed sequence
// gives "?" and is stepped over alone.
void UT_Utf8TilUnicode(const char* tekst, std::u16string& mal);
void UT_Utf8TilUnicode(std::string_view tekst, std::u16string& mal);
std::u16string UT_FraUtf8(std::string_view tekst);
// Decodes a line of bytes the way the file reader does: UTF-8 when it is
// well-formed UTF-8 with multi-byte sequences, else through the 8-bit table.
std::u16string UT_DekodLinje(std::string_view tekst);
void UT_DekodLinje(std::string_view tekst, std::u16string& mal);

// The place of the text's first character that the character set cannot
// hold, so that encoding it and reading it back would not give it again (a
// "?" or another letter in an 8-bit set; a surrogate without its pair in
// UTF-8); npos when the set holds every one.
size_t UT_ForsteUtenforTegnsett(int16_t kode, std::u16string_view tekst);

// Encodes a wide text in the given character set into a target of the given
// size (bytes, terminator included). A target too small gets "?".
void UT_UnicodeTilTegnsett(int16_t kode, const char16_t* tekst, char* mal, size_t malStorrelse);
// Encodes as UTF-8: surrogate pairs as four-byte sequences, a lone surrogate
// as U+FFFD.
void UT_UnicodeTilUtf8(const char16_t* tekst, std::string& mal);
void UT_UnicodeTilUtf8(std::u16string_view tekst, std::string& mal);
// The text as UTF-8 after what mal holds.
void UT_LeggTilUtf8(std::u16string_view tekst, std::string& mal);
std::string UT_TilUtf8(std::u16string_view tekst);
// The number of UTF-8 bytes the text needs, without the terminator.
size_t UT_Utf8Lengde(const char16_t* tekst);
size_t UT_Utf8Lengde(std::u16string_view tekst);

// Each unit through the inverse of the 8-bit table. Returns the position of
// the target's terminator; a null source writes nothing and returns the target.
char* UT_UnicodeTil8bit(const char16_t* tekst, char* mal);
void UT_WStringTil8bit(const std::u16string& tekst, std::string& mal);
void UT_WTekstTil8bit(const char16_t* tekst, std::string& mal);
std::string UT_Til8bit(std::u16string_view tekst);

// Converts an 8-bit text in place between the 8-bit sets by the Norwegian
// letter table.
void UT_KonverterTegnsett(int16_t fraKode, int16_t tilKode, char* tekst);
void UT_KonverterTegnsett(int16_t fraKode, int16_t tilKode, std::string& tekst);

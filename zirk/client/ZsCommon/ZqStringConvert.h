#pragma once
// Texts of the client libraries are 8-bit texts in the suite's character set:
// ASCII, 0x9F = U+0178, 0xA0..0xFF as ISO 8859-10 except 0xD1 = U+0143 and
// 0xF1 = U+0144; 0x80..0x9E hold no character. These helpers convert them at
// the edges (to UTF-16 for the editor, UTF-8 for logs and users) and compare
// them; none depends on the process locale.
#include <string>

#include "ZsCommon_export.h"

// UTF-16 to 8-bit, one byte per unit; '?' for a unit outside the set (also
// for each half of a surrogate pair). U+00FF, which the file base and the
// utilities give for 0xFF, also becomes 0xFF.
ZSCOMMON_EXPORT std::string convert_string(const std::u16string& text);
// 8-bit to UTF-16, one unit per byte; '?' for 0x80..0x9E.
ZSCOMMON_EXPORT std::u16string convert_string(const std::string& text);

ZSCOMMON_EXPORT std::string convert_string_to_UTF8(const std::string& text);
// Invalid UTF-8 sequences are dropped.
ZSCOMMON_EXPORT std::string convert_string_from_UTF8(const std::string& text);

// Æ Ø Å æ ø å to AE OE AA ae oe aa, and back. The way back is blind to words:
// every such pair of letters is replaced.
ZSCOMMON_EXPORT std::string convert_string_to_ASCII(std::string text);
ZSCOMMON_EXPORT std::string convert_string_from_ASCII(std::string text);

// Equal length and equal bytes up to the case of ASCII letters and of Æ, Ø, Å.
ZSCOMMON_EXPORT bool case_insensitive_string_equals(const std::string& a, const std::string& b);

// The buffer as a narrow text; text is not used. Kept for callers of the
// former build, where it chose between narrow and wide characters.
ZSCOMMON_EXPORT char* _tw(void* buffer, const char* text);
ZSCOMMON_EXPORT char* _tw(void* buffer, const char16_t* text);

#pragma once
// The character set an XML document says it is in, and the first byte that
// belies a UTF-8 declaration, with its place as a reader counts it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The character sets whose documents the write-back puts texts into: each
// character a byte or a UTF-8 sequence, as the reader counts its offsets.
enum class GmlTegnsettArt : uint8_t { Utf8, Latin1, Ascii };

// The set the document's start says it is in (UTF-8 when it says none),
// none for another (UTF-16 and UTF-32 among them).
std::optional<GmlTegnsettArt> GmlErklartTegnsett(std::string_view start);
// The set's name as a declaration gives it.
std::string_view GmlTegnsettNavn(GmlTegnsettArt art);
// UTF-8 text (XML markup and content) in the set: a character the set
// lacks becomes a character reference in content; false, ut unfinished,
// when one stands in markup (a name), where no reference can.
bool GmlTilTegnsett(std::string_view utf8, GmlTegnsettArt art, std::string& ut);

// True when the document's start (its first bytes) says UTF-8: a
// declaration of UTF-8, or none, with or without a byte-order mark. A start
// in UTF-16 or UTF-32 says something else.
bool GmlErklaererUtf8(std::string_view start);

// Where a document that says UTF-8 first holds a byte that is not UTF-8:
// the byte, its line (from 1; CR LF, LF and CR each end one) and its column
// (from 1, counted in characters, the byte-order mark not counted).
struct GmlUtf8Feil {
    unsigned char byte = 0;
    int64_t linje = 0;
    int64_t kolonne = 0;
    size_t posisjon = 0; // byte offset in the document
};
// Nothing for a document that says another set or is well-formed UTF-8.
// Overlong forms and encoded surrogates count as not UTF-8, as for an XML
// reader.
std::optional<GmlUtf8Feil> GmlFinnUtf8Feil(std::string_view dokument);

#pragma once
// The character set an XML document says it is in, and the first byte that
// belies a UTF-8 declaration, with its place as a reader counts it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The character sets whose documents the write-back puts texts into, in
// the document's own bytes as the reader counts its offsets: a byte a
// character (ISO 8859-1, windows-1252, ASCII), a UTF-8 sequence, or UTF-16
// code units in either byte order.
enum class GmlTegnsettArt : uint8_t { Utf8, Latin1, Ascii, Windows1252, Utf16le, Utf16be };

// The set the document's start says it is in (UTF-8 when it says none; a
// byte-order mark or the zero bytes of "<?" say UTF-16), none for another
// (UTF-32 among them).
std::optional<GmlTegnsettArt> GmlErklartTegnsett(std::string_view start);
// The set's name as a declaration gives it.
std::string_view GmlTegnsettNavn(GmlTegnsettArt art);
// The byte-order mark a document in the set may begin with.
std::string_view GmlTegnsettBom(GmlTegnsettArt art);
// UTF-8 text (XML markup and content) in the set: a character the set
// lacks becomes a character reference in content; false, ut unfinished,
// when one stands in markup (a name), where no reference can.
bool GmlTilTegnsett(std::string_view utf8, GmlTegnsettArt art, std::string& ut);
// The first name of the markup of UTF-8 text that the set cannot hold
// ("?" when none).
std::string_view GmlNavnUtenforTegnsett(std::string_view utf8, GmlTegnsettArt art);
// The length of the text in the set (as GmlTilTegnsett gives it; what it
// cannot give counted as a reference).
size_t GmlTegnsettLengde(std::string_view utf8, GmlTegnsettArt art);

// Places in UTF-8 text made places in its bytes in the set (as
// GmlTilTegnsett gives them).
void GmlTilTegnsettSteder(std::string_view utf8, GmlTegnsettArt art, const std::vector<int64_t*>& steder);

// A document's bytes in its set read as UTF-8 (a view the write-back finds
// elements and puts texts in), with where each byte of the view stands in
// the bytes: kilde[i] is the place of the character byte i belongs to, and
// kilde[utf8.size()] the bytes' end.
struct GmlTegnsettVisning {
    std::string utf8;
    std::vector<uint32_t> kilde;
    // The place in the view of a place in the bytes (a character's start).
    size_t Visning(size_t i) const;
};
// False when the bytes are no text in the set (an odd number of UTF-16
// bytes, a lone surrogate, a byte that is not UTF-8).
bool GmlFraTegnsett(std::string_view bytes, GmlTegnsettArt art, GmlTegnsettVisning& ut);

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

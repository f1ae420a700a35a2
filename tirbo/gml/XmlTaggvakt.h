#pragma once
// The markup of a document followed as its bytes come, ahead of the XML
// parser: the attributes of each start tag counted and how deep the
// elements nest. The parser's scan of one start tag takes time that grows
// with the square of its attributes (each is held against those before it),
// so a tag with more attributes and namespace declarations than a file of
// the base can ever take names for is refused before the parser scans it,
// in time linear in the document. Comments, CDATA sections, processing
// instructions, the DOCTYPE and quoted values are passed over. The markup
// is ASCII in every encoding read here: UTF-8 and 8-bit sets a byte at a
// time, UTF-16 and UTF-32 (told by their byte-order mark or their first
// '<') a code unit at a time.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "LC_Typer.h"

// The most attributes, namespace declarations among them, one start tag
// may have: the names a file's name table has room for besides its
// standard names.
inline constexpr size_t XML_MAKS_ATTRIBUTTER = LN_MAX_NAVN - LN_ANT_STANDARD;

class XmlTaggvakt {
public:
    explicit XmlTaggvakt(size_t maksAttributter = XML_MAKS_ATTRIBUTTER);

    // The next bytes of the document; false once a start tag has more
    // attributes than allowed (and for every call after).
    bool Legg(const void* bytes, size_t antall);

    bool Avvist() const { return avvist_; }
    // The refused tag: its element's name, and the line and column of its
    // '<' (from 1).
    const std::u16string& Element() const { return element_; }
    int64_t Linje() const { return taggPlass_.linje; }
    int64_t Kolonne() const { return taggPlass_.kolonne; }
    size_t MaksAttributter() const { return maks_; }
    // The message of a refused document.
    std::u16string Tekst() const;

    // The deepest the elements nested in what was read.
    size_t MaksDybde() const { return maksDybde_; }

private:
    // Where a character stands: its line and column; cr: the last byte
    // was a CR (a LF after it ends no other line).
    struct Plass {
        int64_t linje = 1;
        int64_t kolonne = 1;
        bool cr = false;
    };
    static void Flytt(Plass& p, std::string_view s);

    enum class Form : uint8_t { Ukjent, Byte, Utf16LE, Utf16BE, Utf32LE, Utf32BE };
    void FinnForm();
    void Dekod(const unsigned char* b, size_t n);
    bool Skann(std::string_view s);
    void SluttStarttagg(bool tom);
    void Avvis(std::string_view s);

    enum class Tilstand : uint8_t {
        Tekst,        // content
        Aapnet,       // past a '<'
        Utrop,        // past "<!": a comment, a CDATA section, the DOCTYPE or another declaration
        Kommentar,    // up to "-->"
        Cdata,        // up to "]]>"
        Instruksjon,  // up to "?>"
        Deklarasjon,  // up to '>'
        Doctype,      // up to its '>', past quoted texts and the internal subset
        Sluttagg,     // up to '>'
        Navn,         // a start tag's name
        Tagg,         // a start tag past its name
        Sitat,        // a quoted value in a start tag
    };

    size_t maks_;
    bool avvist_ = false;
    std::u16string element_;

    Form form_ = Form::Ukjent;
    // The first bytes, until they tell the form; the bytes of a code unit
    // begun; a high surrogate waiting for its pair; the first character not
    // yet met (a byte-order mark is no column); the UTF-8 bytes of a wide
    // text, and its code units.
    std::string start_;
    std::string enhet_;
    char16_t hoy_ = 0;
    bool forsteTegn_ = true;
    size_t bomIgjen_ = 0;
    std::string dekodet_;
    std::u16string enheter_;

    Tilstand tilstand_ = Tilstand::Tekst;
    Tilstand tilbake_ = Tilstand::Tekst;  // after a comment or instruction
    // Where the bytes being scanned begin; the start tag being read: where
    // its '<' is in them, or where it was when it began in bytes before.
    Plass plass_;
    size_t taggStart_ = 0;
    bool taggHer_ = false;
    Plass taggPlass_;
    std::string navn_;
    size_t attributter_ = 0;
    char forrige_ = 0;
    char sitat_ = 0;
    // The last two bytes in a comment, CDATA section or instruction.
    char vindu_[2] = {0, 0};
    std::string utrop_;
    // In the DOCTYPE: the internal subset, and how much of "<!--" or "<?"
    // was just met there.
    bool delmengde_ = false;
    int doctypeMerke_ = 0;
    size_t dybde_ = 0;
    size_t maksDybde_ = 0;
};

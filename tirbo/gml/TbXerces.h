#pragma once
// The XML parser library for the file base: set up once for the process, and
// readers made with the safe settings that every parse of the object layer
// uses (no external DTD, no entity resolution but through our resolver, a
// limit on entity expansion).
#include <memory>
#include <string>
#include <string_view>

#include <xercesc/util/XercesDefs.hpp>

XERCES_CPP_NAMESPACE_BEGIN
class SAX2XMLReaderImpl;
class XMLGrammarPool;
XERCES_CPP_NAMESPACE_END

// Initialises the XML library with the locale "no_NO" on the first call of
// the process and answers whether that succeeded; later calls only answer.
// The library is never terminated while the process runs (initialising and
// terminating are not thread-safe, and readers run on several threads).
// On failure reports "Feil ved initialisering av Xerces API" at level 5.
bool InitierXerces();

struct XmlLeserSletter {
    void operator()(xercesc::SAX2XMLReaderImpl* leser) const;
};
using XmlLeser = std::unique_ptr<xercesc::SAX2XMLReaderImpl, XmlLeserSletter>;

// A SAX2 reader over the pool (or none) with the safe settings. Requires
// InitierXerces.
XmlLeser LagXmlLeser(xercesc::XMLGrammarPool* pool);

// The highest number of entity expansions a document may cause.
inline constexpr size_t XML_MAKS_ENTITETER = 10000;

// The deepest the elements of a document read or checked here may nest: far
// beyond what features and geometries take, and bounding what a document can
// make the parser hold (it keeps a record of every open element).
inline constexpr size_t XML_MAKS_DYBDE = 1000;
// The message for a document whose elements nest deeper.
std::u16string XmlForDyptTekst();

// Where the tag that begins at the first '<' from fra ends: just past its
// '>', which a quoted attribute value does not end; npos when it does not.
size_t XmlTaggSlutt(std::string_view tekst, size_t fra);

// The end ('>') of the DOCTYPE declaration that begins at i, or npos.
size_t XmlDoctypeSlutt(std::string_view tekst, size_t i);
// A document's prolog, read from its first bytes (the markup as ASCII):
// where its DOCTYPE begins and ends, and where the first entity it declares
// is declared (outside comments and quoted texts; npos: none).
struct XmlProlog {
    size_t doctype = std::string_view::npos;
    size_t doctypeSlutt = std::string_view::npos;
    size_t entitet = std::string_view::npos;
    // Where the root element's start tag begins (npos: not within the bytes).
    size_t rot = std::string_view::npos;
};
XmlProlog XmlLesProlog(std::string_view tekst);
// Whether the document at the path declares an entity of its own in its
// DOCTYPE, which is never read: the message that says so, with the
// declaration's line and column; false when it declares none.
bool XmlDeklarererEntitet(std::u16string_view sti, std::u16string& tekst, int64_t& linje, int64_t& kolonne);

// Parser texts as wide texts (null gives an empty text).
inline std::u16string_view XmlTekst(const XMLCh* x)
{
    return x ? std::u16string_view(x) : std::u16string_view();
}

#pragma once
// The elements of a document's own bytes, as the write-back finds them: a
// document the parser has read whole, so its markup is known to be sound.
// Offsets are into the text given.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct GmlKildeElement {
    size_t fra = 0;        // the start tag's "<"
    size_t startSlutt = 0; // past the start tag's ">"
    size_t sluttFra = 0;   // the end tag's "<" (startSlutt when empty)
    size_t til = 0;        // past the end tag's ">" (startSlutt when empty)
    std::string_view navn; // the qualified name
    std::vector<GmlKildeElement> barn;

    std::string_view Innhold(std::string_view t) const { return t.substr(startSlutt, sluttFra - startSlutt); }
    std::string_view Starttagg(std::string_view t) const { return t.substr(fra, startSlutt - fra); }
    bool HarMarkup(std::string_view t) const;
};

// Past the markup (a tag, comment, CDATA section or processing
// instruction) that begins at the "<" at i; npos when it does not end.
size_t GmlMarkupSlutt(std::string_view t, size_t i);
// The element whose start tag begins at fra, with its children down to
// maksDybde levels below it (none with 0); false when the bytes do not
// hold it whole.
bool GmlLesKildeElement(std::string_view t, size_t fra, GmlKildeElement& ut, size_t maksDybde);
// Past the end of the element whose start tag begins at fra; npos when it
// does not end.
size_t GmlElementSlutt(std::string_view t, size_t fra);
// The "<" of the first element in [fra, til), past text, comments and
// processing instructions; npos when there is none.
size_t GmlForsteElement(std::string_view t, size_t fra, size_t til);
// The value of an attribute of a start tag (its qualified name), without
// its quotes and as written (entities not resolved).
std::optional<std::string_view> GmlAttributt(std::string_view starttagg, std::string_view navn);
// The same by the attribute's local name, whatever its prefix.
std::optional<std::string_view> GmlLokaltAttributt(std::string_view starttagg, std::string_view lokalt);
// The part of a qualified name after its prefix, and its prefix.
std::string_view GmlLokaltNavn(std::string_view qnavn);
std::string_view GmlPrefiks(std::string_view qnavn);
// Whether an element of the local name holds a geometry's positions
// (gml:pos, gml:posList, gml:coordinates).
bool GmlErPosisjoner(std::string_view lokalt);
// The elements at or below e that hold positions.
std::vector<const GmlKildeElement*> GmlPosisjonselementer(const GmlKildeElement& e);
// Every element at or below e, e first.
template <class F>
void GmlHvertElement(const GmlKildeElement& e, F&& f)
{
    f(e);
    for (const GmlKildeElement& c : e.barn)
        GmlHvertElement(c, f);
}
// True for the blanks XML allows between markup.
inline bool GmlErBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The line end and the indentation of a run of blanks that stands before
// an element (without a line end the blanks are its indentation).
struct GmlSkille {
    std::string linjeslutt, innrykk;
};
GmlSkille GmlDelSkille(std::string_view blanke);

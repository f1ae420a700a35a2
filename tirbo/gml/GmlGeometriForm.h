#pragma once
// The form a GML document gave a geometry: its GML elements in document
// order with their gml:id, xlink:href and orientation, without coordinates
// (those are the group's). The reader records it, the id table keeps it as
// text, and the writer writes a geometry in it again when the group's data
// still fits it.
//
// Text: tokens separated by blanks, "(Name" opens an element, "id=",
// "href=" and "orientation=" give its attributes, ")" closes it. A value has
// "%", blanks, brackets, "=" and control characters as "%XX".
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct GmlForm {
    std::u16string navn;
    std::u16string id;
    std::u16string href;
    std::u16string orientering;
    std::vector<GmlForm> barn;
};

// The tree of a form text; false for a text that is not one (unbalanced,
// an unknown token, nested deeper than a geometry goes).
bool GmlLesForm(std::u16string_view tekst, GmlForm& ut);
// True for the form of a lone Point or LineString with the id given (or
// none) and nothing else, which the default writer gives as well.
bool GmlFormErEnkel(std::u16string_view tekst, std::u16string_view id);
// Every gml:id of a form text.
std::vector<std::u16string> GmlFormIder(std::u16string_view tekst);

// Records the form while the reader goes through a geometry element.
class GmlFormOpptak {
public:
    bool Aktiv() const { return dybde_ > 0; }
    // An element starts; the first call begins a form. gml: the element is
    // in the GML namespace (anything else inside a geometry is not kept).
    void Start(std::u16string_view navn, bool gml, std::u16string_view id, std::u16string_view href,
               std::u16string_view orientering);
    // Begins a form at a geometry element of another namespace's own kind
    // (AIXM's Surface, Curve and Elevated...), under the GML name of what it
    // is: what it holds of other namespaces (an elevation) is no part of
    // its geometry and is passed over.
    void StartEget(std::u16string_view gmlNavn, std::u16string_view id);
    // The element ends; true when it was the form's first element.
    bool Slutt();
    // The finished form, empty when it could not be kept.
    std::u16string Ta();

private:
    std::u16string tekst_;
    // The element started last: a gml:coordinates in a point is its pos.
    std::u16string forrige_;
    int32_t dybde_ = 0;
    size_t antall_ = 0;
    bool gyldig_ = true;
    // Begun at an element of its own kind, and the depth of what is passed
    // over in it.
    bool eget_ = false;
    int32_t hopp_ = 0;
};

#pragma once
// How a document lays out its features: the blanks and line ends between a
// member element and its feature, between the feature's start tag, its
// properties and its end tag, and of what is nested in a property (on lines
// of its own, a step deeper a level, or on the property's line), as a
// feature of the document has them. What the writer writes (CR LF, a blank a
// level) is given that form: a new feature as the document's features are,
// a new property as the feature's own are.
#include <string>
#include <string_view>

struct GmlKildeElement;

struct GmlObjektform {
    // The document's line end ("" for a document of one line).
    std::string linjeslutt = "\r\n";
    // Between the member's start tag and the feature, and between the
    // feature's end tag and the member's end tag.
    std::string medlemFor = "\r\n ", medlemEtter = "\r\n";
    // Before the feature's first property, between two, before its end tag.
    std::string forste = "\r\n  ", mellom = "\r\n  ", siste = "\r\n ";
    // Whether the feature has properties to take that from.
    bool harEgenskaper = false;
    // The feature's element name as the document writes it (empty: the
    // writer's form), and whether it carries an id.
    std::string objektNavn;
    bool medId = true;
    // What a property holds of elements: on lines of their own, a step
    // deeper a level, or on its line.
    bool linjer = true;
    std::string steg = " ";
    // The property that holds the geometry (its local name; empty: none
    // known), and how what it holds is laid out, as a geometry of the
    // document has it.
    std::string geometriEgenskap;
    bool geometriLinjer = true;
    std::string geometriSteg = " ";

    // The writer's own form in the document's line end.
    static GmlObjektform Skriverens(std::string_view linjeslutt);
    // From a feature of the document: its bytes (UTF-8), from its member's
    // start tag (medlem) or its own.
    // A property named geometri (its local name) tells nothing of how
    // the others hold what they hold.
    static GmlObjektform Fra(std::string_view bytes, bool medlem, std::string_view linjeslutt,
                             std::string_view geometri = {});
    // The geometry's layout from a geometry property of the document (the
    // element, in its bytes b).
    void GeometriFra(std::string_view b, const GmlKildeElement& egenskap);

    // The properties' indentation: what stands after the line end before
    // the first one.
    std::string Innrykk() const;
    // The writer's text of a feature (its member too with medlem) in this
    // form, without anything after its last end tag; false (the text as it
    // was) when it is not one element.
    bool Bruk(std::string& tekst, bool medlem) const;
    // The writer's text of one property in this form, its first line at the
    // properties' indentation (its own blanks before it left out).
    bool BrukEgenskap(std::string& tekst) const;
};

// The blanks at the end of a text, from its last line end on (all of them
// where it has none): what stands before an element on its line.
std::string_view GmlBlankeFor(std::string_view tekst);

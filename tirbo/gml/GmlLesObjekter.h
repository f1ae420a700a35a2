#pragma once
// What the GML reader builds of one feature before it writes it as a ZOZO
// group: the feature's attributes (one per property element, nested as the
// elements nest), its geometries, and the templates a schema may give. The
// group owns everything made while the feature is read; attributes and the
// reader point into it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LC_Typer.h"

// Geometry types.
enum : int32_t {
    GML_GEO_MULTIFLATE = 0,
    GML_GEO_FLATE = 1,
    GML_GEO_RING = 2,
    GML_GEO_TRASE = 3,
    GML_GEO_ELEMENT = 4,
    GML_GEO_KURVE = 5,
    GML_GEO_BUE = 6,
    GML_GEO_SIRKEL = 7,
    GML_GEO_PUNKT = 8,
    GML_GEO_SVERM = 9,
    GML_GEO_MULTIKURVE = 10,
};

// Roles of an attribute that holds a geometry.
enum : int32_t {
    GML_ROLLE_INGEN = 0,
    GML_ROLLE_EGEN_PUNKT = 3,  // the group's own point or curve
    GML_ROLLE_EGEN_FLATE = 4,  // the group's own surface
    GML_ROLLE_ANNEN_PUNKT = 5, // another point or curve
    GML_ROLLE_ANNEN_FLATE = 6, // another surface
};

// Value types of an attribute.
enum : int32_t {
    GML_VERDI_TEKST = 0,
    GML_VERDI_TEKST2 = 1,
    GML_VERDI_DATO = 2,
    GML_VERDI_DATOTID = 3,
    GML_VERDI_BOOLSK = 4,
};

inline constexpr double GML_INGEN_HOYDE = -99999.0;

// One boundary of a ring: a group of the same file.
struct GmlRingElement {
    LC_BGR bgr;
    bool snudd = false;
    int32_t snr = 0;
    // The points of a boundary this document gave, as written, in its own direction:
    // the first surface's representation point is found from them without reading the
    // group back. Not known for a boundary given by reference.
    bool punkterKjent = false;
    std::vector<std::pair<double, double>> punkter;
};

struct GmlRing {
    std::vector<GmlRingElement> elementer;
};

struct GmlFlate {
    GmlRing ytre;
    std::vector<GmlRing> indre;
    bool harYtre = false;
};

class GmlGeometri {
public:
    explicit GmlGeometri(int32_t type, std::u16string_view id = {}) : type(type), id(id) {}
    // Back to the state of a new geometry, its texts and lists keeping their room.
    void Tom(int32_t nyType, std::u16string_view nyId);

    int32_t type;
    std::u16string id;
    // The document's element (Point, LineString, Polygon, ...) when known.
    std::u16string element;
    // The document's form of the geometry (GmlGeometriForm), when kept.
    std::u16string form;
    // Points of a point, curve, arc or circle; heights empty when 2D.
    std::vector<double> ost, nord, hoyde;
    // Members of a swarm (points) or a multi-curve (curves); not owned.
    std::vector<GmlGeometri*> deler;
    // Surfaces of a multi-surface.
    std::vector<GmlFlate> flater;

    size_t AntallPunkt() const { return ost.size(); }
};

class GmlEgenskap;

// The first attribute of a local name and namespace in a list that grows at
// its end: a scan of a short list, a hash of a long one (a feature of a
// hundred thousand properties asks for each new one). A name given to an
// attribute after it was added is not looked up by.
class GmlNavneoppslag {
public:
    GmlEgenskap* Finn(const std::vector<std::unique_ptr<GmlEgenskap>>& liste, std::u16string_view navn,
                      std::u16string_view navnerom, const GmlEgenskap* utenom) const;
    // For a list emptied.
    void Tom() { tabell_.reset(); }

private:
    struct Tabell;
    struct TabellSletter {
        void operator()(Tabell* t) const;
    };
    mutable std::unique_ptr<Tabell, TabellSletter> tabell_;
};

class GmlEgenskap {
public:
    GmlEgenskap(int32_t nivaa, std::u16string_view navn) : nivaa(nivaa), navn(navn) {}
    // A deep tree goes without a frame a level.
    ~GmlEgenskap();
    GmlEgenskap(const GmlEgenskap&) = delete;
    GmlEgenskap& operator=(const GmlEgenskap&) = delete;
    // Back to the state of a new attribute, its texts keeping their room;
    // the sub-attributes are dropped.
    void Tom(int32_t nyttNivaa, std::u16string_view nyttNavn);
    // Takes the sub-attributes, and theirs, out of the tree, each with no
    // sub-attributes left, parents before their children.
    void TaUtUnder(std::vector<std::unique_ptr<GmlEgenskap>>& ut);

    // Appends a sub-attribute one level down and returns it.
    GmlEgenskap* LeggTilUnder(std::unique_ptr<GmlEgenskap> e);
    // The sub-attribute template of an element, or none.
    GmlEgenskap* FinnUnder(std::u16string_view lokaltNavn, std::u16string_view navnerom) const;
    // A copy with its sub-templates and no values, for a repeated element.
    std::unique_ptr<GmlEgenskap> Kopier() const;
    // Sets the in-use mark on this attribute and its parents.
    void SettIBruk();
    void SettNivaa(int32_t n);

    int32_t nivaa;
    std::u16string navn;
    std::u16string verdi;
    bool harVerdi = false;
    std::u16string navnerom;
    GmlEgenskap* forelder = nullptr;
    std::vector<std::unique_ptr<GmlEgenskap>> under;
    int32_t verditype = GML_VERDI_TEKST;
    bool iBruk = false;
    bool lukket = false;
    bool kompleks = false;
    bool fraSkjema = false;
    bool friStruktur = false;
    std::u16string zozoNavn;
    GmlGeometri* geometri = nullptr;
    bool erGeometri = false;
    int32_t rolle = GML_ROLLE_INGEN;
    // The bytes of the element's text in the document [tekstFra, tekstTil),
    // when it has text and no elements inside; -1 when not known.
    int64_t tekstFra = -1, tekstTil = -1;
    // Where the element's start tag begins in the document; -1 when not known.
    int64_t elementFra = -1;

private:
    GmlNavneoppslag underOppslag_;
};

class GmlObjektLager;

class GmlGruppe {
public:
    GmlGruppe();
    // Back to the state of a new group, its lists keeping their room; what
    // they held is dropped.
    void Tom();

    GmlEgenskap* LeggTil(std::unique_ptr<GmlEgenskap> e);
    GmlEgenskap* FinnEgenskap(std::u16string_view lokaltNavn, std::u16string_view navnerom) const;
    GmlGeometri* NyGeometri(int32_t type, std::u16string_view id);
    // The kind that a geometry of this type gives the group (none: -1).
    static int16_t TypeFraGeometri(int32_t geoType);

    int16_t gruppetype = L_OBJEKT;
    int32_t snr = 0;
    std::u16string gmlId;
    GmlEgenskap* objtype = nullptr;
    std::vector<std::unique_ptr<GmlEgenskap>> egenskaper;
    GmlGeometri* punktGeo = nullptr;
    GmlEgenskap* punktEgenskap = nullptr;
    GmlGeometri* flateGeo = nullptr;
    GmlEgenskap* flateEgenskap = nullptr;
    int64_t start = -1;
    int64_t slutt = -1;
    // The feature stands without a member element of its own (in
    // gml:featureMembers, or as the root).
    bool utenMedlem = false;
    // The depth of the feature's element (0 for the head), and whether it
    // stands straight in the root, as the features of a plain XML document
    // do: then only one with elements in it (or a gml:id) is a feature.
    size_t dybde = 0;
    bool iRot = false;
    // Where its properties lie in the document: from the start tag's "<"
    // to the end tag's "<".
    struct Plass {
        int64_t fra = -1, til = -1;
    };
    std::vector<Plass> egenskapPlasser;
    std::vector<std::unique_ptr<GmlGeometri>> geometrier;
    // Where NyGeometri takes its geometries from, when set.
    GmlObjektLager* lager = nullptr;

private:
    GmlNavneoppslag oppslag_;
};

// Where the templates of a schema come from. Without schemas the reader has
// none and every property becomes a free attribute.
class GmlMalKilde {
public:
    virtual ~GmlMalKilde();
    // A new group for the feature type with its ..OBJTYPE and attribute
    // templates, or none when the schema does not know the type.
    virtual std::unique_ptr<GmlGruppe> FinnObjektmal(std::u16string_view lokaltNavn, std::u16string_view qnavn,
                                                     std::u16string_view navnerom) = 0;
    // A copy of a global property template, or none.
    virtual std::unique_ptr<GmlEgenskap> FinnEgenskapmal(std::u16string_view lokaltNavn,
                                                         std::u16string_view qnavn,
                                                         std::u16string_view navnerom) = 0;
};

// The head information of a GML document, kept in the work file's head as
// the ..XML tree (namespaces, schema locations, the root element, the
// type-name and whole-geometry switches and the default namespace).
class GmlLesHode {
public:
    bool HarNavnerom(std::u16string_view uri) const;
    void LeggTilNavnerom(std::u16string_view prefiks, std::u16string_view uri);
    // Namespace/location pairs split at white space, whatever form a
    // namespace has. MapServer writes the blanks of a DescribeFeatureType
    // URL's query unescaped: a word where a namespace should stand that
    // plainly is a piece of the URL before it goes with that location, so
    // that each stays whole. False, with why, when a namespace has no
    // location (the pairs before it are kept).
    bool LeggTilSkjemaplasseringer(std::u16string_view tekst, std::u16string* hvorfor = nullptr);
    // The GINFO lines of the tree, top level 2.
    std::vector<std::u16string> Linjer() const;
    // At least as many as the distinct names of those lines.
    size_t MestNavn() const { return 10 + navnerom.size(); }

    std::vector<std::pair<std::u16string, std::u16string>> navnerom; // prefix, URI
    std::vector<std::pair<std::u16string, std::u16string>> skjema;   // namespace, location
    std::u16string datasettType;
    std::u16string standardNavnerom;
    bool typenavn = true;
    bool helEidGeo = true;
};

// The feature-offset index kept beside a GML document: per group its
// feature element's start and end offsets in the document.
class GmlKildeposisjoner {
public:
    void Husk(int32_t gruppe, int64_t start, int64_t slutt);
    // Room for n records at once.
    void Reserver(size_t n) { poster_.reserve(n); }
    // Writes the records (24 bytes each, little-endian, by group number) to
    // the file; false when it cannot be written (feil, when given, has the
    // error number).
    bool Skriv(const std::u16string& sti, int16_t* feil = nullptr) const;
    // By group number, the last kept of a group.
    std::map<int32_t, std::pair<int64_t, int64_t>> Poster() const;

private:
    struct Post {
        int32_t gruppe;
        int64_t start, slutt;
    };
    // In the order kept: one per feature of a large document, mostly in
    // number order; ordered when they are written.
    std::vector<Post> poster_;
    std::vector<Post> Ordnet() const;
};

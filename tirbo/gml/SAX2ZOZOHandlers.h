#pragma once
// The SAX2 content handler that reads a GML 3.2 document, a WFS 2.0
// FeatureCollection or an Atom feed of GML features into ZOZO groups of one
// data file: features become groups, their properties attributes (GINFO
// lines, one dot more per nesting level), their geometry coordinates or
// references to boundary groups; the collection's envelope becomes the
// head's ..OMRÅDE and the first reference system its ..TRANSPAR.
//
// GML, WFS and Atom elements are recognised by their namespace and local
// name, whatever prefix the document binds. Every failure is thrown as
// CTirboUnntakUtv (or CTirboUnntakXMLInnhold for content not handled) with
// the locator's line and column; the driver catches it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <xercesc/sax2/ContentHandler.hpp>

#include "GmlPosisjonsdesimaler.h"
#include "GmlGeometriForm.h"
#include "GmlObjektLager.h"
#include "GmlIdKart.h"
#include "GmlIdTabell.h"
#include "GmlKildekart.h"
#include "GmlSidefil.h"
#include "GmlLesObjekter.h"
#include "LC_Typer.h"
#include "LI_StorMinne.h"

XERCES_CPP_NAMESPACE_BEGIN
class XMLGrammarPool;
XERCES_CPP_NAMESPACE_END

class CTirbo;
class CTbSkjemaHandler;
class EpsgKatalog;

// The reference system that coordinates are read with.
struct GmlKoordsysInfo {
    std::u16string elementNavn; // element that pushed this copy (empty: the base)
    int32_t epsgKode = 0;       // 0 none yet; -1 a name that is not recognised
    std::u16string srsName;
    int16_t koordsys = 0;
    std::u16string vertDatum;
    int32_t akse[3] = {0, 1, 65535};   // slot of the 1st, 2nd, 3rd token: 0 east, 1 north, 2 height
    int32_t enhet[3] = {0, 0, 65535};  // 0 metres, 1 degrees
    int32_t autoritet[3] = {0, 1, 65535}; // the slots in the authority's order
    int16_t dimensjon = 2;
    // The system's own dimension is not known (it is read with the set-up's
    // defaults): what the document states holds, either way.
    bool dimensjonAntatt = false;
};

// An srsName read: the EPSG code (0 when the form is not recognised) and
// whether the form fixes east before north whatever the authority says.
struct GmlSrsKode {
    int32_t kode = 0;
    bool ostForst = false;
};
GmlSrsKode GmlTolkSrsName(std::u16string_view srsName);
// Whether a document's positions in a system read with the default values
// (one the suite's catalogue lacks) stand north first: as the EPSG register
// orders the code where it knows it, else as the setting says (rekkefolge
// 0: north first).
bool GmlStandardNordForst(const GmlSrsKode& srs, int32_t rekkefolge);

// A coordinate text parsed with a reference system: the positions in east,
// north and height (empty when 2D). Throws CTirboUnntakUtv for a dimension
// of 0, a token count that is not a multiple of it, and a token that is no
// number (named in the text).
struct GmlPosisjoner {
    std::vector<double> ost, nord, hoyde;
    size_t Antall() const { return ost.size(); }
};

// The numbers of a coordinate text, read piece by piece as the parser hands
// the text over, so that a long gml:posList is never held as text. A token
// that is no number is only noted: what it means (an error, or no height)
// is decided when the positions are made.
class GmlTallSamler {
public:
    void Tom();
    void Mat(std::u16string_view tekst);
    // The positions of the whole text; throws CTirboUnntakUtv as
    // SAX2ZOZOHandlers::ParsPosisjoner says.
    void TilPosisjoner(const GmlKoordsysInfo& ks, GmlPosisjoner& ut, int64_t linje, int64_t kolonne);

private:
    void token(std::u16string_view t);
    std::vector<double> tall_;
    // An unfinished token at the end of the last piece.
    std::u16string rest_;
    // The first token that is no number, and the "NaN" tokens (a missing
    // height in a height's place, else no number either).
    size_t forsteFeil_ = SIZE_MAX;
    std::u16string feilTekst_;
    std::vector<std::pair<size_t, std::u16string>> nan_;
};

// The reader's options.
struct GmlLeseValg {
    bool fjernPrefix = true;
    bool fjernTypenavn = false;
    bool defaultKoordsys = false;
    // The dimension of a system that defaultKoordsys lets in: 3, else 2.
    int32_t dimensjon = 2;
    int32_t rekkefolge = 0;
    int32_t enhet = 0;
    bool helGeo = true;
    // The work file's units where the caller gives them (a copy read as
    // its work file was made); none: as fine as the document's numbers.
    std::optional<GmlEnheter> enheter;
};

class SAX2ZOZOHandlers : public xercesc::ContentHandler {
public:
    // The grammar pool is not kept: the templates come from GmlMalKilde.
    SAX2ZOZOHandlers(CTirbo* tirbo, LC_FILADM* datafil, xercesc::XMLGrammarPool* pool, const GmlLeseValg& valg,
                     CTbSkjemaHandler* skjemaHandler);
    ~SAX2ZOZOHandlers() override;
    SAX2ZOZOHandlers(const SAX2ZOZOHandlers&) = delete;
    SAX2ZOZOHandlers& operator=(const SAX2ZOZOHandlers&) = delete;

    void characters(const XMLCh* const chars, const XMLSize_t length) override;
    void endDocument() override;
    void endElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname) override;
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override;
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override;
    void setDocumentLocator(const xercesc::Locator* const locator) override;
    void startDocument() override;
    void startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                      const xercesc::Attributes& attrs) override;
    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override;
    void endPrefixMapping(const XMLCh* const prefix) override;
    void skippedEntity(const XMLCh* const name) override;

    // The deepest the elements of a document may nest (XML_MAKS_DYBDE).
    static constexpr size_t MAKS_DYBDE = 1000;

    // Number of feature groups written.
    int32_t AntallGrupper() const { return antallGrupper_; }
    // The templates of a schema (none: every property is a free attribute).
    void SettMalKilde(GmlMalKilde* kilde) { malKilde_ = kilde; }
    // The side files (offsets, ids, map) written on the job's thread at the
    // end of the document instead of at once; the caller reports what Vent
    // gives. None: written at once.
    void SettSidefilJobb(GmlSidefilJobb* jobb) { sidefilJobb_ = jobb; }
    // The message for a side file that could not be written.
    static void MeldSidefilFeil(CTirbo& tirbo, const std::u16string& sti);
    const GmlKoordsysInfo& AktivtKoordsys() const;
    const GmlLesHode& Hode() const { return hode_; }

    // Whether the element is a GML geometry (a point, curve, surface or a
    // collection of them).
    static bool ErGeometriElement(std::u16string_view uri, std::u16string_view lokalt);
    // Parses a coordinate text with a reference system (exposed for tests).
    static void ParsPosisjoner(std::u16string_view tekst, const GmlKoordsysInfo& ks, GmlPosisjoner& ut,
                               int64_t linje = 0, int64_t kolonne = 0);
    // A text value of the given type as it becomes a ZOZO value; a date
    // shorter than eight characters keeps its text and sets kort.
    static std::u16string KonverterVerdi(std::u16string_view tekst, int32_t verditype, bool* kortDato = nullptr);
    // The same into ut, which keeps its room (the text must not lie in ut).
    static void KonverterVerdi(std::u16string_view tekst, int32_t verditype, std::u16string& ut,
                               bool* kortDato = nullptr);

    // Element kinds of the dispatch tables.
    enum class El : uint8_t {
        Ukjent,
        Ingenting,      // nothing at the start, no end handler
        PunktMedlem,    // nothing at start and end
        Medlem,
        Medlemmer,
        BoundedBy,
        Envelope,
        Box,
        NedreHjorne,
        OvreHjorne,
        Koordinater,
        Pos,
        PosList,
        Punkt,
        PunktEgenskap,
        LineString,
        Kurve,
        OrientableCurve,
        LineStringSegment,
        Bue,
        EnkelBue,
        Sirkel,
        MultiKurve,
        MultiPunkt,
        Flatebeholder,
        Polygon,
        PolygonPatch,
        Exterior,
        OuterBoundaryIs,
        Interior,
        InnerBoundaryIs,
        LinearRing,
        Ring,
        CurveMember,
        RingHref,
        CurveProperty,
        EnkelPolygon,
        Navn,
        Transaksjoner,
        Coord,
        CoordVerdi,
        AtomInnhold,
        AtomHopp,
        IndreSamling,   // a collection in a member of the collection
    };

private:
    // Element dispatch.
    El FinnElement(std::u16string_view uri, std::u16string_view lokalt, std::u16string_view qnavn);
    void StartHandler(El el, std::u16string_view uri, std::u16string_view lokalt, std::u16string_view qnavn,
                      const xercesc::Attributes& attrs);
    void SluttHandler(El el, std::u16string_view qnavn);
    bool HarSluttHandler(El el) const;
    static bool ErRotGeometri(El el);
    // A standard GML property of a feature that no group stores (gml:validTime,
    // gml:locationName ...): passed over, with one log line a name.
    bool HoppOverStandardegenskap(std::u16string_view lokalt, std::u16string_view qnavn);

    // Failures.
    [[noreturn]] void Feil(int32_t nivaa, std::u16string_view tekst) const;
    // Before a line goes into a group: a name the work file's full name
    // table does not hold stops the reading, saying so (the base's own stop
    // would report it as the end of the program).
    void SjekkNavneplass(std::u16string_view linje) const;
    // A property of the feature taken into use: where its names no longer
    // fit the name table, the reading stops here, not when the feature is
    // written after its last property.
    void TellNavn(const GmlEgenskap& e);
    void TellNavnet(const GmlEgenskap& e, bool sjekk);
    // The names the work file's head takes after the features (its source
    // line and the ..XML tree) that the table does not hold yet: counted as
    // taken, so that the feature whose names leave no room for them is the
    // one refused.
    size_t HodetsNyeNavn() const;
    [[noreturn]] void IkkeHandtert(std::u16string_view qnavn);
    void Advarsel(std::u16string_view tekst) const;
    int64_t Linje() const;
    int64_t Kolonne() const;
    uint64_t KildePosisjon() const;

    // The end of a feature straight in the root, at the first thing after
    // its end tag.
    void AvsluttObjektIRoten();

    // Text.
    void StartTekst();
    void TomTekst();

    // Reference systems.
    void LesKoordsys(const xercesc::Attributes& attrs, std::u16string_view qnavn, bool kunSrsName = false);
    void LesKoordsys(const XMLCh* srsName, const XMLCh* srsDimensjon, std::u16string_view qnavn);
    void AvsluttSrsDimensjon(std::u16string_view qnavn);
    // The dimension an element states for itself and what it holds.
    void SrsDimensjon(int32_t dimensjon, std::u16string_view qnavn);
    // The document's system read with the default system's values (the
    // catalogue lacks it, or its dimension is less than the document
    // states), told with melding; dimensjon is the document's own where it
    // states one for the system, else the set-up's.
    void StandardKoordsys(GmlKoordsysInfo& ks, const GmlSrsKode& srs, int32_t kode, int16_t dimensjon,
                          std::u16string melding);
    void SkrivKoordsysHode(const GmlKoordsysInfo& ks);
    // The head's units before any system is known: those of metres.
    void SkrivStandardEnheter();
    // The head's transformation record changed by endre and written, unless
    // endre says there is nothing to write.
    void EndreHodetsTrans(const std::function<bool(LC_TRANSPAR&, uint16_t&)>& endre);

    // Geometry.
    void LesPosisjoner(GmlPosisjoner p, GmlGeometri* mal);
    void LesHjorner(std::u16string_view tekst);
    void TilHjorne(std::u16string_view tekst, bool nedre);
    void TilHjorne(const GmlPosisjoner& p, bool nedre);
    void NyttSegment(int16_t gruppetype);
    bool SettGeometri(GmlGeometri* g);
    void Flatebeholder(const xercesc::Attributes& attrs, std::u16string_view qnavn);
    // Keeps the feature's and its geometry's ids, the geometry's element and
    // form and the groups that continue the feature for the group's serial
    // number.
    void HuskIder(const GmlGruppe& g, std::span<const GmlDel> deler = {});
    void ReserverForDokumentet();
    // The form of a geometry element is recorded from its start to its end.
    void FormStart(El el, std::u16string_view lokalt, const xercesc::Attributes& attrs);
    void FormSlutt();
    // A new surface (its element qnavn) in the feature's surface geometry.
    GmlFlate* LeggTilNyFlate(std::u16string_view qnavn);
    GmlRing* GjeldendeRing();
    void NyRing(std::u16string_view qnavn);
    // A surface's part outside a surface that is read: refused naming it.
    [[noreturn]] void UtenforFlate(std::u16string_view qnavn);
    // An element of another namespace in a feature, with attributes: a
    // geometry of its own kind when it names a reference system or holds
    // GML's parts of one (AIXM's ElevatedSurface is a gml:Surface with an
    // elevation).
    void FremmedElement(const xercesc::Attributes& attrs, std::u16string_view qnavn);
    // Whether the element avstand levels up is that element: it is then a
    // geometry, whose reference system is read.
    bool FremmedGeometriDel(size_t avstand);
    struct FremmedGeometri {
        size_t dybde = 0; // 0: none
        std::u16string qnavn, id;
        std::optional<std::u16string> srs, dimensjon;
        bool lest = false;
    } fremmed_;
    void RingElementFraHref(const xercesc::Attributes& attrs);
    void PunktFraHref(const xercesc::Attributes& attrs);
    void AvsluttTekstElement();
    void SkrivSegment();
    void SkrivOmrade();
    void AktiverHode();
    void LeggTilBufferPunkter(const GmlPosisjoner& p);

    // Features, properties and references.
    void NyttObjekt(std::u16string_view uri, std::u16string_view lokalt, std::u16string_view qnavn,
                    const xercesc::Attributes& attrs);
    void AvsluttObjekt(bool skriv);
    void SkrivObjekt(GmlGruppe& g);
    // Notes where the feature just written lies in the document.
    void HuskKilde(const GmlGruppe& g);
    // Writes the map of the features' bytes beside the work file (or takes
    // an old one away when this document has none).
    // Makes the map ready to be written (its fingerprints from the groups);
    // false when no map is written.
    bool KlargjorKildekart(std::u16string& sti);
    // nyGruppe: the buffer group was made for the kind just now (NyGruppe),
    // its first line is written.
    void SkrivGruppe(const GmlGruppe& g, int16_t type, const GmlGeometri* koord, size_t fra, size_t til,
                     const GmlGeometri* flate, bool nyGruppe);
    // The groups after the feature's first are added to deler.
    void SkrivKurvedeler(GmlGruppe& g, const GmlGeometri& geo, bool forsteMedId, std::vector<GmlDel>& deler);
    void MalEgenskap(GmlEgenskap* mal, El el, std::u16string_view uri, std::u16string_view lokalt,
                     std::u16string_view qnavn, const xercesc::Attributes& attrs);
    void UkjentEgenskap(std::u16string_view uri, std::u16string_view lokalt, std::u16string_view qnavn,
                        const xercesc::Attributes& attrs);
    void NyEgenskap(std::u16string_view uri, std::u16string_view lokalt, const xercesc::Attributes& attrs);
    void AvsluttEgenskap(std::u16string_view qnavn);
    bool RepPunkt(const GmlFlate& f, double& ost, double& nord);
    // Gives the group its serial number and makes it the buffer group; true
    // when the group was made just now.
    bool TildelSnr(GmlGruppe& g, int16_t type, LC_BGR& bgr);
    void LesXlinker(const xercesc::Attributes& attrs);
    bool FinnReferanse(std::u16string_view ref, LC_BGR& bgr, int32_t& snr);
    void NyGruppe(int16_t type, LC_BGR& bgr, int32_t& snr);
    bool ErNil(const xercesc::Attributes& attrs) const;
    const XMLCh* Href(const xercesc::Attributes& attrs) const;
    // The element's gml:id (or GML 2's fid), valid while the element's
    // start is handled.
    std::u16string_view GmlId(const xercesc::Attributes& attrs) const;
    // The attributes a geometry's form keeps, found in one walk of them:
    // each as GmlId, Href and the value of "orientation" give it.
    struct FormAttributter {
        std::u16string_view id, href, orientering;
    };
    FormAttributter LesFormAttributter(const xercesc::Attributes& attrs) const;
    bool ErGmlIdAttributt(const xercesc::Attributes& attrs, XMLSize_t i, const XMLCh* lokalt) const;
    bool ErGmlUri(const XMLCh* uri) const;
    bool ErXlinkHref(const xercesc::Attributes& attrs, XMLSize_t i) const;
    bool FinnGmlId(std::u16string_view id, int32_t& snr, bool& definert) const;
    void LagreGmlId(std::u16string_view id, int32_t snr, bool definert);
    // Stores the number as the id's group unless a group is defined by it.
    void LagreGmlIdOmUdefinert(std::u16string_view id, int32_t snr);

    // Links.
    CTirbo* tirbo_;
    LC_FILADM* datafil_;
    GmlLeseValg valg_;
    CTbSkjemaHandler* skjemaHandler_;
    GmlMalKilde* malKilde_ = nullptr;
    const xercesc::Locator* lokator_ = nullptr;
    const EpsgKatalog* epsg_;

    // Owned state.
    GmlLesHode hode_;
    GmlKildeposisjoner kildepos_;
    // The root's gml:id and per group its ids, in the order the groups were
    // written; sorted by serial number when the table is written.
    std::u16string dokumentId_;
    GmlIdTabellSkriver ider_;
    GmlSidefilJobb* sidefilJobb_ = nullptr;
    GmlFormOpptak formOpptak_;
    // The feature's geometry count when the recorded form began: the first
    // geometry made after it is the form's.
    size_t formStart_ = 0;
    std::u16string tekst_;
    // The numbers of a gml:pos or gml:posList text.
    GmlTallSamler tall_;
    std::unique_ptr<GmlGeometri> nedre_, ovre_;
    GmlKoordsysInfo koordsys_;
    std::vector<GmlKoordsysInfo> koordsysStabel_;
    GmlIdKart idKart_;
    // The ids looked up last and what the map answered, while it stands: a
    // feature asks for its own ids more than once, and a large map's answer
    // costs a read from memory.
    struct IdSvar {
        std::u16string id;
        uint64_t versjon = UINT64_MAX;
        bool funnet = false;
        int32_t lagret = 0;
    };
    mutable std::array<IdSvar, 2> idSvar_{};
    mutable size_t nesteIdSvar_ = 0;
    GmlObjektLager lager_;
    std::unique_ptr<GmlGruppe> gruppe_;

    // Parse state.
    int32_t nivaa_ = 1;
    bool iHode_ = true;
    bool iObjekt_ = false;
    bool aktiv_ = true;
    std::u16string hoppNavn_;
    bool objektSluttVenter_ = false;
    bool medlemmerModus_ = false;
    bool samleTekst_ = false;
    bool posModus_ = false, posListModus_ = false, koordModus_ = false;
    bool nedreModus_ = false, ovreModus_ = false, boxModus_ = false;
    bool ytreRing_ = true;
    bool ringModus_ = false;
    bool snudd_ = false;
    bool forsteElement_ = true;
    int32_t hodeEpsg_ = 0;
    // The decimals of the document's positions, and the units its head
    // took with its system (the same for the whole document).
    GmlPosisjonsdesimaler desimaler_;
    std::optional<GmlEnheter> hodeEnheter_;
    int32_t antallGrupper_ = 0;
    int64_t medlemStart_ = -1;
    GmlEgenskap* egenskap_ = nullptr;
    GmlGeometri* geometri_ = nullptr;
    std::u16string geometriId_;
    // The boundary group being filled in ring mode.
    bool segmentAapent_ = false;
    int16_t segmentType_ = L_KURVE;
    // The namespaces looked up last, their types and whether the head
    // information knows them (it never forgets one); the last one's.
    struct UriType {
        std::u16string uri;
        int32_t type = 0;
        bool iHodet = false;
        // The parser's text of the namespace when last met (it gives a
        // namespace the same text every time), so that it need not be
        // measured again.
        const XMLCh* peker = nullptr;
    };
    std::u16string_view UriTekst(const XMLCh* uri) const;
    // What the element table of a namespace type said of a local name.
    struct TabellSvar {
        int32_t type = -1;
        std::u16string navn;
        bool funnet = false;
        El el = El::Ukjent;
    };
    std::array<TabellSvar, 8> tabellSvar_{};
    std::array<UriType, 4> uriTyper_{};
    // The kinds of the last few elements by the parser's texts of their
    // local name and namespace: the parser gives an element name the same
    // text all through a document. Forgotten when a namespace type is
    // replaced (the answers point at theirs) and at a new document. A name
    // looks in a few slots from the one its text gives: two names of a
    // document that give the same slot then keep an answer each.
    struct ElementSvar {
        const XMLCh* lokalt = nullptr;
        const XMLCh* uri = nullptr;
        UriType* uriType = nullptr;
        El el = El::Ukjent;
    };
    std::array<ElementSvar, 64> elementSvar_{};
    El KjentElement(const XMLCh* uri, const XMLCh* lokalt, std::u16string_view u, std::u16string_view l,
                    std::u16string_view q);
    size_t nesteUriType_ = 0;
    int32_t sisteUriType_ = 0;
    UriType* sisteUri_ = nullptr;
    int32_t antallPlassholdere_ = 0;
    bool deltAdvart_ = false;
    // The document is one geometry: its root is the one feature.
    bool rotGeometri_ = false;
    // The namespace type and name of the root element.
    int32_t rotUriType_ = 0;
    std::u16string rotNavn_;
    // Refuses what a root of the application's own (not a collection of
    // GML or WFS) that is a collection holds at its first level: a
    // geometry's parts. A feature's standard GML properties there are the
    // collection's own, passed over (true).
    bool SjekkRotensInnhold(El el, std::u16string_view lokalt, std::u16string_view qnavn);
    // The root of the application's own is one feature (GmlFinnRotArt).
    bool rotObjekt_ = false;
    // The inner collections open (a WFS answer of several types has one a
    // type, each in a member of the outer one).
    size_t indreSamlinger_ = 0;
    // Positions that are read but look wrong, told once at the end of the
    // document with the line of the first: a latitude beyond 90 degrees
    // (the axes given in the wrong order, as a rule) and a ring whose last
    // point is not its first.
    struct Mistanke {
        int32_t antall = 0;
        int64_t linje = 0;
        double verdi = 0.0;
    };
    Mistanke breddegrad_, aapenRing_;
    void SjekkBreddegrader(const GmlPosisjoner& p);
    // The ring being read in ring mode: its first and last position, while
    // its points come in the document's order (no reference, reversed
    // curve or circle among its parts).
    struct RingEnder {
        bool sjekkbar = false;
        size_t punkter = 0;
        int64_t linje = 0;
        double forste[2] = {0, 0}, siste[2] = {0, 0};
    } ringEnder_;
    void RingPunkter(const GmlPosisjoner& p);
    void SjekkRingSlutt();
    void MeldMistanker();
    // Where each feature lies in the document, for the write-back; false
    // once a feature's bytes cannot be told (an Atom entry holds more than
    // its feature).
    GmlKildekart kilde_;
    bool kildeGyldig_ = true;
    int64_t rotSlutt_ = -1;
    // The groups of the feature being written, and the lines of its first
    // group whose values are texts of the document (none after that group).
    std::vector<int32_t> kildeGrupper_;
    std::vector<GmlKildeTekst> kildeTeksterFor_;
    std::vector<GmlKildeTekst>* kildeTekster_ = nullptr;
    // The fingerprint of each group as it was written (by group number),
    // taken from the buffer at once rather than read back at the end.
    std::vector<GmlGruppeAvtrykk, LI_STOR_ALLOKATOR<GmlGruppeAvtrykk>> gruppeAvtrykk_;
    std::vector<uint8_t, LI_STOR_ALLOKATOR<uint8_t>> harAvtrykk_;
    // The fingerprints of the lines of the feature's first group, taken
    // when it was written.
    std::vector<uint64_t> kildeLinjer_;
    bool kildeLinjerFor_ = false;
    // The lines of the feature's first group that each top-level property
    // gave, by where its element begins.
    std::vector<GmlKildeEgenskap> kildeLinjeplasser_;
    // The properties of the feature just written, as the map takes them.
    std::vector<GmlKildeEgenskap> kildeEgenskaper_;
    // The properties the feature read so far has taken into use, and, once
    // they are more than the name table has room left for, the names of
    // their lines the table does not hold (in capitals, as the table is
    // searched).
    size_t iBrukt_ = 0;
    bool navneTelling_ = false;
    std::unordered_set<std::u16string> nyeNavn_;
    size_t hodetsNavn_ = 0;  // HodetsNyeNavn() when the count began
    // The depth of the property of the feature being read whose place is
    // being noted (0: none open).
    size_t egenskapDybde_ = 0;
    // The bytes of a UTF-8 byte-order mark the document begins with: the
    // parser's offsets do not count them.
    uint64_t bomLengde_ = 0;
    // A feature with a geometry the group does not take is logged once.
    bool annenGeometriMeldt_ = false;
    void MeldAnnenGeometri();
    void HuskAvtrykk(bool medLinjer);
    // Standard GML properties passed over, each logged once.
    std::vector<std::u16string> forbigatt_;
    std::vector<std::u16string> fremmedeMedlemmer_;
    // The positions of gml:coord elements of a gml:Box.
    std::u16string koordTekst_;
    // The GINFO line being written, and the attributes still to write.
    std::u16string linjeTekst_;
    std::vector<const GmlEgenskap*> skrivStabel_;
    // The kinds of the open elements, innermost last.
    std::vector<El> elementer_;
    // The parser's texts of the GML and XLink namespaces met last: the
    // parser gives a namespace the same text every time.
    mutable const XMLCh* gmlUri_ = nullptr;
    mutable const XMLCh* xlinkUri_ = nullptr;
};

#pragma once
// A data file of the file base as a document: CGMLDatafil writes a GML data
// file back as a GML 3.2 or WFS 2.0 document, in one pass over its groups,
// to a work file beside the target that then takes the target's place by a
// rename. It also keeps the feature-offset index that the GML reader writes
// beside a document.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <xercesc/util/XercesDefs.hpp>

#include "GmlGeometriForm.h"
#include "GmlIdMonster.h"
#include "GmlIdTabell.h"
#include "GmlKildekart.h"
#include "GmlLesObjekter.h"
#include "GmlObjektform.h"
#include "GmlTallform.h"
#include "GmlTegnsett.h"
#include "LC_Typer.h"
#include "UT_Fil.h"

XERCES_CPP_NAMESPACE_BEGIN
class XMLGrammarPool;
class XSModel;
class XSParticle;
class XSTypeDefinition;
class XSAnnotation;
XERCES_CPP_NAMESPACE_END

class CTirbo;
class CTbSkjemaHandler;
class CTbXmlHode;
class CXErrorHandler;
class CZozoObjDef;
class CGMLDatagruppe;
class CGMLEgenskap;
class CTirboGeometri;
class CTirboGeometriRing;
class CTirboGeometriElement;
class EpsgKatalog;

class CTirboDatafil {
public:
    CTirboDatafil(CTirbo* tirbo, LC_FILADM* datafil);
    virtual ~CTirboDatafil();
    CTirboDatafil(const CTirboDatafil&) = delete;
    CTirboDatafil& operator=(const CTirboDatafil&) = delete;
    // Nothing calls it; kept for derived kinds of data file.
    virtual void Oppdater() = 0;

    CTirbo* Tirbo() const { return tirbo; }
    LC_FILADM* Datafil() const { return datafil; }

protected:
    CTirbo* tirbo;
    LC_FILADM* datafil;
};

// The outcome of writing a document.
enum class GmlSkriving : int32_t {
    Skrevet = 0,     // written; the target holds the new document
    Avbrutt = 1,     // cancelled by the user; the target is as it was
    Feilet = 2,      // failed (reported); the target is as it was
    LagtTilSide = 3, // another program changed the document while it was open: it is as that
                     // program left it, and the changes are set aside beside it (LagtTilSideMelding)
};

class CGMLDatafil : public CTirboDatafil {
public:
    // Writing back an existing GML data file of the base.
    CGMLDatafil(CTirbo* tirbo, LC_FILADM* datafil);
    // A new document without features: the target and the schema files
    // separated by ";".
    CGMLDatafil(CTirbo* tirbo, CTbSkjemaHandler* skjemaHandler, std::u16string_view sti,
                std::u16string_view skjemaliste);
    ~CGMLDatafil() override;

    void Oppdater() override;

    void SettObjDef(CZozoObjDef* def) { objDef = def; }
    void SettSkjemaHandler(CTbSkjemaHandler* h) { skjemaHandler = h; }

    // ---- The schema model ----
    // Gives the schema: the pool (the caller's, it must outlive this object)
    // is locked against further grammars and its model taken. Null: none.
    void SettGrammatikk(xercesc::XMLGrammarPool* pool);
    bool HarSkjema() const { return skjemaModell != nullptr; }
    // A copy of the feature template of the type (built and cached on first
    // use; also a miss is cached), or none. nokkel empty: the name is the key;
    // navnerom null: the XML head's target namespace.
    std::unique_ptr<CGMLDatagruppe> HentObjektMal(std::u16string_view navn, std::u16string_view nokkel = {},
                                                  const char16_t* navnerom = nullptr);
    // A copy of the attribute template of an element or type, or none.
    std::unique_ptr<CGMLEgenskap> HentEgenskapMal(std::u16string_view navn, std::u16string_view nokkel = {},
                                                  const char16_t* navnerom = nullptr);
    // Moves the group's attributes, ids, info word and geometry into the
    // template copy (schema order and names); without a template only makes
    // sure the group has an attribute that carries its geometry.
    void FlettGruppe(CGMLDatagruppe& gruppe, CGMLDatagruppe* mal);
    // The pool's own copy of a name, or null.
    const char16_t* FinnISkjema(std::u16string_view tekst) const;
    // The group name number of a geometry type name, or standard.
    static int32_t GeometriKode(std::u16string_view typeNavn, int32_t standard);
    // True when group 0 of the data file is a .HODE group (it is then the
    // buffer group).
    bool HarFilhode();
    // Fills the XML head of a new document.
    bool SkrivFilhode();
    // Writes the document to a work file and puts it in the target's place:
    // a data file's document from its own bytes with the changes put into
    // them (it is never written whole), a new document whole. A cancelled or
    // failed write leaves the target and the groups' changed marks as they
    // were. The problems met are logged, the one that stopped a failed write
    // too unless the caller tells it (SettAarsakTilKaller).
    GmlSkriving SkrivFil();
    // The data file's groups as a new document at sti, written whole in the
    // writer's form (never over the data file's own document); the data file
    // and its document are left as they are.
    GmlSkriving SkrivNyttDokument(std::u16string_view sti);
    // The caller shows the problem that stops a write (the last one) in its
    // own message: the log's summary leaves it out.
    void SettAarsakTilKaller(bool b) { aarsakTilKaller = b; }
    // Why each change the last write left in the work file could not go
    // into the document's form (the rest of the document is written): the
    // caller tells them.
    std::vector<std::u16string> VentendeGrunner() const;
    // Whether the document's form takes group nr of the data file as it now
    // stands (its feature, or a new feature where it belongs to none), the
    // document as its map describes it: false with why (naming the feature)
    // when it does not. Nothing is written. A document without a map that
    // fits it takes every change (its map is made when it is written).
    bool ProvEndring(int32_t nr, std::u16string& hvorfor);
    // What a write that set the changes aside tells the user: why, and where
    // they are.
    const std::u16string& LagtTilSideMelding() const { return lagtTilSide; }

    // The feature-offset index kept while a document is read.
    void HuskKildeposisjon(int32_t gruppe, int64_t start, int64_t slutt);
    // Writes it beside the document; false (reported) when it cannot be
    // written.
    bool SkrivIdx();
    std::map<int32_t, std::pair<int64_t, int64_t>> Kildeposisjoner() const { return kildeposisjoner.Poster(); }

    // The prefix the XML head declares for the URI (compared ignoring case),
    // null when none.
    const char16_t* PrefiksForNavnerom(std::u16string_view uri) const;
    // The namespace the XML head binds the prefix of a qualified name to
    // (the default one for a name without), empty when none.
    std::u16string NavneromFor(std::string_view qnavn) const;
    static std::u16string TallTilTekst(int32_t tall);

    // ---- One feature (text appended as UTF-8) ----
    // False when the group cannot be read into an object.
    bool SkrivGmlGruppe(const LC_BGR& bgr, std::string& tekst);
    // One group of any file of the base as a feature of this document, in
    // its file's reference system, without the document around it (for
    // showing a group); nothing is appended for a group without an object
    // type or one written with its surface.
    bool SkrivEnGruppe(const LC_BGR& bgr, std::string& tekst);
    void SkrivObjekt(CGMLDatagruppe& gruppe, std::string& tekst);
    void SkrivEgenskap(CGMLEgenskap& egenskap, std::string& tekst, CGMLDatagruppe& gruppe);
    // A feature's own attribute, noted in skrevneEgenskaper when it wrote
    // an element.
    void SkrivToppEgenskap(CGMLEgenskap& egenskap, std::string& tekst, CGMLDatagruppe& gruppe);
    // element: the document's element for the geometry when it was read
    // (a LineString or Polygon is written as one again), else empty. The
    // group's own geometry goes in the document's form while it still fits.
    void SkrivGmlGeometri(const CTirboGeometri* geometri, int32_t niva, std::string& tekst, uint16_t info,
                          std::u16string_view element = {});

    // The ids of a serial number: the feature's gml:id, its geometry's and
    // the geometry's element; those the document had are kept (GmlIdTabell).
    using IdPar = GmlIder;
    const IdPar* HentId(std::u16string_view objtype, int32_t art, int32_t snr);
    std::u16string HentObjektId(std::u16string_view objtype, int32_t snr);
    const IdPar* FinnId(int32_t snr) const;
    std::u16string NyGmlId(int32_t art);
    // A new id for the geometry of a feature of the type: in the form of
    // the document's geometries of that type where they have one.
    std::u16string NyGeometriId(std::u16string_view objtype, int32_t art);
    // True when the id is kept for a group or already given out.
    bool IdErTatt(std::u16string_view id) const { return tatteIder.count(std::u16string(id)) > 0; }

    // A piece of a curve's points, in the arrays of a geometry; turned
    // when snu.
    struct Kurvebit {
        const double* ost = nullptr;
        const double* nord = nullptr;
        const double* hoyde = nullptr;
        uint64_t antall = 0;
        bool snu = false;
    };
    // Points in one run, as a curve, a ring or the points of a swarm.
    struct Punktrekke {
        int32_t type = 0;
        std::vector<double> ost, nord, hoyde;
        double enhet = 0.01, enhetH = 0.01;
    };

    // The problems found while writing.
    CXErrorHandler& FeilHandler() { return *feilHandler; }
    CTbXmlHode& XmlHode() { return *xmlHode; }
    const std::u16string& Filnavn() const { return filnavn; }
    // The work file: the target's name with _tmp.
    std::u16string ArbeidsSti() const;
    // The copy of the replaced target kept with the option Lagrekopi.
    std::u16string KopiSti() const;

private:
    // Appends bytes to the document being written; false once a write failed.
    using Skriver = std::function<bool(std::string_view)>;
    // The whole document from the groups: only for a document made from
    // nothing (one that exists is written from its bytes).
    GmlSkriving SkrivHeleDokumentet(const Skriver& skriv);
    // The document written from the bytes of the one read (CGMLDatafilKilde):
    // each feature as it was, with what changed put into its bytes, or anew;
    // a change its form has no room for is left in the work file (Ventende).
    enum class KildeUtfall { Skrevet, Avbrutt, Feilet };
    KildeUtfall SkrivFraKilde(const GmlKildekart& kart, const Skriver& skriv, GmlKildekart& nytt);

    // The form of the document's features of a type: its layout from the
    // first of them that has properties, its geometry's from the first
    // that has a geometry (of the document's first such features where
    // none of the type has).
    struct Mal {
        GmlObjektform form;
        // Its geometry property's local name, and the system its geometry
        // names, as the document names it (empty: none).
        std::u16string geometriNavn;
        std::u16string srsName;
        // The local name of the GML element its geometry property holds.
        std::u16string geometriElement;
        // How its positions write their numbers, and whether they state
        // their dimension.
        GmlTallform tallform;
        bool srsDimensjon = true;
        // Whether the document gave a geometry to take the form from, and
        // whether that names its system and has an id: a new one has them
        // only where the document's have.
        bool medGeometri = false;
        bool geometriMedSrs = true;
        bool geometriMedId = true;
    };
    // The document read while its features are written from its bytes or
    // a change is tried against them: its stream, its map, what its start
    // tells (the prefixes its root binds, its line end), and the forms of
    // its features.
    struct Kilde {
        LC_Strom inn;
        const GmlKildekart* kart = nullptr;
        std::set<std::string> prefikser;
        std::string linjeslutt;
        std::map<std::u16string, Mal> maler;
        std::optional<std::string> egenskapForan;
        // The groups of the map's features, each with its feature's index:
        // the feature whose first group it is, else the one that holds it.
        std::vector<int32_t> objektFor;
        // The other features that hold a group (a surface holds the
        // boundaries it refers to): a change of it is theirs too.
        std::multimap<int32_t, int32_t> andreObjekter;
    };
    std::unique_ptr<Kilde> kilde;
    // Every id the features of the document read carry (on elements the
    // table does not know too) taken, once for the source, so that a new
    // id never repeats one of them.
    void TaKildensIder();
    const Kilde* iderTattFra = nullptr;
    // The document read again (a copy of it, in a base of its own) for a map
    // of its bytes that names the work file's groups, where the one kept does
    // not fit it: only while the document is the one the work file was made
    // from, and only when every group the user did not change reads as it
    // did. False when it cannot be made so.
    bool LagKildekart(GmlKildekart& kart);
    // Whether the document's positions stand north first where it names the
    // system so (its own form of the name, or, for a system the suite does
    // not know, as the reading took it).
    bool DokumentetNordForst(std::u16string_view srsName) const;
    // Opens the document for its map (the stream, its start, the reference
    // system); false (reported) when it cannot be read.
    bool ApneKilde(const GmlKildekart& kart);
    // The document's bytes [fra, til) as they stand (none past 16 MB).
    bool KildeBytes(int64_t fra, int64_t til, std::string& b);
    // Bytes of the document as UTF-8 (its own where it is in UTF-8), with
    // where each byte stands in them.
    bool KildeVisning(std::string_view bytes, GmlTegnsettVisning& v) const;
    const Mal& MalFor(std::u16string_view objtype);
    // The blanks before a feature's first property as the document's
    // features have them.
    std::string EgenskapForan();
    // A changed feature as it goes into the document: its bytes with the
    // change (Lappet), or, when its form has no room for the change (the
    // reason in avvisning), none.
    // Uendret: its groups are as they were read (with tving they are
    // compared whatever their marks say).
    enum class Utfall { Uendret, Skrevet, Avvist, Feilet };
    struct Lappet;
    Utfall LappFraKilde(const GmlKildeObjekt& o, Lappet& lapp, bool tving);
    // A group of no feature of the document as a new feature in its form,
    // with what the map takes of it, and the groups it took.
    Utfall NyttFraKilde(const LC_BGR& bgr, std::string& t, Lappet& kart);
    // Why the document's form cannot take the change met last.
    std::u16string avvisning;
    // Changes left in the work file by the last write, each with why.
    struct Ventende {
        std::vector<int32_t> grupper;
        std::u16string hvorfor;
    };
    std::vector<Ventende> ventende;
    // A new mark of the changes the write left in the work file; false
    // when it cannot be written.
    bool MerkVentende(const std::u16string& zozo, const std::u16string& kartSti);
    // A feature's group written anew as a member of the document read (or
    // without one).
    bool SkrivObjektPaaNytt(const LC_BGR& bgr, const GmlKildekart& kart, bool uten, std::string& tekst);
    // Binds the prefixes on the first element of a feature written anew, by
    // the namespaces the document bound them to; false when it bound one to
    // none.
    bool DeklarerPrefikser(std::string& t, const std::set<std::string>& prefikser);
    // A feature that changed, in the bytes the document gave it with only
    // what changed put into them (CGMLDatafilLapp.cpp): a value's text, a
    // property added or taken out, the positions that moved. Its texts and
    // properties are told as the map takes them, at offsets into the new
    // bytes; grupper gets the groups of the feature. False when the change
    // cannot be written in the document's form (why in avvisning) or the
    // feature cannot be read (reported, avvisning empty).
    struct Lappet {
        std::string bytes;
        std::vector<GmlKildeTekst> tekster;
        std::vector<GmlKildeEgenskap> egenskaper;
        std::vector<int32_t> grupper;
    };
    bool LappObjekt(const GmlKildeObjekt& o, std::string_view bytes, std::span<const uint64_t> linjer, uint64_t geo,
                    Lappet& ut);
    // The properties added to a feature (blocks of its first group's lines:
    // first line from 1, count), written as the feature's properties stand:
    // with its prefix, each after sep, in the feature's form (UTF-8); their
    // texts and properties are appended to ut at offsets into tekst. False,
    // with the reason, when they cannot be.
    bool NyeEgenskaper(int32_t gruppe, const std::vector<std::pair<int16_t, int16_t>>& blokker,
                       std::u16string_view prefiks, std::string_view sep, const GmlObjektform& form,
                       std::string& tekst, Lappet& ut, std::u16string& hvorfor);
    // Its texts and properties moved by skift bytes.
    static void FlyttLappet(Lappet& l, int64_t skift);
    // A plain XML document: its features straight in the root, no GML in
    // it (CGMLDatafilRenXml.cpp).
    bool ErRenXml(const GmlKildekart& kart) const;
    // The new groups nye by the feature each follows (an index of the map's
    // features): the last of its kind, else the last one.
    void PlasserNyeIRenXml(const GmlKildekart& kart, const std::vector<int32_t>& nye,
                           std::vector<std::vector<int32_t>>& etter);
    // Group nr as a new feature after o: its text t in the document's set
    // (its line end and indentation, then its element from elementFra), with
    // its texts and properties at offsets from elementFra; false, with why
    // in avvisning, when the document has no place for it (reported, with
    // avvisning empty, when it cannot be read).
    bool NyttObjektIRenXml(const GmlKildekart& kart, const GmlKildeObjekt& o, int32_t nr, std::string& t,
                           size_t& elementFra, Lappet& ut);
    // The document's bytes before start (after fra, at most some kB) as
    // UTF-8; false when none can be read.
    bool KildeVisningFoer(int64_t fra, int64_t start, GmlTegnsettVisning& v);
    // The blanks of its line (with the line end before them) that stand
    // before a feature at start, after fra.
    int64_t BlankeForRentXmlObjekt(int64_t fra, int64_t start);
    // The map's properties and texts of the elements this writer wrote in
    // [fra, til) of t (at its top level, one for each of skrevneEgenskaper
    // in order), each with the lines of the group's attribute of its name
    // among those that begin at the lines given (all: none given), appended
    // to ut at offsets into t.
    void KartForSkrevne(std::string_view t, size_t fra, size_t til, int32_t gruppe,
                        const std::vector<std::pair<int16_t, int16_t>>& blokker, Lappet& ut);
    // ---- The document and other programs (CGMLDatafilVakt.cpp) ----
    // The document as the write-back finds it: its state, rights and owner.
    struct Dokument {
        UT_FILSTAT fil;
        uint32_t modus = 0, eier = 0, gruppe = 0;
    };
    // Whether the document at its path is the file in the state dok.fil
    // (unknown: any), or that file with only its status moved (time,
    // rights, owner, links) and the bytes the map describes (kart, read
    // whole against its fingerprint): dok then has its state now. False
    // when another program changed, replaced, moved or removed it.
    bool DokumentSomLest(const GmlKildekart* kart, Dokument& dok);
    // The status change time that the base's own backup link moved is the
    // base's own.
    void EgenKopi(Dokument& dok);
    // The file fd is about to take the document's place: the base's record
    // and the mark of the changes take the document's state checked (so
    // that a write-back cut short or refused here is not taken for another
    // program's change) and the file's identity (so that one cut short
    // after the rename is known as done).
    void Erstatter(int fd, const Dokument& dok);
    // The document's rights and owner on the file written; an owner the
    // process may not give is left as it is (the group kept where it can
    // be). False when the rights cannot be given.
    static bool BeholdRettigheter(int fd, const Dokument& dok);
    // Nothing written: the work file set aside beside the document, with
    // the message that says so (LagtTilSide), or Feilet where it cannot be.
    GmlSkriving LeggTilSide();
    // The file written at arbeid (open as nyFd) takes the place of the
    // document at maal, checked a last time against dok (its state then in
    // dok), by one swap of the two names: the document is watched from
    // before that check, and where another program changed its bytes, put
    // another file at its name or removed it meanwhile, the names are
    // swapped back, nothing is written over and the work file is set aside
    // (LeggTilSide); a change of its rights or owner meanwhile is given to
    // the file written. Where the file system cannot swap, a plain rename
    // follows the last look. Skrevet, LagtTilSide or Feilet (reported).
    GmlSkriving ErstattDokument(const std::filesystem::path& arbeid, const std::filesystem::path& maal, int nyFd,
                                Dokument& dok, const GmlKildekart& kart);
    // Another program put a file of its own at the new version's name:
    // nothing replaced (reported), and its file stays.
    GmlSkriving ArbeidsfilByttetUt(const std::filesystem::path& arbeid, const std::filesystem::path& maal);
    std::u16string lagtTilSide;
    void SettKoordsys();
    void SkrivDokumentStart(std::string& tekst);
    void Posisjon(std::string& tekst, double ost, double nord, double hoyde, double enhet, double enhetH) const;
    void PosList(std::string& tekst, const CTirboGeometri& g, int32_t niva, bool snu);
    void PosList(std::string& tekst, uint64_t antall, const double* ost, const double* nord, const double* hoyde,
                 double enhet, double enhetH, int32_t niva, bool snu);
    // The pieces one after the other as one list.
    void PosList(std::string& tekst, const std::vector<Kurvebit>& biter, double enhet, double enhetH, int32_t niva);
    void Punkt(std::string& tekst, double ost, double nord, double hoyde, double enhet, double enhetH,
               int32_t niva, std::u16string_view id);
    void Kurve(std::string& tekst, const CTirboGeometri& g, int32_t niva, bool snu);
    // A boundary of a ring read from its group; ref (when asked for) is the
    // id of its geometry when it is a feature this document writes, else
    // empty. False when the group has no curve.
    struct Ringkurve {
        std::unique_ptr<CGMLDatagruppe> gruppe;
        const CTirboGeometri* geo = nullptr;
        std::u16string ref;
    };
    bool LesRingkurve(const CTirboGeometriElement& el, Ringkurve& k, bool medRef);
    // A ring's points: its boundaries in ring order, each in the ring's
    // direction, the point two boundaries share once; false when a
    // boundary is no plain curve.
    bool RingPunkter(const CTirboGeometriRing& ring, Punktrekke& ut);
    // Set where a ring whose positions were read has fewer than four or
    // does not end where it begins: no GML ring, whatever it is written as.
    bool ugyldigRing = false;
    void Ring(std::string& tekst, const CTirboGeometriRing& ring, int32_t niva);
    // A boundary by reference: an OrientableCurve whose base curve is ref.
    void OrientableCurve(std::string& tekst, int32_t niva, std::u16string_view id, bool snudd,
                         std::u16string_view ref);
    // A ring as one gml:LinearRing of its boundaries' points; false when a
    // boundary cannot be read.
    bool LinearRing(std::string& tekst, const CTirboGeometriRing& ring, int32_t niva);
    // ---- The document's forms (CGMLDatafilForm.cpp) ----
    struct FormData;
    // The geometry, with the groups that continue its feature, in the form
    // the document gave it (ider.form), appended to t; false, with t as it
    // was, when the data no longer fits the form. The groups used are added
    // to brukteDeler.
    // snr and objtype are the group's: a part must be another group of the
    // same type without a feature id of its own.
    bool SkrivForm(const CTirboGeometri& geo, const GmlIder& ider, int32_t snr, std::u16string_view objtype,
                   int32_t niva, std::string& t);
    bool LesDeler(const CTirboGeometri& geo, const std::vector<GmlDel>& deler, int32_t snr,
                  std::u16string_view objtype, FormData& d);
    bool FormElement(const GmlForm& f, FormData& d, int32_t niva, std::string& t, bool rot);
    bool FormRingMedlem(const GmlForm& f, FormData& d, int32_t niva, std::string& t);
    void FormPunkter(const Punktrekke& p, size_t fra, size_t antall, int32_t niva, std::string& t, bool liste);
    // A new feature id, never a taken one: in the form of the document's
    // features of the type where they have one, else from the type and
    // serial number.
    std::u16string NyObjektId(std::u16string_view objtype, int32_t snr);
    // The forms of the ids the document gave its features of a type and
    // their geometries, learnt from the table at the first new id.
    struct TypeIder {
        GmlIdMonster objekt, geometri;
    };
    TypeIder* IderForType(std::u16string_view objtype);
    std::optional<std::map<std::u16string, TypeIder, std::less<>>> typeIder;
    void Problem(int32_t nivaa, std::u16string_view tekst);
    // The problems into the log at the end of a write.
    void Oppsummer(bool feilet);
    bool aarsakTilKaller = false;
    // SkrivNyttDokument's write: the groups whole to another target.
    bool nyttDokument = false;
    // The map read for ProvEndring, while it lives.
    std::unique_ptr<GmlKildekart> provKart;
    bool LastProvKart();
    // An element name checked as an XML name; a name that is not one is
    // reported and written with its faulty characters as "_".
    std::string Elementnavn(std::u16string_view prefiks, std::u16string_view navn);
    // The prefix (with ":") of the namespace of a feature or attribute.
    std::u16string Prefiks(const char16_t* navnerom) const;
    // Makes sure the prefixes the writer uses are declared.
    void DeklarerStandardNavnerom();

    // The schema model.
    struct Typetreff {
        xercesc::XSTypeDefinition* type = nullptr;
        bool sen = false;
    };
    xercesc::XSTypeDefinition* FinnElementType(const char16_t* navn, const char16_t* navnerom) const;
    xercesc::XSTypeDefinition* FinnTypeForNavn(const char16_t* navn, const char16_t* navnerom,
                                                     bool medTyper, bool& sen) const;
    std::unique_ptr<CGMLDatagruppe> LagObjektMal(const char16_t* navn, const char16_t* navnerom);
    std::unique_ptr<CGMLEgenskap> LagEgenskapMal(const char16_t* navn, const char16_t* navnerom);
    void Partikkel(xercesc::XSParticle* p, CGMLDatagruppe* g, CGMLEgenskap* forelder);
    void LesElement(xercesc::XSParticle* p, CGMLDatagruppe* g, CGMLEgenskap* forelder);
    void SjekkNiva(const CGMLEgenskap* e) const;
    static std::u16string ZozoNavnFraAnnotasjon(xercesc::XSAnnotation* a);
    void VelgGeometri(CGMLDatagruppe& g);
    void MerkGeometri(CGMLDatagruppe& g, CGMLEgenskap& e);
    bool PlasserEgenskap(CGMLDatagruppe& r, CGMLDatagruppe& m, size_t& pos, std::u16string_view navn, int modus);
    bool PlasserUnderegenskap(CGMLEgenskap& p, CGMLEgenskap& c, size_t& pos, std::u16string_view navn, int modus);
    bool KopierEgenskap(CGMLEgenskap& b, CGMLEgenskap& a);
    bool UtvidMedType(CGMLEgenskap& a);
    bool UtvidMedTypenavn(CGMLEgenskap& a, std::u16string_view verdi);

    xercesc::XMLGrammarPool* grammatikk = nullptr;
    xercesc::XSModel* skjemaModell = nullptr;
    std::map<std::u16string, std::unique_ptr<CGMLDatagruppe>> objektMaler;
    std::map<std::u16string, std::unique_ptr<CGMLEgenskap>> egenskapMaler;

    CZozoObjDef* objDef = nullptr;
    CTbSkjemaHandler* skjemaHandler = nullptr;
    std::u16string medlemsElement;
    // Features are written without a member element around them (as in
    // gml:featureMembers).
    bool utenMedlem = false;
    int32_t idTeller = 1;
    GmlIdTabell idTabell;
    // Every id kept from the document or given out while writing: a new id
    // never takes one of them.
    std::set<std::u16string> tatteIder;
    // Groups (by number) written as part of another group's feature.
    std::set<int32_t> brukteDeler;
    // The geometry properties of the feature written last: where each
    // one's content lies in the text ([fra, til), between its start tag and
    // its end tag).
    struct SkrevetGeometri {
        size_t fra = 0, til = 0;
    };
    std::vector<SkrevetGeometri> skrevneGeometrier;
    // The feature's own attributes written last that gave an element, in
    // their order: the names they were written by and what the map takes.
    struct SkrevetEgenskap {
        std::u16string navn, zozoNavn;
        int32_t verditype = 0;
        bool enkel = false;
        bool geometri = false;
    };
    std::vector<SkrevetEgenskap> skrevneEgenskaper;
    // The group's own geometry, to be written in the document's form when
    // its property comes.
    const CTirboGeometri* formGeometri = nullptr;
    const GmlIder* formIder = nullptr;
    int32_t formSnr = -1;
    std::u16string formObjtype;
    GmlKildeposisjoner kildeposisjoner;
    std::unique_ptr<CTbXmlHode> xmlHode;
    uint16_t epsgKode = 0;
    int16_t dimensjon = 2;
    int32_t akser[3] = {0, 1, 2};
    std::u16string filnavn;
    std::vector<std::u16string> skjemaFiler;
    double omraade[6] = {-1.0, -1.0, 1.0, 1.0, -99999.0, -99999.0};
    double enhet = 0.01;
    std::unique_ptr<CXErrorHandler> feilHandler;
    // The prefix ("app:" or empty) of features and attributes that carry no
    // namespace of their own.
    std::u16string standardPrefiks;
    // The prefix every feature and attribute is written with (the
    // document's own for a property put into a feature's bytes) while set;
    // with fastNavnerom, only those of that namespace or of none.
    const std::u16string* fastPrefiks = nullptr;
    const std::u16string* fastNavnerom = nullptr;
    // The name of the geometry property of a group whose attributes name
    // none (a new feature takes its document's).
    std::u16string geometriNavn = u"geometri";
    // The geometry element of a group the document gave none (a new
    // feature takes its type's, a LineString for a curve, a Polygon for a
    // surface, as the writer knows them).
    std::u16string nyttGeometriElement;
    // The reference system the document's geometries name when they name
    // none themselves (its first srsName before the first feature).
    std::u16string dokumentSrs;
    // Names already checked, with their written form.
    std::map<std::u16string, std::string> navnCache;
};

// XML text: &, <, >, " and ' as entities, characters that XML cannot carry
// as blanks; appended as UTF-8.
void GmlXmlTekst(std::string& ut, std::u16string_view tekst);
// True for a name that XML allows as an element name (a qualified name).
bool GmlErXmlNavn(std::u16string_view navn);
// A ZOZO value without the quotes around it.
std::u16string GmlUtenAnforsel(std::u16string_view verdi);
// A value (without its quotes) as the document's text by its type (the
// GML_VERDITYPE_ numbers: dates to ISO form, JA and NEI to true and false;
// anything else as it is).
std::u16string GmlVerdiTilXml(std::u16string_view verdi, int32_t verditype);

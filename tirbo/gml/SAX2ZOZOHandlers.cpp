// The GML reader's element dispatch, text collection and document frame.
#include "SAX2ZOZOHandlers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <unordered_map>

#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/Attributes.hpp>

#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "CTirboUnntak.h"
#include "Epsg.h"
#include "GmlRotform.h"
#include "LC_Endringsmerke.h"
#include "TbXerces.h"
#include "UT_Fil.h"
#include "UT_Tekst.h"
#include "VisXmlMelding.h"

namespace {

// A document's bytes per feature when its features are small points with
// their ids (the fewest a feature usually takes), and the most features the
// tables are given room for before the first is read.
constexpr size_t GML_MINSTE_OBJEKT = 128;
constexpr size_t GML_MAKS_RESERVERT = size_t{1} << 20;

// Namespaces the reader knows by their URI.
enum : int32_t { NS_ANNET = 0, NS_GML = 1, NS_WFS = 2, NS_GMLCE = 3, NS_ATOM = 4, NS_INGEN = 5 };

int32_t navneromType(std::u16string_view uri)
{
    if (uri.empty())
        return NS_INGEN;
    if (GmlErGmlNavnerom(uri))
        return NS_GML;
    if (uri == u"http://www.opengis.net/wfs/2.0" || uri == u"http://www.opengis.net/wfs")
        return NS_WFS;
    if (uri == u"http://www.opengis.net/gml/3.3/ce")
        return NS_GMLCE;
    if (uri == u"http://www.w3.org/2005/Atom")
        return NS_ATOM;
    return NS_ANNET;
}

std::u16string fullNavnetabell(std::u16string_view navn)
{
    return UT_Fmt(u"Dokumentet har flere ulike navn på elementer og egenskaper enn de %d en fil i basen kan holde; %s "
                  u"får ikke plass",
                  static_cast<int32_t>(LN_MAX_NAVN), navn);
}

} // namespace


namespace {

using El = SAX2ZOZOHandlers::El;
using Tabell = std::unordered_map<std::u16string_view, El>;

const Tabell& gmlTabell()
{
    static const Tabell t = {
        {u"AbstractGeometry", El::Ingenting}, {u"AbstractMetadata", El::Ingenting},
        {u"description", El::Ingenting}, {u"descriptionReference", El::Ingenting},
        {u"GenericMetaData", El::Ingenting}, {u"location", El::Ingenting},
        {u"LocationKeyWord", El::Ingenting}, {u"LocationString", El::Ingenting},
        {u"metaDataProperty", El::Ingenting}, {u"Null", El::Ingenting}, {u"patches", El::Ingenting},
        {u"segments", El::Ingenting}, {u"surfaceMember", El::Ingenting}, {u"surfaceProperty", El::Ingenting},
        {u"pointMember", El::PunktMedlem}, {u"featureMember", El::Medlem}, {u"featureMembers", El::Medlemmer},
        {u"boundedBy", El::BoundedBy}, {u"Envelope", El::Envelope}, {u"Box", El::Box},
        {u"lowerCorner", El::NedreHjorne}, {u"upperCorner", El::OvreHjorne},
        {u"coordinates", El::Koordinater}, {u"pos", El::Pos}, {u"posList", El::PosList},
        {u"Point", El::Punkt}, {u"PointType", El::Punkt}, {u"pointProperty", El::PunktEgenskap},
        {u"PointPropertyType", El::PunktEgenskap}, {u"LineString", El::LineString},
        {u"LineStringType", El::LineString}, {u"Curve", El::Kurve}, {u"CompositeCurve", El::Kurve},
        {u"OrientableCurve", El::OrientableCurve}, {u"LineStringSegment", El::LineStringSegment},
        {u"Arc", El::Bue}, {u"ArcString", El::Bue}, {u"Circle", El::Sirkel}, {u"MultiCurve", El::MultiKurve},
        {u"MultiPoint", El::MultiPunkt}, {u"Surface", El::Flatebeholder}, {u"MultiSurface", El::Flatebeholder},
        {u"MultiPolygon", El::Flatebeholder}, {u"CompositeSurface", El::Flatebeholder},
        {u"Polygon", El::Polygon}, {u"PolygonPatch", El::PolygonPatch}, {u"exterior", El::Exterior},
        {u"outerBoundaryIs", El::OuterBoundaryIs}, {u"interior", El::Interior},
        {u"innerBoundaryIs", El::InnerBoundaryIs}, {u"LinearRing", El::LinearRing}, {u"Ring", El::Ring},
        {u"curveMember", El::CurveMember}, {u"baseCurve", El::RingHref}, {u"polygonMember", El::RingHref},
        {u"curveProperty", El::CurveProperty}, {u"identifier", El::Navn}, {u"name", El::Navn},
        {u"MultiLineString", El::MultiKurve}, {u"lineStringMember", El::Ingenting},
        {u"pointMembers", El::Ingenting}, {u"curveMembers", El::Ingenting}, {u"surfaceMembers", El::Ingenting},
        {u"coord", El::Coord}, {u"X", El::CoordVerdi}, {u"Y", El::CoordVerdi}, {u"Z", El::CoordVerdi},
        {u"FeatureCollection", El::IndreSamling},
    };
    return t;
}

const Tabell& wfsTabell()
{
    static const Tabell t = {
        {u"additionalObjects", El::Ingenting},
        {u"boundedBy", El::Ingenting},
        {u"SimpleFeatureCollection", El::Ingenting},
        {u"member", El::Medlem},
        {u"FeatureCollection", El::IndreSamling},
    };
    return t;
}

const Tabell& gmlceTabell()
{
    static const Tabell t = {{u"SimpleArc", El::EnkelBue}, {u"SimplePolygon", El::EnkelPolygon}};
    return t;
}

} // namespace

SAX2ZOZOHandlers::SAX2ZOZOHandlers(CTirbo* tirbo, LC_FILADM* datafil, xercesc::XMLGrammarPool*,
                                   const GmlLeseValg& valg, CTbSkjemaHandler* skjemaHandler)
    : tirbo_(tirbo), datafil_(datafil), valg_(valg), skjemaHandler_(skjemaHandler), epsg_(&EpsgKatalog::Felles())
{
    uriTyper_.fill({std::u16string(), NS_INGEN, false});
    hode_.typenavn = !valg_.fjernTypenavn;
    hode_.helEidGeo = valg_.helGeo;
    tekst_.reserve(1 << 16);
}

SAX2ZOZOHandlers::~SAX2ZOZOHandlers() = default;

// ---- Failures ----

int64_t SAX2ZOZOHandlers::Linje() const
{
    return lokator_ ? static_cast<int64_t>(lokator_->getLineNumber()) : 0;
}

int64_t SAX2ZOZOHandlers::Kolonne() const
{
    return lokator_ ? static_cast<int64_t>(lokator_->getColumnNumber()) : 0;
}

uint64_t SAX2ZOZOHandlers::KildePosisjon() const
{
    return skjemaHandler_ ? skjemaHandler_->GetPosisjon() + bomLengde_ : 0;
}

void SAX2ZOZOHandlers::SjekkNavneplass(std::u16string_view linje) const
{
    LC_NAVNETABELL& tab = datafil_->Navnetabell;
    if (tab.sAntNavn < LN_MAX_NAVN)
        return;
    int16_t nr = -1;
    if (tirbo_->LN_FinnNavn(&tab, linje, &nr) > 0)
        return;
    Feil(XML_FATAL, fullNavnetabell(linje.substr(0, linje.find(u' '))));
}

void SAX2ZOZOHandlers::TellNavn(const GmlEgenskap& e)
{
    if (iHode_ || !e.iBruk)
        return;
    const LC_NAVNETABELL& tab = datafil_->Navnetabell;
    ++iBrukt_;
    // As many names as the table has room for, beside the head's, cannot
    // overfill it.
    if (!navneTelling_ &&
        static_cast<size_t>(tab.sAntNavn) + iBrukt_ + hode_.MestNavn() + 1 <= static_cast<size_t>(LN_MAX_NAVN))
        return;
    if (!navneTelling_) {
        navneTelling_ = true;
        hodetsNavn_ = HodetsNyeNavn();
        // Those the feature took before, once; a tree without a frame a level.
        std::vector<const GmlEgenskap*> stabel;
        for (const auto& x : gruppe_->egenskaper)
            if (x)
                stabel.push_back(x.get());
        while (!stabel.empty()) {
            const GmlEgenskap* x = stabel.back();
            stabel.pop_back();
            if (!x->iBruk)
                continue;
            if (x != &e)
                TellNavnet(*x, false);
            for (const auto& u : x->under)
                stabel.push_back(u.get());
        }
    }
    TellNavnet(e, true);
}

void SAX2ZOZOHandlers::TellNavnet(const GmlEgenskap& e, bool sjekk)
{
    // The name of its line as SkrivGruppe writes it.
    std::u16string navn(static_cast<size_t>(std::max(e.nivaa, 2)), u'.');
    navn += e.zozoNavn.empty() ? e.navn : e.zozoNavn;
    if (navn.size() > LN_NAVN_LENGDE - 1)
        navn.resize(LN_NAVN_LENGDE - 1);
    LC_NAVNETABELL& tab = datafil_->Navnetabell;
    int16_t nr = -1;
    if (navn.find(u' ') != std::u16string::npos || tirbo_->LN_FinnNavn(&tab, navn, &nr) > 0)
        return;
    std::u16string nokkel = navn;
    for (char16_t& c : nokkel)
        c = UT_StorBokstav(c);
    if (!nyeNavn_.insert(std::move(nokkel)).second || !sjekk ||
        static_cast<size_t>(tab.sAntNavn) + nyeNavn_.size() + hodetsNavn_ <= static_cast<size_t>(LN_MAX_NAVN))
        return;
    Feil(XML_FATAL, fullNavnetabell(navn));
}

size_t SAX2ZOZOHandlers::HodetsNyeNavn() const
{
    LC_NAVNETABELL& tab = datafil_->Navnetabell;
    std::vector<std::u16string> linjer = hode_.Linjer();
    linjer.emplace_back(LC_GML_KILDE);
    std::unordered_set<std::u16string> nye;
    for (std::u16string& l : linjer) {
        l.resize(std::min(l.find(u' '), l.size()));
        int16_t nr = -1;
        if (tirbo_->LN_FinnNavn(&tab, l, &nr) > 0)
            continue;
        for (char16_t& c : l)
            c = UT_StorBokstav(c);
        nye.insert(std::move(l));
    }
    return nye.size();
}

void SAX2ZOZOHandlers::Feil(int32_t nivaa, std::u16string_view tekst) const
{
    const std::u16string_view dok = lokator_ ? XmlTekst(lokator_->getSystemId()) : std::u16string_view();
    throw CTirboUnntakUtv(nivaa, Linje(), Kolonne(), tekst, dok);
}

void SAX2ZOZOHandlers::IkkeHandtert(std::u16string_view qnavn)
{
    gruppe_.reset();
    egenskap_ = nullptr;
    geometri_ = nullptr;
    std::u16string t = u"Filen har innhold som ikke håndteres: ";
    t += qnavn;
    t += u"\n";
    throw CTirboUnntakXMLInnhold(XML_FATAL, Linje(), Kolonne(), t);
}

void SAX2ZOZOHandlers::Advarsel(std::u16string_view tekst) const
{
    VisXmlMelding(XML_ADVARSEL, Linje(), Kolonne(), tekst);
}

// ---- Text ----

void SAX2ZOZOHandlers::StartTekst()
{
    tekst_.clear();
    tall_.Tom();
    samleTekst_ = true;
}

void SAX2ZOZOHandlers::TomTekst()
{
    tekst_.clear();
    tall_.Tom();
    samleTekst_ = false;
}

void SAX2ZOZOHandlers::AvsluttObjektIRoten()
{
    if (objektSluttVenter_ && gruppe_ && gruppe_->iRot) {
        gruppe_->slutt = static_cast<int64_t>(KildePosisjon());
        objektSluttVenter_ = false;
    }
}

void SAX2ZOZOHandlers::characters(const XMLCh* const chars, const XMLSize_t length)
{
    AvsluttObjektIRoten();
    if (!samleTekst_ || !aktiv_)
        return;
    const std::u16string_view s(chars, length);
    if (posModus_ || posListModus_) {
        tall_.Mat(s);
        return;
    }
    if (koordModus_) {
        tekst_.append(s);
        return;
    }
    // Property text: gathered whole and turned into a value at the element's
    // end, so that a value split over several calls keeps its blanks. Every
    // control character becomes a blank: a value never carries a line end
    // or a tab into the ZOZO text. Where the text begins in the document
    // is kept for the write-back.
    if (egenskap_ && egenskap_->tekstFra < 0)
        egenskap_->tekstFra = static_cast<int64_t>(KildePosisjon());
    const size_t fra = tekst_.size();
    tekst_.append(s);
    for (size_t i = fra; i < tekst_.size(); ++i)
        if (tekst_[i] < 0x20 || tekst_[i] == 0x7F)
            tekst_[i] = u' ';
}

void SAX2ZOZOHandlers::ignorableWhitespace(const XMLCh* const, const XMLSize_t)
{
    AvsluttObjektIRoten();
}

void SAX2ZOZOHandlers::processingInstruction(const XMLCh* const, const XMLCh* const)
{
    throw CTirboUnntakXMLInnhold(XML_FATAL, Linje(), Kolonne(),
                                 u"Filen har innhold som ikke håndteres: SAX2ZOZOHandlers::processingInstruction\n");
}

void SAX2ZOZOHandlers::skippedEntity(const XMLCh* const)
{
    throw CTirboUnntakXMLInnhold(XML_FATAL, Linje(), Kolonne(),
                                 u"Filen har innhold som ikke håndteres: SAX2ZOZOHandlers::skippedEntity\n");
}

void SAX2ZOZOHandlers::setDocumentLocator(const xercesc::Locator* const locator)
{
    lokator_ = locator;
    if (skjemaHandler_)
        skjemaHandler_->SetLokator(locator);
}

void SAX2ZOZOHandlers::endPrefixMapping(const XMLCh* const) {}

void SAX2ZOZOHandlers::startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri)
{
    const std::u16string_view p = XmlTekst(prefix);
    const std::u16string_view u = XmlTekst(uri);
    if (iHode_ && p.empty())
        hode_.standardNavnerom = u;
    if (!p.empty() && !u.empty())
        hode_.LeggTilNavnerom(p, u);
}

// ---- The form of a geometry ----

void SAX2ZOZOHandlers::FormStart(El el, std::u16string_view lokalt,
                                 const xercesc::Attributes& attrs)
{
    // The element's namespace was just looked up by FinnElement.
    const bool gml = sisteUriType_ == NS_GML;
    if (!formOpptak_.Aktiv()) {
        // The geometry elements a feature's property holds.
        const bool geometri = el == El::Punkt || el == El::LineString || el == El::Kurve || el == El::MultiKurve ||
                              el == El::MultiPunkt || el == El::Flatebeholder || el == El::Polygon;
        // The first GML part of a geometry of another namespace's own kind
        // (its patches, segments or position) begins the form at that
        // element, named as the GML geometry it is.
        const bool iEget = gml && !geometri && fremmed_.dybde != 0 && fremmed_.dybde + 1 == elementer_.size();
        const std::u16string_view som = !iEget                 ? std::u16string_view()
                                        : lokalt == u"patches"  ? std::u16string_view(u"Surface")
                                        : lokalt == u"segments" ? std::u16string_view(u"Curve")
                                        : lokalt == u"pos"      ? std::u16string_view(u"Point")
                                                                : std::u16string_view();
        if (!gml || (!geometri && som.empty()))
            return;
        formStart_ = gruppe_->geometrier.size();
        if (!som.empty())
            formOpptak_.StartEget(som, fremmed_.id);
    }
    if (attrs.getLength() == 0) {
        formOpptak_.Start(lokalt, gml, {}, {}, {});
        return;
    }
    const FormAttributter a = LesFormAttributter(attrs);
    // A geometry's id is looked up when its element is handled, just after.
    if (!a.id.empty())
        idKart_.Forbered(a.id);
    formOpptak_.Start(lokalt, gml, a.id, a.href, a.orientering);
}

void SAX2ZOZOHandlers::FormSlutt()
{
    if (!formOpptak_.Slutt())
        return;
    std::u16string form = formOpptak_.Ta();
    // The first geometry the element made is the one it describes.
    if (form.empty() || !gruppe_ || formStart_ >= gruppe_->geometrier.size())
        return;
    GmlGeometri& g = *gruppe_->geometrier[formStart_];
    if (!g.form.empty())
        return;
    if (g.element.empty())
        g.element = form.substr(1, form.find(u' ') - 1);
    g.form = std::move(form);
}

// ---- Document ----

void SAX2ZOZOHandlers::startDocument()
{
    nivaa_ = 1;
    posModus_ = posListModus_ = koordModus_ = false;
    nedreModus_ = ovreModus_ = boxModus_ = false;
    ringModus_ = false;
    segmentAapent_ = false;
    iHode_ = true;
    aktiv_ = true;
    samleTekst_ = false;
    objektSluttVenter_ = false;
    medlemmerModus_ = false;
    hodeEpsg_ = 0;
    hodeEnheter_ = valg_.enheter;
    desimaler_ = valg_.enheter || !datafil_ ? GmlPosisjonsdesimaler{} : GmlFinnPosisjonsdesimaler(datafil_->Navn);
    antallGrupper_ = 0;
    breddegrad_ = aapenRing_ = Mistanke{};
    ringEnder_ = RingEnder{};
    tekst_.clear();
    egenskap_ = nullptr;
    geometri_ = nullptr;
    gruppe_ = lager_.NyGruppe();
    gruppe_->gruppetype = L_HODE;
    SkrivStandardEnheter();
    ReserverForDokumentet();
    // The parser's texts are its own for one document.
    elementer_.clear();
    elementSvar_.fill({});
    gmlUri_ = xlinkUri_ = nullptr;
    forbigatt_.clear();
    indreSamlinger_ = 0;
    fremmed_.dybde = 0;
    egenskapDybde_ = 0;
    annenGeometriMeldt_ = false;
    bomLengde_ = datafil_ ? GmlBomLengde(datafil_->Navn) : 0;
    for (UriType& k : uriTyper_)
        k.peker = nullptr;
}

void SAX2ZOZOHandlers::ReserverForDokumentet()
{
    // The ids and offsets of every feature are kept until the end: room for
    // as many as the document holds when its features are small points, so
    // that the tables neither move their entries as they grow nor touch
    // twice the memory they end with. Room not used is never touched.
    int64_t storrelse = 0;
    if (!datafil_ || UT_FilStorrelse64(datafil_->Navn.c_str(), &storrelse) != 0 || storrelse <= 0)
        return;
    const size_t n = std::min(static_cast<size_t>(storrelse) / GML_MINSTE_OBJEKT, GML_MAKS_RESERVERT);
    ider_.Reserver(n);
    kildepos_.Reserver(n);
    kilde_.objekter.reserve(n);
    kilde_.grupper.reserve(n);
    kilde_.tekster.reserve(n);
    // A feature has its object type and a name line besides its
    // properties, one of which holds its geometry.
    kilde_.egenskaper.reserve(2 * n);
    kilde_.linjeAvtrykk.reserve(3 * n);
    gruppeAvtrykk_.reserve(n + 1);
    harAvtrykk_.reserve(n + 1);
    // A feature and its geometry have an id each.
    idKart_.Reserver(2 * n);
    tirbo_->LC_ReserverGrupper(datafil_, n);
}

void SAX2ZOZOHandlers::endDocument()
{
    if (objektSluttVenter_ && gruppe_)
        gruppe_->slutt = static_cast<int64_t>(KildePosisjon());
    objektSluttVenter_ = false;
    if ((rotGeometri_ || rotObjekt_) && gruppe_) {
        // The one feature is the whole root element, and what follows it.
        int64_t storrelse = -1;
        if (UT_FilStorrelse64(datafil_->Navn.c_str(), &storrelse) == 0)
            gruppe_->slutt = storrelse;
    }
    AvsluttObjekt(true);

    {
        CTirboHuskBgr husk(*tirbo_);
        AktiverHode();
        // A document's work file names the document and itself in its own
        // text, so that no other document's work file is taken for it.
        if (datafil_->ulFilType == LC_FILTYPE_GML && !datafil_->ArbeidsNavn.empty()) {
            SjekkNavneplass(LC_GML_KILDE);
            tirbo_->LC_PutGi(tirbo_->LC_AppGiL(), std::u16string(LC_GML_KILDE) + u" " +
                                                      LC_GmlKilde(datafil_->Navn, datafil_->GmlLagret,
                                                                  datafil_->ArbeidsNavn));
        }
        for (const std::u16string& l : hode_.Linjer()) {
            SjekkNavneplass(l);
            const int16_t nr = tirbo_->LC_AppGiL();
            tirbo_->LC_PutGi(nr, l);
        }
        if (!tirbo_->LC_WxGr(LC_SKRIV_NAA))
            Feil(XML_FATAL, u"Kunne ikke skrive gruppe");
    }
    MeldMistanker();
    if (antallPlassholdere_ > 0) {
        int32_t udefinert = 0;
        std::u16string forste;
        // The first of them in the document.
        idKart_.ForHver([&](std::u16string_view id, int32_t snr) {
            if (snr < 0 && ++udefinert == 1)
                forste = id;
        });
        if (udefinert > 0)
            VisXmlMelding(XML_ADVARSEL, 0, 0,
                          UT_Fmt(u"%d referanse(r) til GML-ID som ikke finnes i filen, blant dem \"%s\"", udefinert,
                                 forste));
    }
    // The feature-offset index, the id table and the map of the features'
    // bytes beside the document; the map's fingerprints are taken from the
    // groups here, on the base's thread.
    std::u16string kld;
    const bool medKart = KlargjorKildekart(kld);
    auto skriv = [idx = GmlIndeksfilSti(*tirbo_, datafil_->Navn, u".idx"), gid = GmlIdTabellSti(*tirbo_, datafil_->Navn),
                  kld, medKart, pos = std::move(kildepos_), ider = std::move(ider_), kart = std::move(kilde_),
                  dok = dokumentId_, dokument = datafil_->Navn]() mutable {
        std::vector<std::u16string> feilet;
        if (!pos.Skriv(idx))
            feilet.push_back(idx);
        if (!ider.Skriv(dok, gid))
            feilet.push_back(gid);
        // A map that cannot be written is no fault: the document is then
        // written anew. Its fingerprint of the document's bytes, where the
        // reading could not take it, is read here, beside the base's work.
        if (medKart) {
            if (!kart.harBytesAvtrykk)
                GmlTaBytesAvtrykk(kart, dokument);
            GmlSkrivKildekart(kart, kld);
        }
        return feilet;
    };
    if (sidefilJobb_) {
        sidefilJobb_->Start(std::move(skriv));
        return;
    }
    for (const std::u16string& f : skriv())
        MeldSidefilFeil(*tirbo_, f);
}

void SAX2ZOZOHandlers::MeldSidefilFeil(CTirbo& tirbo, const std::u16string& sti)
{
    tirbo.LC_Error(1006, u"(LI_OpenIdxFil)", tirbo.LC_Melding(u" %s - %s", sti, u"kan ikke skrives"));
}

// ---- Dispatch ----

std::u16string_view SAX2ZOZOHandlers::UriTekst(const XMLCh* uri) const
{
    for (const UriType& k : uriTyper_)
        if (uri && k.peker == uri)
            return k.uri;
    return XmlTekst(uri);
}

SAX2ZOZOHandlers::El SAX2ZOZOHandlers::FinnElement(std::u16string_view uri, std::u16string_view lokalt,
                                                   std::u16string_view qnavn)
{
    // Elements alternate between a few namespaces (the feature's and GML's),
    // so the types of the last few are kept.
    auto kjent = std::find_if(uriTyper_.begin(), uriTyper_.end(), [&](const UriType& k) {
        return k.uri.size() == uri.size() && std::memcmp(k.uri.data(), uri.data(), uri.size() * sizeof(char16_t)) == 0;
    });
    if (kjent == uriTyper_.end()) {
        kjent = uriTyper_.begin() + static_cast<std::ptrdiff_t>(nesteUriType_);
        nesteUriType_ = (nesteUriType_ + 1) % uriTyper_.size();
        *kjent = UriType{std::u16string(uri), navneromType(uri), false};
        elementSvar_.fill({});
    }
    sisteUri_ = &*kjent;
    sisteUriType_ = kjent->type;
    const Tabell* t = nullptr;
    switch (sisteUriType_) {
    case NS_GML: t = &gmlTabell(); break;
    case NS_WFS: t = &wfsTabell(); break;
    case NS_GMLCE: t = &gmlceTabell(); break;
    case NS_ATOM:
        if (lokalt == u"entry")
            return El::Medlem;
        if (lokalt == u"content")
            return El::AtomInnhold;
        if (lokalt == u"feed")
            return El::Ukjent;
        return El::AtomHopp;
    case NS_INGEN:
        if (lokalt == u"entry")
            return El::Medlem;
        break;
    default: break;
    }
    if (t) {
        // A document repeats a handful of GML elements: the table's answers
        // for the last few names are kept.
        const size_t plass = (lokalt.size() * 31 + (lokalt.empty() ? 0u : lokalt.back()) +
                              static_cast<size_t>(sisteUriType_)) % tabellSvar_.size();
        TabellSvar& svar = tabellSvar_[plass];
        if (svar.type != sisteUriType_ || svar.navn != lokalt) {
            const auto it = t->find(lokalt);
            svar.type = sisteUriType_;
            svar.navn.assign(lokalt);
            svar.funnet = it != t->end();
            svar.el = svar.funnet ? it->second : El::Ukjent;
        }
        if (svar.funnet)
            return svar.el;
    }
    if (lokalt == u"transactions" &&
        (qnavn == u"chlogf:transactions" || uri.find(u"chlogf") != std::u16string_view::npos))
        return El::Transaksjoner;
    return El::Ukjent;
}

SAX2ZOZOHandlers::El SAX2ZOZOHandlers::KjentElement(const XMLCh* uri, const XMLCh* lokalt, std::u16string_view u,
                                                    std::u16string_view l, std::u16string_view q)
{
    constexpr size_t PROVER = 4;
    const uintptr_t h = reinterpret_cast<uintptr_t>(lokalt) >> 3;
    const size_t fra = static_cast<size_t>(h ^ (h >> 7));
    ElementSvar* ledig = nullptr;
    for (size_t i = 0; i < PROVER; ++i) {
        ElementSvar& svar = elementSvar_[(fra + i) % elementSvar_.size()];
        if (lokalt && svar.lokalt == lokalt && svar.uri == uri) {
            sisteUri_ = svar.uriType;
            sisteUriType_ = svar.uriType->type;
            return svar.el;
        }
        if (!ledig && !svar.lokalt)
            ledig = &svar;
    }
    const El el = FinnElement(u, l, q);
    if (lokalt)
        *(ledig ? ledig : &elementSvar_[fra % elementSvar_.size()]) = ElementSvar{lokalt, uri, sisteUri_, el};
    return el;
}

bool SAX2ZOZOHandlers::ErRotGeometri(El el)
{
    switch (el) {
    case El::Punkt:
    case El::LineString:
    case El::Kurve:
    case El::OrientableCurve:
    case El::MultiKurve:
    case El::MultiPunkt:
    case El::Flatebeholder:
    case El::Polygon:
    case El::EnkelPolygon:
        return true;
    default:
        return false;
    }
}

bool SAX2ZOZOHandlers::ErGeometriElement(std::u16string_view uri, std::u16string_view lokalt)
{
    const int32_t type = navneromType(uri);
    const Tabell* t = type == NS_GML ? &gmlTabell() : type == NS_GMLCE ? &gmlceTabell() : nullptr;
    if (!t)
        return false;
    const auto it = t->find(lokalt);
    return it != t->end() && ErRotGeometri(it->second);
}

bool SAX2ZOZOHandlers::HoppOverStandardegenskap(std::u16string_view lokalt, std::u16string_view qnavn)
{
    // The properties GML gives every feature (and dynamic feature) beside
    // those the element table reads.
    static constexpr std::u16string_view standard[] = {
        u"validTime",   u"history",           u"dataSource",       u"dataSourceReference",
        u"locationName", u"locationReference", u"priorityLocation",
    };
    if (nivaa_ < 2 || iHode_ || !gruppe_ || std::find(std::begin(standard), std::end(standard), lokalt) == std::end(standard))
        return false;
    if (std::find(forbigatt_.begin(), forbigatt_.end(), lokalt) == forbigatt_.end()) {
        forbigatt_.emplace_back(lokalt);
        const std::u16string_view dok = lokator_ ? XmlTekst(lokator_->getSystemId()) : std::u16string_view();
        HL_Logg(UT_Fmt(u"%s: %s lagres ikke og hoppes over (første gang i linje %d)\r\n", std::u16string(dok),
                       std::u16string(qnavn), static_cast<int32_t>(Linje())));
    }
    aktiv_ = false;
    hoppNavn_ = qnavn;
    return true;
}

bool SAX2ZOZOHandlers::SjekkRotensInnhold(El el, std::u16string_view lokalt, std::u16string_view qnavn)
{
    // The properties GML gives a feature, standing directly in the root of a
    // collection: the collection's own.
    if (GmlErObjektegenskap(lokalt)) {
        aktiv_ = false;
        hoppNavn_ = qnavn;
        return true;
    }
    // The parts of a geometry: the root is a geometry of a kind of its own.
    static constexpr std::u16string_view geometrideler[] = {
        u"patches",          u"segments",    u"surfaceMember", u"surfaceMembers", u"surfaceProperty",
        u"lineStringMember", u"curveMembers", u"pointMembers",
    };
    // The positions of the head's envelope are its own.
    if (nedreModus_ || ovreModus_ || boxModus_)
        return false;
    bool geometri = false;
    switch (el) {
    case El::Punkt: case El::LineString: case El::Kurve: case El::OrientableCurve: case El::LineStringSegment:
    case El::Bue: case El::EnkelBue: case El::Sirkel: case El::MultiKurve: case El::MultiPunkt:
    case El::Flatebeholder: case El::Polygon: case El::PolygonPatch: case El::Exterior: case El::OuterBoundaryIs:
    case El::Interior: case El::InnerBoundaryIs: case El::LinearRing: case El::Ring: case El::CurveMember:
    case El::CurveProperty: case El::EnkelPolygon: case El::Pos: case El::PosList: case El::PunktMedlem:
        geometri = true;
        break;
    case El::Ingenting:
        geometri = std::find(std::begin(geometrideler), std::end(geometrideler), lokalt) != std::end(geometrideler);
        break;
    default:
        break;
    }
    if (geometri)
        IkkeHandtert(rotNavn_);
    return false;
}

bool SAX2ZOZOHandlers::HarSluttHandler(El el) const
{
    switch (el) {
    case El::Ukjent:
    case El::Ingenting:
    case El::BoundedBy:
    case El::Koordinater:
    case El::PunktEgenskap:
    case El::EnkelBue:
    case El::PolygonPatch:
    case El::CurveMember:
    case El::RingHref:
    case El::Navn:
    case El::Transaksjoner:
    case El::AtomHopp:
        return false;
    default:
        return true;
    }
}

void SAX2ZOZOHandlers::startElement(const XMLCh* const uri, const XMLCh* const localname, const XMLCh* const qname,
                                    const xercesc::Attributes& attrs)
{
    if (tirbo_->LC_Cancel())
        throw CTirboUnntakUtv(XML_AVBRUTT, 0, 0, u"Prosessering avbrutt av bruker");
    static_assert(MAKS_DYBDE == XML_MAKS_DYBDE);
    if (elementer_.size() >= MAKS_DYBDE)
        Feil(XML_FATAL, XmlForDyptTekst());
    if (!aktiv_) {
        elementer_.push_back(El::Ukjent);
        return;
    }
    const std::u16string_view u = UriTekst(uri);
    const std::u16string_view l = XmlTekst(localname);
    const std::u16string_view q = XmlTekst(qname);
    El el = KjentElement(uri, localname, u, l, q);
    sisteUri_->peker = uri;
    // A collection in a member of the collection; anywhere else an element
    // of its name is read as any other.
    if (el == El::IndreSamling && (forsteElement_ || nivaa_ > 1))
        el = El::Ukjent;
    // The end of the element is told by the same kind.
    elementer_.push_back(el);
    // Where a property of the feature lies, for the write-back: an element
    // in the feature, or beside it when it stands in the root.
    if (gruppe_ && !iHode_ && egenskapDybde_ == 0 && gruppe_->dybde > 0 &&
        elementer_.size() == gruppe_->dybde + 1) {
        egenskapDybde_ = elementer_.size();
        gruppe_->egenskapPlasser.push_back({static_cast<int64_t>(KildePosisjon()), -1});
    }
    // Member elements of other namespaces (as some writers use for their
    // own collections) wrap features like gml:featureMember.
    if (el == El::Ukjent && nivaa_ == 1 && !forsteElement_ &&
        (l == u"featureMember" || l == u"member" || l == u"hasMember")) {
        el = El::Medlem;
        fremmedeMedlemmer_.emplace_back(q);
    }
    if (formOpptak_.Aktiv() || (gruppe_ && !iHode_ && !ringModus_))
        FormStart(el, l, attrs);
    if (el == El::Ukjent && nivaa_ > 1 && gruppe_ && !iHode_ && attrs.getLength() > 0 && sisteUriType_ != NS_GML)
        FremmedElement(attrs, q);

    if (objektSluttVenter_) {
        gruppe_->slutt = static_cast<int64_t>(KildePosisjon());
        objektSluttVenter_ = false;
    } else if (nivaa_ > 1 && el != El::AtomHopp) {
        GmlEgenskap* mal = nullptr;
        if (egenskap_)
            mal = egenskap_->FinnUnder(l, u);
        else if (gruppe_)
            mal = gruppe_->FinnEgenskap(l, u);
        if (mal && mal->fraSkjema) {
            MalEgenskap(mal, el, u, l, q, attrs);
            return;
        }
    }

    if (forsteElement_) {
        forsteElement_ = false;
        iHode_ = true;
        if (UT_SammenlignI(l, u"gpx") == 0)
            throw CTirboUnntakXMLFormat(u"Innlesning av GPX-filer er foreløpig ikke støttet");
        hode_.datasettType = q;
        rotUriType_ = sisteUriType_;
        rotNavn_ = q;
        dokumentId_ = GmlId(attrs);
        for (XMLSize_t i = 0; i < attrs.getLength(); ++i) {
            std::u16string hvorfor;
            if (XmlTekst(attrs.getLocalName(i)) == u"schemaLocation" &&
                !hode_.LeggTilSkjemaplasseringer(XmlTekst(attrs.getValue(i)), &hvorfor))
                Feil(XML_FATAL, u"Feil ved innlesning av skjemaplassering: " + hvorfor);
        }
        if (sisteUriType_ == NS_GML || sisteUriType_ == NS_GMLCE) {
            if (ErRotGeometri(el)) {
                // A document that is one geometry is one feature of it,
                // named by the geometry's element.
                rotGeometri_ = true;
                NyttObjekt(u, l, q, attrs);
                gruppe_->start = static_cast<int64_t>(KildePosisjon());
                FormStart(el, l, attrs);
                StartHandler(el, u, l, q, attrs);
            } else if (el != El::Ukjent || l != u"FeatureCollection") {
                IkkeHandtert(q);
            }
        } else if ((sisteUriType_ == NS_ANNET || sisteUriType_ == NS_INGEN) && datafil_ &&
                   GmlFinnRotArt(datafil_->Navn) == GmlRotArt::EttObjekt) {
            // The root is one feature, its children its properties.
            rotObjekt_ = true;
            NyttObjekt(u, l, q, attrs);
            gruppe_->start = static_cast<int64_t>(KildePosisjon());
        }
        return;
    }

    // One feature holds no members.
    if (rotObjekt_ && (el == El::Medlem || el == El::Medlemmer))
        IkkeHandtert(q);
    if (nivaa_ == 1 && iHode_ && sisteUriType_ == NS_GML && rotUriType_ != NS_GML && rotUriType_ != NS_WFS &&
        rotUriType_ != NS_ATOM && SjekkRotensInnhold(el, l, q))
        return;
    if (el != El::Ukjent) {
        StartHandler(el, u, l, q, attrs);
        return;
    }
    if (q != l && !u.empty() && !sisteUri_->iHodet) {
        sisteUri_->iHodet = hode_.HarNavnerom(u);
        const size_t kolon = q.find(u':');
        if (!sisteUri_->iHodet && kolon != std::u16string_view::npos && kolon + 1 < q.size())
            hode_.LeggTilNavnerom(q.substr(0, std::min<size_t>(kolon, 70)), u);
    }
    if (sisteUriType_ == NS_GML) {
        if (HoppOverStandardegenskap(l, q))
            return;
        IkkeHandtert(q);
    }
    if (nivaa_ == 1)
        NyttObjekt(u, l, q, attrs);
    else
        UkjentEgenskap(u, l, q, attrs);
}

void SAX2ZOZOHandlers::endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const qname)
{
    const std::u16string_view q = XmlTekst(qname);
    if (egenskapDybde_ != 0 && egenskapDybde_ == elementer_.size()) {
        if (gruppe_ && !gruppe_->egenskapPlasser.empty())
            gruppe_->egenskapPlasser.back().til = static_cast<int64_t>(KildePosisjon());
        egenskapDybde_ = 0;
    }
    El el = El::Ukjent;
    if (!elementer_.empty()) {
        el = elementer_.back();
        elementer_.pop_back();
    }
    if (elementer_.empty() && !forsteElement_) {
        // The root ends: new features would go before its end tag.
        rotSlutt_ = static_cast<int64_t>(KildePosisjon());
        if (objektSluttVenter_ && gruppe_) {
            gruppe_->slutt = rotSlutt_;
            objektSluttVenter_ = false;
        }
    } else {
        AvsluttObjektIRoten();
    }
    if (!aktiv_) {
        if (q == hoppNavn_) {
            aktiv_ = true;
            hoppNavn_.clear();
        }
        TomTekst();
        return;
    }
    if (samleTekst_ && (posModus_ || posListModus_ || koordModus_))
        AvsluttTekstElement();
    if (formOpptak_.Aktiv())
        FormSlutt();

    if (el == El::Ukjent && fremmed_.dybde == elementer_.size() + 1) {
        fremmed_.dybde = 0;
        AvsluttSrsDimensjon(q);
    }
    if (el == El::Ukjent && !fremmedeMedlemmer_.empty() && fremmedeMedlemmer_.back() == q) {
        el = El::Medlem;
        fremmedeMedlemmer_.pop_back();
    }
    // A feature straight in the root ends with its element; its bytes end
    // with its end tag, so that a new one can follow it.
    if (gruppe_ && gruppe_->iRot && !iHode_ && elementer_.size() + 1 == gruppe_->dybde && gruppe_->slutt < 0 &&
        !objektSluttVenter_) {
        objektSluttVenter_ = true;
        nivaa_ = 1;
        egenskap_ = nullptr;
        TomTekst();
        return;
    }
    if (HarSluttHandler(el)) {
        SluttHandler(el, q);
        TomTekst();
        return;
    }
    if (el == El::Ukjent || el == El::Navn) {
        // In gml:featureMembers a feature ends with its own element, told by
        // its depth: an element inside it is its property whatever its name
        // (a column named as its layer).
        if (el == El::Ukjent && medlemmerModus_ && gruppe_ && !iHode_ && gruppe_->dybde > 0 &&
            elementer_.size() + 1 == gruppe_->dybde) {
            objektSluttVenter_ = true;
            nivaa_ = 1;
            TomTekst();
            return;
        }
        AvsluttEgenskap(q);
    }
    TomTekst();
}

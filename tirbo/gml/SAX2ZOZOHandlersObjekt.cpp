// The GML reader's features: a feature element becomes one ZOZO group, its
// properties attributes, gml:id values and xlink:href references serial
// numbers; a finished feature is written into the file base.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include <xercesc/sax2/Attributes.hpp>

#include "CTirbo.h"
#include "CTirboUnntak.h"
#include "GmlLesekilde.h"
#include "GmlRotform.h"
#include "SAX2ZOZOHandlers.h"
#include "TbXerces.h"
#include "UT_Dato.h"
#include "UT_Sidefil.h"
#include "UT_Sti.h"
#include "UT_Format.h"
#include "UT_Tekst.h"
#include "VisXmlMelding.h"

namespace {

constexpr std::u16string_view XLINK = u"http://www.w3.org/1999/xlink";
constexpr std::u16string_view XSI = u"http://www.w3.org/2001/XMLSchema-instance";

const std::array<const char16_t*, 23> GRUPPENAVN = {
    u"SLUTT", u"PUNKT", u"LINJE", u"KURVE", u"BUE", u"BUEP", u"SIRKEL", u"SIRKELP", u"KLOTOIDE", u"SVERM",
    u"TEKST", u"TRASE", u"FLATE", u"MULTIFLATE", u"BEZIER", u"RASTER", u"DEF", u"OBJDEF", u"MLINJE",
    u"STRUKTUR", u"OBJEKT", u"SYMBOL", u"HODE"};

// Takes the kind as an index into the table, so the order of the names must follow the kind
// numbers. A kind outside 0 to 22, such as -1 or 23, is written as OBJEKT.
const char16_t* gruppenavn(int16_t type)
{
    return type >= 0 && type < static_cast<int16_t>(GRUPPENAVN.size()) ? GRUPPENAVN[type] : u"OBJEKT";
}

// The answer is a view into the caller's text, good only as long as that text is. A text of blanks
// alone gives an empty view, since the first loop runs a up to b and the second then has nothing
// to do.
std::u16string_view trimmet(std::u16string_view s)
{
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == u' ' || s[a] == u'\t' || s[a] == u'\r' || s[a] == u'\n'))
        ++a;
    while (b > a && (s[b - 1] == u' ' || s[b - 1] == u'\t' || s[b - 1] == u'\r' || s[b - 1] == u'\n'))
        --b;
    return s.substr(a, b - a);
}

// A value's control characters count as blanks.
bool kontrolltegn(char16_t c)
{
    return c < 0x20 || c == 0x7F;
}

// The id of a reference: the text after a leading "#", up to the next "#".
std::u16string referanseId(std::u16string_view ref)
{
    // One leading "#" is dropped before the search for the next. So "#a#b" gives "a", "a" gives
    // "a", and "#" gives an empty id.
    if (!ref.empty() && ref[0] == u'#')
        ref.remove_prefix(1);
    return std::u16string(ref.substr(0, ref.find(u'#')));
}

} // namespace

// ---- Values ----

std::u16string SAX2ZOZOHandlers::KonverterVerdi(std::u16string_view inn, int32_t verditype, bool* kortDato)
{
    std::u16string ut;
    KonverterVerdi(inn, verditype, ut, kortDato);
    return ut;
}

// Writes into the caller's string so that its room can be used again. For the text types inn must
// not be a view of ut, as ut is filled before inn is read.
void SAX2ZOZOHandlers::KonverterVerdi(std::u16string_view inn, int32_t verditype, std::u16string& ut,
                                      bool* kortDato)
{
    if (kortDato)
        *kortDato = false;
    // Without the blanks (control characters among them) at its ends.
    size_t a = 0, b = inn.size();
    while (a < b && (inn[a] == u' ' || kontrolltegn(inn[a])))
        ++a;
    while (b > a && (inn[b - 1] == u' ' || kontrolltegn(inn[b - 1])))
        --b;
    inn = inn.substr(a, b - a);
    if (verditype == GML_VERDI_TEKST || verditype == GML_VERDI_TEKST2) {
        // A text with double quotes in it goes in apostrophes, as ZOZO
        // writes it, so that its characters are kept; only with both kinds
        // inside do the double quotes become apostrophes, so that the
        // value's quotes are the only ones of their kind.
        const bool dobbel = inn.find(u'"') != std::u16string_view::npos;
        const bool enkel = inn.find(u'\'') != std::u16string_view::npos;
        const char16_t sitat = dobbel && !enkel ? u'\'' : u'"';
        // The whole string is filled with the quote first and the inside written over, which
        // leaves one quote at each end. The text a"b becomes 'a"b', while a"b'c has both kinds and
        // becomes "a'b'c". An empty text becomes two quotes with nothing between them.
        ut.assign(inn.size() + 2, sitat);
        for (size_t i = 0; i < inn.size(); ++i) {
            const char16_t c = inn[i];
            ut[i + 1] = kontrolltegn(c) ? u' ' : (c == u'"' && sitat == u'"') ? u'\'' : c;
        }
        return;
    }
    ut.assign(inn);
    for (char16_t& c : ut)
        if (kontrolltegn(c))
            c = u' ';
    switch (verditype) {
    case GML_VERDI_DATO:
    case GML_VERDI_DATOTID: {
        // The date is worked out in a copy, so a text that can't be read as a date, or one that
        // comes out shorter than eight characters, stays in ut as it was given. Only the short one
        // sets the flag, which AvsluttEgenskap turns into a warning.
        std::u16string d = ut;
        if (!UT_TolkDatoTid(d))
            return;
        if (d.size() < 8) {
            if (kortDato)
                *kortDato = true;
            return;
        }
        ut = std::move(d);
        return;
    }
    case GML_VERDI_BOOLSK:
        // The compare is exact. A text other than these four is kept as it stands.
        if (ut == u"true" || ut == u"1")
            ut = u"JA";
        else if (ut == u"false" || ut == u"0")
            ut = u"NEI";
        return;
    default:
        return;
    }
}

// ---- Attributes of an element ----

bool SAX2ZOZOHandlers::ErGmlUri(const XMLCh* uri) const
{
    // The same namespace string tends to come again and again, so its pointer is tried before its
    // text. Only a pointer whose text has passed the test is kept; a no is worked out anew each
    // time.
    if (uri && uri == gmlUri_)
        return true;
    const std::u16string_view u = XmlTekst(uri);
    if (!GmlErGmlNavnerom(u))
        return false;
    gmlUri_ = uri;
    return true;
}

bool SAX2ZOZOHandlers::ErGmlIdAttributt(const xercesc::Attributes& attrs, XMLSize_t i, const XMLCh* lokalt) const
{
    // Asked of nearly every element: the local name is tested in place.
    return lokalt && lokalt[0] == u'i' && lokalt[1] == u'd' && lokalt[2] == 0 &&
           (ErGmlUri(attrs.getURI(i)) || XmlTekst(attrs.getQName(i)) == u"gml:id");
}

// The view points into the parser's attributes and lasts no longer than the callback, which is why
// NyttObjekt copies it before it does anything else.
std::u16string_view SAX2ZOZOHandlers::GmlId(const xercesc::Attributes& attrs) const
{
    const XMLSize_t antall = attrs.getLength();
    for (XMLSize_t i = 0; i < antall; ++i)
        if (ErGmlIdAttributt(attrs, i, attrs.getLocalName(i)))
            return XmlTekst(attrs.getValue(i));
    // GML 2 gives the id without a namespace (fid).
    return antall > 0 ? XmlTekst(attrs.getValue(u"fid")) : std::u16string_view();
}

// Gathers in one pass what would otherwise take a search for each attribute. The flags, not the
// texts, tell that one is found, so the first of each kind wins even when its value is empty. The
// views in the answer last as long as the parser's attributes.
SAX2ZOZOHandlers::FormAttributter SAX2ZOZOHandlers::LesFormAttributter(const xercesc::Attributes& attrs) const
{
    FormAttributter a;
    bool harId = false, harFid = false, harHref = false, harOrientering = false;
    std::u16string_view fid;
    for (XMLSize_t i = 0; i < attrs.getLength(); ++i) {
        const XMLCh* lokalt = attrs.getLocalName(i);
        // An unprefixed name (fid, orientation) is its own qualified name.
        const std::u16string_view navn = XmlTekst(lokalt ? lokalt : attrs.getQName(i));
        if (!harId && ErGmlIdAttributt(attrs, i, lokalt)) {
            a.id = XmlTekst(attrs.getValue(i));
            harId = true;
        } else if (!harHref && (navn == u"href" || !lokalt) && ErXlinkHref(attrs, i)) {
            a.href = XmlTekst(attrs.getValue(i));
            harHref = true;
        } else if (!harFid && navn == u"fid" && XmlTekst(attrs.getQName(i)) == u"fid") {
            fid = XmlTekst(attrs.getValue(i));
            harFid = true;
        } else if (!harOrientering && navn == u"orientation" && XmlTekst(attrs.getQName(i)) == u"orientation") {
            a.orientering = XmlTekst(attrs.getValue(i));
            harOrientering = true;
        }
    }
    // A fid counts only where there is no gml:id at all. With gml:id="" and fid="7" the id stays
    // empty.
    if (!harId)
        a.id = fid;
    return a;
}

// Takes an href in the xlink namespace whatever its prefix, and else the literal name xlink:href.
// As in ErGmlUri, the pointer of a namespace that matched is kept to spare the next text compare.
bool SAX2ZOZOHandlers::ErXlinkHref(const xercesc::Attributes& attrs, XMLSize_t i) const
{
    const XMLCh* lokalt = attrs.getLocalName(i);
    if (lokalt && XmlTekst(lokalt) == u"href") {
        const XMLCh* uri = attrs.getURI(i);
        if (uri && uri == xlinkUri_)
            return true;
        if (XmlTekst(uri) == XLINK) {
            xlinkUri_ = uri;
            return true;
        }
    }
    return XmlTekst(attrs.getQName(i)) == u"xlink:href";
}

// Null means that there is no such attribute; an attribute with an empty value gives a pointer to
// an empty text, so a caller can tell the two apart.
const XMLCh* SAX2ZOZOHandlers::Href(const xercesc::Attributes& attrs) const
{
    for (XMLSize_t i = 0; i < attrs.getLength(); ++i) {
        if (ErXlinkHref(attrs, i))
            return attrs.getValue(i);
    }
    return nullptr;
}

bool SAX2ZOZOHandlers::ErNil(const xercesc::Attributes& attrs) const
{
    for (XMLSize_t i = 0; i < attrs.getLength(); ++i)
        if (XmlTekst(attrs.getLocalName(i)) == u"nil" && XmlTekst(attrs.getURI(i)) == XSI)
            return XmlTekst(attrs.getValue(i)) == u"true";
    return false;
}

// ---- The id map ----

bool SAX2ZOZOHandlers::FinnGmlId(std::u16string_view id, int32_t& snr, bool& definert) const
{
    // The latest answers are kept in a small ring, misses too, since the same id is often asked
    // for several times in a row. An answer counts only while the map has the version it was
    // looked up at.
    const IdSvar* svar = nullptr;
    for (const IdSvar& s : idSvar_)
        if (s.versjon == idKart_.Versjon() && s.id == id)
            svar = &s;
    if (!svar) {
        IdSvar& ny = idSvar_[nesteIdSvar_];
        // The slots are taken in turn, so the oldest answer gives way to the new one.
        nesteIdSvar_ = (nesteIdSvar_ + 1) % idSvar_.size();
        const int32_t* lagret = idKart_.Finn(id);
        ny.id.assign(id);
        ny.versjon = idKart_.Versjon();
        ny.funnet = lagret != nullptr;
        ny.lagret = lagret ? *lagret : 0;
        svar = &ny;
    }
    if (!svar->funnet)
        return false;
    // The sign in the map carries the state: 12 is group 12 with its feature read, -12 is group 12
    // as a placeholder still waiting for it. When the id is unknown, snr and definert are left as
    // the caller had them.
    snr = std::abs(svar->lagret);
    definert = svar->lagret > 0;
    return true;
}

void SAX2ZOZOHandlers::LagreGmlId(std::u16string_view id, int32_t snr, bool definert)
{
    idKart_.Sett(id, definert ? snr : -snr);
}

void SAX2ZOZOHandlers::LagreGmlIdOmUdefinert(std::u16string_view id, int32_t snr)
{
    bool ny = false;
    // Takes the id only if no one has defined it. A stored -7 or a new entry becomes snr, while a
    // stored 5 stays 5, so a geometry's id can't take over a number that already belongs to a
    // feature.
    int32_t& lagret = idKart_.FinnEllerLag(id, ny);
    if (ny || lagret <= 0)
        lagret = snr;
}

// ---- Groups and references ----

void SAX2ZOZOHandlers::NyGruppe(int16_t type, LC_BGR& bgr, int32_t& snr)
{
    if (tirbo_->LC_NyGr(datafil_, gruppenavn(type), &bgr, &snr) < 0)
        Feil(XML_FATAL, u"Kunne ikke opprette gruppe");
}

bool SAX2ZOZOHandlers::FinnReferanse(std::u16string_view ref, LC_BGR& bgr, int32_t& snr)
{
    const std::u16string id = referanseId(ref);
    bool definert = false;
    if (FinnGmlId(id, snr, definert)) {
        if (!tirbo_->LC_FiSn(datafil_, snr, &bgr))
            Feil(XML_FATAL, u"Kunne ikke lese gruppe");
        return true;
    }
    // A reference to what comes later: a placeholder group now, which the
    // feature with that id is written into.
    CTirboHuskBgr husk(*tirbo_);
    NyGruppe(L_OBJEKT, bgr, snr);
    if (!tirbo_->LC_WxGr(LC_SKRIV_VENT))
        Feil(XML_FATAL, u"Kunne ikke skrive gruppe");
    HuskAvtrykk(false);
    // Stored as not defined, so the number can still be taken. If "#a" gets group 7 here, the map
    // holds -7; when the feature with gml:id a comes, TildelSnr finds 7, writes into that group
    // and stores 7. References written before then still point to the right group.
    LagreGmlId(id, snr, false);
    ++antallPlassholdere_;
    return true;
}

void SAX2ZOZOHandlers::LesXlinker(const xercesc::Attributes& attrs)
{
    // The references are hung under the current property, so the caller must have set egenskap_
    // first. With no current property they are passed over.
    if (!egenskap_)
        return;
    for (XMLSize_t i = 0; i < attrs.getLength(); ++i) {
        if (!ErXlinkHref(attrs, i))
            continue;
        const std::u16string verdi(XmlTekst(attrs.getValue(i)).substr(0, 1024));
        if (verdi.empty())
            continue;
        std::unique_ptr<GmlEgenskap> under;
        // A value that begins with "#" points within the document and becomes the serial number of
        // a group, made now if need be. Other values are kept as quoted text. The 1024 character
        // cut comes before this, so it holds for both.
        if (verdi[0] == u'#') {
            LC_BGR bgr;
            int32_t snr = 0;
            FinnReferanse(verdi, bgr, snr);
            under = std::make_unique<GmlEgenskap>(0, u"REF");
            under->verdi = UT_Fmt(u"%d", snr);
        } else {
            under = std::make_unique<GmlEgenskap>(0, u"xlink");
            under->verdi = KonverterVerdi(verdi, GML_VERDI_TEKST);
        }
        under->harVerdi = true;
        egenskap_->LeggTilUnder(std::move(under))->SettIBruk();
    }
}

// ---- Features ----

void SAX2ZOZOHandlers::NyttObjekt(std::u16string_view uri, std::u16string_view lokalt, std::u16string_view qnavn,
                                  const xercesc::Attributes& attrs)
{
    // The id's slot is fetched while the feature before is written.
    const std::u16string id(GmlId(attrs));
    if (!id.empty())
        idKart_.Forbered(id);
    // The feature before must be written before this id is looked up, because its own id is marked
    // as defined during that write. In the other order two neighbours with the same gml:id would
    // not be seen as duplicates.
    AvsluttObjekt(true);
    int32_t snr = 0;
    bool definert = false;
    // An id known only from a reference is no duplicate: definert is then false, and the feature
    // will fill the placeholder.
    if (!id.empty() && FinnGmlId(id, snr, definert) && definert)
        Feil(XML_FATAL, u"Datafilen har flere grupper med samme GML-ID");
    std::unique_ptr<GmlGruppe> g = malKilde_ ? malKilde_->FinnObjektmal(lokalt, qnavn, uri) : nullptr;
    if (g) {
        g->lager = &lager_;
    } else {
        // With no template for the element the feature starts with one line, OBJTYPE, at level 2.
        // Its value is set directly and marked as in use, as SkrivGruppe leaves out properties
        // that are not.
        g = lager_.NyGruppe();
        auto ot = lager_.NyEgenskap(2, u"OBJTYPE");
        ot->verdi = valg_.fjernPrefix ? lokalt : qnavn;
        ot->harVerdi = true;
        ot->navnerom = uri;
        ot->iBruk = true;
        ot->verditype = -1;
        g->objtype = g->LeggTil(std::move(ot));
    }
    g->gmlId = id;
    // A feature straight in the root (no member element around it) begins
    // at its own element.
    g->iRot = !rotGeometri_ && !medlemmerModus_ && elementer_.size() == 2;
    g->dybde = rotGeometri_ ? 0 : elementer_.size();
    // The first byte of the feature in the document. Where a member element surrounds it the range
    // begins at that element, else at the feature itself; utenMedlem records which of the two it
    // was.
    g->start = medlemmerModus_ || g->iRot ? static_cast<int64_t>(KildePosisjon()) : medlemStart_;
    g->utenMedlem = medlemmerModus_ || rotGeometri_ || rotObjekt_ || g->iRot;
    egenskapDybde_ = 0;
    gruppe_ = std::move(g);
    nivaa_ = 2;
    samleTekst_ = false;
    iObjekt_ = true;
    iHode_ = false;
}

// Ends the current feature, written or dropped, and brings the reader back to the level between
// features. Asking for a write with no current group throws; a header group is let go without
// being written here.
void SAX2ZOZOHandlers::AvsluttObjekt(bool skriv)
{
    if (skriv) {
        if (!gruppe_)
            throw CTirboUnntakUtv(XML_FATAL, std::max<int64_t>(Linje() - 1, 0), 0, u"Kan ikke lese datagruppe");
        if (iHode_) {
            iHode_ = false;
        } else if (!gruppe_->iRot || !gruppe_->egenskapPlasser.empty() || !gruppe_->gmlId.empty()) {
            // An element straight in the root with no element in it (a
            // title, a reference) is the root's own, no feature.
            SkrivObjekt(*gruppe_);
        }
    }
    // The group goes back to the store for use again. The pointers to its current property and
    // geometry are cleared right after, as they must not outlive it.
    lager_.TaTilbake(std::move(gruppe_));
    egenskap_ = nullptr;
    geometri_ = nullptr;
    nivaa_ = 1;
    iBrukt_ = 0;
    navneTelling_ = false;
    nyeNavn_.clear();
}

// Finds the group for a feature in a fixed order: the number it already has, the one kept for its
// gml:id, a placeholder for its geometry's id, and last a new group. On return the group is in the
// buffer, and the answer tells whether it was made here; SkrivGruppe needs that to know if the
// kind's name must be put in.
bool SAX2ZOZOHandlers::TildelSnr(GmlGruppe& g, int16_t type, LC_BGR& bgr)
{
    bool ny = false;
    if (g.snr <= 0) {
        int32_t snr = 0;
        bool definert = false;
        const GmlGeometri* egen = g.punktGeo ? g.punktGeo : g.flateGeo;
        if (!g.gmlId.empty() && FinnGmlId(g.gmlId, snr, definert)) {
            // Only a number that is still undefined is taken through the geometry's id. With -4 in
            // the map the feature gets group 4; with 4 that group belongs to another feature, and
            // this one gets a new group.
            g.snr = snr;
        } else if (egen && !egen->id.empty() && FinnGmlId(egen->id, snr, definert) && !definert) {
            // A boundary referred to before its feature came: the feature
            // takes the placeholder's group.
            g.snr = snr;
        } else {
            NyGruppe(type, bgr, snr);
            g.snr = snr;
            ny = true;
        }
    }
    // From here on the id counts as defined, and a later feature with the same id is stopped in
    // NyttObjekt.
    if (!g.gmlId.empty())
        LagreGmlId(g.gmlId, g.snr, true);
    // A group made just now is the buffer group already.
    if (!ny && (!tirbo_->LC_FiSn(datafil_, g.snr, &bgr) ||
                tirbo_->LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0))
        Feil(XML_FATAL, u"Kunne ikke lese gruppe");
    return ny;
}

// Settles the kind of the feature from the geometry that came, and then writes it one of three
// ways: a multicurve as one or more groups for each curve, a curve or swarm too long for a group
// in pieces, and all else as one group. Each way ends with the ids and the byte range being noted.
void SAX2ZOZOHandlers::SkrivObjekt(GmlGruppe& g)
{
    kildeGrupper_.clear();
    kildeTeksterFor_.clear();
    kildeLinjeplasser_.clear();
    // While this pointer is set, SkrivGruppe notes where the texts came from. It clears the
    // pointer itself, so only the first group of the feature adds to the list.
    kildeTekster_ = &kildeTeksterFor_;
    if (g.gruppetype == L_FLATE || g.gruppetype == L_MULTIFLATE) {
        if (!g.flateGeo && g.punktGeo) {
            g.gruppetype = g.punktGeo->type == GML_GEO_PUNKT ? L_PUNKT : L_KURVE;
        } else if (g.flateGeo && !g.flateGeo->flater.empty() && !g.punktGeo) {
            double e = 0, n = 0;
            // This must come before TildelSnr. RepPunkt may read boundary groups into the buffer,
            // and TildelSnr then puts the feature's own group there for SkrivGruppe to fill.
            if (RepPunkt(g.flateGeo->flater.front(), e, n)) {
                GmlGeometri* p = g.NyGeometri(GML_GEO_PUNKT, u"");
                p->ost = {e};
                p->nord = {n};
                // punktEgenskap is left unset, as no property of the document gave this point.
                // HuskKilde knows a computed point by that.
                g.punktGeo = p;
            }
        }
        if (g.flateGeo)
            g.gruppetype = g.flateGeo->flater.size() > 1 ? L_MULTIFLATE : L_FLATE;
    }
    GmlGeometri* p = g.punktGeo;
    if (p && p->type == GML_GEO_SVERM && p->ost.empty()) {
        for (const GmlGeometri* d : p->deler) {
            if (d->ost.empty())
                continue;
            p->ost.push_back(d->ost[0]);
            p->nord.push_back(d->nord[0]);
            if (!d->hoyde.empty() || !p->hoyde.empty()) {
                // Heights go by the same index as the points, so those missing before the first
                // height are filled in. If only the third of three points has a height, 5, the
                // list becomes none, none, 5. Without any height it stays empty.
                p->hoyde.resize(p->ost.size() - 1, GML_INGEN_HOYDE);
                p->hoyde.push_back(d->hoyde.empty() ? GML_INGEN_HOYDE : d->hoyde[0]);
            }
        }
    }
    if (p && p->type == GML_GEO_MULTIKURVE && !g.flateGeo) {
        if (p->deler.empty())
            Feil(XML_FATAL, u"Kunne ikke lese gruppe med multikurve");
        std::vector<GmlDel> deler;
        bool forste = true;
        for (GmlGeometri* kurve : p->deler) {
            // Only the first curve may take the feature's own number; the groups of the others are
            // gathered in deler, which HuskIder stores with the feature.
            SkrivKurvedeler(g, *kurve, forste, deler);
            forste = false;
        }
        HuskIder(g, deler);
        HuskKilde(g);
        ++antallGrupper_;
        return;
    }
    if (p && (p->type == GML_GEO_KURVE || p->type == GML_GEO_SVERM) && !g.flateGeo &&
        p->AntallPunkt() > static_cast<size_t>(LC_MAX_PKT)) {
        std::vector<GmlDel> deler;
        SkrivKurvedeler(g, *p, true, deler);
        HuskIder(g, deler);
        HuskKilde(g);
        ++antallGrupper_;
        return;
    }

    LC_BGR bgr;
    const bool ny = TildelSnr(g, g.gruppetype, bgr);
    const int32_t snr = g.snr;
    const GmlGeometri* egen = p ? p : g.flateGeo;
    if (egen && !egen->id.empty())
        LagreGmlIdOmUdefinert(egen->id, snr);
    HuskIder(g);
    // A multicurve gets this far only beside a surface. It has its points in its parts, so no
    // coordinates are written from it.
    const GmlGeometri* koord = p && p->type != GML_GEO_MULTIKURVE ? p : nullptr;
    SkrivGruppe(g, g.gruppetype, koord, 0, koord ? koord->AntallPunkt() : 0, g.flateGeo, ny);
    ++antallGrupper_;
    kildepos_.Husk(bgr.lNr, g.start, g.slutt);
    kildeGrupper_.push_back(bgr.lNr);
    HuskKilde(g);
}

// Adds the feature to the map between groups and bytes of the document. It must follow the
// writing, which fills the lists of groups, lines and texts used here, and it clears the text
// pointer in case no group did.
void SAX2ZOZOHandlers::HuskKilde(const GmlGruppe& g)
{
    kildeTekster_ = nullptr;
    const std::vector<uint64_t> ingen;
    // The first group's lines were kept as it was written.
    const bool medLinjer = kildeLinjerFor_;
    kildeLinjerFor_ = false;
    if (!kildeGyldig_)
        return;
    // The features must come in the document's order and not overlap. One that has no group, no
    // proper byte range, or begins before the last one ended makes the whole map invalid, and
    // nothing more is collected for it.
    if (kildeGrupper_.empty() || g.start < 0 || g.slutt < g.start ||
        (!kilde_.objekter.empty() && g.start < kilde_.objekter.back().slutt)) {
        kildeGyldig_ = false;
        return;
    }
    GmlKildeObjekt o;
    o.gruppe = kildeGrupper_.front();
    o.start = g.start;
    o.slutt = g.slutt;
    o.utenMedlem = g.utenMedlem;
    // A surface's boundaries are its feature's too.
    if (g.flateGeo)
        for (const GmlFlate& f : g.flateGeo->flater) {
            for (const GmlRingElement& el : f.ytre.elementer)
                kildeGrupper_.push_back(el.bgr.lNr);
            for (const GmlRing& r : f.indre)
                for (const GmlRingElement& el : r.elementer)
                    kildeGrupper_.push_back(el.bgr.lNr);
        }
    // The texts within the feature's bytes, in their order.
    size_t n = 0;
    // The texts that hold are moved to the front of the same list, and n counts them. With the
    // ranges 10-20, 15-18 and 25-30 the second overlaps the first and is dropped, and the third
    // moves to its place.
    for (size_t i = 0; i < kildeTeksterFor_.size(); ++i) {
        const GmlKildeTekst& t = kildeTeksterFor_[i];
        if (t.fra >= o.start && t.til <= o.slutt && (n == 0 || t.fra >= kildeTeksterFor_[n - 1].til))
            kildeTeksterFor_[n++] = t;
    }
    kildeTeksterFor_.resize(n);
    // The properties within the feature's bytes, in their order, with the
    // lines each gave and the one that holds the geometry the group is
    // written with (a surface's, else its point's or curve's).
    auto topp = [](const GmlEgenskap* e) {
        // The geometry may lie in a nested property, but the map holds the outermost ones, so the
        // search climbs to the top. The answer -1 matches no property, since those taken below
        // begin at the feature's start or later.
        while (e && e->forelder)
            e = e->forelder;
        return e ? e->elementFra : int64_t{-1};
    };
    const bool flate = g.gruppetype == L_FLATE || g.gruppetype == L_MULTIFLATE;
    const int64_t skrevet = topp(flate ? g.flateEgenskap : g.punktEgenskap);
    const int64_t tatt = flate && g.punktGeo ? topp(g.punktEgenskap) : -1;
    std::vector<GmlKildeEgenskap>& plasser = kildeEgenskaper_;
    plasser.clear();
    // The lines of a property by where it begins (the last noted there): a
    // feature of many properties is not searched through for each.
    std::unordered_map<int64_t, const GmlKildeEgenskap*> linjerVed;
    // Up to this many entries a plain search is used, above it the map. Both keep the last entry
    // noted for a position, so the answer is the same either way.
    constexpr size_t FAA = 16;
    if (kildeLinjeplasser_.size() > FAA)
        for (const GmlKildeEgenskap& l : kildeLinjeplasser_)
            linjerVed[l.fra] = &l;
    for (const GmlGruppe::Plass& p : g.egenskapPlasser) {
        // A property outside the feature's bytes, or one that begins no later than the end of the
        // one before, is left out without harm to the rest of the map.
        if (p.fra < o.start || p.til < p.fra || p.til >= o.slutt || (!plasser.empty() && p.fra <= plasser.back().til))
            continue;
        GmlKildeEgenskap e;
        e.fra = p.fra;
        e.til = p.til;
        if (kildeLinjeplasser_.size() > FAA) {
            if (const auto it = linjerVed.find(p.fra); it != linjerVed.end()) {
                e.linje = it->second->linje;
                e.antall = it->second->antall;
            }
        } else {
            for (const GmlKildeEgenskap& l : kildeLinjeplasser_)
                if (l.fra == p.fra) {
                    e.linje = l.linje;
                    e.antall = l.antall;
                }
        }
        // 1 marks the property with the geometry that the group is written with, 2 the point or
        // curve that came beside a surface, and 0 the others. KlargjorKildekart uses the marks to
        // decide which properties need the group's points.
        e.geometri = p.fra == skrevet ? 1 : p.fra == tatt ? 2 : 0;
        e.beregnetPunkt = e.geometri == 1 && flate && !g.punktEgenskap;
        plasser.push_back(e);
    }
    kilde_.LeggTil(o, kildeGrupper_, medLinjer ? std::span<const uint64_t>(kildeLinjer_) : std::span<const uint64_t>(ingen),
                   kildeTeksterFor_, plasser);
    kildeLinjer_.clear();
}

// Takes the fingerprint of the group in the buffer, so it must be called straight after the write,
// before another group is read or made.
void SAX2ZOZOHandlers::HuskAvtrykk(bool medLinjer)
{
    if (!kildeGyldig_)
        return;
    LC_BGR b{};
    if (!tirbo_->LC_GetCurBgr(&b) || b.pFil != datafil_ || b.lNr < 1)
        return;
    const size_t nr = static_cast<size_t>(b.lNr);
    if (nr >= gruppeAvtrykk_.size()) {
        // The group number is the index, and slot 0 is unused. Growth at least doubles: from 100
        // slots, group 100 gives 200 and group 500 gives 501. Both lists get the same length, so a
        // test against one holds for the other.
        gruppeAvtrykk_.resize(std::max<size_t>(nr + 1, gruppeAvtrykk_.size() * 2));
        harAvtrykk_.resize(gruppeAvtrykk_.size());
    }
    if (medLinjer) {
        kildeLinjer_.clear();
        // Tells HuskKilde that the lines belong to the feature now being written. Without it the
        // map gets an empty list, and KlargjorKildekart reads the lines back.
        kildeLinjerFor_ = true;
    }
    gruppeAvtrykk_[nr] = GmlBufferAvtrykk(*tirbo_, medLinjer ? &kildeLinjer_ : nullptr);
    harAvtrykk_[nr] = 1;
}

bool SAX2ZOZOHandlers::KlargjorKildekart(std::u16string& sti)
{
    sti = GmlKildekartSti(*tirbo_, datafil_->Navn);
    // Done before the tests below, so it also happens when the answer is false and no new map is
    // made.
    UT_FjernSidefil(sti, 1);
    const std::optional<GmlTegnsettArt> tegnsett = GmlDokumentetsTegnsett(datafil_->Navn);
    if (!kildeGyldig_ || (!rotGeometri_ && !rotObjekt_ && rotSlutt_ < 0) || !tegnsett)
        return false;
    GmlKildekart& k = kilde_;
    k.tegnsett = *tegnsett;
    if (!GmlDokumentTid(datafil_->Navn, k.storrelse, k.tid, &k.fil))
        return false;
    // The bytes the reading took, read whole: the map names them, as the
    // file was when they were read, whatever another program did to its
    // status meanwhile (the same file of the same size as at the opening).
    // Without them, the document as it was when its reading began: one
    // changed since has no map.
    GmlLesteBytes* lest = skjemaHandler_ ? skjemaHandler_->LesteBytes() : nullptr;
    uint64_t lestAvtrykk = 0;
    // The complete bytes that the reader took are preferred to the file's present state. A size of
    // 0 or more in GmlLagret means that the state at the opening is known, and only then is there
    // something to compare with.
    if (lest && lest->Hel(&lestAvtrykk)) {
        if (datafil_->GmlLagret.storrelse >= 0 && !UT_SammeFilOgLengde(lest->fil, datafil_->GmlLagret))
            return false;
        k.fil = lest->fil;
        k.storrelse = lest->fil.storrelse;
        k.harBytesAvtrykk = true;
        k.bytesAvtrykk = lestAvtrykk;
    } else if (datafil_->GmlLagret.storrelse >= 0 && !UT_UendretFil(k.fil, datafil_->GmlLagret)) {
        return false;
    }
    k.rotGeometri = rotGeometri_;
    k.rotObjekt = rotObjekt_;
    // Where the root is itself the geometry or the feature, the range is the whole document. Else
    // the last feature must end no later than the root does, which is tested next.
    k.rotSlutt = rotGeometri_ || rotObjekt_ ? k.storrelse : rotSlutt_;
    if (!k.objekter.empty() && k.objekter.back().slutt > k.rotSlutt)
        return false;
    CTirboHuskBgr husk(*tirbo_);
    std::vector<const GmlGruppeAvtrykk*> avtrykk;
    std::vector<uint64_t> linjer;
    for (GmlKildeObjekt& o : k.objekter) {
        avtrykk.clear();
        const std::span<const int32_t> grupper = k.Grupper(o);
        for (int32_t nr : grupper) {
            const size_t i = static_cast<size_t>(nr);
            // One missing fingerprint is enough to end the loop. The list is then shorter than the
            // groups, and the feature's fingerprint is made by reading them back from the file
            // base instead.
            if (i >= harAvtrykk_.size() || !harAvtrykk_[i])
                break;
            avtrykk.push_back(&gruppeAvtrykk_[i]);
        }
        if (avtrykk.size() == grupper.size() && o.antallLinjer > 0) {
            o.geoAvtrykk = GmlObjektAvtrykk(avtrykk);
        } else if (!GmlObjektAvtrykk(*tirbo_, datafil_, grupper, o.geoAvtrykk, &linjer)) {
            return false;
        } else {
            // Read back.
            k.SettLinjer(o, linjer);
        }
        // The points of the first group, where they are another geometry
        // of the feature than the one it is written with, or the point the
        // reader put inside its surface.
        for (uint32_t i = 0; i < o.antallEgenskaper; ++i) {
            GmlKildeEgenskap& e = k.egenskaper[o.egenskaperFra + i];
            if (e.geometri != 2 && !e.beregnetPunkt)
                continue;
            const size_t nr = static_cast<size_t>(o.gruppe);
            if (nr < harAvtrykk_.size() && harAvtrykk_[nr]) {
                e.punkter = gruppeAvtrykk_[nr].punkter;
                continue;
            }
            const LC_BGR b{datafil_, o.gruppe};
            if (tirbo_->LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                return false;
            e.punkter = GmlBufferAvtrykk(*tirbo_).punkter;
        }
    }
    return true;
}

// Notes the ids and names that a group alone can't show, for the feature's serial number. A
// feature with none of them and no further groups adds nothing.
void SAX2ZOZOHandlers::HuskIder(const GmlGruppe& g, std::span<const GmlDel> deler)
{
    if (g.snr <= 0)
        return;
    // A surface's own id is the surface's, not its representation point's.
    const GmlGeometri* geo = g.flateGeo ? g.flateGeo : g.punktGeo;
    const std::u16string_view ingen;
    const std::u16string_view geometri = geo ? std::u16string_view(geo->id) : ingen;
    const std::u16string_view element = geo ? std::u16string_view(geo->element) : ingen;
    const std::u16string_view form = geo ? std::u16string_view(geo->form) : ingen;
    if (!g.gmlId.empty() || !geometri.empty() || !element.empty() || !form.empty() || !deler.empty())
        ider_.LeggTil(g.snr, g.gmlId, geometri, element, form, deler);
}

void SAX2ZOZOHandlers::SkrivKurvedeler(GmlGruppe& g, const GmlGeometri& geo, bool forsteMedId,
                                       std::vector<GmlDel>& deler)
{
    // A curve longer than a group holds is written as several groups that
    // share their joint points, a swarm as several swarms; each carries the
    // feature's attributes.
    const int16_t type = geo.type == GML_GEO_SVERM ? L_SVERM : geo.type == GML_GEO_PUNKT ? L_PUNKT : L_KURVE;
    const size_t n = geo.AntallPunkt();
    // If a group held 1000 points, a curve of 2500 would be cut into 0-1000, 999-1999 and
    // 1998-2500, the end index not included, so the pieces meet in a shared point. A swarm has no
    // line to keep whole and is cut at 1000 and 2000.
    const size_t overlapp = type == L_SVERM ? 0 : 1;
    const size_t maks = static_cast<size_t>(LC_MAX_PKT);
    if (n > maks && !deltAdvart_) {
        deltAdvart_ = true;
        VisXmlMelding(XML_ADVARSEL, Linje(), Kolonne(),
                      UT_Fmt(u"Geometrien har %d punkter, flere enn en gruppe kan ha (%d); den deles i flere grupper",
                             static_cast<int32_t>(n), LC_MAX_PKT));
    }
    size_t fra = 0;
    bool forste = true;
    do {
        const size_t til = std::min(n, fra + maks);
        LC_BGR bgr;
        int32_t snr = 0;
        bool ny = true;
        if (forste && forsteMedId) {
            ny = TildelSnr(g, type, bgr);
        } else {
            NyGruppe(type, bgr, snr);
            // The flag is true for a piece that continues the group before it, and false for the
            // first piece of another curve in a multicurve.
            deler.push_back(GmlDel{snr, !forste});
        }
        SkrivGruppe(g, type, &geo, fra, til, nullptr, ny);
        kildepos_.Husk(bgr.lNr, g.start, g.slutt);
        kildeGrupper_.push_back(bgr.lNr);
        forste = false;
        // The end is tested before the step back by the overlap, else a curve's last point would
        // be written again and again. As the test comes after the write, a geometry without points
        // still gives one group.
        if (til >= n)
            break;
        fra = til - overlapp;
    } while (true);
}

// Fills the group in the buffer and writes it: attributes first, then the references of a surface,
// then the coordinates. The caller must have made or read the group just before, and nyGruppe
// false means that it was read.
void SAX2ZOZOHandlers::SkrivGruppe(const GmlGruppe& g, int16_t type, const GmlGeometri* koord, size_t fra,
                                   size_t til, const GmlGeometri* flate, bool nyGruppe)
{
    CTirbo& t = *tirbo_;
    // Kept in a variable because the pointer is cleared before the last use, in the call to
    // HuskAvtrykk.
    const bool forsteGruppe = kildeTekster_ != nullptr;
    // A group made just now for this kind has its name and serial number
    // already; a placeholder filled now gets its kind's name.
    if (!nyGruppe)
        t.LC_PutGi(1, std::u16string(u".") + gruppenavn(type));
    bool fullt = false;
    auto linje = [&](const std::u16string& tekst) {
        if (fullt)
            return;
        SjekkNavneplass(tekst);
        const int16_t for_ = t.LC_AntGi();
        const int16_t nr = t.LC_AppGiL();
        if (nr <= for_) {
            // When a line finds no room, all the later ones are dropped too, even if shorter. The
            // lines written are then an unbroken beginning of the feature, and the line numbers
            // noted for the source map hold.
            fullt = true;
            return;
        }
        t.LC_PutGi(nr, tekst);
    };
    // One text for every line of the group, so a line costs no allocation.
    std::u16string& gi = linjeTekst_;
    // In the document's order, without a frame a level: the attributes nest
    // as deep as its elements.
    std::vector<const GmlEgenskap*>& stabel = skrivStabel_;
    stabel.clear();
    auto skriv = [&](const GmlEgenskap& e) {
        // The children are put on the stack further down, so a property that is not in use takes
        // everything under it along.
        if (!e.iBruk)
            return;
        // The level is given as dots, at least two. A property at level 3 with the name AREAL and
        // the value 12 becomes "...AREAL 12".
        gi.assign(static_cast<size_t>(std::max(e.nivaa, 2)), u'.');
        gi += e.zozoNavn.empty() ? e.navn : e.zozoNavn;
        // A name as long as the base holds names: the line is then the one
        // its text reads back as (a feature nested past reason has names
        // of dots alone there).
        if (gi.size() > LN_NAVN_LENGDE - 1)
            gi.resize(LN_NAVN_LENGDE - 1);
        const size_t navnLengde = gi.size();
        if (e.harVerdi && !e.verdi.empty()) {
            gi += u' ';
            gi += e.verdi;
        }
        linje(gi);
        // Only a property with no children and no geometry has a text that answers to one stretch
        // of bytes. The line number is the count of lines just after its own was added.
        if (kildeTekster_ && !fullt && e.tekstFra >= 0 && e.tekstTil >= e.tekstFra && e.under.empty() &&
            !e.erGeometri)
            kildeTekster_->push_back(
                GmlKildeTekst{t.LC_AntGi(), e.tekstFra, e.tekstTil, e.verditype, gi.substr(0, navnLengde)});
        // The children are pushed from the last to the first, so that the first is popped first
        // and is written with all below it before the next one.
        for (auto u = e.under.rbegin(); u != e.under.rend(); ++u)
            stabel.push_back(u->get());
    };
    for (const auto& e : g.egenskaper) {
        const int16_t for_ = t.LC_AntGi();
        skriv(*e);
        while (!stabel.empty()) {
            const GmlEgenskap* u = stabel.back();
            stabel.pop_back();
            skriv(*u);
        }
        // The lines a property gave, for the write-back.
        if (forsteGruppe && !fullt && e->elementFra >= 0 && t.LC_AntGi() > for_) {
            GmlKildeEgenskap p;
            p.fra = e->elementFra;
            p.linje = static_cast<int16_t>(for_ + 1);
            p.antall = static_cast<int16_t>(t.LC_AntGi() - for_);
            kildeLinjeplasser_.push_back(p);
        }
    }

    if (flate) {
        auto refTekst = [](const GmlRingElement& el) {
            return UT_Fmt(el.snudd ? u" :-%d" : u" :%d", el.snr);
        };
        for (const GmlFlate& f : flate->flater) {
            std::u16string l = u"..REF";
            int antall = 0;
            for (const GmlRingElement& el : f.ytre.elementer) {
                // The outer boundary may be split between any two references. A line takes at most
                // 150 of them before the next one is begun.
                if (antall == 150) {
                    linje(l);
                    l = u"..REF";
                    antall = 0;
                }
                l += refTekst(el);
                ++antall;
            }
            for (const GmlRing& r : f.indre) {
                if (r.elementer.empty())
                    continue;
                // A hole is kept on one line, as its parentheses must close there. One that would
                // take the line past 150 begins a new line, and one with more than 150 elements
                // still stays whole. An outer boundary of 1 and 2 reversed with the hole 3, 4
                // gives "..REF :1 :-2 (:3 :4)".
                if (antall > 0 && antall + r.elementer.size() > 150) {
                    linje(l);
                    l = u"..REF";
                    antall = 0;
                }
                l += u" (";
                bool forst = true;
                for (const GmlRingElement& el : r.elementer) {
                    std::u16string s = refTekst(el);
                    if (forst)
                        s.erase(0, 1);
                    l += s;
                    forst = false;
                }
                l += u")";
                antall += static_cast<int>(r.elementer.size());
            }
            // The bare "..REF" is five characters, so a surface that added no reference gives no
            // line.
            if (l.size() > 5)
                linje(l);
        }
    }

    // Only the feature's first group gives texts of the document.
    kildeTekster_ = nullptr;
    if (koord && til > fra) {
        const int32_t ant = static_cast<int32_t>(til - fra);
        // The points are added after those already in the buffer, and the heights are placed from
        // the same offset. The list of heights may be shorter than that of the points; the rest
        // then get none. Point numbers begin at 1: with fra 999 and an empty buffer, index 999 is
        // point 1.
        const int32_t har = t.LC_AntPkt();
        if (t.LC_AppKoordinater(&koord->ost[fra], &koord->nord[fra], ant) != har + ant)
            Feil(XML_FATAL, u"Kunne ikke lagre koordinat");
        for (size_t i = fra; i < std::min(til, koord->hoyde.size()); ++i)
            t.LC_PutTH(har + 1 + static_cast<int32_t>(i - fra), koord->hoyde[i]);
    }
    if (!t.LC_WxGr(LC_SKRIV_VENT))
        Feil(XML_FATAL, u"Kunne ikke skrive gruppe");
    HuskAvtrykk(forsteGruppe);
}

// Finds a point inside a surface by cutting it with one horizontal line. False means that the
// outer ring has under three points or no piece has a width; ost and nord are not to be used then.
// Reading referenced boundaries changes the buffer group.
bool SAX2ZOZOHandlers::RepPunkt(const GmlFlate& f, double& ost, double& nord)
{
    CTirbo& t = *tirbo_;
    auto lesRing = [&](const GmlRing& r) {
        std::vector<std::pair<double, double>> pkt;
        for (const GmlRingElement& el : r.elementer) {
            const size_t start = pkt.size();
            if (el.punkterKjent) {
                pkt.insert(pkt.end(), el.punkter.begin(), el.punkter.end());
            } else {
                // A boundary given by reference is read from the file base.
                if (t.LC_RxGr(&el.bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                    continue;
                for (int32_t i = 1; i <= t.LC_AntPkt(); ++i) {
                    double e = 0, n = 0;
                    t.LC_GetTK(i, &e, &n);
                    pkt.emplace_back(e, n);
                }
            }
            // Only the points this element added are turned, so those of the elements before it
            // keep their order.
            if (el.snudd)
                std::reverse(pkt.begin() + static_cast<std::ptrdiff_t>(start), pkt.end());
        }
        return pkt;
    };
    std::vector<std::vector<std::pair<double, double>>> ringer;
    ringer.push_back(lesRing(f.ytre));
    if (ringer[0].size() < 3)
        return false;
    for (const GmlRing& r : f.indre)
        ringer.push_back(lesRing(r));
    double minN = ringer[0][0].second, maxN = minN;
    for (const auto& [e, n] : ringer[0]) {
        minN = std::min(minN, n);
        maxN = std::max(maxN, n);
    }
    // A scan line across the middle; the widest piece inside gives the point.
    const double y = (minN + maxN) / 2.0;
    std::vector<double> xs;
    for (const auto& ring : ringer) {
        for (size_t i = 0; i < ring.size(); ++i) {
            const auto& [e1, n1] = ring[i];
            const auto& [e2, n2] = ring[(i + 1) % ring.size()];
            // One end counts when it lies on the line and the other does not, so a corner on the
            // line is not counted twice, and a level edge adds nothing. The two heights therefore
            // differ, and the division below is never by zero. Each ring gives an even number of
            // crossings.
            if ((n1 <= y && n2 > y) || (n2 <= y && n1 > y))
                xs.push_back(e1 + (y - n1) / (n2 - n1) * (e2 - e1));
        }
    }
    std::sort(xs.begin(), xs.end());
    double best = -1;
    // The sorted crossings go in and out of the surface by turns, holes included. An outer ring
    // from 0 to 10 with a hole from 2 to 4 gives 0, 2, 4, 10: the pieces are 0-2 and 4-10, and the
    // wider one gives 7.
    for (size_t i = 0; i + 1 < xs.size(); i += 2) {
        if (xs[i + 1] - xs[i] > best) {
            best = xs[i + 1] - xs[i];
            ost = (xs[i] + xs[i + 1]) / 2.0;
            nord = y;
        }
    }
    return best > 0;
}

// ---- Properties ----

void SAX2ZOZOHandlers::MalEgenskap(GmlEgenskap* mal, El el, std::u16string_view uri, std::u16string_view lokalt,
                                   std::u16string_view qnavn, const xercesc::Attributes& attrs)
{
    if (el != El::Ukjent && el != El::AtomHopp) {
        StartHandler(el, uri, lokalt, qnavn, attrs);
        // An element passed over (a feature's own gml:boundedBy, which the
        // schema's feature type names) holds no property: the next ones
        // are not its.
        if (!egenskap_ && aktiv_)
            egenskap_ = mal;
        return;
    }
    if (sisteUriType_ == 1) {
        if (HoppOverStandardegenskap(lokalt, qnavn))
            return;
        IkkeHandtert(qnavn);
    }
    GmlEgenskap* e = mal;
    // The template's own property serves the first element. Once that has been closed, the next
    // element of the same name gets a copy beside it, so repeated properties become separate lines
    // and don't overwrite the first.
    if (mal->lukket) {
        auto kopi = mal->Kopier();
        e = mal->forelder ? mal->forelder->LeggTilUnder(std::move(kopi)) : gruppe_->LeggTil(std::move(kopi));
    }
    egenskap_ = e;
    // A copy may carry the byte range of the property it was made from, so the range is cleared
    // before this element's own is noted.
    e->tekstFra = e->tekstTil = -1;
    e->elementFra = static_cast<int64_t>(KildePosisjon());
    if (!ErNil(attrs))
        LesXlinker(attrs);
    if (e->under.empty())
        StartTekst();
    nivaa_ = e->nivaa;
}

void SAX2ZOZOHandlers::UkjentEgenskap(std::u16string_view uri, std::u16string_view lokalt, std::u16string_view qnavn,
                                      const xercesc::Attributes& attrs)
{
    std::unique_ptr<GmlEgenskap> mal = malKilde_ ? malKilde_->FinnEgenskapmal(lokalt, qnavn, uri) : nullptr;
    if (!mal) {
        NyEgenskap(uri, lokalt, attrs);
        return;
    }
    GmlEgenskap* e = egenskap_ ? egenskap_->LeggTilUnder(std::move(mal)) : gruppe_->LeggTil(std::move(mal));
    // egenskap_ is still the parent here, so this asks whether the property lies straight in the
    // feature. The test must stay before the assignment below.
    if (!egenskap_)
        e->SettNivaa(2);
    e->elementFra = static_cast<int64_t>(KildePosisjon());
    egenskap_ = e;
    nivaa_ = e->nivaa;
    // A global template takes its text and references like any property.
    if (!ErNil(attrs))
        LesXlinker(attrs);
    if (e->under.empty())
        StartTekst();
}

void SAX2ZOZOHandlers::NyEgenskap(std::u16string_view uri, std::u16string_view lokalt,
                                  const xercesc::Attributes& attrs)
{
    if (!gruppe_)
        return;
    // The level is at least 2, as level 1 is the group's own name line.
    auto e = lager_.NyEgenskap(std::max(nivaa_, 2), lokalt);
    e->navnerom = uri;
    e->elementFra = static_cast<int64_t>(KildePosisjon());
    GmlEgenskap* ny = nullptr;
    if (egenskap_) {
        e->friStruktur = egenskap_->friStruktur;
        ny = egenskap_->LeggTilUnder(std::move(e));
    } else {
        ny = gruppe_->LeggTil(std::move(e));
    }
    egenskap_ = ny;
    if (!iHode_)
        nivaa_ = ny->nivaa;
    // A nil element takes neither text nor references. It still becomes the current property, so
    // that its end tag closes it and not its parent.
    if (!ErNil(attrs)) {
        LesXlinker(attrs);
        StartTekst();
    }
}

void SAX2ZOZOHandlers::AvsluttEgenskap(std::u16string_view qnavn)
{
    GmlEgenskap* e = egenskap_;
    if (!e)
        return;
    // The text's bytes end where the end tag begins.
    if (samleTekst_ && e->under.empty()) {
        e->tekstTil = static_cast<int64_t>(KildePosisjon());
        // When no start was noted, or it lies after the end, the range becomes an empty one at the
        // end tag. In the other branch -1 tells SkrivGruppe that the property has no text in the
        // document to note.
        if (e->tekstFra < 0 || e->tekstFra > e->tekstTil)
            e->tekstFra = e->tekstTil;
    } else {
        e->tekstFra = e->tekstTil = -1;
    }
    const std::u16string_view t = trimmet(tekst_);
    if (!t.empty()) {
        bool kort = false;
        // Into the value's own text: a spare attribute keeps its room.
        KonverterVerdi(t, e->verditype, e->verdi, &kort);
        e->harVerdi = true;
        // A property without text is not marked here. A template's properties that the document
        // never fills can thus be left out when the feature is written.
        e->SettIBruk();
        if (kort)
            Advarsel(UT_Fmt(u"Datoen \"%s\" i %s har færre enn åtte tegn og lagres som den står", t, e->navn));
    }
    // From now on another element for the same template gets a copy in MalEgenskap.
    e->lukket = true;
    TellNavn(*e);
    GmlEgenskap* f = e->forelder;
    // When a complex element in use ends, its qualified name becomes the value of the property
    // around it, which so tells which type it held. This is done only where neither of the two has
    // a name of its own in zozoNavn.
    if (e->kompleks && e->iBruk && e->zozoNavn.empty() && f && f->zozoNavn.empty()) {
        f->verdi = qnavn;
        f->harVerdi = true;
    }
    // Back to the parent, so the next element is placed beside this one. Straight in the feature
    // there is no parent, and the level is 2 again; the header keeps its level unchanged.
    egenskap_ = f;
    if (!iHode_)
        nivaa_ = f ? f->nivaa : 2;
}

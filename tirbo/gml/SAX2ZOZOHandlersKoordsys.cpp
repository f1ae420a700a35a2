// The GML reader's reference systems: srsName and srsDimension become the
// file's coordinate system (its head's ..TRANSPAR) and the axis order,
// dimension and units with which every coordinate is read.
#include <algorithm>
#include <charconv>
#include <functional>

#include <cpl_error.h>
#include <ogr_srs_api.h>
#include <xercesc/sax2/Attributes.hpp>

#include "CTirbo.h"
#include "CTirboUnntak.h"
#include "Epsg.h"
#include "SAX2ZOZOHandlers.h"
#include "TbXerces.h"
#include "UT_Tekst.h"
#include "VisXmlMelding.h"

namespace {

bool starterMedI(std::u16string_view s, std::u16string_view p)
{
    return s.size() >= p.size() && UT_SammenlignI(s.substr(0, p.size()), p) == 0;
}

// A whole text of digits as a code; 0 when it is not one.
int32_t kodeAv(std::u16string_view t)
{
    while (!t.empty() && (t.back() == u' ' || t.back() == u'\t' || t.back() == u'\r' || t.back() == u'\n'))
        t.remove_suffix(1);
    if (t.empty() || t.size() > 9)
        return 0;
    int32_t v = 0;
    for (char16_t c : t) {
        if (c < u'0' || c > u'9')
            return 0;
        v = v * 10 + (c - u'0');
    }
    return v;
}

bool lesHeltall(std::u16string_view t, int32_t& v)
{
    std::string s;
    for (char16_t c : t) {
        if (c > 0x7F)
            return false;
        if (c != u' ')
            s += static_cast<char>(c);
    }
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

struct EpsgAkserekkefolge {
    bool kjent = false;
    bool nordForst = false;
    bool grader = false;
};

EpsgAkserekkefolge EpsgRegisterAkser(int32_t kode)
{
    EpsgAkserekkefolge r;
    if (kode <= 0)
        return r;
    CPLPushErrorHandler(CPLQuietErrorHandler);
    OGRSpatialReferenceH srs = OSRNewSpatialReference(nullptr);
    if (OSRImportFromEPSGA(srs, kode) == OGRERR_NONE) {
        r.kjent = true;
        r.grader = OSRIsGeographic(srs) != 0;
        r.nordForst = OSREPSGTreatsAsLatLong(srs) != 0 || OSREPSGTreatsAsNorthingEasting(srs) != 0;
    }
    OSRDestroySpatialReference(srs);
    CPLPopErrorHandler();
    return r;
}

} // namespace

bool GmlStandardNordForst(const GmlSrsKode& srs, int32_t rekkefolge)
{
    if (const EpsgAkserekkefolge r = EpsgRegisterAkser(srs.kode); r.kjent)
        return r.nordForst && !srs.ostForst;
    return rekkefolge == 0;
}

GmlSrsKode GmlTolkSrsName(std::u16string_view s)
{
    GmlSrsKode k;
    while (!s.empty() && (s.front() == u' ' || s.front() == u'\t'))
        s.remove_prefix(1);
    // OGC's CRS84 is EPSG 4326 with east first, as the tile services read it.
    if (EpsgErCrs84(s)) {
        k.kode = 4326;
        k.ostForst = true;
        return k;
    }
    // The short form: east before north whatever the authority says.
    if (starterMedI(s, u"EPSG:")) {
        k.kode = kodeAv(s.substr(5));
        k.ostForst = true;
        return k;
    }
    // The URN forms, with or without a version: authority order.
    for (std::u16string_view p : {std::u16string_view(u"urn:ogc:def:crs:EPSG:"), std::u16string_view(u"urn:x-ogc:def:crs:EPSG:")}) {
        if (starterMedI(s, p)) {
            const std::u16string_view rest = s.substr(p.size());
            // "EPSG:<version>:<code>", "EPSG::<code>", or without the version
            // field at all.
            const size_t kolon = rest.find(u':');
            k.kode = kodeAv(kolon != std::u16string_view::npos ? rest.substr(kolon + 1) : rest);
            return k;
        }
    }
    // The web forms on the OGC naming host, over either scheme.
    std::u16string_view u = s;
    if (starterMedI(u, u"http://"))
        u.remove_prefix(7);
    else if (starterMedI(u, u"https://"))
        u.remove_prefix(8);
    else
        return k;
    if (!starterMedI(u, u"www.opengis.net/"))
        return k;
    u.remove_prefix(16);
    if (starterMedI(u, u"def/crs/EPSG/")) {
        const std::u16string_view rest = u.substr(13);
        const size_t skr = rest.find(u'/');
        if (skr != std::u16string_view::npos)
            k.kode = kodeAv(rest.substr(skr + 1));
        return k;
    }
    if (starterMedI(u, u"gml/srs/epsg.xml#")) {
        // The older web form is read east first, as it is written.
        k.kode = kodeAv(u.substr(17));
        k.ostForst = true;
    }
    return k;
}

const GmlKoordsysInfo& SAX2ZOZOHandlers::AktivtKoordsys() const
{
    return koordsysStabel_.empty() ? koordsys_ : koordsysStabel_.back();
}

void SAX2ZOZOHandlers::LesKoordsys(const xercesc::Attributes& attrs, std::u16string_view qnavn, bool kunSrsName)
{
    // One walk of the attributes for both, each the first of its name.
    const XMLCh* srs = nullptr;
    const XMLCh* dim = nullptr;
    for (XMLSize_t i = 0; i < attrs.getLength(); ++i) {
        const XMLCh* navn = attrs.getQName(i);
        if (!navn || navn[0] != u's' || navn[1] != u'r' || navn[2] != u's')
            continue;
        const std::u16string_view n = XmlTekst(navn);
        if (!srs && n == u"srsName")
            srs = attrs.getValue(i);
        else if (!dim && !kunSrsName && n == u"srsDimension")
            dim = attrs.getValue(i);
    }
    LesKoordsys(srs, dim, qnavn);
}

void SAX2ZOZOHandlers::LesKoordsys(const XMLCh* srsName, const XMLCh* srsDimensjon, std::u16string_view qnavn)
{
    if (!srsName && !srsDimensjon)
        return;
    int32_t krav = 2;
    // A position has two or three ordinates here: any other count would
    // scramble them.
    if (srsDimensjon && (!lesHeltall(XmlTekst(srsDimensjon), krav) || krav < 2 || krav > 3))
        Feil(XML_FATAL, UT_Fmt(u"Ugyldig srsDimension: \"%s\"", std::u16string(XmlTekst(srsDimensjon))));

    if (!srsName) {
        SrsDimensjon(krav, qnavn);
        return;
    }

    // Nearly every geometry repeats the system it had: told without a copy.
    GmlKoordsysInfo& ks = koordsys_;
    if (!ks.srsName.empty() && ks.srsName == XmlTekst(srsName)) {
        if (srsDimensjon)
            SrsDimensjon(krav, qnavn);
        return;
    }
    const std::u16string navn(XmlTekst(srsName));
    const GmlSrsKode srs = GmlTolkSrsName(navn);
    const int32_t kode = srs.kode > 0 ? srs.kode : -1;

    if (ks.epsgKode != 0) {
        if (kode == -1 || kode != ks.epsgKode)
            Feil(XML_FATAL, u"Filen opererer med ulike koordinatsystem internt. Dette håndteres foreløpig ikke.");
        // The same system in another form: its coordinates follow that
        // form's axis order.
        ks.srsName = navn;
        ks.akse[0] = srs.ostForst ? 0 : ks.autoritet[0];
        ks.akse[1] = srs.ostForst ? 1 : ks.autoritet[1];
        if (srsDimensjon)
            SrsDimensjon(krav, qnavn);
        return;
    }

    ks.epsgKode = kode;
    std::u16string melding;
    if (kode == -1) {
        // A name whose form is not known names no system we know either.
        melding = u"Koordinatsystem ikke funnet";
    } else {
        int16_t antall = 0, typer = 0;
        epsg_->TellKoordsys(kode, antall, typer);
        for (int16_t type : {EPSG_HORISONTAL, EPSG_3D, EPSG_SAMMENSATT}) {
            if (!(typer & type))
                continue;
            int32_t k = -9999;
            std::u16string hs, ht;
            if (epsg_->EpsgTilZozo(kode, type, k, hs, ht)) {
                ks.koordsys = static_cast<int16_t>(k);
                if (type == EPSG_SAMMENSATT)
                    ks.vertDatum = hs;
                break;
            }
        }
        ks.dimensjon = 2;
        if (!(typer & (EPSG_HORISONTAL | EPSG_3D | EPSG_SAMMENSATT))) {
            melding = u"Horisontalt koordinatsystem ikke funnet";
        } else {
            int32_t feil = 0;
            EpsgValg* valg = epsg_->LagValgKode(kode, feil);
            if (!valg) {
                melding = u"Koordinatsystem ikke funnet";
            } else {
                const int antAkser = (typer & (EPSG_3D | EPSG_VERTIKAL | EPSG_SAMMENSATT)) ? 3 : 2;
                for (int a = 1; a <= antAkser && melding.empty(); ++a) {
                    std::u16string fork, enhet;
                    int32_t navnKode = 0, retning = 0;
                    if (!valg->GetAkse(a, fork, navnKode, retning, enhet)) {
                        melding = UT_Fmt(u"Info om akse %d ikke funnet", a);
                        break;
                    }
                    ks.akse[a - 1] = navnKode;
                    if (enhet == u"m")
                        ks.enhet[a - 1] = 0;
                    else if (enhet == u"deg")
                        ks.enhet[a - 1] = 1;
                }
                if (melding.empty() && antAkser == 3)
                    ks.dimensjon = 3;
                if (melding.empty() && srsDimensjon && ks.dimensjon < krav)
                    melding = u"Ikke samsvar mellom srsDimension og reell dimensjon";
                EpsgKatalog::SlettValg(valg);
            }
        }
    }

    if (melding.empty()) {
        std::copy(std::begin(ks.akse), std::end(ks.akse), std::begin(ks.autoritet));
        ks.srsName = navn;
        if (srs.ostForst) {
            ks.akse[0] = 0;
            ks.akse[1] = 1;
        }
        if (hodeEpsg_ == 0) {
            SkrivKoordsysHode(ks);
            hodeEpsg_ = kode;
        }
        // Two of a three-dimensional system's ordinates: the element says so.
        if (srsDimensjon)
            SrsDimensjon(krav, qnavn);
        return;
    }
    melding += u" for srsName=";
    melding += navn;
    if (!valg_.defaultKoordsys)
        Feil(XML_FATAL, melding);
    ks.srsName = navn;
    // The document's own srsDimension decides. Only where it gives none does
    // the setting, the dimension the GML dialog shows (2 or 3), apply;
    // anything else in it, 0 among them, reads as 2, as the dialog shows it.
    StandardKoordsys(ks, srs, kode, static_cast<int16_t>(srsDimensjon ? krav : valg_.dimensjon == 3 ? 3 : 2),
                     std::move(melding));
}

void SAX2ZOZOHandlers::StandardKoordsys(GmlKoordsysInfo& ks, const GmlSrsKode& srs, int32_t kode, int16_t dimensjon,
                                        std::u16string melding)
{
    ks.koordsys = 0;
    ks.dimensjon = dimensjon;
    ks.dimensjonAntatt = true;
    // A code that the catalogue lacks may still be one the EPSG register
    // knows: its axis order and units then hold rather than the guesses.
    GmlSrsKode k = srs;
    k.kode = kode;
    const bool nordForst = GmlStandardNordForst(k, valg_.rekkefolge);
    ks.akse[0] = nordForst ? 1 : 0;
    ks.akse[1] = nordForst ? 0 : 1;
    ks.akse[2] = 2;
    for (int32_t& e : ks.enhet)
        e = valg_.enhet != 0 ? 1 : 0;
    if (const EpsgAkserekkefolge r = EpsgRegisterAkser(kode); r.kjent)
        ks.enhet[0] = ks.enhet[1] = r.grader ? 1 : 0;
    std::copy(std::begin(ks.akse), std::end(ks.akse), std::begin(ks.autoritet));
    melding += u". Setter koordsys=0 med default verdier for dimensjon, rekkefølge og enhet.";
    VisXmlMelding(XML_ADVARSEL, Linje(), Kolonne(), melding);
}

void SAX2ZOZOHandlers::SrsDimensjon(int32_t dimensjon, std::u16string_view qnavn)
{
    if (qnavn.empty())
        return;
    const GmlKoordsysInfo& aktiv = AktivtKoordsys();
    // The same as the element would have: nothing to push, unless its end
    // would take an override of an element of its name around it.
    if (dimensjon == aktiv.dimensjon && (koordsysStabel_.empty() || koordsysStabel_.back().elementNavn != qnavn))
        return;
    if (dimensjon > aktiv.dimensjon && !aktiv.dimensjonAntatt) {
        // Without a system there is no EPSG code to blame.
        if (koordsys_.epsgKode == 0)
            Feil(XML_FATAL, UT_Fmt(u"srsName mangler: uten koordinatsystem har koordinatene to dimensjoner, og "
                                   u"høyde/dybde (srsDimension=%d) kan ikke settes på koordinat",
                                   dimensjon));
        if (!valg_.defaultKoordsys || koordsys_.epsgKode < 0)
            Feil(XML_FATAL, u"Det er ikke mulig å sette høyde/dybde på koordinat når dimensjon for EPSG er 2");
        // The same as where the geometry itself states it with its srsName:
        // the system is read with the default system's values, and the
        // element with the dimension it states. The elements around keep
        // theirs.
        const GmlSrsKode srs = GmlTolkSrsName(koordsys_.srsName);
        StandardKoordsys(koordsys_, srs, koordsys_.epsgKode, valg_.dimensjon == 3 ? 3 : 2,
                         u"Ikke samsvar mellom srsDimension og reell dimensjon for srsName=" + koordsys_.srsName);
        for (GmlKoordsysInfo& k : koordsysStabel_) {
            const int16_t egen = k.dimensjon;
            std::u16string element = std::move(k.elementNavn);
            k = koordsys_;
            k.dimensjon = egen;
            k.elementNavn = std::move(element);
        }
        if (hodeEpsg_ == koordsys_.epsgKode)
            SkrivKoordsysHode(koordsys_);
    }
    GmlKoordsysInfo kopi = AktivtKoordsys();
    kopi.dimensjon = static_cast<int16_t>(dimensjon);
    kopi.elementNavn = qnavn;
    koordsysStabel_.push_back(std::move(kopi));
}

void SAX2ZOZOHandlers::AvsluttSrsDimensjon(std::u16string_view qnavn)
{
    if (!koordsysStabel_.empty() && koordsysStabel_.back().elementNavn == qnavn)
        koordsysStabel_.pop_back();
}

void SAX2ZOZOHandlers::EndreHodetsTrans(const std::function<bool(LC_TRANSPAR&, uint16_t&)>& endre)
{
    CTirboHuskBgr husk(*tirbo_);
    AktiverHode();
    LC_TRANSPAR t;
    uint16_t maske = LC_TR_ALT;
    if (!tirbo_->LC_GetTransEx(&maske, &t))
        Feil(XML_FATAL, u"Kunne ikke lese transformasjonsparametere");
    if (!endre(t, maske))
        return;
    if (!tirbo_->LC_PutTrans(maske, &t) || !tirbo_->LC_WxGr(LC_SKRIV_NAA))
        Feil(XML_FATAL, u"Kunne ikke skrive gruppe");
}

void SAX2ZOZOHandlers::SkrivKoordsysHode(const GmlKoordsysInfo& ks)
{
    EndreHodetsTrans([&](LC_TRANSPAR& t, uint16_t& maske) {
        t.Koordsys = ks.koordsys;
        maske |= LC_TR_KOORDSYS;
        if (UT_SammenlignI(ks.vertDatum, u"NN54") == 0 || UT_SammenlignI(ks.vertDatum, u"NN2000") == 0) {
            const std::u16string v = ks.vertDatum.substr(0, 6);
            std::fill(std::begin(t.VertDatum1), std::end(t.VertDatum1), u'\0');
            std::copy(v.begin(), v.end(), t.VertDatum1);
            maske |= LC_TR_VERT_DATUM;
        }
        const bool grader = ks.enhet[0] == 1;
        if (!hodeEnheter_) {
            // Features read before the document named its system hold their
            // numbers in the head's units of metres already.
            if (datafil_->lAntGr > 1 && !grader)
                hodeEnheter_ = GmlEnheter{t.Enhet, t.Enhet_h};
            else
                hodeEnheter_ = GmlEnheterFor(desimaler_, grader, ks.dimensjon == 3);
        }
        if (grader) {
            t.Geokoord = 2;
            maske |= LC_TR_GEOKOORD;
        }
        if (grader || ks.enhet[0] == 0) {
            t.Enhet = hodeEnheter_->plan;
            t.Enhet_h = hodeEnheter_->hoyde;
            maske |= LC_TR_ENHET | LC_TR_ENHET_H;
        }
        t.Origo_e = 0.0;
        t.Origo_n = 0.0;
        maske |= LC_TR_ORIGO;
        return true;
    });
}

void SAX2ZOZOHandlers::SkrivStandardEnheter()
{
    const GmlEnheter e = valg_.enheter ? *valg_.enheter : GmlEnheterFor(desimaler_, false, false);
    EndreHodetsTrans([&](LC_TRANSPAR& t, uint16_t& maske) {
        if (t.Enhet == e.plan && t.Enhet_h == e.hoyde)
            return false;
        t.Enhet = e.plan;
        t.Enhet_h = e.hoyde;
        maske |= LC_TR_ENHET | LC_TR_ENHET_H;
        return true;
    });
}

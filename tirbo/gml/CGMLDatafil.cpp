// The GML data file: construction, the document start, the pass over the
// groups, the safe replacement of the target and the feature-offset index.
#include "CGMLDatafil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "CGMLDatafil.h"
#include "CTbGmlFil.h"
#include "CTbSkjemaHandler.h"
#include "CTbXmlKontroll.h"
#include "CTbXmlHode.h"
#include "GmlKildeElement.h"
#include "CTirbo.h"
#include "LC_Endringsmerke.h"
#include "CTirboDatagruppe.h"
#include "CXErrorHandler.h"
#include "Epsg.h"
#include "GM_Geometri.h"
#include "GmlKildekart.h"
#include "LC_Lagring.h"
#include "UT_Avtrykk.h"
#include "UT_Fil.h"
#include "UT_Journal.h"
#include "UT_Sidefil.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace fs = std::filesystem;

namespace {

constexpr std::u16string_view NS_GML = u"http://www.opengis.net/gml/3.2";
constexpr std::u16string_view NS_XLINK = u"http://www.w3.org/1999/xlink";
constexpr std::u16string_view NS_XSI = u"http://www.w3.org/2001/XMLSchema-instance";

// Namespaces that never hold the features of a document.
bool standardNavnerom(std::u16string_view uri)
{
    static const std::u16string_view kjente[] = {
        u"http://www.opengis.net/gml/3.2", u"http://www.opengis.net/gml", u"http://www.opengis.net/wfs/2.0",
        u"http://www.opengis.net/wfs", u"http://www.w3.org/1999/xlink", u"http://www.w3.org/2001/XMLSchema-instance",
        u"http://www.w3.org/2001/XMLSchema", u"http://www.w3.org/2005/Atom", u"http://www.opengis.net/ows/1.1",
        u"http://www.opengis.net/fes/2.0", u"http://www.opengis.net/gml/3.3/ce", u"http://www.opengis.net/ogr",
        u"http://www.w3.org/XML/1998/namespace"};
    for (std::u16string_view k : kjente)
        if (UT_SammenlignI(uri, k) == 0)
            return true;
    return false;
}

// A file that is closed when it goes out of scope unless it was closed.
struct Fil {
    std::FILE* f = nullptr;
    // The stream's buffer, larger than the default (glibc takes a size only
    // with a buffer of the caller's); it outlives the stream.
    std::unique_ptr<char[]> buffer;
    ~Fil()
    {
        if (f)
            std::fclose(f);
    }
};

// The file fra copied to a file made anew at til (never through a link
// there), flushed to the disk; 0 or the error number.
int kopierTil(const fs::path& fra, const fs::path& til)
{
    int e = 0;
    const int inn = ::open(fra.c_str(), O_RDONLY | O_CLOEXEC);
    if (inn < 0)
        return errno;
    const int ut = UT_AapneSidefil(UT_FraPath(til), 0, UT_SIDEFIL::Ny, &e);
    if (ut < 0) {
        ::close(inn);
        return e ? e : EIO;
    }
    errno = 0;
    if (!UT_KopierInnhold(inn, ut))
        e = errno ? errno : EIO;
    if (e == 0 && ::fsync(ut) != 0)
        e = errno;
    ::close(inn);
    if (::close(ut) != 0 && e == 0)
        e = errno;
    if (e != 0)
        UT_FjernSidefil(UT_FraPath(til), 0);
    return e;
}

} // namespace

// ---- CTirboDatafil ----

CTirboDatafil::CTirboDatafil(CTirbo* tirbo, LC_FILADM* datafil) : tirbo(tirbo), datafil(datafil) {}

CTirboDatafil::~CTirboDatafil() = default;

// ---- Construction ----

CGMLDatafil::CGMLDatafil(CTirbo* tirbo, LC_FILADM* datafil)
    : CTirboDatafil(tirbo, datafil), xmlHode(std::make_unique<CTbXmlHode>(tirbo, 2, HentGmlValg(u"HelGeo"))),
      feilHandler(std::make_unique<CXErrorHandler>(5, 5, true, true, nullptr))
{
    if (datafil && !datafil->Navn.empty()) {
        filnavn = datafil->Navn;
        if (tirbo) {
            idTabell = GmlLesIdTabell(GmlIdTabellSti(*tirbo, filnavn));
            if (!idTabell.dokument.empty())
                tatteIder.insert(idTabell.dokument);
            for (const auto& [snr, ider] : idTabell.grupper) {
                if (!ider.objekt.empty())
                    tatteIder.insert(ider.objekt);
                if (!ider.geometri.empty())
                    tatteIder.insert(ider.geometri);
                for (std::u16string& id : GmlFormIder(ider.form))
                    tatteIder.insert(std::move(id));
            }
        }
    }
    if (!xmlHode->LesFraHode(datafil))
        Problem(5, u"Oppretting av filhode mislyktes");
    const std::u16string& type = xmlHode->GetDatasettType()->GetVerdi();
    if (UT_SammenlignI(type, u"gml:FeatureCollection") == 0)
        medlemsElement = u"gml:featureMember";
    else if (UT_SammenlignI(type, u"wfs:FeatureCollection") == 0)
        medlemsElement = u"wfs:member";
}

CGMLDatafil::CGMLDatafil(CTirbo* tirbo, CTbSkjemaHandler* skjemaHandler, std::u16string_view sti,
                         std::u16string_view skjemaliste)
    : CTirboDatafil(tirbo, nullptr), skjemaHandler(skjemaHandler), medlemsElement(u"gml:featureMember"),
      xmlHode(std::make_unique<CTbXmlHode>(tirbo, 2, HentGmlValg(u"HelGeo"))),
      feilHandler(std::make_unique<CXErrorHandler>(5, 5, true, true, nullptr))
{
    filnavn = sti;
    if (!skjemaliste.empty())
        UT_SplittStreng(skjemaFiler, skjemaliste, u";");
}

CGMLDatafil::~CGMLDatafil() = default;

void CGMLDatafil::Oppdater() {}

void CGMLDatafil::Problem(int32_t nivaa, std::u16string_view tekst)
{
    feilHandler->LeggTilMelding(nivaa, filnavn, tekst, 0, 0);
}

void CGMLDatafil::Oppsummer(bool feilet)
{
    const std::vector<std::u16string>& problemer = feilHandler->Rekkefolge();
    const bool utenAarsak = feilet && aarsakTilKaller && !problemer.empty();
    feilHandler->SkrivOppsummering(false, utenAarsak ? std::u16string_view(problemer.back()) : std::u16string_view());
}

bool CGMLDatafil::HarFilhode()
{
    if (!datafil || !tirbo)
        return false;
    const LC_BGR hode{datafil, 0};
    return tirbo->LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) == L_HODE;
}

bool CGMLDatafil::SkrivFilhode()
{
    if (!feilHandler)
        return false;
    if (!xmlHode || !skjemaHandler) {
        Problem(5, u"Oppretting av filhode mislyktes");
        return false;
    }
    xmlHode->SettDatasettType(u"gml:FeatureCollection");
    xmlHode->LeggTilNavnerom(u"gml", NS_GML, -1);
    xmlHode->LeggTilNavnerom(u"xsi", NS_XSI, -1);
    xmlHode->LeggTilNavnerom(u"xlink", NS_XLINK, -1);
    // Each schema is loaded to learn its target namespace, relative locations
    // from the target's folder; the loader reports one that cannot be loaded,
    // and it is left out. The "app" prefixes go first, in schema order.
    const std::u16string katalog = CTbSkjemaHandler::HentKatalog(filnavn);
    CTbXmlKontroll laster(skjemaHandler);
    for (size_t i = 0; i < skjemaFiler.size(); ++i) {
        const std::u16string& skjema = skjemaFiler[i];
        std::u16string navnerom;
        if (skjema.empty() || !laster.LesSkjemaNavnerom(skjema, katalog, navnerom))
            continue;
        const std::u16string prefiks = i == 0 ? std::u16string(u"app") : u"app" + TallTilTekst(static_cast<int32_t>(i));
        const size_t antall = xmlHode->GetXmlns()->AntallUnderegenskaper();
        xmlHode->LeggTilNavnerom(prefiks, navnerom, i < antall ? static_cast<int64_t>(i) : -1);
        xmlHode->LeggTilSkjema(navnerom, skjema, false);
    }
    return true;
}

// ---- Names and prefixes ----

const char16_t* CGMLDatafil::PrefiksForNavnerom(std::u16string_view uri) const
{
    const CEgenskap* ns = xmlHode->GetXmlns();
    for (size_t i = 0; i < ns->AntallUnderegenskaper(); ++i) {
        const CEgenskap* d = ns->GetUnderegenskap(static_cast<int32_t>(i));
        if (UT_SammenlignI(d->GetVerdi(), uri) == 0)
            return d->GetNavn().c_str();
    }
    return nullptr;
}

std::u16string CGMLDatafil::NavneromFor(std::string_view qnavn) const
{
    const std::u16string prefiks = UT_FraUtf8(GmlPrefiks(qnavn));
    if (prefiks.empty())
        return xmlHode->GetNavneromEgenskap()->GetVerdi();
    const CEgenskap* ns = xmlHode->GetXmlns();
    for (size_t i = 0; i < ns->AntallUnderegenskaper(); ++i)
        if (ns->GetUnderegenskap(static_cast<int32_t>(i))->GetNavn() == prefiks)
            return ns->GetUnderegenskap(static_cast<int32_t>(i))->GetVerdi();
    return {};
}

std::u16string CGMLDatafil::TallTilTekst(int32_t tall)
{
    char buf[16];
    const auto r = std::to_chars(buf, buf + sizeof buf, tall);
    return std::u16string(buf, r.ptr);
}

// ---- Coordinate system ----

void CGMLDatafil::SettKoordsys()
{
    LC_TRANSPAR tr{};
    uint16_t maske = LC_TR_ALT;
    if (tirbo->LC_GetTransEx(&maske, &tr) != 1)
        return;
    enhet = tr.Enhet > 0 ? tr.Enhet : enhet;
    const EpsgKatalog& k = EpsgKatalog::Felles();
    const std::u16string vert(tr.VertDatum1);
    int16_t kode = -1;
    const bool funnet = vert.empty() ? k.ZozoTilEpsg(tr.Koordsys, u"", EPSG_HORISONTAL, kode)
                                     : k.ZozoTilEpsg(tr.Koordsys, vert, EPSG_SAMMENSATT, kode);
    if (!funnet || kode <= 0)
        return;
    int32_t feil = 0;
    EpsgValg* valg = k.LagValgKode(kode, feil);
    if (!valg)
        return;
    int32_t epsg = 0, visning = 0, dim = 0;
    int16_t type = 0;
    std::u16string navn;
    if (valg->GetEpsg(epsg, type, visning, dim, navn)) {
        epsgKode = static_cast<uint16_t>(epsg);
        dimensjon = static_cast<int16_t>(dim);
        for (int32_t a = 0; a < 3; ++a) {
            std::u16string forkortelse, aEnhet;
            int32_t navnKode = 0, retning = 0;
            if (!valg->GetAkse(a + 1, forkortelse, navnKode, retning, aEnhet))
                break;
            akser[a] = navnKode;
        }
    }
    valg->Tom();
    EpsgKatalog::SlettValg(valg);
}

void CGMLDatafil::Posisjon(std::string& t, double ost, double nord, double hoyde, double enhetP,
                           double enhetH) const
{
    if (dimensjon != 2 && dimensjon != 3)
        return;
    const int d = UT_AntDesimaler(enhetP);
    char buf[128];
    char* p = buf;
    char* const slutt = buf + sizeof buf;
    auto tall = [&](double v, int des) {
        if (!std::isfinite(v)) {
            const char* s = "NaN";
            while (*s)
                *p++ = *s++;
            return;
        }
        const auto r = std::to_chars(p, slutt - 4, v, std::chars_format::fixed, des);
        p = r.ec == std::errc() ? r.ptr : p;
    };
    const bool ostForst = akser[0] == 0;
    tall(ostForst ? ost : nord, d);
    *p++ = ' ';
    tall(ostForst ? nord : ost, d);
    if (dimensjon == 3) {
        *p++ = ' ';
        if (hoyde == -99999.0)
            tall(NAN, 0);
        else
            tall(hoyde, UT_AntDesimaler(enhetH));
    }
    t.append(buf, p);
}

// ---- The document ----

void CGMLDatafil::DeklarerStandardNavnerom()
{
    // The default namespace, or the first namespace of the document's own,
    // holds features and attributes that name none.
    standardPrefiks.clear();
    const std::u16string& standard = xmlHode->GetNavneromEgenskap()->GetVerdi();
    if (!standard.empty() && !standardNavnerom(standard))
        return;
    const CEgenskap* ns = xmlHode->GetXmlns();
    for (size_t i = 0; i < ns->AntallUnderegenskaper(); ++i) {
        const CEgenskap* d = ns->GetUnderegenskap(static_cast<int32_t>(i));
        if (!standardNavnerom(d->GetVerdi()) && GmlErXmlNavn(d->GetNavn()) &&
            d->GetNavn().find(u':') == std::u16string::npos) {
            standardPrefiks = d->GetNavn() + u":";
            return;
        }
    }
}

void CGMLDatafil::SkrivDokumentStart(std::string& t)
{
    std::u16string rot = xmlHode->GetDatasettType()->GetVerdi();
    if (rot.empty())
        rot = u"gml:FeatureCollection";
    if (medlemsElement.empty())
        medlemsElement = u"gml:featureMember";
    t += "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<";
    t += Elementnavn(u"", rot);
    if (!xmlHode->GetNavneromEgenskap()->GetVerdi().empty()) {
        t += "\r\n xmlns=\"";
        GmlXmlTekst(t, xmlHode->GetNavneromEgenskap()->GetVerdi());
        t += '"';
    }
    // The head's declarations, and the three prefixes this writer uses
    // when the document bound them to nothing.
    bool gml = false, xlink = false, xsi = false;
    const CEgenskap* ns = xmlHode->GetXmlns();
    for (size_t i = 0; i < ns->AntallUnderegenskaper(); ++i) {
        const CEgenskap* d = ns->GetUnderegenskap(static_cast<int32_t>(i));
        if (!GmlErXmlNavn(d->GetNavn()) || d->GetNavn().find(u':') != std::u16string::npos ||
            d->GetVerdi().empty()) {
            Problem(2, u"Ugyldig navneromsprefiks i filhodet: " + d->GetNavn());
            continue;
        }
        gml |= d->GetNavn() == u"gml";
        xlink |= d->GetNavn() == u"xlink";
        xsi |= d->GetNavn() == u"xsi";
        t += "\r\n xmlns:";
        t += UT_TilUtf8(d->GetNavn());
        t += "=\"";
        GmlXmlTekst(t, d->GetVerdi());
        t += '"';
    }
    auto deklarer = [&](bool har, const char* prefiks, std::u16string_view uri) {
        if (har)
            return;
        t += "\r\n xmlns:";
        t += prefiks;
        t += "=\"";
        GmlXmlTekst(t, uri);
        t += '"';
    };
    deklarer(gml, "gml", NS_GML);
    deklarer(xlink, "xlink", NS_XLINK);
    deklarer(xsi, "xsi", NS_XSI);
    t += "\r\n xsi:schemaLocation=\"";
    const CEgenskap* sl = xmlHode->GetSchemaLocation();
    for (size_t i = 0; i < sl->AntallUnderegenskaper(); ++i) {
        const CEgenskap* s = sl->GetUnderegenskap(static_cast<int32_t>(i));
        const CEgenskap* n = s->GetUnderegenskap(0);
        const CEgenskap* x = s->GetUnderegenskap(1);
        if (i > 0)
            t += ' ';
        GmlXmlTekst(t, n ? n->GetVerdi() : u"");
        t += ' ';
        GmlXmlTekst(t, x ? x->GetVerdi() : u"");
        if (i + 1 < sl->AntallUnderegenskaper())
            t += "\r\n";
    }
    t += '"';
    const char* avgrensning = "gml:boundedBy";
    if (rot == u"gml:FeatureCollection") {
        // The document's own id, or one that no feature has.
        std::u16string id = idTabell.dokument;
        if (id.empty())
            for (int32_t n = 0; id.empty() || !tatteIder.insert(id).second; ++n)
                id = n == 0 ? std::u16string(u"LOCAL_ID") : u"LOCAL_ID_" + TallTilTekst(n);
        t += "\r\n gml:id=\"";
        GmlXmlTekst(t, id);
        t += '"';
    } else if (rot == u"wfs:FeatureCollection") {
        t += "\r\n numberMatched=\"0\" numberReturned=\"0\"";
        const std::time_t naa = std::time(nullptr);
        std::tm utc{};
        if (naa != static_cast<std::time_t>(-1) && gmtime_r(&naa, &utc)) {
            char buf[32];
            std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
            t += "\r\n timeStamp=\"";
            t += buf;
            t += '"';
        }
        avgrensning = "wfs:boundedBy";
    }
    t += ">\r\n";
    if (datafil) {
        for (int i = 0; i < 4; ++i)
            omraade[i] = datafil->HodeOmr[i];
        omraade[4] = datafil->HodeHoyde[0];
        omraade[5] = datafil->HodeHoyde[1];
    }
    t += " <";
    t += avgrensning;
    t += ">\r\n   <gml:Envelope";
    if (epsgKode != 0) {
        // The URN form says that positions follow the authority's axis
        // order, which is the order written here.
        t += " srsName=\"urn:ogc:def:crs:EPSG::";
        t += UT_TilUtf8(TallTilTekst(epsgKode));
        t += "\" srsDimension=\"";
        t += UT_TilUtf8(TallTilTekst(dimensjon));
        t += '"';
    }
    t += ">\r\n     <gml:lowerCorner>";
    Posisjon(t, omraade[0], omraade[1], omraade[4], enhet, enhet);
    t += "</gml:lowerCorner>\r\n     <gml:upperCorner>";
    Posisjon(t, omraade[2], omraade[3], omraade[5], enhet, enhet);
    t += "</gml:upperCorner>\r\n   </gml:Envelope>\r\n </";
    t += avgrensning;
    t += ">\r\n";
}

std::u16string CGMLDatafil::ArbeidsSti() const
{
    return LC_GmlNyVersjonSti(UT_UtvidSti(filnavn));
}

std::u16string CGMLDatafil::KopiSti() const
{
    return LC_GmlKopiSti(UT_UtvidSti(filnavn));
}

GmlSkriving CGMLDatafil::SkrivHeleDokumentet(const Skriver& skriv)
{
    GmlSkriving resultat = GmlSkriving::Skrevet;
    // A document that is one geometry is only written from its own bytes.
    const std::u16string& rot = xmlHode->GetDatasettType()->GetVerdi();
    static const std::u16string_view geometrier[] = {
        u"Point", u"LineString", u"Curve", u"CompositeCurve", u"OrientableCurve", u"MultiCurve", u"MultiLineString",
        u"MultiPoint", u"Surface", u"MultiSurface", u"MultiPolygon", u"CompositeSurface", u"Polygon", u"SimplePolygon"};
    const std::u16string_view lokalt = std::u16string_view(rot).substr(rot.find(u':') + 1);
    if (std::find(std::begin(geometrier), std::end(geometrier), lokalt) != std::end(geometrier)) {
        Problem(5, u"Dokumentet er én geometri (" + rot + u") og er endret siden det ble lest; det skrives ikke tilbake");
        return GmlSkriving::Feilet;
    }
    std::string tekst;
    tekst.reserve(1 << 16);
    tekst += "\xEF\xBB\xBF";
    if (datafil && HarFilhode())
        SettKoordsys();
    DeklarerStandardNavnerom();
    SkrivDokumentStart(tekst);
    tekst += "\r\n";
    if (!skriv(tekst))
        return resultat;

    if (datafil) {
        const double n = static_cast<double>(datafil->lAntGr);
        const double steg = n / 100.0;
        double neste = steg, talt = 0, vist = 0;
        tirbo->LC_StartMess(filnavn);
        LC_BGR bgr{datafil, -1};
        try {
            while (true) {
                if (tirbo->LC_Cancel()) {
                    resultat = GmlSkriving::Avbrutt;
                    break;
                }
                if (!tirbo->LC_NextBgr(&bgr, false) || bgr.pFil != datafil)
                    break;
                int16_t antGi = 0;
                int32_t antPkt = 0;
                uint16_t info = 0;
                const int16_t gnavn = tirbo->LC_GetGrParaBgr(&bgr, &antGi, &antPkt, &info);
                if (gnavn != L_HODE && gnavn != L_DEF) {
                    tekst.clear();
                    if (!SkrivGmlGruppe(bgr, tekst)) {
                        Problem(5, u"Kan ikke lese gruppe " + TallTilTekst(bgr.lNr));
                        resultat = GmlSkriving::Feilet;
                        break;
                    }
                    if (!tekst.empty()) {
                        tekst += "\r\n";
                        if (!skriv(tekst))
                            break;
                    }
                }
                talt += 1;
                if (talt >= neste && talt < n) {
                    vist += 1;
                    tirbo->LC_ShowMess(vist);
                    neste += steg;
                }
            }
        } catch (...) {
            tirbo->LC_EndMess();
            throw;
        }
        tirbo->LC_EndMess();
    }
    if (resultat == GmlSkriving::Skrevet) {
        tekst = "</";
        tekst += Elementnavn(u"", xmlHode->GetDatasettType()->GetVerdi().empty()
                                      ? std::u16string_view(u"gml:FeatureCollection")
                                      : std::u16string_view(xmlHode->GetDatasettType()->GetVerdi()));
        tekst += ">";
        skriv(tekst);
    }
    return resultat;
}

GmlSkriving CGMLDatafil::SkrivNyttDokument(std::u16string_view sti)
{
    const std::u16string eget = filnavn;
    if (datafil && UT_UtvidSti(sti) == UT_UtvidSti(datafil->Navn)) {
        Problem(5, u"Dokumentet " + std::u16string(sti) + u" skrives ikke på nytt; bare endringene skrives til det");
        Oppsummer(true);
        return GmlSkriving::Feilet;
    }
    struct Tilbake {
        CGMLDatafil& d;
        std::u16string navn;
        ~Tilbake()
        {
            d.filnavn = std::move(navn);
            d.nyttDokument = false;
        }
    } tilbake{*this, eget};
    filnavn = sti;
    nyttDokument = true;
    return SkrivFil();
}

GmlSkriving CGMLDatafil::SkrivFil()
{
    if (filnavn.empty()) {
        Problem(5, u"Mangler filnavn for GML-filen");
        Oppsummer(true);
        return GmlSkriving::Feilet;
    }
    // The data file's groups go into the document in its own system,
    // whatever the base's.
    std::optional<CTirbo::EgetSystem> eget;
    if (tirbo && datafil)
        eget.emplace(*tirbo, datafil);
    // Through a symbolic link the file it leads to is replaced, not the link.
    const fs::path maal = UT_TilPath(LC_GmlDokumentFil(UT_UtvidSti(filnavn)));
    const fs::path arbeid = UT_TilPath(ArbeidsSti());
    GmlSkriving resultat = GmlSkriving::Skrevet;
    bool kanSkrive = true;
    // An unfinished work file goes, also when an exception leaves; only
    // the one made here (another program may have put its own at the name).
    struct stat egen {};
    struct Rydd {
        const fs::path& sti;
        const struct stat& egen;
        bool aktiv = false;
        ~Rydd()
        {
            if (aktiv)
                UT_FjernHvisNavnetEr(sti, egen.st_dev, egen.st_ino);
        }
    } rydd{arbeid, egen};
    // A data file's document is written from its bytes, with the map of its
    // features that was made from it: never whole.
    const bool fraKilde = datafil && tirbo && !nyttDokument;
    const std::u16string kartSti = fraKilde ? GmlKildekartSti(*tirbo, filnavn) : std::u16string();
    GmlKildekart kart, nyttKart;
    // A map made from another state than the one read is no map of the
    // groups (its status change time aside, which the base's own backup
    // link moves), unless that state is the same file of the same length
    // and the map knows its bytes: a touch since (noted by a close cut
    // short) moved only its time, and the map is read only while the
    // document's bytes are its own.
    const bool kartLest =
        fraKilde && GmlLesKildekart(kartSti, filnavn, kart) &&
        (datafil->GmlLagret.storrelse < 0 || UT_SammeFil(kart.fil, datafil->GmlLagret) ||
         (kart.harBytesAvtrykk && UT_SammeFilOgLengde(kart.fil, datafil->GmlLagret)));
    // Nothing is written over what another program made of the document
    // while it was open: only the document read, or the same bytes under a
    // status that moved (their fingerprint in the map), takes the change.
    // A new document has none to keep.
    Dokument dok;
    if (fraKilde) {
        dok.fil = datafil->GmlLagret;
        if (!DokumentSomLest(kartLest ? &kart : nullptr, dok))
            return LeggTilSide();
        // A work file kept through a crash may number its groups otherwise
        // than the map does.
        bool kjent = kartLest && !datafil->bGmlKartFremmed;
        if (kjent && !datafil->GmlKartNr.empty())
            GmlNyeKartnumre(kart, datafil->GmlKartNr);
        // Without one that fits, the document is read again to make one.
        if (!kjent && !LagKildekart(kart)) {
            Problem(5, u"Kartet over hvor objektene står i " + filnavn +
                           u" passer ikke til dokumentet slik det er nå, og det kan ikke lages på nytt, så endringene "
                           u"kan ikke settes inn i det; dokumentet skrives ikke på nytt");
            Oppsummer(true);
            return GmlSkriving::Feilet;
        }
    }
    ventende.clear();
    // The bytes of the document written, for the map of it.
    UT_Avtrykk bytes;
    {
        Fil fil;
        // Made anew beside the document: whatever stands at its name goes
        // first, and a link planted there is never followed.
        int e = 0;
        const int fd = UT_AapneSidefil(UT_FraPath(arbeid), 0, UT_SIDEFIL::Ny, &e);
        if (fd >= 0 && ::fstat(fd, &egen) == 0)
            fil.f = ::fdopen(fd, "wb");
        if (!fil.f) {
            if (fd >= 0) {
                e = errno;
                ::close(fd);
            }
            Problem(5, u"Kan ikke opprette arbeidsfilen " + UT_FraPath(arbeid) + u": " + UT_StrError(e));
            Oppsummer(true);
            return GmlSkriving::Feilet;
        }
        rydd.aktiv = true;
        fil.buffer = std::make_unique_for_overwrite<char[]>(1 << 20);
        std::setvbuf(fil.f, fil.buffer.get(), _IOFBF, 1 << 20);
        const Skriver skriv = [&](std::string_view s) {
            if (kanSkrive && !s.empty() && std::fwrite(s.data(), 1, s.size(), fil.f) != s.size())
                kanSkrive = false;
            bytes.Legg(s);
            return kanSkrive;
        };
        if (fraKilde) {
            const KildeUtfall u = SkrivFraKilde(kart, skriv, nyttKart);
            kilde.reset();
            if (u == KildeUtfall::Avbrutt)
                resultat = GmlSkriving::Avbrutt;
            else if (u == KildeUtfall::Feilet)
                resultat = GmlSkriving::Feilet;
        } else {
            resultat = SkrivHeleDokumentet(skriv);
        }
        // Everything must be on the disk before the target is replaced, with
        // the document's rights and owner.
        const bool ok = kanSkrive && std::fflush(fil.f) == 0 && !std::ferror(fil.f) &&
                        BeholdRettigheter(fileno(fil.f), dok) && UT_SynkSteg(fileno(fil.f)) == 0 &&
                        ::fsync(fileno(fil.f)) == 0;
        const int skrivefeil = errno;
        const int lukket = std::fclose(fil.f);
        fil.f = nullptr;
        if ((resultat == GmlSkriving::Skrevet || !kanSkrive) && (!ok || lukket != 0)) {
            Problem(5, u"Skrivefeil på arbeidsfilen " + UT_FraPath(arbeid) + u": " +
                           UT_StrError(ok ? errno : skrivefeil));
            resultat = GmlSkriving::Feilet;
        }
    }
    // A group none of whose document's numbers read as one of its points
    // would give the document the pair of another system.
    if (resultat == GmlSkriving::Skrevet && eget && !eget->Avvist().empty()) {
        Problem(5, filnavn + u": " + eget->Avvist() +
                       u"; dokumentet skrives ikke på nytt, og endringene er tatt vare på i arbeidsfilen");
        resultat = GmlSkriving::Feilet;
    }
    if (resultat != GmlSkriving::Skrevet) {
        // The target is as it was.
        Oppsummer(resultat == GmlSkriving::Feilet);
        return resultat;
    }

    std::error_code ec;
    if (fraKilde && HentGmlValg(u"Lagrekopi") && fs::exists(maal, ec)) {
        // The replaced document is kept beside it as the copy, made anew:
        // a link planted at the copy's name is not followed.
        const fs::path kopi = UT_TilPath(KopiSti());
        fs::remove(kopi, ec);
        if (::link(maal.c_str(), kopi.c_str()) != 0) {
            const int e = kopierTil(maal, kopi);
            if (e != 0) {
                Problem(5, u"Kan ikke ta kopi av " + UT_FraPath(maal) + u": " + UT_StrError(e));
                Oppsummer(true);
                return GmlSkriving::Feilet;
            }
        }
        // The link moved the document's status change time: the base's own.
        EgenKopi(dok);
    }
    // Only the file written takes the document's place: another program
    // may have put something else at the work file's name meanwhile.
    const int nyFd = ::open(arbeid.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct Lukk {
        int fd;
        ~Lukk()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } lukk{nyFd};
    struct stat naa {};
    if (nyFd < 0 || ::fstat(nyFd, &naa) != 0 || naa.st_dev != egen.st_dev || naa.st_ino != egen.st_ino)
        return ArbeidsfilByttetUt(arbeid, maal);
    if (fraKilde) {
        // The mark of the changes knows the file about to take the
        // document's place: a close cut short after the rename is then known
        // as done. With changes left in the work file it keeps the document
        // replaced, so that such a close sets them aside (never drops them);
        // it is made anew for the new document once it stands.
        if (ventende.empty())
            Erstatter(nyFd, dok);
        else
            datafil->GmlLagret = dok.fil;
        // Once more, and so that the document another program changes from
        // then on is left as that program leaves it.
        if (const GmlSkriving r = ErstattDokument(arbeid, maal, nyFd, dok, kart); r != GmlSkriving::Skrevet)
            return r;
    } else if (const int e = UT_GiNavnSteg(arbeid, maal)) {
        Problem(5, u"Kan ikke erstatte " + UT_FraPath(maal) + u": " + UT_StrError(e));
        Oppsummer(true);
        return GmlSkriving::Feilet;
    }
    rydd.aktiv = false;
    (void)UT_SynkMappeSteg(maal.parent_path());
    if (fraKilde) {
        // The changes the document could not take stay marked.
        std::set<int32_t> igjen;
        for (const Ventende& v : ventende)
            igjen.insert(v.grupper.begin(), v.grupper.end());
        for (int32_t nr = 0; nr < datafil->lAntGr; ++nr)
            if (igjen.count(nr) == 0)
                tirbo->LI_ClrBtNr(datafil, nr, 28);
        // The base's record follows the document now written, so that the
        // work file is reused at the next opening.
        int64_t storrelse = -1;
        UT_FILTID tid{};
        if (UT_FilStorrelse64(filnavn.c_str(), &storrelse) == 0 && UT_FilTid(filnavn.c_str(), &tid) == 0) {
            datafil->n64GmlStorrelse = static_cast<uint64_t>(storrelse);
            const int16_t t[6] = {tid.aar, tid.maaned, tid.dag, tid.time, tid.minutt, tid.sekund};
            std::copy(t, t + 6, datafil->GmlTid);
        }
        UT_LesFilstat(filnavn.c_str(), &datafil->GmlLagret);
        datafil->GmlKartNr.clear();
        datafil->bGmlKartFremmed = false;
        // The ids now in the document, for the next save of the reused work
        // file; without them it would only give the same ids again.
        const std::u16string gid = GmlIdTabellSti(*tirbo, filnavn);
        if (!GmlSkrivIdTabell(idTabell, gid))
            Problem(2, u"Kan ikke skrive " + gid);
        // And where its features lie, for the next save; a map of the
        // document replaced is never taken for this one (its file is another).
        bool kartSkrevet = false;
        if (GmlDokumentTid(filnavn, nyttKart.storrelse, nyttKart.tid, &nyttKart.fil)) {
            nyttKart.harBytesAvtrykk = true;
            nyttKart.bytesAvtrykk = bytes.Verdi();
            kartSkrevet = GmlSkrivKildekart(nyttKart, kartSti);
        }
        if (!kartSkrevet)
            UT_FjernSidefil(kartSti, 1);
        const std::u16string zozo = tirbo->LC_GetZozoNavn(datafil);
        if (ventende.empty()) {
            // The changes are in the document now: the mark that kept them
            // for the document as it was goes, and the next change marks
            // them anew.
            LC_FjernEndringsmerke(zozo);
            datafil->bVarig = false;
        } else if (!kartSkrevet || !MerkVentende(zozo, kartSti)) {
            // The mark of the document as it was stays: the next opening
            // sets the work file aside with what is left in it, and says so.
            Problem(2, u"Kan ikke merke endringene som er igjen i arbeidsfilen " + zozo);
        }
    }
    Oppsummer(false);
    return GmlSkriving::Skrevet;
}

bool CGMLDatafil::MerkVentende(const std::u16string& zozo, const std::u16string& kartSti)
{
    // The changes left in the work file are this document's now: the mark
    // says so, with the map just written and the groups as the map names
    // them, so that an opening after a crash takes them too.
    LC_ENDRINGSMERKE m;
    if (!LC_LesEndringsmerke(zozo, &m))
        return false;
    m.dokument = datafil->GmlLagret;
    m.skrevet = UT_FILSTAT{};
    UT_LesFilstat(kartSti.c_str(), &m.kart);
    std::vector<int32_t> nr(static_cast<size_t>(std::max(datafil->lMaxSnr + 1, 0)), -1);
    for (int32_t snr = 0; snr <= datafil->lMaxSnr; ++snr)
        nr[static_cast<size_t>(snr)] = tirbo->LI_GetSnr(datafil, snr);
    m.snr = LC_SnrRekker(nr);
    return LC_SkrivEndringsmerke(zozo, m) == 0;
}

// ---- The feature-offset index ----

void CGMLDatafil::HuskKildeposisjon(int32_t gruppe, int64_t start, int64_t slutt)
{
    kildeposisjoner.Husk(gruppe, start, slutt);
}

bool CGMLDatafil::SkrivIdx()
{
    if (!tirbo || filnavn.empty())
        return false;
    const std::u16string sti = GmlIndeksfilSti(*tirbo, filnavn, u".idx");
    int16_t feil = 0;
    const bool ok = kildeposisjoner.Skriv(sti, &feil);
    if (!ok)
        tirbo->LC_Error(1006, u"(LI_OpenIdxFil)", tirbo->LC_Melding(u" %s - %s", sti, UT_StrError(feil)));
    return ok;
}

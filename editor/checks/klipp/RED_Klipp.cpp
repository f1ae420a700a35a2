#include "RED_Klipp.h"

#include <filesystem>
#include <fstream>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include <ogr_geometry.h>

#include "CTirbo.h"
#include "CTirboOgrMapping.h"
#include "CTirboTjenester.h"
#include "Folders.h"
#include "RED_KlippMotKant.h"
#include "RED_Flaterepar.h"
#include "RED_Kopier.h"
#include "RED_Resultat.h"
#include "cKlippekant.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "UT_Sti.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "cRegion.h"

std::u16string RED_UtfallTekst(RED_KLIPP_UTFALL utfall)
{
    switch (utfall) {
    case RED_KLIPP_UTFALL::Ferdig: return u"Klipping ferdig.";
    case RED_KLIPP_UTFALL::Avbrutt: return u"Klipping avbrutt!";
    case RED_KLIPP_UTFALL::UtfilIkkeLaget: return u"Klipping avbrutt! Utfila ble ikke laget.";
    case RED_KLIPP_UTFALL::UgyldigPolygon: return u"Klipping avbrutt! Ugyldig polygon.";
    case RED_KLIPP_UTFALL::KlippIkkeBygd: return u"Klipping avbrutt! Bare hodet er skrevet til utfila.";
    }
    return {};
}

bool RED_LagNyUtfil(CTirbo& base, LC_FILADM* kilde, std::u16string_view utfil)
{
    if (!kilde || utfil.empty()) {
        HL_ModulMelding(u"TBRED", 13, u"RED_LagNyUtfil", utfil);
        return false;
    }
    const LC_BGR hode{kilde, 0};
    int16_t antGi = 0;
    if (base.LC_RxGr(&hode, LC_LES_RB, &antGi, nullptr, nullptr) < 0) {
        HL_ModulMelding(u"TBRED", 13, u"RED_LagNyUtfil", utfil);
        return false;
    }
    std::u16string tekst = u"\uFEFF";
    for (int16_t l = 1; l <= antGi; ++l) {
        const std::u16string linje = base.LC_GetGi(l);
        if (linje.starts_with(u"..GAVLO-LAG "))
            continue;
        tekst += linje.starts_with(u"..TEGNSETT ") ? u"..TEGNSETT UTF-8" : linje;
        tekst += u"\r\n";
    }
    for (int i = 0; i < 4; ++i)
        tekst += u"!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!\r\n";
    tekst += u".SLUTT\r\n";
    std::string utf8;
    UT_UnicodeTilUtf8(tekst, utf8);
    // The output file is the old one or the whole new one.
    if (UT_SkrivHelFil(UT_TilPath(utfil), utf8) != 0) {
        HL_ModulMelding(u"TBRED", 13, u"RED_LagNyUtfil", utfil);
        return false;
    }
    HL_StatusFeil(u"Valgt utfil:   " + std::u16string(utfil), false);
    return true;
}

namespace {

constexpr int16_t rkBitUtvalg = 1;
constexpr int16_t rkBitResultat = 8;
constexpr int16_t rkBitKantkurve = 17;
constexpr int16_t rkBitHuskUtvalg = 22;

double rkRund(double v, double enhet)
{
    return enhet > 0.0 ? std::round(v / enhet) * enhet : v;
}

// The scratch file of one polygon in a folder of its own; closed and
// removed with the folder on every path.
class RkKladd {
public:
    explicit RkKladd(CTirbo& t) : t_(t)
    {
        try {
            mappe_ = plat::makeTempFolder("tbred");
        } catch (const std::system_error&) {
            // No folder: Apne refuses, as when the scratch file cannot be made.
        }
    }
    ~RkKladd()
    {
        if (fil)
            t_.LC_CloseDatafil(fil, LC_IDX_SLETT, 0);
        std::error_code ec;
        if (!mappe_.empty())
            std::filesystem::remove_all(mappe_, ec);
    }
    RkKladd(const RkKladd&) = delete;
    RkKladd& operator=(const RkKladd&) = delete;

    // Opens the output to take its head, then the scratch file with that head.
    bool Apne(std::u16string_view utfil)
    {
        if (mappe_.empty())
            return false;
        LC_FILADM* ut = nullptr;
        int16_t status = 0;
        if (!t_.LC_OpenSos(utfil, LC_IDX_BYGG, 0, &ut, &status) || !ut) {
            HL_ModulMelding(u"TBRED", status == LC_APNE_APEN ? 21 : 13, u"RED_OpenKladFi", utfil);
            return false;
        }
        if (t_.LC_OpenSos(UT_FraPath(mappe_ / "tbredhlp.sos"), LC_IDX_BYGG, 0, &fil, &status) && fil &&
            status == LC_APNE_NY) {
            const LC_BGR hode{ut, 0};
            LC_BGR ny;
            int32_t snr = 0;
            if (t_.LC_NyGr(fil, u".HODE", &ny, &snr) >= 0) {
                int16_t antGi;
                int32_t antPkt;
                uint16_t info;
                t_.LC_CopyGr(&t_, &hode, false, false, &antGi, &antPkt, &info);
                t_.LC_WxGr(LC_SKRIV_NAA);
            }
        }
        t_.LC_CloseDatafil(ut, LC_IDX_SLETT, 0);
        return fil != nullptr;
    }

    LC_FILADM* fil = nullptr;

private:
    CTirbo& t_;
    std::filesystem::path mappe_;
};

// Writes the extent of the region as the output's ..OMRÅDE.
void rkPutFiOmr(CTirbo& t, LC_FILADM* ut, const OGRGeometry& omr)
{
    OGREnvelope e;
    omr.getEnvelope(&e);
    const LC_BGR hode{ut, 0};
    if (t.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) < 0 || !t.LC_PutOmr(e.MinX, e.MinY, e.MaxX, e.MaxY))
        HL_ModulMelding(u"TBRED", 5, u" (SK_UpdateOmraade)", u"");
    t.LC_WxGr(LC_SKRIV_NAA);
}

std::mutex& rkKoblingLaas()
{
    static std::mutex m;
    return m;
}

RED_KLIPP_KOBLINGER& rkKoblingerLager()
{
    static RED_KLIPP_KOBLINGER k;
    return k;
}

// Colours of the job's drawings (0x00BBGGRR).
constexpr uint32_t rkFargeRegion = 0x00E0C0E0;   // light pink: the region at the start
constexpr uint32_t rkFargeKlipper = 0x0000E0E0;  // yellow: the polygon being clipped
constexpr uint32_t rkFargeFerdig = 0x0080FF80;   // light green: a polygon done
constexpr uint32_t rkFargeKopi = 0x000000FF;     // red: copies into the output

void rkTegnPolygon(const RED_KLIPP_KOBLINGER& k, const OGRPolygon& polygon, uint32_t farge)
{
    if (!k.tegnRegion)
        return;
    cRegion r;
    r.LeggTilGeometri(&polygon);
    k.tegnRegion(r, farge);
}

enum class RkPolygonUtfall { Klippet, Hoppet, Avbrutt };

// One polygon: the groups of the extract that meet it into the scratch file,
// cut on its ring, surfaces rebuilt, the result selected and copied into the
// output file. Hoppet when the output could not be opened (reported).
RkPolygonUtfall rkKlippTilUtfil(CTirbo& t, LC_FILADM* uttrekk, std::u16string_view utfil, const OGRPolygon& polygon,
                                int16_t koordsys, double opp, const RED_KLIPP_KOBLINGER& k)
{
    t.LC_ClrBtAlle(rkBitResultat, rkBitResultat);
    t.LC_ClrBtAlle(rkBitKantkurve, rkBitKantkurve);
    // What the cuts, mends and copies of the polygon write reaches each file
    // in a few writes, not one a group.
    CTirboJobbSkriving skriving(t);
    RkKladd kladd(t);
    if (!kladd.Apne(utfil))
        return RkPolygonUtfall::Hoppet;
    // The selected groups of the extract that lie in or touch the polygon.
    CTirboOgrMapping map(&t);
    for (int32_t n = 1; n <= t.LC_FiLastGr(uttrekk); ++n) {
        if (LJ_ErAvbrutt())
            return RkPolygonUtfall::Avbrutt;
        const LC_BGR b{uttrekk, n};
        if (!t.LC_GetBt(&b, rkBitUtvalg))
            continue;
        bool med = false;
        if (t.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) >= 0) {
            const std::unique_ptr<OGRGeometry> g = RED_GruppeTilOgr(t, map, opp);
            med = g && g->Intersects(&polygon);
        }
        if (!med)
            t.LC_ClrBt(&b, rkBitUtvalg);
    }
    RED_KopierGrupper(t, RED_KOPI{kladd.fil, false, rkBitUtvalg, {}});
    if (LJ_ErAvbrutt())
        return RkPolygonUtfall::Avbrutt;

    // Cut along every ring, the outer first and then each island; the
    // result keeps the nodes the cuts put into the rings.
    OGRPolygon resultat;
    for (int r = -1; r < polygon.getNumInteriorRings(); ++r) {
        const OGRLinearRing* kantring = r < 0 ? polygon.getExteriorRing() : polygon.getInteriorRing(r);
        if (!kantring || kantring->getNumPoints() < 4)
            continue;
        cKlippekant kant(koordsys, opp, *kantring);
        const bool ok = RED_KlippMotKant(t, kant, kladd.fil, opp);
        RED_FjernDoblePunkt(t, opp);
        RED_SlaaSammenToPunktslinjer(t, kladd.fil, opp);
        const std::unique_ptr<OGRLinearRing> ring = kant.LagRing();
        resultat.addRing(ring.get());
        if (!ok)
            return RkPolygonUtfall::Avbrutt;
    }
    RED_ByggFlaterPaaNytt(t, kladd.fil, opp);
    RED_VelgResultat(t, kladd.fil, resultat, opp);
    // Only the result is selected for the copy.
    t.LC_KombinerBt(rkBitResultat, rkBitUtvalg, 2);
    if (LJ_ErAvbrutt())
        return RkPolygonUtfall::Avbrutt;
    LC_FILADM* ut = nullptr;
    int16_t status = 0;
    if (!t.LC_OpenSos(utfil, LC_IDX_BYGG, 0, &ut, &status) || !ut) {
        HL_ModulMelding(u"TBRED", 13, u"RED_KlippTilUtfil", utfil);
        return RkPolygonUtfall::Hoppet;
    }
    RED_KOPI kopi{ut, true, rkBitUtvalg, {}};
    if (k.tegnGruppe)
        kopi.tegn = [&k](CTirbo& b, const LC_BGR& g) { k.tegnGruppe(b, g, rkFargeKopi); };
    RED_KopierGrupper(t, kopi);
    t.LC_CloseDatafil(ut, LC_IDX_SLETT, 0);
    skriving.Fullfor();
    return LJ_ErAvbrutt() ? RkPolygonUtfall::Avbrutt : RkPolygonUtfall::Klippet;
}

// The job's coordinate system and resolution: the extract's, else the unit
// of the base's first file, else 0.01.
void rkTransPar(CTirbo& base, LC_FILADM* uttrekk, int16_t* koordsys, double* enhet)
{
    double origoA = 0.0, origoN = 0.0, enhetH = 0.0, enhetD = 0.0;
    *koordsys = 0;
    *enhet = 0.0;
    const LC_BGR hode{uttrekk, 0};
    if (base.LC_RxGr(&hode, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
        base.LC_GetTrans(koordsys, &origoA, &origoN, enhet, &enhetH, &enhetD);
    if (*enhet <= 0.0 && !base.LC_GetBaseEnhet(enhet))
        *enhet = 0.01;
    if (*enhet <= 0.0)
        *enhet = 0.01;
}

} // namespace

void RED_SettKlippKoblinger(RED_KLIPP_KOBLINGER koblinger)
{
    std::lock_guard lock(rkKoblingLaas());
    rkKoblingerLager() = std::move(koblinger);
}

RED_KLIPP_KOBLINGER RED_KlippKoblinger()
{
    std::lock_guard lock(rkKoblingLaas());
    return rkKoblingerLager();
}

RED_KLIPP_UTFALL RED_KlippRegion(CTirbo& base, LC_FILADM* uttrekk, std::u16string_view utfil, const cRegion& region)
{
    RED_KLIPP_UTFALL utfall = RED_KLIPP_UTFALL::Ferdig;
    const OGRMultiPolygon* polygoner = region.HentGeometri();
    if (!polygoner || polygoner->IsEmpty())
        utfall = RED_KLIPP_UTFALL::UgyldigPolygon;
    else if (!RED_LagNyUtfil(base, uttrekk, utfil))
        utfall = RED_KLIPP_UTFALL::UtfilIkkeLaget;
    if (utfall != RED_KLIPP_UTFALL::Ferdig) {
        HL_StatusFeil(RED_UtfallTekst(utfall), false);
        return utfall;
    }
    const RED_KLIPP_KOBLINGER k = RED_KlippKoblinger();
    int16_t koordsys = 0;
    double enhet = 0.0;
    rkTransPar(base, uttrekk, &koordsys, &enhet);

    // The caller's selection is given back at the end; the job selects the
    // groups of the extract, kept in bit 22 while each polygon narrows bit 1.
    std::vector<LC_BGR> valgt;
    LC_FILADM* fil = nullptr;
    base.LC_InitNextFil(&fil);
    while (base.LC_NextFil(&fil, false))
        for (int32_t n = 1; n <= base.LC_FiLastGr(fil); ++n)
            if (const LC_BGR b{fil, n}; base.LC_GetBt(&b, rkBitUtvalg))
                valgt.push_back(b);
    base.LC_ClrBtAlle(rkBitUtvalg, rkBitUtvalg);
    for (int32_t n = 1; n <= base.LC_FiLastGr(uttrekk); ++n) {
        const LC_BGR b{uttrekk, n};
        LC_GR_PARA para;
        if (base.LC_GetGrParaBgrRec(&b, &para) && para.sGrNavn >= 0)
            base.LC_SetBt(&b, rkBitUtvalg);
    }
    base.LC_KombinerBt(rkBitUtvalg, rkBitHuskUtvalg, 2);

    // The view covers the region and the data, widened by the resolution.
    if (k.visOmraade) {
        OGREnvelope e;
        polygoner->getEnvelope(&e);
        double f[4];
        base.LC_GetFiOmr(uttrekk, &f[0], &f[1], &f[2], &f[3]);
        e.Merge(f[0], f[1]);
        e.Merge(f[2], f[3]);
        k.visOmraade(e.MinX - enhet, e.MinY - enhet, e.MaxX + enhet, e.MaxY + enhet);
    }
    if (k.tegnRegion)
        k.tegnRegion(region, rkFargeRegion);
    HL_StatusNormal(u"Starter kopiering... ");

    bool avbrutt = false, hoppet = false;
    const int antall = polygoner->getNumGeometries();
    for (int i = 0; i < antall && !avbrutt; ++i) {
        if (LJ_ErAvbrutt()) {
            avbrutt = true;
            break;
        }
        HL_StatusNormal(UT_Fmt(u"Klipper data for polygon %d av %d", i + 1, antall));
        const OGRPolygon* polygon = polygoner->getGeometryRef(i);
        if (!polygon || polygon->IsEmpty() || !polygon->getExteriorRing() ||
            polygon->getExteriorRing()->getNumPoints() < 4) {
            hoppet = true;
            continue;
        }
        rkTegnPolygon(k, *polygon, rkFargeKlipper);
        switch (rkKlippTilUtfil(base, uttrekk, utfil, *polygon, koordsys, enhet, k)) {
        case RkPolygonUtfall::Klippet: break;
        case RkPolygonUtfall::Hoppet: hoppet = true; break;
        case RkPolygonUtfall::Avbrutt: avbrutt = true; break;
        }
        base.LC_KombinerBt(rkBitHuskUtvalg, rkBitUtvalg, 2);
        rkTegnPolygon(k, *polygon, rkFargeFerdig);
    }
    // The output's area: the region's extent.
    LC_FILADM* ut = nullptr;
    int16_t status = 0;
    if (base.LC_OpenSos(utfil, LC_IDX_BYGG, 0, &ut, &status) && ut) {
        rkPutFiOmr(base, ut, *polygoner);
        base.LC_CloseDatafil(ut, LC_IDX_SLETT, 0);
    }
    if (k.nullstillAktGruppe)
        k.nullstillAktGruppe();
    base.LC_ClrBtAlle(rkBitUtvalg, rkBitUtvalg);
    base.LC_ClrBtAlle(rkBitHuskUtvalg, rkBitHuskUtvalg);
    for (const LC_BGR& b : valgt)
        base.LC_SetBt(&b, rkBitUtvalg);
    utfall = avbrutt || hoppet ? RED_KLIPP_UTFALL::Avbrutt : RED_KLIPP_UTFALL::Ferdig;
    HL_StatusFeil(RED_UtfallTekst(utfall), false);
    return utfall;
}

RED_KLIPP_UTFALL RED_KlippPolygon(CTirbo& base, LC_FILADM* uttrekk, std::u16string_view utfil, const double* x,
                                  const double* y, int32_t antall)
{
    if (!x || !y || antall < 3) {
        HL_StatusFeil(RED_UtfallTekst(RED_KLIPP_UTFALL::UgyldigPolygon), false);
        return RED_KLIPP_UTFALL::UgyldigPolygon;
    }
    int16_t koordsys = 0;
    double enhet = 0.0;
    rkTransPar(base, uttrekk, &koordsys, &enhet);
    // The polygon's points rounded to the resolution.
    OGRLinearRing ring;
    for (int32_t i = 0; i < antall; ++i)
        ring.addPoint(rkRund(x[i], enhet), rkRund(y[i], enhet));
    ring.closeRings();
    OGRPolygon polygon;
    polygon.addRing(&ring);
    cRegion region;
    region.koordsys = koordsys;
    region.LeggTilGeometri(&polygon);
    return RED_KlippRegion(base, uttrekk, utfil, region);
}

/*
 * Runs the intersection engine on the line and curve groups of a window and turns its findings
 * into counts, markers, report lines and result points. kpxLesGrupper copies the groups out of the
 * base into two tables sharing one index; Kpx_FinnAlle works on the first, and its findings point
 * back into both by that index. HovedRute then classifies each finding, counts it, and passes it
 * on to the outputs that are switched on. Aborting is polled between groups and between findings,
 * and makes HovedRute return 0.
 */
#include "KPX_HovedRute.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "CTirbo.h"
#include "RapportFil.h"
#include "UT_Format.h"

namespace {

// What the texts need about a group beyond its KPX_GRUPPE entry. Entry i describes grupper[i], so
// the two tables must grow together and never be sorted or thinned separately.
struct KpxGruppeInfo {
    std::u16string fil;      // data file with folder
    std::u16string objtype;
    int16_t type = 0;
};

// Anything but L_KURVE is called LINJE, which fits because kpxLesGrupper lets only those two types
// into the table.
const char16_t* kpxTypeNavn(int16_t type)
{
    return type == L_KURVE ? u"KURVE" : u"LINJE";
}

// The groups of the window that take part, read into the engine's table.
void kpxLesGrupper(CTirbo& base, const KPX_VINDU& v, const KPX_KJOERING& valg, std::vector<KPX_GRUPPE>& grupper,
                   std::vector<KpxGruppeInfo>& info, KPX_TELLERE& t)
{
    LC_BGR bgr;
    base.LC_InitNextBgr(&bgr);
    while (base.LC_NextBgr(&bgr, false)) {
        // Leaves the tables partly filled; HovedRute polls avbrutt again before using them.
        if (valg.avbrutt && valg.avbrutt())
            return;
        if (valg.gruppeErMed && !valg.gruppeErMed(bgr))
            continue;
        // Bit 2 is required in every run, bit 1 only with bareUtvalg. These tests and the window
        // test come before the read, so rejected groups are never loaded.
        if (base.LC_GetBt(&bgr, 2) == 0 || (valg.bareUtvalg && base.LC_GetBt(&bgr, 1) == 0))
            continue;
        double minE = 0, minN = 0, maxE = 0, maxN = 0;
        base.LC_GetGrWin(&bgr, &minE, &minN, &maxE, &maxN);
        // Boxes that merely touch the window stay in: with maxOst 100, a group starting at east
        // 100 is kept.
        if (maxE < v.minOst || minE > v.maxOst || maxN < v.minNord || minN > v.maxNord)
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t gInfo = 0;
        const int16_t type = base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &gInfo);
        if (antGi < 1 || antPkt < 2)
            continue;
        // Arcs are not passed to the engine; the flag lets the caller know that some were met.
        if (type == L_BUE || type == L_BUEP || type == L_SIRKEL || type == L_SIRKELP) {
            t.bue = true;
            continue;
        }
        if (type != L_LINJE && type != L_KURVE)
            continue;
        KPX_GRUPPE g;
        g.bgr = bgr;
        g.serienr = base.LC_GetSn();
        g.punkt.resize(static_cast<size_t>(antPkt));
        // The points are copied because the next LC_RxGr reuses the buffer. The base numbers
        // points from 1 and the vector from 0, so point 1 goes to index 0.
        for (int32_t p = 1; p <= antPkt; ++p) {
            KPX_PUNKT& pk = g.punkt[static_cast<size_t>(p - 1)];
            base.LC_GetTK(p, &pk.ost, &pk.nord);
            pk.hoyde = base.LC_GetHoyde(p);
            pk.kp = base.LC_GetKp(p);
        }
        grupper.push_back(std::move(g));
        const char16_t* ot = base.LC_GetObjtypeBgr(&bgr);
        // Pushed right after the group, with no exit in between, which keeps the shared index
        // intact. A group without object type gets an empty text.
        info.push_back({base.LC_GetFiNa(bgr.pFil), ot ? ot : u"", type});
    }
}

std::u16string kpxFilUtenMappe(const std::u16string& fil)
{
    // Drops both folder and last extension: "data/veg.sos" becomes "veg".
    return std::filesystem::path(fil).stem().u16string();
}

// Builds one block of the result point: hode has two dots and the lines under it three, which
// places them one level below it in SOSI. A finding lies on the segment from pnr to the next
// point, so pnr 7 gives "...PUNKTNR 7  8".
void kpxGruppeLinjer(std::vector<std::u16string>& gi, const char16_t* hode, const KPX_GRUPPE& g,
                     const KpxGruppeInfo& inf, int32_t pnr, double hoyde)
{
    gi.push_back(hode);
    gi.push_back(u"...FILNAVN \"" + kpxFilUtenMappe(inf.fil) + u"\"");
    gi.push_back(u"...OBJTYPE " + inf.objtype);
    gi.push_back(std::u16string(u"...GEOMETRITYPE ") + kpxTypeNavn(inf.type));
    gi.push_back(UT_Fmt(u"...SERIENR %ld", g.serienr));
    gi.push_back(UT_Fmt(u"...PUNKTNR %ld  %ld", pnr, pnr + 1));
    gi.push_back(UT_Fmt(u"...Z_VERDI %.2f", hoyde));
}

} // namespace

int32_t HovedRute(CTirbo& base, const KPX_VINDU& vindu, const KPX_KJOERING& valg, KPX_TELLERE* tellere,
                  std::vector<KPX_RESULTATPUNKT>* resultat)
{
    // A scope guard, so that the early returns below also switch the refresh off. Being declared
    // first, it is destroyed last, after the report and the tables.
    struct Oppfrisk {
        const KPX_KJOERING& v;
        explicit Oppfrisk(const KPX_KJOERING& k) : v(k)
        {
            if (v.oppfrisk)
                v.oppfrisk(true);
        }
        ~Oppfrisk()
        {
            if (v.oppfrisk)
                v.oppfrisk(false);
        }
    } oppfrisk(valg);
    auto status = [&](std::u16string_view tekst) {
        if (valg.visStatus && valg.status)
            valg.status(tekst);
    };
    status(u"Skjæringsberegning...");
    KPX_TELLERE t;
    if (tellere)
        t.bue = tellere->bue;  // the arc flag is never cleared by a run
    std::vector<KPX_GRUPPE> grupper;
    std::vector<KpxGruppeInfo> info;
    kpxLesGrupper(base, vindu, valg, grupper, info, t);
    // Stored before the early return so that the arc flag reaches the caller even when no group
    // takes part. The counters are zero at this stage, and remain so for the caller if the loop
    // below is aborted.
    if (tellere)
        *tellere = t;
    if (grupper.empty() || (valg.avbrutt && valg.avbrutt()))
        return 0;

    KPX_PARAMETRE param;
    double enhet = 0.01;
    // Only a positive unit from the base replaces the default that KPX_PARAMETRE brings with it.
    if (base.LC_GetBaseEnhet(&enhet) && enhet > 0.0)
        param.enhet = enhet;
    param.avbrutt = valg.avbrutt;
    // Without visStatus these callbacks stay unset, while avbrutt is handed over in either case.
    if (valg.visStatus) {
        param.status = valg.status;
        param.fremdrift = valg.fremdrift;
        param.tegnRute = valg.tegnRute;
    }
    const std::vector<KPX_SKJAERING> tab = Kpx_FinnAlle(grupper, vindu, param);
    status(UT_Fmt(u"Antall skjæringer etter rydding  : %ld.  Lager KpX-Res.sos. Steg 5 av 5.", tab.size()));

    CRapportFil rapport;
    int32_t antall = 0;
    for (const KPX_SKJAERING& s : tab) {
        if (valg.avbrutt && valg.avbrutt())
            return 0;
        // Skipped before the count, so crossings between two groups are absent from the returned
        // number too.
        if (valg.kunEgenkryssing && s.gruppe1 != s.gruppe2)
            continue;
        const KPX_GRUPPE& g1 = grupper[static_cast<size_t>(s.gruppe1)];
        const KPX_GRUPPE& g2 = grupper[static_cast<size_t>(s.gruppe2)];
        const KpxGruppeInfo& i1 = info[static_cast<size_t>(s.gruppe1)];
        const KpxGruppeInfo& i2 = info[static_cast<size_t>(s.gruppe2)];
        const KPX_FUNN f = Kpx_Klassifiser(grupper, s, param.enhet);
        // Counted before visibility is decided. With dobbelpunktNivaa 1, three double points raise
        // both antall and doblePunkt by 3, yet none is drawn, reported or stored.
        ++antall;
        bool vis = true;
        switch (f.type) {
        case KPX_TYPE::Dobbeltpunkt:
            ++t.doblePunkt;
            vis = valg.dobbelpunktNivaa <= 0;
            break;
        case KPX_TYPE::Spiker:
            ++t.spiker;
            vis = valg.spikerNivaa <= 0;
            break;
        case KPX_TYPE::Egenkryssing:
        case KPX_TYPE::SpesEgenkryssing:
            ++t.egenkryssinger;
            break;
        // Has no counter of its own; crossings between groups show up only in antall.
        case KPX_TYPE::Skjaering:
            break;
        case KPX_TYPE::Ingen:
            vis = false;
            break;
        }
        if (!vis)
            continue;
        if (valg.tegnMarkering)
            valg.tegnMarkering(s.ost, s.nord, f.type);
        if (f.type == KPX_TYPE::Spiker && valg.tegnStrek) {
            // punktB counts from 1, so subtracting 2 gives the index of the point before it:
            // punktB 5 reads index 3, which is point 4. This needs punktB to be at least 2.
            const KPX_PUNKT& forrige = g1.punkt[static_cast<size_t>(f.punktB - 2)];
            valg.tegnStrek(s.ost, s.nord, forrige.ost, forrige.nord);
        }

        const char16_t* tn = kpxTypeNavn(i1.type);
        std::u16string tekst;
        std::u16string objtype;
        switch (f.type) {
        case KPX_TYPE::Dobbeltpunkt:
            objtype = u"Dobbeltpunkt";
            tekst = UT_Fmt(u"Doble punkter %s(%ld), punkt %ld og %ld", tn, g1.serienr, f.punktA, f.punktB);
            break;
        case KPX_TYPE::Spiker:
            objtype = u"Spiker";
            tekst = UT_Fmt(u"Spiker %s(%ld), Skjærer i punkt %ld og %ld", tn, g1.serienr, f.punktA, f.punktB);
            break;
        case KPX_TYPE::SpesEgenkryssing:
            objtype = u"SpesEgenkryssing";
            tekst = UT_Fmt(u"Spesiell Egenkryssing %s(%ld), mellom punkt %ld og %ld", tn, g1.serienr, s.pnr1,
                           s.pnr1 + 1);
            break;
        case KPX_TYPE::Egenkryssing:
            objtype = u"Egenkryssing";
            tekst = UT_Fmt(u"Egenkryssing %s(%ld), mellom punkt %ld og %ld", tn, g1.serienr, s.pnr1, s.pnr1 + 1);
            break;
        // Only Skjaering gets here, as Ingen was skipped above. The text names the crossed group,
        // while the point numbers belong to group 1, which the report line puts in front.
        default:
            objtype = u"Skjæring";
            tekst = UT_Fmt(u"Krysser %s(%ld), mellom punkt %ld og %ld", kpxTypeNavn(i2.type), g2.serienr, s.pnr1,
                           s.pnr1 + 1);
            break;
        }
        if (valg.skrivRapport) {
            // The report is switched only when the data file changes, so consecutive findings in
            // one file share it. If opening fails the line is dropped, and the next finding tries
            // again.
            if (!rapport.Aapen() || rapport.Datafil() != i1.fil)
                rapport = AapneRapfil(i1.fil, u".fks");
            if (rapport.Aapen())
                rapport.Skriv(UT_Fmt(u"\"%s\"(%ld) : %s\r\n", i1.fil, g1.serienr, tekst));
        }
        if (resultat) {
            KPX_RESULTATPUNKT r;
            r.type = f.type;
            r.ost = s.ost;
            r.nord = s.nord;
            r.hoyde = Kpx_MiddelHoyde(s.hoyde1, s.hoyde2);
            r.ginfo.push_back(u"..OBJTYPE " + objtype);
            kpxGruppeLinjer(r.ginfo, u"..GRUPPE_1", g1, i1, s.pnr1, s.hoyde1);
            if (f.type == KPX_TYPE::Skjaering)
                kpxGruppeLinjer(r.ginfo, u"..GRUPPE_2", g2, i2, s.pnr2, s.hoyde2);
            // Hides the table of the same name for the rest of the block. Double points and spikes
            // keep the report text; an ordinary self-crossing becomes "(12) : Egenkryssing
            // LINJE(12), mellom punkt 3 og 4."
            std::u16string info = tekst;
            if (f.type == KPX_TYPE::SpesEgenkryssing)
                info = UT_Fmt(u"Spesiell egenkryssing %s(%ld), mellom punkt %ld og %ld.", tn, g1.serienr, s.pnr1,
                              s.pnr1 + 1);
            else if (f.type == KPX_TYPE::Egenkryssing || f.type == KPX_TYPE::Skjaering)
                info = UT_Fmt(u"(%ld) : ", g1.serienr) + tekst + u".";
            r.ginfo.push_back(u"..INFORMASJON \"" + info + u"\"");
            const double hd = Kpx_HoydeDiff(s.hoyde1, s.hoyde2);
            // Without a usable height difference the line is left out, so the marker value never
            // reaches the result.
            if (hd != KPX_INGEN_HOYDE)
                r.ginfo.push_back(UT_Fmt(u"..HD %.2f", hd));
            resultat->push_back(std::move(r));
        }
    }
    if (tellere)
        *tellere = t;
    // resultatMelding only selects the wording; the result points are stored by whoever receives
    // resultat.
    if (valg.sluttStatus)
        valg.sluttStatus(valg.resultatMelding
                             ? UT_Fmt(u"Antall skjæringer: %ld;  Skjæringene ligger i zozofil %s", antall,
                                      std::u16string(u"KpX-Res.sos"))
                             : UT_Fmt(u"Antall skjæringer: %ld;  Skjæringene ikke lagret", antall));
    return antall;
}

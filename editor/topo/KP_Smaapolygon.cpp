/*
 * Runs the combined check for crossings, double points, spikes and parallel lines, and sums it up
 * in one status text. RettAllKp settles the result file, marks the candidates in the view window
 * with user bits, runs the group pass over them, and then runs the crossing engine with an arc
 * pass when the engine calls for it. The passes share the abort test, the counters and the list of
 * result points. Changes to the data are completed before the result file is written, and the user
 * bits carry state between the steps, so they must be cleared before marking begins.
 */
#include "KP_Smaapolygon.h"

#include <cmath>
#include <initializer_list>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "HL_Status.h"
#include "GP_Kryssing.h"
#include "KP_DoblePunktSpiker.h"
#include "KP_Parallelle.h"
#include "KP_Resultatfil.h"
#include "RapportFil.h"
#include "UT_Format.h"

namespace {

// User bits of the run: the ends taken into a parallel test, the
// candidates of the group pass and of the crossing tests.
constexpr int16_t kSpSluttBit = 4;
// Bits 4 and 5 must agree with the literal bits KP_FinnAvganger sets on the group ends it has
// taken.
constexpr int16_t kSpStartBit = 5;
constexpr int16_t kSpKandidatBit = 7;
constexpr int16_t kSpBueBit = 10;

// Marker colour and symbols of the findings.
constexpr int16_t kSpSymbolPunkt = 0;
constexpr int32_t kSpStorrelsePunkt = 550;

bool spAvbrutt()
{
    return LJ_ErAvbrutt() != 0;
}

bool spIVindu(const KPX_VINDU& v, double e, double n)
{
    // The edges belong to the window, so a node exactly on the border is tested.
    return e >= v.minOst && e <= v.maxOst && n >= v.minNord && n <= v.maxNord;
}

bool spErBue(int16_t type)
{
    // Circles count as arcs here, unlike in the parallel test's own arc check.
    return type == L_BUE || type == L_BUEP || type == L_SIRKEL || type == L_SIRKELP;
}

// Marks the candidates of the view window: lines and curves get the line
// bits, arcs and circles whose geometry can be computed the arc bits.
void spMerkKandidater(CTirbo& base, const KP_SMAAPOL_VALG& valg, std::initializer_list<int16_t> linjeBiter,
                      std::initializer_list<int16_t> bueBiter)
{
    LC_GEOSOK sok;
    base.LC_SokOmr(&sok, valg.vindu.minOst, valg.vindu.minNord, valg.vindu.maxOst, valg.vindu.maxNord);
    std::vector<LC_BGR> funnet;
    LC_BGR bgr;
    for (int16_t r = base.LC_SokFoerste(&sok, &bgr); r; r = base.LC_SokNeste(&sok, &bgr))
        funnet.push_back(bgr);
    base.LC_AvsluttSok(&sok);
    for (const LC_BGR& b : funnet) {
        if (valg.gruppeErMed && !valg.gruppeErMed(b))
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t type = base.LC_GetGrParaBgr(&b, &antGi, &antPkt, &info);
        // A group needs GINFO and at least two points; a circle is also accepted with a single
        // point.
        if (!((antGi > 0 && antPkt > 1) || (type == L_SIRKEL && antPkt == 1)))
            continue;
        if (type == L_LINJE || type == L_KURVE) {
            for (int16_t bit : linjeBiter)
                base.LC_SetBt(&b, bit);
        } else if (spErBue(type)) {
            // The arc computation works on the buffer, so the group is read in full here; lines
            // manage with the parameters alone.
            base.LC_RxGr(&b, LC_LES_RB, &antGi, &antPkt, &info);
            double se = 0, sn = 0, r = 0, t0 = 0, s = 0;
            int16_t feil = 0;
            if (!base.LC_BeregnBue(0, &se, &sn, &r, &t0, &s, &feil))
                continue;
            for (int16_t bit : bueBiter)
                base.LC_SetBt(&b, bit);
        }
    }
}

int32_t spAntallMedBit(CTirbo& base, int16_t bit)
{
    int32_t n = 0;
    LC_BGR bgr;
    base.LC_InitNextBgr(&bgr);
    while (base.LC_NextBgr(&bgr, false))
        if (bgr.lNr > 0 && base.LC_GetBt(&bgr, bit))
            ++n;
    return n;
}

// The ".fks" file of the group's data file, switched when the file changes.
void spRapportFor(CTirbo& base, const LC_BGR& bgr, CRapportFil& rapport, std::u16string_view kaller)
{
    const std::u16string fil = base.LC_GetFiNa(bgr.pFil);
    // Groups of the same data file go on in the open report, so the file is switched only when the
    // walk reaches another one.
    if (rapport.Aapen() && rapport.Datafil() == fil)
        return;
    rapport.Lukk();
    rapport = AapneRapfil(fil, u".fks");
    HL_LoggFormatert(u"\n%s: RapFil %s", std::u16string(kaller), fil);
}

void spVisFremdrift(int32_t antall, int32_t nr)
{
    // With no candidates there is nothing to take a percentage of.
    if (antall > 0)
        HL_StatusProsent(static_cast<double>(antall), static_cast<double>(nr), 0);
}

// The group pass: double points and spikes of every candidate, and the
// parallel test at the group ends with node points.
void spGruppepass(CTirbo& base, const KP_SMAAPOL_VALG& valg, KP_SMAAPOL_TELLERE& t, CRapportFil& rapport,
                  std::vector<KPX_RESULTATPUNKT>* resultat)
{
    const int32_t antall = spAntallMedBit(base, kSpKandidatBit);
    spVisFremdrift(antall, 0);
    // With maalestokk 1000 the direction line is 6 long, with 5000 it is 30.
    const double markerLengde = 6.0 / 1000.0 * valg.maalestokk;
    // Marks left from an earlier run would make the pass take those ends for tested and skip them.
    base.LC_ClrBtAlle(kSpSluttBit, kSpStartBit);

    KP_DOBSPIK_VALG ds;
    ds.dobbelModus = valg.modusDoblePkt;
    ds.spikerModus = valg.modusSpiker;
    // The radius may come with a sign; the tests get its size.
    ds.sokeradius = std::fabs(valg.sokeradius);
    ds.maksVinkel = valg.maksVinkel;
    ds.vindu = valg.vindu;
    ds.iKontrollRegion = valg.iKontrollRegion;
    ds.avbrutt = spAvbrutt;
    // Wrapped only when a marker exists, so the receiver can still see that none is set. The
    // lambda refers to valg, which outlives this pass.
    if (valg.marker)
        ds.marker = [&valg](double e, double n) { valg.marker(e, n, kSpSymbolPunkt, kSpStorrelsePunkt); };
    ds.markerLengde = markerLengde;
    ds.strek = valg.strek;
    KP_DOBSPIK_TELLER dt;

    KP_PARALLELL_VALG pv;
    pv.modus = valg.modusParallell;
    pv.maksVinkel = valg.maksVinkel;
    pv.framsyn = valg.fremsyn;
    pv.markorLengde = markerLengde;
    pv.lagRapport = valg.lagRapport;
    pv.gruppeErMed = valg.gruppeErMed;
    pv.iKontrollRegion = valg.iKontrollRegion;
    if (valg.marker)
        pv.marker = [&valg](double e, double n, double retning, double lengde) {
            valg.marker(e, n, kSpSymbolPunkt, kSpStorrelsePunkt);
            // Cosine goes to east and sine to north because the direction is counted from east.
            if (valg.strek)
                valg.strek(e, n, e + lengde * std::cos(retning), n + lengde * std::sin(retning));
        };

    int32_t nr = 0;
    LC_BGR bgr;
    base.LC_InitNextBgr(&bgr);
    while (base.LC_NextBgr(&bgr, false) && !spAvbrutt()) {
        if (bgr.lNr <= 0 || !base.LC_GetBt(&bgr, kSpKandidatBit))
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
        if (valg.lagRapport)
            spRapportFor(base, bgr, rapport, u"RettAllKp");
        if (valg.modusSpiker > 0 || valg.modusDoblePkt > 0)
            KP_SjekkDoblePunktOgSpiker(base, bgr, &antPkt, ds, &dt, &rapport, resultat);
        if (valg.modusParallell > 0 && antPkt > 1) {
            double e = 0, n = 0;
            const int16_t kp1 = base.LC_GetKp(1);
            base.LC_GetTK(1, &e, &n);
            // Number 0 means there is no node at this end. Where three lines meet, the test from
            // the first one marks the ends of all three it has taken, so the node is not tested
            // again from the other two.
            if (kp1 != 0 && !base.LC_GetBt(&bgr, kSpStartBit) && spIVindu(valg.vindu, e, n)) {
                KP_SjekkParallelle(base, e, n, kp1, pv, &t.parallelle, valg.lagRapport ? &rapport : nullptr, resultat);
                // The parallel test reads other groups and may have shortened this one, so the
                // buffer and the point count are renewed before the end point is looked up.
                base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
            }
            if (antPkt > 1) {
                const int16_t kpN = base.LC_GetKp(antPkt);
                base.LC_GetTK(antPkt, &e, &n);
                if (kpN != 0 && !base.LC_GetBt(&bgr, kSpSluttBit) && spIVindu(valg.vindu, e, n))
                    KP_SjekkParallelle(base, e, n, kpN, pv, &t.parallelle, valg.lagRapport ? &rapport : nullptr,
                                       resultat);
            }
        }
        if (++nr % 100 == 0)
            spVisFremdrift(antall, nr);
    }
    // Parallel findings were counted straight into t; the others are carried over from the pass's
    // own counter.
    t.doble = dt.dobleFunnet;
    t.dobleFjernet = dt.dobleFjernet;
    t.spiker = dt.spikerFunnet;
    t.spikerFjernet = dt.spikerFjernet;
}

} // namespace

std::u16string KP_SmaapolSammendrag(const KP_SMAAPOL_VALG& valg, const KP_SMAAPOL_TELLERE& t)
{
    std::u16string s = u"Funnet: ";
    if (valg.modusKryssing > 0) {
        if (valg.modusKryssing == 2)
            s += UT_Fmt(t.kryssinger == 1 ? u"%ld kryssing (%ld rettet), " : u"%ld kryssinger (%ld rettet), ",
                        t.kryssinger, t.rettet);
        else
            s += UT_Fmt(t.kryssinger == 1 ? u"%ld kryssing, " : u"%ld kryssinger, ", t.kryssinger);
        s += UT_Fmt(t.egenkryssinger == 1 ? u"%ld egenskjæring, " : u"%ld egenskjæringer, ", t.egenkryssinger);
    }
    // Double points are also mentioned when only crossings are checked, as the crossing engine
    // counts them along the way. The same goes for spikes below.
    if (valg.modusDoblePkt > 0 || valg.modusKryssing > 0) {
        if (valg.modusDoblePkt == 2)
            s += UT_Fmt(u"%ld doble punkt (%ld fjernet), ", t.doble, t.dobleFjernet);
        else
            s += UT_Fmt(u"%ld doble punkt, ", t.doble);
    }
    if (valg.modusParallell > 0)
        s += UT_Fmt(t.parallelle == 1 ? u"%ld parallell linje, " : u"%ld parallelle linjer, ", t.parallelle);
    if (valg.modusSpiker > 0 || valg.modusKryssing > 0) {
        s += UT_Fmt(u"%ld spiker", t.spiker);
        // Five found and five removed reads "5 spiker (fjernet)"; with three removed it reads "5
        // spiker (3 fjernet)".
        if (valg.modusSpiker == 2)
            s += t.spikerFjernet == t.spiker ? std::u16string(u" (fjernet)") : UT_Fmt(u" (%ld fjernet)", t.spikerFjernet);
    }
    s += t.avbrutt ? u" - AVBRUTT" : u" - OK";
    return s;
}

std::u16string RettAllKp(CTirbo& base, const KP_SMAAPOL_VALG& valg, KP_SMAAPOL_TELLERE* tellere)
{
    KP_SMAAPOL_TELLERE t;
    std::vector<KPX_RESULTATPUNKT> resultat;
    // Null when no result file is wanted, which tells the passes to collect no points.
    std::vector<KPX_RESULTATPUNKT>* res = valg.rapportZozo ? &resultat : nullptr;
    // The returns go through here, so the caller's counters are filled in when the job stops early
    // as well.
    auto ferdig = [&](std::u16string tekst) {
        if (tellere)
            *tellere = t;
        return tekst;
    };
    // The result file takes the first data file's coordinate system and
    // lies beside it unless a path is given; one open in a base stops the
    // job before any test.
    LC_FILADM* forste = nullptr;
    base.LC_InitNextFil(&forste);
    if (!base.LC_NextFil(&forste, false))
        forste = nullptr;
    std::u16string resSti = valg.resultatfil;
    if (valg.rapportZozo && resSti.empty() && forste)
        resSti = KP_ResultatfilSti(base, forste, u"KpX-Res.sos");
    // A run without a data file stops here too, since the result file's header is taken from one;
    // past this test forste is set whenever a result file is to be written.
    if (valg.rapportZozo &&
        (!forste || base.LC_ErFilAapen(resSti) || (valg.filErAapen && valg.filErAapen(resSti)))) {
        const std::u16string feil = u"Feil! Kunne ikke prosessere. KpX-Res.sos er åpen";
        HL_StatusFeil(feil, false);
        return ferdig(feil);
    }
    GP_NullstillKryssTabell();
    if (valg.lagRapport)
        LagRapportFiler(base, u".fks", valg.nullstill);

    HL_StatusInfo(u"Kryssing/doble punkt/spiker/parallelle linjer  [Esc]=Avbryt");
    const bool gruppepass = valg.modusParallell > 0 || valg.modusSpiker > 0 || valg.modusDoblePkt > 0;
    if (gruppepass) {
        // Old candidate marks would bring groups from outside the current window into the pass.
        base.LC_ClrBtAlle(kSpKandidatBit, kSpKandidatBit);
        if (valg.modusKryssing > 0)
            base.LC_ClrBtAlle(kSpBueBit, kSpBueBit);
        // With the crossing check on, arcs get a second bit besides the candidate bit.
        if (valg.modusKryssing > 0)
            spMerkKandidater(base, valg, {kSpKandidatBit}, {kSpKandidatBit, kSpBueBit});
        else
            spMerkKandidater(base, valg, {kSpKandidatBit}, {kSpKandidatBit});
    }
    if (!gruppepass && valg.modusKryssing == 0) {
        const std::u16string tekst = u"Valgte å overse alle feilsituasjoner";
        HL_StatusFeil(tekst, false);
        return ferdig(tekst);
    }

    // What the passes mend (double points, spikes, parallel lines and the
    // nodes they get) reaches the files in a few writes, not one a group.
    CTirboJobbSkriving skriving(base);
    CRapportFil rapport;
    if (gruppepass) {
        if (valg.oppfrisk)
            valg.oppfrisk(true);
        spGruppepass(base, valg, t, rapport, res);
        if (valg.oppfrisk)
            valg.oppfrisk(false);
        rapport.Lukk();
    }

    // Stays at its initial values when the crossing check is off or the user has aborted, and is
    // read further down either way.
    KPX_TELLERE motor;
    if (valg.modusKryssing >= 1 && !spAvbrutt()) {
        KPX_KJOERING k;
        k.kunEgenkryssing = valg.kunEgenkryssing;
        k.dobbelpunktNivaa = valg.modusDoblePkt;
        k.spikerNivaa = valg.modusSpiker;
        k.skrivRapport = valg.lagRapport;
        k.bareUtvalg = valg.bareUtvalg;
        k.gruppeErMed = valg.gruppeErMed;
        k.avbrutt = spAvbrutt;
        if (valg.marker)
            k.tegnMarkering = [&valg](double e, double n, KPX_TYPE type) {
                switch (type) {
                case KPX_TYPE::Skjaering: valg.marker(e, n, 3, 400); break;
                case KPX_TYPE::Egenkryssing: valg.marker(e, n, 4, 600); break;
                case KPX_TYPE::SpesEgenkryssing: valg.marker(e, n, 6, 600); break;
                default: valg.marker(e, n, kSpSymbolPunkt, kSpStorrelsePunkt); break;
                }
            };
        k.tegnStrek = valg.strek;
        k.visStatus = valg.visStatus;
        k.status = [](std::u16string_view s) { HL_StatusNormal(s); };
        k.fremdrift = [](double p) { HL_StatusProsent(100.0, p, 0); };
        k.tegnRute = valg.tegnRute;
        k.sluttStatus = [](std::u16string_view s) { HL_StatusFeil(s, false); };
        k.resultatMelding = valg.resultatMelding;
        k.oppfrisk = valg.oppfrisk;
        int32_t antall = HovedRute(base, valg.vindu, k, &motor, res);
        // The engine's total covers the kinds it counts separately: 12 findings with 2
        // self-crossings, 3 double points and 1 spike leave 6 crossings.
        antall -= motor.egenkryssinger + motor.doblePunkt + motor.spiker;
        if (motor.bue && !spAvbrutt()) {
            // The arc pass with the heights the crossing check asks for:
            // groups without heights take part, own height, no limit.
            SP_BUE_VALG sb;
            sb.kryss.utenHoyde = true;
            sb.kryss.hoydemetode = 1;
            sb.kryss.maksHoydedifferanse = 100000.0;
            sb.kryss.skjaeringsmetode = 0;
            sb.kryss.rapportZozo = valg.rapportZozo;
            sb.kryss.iKontrollRegion = valg.iKontrollRegion;
            sb.kryss.avbrutt = spAvbrutt;
            if (valg.marker)
                sb.kryss.marker = [&valg](double e, double n) { valg.marker(e, n, 3, 400); };
            sb.vindu = valg.vindu;
            sb.lagRapport = valg.lagRapport;
            sb.gruppeErMed = valg.gruppeErMed;
            sb.fremdrift = [](double p) { HL_StatusProsent(100.0, p, 0); };
            // Arc findings are added to the ordinary crossings and get no counter of their own.
            antall += Sp_KryssingBue(base, sb, res);
        }
        t.kryssinger = antall;
        t.egenkryssinger = motor.egenkryssinger;
    }
    // Reached after an abort too, so what was mended until then is completed, and the result file
    // below is still written with the points found.
    skriving.Fullfor();
    if (valg.rapportZozo) {
        std::u16string feil;
        if (!KP_SkrivResultatfil(base, forste, resSti, resultat, &feil))
            HL_StatusFeil(feil, false);
    }

    // With its level at 0 the group pass did not look for this kind, so the engine's count is
    // used. Otherwise the group pass's count stands; the two are not added, which would count the
    // same point twice.
    if (valg.modusDoblePkt < 1)
        t.doble = motor.doblePunkt;
    if (valg.modusSpiker < 1)
        t.spiker = motor.spiker;
    // Read after the last pass, so the summary reports an abort from any of them.
    t.avbrutt = spAvbrutt();
    const std::u16string sum = KP_SmaapolSammendrag(valg, t);
    // The passes' percentage is left at their last step: the summary is
    // what stays.
    HL_StatusTekst(HL_FARGE_KNAPPEFLATE, HL_FARGE_VINDUSTEKST, u"", 4);
    HL_StatusFeil(sum, false);
    HL_LoggFormatert(u"Småpol-kontroll: %s\n", sum);
    return ferdig(sum);
}

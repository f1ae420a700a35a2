/*
 * Finds groups that break the rules of area building and returns a count for each check. Each
 * check here gathers its groups first, then tests them one by one, asking the cancel callback in
 * between, and sends findings to the report helper and the map links of the context. The three use
 * checks read side-use bits, so FK_ForberedBruk must rebuild these first; FK_SammensattKontroll
 * keeps that order and joins the counts into one text. Points and serial numbers come from the
 * group last loaded in the base, which makes the order of the LC_RxGr calls matter.
 */
#include "FK_Flatekontroll.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CQuadTre.h"
#include "CTirbo.h"
#include "CTirboGeometri.h"
#include "CTirboGeometriFlate.h"
#include "CTirboTjenester.h"
#include "RapportFil.h"
#include "UT_Format.h"

namespace {

// Report lines go to the report of each group's data file; the file is
// switched only when the data file changes.
class FkRapport {
public:
    FkRapport(CTirbo& base, bool aktiv) : m_base(base), m_aktiv(aktiv) {}
    void Skriv(LC_FILADM* pFil, const std::u16string& linje)
    {
        if (!m_aktiv)
            return;
        // m_fil starts as null, so the first line for a data file opens its report. A run of
        // groups from one file opens it once, while groups in the file order A, B, A open a report
        // three times.
        if (pFil != m_fil) {
            m_rapport = AapneRapfil(m_base.LC_GetFiNa(pFil), u".fyf");
            m_fil = pFil;
        }
        m_rapport.Skriv(linje + u"\r\n");
    }

private:
    CTirbo& m_base;
    bool m_aktiv;
    LC_FILADM* m_fil = nullptr;
    CRapportFil m_rapport;
};

// Progress in steps of 10 % of the total.
class FkFremdrift {
public:
    // Holds the context by reference, so the context must outlive this object. The plain text is
    // shown at once, before the first step.
    FkFremdrift(const FK_KONTEKST& k, std::u16string tekst, int64_t total)
        : m_k(k), m_tekst(std::move(tekst)), m_total(total)
    {
        if (m_k.status)
            m_k.status(m_tekst);
    }
    void Steg()
    {
        ++m_antall;
        // A total of zero would divide by zero below, and without a status link there is nobody to
        // tell.
        if (m_total <= 0 || !m_k.status)
            return;
        const int64_t prosent = 100 * m_antall / m_total;
        // Rounds down to a whole ten, so small totals skip steps. With 3 groups the steps give 33,
        // 66 and 100, shown as 30%, 60% and 100%; with 400 groups a new text comes at every 40th.
        if (prosent >= m_sist + 10) {
            m_sist = prosent - prosent % 10;
            m_k.status(UT_Fmt(u"%s %d%%", m_tekst, static_cast<int>(m_sist)));
        }
    }

private:
    const FK_KONTEKST& m_k;
    std::u16string m_tekst;
    int64_t m_total;
    int64_t m_antall = 0;
    int64_t m_sist = 0;
};

int16_t fkType(CTirbo& base, const LC_BGR& b)
{
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    return base.LC_GetGrParaBgr(&b, &antGi, &antPkt, &info);
}

bool fkErFlate(int16_t type)
{
    return type == L_FLATE || type == L_MULTIFLATE;
}

// The groups of the base that pass the filter, in base order.
std::vector<LC_BGR> fkGrupper(CTirbo& base, const FK_KONTEKST& k, bool bareFlater)
{
    // Gathering the list before the work starts gives the progress its total, and lets the checks
    // load other groups without a running LC_NextBgr loop in between.
    std::vector<LC_BGR> v;
    LC_BGR b;
    base.LC_InitNextBgr(&b);
    while (base.LC_NextBgr(&b, false))
        if (b.lNr > 0 && k.Med(b) && (!bareFlater || fkErFlate(fkType(base, b))))
            v.push_back(b);
    return v;
}

void fkMarker(const FK_KONTEKST& k, double a, double n, int16_t symbol, int16_t par, int16_t str, uint32_t farge)
{
    // An unset link means no drawing, so the checks can also run just to count and report.
    if (k.merkPunkt)
        k.merkPunkt(a, n, symbol, par, str, farge);
}

// The common loop of the checks 1 to 4: the groups found by the test are
// reported and drawn in the check's colour.
template <class Test>
int32_t fkBrukSjekk(CTirbo& base, const FK_KONTEKST& k, const FK_FEILVISNING& v, bool rapport, const char16_t* status,
                    const char16_t* format, uint32_t farge, bool repPunkt, Test&& test)
{
    const std::vector<LC_BGR> grupper = fkGrupper(base, k, false);
    FkFremdrift fremdrift(k, status, static_cast<int64_t>(grupper.size()));
    FkRapport rap(base, rapport);
    int32_t antall = 0;
    // A cancelled run keeps the findings made so far: the loop stops and the count up to that
    // point is returned.
    for (const LC_BGR& b : grupper) {
        if (k.Avbrutt())
            break;
        fremdrift.Steg();
        if (!test(fkType(base, b), b))
            continue;
        ++antall;
        // Loads the group into the base; LC_GetSn and LC_GetTK below take their values from the
        // loaded group, not from b.
        base.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
        rap.Skriv(b.pFil, UT_Fmt(format, std::u16string(base.LC_GetFiNa(b.pFil)), base.LC_GetSn()));
        if (!v.TegnGrupper)
            continue;
        double a = 0, n = 0;
        base.LC_GetTK(1, &a, &n);
        if (repPunkt) {
            fkMarker(k, a, n, 600, 5, 500, farge);
            fkMarker(k, a, n, 600, 5, 500, farge);
        } else {
            // Ordinary groups are drawn whole and also marked at their first point; for
            // representation points the point symbol alone is used.
            if (k.tegnGruppe)
                k.tegnGruppe(b, farge, 100);
            fkMarker(k, a, n, 400, 0, 150, farge);
        }
    }
    return antall;
}

bool fkBrukt(CTirbo& base, const LC_BGR& b, int16_t bit)
{
    return base.LC_GetBt(&b, bit) != 0;
}

// The points of an element's group except its last in travel.
void fkElementPunkter(CTirbo& base, const CTirboGeometriElement& el, std::vector<std::pair<double, double>>& ut)
{
    ut.clear();
    int32_t antPkt = 0;
    // An element without a group has a negative lNr and gives an empty list, as does a group that
    // can't be read. On success the element's group is left loaded in the base.
    if (el.Bgr.lNr < 0 || base.LC_RxGr(&el.Bgr, LC_LES_RB, nullptr, &antPkt, nullptr) < 0)
        return;
    for (int32_t i = 0; i + 1 < antPkt; ++i) {
        // With 4 points the order is 1, 2, 3 forwards and 4, 3, 2 when Retning is set. The last
        // point in travel is left out because the next element of the ring starts there, so a
        // shared joint isn't taken twice.
        const int32_t p = el.Retning ? antPkt - i : i + 1;
        double a = 0, n = 0;
        base.LC_GetTK(p, &a, &n);
        ut.emplace_back(a, n);
    }
}

void fkTilfoy(std::u16string& tekst, const std::u16string& del)
{
    tekst += del;
    // The limit is applied after each part, so the text never grows past 255 characters; with 250
    // already there, a part of 20 leaves only its first 5.
    if (tekst.size() > 255)
        tekst.resize(255);
}

} // namespace

int32_t FK_UbrukteGrupper(CTirbo& base, const FK_KONTEKST& k, const FK_FEILVISNING& v, bool rapport)
{
    return fkBrukSjekk(base, k, v, rapport, u"Viser ubrukte grupper, [Esc]=avbryt",
                       u"\"%s\"(%d) : Gruppen er ikke brukt i flater.", v.FargeFeil[0], false,
                       [&](int16_t type, const LC_BGR& b) {
                           if (type == L_PUNKT || type == L_TEKST || fkErFlate(type) || type == L_SYMBOL ||
                               type == L_HODE)
                               return false;
                           // Neither side is used. A group with one side set passes here but is
                           // caught by FK_BruktForLite.
                           return !fkBrukt(base, b, POL_BIT_VENSTRE) && !fkBrukt(base, b, POL_BIT_HOYRE);
                       });
}

int32_t FK_BruktForLite(CTirbo& base, const FK_KONTEKST& k, const FK_FEILVISNING& v, bool rapport)
{
    return fkBrukSjekk(base, k, v, rapport, u"Grupper brukt for lite, [Esc]=avbryt",
                       u"\"%s\"(%d) : Gruppen er brukt for få ganger i flater.", v.FargeFeil[1], false,
                       [&](int16_t type, const LC_BGR& b) {
                           if (type == L_PUNKT || type == L_TEKST || fkErFlate(type) || type == L_HODE)
                               return false;
                           // Anything short of both sides counts, so a group with no side used is
                           // found here as well as in FK_UbrukteGrupper when both checks run.
                           return !(fkBrukt(base, b, POL_BIT_VENSTRE) && fkBrukt(base, b, POL_BIT_HOYRE));
                       });
}

int32_t FK_BruktForMye(CTirbo& base, const FK_KONTEKST& k, const FK_FEILVISNING& v, bool rapport)
{
    // Takes groups of every type, since the conflict bit alone decides.
    return fkBrukSjekk(base, k, v, rapport, u"Grupper brukt for mye, [Esc]=avbryt",
                       u"\"%s\"(%d) : Gruppen er brukt for mange ganger i flater.", v.FargeFeil[2], false,
                       [&](int16_t, const LC_BGR& b) { return fkBrukt(base, b, POL_BIT_KONFLIKT); });
}

int32_t FK_RepPunktIkkeFlate(CTirbo& base, const FK_KONTEKST& k, const FK_FEILVISNING& v, bool rapport)
{
    // Leaves before the shared loop collects its groups and shows its status text, so a cancelled
    // run goes straight on.
    if (k.Avbrutt())
        return 0;
    return fkBrukSjekk(base, k, v, rapport, u"Punkt som ikkje har blitt polygon, [Esc]=avbryt",
                       u"\"%s\"(%d) : Representasjonspunktet er ikke flatedannet.", v.FargeFeil[3], true,
                       [](int16_t type, const LC_BGR&) { return type == L_PUNKT || type == L_SVERM; });
}

int32_t FK_RepPunktUtenfor(CTirbo& base, const FK_KONTEKST& k, const FK_FEILVISNING& v, bool rapport, bool rett)
{
    const std::vector<LC_BGR> flater = fkGrupper(base, k, true);
    FkFremdrift fremdrift(k, u"Søker etter reppunkt utenfor flate, [Esc]=avbryt", static_cast<int64_t>(flater.size()));
    FkRapport rap(base, rapport);
    // The points moved reach the files in a few writes, not one a surface.
    CTirboJobbSkriving skriving(base);
    int32_t antall = 0;
    for (const LC_BGR& b : flater) {
        if (k.Avbrutt())
            break;
        fremdrift.Steg();
        int32_t antPkt = 0;
        // The surface geometry is read right after its group is loaded, and a surface that can't
        // be read is passed over without being counted.
        if (base.LC_RxGr(&b, LC_LES_RB, nullptr, &antPkt, nullptr) < 0)
            continue;
        CTirboGeometriMultiFlate multi(&base);
        if (!multi.Les())
            continue;
        for (int32_t p = 1; p <= antPkt; ++p) {
            // The surface calls for the previous point may have left another group loaded, so the
            // surface group is loaded again before its point p is fetched.
            base.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
            double a = 0, n = 0;
            base.LC_GetTK(p, &a, &n);
            // Only the result 1 is accepted; the edge counts as a finding too. The count is of
            // points, so a group with three points outside adds 3, also when a point is corrected
            // below.
            if (multi.PunktIFlate(a, n) == 1)
                continue;
            ++antall;
            rap.Skriv(b.pFil, UT_Fmt(u"\"%s\"(%d) : Representasjonspunktet ligger på kanten eller utenfor flata.",
                                     std::u16string(base.LC_GetFiNa(b.pFil)), base.LC_GetSn()));
            // The new position is kept apart from a and n, so that the mark still lands on the old
            // point if no new one can be computed.
            double ra = a, rn = n;
            // Correction is limited to groups holding a single surface, since the new point is
            // computed from Flate(0). A corrected point isn't marked on the map.
            if (rett && multi.AntallElementer() == 1 && multi.Flate(0)->BeregnRepPunkt(&ra, &rn)) {
                // Computing the point may have loaded other groups; without this reload LC_PutTK
                // could change the wrong group.
                base.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
                base.LC_PutTK(p, ra, rn);
                base.LC_WxGr(LC_SKRIV_NAA);
            } else if (v.TegnGrupper) {
                fkMarker(k, a, n, 600, 5, 500, v.FargeUtenfor);
            }
        }
    }
    // Reached after a cancel as well, so points already moved are carried through.
    skriving.Fullfor();
    return antall;
}

int32_t FK_OyTangererPeriferi(CTirbo& base, const FK_KONTEKST& k, const FK_FEILVISNING& v, bool rapport)
{
    const std::vector<LC_BGR> flater = fkGrupper(base, k, true);
    FkFremdrift fremdrift(k, u"Søker etter øyer som tangerer flateperiferi, [Esc]=avbryt",
                          static_cast<int64_t>(flater.size()));
    FkRapport rap(base, rapport);
    int32_t antall = 0;
    // Half the side of the box laid around each point. Two such boxes meet when the points differ
    // by no more than 0.002 along both axes, so coordinates needn't be identical.
    constexpr double d = 0.001;
    std::vector<std::pair<double, double>> punkter;
    std::vector<void*> treff;
    for (const LC_BGR& b : flater) {
        if (k.Avbrutt())
            break;
        fremdrift.Steg();
        uint16_t info = 0;
        if (base.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, &info) < 0 || !(info & 0x10))
            continue;
        const int32_t flateSnr = base.LC_GetSn();
        CTirboGeometriMultiFlate multi(&base);
        if (!multi.Les())
            continue;
        double omr[4] = {};
        base.LC_GetGrWin(&b, &omr[0], &omr[1], &omr[2], &omr[3]);
        // One tree per surface, covering its window. It is filled from the outer rings first and
        // then searched with the island points, which spares comparing each island point with each
        // outer point.
        CQuadTre tre;
        tre.SettOmraade(omr[0], omr[1], omr[2], omr[3]);
        for (int64_t f = 0; f < multi.AntallElementer(); ++f) {
            CTirboGeometriRing& ytre = *multi.Flate(f)->Ytre();
            for (int64_t e = 0; e < ytre.AntallElementer(); ++e) {
                const CTirboGeometriElement& el = *ytre.Element(e);
                // Elements without a group get type -1, which falls outside the arc range below,
                // and fkElementPunkter then gives no points for them.
                const int16_t type = el.Bgr.lNr >= 0 ? fkType(base, el.Bgr) : int16_t{-1};
                if (type >= L_BUE && type <= L_SIRKELP) {
                    double w[4] = {};
                    base.LC_GetGrWin(&el.Bgr, &w[0], &w[1], &w[2], &w[3]);
                    // Arcs and circles go in with the window of the whole group rather than one
                    // box per point.
                    tre.LeggTil(w[0], w[1], w[2], w[3], nullptr);
                    continue;
                }
                fkElementPunkter(base, el, punkter);
                for (const auto& [a, n] : punkter)
                    tre.LeggTil(a - d, n - d, a + d, n + d, nullptr);
            }
        }
        for (int64_t f = 0; f < multi.AntallElementer(); ++f)
            for (const auto& oy : multi.Flate(f)->Oyer())
                for (int64_t e = 0; e < oy->AntallElementer(); ++e) {
                    const CTirboGeometriElement& el = *oy->Element(e);
                    fkElementPunkter(base, el, punkter);
                    for (const auto& [a, n] : punkter) {
                        // Island points are matched against the outer rings of all surfaces in the
                        // group, not just the one the island belongs to.
                        tre.Sok(a - d, n - d, a + d, n + d, treff);
                        for (size_t t = 0; t < treff.size(); ++t) {
                            // Counts hits and not islands: a point that meets two boxes adds 2 and
                            // gives two report lines.
                            ++antall;
                            rap.Skriv(b.pFil, UT_Fmt(u"\"%s\"(%d) : Punkt i øy sammenfallende med punkt på "
                                                     u"flateperiferi.",
                                                     std::u16string(base.LC_GetFiNa(b.pFil)), el.Snr));
                            if (v.TegnGrupper) {
                                if (k.tegnGruppe)
                                    k.tegnGruppe(el.Bgr, v.FargeOytangent, 100);
                                fkMarker(k, a, n, 600, 5, 500, v.FargeOytangent);
                            }
                        }
                    }
                }
        (void)flateSnr;
    }
    return antall;
}

void FK_ForberedBruk(CTirbo& base, const POL_GRUPPE_KONTEKST& pk, bool brukHjelpeflate)
{
    // The auxiliary groups go when this scope ends, whatever happens in it.
    std::optional<POL_Hjelpeflate> hjelp;
    if (brukHjelpeflate)
        hjelp.emplace(base, pk);
    // Works on a copy, so the caller's context keeps its selection. The bits are built without
    // that filter, and the checks limit the groups themselves through FK_KONTEKST::Med.
    POL_GRUPPE_KONTEKST alle = pk;
    alle.pol.gruppeErIUtvalg = nullptr;
    POL_InitBrukTabell(base, alle, true);
}

std::u16string FK_SammensattKontroll(CTirbo& base, const FK_KONTEKST& k, const POL_GRUPPE_KONTEKST& pk,
                                     const FK_FEILVISNING& v, bool brukHjelpeflate)
{
    const bool rap = v.LagFeilrapport != 0;
    // The reports are prepared ahead of the checks, which then add their lines to them.
    if (rap)
        LagRapportFiler(base, u".fyf", true);
    // Must come before the first three checks, which would otherwise judge the groups by bits from
    // an earlier state.
    FK_ForberedBruk(base, pk, brukHjelpeflate);
    std::u16string tekst;
    // The singular form is for exactly 1; a count of 0 takes the plural.
    auto flertall = [](int32_t n, const char16_t* en, const char16_t* flere) { return UT_Fmt(n == 1 ? en : flere, n); };
    if (v.VisFeil[0])
        fkTilfoy(tekst, flertall(FK_UbrukteGrupper(base, k, v, rap), u"%d gruppe ikke brukt, ",
                                 u"%d grupper ikke brukt, "));
    if (v.VisFeil[1])
        fkTilfoy(tekst, flertall(FK_BruktForLite(base, k, v, rap), u"%d gruppe brukt for lite, ",
                                 u"%d grupper brukt for lite, "));
    if (v.VisFeil[2])
        fkTilfoy(tekst, flertall(FK_BruktForMye(base, k, v, rap), u"%d gruppe brukt for mye, ",
                                 u"%d grupper brukt for mye, "));
    if (v.VisFeil[3])
        fkTilfoy(tekst, UT_Fmt(u"%d rep.pkt. ikke brukt, ", FK_RepPunktIkkeFlate(base, k, v, rap)));
    if (v.VisFeil[4]) {
        const int32_t n = FK_KontrollerAvgrensning(base, k, false, v.InklusivHoyde != 0, v.FargeFeil[4], rap);
        fkTilfoy(tekst, flertall(n, u"%d flate med avgrensingsfeil, ", u"%d flater med avgrensingsfeil, "));
    }
    // The combined run passes false for the correction, so points outside are only counted,
    // reported and marked, never moved.
    if (v.VisUtenfor)
        fkTilfoy(tekst, UT_Fmt(u"%d reppkt utenfor flate, ", FK_RepPunktUtenfor(base, k, v, rap, false)));
    if (v.OyTangent)
        fkTilfoy(tekst, flertall(FK_OyTangererPeriferi(base, k, v, rap), u"%d øy tangerer periferi, ",
                                 u"%d øyer tangerer periferi, "));
    // The callback is asked once more at the end. After a cancel the chosen checks are still
    // called in turn and their counts still enter the text.
    fkTilfoy(tekst, k.Avbrutt() ? u" AVBRUTT." : u" FERDIG.");
    HL_LoggFormatert(u"%s\r\n", tekst);
    return tekst;
}

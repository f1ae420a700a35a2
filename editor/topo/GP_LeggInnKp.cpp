// Placing a computed node point into the groups that meet there: ends moved
// onto it, through lines given a new point, each changed point given the
// node's coordinates, height, node-point number and merged point info. All
// moves are tested first; one refusal changes nothing.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboGeometriFlate.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "GP_Knutepunkt.h"
#include "HL_Melding.h"
#include "UT_Tall.h"

namespace {

constexpr double kLeggInnIngenHoyde = -99999.0;
// The stored point info of a node point is at most this long.
constexpr size_t kLeggInnMaksPinfo = 128;

// The list can hold several stretches of one group. Both values must match, so the same group
// listed with another sokeArt counts as a different one.
bool leggInnSammeGruppe(const GP_LINJE& a, const GP_LINJE& b)
{
    return a.sokeArt == b.sokeArt && a.bgr == b.bgr;
}

// The point of line l of the buffer group that a node point moves (0 for a
// line that gets a new point or is not changed here). innsatt: the point
// inserted before in the same group, 0 when none.
int32_t leggInnFlyttetPunkt(CTirbo& base, int16_t linje, double ost, double nord, int32_t innsatt)
{
    const GP_LINJE& l = GP_Linjer()[static_cast<size_t>(linje)];
    // 0 tells the callers that no existing point moves. A sheet edge is given its point by
    // GP_LeggInnKp itself.
    if (!l.medvirker)
        return 0;
    if (l.type == L_BUE || l.type == L_BUEP || l.type == L_PUNKT)
        return l.forstePnr;
    if (l.type != L_LINJE && l.type != L_KURVE)
        return 0;
    // A through line gets a new point in the second pass, so it has no existing point whose move
    // could be tested.
    if (l.art == 1)
        return 0;
    // The stretch runs towards lower numbers when it starts at the group's last point: with 5
    // points and forstePnr 5 the next point is 4. The antPkt test keeps a group of one point from
    // counting as backward.
    const bool bakover = l.forstePnr == l.antPkt && l.antPkt > 1;
    int32_t segPnr = 0, pnr = 0, noy = 0;
    double e = 0.0, n = 0.0;
    if (GP_Oppsett().beregnTypeLinje == 0) {
        GP_NaermestePaaLinje(linje, ost, nord, &segPnr, &pnr, &e, &n, &noy);
        return pnr;
    }
    const int32_t neste = bakover ? l.forstePnr - 1 : l.forstePnr + 1;
    auto avstand = [&](int32_t p) {
        double pe = 0.0, pn = 0.0;
        base.LC_GetTK(p, &pe, &pn);
        return GM_Avstand(pe, pn, ost, nord);
    };
    // With only two points either end may be moved; at equal distance the starting one is taken.
    if (l.antPkt == 2)
        return avstand(l.forstePnr) <= avstand(neste) ? l.forstePnr : neste;
    if (l.forstePnr == 1)
        return avstand(1) <= GP_Oppsett().toleranse ? 1 : 2;
    // The point that an earlier stretch of this group was just given is used again, instead of
    // moving one more point onto the node.
    if (innsatt > 0)
        return innsatt;
    GP_NaermestePaaLinje(linje, ost, nord, &segPnr, &pnr, &e, &n, &noy);
    return pnr;
}

// The pairs of a PINFO text: name from "..." to the next blank, value up to
// the blank before the next name.
template <class F>
void leggInnPar(std::u16string_view pinfo, F&& f)
{
    // Text before the first name is skipped. "...A 1 2 ...B 3" gives A the value "1 2", since only
    // the one blank before the next name is cut, and B the value "3". A name with no blank after
    // it gets an empty value.
    size_t pos = pinfo.find(u"...");
    while (pos != std::u16string_view::npos) {
        const size_t blank = pinfo.find(u' ', pos);
        const std::u16string_view navn = pinfo.substr(pos, blank == std::u16string_view::npos ? pinfo.npos : blank - pos);
        const size_t neste = blank == std::u16string_view::npos ? pinfo.npos : pinfo.find(u"...", blank);
        std::u16string_view verdi;
        if (blank != std::u16string_view::npos) {
            size_t til = neste == std::u16string_view::npos ? pinfo.size() : neste;
            if (neste != std::u16string_view::npos && til > blank + 1 && pinfo[til - 1] == u' ')
                --til;
            // In "...A ...B 1" the next name starts right after the blank, so the length is 0 and
            // not a wrapped negative number.
            verdi = pinfo.substr(blank + 1, til > blank + 1 ? til - blank - 1 : 0);
        }
        f(navn, verdi);
        pos = neste;
    }
}

bool leggInnKonflikt()
{
    // Entry 0, the quality, is left out because GP_SjekkPinfo marks no conflict there.
    for (int16_t i = 1; i <= GP_AntallPinfo(); ++i)
        if (GP_HentPinfo(i)->konflikt)
            return true;
    return false;
}

// The new point info of point pnr of the buffer group on line l; nothing
// when it stays as it is.
std::optional<std::u16string> leggInnNyPinfo(CTirbo& base, int32_t pnr, const GP_LINJE& l)
{
    const auto& linjer = GP_Linjer();
    // One line with zozoVersjon 400 or more is enough to leave the point info unchanged for the
    // whole list.
    for (const GP_LINJE& a : linjer)
        if (a.zozoVersjon >= 400)
            return std::nullopt;
    const std::u16string egen = base.LC_GetPi(pnr);
    const bool konflikt = leggInnKonflikt();
    // Nothing and an empty text differ: nothing leaves the stored info, an empty text overwrites
    // it. A curve point is cleared when there is no conflict and at least one line in the list is
    // not a curve.
    if (l.type == L_KURVE) {
        bool alleKurve = true;
        for (const GP_LINJE& a : linjer)
            alleKurve = alleKurve && a.type == L_KURVE;
        if (konflikt || alleKurve)
            return std::nullopt;
        return std::u16string();
    }
    std::u16string ny;
    // Names in conflict keep this point's own values; the other names get the value from the
    // shared table.
    GP_BeholdPinfo(&ny, egen);
    for (int16_t i = 1; i <= GP_AntallPinfo(); ++i) {
        const GP_PINFO* p = GP_HentPinfo(i);
        if (p->konflikt)
            continue;
        ny += p->navn + u" " + p->verdi + u" ";
    }
    // The best quality of the points that meet.
    bool harKvalitet = false;
    leggInnPar(egen, [&](std::u16string_view navn, std::u16string_view) { harKvalitet |= navn == u"...KVALITET"; });
    // Entry 0 has an empty name when no quality was stored. It is used only for a point without a
    // quality of its own.
    const GP_PINFO* kv = GP_HentPinfo(0);
    if (kv && !kv->navn.empty() && !harKvalitet)
        ny += u"...KVALITET " + kv->verdi;
    else if (harKvalitet)
        leggInnPar(egen, [&](std::u16string_view navn, std::u16string_view verdi) {
            if (navn == u"...KVALITET")
                ny += u"...KVALITET " + std::u16string(verdi);
        });
    // The pairs end in a blank, which would otherwise count towards the length limit in
    // GP_LeggInnKp.
    while (!ny.empty() && ny.back() == u' ')
        ny.pop_back();
    return ny;
}

} // namespace

// Appends to *ut without clearing it, and takes only the pairs whose name the shared table marks
// as in conflict. Each ends in a blank so that the caller can go on adding pairs.
void GP_BeholdPinfo(std::u16string* ut, std::u16string_view pinfo)
{
    leggInnPar(pinfo, [&](std::u16string_view navn, std::u16string_view verdi) {
        for (int16_t i = 1; i <= GP_AntallPinfo(); ++i) {
            const GP_PINFO* p = GP_HentPinfo(i);
            if (p->konflikt && p->navn == navn) {
                *ut += std::u16string(navn) + u" " + std::u16string(verdi) + u" ";
                break;
            }
        }
    });
}

// Tells whether point pnr of the buffer group may move to the node: 1 for yes, 0 for no. It
// changes nothing, so it can run for all the lines before the first write. The reach is the factor
// times the point's own accuracy over 100, and a move of exactly that length passes.
int16_t GP_PuKp(CTirbo& base, int32_t pnr, double ost, double nord, double hoyde)
{
    const GP_OPPSETT& o = GP_Oppsett();
    LC_FILADM* fil = nullptr;
    base.LC_GetCurFil(&fil);
    char16_t metode[15] = {}, synbarhet[35] = {}, hMetode[15] = {};
    int32_t noy = GP_NOYAKTIGHET_UKJENT, hNoy = GP_NOYAKTIGHET_UKJENT;
    int16_t hvor = 3;
    base.LC_GetCurKvalitet(fil, &hvor, pnr, metode, &noy, synbarhet, hMetode, &hNoy);
    // In double: the squared factor overflows a short.
    const double f2 = static_cast<double>(o.forflytningsfaktor) * static_cast<double>(o.forflytningsfaktor);
    const std::u16string navn = base.LC_GetGi(1);
    auto avvis = [&](std::u16string_view hva) {
        if (o.feilvisning == 2)
            HL_ModulMelding(u"TBKP", 43, u"(GP_PuKp)", navn);
        else
            HL_LoggFormatert(u"\n%s pnr %ld forsøkt flyttet mer enn tillatt i %s, lagrer ikke", navn, pnr, hva);
        return int16_t{0};
    };
    double e = 0.0, n = 0.0;
    base.LC_GetTK(pnr, &e, &n);
    // A point of unknown accuracy has no limit to be held against and passes. Accuracy 20 and
    // factor 3 give a reach of 3 * 0.20 = 0.60, tested squared as 0.36.
    if (noy != GP_NOYAKTIGHET_UKJENT && noy > 0) {
        const double grense = static_cast<double>(noy) / 100.0;
        if (GM_AvstandKvadrat(e, n, ost, nord) > f2 * grense * grense)
            return avvis(u"grunnriss");
    }
    if (o.knuteHoyde && hNoy != GP_NOYAKTIGHET_UKJENT && hNoy > 0) {
        const double gammel = base.LC_GetTH(pnr);
        // Heights are compared only when both the point and the node have one; getting a first
        // height is not refused as a move.
        if (gammel != kLeggInnIngenHoyde && hoyde != kLeggInnIngenHoyde) {
            const double grense = static_cast<double>(hNoy) / 100.0;
            if ((hoyde - gammel) * (hoyde - gammel) > f2 * grense * grense)
                return avvis(u"høyde");
        }
    }
    return 1;
}

// Must follow an insertion in the buffer, so that the list agrees with it again. Every stretch of
// the group gets the new point count, but only those later in the list get a new start, so a
// group's stretches must stand in rising point order. With a point inserted after number 3 of 10,
// a later stretch that started at 7 starts at 8 and has 11 points.
void GP_JusterPunktnr(int16_t linje, int32_t antall)
{
    auto& linjer = GP_Linjer();
    const GP_LINJE ref = linjer[static_cast<size_t>(linje)];
    for (size_t i = 0; i < linjer.size(); ++i) {
        GP_LINJE& l = linjer[i];
        if (!leggInnSammeGruppe(l, ref))
            continue;
        l.antPkt += antall;
        if (i > static_cast<size_t>(linje))
            l.forstePnr += antall;
    }
}

// Changes only the group in the buffer: the caller must have read it and must write it afterwards.
// medvirker 0 leaves the point info alone, and a missing height leaves the stored height as it is.
void GP_SettPunkt(CTirbo& base, int16_t nyttPunkt, int32_t pnr, double ost, double nord, double hoyde,
                  int32_t noyaktighet, int16_t medvirker, int16_t linje)
{
    (void)nyttPunkt;
    (void)noyaktighet;
    const GP_OPPSETT& o = GP_Oppsett();
    const GP_LINJE& l = GP_Linjer()[static_cast<size_t>(linje)];
    if (medvirker) {
        if (auto pi = leggInnNyPinfo(base, pnr, l))
            base.LC_PutPi(pnr, *pi);
    }
    base.LC_PutTK(pnr, ost, nord);
    if (hoyde != kLeggInnIngenHoyde) {
        const char16_t* gh = base.LC_FinnGP(u"..HØYDE");
        // A height equal to the group's ..HØYDE is not repeated on a point that has none: with
        // ..HØYDE 12.5 a node height of 12.5 is skipped and 12.6 is stored. A text that cannot be
        // read as a number counts as different.
        bool lagre = base.LC_GetTH(pnr) != kLeggInnIngenHoyde || !gh;
        if (!lagre && gh) {
            double d = 0.0;
            lagre = !UT_TekstTilDesimaltall(gh, u'.', &d) || std::fabs(d - hoyde) > 1e-12;
        }
        if (lagre)
            base.LC_PutTH(pnr, hoyde);
    }
    const int16_t kp = base.LC_GetKp(pnr);
    // With either of these settings a point numbered 900 keeps its number. With only
    // knyttAktiveAktive on, any number other than kpNr is replaced, and with none of the three on
    // the number stays.
    if (o.knyttAktivePassive || o.knyttAktiveBakgrunn) {
        if (kp != 900)
            base.LC_PutKp(pnr, o.kpNr);
    } else if (o.knyttAktiveAktive && kp != o.kpNr) {
        base.LC_PutKp(pnr, o.kpNr);
    }
}

// Returns 1 when the node is placed, and 0 when there is no foreground base or a test refuses.
// Stretches of one group must be neighbours in the list, because both the reset of innsatt and the
// write compare an entry with the one next to it.
int16_t GP_LeggInnKp(double ost, double nord, int32_t noyaktighet, double hoyde, LC_FILADM* fil)
{
    (void)fil;
    auto& linjer = GP_Linjer();
    CTirbo* base = GP_Miljo().forgrunn;
    if (!base)
        return 0;
    // A group already in the buffer is not read again, since it can hold changes from an earlier
    // stretch that are not written yet.
    auto les = [&](const GP_LINJE& l) {
        LC_BGR aktuell;
        if (base->LC_GetCurBgr(&aktuell) && aktuell == l.bgr)
            return;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        base->LC_RxGr(&l.bgr, LC_LES_RB, &antGi, &antPkt, &info);
    };

    // First pass: every move tested, and the new point info within its
    // limit, before anything changes.
    {
        int32_t innsatt = 0;
        for (size_t i = 0; i < linjer.size(); ++i) {
            const GP_LINJE& l = linjer[i];
            if (l.sokeArt != 1)
                continue;
            if (i > 0 && !leggInnSammeGruppe(linjer[i - 1], l))
                innsatt = 0;
            base->LC_RxGr(&l.bgr, LC_LES_RB, nullptr, nullptr, nullptr);
            const int32_t pnr = leggInnFlyttetPunkt(*base, static_cast<int16_t>(i), ost, nord, innsatt);
            if (pnr > 0 && !GP_PuKp(*base, pnr, ost, nord, hoyde))
                return 0;
            // A through line has no moved point at this stage, so the length of its merged info is
            // judged on its first point.
            const int32_t pinfoPnr = pnr > 0 ? pnr : l.forstePnr;
            if (l.medvirker) {
                const auto pi = leggInnNyPinfo(*base, pinfoPnr, l);
                if (pi && pi->size() > kLeggInnMaksPinfo) {
                    HL_LoggFormatert(u"\n%s pnr %ld: punktinformasjonen blir lengre enn %ld tegn, lagrer ikke",
                                     base->LC_GetGi(1), pinfoPnr, static_cast<int32_t>(kLeggInnMaksPinfo));
                    if (GP_Oppsett().feilvisning == 2)
                        HL_ModulMelding(u"TBKP", 43, u"(GP_LeggInnKp)", base->LC_GetGi(1));
                    return 0;
                }
            }
        }
    }
    base->LC_TomBuffer();

    // Second pass: the changes.
    int32_t innsatt = 0;
    for (size_t i = 0; i < linjer.size(); ++i) {
        // A copy: settInn changes the list entry, while the steps below go on with the numbers
        // from before the insertion.
        const GP_LINJE l = linjer[i];
        if (l.sokeArt != 1)
            continue;
        if (i > 0 && !leggInnSammeGruppe(linjer[i - 1], l))
            innsatt = 0;
        les(l);
        const int16_t li = static_cast<int16_t>(i);
        auto settInn = [&](int32_t etter) {
            // A new point after the given one.
            base->LC_InsKoL(etter + 1, 1);
            // Renumbering at once makes forstePnr right for the group's next stretches, which are
            // handled after this one.
            GP_JusterPunktnr(li, 1);
            innsatt = etter + 1;
            return innsatt;
        };
        if (!l.medvirker) {
            // A sheet edge gets the node point on a point of its own.
            const double u = l.enhet > 0.0 ? l.enhet : 1.0;
            // Equal means the same whole number of units: with unit 0.01 both 99.996 and 100.004
            // round to 10000. A number outside the group, such as 2 in a group of one point, never
            // matches.
            auto lik = [&](int32_t p) {
                if (p < 1 || p > l.antPkt)
                    return false;
                double e = 0.0, n = 0.0;
                base->LC_GetTK(p, &e, &n);
                return std::llround(e / u) == std::llround(ost / u) && std::llround(n / u) == std::llround(nord / u);
            };
            const bool bakover = l.forstePnr == l.antPkt && l.antPkt > 1;
            const int32_t neste = bakover ? l.forstePnr - 1 : l.forstePnr + 1;
            int32_t pnr = lik(l.forstePnr) ? l.forstePnr : lik(neste) ? neste : 0;
            // The new point goes between the start and its neighbour. For a backward stretch from
            // 5 that is after 4, so it becomes 5 and the old end becomes 6.
            if (!pnr)
                pnr = settInn(bakover ? neste : l.forstePnr);
            GP_SettPunkt(*base, 0, pnr, ost, nord, kLeggInnIngenHoyde, noyaktighet, 0, li);
        } else if ((l.type == L_LINJE || l.type == L_KURVE) && l.art == 1) {
            // Through the node: a new point on the segment nearest to it.
            int32_t segPnr = 0, pnr = 0, noy = 0;
            double e = 0.0, n = 0.0;
            GP_NaermestePaaLinje(li, ost, nord, &segPnr, &pnr, &e, &n, &noy);
            const int32_t etter = segPnr;
            double h = hoyde;
            // A missing node height is worked out along the segment, and before the insertion,
            // since etter + 1 is the new point afterwards. Heights 10 and 20 over a length of 50,
            // with the node 10 from the start, give 10 + 10 * 10 / 50 = 12.
            if (h == kLeggInnIngenHoyde) {
                double e1 = 0.0, n1 = 0.0, e2 = 0.0, n2 = 0.0;
                base->LC_GetTK(etter, &e1, &n1);
                base->LC_GetTK(etter + 1, &e2, &n2);
                const double h1 = base->LC_GetTH(etter), h2 = base->LC_GetTH(etter + 1);
                const double lengde = GM_Avstand(e1, n1, e2, n2);
                if (h1 != kLeggInnIngenHoyde && h2 != kLeggInnIngenHoyde && lengde > 0.0)
                    h = h1 + (h2 - h1) * GM_Avstand(e1, n1, ost, nord) / lengde;
            }
            const int32_t ny = settInn(etter);
            GP_SettPunkt(*base, 1, ny, ost, nord, h, noyaktighet, 1, li);
        } else {
            // Found again instead of kept from the first pass, because insertions may have shifted
            // the numbers since.
            const int32_t pnr = leggInnFlyttetPunkt(*base, li, ost, nord, innsatt);
            if (pnr > 0)
                GP_SettPunkt(*base, 0, pnr, ost, nord, hoyde, noyaktighet, 1, li);
        }
        // Written once, after the group's last stretch, so that its changes go out together.
        if (i + 1 == linjer.size() || !leggInnSammeGruppe(linjer[i + 1], l))
            base->LC_WxGr(LC_SKRIV_VENT);
    }
    return 1;
}

// Replaces the reference snr with the antall references in liste, in the marked groups of fil
// within 0.01 of the position each way. Returns how many groups were changed and written.
int16_t ErstattRefIPunkt(CTirbo& base, LC_FILADM* fil, double ost, double nord, int32_t snr,
                         const int32_t* liste, int32_t antall)
{
    int16_t endret = 0;
    // The hits are gathered and the search ended before a group is read into the buffer or
    // rewritten.
    std::vector<LC_BGR> funnet;
    {
        LC_GEOSOK sok;
        base.LC_SokOmrHeltall(&sok, ost - 0.01, nord - 0.01, ost + 0.01, nord + 0.01);
        LC_BGR b;
        for (int16_t f = base.LC_SokFoersteMerket(&sok, &b); f; f = base.LC_SokNesteMerket(&sok, &b))
            if (b.pFil == fil)
                funnet.push_back(b);
        base.LC_AvsluttSok(&sok);
    }
    for (const LC_BGR& b : funnet) {
        base.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
        if (LC_POL_ErstattRef(&base, snr, liste, antall)) {
            base.LC_WxGr(LC_SKRIV_VENT);
            ++endret;
        }
    }
    return endret;
}

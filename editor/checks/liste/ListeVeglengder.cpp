/*
 * Adds up the lengths of lines and curves and counts point groups, sorted by road category, object
 * type and quality, and lists the totals. ListVeglengder makes one walk through the groups, in
 * which each group may add to several independent totals. The table is built only when the walk
 * has ended without an abort, because the sums and the line for missing quality need final
 * numbers. It then goes to the list window or the list file, as the settings say.
 */
#include "ListeVeglengder.h"

#include <string>
#include <vector>

#include "CTirbo.h"
#include "ListeTabell.h"
#include "UT_Format.h"
#include "UT_Tall.h"

namespace {

// The number of curves and their total length go together, so one call of Legg keeps both in step.
struct VlTall {
    int32_t n = 0;
    double l = 0;
    void Legg(double x)
    {
        ++n;
        l += x;
    }
};

// At most 29 own entries; the 30th collects every further distinct text.
struct VlKvalitet {
    std::vector<std::pair<std::u16string, VlTall>> e;
    void Legg(const std::u16string& tekst, double l)
    {
        // Texts are compared exactly and stay in the order they were first met. A text with its
        // own entry is found here even after the table is full.
        for (auto& [t, v] : e)
            if (t == tekst) {
                v.Legg(l);
                return;
            }
        if (e.size() < 29) {
            e.push_back({tekst, {}});
            e.back().second.Legg(l);
            return;
        }
        // Reached only by a text without an entry. The first one creates the collecting entry;
        // from then on size is 30 and e.back() is that entry.
        if (e.size() == 29)
            e.push_back({u"..KVALITET xx xx", {}});
        e.back().second.Legg(l);
    }
};

// The order is shared by kVlKatTegn, katTekst and pKatTekst, which are indexed by these values; a
// new category needs a place in all of them, before vlAntKat.
enum VlKat { vlE, vlR, vlF, vlK, vlP, vlS, vlAntKat };
constexpr char16_t kVlKatTegn[vlAntKat] = {u'E', u'R', u'F', u'K', u'P', u'S'};

// Only the first character counts, and it must be a capital: "E6" gives 0 and "K12" gives 3. Null
// is accepted because a property search may find nothing; that, an empty text and other letters
// give -1.
int vlKategori(const char16_t* vnr)
{
    if (!vnr || !*vnr)
        return -1;
    for (int i = 0; i < vlAntKat; ++i)
        if (vnr[0] == kVlKatTegn[i])
            return i;
    return -1;
}

} // namespace

ListeUtfall ListVeglengder(const ListeMiljo& m, int kind)
{
    // One copy serves the whole job, so a change made in the menu during the walk does not affect
    // where this listing goes.
    const ListeOppsett o = HentListeOppsett();
    cListeTabell t;
    t.Legg(kind == kListeVegFlate ? u"Ant.    Horisontale lengder tegnet på skjermen"
                                  : u"Ant.    Terrenglengder tegnet på skjermen");
    m.Info(u"Antall grupper testet:");
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
    ListeSokevindu(m, &minA, &minN, &maxA, &maxN);
    VlTall kurver, kat[vlAntKat], gate, midt, bru, tunnel, overbygg, gangSykkel, gangBru, ferje, resten;
    VlTall komm, dato, vlenke, vnr, vpa;
    VlKvalitet kurveKval, punktKval;
    int32_t punkter = 0, pKomm = 0, pDato = 0, pVnr = 0, pKat[vlAntKat] = {}, pVnr2 = 0, pVpa = 0;
    int32_t pSperring = 0, pPlan = 0, pUnderBane = 0, pFerjekai = 0, pResten = 0;
    int64_t testet = 0;
    bool avbrutt = false;
    // Without a base the walk is left out, and the listing still comes, with zeros everywhere.
    if (m.base) {
        CTirbo& b = *m.base;
        const auto gp = [&b](std::u16string_view navn) {
            int16_t l = 2;
            return b.LC_GetGP(navn, &l, b.LC_AntGi());
        };
        // LC_GetGP leaves in l the number of the line it found, and the whole of that line is
        // returned. Qualities that differ in any part of it thus become separate entries.
        const auto kvalitet = [&b]() -> std::u16string {
            int16_t l = 2;
            if (!b.LC_GetGP(u"..KVALITET", &l, b.LC_AntGi()))
                return {};
            return b.LC_GetGi(l);
        };
        avbrutt = ListeGaaTreff(m, minA, minN, maxA, maxN, m.iUtvalg, [&](const ListeTreff& tr) {
            const LC_BGR& bgr = tr.bgr;
            const int16_t type = tr.type;
            // Counts every group the walk delivers, also types that add to no total, and updates
            // the counter on the screen at each tenth.
            if (++testet % 10 == 0)
                m.Teller(testet);
            if (type == L_LINJE || type == L_KURVE) {
                double l = 0;
                // For terrain lengths the 3D length is tried first. When it cannot be had, the
                // length from LC_BeregnLengde is used, so the curve is still part of the total.
                if (kind == kListeVegFlate || !b.LC_BeregnLengde3D(&l))
                    l = b.LC_BeregnLengde();
                kurver.Legg(l);
                if (gp(u"..KOMM"))
                    komm.Legg(l);
                if (gp(u"..DATAFANGSTDATO"))
                    dato.Legg(l);
                if (gp(u"..VNR"))
                    vlenke.Legg(l);
                if (const char16_t* v = gp(u"..VNR#1")) {
                    // Every curve with this property is added here, but only the six known letters
                    // reach kat. The sum for ERFKPS can therefore be lower than the VNR line.
                    vnr.Legg(l);
                    if (const int k = vlKategori(v); k >= 0)
                        kat[k].Legg(l);
                }
                if (gp(u"..VPA"))
                    vpa.Legg(l);
                if (const char16_t* ot = gp(u"..OBJTYPE")) {
                    const std::u16string objtype = ot;
                    const char16_t* md = gp(u"..MEDIUM");
                    const std::u16string medium = md ? md : u"";
                    // The choice yields the total itself and not a copy, so Legg changes the right
                    // one. An unknown medium goes to resten; a curve without ..OBJTYPE goes to
                    // none of them, so these totals need not add up to all curves.
                    if (objtype == u"VegSenterlinje")
                        (medium.empty() ? midt : medium == u"L" ? bru : medium == u"U" ? tunnel
                                                 : medium == u"B" ? overbygg : resten).Legg(l);
                    else if (objtype == u"GangSykkelVegSenterlinje")
                        (medium.empty() ? gangSykkel : medium == u"L" ? gangBru : resten).Legg(l);
                    else if (objtype == u"Bilferjestrekning")
                        ferje.Legg(l);
                    else
                        resten.Legg(l);
                }
                // The property name depends on the version number of the data file: 400 and up use
                // ..GATENR, while lower ones, or a group without a file, use ..GATE.
                if (gp(bgr.pFil && bgr.pFil->sZozoVersjon > 399 ? u"..GATENR" : u"..GATE"))
                    gate.Legg(l);
                if (const std::u16string k = kvalitet(); !k.empty())
                    kurveKval.Legg(k, l);
            } else if (type == L_PUNKT) {
                ++punkter;
                // The comparison is a bool, which adds 1 when the property is found and 0 when
                // not.
                pKomm += gp(u"..KOMM") != nullptr;
                pDato += gp(u"..DATAFANGSTDATO") != nullptr;
                pVnr += gp(u"..VNR") != nullptr;
                if (const int k = vlKategori(gp(u"..VNR#1")); k >= 0)
                    ++pKat[k];
                pVnr2 += gp(u"..VNR#2") != nullptr;
                pVpa += gp(u"..VPA") != nullptr;
                if (const char16_t* ot = gp(u"..OBJTYPE")) {
                    const std::u16string objtype = ot;
                    ++(objtype == u"Vegsperring" ? pSperring : objtype == u"Planovergang" ? pPlan
                       : objtype == u"VegUnderBane" ? pUnderBane : objtype == u"Ferjekai" ? pFerjekai : pResten);
                }
                // The length is 0 because the listing uses only the count of each entry for
                // points.
                if (const std::u16string k = kvalitet(); !k.empty())
                    punktKval.Legg(k, 0);
            }
            return true;
        });
    }
    // Asked once more so that an abort that the walk itself did not report also stops the listing.
    avbrutt = avbrutt || m.Avbrutt();
    if (avbrutt) {
        m.Feil(UT_Fmt(u"%ld grupper testet før utlistingen ble AVBRUTT.", testet));
        m.VisInfo();
        // Leaves before the table is shown or written, so incomplete totals never reach the window
        // or the file.
        return {testet, true};
    }
    // The length goes into the text and the count goes beside it as the line's own number. Each
    // format must therefore have exactly one place for a double.
    const auto linje = [&t](const VlTall& v, std::u16string_view format) {
        t.Legg(UT_Formater(format, {UT_FmtArg(v.l)}), v.n);
    };
    const auto blank = [&t] { t.Legg(u"   "); };
    t.Legg(std::u16string(47, u'-'));
    linje(kurver, u"KURVER PÅ SKJERMEN:%8.0lf meter");
    blank();
    const char16_t* katTekst[vlAntKat] = {u"Europaveger:%8.0lf meter  ..VNR E", u"Riksveger  :%8.0lf meter  ..VNR R",
                                          u"Fylkesveger:%8.0lf meter  ..VNR F", u"Komm.veger :%8.0lf meter  ..VNR K",
                                          u"Privatveger:%8.0lf meter  ..VNR P", u"Skogsveger :%8.0lf meter  ..VNR S"};
    // In the order E, R, F, K, P, S.
    VlTall sumKat;
    for (int i = 0; i < vlAntKat; ++i) {
        linje(kat[i], katTekst[i]);
        sumKat.n += kat[i].n;
        sumKat.l += kat[i].l;
    }
    linje(sumKat, u"Sum ERFKPS :%8.0lf meter  ..VNR ERFKPS");
    blank();
    linje(gate, u"Gatekoder  :%8.0lf meter  ..GATE XXXXX");
    blank();
    // Pointers to the totals, in the order they are listed. resten is left out because its line
    // comes below the sum, which covers just these seven.
    const std::pair<const VlTall*, const char16_t*> klasser[] = {
        {&midt, u"Midt veg   :%8.0lf meter  ..OBJTYPE VegSenterlinje"},
        {&bru, u"Bru        :%8.0lf meter  ..OBJTYPE VegSenterlinje,L"},
        {&tunnel, u"Tunnel     :%8.0lf meter  ..OBJTYPE VegSenterlinje,U"},
        {&overbygg, u"Vegoverbygg:%8.0lf meter  ..OBJTYPE VegSenterlinje,B"},
        {&gangSykkel, u"Gang/sykkel:%8.0lf meter  ..OBJTYPE GangSykkelVegSenterlinje"},
        {&gangBru, u"Gang-bru   :%8.0lf meter  ..OBJTYPE GangSykkelVegSenterlinje,L"},
        {&ferje, u"Bilferjestr:%8.0lf meter  ..OBJTYPE Bilferjestrekning"}};
    VlTall sumKlasser;
    for (const auto& [v, tekst] : klasser) {
        linje(*v, tekst);
        sumKlasser.n += v->n;
        sumKlasser.l += v->l;
    }
    linje(sumKlasser, u"Sum kurver :%8.0lf meter  ..OBJTYPE over");
    linje(resten, u"Kurver div :%8.0lf meter  ..OBJTYPE resten");
    blank();
    VlTall sumKval;
    for (const auto& [tekst, v] : kurveKval.e) {
        t.Legg(UT_Fmt(u"%-26s:%8.0lf meter", tekst, v.l), v.n);
        sumKval.n += v.n;
        sumKval.l += v.l;
    }
    linje(sumKval, u"Sum kvalitet              :%8.0lf meter  ..KVALITET alle");
    // Each curve is added once to kurver and at most once to kurveKval, so the difference is the
    // curves without quality. With 10 curves of 1200 m, of which 7 of 900 m have it, the line
    // shows 3 and 300 m.
    linje({kurver.n - sumKval.n, kurver.l - sumKval.l}, u"..KVALITET mangler        :%8.0lf meter");
    blank();
    linje(komm, u"Kommune    :%8.0lf meter  ..KOMM XXXX");
    linje(dato, u"Dato       :%8.0lf meter  ..DATAFANGSTDATO XXXX");
    linje(vlenke, u"Vlenke     :%8.0lf meter  ..VNR");
    linje(vnr, u"VNR        :%8.0lf meter  ..VNR XXXX");
    linje(vpa, u"VPA        :%8.0lf meter  ..VPA XXXX");
    blank();
    t.Legg(u"   " + std::u16string(44, u'-'));
    t.Legg(u"PUNKTGRUPPER PÅ SKJERMEN.", punkter);
    blank();
    t.Legg(u"Kommunenummer        ..KOMM", pKomm);
    t.Legg(u"Datoer               ..DATAFANGSTDATO", pDato);
    t.Legg(u"Vlenker              ..VNR", pVnr);
    blank();
    const char16_t* pKatTekst[vlAntKat] = {u"Europaveg            ..VNR E", u"Riksveg              ..VNR R",
                                           u"Fylkesveg            ..VNR F", u"Kommunalveg          ..VNR K",
                                           u"Privatveg            ..VNR P", u"Skogsbilveg          ..VNR S"};
    int32_t sumP = 0;
    // Sums the six categories only; points whose number begins with another letter are not in it.
    for (int i = 0; i < vlAntKat; ++i) {
        t.Legg(pKatTekst[i], pKat[i]);
        sumP += pKat[i];
    }
    t.Legg(u"Sum ..VNR ERFKPS     ..VNR ERFKPS", sumP);
    t.Legg(u"..VNR andre ledd     ..VNR#2", pVnr2);
    t.Legg(u"Parsell-numre        ..VPA", pVpa);
    t.Legg(u"Vegbommer            ..OBJTYPE Vegsperring", pSperring);
    t.Legg(u"Overgang i plan V/J  ..OBJTYPE Planovergang", pPlan);
    t.Legg(u"Veg under jernbane   ..OBJTYPE VegUnderBane", pUnderBane);
    t.Legg(u"Ferjekai             ..OBJTYPE Ferjekai", pFerjekai);
    t.Legg(u"Andre punkttema      ..OBJTYPE resten", pResten);
    blank();
    int32_t sumPk = 0;
    // Gives the quality text alone with its count, and the collecting entry, if there is one,
    // comes last.
    for (const auto& [tekst, v] : punktKval.e) {
        t.Legg(tekst, v.n);
        sumPk += v.n;
    }
    t.Legg(u"Sum kvalitet.", sumPk);
    // The window text depends on kind, while SkrivFil formats without it. A file that fails gives
    // a message, but the job still returns as completed.
    if (!o.Fil) {
        if (m.visListe)
            m.visListe(t.VisTekst(kind), kind);
    } else if (!t.SkrivFil(ListeFullSti(o.Filnavn, m.arbeidskatalog, u"log"), o.NyFil != 0)) {
        m.Melding(u"Programmet greide ikke å åpne noen logg-fil.");
    }
    m.VisInfo();
    return {testet, false};
}

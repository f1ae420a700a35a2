/*
 * Turns the groups found by a walk into report lines, for a CSV file or the list window.
 * ListRapport lets RapportLesDef fill the definition, then ListeGaaTreff calls back per group, and
 * RapportLagLinje is asked for lines until its state says the group is used up. The columns are
 * working memory as well as definition: RapportLagLinje keeps in them where the next value is
 * sought and how wide the last one was, and RapportLagHode reads those widths. The definition must
 * therefore be read first, and a list can serve just one group at a time.
 */
#include "ListeRapport.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "CTirbo.h"
#include "FilVerktoy.h"
#include "ListeJobber.h"
#include "ListeOppsett.h"
#include "Number.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"
#include "Utf.h"

namespace {

// LC_GetHoyde's result is compared with this exact value; a point that has it gives an empty cell,
// not a number.
constexpr double kRpIngenHoyde = -99999.0;

bool rpBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The words of a line, blank-separated.
std::vector<std::u16string> rpOrd(std::u16string_view s)
{
    std::vector<std::u16string> ut;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && rpBlank(s[i]))
            ++i;
        const size_t a = i;
        while (i < s.size() && !rpBlank(s[i]))
            ++i;
        // Trailing blanks end here with i == a and add no word, so a blank line gives an empty
        // vector. RapportLesDef tests for that before it reads ord[0].
        if (i > a)
            ut.emplace_back(s.substr(a, i - a));
    }
    return ut;
}

// The separator characters of the rest of a line: every non-blank one in
// capitals, "T" for a tab.
std::u16string rpSkille(const std::vector<std::u16string>& ord, size_t fra)
{
    std::u16string s;
    // The split into words has removed the blanks, so a tab has to be written as T; a small t
    // works too, since capitals are made first. "; T" gives a semicolon and a tab, of which the
    // columns use the first character.
    for (size_t i = fra; i < ord.size(); ++i)
        for (char16_t c : UT_StoreBokstaverStreng(ord[i]))
            s += c == u'T' ? u'\t' : c;
    return s;
}

// std::stoi reads leading digits and ignores the rest, so "12x" gives 12. It throws for text
// without a number, such as "*", and for values beyond int; both end as false with *v untouched,
// and the caller keeps its default.
bool rpHeltall(const std::u16string& s, int32_t* v)
{
    try {
        size_t n = 0;
        const int32_t x = std::stoi(plat::toUtf8(s), &n);
        if (n == 0)
            return false;
        *v = x;
        return true;
    } catch (...) {
        return false;
    }
}

void rpStandard(RapportDefinisjon& d)
{
    RapportListe l;
    const char16_t* navn[] = {u"FIL", u"SNR", u"GNAVN", u"NPT"};
    const char16_t* tekst[] = {u"Filnavn", u"Serienr.", u"Gruppe", u"Ant.pkt"};
    for (int i = 0; i < 4; ++i) {
        RapportKolonne k;
        k.navn = navn[i];
        k.tekst = tekst[i];
        l.kolonner.push_back(k);
    }
    d.lister = {l};
    // The columns keep their own ";" separator. The 0 in d.skille governs the heading: captions
    // padded to the column width, and an underline below.
    d.hodeIntervall = 999999;
    d.skille = 0;
}

bool rpLik(std::u16string_view a, std::u16string_view b)
{
    return UT_SammenlignI(a, b) == 0;
}

// The value of a special name; false for names that have none.
bool rpSpesiell(CTirbo& b, const std::u16string& navn, std::u16string* v, bool* tall)
{
    LC_BGR bgr;
    b.LC_GetCurBgr(&bgr);
    int16_t ngi = 0;
    int32_t npt = 0;
    uint16_t info = 0;
    b.LC_GetGrPara(&ngi, &npt, &info);
    *tall = true;
    // Points are numbered from 1 to npt. A number outside that gives an empty text, so a group
    // without points gets empty cells.
    const auto pt = [&](int32_t p, int hva) {
        if (p < 1 || p > npt)
            return std::u16string();
        double a = 0, n = 0;
        b.LC_GetTK(p, &a, &n);
        if (hva == 0)
            return UT_Fmt(u"%.10f", n);
        if (hva == 1)
            return UT_Fmt(u"%.10f", a);
        const double h = b.LC_GetHoyde(p);
        return h == kRpIngenHoyde ? std::u16string() : UT_Fmt(hva == 2 ? u"%.10f" : u"%.4f", h);
    };
    // The middle point, the lower one when the count is even: 5 points give 3, 4 give 2. No points
    // give 0, which pt rejects.
    const int32_t midt = (npt + 1) / 2;
    if (rpLik(navn, u"FIL")) {
        *tall = false;
        *v = UT_StoreBokstaverStreng(UT_FraPath(UT_TilPath(b.LC_GetFiNa(bgr.pFil)).stem()));
    } else if (rpLik(navn, u"GNAVN")) {
        *tall = false;
        *v = ListeForsteOrd(b.LC_GetGi(1), 49);
    } else if (rpLik(navn, u"REF")) {
        *v = UT_Fmt(u"%d", (info & GI_OY_REF) ? 2 : (info & GI_REF) ? 1 : 0);
    } else if (rpLik(navn, u"PINFO")) {
        *v = (info & GI_PINFO) ? u"1" : u"0";
    } else if (rpLik(navn, u"FKP")) {
        *v = npt > 0 ? UT_Fmt(u"%d", b.LC_GetKp(1)) : u"";
    } else if (rpLik(navn, u"SKP")) {
        *v = npt > 0 ? UT_Fmt(u"%d", b.LC_GetKp(npt)) : u"";
    } else if (rpLik(navn, u"FPTN") || rpLik(navn, u"FPTØ") || rpLik(navn, u"FPTH")) {
        *v = pt(1, rpLik(navn, u"FPTN") ? 0 : rpLik(navn, u"FPTØ") ? 1 : 3);
    } else if (rpLik(navn, u"MPTN") || rpLik(navn, u"MPTØ") || rpLik(navn, u"MPTH")) {
        *v = pt(midt, rpLik(navn, u"MPTN") ? 0 : rpLik(navn, u"MPTØ") ? 1 : 2);
    } else if (rpLik(navn, u"SPTN") || rpLik(navn, u"SPTØ") || rpLik(navn, u"SPTH")) {
        *v = pt(npt, rpLik(navn, u"SPTN") ? 0 : rpLik(navn, u"SPTØ") ? 1 : 2);
    } else if (rpLik(navn, u"MINØ") || rpLik(navn, u"MINN") || rpLik(navn, u"MAXØ") || rpLik(navn, u"MAXN")) {
        double minA = 0, minN = 0, maxA = 0, maxN = 0;
        // A result of zero or less leaves the cell empty, so the four untouched zeros are not
        // printed as coordinates.
        if (b.LC_GetGrWin(&bgr, &minA, &minN, &maxA, &maxN) <= 0) {
            v->clear();
        } else {
            const double x = rpLik(navn, u"MINØ") ? minA : rpLik(navn, u"MINN") ? minN : rpLik(navn, u"MAXØ") ? maxA : maxN;
            *v = UT_Fmt(u"%.0f", x);
        }
    } else {
        *tall = false;
        v->clear();
        return false;
    }
    // True also when the value is empty, as for FKP without points: the column counts as found,
    // and the group still gets its line.
    return true;
}

// A value that holds the separator, a quote or a line break, quoted as CSV
// does (quotes doubled).
std::u16string rpCsv(const std::u16string& v, const std::u16string& skille)
{
    // A blank separator does not by itself cause quoting, or each text of several words would be
    // quoted. With ";" the value a;b"c becomes "a;b""c".
    const bool maa = v.find_first_of(u"\"\r\n") != std::u16string::npos ||
                     (!skille.empty() && skille[0] != u' ' && v.find(skille[0]) != std::u16string::npos);
    if (!maa)
        return v;
    std::u16string q = u"\"";
    for (char16_t c : v) {
        if (c == u'"')
            q += u'"';
        q += c;
    }
    return q + u"\"";
}

} // namespace

void RapportLesDef(const std::u16string& sti, RapportDefinisjon& d, const ListeMiljo& m)
{
    // Everything but linjeteller is reset, so nothing from an earlier definition survives in d.
    // The caller sets that counter afterwards, from the interval read here.
    d.velgNavn.clear();
    d.velgVerdi.clear();
    d.lister.clear();
    d.hodeIntervall = 9999999;
    d.skille = u';';
    // No name is the dialog's way of asking for the standard content: no
    // message then, only for a file named that cannot be opened.
    if (sti.empty()) {
        rpStandard(d);
        return;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(UT_TilPath(sti).c_str(), "rb"), &std::fclose);
    if (!f) {
        m.Melding(u"Fikk ikke åpnet definisjonsfil - benytter std-verdier.");
        rpStandard(d);
        return;
    }
    // As the file base reads its own text files: each line in UTF-8 when it
    // is, else in the 8-bit set; comments and pause blocks left out.
    std::vector<std::u16string> linjer;
    int status = 0;
    for (std::u16string l; (status = UT_LesLinjePauseStreng(f.get(), l)) == 0;)
        linjer.push_back(std::move(l));
    // Status 1 is the ordinary end of the file. Another status is reported while the file is still
    // open, and the lines read so far are used all the same.
    if (status != 1)
        VisFilFeilmelding(f.get(), status);
    f.reset();
    std::u16string felles;  // the separator of .SIDE-HODE for every column
    bool harFelles = false;
    RapportListe* liste = nullptr;
    for (const std::u16string& linje : linjer) {
        if (m.Avbrutt())
            break;
        const std::vector<std::u16string> ord = rpOrd(linje);
        if (ord.empty())
            continue;
        const std::u16string forste = ord[0].substr(0, 59);
        // Lines with two dots count only inside a list. Another non-blank line ends the list, so a
        // .SIDE-HODE between columns cuts off those after it until the next .DEF-LISTE.
        if (liste && linje.size() >= 2 && linje[0] == u'.' && linje[1] == u'.') {
            if (rpLik(forste, u"..VELG-GRUPPE")) {
                d.velgNavn = ord.size() > 1 ? ord[1].substr(0, 49) : u"";
                d.velgVerdi = ord.size() > 2 ? ord[2].substr(0, 49) : u"";
            } else if (rpLik(forste, u"..LIST-GINFO")) {
                if (liste->kolonner.size() >= 60) {
                    m.Melding(u"For mange kolonner i listedefinisjonen.");
                    continue;
                }
                RapportKolonne k;
                // harFelles is kept apart from the text because .SIDE-HODE may give no separator
                // at all; the column must then get the empty one and not its default ";".
                if (harFelles)
                    k.skille = felles;
                size_t i = 1;
                // The fields go by position, and a line may stop after any of them; "*" keeps a
                // default. "..LIST-GINFO SNR 6 0 Nr K 2 T" gives the name SNR, width 6, no
                // decimals, caption Nr, flag K, a gap of 2 and a tab as separator.
                if (i < ord.size()) {
                    k.navn = ord[i++].substr(0, 49);
                    if (i < ord.size()) {
                        int32_t v = 0;
                        if (ord[i] != u"*" && rpHeltall(ord[i], &v))
                            k.bredde = std::min(v, 255);
                        if (++i < ord.size()) {
                            if (rpHeltall(ord[i], &v))
                                k.desimaler = static_cast<int16_t>(v);
                            if (++i < ord.size()) {
                                if (ord[i] != u"*")
                                    k.tekst = ord[i].substr(0, 49);
                                if (++i < ord.size()) {
                                    if (ord[i] != u"*")
                                        k.flagg = UT_StoreBokstaverStreng(ord[i].substr(0, 1));
                                    if (++i < ord.size()) {
                                        if (rpHeltall(ord[i], &v))
                                            k.mellomrom = static_cast<int16_t>(v);
                                        if (++i < ord.size())
                                            k.skille = rpSkille(ord, i);
                                    }
                                }
                            }
                        }
                    }
                }
                liste->kolonner.push_back(k);
            } else {
                m.Melding(u"For mange kolonner i listedefinisjonen." + linje);
            }
            continue;
        }
        liste = nullptr;
        if (rpLik(forste, u".SIDE-HODE")) {
            int32_t v = 0;
            if (ord.size() > 1 && rpHeltall(ord[1], &v))
                d.hodeIntervall = v;
            felles = rpSkille(ord, 2);
            harFelles = true;
            d.skille = felles.empty() ? char16_t(0) : felles[0];
            // Columns already read are changed here, later ones when they are made. A separator of
            // a column's own therefore holds only if its line comes after .SIDE-HODE.
            for (RapportListe& l : d.lister)
                for (RapportKolonne& k : l.kolonner)
                    k.skille = felles;
        } else if (rpLik(forste, u".DEF-LISTE")) {
            // From the sixth list on, liste stays null, so the columns of a refused list are
            // skipped and not added to the fifth.
            if (d.lister.size() >= 5) {
                m.Melding(u"For mange listeregler");
                continue;
            }
            // emplace_back may move the lists in memory, so the pointer is taken anew after it.
            d.lister.emplace_back();
            liste = &d.lister.back();
        }
    }
    // ListRapport takes the first list without a test, so one must exist. Without columns it gives
    // state -1 for every group.
    if (d.lister.empty())
        d.lister.emplace_back();
    for (RapportListe& l : d.lister) {
        bool harTekst = false;
        for (const RapportKolonne& k : l.kolonner)
            harTekst = harTekst || !k.tekst.empty();
        // One caption in the list is enough to leave the others as they are, even empty. With
        // none, the names serve without dots, cut to the width: ..DATAFANGSTDATO at width 8
        // becomes DATAFANG.
        if (harTekst)
            continue;
        for (RapportKolonne& k : l.kolonner) {
            std::u16string t;
            for (char16_t c : k.navn)
                if (c != u'.')
                    t += c;
            k.tekst = t.substr(0, static_cast<size_t>(std::max(k.bredde, 0)));
        }
    }
}

std::u16string RapportLagLinje(CTirbo& b, RapportListe& liste, int* tilstand)
{
    int16_t ngi = 0;
    int32_t npt = 0;
    uint16_t info = 0;
    b.LC_GetGrPara(&ngi, &npt, &info);
    // State 2 starts all columns afresh for a new group. On later lines only a used-up "K" column
    // starts again; one that still has values left goes on to its next.
    for (RapportKolonne& k : liste.kolonner)
        if (*tilstand == 2 || (k.nesteLinje == 0 && rpLik(k.flagg, u"K")))
            k.nesteLinje = 1;
    std::u16string linje;
    size_t p = 0;
    bool funnetNoe = false;
    bool mer = false;
    for (size_t c = 0; c < liste.kolonner.size(); ++c) {
        RapportKolonne& k = liste.kolonner[c];
        if (c > 0)
            p += static_cast<size_t>(std::max<int16_t>(k.mellomrom, 0));
        std::u16string verdi;
        if (k.nesteLinje != 0) {
            int16_t l = k.nesteLinje;
            const char16_t* v = b.LC_GetGP(k.navn, &l, ngi);
            bool tall = false;
            if (v) {
                funnetNoe = true;
                verdi = v;
                // These properties are formatted as numbers and give one value per group, since no
                // further occurrence is sought for them.
                tall = rpLik(k.navn, u"AREAL") || rpLik(k.navn, u"LENGDE") || rpLik(k.navn, u"LENGDE_HORISONTAL") ||
                       rpLik(k.navn, u"SNR");
                k.nesteLinje = 0;
                if (!tall) {
                    int16_t neste = static_cast<int16_t>(l + 1);
                    // Looks ahead for another value of the same name from the line after this one.
                    // Finding one sets mer, which makes the caller ask for a further line.
                    if (neste <= ngi && b.LC_GetGP(k.navn, &neste, ngi)) {
                        k.nesteLinje = neste;
                        mer = true;
                    }
                }
            } else {
                // A property of the group itself goes before a computed value of the same name, as
                // the special names are tried only when the search finds nothing.
                funnetNoe = rpSpesiell(b, k.navn, &verdi, &tall) || funnetNoe;
                k.nesteLinje = 0;
            }
            if (tall && !verdi.empty()) {
                const double x = plat::leadingDouble(verdi);
                // The format is built first: 2 decimals give "%.2f", and 123.456 becomes 123.46.
                // The default of -1 counts as 0 here.
                verdi = UT_Formater(UT_Fmt(u"%%.%df", std::max<int16_t>(k.desimaler, 0)), {UT_FmtArg(x)});
            }
            // The first column's own separator is never written, so its value is tested against
            // the one that follows it, that of the second column.
            if (c > 0)
                verdi = rpCsv(verdi, k.skille);
            else
                verdi = rpCsv(verdi, liste.kolonner.size() > 1 ? liste.kolonner[1].skille : k.skille);
            // The width follows the value just made. A column with no value left skips this and
            // keeps its last width, so it is filled with as many blanks on the group's further
            // lines.
            k.bredde = static_cast<int32_t>(verdi.size());
        }
        const size_t bredde = static_cast<size_t>(std::max(k.bredde, 0));
        if (linje.size() < p + bredde)
            linje.resize(p + bredde, u' ');
        linje.replace(p, verdi.size(), verdi);
        // The separator takes the last position of the gap: with a gap of 3, two blanks come
        // before it.
        if (c > 0 && p > 0 && !k.skille.empty())
            linje[p - 1] = k.skille[0];
        p += bredde;
    }
    linje.resize(p, u' ');
    *tilstand = mer ? 1 : funnetNoe ? 0 : -1;
    return linje;
}

// With a separator the captions follow each other at their own length. Without one each takes its
// column's width, and the next column overwrites what is too long.
std::u16string RapportLagHode(const RapportDefinisjon& d, const RapportListe& liste, std::u16string* understrek)
{
    std::u16string linje;
    size_t p = 0;
    for (size_t c = 0; c < liste.kolonner.size(); ++c) {
        const RapportKolonne& k = liste.kolonner[c];
        if (c > 0) {
            p += static_cast<size_t>(std::max<int16_t>(k.mellomrom, 0));
            if (linje.size() < p)
                linje.resize(p, u' ');
            if (p > 0)
                linje[p - 1] = u' ';
        }
        std::u16string t = k.tekst;
        const size_t bredde = static_cast<size_t>(std::max(k.bredde, 0));
        // Negative decimals mark a text column, aligned left; others align right. At width 8 the
        // caption SNR gets five blanks after it or before it.
        if (d.skille == 0 && t.size() < bredde)
            t = k.desimaler < 0 ? t + std::u16string(bredde - t.size(), u' ')
                                : std::u16string(bredde - t.size(), u' ') + t;
        if (linje.size() < p + t.size())
            linje.resize(p + t.size(), u' ');
        linje.replace(p, t.size(), t);
        if (c > 0 && p > 0 && !k.skille.empty())
            linje[p - 1] = k.skille[0];
        p += d.skille != 0 ? t.size() : bredde;
    }
    // Cuts a last caption that runs past its width, so that the heading and its underline end at
    // the same place.
    linje.resize(p, u' ');
    if (understrek)
        *understrek = std::u16string(p, u'-');
    return linje;
}

std::u16string RapportVinduslinje(const std::u16string& linje)
{
    // A cut line is 99 characters long, and one of 99 passes whole. Lines written to the file do
    // not come through here.
    return linje.size() >= 100 ? linje.substr(0, 95) + u">max" : linje;
}

RapportUtfall ListRapport(const ListeMiljo& m, const std::u16string& defFil, const std::u16string& resFil)
{
    RapportUtfall u;
    std::optional<cErstattFil> f;
    std::u16string tekst;
    const std::u16string res = ListeFullSti(resFil, m.arbeidskatalog, u"csv");
    if (!res.empty()) {
        f.emplace(UT_TilPath(res));
        if (!f->Aapen()) {
            m.Melding(u"Fikk ikke åpnet utskriftsfil: " + res);
            u.aapnet = false;
            return u;
        }
        // The UTF-8 byte order mark, which has to come before any other output.
        f->Skriv("\xEF\xBB\xBF");
    }
    const auto skriv = [&](const std::u16string& l) {
        if (f)
            f->Skriv(plat::toUtf8(l) + "\r\n");
        else
            tekst += RapportVinduslinje(l) + u"\r\n";
    };
    RapportDefinisjon d;
    d.skille = u';';
    d.hodeIntervall = 0;
    RapportLesDef(ListeFullSti(defFil, m.arbeidskatalog, u"def"), d, m);
    if (d.hodeIntervall >= 0)
        d.linjeteller = d.hodeIntervall + 1;
    // A reference and not a copy: RapportLagLinje changes the columns, and later headings must see
    // the new widths.
    RapportListe& liste = d.lister.front();
    m.Info(UT_Fmt(u"Rapport, antall behandlet: %d   (ESC=Avbryt)", 0));
    u.avbrutt = ListeGaaTreff(m, m.minA, m.minN, m.maxA, m.maxN, m.erMed, [&](const ListeTreff& t) {
        CTirbo& b = *m.base;
        // Without a value, having the property is enough. A group left out here returns true so
        // that the walk goes on, and it is not counted in behandlet.
        if (!d.velgNavn.empty()) {
            int16_t l = 1;
            const char16_t* v = b.LC_GetGP(d.velgNavn, &l, t.ngi);
            if (!v || (!d.velgVerdi.empty() && UT_SammenlignI(v, d.velgVerdi) != 0))
                return true;
        }
        int tilstand = 2;
        do {
            if (m.Avbrutt())
                return false;
            if (d.hodeIntervall > 0 && d.hodeIntervall < d.linjeteller) {
                std::u16string under;
                // Made before the line, so the first heading has the widths of the definition and
                // a repeated one those of the last line made.
                const std::u16string hode = RapportLagHode(d, liste, &under);
                // Without a separator: a form feed, the heading and its
                // underline.
                if (d.skille == 0 && f)
                    f->Skriv("\f");
                skriv(hode);
                if (d.skille == 0)
                    skriv(under);
                d.linjeteller = 0;
            }
            const std::u16string linje = RapportLagLinje(b, liste, &tilstand);
            // Leaves only the inner loop: a group without a line is still counted as processed.
            if (tilstand == -1)
                break;
            skriv(linje);
            ++d.linjeteller;
        } while (tilstand == 1);
        ++u.behandlet;
        if (u.behandlet % 500 == 0)
            m.Info(UT_Fmt(u"Rapport, antall behandlet: %ld   (ESC=Avbryt)", u.behandlet));
        return true;
    });
    // Fullfor is also called after an abort, so the file then keeps the lines written up to that
    // point.
    if (f && !f->Fullfor()) {
        // A full disk or a failed close: the result file was not made.
        u.skrivefeil = true;
        m.Melding(u"Fikk ikke skrevet utskriftsfil: " + res);
        m.Feil(UT_Fmt(u"Rapport, antall behandlet: %ld   (Ikke skrevet)", u.behandlet));
        return u;
    }
    m.Feil(UT_Fmt(u.avbrutt ? u"Rapport, antall behandlet: %ld   (Avbrutt)" : u"Rapport, antall behandlet: %ld   (Ferdig)",
                  u.behandlet));
    // The window gets its text even after an abort; the last status line tells which of the two it
    // was.
    if (!f && m.visListe)
        m.visListe(tekst, 7);
    return u;
}

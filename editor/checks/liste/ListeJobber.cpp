/*
 * Produces the listings: it walks the groups that a search window hits and collects texts, areas,
 * lengths or point values from them. A listing sets up a cLjRamme, which takes its own copy of the
 * set-up and works out the window, and hands Gaa a callback. ListeGaaTreff reads one hit at a time
 * into the CTirbo buffer, and the callback takes its data from that buffer, so it must be done
 * with a group before the next is read. Most listings fill the frame's table and end in Avslutt,
 * which shows or writes it; ListAllGinfo writes rows as it goes, and ListLokalId keeps its own
 * vector. Stop requests are polled along the way through ListeMiljo.
 */
#include "ListeJobber.h"

#include <ogr_geometry.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "CTirbo.h"
#include "FilVerktoy.h"
#include "CTirboOgrMapping.h"
#include "GM_Geometri.h"
#include "ListeTabell.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tall.h"
#include "UT_Tekst.h"
#include "Utf.h"

namespace {

constexpr std::u16string_view kLjIkkeLogg = u"Programmet greide ikke å åpne noen logg-fil.";
// The height that ListRetningAvstand treats as missing. It is compared exactly, so it must be this
// very value.
constexpr double kLjIngenHoyde = -99999.0;

// The end texts of a listing: to the screen, to the file, stopped.
struct LjTekster {
    // The texts are formats, each given the count as its one argument.
    std::u16string_view skjerm, fil, avbrutt;
};

// The part that the listings share: set-up, window, walk, count and ending. The set-up and filter
// names are copied when the frame is made, so a later change to the stored ones does not touch a
// listing under way. The environment is only referenced and must outlive the frame.
class cLjRamme {
public:
    cLjRamme(const ListeMiljo& m, std::u16string_view etikett)
        : m_(m), oppsett_(HentListeOppsett()), navn_(HentListeFilternavn())
    {
        m_.Info(etikett);
        ListeSokevindu(m_, &minA_, &minN_, &maxA_, &maxN_);
    }

    // Every hit of the search window that passes the selection, read into
    // the buffer, with the per-file heading before a new file's first hit
    // when asked for. The walk stops at a stop request.
    template <class F>
    void Gaa(bool hoder, F&& f)
    {
        // Without a base the walk is skipped and avbrutt_ stays false, so the listing ends
        // normally with no hits.
        if (!m_.base)
            return;
        CTirbo& b = *m_.base;
        const LC_FILADM* forrige = nullptr;
        avbrutt_ = ListeGaaTreff(m_, minA_, minN_, maxA_, maxN_, m_.iUtvalg, [&](const ListeTreff& t) {
            // Compares with the previous hit only. Hits in the order file A, B, A give three
            // headings. The heading is added before the callback decides, so it can stand there
            // even if the callback rejects the group.
            if (hoder && oppsett_.Filvis && t.bgr.pFil != forrige)
                tabell.Filhode(b.LC_GetFiNa(t.bgr.pFil));
            forrige = t.bgr.pFil;
            f(t.bgr, t.type, t.ngi, t.npt, t.info);
            // The callback cannot end the walk; only a stop request does.
            return true;
        });
    }

    // The buffer group touches the search window.
    bool Berorer() const { return m_.base->LC_GrBerorerVindu(minA_, minN_, maxA_, maxN_); }
    // The buffer surface meets the search window; the group is read again
    // afterwards (its boundary groups may have been read).
    bool FlateIVindu(const LC_BGR& bgr) const
    {
        return ListeFlateIVindu(*m_.base, bgr, minA_, minN_, maxA_, maxN_);
    }
    // The edges count as inside.
    bool Inni(double a, double n) const { return a >= minA_ && a <= maxA_ && n >= minN_ && n <= maxN_; }

    void Tell()
    {
        ++antall;
        // The read-out is refreshed at every tenth find. After 27 finds it shows 20, and the end
        // text gives the exact number.
        if (antall % 10 == 0)
            m_.Teller(antall);
    }
    // Asks anew at each call, whereas avbrutt_ is set only when the walk is over. The inner loops
    // therefore use this one.
    bool Stopp() const { return m_.Avbrutt(); }

    // The end of the frame: the end text and the lines to the window or the
    // list file, or the abort text; the read-out refreshed.
    ListeUtfall Avslutt(int kind, const LjTekster& t)
    {
        // Also catches a stop that was requested after the walk had ended.
        avbrutt_ = avbrutt_ || m_.Avbrutt();
        // A stopped listing is neither shown nor written; the table is dropped and only the count
        // is reported.
        if (avbrutt_) {
            m_.Feil(UT_Fmt(t.avbrutt, antall));
        } else if (!oppsett_.Fil) {
            m_.Feil(UT_Fmt(t.skjerm, antall));
            if (m_.visListe)
                m_.visListe(tabell.VisTekst(kind), kind);
        } else {
            // Given before the writing starts, as the texts say that the file is about to be
            // written.
            m_.Feil(UT_Fmt(t.fil, antall));
            if (!tabell.SkrivFil(Listefil(), oppsett_.NyFil != 0))
                m_.Melding(kLjIkkeLogg);
        }
        m_.VisInfo();
        return {antall, avbrutt_};
    }
    // The name may be relative; it is completed with the work folder and the extension log.
    std::u16string Listefil() const { return ListeFullSti(oppsett_.Filnavn, m_.arbeidskatalog, u"log"); }

    const ListeMiljo& m_;
    ListeOppsett oppsett_;
    std::vector<std::u16string> navn_;
    cListeTabell tabell;
    int64_t antall = 0;
    bool avbrutt_ = false;

private:
    double minA_ = 0, minN_ = 0, maxA_ = 0, maxN_ = 0;
};

// The group's length: along the heights when it has them.
double ljLengde(CTirbo& b)
{
    double l = 0;
    // When the 3D calculation reports no result, the other length calculation is used instead.
    return b.LC_BeregnLengde3D(&l) ? l : b.LC_BeregnLengde();
}

// The unit of the file the group belongs to. The call fills in several values and only the first
// is used; they start at 1, which gives no decimals in ListeArealDesimaler.
double ljEnhet(CTirbo& b, const LC_BGR& bgr)
{
    int16_t hvor = 0;
    double e = 1, eh = 1, ed = 1;
    b.LC_GetCurEnhet(bgr.pFil, &hvor, &e, &eh, &ed);
    return e;
}

} // namespace

// The return value tells only whether a stop was requested. A walk that f ends by returning false
// gives false, unless a stop was requested as well.
bool ListeGaaTreff(const ListeMiljo& m, double minA, double minN, double maxA, double maxN,
                   const std::function<bool(const LC_BGR&)>& test, const std::function<bool(const ListeTreff&)>& f)
{
    if (!m.base)
        return m.Avbrutt();
    CTirbo& b = *m.base;
    LC_GEOSOK sok;
    b.LC_SokOmr(&sok, minA, minN, maxA, maxN);
    ListeTreff t;
    bool avbrutt = false;
    for (int16_t r = b.LC_SokFoerste(&sok, &t.bgr); r; r = b.LC_SokNeste(&sok, &t.bgr)) {
        // Tested before the group is read, so a stop does not cost another read, and again after
        // f, which may have taken long.
        if ((avbrutt = m.Avbrutt()))
            break;
        // The selection is tested on the search hit alone, so rejected groups are never read. An
        // empty test lets everything through.
        if (test && !test(t.bgr))
            continue;
        // From here the buffer holds this group, and the calls f makes on the base refer to it.
        // The hit record is reused for the next group, so f must copy what it wants to keep.
        t.type = b.LC_RxGr(&t.bgr, LC_LES_RB, &t.ngi, &t.npt, &t.info);
        const bool videre = f(t);
        if ((avbrutt = m.Avbrutt()) || !videre)
            break;
    }
    // The loop leaves with break, never return, so that the search is closed on each way out.
    b.LC_AvsluttSok(&sok);
    return avbrutt;
}

// Tests the real surface against the window with OGR. The surface must already be in the buffer,
// since the mapping takes its geometry from there.
bool ListeFlateIVindu(CTirbo& b, const LC_BGR& bgr, double minA, double minN, double maxA, double maxN)
{
    OGRLinearRing ring;
    ring.addPoint(minA, minN);
    ring.addPoint(maxA, minN);
    ring.addPoint(maxA, maxN);
    ring.addPoint(minA, maxN);
    // Repeats the first corner, as a polygon ring must be closed.
    ring.addPoint(minA, minN);
    OGRPolygon vindu;
    vindu.addRing(&ring);
    bool treff = false;
    {
        // The inner block ends the mapping and its geometry before the group is read back below.
        CTirboOgrMapping mapping(&b);
        const std::unique_ptr<OGRGeometry> g = mapping.MapTilOgr(true);
        // A surface that yields no geometry counts as outside. Touching the window's edge is
        // enough for a hit.
        treff = g && vindu.Intersects(g.get());
    }
    // The mapping may have read the boundary groups.
    int16_t ngi = 0;
    int32_t npt = 0;
    uint16_t info = 0;
    // The values read are thrown away. What matters is that the buffer holds the surface again;
    // callers go on to ask for its lines and area.
    b.LC_RxGr(&bgr, LC_LES_RB, &ngi, &npt, &info);
    return treff;
}

// Rounds to whole units and widens by one, so rounding inwards cannot cut off the edge. With
// rounding to nearest, a minimum of 100.6 becomes 101 and then 100, and a maximum of 200.4 becomes
// 200 and then 201.
void ListeSokevindu(const ListeMiljo& m, double* minA, double* minN, double* maxA, double* maxN)
{
    *minA = UT_RoundDD(m.minA) - 1;
    *minN = UT_RoundDD(m.minN) - 1;
    *maxA = UT_RoundDD(m.maxA) + 1;
    *maxN = UT_RoundDD(m.maxN) + 1;
}

// Gives the number of decimals that suits a unit. The first limit not below e decides: 0.001 is
// found at index 7 and gives 3, 0.05 stops at 0.1 and gives 1, and a unit of 1 passes them all and
// gives 0. The result is never above 10.
int ListeArealDesimaler(double e)
{
    if (e == 0.01)
        return 2;
    const double grenser[] = {1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 0.001, 0.01, 0.1};
    for (int i = 0; i < 10; ++i)
        if (e <= grenser[i])
            return 10 - i;
    return 0;
}

ListeUtfall ListGinfoTyper(const ListeMiljo& m, int kind)
{
    // Must come before the frame is made, which copies the stored names.
    if (kind == kListeObjekttype)
        SettListeFilternavn({u"..OBJTYPE"});
    cLjRamme r(m, u"Antall Ginfo-typer funnet:");
    if (kind == kListeObjekttype)
        r.navn_ = {u"..OBJTYPE"};
    const int16_t modus = r.oppsett_.EgenskapModus;
    // The frame's count goes up only when the table's Tell returns true, not for every line met.
    const auto tell = [&r](std::u16string_view t) {
        if (r.tabell.Tell(t))
            r.Tell();
    };
    r.Gaa(true, [&](const LC_BGR& bgr, int16_t type, int16_t ngi, int32_t, uint16_t) {
        CTirbo& b = *m.base;
        // Surfaces get the exact polygon test, others the base's own window test. Both leave this
        // group in the buffer for the reading below.
        if (!(type == L_FLATE ? r.FlateIVindu(bgr) : r.Berorer()))
            return;
        const int16_t fra = kind == kListeNavn ? 1 : 2;
        const int16_t til = kind == kListeNavn ? std::min<int16_t>(ngi, 1) : ngi;
        if (modus == 2) {
            for (const std::u16string& navn : r.navn_) {
                // A name with "#" cannot be matched against a line's first word, so the base looks
                // it up. The position is passed by address, so the search can go on after a hit
                // until no value is returned.
                if (navn.find(u'#') != std::u16string::npos) {
                    for (int16_t l = fra; l <= til && !r.Stopp(); ++l) {
                        const char16_t* v = b.LC_GetGP(navn, &l, til);
                        if (!v)
                            break;
                        tell(navn + u" " + v);
                    }
                    continue;
                }
                for (int16_t l = fra; l <= til && !r.Stopp(); ++l) {
                    const std::u16string linje = b.LC_GetGi(l);
                    // The first word is compared without regard to case, but the whole line is
                    // listed, so the same name with two values gives two different texts.
                    if (UT_SammenlignI(ListeForsteOrd(linje), navn) == 0)
                        tell(linje);
                }
            }
            return;
        }
        // Starts afresh for each group. The previous answer is passed in because whether a line
        // belongs to a reference can depend on the line before it.
        bool forrigeRef = false;
        for (int16_t l = fra; l <= til && !r.Stopp(); ++l) {
            const std::u16string linje = b.LC_GetGi(l);
            forrigeRef = CTirbo::LC_ErRefLinje(linje, forrigeRef);
            if (forrigeRef)
                continue;
            // Mode 3 turns the filter round: lines whose name is among the chosen ones are left
            // out.
            if (modus == 3 && !ListNavnUtenforFilter(linje, r.navn_))
                continue;
            if (kind == kListeNavn || kind == kListeEgenskapsnavn)
                tell(ListeForsteOrd(linje));
            else
                tell(linje);
        }
    });
    return r.Avslutt(kind, {u"%ld Ginfo-typer funnet.", u"%ld Ginfo-typer funnet, skriver til fil",
                            u"%ld Ginfo-typer funnet før utlistingen ble AVBRUTT."});
}

ListeUtfall ListAreal(const ListeMiljo& m)
{
    cLjRamme r(m, u"Antall flater funnet:");
    // Holds the first line free for the total, which is known only after the walk and is put in by
    // Sett(0).
    r.tabell.Legg({});
    r.tabell.Legg(UT_Fmt(u"%5s %11s       %-15s", u"Snr.nr", u"Areal", u"Gnr/Bnr"));
    double sum = 0;
    // A negative value means that no surface has been listed yet. The first one listed decides the
    // decimals of the total.
    int totalDesimaler = -1;
    r.Gaa(true, [&](const LC_BGR& bgr, int16_t type, int16_t ngi, int32_t, uint16_t) {
        CTirbo& b = *m.base;
        if (type != L_FLATE || !r.FlateIVindu(bgr))
            return;
        const double areal = b.LC_BeregnFlateareal();
        // Every ..GID value with its blanks as "/", each followed by three
        // blanks; nothing without a ..GID.
        std::u16string gid;
        for (int16_t l = 2; l <= ngi; ++l) {
            const char16_t* v = b.LC_GetGP(u"..GID^/", &l, ngi);
            if (!v)
                break;
            gid += std::u16string(v) + u"   ";
        }
        if (!gid.empty())
            gid = u"..GID " + gid;
        // Decimals follow the unit of the surface's own file, so rows from different files can
        // differ.
        const int d = ListeArealDesimaler(ljEnhet(b, bgr));
        if (totalDesimaler < 0)
            totalDesimaler = d;
        // Builds the row's format in two steps, doubled percent signs surviving the first. With d
        // = 2 it becomes "%6ld %12.2lf %-s".
        const std::u16string format = UT_Fmt(u"%%6ld %%%d.%dlf %%-s", d + 10, d);
        r.tabell.Legg(UT_Formater(format, {UT_FmtArg(static_cast<int64_t>(b.LC_GetSn())), UT_FmtArg(areal),
                                           UT_FmtArg(gid)}));
        sum += areal;
        r.Tell();
    });
    // If nothing was listed, the -1 is raised to 0 so that the format stays valid.
    r.tabell.Sett(0, UT_Formater(UT_Fmt(u"Totalt areal: %%10.%dlf kv.meter", std::max(totalDesimaler, 0)),
                                 {UT_FmtArg(sum)}));
    return r.Avslutt(kListeAreal, {u"%ld flater funnet.", u"%ld flater funnet, skriver til fil",
                                   u"%ld flater funnet før utlistingen ble AVBRUTT."});
}

ListeUtfall ListLengder(const ListeMiljo& m)
{
    cLjRamme r(m, u"Antall lengder funnet:");
    r.tabell.Legg({});
    r.tabell.Legg(UT_Fmt(u"%5s    %s", u"Snr.nr", u"Lengde (i meter, skråavstand)"));
    double sum = 0;
    r.Gaa(true, [&](const LC_BGR&, int16_t type, int16_t, int32_t, uint16_t) {
        CTirbo& b = *m.base;
        // Only groups that have a length of their own are taken; the type tests come before the
        // window test.
        if (type == L_PUNKT || type == L_TEKST || type == L_FLATE || !r.Berorer())
            return;
        const double l = ljLengde(b);
        r.tabell.Legg(UT_Fmt(u"%5ld %10.2lf", static_cast<int64_t>(b.LC_GetSn()), UT_RoundDD(l * 100) / 100));
        // Adds the unrounded length, so the total can differ from the sum of the rows: two lengths
        // of 1.004 are shown as 1.00 each, while 2.008 gives a total of 2.01.
        sum += l;
        r.Tell();
    });
    r.tabell.Sett(0, UT_Fmt(u"Total lengde: %10.2lf meter", UT_RoundDD(sum * 100) / 100));
    return r.Avslutt(kListeLengde, {u"%ld lengder funnet", u"%ld lengder funnet, skriver til fil",
                                    u"%ld lengder funnet før utlistingen ble AVBRUTT."});
}

ListeUtfall ListRetningAvstand(const ListeMiljo& m)
{
    cLjRamme r(m, u"Antall grupper funnet:");
    r.tabell.Legg({});
    r.tabell.Legg(u"   ");
    r.tabell.Legg(u"   ");
    r.tabell.Legg(u"Gru.nr.:      Nord:          Øst:      Høyde:   Avstand:     Vinkel:");
    double sum = 0;
    r.Gaa(true, [&](const LC_BGR&, int16_t type, int16_t, int32_t npt, uint16_t) {
        CTirbo& b = *m.base;
        if ((type != L_LINJE && type != L_KURVE) || !r.Berorer())
            return;
        // Makes one point's row from the group in the buffer. Coordinates are fetched as a, n but
        // printed with n first, to match the heading. A missing height is replaced by as many
        // blanks as its column takes, which keeps the point text in line.
        const auto punkt = [&b](int32_t p) {
            double a = 0, n = 0;
            b.LC_GetTK(p, &a, &n);
            const double h = b.LC_GetHoyde(p);
            const char16_t* pi = b.LC_GetPi(p);
            const std::u16string pinfo = pi ? pi : u"";
            if (h == kLjIngenHoyde)
                return UT_Fmt(u"%5d%14.3lf%14.3lf              %s", p, n, a, pinfo);
            return UT_Fmt(u"%5d%14.3lf%14.3lf%12.3lf  %s", p, n, a, h, pinfo);
        };
        r.tabell.Legg(u"   ");
        r.tabell.Legg(std::u16string(68, u'-'));
        r.tabell.Legg(b.LC_GetGi(1));
        // The first point has no distance before it. The loop then gives each later point two
        // rows, the distance and direction from its predecessor and the point itself.
        if (npt >= 1)
            r.tabell.Legg(punkt(1));
        for (int32_t j = 2; j <= npt && !r.Stopp(); ++j) {
            double a1 = 0, n1 = 0, a2 = 0, n2 = 0;
            b.LC_GetTK(j - 1, &a1, &n1);
            b.LC_GetTK(j, &a2, &n2);
            const double avstand = std::sqrt((a2 - a1) * (a2 - a1) + (n2 - n1) * (n2 - n1));
            // Two equal points have no direction, so 0 is listed instead of asking for one.
            const double retning = avstand > 0 ? GM_RetningGon(a1, n1, a2, n2) : 0.0;
            r.tabell.Legg(UT_Fmt(u"%56.2lf%12.4lf", avstand, retning));
            r.tabell.Legg(punkt(j));
        }
        // Taken from the base rather than added up from the distances above.
        const double lengde = b.LC_BeregnLengde();
        r.tabell.Legg(UT_Fmt(u"Gruppas lengde: %6.2lf", lengde));
        sum += lengde;
        r.Tell();
    });
    r.tabell.Sett(0, UT_Fmt(u"Total lengde: %10.0lf meter", sum));
    return r.Avslutt(kListeRetning, {u"%ld grupper listet.", u"%ld grupper funnet, skriver til fil",
                                     u"%ld grupper funnet før utlistingen ble AVBRUTT."});
}

// Writes its rows straight to the list file, whatever the set-up says about screen or file, and
// without headings per file.
ListeUtfall ListAllGinfo(const ListeMiljo& m)
{
    cLjRamme r(m, u"Antall linjer skrevet til listefil:");
    const std::u16string sti = r.Listefil();
    // NyFil decides whether the existing contents are kept. Rows go through this object, and
    // Fullfor below must succeed before the list file is changed.
    cErstattFil f(UT_TilPath(sti), !r.oppsett_.NyFil);
    if (!f.Aapen()) {
        m.Melding(kLjIkkeLogg);
        return {};
    }
    // Lines are stored as UTF-8 with CR and LF at the end.
    const auto skriv = [&f](std::u16string_view l) { f.Skriv(plat::toUtf8(l) + "\r\n"); };
    skriv(UT_Fmt(u"%7s %3s %4s %9s %15s  %-15s", u"Grnr", u"Ngi", u"Npt", u"Lengde", u"Areal",
                 u"Ginfo   --->>   --->>   --->>"));
    skriv(std::u16string(97, u'-'));
    r.Gaa(false, [&](const LC_BGR& bgr, int16_t, int16_t ngi, int32_t npt, uint16_t) {
        CTirbo& b = *m.base;
        if (!r.Berorer())
            return;
        // The widths differ from the heading's for the second and third columns, 2 and 5 against 3
        // and 4, but add up to the same, so the columns from there on stay in line.
        std::u16string linje = UT_Fmt(u"%7ld %2d %5d %9.0lf %15.0lf  %-15s", static_cast<int64_t>(bgr.lNr), ngi,
                                      npt, ljLengde(b), b.LC_BeregnFlateareal(), b.LC_GetGi(1));
        for (int16_t j = 2; j <= ngi; ++j)
            linje += u" " + b.LC_GetGi(j);
        skriv(linje);
        r.Tell();
    });
    // A stopped listing is still completed here: the rows written so far are kept, and the end
    // text says that it was stopped.
    const bool avbrutt = r.avbrutt_ || m.Avbrutt();
    if (!f.Fullfor()) {
        // The list file is as it was: nothing of this listing reached it.
        m.Melding(u"Programmet greide ikke å skrive listefilen " + sti);
        m.Feil(u"Listefilen \"" + sti + u"\" ble ikke skrevet");
        m.VisInfo();
        // The count is 0 although rows were made, because none of them reached the file; the last
        // value marks the failure.
        return {0, avbrutt, true};
    }
    // The path is joined on after the formatting, so a percent sign in it is not taken for a
    // format.
    m.Feil(UT_Fmt(u"%ld linjer skrevet til ", r.antall) + u"\"" + sti + u"\"" +
           (avbrutt ? u".  Utlistningen AVBRUTT" : u""));
    m.VisInfo();
    return {r.antall, avbrutt};
}

ListeUtfall ListLokalId(const ListeMiljo& m)
{
    cLjRamme r(m, u"Antall LokalID funnet:");
    std::vector<std::u16string> verdier;
    r.Gaa(false, [&](const LC_BGR&, int16_t, int16_t, int32_t, uint16_t) {
        // At most one value is taken from a group, and equal values are all kept. The text is
        // copied at once, before the next group replaces the buffer.
        if (const char16_t* v = m.base->LC_FinnGP(u"...LOKALID")) {
            verdier.emplace_back(v);
            r.Tell();
        }
    });
    const bool avbrutt = r.avbrutt_ || m.Avbrutt();
    if (avbrutt) {
        m.Feil(UT_Fmt(u"%ld LokalID funnet før utlistingen ble AVBRUTT.", r.antall));
    } else if (!r.oppsett_.Fil) {
        m.Feil(UT_Fmt(u"%ld LokalID funnet.", r.antall));
        // The list window is optional; without one only the count is reported.
        if (m.visListe)
            m.visListe(ListeVisTekster(verdier), kListeLokalId);
    } else {
        m.Feil(UT_Fmt(u"%ld LokalID funnet, skriver til fil", r.antall));
        if (!ListeSkrivTekster(r.Listefil(), r.oppsett_.NyFil != 0, verdier))
            m.Melding(kLjIkkeLogg);
    }
    m.VisInfo();
    return {r.antall, avbrutt};
}

ListeUtfall ListPinfoKp(const ListeMiljo& m, int kind)
{
    cLjRamme r(m, u"Antall Pinfo-typer funnet:");
    const int16_t modus = r.oppsett_.EgenskapModus;
    // Mode 2 keeps a text whose first word is a chosen name, mode 3 one
    // whose first word is not.
    const auto slipper = [&](std::u16string_view t) {
        const bool utenfor = ListNavnUtenforFilter(t, r.navn_);
        // With the chosen name "...KP", the text "...KP 5" passes in mode 2 and is held back in
        // mode 3. Other modes let every text through.
        return modus == 2 ? !utenfor : modus == 3 ? utenfor : true;
    };
    r.Gaa(true, [&](const LC_BGR&, int16_t, int16_t, int32_t npt, uint16_t info) {
        CTirbo& b = *m.base;
        // The group's flags tell whether it has such point data at all, which spares the walk
        // through its points.
        if (!(info & (kind == kListePinfo ? GI_PINFO : GI_KP)) || !r.Berorer())
            return;
        if (kind == kListePinfo) {
            for (int32_t p = 1; p <= npt && !r.Stopp(); ++p) {
                const char16_t* pi = b.LC_GetPi(p);
                if (!pi || !*pi || !slipper(pi))
                    continue;
                // Each point's text gets a row of its own, repeated ones too, unlike the Kp values
                // below, which go through the table's Tell.
                r.tabell.Legg(pi);
                r.Tell();
            }
            return;
        }
        const std::u16string navn = b.LC_GetGi(1);
        // Logged for the group as a whole, before the window and the filter are applied to its
        // points. The test on npt comes first, so an empty group is not asked for point 1.
        if (npt >= 1 && b.LC_GetKp(1) == 999 && b.LC_GetKp(npt) == 999)
            m.Logg(UT_Fmt(u"List/Kp: %s Kp 999 i begge ender av gruppa, pktnr.=1 og pktnr.=%d.", navn, npt));
        for (int32_t p = 1; p <= npt && !r.Stopp(); ++p) {
            const int16_t kp = b.LC_GetKp(p);
            if (kp == 0)
                continue;
            double a = 0, n = 0;
            b.LC_GetTK(p, &a, &n);
            // A group that touches the window can have points outside it; those are left out.
            if (!r.Inni(a, n))
                continue;
            // A Kp anywhere but at the ends is logged even if the filter then keeps it off the
            // list.
            if (p != 1 && p != npt)
                m.Logg(UT_Fmt(u"List/Kp: %s Kp inni gruppa, pktnr %d: ...KP %d", navn, p, kp));
            // The number is padded to five places, and equal values give equal texts, so the table
            // can count them together.
            const std::u16string t = UT_Fmt(u"...KP %-5d", kp);
            // The filter comes first, so a held-back text never enters the table.
            if (slipper(t) && r.tabell.Tell(t))
                r.Tell();
        }
    });
    return r.Avslutt(kind, {u"%ld Pinfo-typer funnet.", u"%ld typer Pinfo-funnet, skriver til fil",
                            u"%ld Pinfo-typer funnet før utlistingen ble AVBRUTT."});
}

// Prepares the name filter that a later listing copies into its frame. Mode 1 uses no filter, so
// the names are cleared and no editor is opened.
void ListVelgEgenskaper(const ListeMiljo& m, int kind)
{
    ListeOppsett o = HentListeOppsett();
    if (o.EgenskapModus == 1) {
        SettListeFilternavn({});
        return;
    }
    std::u16string tekst = o.EgenskapTekst;
    // Works on a copy of the text. If there is no editor, or it returns false, both the stored
    // text and the names stay as they were.
    if (!m.redigerListe || !m.redigerListe(tekst, kind))
        return;
    // Fetched again after the editor closes, so that settings changed while it was open are not
    // overwritten with old ones; only the text is replaced.
    o = HentListeOppsett();
    o.EgenskapTekst = tekst;
    SettListeFilternavn(ListeFilternavnFraTekst(tekst));
    SettListeOppsett(o);
}

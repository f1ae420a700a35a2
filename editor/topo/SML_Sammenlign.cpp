/*
 * Compares the groups of two bases, the foreground F and the background B, inside a window,
 * reports the differences and can mark the changes in F. The groups of both sides go into one
 * table sorted by middle point, so that a partner is sought only among near neighbours. The B
 * entries drive the search: each is linked to at most one F entry, and the links and marks left in
 * the table decide the report lines, the counts and the changes written. The text and group
 * comparisons work on copies taken out of the bases' buffers. A separate function removes the
 * change marks again.
 */
#include "SML_Sammenlign.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

#include "CTirbo.h"
#include "KT_Ginfo.h"
#include "RapportFil.h"
#include "UT_Format.h"
#include "UT_Tekst.h"

namespace {

// Applies to heights and depths only and takes up rounding; positions follow the tolerance in the
// options.
constexpr double smlHoydeTol = 1e-6;
// Entries of the options' list after the 20th have no effect.
constexpr int16_t smlMaksGiListe = 20;

// The result is a view into s, so the text behind it must outlive the result. A text of nothing
// but the given characters gives an empty view.
std::u16string_view smlTrimHoyre(std::u16string_view s, std::u16string_view tegn = u" \t")
{
    const size_t e = s.find_last_not_of(tegn);
    return e == s.npos ? std::u16string_view{} : s.substr(0, e + 1);
}

// Without a space the whole text is the word; a text that begins with a space gives an empty one.
std::u16string_view smlForsteOrd(std::u16string_view s)
{
    const size_t b = s.find(u' ');
    return b == s.npos ? s : s.substr(0, b);
}

// The whole run of spaces after the first word is skipped, so "..A   5" gives "5". A line with a
// name only gives an empty view.
std::u16string_view smlResten(std::u16string_view s)
{
    const size_t b = s.find(u' ');
    if (b == s.npos)
        return {};
    const size_t a = s.find_first_not_of(u' ', b);
    return a == s.npos ? std::u16string_view{} : s.substr(a);
}

// Quotes inside the text go as well, not only an enclosing pair.
std::u16string smlUtenAnf(std::u16string_view s)
{
    std::u16string r;
    for (char16_t c : s)
        if (c != u'"')
            r += c;
    return r;
}

// Trailing zeros of a decimal number dropped ("12.500" -> "12.5", "3.0" -> "3").
std::u16string smlUtenNuller(std::u16string_view v)
{
    std::u16string r(v);
    // Whole numbers leave here, otherwise "100" would be cut to "1".
    if (r.find(u'.') == r.npos)
        return r;
    while (!r.empty() && r.back() == u'0')
        r.pop_back();
    if (!r.empty() && r.back() == u'.')
        r.pop_back();
    return r;
}

// The middle point of a point list as the table keeps it.
void smlMidt(CTirbo& base, int32_t antPkt, double* e, double* n)
{
    // With 5 points this is point 3, with 4 the mean of points 2 and 3. The result is the same
    // whichever end the group is numbered from, which the search for reversed groups depends on.
    if (antPkt % 2 == 1) {
        base.LC_GetTK((antPkt + 1) / 2, e, n);
        return;
    }
    double e1 = 0, n1 = 0, e2 = 0, n2 = 0;
    base.LC_GetTK(antPkt / 2, &e1, &n1);
    base.LC_GetTK(antPkt / 2 + 1, &e2, &n2);
    *e = (e1 + e2) / 2.0;
    *n = (n1 + n2) / 2.0;
}

// Decides which groups enter the table. The others are passed over when the table is read, so they
// are neither counted nor reported.
bool smlTattMed(int16_t type)
{
    switch (type) {
    case L_PUNKT: case L_LINJE: case L_KURVE: case L_BUE: case L_BUEP: case L_SIRKEL: case L_SIRKELP:
    case L_SVERM: case L_TEKST: case L_FLATE: case L_RASTER: case L_SYMBOL:
        return true;
    default:
        return false;
    }
}

// The B point that pairs with F point i (0-based).
size_t smlBIndeks(size_t i, size_t antB, bool snudd)
{
    // With 4 points in B and the order reversed, F point 0 pairs with B point 3. The index i must
    // be below antB, or the unsigned subtraction wraps; the callers stop at the smaller of the two
    // point counts.
    return snudd ? antB - 1 - i : i;
}

std::vector<std::u16string> smlGiListe(const SML_VALG& v)
{
    std::vector<std::u16string> l(v.giListe.begin(),
                                  v.giListe.begin() + std::min<size_t>(v.giListe.size(), smlMaksGiListe));
    return l;
}

// A list entry with a value, such as "..A 5", matches only that whole line, trailing blanks aside.
// An entry with a name alone matches the name with whatever value it has.
bool smlIListe(std::u16string_view linje, const std::vector<std::u16string>& liste)
{
    const std::u16string_view navn = smlForsteOrd(linje);
    for (const auto& e : liste) {
        const bool harVerdi = e.find(u' ') != e.npos;
        if (harVerdi ? smlTrimHoyre(linje) == smlTrimHoyre(e) : navn == std::u16string_view(e))
            return true;
    }
    return false;
}

// The lines that are compared, in the order they are walked.
std::vector<std::u16string> smlGinfoLinjer(const std::vector<std::u16string>& gi, const SML_VALG& valg)
{
    const auto liste = smlGiListe(valg);
    std::vector<std::u16string> ut;
    bool iRef = false;
    for (const auto& linje : gi) {
        // Lines that start with ':' or '(' continue the line before, so they inherit its iRef. The
        // flag is updated ahead of both filters, so a skipped line still switches it.
        const bool fortsett = !linje.empty() && (linje[0] == u':' || linje[0] == u'(');
        if (smlForsteOrd(linje) == u"..REF")
            iRef = true;
        else if (!fortsett)
            iRef = false;
        // The same list has two uses: either it names the lines to compare, or it names lines to
        // leave out, and then references are left out too.
        if (valg.brukAvGiLin) {
            if (!smlIListe(linje, liste))
                continue;
        } else if (iRef || smlIListe(linje, liste)) {
            continue;
        }
        // Normalising can leave nothing, as for a quality line of stars alone; such a line must
        // not count as a difference.
        std::u16string n = Sml_NormaliserGinfo(linje, valg);
        if (!n.empty())
            ut.push_back(std::move(n));
    }
    // Sorting makes the order of the lines in the files irrelevant and brings equal names together
    // for the walk in Sml_SammenlignGinfo. With an explicit selection the file order is kept and
    // therefore matters.
    if (!valg.brukAvGiLin)
        std::sort(ut.begin(), ut.end());
    return ut;
}

std::u16string smlListe(const std::vector<int32_t>& nr, const char16_t* format)
{
    std::u16string s;
    for (int32_t n : nr)
        s += UT_Fmt(format, n);
    return s;
}

} // namespace

std::u16string Sml_NormaliserGinfo(std::u16string_view linje, const SML_VALG& valg)
{
    std::u16string s = valg.overseAnfTegn ? smlUtenAnf(linje) : std::u16string(linje);
    // A copy and not a view, because s is overwritten below while the name is still needed.
    const std::u16string navn(smlForsteOrd(s));
    if (valg.overseNullEtterKomma && (navn == u"..RADIUS" || navn == u"..HØYDE" || navn == u"..DYBDE")) {
        const std::u16string_view rest = smlTrimHoyre(smlResten(s));
        s = navn + u" " + smlUtenNuller(rest);
    }
    if (valg.overseSisteStjerne && navn == u"..KVALITET") {
        std::u16string rest(smlTrimHoyre(smlResten(s), u" *"));
        if (rest.empty())
            return {};
        s = navn + u" " + rest;
    }
    return s;
}

// Splits the text at each "..." and sorts the parts, so that two points with the same information
// in different order compare equal: "...B 2 ...A 1" becomes "...A 1 ...B 2 ".
std::u16string Sml_NormaliserPinfo(std::u16string_view pinfo, const SML_VALG& valg)
{
    std::vector<std::u16string> deler;
    size_t pos = pinfo.find(u"...");
    // A text without the marker is kept as one part, so that two different texts of this kind
    // still differ.
    if (pos == pinfo.npos && !pinfo.empty())
        deler.emplace_back(smlTrimHoyre(pinfo));
    while (pos != pinfo.npos) {
        const size_t neste = pinfo.find(u"...", pos + 3);
        std::u16string del(smlTrimHoyre(pinfo.substr(pos, neste == pinfo.npos ? pinfo.npos : neste - pos)));
        // Advanced before the continue further down, which would otherwise take the same part
        // again without end.
        pos = neste;
        if (valg.overseAnfTegn)
            del = smlUtenAnf(del);
        if (valg.overseSisteStjerne && smlForsteOrd(del) == u"...KVALITET") {
            const std::u16string rest(smlTrimHoyre(smlResten(del), u" *"));
            if (rest.empty())
                continue;
            del = u"...KVALITET " + rest;
        }
        deler.push_back(std::move(del));
    }
    std::sort(deler.begin(), deler.end());
    std::u16string r;
    for (const auto& d : deler)
        r += d + u" ";
    return r;
}

// Walks both line lists in step and returns the differences as text, empty when there are none.
// With A, C in F and A, B, C in B, the A lines match, then C is found further on in B, so B is
// reported as found in B only, and the C lines match.
std::u16string Sml_SammenlignGinfo(const std::vector<std::u16string>& fInn, const std::vector<std::u16string>& bInn,
                                   const SML_VALG& valg)
{
    const auto f = smlGinfoLinjer(fInn, valg);
    const auto b = smlGinfoLinjer(bInn, valg);
    std::u16string ut;
    size_t i = 0, j = 0;
    while (i < f.size() && j < b.size()) {
        if (f[i] == b[j]) {
            ++i, ++j;
            continue;
        }
        const std::u16string_view fn = smlForsteOrd(f[i]), bn = smlForsteOrd(b[j]);
        // The same name with unequal text is one changed value, so both sides move on.
        if (fn == bn) {
            ut += UT_Fmt(u"*VERDI*: %s [F] %s [B]%s ", fn, smlResten(f[i]), smlResten(b[j]));
            ++i, ++j;
            continue;
        }
        // Looks for F's name further on in B. When it is there, the B lines before it have no
        // counterpart at this place; they are reported and j stops at the matching name, so the
        // next round compares the two.
        size_t k = j + 1;
        while (k < b.size() && smlForsteOrd(b[k]) != fn)
            ++k;
        if (k < b.size()) {
            for (; j < k; ++j)
                ut += UT_Fmt(u"*ZOZONAVN*: [B]%s ", b[j]);
            continue;
        }
        // The same search the other way, reached only when F's name does not occur again in B.
        k = i + 1;
        while (k < f.size() && smlForsteOrd(f[k]) != bn)
            ++k;
        if (k < f.size()) {
            for (; i < k; ++i)
                ut += UT_Fmt(u"*ZOZONAVN*: [F]%s ", f[i]);
            continue;
        }
        // Neither name occurs later on the other side, so the two are told together. Both indices
        // must advance here, or the loop would stand still.
        ut += UT_Fmt(u"*ZOZONAVN*: [F]%s [B]%s ", f[i], b[j]);
        ++i, ++j;
    }
    // The walk ends when one list is used up, so at most one of these two loops has lines left to
    // report.
    for (; j < b.size(); ++j)
        ut += UT_Fmt(u"*ZOZONAVN*: [B]%s ", b[j]);
    for (; i < f.size(); ++i)
        ut += UT_Fmt(u"*ZOZONAVN*: [F]%s ", f[i]);
    return ut;
}

SML_DATA Sml_LesData(CTirbo& base, const LC_BGR& bgr)
{
    SML_DATA d;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    d.navn = base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
    d.navnLinje = base.LC_GetGi(1);
    for (int16_t l = 2; l <= antGi; ++l)
        d.ginfo.push_back(base.LC_GetGi(l));
    d.punkt.resize(static_cast<size_t>(std::max(antPkt, 0)));
    for (int32_t p = 1; p <= antPkt; ++p) {
        SML_PUNKT& pk = d.punkt[static_cast<size_t>(p - 1)];
        base.LC_GetTK(p, &pk.ost, &pk.nord);
        pk.hoyde = base.LC_GetHoyde(p);
        pk.dybde = base.LC_GetDybde(p);
        pk.kp = base.LC_GetKp(p);
        // A point without PINFO gives a null pointer here, stored as an empty text.
        const char16_t* pi = base.LC_GetPi(p);
        pk.pinfo = pi ? pi : u"";
    }
    d.fil = base.LC_GetFiNa(bgr.pFil);
    d.snr = base.LC_GetSn();
    return d;
}

// Returns 1 for equal groups and then leaves tekst untouched; otherwise 0, with the report line in
// tekst unless that is null. sammeSted is set in both cases and must point to a variable. The
// caller uses it to tell a changed group from one that lies elsewhere.
int Sml_SammenlignGruppe(const SML_DATA& f, const SML_DATA& b, bool snudd, const SML_VALG& valg,
                         std::u16string* tekst, bool* sammeSted)
{
    // The extra tenth lets a difference of exactly the tolerance pass in spite of rounding: 0.01
    // gives the limit 0.011. SmlJobb uses the same factor, so the search and this comparison agree
    // on what is the same place.
    const double t = 1.1 * valg.toleranse;
    const size_t nF = f.punkt.size(), nB = b.punkt.size(), n = std::min(nF, nB);
    const bool likNavn = f.navn == b.navn;
    std::u16string navnTekst;
    if (!likNavn)
        navnTekst = u" [F]" + f.navnLinje + u" // " + u"[B]  " + b.navnLinje;

    // Point numbers counted from 1 in F's order, also when B is read backwards.
    std::vector<int32_t> pos, hoyde, dybde, kp;
    // With brukTreKoord the search has already matched the first, middle and last points, and the
    // points between are not held against the group.
    if (!valg.brukTreKoord && likNavn)
        for (size_t i = 0; i < n; ++i) {
            const SML_PUNKT& pb = b.punkt[smlBIndeks(i, nB, snudd)];
            if (std::fabs(f.punkt[i].ost - pb.ost) > t || std::fabs(f.punkt[i].nord - pb.nord) > t)
                pos.push_back(static_cast<int32_t>(i + 1));
        }
    for (size_t i = 0; i < n; ++i) {
        const SML_PUNKT& pf = f.punkt[i];
        const SML_PUNKT& pb = b.punkt[smlBIndeks(i, nB, snudd)];
        if (valg.kontrollerHoyde && std::fabs(pf.hoyde - pb.hoyde) > smlHoydeTol)
            hoyde.push_back(static_cast<int32_t>(i + 1));
        if (valg.kontrollerDybde && std::fabs(pf.dybde - pb.dybde) > smlHoydeTol)
            dybde.push_back(static_cast<int32_t>(i + 1));
        // A zero in F counts as no value, so whatever B has there is not a difference.
        if (valg.kontrollerKp && likNavn && pf.kp != 0 && pf.kp != pb.kp)
            kp.push_back(static_cast<int32_t>(i + 1));
    }
    const std::u16string gi = valg.kontrollerGinfo ? Sml_SammenlignGinfo(f.ginfo, b.ginfo, valg) : u"";

    int32_t antPinfo = 0;
    std::u16string pinfoTekst;
    // PINFO is compared only when at least one F point has some; PINFO in B alone is not reported.
    const bool fHarPinfo = std::any_of(f.punkt.begin(), f.punkt.end(), [](const SML_PUNKT& p) { return !p.pinfo.empty(); });
    if (valg.kontrollerPinfo && likNavn && fHarPinfo)
        for (size_t i = 0; i < n; ++i) {
            const std::u16string& a = f.punkt[i].pinfo;
            const std::u16string& c = b.punkt[smlBIndeks(i, nB, snudd)].pinfo;
            if (a == c)
                continue;
            // The texts are normalised only when they differ as they stand, which spares the
            // splitting and sorting for equal points.
            if (Sml_NormaliserPinfo(a, valg) == Sml_NormaliserPinfo(c, valg))
                continue;
            ++antPinfo;
            pinfoTekst += u"  Pinfo pkt." + UT_Fmt(u"%ld: ", static_cast<long>(i + 1)) + u"[F]" + a + u" // " + u"[B]" + c;
        }

    // Groups of different names are not compared point by point: no point
    // differs, and they lie at the same place, so the change of name is told.
    *sammeSted = valg.brukTreKoord || pos.empty();
    // The loops above reach only as far as the shorter group, so the point counts must be compared
    // on their own.
    const bool like = likNavn && gi.empty() && nF == nB && pos.empty() && hoyde.empty() && dybde.empty() &&
                      antPinfo == 0 && kp.empty();
    if (like)
        return 1;
    // Other code reads this head back: SmlJobb::skriv takes the file name and the serial number
    // from it, and Sml_DelRapportlinje repeats everything up to and including "] : ". A change of
    // format here must be followed in both.
    std::u16string s = u"\"" + f.fil + u"\"(" + UT_Fmt(u"%8ld) : ", static_cast<long>(f.snr)) +
                       UT_Fmt(u"[B-%8ld] : ", static_cast<long>(b.snr));
    if (!navnTekst.empty())
        s += u"  Gruppenavn: " + navnTekst + u"; ";
    if (!gi.empty())
        s += u" Ginfo: " + gi;
    // F minus B, so 5 points against 7 give -2.
    if (nF != nB)
        s += UT_Fmt(u" Ant koord, %ld; ", static_cast<long>(nF) - static_cast<long>(nB));
    if (!pos.empty())
        s += UT_Fmt(u" Pos koord(%ld): ", static_cast<long>(pos.size())) + smlListe(pos, u"%ld ");
    if (!hoyde.empty())
        s += UT_Fmt(u" Høyder: ant %ld; ", static_cast<long>(hoyde.size())) + u" pktnr " + smlListe(hoyde, u"%ld, ");
    if (!dybde.empty())
        s += UT_Fmt(u" Dybder: ant %ld; ", static_cast<long>(dybde.size())) + u" pktnr " + smlListe(dybde, u"%ld, ");
    if (antPinfo > 0)
        s += UT_Fmt(u" Pinfo, %ld;", static_cast<long>(antPinfo));
    if (!kp.empty())
        s += UT_Fmt(u" Kp: ant %ld, ", static_cast<long>(kp.size())) + u" pktnr " + smlListe(kp, u"%ld, ");
    s += pinfoTekst;
    if (tekst)
        *tekst = std::move(s);
    return 0;
}

// Splits a long report line in front of point information headings and repeats the head on each
// piece, so that a piece can be read alone. Up to 249 characters the text is returned whole.
std::vector<std::u16string> Sml_DelRapportlinje(std::u16string_view tekst)
{
    if (tekst.size() <= 249)
        return {std::u16string(tekst)};
    const size_t k = tekst.find(u']');
    // The 4 characters are the bracket and the " : " after it. Without a bracket there is no head
    // to repeat.
    const size_t hodeLengde = k == tekst.npos ? 0 : std::min(tekst.size(), k + 4);
    const std::u16string_view hode = tekst.substr(0, hodeLengde);
    const std::u16string_view rest = tekst.substr(hodeLengde);
    std::vector<std::u16string> ut;
    size_t start = 0;
    while (start < rest.size()) {
        size_t kutt = rest.npos;
        // The search for a heading starts 201 characters into the piece, so start always grows. A
        // piece runs on to the next heading or the end, however long that is, so 249 is no upper
        // limit for the pieces.
        if (start + 201 < rest.size())
            kutt = rest.find(u" Pinfo pkt.", start + 201);
        if (kutt == rest.npos)
            kutt = rest.size();
        ut.push_back(std::u16string(hode) + std::u16string(rest.substr(start, kutt - start)));
        start = kutt;
    }
    return ut;
}

// The comparison is exact because sorting needs a consistent order, which a tolerance does not
// give: with the limit 0.011, 0.00 is like 0.01 and 0.01 like 0.02, but 0.00 is not like 0.02.
// North comes first, since the searches walk the table until the north difference passes the
// limit.
bool Sml_SammenlignMidtpunkt(const SML_GRUPPE& a, const SML_GRUPPE& b)
{
    if (a.nm != b.nm)
        return a.nm < b.nm;
    if (a.em != b.em)
        return a.em < b.em;
    if (a.n1 != b.n1)
        return a.n1 < b.n1;
    return a.side > b.side;  // B first
}

namespace {

// One run of the comparison.
class SmlJobb {
public:
    // The bases and the options are held by reference and must outlive the job.
    SmlJobb(CTirbo& f, CTirbo& b, const SML_VALG& valg) : f_(f), b_(b), valg_(valg), t_(1.1 * valg.toleranse) {}
    SML_RESULTAT Kjor();

private:
    CTirbo& base(const SML_GRUPPE& g) { return g.side == 1 ? f_ : b_; }
    // The table holds only the handle and three positions of a group. The rest is read when
    // needed, which replaces the group in that base's buffer.
    SML_DATA data(size_t i) { return Sml_LesData(base(tab_[i]), tab_[i].bgr); }
    bool like(double a, double b) const { return std::fabs(a - b) <= t_; }
    // Once the callback has said yes it is not asked again, so the remaining steps of the run all
    // see the same answer.
    bool avbrutt()
    {
        if (!res_.avbrutt && valg_.avbrutt && valg_.avbrutt())
            res_.avbrutt = true;
        return res_.avbrutt;
    }
    // Free means neither linked nor set aside. likeGrupper marks a run with 2 or more unlinked
    // entries -2 or lower, which takes them out of later searches.
    bool ledig(size_t j) const { return tab_[j].partner < 0 && tab_[j].merke == -1; }
    void lesTabell(CTirbo& base, int8_t side);
    void skriv(const std::u16string& tekst);
    void link(size_t bi, size_t fi, int16_t tilstand, bool snudd);
    // Compares entry F fi with entry B bi; 1 linked equal, 2 linked different, 0 not linked.
    int provPar(size_t bi, size_t fi, bool snudd);
    bool finnLike(size_t i);
    bool sjekkSnudd(size_t i);
    bool treLike(const SML_GRUPPE& a, const SML_GRUPPE& b) const
    {
        return like(a.n1, b.n1) && like(a.e1, b.e1) && like(a.nm, b.nm) && like(a.em, b.em) && like(a.n2, b.n2) &&
               like(a.e2, b.e2);
    }
    bool koordLike(size_t a, size_t b);
    uint32_t likeGrupper(size_t i);
    void ikkeFunnet();
    void settTilstand();
    void merkEndringer();
    void skrivEndretInfo();

    CTirbo& f_;
    CTirbo& b_;
    const SML_VALG& valg_;
    double t_;
    std::vector<SML_GRUPPE> tab_;
    std::vector<int32_t> antPkt_;
    CRapportFil rapport_;
    SML_RESULTAT res_;
    // ..ENDRET-INFO texts by foreground file and serial number.
    std::map<std::pair<std::u16string, int32_t>, std::u16string> info_;
};

// Adds the groups of one base to the table, side 1 for F and 2 for B.
void SmlJobb::lesTabell(CTirbo& base, int8_t side)
{
    const SML_VINDU& v = valg_.vindu;
    LC_GEOSOK s;
    base.LC_SokOmr(&s, v.minOst, v.minNord, v.maxOst, v.maxNord);
    LC_BGR bgr;
    for (int16_t ok = base.LC_SokFoerste(&s, &bgr); ok; ok = base.LC_SokNeste(&s, &bgr)) {
        if (bgr.lNr <= 0)
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t type = base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
        if ((info & GI_SLETTA) || !smlTattMed(type) || antPkt < 1)
            continue;
        // The search area alone does not decide; the group just read must itself touch the window.
        if (!base.LC_GrBerorerVindu(v.minOst, v.minNord, v.maxOst, v.maxNord))
            continue;
        // The caller's own selection applies to F only, and only when changes are to be marked.
        if (side == 1 && valg_.infoEndringer && valg_.gruppeErMed && !valg_.gruppeErMed(bgr))
            continue;
        SML_GRUPPE g;
        base.LC_GetTK(1, &g.e1, &g.n1);
        base.LC_GetTK(antPkt, &g.e2, &g.n2);
        smlMidt(base, antPkt, &g.em, &g.nm);
        g.bgr = bgr;
        g.snr = base.LC_GetSn();
        g.side = side;
        ++(side == 1 ? res_.antallF : res_.antallB);
        // tab_ and antPkt_ share their index, so whatever adds to or reorders one must do the same
        // with the other.
        tab_.push_back(g);
        antPkt_.push_back(antPkt);
    }
    base.LC_AvsluttSok(&s);
}

void SmlJobb::skriv(const std::u16string& tekst)
{
    for (const auto& l : Sml_DelRapportlinje(tekst)) {
        rapport_.Skriv(l + u"\r\n");
        if (!valg_.infoEndringer)
            continue;
        // The GINFO differences of the line, for ..ENDRET-INFO of its F group.
        const size_t g = l.find(u"Ginfo");
        if (g == l.npos)
            continue;
        // Takes the head apart again: "kart"(      12) gives the file kart and the number 12.
        // Lines that do not begin with a quoted file name are left out.
        const size_t a = l.find(u'"'), b = a == l.npos ? l.npos : l.find(u"\"(", a + 1);
        if (a != 0 || b == l.npos)
            continue;
        const std::u16string fil = l.substr(1, b - 1);
        int32_t snr = 0;
        // The number is padded with blanks to eight places, so blanks are skipped; the closing
        // parenthesis ends the loop.
        for (size_t k = b + 2; k < l.size() && (l[k] == u' ' || (l[k] >= u'0' && l[k] <= u'9')); ++k)
            if (l[k] != u' ')
                snr = snr * 10 + (l[k] - u'0');
        // A later line for the same group replaces the earlier one. The quotes are removed because
        // skrivEndretInfo puts the whole text inside a pair of its own.
        info_[{fil, snr}] = smlUtenAnf(std::u16string_view(l).substr(g));
    }
}

// Both entries get the same state and point at each other by table index, so the table must not be
// reordered once linking has begun.
void SmlJobb::link(size_t bi, size_t fi, int16_t tilstand, bool snudd)
{
    tab_[bi].partner = static_cast<int32_t>(fi);
    tab_[fi].partner = static_cast<int32_t>(bi);
    tab_[bi].snudd = tab_[fi].snudd = snudd;
    tab_[bi].tilstand = tab_[fi].tilstand = tilstand;
}

int SmlJobb::provPar(size_t bi, size_t fi, bool snudd)
{
    const SML_DATA fd = data(fi);
    const SML_DATA bd = data(bi);
    std::u16string tekst;
    bool sammeSted = false;
    if (Sml_SammenlignGruppe(fd, bd, snudd, valg_, &tekst, &sammeSted)) {
        link(bi, fi, 1, snudd);
        return 1;
    }
    // The groups lie at different places, so nothing is linked or reported and the F entry stays
    // free for another B entry. Otherwise they count as one changed group, and the differences are
    // written.
    if (!sammeSted)
        return 0;
    link(bi, fi, 2, snudd);
    skriv(tekst);
    return 2;
}

bool SmlJobb::sjekkSnudd(size_t i)
{
    // A single point has no direction to reverse.
    if (antPkt_[i] <= 1)
        return false;
    const SML_GRUPPE& b = tab_[i];
    // The middle points must agree while the ends are crossed: F's first point on B's last, and
    // F's last on B's first.
    auto kandidat = [&](size_t j) {
        const SML_GRUPPE& e = tab_[j];
        return e.side == 1 && ledig(j) && like(e.nm, b.nm) && like(e.em, b.em) && like(e.n1, b.n2) &&
               like(e.e1, b.e2) && like(e.n2, b.n1) && like(e.e2, b.e1) && antPkt_[j] > 1;
    };
    // The table is sorted on exact values, so a partner within the tolerance can lie on either
    // side of i. The loop runs from i - 1 down to 0 without the unsigned index wrapping, and stops
    // when the north difference exceeds the limit.
    for (size_t j = i; j-- > 0 && b.nm - tab_[j].nm <= t_;)
        if (kandidat(j) && provPar(i, j, true))
            return true;
    for (size_t j = i + 1; j < tab_.size() && tab_[j].nm - b.nm <= t_; ++j)
        if (kandidat(j) && provPar(i, j, true))
            return true;
    return false;
}

bool SmlJobb::finnLike(size_t i)
{
    const SML_GRUPPE& b = tab_[i];
    // An F entry at the same middle point: same first and last point compared,
    // other first point tried reversed.
    auto prov = [&](size_t j, bool* ferdig) {
        const SML_GRUPPE& e = tab_[j];
        if (!ledig(j) || !like(e.nm, b.nm) || !like(e.em, b.em))
            return false;
        // The same middle with another first point suggests a group drawn the other way.
        // sjekkSnudd then searches the whole band itself, not just this entry.
        if (!like(e.n1, b.n1) || !like(e.e1, b.e1)) {
            *ferdig = sjekkSnudd(i);
            return *ferdig;
        }
        if (like(e.n2, b.n2) && like(e.e2, b.e2) && provPar(i, j, false)) {
            *ferdig = true;
            return true;
        }
        return false;
    };
    bool ferdig = false;
    // Entries just below in the exact order lie within the band too.
    for (size_t j = i; j-- > 0 && b.nm - tab_[j].nm <= t_;) {
        // The search in the same direction goes only as far as the nearest B entry on each side.
        if (tab_[j].side == 2)
            break;
        if (prov(j, &ferdig))
            return true;
    }
    for (size_t j = i + 1; j < tab_.size(); ++j) {
        const SML_GRUPPE& e = tab_[j];
        if (e.side == 2 || e.nm - b.nm > t_)
            break;
        if (prov(j, &ferdig))
            return true;
    }
    // The last attempt, for reversed groups, does not stop at other B entries.
    return sjekkSnudd(i);
}

bool SmlJobb::koordLike(size_t a, size_t b)
{
    // Different counts settle it without reading either group.
    if (antPkt_[a] != antPkt_[b])
        return false;
    CTirbo& ba = base(tab_[a]);
    CTirbo& bb = base(tab_[b]);
    // The first group's coordinates are copied out because both entries may belong to the same
    // base, where reading the second replaces the first in the buffer.
    std::vector<double> ea(static_cast<size_t>(antPkt_[a])), na(ea.size());
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    ba.LC_RxGr(&tab_[a].bgr, LC_LES_RB, &antGi, &antPkt, &info);
    for (int32_t p = 1; p <= antPkt; ++p)
        ba.LC_GetTK(p, &ea[static_cast<size_t>(p - 1)], &na[static_cast<size_t>(p - 1)]);
    bb.LC_RxGr(&tab_[b].bgr, LC_LES_RB, &antGi, &antPkt, &info);
    for (int32_t p = 1; p <= antPkt && static_cast<size_t>(p) <= ea.size(); ++p) {
        double e = 0, n = 0;
        bb.LC_GetTK(p, &e, &n);
        if (!like(e, ea[static_cast<size_t>(p - 1)]) || !like(n, na[static_cast<size_t>(p - 1)]))
            return false;
    }
    return true;
}

// The run of geographically equal entries from B entry i; the colour of i.
uint32_t SmlJobb::likeGrupper(size_t i)
{
    // The run holds the entries directly after i that match i itself, not each other, and it ends
    // at the first that does not. Unless three points are enough, all coordinates must match as
    // well.
    std::vector<size_t> run{i};
    for (size_t j = i + 1; j < tab_.size() && treLike(tab_[i], tab_[j]); ++j) {
        if (!valg_.brukTreKoord && !koordLike(i, j))
            break;
        run.push_back(j);
    }
    bool alleLike = run.size() > 2;
    // With more than two at one place, the wholly equal pairs are linked first. In the run B1, B2,
    // F1, F2, where F1 equals B2 and F2 equals B1, B1 takes F2 and B2 takes F1; nothing is left
    // over and the colour is green.
    if (run.size() > 2) {
        for (size_t a = 0; a < run.size(); ++a) {
            const size_t bi = run[a];
            if (tab_[bi].side != 2 || tab_[bi].partner >= 0)
                continue;
            bool funnet = false;
            for (size_t c = a + 1; c < run.size() && !funnet; ++c) {
                const size_t fi = run[c];
                if (tab_[fi].side != 1 || tab_[fi].partner >= 0)
                    continue;
                const SML_DATA fd = data(fi), bd = data(bi);
                std::u16string tekst;
                bool sammeSted = false;
                if (Sml_SammenlignGruppe(fd, bd, false, valg_, &tekst, &sammeSted)) {
                    link(bi, fi, 1, false);
                    funnet = true;
                }
            }
            // One B entry without an equal F entry is enough to make the result red.
            if (!funnet)
                alleLike = false;
        }
    }
    std::vector<size_t> ulinket;
    for (size_t j : run)
        if (tab_[j].partner < 0)
            ulinket.push_back(j);
    const int32_t n = static_cast<int32_t>(ulinket.size());
    // The mark is minus the number left, so three get -3 each. Whatever differs from -1 is passed
    // over by the main loop and by ikkeFunnet.
    for (size_t j : ulinket)
        tab_[j].merke = -n;
    // Two left, one of each side: compared as a pair. Two of one side get
    // the line as more would: passed over, two groups added or deleted at
    // one place would be told nowhere, as their mark keeps them out of the
    // "not found" lines.
    if (n == 2 && tab_[ulinket[0]].side != tab_[ulinket[1]].side) {
        const size_t bi = tab_[ulinket[0]].side == 2 ? ulinket[0] : ulinket[1];
        // The pair can stand in either order in ulinket, while provPar needs the B index first.
        const size_t fi = bi == ulinket[0] ? ulinket[1] : ulinket[0];
        return provPar(bi, fi, false) == 1 ? SML_GROENN : SML_ROED;
    }
    // One, two of one side or more than two: each gets its line.
    for (size_t j : ulinket) {
        const SML_GRUPPE& g = tab_[j];
        CTirbo& bs = base(g);
        bs.LC_RxGr(&g.bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        skriv(u"\"" + std::u16string(bs.LC_GetFiNa(g.bgr.pFil)) + u"\"" +
              UT_Fmt(u"(%8ld) : ", static_cast<long>(g.snr)) +
              UT_Fmt(g.side == 1 ? u"[B       -1] : %ld grupper er geografisk like."
                                 : u"[F       -1] : %ld grupper er geografisk like.",
                     static_cast<long>(n)));
    }
    return alleLike ? SML_GROENN : SML_ROED;
}

void SmlJobb::ikkeFunnet()
{
    for (const SML_GRUPPE& g : tab_) {
        if (avbrutt())
            return;
        // Linked entries are settled, and those with another mark were dealt with in likeGrupper.
        if (g.partner >= 0 || g.merke != -1)
            continue;
        skriv(u"\"" + std::u16string(base(g).LC_GetFiNa(g.bgr.pFil)) + u"\"" +
              UT_Fmt(g.side == 1 ? u"(%ld) : [B       -1] : Finner ikke gruppe som er geografisk helt lik i bakgrunn."
                                 : u"(%ld) : [F       -1] : Finner ikke gruppe som er geografisk helt lik i forgrunn.",
                     static_cast<long>(g.snr)));
    }
}

void SmlJobb::settTilstand()
{
    for (SML_GRUPPE& g : tab_) {
        // An entry still without a state or partner exists on one side only: 4 for B, 3 for F.
        if (g.tilstand == -1 && g.partner < 0)
            g.tilstand = g.side == 2 ? 4 : 3;
        // A linked pair has its state on both entries, so it is counted from the B side only, or
        // it would count twice.
        switch (g.tilstand) {
        case 1: if (g.side == 2) ++res_.like; break;
        case 2: if (g.side == 2) ++res_.ulike; break;
        case 3: ++res_.bareF; break;
        case 4: ++res_.bareB; break;
        default: break;
        }
    }
}

// Marks the changes in F: E on groups that differ, N on those found in F only, and S on copies of
// those found in B only. It chooses by tilstand, so settTilstand must have run.
void SmlJobb::merkEndringer()
{
    struct Kopi {
        int32_t nySnr = 0;
        int32_t gammelSnr = 0;
        LC_FILADM* gammelFil = nullptr;
    };
    // Links each copied B group to the serial number of its copy. The file is part of the key,
    // since a serial number alone does not tell two B files apart.
    std::vector<Kopi> kopier;
    LC_FILADM* ut = nullptr;
    {
        // The copies go to the last open F file unless the caller supplies another. With neither,
        // ut stays null and no B groups are copied.
        LC_FILADM* p = nullptr;
        f_.LC_InitNextFil(&p);
        while (f_.LC_NextFil(&p, false))
            ut = p;
    }
    if (valg_.nyFil)
        if (LC_FILADM* p = valg_.nyFil())
            ut = p;
    // The references of a copied area: to the copies of the groups they
    // name, else to the F partners of those groups.
    auto omdiriger = [&](LC_FILADM* gammelFil) {
        std::vector<int32_t> ref(static_cast<size_t>(std::max<int32_t>(f_.LC_AntallRef(), 1)));
        int16_t linje = 1, pos = 0;
        const int32_t ant = f_.LC_GetRef(ref.data(), static_cast<int32_t>(ref.size()), &linje, &pos);
        for (int32_t r = 0; r < ant; ++r) {
            int32_t& v = ref[static_cast<size_t>(r)];
            // These two values are left as they stand.
            if (v == 9999999 || v == -9999999)
                continue;
            // The sign is kept apart from the number and put back: when group 12 has the copy 340,
            // the reference -12 becomes -340.
            const int32_t snr = std::abs(v), fortegn = v < 0 ? -1 : 1;
            const auto kopi = std::find_if(kopier.begin(), kopier.end(), [&](const Kopi& c) {
                return c.gammelSnr == snr && c.gammelFil == gammelFil;
            });
            if (kopi != kopier.end()) {
                v = fortegn * kopi->nySnr;
                continue;
            }
            for (const SML_GRUPPE& g : tab_)
                if (g.side == 2 && g.snr == snr && g.bgr.pFil == gammelFil && g.partner >= 0) {
                    v = fortegn * tab_[static_cast<size_t>(g.partner)].snr;
                    break;
                }
        }
        if (ant > 0)
            f_.LC_PutRef(ref.data(), ant);
    };
    // Areas are copied last, so that their boundary lines have their copies.
    for (const bool flater : {false, true})
        for (const SML_GRUPPE& g : tab_) {
            if (avbrutt())
                return;
            // F groups are marked in the first pass only, so that none is written and counted
            // twice.
            if (!flater && g.side == 1 && (g.tilstand == 2 || g.tilstand == 3)) {
                f_.LC_RxGr(&g.bgr, LC_LES_RB, nullptr, nullptr, nullptr);
                KT_SettGiLinje(f_, u"..ENDRET", g.tilstand == 2 ? u"..ENDRET E" : u"..ENDRET N");
                f_.LC_WxGr(LC_SKRIV_VENT);
                ++res_.merket;
            } else if (g.side == 2 && g.tilstand == 4 && ut) {
                const int16_t navn = b_.LC_RxGr(&g.bgr, LC_LES_RB, nullptr, nullptr, nullptr);
                // Each pass takes its own kind: the first everything but areas, the second areas
                // alone.
                if ((navn == L_FLATE) != flater)
                    continue;
                Kopi k;
                LC_BGR ny;
                // A group that cannot be created is passed over and not counted.
                if (f_.LC_NyGr(ut, u".LINJE", &ny, &k.nySnr) < 0)
                    continue;
                LC_GR_PARA para;
                f_.LC_CopyGrPara(&b_, &g.bgr, false, true, &para);
                // Set after the copying, so that the group carries the number LC_NyGr gave it,
                // which is also the one kept in kopier for the references.
                f_.LC_PutSn(k.nySnr);
                KT_SettGiLinje(f_, u"..ENDRET", u"..ENDRET S");
                if (navn == L_FLATE)
                    omdiriger(g.bgr.pFil);
                f_.LC_WxGr(LC_SKRIV_VENT);
                k.gammelSnr = g.snr;
                k.gammelFil = g.bgr.pFil;
                kopier.push_back(k);
                ++res_.merket;
            }
        }
}

void SmlJobb::skrivEndretInfo()
{
    for (const auto& [nokkel, tekst] : info_) {
        LC_FILADM* fil = f_.LC_FinnAapenFil(nokkel.first);
        LC_BGR bgr;
        // Texts whose file is not open in F, or whose number is not found there, are passed over.
        if (!fil || !f_.LC_FiSn(fil, nokkel.second, &bgr))
            continue;
        f_.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
        KT_SettGiLinje(f_, u"..ENDRET-INFO", u"..ENDRET-INFO \"" + tekst + u"\"");
        f_.LC_WxGr(LC_SKRIV_VENT);
    }
}

SML_RESULTAT SmlJobb::Kjor()
{
    // Ends up as the last file in F, which gives the report its name.
    std::u16string sisteF;
    {
        LC_FILADM* p = nullptr;
        f_.LC_InitNextFil(&p);
        while (f_.LC_NextFil(&p, false)) {
            sisteF = f_.LC_GetFiNa(p);
            LagRapportFil(sisteF, u".fss", true);
        }
    }
    res_.rapportfil = RapportFilnavn(sisteF, u".fss");
    rapport_ = AapneRapfil(sisteF, u".fss");

    lesTabell(f_, 1);
    lesTabell(b_, 2);
    // An index list is sorted instead of the table, so that the same order can be applied to both
    // tab_ and antPkt_.
    std::vector<size_t> orden(tab_.size());
    std::iota(orden.begin(), orden.end(), size_t{0});
    std::sort(orden.begin(), orden.end(), [&](size_t a, size_t b) { return Sml_SammenlignMidtpunkt(tab_[a], tab_[b]); });
    {
        std::vector<SML_GRUPPE> t(tab_.size());
        std::vector<int32_t> a(tab_.size());
        for (size_t i = 0; i < orden.size(); ++i) {
            t[i] = tab_[orden[i]];
            a[i] = antPkt_[orden[i]];
        }
        tab_.swap(t);
        antPkt_.swap(a);
    }

    int64_t antB = 0;
    for (size_t i = 0; i < tab_.size(); ++i) {
        if (tab_[i].side != 2)
            continue;
        if (avbrutt())
            break;
        if (++antB % 100 == 0 && valg_.antall)
            valg_.antall(antB);
        // An earlier B entry's run may already have linked or marked this one.
        if (tab_[i].partner >= 0 || tab_[i].merke != -1)
            continue;
        // Green is an equal partner and blue a partner with differences. Without a partner from
        // finnLike, likeGrupper decides between green and red.
        uint32_t farge = SML_ROED;
        if (finnLike(i))
            farge = tab_[i].tilstand == 1 ? SML_GROENN : SML_BLAA;
        else
            farge = likeGrupper(i);
        if (valg_.tegn)
            valg_.tegn(tab_[i].bgr, farge);
    }
    if (!avbrutt())
        ikkeFunnet();
    // Runs after an interruption too, so that the counts are filled in; entries not yet reached
    // then count as found on one side only.
    settTilstand();
    if (valg_.infoEndringer && !avbrutt())
        merkEndringer();
    rapport_.Lukk();
    if (valg_.infoEndringer && !avbrutt())
        skrivEndretInfo();
    return res_;
}

} // namespace

SML_RESULTAT Sml_SammenlignZozoFiler(CTirbo& f, CTirbo& b, const SML_VALG& valg)
{
    // Begun before the job and ended after it, so that the marks, copies and information texts all
    // fall within one series of changes.
    CTirboMasseEndring serie(f);
    SmlJobb jobb(f, b, valg);
    SML_RESULTAT r = jobb.Kjor();
    serie.Avslutt();
    return r;
}

int32_t Sml_StrykEndret(CTirbo& f, const SML_VINDU& v, const std::function<bool()>& avbrutt)
{
    // Rounded and then widened by one, so the search window lies at least half a unit outside the
    // given one: 100.4 to 200.6 becomes 99 to 202.
    const double minE = std::round(v.minOst) - 1, minN = std::round(v.minNord) - 1;
    const double maxE = std::round(v.maxOst) + 1, maxN = std::round(v.maxNord) + 1;
    // The groups deleted go from the files in a few writes, not one each.
    CTirboJobbSkriving skriving(f);
    CTirboMasseEndring serie(f);
    CTirboHuskBgr husk(f);
    // The groups are collected first and changed afterwards, so that the search does not run over
    // groups being deleted. Areas are handled first, so that a copied area is gone before the
    // lines it refers to.
    std::vector<LC_BGR> flater, andre;
    {
        LC_GEOSOK s;
        f.LC_SokOmr(&s, minE, minN, maxE, maxN);
        LC_BGR bgr;
        for (int16_t ok = f.LC_SokFoerste(&s, &bgr); ok; ok = f.LC_SokNeste(&s, &bgr)) {
            if (bgr.lNr <= 0)
                continue;
            uint16_t info = 0;
            const int16_t type = f.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, &info);
            if ((info & GI_SLETTA) || !f.LC_GrBerorerVindu(minE, minN, maxE, maxN))
                continue;
            (type == L_FLATE ? flater : andre).push_back(bgr);
        }
        f.LC_AvsluttSok(&s);
    }
    int32_t antall = 0;
    for (const auto* liste : {&flater, &andre})
        for (const LC_BGR& bgr : *liste) {
            if (avbrutt && avbrutt())
                break;
            f.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
            const std::optional<std::u16string> verdi = KT_HentGiVerdi(f, u"..ENDRET");
            // The value S marks a group that was copied in from the background, so the whole group
            // is deleted. Other groups only lose their marks.
            if (verdi && UT_SammenlignI(smlTrimHoyre(*verdi), u"S") == 0) {
                f.LC_DelGr();
                ++antall;
                continue;
            }
            // The result adds removed lines to deleted groups: a group that loses both a mark and
            // an information line counts 2.
            int32_t n = KT_SlettGiLinjer(f, u"..ENDRET");
            n += KT_SlettGiLinjer(f, u"..ENDRET-INFO");
            // Groups without marks are not written back.
            if (n > 0) {
                f.LC_WxGr(LC_SKRIV_VENT);
                antall += n;
            }
        }
    serie.Avslutt();
    skriving.Fullfor();
    return antall;
}

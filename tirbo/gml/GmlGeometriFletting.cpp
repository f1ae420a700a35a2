/*
 * Turns the difference between a document's geometry and a newly written one into byte
 * replacements for the document. Fletter walks the two element trees side by side, children paired
 * by index, and stops with a reason at the first difference of form. At a coordinate element both
 * texts are split into positions, equal ones are stripped from the front and the back, and only
 * the stretch between them is worked on. All offsets refer to the document as it was read, so none
 * of them allows for the other replacements. The caller's list is filled only when the whole walk
 * succeeds.
 */
#include "GmlGeometriFletting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "GmlTallform.h"
#include "LB_Enheter.h"
#include "UT_Tegnsett.h"

namespace {

// A position of a coordinate element: its numbers and where they stand.
struct Posisjon {
    // Byte offsets in the whole text, from the start of the first number to the end of the last;
    // the separators on either side are outside.
    size_t fra = 0, til = 0;
    std::vector<std::string_view> tall;
};

int dimensjonAv(std::string_view tagg, int arvet)
{
    // An srsDimension that does not start with a positive number leaves the inherited value
    // standing; 0 means that none has been stated so far.
    if (const auto v = GmlLokaltAttributt(tagg, "srsDimension")) {
        int d = 0;
        const auto r = std::from_chars(v->data(), v->data() + v->size(), d);
        if (r.ec == std::errc() && d > 0)
            return d;
    }
    return arvet;
}

// The document's number is the writer's when the base holds both as the
// same count of units: the writer gives the count the base holds, and the
// document's number was rounded to one as it was read, the way the base
// rounds (halves upwards east and north, away from zero a height). A unit
// of 0 is the writer's last decimal. The document's number is read in any
// form xs:double has (a plus sign, leading zeros, an exponent), as the
// reader read it.
bool sammeTall(std::string_view d, std::string_view n, double enhet, bool hoyde)
{
    // Settled before any rounding, since NaN compares equal to nothing, not even itself.
    if (GmlErNaN(n) || GmlErNaN(d))
        return GmlErNaN(n) && GmlErNaN(d);
    double dv = 0, nv = 0;
    if (!GmlLesTall(d, dv) || !GmlLesTall(n, nv))
        return d == n;
    // A height is measured by the writer's decimals even when a unit is given, as that unit is for
    // east and north. If the writer gives 100.25 the unit is 0.01, and 100.254 in the document is
    // the same number: both are 10025 units.
    if (enhet <= 0 || hoyde)
        enhet = std::pow(10.0, -std::max(GmlDesimaler(n), 0));
    if (hoyde)
        return LB_HoydeTilEnheter(dv, enhet) == LB_HoydeTilEnheter(nv, enhet);
    return LB_TilEnheter(dv, enhet, 0.0) == LB_TilEnheter(nv, enhet, 0.0);
}

// The words of [fra, til) of a text, separated by blanks.
size_t antallOrd(std::string_view t, size_t fra, size_t til)
{
    size_t a = 0;
    for (size_t i = fra; i < til;) {
        while (i < til && GmlErBlank(t[i]))
            ++i;
        if (i < til)
            ++a;
        while (i < til && !GmlErBlank(t[i]))
            ++i;
    }
    return a;
}

// The numbers of a text separated by blanks, dim a position.
bool listePosisjoner(std::string_view t, size_t fra, size_t til, size_t dim, std::vector<Posisjon>& ut)
{
    std::vector<std::pair<size_t, size_t>> ord;
    for (size_t i = fra; i < til;) {
        while (i < til && GmlErBlank(t[i]))
            ++i;
        const size_t a = i;
        while (i < til && !GmlErBlank(t[i]))
            ++i;
        if (i > a)
            ord.emplace_back(a, i);
    }
    // Six words with dim 3 give two positions, seven make the call fail, and an empty text passes
    // with no positions. The test for 0 must come first, as a remainder by 0 is undefined.
    if (dim == 0 || ord.size() % dim != 0)
        return false;
    for (size_t k = 0; k < ord.size(); k += dim) {
        Posisjon p{ord[k].first, ord[k + dim - 1].second, {}};
        for (size_t j = 0; j < dim; ++j)
            p.tall.push_back(t.substr(ord[k + j].first, ord[k + j].second - ord[k + j].first));
        ut.push_back(std::move(p));
    }
    return true;
}

// gml:coordinates: tuples separated by ts or blanks, their numbers by cs
// (with or without blanks around it).
bool koordinatPosisjoner(std::string_view t, size_t fra, size_t til, char cs, char ts, std::vector<Posisjon>& ut)
{
    size_t forrige = std::string_view::npos;
    for (size_t i = fra; i < til;) {
        const char c = t[i];
        if (c == cs || c == ts || GmlErBlank(c)) {
            ++i;
            continue;
        }
        const size_t a = i;
        while (i < til && t[i] != cs && t[i] != ts && !GmlErBlank(t[i]))
            ++i;
        // A number belongs to the tuple before it when a cs stands somewhere between the two. In
        // "1,2 3 , 4" the 2 and the 4 join the number before them, while the 3 has only a blank in
        // front and opens a new tuple.
        const bool sammeTuppel =
            forrige != std::string_view::npos && t.substr(forrige, a - forrige).find(cs) != std::string_view::npos;
        if (!sammeTuppel)
            ut.push_back(Posisjon{a, i, {}});
        ut.back().til = i;
        ut.back().tall.push_back(t.substr(a, i - a));
        forrige = i;
    }
    // Without tuples the loop body does not run, so front() is not called on an empty vector.
    for (const Posisjon& q : ut)
        if (q.tall.size() != ut.front().tall.size())
            return false;
    return true;
}

// Holds views of both texts and references to the options, the result list and the reason, so all
// of these must outlive it.
class Fletter {
public:
    Fletter(std::string_view dok, std::string_view ny, const GmlFletteValg& valg, std::vector<GmlErstatning>& ut,
            std::u16string& hvorfor)
        : dok_(dok), ny_(ny), valg_(valg), ut_(ut), hvorfor_(hvorfor)
    {
    }

    bool Flett(const GmlKildeElement& d, const GmlKildeElement& n, int dimD, int dimN, bool topp = false)
    {
        const std::string_view ld = GmlLokaltNavn(d.navn), ln = GmlLokaltNavn(n.navn);
        const std::string_view td = d.Starttagg(dok_), tn = n.Starttagg(ny_);
        // The nearest srsDimension wins: what is found here goes down to the children as their
        // inherited value.
        dimD = dimensjonAv(td, dimD);
        dimN = dimensjonAv(tn, dimN);
        // Two coordinate elements may differ in name and still be merged, but the writer's must
        // not be coordinates, since its text is split at blanks only.
        const bool koordinater = GmlErPosisjoner(ld) && GmlErPosisjoner(ln) && ln != "coordinates";
        // A geometry of the document's own kind is the writer's GML
        // geometry by another name; what it holds of its own namespace
        // (an elevation) is no part of the positions and stays.
        const bool eget = topp && valg_.egetSlag;
        if (ld != ln && !koordinater && !eget)
            return nei(u"dokumentets " + UT_FraUtf8(d.navn) + u" er nå en " + UT_FraUtf8(n.navn));
        const auto hrefD = GmlLokaltAttributt(td, "href"), hrefN = GmlLokaltAttributt(tn, "href");
        if (hrefD.has_value() != hrefN.has_value() || (hrefD && *hrefD != *hrefN))
            return nei(u"en referanse i " + UT_FraUtf8(d.navn) + u" er endret");
        const std::string_view oD = GmlLokaltAttributt(td, "orientation").value_or("+");
        const std::string_view oN = GmlLokaltAttributt(tn, "orientation").value_or("+");
        // Only a minus counts: a missing orientation and "+" are the same direction.
        if ((oD == "-") != (oN == "-"))
            return nei(u"retningen til " + UT_FraUtf8(d.navn) + u" er endret");
        if (koordinater)
            return Koordinater(d, n, ld, dimD, dimN);
        // For a geometry of its own kind the children with the element's own prefix are left out.
        // An aixm:ElevatedPoint with a gml:pos and an aixm:elevation is left with the gml:pos to
        // pair with the writer's. It is the prefix that is compared, not the namespace it is bound
        // to.
        std::vector<const GmlKildeElement*> barn;
        for (const GmlKildeElement& c : d.barn)
            if (!eget || GmlPrefiks(c.navn) != GmlPrefiks(d.navn))
                barn.push_back(&c);
        if (barn.size() != n.barn.size())
            return nei(eget ? u"dokumentets " + UT_FraUtf8(d.navn) + u" holder posisjonene sine på en annen måte enn en " +
                                  UT_FraUtf8(n.navn)
                            : u"antallet elementer i " + UT_FraUtf8(d.navn) + u" er endret");
        for (size_t i = 0; i < barn.size(); ++i)
            if (!Flett(*barn[i], n.barn[i], dimD, dimN))
                return false;
        return true;
    }

    size_t Endringer() const { return endringer_; }

private:
    bool nei(std::u16string grunn)
    {
        hvorfor_ = std::move(grunn);
        return false;
    }

    bool Koordinater(const GmlKildeElement& d, const GmlKildeElement& n, std::string_view ld, int dimD, int dimN)
    {
        // All that stands between the tags is split into words below, so markup there would be
        // taken for numbers.
        if (d.HarMarkup(dok_) || n.HarMarkup(ny_))
            return nei(u"dokumentets " + UT_FraUtf8(d.navn) + u" har mer enn posisjoner");
        std::vector<Posisjon> pn, pd;
        const size_t antallN = antallOrd(ny_, n.startSlutt, n.sluttFra);
        // A pos is one position, so its count of words is its dimension; another list that states
        // none is read as pairs. An empty pos gives 0, which the split refuses.
        if (dimN <= 0)
            dimN = GmlLokaltNavn(n.navn) == "pos" ? static_cast<int>(antallN) : 2;
        if (!listePosisjoner(ny_, n.startSlutt, n.sluttFra, static_cast<size_t>(dimN), pn))
            return nei(u"posisjonene som skrives passer ikke med dimensjonen de oppgir");
        char cs = ',', ts = ' ';
        if (ld == "coordinates") {
            const std::string_view tagg = d.Starttagg(dok_);
            const std::string_view desimal = GmlLokaltAttributt(tagg, "decimal").value_or(".");
            const std::string_view c = GmlLokaltAttributt(tagg, "cs").value_or(",");
            const std::string_view s = GmlLokaltAttributt(tagg, "ts").value_or(" ");
            if (desimal != "." || c.size() != 1 || s.size() != 1)
                return nei(u"dokumentets " + UT_FraUtf8(d.navn) + u" skiller tallene på en måte skriveren ikke bruker");
            cs = c[0];
            ts = s[0];
            if (!koordinatPosisjoner(dok_, d.startSlutt, d.sluttFra, cs, ts, pd))
                return nei(u"posisjonene i dokumentets " + UT_FraUtf8(d.navn) + u" har ulikt antall tall");
            dimD = pd.empty() ? dimN : static_cast<int>(pd.front().tall.size());
        } else {
            const size_t ord = antallOrd(dok_, d.startSlutt, d.sluttFra);
            // A stated dimension goes first, then the caller's if it divides the count of numbers,
            // then the writer's on the same terms, then 2. Four numbers with both of those at 3
            // become two pairs. dimN cannot be 0 here, as the split of the written text would have
            // failed.
            if (dimD <= 0)
                dimD = valg_.dimensjon > 0 && ord % static_cast<size_t>(valg_.dimensjon) == 0 ? valg_.dimensjon
                       : ord % static_cast<size_t>(dimN) == 0                                 ? dimN
                                                                                              : 2;
            if (!listePosisjoner(dok_, d.startSlutt, d.sluttFra, static_cast<size_t>(dimD), pd))
                return nei(u"tallene i dokumentets " + UT_FraUtf8(d.navn) + u" passer ikke med dimensjonen");
        }
        if (dimD != 2 && dimD != 3)
            return nei(u"dokumentets " + UT_FraUtf8(d.navn) + u" har en dimensjon skriveren ikke har");
        if (GmlLokaltNavn(d.navn) == "pos" && pn.size() != 1)
            return nei(u"dokumentets " + UT_FraUtf8(d.navn) + u" tar bare én posisjon");
        // The written numbers must be in the document's axis order before anything is compared.
        // Only the views are swapped, not the text.
        for (Posisjon& p : pn) {
            if (valg_.byttAkser && p.tall.size() >= 2)
                std::swap(p.tall[0], p.tall[1]);
            // A position the document gives without height has no room for one.
            if (dimD == 2 && p.tall.size() == 3) {
                // NaN stands for no height, so dropping it loses nothing, while a real height
                // stops the merge.
                if (!GmlErNaN(p.tall[2]))
                    return nei(u"dokumentets " + UT_FraUtf8(d.navn) + u" har ingen høyder, og geometrien har fått det");
                p.tall.pop_back();
            }
        }
        // Compares the numbers that both have: a document position with a height equals a written
        // one without when the first two numbers agree.
        const auto lik = [&](const Posisjon& a, const Posisjon& b) {
            if (b.tall.size() < 2 || a.tall.size() < 2)
                return false;
            for (size_t i = 0; i < std::min(a.tall.size(), b.tall.size()); ++i)
                if (!sammeTall(a.tall[i], b.tall[i], valg_.enhet, i == 2))
                    return false;
            return true;
        };
        size_t foran = 0;
        while (foran < pd.size() && foran < pn.size() && lik(pd[foran], pn[foran]))
            ++foran;
        // Limited to what the front count left, so that no position is counted from both ends.
        // From A A to A A A the front takes two and the back none, which leaves one to insert.
        size_t bak = 0;
        while (bak < pd.size() - foran && bak < pn.size() - foran && lik(pd[pd.size() - 1 - bak], pn[pn.size() - 1 - bak]))
            ++bak;
        if (foran == pd.size() && foran == pn.size())
            return true;
        // The positions that changed get the writer's numbers where they
        // stand: the others keep the document's digits, and the breaks
        // between positions stay.
        const char tallSkille = ld == "coordinates" ? cs : ' ';
        std::string posSkille = ld == "coordinates" ? std::string(1, ts) : std::string(" ");
        // The first gap without a line break shows how the document parts its positions. If every
        // gap has a break, or there is none, a single blank is used.
        for (size_t i = 1; ld != "coordinates" && i < pd.size(); ++i) {
            const std::string_view mellom = dok_.substr(pd[i - 1].til, pd[i].fra - pd[i - 1].til);
            if (mellom.find_first_of("\r\n") == std::string_view::npos) {
                posSkille = mellom;
                break;
            }
        }
        // A number written in the form of the document's numbers.
        GmlTallform form;
        for (const Posisjon& p : pd)
            for (const std::string_view x : p.tall)
                form.Ta(x);
        auto tekst = [&](const Posisjon& p) {
            std::string t;
            for (size_t j = 0; j < p.tall.size(); ++j) {
                if (j > 0)
                    t += tallSkille;
                t += form.Skriv(p.tall[j]);
            }
            return t;
        };
        // Heights are asked for only in the changed stretch. The equal positions in front and
        // behind are not rewritten, so the document's heights stay there even when the writer has
        // none.
        for (size_t i = foran; i < pn.size() - bak; ++i)
            if (dimD == 3 && pn[i].tall.size() == 2)
                return nei(u"dokumentets " + UT_FraUtf8(d.navn) + u" har høyder som geometrien som skrives mangler");
        auto erstatt = [&](size_t fra, size_t til, std::string t) {
            ut_.push_back(GmlErstatning{fra, til, std::move(t)});
            ++endringer_;
        };
        // The document's element has no position to place the new ones beside, so its whole
        // content is replaced.
        if (pd.empty()) {
            std::string alle;
            for (const Posisjon& p : pn)
                alle += (alle.empty() ? std::string() : posSkille) + tekst(p);
            erstatt(d.startSlutt, d.sluttFra, std::move(alle));
            return true;
        }
        // With five positions in the document, six written, two equal in front and two behind, nd
        // is 1 and nn is 2: one pair is compared and one position is inserted.
        const size_t nd = pd.size() - foran - bak, nn = pn.size() - foran - bak, par = std::min(nd, nn);
        for (size_t k = 0; k < par; ++k) {
            const Posisjon& a = pd[foran + k];
            const Posisjon& b = pn[foran + k];
            // Equal positions can also lie between two changed ones.
            if (lik(a, b))
                continue;
            if (a.tall.size() != b.tall.size()) {
                erstatt(a.fra, a.til, tekst(b));
                continue;
            }
            // A number the change left as it was keeps the document's digits.
            for (size_t j = 0; j < a.tall.size(); ++j)
                if (!sammeTall(a.tall[j], b.tall[j], valg_.enhet, j == 2)) {
                    // The number is a view into dok_, so the distance between the pointers is its
                    // byte offset. A number held as a copied string would break this.
                    const size_t fra = static_cast<size_t>(a.tall[j].data() - dok_.data());
                    erstatt(fra, fra + a.tall[j].size(), form.Skriv(b.tall[j], a.tall[j]));
                }
        }
        const size_t sist = foran + par; // the first not paired
        // New positions go after the last one kept or paired, each with its separator in front.
        // From "1 1 2 2" to "1 1 5 5 2 2" this inserts " 5 5" at offset 3 of the list. With
        // nothing ahead they go before the first position, and the separator follows each instead.
        if (nn > nd) {
            std::string nye;
            for (size_t k = par; k < nn; ++k)
                nye += sist > 0 ? posSkille + tekst(pn[foran + k]) : tekst(pn[foran + k]) + posSkille;
            const size_t her = sist > 0 ? pd[sist - 1].til : pd.front().fra;
            erstatt(her, her, std::move(nye));
        } else if (nd > nn) {
            // The separator ahead of a removed position goes with it: from "1 1 2 2 3 3" to "1 1 3
            // 3" bytes 3 to 7 are cut. With nothing kept in front the cut runs up to the first
            // position that stays, or to the end of the last when none does.
            if (sist > 0)
                erstatt(pd[sist - 1].til, pd[foran + nd - 1].til, {});
            else
                erstatt(pd.front().fra, nd < pd.size() ? pd[nd].fra : pd.back().til, {});
        }
        return true;
    }

    std::string_view dok_, ny_;
    const GmlFletteValg& valg_;
    std::vector<GmlErstatning>& ut_;
    std::u16string& hvorfor_;
    size_t endringer_ = 0;
};

} // namespace

bool GmlFlettGeometri(std::string_view dok, const GmlKildeElement& d, std::string_view ny, const GmlKildeElement& n,
                      const GmlFletteValg& valg, std::vector<GmlErstatning>& ut, std::u16string& hvorfor)
{
    // Collected apart, so that a failure deep in the tree leaves the caller's list as it was,
    // without half a geometry.
    std::vector<GmlErstatning> mine;
    Fletter f(dok, ny, valg, mine, hvorfor);
    // The zeros say that no dimension is known yet. The last argument is given only here, so the
    // rule for a geometry of its own kind applies to the outermost element alone.
    if (!f.Flett(d, n, 0, 0, true))
        return false;
    for (GmlErstatning& e : mine)
        ut.push_back(std::move(e));
    return true;
}

#include "PV_Knutepunkt.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <map>
#include <mutex>
#include <unordered_map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "CTirbo.h"
#include "LC_Typer.h"
#include "PV_Filbase.h"
#include "PV_Gruppe.h"
#include "PV_Hode.h"
#include "PV_Kjoring.h"
#include "PV_Kodeforklaring.h"
#include "PV_Meldingstabell.h"
#include "PV_Register.h"
#include "PV_Stadiegang.h"
#include "PV_Tekst.h"
#include "PV_Tilstand.h"
#include "UT_Format.h"

namespace pruvik {

namespace {

constexpr double INGEN_HOYDE = -99999.0;

struct Node {
    double nord = 0, ost = 0, hoyde = INGEN_HOYDE;
    int16_t lag = 0;
    int32_t noyaktighet = -1;
    double enhet = 0;
    int32_t serienr = 0;
    int32_t punkt = 0;
};

Kvalitet punktKvalitet(int32_t p) {
    Kvalitet k;
    qc_punktKvalitetArvet(k, p);
    return k;
}

// Each node point of the group in the buffer: f(point, layer, north, east, height).
template <class F>
void forHvertKnutepunkt(CTirbo& t, int32_t antPkt, F&& f) {
    int32_t p = 1;
    int16_t kp = 0;
    while (p <= antPkt && t.LC_FinnKp(&p, antPkt, &kp)) {
        double ost = 0, nord = 0;
        t.LC_GetTK(p, &ost, &nord);
        const double h = t.LC_GetTH(p);
        f(p, kp, nord, ost, h == LC_INGEN_VERDI ? INGEN_HOYDE : h);
        ++p;
    }
}

void samleNoder(std::vector<Node>& noder) {
    CTirbo* t = filbase();
    if (!t)
        return;
    const auto& g = gruppe();
    forHvertKnutepunkt(*t, g.antallPunkter, [&](int32_t p, int16_t kp, double nord, double ost, double hoyde) {
        Node n;
        n.nord = nord;
        n.ost = ost;
        n.hoyde = hoyde;
        n.lag = kp;
        n.noyaktighet = punktKvalitet(p).noyaktighet;
        n.enhet = qc_enhet(3);
        n.serienr = g.serienr;
        n.punkt = p;
        noder.push_back(n);
    });
}

// The order of the nodes, of the walk's and of the reader's alike.
template <class N>
bool nodeFor(const N& a, const N& b) {
    return std::tie(a.lag, a.nord, a.ost, a.hoyde) < std::tie(b.lag, b.nord, b.ost, b.hoyde);
}

void sorter(std::vector<Node>& noder) { std::stable_sort(noder.begin(), noder.end(), nodeFor<Node>); }

// Sorted already (by the statistics section before): sorting again keeps
// them as they are. Not so with a coordinate that is no number, whose
// comparisons do not order.
bool sortert(const std::vector<Node>& noder) {
    for (const Node& n : noder)
        if (std::isnan(n.nord) || std::isnan(n.ost) || std::isnan(n.hoyde))
            return false;
    return std::is_sorted(noder.begin(), noder.end(), nodeFor<Node>);
}

void skrivKnutepunkt(std::vector<Node>& noder, int64_t punkter) {
    auto& t = tilstand();
    const auto& h = hodeInfo();
    rapport(u"DELKONTROLL 3.1: KNUTEPUNKT STATISTIKK\n\n");
    sorter(noder);
    std::vector<NodeRad> rader;
    int32_t blinde = 0, paaKant = 0;
    const bool advar = !t.deaktiverBlindnode;
    const double radius = t.sokeradiusKnutepktkontroll;
    for (size_t i = 0; i < noder.size();) {
        size_t j = i + 1;
        while (j < noder.size() && noder[j].nord == noder[i].nord && noder[j].ost == noder[i].ost &&
               noder[j].lag == noder[i].lag)
            ++j;
        bool mangler = false, ulik = false;
        for (size_t k = i; k < j; ++k) {
            mangler |= noder[k].hoyde == INGEN_HOYDE;
            if (k > i && noder[k].hoyde != noder[k - 1].hoyde)
                ulik = true;
        }
        const int art = !mangler && !ulik ? 0 : !ulik ? 2 : !mangler ? 1 : 3;
        const int32_t orden = static_cast<int32_t>(j - i);
        auto rad = std::find_if(rader.begin(), rader.end(),
                                [&](const NodeRad& r) { return r.lag == noder[i].lag && r.orden == orden; });
        if (rad == rader.end()) {
            rader.push_back({noder[i].lag, orden, {}});
            rad = rader.end() - 1;
        }
        ++rad->antall[static_cast<size_t>(art)];
        if (orden == 1) {
            const Node& n = noder[i];
            ++blinde;
            if (advar)
                qc_registrerForGruppe(n.serienr, 3028, u"", 14, n.punkt);
            const double m = radius == -2 ? n.noyaktighet / 100.0 : radius;
            if (n.nord <= h.minNord + m || n.nord >= h.maxNord - m || n.ost <= h.minOst + m ||
                n.ost >= h.maxOst - m)
                ++paaKant;
        }
        i = j;
    }
    if (noder.empty()) {
        rapport(u"    Ingen knutepunkt på fila!\n");
        rapport(u"\n\n");
        return;
    }
    std::stable_sort(rader.begin(), rader.end(), [](const NodeRad& a, const NodeRad& b) {
        return std::tie(a.lag, a.orden) < std::tie(b.lag, b.orden);
    });
    const std::u16string strek = u"    -----------------------------------------------------------------\n";
    rapport(strek);
    rapport(u"    Knutepunktlag   Nodetype   Antall     3D     2D  2D ulik H  2D/3D\n");
    rapport(strek);
    for (size_t i = 0; i < rader.size(); ++i) {
        const auto& r = rader[i];
        if (i > 0 && rader[i - 1].lag == r.lag)
            rapport(u"%s", std::u16string(14, u' '));
        else
            rapport(u"    %6d    ", int(r.lag));
        const auto& a = r.antall;
        rapport(u"%10d-er    %6d %6d %6d  %6d   %6d\n", int(r.orden), int(a[0] + a[1] + a[2] + a[3]),
                int(a[0]), int(a[2]), int(a[1]), int(a[3]));
    }
    rapport(strek);
    rapport(u"\n    Antall knutepunkt: %d\n", static_cast<int>(noder.size()));
    if (blinde == 0) {
        rapport(u"    Antall blindnoder: %d \n", 0);
    } else if (advar) {
        rapport(u"    Antall blindnoder: %d hvorav %d på område kant.", int(blinde), int(paaKant));
        if (radius == -2)
            rapport(u" (omr.kant +/- nøyaktighet)\n");
        else
            rapport(u" (omr.kant +/- %.1lf meter)\n", radius);
    }
    rapport(u"    Antall punkt på fila: %ld\n", static_cast<long>(punkter));
    if (advar && blinde > 0) {
        const int16_t n = static_cast<int16_t>(std::min<int32_t>(blinde, 32767));
        meldingTekst(3001, parameterTekst(3001, &n)->c_str());
    }
    rapport(u"\n\n");
}

// A group's elements one after another in one text, with where each begins:
// two groups have the same elements when both are the same.
struct Elementliste {
    std::u16string tekst;
    std::vector<uint32_t> start;
    size_t antall() const { return start.size(); }
    std::u16string_view forste() const {
        return std::u16string_view(tekst).substr(0, start.size() > 1 ? start[1] : tekst.size());
    }
    bool operator==(const Elementliste&) const = default;
};

// The information lines of the group in t's buffer joined into elements,
// the serial number left out; l is a room for each line.
void elementerIBufferet(CTirbo& t, int16_t antGi, std::u16string& l, Elementliste& ut) {
    // Word after word straight into the elements; the second word, the
    // serial number, counts as empty.
    ut.tekst.clear();
    ut.start.clear();
    // Room for all the lines at once: the words are appended one by one.
    size_t lengde = 0;
    for (int16_t i = 1; i <= antGi; ++i)
        lengde += std::char_traits<char16_t>::length(t.LC_GetGiPeker(i));
    ut.tekst.reserve(lengde);
    size_t nr = 0;
    for (int16_t i = 1; i <= antGi; ++i) {
        l.assign(t.LC_GetGiPeker(i));
        qc_kuttKommentar(l);
        qc_forHvertOrd(l, [&](std::u16string_view o) {
            if (nr == 1)
                o = {};
            if (nr == 0 || qc_nivaa(o) == 2)
                ut.start.push_back(static_cast<uint32_t>(ut.tekst.size()));
            ut.tekst += o;
            ++nr;
        });
    }
}

// Two groups that can be merged.
struct Par {
    int32_t s1;
    std::u16string n1;
    int32_t s2;
    std::u16string n2;
    bool kurve;   // the first is of a curve type: neither registered nor written
};

// A node point as the reader finds it for the merging section.
struct Knute {
    double nord = 0, ost = 0, hoyde = INGEN_HOYDE;
    int16_t lag = 0;
    int32_t serienr = 0;
};

// The merging section's pairs found on the reader at the end of its last
// walk, from the node points it found there, and those nodes sorted: for the
// section to take when they are its own. Either the reader finds them or the
// section looks first, which leaves them (and the element lists) to it.
struct Sammenslaaing {
    enum Tilstand { Ledig, Regner, Ferdig, Tatt };
    std::mutex laas;
    std::condition_variable cv;
    Tilstand tilstand = Ledig;
    std::atomic<bool> tatt{false};   // the section has looked: no more nodes
    std::vector<Knute> noder;
    std::vector<Par> par;
    std::u16string rader;   // their rows of the section
    int32_t brukt = 0;      // element lists the reader compared
};

std::shared_ptr<Sammenslaaing>& sammenslaaingForut() {
    static std::shared_ptr<Sammenslaaing> s;
    return s;
}

int32_t& sammenslaaingBrukt() {
    static int32_t n = 0;
    return n;
}

// The element lists of the groups with node points found on the reader.
std::shared_ptr<Underveis<Elementliste>>& elementerForut() {
    static std::shared_ptr<Underveis<Elementliste>> e;
    return e;
}

int32_t& elementerBrukt() {
    static int32_t n = 0;
    return n;
}

// The group's information lines joined into elements, the serial number
// left out: the reader's list of the group when it found one, else read.
bool elementer(int32_t serienr, Elementliste& ut) {
    CTirbo* t = filbase();
    LC_BGR bgr;
    if (!t || !filbaseFil() || !t->LC_FiSn(filbaseFil(), serienr, &bgr))
        return false;
    // Taken once: a group asked for again is read again.
    if (auto* funnet = elementerForut() && bgr.pFil == filbaseFil() ? elementerForut()->ved(bgr.lNr) : nullptr) {
        ++elementerBrukt();
        ut = std::move(**funnet);
        funnet->reset();
        return true;
    }
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    if (t->LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info) < 0)
        return false;
    static std::u16string l;   // one room for every line
    elementerIBufferet(*t, antGi, l, ut);
    return true;
}

// The elements of the groups read so far, by serial number (none when the
// group could not be read), with the times they were asked for: a line
// takes part in a node at each of its ends, and is let go after the second.
struct LesteElementer {
    std::optional<Elementliste> elementer;
    int bruk = 0;
};
using Elementer = std::unordered_map<int32_t, LesteElementer>;

// hent gives a group's elements by its serial number, as elementer does.
template <class Hent>
LesteElementer& elementerAv(Elementer& lest, int32_t serienr, Hent& hent) {
    auto it = lest.find(serienr);
    if (it == lest.end()) {
        Elementliste e;
        it = lest.emplace(serienr, LesteElementer{hent(serienr, e) ? std::optional(std::move(e)) : std::nullopt, 0})
                 .first;
    }
    ++it->second.bruk;
    return it->second;
}

void slipp(Elementer& lest, int32_t serienr) {
    if (auto it = lest.find(serienr); it != lest.end() && it->second.bruk >= 2)
        lest.erase(it);
}

template <class Hent>
int16_t likGruppeinfo(Elementer& lest, int32_t s1, int32_t s2, std::u16string& navn1, std::u16string& navn2,
                      Hent& hent) {
    if (s1 == s2)
        return 0;
    const LesteElementer& ea = elementerAv(lest, s1, hent);
    if (!ea.elementer) {
        slipp(lest, s1);
        return 0;
    }
    const LesteElementer& eb = elementerAv(lest, s2, hent);
    int16_t lik = 0;
    if (eb.elementer) {
        const auto& a = *ea.elementer;
        const auto& b = *eb.elementer;
        if (a.antall() > 0 && b.antall() > 0 && a.antall() == b.antall()) {
            const std::u16string_view fa = a.forste(), fb = b.forste();
            navn1.assign(fa.substr(fa.empty() ? 0 : 1));
            navn2.assign(fb.substr(fb.empty() ? 0 : 1));
            lik = navn1 == navn2 && a == b ? 1 : 0;
        }
    }
    slipp(lest, s1);
    slipp(lest, s2);
    return lik;
}

bool kurvetype(const std::u16string& n) {
    return n == u"BUE" || n == u"BUEP" || n == u"SIRKEL" || n == u"SIRKELP" || n == u"KLOTOIDE" ||
           n == u"BEZIER";
}

// A pair's column, "%-12s %6ld" cut and padded to 22 as "%-22.22s" writes
// it: made by hand, for a file of lines has a line for nearly every node.
void leggTilKolonne(std::u16string& ut, std::u16string_view navn, int32_t serienr) {
    const size_t fra = ut.size();
    ut += navn;
    if (navn.size() < 12)
        ut.append(12 - navn.size(), u' ');
    ut += u' ';
    leggTilTall(ut, serienr, 6);
    if (ut.size() - fra > 22)
        ut.resize(fra + 22);
    else
        ut.append(22 - (ut.size() - fra), u' ');
}

// The pairs of the merging section, each as it is found (funnet), from the
// sorted nodes: the two groups of a node of two, when their elements are the
// same. hent gives a group's elements, as elementer does.
template <class N, class Hent, class Funnet>
void finnPar(const std::vector<N>& noder, Hent hent, Funnet funnet) {
    Elementer lest;
    for (size_t i = 0; i < noder.size();) {
        size_t j = i + 1;
        while (j < noder.size() && noder[j].nord == noder[i].nord && noder[j].ost == noder[i].ost &&
               noder[j].hoyde == noder[i].hoyde && noder[j].lag == noder[i].lag)
            ++j;
        if (j - i == 2) {
            std::u16string n1, n2;
            if (likGruppeinfo(lest, noder[i].serienr, noder[i + 1].serienr, n1, n2, hent) == 1)
                funnet(Par{noder[i].serienr, n1.substr(0, 15), noder[i + 1].serienr, n2.substr(0, 15), kurvetype(n1)});
        }
        i = j;
    }
}

// The pairs that the reader found, when it found them from the same nodes:
// the walk's, sorted. Waits while the reader is at them; once this has
// looked, the reader leaves them, and the lists are the walk's to take.
std::optional<std::pair<std::vector<Par>, std::u16string>> parForut(const std::vector<Node>& noder) {
    const std::shared_ptr<Sammenslaaing> f = sammenslaaingForut();
    if (!f)
        return std::nullopt;
    std::unique_lock l(f->laas);
    f->cv.wait(l, [&] { return f->tilstand != Sammenslaaing::Regner; });
    const bool ferdig = f->tilstand == Sammenslaaing::Ferdig;
    f->tilstand = Sammenslaaing::Tatt;
    f->tatt.store(true, std::memory_order_relaxed);
    if (!ferdig || f->noder.size() != noder.size())
        return std::nullopt;
    for (size_t i = 0; i < noder.size(); ++i) {
        const Knute& a = f->noder[i];
        const Node& b = noder[i];
        if (!(a.nord == b.nord && a.ost == b.ost && a.hoyde == b.hoyde && a.lag == b.lag && a.serienr == b.serienr))
            return std::nullopt;
    }
    elementerBrukt() += f->brukt;
    ++sammenslaaingBrukt();
    return std::pair{std::move(f->par), std::move(f->rader)};
}

// A pair's row of the section, added to ut (none for a curve type).
void leggTilRad(std::u16string& ut, const Par& p) {
    if (p.kurve)
        return;
    ut.append(8, u' ');
    leggTilKolonne(ut, p.n1, p.s1);
    ut += u' ';
    leggTilKolonne(ut, p.n2, p.s2);
    ut += u'\n';
}

void skrivSammenslaaing(std::vector<Node>& noder) {
    if (!qc_samledeRader() || !sortert(noder))
        sorter(noder);
    auto registrer = [](const Par& p) {
        if (p.kurve)
            return;
        std::u16string tekst;
        leggTilTall(tekst, p.s2);
        qc_registrerUtenPost(3015, qc_filNummer(), p.s1, 0, tekst, 15);
    };
    std::vector<Par> par;
    std::optional<std::u16string> radTekst;   // the rows, made with the pairs
    if (auto forut = parForut(noder)) {
        par = std::move(forut->first);
        radTekst = std::move(forut->second);
        for (const auto& p : par)
            registrer(p);
    } else {
        finnPar(noder, elementer, [&](Par&& p) {
            registrer(p);
            par.push_back(std::move(p));
        });
    }
    rapport(u"DELKONTROLL 3.2: GRUPPER SOM KAN SLÅES SAMMEN\n\n");
    if (par.empty()) {
        rapport(u"    Ingen grupper som kan slåes sammen er funnet!\n");
    } else {
        const std::u16string strek = u"        ---------------------------------------------\n";
        rapport(u"    2'er noder med lik gruppe informasjon:\n\n");
        rapport(strek);
        rapport(u"        Gruppe 1               Gruppe 2\n");
        rapport(strek);
        if (radTekst && qc_samledeRader()) {
            skrivRapport(*radTekst);
        } else {
            std::u16string linje;
            Rapportrader rader;
            for (const auto& p : par) {
                linje.clear();
                leggTilRad(linje, p);
                rader.legg(linje);
            }
            rader.skriv();
        }
        rapport(strek);
    }
    rapport(u"\n\n");
}

// The connectable points: per tolerance step, the node types met at line ends.
struct Knyttbar {
    int32_t steg = 1;
    std::array<Nodetabell, 4> tabeller;
};

void leggTilNode(std::vector<NodeRad>& tabell, int32_t orden, int art) {
    for (auto& r : tabell)
        if (r.lag == 0 && r.orden == orden) {
            ++r.antall[static_cast<size_t>(art)];
            return;
        }
    NodeRad r;
    r.orden = orden;
    ++r.antall[static_cast<size_t>(art)];
    tabell.push_back(r);
}

void naboer(Knyttbar& k, double nord, double ost, double hoyde, double tol) {
    CTirbo* t = filbase();
    const int steg = tol != 0 ? 4 : 1;
    k.steg = steg;
    std::array<int32_t, 4> antall{1, 1, 1, 1};
    std::array<bool, 4> mangler{}, ulik{};
    const int32_t egen = gruppe().nummer;
    LC_GEOSOK sok;
    t->LC_SokOmr(&sok, ost - 3 * tol, nord - 3 * tol, ost + 3 * tol, nord + 3 * tol);
    LC_BGR bgr;
    for (int16_t funnet = t->LC_SokFoerste(&sok, &bgr); funnet; funnet = t->LC_SokNeste(&sok, &bgr)) {
        if (bgr.pFil == filbaseFil() && bgr.lNr == egen)
            continue;
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        if (t->LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info) < 0 || antPkt <= 0)
            continue;
        if (!t->LC_GrBerorerVindu(ost - 3 * tol, nord - 3 * tol, ost + 3 * tol, nord + 3 * tol))
            continue;
        int32_t naermest = 1;
        double best = -1;
        for (int32_t p = 1; p <= antPkt; ++p) {
            double a = 0, n = 0;
            t->LC_GetTK(p, &a, &n);
            const double d = std::hypot(a - ost, n - nord);
            if (best < 0 || d < best) {
                best = d;
                naermest = p;
            }
        }
        double a = 0, n = 0;
        t->LC_GetTK(naermest, &a, &n);
        const double th = t->LC_GetTH(naermest);
        const double h = th == LC_INGEN_VERDI ? INGEN_HOYDE : th;
        for (int j = 0; j < steg; ++j) {
            if (hoyde == INGEN_HOYDE)
                mangler[static_cast<size_t>(j)] = true;
            if (std::fabs(n - nord) <= j * tol && std::fabs(a - ost) <= j * tol) {
                ++antall[static_cast<size_t>(j)];
                if (h == INGEN_HOYDE)
                    mangler[static_cast<size_t>(j)] = true;
                if (h != hoyde)
                    ulik[static_cast<size_t>(j)] = true;
            }
        }
    }
    t->LC_AvsluttSok(&sok);
    for (int j = 0; j < steg; ++j) {
        const size_t s = static_cast<size_t>(j);
        if (antall[s] == 1)
            continue;
        const int art = !mangler[s] && !ulik[s] ? 0 : mangler[s] && !ulik[s] ? 2 : !mangler[s] ? 1 : 3;
        leggTilNode(k.tabeller[s], antall[s], art);
    }
}

void knyttbareEnder(Knyttbar& k, double radius) {
    CTirbo* t = filbase();
    const int32_t n = gruppe().antallPunkter;
    if (!t || n <= 0)
        return;
    struct Ende {
        double nord, ost, hoyde, tol;
    };
    std::vector<Ende> ender;
    for (int32_t p : {int32_t{1}, n}) {
        if (t->LC_GetKp(p) != 0)
            continue;
        Ende e{};
        t->LC_GetTK(p, &e.ost, &e.nord);
        const double h = t->LC_GetTH(p);
        e.hoyde = h == LC_INGEN_VERDI ? INGEN_HOYDE : h;
        e.tol = radius;
        if (radius == -2) {
            const int32_t nk = punktKvalitet(p).noyaktighet;
            e.tol = nk > 0 ? nk / 100.0 : 0.0;
        }
        ender.push_back(e);
    }
    for (const auto& e : ender)
        naboer(k, e.nord, e.ost, e.hoyde, e.tol);
    qc_gjenopprettGruppe();
}

} // namespace

void qc_skrivKnyttbare(std::array<Nodetabell, 4>& tabeller, int64_t punkter, double tol) {
    rapport(u"DELKONTROLL 3.3: KNYTTBARE PUNKT\n\n");
    rapport(u"    Det er totalt %ld punkt på fila.\n\n", static_cast<long>(punkter));
    const std::u16string tekst = tol == -2 ? std::u16string(u"nøyaktighet") : UT_Fmt(u"%.1lf meter", tol);
    const int steg = tol == 0 ? 1 : 4;
    // Each point of a node was counted once per member: whole 32-bit counts.
    for (auto& r : tabeller[0])
        if (r.orden > 0)
            for (auto& a : r.antall)
                a /= r.orden;
    for (int s = 0; s < steg; ++s) {
        auto& tab = tabeller[static_cast<size_t>(s)];
        rapport(u"    Toleranse = %d x %s\n", s, tekst);
        rapport(u"    ----------------------------------------------------\n\n");
        if (tab.empty()) {
            rapport(u"    Ingen knyttbare punkt funnet!\n");
        } else {
            rapport(u"    Nodefordeling:\n\n");
            std::stable_sort(tab.begin(), tab.end(), [](const NodeRad& a, const NodeRad& b) {
                return std::tie(a.lag, a.orden) < std::tie(b.lag, b.orden);
            });
            const std::u16string strek = u"    -------------------------------------------------\n";
            rapport(strek);
            rapport(u"    Nodetype   Antall     3D     2D  2D ulik H  2D/3D\n");
            rapport(strek);
            long mulige = 0;
            for (const auto& r : tab) {
                if (r.orden <= 1)
                    continue;
                const auto& a = r.antall;
                const long sum = static_cast<long>(a[0]) + a[1] + a[2] + a[3];
                rapport(u"    %5d-er   %6ld %6d %6d  %6d   %6d\n", int(r.orden), sum, int(a[0]), int(a[2]),
                        int(a[1]), int(a[3]));
                mulige += static_cast<long>(r.orden) * sum;
            }
            rapport(strek);
            rapport(u"\n    Antall mulige knutepunkt: %ld\n", mulige);
        }
        rapport(u"\n\n");
    }
}

namespace {

class Knutepunktgang : public Stadiegang {
public:
    int16_t start() override {
        elementerBrukt() = 0;
        sammenslaaingBrukt() = 0;
        rapport(u"KNUTEPUNKT KONTROLL\n");
        rapport(u"===================\n\n");
        return 0;
    }
    bool aktiv() const override { return noenFlagg(14, 16); }
    int16_t gruppe(int16_t r) override {
        auto& t = tilstand();
        const auto& g = pruvik::gruppe();
        if (r >= 0 && g.antallPunkter > 0) {
            if (t.kontrollValg[14] || t.kontrollValg[15])
                samleNoder(noder_);
            punkter_ += g.antallPunkter;
            if (t.kontrollValg[16]) {
                const double d = qc_zozoVersjonTall();
                const bool linje = d >= 4.0 ? (g.type == GT_KURVE || g.type == GT_BUEP || g.type == GT_SIRKELP)
                                            : gtGeometri(g.type) == 2;
                if (linje)
                    knyttbareEnder(knyttbar_, t.sokeradiusKnutepktkontroll);
            }
        }
        return 0;
    }
    int16_t slutt() override {
        auto& t = tilstand();
        if (t.kontrollValg[14])
            skrivKnutepunkt(noder_, punkter_);
        if (t.kontrollValg[15])
            skrivSammenslaaing(noder_);
        if (t.kontrollValg[16])
            qc_skrivKnyttbare(knyttbar_.tabeller, punkter_, t.sokeradiusKnutepktkontroll);
        return 0;
    }

private:
    std::vector<Node> noder_;
    Knyttbar knyttbar_;
    int64_t punkter_ = 0;
};

} // namespace

std::unique_ptr<Stadiegang> knutepunktgang() { return std::make_unique<Knutepunktgang>(); }

Underveisdel qc_elementerUnderveis() {
    auto e = std::make_shared<Underveis<Elementliste>>();
    elementerForut() = e;
    return underveisdel(e, [l = std::u16string()](CTirbo& t, std::optional<Elementliste>& liste, int16_t navn,
                                                  int16_t antGi, int32_t antPkt) mutable {
        // Only a group with node points takes part in a node.
        int32_t p = 1;
        int16_t kp = 0;
        if (navn >= 0 && antPkt > 0 && t.LC_FinnKp(&p, antPkt, &kp))
            elementerIBufferet(t, antGi, l, liste.emplace());
    });
}

void qc_glemElementerUnderveis() {
    elementerForut().reset();
    sammenslaaingForut().reset();
}

Underveisdel qc_sammenslaaingUnderveis() {
    auto s = std::make_shared<Sammenslaaing>();
    sammenslaaingForut() = s;
    // The element lists that the reader found before: only those are
    // compared, for reading a group here could say what the walk says.
    struct Gang {
        std::shared_ptr<Sammenslaaing> s;
        std::shared_ptr<Underveis<Elementliste>> elementer = elementerForut();
        int32_t antall = 0;
        LC_FILADM* fil = nullptr;
        CTirbo* leser = nullptr;
    };
    auto g = std::make_shared<Gang>();
    g->s = s;
    auto finnPaaLeseren = [g] {
        Sammenslaaing& s = *g->s;
        {
            std::lock_guard l(s.laas);
            if (s.tilstand != Sammenslaaing::Ledig)
                return;
            s.tilstand = Sammenslaaing::Regner;
        }
        bool hel = g->elementer && g->leser && g->fil;
        try {
            std::stable_sort(s.noder.begin(), s.noder.end(), nodeFor<Knute>);
            auto hent = [&](int32_t serienr, Elementliste& ut) {
                LC_BGR bgr;
                if (!hel || !g->leser->LC_FiSn(g->fil, serienr, &bgr))
                    return hel = false;
                const auto* funnet = bgr.pFil == g->fil ? g->elementer->ved(bgr.lNr) : nullptr;
                if (!funnet)
                    return hel = false;
                ut = **funnet;
                ++s.brukt;
                return true;
            };
            if (hel)
                finnPar(s.noder, hent, [&](Par&& p) {
                    leggTilRad(s.rader, p);
                    s.par.push_back(std::move(p));
                });
        } catch (...) {
            hel = false;   // the section finds them, and must not wait for ever
        }
        {
            std::lock_guard l(s.laas);
            s.tilstand = hel ? Sammenslaaing::Ferdig : Sammenslaaing::Tatt;
        }
        s.cv.notify_all();
    };
    return {[g](int32_t antall) { g->antall = antall; },
            [g](CTirbo& t, int32_t, int16_t navn, int16_t, int32_t antPkt) {
                // Once the section has looked, the nodes are of no use.
                if (g->s->tatt.load(std::memory_order_relaxed))
                    return;
                LC_BGR bgr{};
                if (navn < 0 || antPkt <= 0 || !t.LC_GetCurBgr(&bgr))
                    return;
                g->leser = &t;
                g->fil = bgr.pFil;
                const int32_t serienr = t.LC_GetSn();
                forHvertKnutepunkt(t, antPkt, [&](int32_t, int16_t kp, double nord, double ost, double hoyde) {
                    g->s->noder.push_back(Knute{nord, ost, hoyde, kp, serienr});
                });
            },
            [g, finnPaaLeseren](int32_t n) {
                if (n == g->antall)
                    finnPaaLeseren();
            }};
}

int32_t qc_sammenslaaingUnderveisBrukt() { return sammenslaaingBrukt(); }

int32_t qc_elementerUnderveisBrukt() { return elementerBrukt(); }

int16_t knutepunktkontroll() { return gaaGjennom(*knutepunktgang()); }

} // namespace pruvik

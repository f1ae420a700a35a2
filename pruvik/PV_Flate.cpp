/*
 * Checks the surfaces of the file open in the file base: whether the groups they refer to exist
 * and stand once, whether neighbouring boundaries meet in position, height and kp, and whether the
 * first point lies inside. Flategang first goes through the transitions of the whole file, then
 * collects findings surface by surface into one FlateInnsamling, and writes the report sections at
 * the end. The transitions, and the references and point answer of each surface, may have been
 * found ahead on another thread; they are taken when they belong to the same file, else worked out
 * at their turn. Reading a boundary replaces the surface in the file base's buffer, so what is
 * needed of the surface is copied first or the group is read again.
 */
#include "PV_Flate.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CTirbo.h"
#include "LC_Typer.h"
#include "PV_Filbase.h"
#include "PV_Gruppe.h"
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


// One row of the lists in section 4.1: the group that refers, and the number referred to without
// its direction sign.
struct RefPost {
    int32_t serienr;
    int16_t type;
    int32_t ref;
};

// One row of section 4.2. From flateFunn ref1 and ref2 are serial numbers; from kpOvergang they
// are the references as written, so a minus sign there shows a boundary used backwards.
struct FlatePost {
    int32_t serienr;
    int32_t type;
    int32_t ref1, ref2;
    std::u16string kommentar;
};

// hoyde stays at LC_INGEN_VERDI when heights were not asked for, and overgang then compares
// positions alone.
struct Ende {
    double nord = 0, ost = 0, hoyde = LC_INGEN_VERDI;
    int16_t kp = 0;
};

struct Grense {
    Ende start, slutt;
    int32_t antallPunkter = 0;
    int16_t type = -1;
    int32_t serienr = 0;
};

// The ends of the boundaries read, by serial number and heights asked for,
// in the group's own direction: a boundary serves two surfaces, and each
// surface is walked by more than one check.
using Grenseender = std::map<std::pair<int32_t, bool>, std::optional<Grense>>;

// flater is filled both by the transitions and by the kp check, and the limit of 100 in kpOvergang
// counts the two together. flestSerienr is the surface that flestPunkt belongs to.
struct FlateInnsamling {
    std::vector<RefPost> mangler, gjentatt;
    std::vector<FlatePost> flater;
    std::vector<int32_t> repPunkt;
    int32_t overMaks = 0, flestPunkt = 0, flestSerienr = 0;
    Grenseender ender;
};

// The transitions between the boundaries of every surface of a file, in the
// order of the walk: each surface's progress (no text) and then its breaks.
struct Overgang {
    int32_t flate = 0;
    double prosent = 0;
    int32_t denne = 0, forrige = 0;
    std::u16string tekst;
};
// fil, antall and hoyder say what the findings were made from; flateOverganger compares all three
// before it uses them.
struct Overganger {
    const LC_FILADM* fil = nullptr;
    int32_t antall = 0;
    bool hoyder = false;
    std::vector<Overgang> funn;
    Grenseender ender;
};

std::optional<Overganger>& overgangerForut() {
    static std::optional<Overganger> o;
    return o;
}

// Works on the group in t's buffer, so it must be called before any boundary is read there. The
// list is a copy and stays good afterwards.
std::vector<int32_t> referanser(CTirbo& t) {
    const int32_t n = t.LC_AntallRef();
    std::vector<int32_t> ref(static_cast<size_t>(std::max(n, 0)));
    if (n > 0) {
        int16_t linje = 1, pos = 0;
        // Cut to the number that LC_GetRef says it delivered, which need not be the number asked
        // for.
        ref.resize(static_cast<size_t>(t.LC_GetRef(ref.data(), n, &linje, &pos)));
    }
    return ref;
}

// The ends of a boundary group in its own direction.
std::optional<Grense> lesGrenseEnder(CTirbo& t, LC_FILADM& fil, int32_t serienr, bool hoyder) {
    // Leaves the boundary in t's buffer in place of the group that was there. Nothing is returned
    // for a number not in the file, an unreadable group, a group without points, or a reference to
    // another surface.
    LC_BGR bgr;
    if (!t.LC_FiSn(&fil, serienr, &bgr))
        return std::nullopt;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    const int16_t navn = t.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
    if (navn < 0 || navn == L_FLATE || antPkt <= 0)
        return std::nullopt;
    Grense g;
    g.antallPunkter = antPkt;
    g.type = navn;
    g.serienr = serienr;
    auto ende = [&](int32_t p) {
        Ende e;
        t.LC_GetTK(p, &e.ost, &e.nord);
        if (hoyder) {
            e.hoyde = t.LC_GetHoyde(p);
        }
        e.kp = t.LC_GetKp(p);
        return e;
    };
    // Points are numbered from 1, so the last one is antPkt itself.
    g.start = ende(1);
    g.slutt = ende(antPkt);
    return g;
}

// The ends of a boundary group in the reference's direction.
std::optional<Grense> grenseEnder(CTirbo& t, LC_FILADM* fil, Grenseender& ender, int32_t ref, bool hoyder) {
    // The sign is left out of the key, so 7 and -7 share one entry. Whether heights were asked for
    // is part of it, as an entry read without them cannot serve a check that needs them.
    const auto nokkel = std::pair{std::abs(ref), hoyder};
    auto it = ender.find(nokkel);
    // A boundary that could not be read is kept as an empty entry too, so it is looked for in the
    // file only once.
    if (it == ender.end())
        it = ender.emplace(nokkel, fil ? lesGrenseEnder(t, *fil, std::abs(ref), hoyder) : std::nullopt).first;
    std::optional<Grense> g = it->second;
    // A negative reference runs the boundary backwards: for -7 the start is the last point of
    // group 7. The swap is done on the copy, as the stored entry must keep the group's own
    // direction for the next surface.
    if (g && ref < 0)
        std::swap(g->start, g->slutt);
    return g;
}

void flateFunn(FlateInnsamling& in, int16_t kode, int32_t flate, int32_t g1, int32_t g2,
               const std::u16string& tekst) {
    // Only the row in the report is cut to 69 characters; the text registered below is whole.
    in.flater.push_back({flate, 12, g1, g2, tekst.substr(0, 69)});
    qc_registrerForGruppe(flate, kode, tekst, 19, 0);
    // Each of the two boundaries also gets a record naming the other, so the break can be found
    // from either side.
    if (g1 > 0 && g2 > 0) {
        qc_registrerUtenPost(kode, qc_filNummer(), g1, 0, UT_Fmt(u"mot grense %ld", static_cast<long>(g2)), 19);
        qc_registrerUtenPost(kode, qc_filNummer(), g2, 0, UT_Fmt(u"mot grense %ld", static_cast<long>(g1)), 19);
    }
}

// The transition from one boundary's end to the next one's start; a text
// when they do not meet.
std::optional<std::u16string> overgang(const Ende& a, const Ende& b, int32_t denne, int32_t forrige) {
    // The tolerance holds for each axis by itself: ends 0.0000005 apart in nord meet, ends
    // 0.000002 apart do not.
    const bool ulikPos = std::fabs(a.nord - b.nord) > 1e-6 || std::fabs(a.ost - b.ost) > 1e-6;
    // Heights count only when both ends have one; if either lacks it, the position alone decides.
    if (a.hoyde != LC_INGEN_VERDI && b.hoyde != LC_INGEN_VERDI) {
        const bool ulikH = std::fabs(a.hoyde - b.hoyde) > 1e-6;
        if (ulikPos)
            return UT_Fmt(ulikH ? u"mellom gruppe %ld og gruppe %ld + høyde" : u"mellom gruppe %ld og gruppe %ld",
                          static_cast<long>(denne), static_cast<long>(forrige));
        if (ulikH)
            return UT_Fmt(u"(høyde) mellom gruppe %ld og gruppe %ld", static_cast<long>(denne),
                          static_cast<long>(forrige));
        return std::nullopt;
    }
    if (ulikPos)
        return UT_Fmt(u"mellom gruppe %ld og gruppe %ld", static_cast<long>(denne), static_cast<long>(forrige));
    return std::nullopt;
}

bool sirkel(int16_t type) { return type == L_SIRKEL || type == L_SIRKELP; }

void ringOvergang(CTirbo& t, LC_FILADM& fil, Overganger& o, const std::vector<int32_t>& ring, int32_t flate) {
    // Boundaries without readable ends are left out before the comparison, so their neighbours are
    // compared with each other: of 1, 2, 3 with 2 missing, the end of 1 is held against the start
    // of 3.
    std::vector<Grense> g;
    for (int32_t r : ring)
        if (auto e = grenseEnder(t, &fil, o.ender, r, o.hoyder))
            g.push_back(*e);
    // b is the boundary being entered and a the one before it, which gives denne and forrige their
    // order in the text.
    auto brudd = [&](const Grense& a, const Grense& b) {
        if (auto tekst = overgang(a.slutt, b.start, b.serienr, a.serienr))
            o.funn.push_back({flate, 0, b.serienr, a.serienr, std::move(*tekst)});
    };
    for (size_t i = 1; i < g.size(); ++i)
        if (!sirkel(g[i].type))
            brudd(g[i - 1], g[i]);
    // Closes the ring from the last boundary to the first. With a single boundary both are the
    // same, so its own end must meet its own start.
    if (!g.empty() && !sirkel(g.front().type) && !sirkel(g.back().type))
        brudd(g.back(), g.front());
}

// The rings of a reference list: the outer ring outside the island marks,
// then each island.
std::vector<std::vector<int32_t>> ringer(const std::vector<int32_t>& ref) {
    // The outer ring is always the first element, even when empty. References after an island go
    // back to it: 1, 2, LC_REF_START, 3, 4, LC_REF_SLUTT, 5 gives {1, 2, 5} and {3, 4}.
    std::vector<std::vector<int32_t>> ut(1);
    bool oy = false;
    for (int32_t r : ref) {
        if (r == LC_REF_START) {
            oy = true;
            ut.emplace_back();
        } else if (r == LC_REF_SLUTT) {
            oy = false;
        } else {
            (oy ? ut.back() : ut.front()).push_back(r);
        }
    }
    return ut;
}

// Reads the file base only, so that it can be done ahead on the file base's
// thread; its progress and findings are given out at the stage's turn.
Overganger finnOverganger(CTirbo& t, LC_FILADM& fil, bool hoyder) {
    Overganger o;
    o.fil = &fil;
    o.antall = fil.lAntGr;
    o.hoyder = hoyder;
    for (int32_t nr = 0; nr < fil.lAntGr; ++nr) {
        LC_BGR bgr{&fil, nr};
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        // An unreadable group gives a negative number and is passed over here together with the
        // other types.
        if (t.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info) != L_FLATE)
            continue;
        // The serial number and the references are taken before ringOvergang, which reads
        // boundaries into the same buffer.
        const int32_t snr = t.LC_GetSn();
        // Progress is only noted, ahead of the surface's breaks, so that replaying the list gives
        // the same order as a walk done at its turn. Group number 49 of 200 is noted as 25
        // percent.
        if (visFremdrift(snr))
            o.funn.push_back({snr, (nr + 1) * 100.0 / fil.lAntGr, 0, 0, {}});
        const auto ref = referanser(t);
        for (const auto& ring : ringer(ref))
            ringOvergang(t, fil, o, ring, snr);
    }
    return o;
}

int16_t flateOverganger(FlateInnsamling& in, bool hoyder) {
    CTirbo* t = filbase();
    LC_FILADM* fil = filbaseFil();
    // The store is emptied before anything else is decided, so findings made ahead are used once
    // at most and cannot reach a later run.
    std::optional<Overganger> ahead = std::exchange(overgangerForut(), std::nullopt);
    if (!t || !fil)
        return 0;
    // The transitions found ahead serve when they were of this file, as it
    // is now; a stop at a surface's progress ends the stage there.
    Overganger o = ahead && ahead->fil == fil && ahead->antall == fil->lAntGr && ahead->hoyder == hoyder
                       ? std::move(*ahead)
                       : finnOverganger(*t, *fil, hoyder);
    // The ends are kept for the kp check. It asks without heights, so it meets ready entries here
    // when this walk was without heights too; otherwise it reads its own.
    in.ender = std::move(o.ender);
    for (const auto& f : o.funn) {
        // An empty text marks a progress entry; overgang never returns an empty text for a break.
        if (f.tekst.empty()) {
            if (sendFremdrift(f.flate, f.prosent) < 0)
                return -1;
        } else {
            flateFunn(in, 2109, f.flate, f.denne, f.forrige, f.tekst);
        }
    }
    return 0;
}

// A surface as the reader found it: its references, and whether its first
// point lies in it.
struct IFlaten {
    // Compared in Forutfunn::ta with the file the run reads; a finding from another file is not
    // taken.
    const LC_FILADM* fil = nullptr;
    std::vector<int32_t> ref;
    int16_t svar = 0;
};

// Filled on the reader's thread while the run takes from it. The counter klar in Underveis
// separates the two: a group is looked at only once the reader has reported it done.
Forutfunn<IFlaten>& iFlatenForut() {
    static Forutfunn<IFlaten> f;
    return f;
}

bool& referanserEnGang() {
    static bool paa = true;
    return paa;
}

// The references of the surface in the base for the parts of its walk: the
// reader's when it found them, else read at the first part that asks. The
// parts leave the surface in the base as they found it.
class Flatereferanser {
public:
    // Only the pointer is kept, so the finding must outlive this object.
    explicit Flatereferanser(const IFlaten* funnet) : funnet_(funnet) {}
    const std::vector<int32_t>& operator()() {
        if (funnet_)
            return funnet_->ref;
        // Reads whatever group the base holds, which is why each part has to leave the surface
        // there. With referanserEnGang off the list is read anew at each call, and a reference
        // returned earlier then shows the new list.
        if (!lest_ || !referanserEnGang())
            lest_ = referanser(*filbase());
        return *lest_;
    }
    const IFlaten* funnet() const { return funnet_; }

private:
    const IFlaten* funnet_;
    std::optional<std::vector<int32_t>> lest_;
};

void flateReferanser(FlateInnsamling& in, Flatereferanser& referanser) {
    CTirbo* t = filbase();
    const auto& g = gruppe();
    const auto& ref = referanser();
    std::vector<int32_t> rene;
    // Island marks are not group numbers and must not be looked up. Without the sign, 7 and -7
    // count as the same reference below.
    for (int32_t r : ref)
        if (r != LC_REF_START && r != LC_REF_SLUTT)
            rene.push_back(std::abs(r));
    // Looked up once for each occurrence: a missing group referred to twice gives two rows here
    // and one among the repeated ones.
    for (int32_t r : rene) {
        LC_BGR bgr;
        if (!t->LC_FiSn(filbaseFil(), r, &bgr))
            in.mangler.push_back({g.serienr, g.type, r});
    }
    // Each equal pair gives a row, so a reference that stands three times gives three.
    for (size_t i = 0; i < rene.size(); ++i)
        for (size_t j = i + 1; j < rene.size(); ++j)
            if (rene[i] == rene[j])
                in.gjentatt.push_back({g.serienr, g.type, rene[i]});
}

// Compares the boundaries from fra to til, both included, and adds up their points except those of
// the first. For a closed ring flateKp adds the first through the closing pair: with 10, 20 and 30
// points the run gives 50 and the closing 10.
void kpOvergang(CTirbo& t, FlateInnsamling& in, const std::vector<int32_t>& ref, size_t fra, size_t til,
                int64_t& punkter, bool utenKp, int32_t flate, int16_t flatetype) {
    auto forrige = grenseEnder(t, filbaseFil(), in.ender, ref[fra], false);
    if (!forrige)
        return;
    for (size_t i = fra + 1; i <= til && i < ref.size(); ++i) {
        auto denne = grenseEnder(t, filbaseFil(), in.ender, ref[i], false);
        // A boundary that cannot be read, or an L_SIRKELP, ends the run; neither its points nor
        // those after it are counted in this call.
        if (!denne || denne->type == L_SIRKELP)
            return;
        punkter += denne->antallPunkter;
        // Zero counts as no kp, so 0 against 0 is a finding and 5 against 5 is not.
        const bool god = forrige->slutt.kp != 0 && denne->start.kp != 0 && forrige->slutt.kp == denne->start.kp;
        // With utenKp, or once flater holds 100 rows, neither row nor record is made, but the walk
        // goes on because the points must still be counted.
        if (!god && denne->type != L_SIRKEL && !utenKp && in.flater.size() < 100) {
            const long a = forrige->serienr, b = denne->serienr;
            in.flater.push_back({flate, flatetype, ref[i - 1], ref[i], u"Ikke ...KP"});
            const int16_t fnr = qc_filNummer();
            qc_registrerUtenPost(2110, fnr, flate, 0, UT_Fmt(u"mellom gruppe %ld og %ld.", a, b), 19);
            // The point to look at is numbered in the boundary's own direction: the end of a
            // boundary of 12 points is point 12, but point 1 when the reference is negative. For
            // the start of the next one it is the other way round.
            qc_registrerUtenPost(2110, fnr, forrige->serienr, ref[i - 1] < 0 ? 1 : forrige->antallPunkter,
                                 UT_Fmt(u"mellom gruppe %ld og %ld. Kontrollèr punkt !", a, b), 19);
            qc_registrerUtenPost(2110, fnr, denne->serienr, ref[i] < 0 ? denne->antallPunkter : 1,
                                 UT_Fmt(u"mellom gruppe %ld og %ld. Kontrollèr punkt !", b, a), 19);
        }
        forrige = denne;
    }
}

void flateKp(FlateInnsamling& in, bool utenKp, Flatereferanser& referanser) {
    CTirbo* t = filbase();
    const auto& g = gruppe();
    const int32_t flate = g.serienr;
    const int16_t flatetype = g.type;
    const auto& ref = referanser();
    int64_t punkter = 0;
    // The runs between the island marks.
    size_t start = 0;
    // The extra step at i == ref.size() ends the last run. Marks beside each other or at the end
    // give no run: 1, 2, LC_REF_START, 3, 4, LC_REF_SLUTT gives indexes 0 to 1 and 3 to 4.
    for (size_t i = 0; i <= ref.size(); ++i) {
        if (i == ref.size() || ref[i] == LC_REF_START || ref[i] == LC_REF_SLUTT) {
            if (i > start)
                kpOvergang(*t, in, ref, start, i - 1, punkter, utenKp, flate, flatetype);
            start = i + 1;
        }
    }
    // Only a GT_FLATE is closed; for a GT_TRASE the last boundary is not compared with the first.
    if (flatetype == GT_FLATE) {
        for (const auto& ring : ringer(ref)) {
            if (ring.size() < 2 || ring.back() == 0 || ring.front() == 0)
                continue;
            // A list of two, last and then first, lets the same routine check the closing of the
            // ring.
            const std::vector<int32_t> lukking = {ring.back(), ring.front()};
            kpOvergang(*t, in, lukking, 0, 1, punkter, utenKp, flate, flatetype);
        }
    }
    // The boundaries read above have replaced the surface in the buffer, and representasjonspunkt
    // asks the base about the surface afterwards.
    qc_gjenopprettGruppe();
    if (punkter > tilstand().makspkt)
        ++in.overMaks;
    // Strictly greater, so among surfaces with equally many points the first one is named.
    if (punkter > in.flestPunkt) {
        in.flestPunkt = static_cast<int32_t>(punkter);
        in.flestSerienr = flate;
    }
}

// The surface's first point in the surface in t's buffer.
int16_t forstePunktIFlaten(CTirbo& t) {
    // t must hold the surface itself, since both the point and the area asked about are taken from
    // its buffer. An answer of 0 is treated as outside.
    double ost = 0, nord = 0;
    t.LC_GetTK(1, &ost, &nord);
    return t.LC_PunktIFlate(ost, nord);
}

void representasjonspunkt(FlateInnsamling& in, Flatereferanser& referanser) {
    CTirbo* t = filbase();
    const auto& g = gruppe();
    const IFlaten* funnet = referanser.funnet();
    // A surface without references has no area to lie in. It gets a code of its own but shares the
    // list of section 4.3.
    if (referanser().empty()) {
        in.repPunkt.push_back(g.serienr);
        qc_registrerUtenPost(2041, qc_filNummer(), g.serienr, 0,
                             UT_Fmt(u"[.FLATE:%i]", static_cast<int>(g.serienr)), 20);
        return;
    }
    if (g.antallPunkter <= 0)
        return;
    // The base is asked only when the reader left no answer for this surface.
    if ((funnet ? funnet->svar : forstePunktIFlaten(*t)) == 0) {
        in.repPunkt.push_back(g.serienr);
        qc_registrerUtenPost(2027, qc_filNummer(), g.serienr, 0, u" ", 20);
    }
}

// The records for missing and repeated references are made here as the rows are written; the other
// checks register theirs when they find them.
void skriv41(const FlateInnsamling& in) {
    rapport(u"DELKONTROLL 4.1: ULOVLIGE REFERANSER\n\n");
    if (in.mangler.empty()) {
        rapport(u"    Det er ikke funnet ulovlige referanser.\n");
    } else {
        rapport(u"    Grupper som inneholder referanser til grupper som ikke finnes:\n");
        rapport(u"    -------------------------------------\n");
        rapport(u"      Snr   Gruppenavn      Refererer til\n");
        rapport(u"    -------------------------------------\n");
        for (const auto& r : in.mangler) {
            rapport(u"   %6ld:  %-15.15s  %6ld:\n", static_cast<long>(r.serienr), gtNavn(r.type),
                    static_cast<long>(r.ref));
            qc_registrerUtenPost(2036, qc_filNummer(), r.serienr, 0, UT_Fmt(u"%ld", static_cast<long>(r.ref)), 18);
        }
        rapport(u"    -------------------------------------\n");
        meldingTekst(2005, UT_Fmt(u"%ld", static_cast<long>(in.mangler.size())).c_str());
    }
    if (!in.gjentatt.empty()) {
        rapport(u"\n");
        rapport(u"    Grupper som inneholder samme referanse flere ganger:\n");
        rapport(u"    -----------------------------------\n");
        rapport(u"      Snr   Gruppenavn      Referanse\n");
        rapport(u"    -----------------------------------\n");
        for (const auto& r : in.gjentatt) {
            rapport(u"   %6ld:  %-15.15s  %6ld:\n", static_cast<long>(r.serienr), gtNavn(r.type),
                    static_cast<long>(r.ref));
            qc_registrerUtenPost(2035, qc_filNummer(), r.serienr, 0, UT_Fmt(u"%ld", static_cast<long>(r.ref)), 18);
        }
        rapport(u"    -----------------------------------\n");
        const int32_t n = static_cast<int32_t>(in.gjentatt.size());
        meldingTekst(2037, parameterTekst(2037, &n)->c_str());
    }
    rapport(u"\n\n");
}

void skriv42(const FlateInnsamling& in) {
    rapport(u"DELKONTROLL 4.2: FLATEKONTROLL\n\n");
    if (in.flater.empty()) {
        rapport(u"    Det er ikke funnet feil i flategrenser.\n");
    } else {
        const std::u16string strek = u"    -----------------------------------------------------------------------\n";
        rapport(u"    Sammenheng mellom referanser:\n\n");
        rapport(strek);
        rapport(u"      Snr    Gruppenavn       Ref 1   Ref 2  Kommentar\n");
        rapport(strek);
        std::u16string rad;   // one room for every row
        Rapportrader rader;
        for (const auto& f : in.flater) {
            qc_flateRad(rad, f.serienr, static_cast<int16_t>(f.type), f.ref1, f.ref2, f.kommentar);
            rader.legg(rad);
        }
        rader.skriv();
        rapport(strek);
        // Held at 32767 because the count is handed on as 16 bits: 40000 rows would otherwise turn
        // negative.
        const int16_t n = static_cast<int16_t>(std::min<size_t>(in.flater.size(), 32767));
        meldingTekst(2112, parameterTekst(2112, &n)->c_str());
    }
    // Stands outside the branch above, so large surfaces are reported even when no boundary has a
    // fault.
    if (in.overMaks > 0) {
        rapport(u"\n    Det er funnet %ld flater som har mer enn %ld punkt.\n", static_cast<long>(in.overMaks),
                static_cast<long>(tilstand().makspkt));
        rapport(u"    Flaten %ld: har flest punkt (%ld stk).\n", static_cast<long>(in.flestSerienr),
                static_cast<long>(in.flestPunkt));
    }
    rapport(u"\n\n");
}

void skriv43(const FlateInnsamling& in) {
    rapport(u"DELKONTROLL 4.3: REPRESENTASJONSPUNKT\n\n");
    if (in.repPunkt.empty()) {
        rapport(u"    Ingen ulovlige representasjonspunkt er funnet.\n");
    } else {
        rapport(u"    Følgende flater har representasjonspunkt utenfor sine grenser:\n\n");
        // Five numbers to a line; the line break after the loop is for an unfinished line only.
        // Seven numbers give lines of five and two, ten give two full lines and no extra break.
        for (size_t i = 0; i < in.repPunkt.size(); ++i) {
            rapport(u"    %6ld:", static_cast<long>(in.repPunkt[i]));
            if (i % 5 == 4)
                rapport(u"\n");
        }
        if (in.repPunkt.size() % 5 != 0)
            rapport(u"\n");
        meldingTekst(2027, UT_Fmt(u"%ld", static_cast<long>(in.repPunkt.size())).c_str());
    }
    rapport(u"\n\n");
}

} // namespace

namespace {

class Flategang : public Stadiegang {
public:
    // The transitions are gone through whatever parts are chosen. Their records are made at once,
    // while their rows show only if slutt writes section 4.2.
    int16_t start() override {
        rapport(u"FLATEKONTROLL\n");
        rapport(u"=============\n\n");
        if (!filbase())
            return -1;
        return flateOverganger(in_, !tilstand().kontrollerUtenHoyde) < 0 ? -1 : 0;
    }
    bool aktiv() const override { return noenFlagg(18, 20); }
    int16_t gruppe(int16_t r) override {
        auto& t = tilstand();
        const auto& g = pruvik::gruppe();
        // flagg is the info that LC_RxGr gave for the group. A negative r passes the group by
        // without a check.
        if (r >= 0 && (g.flagg & 0x08)) {
            // The surface as the reader found it, taken once for all three.
            const auto funnet = iFlatenForut().ta(g.nummer, filbaseFil());
            // funnet must stand before f and live as long, as f points into it.
            Flatereferanser f(funnet ? &*funnet : nullptr);
            if (t.kontrollValg[18]) {
                flateReferanser(in_, f);
                // Puts the surface back after the lookups, since the next part may read its points
                // or references from the base.
                qc_gjenopprettGruppe();
            }
            if (t.kontrollValg[19] && (g.type == GT_FLATE || g.type == GT_TRASE))
                flateKp(in_, t.kontrollerUtenKP != 0, f);
            if (t.kontrollValg[20] && g.type == GT_FLATE)
                representasjonspunkt(in_, f);
        }
        return 0;
    }
    int16_t slutt() override {
        auto& t = tilstand();
        if (t.kontrollValg[18])
            skriv41(in_);
        if (t.kontrollValg[19])
            skriv42(in_);
        if (t.kontrollValg[20])
            skriv43(in_);
        return 0;
    }

private:
    FlateInnsamling in_;
};

} // namespace

void qc_flateRad(std::u16string& ut, int32_t serienr, int16_t type, int32_t ref1, int32_t ref2,
                 std::u16string_view kommentar) {
    // Starts the row afresh, so the caller can hand in the same string for every row.
    ut.assign(4, u' ');
    leggTilTall(ut, serienr, 6);
    ut += u":  ";
    // "%-15.15s": cut and padded to 15.
    const std::u16string_view navn = gtNavn(type);
    const size_t n = std::min<size_t>(navn.size(), 15);
    ut.append(navn.data(), n);
    // A name of 5 characters gets 10 spaces; one of 20 was cut to 15 and gets none, which keeps
    // the columns in line.
    ut.append(15 - n, u' ');
    ut += u' ';
    leggTilTall(ut, ref1, 6);
    ut += u": ";
    leggTilTall(ut, ref2, 6);
    ut += u": ";
    ut += kommentar;
    ut += u'\n';
}

std::unique_ptr<Stadiegang> flategang() { return std::make_unique<Flategang>(); }

// hoyder must be what Flategang::start will ask for, or the result is dropped and the walk done
// again at its turn.
void qc_flateOvergangerForut(CTirbo& t, LC_FILADM& fil, bool hoyder) {
    overgangerForut() = finnOverganger(t, fil, hoyder);
}

void qc_glemFlateOvergangerForut() { overgangerForut().reset(); }

Underveisdel qc_representasjonspunktUnderveis() {
    // Runs on the reader's thread and so uses only t, never filbase() or gruppe(). Other groups,
    // and surfaces without points, leave the finding empty, and the stage then reads the surface
    // itself.
    return iFlatenForut().del([](CTirbo& t, std::optional<IFlaten>& funn, int16_t navn, int16_t, int32_t antPkt) {
        LC_BGR bgr{};
        if (navn == L_FLATE && antPkt > 0 && t.LC_GetCurBgr(&bgr)) {
            // The file is taken from the reader's current group, as ta compares it with the run's.
            // The references are copied out before the point is tested.
            IFlaten f{bgr.pFil, referanser(t), 0};
            f.svar = forstePunktIFlaten(t);
            funn = std::move(f);
        }
    });
}

// Lets go of the findings but leaves brukt standing, so the count can still be read; del sets it
// back to zero.
void qc_glemRepresentasjonspunktUnderveis() { iFlatenForut().u.reset(); }

int32_t qc_representasjonspunktUnderveisBrukt() { return iFlatenForut().brukt; }

void qc_settReferanserEnGang(bool paa) { referanserEnGang() = paa; }

// The stage object is a temporary that lives until gaaGjennom returns, so nothing may keep a
// reference to it.
int16_t flatekontroll() { return gaaGjennom(*flategang()); }

} // namespace pruvik

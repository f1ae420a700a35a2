#include "PV_Filbase.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "CTirbo.h"
#include "CTirboMsgHandler.h"
#include "CTirboTjenester.h"
#include "LC_Typer.h"
#include "LI_Geo.h"
#include "PV_Bufferpunkter.h"
#include "PV_Gruppe.h"
#include "PV_Hode.h"
#include "PV_Kjoring.h"
#include "PV_Meldingstabell.h"
#include "PV_Tilstand.h"
#include "UT_Format.h"
#include "UT_Sti.h"

namespace pruvik {

namespace {

// A message of the file base kept while it opens the file on its own thread.
struct Fanget {
    int16_t nr;
    std::u16string etikett, tekst;
};

class Meldinger : public CTirboMsgHandler {
public:
    Meldinger() { m_ucError = 1; }
    ~Meldinger() override;
    void Error(int16_t nr, std::u16string_view etikett, std::u16string_view tekst) override {
        if (fanget)
            fanget->push_back({nr, std::u16string(etikett), std::u16string(tekst)});
        else
            filbaseMelding(nr, etikett, tekst);
    }
    // Set while only the opening thread uses the file base.
    std::vector<Fanget>* fanget = nullptr;
};
Meldinger::~Meldinger() = default;

// The opening begun ahead: what D3 would have learnt and been told. Its
// thread may go on with the work after the opening on a reader of the file
// once the base is ready to be taken over.
struct Forut {
    std::mutex laas;
    std::condition_variable cv;
    bool klar = false;       // the base is the taker's
    bool overtatt = false;   // its file is the run's
    std::jthread trad;
    bool ledig = false;
    bool aapnet = false;
    LC_FILADM* fil = nullptr;
    std::vector<Fanget> meldinger;
    std::exception_ptr unntak;
};

struct Filbase {
    Meldinger meldinger;
    std::unique_ptr<CTirbo> tirbo;
    LC_FILADM* fil = nullptr;
    std::unique_ptr<Forut> forut;
};

Filbase& fb() {
    static Filbase f;
    return f;
}

bool& leserForut() {
    static bool paa = true;
    return paa;
}

bool& leserForutFoerst() {
    static bool paa = false;
    return paa;
}

// Whether another program holds the file: a write lock that cannot be had.
bool erLedig(const std::u16string& navn) {
    const std::string sti = UT_TilPath(navn).string();
    const int fd = ::open(sti.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ledig = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (ledig)
        ::flock(fd, LOCK_UN);
    ::close(fd);
    return ledig;
}

// A data error stops the run; the report's fatal list and the message file
// say why, so that it is not taken for a stop by the user.
void stoppForFeil(const std::u16string& grunn) {
    auto& t = tilstand();
    if (t.stoppGrunn.empty()) {
        t.stoppGrunn = grunn;
        filKjoring().fatalListe.push_back(grunn);
    }
    t.stopp = 1;
}

// The opening begun ahead is ready to be taken over; its messages are no
// longer kept. None when there is none, or it was taken over.
Forut* klarForut() {
    auto& f = fb();
    if (!f.forut || f.forut->overtatt)
        return nullptr;
    std::unique_lock l(f.forut->laas);
    f.forut->cv.wait(l, [&] { return f.forut->klar; });
    f.meldinger.fanget = nullptr;
    return f.forut.get();
}

// Set while the run waits for the thread: a walk on the reader ends.
std::atomic<bool>& forutVentes() {
    static std::atomic<bool> v{false};
    return v;
}

// The opening begun ahead has ended, with the work after it.
Forut* ventForut() {
    auto& f = fb();
    if (!f.forut)
        return nullptr;
    if (f.forut->trad.joinable()) {
        forutVentes().store(true, std::memory_order_relaxed);
        f.forut->trad.join();
    }
    f.meldinger.fanget = nullptr;
    return f.forut.get();
}

// An opening begun ahead that no stage took over is closed.
void lukkForut(bool lagreIndekser) {
    auto& f = fb();
    if (Forut* fo = ventForut(); fo && !fo->overtatt && fo->fil && f.tirbo)
        f.tirbo->LC_CloseDatafil(fo->fil, lagreIndekser ? LC_IDX_LAGRE : LC_IDX_SLETT, 0);
    f.forut.reset();
}

} // namespace

CTirbo* filbase() { return fb().tirbo.get(); }
LC_FILADM* filbaseFil() { return fb().fil; }

void lagFilbase() {
    auto& f = fb();
    ventForut();
    f.forut.reset();
    f.fil = nullptr;
    f.tirbo = std::make_unique<CTirbo>();
    f.tirbo->LC_SetMsgHandler(&f.meldinger);
}

void slettFilbase() {
    auto& f = fb();
    ventForut();
    f.forut.reset();
    f.fil = nullptr;
    f.tirbo.reset();
}

void filbaseMelding(int16_t nr, std::u16string_view etikett, std::u16string_view tekst) {
    auto& t = tilstand();
    if (!noenFlagg(2, 38))
        return;
    const char16_t* tabell = u"";
    const int16_t alvor = LC_GetFeilmelding(nr >= 1000 ? static_cast<int16_t>(nr - 1000) : nr, &tabell);
    if (alvor >= 1 && alvor <= 3) {
        if (tekst.find(u".RASTER") != std::u16string_view::npos)
            return;
        const std::u16string grunn = UT_Fmt(u"Tirbo FEIL: %s %s  %s", tabell, tekst, etikett);
        stoppForFeil(grunn);
        if (t.meldinger)
            sendMelding(grunn + u"\n", MT_FEIL);
    } else if (alvor == 4) {
        const std::u16string grunn = UT_Fmt(u"Tirbo FATAL: %s %s  %s", tabell, tekst, etikett);
        if (t.meldinger)
            sendMelding(grunn + u"\n", MT_FEIL);
        reisFatal(1023, nullptr);
        stoppForFeil(grunn);
    }
}

void qc_settLeserForut(bool paa) { leserForut() = paa; }
void qc_settLeserForutFoerst(bool paa) { leserForutFoerst() = paa; }

void ventFilbaseEtterarbeid() { ventForut(); }

void aapneIFilbaseForut(Forarbeid arbeid) {
    auto& f = fb();
    lukkForut(false);
    if (!f.tirbo)
        lagFilbase();
    f.forut = std::make_unique<Forut>();
    Forut* fo = f.forut.get();
    CTirbo* t = f.tirbo.get();
    f.meldinger.fanget = &fo->meldinger;
    forutVentes().store(false, std::memory_order_relaxed);
    fo->trad = std::jthread([fo, t, navn = filKjoring().zozoNavn, arbeid = std::move(arbeid),
                             medLeser = leserForut()] {
        // What the file base says in the work ahead belongs to reads that
        // come again at their turn: it is said there, and the work is not used.
        auto gjor = [&](const std::function<void(CTirbo&, LC_FILADM&)>& hva, CTirbo& base,
                        std::vector<Fanget>& meldinger, const std::function<void()>& glem) {
            const size_t antall = meldinger.size();
            bool brukbar = true;
            try {
                hva(base, *fo->fil);
            } catch (const std::exception&) {
                brukbar = false;   // done again at its turn
            }
            if (!brukbar || meldinger.size() != antall) {
                meldinger.resize(antall);
                if (glem)
                    glem();
            }
        };
        std::unique_ptr<CTirbo> leser;
        try {
            fo->ledig = erLedig(navn);
            int16_t status = 0;
            fo->aapnet = fo->ledig && t->LC_OpenSos(navn, LC_IDX_BYGG, 0, &fo->fil, &status) && fo->fil;
            if (fo->aapnet && arbeid.gjor)
                gjor(arbeid.gjor, *t, fo->meldinger, arbeid.glem);
            if (fo->aapnet && (arbeid.etter || !arbeid.underveis.empty() || !arbeid.sist.empty())) {
                if (medLeser) {
                    try {
                        // The run's first area search puts the rectangles
                        // into the tree, which the reader's group entries
                        // hold: that is done now, as the search would.
                        LI_ByggGeo(fo->fil);
                        leser = t->LC_LagLeser();
                    } catch (const std::exception&) {
                        leser.reset();   // done on the base, as without one
                    }
                }
                if (!leser && arbeid.etter)
                    gjor(arbeid.etter, *t, fo->meldinger, arbeid.glemEtter);
            }
        } catch (...) {
            fo->unntak = std::current_exception();
            leser.reset();
        }
        {
            std::lock_guard l(fo->laas);
            fo->klar = true;
        }
        fo->cv.notify_one();
        if (!leser)
            return;
        // The base is the run's now: the reader's messages are kept apart,
        // and what the reader would write to the log (faulty references of
        // surfaces) is not written, as the run reads the same groups.
        HL_Demper demper;
        Meldinger egne;
        std::vector<Fanget> fanget;
        egne.fanget = &fanget;
        leser->LC_SetMsgHandler(&egne);
        if (!arbeid.underveis.empty()) {
            try {
                qc_gaaUnderveis(*leser, *fo->fil, arbeid.underveis);
            } catch (...) {
                // What it kept until then stands; the run does the rest.
            }
        }
        if (arbeid.etter) {
            try {
                gjor(arbeid.etter, *leser, fanget, arbeid.glemEtter);
            } catch (...) {
                if (arbeid.glemEtter)
                    arbeid.glemEtter();
            }
        }
        if (!arbeid.sist.empty()) {
            try {
                qc_gaaUnderveis(*leser, *fo->fil, arbeid.sist);
            } catch (...) {
                // What it kept until then stands; the run does the rest.
            }
        }
        leser.reset();
    });
}

namespace {

// While the work underveis walks the reader, its messages are only noted.
class Notert : public CTirboMsgHandler {
public:
    explicit Notert(CTirbo& leser) : leser_(leser), for_(leser.LC_GetMsgHandler()) {
        m_ucError = 1;
        leser_.LC_SetMsgHandler(this);
    }
    ~Notert() override;
    void Error(int16_t, std::u16string_view, std::u16string_view) override { sagt = true; }
    bool sagt = false;

private:
    CTirbo& leser_;
    CTirboMsgHandler* for_;
};
Notert::~Notert() { leser_.LC_SetMsgHandler(for_); }

} // namespace

void qc_gaaUnderveis(CTirbo& leser, LC_FILADM& fil, const std::vector<Underveisdel>& deler) {
    Notert notert(leser);
    try {
        const int32_t antall = std::max<int32_t>(fil.lAntGr, 0);
        for (const auto& d : deler)
            d.rom(antall);
        for (int32_t nr = 0; nr < antall && !forutVentes().load(std::memory_order_relaxed); ++nr) {
            LC_BGR bgr{&fil, nr};
            int16_t antGi = 0;
            int32_t antPkt = 0;
            uint16_t info = 0;
            const int16_t navn = leser.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
            if (notert.sagt)
                break;
            for (const auto& d : deler)
                d.finn(leser, nr, navn, antGi, antPkt);
            // What a part read beyond the group may have been said: the
            // group is left to the run, which says it.
            if (notert.sagt)
                break;
            for (const auto& d : deler)
                d.ferdig(nr + 1);
        }
    } catch (const std::exception&) {
        // The groups found until then stand; the run does the rest.
    }
}

int16_t aapneIFilbase() {
    auto& f = fb();
    auto& t = tilstand();
    const std::u16string& navn = filKjoring().zozoNavn;
    // An opening begun ahead is taken over as though it were done now.
    // Its thread may still do the work after the opening on a reader.
    Forut* fo = klarForut();
    // The reader's work done whole before the run goes on, so that all it
    // finds is there to be taken (tests; it needs nothing of the run).
    if (fo && leserForutFoerst() && fo->trad.joinable())
        fo->trad.join();
    if (fo)
        fo->overtatt = true;
    if (fo && fo->unntak)
        std::rethrow_exception(fo->unntak);
    if (!(fo ? fo->ledig : erLedig(navn))) {
        if (t.meldinger) {
            sendMelding(UT_Fmt(u"Får ikke åpnet filen %s", navn), MT_INFO);
            sendMelding(u"Sjekk om andre programmer bruker denne filen.", MT_INFO);
        }
        reisFatal(1023, nullptr);
        t.stopp = 1;
        return -1;
    }
    if (!f.tirbo)
        lagFilbase();
    int16_t status = 0;
    f.fil = nullptr;
    bool aapnet = false;
    if (fo) {
        for (const auto& m : fo->meldinger)
            filbaseMelding(m.nr, m.etikett, m.tekst);
        f.fil = fo->fil;
        aapnet = fo->aapnet;
    } else {
        aapnet = f.tirbo->LC_OpenSos(navn, LC_IDX_BYGG, 0, &f.fil, &status) != 0;
    }
    if (!aapnet || !f.fil) {
        f.fil = nullptr;
        reisFatal(1017, nullptr);
        return -1;
    }
    gruppe().basemodus = true;
    gruppe().nummer = -1;
    return 0;
}

void lukkIFilbase(bool lagreIndekser) {
    auto& f = fb();
    lukkForut(lagreIndekser);
    if (f.tirbo && f.fil)
        f.tirbo->LC_CloseDatafil(f.fil, lagreIndekser ? LC_IDX_LAGRE : LC_IDX_SLETT, 0);
    f.fil = nullptr;
    gruppe().basemodus = false;
    gruppe().tokens.clear();
    gruppe().slutt = true;
}

void nullstillFilbase() {
    lukkIFilbase(false);
    fb().tirbo.reset();
}

int32_t qc_antallGrupperBase() { return fb().fil ? fb().fil->lAntGr : 0; }

int16_t qc_lesGruppeBase() {
    auto& f = fb();
    auto& g = gruppe();
    qc_merkGruppeLest();
    qc_tomTokens(g.tokens);
    if (!f.tirbo || !f.fil) {
        g.slutt = true;
        return 0;
    }
    int32_t nr = g.slutt ? 0 : g.nummer + 1;
    g.slutt = false;
    int16_t antGi = 0, navnNr = -1;
    int32_t antPkt = 0;
    uint16_t info = 0;
    for (; nr < f.fil->lAntGr; ++nr) {
        LC_BGR bgr{f.fil, nr};
        navnNr = f.tirbo->LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
        if (navnNr >= 0)
            break;
    }
    if (nr >= f.fil->lAntGr) {
        g.slutt = true;
        return 0;
    }
    g.nummer = nr;
    g.antallElementer = antGi;
    g.antallPunkter = antPkt;
    g.flagg = info;
    g.koordinatFlagg = 0;
    // One room for the lines of every group.
    static std::u16string linje;
    for (int16_t i = 1; i <= antGi; ++i) {
        linje.assign(f.tirbo->LC_GetGiPeker(i));
        qc_kuttKommentar(linje);
        qc_nasjonaleTegn(linje);
        qc_leggTilOrd(g.tokens, linje);
    }
    if (g.tokens.empty())
        return 0;
    g.navn = g.tokens[0].substr(g.tokens[0].empty() ? 0 : 1, 20);
    g.type = navnNr;
    g.serienr = 0;
    if (g.tokens.size() > 1 && !g.tokens[1].empty() && g.tokens[1][0] >= u'0' && g.tokens[1][0] <= u'9') {
        int32_t n = 0;
        qc_lesHeltall(g.tokens[1].substr(0, g.tokens[1].find_first_not_of(u"0123456789")), n);
        g.serienr = n;
    }
    if (g.serienr > g.hoyesteSerienr)
        g.hoyesteSerienr = g.serienr;
    Kvalitet* maal = &g.kvalitet;
    if (g.type == GT_HODE) {
        if (int16_t r = qc_lesHode(); r < 0)
            return r;
        maal = &g.hodeKvalitet;
    } else if (g.type == GT_SLUTT) {
        g.slutt = true;
    }
    qc_lesKvalitet(g.tokens, 2, *maal);
    return 0;
}

namespace {
std::vector<std::u16string> punktOrd(int32_t punkt) {
    CTirbo* t = filbase();
    const char16_t* pi = t ? Bufferpunkter(*t).pi(punkt) : nullptr;
    if (!pi || !*pi)
        return {};
    std::u16string tekst = pi;
    qc_kuttKommentar(tekst);
    qc_nasjonaleTegn(tekst);
    return qc_ord(tekst);
}
} // namespace

void qc_punktKvalitetArvet(Kvalitet& k, int32_t punkt) {
    k = Kvalitet{};
    const auto ord = punktOrd(punkt);
    if (ord.empty())
        return;
    qc_lesKvalitet(TokenListe(ord.begin(), ord.end()), 3, k);
    qc_arvKvalitet(k, qc_hentKvalitet(3));
}

std::u16string qc_punktTema(int32_t punkt) {
    const auto ord = punktOrd(punkt);
    for (size_t i = 0; i + 1 < ord.size(); ++i)
        if (ord[i] == u"...PTEMA")
            return ord[i + 1];
    return {};
}

void qc_gjenopprettGruppe() {
    auto& f = fb();
    auto& g = gruppe();
    if (!f.tirbo || !f.fil || g.slutt || g.nummer < 0)
        return;
    LC_BGR bgr{f.fil, g.nummer};
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    f.tirbo->LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
}

} // namespace pruvik

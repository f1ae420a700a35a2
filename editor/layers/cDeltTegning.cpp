#include "cDeltTegning.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include "CTirbo.h"
#include "LC_Utvalg.h"
#include "TegneJobb.h"
#include "cDatalag.h"
#include "cTegneregler.h"

namespace {

std::atomic<int32_t> g_traader{0};
std::atomic<size_t> g_fraAntall{4096};
std::atomic<size_t> g_lagtOver{0};
std::atomic<size_t> g_tegnetIgjen{0};
std::atomic<size_t> g_overtatt{0};
std::atomic<bool> g_ventPaaOvertak{false};

bool lesPost(CTirbo& base, const LC_BGR& bgr)
{
    const int16_t navn = base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    return navn >= 0 && navn != L_HODE;
}

// Post i of [.., til) is drawn next: the tables of those a little ahead
// are asked of the cache meanwhile, in two steps (what the first fetches
// leads to the second).
void varmFremover(const cTegneregler& regler, const std::vector<cTegnepost>& poster, size_t i, size_t til)
{
    if (i + 8 < til)
        regler.VarmKjentGruppe(poster[i + 8].bgr, 1);
    if (i + 4 < til)
        regler.VarmKjentGruppe(poster[i + 4].bgr, 2);
}

void tegnPost(CTirbo& base, cTegneregler& regler, const cTegnepost& p, bool medMasker)
{
    regler.SettPrioritet(p.prioritet);
    if (regler.TegnKjentGruppe(p.bgr, p.hva, TR_EGEN_FARGE))
        return;
    if (!lesPost(base, p.bgr))
        return;
    if (medMasker)
        regler.AktiverMasker();
    regler.TegnGruppe(p.hva, TR_EGEN_FARGE, 1, INT32_MAX);
}

// Every pixel untouched or opaque: laid over another picture it gives what
// drawing on that picture gives.
bool heleEllerTomme(const QImage& bilde)
{
    const int b = bilde.width(), h = bilde.height();
    for (int y = 0; y < h; ++y) {
        const auto* p = reinterpret_cast<const uint32_t*>(bilde.constScanLine(y));
        // A row at a time: the alpha of every pixel 0 or 255.
        bool hel = true;
        for (int x = 0; x < b; ++x) {
            const uint32_t a = p[x] >> 24;
            hel &= a == 0 || a == 0xFF;
        }
        if (!hel)
            return false;
    }
    return true;
}

// The opaque pixels of a share's picture over the picture below.
void leggOver(QImage& under, const QImage& over)
{
    const int b = under.width(), h = under.height();
    for (int y = 0; y < h; ++y) {
        auto* d = reinterpret_cast<uint32_t*>(under.scanLine(y));
        const auto* s = reinterpret_cast<const uint32_t*>(over.constScanLine(y));
        for (int x = 0; x < b; ++x)
            d[x] = (s[x] >> 24) ? s[x] : d[x];
    }
}

// The threads of one split: each runs arbeid(share number) from share 1 on,
// while the layer's thread does share 0. The threads stop at the abort
// (asked by the layer's thread while it waits) and are joined before the
// object goes; what a thread threw is thrown on the layer's thread.
class Traadlag {
public:
    Traadlag(size_t deler, std::function<void(size_t, const std::atomic<bool>&)> arbeid)
        : arbeid_(std::move(arbeid)), feil_(deler)
    {
        try {
            for (size_t d = 1; d < deler; ++d)
                traader_.emplace_back([this, d] {
                    try {
                        arbeid_(d, stopp_);
                    } catch (...) {
                        feil_[d] = std::current_exception();
                    }
                    std::lock_guard laas(laas_);
                    ++ferdige_;
                    ferdig_.notify_all();
                });
        } catch (...) {
            stoppOgVent();
            throw;
        }
    }
    ~Traadlag() { stoppOgVent(); }
    Traadlag(const Traadlag&) = delete;
    Traadlag& operator=(const Traadlag&) = delete;

    // Waits for the threads, asking avbrutt now and then; false when aborted.
    bool Vent(const std::function<bool()>& avbrutt)
    {
        // Woken when a thread is done; the abort is asked between, not
        // under the lock.
        const auto alle = [this] { return ferdige_ >= traader_.size(); };
        for (;;) {
            {
                std::unique_lock laas(laas_);
                if (ferdig_.wait_for(laas, std::chrono::milliseconds(5), alle))
                    break;
            }
            if (avbrutt && avbrutt()) {
                stopp_ = true;
                return false;
            }
        }
        for (const std::exception_ptr& e : feil_)
            if (e)
                std::rethrow_exception(e);
        return !stopp_;
    }
    void Stopp() { stopp_ = true; }

private:
    void stoppOgVent()
    {
        stopp_ = true;
        for (std::thread& t : traader_)
            t.join();
    }

    std::function<void(size_t, const std::atomic<bool>&)> arbeid_;
    std::vector<std::exception_ptr> feil_;
    std::atomic<bool> stopp_{false};
    std::mutex laas_;
    std::condition_variable ferdig_;
    size_t ferdige_ = 0;  // under laas_
    std::vector<std::thread> traader_;
};

// The cores the process may run on (a process bound to some cores gets
// no more threads than they).
int32_t maskinensKjerner()
{
    cpu_set_t sett;
    CPU_ZERO(&sett);
    if (sched_getaffinity(0, sizeof(sett), &sett) == 0)
        return CPU_COUNT(&sett);
    return static_cast<int32_t>(std::thread::hardware_concurrency());
}

// Share d of n items of k shares: [fra(d), fra(d + 1)).
size_t fra(size_t d, size_t n, size_t k)
{
    return n * d / k;
}

// The layer's thread's share of a drawing's groups against an even one:
// learnt from the last split drawing, where the threads' shares took
// unequal times (the groups after differ from those before; the layer's
// thread lays the shares over at the end).
std::atomic<double> g_egenAndel{1.0};

// The drawing's shares: the layer's thread's first, the rest even.
std::vector<size_t> tegneandeler(size_t n, size_t k)
{
    std::vector<size_t> grenser(k + 1, n);
    grenser[0] = 0;
    if (k < 2)
        return grenser;
    const double kd = static_cast<double>(k);
    const double forste = std::clamp(g_egenAndel.load() / kd, 0.5 / kd, 1.5 / kd);
    const size_t egen = std::min(n, static_cast<size_t>(static_cast<double>(n) * forste));
    for (size_t d = 1; d < k; ++d)
        grenser[d] = egen + (n - egen) * (d - 1) / (k - 1);
    return grenser;
}

// After a split drawing: the share that would have taken the layer's
// thread as long as the others took theirs.
void lerAndel(size_t egne, double egenTid, size_t andres, double andresTid, size_t k)
{
    if (egne == 0 || andres == 0 || !(egenTid > 0) || !(andresTid > 0))
        return;
    const double egenFart = static_cast<double>(egne) / egenTid;
    const double andresFart = static_cast<double>(andres) / andresTid;
    const double andel = egenFart / (egenFart + andresFart * static_cast<double>(k - 1));
    g_egenAndel = std::clamp(andel * static_cast<double>(k), 0.5, 1.5);
}

} // namespace

void cDeltTegning::Sett(int32_t traader, size_t fraAntall)
{
    g_traader = traader;
    g_fraAntall = fraAntall;
}

cDeltTegning::cDeltTegning(CTirbo& base, cTegneregler& regler, QImage& bilde, const std::array<double, 8>& hjorner,
                           double opplosning)
    : base_(base), regler_(regler), bilde_(bilde), hjorner_(hjorner), opplosning_(opplosning)
{
}

void cDeltTegning::SettEgenAndel(double andel)
{
    g_egenAndel = std::clamp(andel, 0.5, 1.5);
}

void cDeltTegning::SettVentPaaOvertak(bool vent)
{
    g_ventPaaOvertak = vent;
}

size_t cDeltTegning::AntallLagtOver()
{
    return g_lagtOver;
}

size_t cDeltTegning::AntallTegnetIgjen()
{
    return g_tegnetIgjen;
}

size_t cDeltTegning::AntallOvertatt()
{
    return g_overtatt;
}

size_t cDeltTegning::antallDeler(size_t n) const
{
    int32_t t = g_traader.load();
    if (t <= 0)
        t = std::clamp(maskinensKjerner(), 1, 4);
    if (t < 2 || n < std::max<size_t>(g_fraAntall.load(), 2))
        return 1;
    // Point clouds are drawn by one thread.
    const std::vector<LC_FILADM*> filer = DatalagFiler(base_);
    if (std::any_of(filer.begin(), filer.end(), [](const LC_FILADM* f) { return f->ulFilType == LC_FILTYPE_LAS; }))
        return 1;
    return static_cast<size_t>(t);
}

bool cDeltTegning::BeregnPrioriteter(const std::vector<LC_BGR>& grupper, LC_UTVALG_BLOKK* blokk,
                                     const std::function<bool()>& stopp, const std::function<bool()>& avbrutt,
                                     std::vector<uint8_t>& prioritet)
{
    // The selections each group meets are kept for its drawing, and the
    // next.
    TR_Treffminne* minne = regler_.Treffminne();
    const auto beregn = [minne](CTirbo& base, LC_UTVALG_BLOKK* b, LC_UtvalgSvar* svar, TR_Treffminne::Husket& husket,
                                const LC_BGR& bgr) -> uint8_t {
        uint32_t bits[4] = {};
        if (!base.LC_GetPrioriteter(&bgr, bits))
            return INGEN_PRIORITET;
        if (!(bits[3] >> 31)) {
            if (!lesPost(base, bgr))
                return FLERE_PRIORITETER;
            LC_GinfoMinne ginfo(base, svar);
            base.LC_BeregnPrioritet(b, svar, ginfo);
            if (minne && b)
                if (const std::vector<LC_UtvalgTreff>* treff = ginfo.Treff(*b))
                    minne->Husk(bgr, *treff, husket);
            if (!base.LC_GetPrioriteter(&bgr, bits))
                return FLERE_PRIORITETER;
        }
        // The highest bit marks the priorities worked out.
        bits[3] &= ~(1u << 31);
        int antall = 0, forste = -1;
        for (int ord = 0; ord < 4; ++ord)
            if (bits[ord] != 0) {
                antall += std::popcount(bits[ord]);
                if (forste < 0)
                    forste = ord * 32 + std::countr_zero(bits[ord]);
            }
        return antall == 0 ? INGEN_PRIORITET : antall == 1 ? static_cast<uint8_t>(forste) : FLERE_PRIORITETER;
    };
    const size_t n = grupper.size();
    prioritet.assign(n, FLERE_PRIORITETER);
    size_t k = blokk ? antallDeler(n) : 1;
    // Each share reads with a reader of its own and tests a copy of the
    // block (a test moves the block's place); a group's priorities are in
    // its own entry, which one share writes.
    // Each share keeps the answers of the selections for groups of the
    // same values.
    std::vector<std::unique_ptr<CTirbo>> lesere;
    std::vector<std::unique_ptr<LC_UTVALG_BLOKK>> blokker;
    std::vector<std::unique_ptr<LC_UtvalgSvar>> svar;
    std::vector<TR_Treffminne::Husket> husket(k);
    for (size_t d = 1; d < k; ++d) {
        lesere.push_back(base_.LC_LagLeser());
        if (!lesere.back()) {
            k = 1;
            break;
        }
        blokker.push_back(CTirbo::LC_KopierUtvalgBlokk(*blokk));
        svar.push_back(std::make_unique<LC_UtvalgSvar>(*blokker.back()));
    }
    std::unique_ptr<Traadlag> lag;
    if (k > 1)
        lag = std::make_unique<Traadlag>(k, [&](size_t d, const std::atomic<bool>& stoppet) {
            for (size_t i = fra(d, n, k); i < fra(d + 1, n, k) && !stoppet; ++i)
                prioritet[i] = beregn(*lesere[d - 1], blokker[d - 1].get(), svar[d - 1].get(), husket[d], grupper[i]);
        });
    std::unique_ptr<LC_UtvalgSvar> egne = blokk ? std::make_unique<LC_UtvalgSvar>(*blokk) : nullptr;
    for (size_t i = 0; i < fra(1, n, k); ++i) {
        if (stopp()) {
            if (lag)
                lag->Stopp();
            return false;
        }
        prioritet[i] = beregn(base_, blokk, egne.get(), husket[0], grupper[i]);
    }
    return !lag || lag->Vent(avbrutt);
}

bool cDeltTegning::Tegn(const std::vector<cTegnepost>& poster, bool medMasker, const std::function<bool()>& stopp,
                        const std::function<bool()>& avbrutt)
{
    const size_t n = poster.size();
    size_t k = bilde_.isNull() || !(opplosning_ > 0) || regler_.BrukerRasteroperasjoner() ? 1 : antallDeler(n);
    struct Del {
        std::unique_ptr<CTirbo> leser;
        std::unique_ptr<cTegneregler> regler;
        QImage bilde;
        // The groups before this one were drawn whole; the drawing stopped
        // in this one at something that does not lie over (perhaps after
        // parts of it that do, which drawing it again draws the same).
        size_t stoppetVed = 0;
        // When the thread was done, from the drawing's start.
        double tid = 0;
    };
    const auto nyDel = [&] {
        Del del;
        del.leser = base_.LC_LagLeser();
        del.regler = del.leser ? regler_.LagTegnekopi(del.leser.get()) : nullptr;
        if (del.regler) {
            del.bilde = QImage(bilde_.size(), bilde_.format());
            del.bilde.fill(Qt::transparent);
        }
        return del;
    };
    std::vector<Del> deler;
    for (size_t d = 1; d < k; ++d) {
        deler.push_back(nyDel());
        if (!deler.back().regler) {
            k = 1;
            break;
        }
    }
    if (k == 1)
        deler.clear();
    // The share boundaries; a share taken over by the layer's thread adds
    // one at the end.
    std::vector<size_t> andel = tegneandeler(n, k);
    // The last share is drawn block by block as its thread claims them
    // (next to draw, and its end, in one word): the layer's thread, done
    // with its own share first, takes the second half of what is left of
    // it and draws that as a share of its own, so that neither waits long
    // for the other whatever the last drawing taught.
    const size_t minsteTatt = std::max<size_t>(g_fraAntall.load() / 2, 2);
    std::atomic<uint64_t> krav{k > 1 ? (uint64_t{andel[k]} << 32) | andel[k - 1] : 0};
    const auto krev = [&krav](size_t& fra, size_t& til) {
        constexpr uint64_t BLOKK = 64;
        uint64_t v = krav.load();
        for (;;) {
            const uint64_t neste = v & 0xFFFFFFFFu, slutt = v >> 32;
            if (neste >= slutt)
                return false;
            const uint64_t ny = std::min(slutt, neste + BLOKK);
            if (krav.compare_exchange_weak(v, (slutt << 32) | ny)) {
                fra = static_cast<size_t>(neste);
                til = static_cast<size_t>(ny);
                return true;
            }
        }
    };
    if (k > 1 && (n > UINT32_MAX || andel[k] - andel[k - 1] < 2 * minsteTatt))
        krav = 0;
    // Made before the threads start, where there can be something to take.
    Del overtatt;
    if (krav.load() != 0) {
        overtatt = nyDel();
        if (!overtatt.regler)
            krav = 0;
    }
    // The threads' own bounds: the layer's thread moves the last share's
    // end and adds one while they read theirs.
    const std::vector<size_t> grenser = andel;
    using Klokke = std::chrono::steady_clock;
    const Klokke::time_point start = Klokke::now();
    const auto sekunder = [&start] { return std::chrono::duration<double>(Klokke::now() - start).count(); };
    // Set once the layer's thread has tried the take-over, or leaves
    // before it (the guard below): the last share's thread waits for it
    // where the tests ask.
    const bool ventPaaOvertak = g_ventPaaOvertak.load() && krav.load() != 0;
    std::atomic<bool> overtakProvd{false};
    std::unique_ptr<Traadlag> lag;
    if (k > 1)
        lag = std::make_unique<Traadlag>(k, [&](size_t d, const std::atomic<bool>& stoppet) {
            Del& del = deler[d - 1];
            del.stoppetVed = grenser[d];
            TR_Bildeflate flate(del.bilde, *del.regler, hjorner_, opplosning_);
            if (!flate.Gyldig())
                return;
            flate.StoppVedIkkeOverlegg();
            const bool blokkvis = d + 1 == k && krav.load() != 0;
            if (blokkvis && ventPaaOvertak)
                overtakProvd.wait(false);
            size_t fra = grenser[d], til = grenser[d + 1];
            for (bool mer = !blokkvis || krev(fra, til); mer && !stoppet; mer = blokkvis && krev(fra, til)) {
                for (del.stoppetVed = fra; del.stoppetVed < til && !stoppet; ++del.stoppetVed) {
                    varmFremover(*del.regler, poster, del.stoppetVed, til);
                    tegnPost(*del.leser, *del.regler, poster[del.stoppetVed], medMasker);
                    if (!flate.BareOverlegg()) {
                        del.tid = sekunder();
                        return;
                    }
                }
            }
            del.tid = sekunder();
        });
    const auto slippSiste = [&overtakProvd] {
        overtakProvd = true;
        overtakProvd.notify_all();
    };
    // Declared after the threads: released before they are joined.
    struct Slipp {
        const decltype(slippSiste)& slipp;
        ~Slipp() { slipp(); }
    } slipp{slippSiste};
    const auto tegnSelv = [&](size_t fraPost, size_t tilPost) {
        for (size_t i = fraPost; i < tilPost; ++i) {
            if (stopp())
                return false;
            varmFremover(regler_, poster, i, tilPost);
            tegnPost(base_, regler_, poster[i], medMasker);
        }
        return true;
    };
    if (!tegnSelv(0, andel[1])) {
        if (lag)
            lag->Stopp();
        return false;
    }
    if (!lag)
        return true;
    const double egenTid = sekunder();
    // The second half of what the last share has left, where that is
    // worth a picture of its own.
    for (uint64_t v = krav.load(); v != 0;) {
        const uint64_t neste = v & 0xFFFFFFFFu, slutt = v >> 32;
        if (neste >= slutt || slutt - neste < 2 * minsteTatt)
            break;
        const uint64_t midt = neste + (slutt - neste) / 2;
        if (krav.compare_exchange_weak(v, (midt << 32) | neste)) {
            andel.back() = static_cast<size_t>(midt);
            andel.push_back(static_cast<size_t>(slutt));
            break;
        }
    }
    slippSiste();
    if (andel.size() > k + 1) {
        ++g_overtatt;
        overtatt.stoppetVed = andel[k];
        // The picture is painted till the surface goes.
        if (TR_Bildeflate flate(overtatt.bilde, *overtatt.regler, hjorner_, opplosning_); flate.Gyldig()) {
            flate.StoppVedIkkeOverlegg();
            for (; overtatt.stoppetVed < andel[k + 1]; ++overtatt.stoppetVed) {
                if (stopp()) {
                    lag->Stopp();
                    return false;
                }
                varmFremover(*overtatt.regler, poster, overtatt.stoppetVed, andel[k + 1]);
                tegnPost(*overtatt.leser, *overtatt.regler, poster[overtatt.stoppetVed], medMasker);
                if (!flate.BareOverlegg())
                    break;
            }
        }
    }
    if (!lag->Vent(avbrutt))
        return false;
    // Shares drawn whole teach the next drawing how to split.
    bool hele = true;
    double andresTid = 0;
    for (size_t d = 1; d < k; ++d) {
        hele = hele && deler[d - 1].stoppetVed == andel[d + 1];
        andresTid = std::max(andresTid, deler[d - 1].tid);
    }
    if (hele)
        lerAndel(andel[1], egenTid, (andel[k] - andel[1]) / (k - 1), andresTid, k);
    // In order: each share's picture laid over, and what it left drawn on
    // this thread; a share whose picture is not whole pixels after all is
    // drawn again here.
    for (size_t d = 1; d + 1 < andel.size(); ++d) {
        const Del& del = d < k ? deler[d - 1] : overtatt;
        size_t videre = andel[d];
        if (heleEllerTomme(del.bilde)) {
            leggOver(bilde_, del.bilde);
            ++g_lagtOver;
            videre = del.stoppetVed;
        }
        if (videre < andel[d + 1])
            ++g_tegnetIgjen;
        if (!tegnSelv(videre, andel[d + 1]))
            return false;
    }
    return true;
}

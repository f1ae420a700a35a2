#include "LangJobb.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "HL_Logg.h"
#include "HL_Status.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "Sync.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"

namespace {

struct Jobbtilstand {
    // Held only to look at the queue: nothing that shows or waits runs under
    // it. A drawing asks whether it was aborted while it holds the layers'
    // lock, which the map view's paint takes; a status text shown under this
    // lock paints, and the two would wait for each other.
    plat::CriticalSection laas;
    std::condition_variable_any vekk;
    std::deque<std::shared_ptr<LJ_DATA>> ko;
    std::shared_ptr<LJ_DATA> aktiv;
    // The running job's body has returned (the macro may go on before the
    // worker lets the record go).
    bool aktivFerdig = false;
    std::atomic<bool> kjorer{false};
    std::thread traad;
    std::atomic<std::thread::id> traadId{};
    std::atomic<bool> stopp{false};
    std::atomic<bool> initiert{false};
    std::atomic<uint32_t> avbrytKnapp{0};
    std::atomic<uint32_t> pekKnapp{0};
    std::atomic<LJ_Tilbakekall> startNektet{nullptr};
    std::atomic<LJ_Tilbakekall> avbrytFunk{nullptr};
    std::atomic<LJ_Tilbakekall> etterJobb{nullptr};
    std::atomic<bool> tidtaking{false};
};

Jobbtilstand& jobbtilstand()
{
    // Never destroyed: the worker may outlive static destruction when a
    // program ends without AvsluttLangJobb.
    static auto* t = new Jobbtilstand();
    return *t;
}

void postHoved(uint32_t melding, uint32_t knapp, intptr_t verdi)
{
    const VinduId hoved = HentHovedvinduHandle();
    if (hoved != kIngenVindu)
        HentKovlaUi().PostMelding(hoved, melding, knapp, verdi);
}

void visAvbryter(const LJ_DATA& jobb)
{
    std::u16string t = UT_Fmt(u"Avbryter \"%s\" . . .", jobb.navn);
    if (t.size() > 183)
        t.resize(183);
    hl::StatusInfo(t);
}

void kjorJobb(LJ_DATA& jobb)
{
    try {
        jobb.Kjor();
    } catch (const std::exception& e) {
        HL_SkrivLogg(UT_TilUtf8(UT_Fmt(u"\"%s\" stoppet med unntak: %s\n", jobb.navn, e.what())));
    } catch (...) {
        HL_SkrivLogg(UT_TilUtf8(UT_Fmt(u"\"%s\" stoppet med ukjent unntak\n", jobb.navn)));
    }
    // A write that failed in the job: the groups shown again as the file
    // has them, here where no base is in the middle of a call.
    try {
        HL_EtterSkrivefeil();
    } catch (const std::exception& e) {
        HL_SkrivLogg(UT_TilUtf8(UT_Fmt(u"\"%s\": %s\n", jobb.navn, e.what())));
    }
    if (LJ_Tilbakekall f = jobbtilstand().etterJobb.load())
        f();
}

void arbeider()
{
    Jobbtilstand& t = jobbtilstand();
    t.traadId.store(std::this_thread::get_id());
    for (;;) {
        std::shared_ptr<LJ_DATA> jobb;
        {
            std::unique_lock lock(t.laas);
            t.vekk.wait(lock, [&] { return t.stopp.load() || !t.ko.empty(); });
            if (t.stopp.load())
                break;
            jobb = std::move(t.ko.front());
            t.ko.pop_front();
            t.aktiv = jobb;
            t.aktivFerdig = false;
            t.kjorer.store(true);
        }

        const uint32_t avbryt = t.avbrytKnapp.load();
        const uint32_t pek = t.pekKnapp.load();
        if (!MakroKjorer()) {
            postHoved(kmsg::KnappTilstand, pek, 0);
            postHoved(kmsg::KnappTilstand, avbryt, 1);
            postHoved(kmsg::KnappUtseende, avbryt, 0);
        }
        const bool tid = t.tidtaking.load();
        const auto start = std::chrono::steady_clock::now();
        kjorJobb(*jobb);
        {
            std::lock_guard lock(t.laas);
            t.aktivFerdig = true;
        }
        if (tid) {
            const double sek = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            HL_SkrivLogg(UT_TilUtf8(LJ_Tidslinje(jobb->navn, sek)));
        }
        if (!MakroKjorer()) {
            postHoved(kmsg::KnappUtseende, avbryt, 0);
            postHoved(kmsg::KnappTilstand, avbryt, 0);
            postHoved(kmsg::KnappTilstand, pek, 1);
        }
        if (MakroKjorer() && jobb->TilVentendeMakrolinje())
            if (LJ_Tilbakekall f = t.startNektet.load())
                f();
        const VinduId kart = HentKartvinduHandle();
        if (kart != kIngenVindu)
            HentKovlaUi().PostMelding(kart, kmsg::JobbFerdig, 0, 0);

        std::lock_guard lock(t.laas);
        t.aktiv.reset();
        t.kjorer.store(false);
    }
}

} // namespace

LJ_DATA::LJ_DATA(std::u16string_view n, int32_t t, VinduId v, int32_t m)
    : navn(n), type(t), vindu(v), makro(m), makroKommando(m == 1 ? MakroKommandoNr() : 0)
{
}

bool LJ_DATA::TilVentendeMakrolinje() const
{
    // A job of an earlier line (a drawing its open queued, say) ending or
    // dropped must not let a later line go before its own work is done.
    return makro == 1 && makroKommando == MakroKommandoNr();
}
LJ_DATA::~LJ_DATA() = default;

LJ_DATA_OLD::LJ_DATA_OLD(std::u16string_view navn, int32_t type, VinduId vindu, void (*funk)(void*), void* data,
                         bool eierData, int32_t makro)
    : LJ_DATA(navn, type, vindu, makro), funk_(funk), data_(data), eierData_(eierData)
{
}

LJ_DATA_OLD::~LJ_DATA_OLD()
{
    if (eierData_)
        std::free(data_);
}

void LJ_DATA_OLD::Kjor()
{
    if (funk_)
        funk_(data_);
}

LJ_DATA_F::LJ_DATA_F(std::u16string_view navn, int32_t type, VinduId vindu, std::function<void()> kropp,
                     int32_t makro)
    : LJ_DATA(navn, type, vindu, makro), kropp_(std::move(kropp))
{
}

LJ_DATA_F::~LJ_DATA_F() = default;

void LJ_DATA_F::Kjor()
{
    if (kropp_)
        kropp_();
}

void InitLangJobb(uint32_t avbrytKnapp, uint32_t pekKnapp, LJ_Tilbakekall startNektet,
                  LJ_Tilbakekall avbrytFunk)
{
    Jobbtilstand& t = jobbtilstand();
    if (t.initiert.load())
        return;
    t.avbrytKnapp.store(avbrytKnapp);
    t.pekKnapp.store(pekKnapp);
    t.startNektet.store(startNektet);
    t.avbrytFunk.store(avbrytFunk);
    {
        std::lock_guard lock(t.laas);
        t.ko.clear();
        t.aktiv.reset();
        t.kjorer.store(false);
    }
    postHoved(kmsg::KnappUtseende, avbrytKnapp, 0);
    postHoved(kmsg::KnappTilstand, avbrytKnapp, 0);
    t.stopp.store(false);
    try {
        t.traad = std::thread(arbeider);
    } catch (const std::system_error& e) {
        HL_SkrivLogg(UT_TilUtf8(UT_Fmt(u"Initiering av LangJobb feilet!; Årsak:%s\n", e.code().message())));
    }
    t.initiert.store(true);
}

void LJ_SettEtterJobb(LJ_Tilbakekall f) { jobbtilstand().etterJobb.store(f); }

void AvsluttLangJobb()
{
    Jobbtilstand& t = jobbtilstand();
    if (!t.initiert.load())
        return;
    AvbrytLangJobb(LJ_AVBRYT_ALLE, true);
    {
        std::lock_guard lock(t.laas);
        t.stopp.store(true);
    }
    t.vekk.notify_all();
    // Called from a job itself, the worker ends after that job; it cannot
    // wait for itself.
    if (t.traad.joinable()) {
        if (t.traad.get_id() == std::this_thread::get_id())
            t.traad.detach();
        else
            t.traad.join();
    }
    t.traadId.store(std::thread::id());
    t.initiert.store(false);
}

bool LJ_ArbeiderKjorer()
{
    return jobbtilstand().initiert.load();
}

bool LJ_ErArbeidertraad()
{
    const Jobbtilstand& t = jobbtilstand();
    return t.initiert.load() && std::this_thread::get_id() == t.traadId.load();
}

bool LJ_KanStarteJobb(std::u16string_view navn, int32_t makro)
{
    Jobbtilstand& t = jobbtilstand();
    std::u16string tekst;
    if (t.initiert.load() && std::this_thread::get_id() == t.traadId.load())
        tekst = UT_Fmt(u"Intern programfeil!\nLang jobb for \"%s\" blir startet fra annen lang jobb.", navn);
    else if (!t.initiert.load())
        tekst = UT_Fmt(u"Start lang jobb er brukt før LangJobb er initiert! \nJobbnavn: \"%s\"", navn);
    else
        return true;
    if (tekst.size() > 255)
        tekst.resize(255);
    plat::NotifyRequest r;
    r.kind = plat::NotifyKind::Warning;
    r.title = u"KOVLA - StartLangJobb";
    r.text = tekst;
    r.buttons = plat::NotifyButtons::OkCancel;
    plat::notify(r);
    if (makro == 1)
        if (LJ_Tilbakekall f = t.startNektet.load())
            f();
    return false;
}

void LJ_LeggIKo(std::unique_ptr<LJ_DATA> jobb)
{
    if (!jobb)
        return;
    Jobbtilstand& t = jobbtilstand();
    {
        std::lock_guard lock(t.laas);
        t.ko.push_back(std::shared_ptr<LJ_DATA>(std::move(jobb)));
    }
    t.vekk.notify_all();
}

void StartLangJobb(std::u16string_view navn, int32_t type, VinduId vindu, void (*funk)(void*), void* data,
                   bool eierData, int32_t makro)
{
    if (!LJ_KanStarteJobb(navn, makro)) {
        if (eierData)
            std::free(data);
        return;
    }
    LJ_LeggIKo(std::make_unique<LJ_DATA_OLD>(navn, type, vindu, funk, data, eierData, makro));
}

void StartLangJobb(std::u16string_view navn, int32_t type, VinduId vindu, std::function<void()> kropp,
                   int32_t makro)
{
    if (!LJ_KanStarteJobb(navn, makro))
        return;
    LJ_LeggIKo(std::make_unique<LJ_DATA_F>(navn, type, vindu, std::move(kropp), makro));
}

bool AvbrytLangJobb(int32_t modus, bool kallAvbrytFunk)
{
    Jobbtilstand& t = jobbtilstand();
    bool resultat = false;
    // The abort operation releases a pointer tool, which takes the tool
    // lock; a tool's mouse operation may queue a job under that lock. So it
    // runs after the queue's lock is released, never inside it, and so does
    // the status text, which paints the window.
    LJ_Tilbakekall kall = nullptr;
    std::shared_ptr<LJ_DATA> avbryter;
    // A dropped job of the macro never ends: the macro is let go instead.
    bool makroJobbDroppet = false;
    const auto slipp = [&makroJobbDroppet](const std::shared_ptr<LJ_DATA>& j) {
        if (j->TilVentendeMakrolinje())
            makroJobbDroppet = true;
        return true;
    };
    {
        std::lock_guard lock(t.laas);
        const uint32_t avbryt = t.avbrytKnapp.load();
        const LJ_Tilbakekall funk = t.avbrytFunk.load();
        LJ_DATA* aktiv = t.aktiv.get();
        if (aktiv || !t.ko.empty()) {
            if (modus == LJ_AVBRYT_ALLE) {
                if (aktiv) {
                    aktiv->avbrutt.store(true);
                    avbryter = t.aktiv;
                    postHoved(kmsg::KnappUtseende, avbryt, 1);
                    kall = funk;
                    resultat = true;
                }
                std::erase_if(t.ko, slipp);
            } else if (modus == LJ_AVBRYT_TEGNING) {
                // The work of the macro line being played is the macro's
                // command, not a drawing that a newer one replaces: a redraw
                // the program makes meanwhile (the window's first size, say)
                // must not take it away.
                const auto makrolinjens = [](const LJ_DATA& j) { return MakroKjorer() && j.TilVentendeMakrolinje(); };
                if (aktiv && aktiv->type == LJ_TEGNING && !makrolinjens(*aktiv)) {
                    aktiv->avbrutt.store(true);
                    postHoved(kmsg::KnappUtseende, avbryt, 1);
                    if (kallAvbrytFunk)
                        kall = funk;
                    resultat = true;
                }
                std::erase_if(t.ko, [&](const std::shared_ptr<LJ_DATA>& j) {
                    return j->type == LJ_TEGNING && !makrolinjens(*j) && slipp(j);
                });
            } else if (aktiv) {
                aktiv->avbrutt.store(true);
                avbryter = t.aktiv;
                postHoved(kmsg::KnappUtseende, avbryt, 1);
                resultat = true;
                if (kallAvbrytFunk)
                    kall = funk;
            }
        }
    }
    if (avbryter)
        visAvbryter(*avbryter);
    if (kall)
        kall();
    if (modus != LJ_AVBRYT_TEGNING && MakroKjorer())
        SettMakroStopp(true);
    if (makroJobbDroppet && MakroKjorer())
        if (LJ_Tilbakekall f = t.startNektet.load())
            f();
    return resultat;
}

bool LJ_JobbKjorer()
{
    return jobbtilstand().kjorer.load();
}

bool LJ_HentJobbtype(int32_t* type)
{
    Jobbtilstand& t = jobbtilstand();
    std::lock_guard lock(t.laas);
    if (!t.aktiv)
        return false;
    if (type)
        *type = t.aktiv->type;
    return true;
}

bool LJ_AktivJobbAvbrutt()
{
    Jobbtilstand& t = jobbtilstand();
    std::lock_guard lock(t.laas);
    return t.aktiv && t.aktiv->avbrutt.load();
}

bool LJ_ErJobbtypeAvbrutt(int32_t type)
{
    Jobbtilstand& t = jobbtilstand();
    std::lock_guard lock(t.laas);
    return t.aktiv && t.aktiv->type == type && t.aktiv->avbrutt.load();
}

bool LJ_HentTidtaking()
{
    return jobbtilstand().tidtaking.load();
}

void LJ_SettTidtaking(bool paa)
{
    jobbtilstand().tidtaking.store(paa);
}

std::u16string LJ_Tidslinje(std::u16string_view navn, double sekunder)
{
    return UT_Fmt(u"\"%s\" brukte %.3f sek\n", navn, sekunder);
}

size_t LJ_AntallIKo()
{
    Jobbtilstand& t = jobbtilstand();
    std::lock_guard lock(t.laas);
    return t.ko.size();
}

bool LJ_Ledig()
{
    Jobbtilstand& t = jobbtilstand();
    // The worker takes a job from the queue and marks it running under this lock.
    std::lock_guard lock(t.laas);
    return t.ko.empty() && !t.kjorer.load();
}

namespace {

// The names of the jobs whose work is not done and that pass, the running one
// first, then the queue.
template <class Passer>
std::vector<std::u16string> uferdige(Passer&& passer)
{
    Jobbtilstand& t = jobbtilstand();
    std::vector<std::u16string> navn;
    std::lock_guard lock(t.laas);
    if (t.aktiv && !t.aktivFerdig && passer(*t.aktiv))
        navn.push_back(t.aktiv->navn);
    for (const std::shared_ptr<LJ_DATA>& j : t.ko)
        if (passer(*j))
            navn.push_back(j->navn);
    return navn;
}

} // namespace

bool LJ_HarJobb(int32_t type)
{
    return !uferdige([type](const LJ_DATA& j) { return j.type == type; }).empty();
}

std::vector<std::u16string> LJ_UferdigeJobber()
{
    return uferdige([](const LJ_DATA& j) { return j.type != LJ_TEGNING && j.type != LJ_VISNING && j.type != LJ_AVSLUTT; });
}

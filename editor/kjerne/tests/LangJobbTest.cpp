// The long-job worker: order and one job at a time, the button and
// job-ended messages, the three abort modes, refused starts, timing, and the
// end at exit. Jobs wait on each other through promises, never on time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CTirboTjenester.h"
#include "HL_Logg.h"
#include "HL_Status.h"
#include "KovlaTestHjelp.h"
#include "KovlaTjenester.h"
#include "LangJobb.h"
#include "MakroTilstand.h"

namespace {

constexpr uint32_t kAvbryt = 33079;
constexpr uint32_t kPek = 33080;
constexpr VinduId kHovedvindu = 1;
constexpr VinduId kKart = 2;

std::atomic<int> g_nektet{0};
std::atomic<int> g_avbrytFunk{0};
void nektet() { ++g_nektet; }
std::atomic<int> g_koVedAvbrudd{-1};
// Releases a pointer tool in the program, which takes the tool lock: it must
// run outside the queue's lock, so another thread can ask the queue
// meanwhile (-2: it could not).
void avbrytFunk()
{
    ++g_avbrytFunk;
    auto svar = std::make_shared<std::promise<int>>();
    auto f = svar->get_future();
    std::thread([svar] { svar->set_value(static_cast<int>(LJ_AntallIKo())); }).detach();
    g_koVedAvbrudd = f.wait_for(std::chrono::seconds(2)) == std::future_status::ready ? f.get() : -2;
}

class LangJobbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestMappe();
        InstallerKovlaTjenester();
        g_nektet = 0;
        g_avbrytFunk = 0;
        SettMakroKjorer(false);
        SettMakroStopp(false);
        SettHovedvinduHandle(kHovedvindu);
        SettKartvinduHandle(kKart);
        HL_SettStatuslinjeKlar(true);
        HL_StatusNormal(u"");
        InitLangJobb(kAvbryt, kPek, &nektet, &avbrytFunk);
    }
    void TearDown() override
    {
        AvsluttLangJobb();
        LJ_SettTidtaking(false);
        HL_SettStatuslinjeKlar(false);
        SettMakroKjorer(false);
        SettHovedvinduHandle(kIngenVindu);
        SettKartvinduHandle(kIngenVindu);
    }

    // Queues a job that waits until it is told to end, or (with
    // stoppVedAvbrudd) until it is aborted.
    void startBlokkert(std::u16string_view navn, int32_t type, std::promise<void>& startet,
                       std::shared_future<void> slipp, bool stoppVedAvbrudd = true)
    {
        StartLangJobb(navn, type, kKart, [&startet, slipp, stoppVedAvbrudd] {
            startet.set_value();
            while (slipp.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready &&
                   !(stoppVedAvbrudd && LJ_ErAvbrutt())) {
            }
        }, 0);
    }
    // Queues an empty job and waits until it has run.
    void kjorTom()
    {
        std::promise<void> ferdig;
        StartLangJobb(u"Tom", LJ_VANLIG, kKart, [&ferdig] { ferdig.set_value(); }, 0);
        ferdig.get_future().wait();
        // The worker forgets the job after its last message.
        while (LJ_JobbKjorer()) {
        }
    }

    OpptakUi ui;
    BoksOpptak bokser;
};

TEST_F(LangJobbTest, JobberKjorerEnOgEnIKoensRekkefolge)
{
    std::mutex m;
    std::vector<int> rekkefolge;
    std::atomic<int> samtidig{0}, maks{0};
    std::promise<void> ferdig;
    for (int i = 0; i < 5; ++i)
        StartLangJobb(u"Jobb", LJ_VANLIG, kKart, [&, i] {
            maks = std::max(maks.load(), ++samtidig);
            {
                std::lock_guard lock(m);
                rekkefolge.push_back(i);
            }
            int32_t type = -1;
            EXPECT_TRUE(LJ_HentJobbtype(&type));
            EXPECT_EQ(type, LJ_VANLIG);
            --samtidig;
            if (i == 4)
                ferdig.set_value();
        }, 0);
    ferdig.get_future().wait();
    kjorTom();
    EXPECT_EQ(rekkefolge, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(maks.load(), 1);
    EXPECT_EQ(ui.Meldinger(kKart, kmsg::JobbFerdig).size(), 6u);
    int32_t type = -1;
    EXPECT_FALSE(LJ_HentJobbtype(&type));
}

TEST_F(LangJobbTest, KnappeneViserJobbensTilstand)
{
    kjorTom();
    std::vector<std::pair<uint32_t, std::pair<uintptr_t, intptr_t>>> hoved;
    for (const UiMelding& m : ui.Meldinger())
        if (m.vindu == kHovedvindu && (m.melding == kmsg::KnappTilstand || m.melding == kmsg::KnappUtseende))
            hoved.push_back({m.melding, {m.w, m.l}});
    using P = std::pair<uint32_t, std::pair<uintptr_t, intptr_t>>;
    const std::vector<P> ventet = {
        {kmsg::KnappUtseende, {kAvbryt, 0}}, {kmsg::KnappTilstand, {kAvbryt, 0}}, // InitLangJobb
        {kmsg::KnappTilstand, {kPek, 0}},    {kmsg::KnappTilstand, {kAvbryt, 1}},
        {kmsg::KnappUtseende, {kAvbryt, 0}}, {kmsg::KnappUtseende, {kAvbryt, 0}},
        {kmsg::KnappTilstand, {kAvbryt, 0}}, {kmsg::KnappTilstand, {kPek, 1}},
    };
    EXPECT_EQ(hoved, ventet);
}

TEST_F(LangJobbTest, AvbruddAvAktivJobbSetterFlaggetOgViserStatus)
{
    std::promise<void> startet, slipp;
    startBlokkert(u"Konsistenssjekk", LJ_VANLIG, startet, slipp.get_future().share(), false);
    std::promise<void> neste;
    StartLangJobb(u"Neste", LJ_VANLIG, kKart, [&] { neste.set_value(); }, 0);
    startet.get_future().wait();
    EXPECT_TRUE(LJ_JobbKjorer());
    EXPECT_FALSE(LJ_AktivJobbAvbrutt());

    EXPECT_TRUE(AvbrytLangJobb(LJ_AVBRYT_AKTIV, true));
    EXPECT_TRUE(LJ_ErJobbtypeAvbrutt(LJ_VANLIG));
    EXPECT_FALSE(LJ_ErJobbtypeAvbrutt(LJ_TEGNING));
    EXPECT_EQ(g_avbrytFunk.load(), 1);
    EXPECT_EQ(g_koVedAvbrudd.load(), 1);
    EXPECT_EQ(HL_HentStatusfelt(2).tekst, u"Avbryter \"Konsistenssjekk\" . . .");
    EXPECT_EQ(HL_HentStatusfelt(2).tekstfarge, HL_FARGE_MORKEBLAA);
    // The "Avbryt" button shown pressed (the worker may already have shown
    // it normal again after the job ended).
    const auto knapp = ui.Meldinger(kHovedvindu, kmsg::KnappUtseende);
    EXPECT_TRUE(std::any_of(knapp.begin(), knapp.end(), [](const UiMelding& m) { return m.w == kAvbryt && m.l == 1; }));
    // The queued job stays and runs.
    EXPECT_EQ(LJ_AntallIKo(), 1u);
    slipp.set_value();
    neste.get_future().wait();
}

// A window that shows the status text as the program's main frame does: it
// paints at once, and the map view's paint takes the lock that a drawing
// holds while it composes the layers (asking meanwhile whether it was
// aborted). The rest goes to the recorder.
class MalendeUi final : public cKovlaUi {
public:
    MalendeUi(std::timed_mutex& tegnelaas, cKovlaUi& opptak)
        : tegnelaas_(tegnelaas), opptak_(opptak), forrige_(SettKovlaUi(this))
    {
    }
    ~MalendeUi() override { SettKovlaUi(forrige_); }
    bool PostMelding(VinduId vindu, uint32_t melding, uintptr_t w, intptr_t l) override
    {
        return opptak_.PostMelding(vindu, melding, w, l);
    }
    std::optional<intptr_t> SendMelding(VinduId vindu, uint32_t melding, uintptr_t w, intptr_t l,
                                        uint32_t tidMs) override
    {
        if (melding == kmsg::SettMeldingstekst && w == kmsg::StatusFelt) {
            maler = true;
            // Far longer than the drawing needs once it may ask; only a
            // paint that waits for ever gives up.
            if (tegnelaas_.try_lock_for(std::chrono::seconds(20))) {
                tegnelaas_.unlock();
                malt = true;
            }
        }
        return opptak_.SendMelding(vindu, melding, w, l, tidMs);
    }
    void VisNotis(VinduId eier, std::u16string_view tekst) override { opptak_.VisNotis(eier, tekst); }
    void Pip(PipType type) override { opptak_.Pip(type); }
    bool AapneDokument(std::u16string_view sti) override { return opptak_.AapneDokument(sti); }

    std::atomic<bool> maler{false};
    std::atomic<bool> malt{false};

private:
    std::timed_mutex& tegnelaas_;
    cKovlaUi& opptak_;
    cKovlaUi* forrige_;
};

// The abort shows its status text after it has let go of the queue: the
// window's paint waits for the drawing's lock, and the drawing, holding it,
// asks the queue whether it was aborted. Both ways that show the text (the
// running job, everything as the exit does), a drawing each.
TEST_F(LangJobbTest, AvbruddViserStatusUtenAaHoldeKoen)
{
    for (const auto& [modus, navn] : {std::pair{LJ_AVBRYT_AKTIV, u"Tegning 1"}, {LJ_AVBRYT_ALLE, u"Tegning 2"}}) {
        SCOPED_TRACE(modus);
        std::timed_mutex tegnelaas;
        MalendeUi vindu(tegnelaas, ui);
        std::promise<void> holder;
        std::atomic<bool> avbrutt{false};
        StartLangJobb(navn, LJ_TEGNING, kKart, [&] {
            std::lock_guard lock(tegnelaas);
            holder.set_value();
            // The limit only ends a drawing whose abort never comes.
            const auto grense = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (!vindu.maler && std::chrono::steady_clock::now() < grense)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            while (!(avbrutt = LJ_AktivJobbAvbrutt()) && std::chrono::steady_clock::now() < grense)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }, 0);
        holder.get_future().wait();
        EXPECT_TRUE(AvbrytLangJobb(modus, false));
        EXPECT_TRUE(vindu.malt) << "the paint waited for the drawing, which waited for the queue";
        kjorTom();
        EXPECT_TRUE(avbrutt.load());
        EXPECT_EQ(HL_HentStatusfelt(2).tekst, u"Avbryter \"" + std::u16string(navn) + u"\" . . .");
    }
}

TEST_F(LangJobbTest, AvbruddAvTegningTarBortKoedeTegninger)
{
    std::promise<void> startet, slipp;
    startBlokkert(u"Tegning", LJ_TEGNING, startet, slipp.get_future().share(), false);
    startet.get_future().wait();
    std::atomic<int> tegnet{0};
    std::promise<void> liste;
    StartLangJobb(u"Zoom", LJ_TEGNING, kKart, [&] { ++tegnet; }, 0);
    StartLangJobb(u"List ginfo", LJ_VANLIG, kKart, [&] { liste.set_value(); }, 0);
    StartLangJobb(u"Tegn nytt", LJ_TEGNING, kKart, [&] { ++tegnet; }, 0);
    EXPECT_EQ(LJ_AntallIKo(), 3u);

    EXPECT_TRUE(AvbrytLangJobb(LJ_AVBRYT_TEGNING, false));
    EXPECT_EQ(LJ_AntallIKo(), 1u);
    EXPECT_EQ(g_avbrytFunk.load(), 0);
    EXPECT_TRUE(HL_HentStatusfelt(2).tekst.empty());
    EXPECT_TRUE(LJ_ErJobbtypeAvbrutt(LJ_TEGNING));
    slipp.set_value();
    liste.get_future().wait();
    kjorTom();
    EXPECT_EQ(tegnet.load(), 0);
}

TEST_F(LangJobbTest, AvbruddAvTegningRorIkkeAnnenJobb)
{
    std::promise<void> startet, slipp;
    startBlokkert(u"List ginfo", LJ_VANLIG, startet, slipp.get_future().share());
    startet.get_future().wait();
    EXPECT_FALSE(AvbrytLangJobb(LJ_AVBRYT_TEGNING, true));
    EXPECT_FALSE(LJ_AktivJobbAvbrutt());
    slipp.set_value();
    kjorTom();
}

TEST_F(LangJobbTest, AvbruddAvAltUtenJobbGjorIngenting)
{
    EXPECT_FALSE(AvbrytLangJobb(LJ_AVBRYT_ALLE, true));
    EXPECT_EQ(g_avbrytFunk.load(), 0);
    EXPECT_TRUE(HL_HentStatusfelt(2).tekst.empty());
    // Only the one of InitLangJobb.
    EXPECT_EQ(ui.Meldinger(kHovedvindu, kmsg::KnappUtseende).size(), 1u);
}

TEST_F(LangJobbTest, AvbruddAvAltTommerKoenOgStopperMakro)
{
    std::promise<void> startet, slipp;
    startBlokkert(u"Tegning", LJ_TEGNING, startet, slipp.get_future().share());
    startet.get_future().wait();
    std::atomic<int> kjort{0};
    StartLangJobb(u"Liste", LJ_VANLIG, kKart, [&] { ++kjort; }, 0);
    SettMakroKjorer(true);
    EXPECT_TRUE(AvbrytLangJobb(LJ_AVBRYT_ALLE, false));
    EXPECT_EQ(g_avbrytFunk.load(), 1); // always in this mode
    EXPECT_EQ(LJ_AntallIKo(), 0u);
    EXPECT_TRUE(MakroStoppet());
    SettMakroKjorer(false);
    kjorTom();
    EXPECT_EQ(kjort.load(), 0);
}

// What a signal would cut: the running job and the queue, in order, but no
// drawing, no pane shown anew and no exit.
TEST_F(LangJobbTest, UferdigeJobberErDeSomIkkeErGjort)
{
    EXPECT_TRUE(LJ_UferdigeJobber().empty());
    struct Tilfelle {
        std::u16string navn;
        int32_t type;
        bool teller;
    };
    const Tilfelle tilfeller[] = {
        {u"Flate/6Feil", LJ_VANLIG, true}, {u"Tegning", LJ_TEGNING, false}, {u"Åpne", LJ_FIL, true},
        {u"Avslutt Kovla", LJ_AVSLUTT, false}, {u"Pek", LJ_PEK, true},  {u"Plott", LJ_PLOTT, true}, {u"VisAllGinfo", LJ_VISNING, false},
    };
    for (const Tilfelle& aktiv : tilfeller) {
        SCOPED_TRACE(aktiv.type);
        std::promise<void> startet, slipp;
        startBlokkert(aktiv.navn, aktiv.type, startet, slipp.get_future().share(), false);
        startet.get_future().wait();
        std::vector<std::u16string> vent;
        if (aktiv.teller)
            vent.push_back(aktiv.navn);
        for (const Tilfelle& t : tilfeller) {
            StartLangJobb(t.navn, t.type, kKart, [] {}, 0);
            if (t.teller)
                vent.push_back(t.navn);
        }
        EXPECT_EQ(LJ_UferdigeJobber(), vent);
        EXPECT_TRUE(LJ_HarJobb(LJ_AVSLUTT));
        slipp.set_value();
        kjorTom();
        EXPECT_TRUE(LJ_UferdigeJobber().empty());
        EXPECT_FALSE(LJ_HarJobb(LJ_AVSLUTT));
    }
}

TEST_F(LangJobbTest, JobbKanIkkeStarteJobb)
{
    std::atomic<bool> indre{false};
    std::promise<void> ferdig;
    StartLangJobb(u"Ytre", LJ_VANLIG, kKart, [&] {
        StartLangJobb(u"Indre", LJ_VANLIG, kKart, [&] { indre = true; }, 1);
        ferdig.set_value();
    }, 0);
    ferdig.get_future().wait();
    kjorTom();
    EXPECT_FALSE(indre.load());
    const auto b = bokser.Bokser();
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(b[0].tittel, u"KOVLA - StartLangJobb");
    EXPECT_EQ(b[0].tekst, u"Intern programfeil!\nLang jobb for \"Indre\" blir startet fra annen lang jobb.");
    EXPECT_EQ(b[0].knapper, plat::NotifyButtons::OkCancel);
    EXPECT_EQ(g_nektet.load(), 1); // the macro flag of the refused job lets the macro go on
}

TEST_F(LangJobbTest, MakrojobbSlipperMakroenVidere)
{
    SettMakroKjorer(true);
    ui.Tom();
    std::promise<void> ferdig;
    StartLangJobb(u"Makrojobb", LJ_VANLIG, kKart, [&] { ferdig.set_value(); }, 1);
    ferdig.get_future().wait();
    while (LJ_JobbKjorer()) {
    }
    EXPECT_EQ(g_nektet.load(), 1);
    // No button messages while a macro runs; the job-ended message always.
    EXPECT_TRUE(ui.Meldinger(kHovedvindu, kmsg::KnappTilstand).empty());
    EXPECT_EQ(ui.Meldinger(kKart, kmsg::JobbFerdig).size(), 1u);
}

TEST_F(LangJobbTest, TidtakingSkriverLinjeILoggen)
{
    EXPECT_EQ(LJ_Tidslinje(u"Tegning", 1.5), u"\"Tegning\" brukte 1.500 sek\n");
    const auto fil = TestMappe() / "tid.log";
    ASSERT_EQ(HL_Init(kIngenVindu, fil.u16string(), u"w", u"ZOZO-Skimra", u"L1.00"), 1);
    LJ_SettTidtaking(true);
    EXPECT_TRUE(LJ_HentTidtaking());
    kjorTom();
    HL_LukkLogg();
    const std::string logg = LesFil(fil);
    EXPECT_NE(logg.find("\"Tom\" brukte "), std::string::npos) << logg;
    EXPECT_NE(logg.find(" sek\n"), std::string::npos);
}

struct Parameter {
    static inline std::atomic<int> levende{0};
    Parameter() { ++levende; }
    ~Parameter() { --levende; }
    int verdi = 0;
};

TEST_F(LangJobbTest, TypetJobbEierParameterposten)
{
    std::promise<int> sett;
    static std::promise<int>* p;
    p = &sett;
    auto post = std::make_unique<Parameter>();
    post->verdi = 42;
    ASSERT_TRUE(LJ_KanStarteJobb(u"Node-sjekk", 0));
    LJ_LeggIKo(std::make_unique<LJ_DATA_T<Parameter>>(u"Node-sjekk", LJ_VANLIG, kKart,
                                                       [](Parameter* x) { p->set_value(x->verdi); }, std::move(post),
                                                       0));
    EXPECT_EQ(sett.get_future().get(), 42);
    kjorTom();
    EXPECT_EQ(Parameter::levende.load(), 0);
}

TEST_F(LangJobbTest, UnntakIJobbStopperIkkeArbeideren)
{
    StartLangJobb(u"Feiler", LJ_VANLIG, kKart, [] { throw std::runtime_error("feil"); }, 0);
    kjorTom();
}

TEST_F(LangJobbTest, AvslutningVenterPaaJobbenOgDropperKoen)
{
    std::promise<void> startet, slipp;
    startBlokkert(u"Lang", LJ_VANLIG, startet, slipp.get_future().share());
    std::atomic<int> kjort{0};
    StartLangJobb(u"Etter", LJ_VANLIG, kKart, [&] { ++kjort; }, 0);
    startet.get_future().wait();
    AvsluttLangJobb();
    EXPECT_FALSE(LJ_JobbKjorer());
    EXPECT_EQ(kjort.load(), 0);
    // After the end a start is refused as before the start.
    StartLangJobb(u"Sen", LJ_VANLIG, kKart, [&] { ++kjort; }, 0);
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_EQ(bokser.Bokser()[0].tekst, u"Start lang jobb er brukt før LangJobb er initiert! \nJobbnavn: \"Sen\"");
}

TEST(LangJobbUtenInit, StartFoerInitNektesOgFrigirData)
{
    TestMappe();
    BoksOpptak bokser;
    g_nektet = 0;
    InitLangJobb(kAvbryt, kPek, &nektet, nullptr);
    AvsluttLangJobb();
    void* data = std::malloc(64);
    StartLangJobb(u"Tidlig", LJ_FIL, kIngenVindu, [](void*) {}, data, true, 1);
    ASSERT_EQ(bokser.Bokser().size(), 1u);
    EXPECT_EQ(bokser.Bokser()[0].tittel, u"KOVLA - StartLangJobb");
    EXPECT_EQ(g_nektet.load(), 1);
}

} // namespace

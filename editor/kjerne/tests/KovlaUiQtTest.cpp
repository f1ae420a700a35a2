// The shell's window interface over the Qt layer, on Qt's offscreen
// platform: messages to windows from other threads, the status bar's
// request reaching the frame, the notice that closes itself, and the
// program's own message boxes where nobody can answer them.
#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "HL_Status.h"
#include "KovlaBilder.h"
#include "KovlaFont.h"
#include "KovlaUi.h"
#include "KovlaUiQt.h"
#include "Number.h"
#include "Ubetjent.h"
#include "UiThread.h"
#include "Window.h"

extern "C" {
// LeakSanitizer: fontconfig keeps its caches for the life of the process.
const char* __lsan_default_options() { return "suppressions=" ZS_LSAN_SUPPRESSIONS; }
}

namespace pq = plat::qt;

namespace {

// Runs the UI thread's events until done() holds; the limit only keeps a
// broken build from hanging.
bool spinUntil(const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::yield();
    }
    return true;
}

struct Vindu {
    std::unique_ptr<QObject> objekt = std::make_unique<QObject>();
    std::mutex m;
    std::vector<std::tuple<uint32_t, uintptr_t, intptr_t>> sett;
    std::u16string statustekst;
    pq::WindowId id = pq::registerWindow(objekt.get(), [this](uint32_t melding, uintptr_t w, intptr_t l) -> intptr_t {
        std::lock_guard lock(m);
        sett.emplace_back(melding, w, l);
        if (melding == kmsg::SettMeldingstekst && w == kmsg::StatusFelt)
            statustekst = HL_HentStatusfelt(static_cast<int16_t>(l)).tekst;
        return 7;
    });
    ~Vindu() { pq::unregisterWindow(id); }
    size_t antall()
    {
        std::lock_guard lock(m);
        return sett.size();
    }
    VinduId handle() const { return static_cast<VinduId>(id); }
};

TEST(KovlaUiQt, MeldingerFraAndreTraader)
{
    Vindu v;
    std::optional<intptr_t> svar;
    std::atomic<bool> ferdig{false};
    std::thread t([&] {
        EXPECT_TRUE(HentKovlaUi().PostMelding(v.handle(), kmsg::JobbFerdig, 0, 0));
        svar = HentKovlaUi().SendMelding(v.handle(), kmsg::KommandoStartet, 1, 2, 0);
        EXPECT_FALSE(HentKovlaUi().PostMelding(kIngenVindu, kmsg::JobbFerdig, 0, 0));
        ferdig = true;
    });
    ASSERT_TRUE(spinUntil([&] { return ferdig.load(); }));
    t.join();
    ASSERT_EQ(v.antall(), 2u);
    EXPECT_EQ(std::get<0>(v.sett[0]), kmsg::JobbFerdig);
    EXPECT_EQ(std::get<0>(v.sett[1]), kmsg::KommandoStartet);
    EXPECT_EQ(svar, std::optional<intptr_t>(7));
}

TEST(KovlaUiQt, StatusfeltetNaarRammen)
{
    Vindu ramme;
    SettHovedvinduHandle(ramme.handle());
    HL_SettStatuslinjeKlar(true);
    std::atomic<bool> ferdig{false};
    std::thread t([&] {
        HL_StatusNormal(u"Leser fil");
        ferdig = true;
    });
    ASSERT_TRUE(spinUntil([&] { return ferdig.load(); }));
    t.join();
    HL_SettStatuslinjeKlar(false);
    SettHovedvinduHandle(kIngenVindu);
    ASSERT_TRUE(spinUntil([&] { return ramme.antall() == 1; }));
    EXPECT_EQ(std::get<1>(ramme.sett[0]), kmsg::StatusFelt);
    EXPECT_EQ(std::get<2>(ramme.sett[0]), 2);
    EXPECT_EQ(ramme.statustekst, u"Leser fil");
}

TEST(KovlaUiQt, NotisenLukkerSegSelv)
{
    // The notice runs its own event loop on the UI thread; a timer looks at
    // it from inside that loop.
    QString tekst, tittel;
    QTimer titt;
    QObject::connect(&titt, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) {
                tittel = d->windowTitle();
                for (QLabel* l : d->findChildren<QLabel*>())
                    if (!l->text().isEmpty())
                        tekst = l->text();
            }
    });
    titt.start(20);
    std::atomic<bool> ferdig{false};
    std::thread t([&] {
        HentKovlaUi().VisNotis(kIngenVindu, u"Ingen aktuell gruppe tilgjengelig nå.");
        ferdig = true;
    });
    const bool lukket = spinUntil([&] { return ferdig.load(); });
    if (!lukket)
        pq::beginShutdown();
    t.join();
    ASSERT_TRUE(lukket);
    EXPECT_EQ(tittel, QStringLiteral("MELDING"));
    EXPECT_EQ(tekst, QStringLiteral("Ingen aktuell gruppe tilgjengelig nå."));
}

TEST(KovlaBilder, StripeDelesOgSkaleres)
{
    // Eight images of 16 x 16, each its own grey, with a black corner.
    QImage stripe(8 * 16, 16, QImage::Format_RGB32);
    for (int i = 0; i < 8; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                stripe.setPixel(i * 16 + x, y, x < 4 && y < 4 ? qRgb(0, 0, 0) : qRgb(20 * (i + 1), 20 * (i + 1), 200));
    const std::vector<QImage> bilder = SkalerBildestripe(stripe, 0, 144);
    ASSERT_EQ(bilder.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(bilder[i].size(), QSize(24, 24));
        EXPECT_EQ(qAlpha(bilder[i].pixel(1, 1)), 0) << i;
        EXPECT_EQ(bilder[i].pixel(18, 18), qRgb(20 * (i + 1), 20 * (i + 1), 200)) << i;
    }
    EXPECT_EQ(SkalerBildestripe(stripe, 32, 96).front().size(), QSize(32, 32));
    EXPECT_TRUE(SkalerBildestripe(QImage(), 16, 96).empty());

    const QImage bilde(20, 10, QImage::Format_RGB32);
    EXPECT_EQ(SkalerBilde(bilde, 0, 144).size(), QSize(30, 15));
    EXPECT_EQ(SkalerBilde(bilde, 16, 144).size(), QSize(24, 24));
    // A window that is not there counts as 96 dpi.
    EXPECT_TRUE(LastSkalertBitmap(kIngenVindu, QStringLiteral("/finnes/ikke.png"), 16).empty());
}

} // namespace

// The settings' fonts to Qt's and back: 9 points on the screen, the
// weight, the slants and strokes, the pitch and family kept; the old
// dialog font is the desktop's.
TEST(KovlaFont, LogFontRundtur)
{
    struct Tilfelle {
        int32_t hoyde;
        double dpi;
        double punkt;
    };
    for (const Tilfelle t : {Tilfelle{-12, 96, 9.0}, Tilfelle{-18, 144, 9.0}, Tilfelle{-16, 96, 12.0}}) {
        cLogFont lf;
        lf.hoyde = t.hoyde;
        lf.vekt = 700;
        lf.kursiv = 1;
        lf.gjennomstrek = 1;
        lf.kvalitet = 2;
        lf.pitchOgFamilie = 0x31; // fixed pitch, modern
        lf.skrift = u"Consolas";
        const QFont f = LogFontTilQFont(lf, t.dpi);
        EXPECT_DOUBLE_EQ(f.pointSizeF(), t.punkt);
        EXPECT_EQ(f.family(), QStringLiteral("Consolas"));
        EXPECT_EQ(f.weight(), QFont::Bold);
        EXPECT_TRUE(f.italic());
        EXPECT_TRUE(f.strikeOut());
        EXPECT_FALSE(f.underline());
        EXPECT_TRUE(f.fixedPitch());
        EXPECT_EQ(QFontTilLogFont(f, t.dpi), lf);
    }
    cLogFont dialog;
    dialog.skrift = u"MS Shell Dlg";
    dialog.hoyde = 0;
    const QFont f = LogFontTilQFont(dialog, 96);
    EXPECT_EQ(f.family(), QGuiApplication::font().family());
    EXPECT_EQ(f.pointSizeF(), QGuiApplication::font().pointSizeF());
    EXPECT_EQ(f.weight(), QFont::Normal);
}

// A message box the program opens itself, not through plat::notify: where
// nobody can answer it, it is answered at once with its default button and
// counted as a box left out (an error, a failure); a user at the keys gets
// it and answers it.
TEST(UbetjentBoksFilter, EgenMeldingsboksBesvaresDerIngenKanSvare)
{
    struct Tilfelle {
        const char* navn;
        bool utenSkjerm;
        QMessageBox::Icon ikon;
        bool feil;
    };
    const Tilfelle tilfeller[] = {
        {"feil, ingen kan svare", true, QMessageBox::Critical, true},
        {"spørsmål, ingen kan svare", true, QMessageBox::Question, false},
        {"bruker ved tastene", false, QMessageBox::Warning, false},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        SettUtenSkjerm(t.utenSkjerm);
        NullstillUbetjentFeil();
        const uint64_t ikkeVist = AntallIkkeVisteBokser();
        QMessageBox boks(t.ikon, QStringLiteral("Sammenlign"), QStringLiteral("Bare kartvinduet er sammenlignet."),
                         QMessageBox::NoButton);
        QPushButton* ja = boks.addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        QPushButton* nei = boks.addButton(QStringLiteral("Nei"), QMessageBox::NoRole);
        boks.setDefaultButton(ja);
        boks.setEscapeButton(nei);
        bool vist = false;
        // The user, when there is one, says no.
        QTimer svar;
        QObject::connect(&svar, &QTimer::timeout, &boks, [&] {
            if (boks.isVisible()) {
                vist = true;
                nei->click();
            }
        });
        if (!t.utenSkjerm)
            svar.start(20);
        boks.exec();
        svar.stop();
        EXPECT_EQ(vist, !t.utenSkjerm);
        EXPECT_EQ(boks.clickedButton(), t.utenSkjerm ? ja : nei);
        EXPECT_EQ(AntallIkkeVisteBokser() - ikkeVist, t.utenSkjerm ? 1u : 0u);
        EXPECT_EQ(UbetjentFeil(), t.feil);
    }
    SettUtenSkjerm(false);
    NullstillUbetjentFeil();
}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    plat::useCNumbers();
    InstallerKovlaUiQt();
    return RUN_ALL_TESTS();
}

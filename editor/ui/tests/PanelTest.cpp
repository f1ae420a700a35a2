// The dockable pane base, the output pane's log reading and the tool bars.
#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QHelpEvent>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <type_traits>
#include <utility>

#include "COutputWnd.h"
#include "CKovlaDockablePane.h"
#include "CKovlaToolBar.h"
#include "HL_Melding.h"
#include "QtTestMiljo.h"
#include "RegStore.h"
#include "cRegister.h"

namespace {

namespace fs = std::filesystem;

// Gives a test its own empty directory as the registry store. The variable is set before reload(),
// so the store can pick up the new place. Declare it before anything that reads the store or keeps
// files in the directory, since its destructor deletes the whole tree.
struct PanelMappe {
    fs::path dir;
    PanelMappe()
    {
        // mkdtemp writes the generated name over the six X's, so the template has to be a writable
        // array and not a pointer to a literal.
        char mal[] = "/tmp/panelXXXXXX";
        dir = mkdtemp(mal);
        setenv("ZS_REGISTRY_DIR", dir.c_str(), 1);
        plat::RegStore::instance().reload();
    }
    ~PanelMappe()
    {
        // With an error code remove_all reports a failed removal there and does not throw it out
        // of the destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Read anew at each query by the hook below, so a test can flip it while its panes already exist.
bool g_kartFinnes = true;

// Installs a hook on the pane class itself, not on one pane. The lambda captures nothing and reads
// only a global, so it stays valid after this object is gone.
struct KartvisningPaa {
    KartvisningPaa() { CKovlaDockablePane::SettKartvisningFinnes([] { return g_kartFinnes; }); }
};

// The 1034 and 1035 records as a table: what the pane reports after it was
// given visible, remember and show-at-start.
TEST(PanelTest, RapporterOgBrukPanelstatus)
{
    KartvisningPaa k;
    g_kartFinnes = true;
    QMainWindow hoved;
    // The main window is the Qt parent and deletes the pane, so the raw pointer needs no cleanup.
    auto* p = new CKovlaDockablePane(&hoved);
    p->setWindowTitle(QStringLiteral("Datakilder"));
    p->SettOpprettData({60503, 60104, QRect(0, 0, 250, 400), 2, 0x46001440, 0x20, 15});
    hoved.addDockWidget(Qt::LeftDockWidgetArea, p);
    hoved.show();
    struct Rad {
        int synlig, husk, oppstart;
    };
    // One pane goes through every row, so each Bruk must overwrite what the row before left: the
    // second row (0, 1, 0) flips all three values of the first (1, 0, 1).
    for (const Rad r : {Rad{1, 0, 1}, Rad{0, 1, 0}, Rad{1, 1, 1}, Rad{0, 0, 0}}) {
        PanelStatus inn;
        inn.synlig = r.synlig;
        inn.husk = r.husk;
        inn.oppstart = r.oppstart;
        p->Bruk(&inn);
        PanelStatus ut;
        p->Rapporter(&ut);
        EXPECT_EQ(ut.synlig, r.synlig);
        EXPECT_EQ(ut.husk, r.husk);
        EXPECT_EQ(ut.oppstart, r.oppstart);
        EXPECT_EQ(ut.panelId, 60503);
        EXPECT_EQ(ut.navn, u"Datakilder");
        EXPECT_EQ(ut.vindu, p->Handle());
    }
    // Null records do nothing.
    p->Bruk(nullptr);
    p->Rapporter(nullptr);
    // Through the window messages as the set-up dialog sends them.
    PanelStatus s;
    // 0x400 is WM_USER, so this is message 1034. The address of the record travels as the first
    // parameter and the pane fills it in before sendMessage returns, which lets the next line read
    // the result.
    plat::qt::sendMessage(p->Handle(), 0x400 + 10, reinterpret_cast<uintptr_t>(&s), 0);
    EXPECT_EQ(s.panelId, 60503);
}

// Until creation data has been set, HentOpprettData returns false and leaves the caller's record
// alone, so the 7 survives. Afterwards the same record is overwritten with 60500, the id
// HentPanelId also gives.
TEST(PanelTest, OpprettDataManglerFoerDenSettes)
{
    CKovlaDockablePane p;
    PanelOpprettData d;
    d.panelId = 7;
    EXPECT_FALSE(p.HentOpprettData(d));
    EXPECT_EQ(d.panelId, 7);
    p.SettOpprettData({60500, 60101, QRect(0, 0, 600, 200), 1, 0x46008240, 0x20, 15});
    ASSERT_TRUE(p.HentOpprettData(d));
    EXPECT_EQ(d.panelId, 60500);
    EXPECT_EQ(p.HentPanelId(), 60500);
}

// Before the map view exists a pane does not show.
TEST(PanelTest, ShowPaneFoerKartvisningenFinnesGjorIngenting)
{
    KartvisningPaa k;
    g_kartFinnes = false;
    QMainWindow hoved;
    auto* p = new CKovlaDockablePane(&hoved);
    hoved.addDockWidget(Qt::LeftDockWidgetArea, p);
    // An explicit hide keeps the pane down when the main window is shown. The checks use isHidden
    // because it reports the pane's own flag, whatever the state of its parents.
    p->hide();
    hoved.show();
    p->ShowPane(true);
    EXPECT_TRUE(p->isHidden());
    g_kartFinnes = true;
    p->ShowPane(true);
    EXPECT_FALSE(p->isHidden());
    g_kartFinnes = false;
    // The gate works in both directions: without a map view a request to hide is ignored too, so
    // the pane shown above stays up.
    p->ShowPane(false);
    EXPECT_FALSE(p->isHidden());
    // The flag is shared by the whole test program, so it is put back for the tests that follow.
    g_kartFinnes = true;
}

// Saving takes two steps: LagreTilstand only collects values in a batch, and SkrivBatch puts the
// batch in the registry. The state is read back by a second pane, so the values must have gone
// through the registry and not through memory.
TEST(PanelTest, LagreOgLesTilstandIRegisteret)
{
    PanelMappe m;
    cRegister reg(u"Jorvang", u"ZozoSkimra", u"L");
    CKovlaDockablePane p;
    p.SettOpprettData({60506, 60105, QRect(0, 0, 250, 400), 1, 0x46004140, 0x20, 15});
    PanelStatus s;
    s.husk = 1;
    s.oppstart = 1;
    p.Bruk(&s);
    // The last argument becomes a suffix of the key: -1 adds none and 10 adds "a", as a lower-case
    // hexadecimal digit would.
    EXPECT_EQ(CKovlaDockablePane::TilstandNokkel(u"\\Vindu\\", 60506, -1), u"\\Vindu\\Panes\\Pane-60506");
    EXPECT_EQ(CKovlaDockablePane::TilstandNokkel(u"\\Vindu\\", 60506, 10), u"\\Vindu\\Panes\\Pane-60506a");

    // Skipping writes nothing.
    p.SettIkkeLagre(1);
    cRegisterBatch tom;
    p.LagreTilstand(tom, u"\\Vindu\\");
    EXPECT_TRUE(tom.Tom());
    CKovlaDockablePane ny;
    // The second pane gets the same id, 60506, and therefore looks under the same key as the
    // first. Nothing has been written there yet, so LesTilstand returns false.
    ny.SettOpprettData({60506, 60105, QRect(0, 0, 250, 400), 1, 0x46004140, 0x20, 15});
    EXPECT_FALSE(ny.LesTilstand(reg, u"\\Vindu\\"));

    p.SettIkkeLagre(0);
    cRegisterBatch b;
    p.LagreTilstand(b, u"\\Vindu\\");
    ASSERT_TRUE(reg.SkrivBatch(plat::RegRoot::CurrentUser, b, nullptr));
    ASSERT_TRUE(ny.LesTilstand(reg, u"\\Vindu\\"));
    EXPECT_EQ(ny.HentVisOppstart(), 1);
    EXPECT_EQ(ny.HentVisOppstartHusk(), 1);
}

// The log reader against a log appended to between ticks.
struct Logg {
    fs::path sti;
    explicit Logg(const fs::path& dir) : sti(dir / "1_ZozoSkimra.LOG") {}
    // Appends by default; with leggTil false it truncates first, which is how the tests put a new
    // log in place of the old. Binary mode keeps the line ends exactly as given, and the stream
    // closes on return, so the reader meets the full write.
    void skriv(const std::string& s, bool leggTil = true)
    {
        std::ofstream f(sti, leggTil ? std::ios::app | std::ios::binary : std::ios::binary | std::ios::trunc);
        f << s;
    }
    std::u16string navn() const { return sti.u16string(); }
};

// Follows one reader through a growing log. LesAktuell gives the current run and LesTikk what has
// come since. A tick with nothing to report returns an empty optional, so its result must be
// tested before it is used.
TEST(LoggLeserTest, KjorestartOgHalveLinjer)
{
    PanelMappe m;
    Logg l(m.dir);
    // Two lines begin with the run marker. The current run starts at the last of them, so the
    // three lines before it are dropped and two are left, the marker line itself included.
    l.skriv("gammel 1\r\n====> forrige kjøring\r\ngammel 2\r\n====> Start ZOZO-Skimra\r\nlinje a\r\n", false);
    LoggLeser r;
    ASSERT_TRUE(r.Aapne(l.navn()));
    auto linjer = r.LesAktuell();
    ASSERT_EQ(linjer.size(), 2u);
    EXPECT_EQ(linjer[0], u"====> Start ZOZO-Skimra");
    EXPECT_EQ(linjer[1], u"linje a");
    EXPECT_FALSE(r.LesTikk()->nyStart); // the first tick learns the size
    EXPECT_FALSE(r.LesTikk());

    // A half-written line waits for the tick that completes it.
    l.skriv("linje b\r\nhalv");
    // Only text up to the last line end is handed out. "halv" is held back, and when " linje" and
    // its line end arrive the two pieces come out joined as one line.
    auto t = r.LesTikk();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->linjer.size(), 1u);
    EXPECT_EQ(t->linjer[0], u"linje b");
    l.skriv(" linje\r\n");
    t = r.LesTikk();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->linjer.size(), 1u);
    EXPECT_EQ(t->linjer[0], u"halv linje");

    // A shorter log in its place: the current run anew.
    l.skriv("ny logg\r\n", false);
    // The nine bytes now in the file are fewer than the reader has already passed. That sets
    // nyStart, which tells the caller that the lines replace the old ones and are not to be added
    // to them.
    t = r.LesTikk();
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->nyStart);
    ASSERT_EQ(t->linjer.size(), 1u);
    EXPECT_EQ(t->linjer[0], u"ny logg");
}

TEST(LoggLeserTest, UtenKjorestartFraForsteLinjeOgForLangeLinjer)
{
    PanelMappe m;
    Logg l(m.dir);
    // The limit lies at 1024 characters: 1025 are cut to 1024 and get the notice appended, while
    // exactly 1024 pass untouched. The lines end in a bare line feed here, which is accepted as
    // well as the pair used above.
    l.skriv("a\n" + std::string(1025, 'x') + "\n" + std::string(1024, 'y') + "\n", false);
    LoggLeser r;
    ASSERT_TRUE(r.Aapne(l.navn()));
    const auto linjer = r.LesAktuell();
    ASSERT_EQ(linjer.size(), 3u);
    EXPECT_EQ(linjer[0], u"a");
    EXPECT_EQ(linjer[1], std::u16string(1024, u'x') +
                             u"   ---->[For lang linje. Bruk eksternt program for å vise loggfil.]");
    EXPECT_EQ(linjer[2], std::u16string(1024, u'y'));
    // With no run marker in the log the run starts at offset 0, so the first line is included.
    EXPECT_EQ(r.Kjorestart(), 0);
}

// Positions are kept in 64 bits: a log past 4 GB is read on.
static_assert(std::is_same_v<decltype(std::declval<LoggLeser&>().Lesepos()), int64_t>);
// The types are tested at compile time; decltype does not evaluate its operand, so no reader is
// built and no huge file is needed.
static_assert(std::is_same_v<decltype(std::declval<LoggLeser&>().KjentStorrelse()), int64_t>);

TEST(LoggLeserTest, DobbeltklikkPaaNordOstOgOstNordSentrererLikt)
{
    // The order is lowest east, lowest north, highest east, highest north. The two ranges do not
    // overlap, so a number's size alone tells whether it is an easting or a northing.
    const LoggOmraade omr{500000, 6600000, 700000, 6700000};
    struct Rad {
        const char16_t* linje;
        bool treff;
    };
    // In the third row LoggTall also finds 12 and -3. Neither lies in the area, so the pair after
    // them is the one used. A single number in range is not enough for a centre, as the fourth row
    // shows.
    for (const Rad r : {Rad{u"Gruppe 12: N 6650000.50 Ø 600000.25", true},
                        Rad{u"Punkt ø 600000.25 n 6650000.50", true},
                        Rad{u"Snr 12 -3 6650000.50, 600000.25 slutt", true},
                        Rad{u"Bare ett tall 6650000", false},
                        Rad{u"Ingen tall", false}}) {
        const auto s = LoggSentrum(LoggTall(r.linje), omr);
        ASSERT_EQ(s.has_value(), r.treff) << std::string(r.linje, r.linje + 5);
        if (s) {
            // The result holds east first and north second, whichever way round the line had them.
            EXPECT_DOUBLE_EQ(s->first, 600000.25);
            EXPECT_DOUBLE_EQ(s->second, 6650000.50);
        }
    }
    // Letters separate numbers without any blank, and a minus directly before the digits belongs
    // to the number.
    EXPECT_EQ(LoggTall(u"x-12.5y3"), (std::vector<double>{-12.5, 3}));
}

TEST(OutputPanelTest, ListeVisesOgKopieres)
{
    PanelMappe m;
    KartvisningPaa k;
    g_kartFinnes = true;
    Logg l(m.dir);
    l.skriv("====> Start\r\nEn linje 6650000 600000\r\n", false);
    COutputWnd w;
    // The list asks for the file name through this callback. The lambda refers to l, which is
    // declared before the window and so outlives it.
    w.Liste()->Loggfil = [&] { return l.navn(); };
    double ost = 0, nord = 0;
    w.Liste()->Omraade = [](LoggOmraade& o) {
        o = {500000, 6600000, 700000, 6700000};
        return true;
    };
    w.Liste()->Sentrer = [&](double a, double n) {
        ost = a;
        nord = n;
    };
    // Starting the timer also reads the current run at once: both lines are in the list before any
    // tick.
    ASSERT_TRUE(w.StartLoggTimer());
    EXPECT_TRUE(w.TimerGaar());
    ASSERT_EQ(w.Liste()->count(), 2);
    EXPECT_EQ(w.Faner()->tabText(0), QStringLiteral("LOGG"));
    l.skriv("tredje\r\n");
    // The ticks are called by hand, so the test neither waits nor needs a running event loop.
    // After two of them the new line must be there once, giving 3 and not 4.
    w.Liste()->Tikk();
    w.Liste()->Tikk();
    ASSERT_EQ(w.Liste()->count(), 3);
    // Row 1 has the northing first, yet Sentrer receives east and then north.
    w.Liste()->Dobbeltklikk(1);
    EXPECT_DOUBLE_EQ(ost, 600000);
    EXPECT_DOUBLE_EQ(nord, 6650000);
    // Copy with nothing selected gives an empty text.
    w.Liste()->clearSelection();
    EXPECT_TRUE(w.Liste()->ValgteLinjer().isEmpty());
    w.Liste()->item(0)->setSelected(true);
    w.Liste()->item(2)->setSelected(true);
    // Every copied line ends in carriage return and line feed, the last one too. Row 1 is not
    // selected and is left out, and the order is that of the list.
    EXPECT_EQ(w.Liste()->ValgteLinjer(), QStringLiteral("====> Start\r\ntredje\r\n"));
    EXPECT_TRUE(w.StoppLoggTimer());
    EXPECT_FALSE(w.TimerGaar());
    // Stopping the timer also closes the log, so nothing holds the file when the directory is
    // removed.
    EXPECT_FALSE(w.Liste()->LoggAapen());
}

// The in-place field: a first click selects a line, a second opens the
// field over it (two pixels more above and below, all selected); typing
// there never changes the line; a double click or scrolling closes it.
TEST(OutputPanelTest, FeltPaaLinjen)
{
    COutputList liste;
    // Two hundred lines are far more than 200 pixels can hold, which gives the scroll bar the
    // range the scrolling step below depends on.
    for (int i = 0; i < 200; ++i)
        liste.addItem(QStringLiteral("linje %1 6650000 600000").arg(i));
    liste.resize(300, 200);
    liste.show();
    // Sends a press, or the given type in its place, and then a release to the viewport, where an
    // item view receives its mouse events. Item rectangles are in viewport coordinates too, so the
    // line must be scrolled into view for the point to hit it.
    const auto klikk = [&](int rad, QEvent::Type t = QEvent::MouseButtonPress) {
        const QPointF p = liste.visualItemRect(liste.item(rad)).center();
        const QPointF g = liste.viewport()->mapToGlobal(p);
        QMouseEvent trykk(t, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(liste.viewport(), &trykk);
        QMouseEvent slipp(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(liste.viewport(), &slipp);
    };
    klikk(2);
    EXPECT_EQ(liste.currentRow(), 2);
    EXPECT_EQ(liste.Felt(), nullptr) << "the first click only selects";
    // The line is already current from the first click, and that is what makes this click open the
    // field.
    klikk(2);
    ASSERT_NE(liste.Felt(), nullptr);
    EXPECT_EQ(liste.FeltLinje(), 2);
    EXPECT_EQ(liste.Felt()->text(), liste.item(2)->text());
    EXPECT_EQ(liste.Felt()->selectedText(), liste.item(2)->text());
    EXPECT_EQ(liste.Felt()->geometry(), liste.visualItemRect(liste.item(2)).adjusted(0, -2, 0, 2));
    liste.Felt()->setText(QStringLiteral("endret"));
    // Another line closes it; the line keeps its text.
    klikk(5);
    EXPECT_EQ(liste.Felt(), nullptr);
    EXPECT_EQ(liste.item(2)->text(), QStringLiteral("linje 2 6650000 600000"));
    // Insert opens it on the current line; scrolling closes it.
    QKeyEvent ins(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(&liste, &ins);
    ASSERT_NE(liste.Felt(), nullptr);
    EXPECT_EQ(liste.FeltLinje(), 5);
    // The field closes because the scroll value really changes; setting the value it already has
    // would send no signal.
    liste.verticalScrollBar()->setValue(liste.verticalScrollBar()->value() + 3);
    EXPECT_EQ(liste.Felt(), nullptr);
    // A double click on the line with the field closes it and opens none.
    liste.verticalScrollBar()->setValue(0);
    // Opens the field on the current line. That is still row 5, since scrolling does not move the
    // current row, and at the top of the list it is visible again for the click.
    liste.AapneFelt();
    ASSERT_NE(liste.Felt(), nullptr);
    // Only the double-click event and a release are sent, with no plain press first, so the field
    // is still open when the double click arrives.
    klikk(5, QEvent::MouseButtonDblClick);
    EXPECT_EQ(liste.Felt(), nullptr);
    EXPECT_EQ(liste.item(5)->text(), QStringLiteral("linje 5 6650000 600000"));
}

// A log that cannot be read fills the list with two lines of explanation, the first naming the
// path, so the user does not face an empty pane.
TEST(OutputPanelTest, UlesbarLoggGirFeillinjer)
{
    COutputWnd w;
    w.Liste()->Loggfil = [] { return std::u16string(u"/finnes/ikke.LOG"); };
    w.Liste()->LesAktuellLogg();
    ASSERT_EQ(w.Liste()->count(), 2);
    EXPECT_EQ(w.Liste()->item(0)->text(), QStringLiteral("Logfil \"/finnes/ikke.LOG\" kan ikke leses!"));
}

TEST(VerktoylinjeTest, BrukerknappTipsOgMeldinger)
{
    // The source is asked with the button's index, not its command id: 33606 gives 0, 33607 gives
    // 1 and 33608 gives 2. The two texts are joined by a line feed only when the second is not
    // empty, and the 200 characters of the last are cut to 127.
    CKovlaToolBar::SettBrukerknappKilde([](int k) -> std::pair<std::u16string, std::u16string> {
        if (k == 0)
            return {u"Makro: a", u"Lager rapport"};
        if (k == 1)
            return {u"Makro: b", u""};
        return {std::u16string(200, u'z'), u""};
    });
    EXPECT_EQ(CKovlaToolBar::Tipstekst(33606), u"Makro: a\nLager rapport");
    EXPECT_EQ(CKovlaToolBar::Tipstekst(33607), u"Makro: b");
    EXPECT_EQ(CKovlaToolBar::Tipstekst(33608).size(), 127u);

    CKovlaToolBar bar(QStringLiteral("Bruker"));
    QAction* a = bar.addAction(QStringLiteral("Bruker-administrasjon"));
    // The command id is kept in the action's data, and ErstattMedMenyknapp finds the button by it.
    a->setData(33553u);
    // 1105 with an empty text leaves one blank; a missing button nothing.
    plat::qt::sendMessage(bar.Handle(), 0x400 + 81, 0, 0);
    EXPECT_EQ(a->text(), QStringLiteral(" "));
    const std::u16string navn = u"ola";
    plat::qt::sendMessage(bar.Handle(), 0x400 + 81, 0, reinterpret_cast<intptr_t>(navn.c_str()));
    EXPECT_EQ(a->text(), QStringLiteral("ola"));
    plat::qt::sendMessage(bar.Handle(), 0x400 + 81, 5, reinterpret_cast<intptr_t>(navn.c_str()));

    QMenu meny;
    meny.addAction(QStringLiteral("&Sett PASKO bruker..."));
    // An id that is not on the bar gives -1 and changes nothing. A hit gives the position in the
    // bar, which HentMenyknapp takes to find the button again.
    EXPECT_EQ(ErstattMedMenyknapp(&bar, 40000, &meny, u"", true, QIcon(), true), -1);
    const int i = ErstattMedMenyknapp(&bar, 33553, &meny, u"", true, QIcon(), true);
    EXPECT_EQ(i, 0);
    ASSERT_NE(HentMenyknapp(&bar, i), nullptr);
    EXPECT_EQ(HentMenyknapp(&bar, 3), nullptr);

    // A button of the caller's kind takes the place, text and menu; the
    // user's name (1105) then reaches it.
    CKovlaToolBar bar2(QStringLiteral("Bruker"));
    bar2.addAction(QStringLiteral("Venstre"))->setData(1u);
    bar2.addAction(QStringLiteral("Bruker-administrasjon"))->setData(33553u);
    QToolButton* laget = nullptr;
    // The factory is handed the parent for the new button. It also keeps the pointer, so the test
    // can tell that this very button, and not a default one, ends up in the bar.
    const int j = ErstattMedMenyknapp(&bar2, 33553, &meny, u"", true, QIcon(), true, [&](QWidget* f) {
        return laget = new QToolButton(f);
    });
    EXPECT_EQ(j, 1);
    ASSERT_NE(laget, nullptr);
    EXPECT_EQ(HentMenyknapp(&bar2, j), laget);
    EXPECT_EQ(laget->menu(), &meny);
    // The text argument was empty, so the button takes over the text of the action it replaces.
    EXPECT_EQ(laget->text(), QStringLiteral("Bruker-administrasjon"));
    // The old action is replaced, not joined by another, and the new one keeps the command id, so
    // lookups by 33553 still work.
    EXPECT_EQ(bar2.actions().size(), 2);
    EXPECT_EQ(bar2.actions()[1]->data().toUInt(), 33553u);
    plat::qt::sendMessage(bar2.Handle(), 0x400 + 81, 1, reinterpret_cast<intptr_t>(navn.c_str()));
    EXPECT_EQ(laget->text(), QStringLiteral("ola"));
}

TEST(VerktoylinjeTest, MenystiOgMenytips)
{
    CKovlaToolBar bar(QStringLiteral("Bruker"));
    bar.addAction(QStringLiteral("Bruker-administrasjon"))->setData(33553u);
    QMenu meny;
    QAction* pasko = meny.addAction(QStringLiteral("&Sett PASKO bruker...\tCtrl+P"));
    pasko->setData(33555u);
    QMenu* under = meny.addMenu(QStringLiteral("&Mer"));
    QAction* dypt = under->addAction(QStringLiteral("&Dypt"));
    dypt->setData(40001u);
    QAction* utenId = under->addAction(QStringLiteral("Uten"));
    const int i = ErstattMedMenyknapp(&bar, 33553, &meny, u"Ola", true, QIcon(), true);
    QToolButton* knapp = HentMenyknapp(&bar, i);
    ASSERT_NE(knapp, nullptr);

    // Starts with a text in it to show that the path is cleared even when the answer is -1.
    std::u16string sti = u"igjen";
    EXPECT_EQ(HentMenysti(&bar, sti), -1) << "nothing dropped down";
    EXPECT_TRUE(sti.empty());
    bar.show();
    // popup returns at once, whereas exec would block the test. The path is built from menus that
    // are on screen, so the menu must really be open.
    meny.popup(QPoint(0, 0));
    ASSERT_TRUE(meny.isVisible());
    EXPECT_EQ(HentMenysti(&bar, sti), -1) << "no item selected";
    EXPECT_EQ(sti, u"Ola");
    meny.setActiveAction(pasko);
    EXPECT_EQ(HentMenysti(&bar, sti), 33555);
    EXPECT_EQ(sti, u"Ola/&Sett PASKO bruker...\tCtrl+P") << "texts as written";
    // Down through a sub-menu: the selected item there.
    meny.setActiveAction(meny.actions().at(1));
    EXPECT_EQ(HentMenysti(&bar, sti), -1) << "the sub-menu has no selection";
    under->popup(QPoint(0, 0));
    under->setActiveAction(dypt);
    EXPECT_EQ(HentMenysti(&bar, sti), 40001);
    EXPECT_EQ(sti, u"Ola/&Mer/&Dypt");
    under->setActiveAction(utenId);
    // The item has no command id, so the answer is -1, but the path is still complete. A caller
    // cannot take -1 to mean that the path is empty.
    EXPECT_EQ(HentMenysti(&bar, sti), -1);
    EXPECT_EQ(sti, u"Ola/&Mer/Uten");
    under->hide();
    meny.hide();

    // A popup item's tip: its command's text, 64 characters at most,
    // without a leading line feed; none for an item without a text.
    const std::u16string lang(80, u'x');
    const HL_Tekst tekster[] = {{40001, u"\nTips om dypt"}, {40002, lang.c_str()}};
    HL_LeggTilTekster(tekster);
    EXPECT_EQ(Menytipstekst(40001), u"Tips om dypt");
    EXPECT_EQ(Menytipstekst(40002), std::u16string(64, u'x'));
    EXPECT_EQ(Menytipstekst(40003), u"");
    // Shown again so that the action geometry is laid out and the points below fall on the right
    // items.
    under->popup(QPoint(0, 0));
    const QPoint p = under->actionGeometry(dypt).center();
    QHelpEvent tips(QEvent::ToolTip, p, under->mapToGlobal(p));
    EXPECT_TRUE(VisMenytips(under, &tips));
    const QPoint p2 = under->actionGeometry(utenId).center();
    QHelpEvent tips2(QEvent::ToolTip, p2, under->mapToGlobal(p2));
    EXPECT_FALSE(VisMenytips(under, &tips2)) << "no command";
    under->hide();
}

} // namespace

// Expands to a global whose initialiser registers the environment before the tests run. Its SetUp
// then creates the QApplication, without which no widget here could be built. GoogleTest owns the
// environment object and deletes it.
KOVLA_QT_TESTMILJO;

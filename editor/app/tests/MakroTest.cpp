// Macro files: the line reader, the information and version look-ups, the
// recorded file's text, and the player running commands of the program.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "AppVerktoy.h"
#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "CStdioFileEx.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "Kommandoregister.h"
#include "KovlaKommandoer.h"
#include "KovlaMakro.h"
#include "KovlaTestHjelp.h"
#include "KovlaTjenester.h"
#include "LangJobb.h"
#include "MakroTilstand.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utf.h"
#include "VinduTestHjelp.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

// Feeds the lines to the reader and collects entries until LesMakrolinje returns false. That
// happens both at the end of the lines and at an error, so okUt is what tells the two apart: true
// after a plain end, false after a line that could not be read.
std::vector<MakroLinje> lesAlle(std::vector<std::u16string> linjer, bool utvid, bool* okUt = nullptr)
{
    cMakrofil fil;
    fil.SettLinjer(std::move(linjer));
    std::vector<MakroLinje> ut;
    MakroLinje l;
    bool ok = true;
    while (fil.LesMakrolinje(l, utvid, ok))
        ut.push_back(l);
    if (okUt)
        *okUt = ok;
    return ut;
}

// Runs the reader without a program window. The boxes it would show land in bokser, where a test
// can check their text or that there were none.
class MakroLeserTest : public testing::Test {
protected:
    void SetUp() override
    {
        InstallerKovlaTjenester();
        HL_NullstillHoyesteNivaa();
    }
    BoksOpptak bokser;
};

// The number of leading dots becomes the level, and a tab or blank before the word does not count.
// A "!" starts a comment except inside quotes, so "a ! b" survives whole. The empty line and the
// line with just a comment give no entry, which is why eight lines become six.
TEST_F(MakroLeserTest, LinjerNivaaerOgKommentarer)
{
    const auto l = lesAlle({u"KovlaVersjon >= L1.00", u"", u"\tUTFØR  ! en kommentar", u".Fil/Datafil",
                            u"..Fil \"a ! b\" ! borte", u"...Dypere   verdi  ", u"! bare kommentar",
                            u"PAUSE 3 \"FERDIG!\""},
                           false);
    const std::vector<MakroLinje> ventet = {
        {0, u"KovlaVersjon", u">= L1.00"}, {0, u"UTFØR", u""},         {1, u"Fil/Datafil", u""},
        {2, u"Fil", u"\"a ! b\""},          {3, u"Dypere", u"verdi"}, {0, u"PAUSE", u"3 \"FERDIG!\""},
    };
    EXPECT_EQ(l, ventet);
}

TEST_F(MakroLeserTest, FortsatteLinjerOgBlanke)
{
    // Three quoted items, the first two ending with "&", make one argument.
    auto l = lesAlle({u"..Tekst \"en\" &", u"\"to\" &", u"\"tre\""}, false);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0].ord, u"Tekst");
    EXPECT_EQ(l[0].argument, u"\"en\"\"to\"\"tre\"");
    // Runs of blanks inside quotes shrink; a blank after the opening quote goes.
    l = lesAlle({u"..A \" x   y\"  z"}, false);
    ASSERT_EQ(l.size(), 1u);
    // The two blanks before z stand outside the quotes and are kept, while the three between x and
    // y become one.
    EXPECT_EQ(l[0].argument, u"\"x y\"  z");
    // An unfinished continued line at the end is dropped.
    EXPECT_TRUE(lesAlle({u"..A \"x\" &"}, false).empty());
}

TEST_F(MakroLeserTest, Miljovariabler)
{
    // The environment belongs to the whole process, so these values outlive the test; the names
    // are its own to keep them from touching other tests.
    setenv("KOVLA_MAKRO_TEST", "/data", 1);
    unsetenv("KOVLA_MAKRO_MANGLER");
    struct Tilfelle {
        std::u16string linje;
        bool ok;
        std::u16string argument;
        std::u16string melding;
    };
    // With KOVLA_MAKRO_TEST set to /data, the second row gives /data + / + /data = /data//data:
    // values are put in as they stand, with no tidying of the path. A lone percent sign is
    // accepted inside quotes, but outside them an odd number is an error, and so are an empty name
    // and a variable that is not set.
    const Tilfelle tabell[] = {
        {u"..Fil %KOVLA_MAKRO_TEST%/a.sos", true, u"/data/a.sos", u""},
        {u"..Fil %KOVLA_MAKRO_TEST%/%KOVLA_MAKRO_TEST%", true, u"/data//data", u""},
        {u"..Prosent \"50%\"", true, u"\"50%\"", u""},
        {u"..Prosent ab%cd", false, u"", u"Feil antall '%' rundt miljøvariabler"},
        {u"..Tom %%", false, u"", u"Manglende innhold i miljøvariabel"},
        {u"..Mangler %KOVLA_MAKRO_MANGLER%", false, u"", u"Feil med miljøvariabel %KOVLA_MAKRO_MANGLER%"},
    };
    for (const auto& t : tabell) {
        bool ok = true;
        const auto l = lesAlle({t.linje}, true, &ok);
        EXPECT_EQ(ok, t.ok);
        if (t.ok) {
            // A fatal check, since l[0] below would read outside an empty vector.
            ASSERT_EQ(l.size(), 1u);
            EXPECT_EQ(l[0].argument, t.argument);
        } else {
            ASSERT_FALSE(bokser.Bokser().empty());
            EXPECT_NE(bokser.Bokser().back().tekst.find(t.melding), std::u16string::npos)
                << plat::toUtf8(bokser.Bokser().back().tekst);
        }
    }
    // The text of Fil/Tekstfil is taken as written.
    const auto l = lesAlle({u".Fil/Tekstfil", u"..Tekst 100 %"}, true);
    // The level 2 line gets its exemption from the command above it, so both lines must be read by
    // the same reader. Elsewhere the single unquoted percent sign would fail like "ab%cd" in the
    // table.
    ASSERT_EQ(l.size(), 2u);
    EXPECT_EQ(l[1].argument, u"100 %");
    // A value that names itself does not loop for ever.
    setenv("KOVLA_MAKRO_SELV", "%KOVLA_MAKRO_SELV%", 1);
    bool ok = true;
    // The point is that this call returns at all; the outcome in ok is left open.
    lesAlle({u"..A %KOVLA_MAKRO_SELV%"}, true, &ok);
}

TEST_F(MakroLeserTest, InfoOgVersjon)
{
    const fs::path mappe = NyMappe("makroinfo");
    // Both version lines must hold for the file to pass: L1.00 meets ">= L1.00" and also "< L9".
    SkrivFil(mappe / "a.MKO", "INFO \"Tegner alt\"\r\nKovlaVersjon >= L1.00\r\nKovlaVersjon < L9\r\n");
    SkrivFil(mappe / "b.mko", "KovlaVersjon > L1.00\r\n");
    std::u16string info;
    // The default extension.
    EXPECT_TRUE(HentMakroInfo(UT_FraPath(mappe / "a"), info));
    EXPECT_EQ(info, u"\"Tegner alt\"");
    EXPECT_TRUE(HentMakroInfo(UT_FraPath(mappe / "b.mko"), info));
    EXPECT_EQ(info, u"<Info mangler>");
    EXPECT_TRUE(TestMakroKovlaVersjon(UT_FraPath(mappe / "a.MKO"), u"L1.00"));
    // ">" is strict, so L1.00 does not pass a file that asks for more than L1.00, while L2.00
    // does.
    EXPECT_FALSE(TestMakroKovlaVersjon(UT_FraPath(mappe / "b.mko"), u"L1.00"));
    EXPECT_TRUE(TestMakroKovlaVersjon(UT_FraPath(mappe / "b.mko"), u"L2.00"));
    // Versions by their numeric parts.
    SkrivFil(mappe / "c.mko", "KovlaVersjon >= L1.9\r\n");
    // 10 is compared with 9 as numbers, so L1.10 is the newer one. Compared as text, "1" sorts
    // before "9" and the answer would be the opposite.
    EXPECT_TRUE(TestMakroKovlaVersjon(UT_FraPath(mappe / "c.mko"), u"L1.10"));
    EXPECT_FALSE(TestMakroKovlaVersjon(UT_FraPath(mappe / "c.mko"), u"L1.8"));
    // A version that does not fit is a plain false without a box. The missing file below also
    // gives false, but tells the user in one box.
    EXPECT_TRUE(bokser.Bokser().empty());
    EXPECT_FALSE(TestMakroKovlaVersjon(UT_FraPath(mappe / "finnes_ikke.mko"), u"L1.00"));
    ASSERT_EQ(bokser.Bokser().size(), 1u);
}

TEST_F(MakroLeserTest, InnspiltTekst)
{
    const fs::path fil = NyMappe("innspilling") / "opptak.MKO";
    // The recorded lines are shared by the whole program, so leftovers from another test would end
    // up in the text compared below.
    TomMakroLinjer();
    {
        // The block ends the life of f before LesFil reads the file back.
        CStdioFileEx f;
        ASSERT_TRUE(f.Open(UT_FraPath(fil), CStdioFileEx::modeCreate | CStdioFileEx::modeWrite));
        // Without this a byte order mark could precede the text, and the exact comparison below
        // starts right at "KovlaVersjon".
        f.SettSkrivBom(false);
        SkrivMakroTekst(f);
    }
    EXPECT_EQ(LesFil(fil), "KovlaVersjon >= L1.00\r\n\r\nUTFØR\r\n\r\nPAUSE 3 \"FERDIG!\"");
    // The line brings its own line break in front, which makes the blank line above it in the
    // file. The two trailing blanks are gone from the written text.
    LeggTilMakroLinje(u"\r\n.Tegn/Base  ");
    {
        CStdioFileEx f;
        ASSERT_TRUE(f.Open(UT_FraPath(fil), CStdioFileEx::modeCreate | CStdioFileEx::modeWrite));
        f.SettSkrivBom(false);
        SkrivMakroTekst(f);
    }
    EXPECT_EQ(LesFil(fil), "KovlaVersjon >= L1.00\r\n\r\nUTFØR\r\n\r\n.Tegn/Base\r\n\r\nPAUSE 3 \"FERDIG!\"");
    // Writing the text also empties the list, so the next recording starts from nothing.
    EXPECT_TRUE(HentMakroLinjer().empty());
}

// Starts the program anew for each test with a small square map open, and plays macros on it
// through kjor. Boxes pile up in bokser during a test, so tests that expect several compare with a
// count taken beforehand.
class MakroSpillerTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("makrospiller");
        app = std::make_unique<CKovlaApp>();
        ASSERT_TRUE(app->InitInstance({UT_FraPath(SkrivKvadratfil(mappe))}));
        // The map may still be loading when InitInstance returns. A macro started before the file
        // is in and the jobs are done would meet a half-ready program.
        ASSERT_TRUE(SpinnTil([&] {
            return app->Dokument()->AntallFiler() == 1 && LJ_Ledig();
        }));
        HL_NullstillHoyesteNivaa();
    }
    void TearDown() override
    {
        // The order matters: the program is ended while the object still exists, then destroyed,
        // and last the shutdown is called off so that the next test can start a program in the
        // same process. This runs even when a check in SetUp fails, which is why app is set before
        // the first one.
        app->ExitInstance();
        app.reset();
        pq::cancelShutdown();
    }
    // Runs the macro text to its end.
    bool kjor(const std::string& tekst, const char* navn = "test.MKO")
    {
        const fs::path fil = mappe / navn;
        SkrivFil(fil, tekst);
        if (!OpenMakro({UT_FraPath(fil)}, app->Hovedvindu() ? HentHovedvinduHandle() : kIngenVindu))
            return false;
        // The macro's commands need the event loop of this thread, so the wait must keep it
        // turning rather than block.
        const bool ferdig = SpinnTil([] { return !MakroKjorer(); });
        VentPaaMakro(false);
        // True means that the macro came to an end, not that its commands succeeded; a macro
        // stopped by an error also gives true.
        return ferdig;
    }

    fs::path mappe;
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

TEST_F(MakroSpillerTest, KjorerKommandoerOgVenter)
{
    CKovlaView* view = app->View();
    // Moves the view away from the whole map first, so that ".Tegn/Base" has something to bring
    // back.
    view->ZoomSentrum(4.0);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    // The expected scale is worked out on a copy, zoomed to the square from 0,0 to 1000,1000; the
    // view itself is left for the macro to change.
    cVisning alt = view->HentVisning();
    alt.ZoomTil(0, 0, 1000, 1000);
    ASSERT_TRUE(kjor("KovlaVersjon >= L1.00\r\nUTFØR\r\nSKRIV Hei fra makro\r\n.Tegn/Base\r\n.Tegn/Nytt\r\n"
                     "PAUSE 0 \"Ferdig\"\r\n"));
    EXPECT_TRUE(bokser.Bokser().empty());
    EXPECT_DOUBLE_EQ(view->HentVisning().MeterPerPiksel(), alt.MeterPerPiksel());
    const std::string logg = LesFil(UT_TilPath(HL_HentAapenLogg()));
    EXPECT_NE(logg.find("Startet makro: \""), std::string::npos);
    EXPECT_NE(logg.find("Makro:  .Tegn/Base"), std::string::npos);
    EXPECT_NE(logg.find("Hei fra makro\r\n"), std::string::npos);
    EXPECT_NE(logg.find("Avsluttet makro: \""), std::string::npos);
}

TEST_F(MakroSpillerTest, FeilStopperMakroen)
{
    struct Tilfelle {
        std::string tekst;
        std::u16string melding;
    };
    // One row for each way to fail: an unknown command, an argument with no command above it, a
    // word on the command's own line, a known command that macros may not run, and a SYSTEM
    // command ending with a code other than 0.
    const Tilfelle tabell[] = {
        {"UTFØR\r\n.Finnes/Ikke\r\n.Tegn/Base\r\n", u"Kommando \"Finnes/Ikke\" i makrofil kan ikke tolkes!"},
        {"..Fil a.sos\r\n", u"i makrofil kan ikke tolkes!"},
        {".Tegn/Base ord\r\n", u"Parameter \"ord\" kan ikke angis på samme linje som kommando \"Tegn/Base\""},
        {".Fil/ÅpneDatafiler\r\n", u"Kommando \"Fil/ÅpneDatafiler\" kan ikke kjøres i makro!"},
        {"SYSTEM exit 3\r\n", u"Feil ved forsøk på å utføre SYSTEM-kommando"},
    };
    for (const auto& t : tabell) {
        const size_t for_ = bokser.Bokser().size();
        ASSERT_TRUE(kjor(t.tekst));
        // Exactly one box more: the first error ends the macro, and nothing after it adds another
        // message.
        ASSERT_EQ(bokser.Bokser().size(), for_ + 1) << t.tekst;
        EXPECT_NE(bokser.Bokser().back().tekst.find(t.melding), std::u16string::npos)
            << plat::toUtf8(bokser.Bokser().back().tekst);
        EXPECT_EQ(bokser.Bokser().back().tittel, u"KOVLA makro");
    }
    // A file that cannot be read runs nothing (messages 19 and 35).
    const size_t for_ = bokser.Bokser().size();
    // Calls OpenMakro directly because kjor would write the file first.
    EXPECT_FALSE(OpenMakro({UT_FraPath(mappe / "ingen.MKO")}, kIngenVindu));
    ASSERT_EQ(bokser.Bokser().size(), for_ + 2);
    EXPECT_EQ(bokser.Bokser()[for_].tekst.rfind(u"Kan ikke lese makrofil: ", 0), 0u);
    EXPECT_NE(bokser.Bokser()[for_ + 1].tekst.find(u"kan ikke brukes i denne versjonen"), std::u16string::npos);
    EXPECT_FALSE(MakroKjorer());
}

TEST_F(MakroSpillerTest, ProsjektKjorerBareProsjektkommandoer)
{
    // SYSTEM runs in a user macro, and is refused in a project and in the
    // previous base before anything of them runs.
    const fs::path merke = mappe / "system-kjort";
    // The marker file is the proof: it exists only if the shell command really ran. The quotes
    // keep a path with blanks in one piece.
    const std::string tekst = "UTFØR\r\nSYSTEM touch '" + merke.string() + "'\r\n";
    // The upper-case extension shows that a project is recognised whatever the case of its
    // letters.
    for (const char* navn : {"prosjekt.pro", "ForrigeBase.PRO"}) {
        const size_t for_ = bokser.Bokser().size();
        ASSERT_TRUE(kjor(".Tegn/Nytt\r\n" + tekst, navn));
        EXPECT_FALSE(fs::exists(merke)) << navn;
        ASSERT_EQ(bokser.Bokser().size(), for_ + 1) << navn;
        EXPECT_NE(bokser.Bokser().back().tekst.find(u"\"SYSTEM\", som en prosjektfil ikke kan utføre"),
                  std::u16string::npos);
    }
    // A command the writer never writes.
    const size_t for_ = bokser.Bokser().size();
    ASSERT_TRUE(kjor("UTFØR\r\n.Fil/Avslutt\r\n", "p2.pro"));
    ASSERT_EQ(bokser.Bokser().size(), for_ + 1);
    EXPECT_NE(bokser.Bokser().back().tekst.find(u".Fil/Avslutt"), std::u16string::npos);
    // The same text under a macro extension does run, so the refusals above came from the kind of
    // file and not from a command that could not work.
    ASSERT_TRUE(kjor(tekst, "egen.mko"));
    EXPECT_TRUE(fs::exists(merke));
    EXPECT_EQ(bokser.Bokser().size(), for_ + 1);
}

} // namespace

namespace {

TEST_F(MakroSpillerTest, InnspillingOgForrigeBase)
{
    // A recording takes the commands by their names.
    TomMakroLinjer();
    SettMakroInnspilling(true);
    SettInnspillingsfil(UT_FraPath(mappe / "opptak.MKO"));
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Tegn/Base"));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    // Given while recording is on, this command ends the recording and writes the file. It leaves
    // no trace of itself in the text below.
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Fil/SpillInnMakro"));
    EXPECT_FALSE(MakroInnspillingPaa());
    EXPECT_EQ(LesFil(mappe / "opptak.MKO"),
              "KovlaVersjon >= L1.00\r\n\r\nUTFØR\r\n\r\n.Tegn/Base\r\n\r\nPAUSE 3 \"FERDIG!\"");
    ASSERT_FALSE(bokser.Bokser().empty());
    EXPECT_EQ(bokser.Bokser().back().tekst, u"Ny makrofil skrevet: " + UT_FraPath(mappe / "opptak.MKO"));

    // The previous base is a project file in the log folder, run as a macro
    // that may hold only what the project writer writes.
    std::u16string katalog;
    ASSERT_TRUE(HL_HentLoggKatalog(katalog));
    SkrivFil(UT_TilPath(katalog) / "ForrigeBase.pro", "UTFØR\r\n.Tegn/Nytt\r\nSKRIV Forrige base kjort\r\n");
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    size_t bokserFor = bokser.Bokser().size();
    KjorKommando(32778);
    // Waits for the new box as well, since right after the command the macro may not have started,
    // and "not running" alone would be true too early.
    ASSERT_TRUE(SpinnTil([&] { return !MakroKjorer() && bokser.Bokser().size() > bokserFor; }));
    VentPaaMakro(false);
    EXPECT_NE(bokser.Bokser().back().tekst.find(u"\"SKRIV\""), std::u16string::npos);
    SkrivFil(UT_TilPath(katalog) / "ForrigeBase.pro", "UTFØR\r\n.Tegn/Nytt\r\n");
    bokserFor = bokser.Bokser().size();
    KjorKommando(32778);
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    ASSERT_TRUE(SpinnTil([] { return !MakroKjorer(); }));
    VentPaaMakro(false);
    EXPECT_NE(LesFil(UT_TilPath(HL_HentAapenLogg())).find("Makro:  .Tegn/Nytt"), std::string::npos);
    EXPECT_EQ(bokser.Bokser().size(), bokserFor);
    // The file lies in the log folder and not in the test's own, so it would otherwise be left for
    // later runs to find.
    fs::remove(UT_TilPath(katalog) / "ForrigeBase.pro");
}

TEST_F(MakroSpillerTest, InnspillingSomIkkeKanSkrivesBeholderLinjene)
{
    TomMakroLinjer();
    SettMakroInnspilling(true);
    // A folder that is not there (a read-only one does not stop root).
    SettInnspillingsfil(UT_FraPath(mappe / "finnes_ikke" / "opptak.MKO"));
    LeggTilMakroLinje(u"\r\n.Tegn/Base");
    // The dialog that asks for another file: cancelled.
    bool spurt = false;
    // Set up before the command because the dialog is modal: KjorKommando does not return until it
    // is closed, and the timer fires inside the dialog's own event loop.
    QTimer::singleShot(100, [&] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            spurt = d->windowTitle() == QStringLiteral("Makroinnspilling");
            d->reject();
        }
    });
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Fil/SpillInnMakro"));
    EXPECT_TRUE(spurt);
    EXPECT_TRUE(MakroInnspillingPaa());
    // A failed write must not cost the user the recording: the lines stay and recording stays on,
    // so the second attempt below can write the same text.
    EXPECT_EQ(HentMakroLinjer(), std::vector<std::u16string>{u"\r\n.Tegn/Base"});
    ASSERT_FALSE(bokser.Bokser().empty());
    EXPECT_NE(bokser.Bokser().back().tekst.find(u"kan ikke skrives"), std::u16string::npos);
    EXPECT_FALSE(fs::exists(mappe / "finnes_ikke"));
    // Another file: written, recording ends.
    SettInnspillingsfil(UT_FraPath(mappe / "opptak2.MKO"));
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Fil/SpillInnMakro"));
    EXPECT_FALSE(MakroInnspillingPaa());
    EXPECT_EQ(LesFil(mappe / "opptak2.MKO"),
              "KovlaVersjon >= L1.00\r\n\r\nUTFØR\r\n\r\n.Tegn/Base\r\n\r\nPAUSE 3 \"FERDIG!\"");
    // No temporary file is left beside the finished one.
    EXPECT_FALSE(fs::exists(mappe / "opptak2.MKO.tmp"));
}

TEST_F(MakroSpillerTest, SmaaKommandoer)
{
    CMainFrame* frame = app->Hovedvindu();
    // Deleted Gavlo groups shown and hidden again.
    const int16_t for_ = app->Dokument()->ForgrunnGavloModus();
    // (A job: a drawing may hold the base.)
    const auto ferdig = [] { return LJ_Ledig(); };
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Fil/Gavlo/SlettaSynlig"));
    ASSERT_TRUE(SpinnTil(ferdig));
    // The command toggles between 0 and 1: from 0 the first run gives 1 and the second gives 0
    // again.
    EXPECT_EQ(app->Dokument()->ForgrunnGavloModus(), for_ == 1 ? 0 : 1);
    // While deleted groups are shown, commands flagged so are refused.
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Fil/Gavlo/SlettaSynlig"));
    ASSERT_TRUE(SpinnTil(ferdig));
    EXPECT_EQ(app->Dokument()->ForgrunnGavloModus(), for_ == 1 ? 1 : 0);
    // "Vis/Standard" is there for macros to name and leaves the toolbar be.
    const bool vist = frame->StandardverktoylinjeVises();
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Vis/Standard"));
    ASSERT_TRUE(SpinnTil(ferdig));
    // Lets waiting window events run, so that a late change to the toolbar would show in the
    // comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->StandardverktoylinjeVises(), vist);
    EXPECT_EQ(frame->Statustekst(2).indexOf(QStringLiteral("ikke med i denne utgaven")), -1);
    // Help that is not installed says so.
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Hjelp/Innhold"));
    ASSERT_TRUE(SpinnTil([&] { return frame->Statustekst(2).startsWith(QStringLiteral("Hjelpesidene er ikke")); }));
    // And a box tells where the pages are looked for.
    ASSERT_TRUE(SpinnTil([&] { return !bokser.Bokser().empty(); }));
    const auto b = bokser.Bokser();
    EXPECT_EQ(b.back().tekst.rfind(u"Hjelpesidene er ikke installert.", 0), 0u);
    EXPECT_NE(b.back().tekst.find(HentHjelpesti()), std::u16string::npos);
}

// "Fil/Gavlo/SlettaSynlig" is a drawing: while it waits behind another
// drawing, a drawing command ("Tegn/Nytt") stops it, and the mode stays.
TEST_F(MakroSpillerTest, SlettaSynligStoppesAvNesteTegning)
{
    const int16_t for_ = app->Dokument()->ForgrunnGavloModus();
    // A job that holds the worker until both commands are given.
    std::atomic<bool> startet{false}, slipp{false};
    // The job runs on the worker thread while this thread gives the commands, hence the atomic
    // flags. It holds references to locals of the test, so it must be let go and finished before
    // the test returns.
    StartLangJobb(u"Holder", LJ_VANLIG, kIngenVindu, [&] {
        startet = true;
        while (!slipp)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }, 0);
    // Without this wait the worker might still be free, and the first command could run to its end
    // before the second is given.
    ASSERT_TRUE(SpinnTil([&] { return startet.load(); }));
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Fil/Gavlo/SlettaSynlig"));
    KjorKommando(FinnKommandoId(HentKommandoregister(), u"Tegn/Nytt"));
    slipp = true;
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    // Had the first drawing run, the mode would have been toggled as in SmaaKommandoer; unchanged
    // means that it was stopped while still in the queue.
    EXPECT_EQ(app->Dokument()->ForgrunnGavloModus(), for_);
}

} // namespace

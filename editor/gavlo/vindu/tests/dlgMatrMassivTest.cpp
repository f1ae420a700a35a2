// The cadastre fetch and store dialogs on Qt's offscreen platform with the
// double of the cadastre library in the test's program folder: the rows and
// columns, the progress codes the library posts to the dialog's handle, the
// log lines of the store, and what each closing button answers.
// Screenshots when ZS_GAVLO_SKJERMBILDER names a folder.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "GavloUttrekk.h"
#include "Passord.h"
#include "UiThread.h"
#include "Uttrekksmappe.h"
#include "dlgFilGavloMatrMassiv.h"

namespace fs = std::filesystem;

namespace {

// The text must match exactly, including letters such as Å; without a match the result is nullptr.
QPushButton* matrKnapp(QWidget& d, const QString& tekst)
{
    for (QPushButton* b : d.findChildren<QPushButton*>())
        if (b->text() == tekst)
            return b;
    return nullptr;
}

// Gives up after 1000 rounds of 5 ms, about five seconds, without reporting it, so callers check
// the condition again afterwards. Events are processed here because no other loop runs on the UI
// thread. The 20 extra rounds deliver what was still queued when the condition became true.
void matrVent(const std::function<bool()>& ferdig)
{
    for (int i = 0; i < 1000 && !ferdig(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
}

// Binary mode keeps the CR LF line ends that the log checks look for. A file that can't be opened
// gives an empty string.
std::string matrLes(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void matrBilde(QWidget& w, const char* navn)
{
    if (const char* mappe = std::getenv("ZS_GAVLO_SKJERMBILDER"))
        w.grab().save(QString::fromLocal8Bit(mappe) + "/" + navn);
}

class MatrDialog : public ::testing::Test {
protected:
    // Runs before each test. The environment is set first, so that settings looked up through
    // XDG_CONFIG_HOME are found in the temporary folder and not in the user's own.
    // MATRDOBBEL_LAGRESVAR is cleared because a value set by an earlier store test would otherwise
    // remain in the process.
    void SetUp() override
    {
        rot = fs::temp_directory_path() / ("matrdlg-" + std::to_string(::getpid()));
        mappe = rot / "Omadr01";
        fs::create_directories(mappe);
        fs::create_directories(rot / "config");
        ::setenv("XDG_CONFIG_HOME", (rot / "config").c_str(), 1);
        ::setenv("ZS_REGISTRY_DIR", (rot / "config").c_str(), 1);
        ::setenv("MATRDOBBEL_DATA", MATR_TESTDATA "/matrikkel", 1);
        ::unsetenv("MATRDOBBEL_LAGRESVAR");
        cUttrekksfil post;
        post.navn = u"Omadr01";
        N_SkrivUttrekksfil(mappe, post);
        MatrikkelOppsett o;
        o.tilgang.art = 16;
        o.tilgang.bruker = KrypterPassordBruker(u"ola");
        // The setup gets the password encrypted; the plain word is the one the store test later
        // searches the log for.
        o.tilgang.passord = KrypterPassordBruker(u"hemmelig");
        Matrikkel_SettOppsett(o);
        k.mappe = mappe;
        // The last part, 0301, is what the store log is expected to show as "Kommune", although
        // the store dialog is given nothing but k.
        k.kilde = u"Matrikkelen_Omadressering_Test\\0301";
        u.koordsysSporring = u.koordsysUttrekk = 22;
    }
    void TearDown() override
    {
        // With an error code remove_all does not throw for a file system error, so failed cleanup
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(rot, ec);
    }
    fs::path rot, mappe;
    MatrikkelKjoring k;
    cGavloUttrekk u;
};

TEST_F(MatrDialog, HentingMedBiblioteketsFremdrift)
{
    std::FILE* logg = std::fopen((mappe / "DBAUT.LOG").c_str(), "wb");
    // Both structures share one FILE, which the test opens and closes itself.
    k.logg = u.logg = logg;
    dlgFilGavloMatrMassivHent d(u, k, u"0301", u"Omadr01");
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Henter data fra Matrikkelen"));
    ASSERT_EQ(d.Status()->columnCount(), 5);
    const char* titler[] = {"Uttrekk", "Henter id'er", "Henter obj", "Lager ZOZO", "Melding"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(d.Status()->horizontalHeaderItem(i)->text(), QString::fromUtf8(titler[i]));
    ASSERT_EQ(d.Status()->rowCount(), 2);
    // The dataset list and the window handle are already in place before show(). The handle has to
    // be this dialog's own, or the progress codes would go to another window.
    EXPECT_EQ(u.datasettliste, u"AdresseObj,Veg");
    EXPECT_EQ(Massiv_DialogVindu(), static_cast<uint64_t>(d.id()));
    EXPECT_FALSE(matrKnapp(d, QStringLiteral("Åpne uttrekk"))->isEnabled());
    EXPECT_FALSE(matrKnapp(d, QStringLiteral("Avslutt"))->isEnabled());
    d.show();
    matrVent([&] { return d.Ferdig(); });
    ASSERT_TRUE(d.Ferdig());
    // The library's codes 98/99 and 198/199 in the "Henter obj" and
    // "Lager ZOZO" cells of their rows.
    EXPECT_EQ(d.Status()->item(0, 2)->text(), QStringLiteral("50 %"));
    EXPECT_EQ(d.Status()->item(0, 3)->text(), QStringLiteral("100 %"));
    EXPECT_EQ(d.Status()->item(1, 2)->text(), QStringLiteral("50 %"));
    EXPECT_EQ(d.Status()->item(1, 3)->text(), QStringLiteral("100 %"));
    EXPECT_EQ(d.Status()->item(0, 4)->text(), QStringLiteral("Ok"));
    EXPECT_EQ(d.Status()->item(1, 4)->text(), QStringLiteral("Ok"));
    EXPECT_EQ(d.Meldinger()->item(d.Meldinger()->count() - 1)->text(), QStringLiteral("Alle uttrekk OK."));
    EXPECT_EQ(u.resultat, 2);
    EXPECT_TRUE(matrKnapp(d, QStringLiteral("Åpne uttrekk"))->isEnabled());
    EXPECT_TRUE(matrKnapp(d, QStringLiteral("Avslutt"))->isEnabled());
    EXPECT_TRUE(matrKnapp(d, QStringLiteral("Avbryt"))->isHidden());
    matrBilde(d, "s8matr-hent.png");
    // The run is over by now, so execDialog just waits for the queued click and returns the
    // button's answer.
    QTimer::singleShot(0, matrKnapp(d, QStringLiteral("Avslutt")), &QPushButton::click);
    EXPECT_EQ(plat::qt::execDialog(d), dlgFilGavloMatrMassivHent::kAvsluttet);
    std::fclose(logg);
}

// Escape (or the close box) once the thread has ended closes the window as
// its closing button does; it once marked the finished run cancelled, so
// that "Avslutt" and "Ferdig" then answered that nothing was done.
TEST_F(MatrDialog, EscapeEtterSluttLukkerSomAvslutt)
{
    dlgFilGavloMatrMassivHent d(u, k, u"0301", u"Omadr01");
    d.show();
    matrVent([&] { return d.Ferdig(); });
    ASSERT_TRUE(d.Ferdig());
    QTimer::singleShot(0, &d, [&d] { d.reject(); });
    EXPECT_EQ(plat::qt::execDialog(d), dlgFilGavloMatrMassivHent::kAvsluttet);
    // Closing after the end must leave the cancel flag unset, as the flag belongs to a run that
    // was interrupted.
    EXPECT_FALSE(Massiv_Avbrutt());
}

TEST_F(MatrDialog, EscapeEtterLagringLukkerSomFerdig)
{
    std::FILE* logg = std::fopen((mappe / "DBAINN.LOG").c_str(), "wb");
    k.logg = logg;
    {
        // The inner block destroys the dialog before the log it writes to is closed.
        dlgFilGavloMatrMassivLagre d(k);
        d.show();
        matrVent([&] { return d.Ferdig(); });
        ASSERT_TRUE(d.Ferdig());
        QTimer::singleShot(0, &d, [&d] { d.reject(); });
        EXPECT_EQ(plat::qt::execDialog(d), dlgFilGavloMatrMassivLagre::kFerdig);
    }
    std::fclose(logg);
    EXPECT_FALSE(Massiv_Avbrutt());
}

// One answer from the library double and what it leads to: svar is passed through the environment,
// melding is expected in the last column, and resultat is what execDialog returns. The name also
// ends up in the test name and the screenshot file.
struct LagreDialogTilfelle {
    const char* navn;
    const char* svar;
    const char* melding;
    int resultat;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type; otherwise failures would show the raw bytes of the struct.
void PrintTo(const LagreDialogTilfelle& t, std::ostream* os)
{
    *os << t.navn;
}

// Combines the fixture with a parameter, so SetUp of MatrDialog still runs before each case.
class MatrLagreDialog : public MatrDialog, public ::testing::WithParamInterface<LagreDialogTilfelle> {};

TEST_P(MatrLagreDialog, FremdriftLoggOgFerdig)
{
    // The answer is set after SetUp has cleared the variable and before the dialog starts the
    // store.
    const LagreDialogTilfelle& t = GetParam();
    ::setenv("MATRDOBBEL_LAGRESVAR", t.svar, 1);
    std::FILE* logg = std::fopen((mappe / "DBAINN.LOG").c_str(), "wb");
    k.logg = logg;
    {
        dlgFilGavloMatrMassivLagre d(k);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Overfører data til Matrikkelen"));
        ASSERT_EQ(d.Status()->columnCount(), 6);
        EXPECT_EQ(d.Status()->horizontalHeaderItem(2)->text(), QStringLiteral("Ny"));
        EXPECT_FALSE(matrKnapp(d, QStringLiteral("Ferdig"))->isEnabled());
        d.show();
        matrVent([&] { return d.Ferdig(); });
        ASSERT_TRUE(d.Ferdig());
        // Progress and counts are the same in all three cases, even when the store fails; just the
        // message and the closing answer vary.
        EXPECT_EQ(d.Status()->item(0, 1)->text(), QStringLiteral("100 %"));
        EXPECT_EQ(d.Status()->item(0, 2)->text(), QStringLiteral("2"));
        EXPECT_EQ(d.Status()->item(0, 3)->text(), QStringLiteral("1"));
        EXPECT_EQ(d.Status()->item(0, 4)->text(), QStringLiteral("0"));
        EXPECT_EQ(d.Status()->item(0, 5)->text(), QString::fromUtf8(t.melding));
        EXPECT_TRUE(matrKnapp(d, QStringLiteral("Avbryt overføring"))->isHidden());
        matrBilde(d, (std::string("s8matr-lagre-") + t.navn + ".png").c_str());
        QTimer::singleShot(0, matrKnapp(d, QStringLiteral("Ferdig")), &QPushButton::click);
        EXPECT_EQ(plat::qt::execDialog(d), t.resultat);
    }
    // Closing flushes the buffered lines, so it has to come before the file is read back.
    std::fclose(logg);
    const std::string l = matrLes(mappe / "DBAINN.LOG");
    EXPECT_NE(l.find("Kommune: \"0301\""), std::string::npos) << l;
    EXPECT_NE(l.find("Uttrekk: \"Omadr01\""), std::string::npos);
    EXPECT_NE(l.find("URL til tjeneste: \"https://"), std::string::npos);
    EXPECT_NE(l.find(" * Ny adresse, ID: 101\r\n"), std::string::npos);
    // The dialog writes the counts as their codes arrive; the store thread's
    // own lines may fall between them.
    const size_t nye = l.find(" * Antall nye adresser:      2\r\n");
    // Both positions are checked against npos before they are compared. As npos is the largest
    // size_t, a missing second line would otherwise pass the order check.
    const size_t endrede = l.find(" * Antall endrede adresser:  1\r\n");
    ASSERT_NE(nye, std::string::npos) << l;
    ASSERT_NE(endrede, std::string::npos) << l;
    EXPECT_LT(nye, endrede);
    // The user name and password never reach the log.
    EXPECT_EQ(l.find("hemmelig"), std::string::npos);
}

// An exception gives "Feilet" and kIkkeLagret, whereas an error section gives "Noen feil" but
// still closes with kFerdig. The lambda uses navn as the test suffix, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Svar, MatrLagreDialog,
    ::testing::Values(LagreDialogTilfelle{"ok", "", "Ok", dlgFilGavloMatrMassivLagre::kFerdig},
                      LagreDialogTilfelle{"unntak", "::Exc::Tjenesten svarer ikke::Error::::Ok::", "Feilet",
                                          dlgFilGavloMatrMassivLagre::kIkkeLagret},
                      LagreDialogTilfelle{"feilseksjon", "::Error::Adresse 17::Ok::", "Noen feil",
                                          dlgFilGavloMatrMassivLagre::kFerdig}),
    [](const auto& i) { return std::string(i.param.navn); });

} // namespace

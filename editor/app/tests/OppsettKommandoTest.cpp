// The settings commands in the program: "Fil/Oppsett" shows "Filoppsett"
// with its folders and the RVTRANS lists and its OK reaches the program,
// "Fil/Tekstfil" the text window, the user tool bar's "Sett PASKO bruker"
// the login whose OK puts the user on the button, "Hjelp/HentGammelVersjon"
// its question and "Hjelp/Versjonskontroll" the update dialog.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaToolBar.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "cDatalag.h"
#include "CMainFrame.h"
#include "Innstillinger.h"
#include "Kommandoregister.h"
#include "KovlaTestHjelp.h"
#include "LangJobb.h"
#include "PakkeListe.h"
#include "PaskoTilgang.h"
#include "Passord.h"
#include "Process.h"
#include "RegStore.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UiThread.h"
#include "Utf.h"
#include "VinduTestHjelp.h"
#include "cOppsett.h"
#include "dlgFilOppsett.h"
#include "dlgFilOppsettLogg.h"
#include "dlgFilPASKOLogin.h"
#include "KovlaVersjonDialoger.h"

namespace fs = std::filesystem;
namespace pq = plat::qt;

namespace {

// Does nothing unless ZS_OPPSETT_SKJERMBILDER is set. The result of save() is not looked at, so a
// folder that cannot be written gives no picture but fails no test.
void okBilde(QWidget& d, const char* navn)
{
    if (const char* mappe = std::getenv("ZS_OPPSETT_SKJERMBILDER"))
        d.grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/") + QString::fromLatin1(navn));
}

// Each test gets a whole running program with a copy of Oslo.sos in its own folder, so the
// commands go through the real main frame and not through dialogs built by hand.
class OppsettKommandoTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = NyMappe("oppsettkommando");
        // A fatal failure here makes gtest skip the test body, so the tests may use app without
        // checking it. The last argument is the number of files to be open.
        ASSERT_TRUE(StartProgram(app, {u"/W", UT_FraPath(KopierEksempel(mappe, "Oslo.sos"))}, 1));
    }
    void TearDown() override
    {
        // The program ends before the registry is tidied, so that anything it may store on its way
        // out is removed too.
        AvsluttProgram(app);
        // The next program of the test process starts without what these
        // tests stored.
        auto& reg = plat::RegStore::instance();
        // Only this one value goes, other values under the same key stay; the Pasko key below is
        // deleted as a whole.
        reg.deleteValue(plat::RegRoot::CurrentUser, u"Software\\Jorvang\\ZozoSkimra\\L\\Gavlo", u"GavloObjdef");
        reg.deleteKey(plat::RegRoot::CurrentUser, u"Software\\Jorvang\\ZozoSkimra\\L\\Fil\\Pasko");
    }

    // The caller must name D, as it cannot be deduced from a lambda. Callers assert the result,
    // since the checks inside svar prove nothing if the dialog never came and svar was not run.
    template <class D>
    bool kommando(uint32_t id, const std::function<void(D&)>& svar)
    {
        return KjorKommandoMedDialog<D>(*app, id, svar);
    }
    static QPushButton* knapp(QWidget& d, const QString& tekst) { return FinnKnapp(d, tekst); }
    // Matches the caption with its "&" and lists the direct entries only, without going into
    // submenus. An unknown menu gives an empty list, so a check that a text is absent also passes
    // when the menu itself is missing.
    QStringList menytekster(const QString& meny) const
    {
        QStringList ut;
        for (QAction* a : app->Hovedvindu()->menuBar()->actions())
            if (a->menu() && a->text() == meny)
                for (QAction* b : a->menu()->actions())
                    ut << b->text();
        return ut;
    }

    fs::path mappe;
    // Declared before app and therefore destroyed after it: the recorder is still there while the
    // program object is torn down.
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

TEST_F(OppsettKommandoTest, FiloppsettFraFilmenyen)
{
    EXPECT_TRUE(menytekster(QStringLiteral("&Fil")).contains(QStringLiteral("Oppsett...")));
    EXPECT_TRUE(menytekster(QStringLiteral("&Fil")).contains(QStringLiteral("Tekstfil...")));
    const fs::path objdef = mappe / "gavlo" / "Objekt.def";
    fs::create_directories(objdef.parent_path());
    SkrivFil(objdef, "");
    // A failed ASSERT in the lambda leaves only the lambda; the test goes on after the command,
    // where the outer ASSERT_TRUE looks at the command's own result.
    ASSERT_TRUE(kommando<dlgFilOppsett>(32771, [&](dlgFilOppsett& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Filoppsett"));
        EXPECT_FALSE(d.Arbeid()->text().isEmpty());
        ASSERT_GE(d.Formel()->count(), 1);
        EXPECT_TRUE(d.Formel()->itemText(0).startsWith(QStringLiteral("RVT2LAN1_64 - ")));
        EXPECT_EQ(d.Formel()->currentIndex(), 0);
        d.Objdef()->setText(QString::fromStdString(objdef.string()));
        okBilde(d, "s4i41-filoppsett-program.png");
        knapp(d, QStringLiteral("&OK"))->click();
        // Still visible means that OK was refused. The texts of the recorded boxes become the
        // failure messages, and reject() ends the modal dialog so the command can return.
        if (d.isVisible()) {
            for (const Boks& b : bokser.Bokser())
                ADD_FAILURE() << UT_TilUtf8(b.tekst);
            d.reject();
        }
    }));
    EXPECT_EQ(app->ObjdefSti(), UT_FraPath(objdef));
    // Stored for the next start, also when unchanged.
    const auto v = plat::RegStore::instance().getValue(plat::RegRoot::CurrentUser,
                                                       u"Software\\Jorvang\\ZozoSkimra\\L\\Gavlo", u"GavloObjdef");
    // Must be fatal, as the next line dereferences v. There std::get throws if the value was
    // stored as another type than a string.
    ASSERT_TRUE(v);
    EXPECT_EQ(std::get<std::u16string>(v->data), UT_FraPath(objdef));
    EXPECT_EQ(app->Dokument()->AntallFiler(), 1);

    ASSERT_TRUE(kommando<dlgFilTekst>(33414, [](dlgFilTekst& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Skriv tekst til fil."));
        ASSERT_NE(knapp(d, QStringLiteral("Avslutt")), nullptr);
        knapp(d, QStringLiteral("Avslutt"))->click();
    }));
}

// The index folder chosen in Fil > Oppsett with no file open: the layer
// administration keeps it and every layer's base, and a layer made later,
// keep their files' indexes there, not beside the files.
TEST_F(OppsettKommandoTest, IndekskatalogenGaarTilAlleLag)
{
    CKovlaDoc& doc = *app->Dokument();
    doc.StengAlleFiler(true);
    // Closing is not finished when the call returns: wait until no file is left and no job runs,
    // or the dialog would open with Oslo.sos still there.
    ASSERT_TRUE(SpinnTil([&] { return doc.AntallFiler() == 0 && LJ_Ledig(); }));
    const fs::path idx = mappe / "idx";
    fs::create_directories(idx);
    cOppsett* o = HentOppsett();
    // Kept to be put back at the end, both in the settings and in the layer administration, which
    // holds its own copy.
    const std::u16string forIdx = o->KatalogIdx;
    ASSERT_TRUE(kommando<dlgFilOppsett>(32771, [&](dlgFilOppsett& d) {
        d.Idx()->setText(QString::fromStdString(idx.string()));
        knapp(d, QStringLiteral("&OK"))->click();
        if (d.isVisible()) {
            for (const Boks& b : bokser.Bokser())
                ADD_FAILURE() << UT_TilUtf8(b.tekst);
            d.reject();
        }
    }));
    ASSERT_TRUE(SpinnTil([] { return LJ_Ledig(); }));
    CLagAdmin& admin = doc.LagAdmin();
    EXPECT_EQ(fs::path(admin.IdxKatalog()), idx);
    // Made after the dialog's OK, so it shows that a new layer takes over the folder and not only
    // those that existed then.
    const LagPeker nytt = admin.NyttLag(LT_DATA, u"Etterpå");
    for (const LagPeker& l : admin.AlleLag()) {
        if (!l->BasePeker())
            continue;
        SCOPED_TRACE(UT_TilUtf8(l->Navn()));
        // Joining with "" adds a closing separator, so "x/idx" becomes "x/idx/". Paths with and
        // without it compare as different, and lexically_normal() does not remove it.
        EXPECT_EQ(fs::path(l->Base().LC_GetIdxPath()).lexically_normal(), (idx / "").lexically_normal());
    }
    // A folder of its own, so that the listing below sees the data file and whatever is written
    // beside it, but not idx.
    const fs::path data = mappe / "data";
    fs::create_directories(data);
    const fs::path fjorden = KopierEksempel(data, "Fjorden.sos");
    ASSERT_TRUE(doc.AapneDatafil(UT_FraPath(fjorden), false, false));
    ASSERT_TRUE(SpinnTil([&] { return doc.AntallFiler() == 1 && LJ_Ledig(); }));
    // Both halves are needed: an index was written to the chosen folder, and none beside the data.
    // rfind from position 0 looks only at the start of the name, so "_idx_a" gives 0 and "a_idx_"
    // gives npos.
    EXPECT_FALSE(fs::is_empty(idx));
    for (const auto& e : fs::directory_iterator(data))
        EXPECT_EQ(e.path().filename().string().rfind("_idx_", 0), std::string::npos) << e.path();
    doc.StengAlleFiler(true);
    ASSERT_TRUE(SpinnTil([&] { return doc.AntallFiler() == 0 && LJ_Ledig(); }));
    admin.SlettLag(nytt.get());
    o->KatalogIdx = forIdx;
    admin.SettIdxKatalog(forIdx);
}

TEST_F(OppsettKommandoTest, PaskoBrukerPaaKnappen)
{
    CMainFrame* f = app->Hovedvindu();
    QToolButton* k = HentMenyknapp(f->Brukerverktoylinje(), f->BrukerMenyknapp());
    ASSERT_NE(k, nullptr);
    ASSERT_NE(k->menu(), nullptr);
    ASSERT_EQ(k->menu()->actions().size(), 1);
    EXPECT_EQ(k->menu()->actions()[0]->text(), QStringLiteral("&Sett PASKO bruker..."));
    // Holds only while no user is stored, which is why TearDown deletes the Pasko key.
    EXPECT_TRUE(k->text().isEmpty());
    ASSERT_TRUE(kommando<dlgFilPASKOLogin>(33555, [](dlgFilPASKOLogin& d) {
        d.Bruker()->setText(QStringLiteral("kari"));
        d.Passord()->setText(QStringLiteral("hemmelig"));
        okBilde(d, "s4i41-pasko-program.png");
        knapp(d, QStringLiteral("OK"))->click();
    }));
    // The button is updated through the event loop, not necessarily before the command returns.
    ASSERT_TRUE(SpinnTil([&] { return k->text() == QStringLiteral("kari"); }));
    // The setting holds the password encrypted, so it is compared after decryption;
    // HentPaskoBruker gives it in plain text.
    EXPECT_EQ(DekrypterPassord(HentOppsett()->PaskoPassord), u"hemmelig");
    // The web layers ask with what the dialog stored.
    EXPECT_EQ(HentPaskoBruker().bruker, u"kari");
    EXPECT_EQ(HentPaskoBruker().passord, u"hemmelig");
    okBilde(*f, "s4i41-pasko-knapp.png");
}

// A closed WMS that refuses a fetch without ticket while no user is stored:
// the capabilities fetch opens "Sett PASKO bruker"; Cancel gives up, OK
// asks for a ticket with the user just stored.
TEST_F(OppsettKommandoTest, LukketTjenesteTilbyrPaskoLogin)
{
    EXPECT_TRUE(HentPaskoBruker().bruker.empty());
    std::vector<std::string> adresser;
    // Takes the place of the web fetch for tickets: notes each address and answers with a fixed
    // ticket. It holds a reference to adresser, so it must be taken out again before the test
    // returns.
    SettWebTekstFunk([&](std::u16string_view url) {
        adresser.push_back(plat::toUtf8(url));
        return std::string("abc123");
    });
    cPaskoOppsett po;
    po.billettTjener = u"https://127.0.0.1:1";
    SettPaskoOppsett(po);
    cTjenesteInfo t;
    t.Uuid = u"lukket-1";
    t.Title = u"Lukket";
    t.DistributionProtocol = u"OGC:WMS";
    // The last part of the path, without "?x=1", is what the ticket request is expected to carry
    // as tjenesteid.
    t.GetCapabilitiesUrl = u"https://127.0.0.1:1/tjenester/wms.lukket?x=1";
    t.IsOpenData = u"false";
    const fs::path cap = mappe / "cap";
    fs::create_directories(cap);

    // Answers the login once it is shown.
    auto svarLogin = [&](bool ok) {
        bool svart = false;
        QTimer timer;
        // HentCapabilities does not return while the login is open, so the answer has to come from
        // a timer running in the dialog's own event loop.
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* d = dynamic_cast<dlgFilPASKOLogin*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || svart)
                return;
            // Set before the click, so that a tick arriving while the click is being handled does
            // not answer again.
            svart = true;
            d->Bruker()->setText(QStringLiteral("ola"));
            d->Passord()->setText(QStringLiteral("nytt"));
            knapp(*d, ok ? QStringLiteral("OK") : QStringLiteral("Avbryt"))->click();
        });
        timer.start(30);
        fs::path sti;
        const bool hentet = HentCapabilities(t, cap, sti);
        timer.stop();
        // Without this, a fetch that failed before any login would look like a cancelled one, as
        // both return false.
        EXPECT_TRUE(svart);
        return hentet;
    };
    // The name and password were typed in before Cancel, so the empty user shows that nothing was
    // stored.
    EXPECT_FALSE(svarLogin(false));
    EXPECT_TRUE(HentPaskoBruker().bruker.empty());
    EXPECT_TRUE(adresser.empty());
    EXPECT_EQ(t.IsOpenData, u"false");

    EXPECT_FALSE(svarLogin(true)); // nothing answers on port 1
    EXPECT_EQ(HentPaskoBruker().bruker, u"ola");
    EXPECT_EQ(DekrypterPassord(HentOppsett()->PaskoBruker), u"ola");
    // The list is not emptied between the two runs, so one address in all means that Cancel asked
    // for no ticket and OK for exactly one.
    ASSERT_EQ(adresser.size(), 1u);
    EXPECT_NE(adresser[0].find("brukerid=ola"), std::string::npos) << adresser[0];
    EXPECT_NE(adresser[0].find("tjenesteid=wms.lukket"), std::string::npos) << adresser[0];
    CMainFrame* f = app->Hovedvindu();
    QToolButton* k = HentMenyknapp(f->Brukerverktoylinje(), f->BrukerMenyknapp());
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(SpinnTil([&] { return k->text() == QStringLiteral("ola"); }));

    // The fetch function, set-up and refused tickets are not held by app, so ending the program is
    // not relied on to reset them.
    SettWebTekstFunk({});
    NullstillPaskoOppsett();
    GlemAvvisteBilletter();
}

// The help menu's two version commands under their captions; a macro names
// them by their registry names, as it always has.
TEST_F(OppsettKommandoTest, HjelpmenyensVersjonskommandoer)
{
    const QStringList tekster = menytekster(QStringLiteral("&Hjelp"));
    EXPECT_FALSE(tekster.contains(QStringLiteral("Se etter ny versjon")));
    EXPECT_FALSE(tekster.contains(QStringLiteral("Hent tidligere versjon...")));
    const struct {
        const char* tekst;
        const char16_t* navn;
    } kommandoer[] = {{"&Versjonskontroll...", u"Hjelp/Versjonskontroll"},
                      {"&Hent tilbake versjon...", u"Hjelp/HentGammelVersjon"}};
    for (const auto& k : kommandoer) {
        QAction* funnet = nullptr;
        for (QAction* a : app->Hovedvindu()->menuBar()->actions())
            if (a->menu() && a->text() == QStringLiteral("&Hjelp"))
                for (QAction* b : a->menu()->actions())
                    if (b->text() == QString::fromUtf8(k.tekst))
                        funnet = b;
        // Also catches a missing help menu, which the two checks for absent texts above would let
        // through.
        ASSERT_NE(funnet, nullptr) << k.tekst << " in " << tekster.join(u'|').toStdString();
        const uint32_t id = funnet->data().toUInt();
        // Looked up both ways, from id to name and from name to id, so that a recorded macro and a
        // played one meet the same command.
        EXPECT_EQ(HentKommandonavnForId(HentKommandoregister(), id), k.navn);
        EXPECT_EQ(FinnKommandoId(HentKommandoregister(), k.navn), id);
    }
}

TEST_F(OppsettKommandoTest, HentTilbakeVersjonSporForst)
{
    ASSERT_TRUE(kommando<dlgHjelpHentTilbakeVersjon>(33211, [](dlgHjelpHentTilbakeVersjon& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Hent tilbake tidligere versjon"));
        okBilde(d, "s4i41-hent-versjon.png");
        knapp(d, QStringLiteral("Avbryt"))->click();
    }));
    // Cancelled: the updater is not started and the program goes on.
    EXPECT_TRUE(app->Hovedvindu()->isVisible());
}

// "Start" with no backup to get back: the program says so and stays; it is
// not closed for an updater that would find nothing.
TEST_F(OppsettKommandoTest, HentTilbakeVersjonUtenBackupLukkerIkkeProgrammet)
{
    // Hides the fixture's recorder of the same name, so front() is the first box recorded in this
    // test.
    BoksOpptak bokser;
    ASSERT_TRUE(kommando<dlgHjelpHentTilbakeVersjon>(33211, [](dlgHjelpHentTilbakeVersjon& d) {
        knapp(d, QStringLiteral("Start"))->click();
    }));
    ASSERT_TRUE(SpinnTil([&] { return !bokser.Bokser().empty() && LJ_Ledig(); }));
    EXPECT_EQ(bokser.Bokser().front().tekst, u"Det ble ikke funnet noen backup");
    // Gives a close that may still be queued the time to take effect; checked at once, the window
    // could be visible only because it had not closed yet.
    Spinn(50);
    EXPECT_TRUE(app->Hovedvindu()->isVisible());
}

} // namespace

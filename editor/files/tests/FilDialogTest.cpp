// The layer and file dialogs: moving files between layers (and not within
// one), the command-file and file-list choices, the project-file dialog,
// and their values recorded into a macro and played back.
#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPushButton>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "MakroTilstand.h"
#include "QtTestMiljo.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "cParamView.h"
#include "dlgFilKomfil.h"
#include "dlgFilLag.h"
#include "dlgFilParfil.h"
#include "dlgFilProsjektfilOpne.h"

namespace fs = std::filesystem;

namespace {

// Each test starts from a folder holding only what it writes itself, and from the standard layers
// plus one data layer, "Ekstra". Recording and playback of macros are switched by free functions,
// so that state lives outside the fixture and has to be reset between tests.
class FilDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart. Tests within one
        // process reuse the same name, so each relies on the previous TearDown having removed the
        // folder.
        mappe = fs::temp_directory_path() / ("fildialog-" + std::to_string(::getpid()));
        fs::create_directories(mappe);
        admin.LagStandardlag();
        ekstra = admin.NyttLag(LT_DATA, u"Ekstra");
    }
    void TearDown() override
    {
        // Runs also when an ASSERT has ended the test halfway. Without it a recording or playing
        // flag left on would steer the dialogs of the next test.
        SettMakroInnspilling(false);
        SettMakroKjorer(false);
        TomMakroLinjer();
        SettMakroParametere({});
        // With an error code a failed removal does not throw out of TearDown. The admin member is
        // still alive here and is destroyed only after the folder is gone.
        std::error_code ec;
        fs::remove_all(mappe, ec);
    }
    // A small ZOZO file opened into the layer.
    LC_FILADM* aapne(cDatalag& lag, const std::string& navn)
    {
        const fs::path sti = mappe / (navn + ".sos");
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk before LC_OpenSos reads it.
        std::ofstream(sti) << ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
                              "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 100 100\n"
                              ".PUNKT 1:\n..OBJTYPE Punkt\n..NØ\n100 100\n.SLUTT\n";
        LC_FILADM* fil = nullptr;
        int16_t status = 0;
        // EXPECT rather than ASSERT, since ASSERT returns without a value and cannot be used in a
        // function that returns a pointer. After a failed opening the caller gets null unless the
        // call set fil.
        EXPECT_TRUE(lag.Base().LC_OpenSos(UT_FraPath(sti), LC_IDX_BYGG, 0, &fil, &status));
        return fil;
    }
    fs::path mappe;
    CLagAdmin admin;
    LagPeker ekstra;
    Meldinger meldinger;
};

TEST_F(FilDialogTest, FlyttingMellomLagOgIkkeInnenEttLag)
{
    LC_FILADM* a = aapne(*admin.Framgrunn(), "a");
    aapne(*admin.Framgrunn(), "b");
    admin.SettDigitaliseringsFil(a);
    int etter = 0;
    // The second callback counts completed moves: 1 after the click on the button, and still 1
    // after the refused Flytt(false) at the end.
    dlgFilLag d(admin, nullptr, {{}, [&] { ++etter; }});
    d.show();
    ASSERT_EQ(d.Lagliste(false)->currentText().toStdU16String(), u"Datalag-1 (Framgrunn)");
    ASSERT_EQ(d.Lagliste(true)->currentText().toStdU16String(), u"Datalag-2 (Bakgrunn)");
    ASSERT_EQ(d.Filliste(false)->count(), 2);
    EXPECT_FALSE(d.Flytteknapp(true)->isEnabled());

    // A selection on the left clears the right and enables "==>"; the box
    // shows some.
    d.Filliste(false)->item(0)->setSelected(true);
    EXPECT_TRUE(d.Flytteknapp(true)->isEnabled());
    EXPECT_FALSE(d.Flytteknapp(false)->isEnabled());
    EXPECT_EQ(d.Alle(false)->checkState(), Qt::PartiallyChecked);

    // The digitising file moves: none is left, since the foreground then
    // holds one file, that one becomes it.
    d.Flytteknapp(true)->click();
    EXPECT_EQ(etter, 1);
    EXPECT_EQ(admin.Framgrunn()->AntallFiler(), 1);
    EXPECT_EQ(admin.Bakgrunn()->AntallFiler(), 1);
    EXPECT_EQ(d.Filliste(true)->count(), 1);
    EXPECT_EQ(d.Filliste(true)->item(0)->text().toStdU16String(), u"a");
    ASSERT_NE(admin.DigitaliseringsFil(), nullptr);
    EXPECT_NE(admin.DigitaliseringsFil(), a);
    // Only "b" is left in the foreground, so the front of its file list is the single possible
    // choice.
    EXPECT_EQ(admin.DigitaliseringsFil(), DatalagFiler(admin.Framgrunn()->Base()).front());

    // The same layer on both sides: nothing can be moved, a double-click
    // neither.
    d.Lagliste(true)->setCurrentIndex(d.Lagliste(false)->currentIndex());
    // The right list now shows the foreground as well, whose one file is "b". A selected file
    // would normally enable the button; here it must stay disabled because source and target are
    // the same layer.
    d.Filliste(true)->item(0)->setSelected(true);
    EXPECT_FALSE(d.Flytteknapp(false)->isEnabled());
    // Called directly, past the disabled button, so the move itself must refuse and not just the
    // button.
    d.Flytt(false);
    EXPECT_EQ(admin.Framgrunn()->AntallFiler(), 1);
    EXPECT_EQ(etter, 1);
    // "a" lies in the background after the first move, so the file does belong to the source
    // layer. The refusal comes from the two layers being equal, without any dialog involved.
    EXPECT_FALSE(FlyttDatafilTilLag(admin, a, *admin.Bakgrunn(), *admin.Bakgrunn()));
}

TEST_F(FilDialogTest, VelgAlleSykler)
{
    aapne(*admin.Framgrunn(), "a");
    aapne(*admin.Framgrunn(), "b");
    dlgFilLag d(admin, nullptr);
    d.show();
    // Qt's own order for a three-state box is unchecked, partial, checked, unchecked. The dialog
    // must override it: a click on none gives all at once, and a click on some gives none.
    d.Alle(false)->click(); // none -> all
    EXPECT_EQ(d.Filliste(false)->selectedItems().size(), 2);
    EXPECT_EQ(d.Alle(false)->checkState(), Qt::Checked);
    d.Filliste(false)->item(0)->setSelected(false); // some
    EXPECT_EQ(d.Alle(false)->checkState(), Qt::PartiallyChecked);
    d.Alle(false)->click(); // some -> none
    EXPECT_EQ(d.Alle(false)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(d.Filliste(false)->selectedItems().isEmpty());
    EXPECT_FALSE(d.Flytteknapp(true)->isEnabled());
}

TEST_F(FilDialogTest, KommandofilTilNyttLagOgMakro)
{
    const fs::path kom = mappe / "regler.KOM";
    std::ofstream(kom) << ".DEF-TEGNEREGEL A\n..TEGN-STREK\n";
    cParamView pv(nullptr);
    // Recorded without showing: the file and the typed layer.
    SettMakroInnspilling(true);
    {
        dlgFilKomfil d(&pv, admin, UT_FraPath(mappe), nullptr);
        d.Filfelt()->setText(QString::fromStdU16String(UT_FraPath(kom)));
        d.show();
        // No layer is called "Veger", so accepting the dialog has to make one, of type LT_DATA.
        // The playback further down names an existing layer instead.
        d.Lagliste()->setCurrentText(QStringLiteral("Veger"));
        d.Filfelt()->setText(QString::fromStdU16String(UT_FraPath(kom)));
        ASSERT_EQ(d.KjorUtenVisning(), plat::qt::dialog::Ok);
        std::u16string sti;
        LagPeker lag;
        d.HentValg(sti, lag);
        EXPECT_EQ(sti, UT_FraPath(kom));
        ASSERT_TRUE(lag);
        EXPECT_EQ(lag->Navn(), u"Veger");
        EXPECT_EQ(lag->Type(), LT_DATA);
        EXPECT_EQ(pv.Komfil, UT_FraPath(kom));
        EXPECT_EQ(pv.Komfillag, lag.get());
    }
    SettMakroInnspilling(false);
    const auto linjer = HentMakroLinjer();
    // One line for the file and one for the layer, in that order. The failure text narrows the
    // first line to bytes, and tests for an empty list before touching it.
    ASSERT_EQ(linjer.size(), 2u) << (linjer.empty() ? std::string() : std::string(linjer[0].begin(), linjer[0].end()));
    EXPECT_EQ(linjer[1], u"..Datalag Veger");

    // Played: a listed layer is chosen, no new one made.
    const size_t antall = admin.AntallLag();
    SettMakroParametere({{u"KommandoFil", UT_FraPath(kom), 2}, {u"Datalag", u"Ekstra", 2}});
    // Parameters and flag must be in place before the dialog runs; execDialog then ends with Ok
    // with nobody there to press a button.
    SettMakroKjorer(true);
    dlgFilKomfil d(&pv, admin, UT_FraPath(mappe), nullptr);
    EXPECT_EQ(plat::qt::execDialog(d), plat::qt::dialog::Ok);
    SettMakroKjorer(false);
    std::u16string sti;
    LagPeker lag;
    d.HentValg(sti, lag);
    EXPECT_EQ(lag, ekstra);
    EXPECT_EQ(admin.AntallLag(), antall);
}

TEST_F(FilDialogTest, FillisteForesporselOgMakroGirSammeTilstand)
{
    const fs::path par = mappe / "liste.par";
    std::ofstream(par) << "\"a.sos\" \"F\"\r\n";
    cParamDoc pd(nullptr);
    pd.ForrigeParFil = UT_FraPath(par);
    SettMakroInnspilling(true);
    {
        dlgFilParfil d(&pd, admin, UT_FraPath(mappe), nullptr);
        d.show();
        EXPECT_TRUE(d.Steng()->isChecked());
        // The box starts ticked, so the 0 expected in stengAlle shows that the changed choice was
        // stored.
        d.Steng()->setChecked(false);
        d.Bakgrunn()->setChecked(true);
        d.NyIndeks()->setChecked(true);
        ASSERT_EQ(d.KjorUtenVisning(), plat::qt::dialog::Ok);
    }
    SettMakroInnspilling(false);
    const cAapneForesporsel innspilt = pd.FillisteForesporsel;
    EXPECT_EQ(innspilt.stengAlle, 0);
    EXPECT_EQ(innspilt.nyIndeks, 1);
    EXPECT_EQ(innspilt.lag, admin.Bakgrunn().get());

    // The recorded lines played into a fresh record rebuild the request.
    std::vector<MakroParameter> param;
    for (const auto& l : HentMakroLinjer()) {
        ASSERT_TRUE(l.starts_with(u".."));
        const size_t mellom = l.find(u' ');
        // Splits at the first space, so a value with spaces in it stays whole. For "..Datalag
        // Veger" the space is at 9: seven characters from position 2 give the key "Datalag", and
        // the rest from 10 gives "Veger".
        param.push_back({l.substr(2, mellom - 2), l.substr(mellom + 1), 2});
    }
    ASSERT_EQ(param.size(), 4u);
    EXPECT_EQ(param[0].nokkel, u"FilListe");
    // Starts without a ForrigeParFil, so the path checked below can only come from the macro. The
    // same admin is used again, which is what lets the layer pointers be compared.
    cParamDoc spilt(nullptr);
    SettMakroParametere(param);
    SettMakroKjorer(true);
    dlgFilParfil d(&spilt, admin, UT_FraPath(mappe), nullptr);
    EXPECT_EQ(plat::qt::execDialog(d), plat::qt::dialog::Ok);
    SettMakroKjorer(false);
    EXPECT_EQ(spilt.ForrigeParFil, UT_FraPath(par));
    EXPECT_EQ(spilt.FillisteForesporsel.stengAlle, innspilt.stengAlle);
    EXPECT_EQ(spilt.FillisteForesporsel.nyIndeks, innspilt.nyIndeks);
    EXPECT_EQ(spilt.FillisteForesporsel.lag, innspilt.lag);
}

TEST_F(FilDialogTest, FillisteNavnRelativtTilArbeidskatalogen)
{
    cOppsett o(nullptr);
    // Set on the class and not on one dialog, so it is done before the dialog is made.
    cKovlaDialog::SettArbeidskatalog(UT_FraPath(mappe));
    o.FillisteNavn = u"ny";
    o.FillisteRelativ = 1;
    dlgFilLagFilliste d(&o, UT_FraPath(mappe), nullptr);
    d.show();
    EXPECT_TRUE(d.Relativ()->isChecked());
    // With the box unticked the stored name becomes a full path: "ny" turns into ny.par inside the
    // work folder, and FillisteRelativ goes from 1 to 0.
    d.Relativ()->setChecked(false);
    ASSERT_EQ(d.KjorUtenVisning(), plat::qt::dialog::Ok);
    // Completed against the work folder, the current directory untouched.
    EXPECT_EQ(o.FillisteNavn, UT_FraPath(mappe / "ny.par"));
    EXPECT_EQ(o.FillisteRelativ, 0);
    EXPECT_NE(fs::current_path(), mappe);
}

TEST_F(FilDialogTest, ProsjektfilApneKreverLesbarLagreSporFor)
{
    cOppsett o(nullptr);
    cKovlaDialog::SettArbeidskatalog(UT_FraPath(mappe));
    {
        o.Prosjektfil = u"mangler";
        dlgFilProsjektfilOpne d(1, &o, UT_FraPath(mappe), nullptr);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Åpne prosjektfil"));
        d.show();
        // No such project file exists, so the dialog does not end with Ok and the stored name
        // keeps the text it had.
        d.KjorUtenVisning();
        EXPECT_NE(d.result(), plat::qt::dialog::Ok);
        EXPECT_EQ(o.Prosjektfil, u"mangler");
    }
    // Written only now, so that saving as "p" meets an existing p.pro and has to ask before
    // accepting.
    std::ofstream(mappe / "p.pro") << "UTFØR\r\n";
    {
        o.Prosjektfil = u"p";
        meldinger.svar = plat::NotifyAnswer::No;
        dlgFilProsjektfilOpne d(0, &o, UT_FraPath(mappe), nullptr);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Lagre prosjektfil"));
        d.show();
        d.KjorUtenVisning();
        EXPECT_NE(d.result(), plat::qt::dialog::Ok);
        meldinger.svar = plat::NotifyAnswer::Yes;
        // The same dialog is run again after the No, so a refused overwrite must leave it usable.
        // With Yes the short name "p" is stored as the full path.
        d.KjorUtenVisning();
        EXPECT_EQ(o.Prosjektfil, UT_FraPath(mappe / "p.pro"));
        // Only asked: the writer replaces it when the new one is whole.
        EXPECT_TRUE(fs::exists(mappe / "p.pro"));
    }
}

} // namespace

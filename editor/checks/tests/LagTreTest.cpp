// The layer tree's fills: which layers are listed, what lies under them,
// how they start expanded in the pane, and what the choosing mode checks.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QtCore/QMimeData>
#include <QtGui/QDropEvent>

#include <filesystem>
#include <fstream>

#include "CLagAdmin.h"
#include "CLagListeViewTree.h"
#include "CTirbo.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a new fixture, so a layer administration and tree from one test never reach the
// next. The members are destroyed after TearDown, which means the files are deleted while admin
// still exists.
class LagTreTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test programs running at the same time apart. Tests inside one
        // process reuse the same folder name one after another, so TearDown has to clear it.
        mappe = fs::temp_directory_path() / ("lagtre-" + std::to_string(::getpid()));
        fs::create_directories(mappe);
        admin.LagStandardlag();
        data = admin.NyttLag(LT_DATA, u"Data");
        rutenett = admin.NyttLag(LT_RUTENETT, u"Rute");
        kom = mappe / "regler.kom";
        // The unnamed stream is closed at the end of the statement, so the rules are on disk
        // before a test hands the file to a layer.
        std::ofstream(kom) << ".DEF-TEGNEREGEL A\n..TEGN-STREK\n";
    }
    void TearDown() override
    {
        // With an error code, a folder that cannot be removed does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(mappe, ec);
    }
    // Writes and opens antall one-point files in the layer's own base. Numbering starts at 0 on
    // each call, so a second call for the same layer would write the same names again. A failed
    // ASSERT here leaves only this helper; the calling test goes on.
    void aapne(cDatalag& lag, int antall)
    {
        for (int i = 0; i < antall; ++i) {
            // The layer "Data" gets d0.sos, d1.sos and so on, any other layer f0.sos, f1.sos. One
            // test can therefore fill "Data" and one other layer without overwriting files, but
            // two layers other than "Data" would collide.
            const fs::path sti = mappe / (lag.Navn() == u"Data" ? "d" + std::to_string(i) + ".sos"
                                                                 : "f" + std::to_string(i) + ".sos");
            std::ofstream(sti) << ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
                                  "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 100 100\n"
                                  ".PUNKT 1:\n..OBJTYPE Punkt\n..NØ\n100 100\n.SLUTT\n";
            LC_FILADM* fil = nullptr;
            int16_t status = 0;
            ASSERT_TRUE(lag.Base().LC_OpenSos(UT_FraPath(sti), LC_IDX_BYGG, 0, &fil, &status));
        }
    }
    // Gives column 0 as UTF-16 for comparison with u"" literals. The item must not be null.
    std::u16string tekst(QTreeWidgetItem* p) { return p->text(0).toStdU16String(); }

    fs::path mappe;
    fs::path kom;
    CLagAdmin admin;
    // Declared after admin, so these two handles are released before admin is destroyed.
    LagPeker data;
    LagPeker rutenett;
};

TEST_F(LagTreTest, AlleLagEllerBareLagMedFiler)
{
    aapne(*data, 1);
    CLagListeViewTree tre;
    tre.SettModus(0);
    tre.FyllLagTre(admin, nullptr, nullptr);
    EXPECT_EQ(tre.AntallLag(), static_cast<int>(admin.AntallLag()));
    // The switch shows in the next fill. Only "Data" has an open file, so it alone remains.
    tre.SettAlleLag(false);
    tre.FyllLagTre(admin, nullptr, nullptr);
    ASSERT_EQ(tre.AntallLag(), 1);
    EXPECT_EQ(tekst(tre.topLevelItem(0)), u"Data");
    ASSERT_EQ(tre.topLevelItem(0)->childCount(), 1);
    QTreeWidgetItem* fil = tre.topLevelItem(0)->child(0);
    // The shown text drops the extension, while the full path stays available through
    // HentFullNavn.
    EXPECT_EQ(tekst(fil), u"d0");
    EXPECT_EQ(CLagListeViewTree::TypeFor(fil), CLagListeViewTree::kDatafil);
    EXPECT_EQ(CLagListeViewTree::HentFullNavn(fil), UT_FraPath(mappe / "d0.sos"));
}

TEST_F(LagTreTest, NiFilerApneTiLukketUtenLagretTilstand)
{
    // The two sides of the limit: nine files leave the layer open, ten leave it closed.
    aapne(*admin.Framgrunn(), 9);
    aapne(*data, 10);
    CLagListeViewTree tre;
    tre.SettModus(0);
    tre.FyllLagTre(admin, nullptr, nullptr);
    QTreeWidgetItem* forgrunn = tre.FinnLag(admin.Framgrunn().get(), nullptr);
    // Starts at -1, so the 3 expected below can only have come from FinnLag.
    int pos = -1;
    QTreeWidgetItem* ti = tre.FinnLag(data.get(), &pos);
    ASSERT_TRUE(forgrunn && ti);
    EXPECT_EQ(pos, 3); // the grid layer lies on top
    EXPECT_TRUE(forgrunn->isExpanded());
    EXPECT_FALSE(ti->isExpanded());
    EXPECT_EQ(ti->childCount(), 10);

    // A stored state goes before the file count: the layer with ten files is open after the next
    // fill.
    tre.SettEkspandert(data->Id(), true);
    tre.SettEkspandert(u"Borte", true);
    tre.FyllLagTre(admin, nullptr, nullptr);
    EXPECT_TRUE(tre.FinnLag(data.get(), nullptr)->isExpanded());
    // A name of no layer is dropped by the fill.
    bool e = false;
    EXPECT_FALSE(tre.HentEkspandert(u"Borte", e));
    EXPECT_TRUE(tre.HentEkspandert(data->Id(), e));
}

TEST_F(LagTreTest, KommandofilINoenStorrelseSjekkesIValgModus)
{
    ASSERT_TRUE(data->ByttKommandofil(UT_FraPath(kom)));
    aapne(*data, 2);
    // The name of a command file is recognised by its ending in any case.
    for (const std::u16string navn : {u"regler.kom", u"REGLER.KOM", u"Regler.Kom"}) {
        // The copy narrows each UTF-16 unit to one char, which works only because these names are
        // ASCII.
        SCOPED_TRACE(std::string(navn.begin(), navn.end()));
        // A new tree for each spelling, so no check or expansion carries over from the previous
        // one.
        CLagListeViewTree tre;
        tre.SettModus(1);
        tre.FyllLagTre(admin, data.get(), &navn);
        QTreeWidgetItem* lag = tre.FinnLag(data.get(), nullptr);
        ASSERT_TRUE(lag);
        // The command file and the two data files.
        ASSERT_EQ(lag->childCount(), 3);
        QTreeWidgetItem* k = lag->child(0); // first in the choosing mode
        EXPECT_EQ(CLagListeViewTree::TypeFor(k), CLagListeViewTree::kKommandofil);
        EXPECT_EQ(k->checkState(0), Qt::Checked);
        EXPECT_TRUE(lag->isExpanded());
        EXPECT_EQ(tre.VistPost(), k);
        // The command file is checked but not returned here: the list holds data files only, and
        // naming the command file checks none of them.
        EXPECT_TRUE(tre.SjekkedeFiler(lag).empty());
    }
}

TEST_F(LagTreTest, ValgtLagOgValgtFil)
{
    aapne(*data, 3);
    // Gives the foreground layer a file that could be checked, so its empty list below means
    // something.
    aapne(*admin.Framgrunn(), 1);
    CLagListeViewTree tre;
    tre.SettModus(1);
    // No name: the chosen layer and all its files.
    tre.FyllLagTre(admin, data.get(), nullptr);
    QTreeWidgetItem* lag = tre.FinnLag(data.get(), nullptr);
    EXPECT_EQ(lag->checkState(0), Qt::Checked);
    EXPECT_EQ(tre.SjekkedeFiler(lag).size(), 3u);
    EXPECT_TRUE(tre.SjekkedeFiler(tre.FinnLag(admin.Framgrunn().get(), nullptr)).empty());
    // A name (any case): only that file.
    const std::u16string navn = UT_FraPath(mappe / "D1.SOS");
    tre.FyllLagTre(admin, data.get(), &navn);
    lag = tre.FinnLag(data.get(), nullptr);
    // One checked file does not check its layer.
    EXPECT_EQ(lag->checkState(0), Qt::Unchecked);
    ASSERT_EQ(tre.SjekkedeFiler(lag).size(), 1u);
    // The path comes back as the file was opened, not in the capitals it was asked for.
    EXPECT_EQ(tre.SjekkedeFiler(lag)[0], UT_FraPath(mappe / "d1.sos"));
    EXPECT_EQ(tekst(tre.VistPost()), u"d1");
    tre.SettSjekkForBarn(lag, true);
    EXPECT_EQ(tre.SjekkedeFiler(lag).size(), 3u);

    // HentValgtFil goes by the current item, not by the checks: all three files are checked now,
    // yet d1 is the answer.
    tre.setCurrentItem(tre.VistPost());
    cDatalag* valgt = nullptr;
    EXPECT_EQ(tre.HentValgtFil(&valgt), UT_FraPath(mappe / "d1.sos"));
    EXPECT_EQ(valgt, data.get());
    // With a file as the current item there is no chosen layer, only the file's owner through the
    // out parameter.
    EXPECT_EQ(tre.HentValgtLag(), nullptr);
}

TEST_F(LagTreTest, AdministrasjonBareLag)
{
    // Open files that the administration mode must leave out; without them the zero child counts
    // would prove nothing.
    aapne(*data, 2);
    CLagListeViewTree tre;
    tre.SettModus(2);
    tre.FyllLagTre(admin, nullptr, nullptr);
    ASSERT_EQ(tre.AntallLag(), static_cast<int>(admin.AntallLag()));
    for (int i = 0; i < tre.AntallLag(); ++i)
        EXPECT_EQ(tre.topLevelItem(i)->childCount(), 0);
    EXPECT_TRUE(tre.LagMedNavnTilListe(admin, u"Datalag-1 (Framgrunn)"));
    EXPECT_FALSE(tre.LagMedNavnTilListe(admin, u"Finnes ikke"));
}

// A layer dropped onto another goes before it: onto itself or onto the layer
// right below it nothing moves and the owner hears nothing; below the last
// layer it goes to the end (no target).
TEST_F(LagTreTest, SlippPaaSegSelvEllerNesteErIngenFlytting)
{
    // dropEvent is protected in Qt's views; the using-declaration lets the test call it without a
    // real drag.
    struct Tre : CLagListeViewTree {
        using CLagListeViewTree::dropEvent;
    } tre;
    tre.SettModus(2);
    tre.FyllLagTre(admin, nullptr, nullptr);
    // The height must leave empty space under the last row, or the final drop would hit a layer.
    tre.resize(200, 300);
    ASSERT_GE(tre.AntallLag(), 3);
    std::vector<std::pair<QTreeWidgetItem*, QTreeWidgetItem*>> slipp;
    // Records the dragged item and the target but moves nothing, so the row numbers used below
    // keep their meaning.
    tre.VedSlipp = [&](QTreeWidgetItem* d, QTreeWidgetItem* m) { slipp.emplace_back(d, m); };
    QTreeWidgetItem* forste = tre.topLevelItem(0);
    const auto slippPaa = [&](QPoint p) {
        // The event has empty mime data and no source, so the current item is what tells which
        // layer is dragged.
        tre.setCurrentItem(forste);
        QMimeData data;
        QDropEvent e(QPointF(p), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        tre.dropEvent(&e);
    };
    const auto midt = [&](int i) { return tre.visualItemRect(tre.topLevelItem(i)).center(); };
    slippPaa(midt(0));
    slippPaa(midt(1));
    EXPECT_TRUE(slipp.empty());
    // Before the third layer is a real move: rows 0, 1, 2 would become 1, 0, 2.
    slippPaa(midt(2));
    ASSERT_EQ(slipp.size(), 1u);
    EXPECT_EQ(slipp[0], std::make_pair(forste, tre.topLevelItem(2)));
    slippPaa(QPoint(5, tre.viewport()->height() - 2));
    ASSERT_EQ(slipp.size(), 2u);
    EXPECT_EQ(slipp[1].second, nullptr);
}

TEST_F(LagTreTest, OverlayNarLagetIkkeTegnes)
{
    cLagTegneoppsett aktive, passive;
    // Read, change one field, write back: the other drawing settings of the layer are kept.
    data->HentTegneoppsett(aktive, passive);
    aktive.TegnData = false;
    data->SettTegneoppsettAktive(aktive);
    CLagListeViewTree tre;
    tre.SettModus(0);
    tre.FyllLagTre(admin, nullptr, nullptr);
    QTreeWidgetItem* lag = tre.FinnLag(data.get(), nullptr);
    EXPECT_EQ(CLagListeViewTree::OverlayFor(lag), 1);
    EXPECT_EQ(lag->checkState(0), Qt::Unchecked);
    EXPECT_EQ(CLagListeViewTree::OverlayFor(tre.FinnLag(rutenett.get(), nullptr)), 0);
    // Turns off the mark only; the layer is still not drawn, but the next fill gives it 0.
    tre.SettOverlay(false);
    tre.FyllLagTre(admin, nullptr, nullptr);
    EXPECT_EQ(CLagListeViewTree::OverlayFor(tre.FinnLag(data.get(), nullptr)), 0);
}

} // namespace

// The pane's mode: the command file's drawing groups under its item, the
// user's opening and closing of a layer kept across refills (the fill's own
// opening is not), the foreground command-file mark and the files' tips.
TEST_F(LagTreTest, PanelModusTegnegrupperOgTilstander)
{
    // Replaces the file from SetUp and must come before ByttKommandofil. "Veger" stands first
    // here, but the tree lists "Elver" first; "...AKTIV 0" is what leaves "Elver" unchecked.
    std::ofstream(kom) << ".DEF-SJIKT\n..SJIKT Veger\n..SJIKT Elver\n...AKTIV 0\n"
                          ".GRUPPE-UTVALG Sti\n..SJIKT Veger\n..VELG ..OBJTYPE = Sti\n..BRUK-REGEL A\n"
                          ".DEF-TEGNEREGEL A\n..TEGN-STREK\n";
    const LagPeker forgrunn = admin.Framgrunn();
    ASSERT_TRUE(forgrunn->ByttKommandofil(UT_FraPath(kom)));
    aapne(*forgrunn, 2);
    CLagListeViewTree tre;
    tre.SettModus(0);
    tre.FyllLagTre(admin, nullptr, nullptr);
    QTreeWidgetItem* lag = tre.FinnLag(forgrunn.get(), nullptr);
    ASSERT_TRUE(lag);
    EXPECT_EQ(CLagListeViewTree::LagIdFor(lag), forgrunn->Id());
    ASSERT_EQ(lag->childCount(), 3);
    QTreeWidgetItem* k = lag->child(0);
    ASSERT_EQ(CLagListeViewTree::TypeFor(k), CLagListeViewTree::kKommandofil);
    ASSERT_EQ(k->childCount(), 2);
    EXPECT_EQ(tekst(k->child(0)), u"Elver");
    EXPECT_EQ(k->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(tekst(k->child(1)), u"Veger");
    EXPECT_EQ(k->child(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(CLagListeViewTree::TypeFor(k->child(1)), CLagListeViewTree::kTegnegruppe);
    // The selection "Sti" names "Veger" as its group and becomes its one child.
    EXPECT_EQ(k->child(1)->childCount(), 1) << "the group's object";
    EXPECT_EQ(lag->child(1)->toolTip(0).toStdU16String(), CLagListeViewTree::HentFullNavn(lag->child(1)));

    // A group's check goes into the rules.
    EXPECT_TRUE(CLagListeViewTree::SettAktiv(k->child(0), *forgrunn, true));
    EXPECT_FALSE(CLagListeViewTree::SettAktiv(lag->child(1), *forgrunn, true)) << "a file is no group";
    tre.FyllLagTre(admin, nullptr, nullptr);
    lag = tre.FinnLag(forgrunn.get(), nullptr);
    // The items are filled anew, so the check on "Elver" was read from the rules and not left over
    // in the tree.
    EXPECT_EQ(lag->child(0)->child(0)->checkState(0), Qt::Checked);

    // The fill opened the layer (two files) without storing it; the user's
    // closing is stored and survives the refill.
    bool e = true;
    EXPECT_FALSE(tre.HentEkspandert(forgrunn->Id(), e));
    EXPECT_TRUE(lag->isExpanded());
    // Qt signals the collapse during this call, so the state is stored at once and can be read on
    // the next line.
    lag->setExpanded(false);
    ASSERT_TRUE(tre.HentEkspandert(forgrunn->Id(), e));
    EXPECT_FALSE(e);
    tre.FyllLagTre(admin, nullptr, nullptr);
    EXPECT_FALSE(tre.FinnLag(forgrunn.get(), nullptr)->isExpanded());

    // The foreground command-file mark follows its switch without a refill.
    cLagTegneoppsett akt, pas;
    forgrunn->HentTegneoppsett(akt, pas);
    // Flipped rather than set, so the mark has to change whatever the default is.
    akt.MedKom = !akt.MedKom;
    forgrunn->SettTegneoppsettAktive(akt);
    // Fetched again because of the refill above; the same item is then read after
    // SjekkForgrunnKomfil.
    k = tre.FinnLag(forgrunn.get(), nullptr)->child(0);
    tre.SjekkForgrunnKomfil(*forgrunn);
    EXPECT_EQ(k->checkState(0), akt.MedKom ? Qt::Checked : Qt::Unchecked);

    // The choosing mode lists no drawing groups.
    CLagListeViewTree velg;
    velg.SettModus(1);
    velg.FyllLagTre(admin, nullptr, nullptr);
    // The command file itself is still listed as the first child, only without the two groups the
    // pane shows.
    EXPECT_EQ(velg.FinnLag(forgrunn.get(), nullptr)->child(0)->childCount(), 0);
}

// The county and municipality choices offscreen: the tree dialog, the
// choice between two counties, and the cadastre tree of the new-extract
// dialog (county 99 and Svalbard left out, four-digit numbers, counties not
// accepted, a municipality accepted with its path; a refused log-on).
#include <gtest/gtest.h>

#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "GavloFylkeKommune.h"
#include "NyttUttrekk.h"
#include "Portal.h"
#include "dlgFilGavloNyttUt.h"

namespace fs = std::filesystem;

namespace {

// Counties in an order that follows neither number nor name: 3, 21, 46, 15, 99. The tests look
// items up by position and expect this order in the trees, so moving a row changes their indexes.
// Svalbard and county 99 are there to be filtered out, and Oslo gives a county and a municipality
// with the same name but different numbers.
cFylkeKommuneListe fkTabell()
{
    cFylkeKommuneListe t;
    t.ok = true;
    t.fylker = {
        {u"Oslo", 3, {{u"Oslo", 301}}},
        {u"Svalbard", 21, {{u"Longyearbyen", 2101}}},
        {u"Vestland", 46, {{u"Bergen", 4601}, {u"Kinn", 4602}}},
        {u"Møre og Romsdal", 15, {{u"Herøy", 1515}}},
        {u"Annet", 99, {{u"Kontinentalsokkelen", 9999}}},
    };
    return t;
}

// Reads column 0 of the top level only, in display order, so a comparison also checks the sequence
// of the counties. Municipalities below them are not visited.
QStringList fkTekster(const QTreeWidget* tre)
{
    QStringList ut;
    for (int i = 0; i < tre->topLevelItemCount(); ++i)
        ut << tre->topLevelItem(i)->text(0);
    return ut;
}

// The folder name holds the process id, so parallel test processes do not share it. Tests within
// one process get the same path, and the destructor empties it between them.
struct FkRot {
    fs::path sti = fs::temp_directory_path() / ("fylkekommune-" + std::to_string(::getpid()));
    FkRot() { fs::create_directories(sti); }
    ~FkRot() { fs::remove_all(sti); }
};

// The county source and the cadastre log-on for one test.
struct FkKilde {
    // Node names in the order the log-on was called, one entry per call, so the size tells how
    // many log-ons were tried.
    std::vector<std::u16string> innlogget;
    // Read when the log-on is called, not when it is installed, so a test can set it to false
    // after construction to refuse.
    bool svar = true;
    FkKilde()
    {
        SettFylkeKommuneKilde([](cFylkeKommuneListe& l) {
            l = fkTabell();
            return static_cast<int32_t>(l.fylker.size());
        });
        // The lambda holds a pointer to this object, so the object must stay in place for as long
        // as the log-on is installed.
        SettGavloMatrikkelInnlogging([this](QWidget*, std::u16string_view node) {
            innlogget.emplace_back(node);
            return svar;
        });
    }
    // Both hooks outlive a single dialog, so they are replaced by empty functions here. Otherwise
    // the log-on would point at a destroyed FkKilde in the next test.
    ~FkKilde()
    {
        SettFylkeKommuneKilde({});
        SettGavloMatrikkelInnlogging({});
    }
};

} // namespace

TEST(dlgFilGavloFylkKomm, TreOgValg)
{
    const cFylkeKommuneListe t = fkTabell();
    {
        dlgFilGavloFylkKomm d(t, nullptr);
        d.show();
        // County 99 is left out; Svalbard stays in this tree.
        EXPECT_EQ(fkTekster(d.Tre()), (QStringList{QStringLiteral("Oslo"), QStringLiteral("Svalbard"),
                                                    QStringLiteral("Vestland"), QStringLiteral("Møre og Romsdal")}));
        // Vestland is at index 2 because Svalbard keeps index 1 in this tree; its second child is
        // Kinn.
        EXPECT_EQ(d.Tre()->topLevelItem(2)->child(1)->text(0), QStringLiteral("Kinn"));
        // OK with nothing chosen: empty text, number 0.
        d.accept();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.HentNavn(), u"");
        EXPECT_EQ(d.HentNummer(), 0);
    }
    struct Tilfelle {
        int fylke, kommune;  // kommune -1: the county itself
        std::u16string navn;
        int32_t nummer;
    };
    // Index 2 with child 1 gives Kinn, 4602, while index 2 with -1 gives the county itself, 46.
    // The last case picks the municipality Oslo and must give 301, not the county's 3, since the
    // name alone cannot tell them apart.
    const Tilfelle tabell[] = {{2, 1, u"Kinn", 4602}, {2, -1, u"Vestland", 46}, {0, 0, u"Oslo", 301}};
    for (const Tilfelle& c : tabell) {
        dlgFilGavloFylkKomm d(t, nullptr);
        d.show();
        QTreeWidgetItem* f = d.Tre()->topLevelItem(c.fylke);
        d.Tre()->setCurrentItem(c.kommune < 0 ? f : f->child(c.kommune));
        d.accept();
        EXPECT_EQ(d.HentNavn(), c.navn);
        EXPECT_EQ(d.HentNummer(), c.nummer);
    }
}

TEST(dlgFilGavloFylkVelg, ToFylkerForEttKommunenavn)
{
    struct Tilfelle {
        int start, klikk;  // klikk -1: none
        std::u16string fylke;
    };
    // The start value preselects a button, and a click overrides it: start 0 with click 1 gives
    // NORDLAND. With -1 for both, OK is still accepted but the result is empty. The labels keep
    // their case, while the chosen county comes back in capitals.
    const Tilfelle tabell[] = {{0, -1, u"MØRE OG ROMSDAL"}, {0, 1, u"NORDLAND"}, {1, -1, u"NORDLAND"}, {1, 0, u"MØRE OG ROMSDAL"},
                               {-1, -1, u""}, {-1, 1, u"NORDLAND"}};
    for (const Tilfelle& t : tabell) {
        dlgFilGavloFylkVelg d(u"Herøy", u"Møre og Romsdal", u"Nordland", t.start, nullptr);
        d.show();
        EXPECT_EQ(d.Gruppe()->title(), QStringLiteral("Valg av fylke for Herøy kommune"));
        EXPECT_EQ(d.Fylke(0)->text(), QStringLiteral("Møre og Romsdal"));
        EXPECT_EQ(d.Fylke(1)->text(), QStringLiteral("Nordland"));
        if (t.klikk >= 0)
            d.Fylke(t.klikk)->click();
        d.accept();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.HentValgtFylke(), t.fylke);
    }
    // Cancel: nothing chosen.
    dlgFilGavloFylkVelg d(u"Våler", u"Innlandet", u"Østfold", 0, nullptr);
    d.show();
    // The first county was preselected by start 0, so the empty result shows that a cancel
    // discards the preselection too.
    d.reject();
    EXPECT_EQ(d.HentValgtFylke(), u"");
}

TEST(dlgFilGavloNyttUt, MatrikkeltreMedFylkerOgKommuner)
{
    FkRot r;
    // Declared before the dialog, so the hooks are installed when the dialog is built and are
    // removed only after it is destroyed.
    FkKilde kilde;
    dlgFilGavloNyttUt d(u"Nytt uttrekk fra Gavlo", u"Ut", r.sti);
    d.show();
    d.Installasjon()->expandAll();
    // Choosing the node runs the log-on and fills the municipality tree within this call; the
    // checks below run without an event loop in between.
    d.Installasjon()->setCurrentItem(d.Node(u"Matrikkelen_Omadressering"));
    EXPECT_EQ(kilde.innlogget, std::vector<std::u16string>{u"Matrikkelen_Omadressering"});
    EXPECT_EQ(static_cast<QLabel*>(d.item(dlgFilGavloNyttUt::IDC_OPPGAVETEKST))->text(), QStringLiteral("Kommune:"));
    // Svalbard (2100) and "other" (9900) are not offered.
    EXPECT_EQ(fkTekster(d.Oppgaver()), (QStringList{QStringLiteral("Oslo"), QStringLiteral("Vestland"),
                                                     QStringLiteral("Møre og Romsdal")}));
    QTreeWidgetItem* oslo = d.Oppgaver()->topLevelItem(0);
    ASSERT_EQ(oslo->childCount(), 1);
    // The number is padded to four digits, so 301 becomes 0301, while 4601 below is already full
    // length.
    EXPECT_EQ(oslo->child(0)->text(0), QStringLiteral("0301-Oslo"));
    EXPECT_EQ(d.Oppgaver()->topLevelItem(1)->child(0)->text(0), QStringLiteral("4601-Bergen"));
    EXPECT_FALSE(oslo->icon(0).isNull());
    EXPECT_FALSE(d.Installasjon()->topLevelItem(0)->icon(0).isNull());
    EXPECT_GE(d.Oppgaver()->iconSize().width(), 16);
    EXPECT_FALSE(d.item(plat::qt::dialog::Ok)->isEnabled());

    // A county: OK stays off, and a double click does nothing.
    d.Oppgaver()->setCurrentItem(d.Oppgaver()->topLevelItem(1));
    EXPECT_FALSE(d.item(plat::qt::dialog::Ok)->isEnabled());
    // Emitted by hand, so the dialog's handler runs without a real mouse event.
    Q_EMIT d.Oppgaver()->itemDoubleClicked(d.Oppgaver()->topLevelItem(1), 0);
    EXPECT_TRUE(d.isVisible());

    if (const char* mappe = std::getenv("KOVLA_SKJERMBILDER")) {
        d.Oppgaver()->expandAll();
        // This moves the selection to Kinn, so the step after the block must choose its own item
        // again.
        d.Oppgaver()->setCurrentItem(d.Oppgaver()->topLevelItem(1)->child(1));
        d.grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/s8poly-fylketre.png"));
    }

    // A municipality: accepted with the county and municipality as its path.
    d.Oppgaver()->setCurrentItem(oslo->child(0));
    EXPECT_TRUE(d.item(plat::qt::dialog::Ok)->isEnabled());
    // The space comes back as an underscore in the stored name, checked as Oslo_adr below.
    d.Navn()->setText(QStringLiteral("Oslo adr"));
    d.accept();
    EXPECT_FALSE(d.isVisible());
    const GavloNyttUttrekk& ny = HentNyttUttrekk();
    EXPECT_EQ(ny.kilde, kNyttKildeMatrikkel);
    // The path joins the node, the county and the numbered municipality with backslashes, while
    // portalnavn keeps the node alone.
    EXPECT_EQ(ny.kildesti, u"Matrikkelen_Omadressering\\Oslo\\0301-Oslo");
    EXPECT_EQ(ny.portalnavn, u"Matrikkelen_Omadressering");
    EXPECT_EQ(ny.navn, u"Oslo_adr");
}

TEST(dlgFilGavloNyttUt, MatrikkelInnloggingAvvist)
{
    FkRot r;
    FkKilde kilde;
    // Set before any node is chosen, since the answer is read at the moment of the log-on.
    kilde.svar = false;
    dlgFilGavloNyttUt d(u"Nytt uttrekk fra Gavlo", u"Ut", r.sti);
    d.Installasjon()->setCurrentItem(d.Node(u"Matrikkelen_Omadressering_Test"));
    EXPECT_EQ(kilde.innlogget, std::vector<std::u16string>{u"Matrikkelen_Omadressering_Test"});
    EXPECT_EQ(d.Oppgaver()->topLevelItemCount(), 0);
    EXPECT_FALSE(d.item(plat::qt::dialog::Ok)->isEnabled());
    // The production node itself logs on to nothing.
    d.Installasjon()->setCurrentItem(d.Node(u"Matrikkelen_Produksjon"));
    // Still the one refused attempt from above; choosing this node added no entry.
    EXPECT_EQ(kilde.innlogget.size(), 1u);
    // Without a log-on installed the tree stays empty.
    SettGavloMatrikkelInnlogging({});
    d.Installasjon()->setCurrentItem(d.Node(u"Matrikkelen_Omadressering"));
    EXPECT_EQ(d.Oppgaver()->topLevelItemCount(), 0);
}

TEST(dlgFilGavloNyttUt, TjenerlistefilerUtenPortalEtterPortalene)
{
    FkRot r;
    // The file comes first in the supplied list and Vest before Nord. The tree must show Nord,
    // Vest and then the file, so portals are sorted by name and a kNodeFil entry goes last, even
    // though a slash sorts before letters.
    dlgFilGavloNyttUt d(u"Nytt uttrekk fra Gavlo", u"Ut", r.sti, [] {
        return std::vector<dlgFilGavloNyttUt::Portal>{{u"/g/a.XML", u"/g/a.XML", dlgFilGavloNyttUt::kNodeFil},
                                                      {u"Vest", u"a|b|vest"},
                                                      {u"Nord", u"a|b|nord"}};
    });
    QTreeWidgetItem* zirk = d.Installasjon()->topLevelItem(1);
    zirk->setExpanded(true);
    ASSERT_EQ(zirk->childCount(), 3);
    EXPECT_EQ(zirk->child(0)->text(0), QStringLiteral("Nord"));
    EXPECT_EQ(zirk->child(1)->text(0), QStringLiteral("Vest"));
    EXPECT_EQ(zirk->child(2)->text(0), QStringLiteral("/g/a.XML"));
    EXPECT_EQ(d.Node(u"/g/a.XML"), zirk->child(2));
    d.Installasjon()->setCurrentItem(zirk->child(2));
    // A server list file can be chosen in the tree, but it offers no tasks and so cannot be
    // accepted.
    EXPECT_EQ(d.Oppgaver()->topLevelItemCount(), 0);
    EXPECT_FALSE(d.item(plat::qt::dialog::Ok)->isEnabled());
}

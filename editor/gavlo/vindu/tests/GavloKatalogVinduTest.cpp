// The object catalogue, the archive-log window, the write-back properties
// and the extract status dialogs on Qt's offscreen platform. Screenshots
// when ZS_GAVLO_SKJERMBILDER names a folder.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Folders.h"
#include "GavloKommentar.h"
#include "GavloStatus.h"
#include "Notify.h"
#include "TypeRegisterBla.h"
#include "dlgFilGavloArkivlogg.h"
#include "dlgFilGavloEgenskap.h"
#include "dlgFilGavloUttrekkStatus.h"

namespace fs = std::filesystem;

namespace {

// Each object gets its own temporary folder, which is removed with its contents when the test
// ends.
struct KatMappe {
    fs::path sti = plat::makeTempFolder("gavlo-katalog-");
    ~KatMappe()
    {
        // With an error code remove_all reports a failed removal here instead of throwing out of
        // the destructor.
        std::error_code ec;
        fs::remove_all(sti, ec);
    }
    void Skriv(const std::string& navn, const std::string& innhold) const
    {
        // Binary mode keeps the tabs, CRLF pairs and zero bytes exactly as given. The temporary
        // stream is closed at the end of the statement, so the file is complete when Skriv
        // returns.
        std::ofstream(sti / navn, std::ios::binary) << innhold;
    }
};

void katBilde(QWidget& w, const char* navn)
{
    // Without the variable the widget is not even shown, so a test must not depend on this call to
    // make it visible.
    if (const char* mappe = std::getenv("ZS_GAVLO_SKJERMBILDER")) {
        w.show();
        // Several rounds, since layout and painting can queue new events while the first ones are
        // handled.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        w.grab().save(QString::fromLocal8Bit(mappe) + "/" + navn);
    }
}

// The messages the write-back status dialog would show.
class KatMeldinger final : public GavloStatusVisning {
public:
    // Only Melding records anything. Rows, cells and the finish call are swallowed, so the list
    // holds just the message lines in the order they came.
    std::vector<std::u16string> linjer;
    void Rader(const std::vector<std::u16string>&) override {}
    void Celle(std::u16string_view, GavloKolonne, std::u16string_view) override {}
    void TomHvis(std::u16string_view, GavloKolonne, std::u16string_view) override {}
    void Melding(std::u16string_view t) override { linjer.emplace_back(t); }
    void Ferdig(bool) override {}
};

} // namespace

TEST(TypeRegisterBla, TreMedTipsOgHeleTekster)
{
    // Long enough to show that the tree keeps the whole text; its size is compared with 2500
    // below.
    const std::u16string langt(2500, u'x');
    std::vector<KatalogNode> tre = {
        {u"Arkiv: FKB  -  Objkat: FKB 4.6", KB_Arkiv, {}, {
            {u"Bygninger", KB_Gruppe, {}, {
                {u"Bygg", KB_Objekttype, u"Bygning", {
                    {u"Antall (Integer - Multipl. min 1, max 3) (ZOZO-navn: ANTALL)", KB_Egenskap, u"<info mangler>", {}},
                    {u"Geometri", KB_Geometri, {}, {{u"Punkt (SinglePoint)", KB_Geometri, u"Ett punkt", {}}}},
                }},
            }},
            {langt, KB_Objekttype, u"<info mangler>", {}},
        }},
    };
    TypeRegisterBla d(tre);
    QTreeWidget* t = d.Tre();
    ASSERT_EQ(t->topLevelItemCount(), 1);
    QTreeWidgetItem* rot = t->topLevelItem(0);
    EXPECT_EQ(rot->text(0), QStringLiteral("Arkiv: FKB  -  Objkat: FKB 4.6"));
    EXPECT_FALSE(rot->isExpanded());
    ASSERT_EQ(rot->childCount(), 2);
    QTreeWidgetItem* bygg = rot->child(0)->child(0);
    EXPECT_EQ(bygg->toolTip(0), QStringLiteral("Bygning"));
    // The angle brackets must come through as plain characters in the tooltip. Nodes whose info
    // text is empty get no tooltip.
    EXPECT_EQ(bygg->child(0)->toolTip(0), QStringLiteral("<info mangler>"));
    EXPECT_TRUE(bygg->child(1)->toolTip(0).isEmpty());  // "Geometri"
    EXPECT_TRUE(rot->child(0)->toolTip(0).isEmpty());   // a group
    EXPECT_EQ(rot->child(1)->text(0).size(), 2500);
    EXPECT_FALSE(d.item(TypeRegisterBla::IDC_SKRIV)->isEnabled());
    // Single expand: choosing an item opens it and closes the one before.
    t->setCurrentItem(rot);
    t->setCurrentItem(rot->child(0));
    // The root was chosen first, yet stays open when its child is chosen: only branches that do
    // not lead to the new item are closed.
    EXPECT_TRUE(rot->isExpanded());
    EXPECT_TRUE(rot->child(0)->isExpanded());
    // This node has a child of its own, so it can be opened. Moving on to the long item, which
    // lies directly under the root, closes it but keeps the root open.
    t->setCurrentItem(bygg->child(1));
    t->setCurrentItem(rot->child(1));
    EXPECT_FALSE(bygg->child(1)->isExpanded());
    EXPECT_TRUE(rot->isExpanded());
    t->expandAll();
    // The long line out of the picture (taken out and deleted).
    delete rot->takeChild(1);
    katBilde(d, "s8kat-objektkatalog.png");
}

TEST(dlgFilGavloArkivlogg, LoggerKommentarOgDobbeltklikk)
{
    KatMappe m;
    // The file is fkb.log while the archive is FKB, so the log is found without regard to case. A
    // record is ten fields, each ended by a tab, and the last one, the comment, may hold a line
    // break, so records cannot be split at line ends. The third record stops inside its eighth
    // field.
    m.Skriv("fkb.log",
            "64\tOla\t2026-12-01\t1305\tOppdrag bygg\tSentrum\t1\t2\t0\tNye bygg\r\nog en garasje\t\r\n"
            "0\tKari\t2026-12-02\t0800\tOppdrag veg\tNord\t0\t4\t1\t--\t\r\n"
            "9\tPer\t2026-12-03\t0900\tOppdrag\tX\t1\t1");
    m.Skriv("FKB.SOS", "");
    m.Skriv("Vbase.LOG", "");
    m.Skriv("Annet.LOG", "1\tA\tB\tC\tD\tE\t1\t1\t1\tx\t");
    std::vector<std::pair<fs::path, int32_t>> gaatt;
    // Collects what each jump hands over: the archive file and the number from the first field of
    // the record.
    QWidget hoved;
    hoved.resize(1200, 800);
    dlgFilGavloArkivlogg w(m.sti, {u"FKB", u"Vbase"}, [&](const fs::path& f, int32_t snr) {
        gaatt.emplace_back(f, snr);
        return true;
    }, &hoved);
    QListWidget* a = w.Arkivliste();
    ASSERT_EQ(a->count(), 2);  // "Annet" is no archive of the task
    EXPECT_EQ(a->item(0)->text(), QStringLiteral("FKB"));
    EXPECT_EQ(a->currentRow(), 0);
    QTreeWidget* l = w.Liste();
    EXPECT_EQ(w.Kolonnemodus(), dlgFilGavloArkivlogg::Modus::Logg);
    ASSERT_EQ(l->columnCount(), 8);
    EXPECT_EQ(l->headerItem()->text(4), QStringLiteral("Område"));
    ASSERT_EQ(l->topLevelItemCount(), 2);  // the record the file ends inside is left out
    // The columns start at the second field. The number 64 has no column but is kept for the jump,
    // and column 7 is the ninth field, which is 1 in Kari's record.
    EXPECT_EQ(l->topLevelItem(0)->text(0), QStringLiteral("Ola"));
    EXPECT_EQ(l->topLevelItem(1)->text(7), QStringLiteral("1"));
    // The CRLF inside the comment is shown as a single line break.
    EXPECT_EQ(w.Kommentar()->toPlainText(), QStringLiteral("Nye bygg\nog en garasje"));
    l->setCurrentItem(l->topLevelItem(1));
    EXPECT_EQ(w.Kommentar()->toPlainText(), QStringLiteral("--"));

    w.GaaTilRad(0);
    ASSERT_EQ(gaatt.size(), 1u);
    EXPECT_EQ(gaatt[0].first, m.sti / "FKB.SOS");
    // The first field of Ola's record, together with the .SOS file of the current archive.
    EXPECT_EQ(gaatt[0].second, 64);

    // A log that can no longer be read: the error row.
    l->setCurrentItem(l->topLevelItem(0));
    // The rows are already loaded, so the removal shows only when VisArkiv reads the log again.
    fs::remove(m.sti / "fkb.log");
    w.VisArkiv(0);
    EXPECT_EQ(w.Kolonnemodus(), dlgFilGavloArkivlogg::Modus::Feil);
    ASSERT_EQ(l->topLevelItemCount(), 1);
    EXPECT_TRUE(l->topLevelItem(0)->text(0).startsWith(QStringLiteral("Kan ikke åpne/lese: \"")));
    EXPECT_TRUE(w.Kommentar()->toPlainText().isEmpty());
    // The single row is now an error text without a record behind it, so the jump callback must
    // not run and the count stays at 1.
    w.GaaTilRad(0);
    EXPECT_EQ(gaatt.size(), 1u);

    // An empty log: columns, no rows.
    a->setCurrentRow(1);
    EXPECT_EQ(w.Kolonnemodus(), dlgFilGavloArkivlogg::Modus::Logg);
    EXPECT_EQ(l->topLevelItemCount(), 0);
}

TEST(dlgFilGavloArkivlogg, EttVinduOmGangen)
{
    KatMappe m;
    m.Skriv("FKB.LOG", "64\tOla\t2026-12-01\t1305\tOppdrag bygg\tSentrum\t1\t2\t0\tNye bygg\r\nog en garasje\t\r\n"
                       "65\tKari\t2026-12-02\t0800\tOppdrag veg\tNord\t0\t4\t1\t--\t\r\n");
    m.Skriv("Vbase.LOG", "");
    QWidget hoved;
    hoved.resize(1300, 800);
    dlgFilGavloArkivlogg* v1 = VisArkivloggVindu(m.sti, {u"FKB", u"Vbase"}, {}, &hoved);
    EXPECT_EQ(Gavlo_ArkivloggVindu(), v1);
    katBilde(*v1, "s8kat-arkivlogg.png");
    // A second call takes the place of the first window, so v1 is not used after this line.
    dlgFilGavloArkivlogg* v2 = VisArkivloggVindu(m.sti, {u"FKB"}, {}, &hoved);
    EXPECT_EQ(Gavlo_ArkivloggVindu(), v2);
    LukkArkivloggDialog();
    EXPECT_EQ(Gavlo_ArkivloggVindu(), nullptr);
    // Lets events left over from the closed windows run while their parent still exists.
    QApplication::processEvents();
}

TEST(dlgFilGavloEgenskap, IngenUdefinerte)
{
    KatMappe m;
    const GavloUdefinerteEgenskaper tom;
    dlgFilGavloEgenskap d(m.sti, u"Bygg_Sentrum", &tom, {});
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Lagre tilbake \"Bygg_Sentrum\""));
    // An empty set gives one row of plain text rather than an empty list. With nothing undefined
    // there is nothing to confirm, so OK is on from the start and the work list is off.
    ASSERT_EQ(d.Liste()->topLevelItemCount(), 1);
    EXPECT_EQ(d.Liste()->topLevelItem(0)->text(0), QStringLiteral("Ingen udefinerte egenskaper."));
    EXPECT_TRUE(d.item(plat::qt::dialog::Ok)->isEnabled());
    EXPECT_FALSE(d.item(dlgFilGavloEgenskap::IDC_ARBEIDSLISTE)->isEnabled());
    // Nothing fills the KOS lists: they stay off.
    EXPECT_FALSE(d.item(dlgFilGavloEgenskap::IDC_AKTIVITETSTYPE)->isEnabled());
    EXPECT_FALSE(d.item(dlgFilGavloEgenskap::IDC_KOMMUNER)->isEnabled());
}

TEST(dlgFilGavloEgenskap, UdefinerteKommentarOgFil)
{
    KatMappe m;
    auto meldinger = std::make_shared<KatMeldinger>();
    // The status lines go to a shared receiver; the test keeps its own pointer so that it can read
    // them after the dialog is gone.
    Gavlo_PubliserStatus(meldinger);
    // The key holds archive, object type and property parted by a bar, followed by a count.
    // FKB|VEG|..BREDDE with 12 gives VEG in column 1 and 12 in column 3.
    const GavloUdefinerteEgenskaper udef = {{u"FKB|BYGNING|..HØYDE", 3}, {u"FKB|VEG|..BREDDE", 12},
                                            {u"Adm|bru|..NAVN", 1}};
    int arbeidslister = 0;
    {
        dlgFilGavloEgenskap d(m.sti, u"U", &udef, [&] { ++arbeidslister; });
        QTreeWidget* l = d.Liste();
        ASSERT_EQ(l->topLevelItemCount(), 3);
        // Undefined properties block OK until the box is ticked, and unticking it blocks OK again.
        EXPECT_FALSE(d.item(plat::qt::dialog::Ok)->isEnabled());
        EXPECT_TRUE(d.item(dlgFilGavloEgenskap::IDC_ARBEIDSLISTE)->isEnabled());
        d.LagreUdefinerteBoks()->setChecked(true);
        EXPECT_TRUE(d.item(plat::qt::dialog::Ok)->isEnabled());
        d.LagreUdefinerteBoks()->setChecked(false);
        EXPECT_FALSE(d.item(plat::qt::dialog::Ok)->isEnabled());
        // The object type column without regard to case.
        l->header()->sectionClicked(1);
        EXPECT_EQ(l->topLevelItem(0)->text(1), QStringLiteral("bru"));
        EXPECT_EQ(l->topLevelItem(1)->text(1), QStringLiteral("BYGNING"));
        EXPECT_EQ(l->topLevelItem(2)->text(1), QStringLiteral("VEG"));
        EXPECT_EQ(l->topLevelItem(2)->text(3), QStringLiteral("12"));
        katBilde(d, "s8kat-lagreegenskaper.png");
        // The work list ends the dialog as a cancel.
        const QPointer<QPushButton> k = qobject_cast<QPushButton*>(d.item(dlgFilGavloEgenskap::IDC_ARBEIDSLISTE));
        // execDialog blocks until the dialog ends, so the click is queued first and is delivered
        // once its event loop runs.
        QMetaObject::invokeMethod(k.data(), "click", Qt::QueuedConnection);
        EXPECT_EQ(plat::qt::execDialog(d), plat::qt::dialog::Cancel);
        EXPECT_EQ(arbeidslister, 1);
    }
    ASSERT_EQ(meldinger->linjer.size(), 2u);
    EXPECT_EQ(meldinger->linjer[0], u"Arbeidsliste opprettet (Hentes med Vis/Arbeidsliste).");
    EXPECT_EQ(meldinger->linjer[1], u"Tilbakelagring avbrutt.");
    // A cancelled dialog stores nothing, so the next part starts without saved choices.
    EXPECT_FALSE(fs::exists(m.sti / "Kommentar.dat"));

    // OK: the comment handed on cut to 1199 characters, stored whole.
    const std::u16string lang(1300, u'k');
    {
        dlgFilGavloEgenskap d(m.sti, u"U", &udef, {});
        // Needed for OK, since there are undefined properties here as well.
        d.LagreUdefinerteBoks()->setChecked(true);
        d.KommentarFelt()->setPlainText(QString::fromStdU16String(lang));
        QMetaObject::invokeMethod(&d, [&d] { d.accept(); }, Qt::QueuedConnection);
        EXPECT_EQ(plat::qt::execDialog(d), plat::qt::dialog::Ok);
        EXPECT_EQ(d.LagreUdefinerte(), 1);
        // The 1300 characters are cut to 1199 for the caller only; the file read back below still
        // holds them all.
        EXPECT_EQ(d.Kommentar(), lang.substr(0, 1199));
    }
    GavloKommentar lest;
    Gavlo_LesKommentar(m.sti, lest);
    EXPECT_EQ(lest.kommentar, lang);
    EXPECT_EQ(lest.lagreUdefinerte, 1);
    // The next write-back starts from the stored choices.
    dlgFilGavloEgenskap d2(m.sti, u"U", &udef, {});
    EXPECT_TRUE(d2.LagreUdefinerteBoks()->isChecked());
    EXPECT_EQ(d2.KommentarFelt()->toPlainText().size(), 1300);
    EXPECT_TRUE(d2.item(plat::qt::dialog::Ok)->isEnabled());
    // Takes the recorder away so that later tests do not publish to it.
    Gavlo_PubliserStatus(nullptr);
}

TEST(dlgFilGavloEgenskap, KortKommentarfil)
{
    KatMappe m;
    // Only the flag and the reserved integer.
    m.Skriv("Kommentar.dat", std::string("\x01\x00\x00\x00\x05\x00\x00\x00", 8));
    const GavloUdefinerteEgenskaper tom;
    dlgFilGavloEgenskap d(m.sti, u"U", &tom, {});
    EXPECT_TRUE(d.LagreUdefinerteBoks()->isChecked());
    EXPECT_TRUE(d.KommentarFelt()->toPlainText().isEmpty());
    EXPECT_EQ(d.Valg().reservert, 5);
    EXPECT_EQ(d.Valg().flagg, 0);
}

TEST(dlgFilGavloUttrekkStatus, FeltFraPostenOgTilbake)
{
    cUttrekksfil p;
    p.navn = u"Bygg_Sentrum";
    p.uttrekksdato = u"2026-12-17 09:12";
    // One number carries both choices: the high hex digit is the type, 4, and the low one the
    // state, 7. The number field shows the same value in decimal, 4 * 16 + 7 = 71.
    p.typeOgTilstand = 0x47;
    p.overforingsstatus = 1;
    p.tilbakestatus = 0;
    dlgFilGavloUttrekkStatus d;
    d.FraPost(p);
    d.show();
    QApplication::processEvents();
    // The expected button id and its label for each group; the ids are the values held in the
    // record.
    const struct {
        int gruppe;
        int valgt;
        const char* tekst;
    } tabell[] = {
        {dlgFilGavloUttrekkStatus::IDC_TYPE, 4, "Zirk"},
        {dlgFilGavloUttrekkStatus::IDC_TILSTAND, 7, "Skriv med objektutvalg"},
        {dlgFilGavloUttrekkStatus::IDC_OVERFORING, 1, "Utrekk OK"},
        {dlgFilGavloUttrekkStatus::IDC_TILBAKE, 0, "Ikke utført"},
    };
    for (const auto& r : tabell) {
        QButtonGroup* g = d.Gruppe(r.gruppe);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->checkedId(), r.valgt) << r.tekst;
        EXPECT_EQ(g->checkedButton()->text(), QString::fromUtf8(r.tekst));
    }
    EXPECT_EQ(d.Felt(dlgFilGavloUttrekkStatus::IDC_TYPE_TALL)->text(), QStringLiteral("71"));
    EXPECT_EQ(d.Felt(dlgFilGavloUttrekkStatus::IDC_NAVN)->text(), QStringLiteral("Bygg_Sentrum"));
    EXPECT_EQ(d.Felt(dlgFilGavloUttrekkStatus::IDC_VERSJON)->text(), QStringLiteral("7"));
    katBilde(d, "s8kat-uttrekksstatus.png");

    // Only the state changes, from 7 to 3. The type digit must survive, so 0x47 becomes 0x43.
    d.Gruppe(dlgFilGavloUttrekkStatus::IDC_TILSTAND)->button(3)->setChecked(true);
    QMetaObject::invokeMethod(&d, [&d] { d.accept(); }, Qt::QueuedConnection);
    ASSERT_EQ(plat::qt::execDialog(d), plat::qt::dialog::Ok);
    // TilPost writes into an existing record, so the test gives it a copy and leaves p as it was
    // for the next part.
    cUttrekksfil ny = p;
    d.TilPost(ny);
    EXPECT_EQ(ny.typeOgTilstand, 0x43);
    EXPECT_EQ(ny.overforingsstatus, 1);

    // A group left without a selection keeps the record's value.
    dlgFilGavloUttrekkStatus tom;
    tom.navn = u"X";
    cUttrekksfil q = p;
    // Groups and fields differ here: a group without a choice leaves 0x47 alone, but the fields
    // are written back, so version becomes 0.
    tom.TilPost(q);
    EXPECT_EQ(q.typeOgTilstand, 0x47);
    EXPECT_EQ(q.tilbakestatus, 0);
    EXPECT_EQ(q.version, 0);  // the fields as the dialog starts
}

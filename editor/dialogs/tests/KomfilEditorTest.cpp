// The command-file editor and the palette dialog on the offscreen platform:
// the views of the tree, the pages for its items, storing and saving,
// Cancel putting the records back, a refused page kept shown, and the
// palette file edited. With KOVLA_SKJERMBILDER set to a folder, the tests
// leave pictures of the dialogs there.
#include <gtest/gtest.h>

#include <QtCore/QLocale>

#include <QtWidgets/QApplication>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QLabel>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSpinBox>
#include <QtWidgets/QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "../../kjerne/tests/EgenTestMappe.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "DialogMakro.h"
#include "MakroTilstand.h"
#include "KomfilSkriver.h"
#include "LC_Utvalg.h"
#include "LesTegneregler.h"
#include "Notify.h"
#include "QtTestMiljo.h"
#include "SorterStrengTabell.h"
#include "UT_Sti.h"
#include "cDatalag.h"
#include "cEditFarge.h"
#include "cEditTall.h"
#include "cTegneregler.h"
#include "dlgKommandofilEditor.h"
#include "dlgTegnPalett.h"
#include "dlgTegnTegneregel.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary, so that carriage returns and a byte-order mark survive for the exact
// comparisons below. A file that cannot be opened gives an empty string.
std::string keLes(const fs::path& p)
{
    std::ifstream inn(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(inn)), std::istreambuf_iterator<char>());
}

fs::path keMappe()
{
    return EgenTestMappe("komfileditor-", false);
}

// Handling one event can post another, so the queue is run several times. Call it after show,
// clicks and accept, before looking at what they led to.
void keVent()
{
    for (int i = 0; i < 4; ++i)
        QApplication::processEvents();
}

// Does nothing unless the variable is set to a non-empty folder. The keVent call is then skipped
// too, so a test must not lean on this helper to get its events handled.
void keBilde(QWidget& w, const char* navn)
{
    const char* mappe = std::getenv("KOVLA_SKJERMBILDER");
    if (!mappe || !*mappe)
        return;
    keVent();
    w.grab().save(QString::fromUtf8(mappe) + "/" + QString::fromUtf8(navn));
}

// Searches depth first, starting with the item itself, and returns the first whose first column
// equals the text exactly. A selection is therefore found before the parts beneath it. The start
// item must not be null; no match gives null.
QTreeWidgetItem* keFinn(QTreeWidgetItem* i, const QString& tekst)
{
    if (i->text(0) == tekst)
        return i;
    for (int k = 0; k < i->childCount(); ++k)
        if (QTreeWidgetItem* f = keFinn(i->child(k), tekst))
            return f;
    return nullptr;
}

// Gives each test a layer with its own copy of the sample command file and an editor whose
// questions are answered by the fixture. Questions and error texts are collected in sporsmaal and
// feil, so that a test can count them as well as read them. original holds the text as first
// loaded, the two insertions included, and is what an undone edit is compared with.
class KomfilEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Accepts any font name, so the results do not depend on the fonts installed. The check is
        // set for the whole program, which is why TearDown takes it away again.
        TR_SettFontSjekk([](std::u16string_view) { return true; });
        admin.LagStandardlag();
        std::string tekst = keLes(fs::path(ZS_EKSEMPEL) / "Eksempel.kom");
        // A text rule with an outline, for its page.
        const std::string innretting = "...INNRETTING 4 1\n";
        // If the sample no longer holds the line, find gives npos and replace throws
        // std::out_of_range, so the test stops here and not at some later, puzzling figure.
        tekst.replace(tekst.find(innretting), innretting.size(),
                      innretting + "...OMRISS-RGB 255 255 255\n...OMRISS-BREDDE 0.3\n");
        // And a raster part, for its page.
        const std::string beite = ".DEF-TEGNEREGEL Beite\n";
        tekst.replace(tekst.find(beite), beite.size(),
                      beite + "..TEGN-RASTER\n...UTELAT-RGB 255 255 255\n...KONTRAST 20\n");
        // The test's own name makes the file name, so tests that save do not overwrite one
        // another's command file.
        kom = keMappe() / (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".kom");
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before ByttKommandofil reads it.
        std::ofstream(kom, std::ios::binary) << tekst;
        original = tekst;
        lag = admin.Framgrunn();
        ASSERT_TRUE(lag->ByttKommandofil(kom.u16string()));
    }
    void TearDown() override { TR_SettFontSjekk(nullptr); }

    // Opens the editor without a current group. The tests use modus 1 for the rule view, 0 for the
    // priority view and 2 for the legend. The callbacks are set before show and stand in for
    // message boxes, which would otherwise wait for a user. They capture the fixture and read ja
    // and lagreSvar when the question comes, so a test can change its answer while the dialog is
    // open.
    std::unique_ptr<dlgKommandofilEditor> apne(int modus = 1)
    {
        auto d = std::make_unique<dlgKommandofilEditor>(admin, nullptr, 0, modus, nullptr);
        d->SporJaNei = [this](std::u16string_view t) {
            sporsmaal.emplace_back(t);
            return ja;
        };
        d->SporLagre = [this](std::u16string_view t) {
            sporsmaal.emplace_back(t);
            return lagreSvar;
        };
        d->VisFeil = [this](std::u16string_view t) { feil.emplace_back(t); };
        d->show();
        keVent();
        return d;
    }

    // Walks root, selection, holder, part: del 0 is the first part of the selection's rule, 1 the
    // second. It gives null if the selection or the part is missing. The tests fetch the item anew
    // before each use, since a view change can build the tree again.
    QTreeWidgetItem* regelPost(dlgKommandofilEditor& d, const QString& utvalg, int del = 0)
    {
        QTreeWidgetItem* rot = d.Tre()->topLevelItem(0);
        for (int i = 0; i < rot->childCount(); ++i)
            if (rot->child(i)->text(0) == utvalg)
                return rot->child(i)->child(0)->child(del);
        return nullptr;
    }

    CLagAdmin admin;
    LagPeker lag;
    fs::path kom;
    std::string original;
    std::vector<std::u16string> sporsmaal, feil;
    bool ja = true;
    // The answer to the save question: 1 saves, 0 closes without saving, -1 cancels the closing.
    int lagreSvar = 1;
};

} // namespace

// Without a current group the choice "current group" (12852) is disabled and the whole file
// (12853) is chosen, in the rule view (12869). The count of 30 is the number of selections in the
// sample, and the test for the current group expects the same number when it switches to the whole
// file.
TEST_F(KomfilEditorTest, RegelvisningUtenAktuellGruppe)
{
    auto d = apne();
    EXPECT_TRUE(d->Radio(12853)->isChecked());
    EXPECT_FALSE(d->Radio(12852)->isEnabled());
    EXPECT_TRUE(d->Radio(12869)->isChecked());
    EXPECT_EQ(d->Filliste()->count(), 1);
    EXPECT_EQ(d->Filliste()->currentText().toStdU16String(), kom.u16string());
    ASSERT_EQ(d->Tre()->topLevelItemCount(), 1);
    QTreeWidgetItem* rot = d->Tre()->topLevelItem(0);
    ASSERT_EQ(rot->childCount(), 30);
    // Alphabetical, each with its rule's parts under a holder.
    EXPECT_EQ(rot->child(0)->text(0), QStringLiteral("Arealgrenser"));
    QTreeWidgetItem* veg = keFinn(rot, QStringLiteral("Europaveger"));
    ASSERT_NE(veg, nullptr);
    ASSERT_EQ(veg->childCount(), 1);
    // The holder lies between the selection and the parts, which is why regelPost goes through
    // child(0) before it picks a part.
    ASSERT_EQ(veg->child(0)->childCount(), 2);
    EXPECT_EQ(veg->child(0)->child(1)->text(0), QStringLiteral("TEGN-STREK"));
}

// Follows one edit all the way: field, rule record, saved file. The record is changed when the
// page is left, and the file not before the dialog is accepted.
TEST_F(KomfilEditorTest, StrekEndresOgLagresVedOk)
{
    auto d = apne();
    QTreeWidgetItem* sti = regelPost(*d, QStringLiteral("Stier"));
    ASSERT_NE(sti, nullptr);
    ASSERT_TRUE(d->Velg(sti));
    auto* side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->Type(), TR_STREK);
    // The dashes in their twelve fields, the unused ones empty.
    const QString ventet[] = {QStringLiteral("1.20"), QStringLiteral("0.60"), QString()};
    for (size_t i = 0; i < RS_Strekfelt.size(); ++i) {
        auto* felt = dynamic_cast<cEditDesimalTall*>(side->Felt(RS_Strekfelt[i]));
        ASSERT_NE(felt, nullptr) << i;
        // The index is capped at 2, so field 0 must show 1.20, field 1 0.60, and the remaining
        // ones the empty string at the end of ventet.
        EXPECT_EQ(felt->text(), ventet[std::min<size_t>(i, 2)]) << i;
    }
    keBilde(*d, "s4i42-editor-strek.png");
    qobject_cast<QLineEdit*>(side->Felt(u"Strekbredde (mm)"))->setText(QStringLiteral("0.5"));
    // Leaving the page stores into the record, which the drawing uses.
    ASSERT_TRUE(d->Velg(d->Tre()->topLevelItem(0)));
    const Tegneregel* r = lag->Regler()->FinnTegneregel(nullptr, u"STI");
    // Widths are held in hundredths of a millimetre: 0.5 typed becomes 50 here and is written back
    // as 0.50 in the file.
    EXPECT_EQ(r->Strek.lBredde, 50);
    EXPECT_EQ(r->Endret, 1);
    EXPECT_TRUE(d->KomfilEndret());
    d->Radio(1);
    QMetaObject::invokeMethod(d.get(), [&] { d->accept(); });
    keVent();
    const std::string ny = keLes(kom);
    EXPECT_NE(ny.find(".DEF-TEGNEREGEL Sti\n..TEGN-STREK\n...FARGE-RGB 150 90 50\n"
                      "...STREK-TYPE BDL 1.20 0.60\n...STREK-BREDDE 0.50\n"),
              std::string::npos)
        << ny;
    // Saving clears the mark in the same record, so r can be used on both sides of accept.
    EXPECT_EQ(r->Endret, 0);
    ASSERT_EQ(sporsmaal.size(), 1u);
}

// One rule changed in the editor and saved: diff finds that rule's lines and
// no other, whether the file has a byte-order mark or not, LF or CR LF.
TEST_F(KomfilEditorTest, EnRegelEndretGirEnRegelIDiff)
{
    struct Form {
        const char* navn;
        bool bom;
        std::string slutt;
    };
    // Each round writes the same text in another form, loads it, makes the same edit and compares
    // the result with an untouched copy.
    const Form former[] = {{"LF", false, "\n"}, {"CR LF", false, "\r\n"}, {"BOM og LF", true, "\n"},
                           {"BOM og CR LF", true, "\r\n"}};
    // The old file's lines of the rule Sti: its head up to the next section.
    const size_t hode = static_cast<size_t>(std::count(original.begin(), original.begin() +
                                                       static_cast<std::ptrdiff_t>(original.find(".DEF-TEGNEREGEL Sti\n")),
                                                       '\n')) + 1;
    const size_t neste = hode + 5;
    for (const Form& f : former) {
        SCOPED_TRACE(f.navn);
        std::string tekst = f.bom ? "\xEF\xBB\xBF" : "";
        for (char c : original)
            tekst += c == '\n' ? f.slutt : std::string(1, c);
        std::ofstream(kom, std::ios::binary) << tekst;
        // The editor writes over kom, so the old text needs a file of its own for diff to read.
        const fs::path gammel = kom.string() + ".gammel";
        std::ofstream(gammel, std::ios::binary) << tekst;
        ASSERT_TRUE(lag->ByttKommandofil(kom.u16string()));
        sporsmaal.clear();
        auto d = apne();
        ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Stier"))));
        // Typed with a decimal comma here, where the previous test uses a point; both must be
        // accepted by the field.
        qobject_cast<QLineEdit*>(dynamic_cast<dlgTegnTegneregel*>(d->VistSide())->Felt(u"Strekbredde (mm)"))
            ->setText(QStringLiteral("0,5"));
        ASSERT_TRUE(d->Velg(d->Tre()->topLevelItem(0)));
        QMetaObject::invokeMethod(d.get(), [&] { d->accept(); });
        keVent();
        ASSERT_EQ(sporsmaal.size(), 1u);
        const std::string ny = keLes(kom);
        EXPECT_EQ(ny.starts_with("\xEF\xBB\xBF"), f.bom);
        // With CR LF there must be as many carriage returns as newlines, and with LF none, so a
        // file of mixed line ends fails.
        EXPECT_EQ(std::count(ny.begin(), ny.end(), '\r'), f.slutt == "\r\n" ? std::count(ny.begin(), ny.end(), '\n') : 0);
        // diff's hunks ("12c12", "212,213c212,213", "5a6"): their old lines.
        const std::string kommando = "diff " + gammel.string() + " " + kom.string();
        // pclose is the deleter, so the pipe is closed also when an assertion leaves the test
        // early. diff's exit status is not looked at, since it is nonzero when the files differ,
        // as they must here.
        std::unique_ptr<FILE, int (*)(FILE*)> p(popen(kommando.c_str(), "r"), &pclose);
        ASSERT_TRUE(p);
        std::string ut;
        char buf[4096];
        while (size_t n = fread(buf, 1, sizeof buf, p.get()))
            ut.append(buf, n);
        std::istringstream linjer(ut);
        size_t hunker = 0;
        for (std::string l; std::getline(linjer, l);) {
            // A hunk's head starts with a digit; the text lines under it start with '<', '>' or
            // '-' and are passed over.
            if (l.empty() || l[0] < '0' || l[0] > '9')
                continue;
            ++hunker;
            size_t fra = 0, til = 0;
            const size_t slutt = l.find_first_of("acd");
            const std::string gamle = l.substr(0, slutt);
            // stoul stops at the comma. "212,213c212,213" is cut at the c to "212,213", giving fra
            // 212 and til 213; "5a6" is cut to "5", and both are 5.
            fra = til = std::stoul(gamle);
            if (const size_t komma = gamle.find(','); komma != std::string::npos)
                til = std::stoul(gamle.substr(komma + 1));
            EXPECT_GE(fra, hode) << l << "\n" << ut;
            EXPECT_LT(til, neste) << l << "\n" << ut;
        }
        EXPECT_GE(hunker, 1u) << ut;
        // Two hunks are allowed because diff splits changes that have an unchanged line between
        // them; the limits above already hold them inside the rule.
        EXPECT_LE(hunker, 2u) << ut;
        fs::remove(gammel);
    }
}

// Leaving the page puts the new width, 200 hundredths, into the layer's rule at once, so Cancel
// has to undo work already done. Afterwards the width is 35 again, the change mark is cleared and
// the file is byte for byte the original. The rule is looked up anew each time, so the test does
// not depend on the record keeping its address.
TEST_F(KomfilEditorTest, AvbrytLeggerTilbakeRegleneOgSkriverIngenting)
{
    auto d = apne();
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Bekker"))));
    auto* side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
    ASSERT_NE(side, nullptr);
    qobject_cast<QLineEdit*>(side->Felt(u"Strekbredde (mm)"))->setText(QStringLiteral("2"));
    ASSERT_TRUE(d->Velg(d->Tre()->topLevelItem(0)));
    EXPECT_EQ(lag->Regler()->FinnTegneregel(nullptr, u"BEKK")->Strek.lBredde, 200);
    d->reject();
    keVent();
    EXPECT_EQ(lag->Regler()->FinnTegneregel(nullptr, u"BEKK")->Strek.lBredde, 35);
    EXPECT_EQ(lag->Regler()->FinnTegneregel(nullptr, u"BEKK")->Endret, 0);
    EXPECT_EQ(keLes(kom), original);
}

// The page is still open when accept is called, so the unsaved field must be noticed without the
// user leaving the page first. The same dialog is then answered twice: -1 keeps it on the screen,
// and 0 closes it with the old width of 50 and an unchanged file.
TEST_F(KomfilEditorTest, NeiTilLagringLeggerTilbakeOgAvbrytHolderApent)
{
    auto d = apne();
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Kaier"))));
    qobject_cast<QLineEdit*>(dynamic_cast<dlgTegnTegneregel*>(d->VistSide())->Felt(u"Strekbredde (mm)"))
        ->setText(QStringLiteral("1"));
    lagreSvar = -1;
    d->accept();
    keVent();
    EXPECT_TRUE(d->isVisible()) << "cancelled: the dialog stays";
    lagreSvar = 0;
    d->accept();
    keVent();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(lag->Regler()->FinnTegneregel(nullptr, u"KAI")->Strek.lBredde, 50);
    EXPECT_EQ(keLes(kom), original);
}

// The outline shown here comes from the two lines SetUp adds after the alignment, white and 0.3 mm
// wide. The test goes through what the page shows, then checks that showing it changes nothing,
// and last that a change with a warning is stored all the same.
TEST_F(KomfilEditorTest, TekstsideMedOmriss)
{
    auto d = apne();
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Stedsnavn"))));
    auto* side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->Type(), TR_TEKST);
    // The outline in RGB: its box checked, the other three not; its colour
    // in the sample and the R, G, B fields (enabled), C, M, Y, K disabled.
    EXPECT_TRUE(qobject_cast<QCheckBox*>(side->item(12755))->isChecked());
    for (int id : {12754, 12765, 12811})
        EXPECT_FALSE(qobject_cast<QCheckBox*>(side->item(id))->isChecked()) << id;
    EXPECT_EQ(dynamic_cast<cEditFarge*>(side->Felt(u"Omriss- og boksfarge"))->HentFarge(), 0xFFFFFFu);
    EXPECT_EQ(qobject_cast<QLineEdit*>(side->Felt(u"Omrissbredde (mm)"))->text(), QStringLiteral("0.30"));
    EXPECT_TRUE(side->item(11372)->isEnabled());
    EXPECT_FALSE(side->item(11337)->isEnabled()) << "the box line belongs to a box";
    // The alignment, placement and spacing as codes beside their descriptions.
    EXPECT_EQ(qobject_cast<QComboBox*>(side->item(12742))->count(), 4);
    EXPECT_EQ(qobject_cast<QComboBox*>(side->item(12745))->itemText(1), QStringLiteral("Liten"));
    keBilde(*d, "s4i42-editor-tekst.png");
    // Shown and left untouched: nothing changed.
    ASSERT_TRUE(d->Velg(d->Tre()->topLevelItem(0)));
    // Showing a page reformats figures, 0.3 as 0.30 for one. Leaving it must compare values and
    // not count such a difference as an edit.
    EXPECT_FALSE(d->KomfilEndret());
    EXPECT_TRUE(feil.empty());
    // A fixed text longer than the drawing holds is stored with a warning.
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Stedsnavn"))));
    side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
    qobject_cast<QLineEdit*>(side->Felt(u"...TEKST"))->setText(QString(60, QChar('x')));
    ASSERT_TRUE(d->Velg(d->Tre()->topLevelItem(0)));
    ASSERT_EQ(feil.size(), 1u);
    // The warning does not shorten the text: all 60 characters reach the rule.
    EXPECT_EQ(lag->Regler()->FinnTegneregel(nullptr, u"NAVN")->Tekst.Tekst.size(), 60u);
    d->reject();
}

// Goes from page to page without returning to the root, so each move also has to leave the page
// before it. The type on the page must match the kind of the rule's first part.
TEST_F(KomfilEditorTest, SidenForHverRegeltype)
{
    auto d = apne();
    const struct {
        const char* utvalg;
        int16_t type;
        const char* bilde;
    } tabell[] = {{"Hytter", TR_PUNKT, "s4i42-editor-punkt.png"}, {"Skog", TR_FLATE, "s4i42-editor-flate.png"},
                  {"Beiter", TR_RASTER, "s4i42-editor-raster.png"}};
    for (const auto& t : tabell) {
        ASSERT_TRUE(d->Velg(regelPost(*d, QString::fromUtf8(t.utvalg))));
        auto* side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side->Type(), t.type);
        keBilde(*d, t.bilde);
    }
    // A kind without a page keeps the page shown.
    Tegneregel* rutenett = lag->Regler()->NyttElement(u"SKOG");
    // The new part is added straight to the layer's rules under the name SKOG, behind the editor's
    // back, and given a kind that the tree lists as TEGN-RUTENETT but that has no page.
    rutenett->sType = 4;
    // The round by the other view and back makes the tree list the added part, which is then found
    // as part 1 beside the area part.
    d->Radio(12853)->click();
    d->Radio(12868)->click();
    d->Radio(12869)->click();
    keVent();
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Skog"), 0)));
    TStackedPage* flate = d->VistSide();
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Skog"), 1)));
    // Velg succeeds on the item without a page, yet the page object is the one shown for part 0.
    EXPECT_EQ(d->VistSide(), flate);
    EXPECT_EQ(regelPost(*d, QStringLiteral("Skog"), 1)->text(0), QStringLiteral("TEGN-RUTENETT"));
    d->reject();
}

// The colour group of a draw-rule page with a rule given in CMYK, as users'
// files give them: "...FARGE-CMYK 10 10 10 0" shows red, green and blue
// 229 (90 × 2.55 lies below 229.5 in double precision), as the rule is
// drawn; C 20, M 40, Y 60, K 10 typed into the page show 179, 127 and 77,
// and that is the rule's colour when the page is left.
TEST_F(KomfilEditorTest, CmykFigureneGirRgbSomRegelenTegnes)
{
    const std::string rgb = ".DEF-TEGNEREGEL Skog\n..TEGN-FLATE\n...FARGE-RGB 214 232 196\n";
    std::string tekst = original;
    // Checked before the replacement, so a changed sample gives a plain test failure and not an
    // exception from replace.
    ASSERT_NE(tekst.find(rgb), std::string::npos);
    tekst.replace(tekst.find(rgb), rgb.size(), ".DEF-TEGNEREGEL Skog\n..TEGN-FLATE\n...FARGE-CMYK 10 10 10 0\n");
    std::ofstream(kom, std::ios::binary | std::ios::trunc) << tekst;
    ASSERT_TRUE(lag->ByttKommandofil(kom.u16string()));
    auto d = apne();
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Skog"))));
    auto* side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
    ASSERT_NE(side, nullptr);
    QGroupBox* farge = nullptr;
    for (QGroupBox* g : side->findChildren<QGroupBox*>())
        if (g->title() == QStringLiteral("Farge"))
            farge = g;
    ASSERT_NE(farge, nullptr);
    // R, G, B, C, M, Y, K in the order the group lays them out.
    const QList<QSpinBox*> felt = farge->findChildren<QSpinBox*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(felt.size(), 7);
    const auto figurer = [&] {
        std::vector<int> v;
        for (QSpinBox* f : felt)
            v.push_back(f->value());
        return v;
    };
    EXPECT_EQ(figurer(), (std::vector<int>{229, 229, 229, 10, 10, 10, 0}));
    // Indices 3 to 6 are C, M, Y and K. The expected colours fit (100 - C - K) × 2.55: for red 70
    // gives about 178.5, shown as 179; for green 50 gives just under 127.5, shown as 127; for blue
    // 30 gives about 76.5, shown as 77.
    for (const auto& [i, v] : {std::pair{3, 20}, {4, 40}, {5, 60}, {6, 10}})
        felt[i]->setValue(v);
    EXPECT_EQ(figurer(), (std::vector<int>{179, 127, 77, 20, 40, 60, 10}));
    ASSERT_TRUE(d->Velg(d->Tre()->topLevelItem(0)));
    const Tegneregel* r = lag->Regler()->FinnTegneregel(nullptr, u"SKOG");
    ASSERT_NE(r, nullptr);
    // The rule keeps red in the lowest byte, then green, then blue. The mask leaves the top byte
    // out of the comparison.
    EXPECT_EQ(r->ulFarge & 0xFFFFFF, 179u | (127u << 8) | (77u << 16));
    d->reject();
}

// The raster page's adjustments: the arrows stop at -1000 and 1000, a number
// typed beyond them is stored as typed and shown again as it was stored.
TEST_F(KomfilEditorTest, RasterjusteringUtenforPilene)
{
    auto d = apne();
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Beiter"))));
    auto* side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
    ASSERT_NE(side, nullptr);
    auto* kontrast = qobject_cast<QSpinBox*>(side->Felt(u"...KONTRAST"));
    ASSERT_NE(kontrast, nullptr);
    EXPECT_EQ(kontrast->value(), 20);
    // Set to the limit first, so that one step up has nowhere to go.
    kontrast->setValue(1000);
    kontrast->stepBy(1);
    EXPECT_EQ(kontrast->value(), 1000);
    // Typed: the field's own editor takes the text.
    kontrast->findChild<QLineEdit*>()->setText(QStringLiteral("5000"));
    // Setting the editor's text alone does not change the spin box; interpretText makes it read
    // the text, as it does when the user finishes typing.
    kontrast->interpretText();
    EXPECT_EQ(kontrast->value(), 5000);
    kontrast->stepBy(1);
    // A step up from beyond the limit must leave the number alone and not pull 5000 back to 1000.
    EXPECT_EQ(kontrast->value(), 5000);
    ASSERT_TRUE(d->Velg(d->Tre()->topLevelItem(0)));
    EXPECT_TRUE(feil.empty());
    EXPECT_EQ(lag->Regler()->FinnTegneregel(nullptr, u"BEITE")->Raster.lKontrast, 5000);
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Beiter"))));
    side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
    kontrast = qobject_cast<QSpinBox*>(side->Felt(u"...KONTRAST"));
    EXPECT_EQ(kontrast->value(), 5000);
    kontrast->stepBy(-1);
    // A step down from 5000 lands on the limit, 1000, and not on 4999: outside their range the
    // arrows go to its nearest end.
    EXPECT_EQ(kontrast->value(), 1000);
    d->reject();
}

// A page that refuses its text must hold the user there: Velg returns false, the tree keeps its
// current item, and the faulty text stays in the field to be corrected. The second half corrects
// it and follows the new criteria and priority into the selection record and the file.
TEST_F(KomfilEditorTest, AvvistUtvalgstekstHolderSidenMedTeksten)
{
    auto d = apne();
    QTreeWidgetItem* rot = d->Tre()->topLevelItem(0);
    QTreeWidgetItem* stier = keFinn(rot, QStringLiteral("Stier"));
    ASSERT_TRUE(d->Velg(stier));
    auto* side = dynamic_cast<dlgTegnKomfilEditorUtvalg*>(d->VistSide());
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->Overskrift()->text(), QStringLiteral(".GRUPPE-UTVALG  Stier"));
    EXPECT_EQ(side->Kriterier()->toPlainText(), QStringLiteral("..VELG ..OBJTYPE = STI\n..ELLER ..MERKING AL"));
    EXPECT_EQ(side->Prioritet()->text(), QStringLiteral("18"));
    EXPECT_EQ(side->Regel()->currentText(), QStringLiteral("STI"));
    // The layer choice must not take typed text: either the box is not editable, or its line edit
    // is read only.
    EXPECT_FALSE(side->Sjikt()->isEditable() && !side->Sjikt()->lineEdit()->isReadOnly());
    keBilde(*d, "s4i42-editor-utvalg.png");
    // The fault is the single dot in front of ELLER, where the criteria lines take two. It must be
    // reported once and change nothing in the tree or on the page.
    side->Kriterier()->setPlainText(QStringLiteral("..VELG ..OBJTYPE = Sti\n.ELLER ..MERKING AL"));
    EXPECT_FALSE(d->Velg(rot));
    EXPECT_EQ(d->Tre()->currentItem(), stier);
    EXPECT_EQ(d->VistSide(), side);
    EXPECT_EQ(side->Kriterier()->toPlainText(), QStringLiteral("..VELG ..OBJTYPE = Sti\n.ELLER ..MERKING AL"));
    ASSERT_EQ(feil.size(), 1u);
    // Put right, it is taken; the priority too.
    side->Kriterier()->setPlainText(QStringLiteral("..VELG ..OBJTYPE = Sti\n..OG ..MERKING = Rød"));
    side->Prioritet()->setText(QStringLiteral("17"));
    EXPECT_TRUE(d->Velg(rot));
    const LC_UTVALG_BLOKK* b = lag->Regler()->HentUtvalgBlokk();
    // The selection is found by name, as its place in the table need not be its place in the
    // alphabetical tree.
    const auto it = std::find_if(b->Gruppe.Utvalg.begin(), b->Gruppe.Utvalg.end(),
                                 [](const auto& u) { return u->Navn == u"Stier"; });
    ASSERT_NE(it, b->Gruppe.Utvalg.end());
    EXPECT_EQ((*it)->ulRedigering, 1u);
    EXPECT_EQ((*it)->sOrgPrioritet, 17);
    // Two criteria lines give two elements. The mark in ulRedigering shows that the selection was
    // edited.
    EXPECT_EQ((*it)->Element.size(), 2u);
    d->accept();
    keVent();
    // The criteria values are written in capitals, Sti as STI and Rød as RØD, though they were
    // typed in mixed case. The test for rule names below expects the opposite of a name.
    EXPECT_NE(keLes(kom).find(".GRUPPE-UTVALG Stier\n..PRIORITET 17\n..VELG ..OBJTYPE = STI\n"
                              "..OG ..MERKING = RØD\n..BRUK-REGEL STI\n"),
              std::string::npos);
}

// A rule name typed on the selection page is stored and written as typed,
// whatever its case or length; the tree still lists the rule's parts when
// the name is an existing one in other letters.
TEST_F(KomfilEditorTest, SkrevetRegelnavnLagresSomSkrevet)
{
    struct Tilfelle {
        const char* navn;
        QString regel;
        bool finnes; // names a rule of the file
    };
    // A new name in mixed case, the existing STI in small letters, and a new name of 73 characters
    // with a letter outside ASCII near its end.
    const Tilfelle tilfeller[] = {
        {"ny_blandet", QStringLiteral("StiNy_lokal"), false},
        {"smaa_bokstaver", QStringLiteral("sti"), true},
        {"over_60_tegn", QString(70, QLatin1Char('R')) + QStringLiteral("ødt"), false},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        // The round before saved its rule name, so the file is put back and loaded again before
        // the editor opens.
        std::ofstream(kom, std::ios::binary) << original;
        ASSERT_TRUE(lag->ByttKommandofil(kom.u16string()));
        auto d = apne();
        QTreeWidgetItem* rot = d->Tre()->topLevelItem(0);
        ASSERT_TRUE(d->Velg(keFinn(rot, QStringLiteral("Stier"))));
        auto* side = dynamic_cast<dlgTegnKomfilEditorUtvalg*>(d->VistSide());
        ASSERT_NE(side, nullptr);
        side->Regel()->setEditText(t.regel);
        EXPECT_TRUE(d->Velg(rot));
        const LC_UTVALG_BLOKK* b = lag->Regler()->HentUtvalgBlokk();
        const auto it = std::find_if(b->Gruppe.Utvalg.begin(), b->Gruppe.Utvalg.end(),
                                     [](const auto& u) { return u->Navn == u"Stier"; });
        ASSERT_NE(it, b->Gruppe.Utvalg.end());
        EXPECT_EQ((*it)->Regel, t.regel.toStdU16String());
        EXPECT_EQ((*it)->ulRedigering, 1u);
        // The lookup ignores case: "sti" finds the parts of STI although the selection keeps the
        // name in small letters. The two new names must give an empty list.
        EXPECT_EQ(lag->Regler()->ReglerForEndring((*it)->Regel).empty(), !t.finnes);
        d->accept();
        keVent();
        // The priority was not touched and must come out as it was, 18, beside the changed rule
        // name.
        EXPECT_NE(keLes(kom).find(".GRUPPE-UTVALG Stier\n..PRIORITET 18\n"), std::string::npos);
        EXPECT_NE(keLes(kom).find("..BRUK-REGEL " + t.regel.toStdString() + "\n"), std::string::npos);
    }
}

// The sample has no legend groups, so an editor asked for the legend opens in the rule view
// instead.
TEST_F(KomfilEditorTest, TegnforklaringUtenGrupperViserRegler)
{
    auto d = apne(2);
    EXPECT_TRUE(d->Radio(12869)->isChecked());
    EXPECT_EQ(d->Visningsmodus(), 1);
    // Asked for, the legend section is made, shown, and taken back on no.
    d->Radio(13924)->click();
    keVent();
    ASSERT_FALSE(sporsmaal.empty());
    EXPECT_EQ(sporsmaal.back(), u"Vil du opprette en tegnforklaringsdel i kommandofila?");
    ASSERT_EQ(d->Tre()->topLevelItemCount(), 1);
    EXPECT_NE(keFinn(d->Tre()->topLevelItem(0), QStringLiteral("GRUPPE 1")), nullptr);
    // The section is in the file itself already here, before accept. Saying no at the end must
    // therefore rewrite the file and not merely drop changes in memory, and the rules must lose
    // their legend groups as well.
    EXPECT_NE(keLes(kom).find("!! Start tegnforklaring"), std::string::npos);
    keBilde(*d, "s4i42-editor-tegnforklaring.png");
    ja = false;
    d->accept();
    keVent();
    EXPECT_EQ(keLes(kom), original);
    EXPECT_TRUE(lag->Regler()->HentTegnforklaringGrupper().empty());
}

// The selections come in our own Norwegian order whatever the process locale
// (Lithuanian puts Y with I, Estonian Z after S).
TEST_F(KomfilEditorTest, UtvalgeneINorskRekkefolgeUansettLocale)
{
    // A default-constructed QLocale is a copy of the current default. It is put back at the end,
    // since setDefault applies to the whole process and would follow into later tests.
    const QLocale foer;
    for (const char* navn : {"C", "nb_NO", "lt_LT", "et_EE"}) {
        SCOPED_TRACE(navn);
        QLocale::setDefault(QLocale(QString::fromLatin1(navn)));
        // A new editor is opened for each locale, so that its tree is filled while that locale is
        // the default.
        auto d = apne();
        QTreeWidgetItem* rot = d->Tre()->topLevelItem(0);
        ASSERT_NE(rot, nullptr);
        std::vector<std::u16string> vist;
        for (int i = 0; i < rot->childCount(); ++i)
            vist.push_back(rot->child(i)->text(0).toStdU16String());
        // A sorted copy equals the list shown when the tree already has the order of
        // SorterStrengTabell. The test thus checks that the two agree; the order itself is not
        // spelled out here.
        std::vector<std::u16string> sortert = vist;
        SorterStrengTabell(sortert);
        EXPECT_EQ(vist, sortert);
        d->reject();
    }
    QLocale::setDefault(foer);
}

// The priority view has another shape than the rule view: priority, then a "Gruppeutvalg" node,
// then the selections, which have no children here. regelPost does not fit this tree. The choice
// of the whole file is disabled in this view.
TEST_F(KomfilEditorTest, PrioritetsvisningGruppererEtterPrioritet)
{
    auto d = apne(0);
    ASSERT_EQ(d->Tre()->topLevelItemCount(), 1);
    QTreeWidgetItem* rot = d->Tre()->topLevelItem(0);
    ASSERT_GT(rot->childCount(), 0);
    EXPECT_EQ(rot->child(0)->text(0), QStringLiteral("Prioritet 1"));
    EXPECT_EQ(rot->child(0)->child(0)->text(0), QStringLiteral("Gruppeutvalg"));
    EXPECT_EQ(rot->child(0)->child(0)->childCount(), 2); // Resten, Skog
    EXPECT_EQ(rot->child(0)->child(0)->child(0)->childCount(), 0);
    EXPECT_FALSE(d->Radio(12853)->isEnabled());
    keBilde(*d, "s4i42-editor-prioriteter.png");
    d->reject();
}

// One session with all the palette operations: change a colour, have a name refused, add a colour,
// delete one and save. The file read back at the end shows the sum of them, so a step that fails
// tends to show up there.
TEST(PalettDialog, EndreSlettOgLeggTil)
{
    const fs::path sti = keMappe() / "dialog.pal";
    // CR LF line ends, a comment line and no byte-order mark. The saved file keeps the first two
    // and gains the mark.
    std::ofstream(sti, std::ios::binary) << "! Farger\r\nRod RGB 255 0 0\r\nBla CMYK 100 100 0 0\r\n";
    dlgTegnPalett d(keMappe().u16string(), nullptr);
    std::vector<std::u16string> sporsmaal, feil;
    d.SporJaNei = [&](std::u16string_view t) {
        sporsmaal.emplace_back(t);
        return true;
    };
    d.VisFeil = [&](std::u16string_view t) { feil.emplace_back(t); };
    d.show();
    d.AapneFil(sti.u16string());
    ASSERT_EQ(d.Liste()->count(), 2);
    d.Liste()->setCurrentRow(1);
    // Figur 0 to 2 are R, G, B and 3 to 6 are C, M, Y, K. For a colour given in CMYK the RGB
    // fields are disabled.
    EXPECT_EQ(d.Figur(3)->value(), 100);
    EXPECT_FALSE(d.Figur(0)->isEnabled());
    keBilde(d, "s4i42-palett.png");
    d.Liste()->setCurrentRow(0);
    // Turns Rod from 255 0 0 into 0 255 0. No button is pressed for it; the figures go straight
    // into the palette.
    d.Figur(1)->setValue(255);
    d.Figur(0)->setValue(0);
    d.Modus()->button(1)->click();
    // In the file a space separates the name from the figures, so a name with a space in it must
    // be refused.
    d.NyttNavn()->setText(QStringLiteral("to ord"));
    d.LagreNy();
    ASSERT_EQ(feil.size(), 1u) << "a name that would not read back";
    d.NyttNavn()->setText(QStringLiteral("Gul"));
    // Switches the new colour to CMYK. The four figures set below make it 0 0 100 0, the yellow
    // line in the saved file.
    d.Modell()->button(1)->click();
    d.Figur(6)->setValue(0);
    d.Figur(3)->setValue(0);
    d.Figur(4)->setValue(0);
    d.Figur(5)->setValue(100);
    d.LagreNy();
    d.Modus()->button(0)->click();
    // Row 1 is still Bla, as the new colour was added after it. Deleting it leaves Rod and Gul.
    d.Liste()->setCurrentRow(1);
    d.Slett();
    d.accept();
    keVent();
    EXPECT_EQ(keLes(sti), "\xEF\xBB\xBF! Farger\r\nRod RGB 0 255 0\r\nGul CMYK 0 0 100 0\r\n");
    ASSERT_FALSE(sporsmaal.empty());
    EXPECT_EQ(sporsmaal.back(), u"Palettfilen er endret, skal endringene lagres?");
}

namespace {

// Records a page's registered values as an OK would.
std::vector<std::u16string> keSpillInn(cKovlaDialog& side)
{
    // The list of lines is shared by the program, so it is emptied before and after: nothing from
    // an earlier recording gets in, and nothing is left for the next.
    TomMakroLinjer();
    SettMakroInnspilling(true);
    KontrollverdierTilMakro(side);
    SettMakroInnspilling(false);
    auto l = HentMakroLinjer();
    TomMakroLinjer();
    return l;
}

// Plays value lines into a page without confirming it.
void keSpillAv(cKovlaDialog& side, const std::vector<std::pair<std::u16string, std::u16string>>& verdier)
{
    std::vector<MakroParameter> p;
    for (const auto& [n, v] : verdier)
        p.push_back({n, v, AntallDialoger() + 1});
    // The parameters are in place before playback is switched on, and both switches are turned off
    // afterwards, so that dialogs opened later in the test do not take values from them.
    SettMakroParametere(p);
    SettMakroMedDialoger(true);
    SettMakroKjorer(true);
    KontrollverdierFraMakro(side);
    SettMakroKjorer(false);
    SettMakroMedDialoger(false);
}

// True if a line consists of nothing but dots followed by slutt, whatever the number of dots.
// "..PunktFarge 255" has 16 characters and slutt 14; the first character that is not a dot is at 2
// = 16 - 14, so it matches. A longer name ending the same way fails, since its first letter comes
// earlier. slutt must not itself start with a dot.
bool keHar(const std::vector<std::u16string>& l, std::u16string_view slutt)
{
    return std::any_of(l.begin(), l.end(), [&](const std::u16string& x) {
        return x.size() >= slutt.size() && x.compare(x.size() - slutt.size(), slutt.size(), slutt) == 0 &&
               x.find_first_not_of(u'.') == x.size() - slutt.size();
    });
}

} // namespace

TEST_F(KomfilEditorTest, PunktsidensVerdierSpillesInnOgAv)
{
    auto d = apne();
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Hytter"))));
    auto* side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
    ASSERT_NE(side, nullptr);
    ASSERT_EQ(side->Type(), TR_PUNKT);
    // 200 30 30 and no background.
    const auto linjer = keSpillInn(*side);
    // Colours are recorded as one number with red lowest: 200 + 30 × 256 + 30 × 65536 = 1973960.
    // Without a background its colour is still recorded, as white, 16777215.
    EXPECT_TRUE(keHar(linjer, u"PunktFarge " + std::u16string(u"1973960"))) << linjer.size();
    EXPECT_TRUE(keHar(linjer, u"BrukBakgrunnsfarge 0"));
    EXPECT_TRUE(keHar(linjer, u"BakgrunnsfargeFarge 16777215"));
    // Names are found whatever their case: PunktFarge is asked for in small letters.
    EXPECT_EQ(side->HentKontrollId(u"punktfarge"), 11301);

    // Played back: the colour and a blue background reach the rule when the
    // page is left.
    keSpillAv(*side, {{u"PunktFarge", u"255"}, {u"BrukBakgrunnsfarge", u"1"}, {u"BakgrunnsfargeFarge", u"16711680"}});
    EXPECT_FALSE(side->Avspillingsfeil());
    ASSERT_TRUE(d->Velg(d->Tre()->topLevelItem(0)));
    const Tegneregel* r = lag->Regler()->FinnTegneregel(nullptr, u"HYTTE");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ulFarge & 0xFFFFFFu, 0x0000FFu);
    // The stored background has the colour in its lower three bytes and 0x02 in the byte above.
    // The recording further down gives 16711680 again, without that byte.
    EXPECT_EQ(r->ulBakgrunn, 0x2FF0000u);
    EXPECT_EQ(r->Endret, 1);
    // Shown again, the page records what it stored.
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Hytter"))));
    const auto igjen = keSpillInn(*d->VistSide());
    EXPECT_TRUE(keHar(igjen, u"PunktFarge 255"));
    EXPECT_TRUE(keHar(igjen, u"BrukBakgrunnsfarge 1"));
    EXPECT_TRUE(keHar(igjen, u"BakgrunnsfargeFarge 16711680"));
}

// The names are what recorded macros refer to, so renaming one breaks macros that use it. The
// whole list is compared, its order too, which makes a control that is added or moved fail here.
// The raster page is expected to register none.
TEST_F(KomfilEditorTest, SidenesMakronavn)
{
    auto d = apne();
    const struct {
        const char* utvalg;
        std::vector<std::u16string> navn;
    } tabell[] = {{"Stier",
                   {u"Strekbredde", u"Strek1", u"Opphold1", u"Strek2", u"Opphold2", u"Strek3", u"Opphold3",
                    u"Strek4", u"Opphold4", u"Strek5", u"Opphold5", u"Strek6", u"Opphold6", u"Forskyving", u"Tynn",
                    u"Glatt"}},
                  {"Skog", {u"FlateFarge", u"BrukBakgrunnsfarge", u"BakgrunnsfargeFarge"}},
                  {"Beiter", {}}};
    for (const auto& t : tabell) {
        ASSERT_TRUE(d->Velg(regelPost(*d, QString::fromUtf8(t.utvalg))));
        std::vector<DialogKontroll> k;
        d->VistSide()->KopierDialogKontroller(k);
        std::vector<std::u16string> navn;
        for (const auto& x : k)
            navn.push_back(x.Navn);
        EXPECT_EQ(navn, t.navn) << t.utvalg;
    }
    // A width played into the line page is stored.
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Stier"))));
    // The first pair is not played and must stay as loaded, 1.20 and 0.60. With the second pair
    // the rule has four lengths, where 2 is stored as 200 and 0.4 as 40.
    keSpillAv(*d->VistSide(), {{u"Strekbredde", u"0.75"}, {u"Strek2", u"2"}, {u"Opphold2", u"0.4"}});
    ASSERT_TRUE(d->Velg(d->Tre()->topLevelItem(0)));
    const Tegneregel* sti = lag->Regler()->FinnTegneregel(nullptr, u"STI");
    EXPECT_EQ(sti->Strek.lBredde, 75);
    // The played dashes follow the loaded pair.
    ASSERT_EQ(sti->Strek.lAntStrek, 4);
    EXPECT_EQ(sti->Strek.Strek[0], 120);
    EXPECT_EQ(sti->Strek.Strek[2], 200);
    EXPECT_EQ(sti->Strek.Strek[3], 40);
}

// Tests the sample line by its pixels: a dashed line must show gaps, while a whole line and one
// with unreadable dashes must not.
TEST_F(KomfilEditorTest, StreksidensMonsterTegnes)
{
    auto d = apne();
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Stier"))));
    auto* side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
    ASSERT_NE(side, nullptr);
    auto* prove = side->StrekProve();
    ASSERT_NE(prove, nullptr);
    keVent();
    // The drawn line breaks where the pattern has gaps: along the middle
    // row, paper-white pixels lie between coloured ones.
    auto teller = [&] {
        // Counts along the middle row of a picture of the sample, leaving out 8 pixels at either
        // end. A pixel is a gap only if it is pure white; a blended edge pixel counts as coloured.
        const QImage b = prove->grab().toImage();
        int farget = 0, hvite = 0;
        for (int x = 8; x < b.width() - 8; ++x) {
            const QColor c = b.pixelColor(x, b.height() / 2);
            (c == Qt::white ? hvite : farget) += 1;
        }
        return std::pair{farget, hvite};
    };
    const auto [f1, h1] = teller();
    EXPECT_GT(f1, 0);
    EXPECT_GT(h1, 0);
    keBilde(*d, "s5i42-editor-strek.png");
    // A whole line (standard type 0) has no gaps.
    qobject_cast<QComboBox*>(side->Felt(u"Strektype"))->setCurrentText(QStringLiteral("SH"));
    qobject_cast<QComboBox*>(side->item(11326))->setCurrentIndex(0);
    keVent();
    const auto [f2, h2] = teller();
    EXPECT_EQ(h2, 0);
    // The whole line fills the former gaps, so it must have more coloured pixels than the dashed
    // one over the same stretch.
    EXPECT_GT(f2, f1);
    // Unreadable dashes draw the line whole rather than nothing.
    qobject_cast<QComboBox*>(side->Felt(u"Strektype"))->setCurrentText(QStringLiteral("BDL"));
    qobject_cast<QLineEdit*>(side->Felt(u"Opphold1"))->setText(QStringLiteral("x"));
    keVent();
    EXPECT_EQ(teller().second, 0);
}

// The radio buttons 12733 to 12736 choose the kind of symbol: SG, SH, BDS and font character. The
// choice decides which lists are enabled, and the test takes the same rule through SH, SG and font
// in turn, leaving the page each time so that the rule is stored.
TEST_F(KomfilEditorTest, SymbolgruppenPaaPunktsiden)
{
    auto d = apne();
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Hytter"))));
    auto* side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
    ASSERT_NE(side, nullptr);
    ASSERT_NE(side->Symbolgruppe(), nullptr);
    auto* sg = qobject_cast<QRadioButton*>(side->item(12733));
    auto* sh = qobject_cast<QRadioButton*>(side->item(12734));
    auto* bds = qobject_cast<QRadioButton*>(side->item(12735));
    ASSERT_TRUE(sg && sh && bds);
    // SH 6, and no BDS file to choose from.
    EXPECT_TRUE(sh->isChecked());
    EXPECT_EQ(qobject_cast<QComboBox*>(side->item(12728))->currentText(), QStringLiteral("6"));
    EXPECT_TRUE(side->item(12728)->isEnabled());
    EXPECT_FALSE(side->item(12729)->isEnabled());
    EXPECT_FALSE(side->item(1370)->isEnabled());
    EXPECT_FALSE(bds->isEnabled());
    keBilde(*d, "s5i42-editor-punkt.png");
    // Shown and left untouched changes nothing.
    ASSERT_TRUE(d->Velg(d->Tre()->topLevelItem(0)));
    EXPECT_FALSE(d->KomfilEndret());
    // SG 3 is stored as kind 1, number 3.
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Hytter"))));
    side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
    qobject_cast<QRadioButton*>(side->item(12733))->click();
    EXPECT_TRUE(side->item(12729)->isEnabled());
    EXPECT_FALSE(side->item(12728)->isEnabled());
    // Index and symbol number coincide in this list, so row 3 is stored as number 3.
    qobject_cast<QComboBox*>(side->item(12729))->setCurrentIndex(3);
    ASSERT_TRUE(d->Velg(d->Tre()->topLevelItem(0)));
    const Tegneregel* r = lag->Regler()->FinnTegneregel(nullptr, u"HYTTE");
    EXPECT_EQ(r->Punkt.sSymbolType, 1);
    EXPECT_EQ(r->Punkt.sSymbolNr, 3);
    EXPECT_EQ(r->Endret, 1);
    // A font character: the font lists hold font 0, paired.
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Hytter"))));
    side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
    qobject_cast<QRadioButton*>(side->item(12736))->click();
    auto* fontNavn = qobject_cast<QComboBox*>(side->item(1370));
    // The sample includes one font, Arial as number 0, so the name list has a single row.
    ASSERT_EQ(fontNavn->count(), 1);
    fontNavn->setCurrentIndex(0);
    EXPECT_EQ(qobject_cast<QComboBox*>(side->item(12730))->currentText(), QStringLiteral("0"));
    // Symbol number and character code are the whole-number fields.
    EXPECT_NE(dynamic_cast<cEditHelTall*>(side->item(1623)), nullptr);
    EXPECT_NE(dynamic_cast<cEditHelTall*>(side->item(1624)), nullptr);
    qobject_cast<QLineEdit*>(side->item(1623))->setText(QStringLiteral("65"));
    ASSERT_TRUE(d->Velg(d->Tre()->topLevelItem(0)));
    // r was fetched before this edit and shows the new values, so the page writes into the same
    // record. A font character is kind 3, with the font's number in sSettNr and the character
    // code, 65, in sSymbolNr.
    EXPECT_EQ(r->Punkt.sSymbolType, 3);
    EXPECT_EQ(r->Punkt.sSettNr, 0);
    EXPECT_EQ(r->Punkt.sSymbolNr, 65);
}

// The number list and the name list are paired row by row, so choosing in one moves the other.
TEST_F(KomfilEditorTest, TekstsidensFontvalg)
{
    // A second font, and a rule whose font the file does not define.
    std::string tekst = original;
    const std::string inkl = ".INKLUDER-FONT Arial 0\n";
    // The new font gets number 4 but stands in row 1. That tells the two apart: choosing row 1
    // must store 4 in the rule, and storing the row would fail.
    tekst.replace(tekst.find(inkl), inkl.size(), inkl + ".INKLUDER-FONT Courier 4\n");
    std::ofstream(kom, std::ios::binary | std::ios::trunc) << tekst;
    ASSERT_TRUE(lag->ByttKommandofil(kom.u16string()));
    auto d = apne();
    ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Stedsnavn"))));
    auto* side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
    ASSERT_NE(side, nullptr);
    auto* nr = qobject_cast<QComboBox*>(side->item(12730));
    auto* navn = qobject_cast<QComboBox*>(side->item(1370));
    ASSERT_TRUE(nr && navn);
    ASSERT_EQ(nr->count(), 2);
    EXPECT_EQ(nr->currentText(), QStringLiteral("0"));
    EXPECT_EQ(navn->currentText(), QStringLiteral("Arial"));
    keBilde(*d, "s5i42-editor-tekst.png");
    navn->setCurrentIndex(1);
    EXPECT_EQ(nr->currentText(), QStringLiteral("4"));
    ASSERT_TRUE(d->Velg(d->Tre()->topLevelItem(0)));
    EXPECT_EQ(lag->Regler()->FinnTegneregel(nullptr, u"NAVN")->Tekst.sFont, 4);
}

// Opened on the current group, the editor lists only the selections that
// pick it, with their rules; "Hele komfila" lists them all and the current
// group's view comes back.
TEST_F(KomfilEditorTest, AktuellGruppeViserUtvalgeneSomVelgerDen)
{
    const fs::path data = keMappe() / "aktuell.sos";
    // Three groups with one object type each: Sti, one type that the sample's selections do not
    // name, and Hytte. They are opened below by their numbers 1, 2 and 3.
    std::ofstream(data) << ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n...ENHET 0.01\n"
                           "..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 100000 100000\n"
                           ".KURVE 1:\n..OBJTYPE Sti\n..NØ\n100 100\n200 250\n"
                           ".PUNKT 2:\n..OBJTYPE Ukjent\n..NØ\n300 300\n"
                           ".PUNKT 3:\n..OBJTYPE Hytte\n..NØ\n400 400\n.SLUTT\n";
    LC_FILADM* fil = nullptr;
    int16_t status = 0;
    // Opened in the layer's own base, the one the current group points to in apneMed.
    ASSERT_TRUE(lag->Base().LC_OpenSos(UT_FraPath(data), LC_IDX_BYGG, 0, &fil, &status));
    // Opens the editor on group nr of the data file. Unlike apne it answers the save question with
    // no, so the command file stays as it was between the three editors.
    const auto apneMed = [&](int32_t nr) {
        KE_AktGruppe akt;
        akt.base = &lag->Base();
        akt.bgr = LC_BGR{fil, nr};
        auto d = std::make_unique<dlgKommandofilEditor>(admin, &akt, 0, 1, nullptr);
        d->SporJaNei = [](std::u16string_view) { return true; };
        d->SporLagre = [](std::u16string_view) { return 0; };
        d->VisFeil = [this](std::u16string_view t) { feil.emplace_back(t); };
        d->show();
        keVent();
        return d;
    };
    // The names directly under the root, in the tree's order. A tree without a root gives an empty
    // list and not a crash.
    const auto utvalgene = [](dlgKommandofilEditor& d) {
        QStringList n;
        if (QTreeWidgetItem* rot = d.Tre()->topLevelItem(0))
            for (int i = 0; i < rot->childCount(); ++i)
                n << rot->child(i)->text(0);
        return n;
    };
    {
        auto d = apneMed(1);
        EXPECT_EQ(d->Omfang(), 0);
        EXPECT_TRUE(d->Radio(12852)->isChecked());
        EXPECT_TRUE(d->Radio(12852)->isEnabled());
        EXPECT_EQ(utvalgene(*d), QStringList{QStringLiteral("Stier")});
        // The selection's rule opens on its page.
        ASSERT_TRUE(d->Velg(regelPost(*d, QStringLiteral("Stier"))));
        auto* side = dynamic_cast<dlgTegnTegneregel*>(d->VistSide());
        ASSERT_NE(side, nullptr);
        EXPECT_EQ(side->Type(), TR_STREK);
        keBilde(*d, "s6i42-editor-aktuell.png");
        // Switching to the whole file and back must give the short list again, which shows that
        // the current group is remembered while the other view is shown.
        d->Radio(12853)->click();
        keVent();
        EXPECT_EQ(utvalgene(*d).size(), 30);
        d->Radio(12852)->click();
        keVent();
        EXPECT_EQ(utvalgene(*d), QStringList{QStringLiteral("Stier")});
        EXPECT_EQ(d->Omfang(), 0);
    }
    {
        // Only the last selection ("IV": what no other picked) takes it.
        auto d = apneMed(2);
        EXPECT_EQ(utvalgene(*d), QStringList{QStringLiteral("Resten")});
    }
    {
        auto d = apneMed(3);
        EXPECT_EQ(utvalgene(*d), QStringList{QStringLiteral("Hytter")});
    }
    // Checked once for all three editors, as they add to the same list of errors.
    EXPECT_TRUE(feil.empty());
}

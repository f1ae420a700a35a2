// The dialog base with macros: one dialog with every control class is
// recorded into lines and played back into a fresh one; nested dialogs,
// playback errors, abort and INPUT mode; F3 and F4; the field checks.
#include <gtest/gtest.h>

#include "QtTestMiljo.h"

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtGui/QWindow>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDateEdit>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QTreeWidget>
#include <QtWidgets/QVBoxLayout>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "CViewTree.h"
#include "DialogMakro.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "MakroTilstand.h"
#include "Notify.h"
#include "UT_Sti.h"
#include "Ubetjent.h"
#include "Utf.h"
#include "cKovlaDialog.h"

namespace {

KOVLA_QT_TESTMILJO;

// The nested dialog with a single field. TestDialog opens it for command 113 during playback, and
// the recording tests build it directly with the outer dialog as parent.
class IndreDialog : public cKovlaDialog {
public:
    explicit IndreDialog(QWidget* f) : cKovlaDialog(f)
    {
        felt = new QLineEdit(this);
        auto* lay = new QVBoxLayout(this);
        lay->addWidget(felt);
        Registrer(felt, 201, u"Indre");
    }
    void OnInitDialog() override
    {
        // The base is initialised first and then the macro's lines are played into the controls.
        // The constructor has registered the field by then, so a line can find it by its name.
        cKovlaDialog::OnInitDialog();
        SpillAvKontroller();
    }
    QLineEdit* felt;
};

// Every control class the recorder knows.
class TestDialog : public cKovlaDialog {
public:
    // The controls are registered in the order in which kForventet lists their lines. The tab
    // control has no pages and leaves no line.
    TestDialog() : cKovlaDialog(nullptr)
    {
        auto* lay = new QVBoxLayout(this);
        navn = new QLineEdit(this);
        tekst = new QPlainTextEdit(this);
        sjekk = new QCheckBox(QStringLiteral("Sjekk"), this);
        radioA = new QRadioButton(QStringLiteral("A"), this);
        radioB = new QRadioButton(QStringLiteral("B"), this);
        by = new QComboBox(this);
        by->addItems({QStringLiteral("Bergen"), QStringLiteral("  Oslo"), QStringLiteral("Tromsø")});
        liste = new QListWidget(this);
        liste->setSelectionMode(QAbstractItemView::MultiSelection);
        liste->addItems({QStringLiteral("Veg"), QStringLiteral("Bygning"), QStringLiteral("Elv og bekk")});
        rader = new QTreeWidget(this);
        for (const char* t : {"Rad1", "Rad2"})
            new QTreeWidgetItem(rader, QStringList{QString::fromLatin1(t)});
        rader->setSelectionMode(QAbstractItemView::MultiSelection);
        // Marks this tree as a list of rows: its lines carry the selection ("Rad2 1" for a
        // selected row), while the lines of the layer tree below carry the check marks.
        SettTreRolle(rader, true);
        lag = new QTreeWidget(this);
        for (const char* t : {"Arealdekke", "Veger"}) {
            auto* p = new QTreeWidgetItem(lag, QStringList{QString::fromLatin1(t)});
            p->setFlags(p->flags() | Qt::ItemIsUserCheckable);
            p->setCheckState(0, Qt::Unchecked);
        }
        dato = new QDateEdit(this);
        skyv = new QSlider(Qt::Horizontal, this);
        skyv->setRange(0, 100);
        // The slider is recorded in tick steps: with 10 between ticks the value 35 is written as 3
        // and played back as 30, so what lies between two ticks is lost.
        skyv->setTickInterval(10);
        fane = new QTabWidget(this);
        mer = new QPushButton(QStringLiteral("Mer..."), this);
        for (QWidget* w : std::initializer_list<QWidget*>{navn, tekst, sjekk, radioA, radioB, by, liste, rader, lag,
                                                          dato, skyv, fane, mer})
            lay->addWidget(w);
        // The two buttons count as one group from radioA on: with B chosen the recording holds
        // "RadioB 1" and no line for RadioA.
        MerkRadiogruppe(radioA);
        Registrer(navn, 101, u"Navn");
        Registrer(tekst, 102, u"Tekst");
        Registrer(sjekk, 103, u"Sjekk");
        Registrer(radioA, 104, u"RadioA");
        Registrer(radioB, 105, u"RadioB");
        Registrer(by, 106, u"By");
        Registrer(liste, 107, u"Liste");
        Registrer(rader, 108, u"Rader");
        Registrer(lag, 109, u"Lag");
        Registrer(dato, 110, u"Dato");
        Registrer(skyv, 111, u"Skyv");
        Registrer(fane, 112, u"Fane");
        // The button gets its command id and its macro name in two steps instead of through
        // Registrer. A line "Mer" then arrives in onCommand as id 113 with notification 0.
        bindCommand(mer, 113);
        LeggTilDialogKontroll(113, u"Mer");
    }
    void OnInitDialog() override
    {
        cKovlaDialog::OnInitDialog();
        SpillAvKontroller();
    }
    // Counts each notification before acting on it, so the playback test can tell how many a value
    // caused. Command 113 is handled here and does not reach the base; its exec() runs inside the
    // outer playback, and the nested dialog takes its own deeper lines before the outer one goes
    // on.
    void onCommand(int id, int varsel) override
    {
        ++varsler[{id, varsel}];
        if (id == 113 && varsel == 0) {
            IndreDialog d(this);
            d.exec();
            // The nested dialog is local to this block, so its text is copied out before it is
            // destroyed.
            indre = d.felt->text().toStdU16String();
            return;
        }
        cKovlaDialog::onCommand(id, varsel);
    }
    std::map<std::pair<int, int>, int> varsler;
    std::u16string indre;
    QLineEdit* navn;
    QPlainTextEdit* tekst;
    QCheckBox* sjekk;
    QRadioButton *radioA, *radioB;
    QComboBox* by;
    QListWidget* liste;
    QTreeWidget *rader, *lag;
    QDateEdit* dato;
    QSlider* skyv;
    QTabWidget* fane;
    QPushButton* mer;
};

// Turns recorded lines into playback parameters: "..Liste Veg 0" becomes the key "Liste", the
// value "Veg 0" and the level 2, and "..Mer" becomes "Mer" with an empty value. Quotes stay in the
// value for the playback to decode.
std::vector<MakroParameter> tilParametere(const std::vector<std::u16string>& linjer)
{
    std::vector<MakroParameter> p;
    for (std::u16string l : linjer) {
        if (l.rfind(u"\r\n", 0) == 0)
            continue; // the command line
        const int n = AntallPrikker(l);
        // Recorded lines start with their dots, so erasing as many characters as there are dots
        // leaves the name in front.
        l.erase(0, static_cast<size_t>(n));
        // Only the first space parts name from value; later ones belong to the value, as in "Elv
        // og bekk".
        const size_t b = l.find(u' ');
        p.push_back({l.substr(0, b), b == std::u16string::npos ? u"" : l.substr(b + 1), n});
    }
    return p;
}

// The macro state is shared by the whole program, so it is reset both before and after each test.
// TearDown runs when the test body's local dialogs are gone, so nothing they do on closing leaks
// into the next test.
class DialogMakroTest : public testing::Test {
protected:
    void SetUp() override { nullstill(); }
    void TearDown() override { nullstill(); }
    static void nullstill()
    {
        SettMakroInnspilling(false);
        SettMakroKjorer(false);
        SettMakroMedDialoger(false);
        SettMakroStopp(false);
        TomMakroLinjer();
        SettMakroLinjerNestet({});
        SettMakroParametere({});
        SettAktivtFeltnavn(u"");
    }
};

// What tatOpp must record. Two dots mark the fields of the outer dialog and three those of the
// nested one. A list or tree gives one line per item, also for those not chosen, and a value of
// several lines is continued with an ampersand and a line break.
const std::vector<std::u16string> kForventet = {
    u"\r\n.Test/Dialog",
    u"..Navn \"Per Olsen\"",
    u"..Tekst \"første linje\"&\r\n\"andre\"",
    u"..Sjekk 1",
    u"..RadioB 1",
    u"..By Tromsø",
    u"..Liste Veg 0",
    u"..Liste Bygning 1",
    u"..Liste \"Elv og bekk\" 1",
    u"..Rader Rad1 0",
    u"..Rader Rad2 1",
    u"..Lag Arealdekke 0",
    u"..Lag Veger 1",
    u"..Dato 20240229",
    u"..Skyv 3",
    u"..Mer",
    u"...Indre innerst",
};

// Records one outer and one nested dialog and returns the lines. Recording is switched on before
// the dialogs are built, because a nested dialog writes its opening line already in its
// constructor.
std::vector<std::u16string> tatOpp()
{
    TomMakroLinjer();
    SettMakroInnspilling(true);
    LeggTilMakroLinje(u"\r\n.Test/Dialog");
    TestDialog d;
    d.navn->setText(QStringLiteral("Per Olsen"));
    // The blank line and the final line break are not kept: the recording has two pieces, and
    // playback gives "første linje\nandre". Both pieces are quoted because one of them holds a
    // space.
    d.tekst->setPlainText(QStringLiteral("første linje\n\nandre\n"));
    d.sjekk->setChecked(true);
    d.radioB->setChecked(true);
    d.by->setCurrentIndex(2);
    d.liste->item(1)->setSelected(true);
    d.liste->item(2)->setSelected(true);
    d.rader->topLevelItem(1)->setSelected(true);
    d.lag->topLevelItem(1)->setCheckState(0, Qt::Checked);
    d.dato->setDate(QDate(2024, 2, 29));
    d.skyv->setValue(35);
    {
        // The mouse rested on the button that opens the nested dialog.
        SettAktivtFeltnavn(u"Mer");
        // The constructor takes the active field name for the opening line "..Mer", so the name
        // has to be set before this.
        IndreDialog indre(&d);
        indre.felt->setText(QStringLiteral("innerst"));
        EXPECT_EQ(indre.KjorUtenVisning(), plat::qt::dialog::Ok);
    }
    // The outer dialog ends last, yet its own fields come first in the result: the nested lines
    // wait in a buffer of their own and are put after them.
    EXPECT_EQ(d.KjorUtenVisning(), plat::qt::dialog::Ok);
    // Off before the caller builds a new dialog, so that a playback is not recorded in its turn.
    SettMakroInnspilling(false);
    return HentMakroLinjer();
}

// The mouse resting on a control: the status bar tells the name a macro
// gives it in double quotes, "---" for a dialog item that macros cannot
// name; a label tells nothing (the text goes when the mouse comes to it),
// and a widget of no dialog item leaves the text as it was.
TEST_F(DialogMakroTest, MusaOverKontrollenViserMakronavnet)
{
    // Adds the cases TestDialog lacks: a command without a macro name, a label, a button without
    // an id and a field with a very long name.
    struct Svevdialog : TestDialog {
        Svevdialog()
        {
            uten = new QPushButton(QStringLiteral("Uten navn"), this);
            ledetekst = new QLabel(QStringLiteral("Ledetekst"), this);
            utenId = new QPushButton(QStringLiteral("Ingen id"), this);
            layout()->addWidget(uten);
            layout()->addWidget(ledetekst);
            layout()->addWidget(utenId);
            langt = new QLineEdit(this);
            layout()->addWidget(langt);
            bindCommand(uten, 114);
            setItemId(ledetekst, 115);
            LeggTilDialogKontroll(115, u"Ledetekst");
            // The name is 100 characters long. The table expects the opening quote and 78 of them,
            // 79 characters in all, so the text is cut and the closing quote is lost.
            Registrer(langt, 116, std::u16string(100, u'x'));
        }
        using cKovlaDialog::onTimer;
        QPushButton* uten;
        QLabel* ledetekst;
        QPushButton* utenId;
        QLineEdit* langt;
    } d;
    // The status table as the main window's bar reads it.
    HL_SettStatuslinjeKlar(true);
    // Switches the status bar off in a destructor, so it also happens when an ASSERT leaves the
    // test early.
    struct Slutt {
        ~Slutt() { HL_SettStatuslinjeKlar(false); }
    } slutt;
    d.show();
    // Waits until the window is really on the screen, since widgetAt finds nothing at the cursor
    // before that. The number of rounds is limited, so a window that never appears makes the test
    // fail and not hang.
    for (int i = 0; i < 100 && !(d.windowHandle() && d.windowHandle()->isExposed()); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const struct {
        QWidget* kontroll;
        std::u16string status;
    } tabell[] = {
        {d.navn, u"\"Navn\""},
        {d.by, u"\"By\""},
        {d.mer, u"\"Mer\""},
        {d.uten, u"\"---\""},
        {d.ledetekst, u""},
        {d.utenId, u"forrige"},
        {d.langt, u"\"" + std::u16string(78, u'x')},
    };
    for (const auto& c : tabell) {
        // A known text first: it tells a control that empties the field (the label) from one that
        // leaves it alone (the button without an id).
        HL_StatusNormal(u"forrige");
        QCursor::setPos(c.kontroll->mapToGlobal(c.kontroll->rect().center()));
        // If another widget covered the control, the ticks below would tell about the wrong one,
        // so the test stops here.
        ASSERT_EQ(QApplication::widgetAt(QCursor::pos()), c.kontroll) << plat::toUtf8(c.status);
        // The first tick finds the control (and empties the text), the
        // fourth after it names it.
        for (int i = 0; i < 5; ++i)
            d.onTimer(1);
        EXPECT_EQ(HL_HentStatusfelt(2).tekst, c.status) << plat::toUtf8(c.status);
    }
}

TEST_F(DialogMakroTest, OpptakGirEnLinjePerVerdiINivaaOgRekkefolge)
{
    EXPECT_EQ(tatOpp(), kForventet);
    // The nested lines have been moved to the main list and both dialogs were destroyed when
    // tatOpp returned.
    EXPECT_TRUE(HentMakroLinjerNestet().empty());
    EXPECT_EQ(AntallDialoger(), 0);
}

TEST_F(DialogMakroTest, AvspillingFyllerEnNyDialogOgLukkerDen)
{
    // The reader joins the continued lines of the multi-line value.
    std::vector<MakroParameter> p = tilParametere(tatOpp());
    // tilParametere does no joining, so the value is replaced by its joined form. The two quotes
    // in the middle mark where a new line begins.
    for (auto& x : p)
        if (x.nokkel == u"Tekst")
            x.verdi = u"\"første linje\"\"andre\"";
    SettMakroParametere(p);
    SettMakroKjorer(true);
    TestDialog d;
    // No user takes part: the dialog confirms itself when its last line is used, and exec()
    // returns.
    EXPECT_EQ(d.exec(), plat::qt::dialog::Ok);
    EXPECT_TRUE(HentMakroParametere().empty());
    EXPECT_EQ(d.navn->text(), QStringLiteral("Per Olsen"));
    EXPECT_EQ(d.tekst->toPlainText(), QStringLiteral("første linje\nandre"));
    EXPECT_TRUE(d.sjekk->isChecked());
    EXPECT_TRUE(d.radioB->isChecked());
    EXPECT_FALSE(d.radioA->isChecked());
    EXPECT_EQ(d.by->currentIndex(), 2);
    EXPECT_FALSE(d.liste->item(0)->isSelected());
    EXPECT_TRUE(d.liste->item(1)->isSelected());
    EXPECT_TRUE(d.liste->item(2)->isSelected());
    EXPECT_TRUE(d.rader->topLevelItem(1)->isSelected());
    EXPECT_EQ(d.lag->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(d.dato->date(), QDate(2024, 2, 29));
    EXPECT_EQ(d.skyv->value(), 30);
    // This line has three dots and was taken by the dialog that "Mer" opened, not by this one.
    EXPECT_EQ(d.indre, u"innerst");
    // One notification per value: edits EN_CHANGE, buttons BN_CLICKED,
    // combo and list LBN/CBN_SELCHANGE (three list lines).
    EXPECT_EQ((d.varsler[{101, kVarselEditEndret}]), 1);
    EXPECT_EQ((d.varsler[{102, kVarselEditEndret}]), 1);
    EXPECT_EQ((d.varsler[{103, kVarselKlikket}]), 1);
    EXPECT_EQ((d.varsler[{105, kVarselKlikket}]), 1);
    EXPECT_EQ((d.varsler[{106, kVarselValgEndret}]), 1);
    EXPECT_EQ((d.varsler[{107, kVarselValgEndret}]), 3);
    EXPECT_EQ((d.varsler[{113, 0}]), 1);
    EXPECT_EQ(AntallDialoger(), 1); // d itself, counted until it goes
    // The stack holds open dialogs, so it is empty after exec() although d still exists and is
    // counted above.
    EXPECT_TRUE(cKovlaDialog::Dialogstabel().empty());
}

// A faulty line and the message it must give.
struct FeilTilfelle {
    MakroParameter linje;
    std::u16string melding;
};

// Covers a wrong level, an unknown name, and a value missing from a combo box and from a list. The
// message names an empty command because the test starts no command.
TEST_F(DialogMakroTest, FeilLarDialogenStaaApenMedMeldingen)
{
    const std::vector<FeilTilfelle> tilfeller = {
        {{u"Navn", u"x", 3}, u"Feltet \"Navn\" er ikke angitt med riktig prikknivå (antall prikker)"},
        {{u"Ukjent", u"x", 2}, u"Feltet \"Ukjent\" finnes ikke i dialogen til kommando \"\""},
        {{u"By", u"Trondheim", 2}, u"Feltet \"By\" gir ikke tilslag på verdien \"Trondheim\""},
        {{u"Liste", u"Skog 1", 2}, u"Feltet \"Liste\" gir ikke tilslag på verdien \"Skog 1\""},
    };
    for (const auto& t : tilfeller) {
        Meldinger m;
        // Each case starts without a stop request, whatever the one before it led to.
        SettMakroStopp(false);
        // The second line is a probe: it is valid and would tick the box if playback went on after
        // the faulty one.
        SettMakroParametere({t.linje, {u"Sjekk", u"1", 2}});
        SettMakroKjorer(true);
        TestDialog d;
        // Shown and not run with exec(), which would not return while the faulty dialog stays
        // open. The rounds of events below let the playback do its work.
        d.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(d.isVisible()) << plat::toUtf8(t.melding);
        EXPECT_TRUE(d.Avspillingsfeil());
        ASSERT_EQ(m.tekster.size(), 1u);
        EXPECT_EQ(m.tekster[0], t.melding);
        // Playback stopped at the faulty line.
        EXPECT_FALSE(d.sjekk->isChecked());
        d.reject();
    }
}

TEST_F(DialogMakroTest, LinjerEtterEnAvkrysningsboksSomOmDenVarEnKnapp)
{
    Meldinger m;
    // A three-dot line belongs to a dialog opened by the line before it. Ticking the box opens
    // none, so this dialog meets the line itself and reports the wrong level, after the tick has
    // been set.
    SettMakroParametere({{u"Sjekk", u"1", 2}, {u"Indre", u"x", 3}});
    SettMakroKjorer(true);
    TestDialog d;
    d.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.sjekk->isChecked());
    ASSERT_FALSE(m.tekster.empty());
    EXPECT_EQ(m.tekster[0], u"Feltet \"Indre\" er ikke angitt med riktig prikknivå (antall prikker)");
    d.reject();
}

// A stop request does not keep the values out: the field is filled and the dialog is then
// cancelled. In INPUT mode the values are filled in as well, but the dialog waits for the user.
TEST_F(DialogMakroTest, AvbruttMakroAvbryterDialogenOgInputLarDenStaa)
{
    SettMakroParametere({{u"Navn", u"a", 2}});
    SettMakroKjorer(true);
    SettMakroStopp(true);
    {
        TestDialog d;
        EXPECT_EQ(d.exec(), plat::qt::dialog::Cancel);
        EXPECT_EQ(d.navn->text(), QStringLiteral("a"));
    }
    SettMakroStopp(false);
    SettMakroMedDialoger(true);
    // OVERSKRIFT is no field of the dialog; its value, without the quotes, becomes the window
    // title.
    SettMakroParametere({{u"OVERSKRIFT", u"\"Min tittel\"", 2}, {u"Navn", u"b", 2}});
    TestDialog d;
    bool varApen = false;
    // Plays the user: notes that the dialog is still open after a while and confirms it. Without
    // this exec() would not return.
    QTimer::singleShot(100, &d, [&] {
        varApen = d.isVisible();
        d.accept();
    });
    EXPECT_EQ(d.exec(), plat::qt::dialog::Ok);
    EXPECT_TRUE(varApen);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Min tittel"));
    EXPECT_EQ(d.navn->text(), QStringLiteral("b"));
}

// A dialog whose OK refuses the way the case says, or starts work that
// closes the dialog when it ends.
class AvvisendeDialog : public cKovlaDialog {
public:
    // The ways OK can fail to close the dialog: without a word, with a numbered message, with a
    // box, or because work was started.
    enum class Avvis { Stille, Nummerert, Boks, Arbeid };
    explicit AvvisendeDialog(Avvis avvis) : cKovlaDialog(nullptr), avvis_(avvis)
    {
        navn = new QLineEdit(this);
        auto* lay = new QVBoxLayout(this);
        lay->addWidget(navn);
        Registrer(navn, 101, u"Navn");
    }
    void OnInitDialog() override
    {
        cKovlaDialog::OnInitDialog();
        SpillAvKontroller();
    }
    // True only once OK has been pressed in the work case. It tells the base that the open dialog
    // is not a refusal and will close by itself.
    bool VenterPaaArbeid() const override { return avvis_ == Avvis::Arbeid && ok_; }
    QLineEdit* navn;

protected:
    // No branch calls the base or ends the dialog, so it stays open after each of them. The flag
    // is set first, so that VenterPaaArbeid answers rightly as soon as this returns.
    void onOk() override
    {
        ok_ = true;
        switch (avvis_) {
        case Avvis::Stille:
        case Avvis::Arbeid: return;
        case Avvis::Nummerert: HL_Melding(9310, u"(AvvisendeDialog::OnOK)", u""); return;
        case Avvis::Boks:
            plat::notify({plat::NotifyKind::Warning, u"Test", u"Navnet kan ikke brukes.", plat::NotifyButtons::Ok,
                          plat::NotifyAnswer::Ok});
            return;
        }
    }

private:
    Avvis avvis_;
    bool ok_ = false;
};

// A dialog whose OK the macro's values make it refuse, by a box, by a
// numbered message that a macro only logs, or without a word, waits for a
// user: where nobody can answer (a macro of the command line) it is
// cancelled at once, the macro stops and the failure is marked. A user at
// the keys keeps it open; one whose OK set work going is left to close
// itself.
TEST_F(DialogMakroTest, AvvistOkAvbrytesDerIngenKanSvare)
{
    using Avvis = AvvisendeDialog::Avvis;
    // The text for the number onOk reports must be registered before the dialogs run.
    HL_LeggTilTekster(std::vector<HL_Tekst>{{9310, u"3,Navnet kan ikke lagres."}});
    struct Tilfelle {
        const char* navn;
        Avvis avvis;
        bool ubetjent;
        bool avbrytes;
    };
    const Tilfelle tilfeller[] = {
        {"uten melding", Avvis::Stille, true, true},
        {"nummerert melding", Avvis::Nummerert, true, true},
        {"boks", Avvis::Boks, true, true},
        {"nummerert melding, bruker ved tastene", Avvis::Nummerert, false, false},
        {"uten melding, bruker ved tastene", Avvis::Stille, false, false},
        {"arbeid som lukker dialogen", Avvis::Arbeid, true, false},
    };
    // The same refusal is tried with and without a user at the keys. The work case is unattended
    // too, and yet must be left open, which shows that VenterPaaArbeid is heeded.
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        Meldinger m;
        SettMakroStopp(false);
        HL_NullstillHoyesteNivaa();
        NullstillUbetjentFeil();
        SettMakroParametere({{u"Navn", u"x", 2}});
        SettMakroKjorer(true);
        // Decides whether anybody can answer, so it is set before the dialog plays its line and
        // presses OK.
        SettMakroUbetjent(t.ubetjent);
        AvvisendeDialog d(t.avvis);
        d.setModal(true);
        d.show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // The value is in place and no line is left: what keeps the dialog open or cancels it is
        // the refused OK, not a playback error.
        EXPECT_EQ(d.navn->text(), QStringLiteral("x"));
        EXPECT_TRUE(HentMakroParametere().empty());
        EXPECT_EQ(d.isVisible(), !t.avbrytes);
        EXPECT_EQ(UbetjentFeil(), t.avbrytes);
        EXPECT_EQ(MakroStoppet(), t.avbrytes);
        if (t.avbrytes) {
            EXPECT_EQ(d.result(), plat::qt::dialog::Cancel);
            EXPECT_GE(HL_HoyesteNivaa(), 3);
        }
        // Only the box reaches the collected notifications; the numbered message shows none while
        // a macro runs.
        EXPECT_EQ(m.tekster.size(), t.avvis == Avvis::Boks ? 1u : 0u);
        // Closes the dialogs that were rightly left open, before the next case changes the shared
        // state.
        d.endDialog(plat::qt::dialog::Cancel);
        // The fixture's reset does not cover this flag, nor the message level and failure mark put
        // back below.
        SettMakroUbetjent(false);
    }
    SettMakroKjorer(false);
    HL_NullstillHoyesteNivaa();
    NullstillUbetjentFeil();
}

// Cancelling the nested dialog must remove its opening line and nothing else, so the recording of
// the outer one can go on.
TEST_F(DialogMakroTest, AvbruttNestetDialogTarBareSineEgneLinjer)
{
    SettMakroInnspilling(true);
    LeggTilMakroLinje(u"\r\n.Test/Dialog");
    {
    TestDialog d;
    d.navn->setText(QStringLiteral("a"));
    {
        SettAktivtFeltnavn(u"Mer");
        IndreDialog indre(&d);
        // The opening line is there as soon as the dialog is built, before it is shown.
        EXPECT_EQ(HentMakroLinjerNestet(), std::vector<std::u16string>{u"..Mer"});
        indre.show();
        indre.reject();
    }
    EXPECT_TRUE(HentMakroLinjerNestet().empty());
    EXPECT_EQ(d.KjorUtenVisning(), plat::qt::dialog::Ok);
    const auto l = HentMakroLinjer();
    ASSERT_FALSE(l.empty());
    EXPECT_EQ(l.front(), u"\r\n.Test/Dialog");
    // The last line is the slider's, the last field with a value, so no "..Mer" was left behind.
    EXPECT_EQ(l.back(), u"..Skyv 0");
    }
    // A cancelled top-level dialog takes back its command's line.
    TomMakroLinjer();
    LeggTilMakroLinje(u"\r\n.Test/Dialog");
    TestDialog e;
    e.show();
    e.reject();
    EXPECT_TRUE(HentMakroLinjer().empty());
}

TEST_F(DialogMakroTest, LukkekommandoenRegistrererSomOk)
{
    SettMakroInnspilling(true);
    TestDialog d;
    d.navn->setText(QStringLiteral("z"));
    // Sent from a timer, so the command arrives when the event loop of exec() is running and the
    // dialog is open.
    QTimer::singleShot(0, &d, [&] { plat::qt::sendMessage(d.id(), plat::qt::msg::Command, kKommandoLukk, 0); });
    // The result is the close command itself and not Ok, but the values are recorded just as for
    // OK.
    EXPECT_EQ(d.exec(), kKommandoLukk);
    EXPECT_TRUE(d.AvsluttetMedLukk());
    EXPECT_EQ(HentMakroLinjer().front(), u"..Navn z");
}

// Sends the key straight to the given widget, without text, since only the function keys are tried
// here.
void trykk(QWidget* w, int tast)
{
    QKeyEvent ned(QEvent::KeyPress, tast, Qt::NoModifier);
    QApplication::sendEvent(w, &ned);
    QKeyEvent opp(QEvent::KeyRelease, tast, Qt::NoModifier);
    QApplication::sendEvent(w, &opp);
}

TEST_F(DialogMakroTest, F3BekrefterToppdialogenOgF4TrykkerFeltetsKnapp)
{
    TestDialog ytre;
    ytre.show();
    IndreDialog indre(&ytre);
    auto* velg = new QPushButton(QStringLiteral("..."), &indre);
    int velgTrykk = 0;
    // Counts real clicks. F4 sends the command 202 to the dialog without clicking the button, so
    // the count must still be 0 at the end.
    QObject::connect(velg, &QPushButton::clicked, [&] { ++velgTrykk; });
    indre.bindCommand(velg, 202);
    // The field's chooser: F4 sends the button's command to the dialog.
    indre.LeggTilDialogKontrollParam(201, u"Fil", kKontrollFil, 202);
    indre.show();
    indre.activateWindow();
    indre.felt->setFocus();
    QApplication::processEvents();
    // The keys below act on the top dialog and the focused field, so both are checked before any
    // key is sent.
    ASSERT_EQ(cKovlaDialog::ToppDialog(), &indre);
    ASSERT_EQ(QApplication::focusWidget(), indre.felt);
    trykk(indre.felt, Qt::Key_F4);
    EXPECT_TRUE(indre.isVisible());
    trykk(indre.felt, Qt::Key_F3);
    // F3 closes the inner dialog with Ok and only that one; the outer becomes the top dialog and
    // needs its own F3.
    EXPECT_FALSE(indre.isVisible());
    EXPECT_EQ(indre.result(), plat::qt::dialog::Ok);
    EXPECT_EQ(cKovlaDialog::ToppDialog(), &ytre);
    ytre.activateWindow();
    ytre.navn->setFocus();
    QApplication::processEvents();
    trykk(ytre.navn, Qt::Key_F3);
    EXPECT_FALSE(ytre.isVisible());
    EXPECT_EQ(cKovlaDialog::ToppDialog(), nullptr);
    // F4 went through onCommand of the inner dialog (the button's id).
    EXPECT_EQ(velgTrykk, 0);
}

// A dialog with a layer tree: the foreground layer with two files and a
// layer with one.
class LagtreDialog : public cKovlaDialog {
public:
    // Each layer has a name for macros and a text for the screen. They differ for the first layer,
    // so the tests can tell which one a line uses. Layers and files all start unticked.
    LagtreDialog() : cKovlaDialog(nullptr)
    {
        tre = new CViewTree(this);
        auto* lay = new QVBoxLayout(this);
        lay->addWidget(tre);
        const auto lag = [this](const char16_t* navn, const char16_t* vist, std::initializer_list<const char*> filer) {
            auto* p = new QTreeWidgetItem(tre, QStringList{QString::fromUtf16(vist)});
            CViewTree::MerkLag(p, navn, vist);
            tre->SettSjekk(p, false);
            for (const char* f : filer)
                tre->SettSjekk(new QTreeWidgetItem(p, QStringList{QString::fromLatin1(f)}), false);
        };
        lag(u"Datalag-1", u"Datalag-1 (Framgrunn)", {"Oslo.sos", "Veg.sos"});
        lag(u"Mine hytter", u"Mine hytter", {"Hytter.gml"});
        Registrer(tre, 301, u"Lagliste");
    }
    void OnInitDialog() override
    {
        cKovlaDialog::OnInitDialog();
        SpillAvKontroller();
    }
    // The ticks as a text: "1" or "0" for each layer and its children.
    std::string haker() const
    {
        std::string s;
        for (int i = 0; i < tre->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* p = tre->topLevelItem(i);
            s += tre->ErSjekket(p) ? '1' : '0';
            for (int k = 0; k < p->childCount(); ++k)
                s += tre->ErSjekket(p->child(k)) ? '1' : '0';
            // A space ends each layer, the last one too: "101 11 " is the first layer with its
            // second file, then the second layer with its only file.
            s += ' ';
        }
        return s;
    }
    CViewTree* tre;
};

TEST_F(DialogMakroTest, LagtreetNavnerLagOgFiler)
{
    struct Tilfelle {
        std::string haker;  // as LagtreDialog::haker gives them
        std::vector<std::u16string> linjer;
    };
    // A layer with all its files ticked gives one line, with the layer's name. If some file is not
    // ticked, each ticked file gets a line "layer\\file" and the layer's own tick is not recorded.
    const std::vector<Tilfelle> opptak = {
        {"000 00 ", {}},
        {"111 00 ", {u"..Lagliste Datalag-1"}},
        {"101 11 ", {u"..Lagliste Datalag-1\\Veg.sos", u"..Lagliste \"Mine hytter\""}},
        // A layer ticked with a child not: its ticked children.
        {"110 10 ", {u"..Lagliste Datalag-1\\Oslo.sos"}},
    };
    for (const auto& t : opptak) {
        TomMakroLinjer();
        SettMakroInnspilling(true);
        LagtreDialog d;
        size_t n = 0;
        for (int i = 0; i < d.tre->topLevelItemCount(); ++i) {
            QTreeWidgetItem* p = d.tre->topLevelItem(i);
            // The text is read in the order in which haker writes it, the layer before its files;
            // the extra step at the end of the round skips the space.
            d.tre->SettSjekk(p, t.haker[n++] == '1');
            for (int k = 0; k < p->childCount(); ++k)
                d.tre->SettSjekk(p->child(k), t.haker[n++] == '1');
            ++n;
        }
        EXPECT_EQ(d.KjorUtenVisning(), plat::qt::dialog::Ok);
        SettMakroInnspilling(false);
        EXPECT_EQ(HentMakroLinjer(), t.linjer) << t.haker;
    }

    struct Avspilling {
        std::u16string verdi;
        std::string haker;
        bool funnet;
    };
    // A layer's name ticks the layer and all its files. A path ticks the file alone: "001 00 "
    // shows the first layer itself unticked.
    const std::vector<Avspilling> avspilling = {
        // By the name, by the name shown, capitals ignored.
        {u"Datalag-1", "111 00 ", true},
        {u"\"datalag-1 (framgrunn)\\veg.sos\"", "001 00 ", true},
        {u"\"Mine hytter\\Hytter.gml\"", "000 01 ", true},
        // Lines of earlier versions end in the tick.
        {u"\"Mine hytter\" 1", "000 11 ", true},
        // Told, and the playback goes on: the dialog closes as usual.
        {u"Datalag-2", "000 00 ", false},
        {u"Datalag-1\\Elv.sos", "000 00 ", false},
    };
    for (const auto& t : avspilling) {
        Meldinger m;
        SettMakroParametere({{u"Lagliste", t.verdi, 2}});
        SettMakroKjorer(true);
        LagtreDialog d;
        // Unlike the unknown values of other controls, a layer that is not found leaves the result
        // at Ok; the single message is the only trace.
        EXPECT_EQ(d.exec(), plat::qt::dialog::Ok) << plat::toUtf8(t.verdi);
        EXPECT_EQ(d.haker(), t.haker) << plat::toUtf8(t.verdi);
        EXPECT_EQ(m.tekster.size(), t.funnet ? 0u : 1u) << plat::toUtf8(t.verdi);
        SettMakroKjorer(false);
    }
}

TEST(DialogMakroOrd, SiterVerdiOgOrd)
{
    struct Tilfelle {
        std::u16string tekst;
        bool fler;
        std::u16string ut;
    };
    // Quotes are added only where a space calls for them. With several lines allowed, one piece
    // with a space makes all of them quoted, so "c" gets quotes in the third case but not in the
    // fourth.
    const std::vector<Tilfelle> t = {
        {u"enkel", false, u"enkel"},
        {u"to ord", false, u"\"to ord\""},
        {u"a b&\r\nc", true, u"\"a b\"&\r\n\"c\""},
        {u"a&\r\nc", true, u"a&\r\nc"},
        {u"", false, u""},
    };
    for (const auto& x : t)
        EXPECT_EQ(SiterVerdi(x.tekst, x.fler), x.ut) << plat::toUtf8(x.tekst);
    // Words are counted from 1 and given without their quotes, single or double; a number past the
    // last word gives an empty text.
    EXPECT_EQ(HentOrd(u" \"Rad en\" 1 ", 1), u"Rad en");
    EXPECT_EQ(HentOrd(u"'Rad en' 1", 2), u"1");
    EXPECT_EQ(HentOrd(u"a b", 3), u"");
    EXPECT_EQ(AntallOrd(u"  "), 0);
    EXPECT_EQ(AntallOrd(u"\"a b\" c"), 2);
    EXPECT_EQ(AntallPrikker(u"  ...Navn x"), 3);
    // With several lines allowed, two quotes in a row between the pieces become a line break;
    // otherwise only the outer quotes go.
    EXPECT_EQ(DekodEditVerdi(u"\"første linje\"\"andre\"", true), u"første linje\nandre");
    EXPECT_EQ(DekodEditVerdi(u"\"to ord\"", false), u"to ord");
}

TEST(DialogMakroOrd, NestedeLinjerEtterSinAapningslinje)
{
    SettMakroLinjerNestet({u"..Mer", u"...Knapp2", u"....X 1", u"..Annen"});
    // Three-dot lines belong under a two-dot line. There are two here, and the new lines go after
    // the last one, "..Annen", and not after "..Mer".
    SettInnNestetLinjer({u"...A 1", u"...B 2"});
    EXPECT_EQ(HentMakroLinjerNestet(),
              (std::vector<std::u16string>{u"..Mer", u"...Knapp2", u"....X 1", u"..Annen", u"...A 1", u"...B 2"}));
    // No opening line: dropped.
    SettMakroLinjerNestet({});
    SettInnNestetLinjer({u"...A 1"});
    EXPECT_TRUE(HentMakroLinjerNestet().empty());
}

// Gives each test a work folder of its own, named by the process id so that test processes running
// at once do not share it.
class FeltsjekkTest : public DialogMakroTest {
protected:
    void SetUp() override
    {
        DialogMakroTest::SetUp();
        mappe = std::filesystem::temp_directory_path() / ("feltsjekk-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mappe);
        // The work folder is kept for all dialogs in common, so TearDown has to empty it again
        // before the folder is removed.
        cKovlaDialog::SettArbeidskatalog(UT_FraPath(mappe));
    }
    void TearDown() override
    {
        cKovlaDialog::SettArbeidskatalog(u"");
        std::filesystem::remove_all(mappe);
        DialogMakroTest::TearDown();
    }
    std::filesystem::path mappe;
};

TEST_F(FeltsjekkTest, FilfelterEtterSinType)
{
    Meldinger m;
    cKovlaDialog d;
    d.LeggTilDialogKontrollType(1, u"Datafil", 18);
    d.LeggTilDialogKontrollType(2, u"Utfil", 66);
    d.LeggTilDialogKontrollType(3, u"Valgfri", 162);
    d.LeggTilDialogKontrollType(4, u"Inn", 34);
    EXPECT_EQ(d.HentKontrollId(u"datafil"), 1);
    EXPECT_EQ(d.HentKontrollId(u"DATAFIL"), 1);

    std::u16string tom;
    // Two fields get the same empty text: field 3 accepts it without a message, field 4 refuses
    // it.
    EXPECT_TRUE(d.SjekkFelt(3, tom, u"sos"));
    EXPECT_TRUE(m.tekster.empty());
    EXPECT_FALSE(d.SjekkFelt(4, tom, u"sos"));
    EXPECT_EQ(m.tekster.back(), u"Feltet \"Inn\" må fylles ut før dialogen kan avsluttes");

    // Relative to the work folder, extension added; yes creates it empty.
    std::u16string sti = u"ny";
    EXPECT_TRUE(d.SjekkFelt(1, sti, u"sos"));
    // The check rewrites the text it is given: "ny" has become the full path with the extension.
    EXPECT_EQ(sti, UT_FraPath(mappe / "ny.sos"));
    EXPECT_TRUE(std::filesystem::exists(mappe / "ny.sos"));

    // An output file that exists: asked, and kept (the writer replaces it).
    std::u16string ut = u"ny.sos";
    m.svar = plat::NotifyAnswer::No;
    EXPECT_FALSE(d.SjekkFelt(2, ut, u"sos"));
    m.svar = plat::NotifyAnswer::Yes;
    EXPECT_TRUE(d.SjekkFelt(2, ut, u"sos"));
    EXPECT_TRUE(std::filesystem::exists(mappe / "ny.sos"));

    // Someone writing it (an exclusive lock): refused.
    std::u16string inn = u"ny.sos";
    // A flock lock belongs to the opened file and not to the process, so this one stands in the
    // way of the check even though both are in the same program. Closing the descriptor releases
    // it.
    const int fd = ::open((mappe / "ny.sos").c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_FALSE(d.SjekkFelt(4, inn, u"sos"));
    EXPECT_EQ(m.tekster.back(), u"A sharing violation occured while accessing: " + inn);
    ::close(fd);
    EXPECT_TRUE(d.SjekkFelt(4, inn, u"sos"));

    // A variable that is not set stays as it is.
    unsetenv("KOVLA_IKKE_SATT");
    // The name in parentheses is looked up in capitals among the environment variables. Unset, it
    // stays as plain text, and the path is taken as relative to the work folder.
    std::u16string var = u"(kovla_ikke_satt)/x.sos";
    EXPECT_TRUE(cKovlaDialog::UtvidSti(var));
    EXPECT_EQ(var, UT_FraPath(mappe / "(kovla_ikke_satt)/x.sos"));
    // The blanks at the end of the value are cut off; otherwise they would stand in the middle of
    // the path.
    setenv("KOVLA_SATT", (mappe.string() + "  ").c_str(), 1);
    std::u16string satt = u"(kovla_satt)/x.sos";
    EXPECT_TRUE(cKovlaDialog::UtvidSti(satt));
    EXPECT_EQ(satt, UT_FraPath(mappe / "x.sos"));
}

TEST_F(FeltsjekkTest, KatalogfeltLagerKatalogenPaaJa)
{
    Meldinger m;
    cKovlaDialog d;
    d.LeggTilDialogKontrollType(1, u"Backupkatalog", 5);
    d.LeggTilDialogKontrollType(2, u"Valgfri", 1);
    std::u16string tom;
    EXPECT_FALSE(d.SjekkKatalogFelt(1, tom));
    EXPECT_TRUE(d.SjekkKatalogFelt(2, tom));
    std::u16string ny = u"backup";
    m.svar = plat::NotifyAnswer::No;
    EXPECT_FALSE(d.SjekkKatalogFelt(1, ny));
    EXPECT_FALSE(std::filesystem::exists(mappe / "backup"));
    m.svar = plat::NotifyAnswer::Yes;
    // Starts from the relative name again, so the result does not depend on what the refused call
    // left in the variable.
    ny = u"backup";
    EXPECT_TRUE(d.SjekkKatalogFelt(1, ny));
    EXPECT_TRUE(std::filesystem::is_directory(mappe / "backup"));
    // A file where the folder should be is no folder: refused with the
    // file system's word for it, nothing made.
    std::ofstream(mappe / "fil.txt") << "x";
    std::u16string fil = u"fil.txt";
    // Emptied so that the count below covers this case alone.
    m.tekster.clear();
    EXPECT_FALSE(d.SjekkKatalogFelt(1, fil));
    ASSERT_EQ(m.tekster.size(), 1u);
    // The expected wording is taken from strerror, so the test does not depend on how the system's
    // library phrases it.
    EXPECT_EQ(m.tekster.back(), UT_FraPath(mappe / "fil.txt") + u":\r\n" + plat::fromUtf8(std::strerror(ENOTDIR)));
    EXPECT_TRUE(std::filesystem::is_regular_file(mappe / "fil.txt"));
}

} // namespace

// The go-to-group and current-file dialogs on the offscreen platform: the
// file list and its preselection by whole entries, the serial-number
// conversion, the browse mode a direction or a typed number stores, and the
// jump dialog that refuses what a selection line cannot hold. The dialog
// "Flytt til gruppe med gitt serienummer" is grabbed to a picture. The
// edit dialogs of the current group and their jobs' refusals.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QRadioButton>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../../kjerne/tests/EgenTestMappe.h"
#include "CLagAdmin.h"
#include "CTirbo.h"
#include "KovlaUi.h"
#include "Notify.h"
#include "QtTestMiljo.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "cAktGruppe.h"
#include "cOppsett.h"
#include "cParamDoc.h"
#include "cRegister.h"
#include "dlgRedGinfo.h"
#include "dlgVisGruppe.h"

// The dialogs run here without an event loop of their own: a test shows one, fills in child
// widgets found by type, and calls Varsle(1, 0) for OK. What was stored is then read back from
// cParamDoc, cOppsett or the drawing base's current group. VgOppsett supplies the layers and
// collects message texts, vgAapne writes and opens a small map file, and RgNotisUi collects
// notices. The active group, the layer administration, the notify hook and the user interface are
// program-wide, so what a test installs is taken out again when it ends.
KOVLA_QT_TESTMILJO;

namespace fs = std::filesystem;

namespace {

fs::path vgMappe()
{
    return EgenTestMappe("kovlavisgr-", false);
}

// Writes a map file made of a fixed head, the given groups and the end mark, and opens it in b.
// The default groups have serial numbers 1 and 7; 7 is not the group's position in the file, so
// finding it shows a lookup by number. Callers use different file names so that the files cannot
// overwrite each other.
LC_FILADM* vgAapne(CTirbo& b, const std::string& navn,
                   const std::string& grupper = ".PUNKT 1:\n..OBJTYPE P\n..NØ\n100 100\n"
                                                ".PUNKT 7:\n..OBJTYPE P\n..NØ\n200 200\n")
{
    const fs::path sti = vgMappe() / navn;
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before LC_OpenSos reads it.
    std::ofstream(sti) << ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n...ENHET 0.01\n"
                          "..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 100 100\n"
                       << grupper << ".SLUTT\n";
    LC_FILADM* f = nullptr;
    int16_t status = 0;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function returning
    // void. After a failure the function goes on and returns what f then holds, null if the call
    // left it alone.
    EXPECT_TRUE(b.LC_OpenSos(UT_FraPath(sti), LC_IDX_BYGG, 0, &f, &status));
    return f;
}

// Sets up the state the dialogs reach through globals, and must outlive the dialogs and groups a
// test creates after it. Declared first in a test, it is destroyed last.
struct VgOppsett {
    VgOppsett()
    {
        admin.LagStandardlag();
        SettLagAdmin(&admin);
        // Message boxes are answered Ok at once, so no modal box can stop the test. The former
        // hook is kept for the destructor, and debug notices are left out so that counts in bokser
        // cover real messages only.
        boks = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            if (r.kind != plat::NotifyKind::Debug)
                bokser.emplace_back(r.text);
            return plat::NotifyAnswer::Ok;
        });
    }
    // The order matters. The hook goes first since its lambda holds this object's address. The
    // active group and the global administration pointer are cleared before the layers are
    // deleted, because both can refer to them.
    ~VgOppsett()
    {
        plat::setNotifyHook(boks);
        AktGruppe().Nullstill();
        AktGruppe().Sett(nullptr, nullptr);
        SettLagAdmin(nullptr);
        admin.SlettAlleLag();
    }
    CLagAdmin admin;
    plat::NotifyHook boks;
    std::vector<std::u16string> bokser;
};

// Uses show(), which returns at once, where exec() would wait for a user. The event rounds deliver
// the show and focus events, and events posted while handling the earlier ones get a later round.
void vgVis(QDialog& d)
{
    d.show();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

TEST(VisGruppeDialog, PreselectionComparesWholeEntries)
{
    VgOppsett o;
    CTirbo& fg = o.admin.Framgrunn()->Base();
    // Opened before kart.sos to get the first place in the list. A prefix match for
    // "Datalag-1\kart" would then stop at "Datalag-1\kart2".
    LC_FILADM* kart2 = vgAapne(fg, "kart2.sos");
    LC_FILADM* kart = vgAapne(fg, "kart.sos");
    const std::vector<VisFilOppforing> liste = VisFilListe();
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].tekst, u"Datalag-1\\kart2");
    // The shorter name is not taken for the longer one listed first.
    EXPECT_EQ(liste[VisFinnOppforing(liste, u"Datalag-1", kart->Navn)].fil, kart);
    // Layer names match regardless of case.
    EXPECT_EQ(liste[VisFinnOppforing(liste, u"DATALAG-1", kart2->Navn)].fil, kart2);
    // With two entries and an unknown layer the answer is -1, not a nearest guess; only a list of
    // one is chosen without a match.
    EXPECT_EQ(VisFinnOppforing(liste, u"Datalag-2", kart->Navn), -1);
    // One entry is always chosen.
    EXPECT_EQ(VisFinnOppforing({liste[0]}, u"x", u"y"), 0);
}

TEST(VisGruppeDialog, SerialNumberIsReadLeniently)
{
    struct {
        std::u16string t;
        // Leading blanks are skipped and reading stops at the first character that is no digit, so
        // "  45abc" gives 45. Text without leading digits gives 0, and 99999999999 is held at the
        // largest 32-bit value instead of wrapping.
        int32_t n;
    } tabell[] = {{u"123", 123}, {u"  45abc", 45}, {u"abc", 0}, {u"", 0}, {u"99999999999", 2147483647}};
    for (const auto& r : tabell)
        EXPECT_EQ(VisSerienummer(r.t), r.n) << std::string(r.t.begin(), r.t.end());
}

TEST(VisGruppeDialog, DirectionOrNumberAndThePicture)
{
    VgOppsett o;
    CTirbo& fg = o.admin.Framgrunn()->Base();
    LC_FILADM* f = vgAapne(fg, "oslo.sos");
    LC_BGR g;
    // Finds the group by serial number 7 and fills g, which then becomes the active group the
    // dialog takes its file from.
    fg.LC_FiSn(f, 7, &g);
    ASSERT_TRUE(AktGruppe().SettGruppe(&fg, &g, 1));
    cRegister reg(u"ZozoTest", u"KovlaTest", u"1");
    cOppsett oppsett(&reg);
    cParamDoc param(&reg);
    param.VisGruppeNr = u"12";
    // Mode 4 means a typed serial number; the radio buttons store their own modes, such as 0 for
    // the first and 2 for the third.
    param.VisGruppeType = 4;
    {
        dlgVisGruppe d(&oppsett, &param, nullptr);
        vgVis(d);
        auto* fil = d.findChild<QComboBox*>();
        ASSERT_TRUE(fil);
        EXPECT_EQ(fil->currentText(), QStringLiteral("Datalag-1\\oslo"));
        // After a serial-number run no direction is chosen.
        for (QRadioButton* r : d.findChildren<QRadioButton*>())
            EXPECT_FALSE(r->isChecked());
        // The picture only when a folder is named for it.
        if (const char* mappe = std::getenv("KOVLA_SKJERMBILDER"))
            d.grab().toImage().save(QString::fromUtf8(mappe) + QStringLiteral("/h34-dlgVisGruppe.png"));
        // "Neste": the number is emptied, mode 2.
        d.findChildren<QRadioButton*>()[2]->click();
        d.Varsle(1, 0);
        EXPECT_EQ(d.Modus(), 2);
        EXPECT_EQ(param.VisGruppeType, 2);
        EXPECT_EQ(param.VisGruppeNr, u"");
    }
    {
        // Opens on what the first dialog stored, mode 2 and an empty number, so the mode 4 found
        // below must come from this dialog's own input.
        dlgVisGruppe d(&oppsett, &param, nullptr);
        vgVis(d);
        auto* snr = d.findChild<QLineEdit*>();
        // Focus comes before the text, as when a user types. The events are run so that the dialog
        // has reacted to the focus before the number is put in.
        snr->setFocus();
        QApplication::processEvents();
        snr->setText(QStringLiteral("7"));
        d.Varsle(1, 0);
        EXPECT_EQ(d.Modus(), 4);
        EXPECT_EQ(d.Serienummer(), 7);
        EXPECT_EQ(param.VisGruppeType, 4);
        EXPECT_EQ(param.VisGruppeNr, u"7");
    }
}

// The largest scale typed before a direction or the serial number is chosen
// stays as typed (the choice reads and writes the dialog's other values),
// and OK stores it; it once went back to the stored value at each choice.
TEST(VisGruppeDialog, TypedScaleStaysThroughTheChoices)
{
    VgOppsett o;
    CTirbo& fg = o.admin.Framgrunn()->Base();
    LC_FILADM* f = vgAapne(fg, "skala.sos");
    LC_BGR g;
    fg.LC_FiSn(f, 7, &g);
    ASSERT_TRUE(AktGruppe().SettGruppe(&fg, &g, 1));
    cRegister reg(u"ZozoTest", u"KovlaTest", u"1");
    cOppsett oppsett(&reg);
    // A value unlike the one typed later, so a field that falls back to the stored scale shows 500
    // and fails the checks.
    oppsett.ZoomMstk = 500;
    cParamDoc param(&reg);
    dlgVisGruppe d(&oppsett, &param, nullptr);
    vgVis(d);
    const QList<QLineEdit*> felt = d.findChildren<QLineEdit*>();
    // The fields are told apart only by their order among the children, so an added line edit must
    // stop the test here before the wrong one is filled.
    ASSERT_EQ(felt.size(), 2);
    QLineEdit* snr = felt[0];
    QLineEdit* mstk = felt[1];
    ASSERT_EQ(mstk->text(), QStringLiteral("500"));
    mstk->setText(QStringLiteral("2000"));
    d.findChildren<QRadioButton*>()[2]->click();
    EXPECT_EQ(mstk->text(), QStringLiteral("2000")) << "after Neste";
    snr->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(mstk->text(), QStringLiteral("2000")) << "after the serial number's focus";
    // The number must be non-empty before the direction is clicked, or the check that a direction
    // empties it would prove nothing.
    snr->setText(QStringLiteral("1"));
    d.findChildren<QRadioButton*>()[0]->click();
    EXPECT_EQ(mstk->text(), QStringLiteral("2000")) << "after Minste";
    EXPECT_EQ(snr->text(), QString()) << "a direction empties the number";
    d.Varsle(1, 0);
    EXPECT_EQ(oppsett.ZoomMstk, 2000);
    EXPECT_EQ(param.VisGruppeType, 0);
}

TEST(VisGruppeDialog, JumpRefusesWhatASelectionLineCannotHold)
{
    VgOppsett o;
    cRegister reg(u"ZozoTest", u"KovlaTest", u"1");
    cOppsett oppsett(&reg);
    cParamDoc param(&reg);
    dlgVisJump d(&oppsett, &param, nullptr);
    vgVis(d);
    const auto felt = d.findChildren<QLineEdit*>();
    ASSERT_GE(felt.size(), 5);
    felt[0]->setText(QStringLiteral("..NAVN"));
    // The value holds both kinds of quotation mark, so neither kind can enclose it in a selection
    // line.
    felt[1]->setText(QStringLiteral("a\"b'c"));
    d.Varsle(1, 0);
    // The refusal gives one message and leaves the dialog open for correction.
    EXPECT_EQ(o.bokser.size(), 1u);
    EXPECT_TRUE(d.isVisible());
    // Length alone is no ground for refusal: 80 characters must come through uncut, both from
    // Verdi and in the stored search texts.
    const QString lang(80, QLatin1Char('x'));
    felt[1]->setText(lang);
    d.Varsle(1, 0);
    EXPECT_EQ(d.Verdi(0), lang.toStdU16String());
    EXPECT_EQ(param.Soketekster[1], lang.toStdU16String());
}

} // namespace

// ---------------------------------------------------------------- the edit dialogs

namespace {

// A user interface without windows. Posted and sent messages count as handled, and notices are
// collected so that a test can count them and compare their wording.
class RgNotisUi : public cKovlaUi {
public:
    bool PostMelding(VinduId, uint32_t, uintptr_t, intptr_t) override { return true; }
    std::optional<intptr_t> SendMelding(VinduId, uint32_t, uintptr_t, intptr_t, uint32_t) override { return 0; }
    void VisNotis(VinduId, std::u16string_view t) override { notiser.emplace_back(t); }
    void Pip(PipType) override {}
    bool AapneDokument(std::u16string_view) override { return false; }
    std::vector<std::u16string> notiser;
};

TEST(RedGinfo, PinfoAndDecimals)
{
    // A new piece starts at each "..." outside the quotes, the quoted blank does not split its
    // value, and the trailing "!" comment is dropped.
    const std::vector<std::u16string> pi = RedDelPinfo(u"...A 1 ...NAVN \"to ord\" ...C 3 !kommentar");
    const std::vector<std::u16string> pv{u"...A 1", u"...NAVN \"to ord\"", u"...C 3"};
    EXPECT_EQ(pi, pv);
    // A unit of 0.01 gets three decimals, one more than it needs, while 0.0001 and 1e-7 get just
    // the four and seven they need.
    EXPECT_EQ(RedDesimaler(0.01), 3);
    EXPECT_EQ(RedDesimaler(0.0001), 4);
    EXPECT_EQ(RedDesimaler(1e-7), 7);
}

TEST(RedGinfo, DialogWritesTheTakenLinesBack)
{
    VgOppsett o;
    CTirbo& fg = o.admin.Framgrunn()->Base();
    LC_FILADM* f = vgAapne(fg, "red.sos");
    LC_BGR g;
    fg.LC_FiSn(f, 7, &g);
    LC_GR_PARA p;
    // Reads the group into the base as its current group. The dialog is given only the base and
    // edits whatever group is current there, so this must come first.
    ASSERT_TRUE(fg.LC_RxGrRec(&g, LC_LES_RB, &p));
    {
        dlgRedGinfo d(fg, nullptr);
        vgVis(d);
        auto* felt = d.findChild<QPlainTextEdit*>();
        // The coordinate part of the file's group is not shown; the field holds the information
        // lines only.
        EXPECT_EQ(felt->toPlainText(), QStringLiteral(".PUNKT 7:\n..OBJTYPE P"));
        // A line without dots is refused at OK, named, and kept in the
        // field; nothing is written.
        felt->setPlainText(QStringLiteral(".PUNKT 7:\n..OBJTYPE Q\nuten punktum\n..NAVN Ny"));
        d.Varsle(1, 0);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(felt->toPlainText(), QStringLiteral(".PUNKT 7:\n..OBJTYPE Q\nuten punktum\n..NAVN Ny"));
        EXPECT_EQ(felt->textCursor().selectedText(), QStringLiteral("uten punktum"));
        ASSERT_EQ(fg.LC_AntGi(), 2);
        EXPECT_EQ(fg.LC_GetGi(2), u"..OBJTYPE P");
        ASSERT_FALSE(o.bokser.empty());
        // rfind with position 0 tests only the start of the text, so a result of 0 means the
        // message begins with these words.
        EXPECT_EQ(o.bokser.back().rfind(u"Linje 3 begynner ikke med punktum", 0), 0u) << plat::toUtf8(o.bokser.back());
        EXPECT_NE(o.bokser.back().find(u"\nuten punktum\n"), std::u16string::npos);
        // A leading "!" makes the same words a comment line, which is accepted and stored as a
        // line of its own.
        felt->setPlainText(QStringLiteral(".PUNKT 7:\n..OBJTYPE Q\n!uten punktum\n..NAVN Ny"));
        d.Varsle(1, 0);
    }
    ASSERT_EQ(fg.LC_AntGi(), 4);
    EXPECT_EQ(fg.LC_GetGi(2), u"..OBJTYPE Q");
    EXPECT_EQ(fg.LC_GetGi(3), u"!uten punktum");
    EXPECT_EQ(fg.LC_GetGi(4), u"..NAVN Ny");
    {
        dlgRedGinfo d(fg, nullptr);
        vgVis(d);
        d.findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral(".PUNKT 7:"));
        d.Varsle(1, 0);
    }
    // The field replaces the whole group: the three lines missing from it are removed, not kept
    // from before.
    EXPECT_EQ(fg.LC_AntGi(), 1);
}

// The head in the GINFO dialog takes a head's lines: .HODE first, no
// reference.
TEST(RedGinfo, HeadTakesTheHeadsLines)
{
    VgOppsett o;
    CTirbo& fg = o.admin.Framgrunn()->Base();
    LC_FILADM* f = vgAapne(fg, "hode.sos");
    // Number 0 in a file is its head; the groups follow after it.
    const LC_BGR h{f, 0};
    LC_GR_PARA p;
    ASSERT_TRUE(fg.LC_RxGrRec(&h, LC_LES_RB, &p));
    // Counted before the edit, since the head's line count depends on what vgAapne writes.
    const int16_t antall = fg.LC_AntGi();
    dlgRedGinfo d(fg, nullptr);
    vgVis(d);
    auto* felt = d.findChild<QPlainTextEdit*>();
    const QString tekst = felt->toPlainText();
    felt->setPlainText(tekst + QStringLiteral("\n..REF :1"));
    d.Varsle(1, 0);
    EXPECT_TRUE(d.isVisible());
    ASSERT_FALSE(o.bokser.empty());
    EXPECT_NE(o.bokser.back().find(u"hodet har ingen referanser"), std::u16string::npos)
        << plat::toUtf8(o.bokser.back());
    felt->setPlainText(tekst + QStringLiteral("\n!Kontrollert"));
    d.Varsle(1, 0);
    EXPECT_FALSE(d.isVisible());
    // One line more than at the start: the accepted comment. The refused reference left nothing
    // behind.
    ASSERT_EQ(fg.LC_AntGi(), antall + 1);
    EXPECT_EQ(fg.LC_GetGi(antall + 1), u"!Kontrollert");
}

TEST(RedGinfo, BackgroundGroupAndNoPointGiveMessageNine)
{
    VgOppsett o;
    RgNotisUi ui;
    // The former interface is kept and put back at the end, because ui is a local object and the
    // global pointer must not outlive it.
    cKovlaUi* forrige = SettKovlaUi(&ui);
    CTirbo& bg = o.admin.Bakgrunn()->Base();
    LC_FILADM* f = vgAapne(bg, "bak.sos");
    LC_BGR g;
    bg.LC_FiSn(f, 1, &g);
    ASSERT_TRUE(AktGruppe().SettGruppe(&bg, &g, 1));
    // The group lies in the background layer, so the job stops with a notice before any dialog is
    // opened.
    Vi_RedigerGinfo();
    ASSERT_EQ(ui.notiser.size(), 1u);
    EXPECT_EQ(ui.notiser[0], u"Bare AKTIVE grupper kan redigeres, avbryter!");
    CTirbo& fg = o.admin.Framgrunn()->Base();
    LC_FILADM* ff = vgAapne(fg, "for.sos");
    fg.LC_FiSn(ff, 1, &g);
    ASSERT_TRUE(AktGruppe().SettGruppe(&fg, &g, 1));
    // Point number 0 stands for no chosen point. The group itself may now be edited, so the second
    // notice comes from the missing point.
    AktGruppe().SettPunktNr(0);
    Vi_RedigerPunkt();
    EXPECT_EQ(ui.notiser.size(), 2u);
    SettKovlaUi(forrige);
}

// A read-only group of the central database in the foreground is refused
// with its own message, not the one for background groups.
TEST(RedGinfo, ReadOnlyGavloGroupGivesMessageFortyEight)
{
    VgOppsett o;
    RgNotisUi ui;
    cKovlaUi* forrige = SettKovlaUi(&ui);
    CTirbo& fg = o.admin.Framgrunn()->Base();
    // The R in the flag line gives read access only. The group is otherwise an ordinary foreground
    // group, which leaves the flag as the reason for the refusal.
    LC_FILADM* f = vgAapne(fg, "lesetilgang.sos", ".PUNKT 1:\n..OBJTYPE P\n..GAVLO-FLAGG R \"Arkiv\" P1\n..NØ\n100 100\n");
    ASSERT_NE(f, nullptr);
    LC_BGR g;
    fg.LC_FiSn(f, 1, &g);
    ASSERT_TRUE(AktGruppe().SettGruppe(&fg, &g, 1));
    Vi_RedigerGinfo();
    ASSERT_EQ(ui.notiser.size(), 1u);
    EXPECT_EQ(ui.notiser[0], u"GAVLO-gruppe med lesetilgang kan ikke redigeres, avbryter!");
    SettKovlaUi(forrige);
}

// Change marking compares every line, also past the thirtieth.
TEST(RedGinfo, ChangeMarkingNamesEveryChangedLine)
{
    // Two lines here and 29 from the loop make 31, so index 30 is the thirty-first line.
    std::vector<std::u16string> start{u".KURVE 3:", u"..OBJTYPE Veg"};
    for (int i = 3; i <= 31; ++i)
        start.push_back(u"..L" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u" " +
                        std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    std::vector<std::u16string> nye = start;
    // Runs of blanks and case do not count as a change.
    nye[1] = u"..objtype   Veg";
    EXPECT_TRUE(RedMerkenavn(start, nye, u"..ENDRET(").empty());
    // The old line is "..LF 1", since 31 % 26 is 5 and 31 % 10 is 1. Replacing it marks both
    // names, the new one first: "..ENDRETNAVN", then "..ENDRETLF". A template ending in "(" has
    // the changed line's name put in place of the bracket.
    nye[30] = u"..NAVN Ny";
    EXPECT_EQ(RedMerkenavn(start, nye, u"..ENDRET("),
              (std::vector<std::u16string>{u"..ENDRETNAVN", u"..ENDRET" + start[30].substr(2, 2)}));
    // Without "(" the template itself; a deleted line is marked as well.
    nye.pop_back();
    // The new list is now one line shorter than the old, and the missing line alone calls for a
    // mark.
    EXPECT_EQ(RedMerkenavn(start, nye, u"..MERKET"), std::vector<std::u16string>{u"..MERKET"});
    EXPECT_EQ(RedMerkeverdi(u"fast tekst"), u"fast tekst");
    // The words for date and for date with time are known in either case and replaced by 8 and 14
    // characters; other text is used as it stands.
    EXPECT_EQ(RedMerkeverdi(u"dato").size(), 8u);
    EXPECT_EQ(RedMerkeverdi(u"DATOTID").size(), 14u);
}

// A line longer than a GINFO line may be is kept whole and named, and the
// dialog stays open without writing anything.
TEST(RedGinfo, OverlongLineIsRefusedNotCut)
{
    // 2107 characters in all, past the limit for one line.
    const std::u16string lang = u"..NAVN " + std::u16string(2100, u'x');
    VgOppsett o;
    CTirbo& fg = o.admin.Framgrunn()->Base();
    LC_FILADM* f = vgAapne(fg, "lang.sos");
    LC_BGR g;
    fg.LC_FiSn(f, 7, &g);
    LC_GR_PARA p;
    ASSERT_TRUE(fg.LC_RxGrRec(&g, LC_LES_RB, &p));
    dlgRedGinfo d(fg, nullptr);
    vgVis(d);
    d.findChild<QPlainTextEdit*>()->setPlainText(QString::fromStdU16String(u".PUNKT 7:\n..OBJTYPE Q\n" + lang));
    d.Varsle(1, 0);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(fg.LC_GetGi(2), u"..OBJTYPE P");
    ASSERT_FALSE(o.bokser.empty());
    EXPECT_NE(o.bokser.back().find(u"Linje 3"), std::u16string::npos);
    d.hide();
}

// A Gavlo group keeps its identity also when its line was deleted, and
// change marking marks the changed line.
TEST(RedGinfo, GavloGroupGetsItsLokalidBack)
{
    VgOppsett o;
    CTirbo& fg = o.admin.Framgrunn()->Base();
    LC_FILADM* f = vgAapne(fg, "gavlo.sos");
    LC_BGR g;
    fg.LC_FiSn(f, 7, &g);
    LC_GR_PARA p;
    ASSERT_TRUE(fg.LC_RxGrRec(&g, LC_LES_RB, &p));
    // LC_AppGiL adds a line and returns its number, which LC_PutGi then fills. The identity lines
    // are added in memory, as the file has none.
    int16_t l = fg.LC_AppGiL();
    fg.LC_PutGi(l, u"..IDENT");
    l = fg.LC_AppGiL();
    fg.LC_PutGi(l, u"...LOKALID abc-1");
    // Marks the current group as a Gavlo group; the identity is looked after for such groups.
    fg.LC_GetCurGrt()->usInfo |= GI_GAVLO;
    // The name template and the value for the marks. The setting is shared by the whole program,
    // so it is emptied again after the dialog to keep marks out of later tests.
    RedEndringsmerking() = {u"..ENDRET(", u"X1"};
    {
        dlgRedGinfo d(fg, nullptr);
        vgVis(d);
        d.findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral(".PUNKT 7:\n..OBJTYPE P\n..NAVN Ny"));
        d.Varsle(1, 0);
    }
    RedEndringsmerking() = {};
    // The search starts below the head line. The number is passed by address and may be changed by
    // the call, so it is set to 2 again before the next search.
    int16_t linje = 2;
    const char16_t* v = fg.LC_GetGP(u"...LOKALID", &linje, fg.LC_AntGi());
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(std::u16string(v), u"abc-1");
    linje = 2;
    const char16_t* m = fg.LC_GetGP(u"..ENDRETNAVN", &linje, fg.LC_AntGi());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(std::u16string(m), u"X1");
}

} // namespace

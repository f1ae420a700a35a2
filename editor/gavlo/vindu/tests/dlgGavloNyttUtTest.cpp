// Dialog 20257 on Qt's offscreen platform: the default name, the
// installation tree, OK refused without a task and accepted for a WFS item,
// and the choices it leaves.
#include <gtest/gtest.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "HL_Melding.h"
#include "Notify.h"
#include "NyttUttrekk.h"
#include "dlgFilGavloNyttUt.h"

namespace fs = std::filesystem;

namespace {

// The process id in the name keeps parallel test programs apart. Tests within one process share
// the path, so the destructor has to empty it before the next one starts. Declared ahead of the
// dialog, it is also destroyed after it.
struct NyRot {
    fs::path sti = fs::temp_directory_path() / ("nyttut-" + std::to_string(::getpid()));
    NyRot() { fs::create_directories(sti); }
    ~NyRot() { fs::remove_all(sti); }
};

// The portals are handed over as Vest, Nord, the reverse of name order, so a tree that merely kept
// the order of the source would fail the test.
dlgFilGavloNyttUt::Portalkilde nyPortaler()
{
    return [] {
        return std::vector<dlgFilGavloNyttUt::Portal>{{u"Vest", u"a|b|vest"}, {u"Nord", u"a|b|nord"}};
    };
}

} // namespace

TEST(dlgFilGavloNyttUt, StandardnavnOgInstallasjonstre)
{
    NyRot r;
    // With Ut01 and Ut02 taken, the prefix "Ut" gives Ut03 as the default name.
    fs::create_directories(r.sti / "Ut01");
    fs::create_directories(r.sti / "Ut02");
    dlgFilGavloNyttUt d(u"Nytt uttrekk fra Gavlo", u"Ut", r.sti, nyPortaler());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Nytt uttrekk fra Gavlo"));
    EXPECT_EQ(d.Navn()->text(), QStringLiteral("Ut03"));
    EXPECT_EQ(d.Enhet()->text(), QStringLiteral("0"));
    EXPECT_EQ(d.Navn()->maxLength(), 63);
    ASSERT_EQ(d.Installasjon()->topLevelItemCount(), 3);
    EXPECT_EQ(d.Installasjon()->topLevelItem(0)->text(0), QStringLiteral("Matrikkelen"));
    EXPECT_EQ(d.Installasjon()->topLevelItem(1)->text(0), QStringLiteral("Zirk"));
    EXPECT_EQ(d.Installasjon()->topLevelItem(2)->text(0), QStringLiteral("WFS"));
    EXPECT_FALSE(d.item(plat::qt::dialog::Ok)->isEnabled());
    // Expanding "Zirk" lists the portals in name order.
    QTreeWidgetItem* zirk = d.Installasjon()->topLevelItem(1);
    zirk->setExpanded(true);
    ASSERT_EQ(zirk->childCount(), 2);
    EXPECT_EQ(zirk->child(0)->text(0), QStringLiteral("Nord"));
    EXPECT_EQ(zirk->child(1)->text(0), QStringLiteral("Vest"));
    // A cadastre production node: the municipality label, OK off.
    d.Installasjon()->setCurrentItem(d.Node(u"Matrikkelen_Produksjon"));
    // The cast is unchecked and holds as long as this id belongs to a QLabel.
    EXPECT_EQ(static_cast<QLabel*>(d.item(dlgFilGavloNyttUt::IDC_OPPGAVETEKST))->text(), QStringLiteral("Kommune:"));
    EXPECT_FALSE(d.item(plat::qt::dialog::Ok)->isEnabled());

    if (const char* mappe = std::getenv("KOVLA_SKJERMBILDER")) {
        d.Installasjon()->setCurrentItem(zirk);
        d.grab().save(QString::fromLocal8Bit(mappe) + QStringLiteral("/s6i68-nyttuttrekk.png"));
    }
}

TEST(dlgFilGavloNyttUt, OkKreverOppgaveNavnOgEnhet)
{
    NyRot r;
    dlgFilGavloNyttUt d(u"Nytt uttrekk fra Gavlo", u"Ut", r.sti);
    d.show();
    // Nothing chosen: message 26, the dialog stays.
    HL_NullstillHoyesteNivaa();
    // accept() is called directly, since a disabled OK button would swallow a click. The level was
    // reset just before, so the 3 read below stems from this attempt.
    d.accept();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(HL_HoyesteNivaa(), 3);

    // "WFS" leaves the task tree empty: OK stays off.
    d.Installasjon()->setCurrentItem(d.Node(u"WFS"));
    EXPECT_EQ(d.Oppgaver()->topLevelItemCount(), 0);
    EXPECT_FALSE(d.item(plat::qt::dialog::Ok)->isEnabled());

    // An item in the task tree (as a WFS layer list would put it there).
    auto* lag = new QTreeWidgetItem(d.Oppgaver());
    lag->setText(0, QStringLiteral("Bygg  (bygninger)"));
    d.Oppgaver()->setCurrentItem(lag);
    EXPECT_TRUE(d.item(plat::qt::dialog::Ok)->isEnabled());

    struct Tilfelle {
        QString navn, enhet;
        bool godtatt;
    };
    // The accepted row must stay last: it hides the dialog, and a refused row after it would then
    // look accepted. The last two rows differ just in the "m" after the number, which shows that a
    // decimal comma is allowed but a unit suffix is not.
    const Tilfelle tabell[] = {
        {QStringLiteral(".."), QStringLiteral("0"), false},
        {QStringLiteral("-x"), QStringLiteral("0"), false},
        {QStringLiteral(""), QStringLiteral("0"), false},
        {QStringLiteral("Øst 1"), QStringLiteral("0,01m"), false},
        {QStringLiteral("Øst 1"), QStringLiteral("0,01"), true},
    };
    for (const Tilfelle& t : tabell) {
        d.Navn()->setText(t.navn);
        d.Enhet()->setText(t.enhet);
        HL_NullstillHoyesteNivaa();
        d.accept();
        // A hidden dialog means the input was taken. Refusal must also raise the message level to
        // 3, while acceptance leaves it at 0.
        EXPECT_EQ(!d.isVisible(), t.godtatt) << t.navn.toStdString();
        EXPECT_EQ(HL_HoyesteNivaa(), t.godtatt ? 0 : 3) << t.navn.toStdString();
    }
    // These are the choices from the accepted row: "Øst 1" has become "Ost_1", with the letter
    // replaced and the space made an underscore, and "0,01" has become 0.01. The source path joins
    // "WFS" with "Bygg", the item text without its bracketed part.
    const GavloNyttUttrekk& ny = HentNyttUttrekk();
    EXPECT_EQ(ny.navn, u"Ost_1");
    EXPECT_DOUBLE_EQ(ny.enhet, 0.01);
    EXPECT_EQ(ny.kilde, kNyttKildeWfs);
    EXPECT_EQ(ny.kildesti, u"WFS\\Bygg");
    EXPECT_EQ(ny.portalnavn, u"WFS");
}

TEST(dlgFilGavloNyttUt, EksisterendeNavnAvvises)
{
    NyRot r;
    // The folder has the same name as the one typed below, which is what makes the name count as
    // taken.
    fs::create_directories(r.sti / "Finnes");
    dlgFilGavloNyttUt d(u"Nytt uttrekk fra Gavlo", u"Ut", r.sti);
    d.show();
    d.Installasjon()->setCurrentItem(d.Node(u"WFS"));
    d.Oppgaver()->setCurrentItem(new QTreeWidgetItem(d.Oppgaver(), QStringList{QStringLiteral("Lag")}));
    d.Navn()->setText(QStringLiteral("Finnes"));
    std::u16string boks;
    // The hook keeps the text and answers at once, so no box waits for a user. It refers to the
    // local boks, so the previous hook is put back straight after accept(), before boks goes out
    // of scope.
    const plat::NotifyHook forrige = plat::setNotifyHook([&](const plat::NotifyRequest& r) {
        boks = std::u16string(r.text);
        return plat::NotifyAnswer::Ok;
    });
    d.accept();
    plat::setNotifyHook(forrige);
    EXPECT_TRUE(d.isVisible());
    EXPECT_NE(boks.find(u"Et eksisterende uttrekk heter \"Finnes\""), std::u16string::npos);
}

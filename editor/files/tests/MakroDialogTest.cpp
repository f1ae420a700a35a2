// The macro choice tree and the recording dialog's file name.
#include <gtest/gtest.h>

#include "QtTestMiljo.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTreeWidget>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "UT_Sti.h"
#include "cOppsett.h"
#include "dlgFilMakro.h"

namespace fs = std::filesystem;

namespace {

KOVLA_QT_TESTMILJO;

// The settings are built without a registry; the dialogs read the working folder from this record
// and leave their results in it, which is what the tests look at.
class MakroDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = fs::temp_directory_path() / ("makrodialog-" + std::to_string(::getpid()));
        fs::remove_all(mappe);
        fs::create_directories(mappe / "arbeid" / "a" / "b");
        // A folder without macros, which the tree must leave out.
        fs::create_directories(mappe / "arbeid" / "tom");
        // The extension is in capitals, so the search must find macros whatever the case.
        std::ofstream(mappe / "arbeid" / "a" / "b" / "dypt.MKO") << "INFO \"Dyp makro\"\n";
        std::ofstream(mappe / "arbeid" / "a" / "b" / "ikke.txt") << "x";
        // A link back up: a loop unless links are skipped.
        fs::create_directory_symlink(mappe / "arbeid", mappe / "arbeid" / "a" / "sloyfe");
        oppsett.KatalogArbeid = UT_FraPath(mappe / "arbeid");
    }
    // remove_all deletes the link itself and does not follow it, so the loop does no harm here.
    void TearDown() override { fs::remove_all(mappe); }
    fs::path mappe;
    cOppsett oppsett{nullptr};
};

// Without the recursive flag only top-level items would be searched. Null means no such item,
// which the tests use to show that a folder was left out.
QTreeWidgetItem* finn(QTreeWidget* t, const QString& tekst)
{
    const auto funnet = t->findItems(tekst, Qt::MatchExactly | Qt::MatchRecursive);
    return funnet.isEmpty() ? nullptr : funnet.front();
}

TEST_F(MakroDialogTest, TreetViserBareKatalogerMedMakroerOgInfolinjen)
{
    dlgFilMakro d(&oppsett, nullptr, [](std::u16string_view sti) {
        return std::u16string(u"Info: ") + UT_FraPath(UT_TilPath(sti).filename());
    });
    d.show();
    QTreeWidget* t = d.Tre();
    ASSERT_EQ(t->topLevelItemCount(), 1);
    EXPECT_EQ(t->topLevelItem(0)->text(0).toStdU16String(), oppsett.KatalogArbeid);
    EXPECT_EQ(d.Stier().size(), 1u);
    EXPECT_EQ(finn(t, QStringLiteral("tom")), nullptr);
    EXPECT_EQ(finn(t, QStringLiteral("sloyfe")), nullptr);
    QTreeWidgetItem* b = finn(t, QStringLiteral("b"));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(d.OkKnapp()->isEnabled());
    // Choosing a folder must leave OK disabled; only a macro item enables it.
    t->setCurrentItem(b);
    EXPECT_FALSE(d.OkKnapp()->isEnabled());
    QTreeWidgetItem* m = finn(t, QStringLiteral("dypt"));
    ASSERT_NE(m, nullptr);
    t->setCurrentItem(m);
    EXPECT_TRUE(d.OkKnapp()->isEnabled());
    EXPECT_EQ(d.Infolinje()->text(), QStringLiteral("Info: dypt.MKO"));
    d.accept();
    EXPECT_EQ(d.result(), plat::qt::dialog::Ok);
    EXPECT_EQ(oppsett.KjoreMakro, UT_FraPath(mappe / "arbeid" / "a" / "b" / "dypt.MKO"));
}

// A bare name gets the folder and ".mko"; an absolute path keeps its own extension. "../x" in
// "/m/mko" is resolved to "/m/x.mko". Text that is empty or ends in a slash names no file and
// gives an empty path.
TEST_F(MakroDialogTest, InnspillingsfilensFulleSti)
{
    struct Tilfelle {
        std::u16string tekst, katalog, ut;
    };
    const std::vector<Tilfelle> t = {
        {u"test", u"/arb", u"/arb/test.mko"},
        {u"/a/b.txt", u"/arb", u"/a/b.txt"},
        {u"../x", u"/m/mko", u"/m/x.mko"},
        {u"/arb/", u"/arb", u""},
        {u"", u"/arb", u""},
    };
    for (const auto& x : t)
        EXPECT_EQ(dlgFilMakroInnspilling::FullSti(x.tekst, x.katalog), x.ut);

    oppsett.Makrofil = u"";
    dlgFilMakroInnspilling d(&oppsett, nullptr);
    d.show();
    EXPECT_FALSE(d.Makro()->isEnabled());
    // The file does not exist: accepting only completes the name "opptak" against the working
    // folder and stores it.
    d.Filnavn()->setText(QStringLiteral("opptak"));
    d.accept();
    EXPECT_EQ(oppsett.Makrofil, UT_FraPath(mappe / "arbeid" / "opptak.mko"));
    EXPECT_EQ(oppsett.Radio, 0);
}

} // namespace

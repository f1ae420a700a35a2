// The linked documents: the filter as a table over files made for the test,
// the values of the current group, and the dialog with a recording opener
// and recorded boxes.
#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <vector>

#include "AktTestHjelp.h"
#include "Bildelenker.h"
#include "Lenkedokument.h"
#include "Notify.h"
#include "UT_Sti.h"
#include "Utf.h"
#include "cAktGruppe.h"
#include "dlgVisLink.h"

namespace fs = std::filesystem;

namespace {

// Lays out real files and links for the filter to examine, and replaces the opener, the question
// and the message box with recorders, so nothing is started on the machine.
class LenkeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mappe = TestMappe() / "data";
        fs::create_directories(mappe / "under");
        SkrivFil("data/rapport.pdf", "%PDF");
        SkrivFil("data/under/bilde.png", "png");
        SkrivFil("data/skript.sh", "#!/bin/sh\n");
        ::chmod((mappe / "skript.sh").c_str(), 0755);
        SkrivFil("data/start.desktop", "[Desktop Entry]\n");
        // The same ending in capitals, for checking that the filter ignores case in it.
        SkrivFil("data/START.DESKTOP", "[Desktop Entry]\n");
        std::error_code ec;
        // create_symlink throws if the name is already taken, so a link left by an earlier test is
        // removed first.
        fs::remove(mappe / "lenke.pdf", ec);
        // The name ends in .pdf but the target is an executable script; the filter has to judge
        // what the link leads to.
        fs::create_symlink(mappe / "skript.sh", mappe / "lenke.pdf");
        fs::remove(mappe / "skrivebord.txt", ec);
        fs::create_symlink(mappe / "start.desktop", mappe / "skrivebord.txt");
        forrigeHook = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            if (r.kind != plat::NotifyKind::Debug)
                bokser.emplace_back(r.text);
            return plat::NotifyAnswer::Ok;
        });
        // Returns true as a successful opener would, and keeps the target for comparison.
        ViSettLenkeAapner([this](std::u16string_view l) {
            aapnet.emplace_back(l);
            return true;
        });
        // svar is read when the question comes, so a test can change the answer between two calls.
        ViSettLenkeBekreftelse([this](std::u16string_view m) {
            spurt.emplace_back(m);
            return svar;
        });
    }
    void TearDown() override
    {
        // These callbacks capture this, so they are removed before the fixture is destroyed.
        plat::setNotifyHook(forrigeHook);
        ViSettLenkeAapner({});
        ViSettLenkeBekreftelse({});
        AktGruppe().Nullstill();
        AktGruppe().Sett(nullptr, nullptr);
    }
    // The full path of a name in the data folder, in the UTF-16 form that the functions under test
    // return.
    std::u16string i(const char* navn) const { return plat::fromUtf8((mappe / navn).string()); }

    fs::path mappe;
    // Messages shown, targets opened and questions asked, in the order they came.
    std::vector<std::u16string> bokser, aapnet, spurt;
    bool svar = true;
    plat::NotifyHook forrigeHook;
};

TEST_F(LenkeTest, FilterSomTabell)
{
    // Columns: the value as it stands in the data, whether it may be opened, and the resulting
    // target. The target is filled in for refused values too. Blanks around an address are
    // trimmed, its scheme is matched in any case but kept as written, and an address without a
    // host is refused.
    const struct {
        std::u16string verdi;
        bool ok;
        std::u16string maal;
    } tabell[] = {
        {u"http://kart.example/a?b=1", true, u"http://kart.example/a?b=1"},
        {u"HTTPS://kart.example/", true, u"HTTPS://kart.example/"},
        {u"  https://kart.example/x  ", true, u"https://kart.example/x"},
        {i("rapport.pdf"), true, i("rapport.pdf")},
        // Relative: from the data file's folder, not the current one.
        {u"under/bilde.png", true, i("under/bilde.png")},
        {u"./under/../rapport.pdf", true, i("rapport.pdf")},
        {i("skript.sh"), false, i("skript.sh")},
        {u"skript.sh", false, i("skript.sh")},
        {i("start.desktop"), false, i("start.desktop")},
        {u"START.DESKTOP", false, i("START.DESKTOP")},
        {u"lenke.pdf", false, i("lenke.pdf")},         // a link to a program
        {u"skrivebord.txt", false, i("skrivebord.txt")}, // a link to a desktop entry
        {u"under", false, i("under")},
        {u"finnes-ikke.pdf", false, i("finnes-ikke.pdf")},
        {u"javascript:alert(1)", false, u"javascript:alert(1)"},
        {u"file:///bin/sh", false, u"file:///bin/sh"},
        {u"smb://tjener/del", false, u"smb://tjener/del"},
        {u"http://", false, u"http://"},
        {u"https:///etc/passwd", false, u"https:///etc/passwd"},
        {u"https://a.example/\nx", false, u"https://a.example/\nx"},
        {u"", false, u""},
    };
    for (const auto& t : tabell) {
        const ViLenkemaal m = ViTolkLenke(t.verdi, mappe);
        EXPECT_EQ(m.ok, t.ok) << plat::toUtf8(t.verdi) << ": " << plat::toUtf8(m.grunn);
        EXPECT_EQ(m.maal, t.maal) << plat::toUtf8(t.verdi);
        // Ties the two fields together: a reason is given exactly when the value is refused.
        EXPECT_EQ(m.grunn.empty(), t.ok) << plat::toUtf8(t.verdi);
    }
}

TEST_F(LenkeTest, BekreftesFoerDetAapnes)
{
    EXPECT_TRUE(ViAapneLenkedokument(u"rapport.pdf", mappe));
    ASSERT_EQ(spurt.size(), 1u);
    // The question shows the full path, not the relative value, so the user confirms the file that
    // will really open.
    EXPECT_EQ(spurt[0], i("rapport.pdf"));
    EXPECT_EQ(aapnet, std::vector<std::u16string>{i("rapport.pdf")});
    // No: nothing opened, nothing failed.
    svar = false;
    // A no from the user is not an error: the call returns true while aapnet stays at one.
    EXPECT_TRUE(ViAapneLenkedokument(u"https://kart.example/", mappe));
    EXPECT_EQ(aapnet.size(), 1u);
    // Refused: a box, no question, nothing opened.
    svar = true;
    EXPECT_FALSE(ViAapneLenkedokument(u"skript.sh", mappe));
    // Still the two earlier questions; the filter refuses before the user is asked.
    EXPECT_EQ(spurt.size(), 2u);
    EXPECT_EQ(aapnet.size(), 1u);
    ASSERT_EQ(bokser.size(), 1u);
    EXPECT_NE(bokser[0].find(u"Programmer startes ikke herfra."), std::u16string::npos);
}

TEST_F(LenkeTest, DialogenSortererOgBlirVedFeil)
{
    AktTestAdmin a;
    const auto sti = mappe / "lenker.sos";
    {
        const std::string hode = ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
                                 "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 1000 1000\n"
                                 "..ZOZO-VERSJON 4.60\n";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before LC_OpenSos reads it.
        std::ofstream(sti) << hode
                           << ".PUNKT 1:\n..OBJTYPE P\n..LINK \"under/bilde.png\"\n..LINK \"rapport.pdf\"\n"
                              "..DOKUMENT \"https://kart.example/d\"\n..LINK \"finnes-ikke.pdf\"\n"
                              "..LINK \"rapport.pdf\"\n..NØ\n100 100\n.SLUTT\n";
    }
    int16_t status = 0;
    LC_FILADM* fil = nullptr;
    ASSERT_TRUE(a.Fg().LC_OpenSos(U16(sti), LC_IDX_BYGG, 0, &fil, &status));
    const LC_BGR g = a.Gruppe(fil, 1);
    ASSERT_TRUE(AktGruppe().SettGruppe(&a.Fg(), &g, 1));

    fs::path funnet;
    // Values come in file order with duplicates kept, and the ..DOKUMENT line among them is left
    // out.
    EXPECT_EQ(ViHentLenkeverdier(u"..LINK", &funnet),
              (std::vector<std::u16string>{u"under/bilde.png", u"rapport.pdf", u"finnes-ikke.pdf", u"rapport.pdf"}));
    // The folder of the data file, which relative values are resolved against.
    EXPECT_EQ(funnet, mappe);
    EXPECT_EQ(ViHentLenkeverdier(u"..DOKUMENT", nullptr), std::vector<std::u16string>{u"https://kart.example/d"});

    dlgVisLink d(u"..LINK", nullptr);
    d.show();
    QListWidget* l = d.Liste();
    // The duplicate stays in the list too; the dialog sorts the values but does not merge them.
    ASSERT_EQ(l->count(), 4);
    EXPECT_EQ(d.Egenskap()->text(), QStringLiteral("..LINK"));
    EXPECT_EQ(l->item(0)->text(), QStringLiteral("finnes-ikke.pdf"));
    EXPECT_EQ(l->item(1)->text(), QStringLiteral("rapport.pdf"));
    EXPECT_EQ(l->item(2)->text(), QStringLiteral("rapport.pdf"));
    EXPECT_EQ(l->item(3)->text(), QStringLiteral("under/bilde.png"));
    // The missing file and a good one: the good one opens, one box, the
    // dialog stays.
    l->item(0)->setSelected(true);
    // Items 0 and 3 are the missing file and the picture, so the failure comes before the good one
    // in the list.
    l->item(3)->setSelected(true);
    // Sends the OK notification straight to the dialog, without a mouse click.
    d.Varsle(plat::qt::dialog::Ok, 0);
    EXPECT_EQ(aapnet, std::vector<std::u16string>{i("under/bilde.png")});
    ASSERT_EQ(bokser.size(), 1u);
    EXPECT_NE(bokser[0].find(u"Filen finnes ikke."), std::u16string::npos);
    EXPECT_TRUE(d.isVisible());
    // Only good ones: the dialog closes.
    l->item(0)->setSelected(false);
    // Item 3 is still selected from the first round, so this OK opens two documents.
    l->item(1)->setSelected(true);
    d.Varsle(plat::qt::dialog::Ok, 0);
    EXPECT_FALSE(d.isVisible());
    // One from the first round and two from the second; the picture is opened again.
    EXPECT_EQ(aapnet.size(), 3u);
}

} // namespace

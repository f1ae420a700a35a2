// "Tegn/Hode" zooms the map to the area a chosen file's head declares;
// "Red/Hode" writes an edited head back into its file.
#include <gtest/gtest.h>

#include <QtWidgets/QListWidget>
#include <QtWidgets/QPlainTextEdit>

#include <algorithm>
#include <fstream>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CMainFrame.h"
#include "KovlaTestHjelp.h"
#include "UT_Sti.h"
#include "UiThread.h"
#include "Utf.h"
#include "VinduTestHjelp.h"
#include "dlgRedGinfo.h"
#include "dlgTegnHode.h"

namespace fs = std::filesystem;

namespace {

// A file "Kvadrat.sos" whose head declares the area (a0, n0)-(a1, n1).
fs::path skrivOmraade(const fs::path& mappe, int a0, int n0, int a1, int n1)
{
    fs::create_directories(mappe);
    const fs::path fil = mappe / "Kvadrat.sos";
    std::ofstream ut(fil, std::ios::binary);
    ut << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n...ENHET 1\r\n"
       << "..OMRÅDE\r\n...MIN-NØ " << n0 << ' ' << a0 << "\r\n...MAX-NØ " << n1 << ' ' << a1 << "\r\n"
       << ".PUNKT 1:\r\n..OBJTYPE Testpunkt\r\n..NØ\r\n" << (n0 + n1) / 2 << ' ' << (a0 + a1) / 2 << "\r\n.SLUTT\r\n";
    return fil;
}

class TegnHodeTest : public testing::Test {
protected:
    void TearDown() override { AvsluttProgram(app); }
    // The middle of the view and its width.
    std::array<double, 3> midtOgBredde() const
    {
        const std::array<double, 8> h = app->View()->Hjorner();
        const auto [a0, a1] = std::minmax({h[0], h[2], h[4], h[6]});
        const auto [n0, n1] = std::minmax({h[1], h[3], h[5], h[7]});
        return {(a0 + a1) / 2, (n0 + n1) / 2, a1 - a0};
    }
    BoksOpptak bokser;
    std::unique_ptr<CKovlaApp> app;
};

} // namespace

// A file of each layer under the same name: two lines "Kvadrat", each with
// its own file. Nothing chosen only closes; the last line chosen of the two
// lists is the one zoomed to.
TEST_F(TegnHodeTest, TegnHodeZoomerTilFilensOmraade)
{
    const fs::path mappe = NyMappe("tegnhode");
    const fs::path forgrunn = skrivOmraade(mappe / "a", 0, 0, 1000, 1000);
    const fs::path bakgrunn = skrivOmraade(mappe / "b", 50000, 70000, 52000, 71000);
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(forgrunn)}, 1));
    ASSERT_TRUE(app->Dokument()->AapneDatafil(UT_FraPath(bakgrunn), true, false));
    ASSERT_TRUE(SpinnTil([&] { return app->Dokument()->AntallFiler() == 2; }));
    const auto foer = midtOgBredde();

    struct Tilfelle {
        const char* navn;
        std::vector<int> lister; // chosen in this order: 0 foreground, 1 background
        std::array<double, 4> omraade; // expected: none, or the file's area
    };
    const Tilfelle tilfeller[] = {
        {"ingen", {}, {}},
        {"forgrunn", {0}, {0, 0, 1000, 1000}},
        {"forgrunn-saa-bakgrunn", {0, 1}, {50000, 70000, 52000, 71000}},
        {"bakgrunn-saa-forgrunn", {1, 0}, {0, 0, 1000, 1000}},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        ASSERT_TRUE(KjorKommandoMedDialog<dlgTegnHode>(*app, 32847, [&](dlgTegnHode& d) {
            ASSERT_EQ(d.Forgrunn()->count(), 1);
            ASSERT_EQ(d.Bakgrunn()->count(), 1);
            EXPECT_EQ(d.Forgrunn()->item(0)->text(), QStringLiteral("Kvadrat"));
            EXPECT_EQ(d.Bakgrunn()->item(0)->text(), QStringLiteral("Kvadrat"));
            for (int l : t.lister) {
                QListWidget* liste = l == 0 ? d.Forgrunn() : d.Bakgrunn();
                liste->setCurrentRow(0);
                liste->item(0)->setSelected(true);
                // Choosing in one list clears the other.
                EXPECT_TRUE((l == 0 ? d.Bakgrunn() : d.Forgrunn())->selectedItems().isEmpty());
            }
            d.accept();
        }));
        Spinn();
        const auto etter = midtOgBredde();
        if (t.lister.empty()) {
            EXPECT_DOUBLE_EQ(etter[0], foer[0]);
            EXPECT_DOUBLE_EQ(etter[2], foer[2]);
            continue;
        }
        const auto& o = t.omraade;
        EXPECT_NEAR(etter[0], (o[0] + o[2]) / 2, (o[2] - o[0]) * 0.05);
        EXPECT_NEAR(etter[1], (o[1] + o[3]) / 2, (o[3] - o[1]) * 0.25);
        EXPECT_GE(etter[2], o[2] - o[0]);
        EXPECT_LT(etter[2], (o[2] - o[0]) * 3);
    }
    EXPECT_TRUE(bokser.Bokser().empty());
}

// The head of a fetched extract names its layer in quotes. A line added in
// Red > Hodet leaves that line as it was and is taken; a changed layer is
// refused.
TEST_F(TegnHodeTest, RedHodeGodtarUendretGavlolagISitater)
{
    struct Tilfelle {
        const char* navn;
        const char* lag; // the layer line as the user leaves it
        bool nektet;
    };
    const Tilfelle tilfeller[] = {
        {"bare_kommentar", "..GAVLO-LAG \"a\"", false},
        {"uten_sitater", "..GAVLO-LAG a", false},
        {"annet_lag", "..GAVLO-LAG \"b\"", true},
    };
    for (const Tilfelle& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        const fs::path mappe = NyMappe(std::string("gavlolag-") + t.navn);
        const fs::path fil = mappe / "Uttrekk.sos";
        std::ofstream(fil, std::ios::binary)
            << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n"
               "..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 1000 1000\r\n..GAVLO-LAG \"a\"\r\n"
               ".PUNKT 1:\r\n..OBJTYPE Testpunkt\r\n..NØ\r\n500 500\r\n.SLUTT\r\n";
        ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
        const size_t foer = bokser.Tekster().size();
        ASSERT_TRUE(KjorKommandoMedDialog<dlgRedHode>(*app, 32812, [&](dlgRedHode& d) {
            QString tekst = QString::fromStdU16String(d.Tekst());
            ASSERT_TRUE(tekst.contains(QStringLiteral("..GAVLO-LAG \"a\""))) << tekst.toStdString();
            tekst.replace(QStringLiteral("..GAVLO-LAG \"a\""), QString::fromUtf8(t.lag));
            d.Felt()->setPlainText(tekst + QStringLiteral("\r\n..EIER \"Hentet for kontroll\""));
            d.accept();
        }));
        Spinn();
        std::vector<std::u16string> tekster = bokser.Tekster();
        tekster.erase(tekster.begin(), tekster.begin() + static_cast<std::ptrdiff_t>(foer));
        const bool nektet = std::any_of(tekster.begin(), tekster.end(), [](const std::u16string& b) {
            return b.find(u"Kan ikke endre ..GAVLO-LAG") != std::u16string::npos;
        });
        EXPECT_EQ(nektet, t.nektet) << bokser.Liste();
        if (!t.nektet) {
            EXPECT_TRUE(tekster.empty()) << bokser.Liste();
        }
        app->Dokument()->StengAlleFiler(true);
        const std::string etter = LesFil(fil);
        EXPECT_NE(etter.find("..EIER \"Hentet for kontroll\""), std::string::npos) << etter;
        EXPECT_NE(etter.find("..GAVLO-LAG \"a\"") == std::string::npos ? etter.find("..GAVLO-LAG a")
                                                                          : etter.find("..GAVLO-LAG \"a\""),
                  std::string::npos)
            << etter;
        EXPECT_EQ(etter.find("..GAVLO-LAG \"b\""), std::string::npos) << etter;
        AvsluttProgram(app);
    }
}

// The head edited in its dialog goes into the file when the file closes; a
// cancelled dialog changes nothing.
TEST_F(TegnHodeTest, RedHodeSkriverHodetTilbake)
{
    const fs::path fil = skrivOmraade(NyMappe("redhode") / "a", 0, 0, 1000, 1000);
    ASSERT_TRUE(StartProgram(app, {UT_FraPath(fil)}, 1));
    const std::string foer = LesFil(fil);
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        ASSERT_TRUE(KjorKommandoMedDialog<dlgRedHode>(*app, 32812, [&](dlgRedHode& d) {
            const std::u16string tekst = d.Tekst();
            EXPECT_NE(tekst.find(u"..OMRÅDE"), std::u16string::npos);
            d.Felt()->setPlainText(QString::fromStdU16String(tekst) + QStringLiteral("\r\n..EIER \"Redigert\""));
            if (ok)
                d.accept();
            else
                d.reject();
        }));
        EXPECT_TRUE(bokser.Bokser().empty()) << plat::toUtf8(bokser.Bokser().front().tekst);
    }
    app->Dokument()->StengAlleFiler(true);
    const std::string etter = LesFil(fil);
    EXPECT_NE(etter.find("..EIER \"Redigert\""), std::string::npos) << etter;
    EXPECT_EQ(etter.find("..EIER"), etter.rfind("..EIER")) << "written once: the cancel wrote nothing";
    EXPECT_NE(etter.find("...MAX-NØ 1000 1000"), std::string::npos) << "the rest of the head kept";
    EXPECT_NE(etter.find(".PUNKT 1:"), std::string::npos);
    EXPECT_NE(foer, etter);
}

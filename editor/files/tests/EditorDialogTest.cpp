// The text-editor dialog, the statistics text and the exit dialog's rule.
#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Notify.h"
#include "UT_Sti.h"
#include "cOppsett.h"
#include "dlgKovlaEditor.h"
#include "dlgOmKovla.h"

namespace fs = std::filesystem;

namespace {

std::string edLes(const fs::path& p)
{
    std::ifstream inn(p, std::ios::binary);
    std::stringstream s;
    s << inn.rdbuf();
    return s.str();
}

class EditorDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        mappe = fs::temp_directory_path() / ("editordialog-" + std::to_string(::getpid()));
        fs::create_directories(mappe);
        forrige = plat::setNotifyHook([this](const plat::NotifyRequest& r) {
            bokser.emplace_back(r.text);
            return plat::NotifyAnswer::Yes;
        });
    }
    void TearDown() override
    {
        plat::setNotifyHook(forrige);
        fs::remove_all(mappe);
    }
    fs::path mappe;
    std::vector<std::u16string> bokser;
    plat::NotifyHook forrige;
};

TEST_F(EditorDialogTest, LesbarViserBareTekstFontOgLukk)
{
    dlgKovlaEditor d(false, nullptr);
    d.show();
    EXPECT_TRUE(d.Felt()->isReadOnly());
    EXPECT_FALSE(d.Knapp(12004)->isVisible());
    EXPECT_FALSE(d.Knapp(12005)->isVisible());
    EXPECT_FALSE(d.Knapp(2)->isVisible());
    EXPECT_TRUE(d.Knapp(12009)->isVisible());
    EXPECT_EQ(d.Knapp(1)->text(), QStringLiteral("Lukk"));
    d.reject();
}

TEST_F(EditorDialogTest, LesOgSkrivFil)
{
    dlgKovlaEditor d(true, nullptr);
    // Whole long lines, trailing blanks gone.
    const std::string lang(100000, 'x');
    std::ofstream(mappe / "inn.txt") << "en  \r\nto\t\n" << lang << "\n";
    ASSERT_TRUE(d.LesFil(UT_FraPath(mappe / "inn.txt"), true));
    EXPECT_EQ(d.Tekst(), u"en\nto\n" + std::u16string(100000, u'x') + u"\n");
    EXPECT_TRUE(d.Endret());
    EXPECT_FALSE(d.LesFil(UT_FraPath(mappe / "mangler.txt"), true));
    EXPECT_EQ(bokser.back(), u"Tekstfil " + UT_FraPath(mappe / "mangler.txt") + u" kan ikke leses !");

    d.SettTekst(u"a\nb");
    // Appending needs the file; replacing writes CR LF in UTF-8.
    EXPECT_FALSE(d.SkrivFil(UT_FraPath(mappe / "ut.txt"), true, false));
    EXPECT_EQ(bokser.back(), u"Tekstfil " + UT_FraPath(mappe / "ut.txt") + u" kan ikke skrives !");
    EXPECT_TRUE(d.SkrivFil(UT_FraPath(mappe / "ut.txt"), true, true));
    EXPECT_EQ(edLes(mappe / "ut.txt"), "a\r\nb");
    EXPECT_TRUE(d.SkrivFil(UT_FraPath(mappe / "ut.txt"), true, false));
    EXPECT_EQ(edLes(mappe / "ut.txt"), "a\r\nba\r\nb");
    // A folder that is not there: refused, nothing left behind.
    EXPECT_FALSE(d.SkrivFil(UT_FraPath(mappe / "ingen" / "ut.txt"), true, true));
    EXPECT_FALSE(fs::exists(mappe / "ingen"));
}

// A file is read in its own set, as the file base reads lines (UTF-8 when a
// line is, else the 8-bit set), and an unchanged text goes back in that set,
// byte for byte. The 8-bit and UTF-16 forms of the files come from iconv.
TEST_F(EditorDialogTest, TekstfilTilbakeITegnsettetDenHadde)
{
    const std::string utf8 = "Blåbær og rød\r\nÆØÅ æøå\r\nascii\r\n";
    std::ofstream(mappe / "utf8.txt", std::ios::binary) << utf8;
    const auto iconv = [&](const char* fra, const char* til, const fs::path& inn, const fs::path& ut) {
        const std::string kmd =
            std::string("iconv -f ") + fra + " -t " + til + " '" + inn.string() + "' > '" + ut.string() + "'";
        return std::system(kmd.c_str()) == 0;
    };
    ASSERT_TRUE(iconv("UTF-8", "ISO-8859-1", mappe / "utf8.txt", mappe / "latin1.txt"));
    std::ofstream(mappe / "bom.txt", std::ios::binary) << "\xEF\xBB\xBF" << utf8;
    struct Tilfelle {
        const char* navn;
        fs::path fil;
    };
    for (const Tilfelle& t : {Tilfelle{"ISO 8859-1", mappe / "latin1.txt"}, Tilfelle{"UTF-8", mappe / "utf8.txt"},
                              Tilfelle{"UTF-8 with byte-order mark", mappe / "bom.txt"}}) {
        SCOPED_TRACE(t.navn);
        dlgKovlaEditor d(true, nullptr);
        ASSERT_TRUE(d.LesFil(UT_FraPath(t.fil), true));
        // What the field shows is iconv's reading of the file.
        ASSERT_TRUE(iconv(t.fil == mappe / "latin1.txt" ? "ISO-8859-1" : "UTF-8", "UTF-16LE", t.fil, mappe / "u16"));
        std::string u16 = edLes(mappe / "u16");
        std::u16string ventet;
        for (size_t i = 0; i + 1 < u16.size(); i += 2)
            ventet += static_cast<char16_t>(static_cast<unsigned char>(u16[i]) | static_cast<unsigned char>(u16[i + 1]) << 8);
        if (!ventet.empty() && ventet[0] == u'\xFEFF')
            ventet.erase(0, 1);
        std::u16string vist = d.Tekst();
        std::u16string medCrLf;
        for (char16_t c : vist)
            medCrLf += c == u'\n' ? std::u16string(u"\r\n") : std::u16string(1, c);
        EXPECT_EQ(medCrLf, ventet);
        ASSERT_TRUE(d.SkrivFil(UT_FraPath(mappe / "ut.txt"), false, true));
        const std::string kmd = "cmp -s '" + t.fil.string() + "' '" + (mappe / "ut.txt").string() + "'";
        EXPECT_EQ(std::system(kmd.c_str()), 0) << edLes(mappe / "ut.txt");
    }

    // A character the 8-bit set lacks: the text goes in UTF-8 then, nothing lost.
    dlgKovlaEditor d(true, nullptr);
    ASSERT_TRUE(d.LesFil(UT_FraPath(mappe / "latin1.txt"), true));
    d.SettTekst(u"Blåbær €\n");
    ASSERT_TRUE(d.SkrivFil(UT_FraPath(mappe / "ut.txt"), false, true));
    EXPECT_EQ(edLes(mappe / "ut.txt"), "Blåbær €\r\n");
}

TEST_F(EditorDialogTest, BasestatistikkOgAvslutt)
{
    cLagStatistikk f;
    f.navn = u"Forgrunn";
    f.filer = 2;
    f.grupper = 1234;
    f.punkt = 1234567;
    f.forgrunn = true;
    const std::u16string t = LagBasestatistikk({f});
    EXPECT_NE(t.find(u"Forgrunn\r\n   Kommandofil: \r\n   Antall filer: 2\r\n   Antall datagrupper: 1 234\r\n"
                     u"   Antall punkt: 1 234 567\r\n   Antall filer med valgte grupper: 0\r\n"),
              std::u16string::npos);
    EXPECT_NE(t.find(u"----- Totalt:\r\n   Antall datalag: 1\r\n"), std::u16string::npos);
    EXPECT_EQ(t.find(u"slettet"), std::u16string::npos);

    cOppsett o(nullptr);
    o.SlettIndeks = 0;
    o.Rens = 1;
    dlgAvslutt a(o, true, nullptr);
    a.show();
    // Cleaning the files deletes the index files as well.
    EXPECT_TRUE(a.SlettIndeks());
    EXPECT_FALSE(a.SlettIndeksBoks()->isEnabled());
    EXPECT_TRUE(a.RensBoks()->isEnabled());
    EXPECT_EQ(a.HentKontrollId(u"rens"), 13504);
    // Taken back, the index choice is the user's again; ticked, it is forced.
    a.RensBoks()->click();
    EXPECT_FALSE(a.Rens());
    EXPECT_TRUE(a.SlettIndeksBoks()->isEnabled());
    EXPECT_FALSE(a.SlettIndeks());
    a.RensBoks()->click();
    EXPECT_TRUE(a.SlettIndeks());
    a.reject();

    // Nothing to clean: not offered, whatever is stored.
    dlgAvslutt b(o, false, nullptr);
    b.show();
    EXPECT_FALSE(b.Rens());
    EXPECT_FALSE(b.RensBoks()->isEnabled());
    EXPECT_TRUE(b.SlettIndeksBoks()->isEnabled());
    b.reject();
}

// The confirmation ends with its button's number; Spor is true for "&Ja"
// only, and the dialog sits in the main window's lower right corner.
TEST_F(EditorDialogTest, BekreftSvarerJaEllerNei)
{
    QWidget hoved;
    hoved.setGeometry(100, 100, 800, 600);
    hoved.show();
    struct Tilfelle {
        int knapp; // 0: closed without a button
        bool ja;
    };
    for (const Tilfelle t : {Tilfelle{dlgBekreft::kJa, true}, Tilfelle{dlgBekreft::kNei, false}, Tilfelle{0, false}}) {
        QRect plass;
        QString tekst;
        QTimer svar;
        QObject::connect(&svar, &QTimer::timeout, [&] {
            auto* d = dynamic_cast<dlgBekreft*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible())
                return;
            svar.stop();
            plass = d->frameGeometry();
            tekst = d->findChild<QPlainTextEdit*>()->toPlainText();
            if (t.knapp == 0)
                d->reject();
            else
                qobject_cast<QPushButton*>(d->item(t.knapp))->click();
        });
        svar.start(10);
        EXPECT_EQ(dlgBekreft::Spor(u"OK utvalg-polygon?", &hoved), t.ja) << t.knapp;
        EXPECT_EQ(tekst, QStringLiteral("OK utvalg-polygon?"));
        EXPECT_EQ(plass.right(), hoved.frameGeometry().right());
        EXPECT_EQ(plass.bottom(), hoved.frameGeometry().bottom() - 23);
    }
}

} // namespace

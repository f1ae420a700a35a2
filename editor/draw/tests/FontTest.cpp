// Faces missing on the machine: drawn in an installed face (fontconfig's
// substitute or a free system font), without boxes, the same on every redraw.
#include <gtest/gtest.h>

#include <QtGui/QFontDatabase>

#include <set>

#include "GH_Tegner.h"
#include "TegneTestBilde.h"

namespace {

bool fontInstallert(const std::u16string& navn)
{
    for (const QString& f : QFontDatabase::families())
        if (f.compare(QString::fromStdU16String(navn), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TEST(Font, ManglendeFaceFaarEnInstallert)
{
    for (const char16_t* navn : {u"Arial", u"Finnes Ikke Noensinne", u"Times New Roman", u"DejaVu Sans"}) {
        const std::u16string valgt = GH_LosFont(navn);
        EXPECT_TRUE(fontInstallert(valgt)) << std::string(valgt.begin(), valgt.end());
        EXPECT_EQ(GH_LosFont(navn), valgt); // remembered
    }
    EXPECT_EQ(GH_LosFont(u"DejaVu Sans"), u"DejaVu Sans");
}

TEST(Font, TegnesUtenBokserHverGang)
{
    BoksOpptak bokser;
    const std::string regler = ".INKLUDER-FONT \"Finnes Ikke Noensinne\" 2\n"
                               ".GRUPPE-UTVALG Navn\n..VELG ..OBJTYPE = Navn\n..BRUK-REGEL Navn\n"
                               ".DEF-TEGNEREGEL Navn\n..TEGN-TEKST\n...TEKST ..STRENG\n...FONT 2\n"
                               "...DIMENSJON 5\n";
    Tegning d(".TEKST 1:\n..OBJTYPE Navn\n..STRENG \"Hamar\"\n..NØ\n" + nø(20, 100), regler);
    ASSERT_EQ(d.lest, 1);
    int forrige = -1;
    for (int gang = 0; gang < 3; ++gang) {
        d.bilde.fill(kHvit);
        d.TegnAlle();
        const int n = d.TellIkkeHvit(0, 1, 199, 199);
        EXPECT_GT(n, 40);
        if (forrige >= 0) {
            EXPECT_EQ(n, forrige);
        }
        forrige = n;
    }
    EXPECT_TRUE(bokser.bokser.empty());
}

// The machine's families as the check sees them (case does not matter).
struct Fontsett {
    explicit Fontsett(std::set<std::u16string> familier) : familier_(std::move(familier))
    {
        forrige_ = TR_SettFontSjekk([this](std::u16string_view navn) {
            for (const std::u16string& f : familier_)
                if (QString::fromStdU16String(f).compare(QString::fromStdU16String(std::u16string(navn)),
                                                         Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        });
    }
    ~Fontsett() { TR_SettFontSjekk(forrige_); }
    std::set<std::u16string> familier_;
    TR_FontSjekk forrige_;
};

TEST(Font, StilordetsNorskeEllerEngelskeTvilling)
{
    Fontsett f({u"Arial", u"Arial Halvfet", u"Times Halvfet Kursiv", u"Verdana Bold", u"Georgia Italic"});
    struct Tilfelle {
        const char16_t* navn;
        const char16_t* funnet; // null: none
    };
    const Tilfelle tabell[] = {
        {u"Arial", u"Arial"},
        {u"arial halvfet", u"arial halvfet"},
        {u"Arial Bold", u"ARIAL Halvfet"},
        {u"Times Bold Italic", u"TIMES Halvfet Kursiv"},
        {u"Verdana Halvfet", u"VERDANA Bold"},
        {u"Georgia Kursiv", u"GEORGIA Italic"},
        {u"Ukjent Bold", nullptr},
        {u"Arial Medium", nullptr},
    };
    for (const Tilfelle& t : tabell) {
        std::u16string navn = t.navn;
        SCOPED_TRACE(std::string(navn.begin(), navn.end()));
        EXPECT_EQ(cTegneregler::FinnFontnavn(navn), t.funnet != nullptr);
        EXPECT_EQ(navn, t.funnet ? t.funnet : t.navn);
    }
}

TEST(Font, InkluderFontTarVarianten)
{
    // The reader keeps the variant that exists, and says nothing of it.
    Fontsett f({u"Arial Halvfet"});
    BoksOpptak bokser;
    ::testing::internal::CaptureStderr();
    Tegning d(".TEKST 1:\n..OBJTYPE Navn\n..STRENG \"Hamar\"\n..NØ\n" + nø(20, 100),
              ".INKLUDER-FONT \"Arial Bold\" 3 1.5\n");
    const std::string logg = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(d.lest, 1);
    ASSERT_NE(d.regel->HentFontNavn(3), nullptr);
    EXPECT_EQ(*d.regel->HentFontNavn(3), u"ARIAL Halvfet");
    EXPECT_EQ(logg.find("ikke tilgjengelig"), std::string::npos) << logg;
    EXPECT_TRUE(bokser.bokser.empty());
}

} // namespace

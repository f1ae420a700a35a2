// Faces missing on the machine: drawn in an installed face (fontconfig's
// substitute or a free system font), without boxes, the same on every redraw.
#include <gtest/gtest.h>

#include <QtGui/QFontDatabase>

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

} // namespace

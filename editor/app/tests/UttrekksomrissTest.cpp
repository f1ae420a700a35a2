#include <gtest/gtest.h>

#include <QtGui/QImage>

#include "Datafilaapning.h"
#include "GH_Tegner.h"
#include "Surface.h"
#include "TegneJobb.h"
#include "Uttrekksomriss.h"
#include "cTegneflate.h"

namespace {

// The open extract's cut-out drawn through a white map: the fill colour
// inside, white outside, nothing while switched off or without rings.
QImage uttrekksomrissBilde()
{
    QImage bilde(200, 200, QImage::Format_ARGB32_Premultiplied);
    bilde.fill(Qt::white);
    plat::qt::Surface dc(bilde);
    cTegneflate flate;
    flate.Opprett(&dc, plat::qt::Rect{0, 0, 200, 200}, kFlateGittOpplosning, TR_SKJERM_OPPLOSNING, nullptr);
    flate.SettTransformasjon(0, 200, 200, 200, 200, 0, 0, 0, 200.0 / 200 * TR_SKJERM_OPPLOSNING, 0, 0);
    TegnUttrekksomriss(*flate.HentTegner());
    return bilde;
}

} // namespace

TEST(Uttrekksomriss, UtsnittTegnesGjennomKartet)
{
    // No data of an earlier program in this process cuts the outline.
    NullstillDataomraade();
    HentUttrekksregion().Tom();
    HentOppgaveregion().Tom();
    EXPECT_EQ(uttrekksomrissBilde().pixelColor(100, 100).rgb() & 0xFFFFFF, 0xFFFFFFu);
    HentUttrekksregion().LeggTil({{50, 50}, {150, 50}, {150, 150}, {50, 150}});
    const QImage b = uttrekksomrissBilde();
    // 0xC0C0E0 as blue-green-red: red E0, green C0, blue C0.
    EXPECT_EQ(b.pixelColor(100, 100).rgb() & 0xFFFFFF, 0xE0C0C0u);
    EXPECT_EQ(b.pixelColor(10, 10).rgb() & 0xFFFFFF, 0xFFFFFFu);
    SettVisUttrekksomriss(false);
    EXPECT_EQ(uttrekksomrissBilde().pixelColor(100, 100).rgb() & 0xFFFFFF, 0xFFFFFFu);
    SettVisUttrekksomriss(true);
    HentUttrekksregion().Tom();
}

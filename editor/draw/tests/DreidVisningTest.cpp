// Texts and point symbols without a direction of their own in a turned
// view: upright on the output, or turned with the map when the drawing
// set-up says so. Each turned drawing is compared pixel by pixel with the
// same group drawn in the unturned view: as it stands (upright) or turned
// by the view's own angle (with the map).
#include <gtest/gtest.h>

#include <QtGui/QTransform>

#include <cmath>
#include <ostream>
#include <numbers>

#include "TR_Visningsoppsett.h"
#include "TegneTestBilde.h"

namespace {

// The view turned by the angle (radians, counter-clockwise) about the
// picture's centre (100, 100), at the same scale.
void Drei(Tegning& d, double vinkel)
{
    const double c = std::cos(vinkel), s = std::sin(vinkel);
    const auto r = [&](double a, double n) {
        return std::pair{100 + (a - 100) * c - (n - 100) * s, 100 + (a - 100) * s + (n - 100) * c};
    };
    const auto [a1, n1] = r(0, 200);
    const auto [a2, n2] = r(200, 200);
    const auto [a3, n3] = r(200, 0);
    const auto [a4, n4] = r(0, 0);
    d.flate.SettTransformasjon(a1, n1, a2, n2, a3, n3, a4, n4, 3780.0, 5, 0);
}

// The dark pixels (not white) as a mask, grown by a pixel so that thin
// outlines a pixel apart still meet.
QImage Maske(const QImage& b)
{
    QImage m(b.size(), QImage::Format_Grayscale8);
    m.fill(0);
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if ((b.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (m.valid(x + dx, y + dy))
                            m.setPixel(x + dx, y + dy, 0xFFFFFF);
    return m;
}

// The centre of the dark pixels.
QPointF Midt(const QImage& m)
{
    double x = 0, y = 0;
    int n = 0;
    for (int j = 0; j < m.height(); ++j)
        for (int i = 0; i < m.width(); ++i)
            if (qGray(m.pixel(i, j)) > 127) {
                x += i;
                y += j;
                ++n;
            }
    return n ? QPointF(x / n, y / n) : QPointF();
}

// Shared dark pixels over dark pixels of either (1: the same shape), the
// shapes laid on each other by their centres: how a symbol is shifted onto
// its point is not what is compared, only how it stands.
double Overlapp(const QImage& a, const QImage& b)
{
    const QPointF d = Midt(b) - Midt(a);
    const int dx = static_cast<int>(std::lround(d.x())), dy = static_cast<int>(std::lround(d.y()));
    int begge = 0, noen = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool pa = qGray(a.pixel(x, y)) > 127;
            const bool pb = b.valid(x + dx, y + dy) && qGray(b.pixel(x + dx, y + dy)) > 127;
            begge += pa && pb;
            noen += pa || pb;
        }
    return noen ? static_cast<double>(begge) / noen : 0;
}

// The picture turned as the view turns the map: the pixel that shows a
// terrain point in the turned view shows it in the unturned one.
QImage SomKartet(const QImage& maske, const cTegneflate& dreid)
{
    int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    dreid.TerrengTilPiksel(100, 100, &x0, &y0);
    dreid.TerrengTilPiksel(150, 100, &x1, &y1);
    // East in the unturned view points right along the row.
    const double grader = std::atan2(y1 - y0, x1 - x0) * 180.0 / std::numbers::pi;
    QTransform t;
    t.translate(x0, y0).rotate(std::round(grader)).translate(-x0, -y0);
    QImage ut(maske.size(), QImage::Format_Grayscale8);
    ut.fill(0);
    const QTransform inv = t.inverted();
    for (int y = 0; y < ut.height(); ++y)
        for (int x = 0; x < ut.width(); ++x) {
            const QPointF p = inv.map(QPointF(x + 0.5, y + 0.5));
            const QPoint q(static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y())));
            if (maske.valid(q))
                ut.setPixel(x, y, maske.pixel(q));
        }
    return ut;
}

struct Tilfelle {
    const char* hva;
    std::string grupper;
    std::string regler;
    bool symbol; // the symbol setting, else the text setting
    bool roter;  // the setting on: turned with the map
};

const std::string kRegelhode = ".GRUPPE-UTVALG G\n..VELG ..OBJTYPE = G\n..BRUK-REGEL G\n"
                               ".DEF-TEGNEREGEL G\n";
// A long text of one point, and symbols far wider than high (a built-in
// square drawn as a rectangle) or high (a font character), at the centre.
const std::string kTekst = ".TEKST 1:\n..OBJTYPE G\n..STRENG \"HHHHHH\"\n..NØ\n" + nø(100, 100);
const std::string kTekstregel = kRegelhode + "..TEGN-TEKST\n...TEKST ..STRENG\n...DIMENSJON 6\n";
const std::string kPunkt = ".PUNKT 1:\n..OBJTYPE G\n..NØ\n" + nø(100, 100);
const std::string kFirkant = kRegelhode + "..TEGN-PUNKT\n...SYMBOL SG 4\n...DIMENSJON 2 10\n";
const std::string kFonttegn = ".INKLUDER-FONT Arial 3\n" + kRegelhode + "..TEGN-PUNKT\n...SYMBOL 3 73\n...DIMENSJON 12 0\n";

void PrintTo(const Tilfelle& t, std::ostream* os) { *os << t.hva; }

class DreidVisning : public testing::TestWithParam<Tilfelle> {};

TEST_P(DreidVisning, UtenRetningOppreistEllerMedKartet)
{
    const Tilfelle& t = GetParam();
    const std::string navn = std::string("-") + t.hva;
    Tegning rett(t.grupper, t.regler, 3780.0, navn + "-rett");
    ASSERT_EQ(rett.lest, 1);
    rett.TegnAlle();
    const QImage forbilde = Maske(rett.bilde.image());

    Tegning dreid(t.grupper, t.regler, 3780.0, navn + "-dreid");
    ASSERT_EQ(dreid.lest, 1);
    Drei(dreid, std::numbers::pi / 2);
    // The setting reaches the rules as the drawing set-up hands it over.
    TR_Visningsoppsett o = TR_HentVisningsoppsett();
    const TR_Visningsoppsett foer = o;
    o.RoterTekstUtenRetning = !t.symbol && t.roter;
    o.RoterSymbolUtenRetning = t.symbol && t.roter;
    TR_SettVisningsoppsett(o);
    TR_SettLagvisning(*dreid.regel, 0, 0);
    TR_SettVisningsoppsett(foer);
    dreid.TegnAlle();
    const QImage bilde = Maske(dreid.bilde.image());
    ASSERT_GT(Overlapp(forbilde, forbilde), 0.0) << "drawn upright";
    ASSERT_GT(Overlapp(bilde, bilde), 0.0) << "drawn turned";

    const QImage oppreist = forbilde;
    const QImage medKartet = SomKartet(forbilde, dreid.flate);
    const double mot = Overlapp(bilde, t.roter ? medKartet : oppreist);
    const double ikke = Overlapp(bilde, t.roter ? oppreist : medKartet);
    EXPECT_GT(mot, 0.6) << "like the picture made " << (t.roter ? "turned with the map" : "upright");
    EXPECT_LT(ikke, 0.45);
}

INSTANTIATE_TEST_SUITE_P(
    Tilfeller, DreidVisning,
    testing::Values(Tilfelle{"tekst-oppreist", kTekst, kTekstregel, false, false},
                    Tilfelle{"tekst-med-kartet", kTekst, kTekstregel, false, true},
                    Tilfelle{"symbol-oppreist", kPunkt, kFirkant, true, false},
                    Tilfelle{"symbol-med-kartet", kPunkt, kFirkant, true, true},
                    Tilfelle{"fonttegn-oppreist", kPunkt, kFonttegn, true, false},
                    Tilfelle{"fonttegn-med-kartet", kPunkt, kFonttegn, true, true}),
    [](const testing::TestParamInfo<Tilfelle>& i) {
        std::string n = i.param.hva;
        for (char& c : n)
            if (c == '-')
                c = '_';
        return n;
    });

} // namespace

// The check marks' store: what is added stays until cleared, and the marks
// are drawn in their colour at their pen width and symbol size in pixels.
#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <filesystem>

#include "CTirbo.h"
#include "Kontrollmerker.h"
#include "TegneTestHjelp.h"

namespace {

// Terrain metres straight to pixels, north down the picture.
QImage kmTegn(double pikslerPerMm)
{
    QImage bilde(200, 200, QImage::Format_RGB32);
    bilde.fill(Qt::white);
    QPainter p(&bilde);
    KM_Tegn(p, [](double e, double n) { return QPointF(e, 200.0 - n); }, pikslerPerMm);
    return bilde;
}

// Red pixels (partly covered ones too) in a column or a row.
bool kmRod(QRgb p)
{
    return qRed(p) - qGreen(p) >= 60 && qGreen(p) == qBlue(p);
}

int kmIKolonne(const QImage& b, int x)
{
    int n = 0;
    for (int y = 0; y < b.height(); ++y)
        n += kmRod(b.pixel(x, y)) ? 1 : 0;
    return n;
}

int kmIRad(const QImage& b, int y)
{
    int n = 0;
    for (int x = 0; x < b.width(); ++x)
        n += kmRod(b.pixel(x, y)) ? 1 : 0;
    return n;
}

class Kontrollmerker : public testing::Test {
protected:
    void SetUp() override { KM_Nullstill(); }
    void TearDown() override { KM_Nullstill(); }
};

} // namespace

static_assert(KM_RgbFraColorRef(0x0000FF) == 0xFF0000);
static_assert(KM_RgbFraColorRef(0xFF8000) == 0x0080FF);

TEST_F(Kontrollmerker, LagresTilNullstilt)
{
    KM_LeggTilLinje({QPointF(0, 0), QPointF(10, 10)}, 0x12FF0000u, 100);
    KM_LeggTilSymbol(5, 5, 600, 500, 0x00FF00);
    KM_LeggTilLinje({}, 0xFF0000, 100); // nothing to draw: not kept
    const auto m = KM_Merker();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_FALSE(m[0].ErSymbol());
    EXPECT_EQ(m[0].rgb, 0xFF0000u);
    EXPECT_EQ(m[0].bredde, 100);
    EXPECT_TRUE(m[1].ErSymbol());
    EXPECT_EQ(m[1].symbol, 600);
    EXPECT_EQ(m[1].storrelse, 500);
    KM_Nullstill();
    EXPECT_TRUE(KM_Merker().empty());
    EXPECT_EQ(kmTegn(4.0), [] {
        QImage b(200, 200, QImage::Format_RGB32);
        b.fill(Qt::white);
        return b;
    }());
}

// Marks with a tag go again by their tag; findings (tag 0) stay.
TEST_F(Kontrollmerker, MerkerMedMerkelappFjernesForSeg)
{
    KM_LeggTilLinje({QPointF(0, 0), QPointF(10, 10)}, 0xFF0000, 100);
    KM_LeggTilLinje({QPointF(0, 0), QPointF(0, 10)}, 0x0000FF, 0, KM_FREMDRIFT);
    KM_LeggTilLinje({QPointF(1, 1), QPointF(2, 2)}, 0xFF00FF, 50, 77);
    KM_Fjern(KM_FREMDRIFT);
    auto m = KM_Merker();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].rgb, 0xFF0000u);
    EXPECT_EQ(m[1].merkelapp, 77);
    KM_Fjern(0);  // findings are not removed by tag
    KM_Fjern(77);
    m = KM_Merker();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].merkelapp, 0);
}

TEST_F(Kontrollmerker, LinjebreddeIHundredelerAvMillimeter)
{
    struct Tilfelle {
        int32_t bredde;
        double pikslerPerMm;
        int min, maks; // red pixels across the line
    };
    for (const Tilfelle t : {Tilfelle{100, 10.0, 9, 11}, Tilfelle{100, 4.0, 3, 5}, Tilfelle{0, 10.0, 1, 2},
                             Tilfelle{300, 4.0, 11, 13}}) {
        KM_Nullstill();
        KM_LeggTilLinje({QPointF(20, 100), QPointF(180, 100)}, 0xFF0000, t.bredde);
        const int n = kmIKolonne(kmTegn(t.pikslerPerMm), 100);
        EXPECT_GE(n, t.min) << t.bredde << " " << t.pikslerPerMm;
        EXPECT_LE(n, t.maks) << t.bredde << " " << t.pikslerPerMm;
    }
}

TEST_F(Kontrollmerker, SymbolerISinStorrelse)
{
    // Size 500 at 10 px/mm: 50 pixels across, pen 2 pixels. A plus (600,
    // 400) spans its centre row, a cross (5) crosses it in the middle, a
    // square (4) has its sides there and its lower edge 25 pixels below,
    // the small square (1) is 20 pixels across.
    struct Tilfelle {
        int16_t symbol;
        int rad;  // red pixels in the row through the centre
        int halv; // ... 12 pixels below it
        int kant; // ... 25 pixels below it
    };
    for (const Tilfelle t : {Tilfelle{600, 52, 3, 0}, Tilfelle{400, 52, 3, 0}, Tilfelle{5, 4, 6, 2},
                             Tilfelle{4, 6, 6, 52}, Tilfelle{1, 6, 0, 0}}) {
        KM_Nullstill();
        KM_LeggTilSymbol(100, 100, t.symbol, 500, 0xFF0000);
        const QImage b = kmTegn(10.0);
        EXPECT_NEAR(kmIRad(b, 100), t.rad, 3) << t.symbol;
        EXPECT_NEAR(kmIRad(b, 112), t.halv, 3) << t.symbol;
        EXPECT_NEAR(kmIRad(b, 125), t.kant, 3) << t.symbol;
    }
    // Too small to see is drawn a few pixels wide.
    KM_Nullstill();
    KM_LeggTilSymbol(100, 100, 600, 10, 0xFF0000);
    EXPECT_GE(kmIRad(kmTegn(4.0), 100), 5);
}

// A group's mark belongs to the group's file, a line or a point alone to
// none; the marks of a closed file go with it, the others stay.
TEST_F(Kontrollmerker, GruppensMerkeGaarMedFilen)
{
    const std::string hode = ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n...ENHET 0.01\n"
                             "..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 200 200\n";
    CTirbo base;
    std::vector<std::u16string> navn;
    for (const char* fil : {"merker/a.sos", "merker/b.sos"}) {
        const std::filesystem::path p =
            SkrivFil(fil, hode + ".KURVE 1:\n..OBJTYPE Veg\n..NØ\n1000 1000\n5000 5000\n.PUNKT 2:\n..OBJTYPE "
                              "Punkt\n..NØ\n2000 2000\n.SLUTT\n");
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        ASSERT_TRUE(base.LC_OpenSos(U16(p), LC_IDX_BYGG, 0, &f, &status));
        navn.emplace_back(base.LC_GetFiNa(f));
        for (int32_t snr : {1, 2}) {
            LC_BGR bgr;
            ASSERT_TRUE(base.LC_FiSn(f, snr, &bgr));
            base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr);
            KM_LeggTilGruppe(base, 1, 100, 0x00FF00, 80, KM_SIRKEL, 400);
        }
    }
    KM_LeggTilSymbol(5, 5, 400, 500, 0xFF0000);
    KM_LeggTilLinje({QPointF(0, 0), QPointF(10, 10)}, 0xFF0000, 100);
    std::vector<KM_Merke> m = KM_Merker();
    ASSERT_EQ(m.size(), 6u);
    EXPECT_EQ(m[0].fil, navn[0]);
    EXPECT_FALSE(m[0].ErSymbol());
    EXPECT_EQ(m[1].fil, navn[0]);
    EXPECT_TRUE(m[1].ErSymbol());
    EXPECT_EQ(m[3].fil, navn[1]);
    EXPECT_TRUE(m[4].fil.empty());
    EXPECT_TRUE(m[5].fil.empty());
    EXPECT_EQ(KM_Filer(), navn);

    KM_FjernFil(navn[0]);
    m = KM_Merker();
    ASSERT_EQ(m.size(), 4u);
    EXPECT_EQ(m[0].fil, navn[1]);
    EXPECT_EQ(KM_Filer(), std::vector<std::u16string>{navn[1]});
    KM_FjernFil(u"");
    EXPECT_EQ(KM_Merker().size(), 4u) << "the empty name is no file";
}

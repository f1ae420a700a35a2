// The coordinate and colour read-outs: a table over a stand-in map-sheet
// library and transformation, the real libraries against PROJ, and the
// colour under the pointer of a small window picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "AktTestHjelp.h"
#include "Number.h"
#include "DynLib.h"
#include "GH_Tegner.h"
#include "HL_Status.h"
#include "Hjelpekoordinater.h"
#include "KovlaTjenester.h"
#include "KovlaUi.h"
#include "Koordinatavlesning.h"
#include "Naermeste.h"
#include "ProjReferanse.h"
#include "Utf.h"
#include "VisTestHjelp.h"
#include "VisTestUi.h"
#include "cTransDll.h"

namespace {

struct KaKall {
    int16_t system = 0, sone = 0;
    double x = 0, y = 0;
    int32_t serie = 0, mstk = 0;
    int antall = 0;
};
KaKall kaKall;

int32_t kaStubKart(int16_t system, double x, double y, int32_t serie, int32_t mstk, int16_t sone, int16_t, char* navn,
                   int16_t* status)
{
    // The right side is built in full before it is assigned, so antall + 1 still reads the old
    // count.
    kaKall = {system, sone, x, y, serie, mstk, kaKall.antall + 1};
    if (system == 22 || system == 23) {
        // navn is filled in on success alone; in the other case the status 5 is what kaStubFeil
        // turns into "Feil 5".
        std::strcpy(navn, "1814-1");
        *status = 0;
        return 1;
    }
    *status = 5;
    return 0;
}

void kaStubFeil(int16_t status, char* tekst, int16_t)
{
    // Writes up to 32 bytes with the terminator, so tekst must have room for that.
    std::snprintf(tekst, 32, "Feil %d", static_cast<int>(status));
}

// Zone 32 to 33: east - 1000, north + 1; to 84: fixed seconds; anything
// else fails with 4.
void kaStubTrans(int16_t*, double* nord, double* ost, double*, int16_t* til, double* utNord, double* utOst, double*,
                 int16_t* status)
{
    *status = 0;
    // The target system is picked from the first element of til. Geographic results are in seconds
    // of arc: 59 54 12.345 is 212400 + 3240 + 12.345 = 215652.345.
    if (*til == 23) {
        *utNord = *nord + 1;
        *utOst = *ost - 1000;
    } else if (*til == 84) {
        *utNord = 59 * 3600.0 + 54 * 60 + 12.345;
        *utOst = 10 * 3600.0 + 45 * 60 + 6.5;
    } else {
        *status = 4;
    }
}
// Adds nothing of its own; it is an instance to hang kaStubTrans on, so that cKartbladKilde can be
// given it like a loaded transformation.
class KaStubTrans final : public CZozoTransHolder {};


// The hint that ends the text while automatic snapping is off.
constexpr const char16_t* kKaSnapp = u"([Ctrl]=snapp bakgrunn, [Shift]+[Ctrl]=snapp framgrunn)";

TEST(Koordinatavlesning, TabellMedStedfortredere)
{
    InstallerKovlaTjenester();
    VisTestUi ui;
    HL_SettStatuslinjeKlar(true);
    KaStubTrans trans;
    trans.SettZozoTrans(&kaStubTrans);
    const cKartbladKilde kilde{nullptr, &trans, &kaStubKart, &kaStubFeil};
    // Columns: the system to show, its label, the full text expected, and the zone the map-sheet
    // function should receive. An empty label falls back to "KOORDSYS" and the number, except in
    // the working system, which has no heading.
    const struct {
        int16_t visning;
        const char16_t* etikett;
        std::u16string tekst;
        int16_t sone;
    } tabell[] = {
        // The working system itself, chosen or not: a single blank.
        {0, u"", u" n6650000.00  ø597000.00 (1814-1) " + std::u16string(kKaSnapp), 32},
        {22, u"Sone 32", u" n6650000.00  ø597000.00 (1814-1) " + std::u16string(kKaSnapp), 32},
        // 23 hands 33 to the library as zone.
        {23, u"Sone 33", u"Sone 33: n6650001.00  ø596000.00 (1814-1) " + std::u16string(kKaSnapp), 33},
        {23, u"", u"KOORDSYS 23: n6650001.00  ø596000.00 (1814-1) " + std::u16string(kKaSnapp), 33},
        // Geographic: degrees, minutes and seconds with the library's reason.
        {84, u"EUREF89 geografisk",
         u"EUREF89 geografisk: Nord(59 54 12.35) Øst(10 45 6.50) (Kartblad kan ikke beregnes - Feil 5) " +
             std::u16string(kKaSnapp),
         84},
    };
    for (const auto& t : tabell) {
        // Cleared per row, so that antall == 1 below means one sheet lookup for this text.
        kaKall = {};
        ViKoordinatvisning v;
        v.koordsys = t.visning;
        v.etikett = t.etikett;
        v.serie = 2;
        v.mstk = 500;
        // 22 is the working system. The point goes in east first, while the text shows north
        // first: for system 23 that is 6650000 + 1, then 597000 - 1000.
        const auto tekst = ViKoordinatTekst(kilde, 22, v, 597000, 6650000, false);
        ASSERT_TRUE(tekst) << t.visning;
        EXPECT_EQ(*tekst, t.tekst) << plat::toUtf8(*tekst);
        EXPECT_EQ(kaKall.antall, 1);
        EXPECT_EQ(kaKall.sone, t.sone);
        EXPECT_EQ(kaKall.serie, 2);
        EXPECT_EQ(kaKall.mstk, 500);
    }
    // With automatic snapping the hint says so.
    EXPECT_NE(ViKoordinatTekst(kilde, 22, {}, 1, 1, true)->find(u"[Shift]+[Ctrl]=ikke snapp"), std::u16string::npos);
    // Refused by the transformation, or none loaded: the message, no text.
    ViKoordinatvisning v;
    // kaStubTrans knows 23 and 84, so 25 ends in its status 4.
    v.koordsys = 25;
    EXPECT_FALSE(ViKoordinatTekst(kilde, 22, v, 1, 1, false));
    EXPECT_EQ(HL_HentStatusfelt(2).tekst, u"Transformasjonsrutine støtter ikke KOORDSYS 25 ved visning av koordinater");
    v.koordsys = 23;
    EXPECT_FALSE(ViKoordinatTekst({nullptr, nullptr, &kaStubKart, &kaStubFeil}, 22, v, 1, 1, false));
    // Without the map-sheet library the coordinates still show.
    EXPECT_EQ(*ViKoordinatTekst({}, 22, {}, 1, 2, false),
              u" n2.00  ø1.00 (Kartblad kan ikke beregnes - kartbladbiblioteket er ikke lastet) " +
                  std::u16string(kKaSnapp));
    HL_SettStatuslinjeKlar(false);
}

// The suite's libraries: zone 32 shown in zone 33 agrees with PROJ, and the
// sheet is the one the library names for the transformed point.
TEST(Koordinatavlesning, EkteBibliotekMotProj)
{
    // The function pointers in kilde point into this library, so dunsel has to stay open for as
    // long as kilde is used.
    const auto dunsel = plat::DynLib::open(plat::DynLib::find(ZS_BINDIR, "Dunsel_Release"));
    ASSERT_NE(dunsel, nullptr);
    cTransDll trans;
    ASSERT_TRUE(trans.LastFra(ZS_BINDIR, u"RVT2LAN1_64", cTransDll::kDatafil, u"Fellespunkt.txt"));
    const cKartbladKilde kilde{nullptr, &trans, dunsel->function<dunsel::GetMap*>("TRC_GetMap"),
                               dunsel->function<dunsel::GetMapFeil*>("TRC_GetMap_Feil")};
    ASSERT_TRUE(kilde.kart && kilde.kartFeil);
    ViKoordinatvisning v;
    v.koordsys = 23;
    v.etikett = u"UTM 33";
    v.serie = 3;
    v.mstk = 50;
    const double e = 700000, n = 6650000;
    const auto tekst = ViKoordinatTekst(kilde, 22, v, e, n, false);
    ASSERT_TRUE(tekst);
    const rvt::test::ProjReferanse proj("EPSG:25832", "EPSG:25833");
    const auto p = proj.forover(e, n);
    const std::string t = plat::toUtf8(*tekst);
    // The prefix is nine bytes long, which is why the north value is read from offset 9.
    ASSERT_EQ(t.rfind("UTM 33: n", 0), 0u) << t;
    // The letter ø takes two bytes in UTF-8; the east value starts right after them.
    const size_t oe = t.find("\xc3\xb8");
    ASSERT_NE(oe, std::string::npos) << t;
    const double lestN = plat::leadingDouble(t.substr(9)), lestE = plat::leadingDouble(t.substr(oe + 2));
    // The text has two decimals, so rounding alone can be 0.005 off; the rest is room for the
    // difference between the two libraries.
    EXPECT_NEAR(lestN, p.y, 0.006);
    EXPECT_NEAR(lestE, p.x, 0.006);
    char navn[51] = {};
    int16_t status = -1;
    // North goes before east here, the reverse of ViKoordinatTekst. The sheet is looked up from
    // PROJ's point and must match the name in the text.
    ASSERT_EQ(kilde.kart(23, p.y, p.x, 3, 50, 33, 50, navn, &status), 1);
    EXPECT_NE(t.find(std::string("(") + navn + ")"), std::string::npos) << t;

    // Geographic: the degrees, minutes and seconds of PROJ's answer.
    v.koordsys = 84;
    v.etikett = u"Geo";
    const auto geo = ViKoordinatTekst(kilde, 22, v, e, n, false);
    ASSERT_TRUE(geo);
    const auto g = rvt::test::ProjReferanse("EPSG:25832", "EPSG:4258").forover(e, n);
    // "Geo: Nord(d m s) Øst(d m s) ..."
    const std::string gt = plat::toUtf8(*geo);
    // Finds the words before a bracket and turns the three numbers after it into decimal degrees:
    // 59 54 12.35 becomes 59 + 0.9 + 0.00343 = 59.90343. Adding the parts like this holds for
    // positive degrees, as here.
    const auto gms = [&gt](const char* etter) {
        const size_t a = gt.find(etter);
        EXPECT_NE(a, std::string::npos) << gt;
        int d = 0, m = 0;
        double s = 0;
        EXPECT_EQ(plat::scan(gt.c_str() + a + std::strlen(etter), "%d %d %lf", &d, &m, &s), 3) << gt;
        return d + m / 60.0 + s / 3600.0;
    };
    // "st(" is the tail of "Øst(", which avoids the two-byte letter, and "Nord(" does not contain
    // it.
    const double gn = gms("Nord("), ge = gms("st(");
    // The same 0.006 as above, now in seconds of arc, divided by 3600 to compare degrees.
    EXPECT_NEAR(gn, g.y, 0.006 / 3600);
    EXPECT_NEAR(ge, g.x, 0.006 / 3600);
    // A geographic system gives no map sheet from the real library either.
    EXPECT_NE(geo->find(u"Kartblad kan ikke beregnes - "), std::u16string::npos);
}

TEST(Fargeavlesning, FargenUnderPekerenOgKlikk)
{
    InstallerKovlaTjenester();
    VisTestUi ui;
    HL_SettStatuslinjeKlar(true);
    AktTestAdmin a;
    vistest::Flate f(60, 40, 500, 500, 1000);
    f.bilde.image().fill(QColor(10, 20, 30));
    a.admin->SettSkjermflate(&f.flate);
    // Red is in the lowest byte: 0x0a = 10, 0x14 = 20 and 0x1e = 30.
    EXPECT_EQ(ViFargeVed(500, 500), 0x1e140aU);
    EXPECT_EQ(ViFargeTekst(0x1e140a), u"R: 10 G: 20 B: 30 ");
    // A point outside the picture gives no value, which keeps it apart from black.
    EXPECT_EQ(ViFargeVed(500000, 500), std::nullopt);

    ViVerktoy().Init();
    ViVerktoy().Velg(67);
    ViVerktoy().Mus(VI_MUS_FLYTT, 500, 500, 0);
    EXPECT_EQ(HL_HentStatusfelt(2).tekst, u"R: 10 G: 20 B: 30 ");
    // The picture changes between the move and the click, so the new text proves that the click
    // reads the pixel again.
    f.bilde.image().fill(QColor(200, 100, 0));
    ViVerktoy().Mus(VI_VENSTRE_NED, 500, 500, 0);
    EXPECT_EQ(HL_HentStatusfelt(2).tekst, u"R: 200 G: 100 B: 0 ");
    // The click also ends the tool.
    EXPECT_EQ(ViVerktoy().Aktuelt(), 0);
    // f is destroyed before a, so the pointer to its surface must be taken back first.
    a.admin->SettSkjermflate(nullptr);
    HL_SettStatuslinjeKlar(false);
}

} // namespace

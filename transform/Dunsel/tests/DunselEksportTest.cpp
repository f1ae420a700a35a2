// The map-sheet library loaded by name, its entries called as the editor
// calls them.
#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>

#include "DunselTestHjelp.h"
#include "Folders.h"
#include "ProjReferanse.h"

namespace dunsel {
namespace {

namespace fs = std::filesystem;

const fs::path kRvtrans = fs::path(ZS_BINDIR) / "RVTRANS";
const std::string kIngenting(300, '#');   // a buffer the library did not write

TEST(DunselEksport, VersionText)
{
    const test::Dunsel d;
    char tekst[8] = "#######";
    d.getVerNo(tekst);
    EXPECT_STREQ(tekst, "2.1");
}

TEST(DunselEksport, StatusTextsAreCutToTheCallersSize)
{
    const test::Dunsel d;
    const struct {
        int16_t status, storrelse;
        std::string tekst;
    } tilfeller[] = {
        {1, 256, "Feil: M\xE5lestokken er ikke aktuell for \xD8K "},
        {2, 256, "Feil: M\xE5lestokken er ikke tillatt i Euref89"},
        {3, 256, "Feil: Transformasjonsbiblioteket er ikke funnet"},
        {4, 256, "Feil  Ulovlige koordinater i transformasjonen"},
        {6, 256, "Feil: Utenfor dekningsomr\xE5" "de"},
        {7, 256, "Feil: Utenfor dekningsomr\xE5" "de for \xD8K"},
        {8, 256, "Feil: Programmeringsfeil, Kontakt programansvarlig"},
        {9, 256, "Feil: Utenfor dekningsomr\xE5" "de for N50"},
        {10, 256, "Feil: Kartserie er ikke riktig "},
        {11, 256, "Feil: Det er ikke satt av nok plass for kartnavn, minimum 5 tegn "},
        {12, 256, "Feil: Standard transformasjonsbibliotek RVT2LAN1.dll er ikke funnet"},
        {13, 256, "Feil: Standard transformasjonsrutine ikke funnet, antagelig galt bibliotek "},
        {14, 256, "Feil:Transformasjons - DLL :  ikke funnet"},
        {15, 256, "Feil: Nytt standard transformasjonsbibliotek RVT2LAN1.dll er ikke funnet"},
        {99, 256, "Ukjent feilnummer: 99"},
        {0, 256, "Ukjent feilnummer: 0"},
        {-3, 256, "Ukjent feilnummer: -3"},
        {11, 20, "Feil: Det er ikke *"},
        {5, 40, "Feil: Ulovlig verdi for koordinatsystem"},
        {5, 39, "Feil: Ulovlig verdi for koordinatsyst*"},
        {5, 2, "*"},
        {5, 1, ""},
        // Without the size the library cannot know the room: nothing.
        {5, 0, kIngenting},
        {5, -1, kIngenting},
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(d.feiltekst(t.status, t.storrelse), t.tekst) << t.status << " " << t.storrelse;
}

TEST(DunselEksport, GetMapBindsTheDefaultLibraryFirst)
{
    const test::Dunsel d;
    const auto k = d.kart(3, 590000, 35000, 1, 100);
    EXPECT_EQ(k.svar, 1);
    EXPECT_EQ(k.status, 0);
    EXPECT_EQ(k.navn, "CT123");
}

TEST(DunselEksport, GetMapChecksSeriesNameSizeAndSystemInThatOrder)
{
    const test::Dunsel d;
    const struct {
        int16_t koordsys;
        int32_t serie;
        int16_t storrelse, status;
    } tilfeller[] = {
        {3, 4, 50, 10}, {3, 0, 50, 10}, {9, 4, 4, 10}, {3, 1, 4, 11}, {9, 1, 4, 11}, {9, 1, 5, 5}, {3, 1, -1, 11},
    };
    for (const auto& t : tilfeller) {
        const auto k = d.kart(t.koordsys, 590000, 35000, t.serie, 100, 0, t.storrelse);
        EXPECT_EQ(k.svar, 0);
        EXPECT_EQ(k.status, t.status) << t.koordsys << " " << t.serie << " " << t.storrelse;
        EXPECT_EQ(k.navn, kIngenting);   // a failed call writes no name
    }
    EXPECT_EQ(d.kart(3, 590000, 35000, 1, 30).status, 1);
    EXPECT_EQ(d.kart(3, 590000, 35000, 1, 30).navn, kIngenting);
}

TEST(DunselEksport, GetMapCutsALongNameWithAStar)
{
    const test::Dunsel d;
    EXPECT_EQ(d.kart(22, 7204550, 506050, 3, 5, 32, 27).navn, "32-05-500-250-77-11 M1:500");
    EXPECT_EQ(d.kart(22, 7204550, 506050, 3, 5, 32, 26).navn, "32-05-500-250-77-11 M1:5*");
    const auto k = d.kart(22, 7204550, 506050, 3, 5, 32, 20);
    EXPECT_EQ(k.svar, 1);
    EXPECT_EQ(k.status, 0);
    EXPECT_EQ(k.navn, "32-05-500-250-77-1*");
    EXPECT_EQ(d.kart(3, 590000, 35000, 1, 100, 0, 5).navn, "CT1*");
    EXPECT_EQ(d.kart(3, 590000, 35000, 1, 100, 0, 6).navn, "CT123");
}

TEST(DunselEksport, BindsTheLibraryOfTheRvtransFolderByName)
{
    const test::Dunsel d;
    const std::string mappe = (plat::programFolder() / "RVTRANS").string();
    // The editor's path: the folder, the library's name and ".DLL".
    auto b = d.last((mappe + "/RVT2LAN1_64.DLL").c_str());
    EXPECT_EQ(b.svar, 1);
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(d.kart(3, 590000, 35000, 1, 100).navn, "CT123");
    EXPECT_EQ(d.last("libRVT2LAN1_64.so").svar, 1);
    EXPECT_EQ(d.last(nullptr).svar, 1);

    // Paths keep their case: a name in other letters is not found, and the
    // text of status 14 shows the path as it was given.
    const std::string liten = mappe + "/rvt2lan1_64.dll";
    b = d.last(liten.c_str());
    EXPECT_EQ(b.svar, 0);
    EXPECT_EQ(b.status, 12);
    EXPECT_EQ(d.feiltekst(14), "Feil:Transformasjons - DLL : " + liten + " ikke funnet");
    // The stored path stays: every later call tries it again.
    EXPECT_EQ(d.kart(3, 590000, 35000, 1, 100).status, 12);
    EXPECT_EQ(d.kart(3, 590000, 35000, 1, 100).status, 12);

    // A library outside the RVTRANS folder is not loaded, even the right one.
    const rvt::test::TempMappe annen;
    fs::copy_file(kRvtrans / "libRVT2LAN1_64.so", annen / "libRVT2LAN1_64.so");
    b = d.last((annen / "libRVT2LAN1_64.so").c_str());
    EXPECT_EQ(b.status, 12);
    EXPECT_EQ(d.last((annen / "RVTRANS" / "libRVT2LAN1_64.so").c_str()).status, 12);

    EXPECT_EQ(d.last(nullptr).status, 0);
    EXPECT_EQ(d.kart(3, 590000, 35000, 1, 100).navn, "CT123");
}

TEST(DunselEksport, AWrongLibraryIsRefusedAndUnloaded)
{
    const test::Dunsel d;
    const auto b = d.last(test::kUtenGrmise);
    EXPECT_EQ(b.svar, 0);
    EXPECT_EQ(b.status, 13);
    void* h = dlopen((kRvtrans / ("lib" + std::string(test::kUtenGrmise) + ".so")).c_str(), RTLD_LAZY | RTLD_NOLOAD);
    EXPECT_EQ(h, nullptr);
    if (h != nullptr)
        dlclose(h);
    const auto k = d.kart(3, 590000, 35000, 1, 100);
    EXPECT_EQ(k.svar, 0);
    EXPECT_EQ(k.status, 13);
    EXPECT_EQ(d.last(nullptr).svar, 1);
    EXPECT_EQ(d.kart(3, 590000, 35000, 1, 100).status, 0);
}

TEST(DunselEksport, SharesTheEditorsTransformationLibrary)
{
    // The editor loads the library, registers its common-point file and
    // hands the same path to the map-sheet library: one library, one state.
    rvt::test::Rvt2lan1 rvt;
    const test::Dunsel d;
    ASSERT_EQ(d.last((plat::programFolder() / "RVTRANS" / "RVT2LAN1_64.DLL").c_str()).svar, 1);
    const rvt::test::ProjReferanse utm("EPSG:27393", "EPSG:25832");
    const auto p = utm.forover(35000, 590000);
    EXPECT_EQ(d.kart(22, p.y, p.x, 1, 100).status, 4);   // no common points yet
    const test::Rvt2lan1MedFellespunkt medFellespunkt;
    const auto k = d.kart(22, p.y, p.x, 1, 100);
    EXPECT_EQ(k.status, 0);
    EXPECT_EQ(k.navn, "CT123");
}

TEST(DunselEksport, GetCornersClearsItsOutputsAndCutsItsMessage)
{
    const test::Dunsel d;
    auto h = d.hjorner("ct123");
    EXPECT_EQ(h.svar, 1);
    EXPECT_EQ(h.koordsys, 3);
    EXPECT_EQ(h.navn, (std::array<std::string, 4>{"\xD8V.hj", "\xD8H.hj", "NV.hj", "NH.hj"}));
    EXPECT_EQ(h.ost, (std::array<double, 4>{32000, 38400, 32000, 38400}));
    EXPECT_EQ(h.nord, (std::array<double, 4>{590400, 590400, 585600, 585600}));
    EXPECT_EQ(h.melding, kIngenting);   // no message on success

    h = d.hjorner("32-05-500-250-77-11 M1:500");
    EXPECT_EQ(h.svar, 1);
    EXPECT_EQ(h.koordsys, 22);

    // Failures: the outputs cleared, a message for series 2 and 3 only.
    h = d.hjorner("CI123");
    EXPECT_EQ(h.svar, 0);
    EXPECT_EQ(h.navn, (std::array<std::string, 4>{}));
    EXPECT_EQ(h.ost, (std::array<double, 4>{}));
    EXPECT_EQ(h.nord, (std::array<double, 4>{}));
    EXPECT_EQ(h.melding, kIngenting);
    h = d.hjorner("37-10-500-250");
    EXPECT_EQ(h.svar, 0);
    EXPECT_EQ(h.melding, "Sone utenfor  intervallet 31 - 36, verdi her 37");
    EXPECT_EQ(d.hjorner("37-10-500-250", 20).melding, "Sone utenfor  inter");
    EXPECT_EQ(d.hjorner("37-10-500-250", 1).melding, "");
    EXPECT_EQ(d.hjorner("37-10-500-250", 0).melding, kIngenting);
    EXPECT_EQ(d.hjorner("1099-1").melding, "Kartbladet 1099-1 finnes ikke.");
    // A message never grows past the 99 characters of its 100-byte area, whatever
    // room the caller gives.
    const std::string langSone = std::string(300, '3') + "-10-500-250";
    EXPECT_EQ(d.hjorner(langSone, 300).melding, "Sone utenfor  intervallet 31 - 36, verdi her " + std::string(54, '3'));

    // Without corner names the corners still come.
    int16_t koordsys = 0;
    double ost[4], nord[4];
    char melding[100];
    ASSERT_EQ(d.getCorners("1016-1", &koordsys, nullptr, ost, nord, melding, 100), 1);
    EXPECT_EQ(koordsys, 22);
    EXPECT_EQ(ost[0], 248256);
    EXPECT_EQ(nord[3], 6742499);
    // The caller's name is not changed.
    const char navn[] = "ct123 ";
    ASSERT_EQ(d.getCorners(navn, &koordsys, nullptr, ost, nord, melding, 100), 1);
    EXPECT_STREQ(navn, "ct123 ");
}

TEST(DunselEksport, TheShippedTablesHoldNoFrames)
{
    const test::Dunsel d;
    char datum[6] = "#####";
    int16_t koordsys = -1, antall = -1;
    double nord[30], ost[30];
    EXPECT_EQ(d.get711Frame("1016-1", datum, &koordsys, nord, ost, &antall), 1);
    EXPECT_EQ(koordsys, 0);
    EXPECT_EQ(antall, 0);
    EXPECT_EQ(d.get711Frame("1016", datum, &koordsys, nord, ost, &antall), 1);
}

// The library with made-up tables beside it: the full tables drop in.
class DunselMedTabeller : public ::testing::Test {
protected:
    DunselMedTabeller()
    {
        fs::copy_file(fs::path(ZS_BINDIR) / ("lib" + std::string(kNavn) + ".so"),
                      mappe / ("lib" + std::string(kNavn) + ".so"));
        fs::copy_file(test::testdata() / "N50Kartblad.txt", mappe / "N50Kartblad.txt");
        fs::copy_file(test::testdata() / "N50Ramme.txt", mappe / "N50Ramme.txt");
        fs::copy_file(test::dataMappe() / "N50Spesialblad.txt", mappe / "N50Spesialblad.txt");
        d = std::make_unique<test::Dunsel>(mappe.sti());
    }

    rvt::test::TempMappe mappe;
    std::unique_ptr<test::Dunsel> d;
};

TEST_F(DunselMedTabeller, FramesOfSheets)
{
    char datum[6] = "#####";
    int16_t koordsys = -1, antall = -1;
    double nord[30], ost[30];
    ASSERT_EQ(d->get711Frame("1016-1", datum, &koordsys, nord, ost, &antall), 0);
    EXPECT_EQ(antall, 17);
    EXPECT_STREQ(datum, "WGS84");
    EXPECT_EQ(koordsys, 22);
    EXPECT_DOUBLE_EQ(nord[0], 6743890.69);
    EXPECT_DOUBLE_EQ(ost[0], 246278.83);
    EXPECT_EQ(nord[16], nord[0]);
    EXPECT_EQ(ost[16], ost[0]);
    EXPECT_DOUBLE_EQ(nord[4], 6771689.0);   // the upper left corner
    ASSERT_EQ(d->get711Frame("1031-2", datum, &koordsys, nord, ost, &antall), 0);
    EXPECT_EQ(koordsys, 23);
    // The name is taken as it is.
    EXPECT_EQ(d->get711Frame("1016-1 ", datum, &koordsys, nord, ost, &antall), 1);
    EXPECT_EQ(d->get711Frame("1016x1", datum, &koordsys, nord, ost, &antall), 1);
    EXPECT_EQ(d->get711Frame("1114-2", datum, &koordsys, nord, ost, &antall), 1);
    EXPECT_EQ(antall, 0);
}

TEST_F(DunselMedTabeller, SheetsAndSpecialSheets)
{
    const test::Rvt2lan1MedFellespunkt rvt;
    EXPECT_EQ(d->hjorner("1031-2").koordsys, 23);
    const rvt::test::ProjReferanse utm("EPSG:4258", "EPSG:25832");
    const auto p = utm.forover(5.0, 59.1);
    auto k = d->kart(22, p.y, p.x, 2, 100);
    EXPECT_EQ(k.status, 0);
    EXPECT_EQ(k.navn, "1113-2");
    // The shipped tables do not hold it: the search stops at the first
    // special sheet that the sheet table lacks.
    const test::Dunsel levert;
    k = levert.kart(22, p.y, p.x, 2, 100);
    EXPECT_EQ(k.status, 9);
    const auto q = utm.forover(10.55, 59.87);
    EXPECT_EQ(levert.kart(22, q.y, q.x, 2, 100).navn, "1814-1");
}

} // namespace
} // namespace dunsel

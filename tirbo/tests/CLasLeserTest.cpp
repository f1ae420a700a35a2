// The LAS reader: every version and point format written by a small writer of
// the test's own, the projection records, LAZ files it cannot decode, damaged
// and crafted headers, and 64-bit counts and offsets in a sparse file. The
// LAZ decoding itself is tested in LazTest and against laz-perf.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "CLasLeser.h"
#include "CTirboTjenesterOpptak.h"
#include "LasTestSkriver.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// Stored integers must match exactly. Coordinates and scan angles are computed from them, so they
// are compared as doubles within a few units in the last place. The checks are EXPECT, so one call
// reports every field that differs.
void sammenlign(const LasPunkt& a, const LasPunkt& b)
{
    EXPECT_EQ(a.xRaa, b.xRaa);
    EXPECT_EQ(a.yRaa, b.yRaa);
    EXPECT_EQ(a.zRaa, b.zRaa);
    EXPECT_DOUBLE_EQ(a.x, b.x);
    EXPECT_DOUBLE_EQ(a.y, b.y);
    EXPECT_DOUBLE_EQ(a.z, b.z);
    EXPECT_EQ(a.intensitet, b.intensitet);
    EXPECT_EQ(a.returnr, b.returnr);
    EXPECT_EQ(a.antallReturer, b.antallReturer);
    EXPECT_EQ(a.klasse, b.klasse);
    EXPECT_EQ(a.klasseFlagg, b.klasseFlagg);
    EXPECT_EQ(a.skannerKanal, b.skannerKanal);
    EXPECT_EQ(a.skanRetning, b.skanRetning);
    EXPECT_EQ(a.flylinjeKant, b.flylinjeKant);
    EXPECT_EQ(a.brukerData, b.brukerData);
    EXPECT_EQ(a.skanVinkelRaa, b.skanVinkelRaa);
    EXPECT_DOUBLE_EQ(a.SkanVinkel(), b.SkanVinkel());
    EXPECT_EQ(a.punktKildeId, b.punktKildeId);
    EXPECT_EQ(a.gpsTid, b.gpsTid);
    EXPECT_EQ(a.rod, b.rod);
    EXPECT_EQ(a.gronn, b.gronn);
    EXPECT_EQ(a.blaa, b.blaa);
    EXPECT_EQ(a.nir, b.nir);
    EXPECT_EQ(a.bolgeDeskriptor, b.bolgeDeskriptor);
    EXPECT_EQ(a.bolgeOffset, b.bolgeOffset);
    EXPECT_EQ(a.bolgeStorrelse, b.bolgeStorrelse);
    EXPECT_EQ(a.bolgeReturPos, b.bolgeReturPos);
    EXPECT_EQ(a.bolgeDx, b.bolgeDx);
    EXPECT_EQ(a.bolgeDy, b.bolgeDy);
    EXPECT_EQ(a.bolgeDz, b.bolgeDz);
}

// The version, format and extra byte count are set before the loop because lagPunkt is given t as
// well. formatByte is the raw header byte, which lets other tests add the compression bits to it.
TLas lagTLas(uint8_t minor, uint8_t format, size_t antall, uint16_t ekstra = 0)
{
    TLas t;
    t.minor = minor;
    t.formatByte = format;
    t.ekstra = ekstra;
    for (size_t i = 0; i < antall; ++i)
        t.punkter.push_back(lagPunkt(i, format, t));
    return t;
}

class LasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders; remains of an earlier run with the same id are removed before the
        // folder is made.
        mappe = fs::temp_directory_path() / ("tirbo-las-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mappe);
        fs::create_directories(mappe);
    }
    void TearDown() override { fs::remove_all(mappe); }

    // Returns the path of the written file. The stream is a temporary, so it is flushed and closed
    // at the end of its statement, before the reader gets the path. Calls with the same name
    // overwrite the file.
    std::u16string skriv(const std::vector<uint8_t>& b, const std::string& navn = "sky.las") const
    {
        std::ofstream(mappe / navn, std::ios::binary).write(reinterpret_cast<const char*>(b.data()),
                                                             static_cast<std::streamsize>(b.size()));
        return UT_FraPath(mappe / navn);
    }

    fs::path mappe;
    CTirboTjenesterOpptak opptak;
    // Declared after opptak, which it refers to, so it is destroyed first.
    CTirboTjenesterOpptak::Installert inst{opptak};
};

// ---------------------------------------------------------------------------

TEST_F(LasTest, HverVersjonOgPunktformat)
{
    struct T {
        uint8_t minor;
        uint8_t format;
    };
    // Each version gets the formats it defines: 0 to 1 for 1.0 and 1.1, 0 to 3 for 1.2, 0 to 5 for
    // 1.3 and 0 to 10 for 1.4. That is 25 pairs, each run with and without extra bytes, so 50
    // files.
    std::vector<T> tilfeller;
    for (uint8_t f = 0; f <= 1; ++f)
        tilfeller.push_back({0, f}), tilfeller.push_back({1, f});
    for (uint8_t f = 0; f <= 3; ++f)
        tilfeller.push_back({2, f});
    for (uint8_t f = 0; f <= 5; ++f)
        tilfeller.push_back({3, f});
    for (uint8_t f = 0; f <= 10; ++f)
        tilfeller.push_back({4, f});

    for (const T& t : tilfeller) {
        for (uint16_t ekstra : {uint16_t(0), uint16_t(5)}) {
            SCOPED_TRACE("LAS 1." + std::to_string(t.minor) + " format " + std::to_string(t.format) + " ekstra " +
                         std::to_string(ekstra));
            TLas las = lagTLas(t.minor, t.format, 7, ekstra);
            las.vlrer.push_back({"EgenBruker", 42, {1, 2, 3}});
            const auto sti = skriv(lagLas(las));
            CLasLeser l;
            ASSERT_TRUE(l.Aapne(sti)) << std::string(l.Feilmelding().begin(), l.Feilmelding().end());
            EXPECT_EQ(l.Feil(), LasFeil::Ingen);
            EXPECT_TRUE(l.Feilmelding().empty());
            const LasHode& h = l.Hode();
            EXPECT_EQ(h.versjonHoved, 1);
            EXPECT_EQ(h.versjonMinor, t.minor);
            EXPECT_EQ(h.punktformat, t.format);
            // The record length is the format's own length plus the extra bytes: format 7 has 36,
            // so 41 with 5 extra.
            EXPECT_EQ(h.punktlengde, kMin[t.format] + ekstra);
            EXPECT_EQ(h.ekstraBytes, ekstra);
            EXPECT_EQ(h.antallPunkter, 7u);
            EXPECT_EQ(h.hodeStorrelse, hodeStorrelse(t.minor));
            EXPECT_EQ(h.systemId, "TESTSYSTEM");
            EXPECT_EQ(h.programvare, "Tirbo testskriver");
            // LAS 1.0 has no file source id; its bytes are reserved there, and the reader gives 0.
            EXPECT_EQ(h.filkildeId, t.minor == 0 ? 0 : 4711);
            EXPECT_EQ(h.globalKoding, 0);
            EXPECT_EQ(h.opprettetDag, 123);
            EXPECT_EQ(h.opprettetAar, 2024);
            EXPECT_EQ(h.prosjektId[0], 0xA0);
            EXPECT_EQ(h.prosjektId[15], 0xAF);
            EXPECT_EQ(h.skalaZ, 0.001);
            EXPECT_EQ(h.offsetY, 6600000.0);
            EXPECT_EQ(h.antallVlr, 1u);
            // Formats 6 and up leave the old 32-bit count at 0, so antallPunkter has to come from
            // the 64-bit field.
            if (t.minor >= 4 && t.format >= 6) {
                EXPECT_EQ(h.antallPunkter32, 0u);
                EXPECT_EQ(h.antallPunkter64, 7u);
            }
            // The header's extent is that of the points.
            double minX = 1e300, maksZ = -1e300;
            for (const auto& p : las.punkter)
                minX = std::min(minX, p.x), maksZ = std::max(maksZ, p.z);
            EXPECT_EQ(h.minX, minX);
            EXPECT_EQ(h.maksZ, maksZ);
            // Formats 0 and 2 are the ones without GPS time.
            const bool gps = t.format != 0 && t.format != 2;
            EXPECT_EQ(h.HarGpsTid(), gps);
            // What the format holds is read off a written point: colour, near infrared and
            // waveform size stay zero in formats that lack them.
            EXPECT_EQ(h.HarFarge(), las.punkter[2].rod != 0);
            EXPECT_EQ(h.HarNir(), las.punkter[2].nir != 0);
            EXPECT_EQ(h.HarBolgeform(), las.punkter[2].bolgeStorrelse != 0);
            EXPECT_EQ(h.ErUtvidetFormat(), t.format >= 6);
            ASSERT_EQ(l.Vlrer().size(), 1u);
            EXPECT_EQ(l.Vlrer()[0].brukerId, "EgenBruker");
            EXPECT_EQ(l.Vlrer()[0].beskrivelse, "post 42");
            EXPECT_EQ(l.Vlrer()[0].data, (std::vector<uint8_t>{1, 2, 3}));

            // One point alone, then the rest as a block larger than what is left.
            LasPunkt p;
            // LesPunkt and LesPunkter share one position, so the block begins at the second point.
            ASSERT_TRUE(l.LesPunkt(p));
            sammenlign(p, las.punkter[0]);
            std::vector<LasPunkt> blokk(10);
            ASSERT_EQ(l.LesPunkter(blokk), 6u);
            for (size_t i = 0; i < 6; ++i)
                sammenlign(blokk[i], las.punkter[i + 1]);
            EXPECT_EQ(l.NestePunkt(), 7u);
            EXPECT_FALSE(l.LesPunkt(p));
            // Reading at the end gives 0 again and is not a fault, which is why Feil is checked
            // afterwards.
            EXPECT_EQ(l.LesPunkter(blokk), 0u);
            EXPECT_EQ(l.Feil(), LasFeil::Ingen);
        }
    }
}

// Point fields checked against values worked out by hand, not by the writer.
TEST_F(LasTest, FeltverdierFraKjenteBytes)
{
    // The writer only lays out the record; the bytes of the tested fields are then set by hand, so
    // a mistake shared by writer and reader would show.
    TLas las;
    las.minor = 2;
    las.formatByte = 3;
    las.skala[0] = 0.01;
    las.offset[0] = 500000;
    LasPunkt p;
    // 12345 times the scale 0.01 plus the offset 500000 gives 500123.45.
    p.xRaa = 12345;
    p.x = 500123.45;
    las.punkter.push_back(p);
    auto bytes = lagLas(las);
    const size_t s = 227; // no records: the point follows the header
    bytes[s + 12] = 0x34;           // intensity 0x1234
    bytes[s + 13] = 0x12;
    // From the low end: bits 0 to 2 are 010, return 2; bits 3 to 5 are 010, two returns; bit 6 is
    // the scan direction and bit 7 the edge of the flight line.
    bytes[s + 14] = 0b11010010;     // return 2, of 2, scan direction 1, edge 1
    // The low five bits 00110 are class 6. The top three come out as klasseFlagg 0b101: synthetic
    // and withheld set, the key point bit between them clear.
    bytes[s + 15] = 0b10100110;     // class 6, synthetic and withheld
    // A signed byte: 0xF6 is 246, and 246 - 256 = -10.
    bytes[s + 16] = 0xF6;           // scan angle -10
    bytes[s + 28] = 0xFF;           // red 0xFFFF
    bytes[s + 29] = 0xFF;
    // Only the high byte of blue is set; values are stored low byte first, so bytes 32 and 33 read
    // as 0x8000.
    bytes[s + 33] = 0x80;           // blue 0x8000
    CLasLeser l;
    ASSERT_TRUE(l.Aapne(skriv(bytes)));
    LasPunkt q;
    ASSERT_TRUE(l.LesPunkt(q));
    EXPECT_DOUBLE_EQ(q.x, 500123.45);
    EXPECT_EQ(q.intensitet, 0x1234);
    EXPECT_EQ(q.returnr, 2);
    EXPECT_EQ(q.antallReturer, 2);
    EXPECT_TRUE(q.skanRetning);
    EXPECT_TRUE(q.flylinjeKant);
    EXPECT_EQ(q.klasse, 6);
    EXPECT_EQ(q.klasseFlagg, 0b101);
    EXPECT_EQ(q.SkanVinkel(), -10.0);
    EXPECT_EQ(q.rod, 0xFFFF);
    EXPECT_EQ(q.gronn, 0);
    EXPECT_EQ(q.blaa, 0x8000);
}

// The reading goes across the read-ahead buffer in blocks as the file base
// asks for them: 20,000 points give 8,192, 8,192 and 3,616.
TEST_F(LasTest, BlokkerOgPosisjonering)
{
    // Format 10 takes 67 bytes, 70 with the 3 extra, so the points fill 1,400,000 bytes.
    const TLas las = lagTLas(4, 10, 20000, 3);
    CLasLeser l;
    ASSERT_TRUE(l.Aapne(skriv(lagLas(las))));
    std::vector<LasPunkt> blokk(8192);
    std::vector<size_t> storrelser;
    uint64_t nr = 0;
    while (size_t n = l.LesPunkter(blokk)) {
        storrelser.push_back(n);
        // Every 97th point is compared to save time, and the last of each block besides, since
        // errors at a block's edge would show there.
        for (size_t i = 0; i < n; i += 97)
            sammenlign(blokk[i], las.punkter[nr + i]);
        sammenlign(blokk[n - 1], las.punkter[nr + n - 1]);
        nr += n;
    }
    EXPECT_EQ(storrelser, (std::vector<size_t>{8192, 8192, 3616}));
    EXPECT_EQ(l.Feil(), LasFeil::Ingen);

    LasPunkt p;
    ASSERT_TRUE(l.GaaTilPunkt(12345));
    ASSERT_TRUE(l.LesPunkt(p));
    sammenlign(p, las.punkter[12345]);
    // The position just after the last point is allowed and reads as the end; one further is
    // refused.
    ASSERT_TRUE(l.GaaTilPunkt(20000));
    EXPECT_FALSE(l.LesPunkt(p));
    EXPECT_FALSE(l.GaaTilPunkt(20001));
    // Going back works after both the end and the refused move.
    ASSERT_TRUE(l.GaaTilPunkt(0));
    ASSERT_TRUE(l.LesPunkt(p));
    sammenlign(p, las.punkter[0]);
}

TEST_F(LasTest, ProjeksjonSomWktOgGeonokler)
{
    const std::string wkt = "PROJCS[\"ETRS89 / UTM zone 32N\",GEOGCS[\"ETRS89\"],AUTHORITY[\"EPSG\",\"25832\"]]";
    {
        SCOPED_TRACE("WKT");
        TLas las = lagTLas(4, 6, 2);
        // Bit 4 of the global encoding says that the coordinate system is given as WKT.
        las.globalKoding = 0x10;
        las.vlrer.push_back({"LASF_Projection", 2112, vlrData(wkt)});
        CLasLeser l;
        ASSERT_TRUE(l.Aapne(skriv(lagLas(las))));
        EXPECT_TRUE(l.Hode().KoordsysSomWkt());
        EXPECT_EQ(l.Projeksjon().wkt, wkt);
        EXPECT_FALSE(l.Projeksjon().HarGeoNokler());
        ASSERT_NE(l.FinnVlr("LASF_Projection", 2112), nullptr);
        // The record number must match as well as the user id, so 2111 is not found.
        EXPECT_EQ(l.FinnVlr("LASF_Projection", 2111), nullptr);
    }
    {
        SCOPED_TRACE("WKT i utvidet post");
        TLas las = lagTLas(4, 7, 3);
        // A record of another user comes first, so the search for the projection must go past it.
        las.evlrer.push_back({"EgenBruker", 1, std::vector<uint8_t>(100, 7)});
        las.evlrer.push_back({"LASF_Projection", 2112, vlrData(wkt, false)});
        CLasLeser l;
        ASSERT_TRUE(l.Aapne(skriv(lagLas(las))));
        EXPECT_EQ(l.Projeksjon().wkt, wkt);
        // The records after the points are listed together with those before them; there are none
        // before in this file.
        ASSERT_EQ(l.Vlrer().size(), 2u);
        EXPECT_TRUE(l.Vlrer()[1].utvidet);
        EXPECT_EQ(l.Vlrer()[0].data.size(), 100u);
        EXPECT_EQ(l.Vlrer()[1].beskrivelse, "utvidet 2112");
        LasPunkt p;
        int n = 0;
        // The reading must stop at the third point and not run on into the records that follow.
        while (l.LesPunkt(p))
            ++n;
        EXPECT_EQ(n, 3);
    }
    {
        SCOPED_TRACE("Geonøkler");
        TLas las = lagTLas(2, 1, 2);
        // An entry is key, location, count and value. Location 0 means the value stands in the
        // entry itself, as 25832 for 3072. Locations 34736 and 34737 make it an index into the
        // doubles or the text, and 34735 an index into the directory. Keys 4099 and 4100 point
        // outside on purpose.
        las.vlrer.push_back({"LASF_Projection", 34735,
                             geoKatalog({{1024, 0, 1, 1},
                                         {1026, 34737, 18, 0},
                                         {2057, 34736, 1, 1},
                                         {3072, 0, 1, 25832},
                                         {3076, 34735, 1, 36},
                                         {4096, 0, 1, 5941},
                                         {4099, 34735, 1, 60000},
                                         {4100, 34737, 40, 10}})});
        // Location 34735, index 36: the short after the eight keys.
        las.vlrer.back().data.push_back(0x29);
        // The low byte comes first, so 0x29 and 0x23 make 0x2329. Index 36 is right because the
        // directory's head takes 4 shorts and the eight keys 4 each.
        las.vlrer.back().data.push_back(0x23); // 9001
        Bytes d;
        d.f64(298.257222101);
        // Key 2057 has index 1, so it must give this second double and not the first.
        d.f64(6378137.0);
        las.vlrer.push_back({"LASF_Projection", 34736, d.b});
        las.vlrer.push_back({"LASF_Projection", 34737, vlrData("ETRS89 / UTM 32N|")});
        CLasLeser l;
        ASSERT_TRUE(l.Aapne(skriv(lagLas(las))));
        const LasProjeksjon& pr = l.Projeksjon();
        EXPECT_TRUE(pr.wkt.empty());
        ASSERT_EQ(pr.geoNokler.size(), 8u);
        EXPECT_EQ(pr.Kortverdi(LasProjeksjon::kModellType), 1);
        EXPECT_EQ(pr.Kortverdi(LasProjeksjon::kProjisertType), 25832);
        EXPECT_EQ(pr.Kortverdi(LasProjeksjon::kVertikalType), 5941);
        EXPECT_EQ(pr.Kortverdi(3076), 9001);
        EXPECT_EQ(pr.Kortverdi(4099), std::nullopt); // points outside the directory
        // A key that is not in the directory gives no value, just as one of the wrong kind or with
        // a bad index does.
        EXPECT_EQ(pr.Kortverdi(LasProjeksjon::kGeografiskType), std::nullopt);
        EXPECT_EQ(pr.Kortverdi(2057), std::nullopt); // a double
        EXPECT_EQ(pr.Doubleverdi(2057), 6378137.0);
        // The closing | in the stored text is a separator and is not part of the value.
        EXPECT_EQ(pr.Tekstverdi(1026), "ETRS89 / UTM 32N");
        EXPECT_EQ(pr.Tekstverdi(4100), std::nullopt); // outside the text
        // 3072 is stored as a short, and the reader does not turn it into a double.
        EXPECT_EQ(pr.Doubleverdi(3072), std::nullopt);
    }
    {
        SCOPED_TRACE("Katalog som oppgir flere nøkler enn den har");
        TLas las = lagTLas(3, 0, 1);
        // The directory claims 5000 keys but holds one; the reader keeps what is there and still
        // opens the file.
        las.vlrer.push_back({"LASF_Projection", 34735, geoKatalog({{3072, 0, 1, 25833}}, 5000)});
        CLasLeser l;
        ASSERT_TRUE(l.Aapne(skriv(lagLas(las))));
        ASSERT_EQ(l.Projeksjon().geoNokler.size(), 1u);
        EXPECT_EQ(l.Projeksjon().Kortverdi(3072), 25833);
    }
}

// A compressed point cloud that the reader cannot decode is refused as LAZ;
// a name alone does not make a file compressed.
TEST_F(LasTest, LazUtenLesbarKompressorAvvises)
{
    const TLas las = lagTLas(2, 1, 5);
    for (const char* navn : {"sky.laz", "SKY.LAZ"}) {
        SCOPED_TRACE(navn);
        CLasLeser l;
        ASSERT_TRUE(l.Aapne(skriv(lagLas(las), navn))) << std::string(l.Feilmelding().begin(), l.Feilmelding().end());
        EXPECT_FALSE(l.ErKomprimert());
        std::vector<LasPunkt> blokk(10);
        ASSERT_EQ(l.LesPunkter(blokk), 5u);
        sammenlign(blokk[4], las.punkter[4]);
        // Removed so that the second name gets a file of its own even where file names ignore
        // case.
        fs::remove(mappe / navn);
    }

    struct T {
        const char* navn;
        std::vector<uint8_t> bytes;
        const char16_t* tekst;
    };
    std::vector<T> tilfeller;
    TLas bit7 = las;
    // The top two bits of the format byte mark compression and the low six give the format, so
    // 0x81 is compressed format 1. Without the compressor's record there is nothing to decode by.
    bit7.formatByte = 0x80 | 1;
    tilfeller.push_back({"bit 7", lagLas(bit7), u"mangler kompressorens post"});
    TLas bit6 = las;
    bit6.formatByte = 0x40 | 3;
    tilfeller.push_back({"bit 6", lagLas(bit6), u"mangler kompressorens post"});
    TLas vlr = las;
    // Here the format byte has no compression bit; the record alone makes the file count as LAZ.
    // Its 34 zero bytes give compressor 0, which the message names.
    vlr.vlrer.push_back({"laszip encoded", 22204, std::vector<uint8_t>(34, 0)});
    tilfeller.push_back({"kompressor 0", lagLas(vlr), u"LAZ-kompressor 0"});
    // The compressed points are fewer bytes than the count says: still LAZ,
    // not a truncated file.
    auto kort = lagLas(vlr);
    // Five points of format 1 take 140 bytes, and 80 are left. The compressor has to be judged
    // before the size is, or this would be reported as Avkortet.
    kort.resize(kort.size() - 60);
    tilfeller.push_back({"kompressor 0, kortere data", kort, u"LAZ-kompressor 0"});

    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        CLasLeser l;
        EXPECT_FALSE(l.Aapne(skriv(t.bytes, "sky.las")));
        EXPECT_EQ(l.Feil(), LasFeil::Laz);
        EXPECT_NE(l.Feilmelding().find(t.tekst), std::u16string::npos)
            << std::string(l.Feilmelding().begin(), l.Feilmelding().end());
        EXPECT_FALSE(l.ErAapen());
        LasPunkt p;
        EXPECT_FALSE(l.LesPunkt(p));
        // A failed open also empties the header, so no count from the refused file remains.
        EXPECT_EQ(l.Hode().antallPunkter, 0u);
    }
}

TEST_F(LasTest, FilSomIkkeKanAapnes)
{
    CLasLeser l;
    LasPunkt p;
    // A reader that has not opened a file already reports a fault, so Ingen always means an open
    // file here.
    EXPECT_EQ(l.Feil(), LasFeil::IkkeAapen);
    EXPECT_FALSE(l.LesPunkt(p));
    EXPECT_FALSE(l.GaaTilPunkt(0));
    EXPECT_FALSE(l.Aapne(UT_FraPath(mappe / "finnes-ikke.las")));
    EXPECT_EQ(l.Feil(), LasFeil::KanIkkeAapne);
    EXPECT_FALSE(l.Feilmelding().empty());
    // A folder exists but cannot be read as a file; it is reported as impossible to open, not as a
    // file that isn't LAS.
    EXPECT_FALSE(l.Aapne(UT_FraPath(mappe)));
    EXPECT_EQ(l.Feil(), LasFeil::KanIkkeAapne);

    // A second open closes the first; a failed one leaves nothing open.
    ASSERT_TRUE(l.Aapne(skriv(lagLas(lagTLas(2, 0, 3)), "a.las")));
    ASSERT_TRUE(l.Aapne(skriv(lagLas(lagTLas(4, 8, 5)), "b.las")));
    EXPECT_EQ(l.Hode().antallPunkter, 5u);
    // Three bytes are fewer than the four of the signature "LASF", so this is not a LAS file
    // rather than a damaged one.
    EXPECT_FALSE(l.Aapne(skriv({'L', 'A', 'S'}, "c.las")));
    EXPECT_EQ(l.Feil(), LasFeil::IkkeLas);
    EXPECT_FALSE(l.ErAapen());
    EXPECT_TRUE(l.Vlrer().empty());
    // Closing also replaces the fault of the last open with IkkeAapen.
    l.Lukk();
    EXPECT_EQ(l.Feil(), LasFeil::IkkeAapen);
}

// The file shrinks between the open and the reading: a read fault, not an
// early end.
TEST_F(LasTest, FilenKrymperUnderLesing)
{
    // 50,000 points of 34 bytes make 1.7 million bytes, so that most of the data is still unread
    // when the file is cut.
    const auto sti = skriv(lagLas(lagTLas(2, 3, 50000)));
    CLasLeser l;
    ASSERT_TRUE(l.Aapne(sti));
    // The header of 227 bytes and 100 whole points remain.
    fs::resize_file(UT_TilPath(sti), 227 + 34 * 100);
    std::vector<LasPunkt> blokk(8192);
    size_t sum = 0;
    // A fault ends the loop with 0 just as the end does; only Feil tells them apart.
    while (size_t n = l.LesPunkter(blokk))
        sum += n;
    // How many points come out depends on what was read ahead, so only an upper bound is checked.
    EXPECT_LT(sum, 50000u);
    EXPECT_EQ(l.Feil(), LasFeil::Lesefeil);
    EXPECT_FALSE(l.Feilmelding().empty());
}

// Damaged and crafted headers: each gives a failed open with its kind of
// fault and a message, never a crash or a huge allocation.
TEST_F(LasTest, SkadedeHoder)
{
    // LAS 1.4, format 7, two records before the points and two after.
    TLas grunn = lagTLas(4, 7, 10);
    grunn.vlrer.push_back({"LASF_Projection", 2112, vlrData("GEOGCS[\"WGS 84\"]")});
    grunn.vlrer.push_back({"EgenBruker", 7, std::vector<uint8_t>(20, 1)});
    grunn.evlrer.push_back({"EgenBruker", 8, std::vector<uint8_t>(30, 2)});
    grunn.evlrer.push_back({"EgenBruker", 9, std::vector<uint8_t>(10, 3)});
    const std::vector<uint8_t> gyldig = lagLas(grunn);
    {
        CLasLeser l;
        ASSERT_TRUE(l.Aapne(skriv(gyldig)));
        ASSERT_EQ(l.Vlrer().size(), 4u);
    }
    // The header takes 375 bytes and each record a head of 54 before its data: 375 + 71 + 74 =
    // 520.
    const uint64_t punktStart = 375 + 54 + 17 + 54 + 20;
    // Ten points of 36 bytes end at 880. The two records there have heads of 60 bytes, so the file
    // is 880 + 90 + 70 = 1040 bytes long.
    const uint64_t evlrStart = punktStart + 10 * 36;

    using B = std::vector<uint8_t>;
    // Writes the n low bytes of v, lowest first, as LAS stores numbers: le(375, 2) gives 0x77,
    // 0x01.
    auto le = [](uint64_t v, int n) {
        B b;
        for (int i = 0; i < n; ++i)
            b.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return b;
    };
    // The bits of the double are copied unchanged, so NaN and infinity can be put in the header
    // too.
    auto dbl = [&](double d) {
        uint64_t u;
        std::memcpy(&u, &d, 8);
        return le(u, 8);
    };
    struct T {
        const char* navn;
        size_t pos;     // where to patch
        B bytes;        // the patch (empty: none)
        int64_t lengde; // the file's length afterwards (-1: unchanged)
        // Avkortet is for points that run past the end of the file. Eleven points would end at 520
        // + 396 = 916, inside the 1040 bytes but over the extended records, so that case is
        // SkadetHode.
        LasFeil feil;
    };
    // The numbers sit at the edges. A count of 2^63 times 36 bytes wraps to 0 in 64 bits, so a
    // check that multiplies first would let it pass. The extended record length 31 + 60 + 10 = 101
    // starts at 940 and ends at 1041, one byte too far. Point data at 375 + 60 lies within the
    // first record, which ends at 446.
    const T tilfeller[] = {
        {"tom fil", 0, {}, 0, LasFeil::IkkeLas},
        {"feil signatur", 0, {'L', 'A', 'S', 'X'}, -1, LasFeil::IkkeLas},
        {"bare signaturen", 0, {}, 4, LasFeil::SkadetHode},
        {"avkortet hode", 0, {}, 200, LasFeil::SkadetHode},
        {"hode 1.4 avkortet", 0, {}, 300, LasFeil::SkadetHode},
        {"versjon 2.0", 24, {2, 0}, -1, LasFeil::Versjon},
        {"versjon 1.5", 24, {1, 5}, -1, LasFeil::Versjon},
        {"versjon 0.9", 24, {0, 9}, -1, LasFeil::Versjon},
        {"punktformat 11", 104, {11}, -1, LasFeil::Punktformat},
        {"punktformat 63", 104, {63}, -1, LasFeil::Punktformat},
        {"hodestørrelse 0", 94, le(0, 2), -1, LasFeil::SkadetHode},
        {"hodestørrelse 227 i 1.4", 94, le(227, 2), -1, LasFeil::SkadetHode},
        {"hodestørrelse 65535", 94, le(65535, 2), -1, LasFeil::SkadetHode},
        {"punktdata før hodet", 96, le(100, 4), -1, LasFeil::SkadetHode},
        {"punktdata etter filen", 96, le(0xFFFFFFFF, 4), -1, LasFeil::SkadetHode},
        {"punktdata rett etter hodet", 96, le(375, 4), -1, LasFeil::SkadetHode},
        {"punktdata inne i en post", 96, le(375 + 60, 4), -1, LasFeil::SkadetHode},
        {"antall poster enormt", 100, le(0xFFFFFFFF, 4), -1, LasFeil::SkadetHode},
        {"postlengde enorm", 375 + 20, le(0xFFFF, 2), -1, LasFeil::SkadetHode},
        {"punktlengde 0", 105, le(0, 2), -1, LasFeil::SkadetHode},
        {"punktlengde under formatets", 105, le(35, 2), -1, LasFeil::SkadetHode},
        {"punktlengde enorm", 105, le(0xFFFF, 2), -1, LasFeil::Avkortet},
        {"32-bits antall enormt", 107, le(0xFFFFFFFF, 4), -1, LasFeil::Avkortet},
        {"64-bits antall 2^63", 247, le(1ull << 63, 8), -1, LasFeil::Avkortet},
        {"64-bits antall maks", 247, le(~0ull, 8), -1, LasFeil::Avkortet},
        {"64-bits antall ett for mye", 247, le(11, 8), -1, LasFeil::SkadetHode},
        {"utvidede poster fra 0", 235, le(0, 8), -1, LasFeil::SkadetHode},
        {"utvidede poster inne i punktene", 235, le(evlrStart - 1, 8), -1, LasFeil::SkadetHode},
        {"utvidede poster etter filen", 235, le(1ull << 40, 8), -1, LasFeil::SkadetHode},
        {"utvidede poster fra filens slutt", 235, le(evlrStart + 60 + 30 + 60 + 10, 8), -1,
         LasFeil::SkadetHode},
        {"antall utvidede poster for stort", 243, le(3, 4), -1, LasFeil::SkadetHode},
        {"antall utvidede poster enormt", 243, le(0xFFFFFFFF, 4), -1, LasFeil::SkadetHode},
        {"utvidet postlengde enorm", evlrStart + 20, le(~0ull, 8), -1, LasFeil::SkadetHode},
        {"utvidet postlengde for lang", evlrStart + 20, le(31 + 60 + 10, 8), -1, LasFeil::SkadetHode},
        {"avkortet i siste utvidede post", 0, {}, static_cast<int64_t>(gyldig.size()) - 1,
         LasFeil::SkadetHode},
        {"avkortet i punktene", 0, {}, static_cast<int64_t>(punktStart) + 36 * 9 + 5, LasFeil::Avkortet},
        {"skala 0", 131, dbl(0.0), -1, LasFeil::SkadetHode},
        {"skala NaN", 147, dbl(std::nan("")), -1, LasFeil::SkadetHode},
        {"forskyvning uendelig", 163, dbl(INFINITY), -1, LasFeil::SkadetHode},
        {"utstrekning NaN", 219, dbl(std::nan("")), -1, LasFeil::SkadetHode},
    };
    for (const auto& t : tilfeller) {
        SCOPED_TRACE(t.navn);
        B b = gyldig;
        // The patch goes in before the cut, while every patch position still lies inside the whole
        // file.
        std::copy(t.bytes.begin(), t.bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(t.pos));
        if (t.lengde >= 0)
            b.resize(static_cast<size_t>(t.lengde));
        CLasLeser l;
        EXPECT_FALSE(l.Aapne(skriv(b)));
        EXPECT_EQ(l.Feil(), t.feil);
        EXPECT_FALSE(l.Feilmelding().empty());
        EXPECT_FALSE(l.ErAapen());
    }
}

// Every shorter piece of a valid file fails to open.
TEST_F(LasTest, HvertAvkortetPrefiksAvvises)
{
    // These versions have headers of different length, 227, 235 and 375 bytes, and just 1.4 has
    // records after the points.
    for (uint8_t minor : {uint8_t(0), uint8_t(3), uint8_t(4)}) {
        TLas las = lagTLas(minor, minor == 4 ? 10 : 1, 4, 2);
        las.vlrer.push_back({"LASF_Projection", 34735, geoKatalog({{3072, 0, 1, 25832}})});
        // With a record last, a cut after the points is also a cut in something the header
        // promises.
        if (minor == 4)
            las.evlrer.push_back({"EgenBruker", 3, std::vector<uint8_t>(9, 9)});
        const auto hel = lagLas(las);
        // The length runs from 0 to one byte short of the whole file, so every possible cut is
        // tried.
        for (size_t n = 0; n < hel.size(); ++n) {
            const auto sti = skriv(std::vector<uint8_t>(hel.begin(), hel.begin() + static_cast<std::ptrdiff_t>(n)));
            CLasLeser l;
            // ASSERT ends the test at the first prefix that opens, instead of repeating the
            // failure for the many that follow.
            ASSERT_FALSE(l.Aapne(sti)) << "1." << int(minor) << ", " << n << " byte";
            ASSERT_NE(l.Feil(), LasFeil::Ingen);
        }
    }
}

// Random bytes in the header and the records: the open succeeds or fails,
// and what opens reads exactly the points the file holds.
TEST_F(LasTest, TilfeldigeFeilIHodet)
{
    TLas las = lagTLas(4, 8, 6, 1);
    las.vlrer.push_back({"LASF_Projection", 34735, geoKatalog({{3072, 0, 1, 25832}, {4096, 0, 1, 5941}})});
    las.vlrer.push_back({"LASF_Projection", 2112, vlrData("PROJCS[\"x\"]")});
    las.evlrer.push_back({"LASF_Projection", 34737, vlrData("abc|")});
    const auto gyldig = lagLas(las);
    // The start of the points: the header, two record heads of 54 bytes and their data.
    const size_t forPunkter = 375 + 54 * 2 + las.vlrer[0].data.size() + las.vlrer[1].data.size();
    // The fixed seed gives the same damage in every run, so a failing round can be repeated.
    std::mt19937 tilfeldig(20240611);
    int aapnet = 0;
    for (int runde = 0; runde < 400; ++runde) {
        auto b = gyldig;
        const int antall = 1 + static_cast<int>(tilfeldig() % 4);
        for (int k = 0; k < antall; ++k) {
            // Three rounds in four damage only the bytes before the points, where the fields that
            // steer the reading are; the fourth may hit any byte of the file.
            const size_t pos = runde % 4 == 3 ? tilfeldig() % b.size() : tilfeldig() % forPunkter;
            b[pos] = static_cast<uint8_t>(tilfeldig());
        }
        const auto sti = skriv(b);
        CLasLeser l;
        if (!l.Aapne(sti)) {
            ASSERT_NE(l.Feil(), LasFeil::Ingen);
            ASSERT_FALSE(l.Feilmelding().empty());
            continue;
        }
        ++aapnet;
        const LasHode& h = l.Hode();
        // What an open promises: the points named by the header all lie within the file, whatever
        // length and start the damage gave.
        ASSERT_LE(h.punktdataStart + h.antallPunkter * h.punktlengde, b.size());
        std::vector<LasPunkt> blokk(3);
        uint64_t sum = 0;
        while (size_t n = l.LesPunkter(blokk))
            sum += n;
        // The damage may have changed the count or the record length, so the sum is held against
        // the header as read and not against six.
        ASSERT_EQ(sum, h.antallPunkter);
        ASSERT_EQ(l.Feil(), LasFeil::Ingen);
    }
    // At least one damaged file must open, or the checks on reading above would never have run.
    EXPECT_GT(aapnet, 0);
}

// More than 2^32 points in a sparse file: 64-bit counts and positions.
TEST_F(LasTest, SekstifireBitsAntallOgPosisjoner)
{
    // Cut to 32 bits this count would be 3, so a narrow variable anywhere on the way shows at
    // once.
    const uint64_t antall = (1ull << 32) + 3;
    // Without points the writer puts the extended record right after the header, at 375, from
    // where it is moved below.
    TLas las = lagTLas(4, 6, 0);
    las.evlrer.push_back({"LASF_Projection", 2112, vlrData("COMPD_CS[\"x\"]")});
    // The writer's header with the count patched; the points lie in a hole.
    auto hode = lagLas(las);
    const uint64_t punktStart = 375;
    // A point of format 6 takes 30 bytes, so the record lies almost 129 billion bytes into the
    // file, beyond what a 32-bit position can hold.
    const uint64_t evlrStart = punktStart + antall * 30;
    // Both fields are 8 bytes, low byte first: the count at 247 and the start of the extended
    // records at 235.
    for (int i = 0; i < 8; ++i) {
        hode[247 + i] = static_cast<uint8_t>(antall >> (8 * i));
        hode[235 + i] = static_cast<uint8_t>(evlrStart >> (8 * i));
    }
    const std::vector<uint8_t> evlr(hode.begin() + 375, hode.end());
    hode.resize(375);

    const fs::path sti = mappe / "stor.las";
    const int fd = ::open(sti.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    // A short write counts as failure too, so a full disk or a file size limit leads to the skip
    // below.
    auto skrivVed = [&](const std::vector<uint8_t>& b, uint64_t pos) {
        return ::pwrite(fd, b.data(), b.size(), static_cast<off_t>(pos)) == static_cast<ssize_t>(b.size());
    };
    std::vector<LasPunkt> sist;
    Bytes punkter;
    // Only the last two points, numbers 2^32 + 1 and 2^32 + 2, are written; those before them take
    // no space.
    for (uint64_t i = antall - 2; i < antall; ++i) {
        sist.push_back(lagPunkt(i, 6, las));
        skrivPunkt(punkter, sist.back(), 6, 0);
    }
    // The descriptor is closed before the result is judged, so it is not left open when the test
    // is skipped.
    const bool ok = skrivVed(hode, 0) && skrivVed(punkter.b, punktStart + (antall - 2) * 30) &&
                    skrivVed(evlr, evlrStart);
    ::close(fd);
    if (!ok)
        GTEST_SKIP() << "the file system takes no sparse file of this size";

    CLasLeser l;
    ASSERT_TRUE(l.Aapne(UT_FraPath(sti)));
    EXPECT_EQ(l.Hode().antallPunkter, antall);
    EXPECT_EQ(l.Hode().antallPunkter32, 0u);
    EXPECT_EQ(l.Projeksjon().wkt, "COMPD_CS[\"x\"]");
    ASSERT_EQ(l.Vlrer().size(), 1u);
    // The data starts after the record's head of 60 bytes, and its position must be kept in 64
    // bits as well.
    EXPECT_EQ(l.Vlrer()[0].dataStart, evlrStart + 60);
    ASSERT_TRUE(l.GaaTilPunkt(antall - 2));
    std::vector<LasPunkt> blokk(5);
    // Two points remain, so a block of five is filled only in part.
    ASSERT_EQ(l.LesPunkter(blokk), 2u);
    sammenlign(blokk[0], sist[0]);
    sammenlign(blokk[1], sist[1]);
    EXPECT_EQ(l.NestePunkt(), antall);
    // A point in the hole reads as zeros.
    ASSERT_TRUE(l.GaaTilPunkt(1ull << 32));
    LasPunkt p;
    ASSERT_TRUE(l.LesPunkt(p));
    EXPECT_EQ(p.xRaa, 0);
    // A raw coordinate of 0 still gets the offset added.
    EXPECT_DOUBLE_EQ(p.x, las.offset[0]);
}

} // namespace

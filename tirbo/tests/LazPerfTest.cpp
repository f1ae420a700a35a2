// The LAZ decoder against an independent one: LAZ twins of LAS files, made
// by the tests' encoder, are decoded by the npm package laz-perf (run by
// node) and by the file base; both must give the LAS original bit for bit.
// laz-perf checks that the files are LAZ as other programs write and read
// it; the file base's decoding of the same files checks the decoder.
//
// laz-perf is installed by the test set-up (TirboLazPerfOppsett); a missing
// node or laz-perf fails these tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "CLasLeser.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "LasTestSkriver.h"
#include "LazTabeller.h"
#include "LazTestSkriver.h"
#include "TirboTestHjelp.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

std::vector<uint8_t> lesBytes(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

void skrivBytes(const fs::path& p, const std::vector<uint8_t>& b)
{
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

bool lik(const LasPunkt& a, const LasPunkt& b)
{
    const auto felt = [](const LasPunkt& p) {
        return std::tie(p.x, p.y, p.z, p.xRaa, p.yRaa, p.zRaa, p.intensitet, p.returnr, p.antallReturer, p.klasse,
                        p.klasseFlagg, p.skannerKanal, p.skanRetning, p.flylinjeKant, p.brukerData, p.skanVinkelRaa,
                        p.utvidetFormat, p.punktKildeId, p.gpsTid, p.rod, p.gronn, p.blaa, p.nir, p.bolgeDeskriptor,
                        p.bolgeOffset, p.bolgeStorrelse, p.bolgeReturPos, p.bolgeDx, p.bolgeDy, p.bolgeDz);
    };
    return felt(a) == felt(b);
}

class LazPerf : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(fs::exists(fs::path(LAZPERF_MAPPE) / "node_modules" / "laz-perf" / "package.json"))
            << "laz-perf is not installed in " LAZPERF_MAPPE ": the test set-up TirboLazPerfOppsett installs it "
               "(ctest runs it first; it needs node, npm and the npm registry)";
    }

    // The records laz-perf decodes from the file.
    std::vector<uint8_t> lazperf(const fs::path& laz)
    {
        const fs::path ut = tmp / "lazperf.bin";
        const fs::path logg = tmp / "lazperf.txt";
        const int r = kjor({"node", LAZPERF_SKRIPT, LAZPERF_MAPPE, laz.string(), ut.string()}, logg);
        EXPECT_EQ(r, 0) << "node could not run laz-perf: " << lesFil(logg) << lesFil(logg.string() + ".err");
        return r == 0 ? lesBytes(ut) : std::vector<uint8_t>{};
    }

    // The cloud's LAZ twin written to `laz`, and the X, Y and Z as stored of
    // every record laz-perf decodes from it.
    std::vector<std::array<int32_t, 3>> lazperfXyz(const TLas& l, uint32_t blokk, const fs::path& laz)
    {
        LazValg v;
        v.blokkStorrelse = blokk;
        const auto tv = lagTvilling(l, v);
        skrivBytes(laz, tv.laz);
        const auto poster = lazperf(laz);
        const size_t lengde = laz::Les16(&tv.las[105]);
        EXPECT_EQ(poster.size(), l.punkter.size() * lengde);
        std::vector<std::array<int32_t, 3>> xyz(poster.size() / lengde);
        for (size_t i = 0; i < xyz.size(); ++i)
            std::memcpy(xyz[i].data(), &poster[i * lengde], sizeof xyz[i]);
        return xyz;
    }

    // East, north and height of every point of the base's groups, in order.
    static std::vector<std::array<double, 3>> basensPunkter(CTirbo& t, LC_FILADM* f)
    {
        std::vector<std::array<double, 3>> punkter;
        for (int32_t g = 1; g < f->lAntGr; ++g) {
            const LC_BGR bgr{f, g};
            int16_t gi = 0;
            int32_t pkt = 0;
            uint16_t info = 0;
            EXPECT_EQ(t.LC_RxGr(&bgr, LC_LES_RB, &gi, &pkt, &info), L_SVERM);
            for (int32_t i = 1; i <= pkt; ++i) {
                double a = 0, n = 0;
                t.LC_GetTK(i, &a, &n);
                punkter.push_back({a, n, t.LC_GetTH(i)});
            }
        }
        return punkter;
    }

    // Both decoders against the twin's LAS original: laz-perf by records,
    // the file base by the points its LAS reader gives for either file.
    void sjekk(const LazTvilling& tv)
    {
        const fs::path las = tmp / "sky.las", laz = tmp / "sky.laz";
        skrivBytes(las, tv.las);
        skrivBytes(laz, tv.laz);
        const auto poster = punktPoster(tv.las);
        const auto fraLazperf = lazperf(laz);
        ASSERT_EQ(fraLazperf.size(), poster.size());
        const size_t lengde = laz::Les16(&tv.las[105]);
        for (size_t i = 0; i < poster.size(); i += lengde)
            ASSERT_TRUE(std::equal(poster.begin() + static_cast<std::ptrdiff_t>(i),
                                   poster.begin() + static_cast<std::ptrdiff_t>(i + lengde),
                                   fraLazperf.begin() + static_cast<std::ptrdiff_t>(i)))
                << "laz-perf differs at point " << i / lengde;

        CLasLeser a, b;
        ASSERT_TRUE(a.Aapne(u16(las))) << u8(a.Feilmelding());
        ASSERT_TRUE(b.Aapne(u16(laz))) << u8(b.Feilmelding());
        EXPECT_EQ(b.Hode().punktformat, a.Hode().punktformat);
        EXPECT_EQ(b.Hode().antallPunkter, a.Hode().antallPunkter);
        std::vector<LasPunkt> pa(8192), pb(8192);
        uint64_t nr = 0;
        while (size_t n = a.LesPunkter(pa)) {
            ASSERT_EQ(b.LesPunkter(pb), n) << u8(b.Feilmelding());
            for (size_t i = 0; i < n; ++i, ++nr)
                ASSERT_TRUE(lik(pa[i], pb[i])) << "the file base differs at point " << nr;
        }
        EXPECT_EQ(b.LesPunkter(pb), 0u);
        EXPECT_EQ(b.Feil(), LasFeil::Ingen) << u8(b.Feilmelding());
        EXPECT_EQ(nr, a.Hode().antallPunkter);
    }

    TempKatalog tmp;
};

constexpr uint8_t kFormater[] = {0, 1, 2, 3, 6, 7, 8};

void ekstraBytes(uint8_t format, uint16_t ekstra, size_t i, uint8_t* post)
{
    for (uint16_t e = 0; e < ekstra; ++e)
        post[kMin[format] + e] = static_cast<uint8_t>(e == 0 ? i / 7 : e == 1 ? 0x5A : i * 31 + e);
}

TEST_F(LazPerf, HvertPunktformatMedOgUtenEkstraBytes)
{
    for (uint8_t format : kFormater)
        for (uint16_t ekstra : {0, 3}) {
            SCOPED_TRACE(std::to_string(format) + " ekstra " + std::to_string(ekstra));
            LazValg v;
            v.blokkStorrelse = 1500; // an uneven last block
            sjekk(lagTvilling(lagSky(format, 4000, 200u + format, ekstra), v, nullptr,
                              [&](size_t i, uint8_t* p) { ekstraBytes(format, ekstra, i, p); }));
        }
}

TEST_F(LazPerf, FlereBlokkerEnnFemtiTusenPunkter)
{
    // The writers' usual block size: three blocks, the last uneven.
    for (uint8_t format : {1, 7}) {
        SCOPED_TRACE(static_cast<int>(format));
        sjekk(lagTvilling(lagSky(format, 120001, 300u + format)));
    }
}

TEST_F(LazPerf, HvertFeltVerdierAvEgetMonster)
{
    // The LAS writer's points: every field a value of its own, the extreme
    // coordinates among them; LAS 1.4 headers and records after the points.
    for (uint8_t format : kFormater) {
        SCOPED_TRACE(static_cast<int>(format));
        TLas t;
        t.minor = 4;
        t.formatByte = format;
        t.ekstra = 1;
        for (uint64_t i = 0; i < 700; ++i)
            t.punkter.push_back(lagPunkt(i, format, t));
        t.evlrer.push_back({"TESTER", 9, vlrData("etter punktene")});
        LazValg v;
        v.blokkStorrelse = 300;
        sjekk(lagTvilling(t, v));
    }
}

TEST_F(LazPerf, AlleReturkombinasjoner)
{
    // Every return number with every number of returns, valid or not, in
    // random order: each pair selects its contexts.
    for (uint8_t format : {1, 6}) {
        SCOPED_TRACE(static_cast<int>(format));
        const uint32_t n = format < 6 ? 8 : 16;
        std::mt19937 g(format);
        TLas t = lagSky(format, 0, 1);
        std::vector<uint32_t> par(n * n);
        std::iota(par.begin(), par.end(), 0u);
        LasPunkt p;
        p.utvidetFormat = format >= 6;
        for (int runde = 0; runde < 12; ++runde) {
            std::shuffle(par.begin(), par.end(), g);
            for (uint32_t k : par) {
                p.antallReturer = static_cast<uint8_t>(k / n);
                p.returnr = static_cast<uint8_t>(k % n);
                p.xRaa += static_cast<int32_t>(g() % 2001) - 1000;
                p.yRaa += static_cast<int32_t>(g() % 201) - 100;
                p.zRaa = static_cast<int32_t>(g() % 5000);
                p.intensitet = static_cast<uint16_t>(g());
                p.gpsTid += g() % 3 ? 0.0 : 0.001;
                t.punkter.push_back(p);
            }
        }
        sjekk(lagTvilling(t));
    }
}

TEST_F(LazPerf, SkannerkanalerSomVeksler)
{
    // Four scanner channels interleaved, with colours, NIR and extra bytes
    // that each channel keeps its own course of.
    TLas t = lagSky(8, 0, 1);
    t.ekstra = 2;
    std::mt19937 g(11);
    int32_t x[4] = {0, 100000, 200000, 300000};
    double tid[4] = {1000.0, 2000.0, 3000.0, 4000.0};
    uint16_t farge[4] = {100, 20000, 40000, 60000};
    for (int i = 0; i < 6000; ++i) {
        const uint8_t k = static_cast<uint8_t>(g() % 7 < 4 ? g() % 4 : (i / 5) % 4);
        LasPunkt p;
        p.utvidetFormat = true;
        p.skannerKanal = k;
        x[k] += static_cast<int32_t>(g() % 50);
        tid[k] += 0.00001 * (1 + g() % 3);
        farge[k] = static_cast<uint16_t>(farge[k] + g() % 40);
        p.xRaa = x[k];
        p.yRaa = static_cast<int32_t>(k * 1000 + g() % 10);
        p.zRaa = static_cast<int32_t>(g() % 300);
        p.returnr = 1;
        p.antallReturer = static_cast<uint8_t>(1 + g() % 2);
        p.intensitet = static_cast<uint16_t>(1000 * k + g() % 100);
        p.gpsTid = tid[k];
        p.rod = farge[k];
        p.gronn = static_cast<uint16_t>(farge[k] + k);
        p.blaa = static_cast<uint16_t>(farge[k] * 3);
        p.nir = static_cast<uint16_t>(farge[k] / 2);
        p.klasse = static_cast<uint8_t>(k + 2);
        p.punktKildeId = static_cast<uint16_t>(k);
        t.punkter.push_back(p);
    }
    LazValg v;
    v.blokkStorrelse = 2500;
    sjekk(lagTvilling(t, v, nullptr, [&](size_t i, uint8_t* post) {
        post[38] = static_cast<uint8_t>((post[15] >> 4) * 50 + i % 3);
        post[39] = static_cast<uint8_t>(i);
    }));
}

TEST_F(LazPerf, VariableBlokkerOgSmaaSkyer)
{
    // (laz-perf does not read a block table whose position a writer put at
    // the file's end; the decoder's own tests have that case.)
    LazValg variabel;
    variabel.variable = {1, 2, 1000, 17, 1980};
    for (uint8_t format : {3, 8}) {
        SCOPED_TRACE(static_cast<int>(format));
        sjekk(lagTvilling(lagSky(format, 3000, 5), variabel));
        for (size_t antall : {1, 2})
            sjekk(lagTvilling(lagSky(format, antall, 7)));
    }
}

} // namespace

// A point cloud opened into a base keeps every coordinate to the file's own
// scale: the unit of the base is never coarser than the scale, and a
// geographic system given by GeoTIFF keys alone is taken as degrees. The
// coordinates are checked against the records laz-perf decodes from the
// LAZ twin, and against the number of distinct latitudes they hold.
TEST_F(LazPerf, BasenHolderSkyensEgenSkala)
{
    struct Tilfelle {
        const char* navn;
        std::vector<std::array<uint16_t, 4>> nokler;
        double skala[3];
        double offset[3];
        int16_t koordsys;
        int32_t geokoord;
    };
    const std::vector<Tilfelle> tilfeller = {
        {"geografisk, bare geonøkler", {{1024, 0, 1, 2}, {2048, 0, 1, 4326}}, {1e-7, 1e-7, 0.001}, {10.0, 59.0, 0.0},
         84, 2},
        {"UTM 33 med skala 0.0001", {{3072, 0, 1, 25833}}, {0.0001, 0.0001, 0.0001}, {500000.0, 6600000.0, 0.0},
         23, 0},
    };
    for (const auto& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        TLas l = lagSky(1, 6000, 17);
        for (int k = 0; k < 3; ++k) {
            l.skala[k] = tf.skala[k];
            l.offset[k] = tf.offset[k];
        }
        for (size_t i = 0; i < l.punkter.size(); ++i) {
            LasPunkt& p = l.punkter[i];
            // Spread over some hundred metres (or some thousandths of a
            // degree), every step one unit of the scale.
            p.xRaa = static_cast<int32_t>(i * 7 % 40000);
            p.yRaa = static_cast<int32_t>(i * 13 % 30000);
            p.zRaa = static_cast<int32_t>(i % 5000);
            p.x = p.xRaa * l.skala[0] + l.offset[0];
            p.y = p.yRaa * l.skala[1] + l.offset[1];
            p.z = p.zRaa * l.skala[2] + l.offset[2];
        }
        l.vlrer.push_back({"LASF_Projection", 34735, geoKatalog(tf.nokler)});
        const fs::path laz = tmp / "geo.laz";

        // laz-perf's records: X, Y and Z as stored, then the scale.
        const auto xyz = lazperfXyz(l, 2500, laz);
        ASSERT_EQ(xyz.size(), l.punkter.size());
        std::vector<double> ost, nord, hoyde;
        for (const auto& raa : xyz) {
            ost.push_back(raa[0] * tf.skala[0] + tf.offset[0]);
            nord.push_back(raa[1] * tf.skala[1] + tf.offset[1]);
            hoyde.push_back(raa[2] * tf.skala[2] + tf.offset[2]);
        }

        CTirbo t;
        LC_FILADM* f = nullptr;
        int16_t status = 0;
        ASSERT_EQ(t.LC_OpenLas(u16(laz), LC_IDX_BYGG, 0, &f, &status, 0), 1);
        EXPECT_EQ(f->TransPar.Koordsys, tf.koordsys);
        if (tf.geokoord == 2) {
            EXPECT_EQ(f->TransPar.Geokoord, 2);
        }
        EXPECT_LE(f->TransPar.Enhet, tf.skala[0]);
        EXPECT_LE(f->TransPar.Enhet_h, tf.skala[2]);
        const auto punkter = basensPunkter(t, f);
        ASSERT_EQ(punkter.size(), ost.size());
        std::vector<double> lestNord;
        for (size_t nr = 0; nr < punkter.size(); ++nr) {
            ASSERT_NEAR(punkter[nr][0], ost[nr], tf.skala[0] / 2) << "point " << nr;
            ASSERT_NEAR(punkter[nr][1], nord[nr], tf.skala[1] / 2) << "point " << nr;
            ASSERT_NEAR(punkter[nr][2], hoyde[nr], tf.skala[2] / 2) << "point " << nr;
            lestNord.push_back(punkter[nr][1]);
        }
        // As many distinct latitudes (northings) as the file holds.
        auto ulike = [](std::vector<double> v, double steg) {
            for (double& d : v)
                d = std::round(d / steg);
            std::sort(v.begin(), v.end());
            return std::unique(v.begin(), v.end()) - v.begin();
        };
        EXPECT_EQ(ulike(lestNord, tf.skala[1]), ulike(nord, tf.skala[1]));
        EXPECT_GT(ulike(nord, tf.skala[1]), 1000);
        t.LC_CloseDatafil(f, LC_IDX_SLETT, 1);
    }
}

// Every point of a cloud opened into a base lies where the file puts it,
// whatever the scales and offsets: the base's coordinates against the
// values of the records laz-perf decodes. Where scale and offset are short
// decimals the value is that decimal (taken in whole numbers, so the test's
// own arithmetic adds nothing) and no point differs by more than 1e-9 m;
// where they are not, as in other producers' LAS 1.4 files, a point moves
// at most half the scale, and the base says once what it rounds.
TEST_F(LazPerf, SkalaerOgForskyvningerFlytterIngenPunkter)
{
    struct Tilfelle {
        const char* navn;
        double skala[3];
        double offset[3];
        int desimaler; // of every scale and offset; -1: not short decimals
        uint8_t format = 1;
    };
    const Tilfelle tilfeller[] = {
        {"0.0025 på alle akser", {0.0025, 0.0025, 0.0025}, {500000.0, 6600000.0, 0.0}, 4},
        {"X 0.0003 og Y 0.0002", {0.0003, 0.0002, 0.001}, {500000.0, 6600000.0, -10.0}, 4},
        {"Z 0.0025 under planenheten 0.001", {0.001, 0.001, 0.0025}, {500000.0, 6600000.0, -10.0}, 4},
        {"Z 0.001 med X og Y 3e-5", {3e-5, 3e-5, 0.001}, {500000.0, 6600000.0, -10.0}, 5},
        {"Z 0.001 med X og Y 3e-5 uten forskyvning", {3e-5, 3e-5, 0.001}, {0.0, 0.0, 0.0}, 5},
        {"0.001 med forskyvninger på .0005", {0.001, 0.001, 0.001}, {500000.0005, 6600000.0005, 100.0005}, 4},
        {"0.00025", {0.00025, 0.00025, 0.00025}, {500000.0, 6600000.0, -10.0}, 5},
        {"tusendels fot", {0.0003048, 0.0003048, 0.0003048}, {500000.0, 6600000.0, -10.0}, 7},
        {"0.01", {0.01, 0.01, 0.01}, {500000.0, 6600000.0, -10.0}, 2},
        {"LAS 1.4, skala 1.1645e-6, hele forskyvninger",
         {1.16451354e-06, 1.164510015e-06, 1.003143236e-06},
         {1714862.0, 1817234.0, 0.0},
         -1,
         6},
        {"LAS 1.4, skala 1.1645e-6, forskyvninger med mange desimaler",
         {1.16451354e-06, 1.164510015e-06, 1.003143236e-06},
         {1714862.3817352, 1817049.75123, -12.3456789},
         -1,
         6},
    };
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst(opptak);
    for (const auto& tf : tilfeller) {
        SCOPED_TRACE(tf.navn);
        opptak.Tom();
        TLas l = lagSky(tf.format, 3000, 23);
        std::copy(std::begin(tf.skala), std::end(tf.skala), l.skala);
        std::copy(std::begin(tf.offset), std::end(tf.offset), l.offset);
        for (size_t i = 0; i < l.punkter.size(); ++i) {
            LasPunkt& p = l.punkter[i];
            int32_t* raa[3] = {&p.xRaa, &p.yRaa, &p.zRaa};
            for (int k = 0; k < 3; ++k) {
                // A spread of steps, and the extremes where they stay within
                // the coordinates a double gives to a nanometre here.
                *raa[k] = static_cast<int32_t>((i * (7919 + 104 * k)) % 2000001) - 1000000;
                if (i < 2 && std::fabs(tf.skala[k]) * 2147483648.0 + std::fabs(tf.offset[k]) < 4.0e6)
                    *raa[k] = i == 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
            }
            p.x = p.xRaa * l.skala[0] + l.offset[0];
            p.y = p.yRaa * l.skala[1] + l.offset[1];
            p.z = p.zRaa * l.skala[2] + l.offset[2];
        }
        l.vlrer.push_back({"LASF_Projection", 34735, geoKatalog({{3072, 0, 1, 25833}})});
        const fs::path laz = tmp / "skala.laz";

        // The value of each coordinate laz-perf gives: a short decimal in
        // whole units of 10^-desimaler, else the double the file means.
        const auto xyz = lazperfXyz(l, 1000, laz);
        ASSERT_EQ(xyz.size(), l.punkter.size());
        std::vector<std::array<double, 3>> fasit;
        for (const auto& raa : xyz) {
            std::array<double, 3> verdi{};
            for (int k = 0; k < 3; ++k) {
                if (tf.desimaler < 0) {
                    verdi[k] = raa[k] * tf.skala[k] + tf.offset[k];
                    continue;
                }
                const double ti = std::pow(10.0, tf.desimaler);
                const auto a = std::llround(tf.skala[k] * ti), b = std::llround(tf.offset[k] * ti);
                ASSERT_DOUBLE_EQ(static_cast<double>(a) / ti, tf.skala[k]);
                ASSERT_DOUBLE_EQ(static_cast<double>(b) / ti, tf.offset[k]);
                verdi[k] = static_cast<double>(raa[k] * a + b) / ti;
            }
            fasit.push_back(verdi);
        }
        double grense[3];
        for (int k = 0; k < 3; ++k)
            grense[k] = tf.desimaler < 0 ? std::fabs(tf.skala[k]) / 2 : 1e-9;

        CTirbo t;
        for (const int16_t idx : {LC_IDX_BYGG, LC_IDX_GJENBRUK}) {
            SCOPED_TRACE(idx == LC_IDX_BYGG ? "første åpning" : "fra indeksen");
            LC_FILADM* f = nullptr;
            int16_t status = 0;
            const int16_t ok = t.LC_OpenLas(u16(laz), idx, 0, &f, &status, 0);
            EXPECT_EQ(ok, 1) << status;
            if (ok != 1)
                break;
            const auto punkter = basensPunkter(t, f);
            EXPECT_EQ(punkter.size(), fasit.size());
            double storst[3] = {0, 0, 0};
            size_t verst[3] = {0, 0, 0};
            for (size_t nr = 0; nr < std::min(punkter.size(), fasit.size()); ++nr)
                for (int k = 0; k < 3; ++k)
                    if (const double d = std::fabs(punkter[nr][k] - fasit[nr][k]); d > storst[k]) {
                        storst[k] = d;
                        verst[k] = nr;
                    }
            for (int k = 0; k < 3; ++k)
                EXPECT_LE(storst[k], grense[k]) << "axis " << "XYZ"[k] << ", point " << verst[k] << ", units "
                                                << f->TransPar.Enhet << " and " << f->TransPar.Enhet_h;
            t.LC_CloseDatafil(f, idx == LC_IDX_BYGG ? LC_IDX_LAGRE : LC_IDX_SLETT, 1);
        }
        EXPECT_TRUE(opptak.Meldinger().empty()) << u8(opptak.Meldinger()[0].tekst);
        // The rounding is logged once, at the first reading; points on
        // their unit log nothing.
        const std::string logg = opptak.LoggTekst();
        size_t ganger = 0;
        for (size_t p = logg.find("avrundes"); p != std::string::npos; p = logg.find("avrundes", p + 1))
            ++ganger;
        EXPECT_EQ(ganger, tf.desimaler < 0 ? 1u : 0u) << logg;
    }
}


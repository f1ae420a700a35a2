#pragma once
// A drawing of generated groups by draw rules into a small picture on the
// offscreen platform: terrain 0..200 both ways, one terrain metre a pixel at
// 1:3780. The picture is saved in the test's folder for a look, and also in
// the folder named by ZS_TEGNEBILDER when that is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include "CTirbo.h"
#include "GH_Tegner.h"
#include "LasTestSkriver.h"
#include "ImageBuffer.h"
#include "LC_Utvalg.h"
#include "LesTegneregler.h"
#include "Surface.h"
#include "TegneTestHjelp.h"
#include "cTegneflate.h"
#include "cTegneregler.h"


inline constexpr double kOpplosning = 3780.0; // 96 dpi
inline constexpr uint32_t kHvit = 0xFFFFFF, kRod = 0x0000FF, kBlaa = 0xFF0000, kGronn = 0x00A000, kSvart = 0;

// Terrain 0..200 in both directions, one terrain metre a pixel (1:3780).
struct Tegning {
    // tillegg: added to the file names when a test makes several drawings.
    explicit Tegning(const std::string& grupper, const std::string& regler, double mstk = 3780.0,
                     const std::string& tillegg = "")
        : bilde(200, 200)
    {
        bilde.fill(kHvit);
        bilde.setDotsPerMeter(static_cast<int32_t>(kOpplosning), static_cast<int32_t>(kOpplosning));
        dc = std::make_unique<plat::qt::Surface>(bilde);
        flate.Opprett(dc.get(), plat::qt::Rect{0, 0, 200, 200}, kFlateGittOpplosning, kOpplosning, nullptr);
        const double p = mstk / kOpplosning;
        flate.SettTransformasjon(0, 200 * p, 200 * p, 200 * p, 200 * p, 0, 0, 0, mstk, 7, 0);
        navn = ::testing::UnitTest::GetInstance()->current_test_info()->name() + tillegg;
        const auto sos = SkrivFil("tegning/" + navn + ".sos",
                                  ".HODE\n..TEGNSETT UTF-8\n..TRANSPAR\n...KOORDSYS 22\n...ORIGO-NØ 0 0\n"
                                  "...ENHET 0.01\n..OMRÅDE\n...MIN-NØ 0 0\n...MAX-NØ 200 200\n" +
                                      grupper + ".SLUTT\n");
        int16_t status = 0;
        if (!t.LC_OpenSos(U16(sos), LC_IDX_BYGG, 0, &fil, &status))
            throw std::runtime_error("open");
        regel = std::make_unique<cTegneregler>(&t, nullptr, &flate, flate.HentTegner());
        if (!regler.empty()) {
            const auto kom = SkrivFil("tegning/" + navn + ".kom", regler);
            auto blokk = t.LC_NyUtvalgBlokk();
            t.LC_LesUtvalg(blokk.get(), U16(kom));
            regel->SettUtvalgBlokk(std::move(blokk));
            ApenFil f(kom);
            lest = LesTegneregler(*regel, f.f, U16(kom));
            regel->Aktiv.MedKommandofil = true;
        }
    }
    ~Tegning()
    {
        bilde.save(std::filesystem::current_path() / (navn + ".png"));
        if (const char* mappe = std::getenv("ZS_TEGNEBILDER"))
            bilde.save(std::filesystem::path(mappe) / (navn + ".png"));
    }

    // Draws every group of the file.
    void TegnAlle(int16_t hva = TR_TEGN_ALT, uint32_t farge = TR_EGEN_FARGE)
    {
        for (int32_t nr = 0; nr < 100; ++nr) {
            LC_BGR bgr{fil, nr};
            if (t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
                continue;
            regel->TegnGruppe(hva, farge, 1, INT32_MAX);
        }
    }
    // The colour of the pixel at terrain (east, north).
    uint32_t Farge(int ost, int nord) const { return bilde.color(ost, 200 - nord); }
    int Tell(uint32_t c, int x0, int y0, int x1, int y1) const
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += Farge(x, y) == c;
        return n;
    }
    int TellIkkeHvit(int x0, int y0, int x1, int y1) const
    {
        return (x1 - x0 + 1) * (y1 - y0 + 1) - Tell(kHvit, x0, y0, x1, y1);
    }

    plat::qt::ImageBuffer bilde;
    std::unique_ptr<plat::qt::Surface> dc;
    cTegneflate flate;
    CTirbo t;
    LC_FILADM* fil = nullptr;
    std::unique_ptr<cTegneregler> regel;
    int16_t lest = -1;
    std::string navn;
};

// North then east, in hundredths (unit 0.01).
inline std::string nø(int ost, int nord)
{
    return std::to_string(nord * 100) + " " + std::to_string(ost * 100) + "\n";
}


// A LAS file of a 10 x 10 grid of points 10 m apart from (a0 + 5, n0 + 5):
// classes 2 and 5 by column, height 10 x row, intensity 10 x column, red in
// rows 0-4 and blue above; in the test folder under "punktsky".
inline std::filesystem::path LagGitterLas(double a0, double n0, const std::string& navn)
{
    tirbotest::TLas l;
    l.formatByte = 3;
    l.offset[0] = a0;
    l.offset[1] = n0;
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            LasPunkt p;
            p.x = a0 + 5.0 + 10 * c;
            p.y = n0 + 5.0 + 10 * r;
            p.z = 10.0 * r;
            p.xRaa = static_cast<int32_t>(std::lround((p.x - l.offset[0]) / l.skala[0]));
            p.yRaa = static_cast<int32_t>(std::lround((p.y - l.offset[1]) / l.skala[1]));
            p.zRaa = static_cast<int32_t>(std::lround((p.z - l.offset[2]) / l.skala[2]));
            p.klasse = c % 2 == 0 ? 2 : 5;
            p.intensitet = static_cast<uint16_t>(10 * c);
            p.returnr = p.antallReturer = 1;
            p.rod = r < 5 ? 0xFF00 : 0;
            p.blaa = r < 5 ? 0 : 0xFF00;
            l.punkter.push_back(p);
        }
    const auto b = tirbotest::lagLas(l);
    const auto sti = TestMappe() / "punktsky" / navn;
    std::filesystem::create_directories(sti.parent_path());
    std::ofstream(sti, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    return sti;
}

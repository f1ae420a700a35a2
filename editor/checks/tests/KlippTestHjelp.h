#pragma once
// A generated ZOZO file (unit 0.01, coordinate system 22) in a private
// temporary folder for the clip tests.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "UT_Sti.h"

class KlippTestFil : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string mal = (std::filesystem::temp_directory_path() / "kmktestXXXXXX").string();
        ASSERT_NE(mkdtemp(mal.data()), nullptr);
        dir = mal;
    }
    void TearDown() override
    {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    // Opens a new base with one file of the groups (ZOZO text, coordinates
    // in hundredths).
    LC_FILADM* apne(CTirbo& t, const std::string& grupper)
    {
        std::ofstream f(dir / "k.sos", std::ios::binary);
        f << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-N\xC3\x98 0 0\r\n"
             "...ENHET 0.01\r\n..OMR\xC3\x85" "DE\r\n...MIN-N\xC3\x98 -100 -100\r\n...MAX-N\xC3\x98 100 100\r\n"
          << grupper << ".SLUTT\r\n";
        f.close();
        t.LC_OpenBase();
        LC_FILADM* fil = nullptr;
        int16_t status = 0;
        EXPECT_TRUE(t.LC_OpenSos(UT_FraPath(dir / "k.sos"), LC_IDX_BYGG, 0, &fil, &status));
        return fil;
    }
    std::filesystem::path dir;
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
};

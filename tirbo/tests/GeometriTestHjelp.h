#pragma once
// A fixture of the geometry tests: data files written, opened into a base
// and groups read into the buffer by serial number; the log recorded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "TirboTestHjelp.h"

class GeometriFixture : public ::testing::Test {
protected:
    // A file with unit 1 (coordinates as written) unless another is given.
    LC_FILADM* aapne(const std::vector<std::string>& grupper, const std::vector<std::string>& hode = {},
                     const char* navn = "G.sos", const char* enhet = "1")
    {
        tirbotest::skrivFil(tmp / navn, tirbotest::zozo(grupper, enhet, hode));
        return tirbotest::inkluder(t, tmp / navn);
    }
    LC_BGR bgr(LC_FILADM* f, int32_t snr) { return LC_BGR{f, t.LI_GetSnr(f, snr)}; }
    void lesSnr(LC_FILADM* f, int32_t snr) { tirbotest::les(t, f, t.LI_GetSnr(f, snr)); }
    // The buffer group's GINFO from line 2.
    std::vector<std::u16string> ginfo()
    {
        std::vector<std::u16string> v;
        for (int16_t l = 2; l <= t.LC_AntGi(); ++l)
            v.emplace_back(t.LC_GetGiPeker(l));
        return v;
    }
    std::string logg() const { return opptak.LoggTekst(); }
    int32_t antallLinjer(const std::string& tekst) const
    {
        const std::string l = logg();
        int32_t n = 0;
        for (size_t p = l.find(tekst); p != std::string::npos; p = l.find(tekst, p + 1))
            ++n;
        return n;
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    tirbotest::TempKatalog tmp;
    CTirbo t;
};

// Whole runs of all controls on generated files of every group kind, with and
// without faults, against the reports, message files and host messages kept
// beside the tests. The kept results were made by the group-at-a-time
// reading that the faster walks replaced: a difference is a changed result.
// PRUVIK_LAG_FASIT=<folder> writes the results there in place of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Folders.h"
#include "PV_Kjoring.h"
#include "Pruvik.h"
#include "PruvikTestHjelp.h"
#include "Utf.h"
#include "ZozoGenerator.h"

namespace fs = std::filesystem;

namespace {

struct Tilfelle {
    const char* navn;
    std::string (*tekst)();
    void (*valg)();
    bool eget;   // the generated product of the throughput files
};

void standard() {}

void medRadier() {
    DQC_setSokeradiusKnutepktkontroll(0.5);
    DQC_setSokeradiusDblGeometri(0.05);
    DQC_setBrukObjekttype(1);
    DQC_setKontrollerUtenHoyde(1);
    DQC_setMakspkt(4);
}

void utenBlindnoder() {
    DQC_setSokeradiusKnutepktkontroll(-2);
    DQC_setDeaktiverBlindnode(1);
    DQC_setKontrollerUtenKP(1);
    DQC_setUtenAvgrenser(1);
}

const Tilfelle TILFELLER[] = {
    {"blandet_ren", [] { return pvgen::blandet({150, 1, false}); }, standard, false},
    {"blandet_feil", [] { return pvgen::blandet({150, 2, true}); }, standard, false},
    {"blandet_feil_radier", [] { return pvgen::blandet({200, 3, true}); }, medRadier, false},
    {"blandet_feil_uten", [] { return pvgen::blandet({120, 4, true}); }, utenBlindnoder, false},
    {"blandet_feil_dobbel", [] { return pvgen::blandet({140, 5, true}); },
     [] { DQC_setSokeradiusDblGeometri(60); }, false},
    {"kurver",
     [] {
         pvgen::Valg v;
         v.kurver = 300;
         v.flater = 75;
         return pvgen::fil(v);
     },
     standard, true},
};

struct Opptak {
    std::string tekst;
};

void fremdrift(void* data, const char16_t* tekst, int type, double) {
    // Progress percentages follow the reading position, not the findings.
    if (type != 2)
        static_cast<Opptak*>(data)->tekst += std::to_string(type) + " " + plat::toUtf8(tekst) + "\n";
}

// The run's folders and the times of the files and of the run left out.
std::string normalisert(std::string t, const fs::path& mappe) {
    for (const auto& [fra, til] : {std::pair{mappe.string(), "<MAPPE>"},
                                   std::pair{plat::programFolder().string(), "<PROGRAM>"}})
        for (size_t p; (p = t.find(fra)) != std::string::npos;)
            t.replace(p, fra.size(), til);
    std::string ut;
    size_t i = 0;
    while (i < t.size()) {
        size_t j = t.find('\n', i);
        j = j == std::string::npos ? t.size() : j + 1;
        std::string_view linje(t.data() + i, j - i);
        i = j;
        if (linje.find("Sist oppdatert:") != std::string_view::npos ||
            linje.find("Sist Oppdatert:") != std::string_view::npos || linje.starts_with("Kontrollert:"))
            continue;
        // Names are padded to a width: the padding follows the folder's length.
        if (linje.find('<') != std::string_view::npos) {
            const bool ny = linje.ends_with('\n');
            linje.remove_suffix(ny ? 1 : 0);
            linje = linje.substr(0, linje.find_last_not_of(' ') + 1);
            ut += std::string(linje) + (ny ? "\n" : "");
            continue;
        }
        ut += linje;
    }
    return ut;
}

class PruvikLikhet : public ::testing::TestWithParam<Tilfelle> {
protected:
    void SetUp() override {
        mappe_ = plat::makeTempFolder("pvlikhet");
        if (GetParam().eget) {
            fs::create_directory(mappe_ / "def");
            pvgen::skrivProdukt((mappe_ / "def").string());
        } else {
            fs::copy(fs::path(ZS_TESTDATA) / "def", mappe_ / "def");
            // The elements of every group kind get their syntax.
            std::ofstream(mappe_ / "def" / "syntaks.def", std::ios::binary | std::ios::app)
                << ".DEF\r\n..RADIUS D9.3\r\n.DEF\r\n..STRENG T100\r\n.DEF\r\n..REF *\r\n";
        }
        DQC_setProduktKatalog(plat::fromUtf8((mappe_ / "def").string()).c_str());
        DQC_resetKontroll(0);
        DQC_setKontrollbyNavn(u"ALLE KONTROLLER");
        // Messages on (every option reset turns them on), so that the host's
        // messages are compared too.
        DQC_resetOpsjon(1);
        DQC_setFremdrift(fremdrift, &opptak_);
        GetParam().valg();
    }
    void TearDown() override {
        pruvik::settTrinn(nullptr);
        DQC_setFremdrift(nullptr, nullptr);
        fs::remove_all(mappe_);
    }
    void sjekk(bool enAvGangen);
    fs::path mappe_;
    Opptak opptak_;
};

// The stages walked one by one, as a replaced set of steps is run, give the
// results of the one walk that feeds them all.
struct EnAvGangen : pruvik::Trinn {};

TEST_P(PruvikLikhet, ResultsAsKept) {
    sjekk(false);
}

TEST_P(PruvikLikhet, StagesOneByOneAsKept) {
    sjekk(true);
}

void PruvikLikhet::sjekk(bool enAvGangen) {
    const Tilfelle& t = GetParam();
    if (enAvGangen)
        pruvik::settTrinn(std::make_unique<EnAvGangen>());
    const fs::path fil = mappe_ / (std::string(t.navn) + ".sos");
    pvtest::skrivLatin1(fil, t.tekst());
    ASSERT_EQ(DQC_Kontroll(plat::fromUtf8(fil.string()).c_str()), 0) << opptak_.tekst;
    const std::pair<const char*, std::string> resultater[] = {
        {".TXT", normalisert(pvtest::lesUtenCr(mappe_ / (std::string(t.navn) + ".TXT")), mappe_)},
        {".kov", normalisert(pvtest::lesUtenCr(mappe_ / (std::string(t.navn) + ".kov")), mappe_)},
        {".meldinger", normalisert(opptak_.tekst, mappe_)},
    };
    if (const char* lag = std::getenv("PRUVIK_LAG_FASIT"); lag && !enAvGangen) {
        for (const auto& [endelse, tekst] : resultater)
            std::ofstream(fs::path(lag) / (std::string(t.navn) + endelse), std::ios::binary) << tekst;
        GTEST_SKIP() << "kept results written";
    }
    for (const auto& [endelse, tekst] : resultater) {
        const fs::path fasit = fs::path(ZS_TESTDATA) / "likhet" / (std::string(t.navn) + endelse);
        ASSERT_TRUE(fs::exists(fasit)) << fasit;
        EXPECT_EQ(tekst, pvtest::lesAlt(fasit)) << t.navn << endelse;
    }
}

INSTANTIATE_TEST_SUITE_P(Filer, PruvikLikhet, ::testing::ValuesIn(TILFELLER),
                         [](const ::testing::TestParamInfo<Tilfelle>& i) { return std::string(i.param.navn); });

} // namespace

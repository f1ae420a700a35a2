// Whole runs of all controls on generated files of every group kind, with and
// without faults, against the reports, message files and host messages kept
// beside the tests. The kept results were made by the group-at-a-time
// reading that the faster walks replaced: a difference is a changed result.
// PRUVIK_LAG_FASIT=<folder> writes the results there in place of comparing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CTirboTjenesterOpptak.h"
#include "Folders.h"
#include "PV_DobbelGeometri.h"
#include "PV_Filbase.h"
#include "PV_Flate.h"
#include "PV_Kjoring.h"
#include "PV_Knutepunkt.h"
#include "PV_Objektkontroll.h"
#include "PV_Statistikk.h"
#include "PV_Syntakstre.h"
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
    std::u16string stoppVed;   // a status text (without the file prefix) that stops the run
    bool medFremdrift = false;   // progress too, where it is sent among the rest
};

void fremdrift(void* data, const char16_t* tekst, int type, double) {
    auto* o = static_cast<Opptak*>(data);
    // Progress percentages follow the reading position, not the findings.
    if (type != 2 || o->medFremdrift)
        o->tekst += std::to_string(type) + " " + plat::toUtf8(tekst) + "\n";
    if ((type == 1 || (type == 2 && o->medFremdrift)) && !o->stoppVed.empty() &&
        std::u16string_view(tekst).ends_with(o->stoppVed))
        DQC_Stopp();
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

// The test product's definitions in the folder's def, with the syntax of the
// elements of every group kind.
void kopierDefinisjoner(const fs::path& mappe) {
    fs::copy(fs::path(ZS_TESTDATA) / "def", mappe / "def");
    std::ofstream(mappe / "def" / "syntaks.def", std::ios::binary | std::ios::app)
        << ".DEF\r\n..RADIUS D9.3\r\n.DEF\r\n..STRENG T100\r\n.DEF\r\n..REF *\r\n";
}

class PruvikLikhet : public ::testing::TestWithParam<Tilfelle> {
protected:
    void SetUp() override {
        mappe_ = plat::makeTempFolder("pvlikhet");
        if (GetParam().eget) {
            fs::create_directory(mappe_ / "def");
            pvgen::skrivProdukt((mappe_ / "def").string());
        } else {
            kopierDefinisjoner(mappe_);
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

// One run of a file with the controls that velg chooses, all stages in one
// walk or one by one: its answer, report, message file and messages (but the
// first status, which names the file run before).
std::vector<std::string> kjorOgSamle(const fs::path& mappe, const fs::path& fil, bool enAvGangen,
                                     const std::function<void()>& velg, std::u16string stoppVed = {},
                                     bool medFremdrift = false) {
    DQC_setProduktKatalog(plat::fromUtf8((mappe / "def").string()).c_str());
    DQC_resetKontroll(0);
    velg();
    DQC_resetOpsjon(1);
    Opptak opptak;
    opptak.stoppVed = std::move(stoppVed);
    opptak.medFremdrift = medFremdrift;
    DQC_setFremdrift(fremdrift, &opptak);
    if (enAvGangen)
        pruvik::settTrinn(std::make_unique<EnAvGangen>());
    const int16_t svar = DQC_Kontroll(plat::fromUtf8(fil.string()).c_str());
    pruvik::settTrinn(nullptr);
    DQC_setFremdrift(nullptr, nullptr);
    const std::string navn = fil.stem().string();
    const std::string meldinger = normalisert(opptak.tekst, mappe);
    return {std::to_string(svar), normalisert(pvtest::lesUtenCr(mappe / (navn + ".TXT")), mappe),
            normalisert(pvtest::lesUtenCr(mappe / (navn + ".kov")), mappe),
            meldinger.substr(meldinger.find('\n') + 1)};
}

// A stop at a status of the stages of the file base: the one walk gives
// what the stages walked one by one give, up to the stop.
TEST(PruvikLikhetStopp, AtEachStatusAsOneByOne) {
    const fs::path mappe = plat::makeTempFolder("pvstopp");
    kopierDefinisjoner(mappe);
    const fs::path fil = mappe / "stopp.sos";
    pvtest::skrivLatin1(fil, pvgen::blandet({150, 2, true}));
    auto kjor = [&](int status, bool enAvGangen) {
        return kjorOgSamle(mappe, fil, enAvGangen, [] { DQC_setKontrollbyNavn(u"ALLE KONTROLLER"); },
                           DQC_getStatusTxt(status));
    };
    // At 2 and 3 the file base is still being opened ahead.
    for (int status : {2, 3, 4, 5, 6, 16, 7, 15, 8}) {
        const auto felles = kjor(status, false);
        // An opening begun ahead that the run stopped before is closed with its index.
        EXPECT_FALSE(fs::exists(mappe / "_idx_stopp_sos")) << status;
        const auto hver = kjor(status, true);
        EXPECT_EQ(felles[0], "-1") << status;
        for (size_t i = 0; i < felles.size(); ++i)
            EXPECT_EQ(felles[i], hver[i]) << "status " << status << ", result " << i;
    }
    fs::remove_all(mappe);
}

// The host sees each stage's status before the progress of its walk, as
// when the stages walk one by one: on a file long enough for progress (a
// line every thousand groups), with and without a stop in the first walk.
TEST(PruvikLikhetStopp, StatusBeforeEachWalkAsOneByOne) {
    const fs::path mappe = plat::makeTempFolder("pvstatus");
    kopierDefinisjoner(mappe);
    const fs::path fil = mappe / "status.sos";
    pvtest::skrivLatin1(fil, pvgen::blandet({3200, 6, true}));
    for (const std::u16string_view stopp : {std::u16string_view(), std::u16string_view(u"62.5% utført (Gruppe:   2000)")}) {
        auto kjor = [&](bool enAvGangen) {
            return kjorOgSamle(mappe, fil, enAvGangen, [] { DQC_setKontrollbyNavn(u"ALLE KONTROLLER"); },
                               std::u16string(stopp),
                               true);
        };
        const auto felles = kjor(false);
        const auto hver = kjor(true);
        ASSERT_NE(felles[3].find("Knutepunktkontroll"), std::string::npos);
        ASSERT_NE(felles[3].find("(Gruppe:   2000)"), std::string::npos) << felles[3];
        for (size_t i = 0; i < felles.size(); ++i)
            EXPECT_EQ(felles[i], hver[i]) << "result " << i;
    }
    fs::remove_all(mappe);
}

// The file base opened ahead of its place while the content stage reads:
// where it is refused, or not needed after all, the run gives what the
// opening at its place gives, and leaves no index behind.
TEST(PruvikLikhetForut, RefusedOrUnneededAsAtItsPlace) {
    struct Tilfelle {
        const char* navn;
        const char* kontroller;
        bool laast;                // another holder has the file
        std::string (*endre)(std::string);
    };
    const Tilfelle tilfeller[] = {
        {"laast", "ALLE KONTROLLER", true, [](std::string t) { return t; }},
        // A mirrored area is fatal in the content stage: no later stage runs.
        {"speilet", "(+) 3 KNUTEPUNKT", false,
         [](std::string t) {
             const std::string fra = "...MAX-NØ 6800000 700000", til = "...MAX-NØ 6400000 300000";
             t.replace(t.find(fra), fra.size(), til);
             return t;
         }},
        // A ZOZO level below 4 switches the surface controls off.
        {"nivaa", "(+) 4 FLATEKONTROLL", false,
         [](std::string) {
             pvgen::Valg v;
             v.kurver = 50;
             v.flater = 0;
             return pvgen::fil(v);
         }},
    };
    const fs::path mappe = plat::makeTempFolder("pvforut");
    fs::copy(fs::path(ZS_TESTDATA) / "def", mappe / "def");
    for (const auto& t : tilfeller) {
        const fs::path fil = mappe / (std::string(t.navn) + ".sos");
        pvtest::skrivLatin1(fil, t.endre(pvgen::blandet({60, 7, false})));
        const int laas = t.laast ? ::open(fil.c_str(), O_RDONLY | O_CLOEXEC) : -1;
        if (t.laast) {
            ASSERT_EQ(::flock(laas, LOCK_EX), 0);
        }
        auto kjor = [&](bool enAvGangen) {
            auto svar = kjorOgSamle(mappe, fil, enAvGangen, [&] {
                DQC_setKontrollbyNavn(u"(+) 2 INNHOLDSSJEKK");
                DQC_setKontrollbyNavn(plat::fromUtf8(t.kontroller).c_str());
            });
            EXPECT_FALSE(fs::exists(mappe / ("_idx_" + std::string(t.navn) + "_sos"))) << t.navn;
            return svar;
        };
        const auto forut = kjor(false);
        const auto hver = kjor(true);
        for (size_t i = 0; i < forut.size(); ++i)
            EXPECT_EQ(forut[i], hver[i]) << t.navn << ", result " << i;
        if (std::string_view(t.navn) == "speilet") {
            EXPECT_NE(forut[1].find("FATALE FEIL:"), std::string::npos);
        }
        if (std::string_view(t.navn) == "nivaa") {
            EXPECT_NE(forut[3].find("Flatekontroll er ikke utført."), std::string::npos);
        }
        if (t.laast) {
            EXPECT_EQ(forut[0], "-1");
            EXPECT_NE(forut[3].find("Sjekk om andre programmer bruker denne filen."), std::string::npos);
            ::close(laas);
        }
    }
    fs::remove_all(mappe);
}

// The work done ahead on the file base's thread (the marking of unused
// boundaries, the double-geometry check's first pass, on a reader of the
// file or on the base itself) gives what it gives at its turn, on a file of
// some thousand groups with a search radius that finds doubles and on one
// with faults of every kind.
TEST(PruvikLikhetForut, WorkAheadAsAtItsTurn) {
    const fs::path mappe = plat::makeTempFolder("pvarbeid");
    fs::create_directory(mappe / "def");
    pvgen::skrivProdukt((mappe / "def").string());
    {
        // The boundary lines bound the surfaces: the lines that no surface
        // uses are found.
        std::string def = pvtest::lesAlt(mappe / "def" / "objekter.def");
        const std::string kurve = "..GEOMETRITYPE KURVE\r\n";
        def.insert(def.find(kurve) + kurve.size(), "..AVGRENSER Flate\r\n");
        std::ofstream(mappe / "def" / "objekter.def", std::ios::binary | std::ios::trunc) << def;
    }
    pvgen::Valg v;
    v.kurver = 2400;
    v.flater = 500;
    const fs::path fil = mappe / "arbeid.sos";
    pvtest::skrivLatin1(fil, pvgen::fil(v));
    const fs::path feil = mappe / "feil.sos";
    pvtest::skrivLatin1(feil, pvgen::blandet({140, 5, true}));
    for (const auto& tilfelle : {std::pair{fil, 1.0}, std::pair{feil, 60.0}}) {
        const fs::path& hvilken = tilfelle.first;
        const double radius = tilfelle.second;
        auto kjor = [&](bool enAvGangen, bool leser) {
            pruvik::qc_settLeserForut(leser);
            auto svar = kjorOgSamle(mappe, hvilken, enAvGangen, [&] {
                DQC_setKontrollbyNavn(u"ALLE KONTROLLER");
                DQC_setSokeradiusDblGeometri(radius);
            });
            DQC_setSokeradiusDblGeometri(0);
            pruvik::qc_settLeserForut(true);
            return svar;
        };
        const auto forut = kjor(false, true);
        const auto paaBasen = kjor(false, false);
        const auto hver = kjor(true, true);
        for (size_t i = 0; i < forut.size(); ++i) {
            EXPECT_EQ(forut[i], hver[i]) << hvilken << ", result " << i;
            EXPECT_EQ(paaBasen[i], hver[i]) << hvilken << ", result " << i << " without a reader";
        }
        EXPECT_NE(forut[1].find("DELKONTROLL 5.4"), std::string::npos) << hvilken;
        if (hvilken == fil) {
            EXPECT_EQ(forut[0], "0");
            EXPECT_NE(forut[1].find("DELKONTROLL 5.5"), std::string::npos);
            EXPECT_NE(forut[2].find("Flateavgrensningfeil"), std::string::npos) << forut[2].substr(0, 2000);
        }
    }
    fs::remove_all(mappe);
}

// What is found on the reader while the stages walk (the statistics' line
// lengths, the merging section's element lists, whether the surfaces hold their first points, the object
// types of their boundaries, and at the end the merging section's pairs) gives the sections and
// messages that the walk and the section give when they find it themselves:
// on generated curves and surfaces and on files with faults of every kind.
// What the file base writes to the log while the reader beside the run
// reads the groups again (faulty references of surfaces, empty islands) is
// written once, by the run, as without the reader.
TEST(PruvikLikhetForut, LogLinesOnceAsWithoutTheReader) {
    const fs::path mappe = plat::makeTempFolder("pvlogg");
    kopierDefinisjoner(mappe);
    const fs::path fil = mappe / "logg.sos";
    // Two surfaces more: one refers to a serial number no group has, one
    // has an empty island.
    std::string tekst = pvgen::blandet({300, 5, true});
    const pvgen::Punkt midt(6650000.0, 550000.0);
    tekst.insert(tekst.rfind(".SLUTT"),
                 pvgen::gruppe(".FLATE", 90001, {"..OBJTYPE Flate", "..REF :2 :-3 :99998"}, {midt}) +
                     pvgen::gruppe(".FLATE", 90002, {"..OBJTYPE Flate", "..REF :2 :-3 ()"}, {midt}));
    pvtest::skrivLatin1(fil, tekst);
    auto logg = [&](bool leser) {
        CTirboTjenesterOpptak opptak;
        CTirboTjenesterOpptak::Installert inne(opptak);
        pruvik::qc_settLeserForut(leser);
        pruvik::qc_settLeserForutFoerst(leser);
        kjorOgSamle(mappe, fil, false, [] { DQC_setKontrollbyNavn(u"ALLE KONTROLLER"); });
        pruvik::qc_settLeserForut(true);
        pruvik::qc_settLeserForutFoerst(false);
        return opptak.LoggTekst();
    };
    const std::string uten = logg(false);
    ASSERT_NE(uten.find("Snr. 99998 er referert i"), std::string::npos) << uten;
    ASSERT_NE(uten.find("Tom øy i gruppe"), std::string::npos) << uten;
    EXPECT_EQ(logg(true), uten);
    fs::remove_all(mappe);
}

// The reader may lag behind, and the run finds the rest itself; a run that
// took none from it is made again, a few times at most.
TEST(PruvikLikhetForut, FoundOnTheReaderAsInTheWalk) {
    struct Tilfelle {
        const char* navn;
        std::string (*lag)();
        bool maaBrukes;   // groups enough that the reader finds some
    };
    const Tilfelle tilfeller[] = {
        {"kurver",
         [] {
             pvgen::Valg v;
             v.kurver = 3000;
             v.flater = 300;
             return pvgen::fil(v);
         },
         true},
        {"feil", [] { return pvgen::blandet({140, 5, true}); }, false},
        {"feil_smaa", [] { return pvgen::blandet({30, 3, true}); }, false},
        {"rene", [] { return pvgen::blandet({200, 6, false}); }, false},
    };
    const fs::path mappe = plat::makeTempFolder("pvunderveis");
    kopierDefinisjoner(mappe);
    for (const auto& t : tilfeller) {
        const fs::path fil = mappe / (std::string(t.navn) + ".sos");
        pvtest::skrivLatin1(fil, t.lag());
        struct Svar {
            std::vector<std::string> resultat;
            int32_t lengder, elementer, flater, grenser, par;
        };
        auto kjor = [&](bool leser, bool leserFoerst) {
            pruvik::qc_settLeserForut(leser);
            pruvik::qc_settLeserForutFoerst(leserFoerst);
            auto svar = kjorOgSamle(mappe, fil, false, [&] {
                DQC_setKontrollbyNavn(u"ALLE KONTROLLER");
                DQC_setSokeradiusDblGeometri(5);
            });
            DQC_setSokeradiusDblGeometri(0);
            pruvik::qc_settLeserForut(true);
            pruvik::qc_settLeserForutFoerst(false);
            return Svar{svar, pruvik::qc_lengderUnderveisBrukt(), pruvik::qc_elementerUnderveisBrukt(),
                        pruvik::qc_representasjonspunktUnderveisBrukt(),
                        pruvik::qc_grensetyperUnderveisBrukt(), pruvik::qc_sammenslaaingUnderveisBrukt()};
        };
        const Svar iVandringen = kjor(false, false);
        EXPECT_EQ(iVandringen.lengder, 0) << t.navn;
        EXPECT_EQ(iVandringen.elementer, 0) << t.navn;
        EXPECT_EQ(iVandringen.flater, 0) << t.navn;
        EXPECT_EQ(iVandringen.grenser, 0) << t.navn;
        EXPECT_EQ(iVandringen.par, 0) << t.navn;
        EXPECT_NE(iVandringen.resultat[1].find("DELKONTROLL 6.3"), std::string::npos) << t.navn;
        // As the run meets the reader on its own, and with the reader done
        // first, so that what it found is surely taken.
        Svar paaLeseren{{}, 0, 0, 0, 0, 0};
        for (const bool foerst : {false, true}) {
            paaLeseren = kjor(true, foerst);
            ASSERT_EQ(paaLeseren.resultat.size(), iVandringen.resultat.size());
            for (size_t i = 0; i < paaLeseren.resultat.size(); ++i)
                EXPECT_EQ(paaLeseren.resultat[i], iVandringen.resultat[i])
                    << t.navn << (foerst ? ", the reader first" : "") << ", result " << i;
        }
        if (t.maaBrukes) {
            EXPECT_GT(paaLeseren.lengder, 0) << t.navn;
            EXPECT_GT(paaLeseren.elementer, 0) << t.navn;
            EXPECT_GT(paaLeseren.flater, 0) << t.navn;
            EXPECT_GT(paaLeseren.grenser, 0) << t.navn;
            EXPECT_EQ(paaLeseren.par, 1) << t.navn;
        }
        std::printf("%s: %d lengths, %d element lists, %d surface points, %d boundary lists, %d merging pairs "
                    "from the reader\n",
                    t.navn, int(paaLeseren.lengder), int(paaLeseren.elementer), int(paaLeseren.flater),
                    int(paaLeseren.grenser), int(paaLeseren.par));
    }
    fs::remove_all(mappe);
}

// Files with faults of every kind (repeated serial numbers among them), with
// and without the double-geometry radius, values out of their intervals, and
// curves that are all rejected,
// under a folder with the test product's definitions.
struct Feilfil {
    fs::path mappe;
    std::string navn, tekst;
    double radius;
};

// Every other house number out of its interval: the values of a group's
// element judged, and the next group's same element without the fault.
std::string medUlovligeNr(std::string t) {
    bool ulovlig = false;
    for (size_t p = 0; (p = t.find("...NR ", p)) != std::string::npos;) {
        p += 6;
        if ((ulovlig = !ulovlig))
            t.replace(p, t.find_first_of("\r\n", p) - p, "1234");
    }
    return t;
}

std::vector<Feilfil> feilfiler(const fs::path& mappe) {
    kopierDefinisjoner(mappe);
    const fs::path produkt = mappe / "produkt";
    fs::create_directory(produkt);
    fs::create_directory(produkt / "def");
    pvgen::skrivProdukt((produkt / "def").string());
    pvgen::Valg v;
    v.kurver = 400;
    v.flater = 100;
    return {
        {mappe, "feil2", pvgen::blandet({150, 2, true}), 0},
        {mappe, "feil5", pvgen::blandet({140, 5, true}), 60},
        {mappe, "feil9", pvgen::blandet({200, 9, true}), 0.05},
        {mappe, "ren", pvgen::blandet({150, 1, false}), 0},
        {mappe, "nummer", medUlovligeNr(pvgen::blandet({300, 3, false})), 0},
        {produkt, "kurver", pvgen::fil(v), 0},
    };
}

// All controls on one of them with a setting of the run off and on (put
// back on after it): the results of the two compared, those with it on given.
std::vector<std::string> sammeMedOgUten(const Feilfil& f, const std::function<void(bool)>& sett) {
    const fs::path fil = f.mappe / (f.navn + ".sos");
    pvtest::skrivLatin1(fil, f.tekst);
    auto kjor = [&](bool paa) {
        sett(paa);
        auto svar = kjorOgSamle(f.mappe, fil, false, [&] {
            DQC_setKontrollbyNavn(u"ALLE KONTROLLER");
            DQC_setSokeradiusDblGeometri(f.radius);
        });
        DQC_setSokeradiusDblGeometri(0);
        sett(true);
        return svar;
    };
    const auto uten = kjor(false);
    const auto med = kjor(true);
    EXPECT_EQ(med.size(), uten.size()) << f.navn;
    for (size_t i = 0; i < std::min(med.size(), uten.size()); ++i)
        EXPECT_EQ(med[i], uten[i]) << f.navn << ", result " << i;
    return med;
}

// The lists of rejected groups with the selections found for each group in
// the walk give what reading each group again gives.
TEST(PruvikLikhetUtvalg, RejectedListsAsWithTheGroupsReadAgain) {
    const fs::path mappe = plat::makeTempFolder("pvutvalg");
    for (const auto& f : feilfiler(mappe)) {
        const auto kjent = sammeMedOgUten(f, pruvik::qc_settKjenteUtvalg);
        ASSERT_GT(kjent.size(), 1u);
        EXPECT_NE(kjent[1].find("Ikke godkjente grupper"), std::string::npos) << f.navn;
    }
    fs::remove_all(mappe);
}

// The double-geometry check with the cells' filter of its lines gives what
// it gives comparing every pair whose boxes meet.
TEST(PruvikLikhetDobbel, CellFilterAsEveryPair) {
    const fs::path mappe = plat::makeTempFolder("pvdobbelfilter");
    for (const auto& f : feilfiler(mappe)) {
        const auto med = sammeMedOgUten(f, pruvik::qc_settSegmentfilter);
        ASSERT_GT(med.size(), 1u);
        EXPECT_NE(med[1].find("DELKONTROLL 5.4"), std::string::npos) << f.navn;
    }
    fs::remove_all(mappe);
}

// The element trees of the object check filled in copies kept for them give
// what copies made afresh for each element and point give.
TEST(PruvikLikhetTrer, KeptCopiesAsCopiesMadeAfresh) {
    const fs::path mappe = plat::makeTempFolder("pvtrer");
    for (const auto& f : feilfiler(mappe)) {
        const auto gjenbrukt = sammeMedOgUten(f, pruvik::qc_settGjenbrukteTrer);
        ASSERT_GT(gjenbrukt.size(), 1u);
        EXPECT_NE(gjenbrukt[1].find("DELKONTROLL 5.1"), std::string::npos) << f.navn;
        if (f.navn == "nummer") {
            EXPECT_NE(gjenbrukt[1].find("...NR  med verdien '1234'"), std::string::npos) << gjenbrukt[1];
        }
    }
    fs::remove_all(mappe);
}

// The rows of the sections with a row per group (the merging section's, the
// surfaces' and the rejected groups') gathered and written together, and
// the merging section's nodes not sorted again after the statistics
// section, give what each row written by itself and sorted nodes give: on
// the files with faults and on curves enough that the rows fill the room
// more than once.
TEST(PruvikLikhetRader, GatheredRowsAsRowsOneByOne) {
    const fs::path mappe = plat::makeTempFolder("pvrader");
    auto filer = feilfiler(mappe);
    pvgen::Valg v;
    v.kurver = 6000;
    v.flater = 600;
    filer.push_back({filer.back().mappe, "mange", pvgen::fil(v), 0});
    bool sammenslaaing = false, avviste = false;
    for (const auto& f : filer) {
        // Section 3.2 alone too: its nodes are not sorted before it then.
        for (const char16_t* kontroll : {u"ALLE KONTROLLER", u"   3.2 Sammenslåing grupper"}) {
            const fs::path fil = f.mappe / (f.navn + ".sos");
            pvtest::skrivLatin1(fil, f.tekst);
            std::vector<std::string> svar[2];
            for (const bool paa : {false, true}) {
                pruvik::qc_settSamledeRader(paa);
                svar[paa] = kjorOgSamle(f.mappe, fil, false, [&] {
                    DQC_setKontrollbyNavn(kontroll);
                    DQC_setSokeradiusDblGeometri(f.radius);
                });
                DQC_setSokeradiusDblGeometri(0);
            }
            pruvik::qc_settSamledeRader(true);
            EXPECT_EQ(svar[1], svar[0]) << f.navn << ", " << plat::toUtf8(kontroll);
            ASSERT_GT(svar[1].size(), 1u);
            sammenslaaing |= svar[1][1].find("Gruppe 1               Gruppe 2") != std::string::npos &&
                             svar[1][1].find("Ingen grupper som kan") == std::string::npos;
            avviste |= svar[1][1].find("Ikke godkjente grupper") != std::string::npos;
        }
    }
    EXPECT_TRUE(sammenslaaing);
    EXPECT_TRUE(avviste);
    fs::remove_all(mappe);
}

// Shortcuts of the walk, each with its setting off and on, on the fault
// files: a surface's references read once for the three parts of its walk
// (with no reader to find them), and the statistics' tables trying the post
// of the last key first, against each part reading them again and looking
// for each key from the first post.
TEST(PruvikLikhetVandring, ShortcutsAsWithout) {
    struct Snarvei {
        const char* navn;
        void (*sett)(bool);
        bool utenLeser;
        std::vector<const char*> deler;   // sections the results hold
    };
    const Snarvei snarveier[] = {
        {"references once", pruvik::qc_settReferanserEnGang, true, {"DELKONTROLL 4.1", "DELKONTROLL 4.3"}},
        {"last post first", pruvik::qc_settSistePost, false,
         {"DELKONTROLL 6.1", "DELKONTROLL 6.2", "DELKONTROLL 6.3", "DELKONTROLL 6.4"}},
    };
    const fs::path mappe = plat::makeTempFolder("pvsnarvei");
    const auto filer = feilfiler(mappe);
    for (const auto& s : snarveier) {
        pruvik::qc_settLeserForut(!s.utenLeser);
        for (const auto& f : filer) {
            const auto med = sammeMedOgUten(f, s.sett);
            ASSERT_GT(med.size(), 1u);
            for (const char* del : s.deler)
                EXPECT_NE(med[1].find(del), std::string::npos) << s.navn << ", " << f.navn << ", " << del;
        }
        pruvik::qc_settLeserForut(true);
    }
    fs::remove_all(mappe);
}

INSTANTIATE_TEST_SUITE_P(Filer, PruvikLikhet, ::testing::ValuesIn(TILFELLER),
                         [](const ::testing::TestParamInfo<Tilfelle>& i) { return std::string(i.param.navn); });

} // namespace

// The conversion, read back through the file base; the transformation
// library's own common-point files and reader as the independent side.
#include <gtest/gtest.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <locale.h>
#include <cmath>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "FellesPunktFil.h"
#include "FellesPunkt.h"
#include "FellesPunktSkriver.h"
#include "InterruptedWrite.h"
#include "Kalibrering.h"
#include "TirboTestHjelp.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace fs = std::filesystem;
using namespace tirbotest;

namespace {

// Every test has its own folder, its own base and a recorder for the base's messages. The recorder
// is declared and installed before the base, so it is in place from the base's construction until
// after its destruction.
class Kalibrering : public ::testing::Test {
protected:
    // What a converted file holds, read back through the file base.
    struct Gruppe {
        std::vector<std::u16string> ginfo;
        double nord = 0, ost = 0;
        int32_t antPkt = 0;
    };
    struct Lest {
        std::vector<std::u16string> hode;
        int16_t koordsys = 0;
        double enhet = 0;
        double omr[4] = {};  // min east, min north, max east, max north
        std::vector<Gruppe> grupper;
    };
    // Uses a base of its own, so nothing that the converting base still holds in memory can hide
    // an error in the file. Each call of les fills the group buffer that the following LC_ calls
    // read from.
    Lest lesTilbake(const fs::path& fil)
    {
        Lest l;
        CTirbo t;
        LC_FILADM* f = inkluder(t, fil);
        les(t, f, 0);
        for (int16_t i = 1; i <= t.LC_AntGi(); ++i)
            l.hode.push_back(t.LC_GetGi(i));
        double oa, on, eh, ed;
        // The call fills all six values; only the coordinate system and the first unit are kept.
        t.LC_GetTrans(&l.koordsys, &oa, &on, &l.enhet, &eh, &ed);
        t.LC_GetOmrDatafil(&l.omr[0], &l.omr[1], &l.omr[2], &l.omr[3]);
        // Group 0 is the head and is counted in lAntGr. A file with one point has lAntGr 2, and
        // the loop runs once, with nr 1.
        for (int32_t nr = 1; nr < f->lAntGr; ++nr) {
            les(t, f, nr);
            Gruppe g;
            for (int16_t i = 1; i <= t.LC_AntGi(); ++i)
                g.ginfo.push_back(t.LC_GetGi(i));
            g.antPkt = t.LC_AntPkt();
            g.nord = t.Nord()[0];
            g.ost = t.Ost()[0];
            l.grupper.push_back(g);
        }
        return l;
    }

    fs::path skriv(const char* navn, const std::string& innhold)
    {
        const fs::path p = tmp / navn;
        skrivFil(p, innhold);
        return p;
    }

    // The folder's files, less the file base's record of the links of a
    // ZOZO file there, which a base that read it back keeps beside it.
    std::vector<std::string> filer() const
    {
        std::vector<std::string> v, poster;
        for (const auto& e : fs::directory_iterator(tmp.sti())) {
            v.push_back(e.path().filename().string());
            const std::string endelse = e.path().extension().string();
            // For "f_7.SOS" the record is ".idx_f_7_SOS.lenker". Only records that belong to a
            // file in the folder are left out; any other leftover stays in the list and fails the
            // test that compares it.
            if (!endelse.empty())
                poster.push_back(".idx_" + e.path().stem().string() + "_" + endelse.substr(1) + ".lenker");
        }
        std::erase_if(v, [&](const std::string& n) { return std::find(poster.begin(), poster.end(), n) != poster.end(); });
        // A directory is listed in no particular order, so the names are sorted before they are
        // compared.
        std::sort(v.begin(), v.end());
        return v;
    }

    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert installert{opptak};
    TempKatalog tmp;
    CTirbo tirbo;
};

bool har(const std::vector<std::u16string>& linjer, std::u16string_view linje)
{
    return std::find(linjer.begin(), linjer.end(), linje) != linjer.end();
}

TEST_F(Kalibrering, WritesOnePointGroupPerRecord)
{
    const fs::path inn = skriv("fellesp.bin", "2005\nP1 59.75 10.5 0 0 3\n");
    std::vector<int> fremdrift;
    fs::path kjent;
    KalibratVarsel varsel;
    varsel.utfil = [&](const fs::path& p) {
        kjent = p;
        // Still empty here, which shows that the path is told before the first progress.
        EXPECT_TRUE(fremdrift.empty());
    };
    varsel.fremdrift = [&](int p) { fremdrift.push_back(p); };
    const KalibratResultat r = Kalibrer(tirbo, inn, varsel);
    ASSERT_TRUE(r.ok) << UT_TilUtf8(r.feil);
    EXPECT_EQ(r.utfil, tmp / "fellesp_2005.SOS");
    EXPECT_EQ(kjent, r.utfil);
    EXPECT_EQ(r.antallPunkter, 1u);
    ASSERT_FALSE(fremdrift.empty());
    EXPECT_EQ(fremdrift.back(), 100);
    // Progress may repeat a value but must not fall.
    EXPECT_TRUE(std::is_sorted(fremdrift.begin(), fremdrift.end()));
    // Nothing else is left beside the input and the output.
    EXPECT_EQ(filer(), (std::vector<std::string>{"fellesp.bin", "fellesp_2005.SOS"}));

    const Lest l = lesTilbake(r.utfil);
    EXPECT_EQ(l.koordsys, 84);
    EXPECT_DOUBLE_EQ(l.enhet, 1e-13);
    EXPECT_TRUE(har(l.hode, u"..FELLESPUNKT-VERSJON 2005"));
    // 10.5 degrees are 37800 seconds and 59.75 degrees are 215100. A single point has no extent,
    // so the area reaches one second out on each side: 37799 to 37801 east and 215099 to 215101
    // north.
    EXPECT_EQ(l.omr[0], 37799);
    EXPECT_EQ(l.omr[1], 215099);
    EXPECT_EQ(l.omr[2], 37801);
    EXPECT_EQ(l.omr[3], 215101);
    ASSERT_EQ(l.grupper.size(), 1u);
    const Gruppe& g = l.grupper[0];
    EXPECT_EQ(g.ginfo, (std::vector<std::u16string>{u".PUNKT 1:", u"..PTEMA 1000", u"..NAVN P1", u"..TYPE 3"}));
    ASSERT_EQ(g.antPkt, 1);
    EXPECT_NEAR(g.nord, 215100.0, 1e-6);
    EXPECT_NEAR(g.ost, 37800.0, 1e-6);

    // The base gives the lines back without their ends, so the CR LF and the order of the lines
    // are checked in the file's bytes.
    const std::string tekst = lesFil(r.utfil);
    EXPECT_NE(tekst.find("..FELLESPUNKT-VERSJON 2005\r\n"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find(".PUNKT 1:\r\n..PTEMA 1000\r\n..NAVN P1\r\n..TYPE 3\r\n..NØ\r\n"), std::string::npos) << tekst;
}

TEST_F(Kalibrering, ReadsTheFieldsOfEveryRecord)
{
    // Covers records with commas and with blanks, with and without a type, and a negative
    // longitude. The empty line is skipped and takes no serial number, so the record after it
    // becomes group 2.
    const fs::path inn = skriv("punkter.BIN",
                               "v1\r\n"
                               "A, 60.5, 11.25, 0, 0\r\n"
                               "\r\n"
                               "Bjørnstad 61 -1.5 1 2 b\r\n"
                               "C 58.25 5\r\n");
    const KalibratResultat r = Kalibrer(tirbo, inn);
    ASSERT_TRUE(r.ok) << UT_TilUtf8(r.feil);
    EXPECT_EQ(r.utfil.filename(), "punkter_v1.SOS");
    const Lest l = lesTilbake(r.utfil);
    ASSERT_EQ(l.grupper.size(), 3u);
    const std::u16string navn[] = {u"..NAVN A", u"..NAVN Bjørnstad", u"..NAVN C"};
    const std::u16string type[] = {u"..TYPE 1", u"..TYPE b", u"..TYPE 1"};
    const double nord[] = {60.5 * 3600, 61.0 * 3600, 58.25 * 3600};
    const double ost[] = {11.25 * 3600, -1.5 * 3600, 5.0 * 3600};
    for (size_t i = 0; i < 3; ++i) {
        const Gruppe& g = l.grupper[i];
        ASSERT_EQ(g.ginfo.size(), 4u);
        EXPECT_EQ(g.ginfo[0], u".PUNKT " + UT_TegnsettTilWString(std::to_string(i + 1)) + u":");
        EXPECT_EQ(g.ginfo[2], navn[i]);
        EXPECT_EQ(g.ginfo[3], type[i]);
        EXPECT_NEAR(g.nord, nord[i], 1e-6);
        EXPECT_NEAR(g.ost, ost[i], 1e-6);
    }
    // The area of the points, whole seconds outwards.
    EXPECT_EQ(l.omr[0], -5400);
    // The extremes come from different points: west is -1.5 * 3600 = -5400 and north 61 * 3600
    // from the second, south 58.25 * 3600 = 209700 from the third, and east 11.25 * 3600 = 40500
    // from the first. All are whole seconds already, so rounding outwards does not move them.
    EXPECT_EQ(l.omr[1], 58.25 * 3600);
    EXPECT_EQ(l.omr[2], 40500);
    EXPECT_EQ(l.omr[3], 61 * 3600);
}

TEST_F(Kalibrering, AFileOfOnlyTheVersionGivesOnlyTheHead)
{
    // The version needs no line end after it.
    const KalibratResultat r = Kalibrer(tirbo, skriv("tom.bin", "2010"));
    ASSERT_TRUE(r.ok) << UT_TilUtf8(r.feil);
    EXPECT_EQ(r.antallPunkter, 0u);
    const Lest l = lesTilbake(r.utfil);
    EXPECT_TRUE(l.grupper.empty());
    EXPECT_TRUE(har(l.hode, u"..FELLESPUNKT-VERSJON 2010"));
    // The area 0 0 0 0, as it is: no point widens it.
    for (double v : l.omr)
        EXPECT_EQ(v, 0.0);
    // These are the lines that SettTomtOmraade puts over those of LC_PutOmr, blanks included.
    EXPECT_TRUE(har(l.hode, u"...MIN-NØ 0  0")) << UT_TilUtf8(l.hode[0]);
    EXPECT_TRUE(har(l.hode, u"...MAX-NØ 0  0"));
    EXPECT_TRUE(opptak.Meldinger().empty());
    // And the base opens it again without a word.
    CTirbo t;
    EXPECT_NE(inkluder(t, r.utfil), nullptr);
    EXPECT_TRUE(opptak.Meldinger().empty());
}

// The system's text in a failure comes in the user's language.
TEST_F(Kalibrering, SaysWhyInTheUsersLanguage)
{
    struct Sprak {
        const char* locale;
        std::u16string tekst;
    };
    // Each locale must be installed on the machine; otherwise newlocale gives null and the test
    // stops with the locale's name.
    for (const Sprak& s : {Sprak{"C.UTF-8", u"No such file or directory"},
                           Sprak{"nb_NO.UTF-8", u"Ingen slik fil eller filkatalog"}}) {
        locale_t l = newlocale(LC_ALL_MASK, s.locale, locale_t(nullptr));
        ASSERT_TRUE(l) << s.locale;
        // Changes the locale of this thread only. The former one is set again before freelocale,
        // because a locale still in use must not be freed.
        const locale_t forrige = uselocale(l);
        const KalibratResultat r = Kalibrer(tirbo, tmp / "mangler.bin");
        uselocale(forrige);
        freelocale(l);
        EXPECT_EQ(r.feil, u"Kan ikke åpne innfilen \"" + UT_FraPath(tmp / "mangler.bin") + u"\": " + s.tekst);
    }
}

TEST_F(Kalibrering, ConvertsTheTransformationLibrarysCommonPointFile)
{
    // Fixed records of 95 bytes after an 8-byte date, as the library reads them.
    std::vector<rvt::test::FellesPunktPost> poster;
    // The names have 12 characters, more than the library keeps. The two positions of a record
    // drift apart as i grows, so a reader that took the wrong pair would be found out. Every third
    // class is empty; the others come from "1b2h", such as "b" for i = 1 and "2" for i = 2.
    for (int i = 0; i < 40; ++i) {
        rvt::test::FellesPunktPost p;
        p.navn = "FP" + std::to_string(1000 + i) + "abcdef";
        p.ngoLat = 58.0 + 0.37 * i;
        p.ngoLon = 5.0 + 0.29 * i;
        p.eurLat = p.ngoLat + 1e-5 * i;
        p.eurLon = p.ngoLon - 2e-5 * i;
        p.klasse = i % 3 == 0 ? "" : std::string(1, "1b2h"[i % 4]);
        poster.push_back(p);
    }
    const fs::path inn = tmp / "lan1_fellesp.bin";
    rvt::test::skrivFellesPunktFil(inn, poster, "20240101");
    std::vector<rvt::FpPunkt> bibliotek;
    // The library's own reader gives the expected values, so the converter is not measured against
    // itself.
    ASSERT_TRUE(rvt::lesFellesPunktFil(inn, bibliotek));
    ASSERT_EQ(bibliotek.size(), poster.size());

    const KalibratResultat r = Kalibrer(tirbo, inn);
    ASSERT_TRUE(r.ok) << UT_TilUtf8(r.feil);
    EXPECT_EQ(r.utfil.filename(), "lan1_fellesp_20240101.SOS");
    const Lest l = lesTilbake(r.utfil);
    ASSERT_EQ(l.grupper.size(), poster.size());
    for (size_t i = 0; i < poster.size(); ++i) {
        const Gruppe& g = l.grupper[i];
        // The library holds one position and the shift to the other, so the two are added below.
        // The converter's seconds are divided by 3600 to compare in degrees.
        const rvt::FpPunkt& b = bibliotek[i];
        // The library keeps 8 characters of the name, the converter 29.
        EXPECT_EQ(g.ginfo[2], u"..NAVN " + UT_TegnsettTilWString(poster[i].navn));
        // "..NAVN " is seven characters long, so the name begins at index 7.
        EXPECT_EQ(UT_TilUtf8(g.ginfo[2]).substr(7, 8), std::string(b.navn.data(), 8));
        // An empty class is written as type 1.
        EXPECT_EQ(g.ginfo[3], u"..TYPE " + UT_TegnsettTilWString(poster[i].klasse.empty() ? "1" : poster[i].klasse));
        // Both readers find the same EUREF89 position.
        EXPECT_NEAR(g.nord / 3600.0, b.ngoLat + b.dLat, 1e-9);
        EXPECT_NEAR(g.ost / 3600.0, b.ngoLon + b.dLon, 1e-9);
    }
}

TEST_F(Kalibrering, FailuresSayWhyAndLeaveNoOutput)
{
    KalibratResultat r = Kalibrer(tirbo, tmp / "mangler.bin");
    EXPECT_FALSE(r.ok);
    // Only the part before the system's text is compared, since that text follows the locale.
    EXPECT_NE(r.feil.find(u"Kan ikke åpne innfilen \"" + UT_FraPath(tmp / "mangler.bin") + u"\": "),
              std::u16string::npos)
        << UT_TilUtf8(r.feil);

    // A file without a single byte is an error, whereas one with only a version gives a head
    // without points.
    r = Kalibrer(tirbo, skriv("tom.bin", ""));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.feil, u"Innfilen \"" + UT_FraPath(tmp / "tom.bin") + u"\" er tom.");

    // The output's name is taken by a folder.
    fs::create_directory(tmp / "mappe_1.SOS");
    r = Kalibrer(tirbo, skriv("mappe.bin", "1\nP 60 10\n"));
    EXPECT_FALSE(r.ok);
    // rfind with position 0 can match only at the start, so this asks whether the reason begins
    // with the text.
    EXPECT_EQ(r.feil.rfind(u"Kan ikke lage ZOZO-filen \"" + UT_FraPath(tmp / "mappe_1.SOS") + u"\": ", 0), 0u)
        << UT_TilUtf8(r.feil);
    // The name mappe_1.SOS is the folder made above; no temporary file is left beside it.
    EXPECT_EQ(filer(), (std::vector<std::string>{"mappe.bin", "mappe_1.SOS", "tom.bin"}));
    // Nothing was shown.
    EXPECT_TRUE(opptak.Meldinger().empty());
}

TEST_F(Kalibrering, RefusesWhatIsNoCommonPointFileBeforeWritingAnything)
{
    std::string mange = "2005\n";
    // The loop includes the limit itself, which makes one point more than is allowed.
    for (size_t i = 0; i <= kMaksPunkter; ++i)
        mange += "P 60 10\n";
    const struct {
        const char* navn;
        std::string innhold;
        std::u16string grunn;
    } tilfeller[] = {
        // 23 bytes of plain text.
        {"tekst.bin", "Dette er bare en tekst\n", u"versjonen (første linje) har blanke"},
        {"zozo.bin",
         ".HODE\r\n..TEGNSETT ISO8859-10\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ENHET 0.01\r\n.SLUTT\r\n",
         u"versjonen (første linje) begynner med punktum"},
        {"skille.bin", "12/05/09\nP 60 10\n", u"versjonen (første linje) har skilletegn for mapper"},
        {"bakover.bin", "a\\b\nP 60 10\n", u"versjonen (første linje) har skilletegn for mapper"},
        {"kontroll.bin", "20\x01" "5\nP 60 10\n", u"versjonen (første linje) har kontrolltegn"},
        {"tomversjon.bin", "\nP 60 10\n", u"versjonen (første linje) er tom"},
        {"binaer.bin", "2005\nP 60 10\x02\x03\n", u"linje 2 har kontrolltegn"},
        {"navn.bin", "2005\nP 60 10\nBARE-ET-NAVN\n", u"linje 3 mangler bredde og lengde"},
        {"bredde.bin", "2005\nP 95 10\n", u"linje 2 har ingen bredde i grader: \"95\""},
        {"tekstfelt.bin", "2005\nP 60 ti\n", u"linje 2 har ingen lengde i grader: \"ti\""},
        {"ekstra.bin", "2005\nP 60 10 0 x 1\n", u"linje 2 har et felt som ikke er et tall: \"x\""},
        {"mange.bin", mange, u"den har flere enn 20000 punkter"},
    };
    for (const auto& t : tilfeller) {
        const fs::path inn = skriv(t.navn, t.innhold);
        const KalibratResultat r = Kalibrer(tirbo, inn);
        EXPECT_FALSE(r.ok) << t.navn;
        EXPECT_EQ(r.feil, u"Innfilen \"" + UT_FraPath(inn) + u"\" er ingen fellespunkt-fil: " + t.grunn + u".")
            << UT_TilUtf8(r.feil);
        // Empty even where the version is fine, as in binaer.bin: the points are checked before
        // the output's path is told.
        EXPECT_TRUE(r.utfil.empty()) << t.navn;
        // With the input gone, an empty folder shows that the conversion left nothing of its own.
        fs::remove(inn);
        EXPECT_TRUE(filer().empty()) << t.navn;
    }

    // A file larger than any common-point file is refused before it is read.
    const fs::path stor = skriv("stor.bin", "2005\n");
    // One byte over the limit is enough; the content before it is a valid version line, so only
    // the size can be the reason.
    fs::resize_file(stor, kMaksFilBytes + 1);
    const KalibratResultat r = Kalibrer(tirbo, stor);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.feil.find(u"er ingen fellespunkt-fil: den er større enn"), std::u16string::npos)
        << UT_TilUtf8(r.feil);
    EXPECT_EQ(filer(), (std::vector<std::string>{"stor.bin"}));
}

// Files that were once converted as if they were common-point files.
TEST_F(Kalibrering, TheRegressionFilesAreRefused)
{
    size_t antall = 0;
    for (const auto& e : fs::directory_iterator(ZS_TESTDATA)) {
        // The output goes beside the input, so each file is copied first; a conversion that went
        // through would then write here and not in the test data.
        const fs::path inn = tmp / e.path().filename().string();
        fs::copy_file(e.path(), inn);
        const KalibratResultat r = Kalibrer(tirbo, inn);
        EXPECT_FALSE(r.ok) << inn;
        EXPECT_NE(r.feil.find(u"er ingen fellespunkt-fil"), std::u16string::npos) << UT_TilUtf8(r.feil);
        fs::remove(inn);
        ++antall;
    }
    // Without this count a folder with no files in it would pass, as the loop would check nothing.
    EXPECT_GE(antall, 2u);
    EXPECT_TRUE(filer().empty());
}

TEST_F(Kalibrering, TheVersionIsTakenWithoutTheBlanksAroundIt)
{
    // With its blanks the line has exactly the eight characters that a version may take. They are
    // removed both from the file name and from the line in the head.
    const KalibratResultat r = Kalibrer(tirbo, skriv("f.bin", "  2005  \nP 60 10\n"));
    ASSERT_TRUE(r.ok) << UT_TilUtf8(r.feil);
    EXPECT_EQ(r.utfil.filename(), "f_2005.SOS");
    EXPECT_TRUE(har(lesTilbake(r.utfil).hode, u"..FELLESPUNKT-VERSJON 2005"));
}

TEST_F(Kalibrering, ReplacesAnOlderOutputOnlyWhenDone)
{
    const fs::path inn = skriv("f.bin", "7\nP1 60 10\n");
    // Makes the older output that the rest of the test tries to replace.
    ASSERT_TRUE(Kalibrer(tirbo, inn).ok);
    const fs::path ut = tmp / "f_7.SOS";
    ::chmod(ut.c_str(), 0640);

    // Another writer holds the old output: it stays as it was.
    const std::string gammel = lesFil(ut);
    // A second point makes the new output differ from the old one, so a replacement can be seen.
    skrivFil(inn, "7\nP1 60 10\nP2 61 11\n");
    {
        // A flock lock belongs to the open file, not to the process, so this descriptor shuts out
        // the converter's own even within the same program. A descriptor for reading is enough to
        // take the exclusive lock.
        const int fd = ::open(ut.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::flock(fd, LOCK_EX), 0);
        // TryggUtfil tries the lock six times with 0.1 s between, so this call takes about half a
        // second before it gives up.
        const KalibratResultat r = Kalibrer(tirbo, inn);
        ::close(fd);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.feil, u"ZOZO-filen \"" + UT_FraPath(ut) + u"\" er i bruk av et annet program.");
        EXPECT_EQ(lesFil(ut), gammel);
        EXPECT_EQ(filer(), (std::vector<std::string>{"f.bin", "f_7.SOS"}));
    }

    // Free again: the new file takes its place and keeps its permissions.
    const KalibratResultat r = Kalibrer(tirbo, inn);
    ASSERT_TRUE(r.ok) << UT_TilUtf8(r.feil);
    EXPECT_EQ(lesTilbake(ut).grupper.size(), 2u);
    struct stat st {};
    ASSERT_EQ(::stat(ut.c_str(), &st), 0);
    // The mode 0640 was set on the old output, and the rename brings in a new file; the mode is
    // kept only because it is carried over to that file.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(filer(), (std::vector<std::string>{"f.bin", "f_7.SOS"}));
}

// A conversion killed at any point leaves the old output, and nothing that the next
// conversion does not remove; a live one beside it holds its output and its new file,
// which the other leaves alone.
TEST_F(Kalibrering, AKilledConversionLeavesNothingBehind)
{
    // Enough points for an output well above 100000 bytes, with latitudes from 59.10 to 59.99.
    std::string punkter = "7\n";
    for (int i = 0; i < 4000; ++i)
        punkter += "P" + std::to_string(i) + " 59." + std::to_string(10 + i % 90) + " 10.5 0 0 3\n";
    const fs::path inn = skriv("f.bin", punkter);
    ASSERT_TRUE(Kalibrer(tirbo, inn).ok);
    const fs::path ut = tmp / "f_7.SOS";
    const std::string gammel = lesFil(ut);
    // Makes sure that the limit of 50000 bytes below falls in the middle of the writing.
    ASSERT_GT(gammel.size(), 100000u);
    const std::vector<std::string> bare{"f.bin", "f_7.SOS"};
    const auto kjor = [&] { return Kalibrer(tirbo, inn).ok; };
    // The limits stop the writer before its first byte, early, midway and ten bytes before the
    // end. The input is unchanged, so a complete output would have the size of the old one.
    for (const rlim_t grense : {rlim_t{0}, rlim_t{4096}, rlim_t{50000}, rlim_t{gammel.size() - 10}}) {
        // 128 plus the signal's number is the usual exit status for a process ended by a signal,
        // here 137. Any other value would mean that the conversion finished or failed by itself.
        EXPECT_EQ(zs_test::killedAfterBytes(grense, kjor), 128 + SIGKILL) << grense;
        EXPECT_EQ(lesFil(ut), gammel);
    }
    // The input, the old output and one unfinished file. Four conversions were killed, so the
    // leftovers of the earlier ones have been removed by those that came after.
    EXPECT_EQ(filer().size(), 3u) << "the last killed conversion left its new file";
    {
        // This writer is stopped but alive, so its lock on the old output still holds. The
        // conversion beside it has to give up with the folder's list of files unchanged, the
        // other's unfinished file included.
        const zs_test::StoppedWriter levende(4096, kjor);
        ASSERT_GT(levende.pid(), 0);
        const std::vector<std::string> under = filer();
        const KalibratResultat r = Kalibrer(tirbo, inn);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.feil, u"ZOZO-filen \"" + UT_FraPath(ut) + u"\" er i bruk av et annet program.");
        EXPECT_EQ(filer(), under);
    }
    ASSERT_TRUE(kjor());
    // The same input gives the same bytes, so equality with the old output shows that the new one
    // is complete.
    EXPECT_EQ(lesFil(ut), gammel);
    EXPECT_EQ(filer(), bare);
}

TEST(KalibratUtfil, NamesTheOutputAfterTheInputAndTheVersion)
{
    // Only names are worked out, so the folder /d need not exist. Both kinds of slash and the tab
    // each become one "_", while letters outside ASCII and blanks stay. An empty version still
    // leaves the "_" before the ending.
    const std::pair<std::u16string, std::string> tilfeller[] = {
        {u"2005", "/d/lan1_fellesp_2005.SOS"},
        {u"", "/d/lan1_fellesp_.SOS"},
        {u"12/05/09", "/d/lan1_fellesp_12_05_09.SOS"},
        {u"a\\b\tc", "/d/lan1_fellesp_a_b_c.SOS"},
        {u"å 1", "/d/lan1_fellesp_å 1.SOS"},
    };
    for (const auto& [versjon, ventet] : tilfeller)
        EXPECT_EQ(KalibratUtfil("/d/lan1_fellesp.bin", versjon), fs::path(ventet)) << ventet;
}

} // namespace

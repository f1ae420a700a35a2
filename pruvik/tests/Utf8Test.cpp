// A ZOZO file in UTF-8 is checked as its 8-bit twin: the test files turned
// into UTF-8 by iconv give the same reports and message files, apart from
// the lines that name the file, its size, the times and the character set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Folders.h"
#include "Pruvik.h"
#include "PruvikTestHjelp.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

// Each hit is replaced and the search starts again from the beginning, so mappe must be neither
// empty nor a part of "<mappe>", or the loop would never end. The folder goes out before the lines
// are sorted, and each kept line ends in a newline even if the last one had none.
std::string uten(std::string tekst, const std::string& mappe) {
    for (size_t p; (p = tekst.find(mappe)) != std::string::npos;)
        tekst.replace(p, mappe.size(), "<mappe>");
    std::istringstream inn(tekst);
    std::string ut, linje;
    while (std::getline(inn, linje)) {
        bool vekk = false;
        // The words match anywhere in a line, not just at its start, so a finding that mentions
        // UTF-8 is left out of the comparison too.
        for (const char* bort : {"Filnavn:", "Størrelse:", "Sist oppdatert", "Kontrollert:", "TEGNSETT",
                                 "ISO8859-10", "UTF-8", "Tegnsett"})
            vekk = vekk || linje.find(bort) != std::string::npos;
        if (!vekk)
            ut += linje + "\n";
    }
    return ut;
}

// Each test works in a fresh folder with two halves, iso and utf, each with its own definitions,
// so that the reports of one run never overwrite those of the other.
class PruvikUtf8 : public ::testing::Test {
protected:
    void SetUp() override {
        mappe_ = plat::makeTempFolder("pvutf8");
        // fs::copy without the recursive option takes the files directly in def but not what lies
        // in its subfolders.
        for (const char* d : {"iso", "utf"}) {
            fs::create_directories(mappe_ / d);
            fs::copy(fs::path(ZS_TESTDATA) / "def", mappe_ / d / "def");
        }
    }
    void TearDown() override { fs::remove_all(mappe_); }
    // The file as it is and as UTF-8 that says so in its head.
    void tvilling(const std::string& navn, const std::string& utfNavn, const std::string& hodeTillegg = {}) {
        std::string tekst;
        {
            std::ifstream f(fs::path(ZS_TESTDATA) / navn, std::ios::binary);
            std::stringstream s;
            s << f.rdbuf();
            tekst = s.str();
        }
        // The addition lands just before "..TRANSPAR" and must end its own line. A file without
        // that word makes insert throw, as find then gives npos.
        if (!hodeTillegg.empty())
            tekst.insert(tekst.find("..TRANSPAR"), hodeTillegg);
        std::ofstream(mappe_ / "iso" / navn, std::ios::binary) << tekst;
        const fs::path latin = mappe_ / "iso.tmp";
        // The unnamed stream is closed at the end of the statement, so the whole text is on disk
        // before iconv reads it.
        std::ofstream(latin, std::ios::binary) << tekst;
        const std::string kommando = "iconv -f ISO-8859-10 -t UTF-8 '" + latin.string() + "' > '" +
                                     (mappe_ / "utf.tmp").string() + "'";
        ASSERT_EQ(std::system(kommando.c_str()), 0);
        std::string utf = pvtest::lesUtenCr(mappe_ / "utf.tmp");
        // iconv converts the bytes but not what the head says of them, so the declared character
        // set is changed by hand, at its first occurrence.
        const std::string fra = "..TEGNSETT ISO8859-10";
        ASSERT_NE(utf.find(fra), std::string::npos);
        utf.replace(utf.find(fra), fra.size(), "..TEGNSETT UTF-8");
        std::string medCr;
        // Every LF goes out as CR LF: "AB\n" of 3 bytes becomes 4.
        for (char c : utf)
            medCr += c == '\n' ? std::string("\r\n") : std::string(1, c);
        std::ofstream(mappe_ / "utf" / utfNavn, std::ios::binary) << medCr;
    }
    // Runs every control on one twin and gives its .TXT and .kov, read from beside the input under
    // its stem and passed through uten. It resets nothing itself; callers do that between runs.
    std::pair<std::string, std::string> kjor(const char* del, const std::string& navn) {
        const fs::path m = mappe_ / del;
        DQC_setProduktKatalog(plat::fromUtf8((m / "def").string()).c_str());
        DQC_setKontrollbyNavn(u"ALLE KONTROLLER");
        EXPECT_EQ(DQC_Kontroll(plat::fromUtf8((m / navn).string()).c_str()), 0) << del << " " << navn;
        const std::string stamme = fs::path(navn).stem().string();
        return {uten(pvtest::lesUtenCr(m / (stamme + ".TXT")), m.string()),
                uten(pvtest::lesUtenCr(m / (stamme + ".kov")), m.string())};
    }
    fs::path mappe_;
};

TEST_F(PruvikUtf8, TestFilesInUtf8GiveTheirTwinsFindings) {
    for (const char* navn : {"enkel.sos", "objekt.sos", "flate.sos", "noder.sos", "dobbel.sos", "adresse.sos",
                             "med_def.sos"}) {
        tvilling(navn, navn);
        const auto iso = kjor("iso", navn);
        DQC_resetKontroll(0);
        const auto utf = kjor("utf", navn);
        DQC_resetKontroll(0);
        EXPECT_EQ(utf.first, iso.first) << navn;
        EXPECT_EQ(utf.second, iso.second) << navn;
        // Two empty reports would also be equal, so this shows that the control really wrote one.
        EXPECT_NE(iso.first.find("STATISTIKK\n"), std::string::npos) << iso.first;
    }
}

// In by-product mode too: the head names the product, which a
// product group of the definition folder holds.
TEST_F(PruvikUtf8, ByProductModeGivesTheSameFindings) {
    tvilling("objekt.sos", "objekt.sos", "..OBJEKTKATALOG PROVE 4.5\r\n");
    std::pair<std::string, std::string> r[2];
    int i = 0;
    for (const char* del : {"iso", "utf"}) {
        const fs::path m = mappe_ / del;
        fs::create_directories(m / "defs");
        // After the move the definitions are found only below defs, in the folder of the product
        // that the head names.
        fs::rename(m / "def", m / "defs" / "PROVE");
        fs::copy_file(m / "defs" / "PROVE" / "DEFFILER.45", m / "defs" / "PROVE" / "DEF_PROVE.45");
        DQC_resetKontroll(0);
        DQC_setDefKatalog(plat::fromUtf8((m / "defs").string()).c_str());
        const std::u16string fil = plat::fromUtf8((m / "objekt.sos").string());
        ASSERT_EQ(DQC_useProduktspek(fil.c_str(), 1, 1), 0) << del;
        DQC_setKontrollbyNavn(u"ALLE KONTROLLER");
        EXPECT_EQ(DQC_Kontroll(fil.c_str()), 0) << del;
        DQC_resetProduktspek();
        // r[0] is the iso run and r[1] the utf run, by the order of the loop.
        r[i++] = {uten(pvtest::lesUtenCr(m / "objekt.TXT"), m.string()),
                  uten(pvtest::lesUtenCr(m / "objekt.kov"), m.string())};
    }
    // Each half's own path has become <mappe>, and the line shows that the definitions came from
    // the product's folder.
    EXPECT_NE(r[0].first.find("Objektdefinisjoner  <mappe>/defs/PROVE/objekter.def"), std::string::npos)
        << r[0].first;
    EXPECT_EQ(r[1].first, r[0].first);
    EXPECT_EQ(r[1].second, r[0].second);
}

// The extension's case does not matter, and a tab inside a reference is
// the same finding of 1.3 in both.
TEST_F(PruvikUtf8, ExtensionOfAnyCaseAndIllegalCharacters) {
    std::string tekst = pvgen::hode() + ".KURVE 1:\n..OBJTYPE Veg\n..REF (:1\t:2)\n..NØ\n660000000 50000000\n"
                                        "660000100 50000100\n.SLUTT\n";
    std::ofstream(mappe_ / "iso" / "fane.sos", std::ios::binary) << pvgen::latin1(tekst);
    // The literal is already UTF-8, so only the declaration changes; 10 is the length of
    // "ISO8859-10".
    tekst.replace(tekst.find("ISO8859-10"), 10, "UTF-8");
    std::ofstream(mappe_ / "utf" / "fane.Sos", std::ios::binary) << tekst;
    const auto iso = kjor("iso", "fane.sos");
    DQC_resetKontroll(0);
    auto utf = kjor("utf", "fane.Sos");
    // The names differ only in case, so the utf reports get the iso spelling before they are
    // compared. The search is case-sensitive, so the replaced text is not found again and the loop
    // ends.
    for (auto* t : {&utf.first, &utf.second})
        for (size_t p; (p = t->find("fane.Sos")) != std::string::npos;)
            t->replace(p, 8, "fane.sos");
    EXPECT_EQ(utf.first, iso.first);
    EXPECT_NE(iso.first.find("ULOVLIG"), std::string::npos) << iso.first;
    EXPECT_EQ(utf.second, iso.second);
}

} // namespace

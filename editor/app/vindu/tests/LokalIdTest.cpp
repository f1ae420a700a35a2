// The LOKALID check against two small files with every kind of finding.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CKovlaDoc.h"
#include "CTirbo.h"
#include "KovlaLokalId.h"
#include "KovlaTestHjelp.h"
#include "KovlaTjenester.h"
#include "UT_Sti.h"
#include "VinduTestHjelp.h"

namespace fs = std::filesystem;

namespace {

// Two well-formed ids; kA is the one repeated across groups and files.
constexpr char kA[] = "8f1b3a2c-1d2e-4f5a-9b6c-7d8e9f0a1b2c";
constexpr char kB[] = "0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d";

// Builds one point group. An empty list leaves out the ..IDENT block altogether, which gives the
// missing-id case, and several entries give several ids in one group. Group 3 gets north 3000,
// which is 30 at the header's unit of 0.01.
std::string gruppe(int snr, const std::vector<std::string>& lokalid)
{
    std::string g = ".PUNKT " + std::to_string(snr) + ":\r\n..OBJTYPE Testpunkt\r\n";
    if (!lokalid.empty()) {
        g += "..IDENT\r\n";
        for (const auto& l : lokalid)
            g += "...LOKALID \"" + l + "\"\r\n";
    }
    return g + "..NØ\r\n" + std::to_string(snr * 1000) + " 1000\r\n";
}

fs::path skriv(const fs::path& fil, const std::string& grupper)
{
    // Binary mode keeps the line ends exactly as written on every platform.
    std::ofstream ut(fil, std::ios::binary);
    ut << ".HODE\r\n..TEGNSETT UTF-8\r\n..TRANSPAR\r\n...KOORDSYS 22\r\n...ORIGO-NØ 0 0\r\n...ENHET 0.01\r\n"
          "..OMRÅDE\r\n...MIN-NØ 0 0\r\n...MAX-NØ 1000 1000\r\n..ZOZO-VERSJON 4.60\r\n"
       << grupper << ".SLUTT\r\n";
    return fil;
}

TEST(LokalId, Funn)
{
    // No program is started in this test, so the services are installed by hand.
    InstallerKovlaTjenester();
    const fs::path mappe = NyMappe("lokalid");
    // Group 1 is the reference, 2 has no id, 3 repeats kA, 4 is malformed, and 5 has two ids of
    // which the second repeats kA. Group 5 thus yields two findings, so this file gives five.
    const fs::path en = skriv(mappe / "En.sos", gruppe(1, {kA}) + gruppe(2, {}) + gruppe(3, {kA}) +
                                                    gruppe(4, {"ikke-en-uuid"}) + gruppe(5, {kB, kA}));
    // Group 1 repeats the id from the first file and gives the sixth finding; group 2 is valid and
    // unique and gives none.
    const fs::path to = skriv(mappe / "To.sos", gruppe(1, {kA}) + gruppe(2, {"7e57a1d0-0000-4000-8000-000000000001"}));
    CKovlaDoc doc;
    ASSERT_TRUE(doc.AapneDatafil(UT_FraPath(en), false, false));
    ASSERT_TRUE(doc.AapneDatafil(UT_FraPath(to), false, false));
    // Held until the end of the test, so the check runs with the bases locked.
    auto lock = doc.LaasBaser();
    EXPECT_EQ(KontrollerLokalId(doc.Forgrunn()), 6);
    const std::string e = en.string(), t = to.string();
    // Each data file gets its own report beside it, and a match between files is expected in the
    // report of the file opened last.
    EXPECT_EQ(LesFil(mappe / "En.fkl"),
              "\"" + e + "\"(2) : Gruppe 2 mangler ...LOKALID\r\n"
              "\"" + e + "\"(3) : Gruppe 3 har lik ...LOKALID som gruppe 1 i samme fil\r\n"
              "\"" + e + "\"(4) : Gruppe 4 har ugyldig ...LOKALID\r\n"
              "\"" + e + "\"(5) : Gruppe 5 har flere ...LOKALID\r\n"
              "\"" + e + "\"(5) : Gruppe 5 har lik ...LOKALID som gruppe 1 i samme fil\r\n");
    EXPECT_EQ(LesFil(mappe / "To.fkl"),
              "\"" + t + "\"(1) : Gruppe 1 har lik ...LOKALID som gruppe 1 i filen '" + e + "'\r\n");
}

} // namespace

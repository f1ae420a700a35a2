/*
 * Runs the control through its public calls on small test files and compares parts of the report
 * (.TXT) and the message file (.kov) with the expected text. The fixture gives a test its own
 * folder with a copy of the definitions, so that a test can rewrite them before the run. The order
 * is the same throughout: prepare files, choose checks by code or name, run, then read what the
 * run wrote beside the input. The tests outside the fixture call the statistics, merging, interval
 * and node table functions directly with values made by hand. Settings such as the search radius
 * outlive a run, so tests that change them set them back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Folders.h"
#include "PV_Kjoring.h"
#include "PV_Knutepunkt.h"
#include "PV_Objektkontroll.h"
#include "PV_Statistikk.h"
#include "PV_Tilstand.h"
#include "Pruvik.h"
#include "PruvikTestHjelp.h"
#include "Utf.h"

namespace fs = std::filesystem;

namespace {

// The input is copied into the folder as well, because the report and the message file are written
// next to it under the same name; running on the shared test data would leave results there.
class PruvikObjekt : public ::testing::Test {
protected:
    void SetUp() override {
        mappe_ = plat::makeTempFolder("pvobjekt");
        fs::copy(fs::path(ZS_TESTDATA) / "def", mappe_ / "def");
        fs::copy_file(fs::path(ZS_TESTDATA) / "objekt.sos", mappe_ / "objekt.sos");
        DQC_setProduktKatalog(plat::fromUtf8((mappe_ / "def").string()).c_str());
        DQC_resetKontroll(0);
    }
    void TearDown() override { fs::remove_all(mappe_); }
    // Adds the given checks to those already chosen, so an empty list runs what the test has
    // picked by other means. The status is tested with EXPECT because ASSERT returns without a
    // value and cannot stand in a function that returns a string.
    std::string kjor(std::initializer_list<int> koder) {
        for (int k : koder)
            DQC_setKontrollbyKode(k);
        EXPECT_EQ(DQC_Kontroll(plat::fromUtf8((mappe_ / "objekt.sos").string()).c_str()), 0);
        // The report has CR LF line ends; they are reduced to LF here so that the expected texts
        // can use \n alone.
        return pvtest::lesUtenCr(mappe_ / "objekt.TXT");
    }
    fs::path mappe_;
};

TEST_F(PruvikObjekt, ClassificationAndElements) {
    // The five groups of objekt.sos are spread as 3 under Veg, 1 under Fastmerke and 1
    // unclassified. Group 3 is picked by two selections but is counted once in this table.
    const std::string r = kjor({22, 23, 24});
    EXPECT_NE(r.find("    Veg                               PROVE                3\n"
                     "    Fastmerke                         Ukjent               1\n"
                     "    Uklassifiserte (ingen tilslag)              1\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("         2 KURVE      Veg \n"
                     "               Feil: ..DATO er et ulovlig element for objektet.\n"),
              std::string::npos);
    // Two selections: both names, the second on its own line.
    EXPECT_NE(r.find("         3 PUNKT      Veg \n                      Vegpunkt \n"
                     "               Advarsel: Flere tilslag på objekttypenavn.\n"),
              std::string::npos);
    EXPECT_NE(r.find("         4 PUNKT      \n"
                     "               Feil: Ikke tilslag på objekttype. Sjekk standard for produkt.\n"),
              std::string::npos);
    // The date lies inside the interval of Fastmerke: no finding for group 5.
    EXPECT_EQ(r.find("         5 PUNKT"), std::string::npos);
    // One group for each reason: group 3 has two selections, group 4 has none and group 2 has an
    // illegal element, 1 + 1 + 1 = 3.
    EXPECT_NE(r.find("    Antall grupper med flere tilslag:          1\n"
                     "    Antall grupper med ingen tilslag:          1\n"
                     "    Ikke godkjent av andre grunner  :          1\n\n"
                     "    Totalt antall ikke godkjente grupper:      3\n"),
              std::string::npos);
    EXPECT_NE(r.find("DELKONTROLL 5.2: Geometrityper\n\n\n    Ikke godkjente grupper:"), std::string::npos);
    EXPECT_NE(r.find("Feil: Geometritypen er feil: Type er PUNKT, sjekk Veg\n"), std::string::npos);
    EXPECT_NE(r.find("               Feil: ..VNR mangler.\n"), std::string::npos);
    EXPECT_NE(r.find("               Feil: ..VNR har flere verdier enn maksimalt tillatt.\n"),
              std::string::npos);
    EXPECT_EQ(r.find("FATALE FEIL"), std::string::npos);
    // The message file repeats the finding on one line, with the group's serial number in the
    // parentheses after the file name.
    const std::string kov = pvtest::lesUtenCr(mappe_ / "objekt.kov");
    EXPECT_NE(kov.find("objekt.sos\"(3) : Advarsel: Flere tilslag på objekttypenavn. \n"), std::string::npos)
        << kov;
}

TEST_F(PruvikObjekt, UnknownIncludedDefinitionIsFatal) {
    std::string def = pvtest::lesUtenCr(mappe_ / "def" / "objekter.def");
    // 17 is the length of "..INKLUDER Felles", so exactly that text is exchanged. If the
    // definition file no longer holds it, find gives npos and replace throws, which fails the test
    // instead of running it on an unchanged definition.
    def.replace(def.find("..INKLUDER Felles"), 17, "..INKLUDER Mangler");
    // The stream is a temporary that closes at the end of the statement, so the whole file is on
    // disk before the run reads it.
    std::ofstream(mappe_ / "def" / "objekter.def", std::ios::binary | std::ios::trunc) << def;
    // Messages are off: the fatal error still reaches the report.
    const std::string r = kjor({22});
    EXPECT_NE(r.find("FATALE FEIL:\n\n    - Fatal: Objektdefinisjon for 'Veg' refererer til ukjent objekt."),
              std::string::npos)
        << r;
}

// Before version 2 a group is counted under its selection and its own name.
TEST_F(PruvikObjekt, StatisticsOfVersion14BySelectionAndGroupName) {
    std::string sos = pvtest::lesAlt(mappe_ / "objekt.sos");
    // Both texts are 18 characters long, so only the version changes and the rest of the file
    // keeps its place.
    sos.replace(sos.find("..ZOZO-VERSJON 4.5"), 18, "..ZOZO-VERSJON 1.4");
    std::ofstream(mappe_ / "objekt.sos", std::ios::binary | std::ios::trunc) << sos;
    // The list of definition files is found by the version of the data, 4.5 giving DEFFILER.45 and
    // 1.4 giving DEFFILER.14. The copy lets the older version use the same definitions.
    fs::copy_file(mappe_ / "def" / "DEFFILER.45", mappe_ / "def" / "DEFFILER.14");
    // Five groups give six counts here: Fastmerke 1, UKLASSIFISERT 1, Veg 2 + 1 and Vegpunkt 1,
    // since point 3 is counted under both of its selections. The length row has 2 curves with the
    // sum 28.3 and the mean 14.1.
    const std::string r = kjor({27});
    // Under each selection the group types (6.1), and the lengths of the curves (6.3).
    for (const char* del : {
             "    Fastmerke\n    PUNKT                                                                  1\n"
             "    UKJENT\n    UKLASSIFISERT                                                          1\n"
             "    Veg\n    KURVE                                                                  2\n"
             "    PUNKT                                                                  1\n"
             "    Vegpunkt\n    PUNKT                                                                  1\n",
             "    Veg\n    KURVE                                            2     28.3     14.1     0.0     14.1    14.1\n",
         })
        EXPECT_NE(r.find(del), std::string::npos) << del << "\n" << r;
}

TEST_F(PruvikObjekt, StatisticsByClassification) {
    const std::string r = kjor({27});
    EXPECT_NE(r.find("    Veg                                                                    3\n"
                     "    UKJENT\n"
                     "    UKLASSIFISERT                                                          1\n"),
              std::string::npos)
        << r;
    // The heading is the product of the object definition ("Tilhører" in 5.1).
    EXPECT_NE(r.find("    PROVE\n    Veg                                                                    3\n"),
              std::string::npos);
    // Two curves of 2 points, each 14.1 m long.
    EXPECT_NE(r.find("    Veg                                              2        4      2.0    0.0       2       2\n"),
              std::string::npos);
    // The sum is made from unrounded lengths: 14.14 + 14.14 = 28.28 is printed as 28.3, although
    // each curve is shown as 14.1. Equal lengths give a standard deviation of 0.0.
    EXPECT_NE(r.find("    Veg                                              2     28.3     14.1     0.0     14.1    14.1\n"),
              std::string::npos);
    EXPECT_NE(r.find("    Kvalitetskode fra hode:\n\n    KVALITET er ikke oppgitt.\n"), std::string::npos);
}

// The selections that pick a group, found once for the object check and the
// statistics, are those of stepping through the block: groups that meet two
// or three, and "IV" met only while nothing was picked before it. Group 1
// meets Veg and Nummerert, 2 Veg, 3 Veg, Vegpunkt and Nummerert, 4 Rest,
// 5 Fastmerke; the statistics count each group under each of its selections
// (those without an object definition under the empty key).
TEST_F(PruvikObjekt, GroupsOfSeveralSelectionsCountedUnderEach) {
    // This replaces the copied selections. Their order in the file matters twice: the report lists
    // a group's selections in this order, as for group 3, and "IV" in Rest depends on what was
    // picked before it, so Rest has to come last.
    pvtest::skrivLatin1(mappe_ / "def" / "utvalg.def",
                        ".GRUPPE-UTVALG Veg\n..VELG ..OBJTYPE = Veg\n..BRUK-REGEL Veg\n"
                        ".GRUPPE-UTVALG Vegpunkt\n..VELG ..OBJTYPE = Veg\n...OG .PUNKT\n..BRUK-REGEL Veg\n"
                        ".GRUPPE-UTVALG Nummerert\n..VELG ..VNR AL\n..BRUK-REGEL Veg\n"
                        ".GRUPPE-UTVALG Fastmerke\n..VELG ..OBJTYPE = Fastmerke\n..BRUK-REGEL Fastmerke\n"
                        ".GRUPPE-UTVALG Rest\n..VELG ..OBJTYPE IV\n..BRUK-REGEL Fastmerke\n");
    // The statistics count 8 hits for 5 groups: 2 for group 1, 1 for group 2, 3 for group 3 and 1
    // each for groups 4 and 5. Veg has 3 and Fastmerke 1. The other 4 fall under the empty key:
    // Nummerert for groups 1 and 3, Vegpunkt for 3 and Rest for 4. The object table beside it
    // still shows 3 for Veg.
    const std::string r = kjor({22, 27});
    for (const char* del : {
             "         1 KURVE      Veg \n                      Nummerert \n"
             "               Advarsel: Flere tilslag på objekttypenavn.\n",
             "         3 PUNKT      Veg \n                      Vegpunkt \n                      Nummerert \n"
             "               Advarsel: Flere tilslag på objekttypenavn.\n",
             "         4 PUNKT      Rest \n",
             "    Antall grupper med flere tilslag:          2\n"
             "    Antall grupper med ingen tilslag:          1\n",
             "    Veg                               PROVE                3\n"
             "    Fastmerke                         Ukjent               1\n",
             "                                                                           4\n"
             "    Fastmerke                                                              1\n"
             "    PROVE\n"
             "    Veg                                                                    3\n",
         })
        EXPECT_NE(r.find(del), std::string::npos) << del << "\n" << r;
}

TEST_F(PruvikObjekt, NodesAndGroupsToMerge) {
    fs::copy_file(fs::path(ZS_TESTDATA) / "noder.sos", mappe_ / "noder.sos");
    DQC_setKontrollbyKode(14);
    DQC_setKontrollbyKode(15);
    ASSERT_EQ(DQC_Kontroll(plat::fromUtf8((mappe_ / "noder.sos").string()).c_str()), 0);
    const std::string r = pvtest::lesUtenCr(mappe_ / "noder.TXT");
    // The table counts nodes by the number of points that meet in them, while the total below
    // counts the points: one 1-er and two 2-er give 1 * 1 + 2 * 2 = 5. The file has 6 points, so
    // one of them is in no node.
    EXPECT_NE(r.find("         1             1-er         1      0      1       0        0\n"
                     "                       2-er         2      0      2       0        0\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("    Antall knutepunkt: 5\n"
                     "    Antall blindnoder: 1 hvorav 1 på område kant. (omr.kant +/- 0.0 meter)\n"
                     "    Antall punkt på fila: 6\n"),
              std::string::npos);
    // Groups 1 and 2 meet in a two-way node with equal information; 2 and 3 do not.
    EXPECT_NE(r.find("        KURVE             1    KURVE             2   \n"), std::string::npos);
    // Searched for in the whole report, so group 3 may not appear as either half of a pair.
    EXPECT_EQ(r.find("KURVE             3"), std::string::npos);
    const std::string kov = pvtest::lesUtenCr(mappe_ / "noder.kov");
    EXPECT_NE(kov.find("noder.sos\"(1,1) : Advarsel: Blindnode funnet. \n"), std::string::npos) << kov;
    // A finding about two groups is filed under the first one, and the second is named in the
    // text.
    EXPECT_NE(kov.find("noder.sos\"(1) : Advarsel: Lik gruppeinformasjon med gruppe 2. \n"), std::string::npos);
}

TEST_F(PruvikObjekt, SurfaceChecks) {
    fs::copy_file(fs::path(ZS_TESTDATA) / "flate.sos", mappe_ / "flate.sos");
    DQC_setKontrollbyKode(17);
    ASSERT_EQ(DQC_Kontroll(plat::fromUtf8((mappe_ / "flate.sos").string()).c_str()), 0);
    const std::string r = pvtest::lesUtenCr(mappe_ / "flate.TXT");
    EXPECT_NE(r.find("    Det er ikke funnet ulovlige referanser.\n\n"
                     "    Grupper som inneholder samme referanse flere ganger:\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("        4:  FLATE                 1:\n"), std::string::npos);
    // Surface 4 runs line 1 twice: its end does not meet its start.
    EXPECT_NE(r.find("         4:  FLATE                1:      1: mellom gruppe 1 og gruppe 1\n"),
              std::string::npos);
    // Surface 3 closes from line 2 to line 1 where line 2 has no node number.
    EXPECT_NE(r.find("         3:  FLATE                2:      1: Ikke ...KP\n"), std::string::npos);
    EXPECT_NE(r.find("    Følgende flater har representasjonspunkt utenfor sine grenser:\n\n         4:\n"),
              std::string::npos);
    const std::string kov = pvtest::lesUtenCr(mappe_ / "flate.kov");
    EXPECT_NE(kov.find("flate.sos\"(2,3) : Feil: Ikke ...KP mellom gruppe 2 og 1. Kontrollèr punkt !. \n"),
              std::string::npos)
        << kov;

    // Without the node-number check only the transitions remain.
    DQC_setKontrollerUtenKP(1);
    // The second run replaces the report of the first; otherwise the "Ikke ...KP" line found above
    // would still be there and the next check would fail.
    ASSERT_EQ(DQC_Kontroll(plat::fromUtf8((mappe_ / "flate.sos").string()).c_str()), 0);
    EXPECT_EQ(pvtest::lesUtenCr(mappe_ / "flate.TXT").find("Ikke ...KP"), std::string::npos);
    DQC_setKontrollerUtenKP(0);
}

TEST_F(PruvikObjekt, ConnectablePointsAtLineEnds) {
    fs::copy_file(fs::path(ZS_TESTDATA) / "flate.sos", mappe_ / "flate.sos");
    DQC_setKontrollbyKode(16);
    // The radius is the unit of the search: the report has one part for each whole multiple of it,
    // starting at 0, where only coinciding points can count.
    DQC_setSokeradiusKnutepktkontroll(1.0);
    ASSERT_EQ(DQC_Kontroll(plat::fromUtf8((mappe_ / "flate.sos").string()).c_str()), 0);
    DQC_setSokeradiusKnutepktkontroll(0.0);
    const std::string r = pvtest::lesUtenCr(mappe_ / "flate.TXT");
    // The end of line 2 without a node number lies on the start of line 1.
    EXPECT_NE(r.find("    Det er totalt 8 punkt på fila.\n\n    Toleranse = 0 x 1.0 meter\n"), std::string::npos)
        << r;
    // One possible node of two points appears at 1 x 1.0 metre. The line "Antall mulige
    // knutepunkt: 2" counts those points and not the node, as 1 * 2.
    EXPECT_NE(r.find("    Toleranse = 1 x 1.0 meter\n    ----------------------------------------------------\n\n"
                     "    Nodefordeling:\n\n    -------------------------------------------------\n"
                     "    Nodetype   Antall     3D     2D  2D ulik H  2D/3D\n"
                     "    -------------------------------------------------\n"
                     "        2-er        1      0      1       0        0\n"),
              std::string::npos);
    EXPECT_NE(r.find("    Antall mulige knutepunkt: 2\n"), std::string::npos);
}

// knyttbare.sos at a node radius of 1.5 m: path 2 ends a metre from the
// road's middle point, path 3 (with ...KP) a metre from the road between its
// points, path 4 1.2 m from the road but 20 m from its nearest point, and
// paths 5 and 6 cross. The connectable points are counted at the nearest
// point of each group near a line end without a node number, never named;
// an end with a node number that meets no other is a blind node, named in
// the message file; a crossing is no finding of this stage.
TEST_F(PruvikObjekt, DanglingEndsAndCrossingAtOneAndAHalfMetres) {
    fs::copy_file(fs::path(ZS_TESTDATA) / "knyttbare.sos", mappe_ / "knyttbare.sos");
    DQC_setKontrollbyKode(14);
    DQC_setKontrollbyKode(16);
    DQC_setSokeradiusKnutepktkontroll(1.5);
    // The status is kept and tested two lines down, because a failing ASSERT_EQ leaves the test at
    // once and the radius would then not be set back here.
    const int16_t status = DQC_Kontroll(plat::fromUtf8((mappe_ / "knyttbare.sos").string()).c_str());
    DQC_setSokeradiusKnutepktkontroll(0.0);
    ASSERT_EQ(status, 0);
    const std::string r = pvtest::lesUtenCr(mappe_ / "knyttbare.TXT");

    // The single 1-er is the end of path 3, whose node number meets no other. The tolerance for
    // the area's edge follows the node radius: 1.5 here, and 0.0 in the node test that sets no
    // radius.
    EXPECT_NE(r.find("    Knutepunktlag   Nodetype   Antall     3D     2D  2D ulik H  2D/3D\n"
                     "    -----------------------------------------------------------------\n"
                     "         1             1-er         1      0      1       0        0\n"
                     "    -----------------------------------------------------------------\n\n"
                     "    Antall knutepunkt: 1\n"
                     "    Antall blindnoder: 1 hvorav 0 på område kant. (omr.kant +/- 1.5 meter)\n"
                     "    Antall punkt på fila: 13\n\n\n"),
              std::string::npos)
        << r;

    const std::string strek = "    ----------------------------------------------------\n\n";
    const std::string tabellstrek = "    -------------------------------------------------\n";
    // The expected section is built whole, for 0 to 3 times the radius, that is 0, 1.5, 3.0 and
    // 4.5 metres. Path 2's end lies 1.0 metre from a point and is found from 1.5 on. Path 4 never
    // joins it, because distances are taken to points and its nearest one is 20 metres away, even
    // though the line itself is 1.2 metres off.
    std::string knyttbare = "DELKONTROLL 3.3: KNYTTBARE PUNKT\n\n    Det er totalt 13 punkt på fila.\n\n"
                            "    Toleranse = 0 x 1.5 meter\n" + strek + "    Ingen knyttbare punkt funnet!\n\n\n";
    // Only path 2's end, at 1.0 m, from the first whole radius on.
    for (int s = 1; s <= 3; ++s)
        knyttbare += "    Toleranse = " + std::to_string(s) + " x 1.5 meter\n" + strek + "    Nodefordeling:\n\n" +
                     tabellstrek + "    Nodetype   Antall     3D     2D  2D ulik H  2D/3D\n" + tabellstrek +
                     "        2-er        1      0      1       0        0\n" + tabellstrek +
                     "\n    Antall mulige knutepunkt: 2\n\n\n";
    const size_t start = r.find("DELKONTROLL 3.3");
    ASSERT_NE(start, std::string::npos) << r;
    // Compared from the heading over the full expected length, so an extra row or node inside the
    // section fails the test, while what follows the section is left open.
    EXPECT_EQ(r.substr(start, knyttbare.size()), knyttbare);

    // The one named end: path 3's, with its node number.
    const std::string kov = pvtest::lesUtenCr(mappe_ / "knyttbare.kov");
    // The whole message file is compared and not searched, which proves that neither the
    // connectable points nor the crossing left a line in it.
    EXPECT_EQ(kov, " \"" + (mappe_ / "knyttbare.sos").string() + "\"(3,1) : Advarsel: Blindnode funnet. \n");
}

TEST_F(PruvikObjekt, PointLevelAndBoundaryTypes) {
    fs::copy_file(fs::path(ZS_TESTDATA) / "flate.sos", mappe_ / "flate.sos");
    DQC_setKontrollbyKode(22);
    DQC_setKontrollbyKode(26);
    ASSERT_EQ(DQC_Kontroll(plat::fromUtf8((mappe_ / "flate.sos").string()).c_str()), 0);
    const std::string r = pvtest::lesUtenCr(mappe_ / "flate.TXT");
    // Node number 1 where the definition allows 2 only, at each point that has one.
    EXPECT_NE(r.find("         1 KURVE      Grense \n"
                     "               Feil: ...KP på punktnivå med verdien '1' er ulovlig.\n"
                     "               Feil: ...KP på punktnivå med verdien '1' er ulovlig.\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("DELKONTROLL 5.5: Flateavgrensning\n\n\n    Ikke godkjente grupper:"), std::string::npos);
    EXPECT_NE(r.find("         3 FLATE      Flate \n"
                     "               Feil: Ulovlig objekttype benyttet for avgrensning av flaten, se referanse 1.\n"
                     "               Feil: Ulovlig objekttype benyttet for avgrensning av flaten, se referanse 2.\n"),
              std::string::npos);
    const std::string kov = pvtest::lesUtenCr(mappe_ / "flate.kov");
    EXPECT_NE(kov.find("flate.sos\"(1,3) : Feil: ...KP på punktnivå med verdien '1' er ulovlig. \n"),
              std::string::npos)
        << kov;
}

TEST_F(PruvikObjekt, DoubleGeometry) {
    fs::copy_file(fs::path(ZS_TESTDATA) / "dobbel.sos", mappe_ / "dobbel.sos");
    DQC_setKontrollbyKode(25);
    ASSERT_EQ(DQC_Kontroll(plat::fromUtf8((mappe_ / "dobbel.sos").string()).c_str()), 0);
    const std::string r = pvtest::lesUtenCr(mappe_ / "dobbel.TXT");
    // A-B-A runs back over itself; 1 and 2 are one segment each way; 4 and 5 one point.
    EXPECT_NE(r.find("         3 LINJE      Veg \n"
                     "               Feil: Dobbel geometri funnet (fram/tilbakekontroll) (.LINJE:3)\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("               Feil: Dobbel geometri funnet (.LINJE:2)\n"), std::string::npos);
    EXPECT_NE(r.find("               Feil: Dobbel geometri funnet (.LINJE:1)\n"), std::string::npos);
    EXPECT_NE(r.find("               Feil: Dobbel geometri funnet (.PUNKT:5)\n"), std::string::npos);
    EXPECT_NE(r.find("    Totalt antall ikke godkjente grupper:      5\n"), std::string::npos);
}

TEST_F(PruvikObjekt, CountingReportWritesTheThreeTables) {
    const fs::path kx = mappe_ / "kxtell";
    fs::create_directory(kx);
    // The K1 file lists names that are counted without their values. The K2 file gives an element,
    // a value and a text to print with that value's count. The two file names differ in case, and
    // both are found.
    std::ofstream(kx / "KxTell45.K1") << "! navn uten verdier\r\n..NAVN\r\n";
    std::ofstream(kx / "KXTELL45.K2") << "..OBJTYPE;x;Veg;Vegstrekning\r\n..OBJTYPE;x;Bygning;Hus\r\n";
    DQC_setKxTellKatalog(plat::fromUtf8(kx.string()).c_str());
    // The tables are shown afterwards: an opener that only says yes.
    const fs::path bin = mappe_ / "bin";
    fs::create_directory(bin);
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 0\n";
    fs::permissions(bin / "xdg-open", fs::perms::owner_all);
    const char* gammel = std::getenv("PATH");
    // The value is copied before PATH is changed, since setenv may make the pointer from getenv
    // invalid. An unset PATH is treated as an empty one.
    const std::string sok = gammel ? gammel : "";
    // The folder is put first, so a lookup of xdg-open finds the script here before one installed
    // on the machine, and no window opens during the test.
    setenv("PATH", (bin.string() + ":" + sok).c_str(), 1);
    DQC_setKontrollbyNavn(u"7 RAPPORTERING");
    DQC_setOpsjon(2);
    // The check was chosen by name above, so kjor gets no codes and just runs it.
    const std::string r = kjor({});
    DQC_resetOpsjon(2);
    setenv("PATH", sok.c_str(), 1);
    const std::string l1 = pvtest::lesUtenCr(mappe_ / "objekt.L1");
    EXPECT_EQ(l1.rfind("\nKxTell-filer", 0), 0u) << l1;
    // The pairs are groups and their coordinates: 3 points with 3, none with 0, and 2 curves with
    // 4. They add up to the totals below, 3 + 2 = 5 groups and 3 + 4 = 7 coordinates.
    EXPECT_NE(l1.find("objekt                              3      3    0      0    2      4"), std::string::npos) << l1;
    EXPECT_NE(l1.find("  Totalt antall ZOZO-grupper:         5\n  Totalt antall koordinater :         7\n"),
              std::string::npos);
    const std::string l2 = pvtest::lesUtenCr(mappe_ / "objekt.L2");
    EXPECT_NE(l2.find("  G ..OBJTYPE"), std::string::npos) << l2;
    // The count comes from the data and the last column from the K2 line for the same value.
    EXPECT_NE(l2.find("Veg                                                    3  Vegstrekning"), std::string::npos) << l2;
    EXPECT_NE(l2.find("Bygning                                                1  Hus"), std::string::npos);
    // A name of the K1 file counts without its values.
    EXPECT_NE(l2.find("  G ..NAVN"), std::string::npos);
    EXPECT_NE(pvtest::lesUtenCr(mappe_ / "objekt.L3").find("  I ..OBJTYPE"), std::string::npos);
}

TEST_F(PruvikObjekt, SubElementsAgainstTheirRecords) {
    fs::copy_file(fs::path(ZS_TESTDATA) / "adresse.sos", mappe_ / "adresse.sos");
    DQC_setKontrollbyKode(22);
    ASSERT_EQ(DQC_Kontroll(plat::fromUtf8((mappe_ / "adresse.sos").string()).c_str()), 0);
    const std::string r = pvtest::lesUtenCr(mappe_ / "adresse.TXT");
    // The value of a sub-element is tested against its own record in the definition, and the
    // finding stands under the group that holds the element.
    EXPECT_NE(r.find("         1 PUNKT      Adresse \n"
                     "               Feil: ...NR  med verdien '1200' er ulovlig.\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("         2 PUNKT      Adresse \n"), std::string::npos);
    // For group 2 the check works both ways: ...ETG is present but not allowed, and ...GATE is
    // required but absent.
    EXPECT_NE(r.find("               Feil: ...ETG er et ulovlig element for objektet.\n"), std::string::npos);
    EXPECT_NE(r.find("               Feil: ...GATE   mangler.\n"), std::string::npos);
}

TEST(PruvikStatistikk, ObservationsAddUpAndSort) {
    std::vector<pruvik::StatistikkPost> t;
    pruvik::StatistikkPost a;
    a.nokkel1 = u"B";
    a.nokkel2 = u"x";
    a.harNokkel2 = true;
    a.verdisum = a.maks = a.min = 2;
    // An observation is merged into the entry with the same keys, or added as a new one. The
    // caller sets only sum, maximum and minimum; the count and the sum of squares are kept by the
    // function. The table holds its own copy, so a can be changed and used again.
    pruvik::qc_leggTilStatistikk(t, a);
    a.verdisum = a.maks = a.min = 4;
    pruvik::qc_leggTilStatistikk(t, a);
    ASSERT_EQ(t.size(), 1u);
    // The observations 2 and 4 give the count 2, the sum 2 + 4 = 6 and the sum of squares 4 + 16 =
    // 20.
    EXPECT_EQ(t[0].antall, 2);
    EXPECT_DOUBLE_EQ(t[0].verdisum, 6);
    EXPECT_DOUBLE_EQ(t[0].kvadratsum, 20);
    EXPECT_DOUBLE_EQ(t[0].maks, 4);
    EXPECT_DOUBLE_EQ(t[0].min, 2);
    // The sample standard deviation from running sums: (20 - 6 * 6 / 2) / (2 - 1) = 2, with the
    // root 1.414. With one observation the divisor would be 0, and the result is set to 0.
    EXPECT_NEAR(pruvik::qc_standardavvik(6, 20, 2), 1.41421356, 1e-6);
    EXPECT_DOUBLE_EQ(pruvik::qc_standardavvik(6, 20, 1), 0);
    pruvik::StatistikkPost u;
    u.nokkel1 = u"Ukjent";
    pruvik::qc_leggTilStatistikk(t, u);
    pruvik::StatistikkPost c = a;
    c.nokkel1 = u"A";
    pruvik::qc_leggTilStatistikk(t, c);
    // "Ukjent" is sorted ahead of all the other keys, although it comes after A and B in the
    // alphabet; the rest follow in order.
    pruvik::qc_sorterStatistikk(t);
    EXPECT_EQ(t[0].nokkel1, u"Ukjent");
    EXPECT_EQ(t[1].nokkel1, u"A");
}

TEST(PruvikFletting, DefinitionsMerge) {
    using pruvik::Egenskapdef;
    pruvik::Objektdefinisjon t, s;
    t.avgrensesAv = u"A";
    t.avgrenser = u"X";
    t.navn = u"T";
    s.avgrensesAv = u"B";
    s.navn = u"S";
    auto element = [](const char16_t* navn) {
        Egenskapdef e;
        e.navn = navn;
        return e;
    };
    Egenskapdef x = element(u"..X"), y = element(u"..Y"), del = element(u"...DEL");
    del.intervall = u"(a)";
    // The list is flat: an element with three dots belongs to the nearest element with two dots
    // before it. Here ...DEL stands under ..X, while the source has one under ..X and another
    // under ..Y.
    t.egenskaper = {x, del};
    Egenskapdef del2 = del;
    del2.intervall = u"(b)";
    Egenskapdef del3 = del;
    del3.intervall = u"(c)";
    s.egenskaper = {x, del2, y, del3};
    pruvik::qc_flettDefinisjon(t, s);
    // The fields merge in different ways: avgrensesAv is joined with a comma, while avgrenser and
    // navn are taken from the source, even when the source's value is empty, as "X" becoming ""
    // shows.
    EXPECT_EQ(t.avgrensesAv, u"A,B");
    EXPECT_EQ(t.avgrenser, u"");
    EXPECT_EQ(t.navn, u"S");
    // From 2 elements to 4: ..X and its ...DEL are found and overwritten in place, while ..Y and
    // the ...DEL under it are new.
    ASSERT_EQ(t.egenskaper.size(), 4u);
    EXPECT_EQ(t.egenskaper[1].intervall, u"(b)");   // under ..X in both
    EXPECT_EQ(t.egenskaper[2].navn, u"..Y");
    EXPECT_EQ(t.egenskaper[3].intervall, u"(c)");   // under ..Y: appended
}

TEST(PruvikIntervall, ValuesAgainstIntervalAndOperator) {
    // One call and its expected answer: a value, the interval or list of the definition, the
    // operator, the type letter and the element's name, which matters for elements with rules of
    // their own.
    struct Tilfelle {
        const char16_t* verdi;
        const char16_t* intervall;
        const char16_t* op;
        char16_t type;
        const char16_t* element;
        bool tillatt;
    };
    // "<>" asks for a value within the limits, "><" for one outside them and "=" for one in the
    // list. So 5 passes (1,10) with "<>" and fails with "><", and 11 does the opposite. Text
    // limits compare as text: b lies between a and c, d does not. In a list the digits must match
    // exactly, so 301 is not 0301. A value that is no number fails a numeric interval, an empty
    // interval allows nothing and "*" allows x. Quotes around the value are not part of it.
    const Tilfelle tilfeller[] = {
        {u"5", u"(1,10)", u"<>", u'H', u"..A", true},
        {u"11", u"(1,10)", u"<>", u'H', u"..A", false},
        {u"5", u"(1,10)", u"><", u'H', u"..A", false},
        {u"11", u"(1,10)", u"><", u'H', u"..A", true},
        {u"Veg", u"(Veg,Sti)", u"=", u'T', u"..A", true},
        {u"'Sti'", u"(Veg,Sti)", u"=", u'T', u"..A", true},
        {u"Bro", u"(Veg,Sti)", u"=", u'T', u"..A", false},
        {u"301", u"0301,1103", u"=", u'H', u"..KOMM", false},
        {u"0301", u"0301,1103", u"=", u'H', u"..KOMM", true},
        {u"x", u"", u"=", u'T', u"..A", false},
        {u"x", u"*", u"=", u'T', u"..A", true},
        // Parts between any separators, empty ones left out; the value's first part counts.
        {u"5", u"((1,,10))", u"<>", u'D', u"..A", true},
        {u"\"5\",x", u"(5)", u"=", u'D', u"..A", true},
        {u"'Sti'x'Veg'", u"(Veg)", u"=", u'T', u"..A", false},
        {u"''", u"(,)", u"=", u'T', u"..A", false},
        {u"''", u"(a)", u"<>", u'T', u"..A", false},
        {u"b", u"(a,'c')", u"<>", u'T', u"..A", true},
        {u"d", u"(a,'c')", u"<>", u'T', u"..A", false},
        {u"x", u"(1,10)", u"<>", u'H', u"..A", false},
        {u"03", u"(0301,03)", u"=", u'T', u"..FYLKESNR", true},
        {u"03", u"(0301)", u"=", u'T', u"..FYLKESNR", false},
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(pruvik::qc_verdiIIntervall(t.verdi, t.intervall, t.op, t.type, t.element), t.tillatt)
            << plat::toUtf8(t.verdi) << " " << plat::toUtf8(t.intervall) << " " << plat::toUtf8(t.op);
}

} // namespace

namespace {

TEST(PruvikFletting, ThreeAndFourDotElementsMerge) {
    using pruvik::Egenskapdef;
    auto element = [](const char16_t* navn, const char16_t* intervall) {
        Egenskapdef e;
        e.navn = navn;
        e.intervall = intervall;
        return e;
    };
    pruvik::Objektdefinisjon t, s;
    t.egenskaper = {element(u"..Y", u""), element(u"...A", u"(t)"), element(u"....B", u"(t)")};
    // ...A under ..X is another element than ...A under ..Y and is appended;
    // four dots match on the name alone.
    s.egenskaper = {element(u"..X", u""), element(u"...A", u"(s)"), element(u"....B", u"(s)")};
    pruvik::qc_flettDefinisjon(t, s);
    // Of the three source elements only ....B finds a match and is overwritten with (s). ..X and
    // its ...A are appended, so 3 + 2 = 5, and the old ...A under ..Y keeps (t).
    ASSERT_EQ(t.egenskaper.size(), 5u);
    EXPECT_EQ(t.egenskaper[1].intervall, u"(t)");
    EXPECT_EQ(t.egenskaper[2].intervall, u"(s)");
    EXPECT_EQ(t.egenskaper[3].navn, u"..X");
    EXPECT_EQ(t.egenskaper[4].navn, u"...A");
    EXPECT_EQ(t.egenskaper[4].intervall, u"(s)");
}

// Section 3.3 divides each node counter by its node type in 32 bits.
TEST(PruvikKnyttbare, LargeCountersPrintTheirTrueQuotient) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    auto& k = pruvik::filKjoring();
    // The report pointer is shared by the process, so the old one is kept and put back before the
    // temporary file is closed.
    std::FILE* gammel = k.rapport;
    k.rapport = f;
    std::array<pruvik::Nodetabell, 4> tabeller;
    pruvik::NodeRad rad;
    rad.orden = 2;
    // The counters hold points and not nodes, so each is a multiple of the order: 80000 / 2 =
    // 40000 and 6 / 2 = 3, together 40003 nodes. 80000 does not fit in 16 bits, and a shortened
    // counter would print another quotient.
    rad.antall = {2 * 40000, 0, 2 * 3, 0};
    tabeller[0].push_back(rad);
    pruvik::qc_skrivKnyttbare(tabeller, 80006, 0);
    k.rapport = gammel;
    // Going back to the start is also what the C library requires between writing to a stream and
    // reading from it.
    std::rewind(f);
    std::string r;
    // c is an int because EOF must differ from every byte value; as a char, a byte 255 in the
    // report could end the loop early.
    for (int c; (c = std::fgetc(f)) != EOF;)
        if (c != '\r')
            r += static_cast<char>(c);
    std::fclose(f);
    EXPECT_NE(r.find("        2-er    40003  40000      3       0        0\n"), std::string::npos) << r;
}

} // namespace

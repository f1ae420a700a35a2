// The whole command language over a generated set, and the checks that run the
// validation library: VALIDER through the runner and SJEKK-DOBBELTPUNKT on its own.
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "CheckModel.h"
#include "Number.h"
#include "ZdiTypeRegistry.h"

using checktest::Map;
using checktest::Points;

namespace {

// Runs command lists through Map::run and judges them by the conflicts they leave, the identifiers
// returned and the number of features in the set. Commands that need a file get one from a helper
// that writes it to the temporary folder and returns its path, with the process id in the name to
// keep simultaneous runs apart. Messages that continue with details are matched by their
// beginning. The tests of the validation library also attach a type registry, which is a local
// object and has to be detached before it goes out of scope.
std::string everyKeywordFile(const std::string& name, const std::string& text)
{
    const auto path = std::filesystem::temp_directory_path() / ("drgdm-every-" + std::to_string(::getpid()) + name);
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

bool anyStartsWith(const ZdiConflictSet& set, const std::string& start)
{
    for (const auto& text : t::texts(set))
        if (text.rfind(start, 0) == 0)
            return true;
    return false;
}

} // namespace

TEST(EveryKeyword, ACommandListWithEveryKeywordRuns)
{
    const std::string twoD = everyKeywordFile("2d.txt", "Veg\n");
    const std::string plan = everyKeywordFile("plan.txt", "OBJTYPE;Veg\nA;B\n*;*\n");
    Map m;
    ZdiFeatureType* veg = m.featureType("Veg", {"KURVE"});
    // Each line is 29 long and starts 100 east of the one before, so the six lines don't meet.
    for (int k = 0; k < 6; ++k) {
        Points p;
        // Neighbouring positions are 1 apart in x, far above the tolerance 0.01 used below, and
        // the small steps in y keep the lines from being straight.
        for (int i = 0; i < 30; ++i)
            p.push_back({i + 100.0 * k, (i % 2) * 0.001 + (i % 7) * 0.3});
        ZdiFeature* f = m.line(k + 1, p, veg);
        // These values match the commands below: BYTT-KODE changes A from 1 to 2, and
        // BYTT-KODE-AREALPLAN changes KOMM from 0301 to 0302.
        f->addAttribute(t::str("A", "1"));
        f->addAttribute(t::str("KOMM", "0301"));
    }
    // The arc rises 0.01 above its chord, less than the limit 0.05 given to ENDRE-BUE, so it is
    // the one arc reported as changed.
    m.add(7, {checktest::curve(new ZdiArc(new ZdiPosition2D(0, 0), new ZdiPosition2D(1, 0.01), new ZdiPosition2D(2, 0)))});
    // Order matters, since later commands use what earlier ones made: C is added, renamed to E,
    // copied to F, and E then goes on to G, which is split. MAKS-ANTALL-PUNKTER comes last, so the
    // checks see the lines before they are cut.
    const DRGdmConvert::Lines lines = {
        "SLETT X", "STRYK Y", "PUNKTEGENSKAP-SLETT X", "PUNKTEGENSKAP-STRYK Y", "LEGG-TIL C 1",
        "LEGG-TIL-MANGLENDE D 2", "BYTT-NAVN C E", "KOPIER-EGENSKAP E F", "PUNKTEGENSKAP-BYTT-NAVN X Y",
        "PUNKTEGENSKAP-PTEMA P Q R 1 2 3", "PUNKTEGENSKAP-TIL-OBJEKT P", "OBJEKT-TIL-PUNKTEGENSKAP Kum",
        "KONVERTER-PUNKTEGENSKAP-TIL-PUNKT Kum position", "BYTT-KODE A 1 2", "BYTT-KODE-AREALPLAN KOMM 0301 0302",
        "BYTT-NAVN-KODE E G * *", "SET-OBJTYPE Veg", "NY-OBJTYPE Veg", "BYTT-OBJTYPE Veg",
        "BYTT-GEOMETRITYPE KURVE KURVE", "FASTMERKEREGISTER-TIL-ZOZO 22", "SPLITT-EGENSKAP G H",
        "SJEKK-LOVLIGE-EGENSKAPSVERDIER", "SJEKK-OBLIGATORISKE-EGENSKAPER", "SJEKK-ANTALL_GJENTATTE-EGENSKAPER",
        "SJEKK-UKJENTE-EGENSKAPER", "SJEKK-AR5-EGENSKAPER " + everyKeywordFile("ar5.txt", ""),
        "SJEKK-PLAN-EGENSKAPER " + plan, "SJEKK-PLANGRENSER Plan Grense Veg", "SJEKK-NASJONALAREALPLANID",
        "SJEKK-OBJEKT-UTENFOR-PLANGRENSE", "SJEKK-VERTNIV", "SJEKK-DOBBELTPUNKT 0.01", "SJEKK-GAP-I-FLATER 0.01",
        "SJEKK-BUER 0.05", "ENDRE-BUE FJERN-BUER-MED-LITEN-PILH\xD8YDE 0.05", "SJEKK-GEOMETRITYPE",
        "SJEKK-LOVLIGE-KODEVERDIER", "SJEKK-2D-TYPER " + twoD, "SJEKK-EGENKRYSNING", "SJEKK-DOBLE-VEKTORER",
        "SJEKK-SENTRALPUNKT", "SJEKK-FLATER-UTEN-AREAL", "SJEKK-HULL", "SJEKK-DATO", "VALIDER",
        "FLYTT-RETNINGSPUNKT 5", "SJEKK-OVERLAPPENDE-VEKTORER", "SJEKK-PUNKTEGENSKAPER", "SIL-PUNKTER 0.01",
        "MAKS-ANTALL-PUNKTER 4"};
    const auto ids = m.run(lines);
    // Every line feature was changed (LEGG-TIL at least) and the cut lines added more.
    for (std::int64_t id = 1; id <= 7; ++id)
        EXPECT_TRUE(ids.count(id)) << id;
    // Seven features went in, so a larger number can only come from added ones.
    EXPECT_GT(m.set.numComposites(), 7);
    EXPECT_FALSE(anyStartsWith(m.conflicts, "Kommandoen ble avbrutt"));
    EXPECT_TRUE(anyStartsWith(m.conflicts, "Kontrollen SJEKK-OBJEKT-UTENFOR-PLANGRENSE"));
    EXPECT_TRUE(anyStartsWith(m.conflicts, "Antall buer som er endret: 1"));
    // Lines without heights are no finding of the 2D-type check.
    EXPECT_FALSE(anyStartsWith(m.conflicts, "Objekt med objekttype Veg"));
    // The names are put together again here and must follow the same pattern as in
    // everyKeywordFile, or the files stay behind.
    for (const char* name : {"2d.txt", "plan.txt", "ar5.txt"})
        std::filesystem::remove(std::filesystem::temp_directory_path() /
                                ("drgdm-every-" + std::to_string(::getpid()) + name));
}

TEST(EveryKeyword, DoublePositionsByTheValidationLibrary)
{
    // Positions 0.001 apart are double at the resolution 0.01 and not at 0.0001.
    std::vector<std::string> found[2];
    const double resolutions[2] = {0.01, 0.0001};
    for (int k = 0; k < 2; ++k) {
        // A new Map for each resolution keeps the conflicts of the first run out of the second
        // count.
        Map m;
        ZdiFeatureTypeRegistry registry("Test", 1, 0, nullptr);
        auto* veg = new ZdiFeatureType("Veg", "", false, 0);
        registry.addFeatureType(veg);
        m.set.setTypeRegistry(&registry);
        m.line(1, {{0, 0}, {0.001, 0}, {5, 5}}, veg);
        // Six decimals keep the smaller resolution intact: the commands end in 0.010000 and
        // 0.000100.
        m.run({"SJEKK-DOBBELTPUNKT " + plat::formatFixed(resolutions[k], 6)});
        found[k] = t::texts(m.conflicts);
        // The registry is declared after the map and is therefore destroyed first; without this
        // the set would be left pointing at a dead object.
        m.set.setTypeRegistry(nullptr);
    }
    // Together with the next line this means exactly one finding at 0.01 and none at 0.0001.
    EXPECT_EQ(found[0].size(), found[1].size() + 1);
    EXPECT_EQ(found[1].size(), 0u);
}

TEST(EveryKeyword, ValidateRunsTheRunnerWithEveryCheck)
{
    Map m;
    ZdiFeatureTypeRegistry registry("Test", 1, 0, nullptr);
    m.set.setTypeRegistry(&registry);
    // The line has no object type, and that is the one finding expected. The attribute UKJENT adds
    // none of its own.
    m.line(1, {{0, 0}, {1, 1}})->addAttribute(t::str("UKJENT", "x"));
    m.run({"VALIDER"});
    // The library's finding, where the stub said that nothing was checked.
    EXPECT_EQ(t::texts(m.conflicts), (std::vector<std::string>{"Error 464: Objektet har ingen objekttype"}));
    EXPECT_FALSE(anyStartsWith(m.conflicts, "Kontrollene"));
    m.set.setTypeRegistry(nullptr);
}

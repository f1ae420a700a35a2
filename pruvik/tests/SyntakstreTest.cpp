// The object control by element trees: compound elements of three, four and
// five dots checked at every level, in definitions of the newer (MIN/MAX)
// and the older (F/STDVERDI) kind, and the point-level checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "Folders.h"
#include "PV_Indeks.h"
#include "PV_Kjoring.h"
#include "PV_Syntakstre.h"
#include "PV_Tilstand.h"
#include "Pruvik.h"
#include "PruvikTestHjelp.h"
#include "Utf.h"

namespace fs = std::filesystem;
using pvtest::Rad;

namespace {

// One .DEF block for each element, with the dots giving the level, so BOKSTAV with five belongs to
// NR with four. Two gaps are intended: ..TOM has no type, which makes its definition incomplete,
// and ..BYGG has no ...FARGE. The blocks that open with three or four dots, such as ...KP and
// ....MÅLEMETODE, describe elements in their own right, used by the point-level checks.
const char* const SYNTAKS = R"(! Syntaks for sammensatte elementer
.DEF
..OBJTYPE T32
.DEF
..TEGNSETT T10
.DEF
..TRANSPAR *
...KOORDSYS H3
...ORIGO-NØ D12 D12
...ENHET D9.4
.DEF
..OMRÅDE *
...MIN-NØ D12 D12
...MAX-NØ D12 D12
.DEF
..ZOZO-VERSJON T7
.DEF
..ZOZO-NIVÅ H1
.DEF
..NØ *
...N D12
...Ø D12
.DEF
..NØH *
...N D12
...Ø D12
...H D9
.DEF
..KVALITET *
...MÅLEMETODE T2
...NØYAKTIGHET H6
...SYNBARHET T1
...H-MÅLEMETODE T2
...H-NØYAKTIGHET H6
.DEF
....MÅLEMETODE T2
.DEF
....SYNBARHET T1
.DEF
....H-MÅLEMETODE T2
.DEF
...KP H4
.DEF
..BYGG *
...ADR *
....GATE T20
....NR H4
.....BOKSTAV T1
...ETASJE *
....NIVÅ H2
....BRUK T10
...MERK T10
.DEF
..TOM
.DEF
..ANNET T10
)";

// Newer kind: MIN and MAX. Bygning describes the compound element; Skur
// names an element that the syntax lacks under ..BYGG.
const char* const OBJEKTER_NY = R"(! Objekter
.OBJEKTTYPE
..TYPENAVN Bygning
..PRODUKTSPEK PROVE
..EGENSKAP "Målemetode" * "....MÅLEMETODE" T2 0 1 = (82,83)
..EGENSKAP "Knutepunkt" * "...KP" H4 0 1 = (2)
..EGENSKAP "Objekttype" * "..OBJTYPE" T32 1 1 = *
..EGENSKAP "Kvalitet" * "..KVALITET" * 0 1 = *
..EGENSKAP "Bygg" * "..BYGG" * 1 1 = *
..EGENSKAP "Adresse" * "...ADR" * 0 1 = *
..EGENSKAP "Gate" * "....GATE" T20 1 1 = *
..EGENSKAP "Husnr" * "....NR" H4 1 1 <> (1,999)
..EGENSKAP "Bokstav" * ".....BOKSTAV" T1 1 1 = (A,B,C)
..EGENSKAP "Etasje" * "...ETASJE" * 0 N = *
..EGENSKAP "Nivå" * "....NIVÅ" H2 1 1 <> (1,20)
..EGENSKAP "Bruk" * "....BRUK" T10 0 1 = (Bolig,Kontor)
..EGENSKAP "Merknad" * "...MERK" T10 1 1 = *
..EGENSKAP "Tom" * "..TOM" T10 0 1 = *
.OBJEKTTYPE
..TYPENAVN Skur
..PRODUKTSPEK PROVE
..EGENSKAP "Objekttype" * "..OBJTYPE" T32 1 1 = *
..EGENSKAP "Bygg" * "..BYGG" * 1 1 = *
..EGENSKAP "Farge" * "...FARGE" T10 0 1 = *
)";

// Older kind: F and STDVERDI ("-1" none).
const char* const OBJEKTER_GAMMEL = R"(! Objekter
.OBJEKTTYPE
..TYPENAVN Bygning
..PRODUKTSPEK PROVE
..EGENSKAP "Objekttype" * "..OBJTYPE" T32 E = * 1
..EGENSKAP "Bygg" * "..BYGG" * E = * 1
..EGENSKAP "Adresse" * "...ADR" * E = * -1
..EGENSKAP "Gate" * "....GATE" T20 E = * 1
..EGENSKAP "Husnr" * "....NR" H4 E <> (1,999) 1
..EGENSKAP "Etasje" * "...ETASJE" * M = * -1
..EGENSKAP "Nivå" * "....NIVÅ" H2 E <> (1,20) 1
..EGENSKAP "Merknad" * "...MERK" T10 E = * 1
)";

// Ties a group to its object definition by the value of ..OBJTYPE, so only PUNKT 10, a Skur, is
// checked against the definition that names ...FARGE.
const char* const UTVALG = R"(.GRUPPE-UTVALG Bygning
..VELG ..OBJTYPE = Bygning
..BRUK-REGEL Bygning
.GRUPPE-UTVALG Skur
..VELG ..OBJTYPE = Skur
..BRUK-REGEL Skur
)";

// One group per case; the comment line names what it shows.
const char* const GRUPPER = R"(! 1: everything in place, the floor given twice
.PUNKT 1:
..OBJTYPE Bygning
..BYGG
...ADR
....GATE "Storgata"
....NR 12
.....BOKSTAV A
...ETASJE
....NIVÅ 1
....BRUK Bolig
...ETASJE
....NIVÅ 2
...MERK ok
..NØ
660000000 50000000
! 2: a required child missing at depth 3
.PUNKT 2:
..OBJTYPE Bygning
..BYGG
...ETASJE
....NIVÅ 1
..NØ
660000100 50000000
! 3: at depth 4 and 5
.PUNKT 3:
..OBJTYPE Bygning
..BYGG
...ADR
....NR 7
...MERK ok
..NØ
660000200 50000000
! 4: absent optional parents: their required children are not asked for
.PUNKT 4:
..OBJTYPE Bygning
..BYGG
...MERK ok
..NØ
660000300 50000000
! 5: a single-valued four-dot child twice in one floor
.PUNKT 5:
..OBJTYPE Bygning
..BYGG
...ETASJE
....NIVÅ 1
....NIVÅ 2
...MERK ok
..NØ
660000400 50000000
! 6: a four-dot name that belongs under another parent
.PUNKT 6:
..OBJTYPE Bygning
..BYGG
...ADR
....GATE "Lia"
....NR 3
.....BOKSTAV B
....NIVÅ 3
...MERK ok
..NØ
660000500 50000000
! 7: a refused value at depth 4 and one at depth 5, too many values at depth 3
.PUNKT 7:
..OBJTYPE Bygning
..BYGG
...ADR
....GATE "Lia"
....NR 1200
.....BOKSTAV X
...MERK a b
..NØ
660000600 50000000
! 8: elements outside the definition and the syntax; an incomplete syntax
.PUNKT 8:
..OBJTYPE Bygning
..BYGG
...MERK ok
..ANNET x
..UKJENT y
..TOM z
..NØ
660000700 50000000
! 9: point level: node number and measuring method refused
.PUNKT 9:
..OBJTYPE Bygning
..KVALITET 99
..BYGG
...MERK ok
..NØ
660000800 50000000 ...KP 1 ...KVALITET 99
! 10: a definition naming an element the syntax lacks; the last token is a name
.PUNKT 10:
..OBJTYPE Skur
..BYGG
..NØ
660000900 50000000
! 11: multiplicity of the compound element
.PUNKT 11:
..OBJTYPE Bygning
..BYGG
...MERK ok
..BYGG
...MERK ok
..NØ
660001000 50000000
.PUNKT 12:
..OBJTYPE Bygning
..NØ
660001100 50000000
.SLUTT
)";

// Builds a complete definition folder and a data file for each test, and runs the object control
// over them. A test may overwrite one of the files before it calls kjor, since nothing is read
// until the run.
class PruvikSyntakstre : public ::testing::Test {
protected:
    void SetUp() override {
        mappe_ = plat::makeTempFolder("pvtre");
        const fs::path def = mappe_ / "def";
        fs::create_directory(def);
        pvtest::skrivLatin1(def / "DEFFILER.45", "[SYNTAKSDEFINISJONER]\nsyntaks.def\n[OBJEKTDEFINISJONER]\n"
                                                 "objekter.def\n[UTVALGSREGLER]\nutvalg.def\n");
        pvtest::skrivLatin1(def / "syntaks.def", SYNTAKS);
        pvtest::skrivLatin1(def / "objekter.def", OBJEKTER_NY);
        pvtest::skrivLatin1(def / "utvalg.def", UTVALG);
        pvtest::skrivLatin1(mappe_ / "bygg.sos", pvtest::hode() + GRUPPER);
        // The chosen controls are kept by the library and not by the fixture, so they are cleared
        // both before and after each test.
        DQC_resetKontroll(0);
        DQC_setProduktKatalog(plat::fromUtf8(def.string()).c_str());
    }
    void TearDown() override {
        DQC_resetKontroll(0);
        fs::remove_all(mappe_);
    }
    // Runs controls 22 and 24 over bygg.sos and returns the report written beside it, without CR
    // so that expected texts can use plain line ends. The result is checked with EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    std::string kjor() {
        DQC_setKontrollbyKode(22);
        DQC_setKontrollbyKode(24);
        EXPECT_EQ(DQC_Kontroll(plat::fromUtf8((mappe_ / "bygg.sos").string()).c_str()), 0);
        return pvtest::lesUtenCr(mappe_ / "bygg.TXT");
    }
    fs::path mappe_;
};

TEST_F(PruvikSyntakstre, CompoundElementsOfTheNewerKind) {
    const std::string r = kjor();
    // The rows stand in group order for reading and are sorted before the comparison. PUNKT 1 and
    // 4 must give none: two floors with one ....NIVÅ each are no repetition, and a missing ...ADR
    // does not make its ....GATE missing. PUNKT 5 has both levels in one floor and gives 2025. In
    // PUNKT 7, 1200 lies outside 1 to 999 and X is not among A, B and C. In PUNKT 9 only the
    // values on the point are refused, since the definition accepts all values of ..KVALITET on
    // the group.
    const std::vector<Rad> venter = {
        {2000, 22, 2, 0, "...MERK  "},
        {2000, 22, 3, 0, "....GATE  "},
        {2000, 22, 3, 0, ".....BOKSTAV  "},
        {2025, 22, 5, 0, "....NIVÅ"},
        {2006, 22, 6, 0, "....NIVÅ"},
        {2029, 22, 7, 0, "....NR  med verdien '1200'"},
        {2029, 22, 7, 0, ".....BOKSTAV  med verdien 'X'"},
        {2102, 22, 7, 0, "...MERK"},
        {2006, 22, 8, 0, "..ANNET"},
        {2006, 22, 8, 0, "..UKJENT"},
        {2006, 22, 8, 0, "..TOM"},
        {2029, 22, 9, 1, "...KP på punktnivå med verdien '1'"},
        {2029, 22, 9, 1, "....MÅLEMETODE på punktnivå med verdien '99'"},
        {2113, 22, 10, 0, "...FARGE"},
        {2101, 22, 10, 0, "..BYGG"},
        {2105, 24, 11, 0, "..BYGG"},
        {2000, 24, 12, 0, "..BYGG"},
    };
    // Whole lists are compared, so a message too many fails just as a missing one does. Control 22
    // reports what is wrong inside an element, while 24 reports how often ..BYGG itself occurs:
    // twice in PUNKT 11, not at all in PUNKT 12.
    EXPECT_EQ(pvtest::registrert({22, 24}), pvtest::sortert(venter)) << r;
    // Sections 5.1 and 5.3 list them; the incomplete syntax is fatal.
    EXPECT_NE(r.find("         3 PUNKT      Bygning \n"
                     "               Feil: ....GATE   mangler.\n"
                     "               Feil: .....BOKSTAV   mangler.\n"),
              std::string::npos)
        << r;
    EXPECT_NE(r.find("Feil: ....NIVÅ forekommer flere ganger i gruppen.\n"), std::string::npos);
    EXPECT_NE(r.find("Feil: Objektdefinisjon refererer til elementet ...FARGE som ikke er angitt i "
                     "syntaksdefinisjon.\n"),
              std::string::npos);
    EXPECT_NE(r.find("DELKONTROLL 5.3: Min./maks. multiplisitet/kardinalitet\n"), std::string::npos);
    // The incomplete ..TOM is reported as fatal in the text, yet the run still returns 0, as kjor
    // expects, and the other groups are checked.
    EXPECT_NE(r.find("FATALE FEIL:\n\n    - Fatal: Ufullstendig definisjon av ..TOM"), std::string::npos) << r;
}

TEST_F(PruvikSyntakstre, CompoundElementsOfTheOlderKind) {
    // Replaces the newer definitions that SetUp wrote; this must come before kjor, as must the new
    // data file.
    pvtest::skrivLatin1(mappe_ / "def" / "objekter.def", OBJEKTER_GAMMEL);
    pvtest::skrivLatin1(mappe_ / "bygg.sos", pvtest::hode() + R"(.PUNKT 1:
..OBJTYPE Bygning
..BYGG
...ADR
....GATE "Lia"
....NR 3
...MERK ok
..NØ
660000000 50000000
.PUNKT 2:
..OBJTYPE Bygning
..BYGG
...ADR
....NR 3
...ETASJE
....NIVÅ 1
....NIVÅ 2
...ETASJE
....NIVÅ 3
...MERK ok nok
..NØ
660000100 50000000
.PUNKT 3:
..OBJTYPE Bygning
..BYGG
...MERK ok
..BYGG
...MERK ok
..NØ
660000200 50000000
.SLUTT
)");
    const std::string r = kjor();
    // PUNKT 1 is accepted without .....BOKSTAV because these definitions do not name it. In PUNKT
    // 2 the missing ....GATE is reported, its last field being 1, while PUNKT 3 may leave out
    // ...ADR, which has -1. The two floors in PUNKT 2 are allowed by M, but two levels in the
    // first are not. A repeated ..BYGG gives 2025 here, where the newer kind gives 2105.
    const std::vector<Rad> venter = {
        {2000, 22, 2, 0, "....GATE  "},
        {2025, 22, 2, 0, "....NIVÅ"},
        {2102, 22, 2, 0, "...MERK"},
        {2025, 24, 3, 0, "..BYGG"},
    };
    EXPECT_EQ(pvtest::registrert({22, 24}), pvtest::sortert(venter)) << r;
}

// The element path set token after token, in place: each name takes the
// place of the path from its own level down, and a path that would grow too
// long is refused and leaves the path before it.
// Runs a look-up while the run's indexes stand.
struct TreOppslag : pruvik::Trinn {
    std::function<void()> sjekk;
    // Called by the run at its object control step, when the look-ups under test have their data.
    // It does not call the base method, so this step does nothing but the check.
    int16_t objektkontroll() override {
        sjekk();
        return 0;
    }
};

// The trees and the syntax definitions of the names asked for last against
// the maps': more names than are kept, known, unknown and incomplete, in an
// order that comes back to them.
TEST_F(PruvikSyntakstre, TreesAndDefinitionsOfNamesAskedForLastAsTheMaps) {
    auto t = std::make_unique<TreOppslag>();
    // Without this flag the test would pass on nothing if the run never reached the step, because
    // the comparisons sit inside it.
    bool kjort = false;
    t->sjekk = [&] {
        kjort = true;
        const std::u16string_view navn[] = {u"..OBJTYPE", u"..NØ",     u"..NØH",       u"..KVALITET",
                                             u"...KP",     u"..BYGG",   u"...ADR",      u"....GATE",
                                             u"....NIVÅ",  u"..ANNET",  u"..UKJENT",    u"...FARGE",
                                             u"....MÅLEMETODE", u"..TRANSPAR", u"..OMRÅDE", u"..TOM"};
        // Makes sure that the maps are filled. With empty maps both ways of looking up would give
        // null, and the comparisons below would agree without showing anything.
        ASSERT_TRUE(pruvik::qc_syntaksTreIKart(u"..BYGG"));
        size_t funnet = 0, definert = 0;
        for (size_t k = 0; k < 400; ++k) {
            // The first 100 rounds go through the same five names again and again; after that the
            // index jumps among all 16. For k = 100 it is (70000 + 33) % 16 = 1, which is ..NØ,
            // and for k = 101 it is 0, ..OBJTYPE.
            const size_t i = k < 100 ? k % 5 : (k * k * 7 + k / 3) % std::size(navn);
            const pruvik::Syntakstre* tre = pruvik::qc_syntaksTre(navn[i]);
            // Pointers are compared, so both ways must lead to the same object and not just to
            // equal contents. Two nulls also match, which is why the hits are counted and checked
            // after the loop.
            EXPECT_EQ(tre, pruvik::qc_syntaksTreIKart(navn[i])) << k;
            funnet += tre != nullptr;
            // A different stride from the one for the trees, so that the two kinds of look-up
            // mostly ask for different names in a round: k = 7 asks for the tree of ..NØH and the
            // definition of ...KP.
            const size_t j = (k * 5 + k / 7) % std::size(navn);
            const pruvik::Syntaksdef* def = pruvik::qc_syntaksdef(navn[j]);
            EXPECT_EQ(def, pruvik::qc_syntaksdefIKart(navn[j])) << k;
            definert += def != nullptr;
        }
        EXPECT_GT(funnet, 200u);
        EXPECT_GT(definert, 200u);
        EXPECT_FALSE(pruvik::qc_syntaksdef(u"..UKJENT"));
        ASSERT_TRUE(pruvik::qc_syntaksdef(u"..NØ"));
        EXPECT_EQ(pruvik::qc_syntaksdef(u"..NØ")->def[1], u"..NØ");
        EXPECT_FALSE(pruvik::qc_syntaksTre(u"..UKJENT"));
        // ..TOM stands in the syntax file, but an incomplete definition gives no tree.
        EXPECT_FALSE(pruvik::qc_syntaksTre(u"..TOM"));
        ASSERT_TRUE(pruvik::qc_syntaksTre(u"..BYGG"));
        EXPECT_EQ(pruvik::qc_syntaksTre(u"..BYGG")->front().navn, u"..BYGG");
    };
    // The step is handed over here, and t is empty afterwards, so the check had to be set before.
    // It refers to local variables of this test; the step is therefore taken out again after the
    // run, while they still exist.
    pruvik::settTrinn(std::move(t));
    kjor();
    pruvik::settTrinn(nullptr);
    EXPECT_TRUE(kjort);
}

TEST(PruvikElementsti, EachNameTakesThePlaceFromItsLevelDown) {
    struct Steg {
        std::u16string navn;
        bool godtatt;
        std::u16string sti;
    };
    // Four dots and MAKS letters are longer than MAKS on their own, so the name is refused
    // whatever path stands before it.
    const std::u16string lang = u"...." + std::u16string(pruvik::Elementsti::MAKS, u'L');
    // The steps build on each other, so their order matters. ...D removes both ...B and ....C,
    // since all from level three down gives way. ......F may skip levels, and .....E then replaces
    // it, being one level higher. The refused name must leave the path as it was. The last two
    // rows cover a name of dots only and one without dots, which takes the place of the whole
    // path.
    const Steg steg[] = {
        {u"..A", true, u"|..A"},
        {u"...B", true, u"|..A|...B"},
        {u"....C", true, u"|..A|...B|....C"},
        {u"...D", true, u"|..A|...D"},
        {u"......F", true, u"|..A|...D|......F"},
        {u".....E", true, u"|..A|...D|.....E"},
        {lang, false, u"|..A|...D|.....E"},
        {u"..G", true, u"|..G"},
        {u"....H", true, u"|..G|....H"},
        {u"..", true, u"|.."},
        {u"V", true, u"|V"},
    };
    pruvik::Elementsti sti;
    // Fresh, then emptied with the rooms of the parts kept, then emptied
    // after a deep path: the same paths each time.
    for (int runde = 0; runde < 3; ++runde) {
        // Leaves a path with a part at level six behind, so that remains of deep parts would show
        // up in the shorter paths that follow.
        if (runde == 2) {
            sti.sett(u"..X");
            sti.sett(u"......Y");
        }
        sti.tom();
        EXPECT_EQ(sti.tekst(), u"");
        for (const auto& s : steg) {
            // The name is cut to 20 characters in the message because the refused one is longer
            // than MAKS.
            EXPECT_EQ(sti.sett(s.navn), s.godtatt) << plat::toUtf8(s.navn.substr(0, 20)) << ", round " << runde;
            EXPECT_EQ(sti.tekst(), s.sti) << plat::toUtf8(s.navn.substr(0, 20)) << ", round " << runde;
            // The parts give the text, an empty part for each level left out.
            std::u16string fraDeler;
            for (const auto& d : sti.deler())
                if (!d.empty())
                    fraDeler += u"|" + d;
            EXPECT_EQ(fraDeler, sti.tekst());
        }
        // The last name leaves one part, so parts below the current level are removed from the
        // list and not merely emptied.
        EXPECT_EQ(sti.deler().size(), 1u);
    }
}

} // namespace

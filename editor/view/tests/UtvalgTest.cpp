// The selection over generated ZOZO bases: selection texts against group
// sets in union and intersection, referenced groups, over-long and refused
// lines with their numbers, the data-error searches, the searches by file,
// serial number and local identifier, the reset that waits for a whole
// marking, and the current folder left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "AktTestHjelp.h"
#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "GruppeFilter.h"
#include "Mottakere.h"
#include "TegneTestHjelp.h"
#include "Utvalg.h"
#include "UtvalgArbeidsliste.h"
#include "UtvalgDatafeil.h"
#include "UtvalgPolygon.h"
#include "UtvalgSok.h"
#include "cAktGruppe.h"
#include "cRegion.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

#include <ogr_geometry.h>

namespace {

// The filter switch, the selection options and the current group lie outside the fixture, so they
// are put back both before and after a test. The helpers translate between serial numbers, which
// the tests speak in, and bit 1 on the groups, which marks the selection.
class UtvalgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SettUtvalgAktivt(0);
        settValg(0, false, false, false);
    }
    void TearDown() override
    {
        SettUtvalgAktivt(0);
        settValg(0, false, false, false);
        // A test may have handed over the address of a.Fg(), and a is destroyed soon after
        // TearDown. The pointer must be dropped while the base still exists.
        AktGruppe().Nullstill();
        AktGruppe().Sett(nullptr, nullptr);
    }
    // Mode 0 adds the hits to the selection and mode 1 keeps what is in both. Just these four
    // options are set; others in the same object keep their values from one test to the next.
    static void settValg(int16_t modus, bool ref, bool nabo, bool punkt)
    {
        Utvalgsvalg().Endre([&](cUtvalgsvalg& u) {
            u.Kombinasjon = modus;
            u.VelgRef = ref;
            u.VelgNabo = nabo;
            u.FlatePunkt = punkt;
        });
    }
    // The serial numbers with bit 1 in the file.
    std::set<int32_t> valgte(LC_FILADM* fil)
    {
        std::set<int32_t> s;
        CTirbo& b = a.Fg();
        // Group numbers run from 1 here because number 0 is the file's head.
        for (int32_t nr = 1; nr <= b.LC_FiLastGr(fil); ++nr) {
            const LC_BGR g{fil, nr};
            if (!b.LC_GetBt(&g, 1))
                continue;
            LC_GR_PARA p;
            // LC_GetSn takes no group and answers for the one last read, so the group must be read
            // first. Calling valgte therefore also moves the base's current group.
            b.LC_RxGrRec(&g, LC_LES_RB, &p);
            s.insert(b.LC_GetSn());
        }
        return s;
    }
    void velg(LC_FILADM* fil, std::initializer_list<int32_t> snr) { velg(fil, std::set<int32_t>(snr)); }
    void velg(LC_FILADM* fil, const std::set<int32_t>& snr)
    {
        // The clearing names no file, so marks in a second file have to be set after this call, as
        // the work list test does with group 8.
        a.Fg().LC_ClrBtAlle(1, 1);
        for (int32_t s : snr) {
            const LC_BGR g = a.Gruppe(fil, s);
            a.Fg().LC_SetBt(&g, 1);
        }
    }
    // The text in mer goes in before the coordinates and must end with a line feed of its own, or
    // ..NØ would run into its last line.
    static std::string punkt(int snr, const std::string& type, double o, double n, const std::string& mer = "")
    {
        return ".PUNKT " + std::to_string(snr) + ":\n..OBJTYPE " + type + "\n" + mer + "..NØ\n" + AktNo(o, n);
    }
    LC_FILADM* punktfil()
    {
        // Points 1 and 2 share the type and points 1 and 3 the height, so a query on both leaves
        // just point 1. Point 4 has no height at all.
        return a.Aapne("utv.sos", punkt(1, "Veg", 10, 10, "..HØYDE 5\n") + punkt(2, "Veg", 20, 20, "..HØYDE 50\n") +
                                      punkt(3, "Bygg", 30, 30, "..HØYDE 5\n") + punkt(4, "Bru", 40, 40));
    }

    // Members are destroyed in reverse order, so the box recorder outlives the base and still
    // catches messages raised while that is taken down.
    BoksOpptak bokser;
    AktTestAdmin a;
};

TEST_F(UtvalgTest, SelectionTextsAgainstGroupSets)
{
    LC_FILADM* f = punktfil();
    ASSERT_TRUE(f);
    // Veg hits 1 and 2. Added to {4} that gives {1, 2, 4}; intersected with {2, 3, 4} it gives
    // {2}. The last two rows hold leading dots, indentation, blank lines and both kinds of line
    // end.
    const struct {
        int16_t modus;
        std::set<int32_t> for_;
        std::u16string tekst;
        std::set<int32_t> etter;
    } tabell[] = {
        {0, {}, u"VELG ..OBJTYPE = Veg", {1, 2}},
        {0, {4}, u"VELG ..OBJTYPE = Veg", {1, 2, 4}},
        {1, {2, 3, 4}, u"VELG ..OBJTYPE = Veg", {2}},
        {1, {1, 2}, u"VELG ..OBJTYPE = Bygg", {}},
        {0, {}, u"VELG ..OBJTYPE = Veg\nOG ..HØYDE = 5", {1}},
        {0, {}, u"  ..VELG ..OBJTYPE = Veg\n\n..ELLER ..OBJTYPE = Bru\n", {1, 2, 4}},
        {0, {}, u"VELG ..HØYDE = 5\r\nELLER ..OBJTYPE = Bru", {1, 3, 4}},
    };
    for (const auto& t : tabell) {
        SCOPED_TRACE(std::string(t.tekst.begin(), t.tekst.end()));
        settValg(t.modus, false, false, false);
        velg(f, t.for_);
        // The filter is switched off after the marks are set, so the check below can hold just if
        // the search itself turned it on.
        SettUtvalgAktivt(0);
        EXPECT_EQ(UtvalgKjorTekst(t.tekst, 2047, u"(OkUtvEgenskap)", false, false), UtvalgKjoring::Kjort);
        EXPECT_EQ(valgte(f), t.etter);
        // Every search ends with the filter on.
        EXPECT_NE(UtvalgAktivt(), 0);
    }
}

TEST_F(UtvalgTest, RefusedAndOverlongLinesAreNamedByTheirNumber)
{
    LC_FILADM* f = punktfil();
    ASSERT_TRUE(f);
    CTirbo& b = a.Fg();
    const std::u16string lang = u"VELG ..OBJTYPE = " + std::u16string(70, u'V');
    const struct {
        std::u16string tekst;
        int32_t linje;
    } tabell[] = {
        {u"\n  \n\n", 0},
        {u"VELG ..OBJTYPE = Veg\n\nOG ..HØYDE = 5\nTULL ..A = 1", 4},
        {lang, 1},
        {u"VELG ..OBJTYPE = Veg\n" + lang, 2},
    };
    for (const auto& t : tabell) {
        auto blokk = b.LC_NyUtvalgBlokk();
        // Boxes from the previous row are removed, so that a match below belongs to this row.
        bokser.bokser.clear();
        // The default options have a lower limit than the dialog's 2047, so the line of 87
        // characters is refused here and accepted further down.
        const UtvalgTekstResultat r = UtvalgTekstTilBlokk(b, blokk.get(), t.tekst, UtvalgTekstValg{});
        EXPECT_EQ(r.forsteAvvisteLinje, t.linje);
        EXPECT_EQ(UtGiQuery(b, blokk.get(), t.tekst), 0);
        EXPECT_TRUE(bokser.Har(u"Feil i utvalg, linje: " + std::u16string(1, static_cast<char16_t>(u'0' + t.linje))));
        b.LC_FrigiUtvalgBlokk(blokk);
    }
    // The dialog's limit takes the line of 87 characters whole.
    velg(f, {});
    EXPECT_EQ(UtvalgKjorTekst(lang, 2047, u"(OkUtvEgenskap)", false, false), UtvalgKjoring::Kjort);
    // A refused line runs nothing and leaves the selection.
    velg(f, {3});
    // The fourth argument asks for a reset. That {3} survives shows that the text is checked
    // before anything is cleared.
    EXPECT_EQ(UtvalgKjorTekst(u"VELG ..OBJTYPE = Veg\nTULL ..A = 1", 2047, u"(OkUtvEgenskap)", true, false),
              UtvalgKjoring::Avvist);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{3}));
}

TEST_F(UtvalgTest, ReferencedGroupsComeWithTheSurface)
{
    // The three lines form a closed triangle through (0, 0), (10, 0) and (10, 10), and the surface
    // names them in its ..REF.
    const auto kant = [](int snr, double o0, double n0, double o1, double n1) {
        return ".KURVE " + std::to_string(snr) + ":\n..OBJTYPE Kant\n..NØ\n" + AktNo(o0, n0) + AktNo(o1, n1);
    };
    LC_FILADM* f = a.Aapne("ref.sos", kant(1, 0, 0, 10, 0) + kant(2, 10, 0, 10, 10) + kant(3, 10, 10, 0, 0) +
                                          ".FLATE 4:\n..OBJTYPE Hus\n..REF :1 :2 :3\n..NØ\n" + AktNo(6, 3));
    ASSERT_TRUE(f);
    settValg(0, false, false, false);
    EXPECT_EQ(UtvalgKjorTekst(u"VELG ..OBJTYPE = Hus", 2047, u"", false, false), UtvalgKjoring::Kjort);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{4}));
    // The second option is the one that brings in referenced groups. With it the same query gives
    // the surface and its three boundary lines instead of the surface alone.
    settValg(0, true, false, false);
    velg(f, {});
    EXPECT_EQ(UtvalgKjorTekst(u"VELG ..OBJTYPE = Hus", 2047, u"", false, false), UtvalgKjoring::Kjort);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{1, 2, 3, 4}));
    // The switches go off again.
    EXPECT_FALSE(a.Fg().MerkRefGrupper);

    // Adding the current surface counts its boundary too.
    velg(f, {});
    const LC_BGR flate = a.Gruppe(f, 4);
    AktGruppe().SettGruppe(&a.Fg(), &flate, 1);
    UtvalgAktuellInnUt(true);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{1, 2, 3, 4}));
    // Taking the surface out follows the references as well, so no boundary line is left selected.
    UtvalgAktuellInnUt(false);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{}));
}

TEST_F(UtvalgTest, InvertResetAndCount)
{
    LC_FILADM* f = punktfil();
    ASSERT_TRUE(f);
    velg(f, {1});
    UtvalgMotsatt();
    EXPECT_EQ(valgte(f), (std::set<int32_t>{2, 3, 4}));
    // Here 1 empties the selection and 0 selects every group, which is easy to read the wrong way
    // round.
    UtvalgNullstill(1);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{}));
    UtvalgNullstill(0);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{1, 2, 3, 4}));
    // The head is never selected and never counted.
    const LC_BGR hode{f, 0};
    EXPECT_EQ(a.Fg().LC_GetBt(&hode, 1), 0);
    EXPECT_EQ(UtvalgStatusTekst(), u"4 av 4 grupper er i utvalget. I 1 filer");
    // Relies on the full selection made above, as there must be a selected group to go to.
    EXPECT_TRUE(GaaTilForsteIUtvalg());
}

TEST_F(UtvalgTest, AnAbortedSearchKeepsTheSelectionAlsoWhenResetting)
{
    LC_FILADM* f = punktfil();
    ASSERT_TRUE(f);
    CTirboTjenesterOpptak t;
    // Declared after t, so it is destroyed first and the services are taken out while t still
    // exists.
    CTirboTjenesterOpptak::Installert inst(t);
    velg(f, {3});
    t.SettAvbrutt(1);
    // A reset is asked for, yet {3} must stay. The old marks may be cleared only when the search
    // has run to its end; clearing up front would lose them on an abort.
    EXPECT_EQ(UtvalgKjorTekst(u"VELG ..OBJTYPE = Veg", 2047, u"", true, false), UtvalgKjoring::Tom);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{3}));
    UtvalgHoydePost h;
    h.nullstill = true;
    UtvalgHoydefeil(h);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{3}));
    UtvalgLokalIdPost l;
    l.lokalId = u"x";
    UtvalgLokalId(l);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{3}));
    t.SettAvbrutt(0);
    // Not aborted, the reset takes effect.
    EXPECT_EQ(UtvalgKjorTekst(u"VELG ..OBJTYPE = Veg", 2047, u"", true, false), UtvalgKjoring::Kjort);
    // Point 3 is gone although the mode is union, so the reset took place before the hits were
    // added.
    EXPECT_EQ(valgte(f), (std::set<int32_t>{1, 2}));
}

TEST_F(UtvalgTest, HeightRuleTable)
{
    constexpr double M = kIngenHoyde;
    // Limits are strict: 100 is not above 100. With the upper limit above the lower, heights
    // outside the two are wrong: 40 and 120, but not 70. With the limits reversed, heights between
    // them are wrong: 70 but not 40. M stands for a missing height and counts just when mangler is
    // set, not as a low one.
    const struct {
        bool g, l, mangler;
        double G, L, h;
        bool feil;
    } tabell[] = {
        {true, false, false, 100, 0, 101, true},   {true, false, false, 100, 0, 100, false},
        {false, true, false, 0, 50, 49, true},     {false, true, false, 0, 50, M, false},
        {true, true, false, 100, 50, 40, true},    {true, true, false, 100, 50, 120, true},
        {true, true, false, 100, 50, 70, false},   {true, true, false, 50, 100, 70, true},
        {true, true, false, 50, 100, 40, false},   {true, true, false, 50, 50, 60, false},
        {true, true, true, 50, 50, M, true}, // equal limits: a missing height still counts
        {false, false, true, 0, 0, M, true},       {false, false, true, 0, 0, 3, false},
        {false, false, false, 0, 0, M, false},
    };
    for (const auto& t : tabell) {
        UtvalgHoydePost p;
        p.velgStorre = t.g, p.velgLavere = t.l, p.velgMangler = t.mangler;
        p.storreEnn = t.G, p.lavereEnn = t.L;
        EXPECT_EQ(UtvalgHoydeErFeil(p, t.h), t.feil) << t.G << " " << t.L << " " << t.h;
    }
}

TEST_F(UtvalgTest, HeightSearchWithEqualLimitsFindsMissingHeights)
{
    // Heights are in hundredths, so points 1 and 3 lie at 60 and 40, while point 2 has none.
    LC_FILADM* f = a.Aapne("h.sos", ".PUNKT 1:\n..OBJTYPE P\n..NØH\n1000 1000 6000\n" + punkt(2, "P", 20, 20) +
                                        ".PUNKT 3:\n..OBJTYPE P\n..NØH\n3000 3000 4000\n");
    ASSERT_TRUE(f);
    UtvalgHoydePost p;
    p.velgStorre = p.velgLavere = p.velgMangler = true;
    // Equal limits make no range, so neither 60 nor 40 is a hit and just the missing height is
    // found.
    p.storreEnn = p.lavereEnn = 50;
    p.tegnNytt = false;
    EXPECT_EQ(UtvalgHoydefeil(p), 1);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{2}));
    p.velgMangler = false;
    // The limits now enclose the wrong heights: 60 lies between 50 and 100 and is a hit, 40 is
    // not. The earlier mark on point 2 disappears, so the search resets by default.
    p.storreEnn = 50, p.lavereEnn = 100;
    EXPECT_EQ(UtvalgHoydefeil(p), 1);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{1}));
    // Intersection with reset leaves nothing.
    settValg(1, false, false, false);
    // The returned number counts hits, not the resulting selection. The reset comes first, so the
    // one hit is intersected with an empty set.
    EXPECT_EQ(UtvalgHoydefeil(p), 1);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{}));
}

TEST_F(UtvalgTest, ShortLinesByLooseEndsAndRings)
{
    const auto linje = [](int snr, const std::string& pkt) { return ".KURVE " + std::to_string(snr) + ":\n..OBJTYPE L\n" + pkt; };
    const auto noh = [](double o, double n, const std::string& kp = "") {
        // North is written before east, in hundredths. Rounding is needed because a product such
        // as 70.3 * 100 may land just below the whole number and would be cut to one less.
        return "..NØ\n" + std::to_string(std::llround(n * 100)) + " " + std::to_string(std::llround(o * 100)) +
               (kp.empty() ? "" : " ...KP " + kp) + "\n";
    };
    LC_FILADM* f = a.Aapne(
        "kort.sos",
        // 1: short, loose at its start, its end at 2's start.
        linje(1, noh(0, 0, "999") + noh(0.5, 0)) + linje(2, noh(0.5, 0) + noh(20, 0)) +
            // 3: short, loose at both ends.
            linje(3, noh(50, 50, "999") + noh(50.5, 50, "999")) +
            // 4: a short closed ring, 5: short and open.
            linje(4, noh(70, 70) + noh(70.3, 70) + noh(70, 70)) + linje(5, noh(80, 80) + noh(80.3, 80)) +
            // 6: a ring whose ends differ by 2e-6 is no ring (a unit of 0.01 cannot say that: a long one).
            linje(6, noh(90, 90) + noh(95, 90)));
    ASSERT_TRUE(f);
    a.MerkTegnet();
    const struct {
        int16_t ende, knytning;
        std::set<int32_t> venta;
    } tabell[] = {
        {0, 0, {1, 3, 4, 5}},
        {2, 0, {4}},
        {1, 0, {}},
        {1, 1, {3}},
        {1, 2, {1}},
        {1, 7, {1, 3}},
    };
    for (const auto& t : tabell) {
        velg(f, {});
        UtvalgKortPost p;
        p.lengde = 1.0, p.ende = t.ende, p.knytning = t.knytning;
        UtvalgKorte(p);
        EXPECT_EQ(valgte(f), t.venta) << t.ende << " " << t.knytning;
    }
}

TEST_F(UtvalgTest, AbnormalGroupsAndArcsByResolution)
{
    const std::string bue = ".BUE 3:\n..OBJTYPE B\n..RADIUS 1000\n..NØ\n0 0\n10 0\n";
    const std::string innhold = ".PUNKT 1:\n..OBJTYPE P\n..NØ\n" + AktNo(1, 1) + AktNo(2, 2) +
                                ".KURVE 2:\n..OBJTYPE K\n..NØ\n" + AktNo(3, 3) + bue +
                                ".FLATE 4:\n..OBJTYPE F\n..NØ\n" + AktNo(4, 4) + ".PUNKT 5:\n..OBJTYPE P\n..NØ\n" +
                                AktNo(5, 5);
    LC_FILADM* f = a.Aapne("unorm.sos", innhold);
    ASSERT_TRUE(f);
    EXPECT_EQ(UtvalgUnormale(), 3);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{1, 2, 4}));
    // With a database resolution the flat arc (height 0.000125 m) is abnormal.
    f->dGavloOpplosning = 0.01;
    velg(f, {});
    EXPECT_EQ(UtvalgUnormale(), 4);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{1, 2, 3, 4}));
}

TEST_F(UtvalgTest, WithoutPropertiesCoordinatesAndOutsideTheArea)
{
    // Each group has one defect: 1 lacks an object type, 2 lies far out and 3 has no coordinates.
    // Group 3 must not count as outside the area just because it has no position.
    LC_FILADM* f = a.Aapne("mangel.sos", ".PUNKT 1:\n..NØ\n" + AktNo(1, 1) + punkt(2, "P", 2000, 2000) +
                                             ".KURVE 3:\n..OBJTYPE K\n");
    ASSERT_TRUE(f);
    EXPECT_EQ(UtvalgUtenEgenskap(), 1);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{1}));
    velg(f, {});
    EXPECT_EQ(UtvalgUtenKoordinater(), 1);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{3}));
    velg(f, {});
    EXPECT_EQ(UtvalgUtenforOmraade(), 1);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{2}));
}

TEST_F(UtvalgTest, FileSerialNumberAndLocalIdentifiers)
{
    LC_FILADM* f1 = punktfil();
    LC_FILADM* f2 = a.Aapne("lok.sos", punkt(1, "P", 1, 1, "..IDENT\n...LOKALID abc\n") +
                                           punkt(2, "P", 2, 2, "..IDENT\n...LOKALID Abc\n") +
                                           punkt(3, "P", 3, 3, "..IDENT\n...LOKALID def\n"));
    ASSERT_TRUE(f1 && f2);
    UtvalgFil({f2});
    EXPECT_EQ(valgte(f1), (std::set<int32_t>{}));
    EXPECT_EQ(valgte(f2), (std::set<int32_t>{1, 2, 3}));

    velg(f1, {});
    velg(f2, {});
    // Both ends of the range are included.
    UtvalgSerienummer(f1, 2, 3);
    EXPECT_EQ(valgte(f1), (std::set<int32_t>{2, 3}));

    // Lines are trimmed, and blank lines and lines starting with "!" are skipped.
    EXPECT_EQ(UtvalgLokalIdLinjer(u"abc \r\n!def\n\n  ghi\t"), (std::vector<std::u16string>{u"abc", u"ghi"}));
    UtvalgLokalIdPost l;
    l.lokalId = u"abc \n!def\n";
    l.zoom = l.tegnNytt = false;
    // The comparison heeds case, so Abc is no hit, and def is skipped because its line starts with
    // "!".
    EXPECT_EQ(UtvalgLokalId(l), 1);
    EXPECT_EQ(valgte(f2), (std::set<int32_t>{1}));
    // Points 2 and 3 were still selected in f1 from the serial number search. The default reset
    // therefore reaches files without a hit too.
    EXPECT_EQ(valgte(f1), (std::set<int32_t>{}));
}

TEST_F(UtvalgTest, PointingMakesASquareOfAClickAndTheRectangleOfADrag)
{
    // 1.3 mm at 1:1000 is 1.3 m.
    const UtvalgRektangel klikk = UtvalgPekRektangelFor(100, 200, 100.5, 200, 1000, false);
    EXPECT_NEAR(klikk.minA, 100.25 - 1.3, 1e-9);
    EXPECT_NEAR(klikk.maxN, 200 + 1.3, 1e-9);
    EXPECT_TRUE(klikk.leggTil);
    // The drag runs from the upper right to the lower left, and the corners must come out in
    // order. The last argument turns adding into taking out.
    const UtvalgRektangel drag = UtvalgPekRektangelFor(110, 210, 100, 200, 1000, true);
    EXPECT_DOUBLE_EQ(drag.minA, 100);
    EXPECT_DOUBLE_EQ(drag.maxA, 110);
    EXPECT_FALSE(drag.leggTil);

    LC_FILADM* f = punktfil();
    ASSERT_TRUE(f);
    settValg(1, false, false, false); // intersection: adding by pointing still follows the mode
    velg(f, {1, 2, 3});
    // The rectangle covers just point 3 at (30, 30) and takes it out, which leaves 1 and 2
    // although the mode is intersection.
    UtvalgPekRektangel(UtvalgPekRektangelFor(29.5, 29.5, 30.5, 30.5, 1000, true));
    EXPECT_EQ(valgte(f), (std::set<int32_t>{1, 2}));
}

TEST_F(UtvalgTest, ABufferOfHalfAMicrometreIsNone)
{
    cRegion r;
    r.SettRektangel(0, 0, 10, 10);
    // Half a micrometre counts as no buffer: the answer is false and the area stays 100.
    EXPECT_FALSE(UtvalgBufferRegion(r, 0.0000005));
    EXPECT_NEAR(r.HentGeometri()->get_Area(), 100, 1e-9);
    EXPECT_TRUE(UtvalgBufferRegion(r, 1.0));
    // OGR's own buffer of the square.
    OGRPolygon kvadrat;
    OGRLinearRing ring;
    for (auto [x, y] : {std::pair{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}})
        ring.addPoint(x, y);
    kvadrat.addRing(&ring);
    // Ten segments to a quarter circle must match the region's own rounding. The corners then add
    // 20 * sin(9°) = 3.129 rather than pi, for an area of about 143.129, and the tolerance would
    // reveal another number of segments.
    std::unique_ptr<OGRGeometry> b(kvadrat.Buffer(1.0, 10));
    EXPECT_NEAR(r.HentGeometri()->get_Area(), b->toPolygon()->get_Area(), 1e-6);
    int32_t geom[8] = {1, 0, 0, 0, 0, 0, 0, 1};
    // Element i of the array becomes bit i, so the first and last give 1 + 0x80.
    EXPECT_EQ(UtvalgRelasjonsmaske(geom), 0x81);
}

TEST_F(UtvalgTest, MapSheetPolygonAgainstOgrPredicates)
{
    // The sheet is the square 100-200; corners upper left, upper right,
    // lower left, lower right.
    UtvalgSettKartbladFunk([](const std::u16string& id, double* a, double* n) {
        if (id != u"CS062-5-1")
            return false;
        const double aa[4] = {100, 200, 100, 200}, nn[4] = {200, 200, 100, 100};
        std::copy(aa, aa + 4, a);
        std::copy(nn, nn + 4, n);
        return true;
    });
    const auto linje = [](int snr, double o0, double n0, double o1, double n1) {
        return ".KURVE " + std::to_string(snr) + ":\n..OBJTYPE L\n..NØ\n" + AktNo(o0, n0) + AktNo(o1, n1);
    };
    LC_FILADM* f = a.Aapne("poly.sos", linje(1, 50, 150, 150, 150) +        // crosses the edge
                                           linje(2, 50, 100, 100, 100) +    // touches a corner from outside
                                           linje(3, 120, 120, 180, 180) +   // inside
                                           punkt(4, "P", 300, 300) +        // outside
                                           linje(5, 100, 120, 100, 180));   // on the edge
    ASSERT_TRUE(f);
    OGRPolygon r;
    {
        OGRLinearRing ring;
        for (auto [x, y] : {std::pair{100, 200}, {100, 100}, {200, 100}, {200, 200}, {100, 200}})
            ring.addPoint(x, y);
        r.addRing(&ring);
    }
    // The same five groups as OGR geometries. They must be kept in step with the file above, since
    // the expected sets are worked out from these and compared by serial number.
    const auto g = [](int snr) -> std::unique_ptr<OGRGeometry> {
        const std::pair<double, double> p[5][2] = {{{50, 150}, {150, 150}}, {{50, 100}, {100, 100}},
                                                   {{120, 120}, {180, 180}}, {{300, 300}, {300, 300}},
                                                   {{100, 120}, {100, 180}}};
        const auto& q = p[snr - 1];
        if (snr == 4)
            return std::make_unique<OGRPoint>(300, 300);
        auto l = std::make_unique<OGRLineString>();
        l->addPoint(q[0].first, q[0].second);
        l->addPoint(q[1].first, q[1].second);
        return l;
    };
    const std::function<bool(const OGRGeometry&)> pred[8] = {
        [&](const OGRGeometry& x) { return r.Intersects(&x); }, [&](const OGRGeometry& x) { return r.Within(&x); },
        [&](const OGRGeometry& x) { return r.Touches(&x); },    [&](const OGRGeometry& x) { return r.Contains(&x); },
        [&](const OGRGeometry& x) { return r.Crosses(&x); },    [&](const OGRGeometry& x) { return r.Disjoint(&x); },
        [&](const OGRGeometry& x) { return r.Equals(&x); },     [&](const OGRGeometry& x) { return r.Overlaps(&x); }};
    for (int bit = 0; bit < 8; ++bit) {
        std::set<int32_t> venta;
        for (int snr = 1; snr <= 5; ++snr)
            if (pred[bit](*g(snr)))
                venta.insert(snr);
        velg(f, {});
        UtvalgPolygonPost p;
        // Source 2 takes the area from the sheet name instead of a drawn polygon.
        p.kilde = 2;
        p.kartblad = u"CS062-5-1";
        p.relasjoner = 1 << bit;
        UtvalgPolygon(p, nullptr);
        EXPECT_EQ(valgte(f), venta) << "bit " << bit;
    }
    // Touching only: with "Overlapper" alone not selected, with "Berører" it is.
    velg(f, {});
    UtvalgPolygonPost p;
    p.kilde = 2;
    p.kartblad = u"CS062-5-1";
    p.relasjoner = 0x80;
    UtvalgPolygon(p, nullptr);
    EXPECT_FALSE(valgte(f).contains(2));
    // An unknown sheet: message 13 and nothing done; a refused question too.
    p.kartblad = u"XX";
    EXPECT_EQ(UtvalgPolygon(p, nullptr), -1);
    EXPECT_TRUE(bokser.Har(u"Ulovlig område-angivelse"));
    p.kartblad = u"CS062-5-1";
    // This buffer is below the limit, so the question does not mention it; with 1 it does.
    // Answering false stops the search with -1.
    p.buffer = 0.0000005;
    std::u16string sporsmal;
    EXPECT_EQ(UtvalgPolygon(p, [&](const std::u16string& s) { sporsmal = s; return false; }), -1);
    EXPECT_EQ(sporsmal, u"OK utvalg-polygon?");
    p.buffer = 1;
    UtvalgPolygon(p, [&](const std::u16string& s) { sporsmal = s; return false; });
    EXPECT_EQ(sporsmal, u"OK utvalg-polygon?  (med buffer)");
    UtvalgSettKartbladFunk({});
}

TEST_F(UtvalgTest, NoSearchChangesTheCurrentFolder)
{
    LC_FILADM* f = punktfil();
    ASSERT_TRUE(f);
    // Taken after the file has been opened, so that just the searches are measured.
    const auto for_ = std::filesystem::current_path();
    UtvalgKjorTekst(u"VELG ..OBJTYPE = Veg", 2047, u"", false, false);
    UtvalgUtenEgenskap();
    UtvalgUnormale();
    UtvalgFil({f});
    UtvalgLokalIdPost l;
    UtvalgLokalId(l);
    UtvalgKombinert(u"VELG ..OBJTYPE = Veg", u"VELG ..OBJTYPE = Veg", 1);
    EXPECT_TRUE(UtvalgEgenskapPinfo(u"VELG ..HØYDE > 0"));
    EXPECT_EQ(std::filesystem::current_path(), for_);
}

} // namespace

namespace {

// Binary reading keeps the byte-order mark and the CR LF pairs for an exact comparison. A file
// that cannot be opened reads as an empty string too.
std::string utvalgLesFil(const std::filesystem::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

} // namespace

// The selection written twice without emptying gives each line twice (one
// byte-order mark); read back it selects each group once. Emptying with no
// selection leaves the list empty, without a mark.
TEST_F(UtvalgTest, WorkListWrittenTwiceAndReadBack)
{
    LC_FILADM* f = punktfil();
    ASSERT_TRUE(f);
    LC_FILADM* g = a.Aapne("to.sos", punkt(7, "Veg", 50, 50) + punkt(8, "Hus", 60, 60));
    ASSERT_TRUE(g);
    CTirbo& b = a.Fg();
    // The list lies beside its data file, under the same name with another extension.
    const auto kvu = [&](LC_FILADM* fil) {
        return std::filesystem::path(UT_TilPath(b.LC_GetFiNa(fil))).replace_extension(".kvu");
    };

    b.LC_ClrBtAlle(1, 1);
    EXPECT_EQ(LagArbeidsliste(b, true), 0);
    EXPECT_EQ(utvalgLesFil(kvu(f)), "");
    EXPECT_EQ(utvalgLesFil(kvu(g)), "");

    velg(f, {2, 4});
    const LC_BGR g8 = a.Gruppe(g, 8);
    b.LC_SetBt(&g8, 1);
    // The number is the sum over both files: two groups in f and one in g.
    EXPECT_EQ(LagArbeidsliste(b, true), 3);
    EXPECT_EQ(LagArbeidsliste(b, false), 3);
    const std::string fn = UT_TilUtf8(b.LC_GetFiNa(f));
    const std::string en = "\"" + fn + "\"(2) : Veg\r\n\"" + fn + "\"(4) : Bru\r\n";
    // Appending must not write the mark again, so it stands once in front of both rounds.
    EXPECT_EQ(utvalgLesFil(kvu(f)), "\xEF\xBB\xBF" + en + en);

    const auto liste = LesArbeidslister(b, ArbeidslisteEndelse(kArbeidslisteUtvalg));
    ASSERT_EQ(liste.size(), 6u);
    b.LC_ClrBtAlle(1, 1);
    SettUtvalgAktivt(0);
    // Six entries were read, but each group stands twice, and the count is of distinct groups.
    EXPECT_EQ(ArbeidslisteTilUtvalg(b, liste, true, UtvalgHentValg()), 3);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{2, 4}));
    EXPECT_EQ(valgte(g), (std::set<int32_t>{8}));
    EXPECT_NE(UtvalgAktivt(), 0);

    // Without emptying it adds to what is selected.
    velg(f, {1});
    // The count covers the list's three groups and not group 1, which was selected already and
    // stays.
    EXPECT_EQ(ArbeidslisteTilUtvalg(b, liste, false, UtvalgHentValg()), 3);
    EXPECT_EQ(valgte(f), (std::set<int32_t>{1, 2, 4}));

    // A list of a file that is not open selects nothing.
    std::vector<ArbeidslisteElement> stengt = liste;
    for (auto& e : stengt)
        e.sti = UT_FraPath(UT_TilPath(e.sti).parent_path() / "stengt.sos");
    // Emptying is asked for, so the old selection goes although nothing in the list can be found,
    // and no message box appears.
    EXPECT_EQ(ArbeidslisteTilUtvalg(b, stengt, true, UtvalgHentValg()), 0);
    EXPECT_TRUE(valgte(f).empty());
    EXPECT_TRUE(bokser.bokser.empty());
}

// The line of a group keeps a long object type whole.
TEST_F(UtvalgTest, WorkListLineKeptWhole)
{
    const std::u16string lang(600, u'T');
    EXPECT_EQ(ArbeidslisteLinjeFor(u"/d/a.sos", 3, lang.c_str()), u"\"/d/a.sos\"(3) : " + lang);
    // A null type gives a fixed text in its place, and a negative serial number is written as it
    // is.
    EXPECT_EQ(ArbeidslisteLinjeFor(u"/d/a.sos", -1, nullptr), u"\"/d/a.sos\"(-1) : Objtype mangler.");
    // The file name has parentheses of its own, so splitting at the first "(" would cut it short.
    const ArbeidslisteDeler d = DelArbeidslisteLinje(ArbeidslisteLinjeFor(u"/d/a_(b).sos", 3, lang.c_str()));
    EXPECT_EQ(d.navn, u"/d/a_(b).sos");
    EXPECT_EQ(d.melding, lang);
}

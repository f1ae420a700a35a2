// The surface checks: the area-boundary check on a table of hand-made
// surfaces, and the use checks on a generated file with and without the
// auxiliary surface, aborted at every step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenesterOpptak.h"
#include "FK_Flatekontroll.h"
#include "FlateTestHjelp.h"
#include "POL_Flategrupper.h"
#include "RapportFil.h"
#include "TopoTestHjelp.h"

using namespace topotest;

namespace {

// Lines of a group text joined; coordinates in units of 0.01, north first.
std::string fkLinjer(const std::vector<std::string>& l)
{
    std::string s;
    for (const auto& x : l)
        s += x + "\r\n";
    // Cuts the line end after the last line. The list must not be empty: with an empty string the
    // subtraction would wrap round to a huge size.
    s.resize(s.size() - 2);
    return s;
}

void fkLukk(TestBase& b)
{
    // The tests that read a report call this before LesFil, while the TestBase and its folder
    // still exist.
    FlateTestLukkAlle(b.t);
}

TEST(FkAvgrensning, TabellAvHaandlagdeFlater)
{
    // The recorder is declared before the object that takes it, so it is also destroyed after it.
    // Keep the two in this order.
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    // A square of 10 by 10 in ground units. The first point is repeated as the fifth, which closes
    // the ring.
    const std::string kvadrat =
        fkLinjer({".KURVE 1:", "..OBJTYPE G", "..NØ", "0 0", "0 1000", "1000 1000", "1000 0", "0 0"});
    // One surface and the counters it must give. The flag hoyde goes to the check as its own
    // argument, so each case chooses whether the height test of double points is on.
    struct Tilfelle {
        const char* navn;
        std::vector<std::string> grupper;
        bool hoyde;
        FK_AVGRENSNING_TELLERE forventet;
        const char* linje;  // a report line the ".fyf" must hold, or null
    };
    // The arguments come in the order crossings, gaps, rings outside, double points, tangencies,
    // illegal references, overlaps. All seven are plain int, so a swapped pair would compile and
    // only show up as a wrong expectation.
    auto tell = [](int skj, int gap, int ut, int dob, int tang, int ref, int ovl) {
        FK_AVGRENSNING_TELLERE t;
        t.skjaering = skj;
        t.gap = gap;
        t.ringUtenfor = ut;
        t.doble = dob;
        t.tangering = tang;
        t.ulovligRef = ref;
        t.overlapp = ovl;
        return t;
    };
    const std::vector<Tilfelle> tabell = {
        {"tre segmenter gjennom ett punkt",
         {fkLinjer({".KURVE 1:", "..OBJTYPE G", "..NØ", "0 0", "1000 1000", "500 1000", "500 0", "900 100", "100 900",
                    "0 0"}),
          fkLinjer({".FLATE 2:", "..OBJTYPE F", "..REF :1", "..NØ", "100 600"})},
         false, tell(1, 0, 0, 0, 0, 0, 0), "krysser seg selv"},
        {"lukket kurve alene", {kvadrat, fkLinjer({".FLATE 2:", "..OBJTYPE F", "..REF :1", "..NØ", "500 500"})},
         false, tell(0, 0, 0, 0, 0, 0, 0), nullptr},
        {"nullsegment med lik høyde",
         {fkLinjer({".KURVE 1:", "..OBJTYPE G", "..NØH", "0 0 5", "..NØH", "0 1000 5", "..NØH", "0 1000 5",
                    "..NØH", "1000 1000 5", "..NØH", "1000 0 5", "..NØH", "0 0 5"}),
          fkLinjer({".FLATE 2:", "..OBJTYPE F", "..REF :1", "..NØ", "500 500"})},
         true, tell(0, 0, 0, 1, 0, 0, 0), "Doble punkt (2 og 3)"},
        {"nullsegment med høydesprang",
         {fkLinjer({".KURVE 1:", "..OBJTYPE G", "..NØH", "0 0 5", "..NØH", "0 1000 5", "..NØH", "0 1000 7",
                    "..NØH", "1000 1000 7", "..NØH", "1000 0 7", "..NØH", "0 0 7"}),
          fkLinjer({".FLATE 2:", "..OBJTYPE F", "..REF :1", "..NØ", "500 500"})},
         false, tell(0, 0, 0, 0, 0, 0, 0), nullptr},
        {"øy utenfor",
         {kvadrat, fkLinjer({".KURVE 3:", "..OBJTYPE G", "..NØ", "2000 2000", "2200 2000", "2200 2200", "2000 2000"}),
          fkLinjer({".FLATE 2:", "..OBJTYPE F", "..REF :1 (:-3)", "..NØ", "500 500"})},
         false, tell(0, 0, 1, 0, 0, 0, 0), "Ring utenfor Yttergrensa"},
        {"øy i øy",
         {kvadrat, fkLinjer({".KURVE 3:", "..OBJTYPE G", "..NØ", "200 200", "800 200", "800 800", "200 800", "200 200"}),
          fkLinjer({".KURVE 4:", "..OBJTYPE G", "..NØ", "400 400", "600 400", "600 600", "400 600", "400 400"}),
          fkLinjer({".FLATE 2:", "..OBJTYPE F", "..REF :1 (:3) (:4)", "..NØ", "100 100"})},
         false, tell(0, 0, 1, 0, 0, 0, 0), "Øy inni øy"},
        {"bue krysser segment",
         {kvadrat, fkLinjer({".LINJE 3:", "..OBJTYPE G", "..NØ", "400 800", "600 800"}),
          fkLinjer({".BUEP 4:", "..OBJTYPE G", "..NØ", "600 800", "500 1100", "400 800"}),
          fkLinjer({".FLATE 2:", "..OBJTYPE F", "..REF :1 (:3 :4)", "..NØ", "100 100"})},
         false, tell(2, 0, 0, 0, 0, 0, 0), "Skjæring mellom gruppe 1 og 4"},
        {"gap, og et punkt som øy",
         {fkLinjer({".LINJE 1:", "..OBJTYPE G", "..NØ", "0 0", "0 1000", "1000 1000"}),
          fkLinjer({".LINJE 3:", "..OBJTYPE G", "..NØ", "1000 990", "0 0"}),
          fkLinjer({".PUNKT 4:", "..OBJTYPE G", "..NØ", "100 700"}),
          fkLinjer({".FLATE 2:", "..OBJTYPE F", "..REF :1 :3 (:4)", "..NØ", "300 600"})},
         false, tell(0, 1, 0, 0, 0, 1, 0), "Gap mellom gruppe 3 (punkt 1) og gruppe 1 (punkt 3)."},
        {"punkt som avgrensning",
         {kvadrat, fkLinjer({".PUNKT 4:", "..OBJTYPE G", "..NØ", "100 700"}),
          fkLinjer({".FLATE 2:", "..OBJTYPE F", "..REF :1 (:4)", "..NØ", "300 600"})},
         false, tell(0, 0, 0, 0, 0, 1, 0), "Geometritypen er ulovlig for flateavgrensning."},
        // Two segments of the ring are the diagonals of one rectangle: they
        // cross, they do not overlap.
        {"diagonaler i samme rektangel krysser",
         {fkLinjer({".KURVE 1:", "..OBJTYPE G", "..NØ", "0 0", "1000 1000", "0 1000", "1000 0", "0 0"}),
          fkLinjer({".FLATE 2:", "..OBJTYPE F", "..REF :1", "..NØ", "100 500"})},
         false, tell(1, 0, 0, 0, 0, 0, 0), "Gruppe 1 krysser seg selv mellom punkt"},
        {"overlapp telles",
         {fkLinjer({".LINJE 1:", "..OBJTYPE G", "..NØ", "0 0", "0 1000", "1000 1000", "1000 0", "0 0"}),
          fkLinjer({".LINJE 3:", "..OBJTYPE G", "..NØ", "0 0", "0 1000", "1000 1000", "1000 0", "0 0"}),
          fkLinjer({".FLATE 2:", "..OBJTYPE F", "..REF :1 (:-3)", "..NØ", "300 600"})},
         false, tell(0, 0, 0, 0, 0, 0, 4), "overlapper"},
    };
    for (const auto& c : tabell) {
        // A new base for each case, since the cases reuse the same file name and group numbers.
        TestBase b;
        ASSERT_NE(b.Aapne("a.sos", c.grupper), nullptr) << c.navn;
        FK_KONTEKST k;
        int merker = 0;
        k.merkPunkt = [&](double, double, int16_t, int16_t, int16_t, uint32_t) { ++merker; };
        // Empties the log so that the search for the summary at the end of the round can't be met
        // by the line an earlier case left there.
        opptak.Tom();
        FK_AVGRENSNING_TELLERE t;
        // The counters come back through the last argument and their total as the return value.
        // Both are checked, so a counter that is left out of the total, or counted twice in it, is
        // caught as well.
        const int16_t sum = FK_KontrollerAvgrensning(b.t, k, true, c.hoyde, 0xFF00FF, true, &t);
        EXPECT_EQ(t.skjaering, c.forventet.skjaering) << c.navn;
        EXPECT_EQ(t.gap, c.forventet.gap) << c.navn;
        EXPECT_EQ(t.ringUtenfor, c.forventet.ringUtenfor) << c.navn;
        EXPECT_EQ(t.doble, c.forventet.doble) << c.navn;
        EXPECT_EQ(t.tangering, c.forventet.tangering) << c.navn;
        EXPECT_EQ(t.ulovligRef, c.forventet.ulovligRef) << c.navn;
        EXPECT_EQ(t.overlapp, c.forventet.overlapp) << c.navn;
        EXPECT_EQ(sum, c.forventet.Sum()) << c.navn;
        // The report is read from disk below, so the base is closed first.
        fkLukk(b);
        const std::string rapport = LesFil(b.Sti("a.fyf"));
        if (c.linje) {
            EXPECT_NE(rapport.find(c.linje), std::string::npos) << c.navn << "\n" << rapport;
        }
        // The summary is expected for each case, also for the two that have no errors at all.
        EXPECT_NE(opptak.LoggTekst().find("Flateavgrensningsfeil: "), std::string::npos) << c.navn;
    }
}

// Check 7: an island point on a point of the outer ring is found, marked
// and reported; one that only lies on an outer segment between its points
// is not, nor is an island inside.
TEST(FkOyPaaPeriferi, PunktIOyPaaYtterringensPunkt)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    const std::string kvadrat =
        fkLinjer({".KURVE 1:", "..OBJTYPE G", "..NØ", "0 0", "0 1000", "1000 1000", "1000 0", "0 0"});
    // Wraps the points as curve 3, the group that the surface refers to as its island. The caller
    // has to repeat the first point at the end to close the ring.
    auto oy = [](const std::vector<std::string>& punkter) {
        std::vector<std::string> l{".KURVE 3:", "..OBJTYPE G", "..NØ"};
        l.insert(l.end(), punkter.begin(), punkter.end());
        return fkLinjer(l);
    };
    // The surface's own point, north 800 and east 800, lies inside the square and outside all four
    // islands of the table, so the same surface group serves each case.
    const std::string flate = fkLinjer({".FLATE 2:", "..OBJTYPE F", "..REF :1 (:3)", "..NØ", "800 800"});
    const struct {
        const char* navn;
        std::string oy;
        // The same number is expected four times over: as the return value, as marked points, as
        // drawn groups and as report lines. In the first case the island holds the corner 0 0
        // twice, as its first and its last point, and the expected number is still 1.
        int32_t treff;
    } tabell[] = {
        {"øy med hjørne i ytterringens hjørne", oy({"0 0", "300 200", "200 300", "0 0"}), 1},
        {"øy med to punkt i ytterringens punkt", oy({"0 0", "0 1000", "300 500", "0 0"}), 2},
        {"øy med punkt midt på en side", oy({"0 500", "300 400", "300 600", "0 500"}), 0},
        {"øy inne i flata", oy({"200 200", "400 200", "400 400", "200 200"}), 0},
    };
    for (const auto& c : tabell) {
        SCOPED_TRACE(c.navn);
        TestBase b;
        ASSERT_NE(b.Aapne("o.sos", {kvadrat, c.oy, flate}), nullptr);
        FK_KONTEKST k;
        std::vector<std::pair<double, double>> merket;
        std::vector<int32_t> tegnet;
        k.merkPunkt = [&](double e, double n, int16_t, int16_t, int16_t, uint32_t) { merket.emplace_back(e, n); };
        // Drawing follows the hits and not the groups: an island with two hits is expected here
        // twice.
        k.tegnGruppe = [&](const LC_BGR& g, uint32_t, int16_t) { tegnet.push_back(g.lNr); };
        FK_FEILVISNING v;
        v.TegnGrupper = true;
        // The report is written into a file made for it, as the combined
        // check makes it.
        LagRapportFiler(b.t, u".fyf", true);
        EXPECT_EQ(FK_OyTangererPeriferi(b.t, k, v, true), c.treff);
        EXPECT_EQ(static_cast<int32_t>(merket.size()), c.treff);
        EXPECT_EQ(static_cast<int32_t>(tegnet.size()), c.treff);
        if (c.treff > 0) {
            // Both cases with hits start their island in the corner 0 0, so the first mark must be
            // there. As north and east are both zero, this does not test the order of the
            // coordinates.
            EXPECT_EQ(merket[0], (std::pair<double, double>{0.0, 0.0}));
        }
        fkLukk(b);
        const std::string rapport = LesFil(b.Sti("o.fyf"));
        size_t linjer = 0;
        // Each search starts one character past the previous hit, so a line is counted once and
        // the loop ends when nothing more is found.
        for (size_t p = rapport.find("(3) : Punkt i øy sammenfallende med punkt på flateperiferi.");
             p != std::string::npos; p = rapport.find("(3) : Punkt i øy sammenfallende", p + 1))
            ++linjer;
        EXPECT_EQ(static_cast<int32_t>(linjer), c.treff) << rapport;
    }
}

TEST(FkAvgrensning, TomBaseGirNullOgSammendrag)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    TestBase b;
    // The base holds a single point and no surface, so the check has nothing to go through.
    ASSERT_NE(b.Aapne("t.sos", {fkLinjer({".PUNKT 1:", "..OBJTYPE P", "..NØ", "0 0"})}), nullptr);
    // The context is empty, so no callbacks are set, and the counters are not asked for. The check
    // has to manage without both.
    EXPECT_EQ(FK_KontrollerAvgrensning(b.t, {}, true, false, 0), 0);
    // The whole sentence is compared, with the order of its seven numbers. A change in the wording
    // or the order of the summary must be made here too.
    EXPECT_NE(opptak.LoggTekst().find("Flateavgrensningsfeil: 0 skjæringer, 0 gap, 0 øyer utenfor flate, 0 doble "
                                      "punkt, 0 ulovlige tangeringer, 0 overlapper og 0 referanser"),
              std::string::npos)
        << opptak.LoggTekst();
    fkLukk(b);
}

// Two cells of lines; the left one made a surface, the right one's point
// not; a lone line with KP 999 at both ends.
std::vector<std::string> fkToCeller()
{
    auto linje = [](int snr, const char* a, const char* b) {
        return fkLinjer({".LINJE " + std::to_string(snr) + ":", "..OBJTYPE G", "..NØ", a, b});
    };
    return {linje(1, "0 0", "0 1000"),       linje(2, "0 1000", "0 2000"),       linje(3, "0 2000", "1000 2000"),
            linje(4, "1000 2000", "1000 1000"), linje(5, "1000 1000", "1000 0"), linje(6, "1000 0", "0 0"),
            linje(7, "0 1000", "1000 1000"),
            fkLinjer({".PUNKT 8:", "..OBJTYPE F", "..PTEMA 1", "..NØ", "500 500"}),
            fkLinjer({".PUNKT 9:", "..OBJTYPE F", "..PTEMA 1", "..NØ", "500 1500"}),
            fkLinjer({".LINJE 10:", "..OBJTYPE G", "..NØ", "3000 3000 ...KP 999", "..NØ", "3500 3500 ...KP 999"})};
}

// The order of the fields matters: fkKjor fills them by position from a braced list, which is also
// evaluated from left to right.
struct FkResultat {
    int32_t ubrukt, lite, mye, rep, utenfor, oy;
};

FkResultat fkKjor(TestBase& b, bool hjelpeflate)
{
    POL_GRUPPE_KONTEKST pk;
    pk.standardRadius = 1.0;
    POL_Farger farger(3);
    // 5.0, 5.0 is in ground units and equals 500 500 in the file, the place of point 8. It makes
    // the left cell a surface and leaves point 9 as it was.
    EXPECT_EQ(POL_FlateRundtPunkt(b.t, 5.0, 5.0, pk, farger), POL_OK);
    // Comes after the surface is made and before the checks that count use. The flag is the one
    // thing that differs between the two runs, and the counts of unused and too little used lines
    // change with it.
    FK_ForberedBruk(b.t, pk, hjelpeflate);
    FK_KONTEKST k;
    FK_FEILVISNING v;
    return {FK_UbrukteGrupper(b.t, k, v, false), FK_BruktForLite(b.t, k, v, false),
            FK_BruktForMye(b.t, k, v, false),    FK_RepPunktIkkeFlate(b.t, k, v, false),
            FK_RepPunktUtenfor(b.t, k, v, false, false), FK_OyTangererPeriferi(b.t, k, v, false)};
}

TEST(FkFlatekontroll, TellingerMedOgUtenHjelpeflate)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    {
        TestBase b;
        ASSERT_NE(b.Aapne("c.sos", fkToCeller()), nullptr);
        const FkResultat r = fkKjor(b, false);
        // The surface uses 1, 5, 6 and 7 once each and the other four lines not at all. That gives
        // 4 unused, and all 8 lines fall short of two uses.
        EXPECT_EQ(r.ubrukt, 4);  // 2, 3, 4 and the lone line
        EXPECT_EQ(r.lite, 8);    // every line: none is used on both sides
        EXPECT_EQ(r.mye, 0);
        // Point 9, in the right cell, is the one that has no surface.
        EXPECT_EQ(r.rep, 1);
        EXPECT_EQ(r.utenfor, 0);
        EXPECT_EQ(r.oy, 0);
        fkLukk(b);
    }
    {
        TestBase b;
        ASSERT_NE(b.Aapne("c.sos", fkToCeller()), nullptr);
        // Taken before the surface is made, so the comparison below covers both steps: neither the
        // left surface nor the auxiliary one may leave the base with more groups than it had.
        const size_t foer = b.Grupper().size();
        const FkResultat r = fkKjor(b, true);
        // The auxiliary surface uses the outer sides: 1, 5 and 6 are done.
        EXPECT_EQ(r.lite, 5) << opptak.LoggTekst();
        EXPECT_EQ(r.ubrukt, 1);  // only the lone line: 2, 3 and 4 have their outer side
        EXPECT_EQ(b.Grupper().size(), foer);
        fkLukk(b);
    }
}

TEST(FkFlatekontroll, AvbruddVedHvertStegEtterlaterIngenHjelpegruppe)
{
    CTirboTjenesterOpptak opptak;
    CTirboTjenesterOpptak::Installert inst{opptak};
    // Fourteen limits, 0, 3, 6 and so on up to 39, so that the abort falls at different depths of
    // the combined check.
    for (int grense = 0; grense < 40; grense += 3) {
        TestBase b;
        ASSERT_NE(b.Aapne("c.sos", fkToCeller()), nullptr);
        const size_t foer = b.Grupper().size();
        int kall = 0;
        POL_GRUPPE_KONTEKST pk;
        // Answers no for the first grense calls and yes from then on: with 3 the fourth call is
        // the first to abort, with 0 the very first. Once it has said yes it does not go back.
        pk.pol.avbrutt = [&] { return ++kall > grense; };
        FK_KONTEKST k;
        // A copy of the same function, but it refers to the same counter, so the calls made
        // through either context count towards one limit.
        k.avbrutt = pk.pol.avbrutt;
        FK_FEILVISNING v;
        v.LagFeilrapport = 0;
        const std::u16string tekst = FK_SammensattKontroll(b.t, k, pk, v, true);
        EXPECT_EQ(b.Grupper().size(), foer) << grense;
        // Both endings are accepted, because a high limit may let the check finish before it is
        // reached. What must hold either way is the group count above.
        EXPECT_TRUE(tekst.ends_with(u" AVBRUTT.") || tekst.ends_with(u" FERDIG.")) << grense;
        EXPECT_EQ(tekst.find(u"grupper ikke brukt"), std::u16string::npos);  // check 1 is off by default
        fkLukk(b);
    }
}

} // namespace

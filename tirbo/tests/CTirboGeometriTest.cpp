// The geometry classes, polygon descriptions and surfaces of the object
// layer: reading and writing reference lines per ZOZO version, point in
// surface (against GEOS on random rings), representation point, ring
// turning, and the values computed from surfaces and references.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "CTirboGeometri.h"
#include "CTirboGeometriFlate.h"
#include "GeometriTestHjelp.h"
#include "GruppeRefListe.h"
#include "LC_Polygon.h"

#ifdef ZS_HAR_GEOS
#include <geos_c.h>
#endif

namespace {

// Square rings, counter-clockwise, as NØ lines (north first).
std::vector<std::string> kvadrat(const std::string& navn, int a0, int n0, int side, bool motUrs = true)
{
    // The arguments are east first but the text is north first: p(3, 7) gives "7 3". Swapping them
    // would mirror the square and so reverse its direction.
    auto p = [](int a, int n) { return std::to_string(n) + " " + std::to_string(a); };
    std::vector<std::string> g{navn, "..NØ"};
    if (motUrs) {
        for (const auto& s : {p(a0, n0), p(a0 + side, n0), p(a0 + side, n0 + side), p(a0, n0 + side), p(a0, n0)})
            g.push_back(s);
    } else {
        // Clockwise: north along the west side first, then east, south and back. Both branches
        // repeat the first corner at the end, so a square is a closed curve of five points; the
        // point count in BeregnedeNavn rests on that.
        for (const auto& s : {p(a0, n0), p(a0, n0 + side), p(a0 + side, n0 + side), p(a0 + side, n0), p(a0, n0)})
            g.push_back(s);
    }
    return g;
}

// The first list is taken by value, so calls can be nested and a caller's own list stays as it
// was.
std::vector<std::string> pluss(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Geometri : public GeometriFixture {
protected:
    // Surface 100: the square 0..10 (snr 1) with the island 3..7 (snr 2).
    LC_FILADM* flateMedOy(const std::vector<std::string>& hode = {}, const char* navn = "F.sos")
    {
        // The outer ring runs counter-clockwise and the island clockwise, so neither needs
        // turning. The point "5 1" is north 5, east 1, which lies in the surface between the west
        // sides at 0 and 3.
        return aapne(pluss(pluss(kvadrat(".KURVE 1:", 0, 0, 10), kvadrat(".KURVE 2:", 3, 3, 4, false)),
                           {".FLATE 100:", "..REF :1 (:2)", "..NØ", "5 1"}),
                     hode, navn);
    }
};

// ---- The classes ----

TEST_F(Geometri, KoordinaterOgPunkter)
{
    CTirboGeometriKurve k(&t);
    EXPECT_EQ(k.Type(), GEO_KURVE);
    EXPECT_FALSE(k.SettPunkt(1, 2, 3, 0));  // no arrays
    // The arrays are handed over with std::move, so the curve owns them afterwards. The null third
    // argument means a curve without heights.
    auto a = std::make_unique<double[]>(3), n = std::make_unique<double[]>(3);
    k.SettKoordinater(3, std::move(a), std::move(n), nullptr);
    // With three points the valid indices are 0 to 2. The height given here has no array to go
    // into, yet the call still succeeds; only the index and the east and north arrays decide the
    // answer.
    EXPECT_TRUE(k.SettPunkt(1, 2, 3, 2));
    EXPECT_FALSE(k.SettPunkt(1, 2, 3, 3));
    EXPECT_FALSE(k.SettPunkt(1, 2, 3, -1));
    EXPECT_EQ(k.Ost()[2], 1.0);
    EXPECT_EQ(k.Hoyde(), nullptr);
    // No group has been given through SettEnhet, so 2.0 is the value the curve has without one.
    EXPECT_EQ(k.Enhet(), 2.0);
    k.SettId(u"k.1");
    EXPECT_EQ(std::u16string(k.GetId()), u"k.1");
    k.SettId(nullptr);
    EXPECT_EQ(k.GetId(), nullptr);

    CTirboGeometriBue b(&t);
    CTirboGeometriSirkel s(&t);
    EXPECT_EQ(b.Type(), GEO_BUE);
    EXPECT_EQ(s.Type(), GEO_SIRKEL);
    // An arc must be usable where a curve is expected. The cast to the base class first makes this
    // a check at run time; a direct cast from the arc would be settled at compile time.
    EXPECT_NE(dynamic_cast<CTirboGeometriKurve*>(static_cast<CTirboGeometri*>(&b)), nullptr);

    CTirboGeometriSverm sv(&t);
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<CTirboGeometriPunkt>(&t);
        // Unlike the curve above, a point takes its coordinates without arrays being set first.
        EXPECT_TRUE(p->SettPunkt(i, i, -99999));
        sv.LeggTilPunkt(std::move(p));
    }
    EXPECT_EQ(sv.AntPkt(), 3u);
    EXPECT_EQ(sv.AntallElementer(), 3);
    // The swarm keeps its points as elements, so it counts three points and still has no
    // coordinate array of its own. Code that goes through Ost() must expect null here.
    EXPECT_EQ(sv.Ost(), nullptr);
    // An index equal to the count is past the end and gives null, not an error.
    EXPECT_EQ(sv.GetElement(3), nullptr);
    EXPECT_EQ(sv.GetElement(2)->Type(), GEO_PUNKT);

    CTirboGeometriMultiFlate mf(&t);
    CTirboGeometriFlate fl(&t);
    EXPECT_TRUE(mf.ErFlate());
    EXPECT_TRUE(fl.ErFlate());
    EXPECT_FALSE(CTirboGeometriRing(&t).ErFlate());
    EXPECT_EQ(CTirboGeometri(&t).Type(), GEO_PUNKT);
}

TEST_F(Geometri, EnheterFraGruppen)
{
    // The file unit is 0.01. A group's coarser height unit (0.1) is used, a finer one (0.001) is
    // raised to the file unit, and ..ENHET-D also sets the height unit. None of them changes the
    // plane unit, which stays 0.01 for all three.
    LC_FILADM* f = aapne({".PUNKT 1:", "..ENHET-H 0.1", "..NØ", "1 1", ".PUNKT 2:", "..ENHET-H 0.001", "..NØ", "1 1",
                          ".PUNKT 3:", "..ENHET-D 0.1", "..NØ", "1 1"},
                         {}, "E.sos", "0.01");
    struct Tilfelle {
        int32_t snr;
        double h;
    };
    for (const Tilfelle c : {Tilfelle{1, 0.1}, Tilfelle{2, 0.01}, Tilfelle{3, 0.1}}) {
        CTirboGeometriPunkt p(&t);
        const LC_BGR g = bgr(f, c.snr);
        // Group 1 is put in the buffer on purpose: SettEnhet is then asked about groups 2 and 3 as
        // well, and must leave the buffer holding group 1.
        lesSnr(f, 1);
        p.SettEnhet(&g);
        EXPECT_DOUBLE_EQ(p.Enhet(), 0.01);
        EXPECT_DOUBLE_EQ(p.EnhetH(), c.h) << c.snr;
        // The buffer group stays.
        LC_BGR akt;
        t.LC_GetCurBgr(&akt);
        EXPECT_EQ(akt, bgr(f, 1));
    }
}

TEST_F(Geometri, TraseLesStopperVedOy)
{
    // In the first route both the island part and the line after it must be left out: 15 does not
    // exist and would be reported if it were read, and 14 would become a third element. The second
    // route has one number that does not exist and one reference without a number.
    LC_FILADM* f = aapne({".KURVE 12:", "..NØ", "0 0", "0 1", ".KURVE 13:", "..NØ", "0 1", "1 1", ".KURVE 14:",
                          "..NØ", "1 1", "1 0", ".TRASE 1:", "..REF :12 :-13 (:14 :15)", ":14", "..NØ", "0 0",
                          ".TRASE 2:", "..REF :12 :77 :-", "..NØ", "0 0"});
    // Emptied after the opening, so the empty log expected further down speaks for Les alone.
    opptak.Tom();
    lesSnr(f, 1);
    CTirboGeometriTrase tr(&t);
    tr.Les();
    ASSERT_EQ(tr.AntallElementer(), 2);
    EXPECT_EQ(tr.Element(0)->Snr, 12);
    // Direction 0 is a group used as written, 1 is a group used backwards, which the reference
    // line shows with a minus sign.
    EXPECT_EQ(tr.Element(0)->Retning, 0);
    EXPECT_EQ(tr.Element(1)->Snr, 13);
    EXPECT_EQ(tr.Element(1)->Retning, 1);
    EXPECT_EQ(tr.Element(1)->Bgr, bgr(f, 13));
    EXPECT_TRUE(tr.HarGruppe(&tr.Element(1)->Bgr));
    EXPECT_TRUE(tr.HarGruppeRetning(&tr.Element(1)->Bgr, 1));
    // The group is in the route, but only backwards; a match needs both the group and the
    // direction.
    EXPECT_FALSE(tr.HarGruppeRetning(&tr.Element(1)->Bgr, 0));
    EXPECT_EQ(logg(), "");

    // Cleared so that the flag tested at the end must have been set by the Les call that follows.
    f->sLeseFlagg = 0;
    lesSnr(f, 2);
    // The same object is read again: the count of 1 shows that Les replaces the two elements from
    // the first route instead of adding to them.
    tr.Les();
    EXPECT_EQ(tr.AntallElementer(), 1);
    EXPECT_NE(logg().find("Snr. 77 er referert i"), std::string::npos) << logg();
    EXPECT_NE(logg().find("finnes ikke!"), std::string::npos);
    EXPECT_NE(logg().find("Ulovlig referanse \"..REF :12 :77 :-\""), std::string::npos) << logg();
    EXPECT_TRUE(f->sLeseFlagg & LES_ULOVLIG_REF);
}

TEST_F(Geometri, SettInnElementOgSloyfer)
{
    LC_FILADM* f = aapne({".KURVE 1:", "..NØ", "0 0", "0 1"});
    // All the elements share this one group. The serial number and the end points are what tell
    // them apart here.
    const LC_BGR g{f, 0};
    CTirboGeometriTrase tr(&t);
    // Each element gets (0, 0) as its start and the given position as its end.
    auto el = [&](int32_t snr, double a, double n) {
        auto e = std::make_unique<CTirboGeometriElement>(&t, &g, 0, snr);
        e->SettEndepunkter(0, 0, a, n);
        return e;
    };
    auto snr = [&]() {
        std::vector<int32_t> v;
        for (int64_t i = 0; i < tr.AntallElementer(); ++i)
            v.push_back(tr.Element(i)->Snr);
        return v;
    };
    std::unique_ptr<CTirboGeometriElement> e = el(1, 1, 0);
    // The pointer is passed by reference: on success the route takes the element and the caller's
    // pointer becomes null, on failure it is left untouched.
    EXPECT_TRUE(tr.SettInnElement(e, 0));
    EXPECT_EQ(e, nullptr);
    e = el(4, 1, 0.05);  // ends where 1 ends, within a tenth of the unit
    EXPECT_TRUE(tr.SettInnElement(e, 1));
    e = el(2, 2, 0);
    // Inserting at 1 pushes 4 along, giving 1 2 4, and the next insertion at 2 gives 1 2 3 4. An
    // index equal to the count appends, as with element 4 above; an index of 5 with four elements
    // is refused.
    EXPECT_TRUE(tr.SettInnElement(e, 1));
    e = el(3, 3, 0);
    EXPECT_TRUE(tr.SettInnElement(e, 2));
    e = el(9, 9, 9);
    EXPECT_FALSE(tr.SettInnElement(e, 5));
    EXPECT_NE(e, nullptr);  // still the caller's
    EXPECT_EQ(snr(), (std::vector<int32_t>{1, 2, 3, 4}));
    // Element 4 ends at (1, 0.05) and element 1 at (1, 0), which counts as the same place. The way
    // through 2, 3 and 4 therefore leads back to where 1 ended, and all three go.
    tr.FjernSloyfer();
    EXPECT_EQ(snr(), (std::vector<int32_t>{1}));
    EXPECT_EQ(tr.GetElement(1), nullptr);
}

TEST_F(Geometri, RingMaal)
{
    // The ring as two groups: the south and east sides forwards, the north
    // and west sides written the other way and used reversed.
    LC_FILADM* f = aapne({".KURVE 1:", "..NØ", "0 0", "0 10", "10 10", ".KURVE 2:", "..NØ", "0 0", "10 0", "10 10",
                          ".PUNKT 3:", "..NØ", "50 50"});
    // A group outside the ring is in the buffer, so the check further down can tell whether the
    // measuring put it back.
    lesSnr(f, 3);
    CTirboGeometriRing r(&t);
    const LC_BGR g1 = bgr(f, 1), g2 = bgr(f, 2);
    r.LeggTilElement(std::make_unique<CTirboGeometriElement>(&t, &g1, 0, 1));
    r.LeggTilElement(std::make_unique<CTirboGeometriElement>(&t, &g2, 1, 2));
    EXPECT_NEAR(r.Areal(), 100.0, 1e-9);
    EXPECT_NEAR(r.Lengde(), 40.0, 1e-9);
    // With east to the right this ring runs counter-clockwise and the answer is false; turned to
    // clockwise it is true. Go by the sign of the sum when using this method.
    EXPECT_FALSE(r.ErMotUrs());  // a positive sum
    // Turning reverses the order of the elements and flips each direction: 1 forwards, 2 backwards
    // becomes 2 forwards, 1 backwards. Doing only one of the two would break the chain.
    r.Snu();
    EXPECT_EQ(r.Element(0)->Snr, 2);
    EXPECT_EQ(r.Element(0)->Retning, 0);
    EXPECT_EQ(r.Element(1)->Retning, 1);
    EXPECT_TRUE(r.ErMotUrs());
    EXPECT_NEAR(r.Areal(), 100.0, 1e-9);
    // The order is smallest east, smallest north, largest east, largest north.
    double o[4];
    r.GetOmr(&o[0], &o[1], &o[2], &o[3]);
    EXPECT_DOUBLE_EQ(o[0], -1.0);  // the group rectangles are widened by the unit
    EXPECT_DOUBLE_EQ(o[3], 11.0);
    // The buffer group is read back after every measure.
    LC_BGR akt;
    t.LC_GetCurBgr(&akt);
    EXPECT_EQ(akt, bgr(f, 3));
    // An empty chain.
    CTirboGeometriRing tom(&t);
    EXPECT_EQ(tom.Areal(), 0.0);
    EXPECT_EQ(tom.Lengde(), 0.0);
    // A chain without elements also answers true, so true alone does not prove that there is a
    // ring.
    EXPECT_TRUE(tom.ErMotUrs());
    EXPECT_EQ(tom.PunktInni(5, 5), 0);
    tom.GetOmr(&o[0], &o[1], &o[2], &o[3]);
    // The empty rectangle is inside out, with the smallest values at the top of the 32-bit range
    // and the largest at the bottom. Widening it with a first real rectangle then gives just that
    // rectangle.
    EXPECT_EQ(o[0], 2147483647.0);
    EXPECT_EQ(o[2], -2147483648.0);
}

TEST_F(Geometri, PunktInniKvadrat)
{
    LC_FILADM* f = aapne(kvadrat(".KURVE 1:", 0, 0, 10));
    CTirboGeometriRing r(&t);
    const LC_BGR g = bgr(f, 1);
    r.LeggTilElement(std::make_unique<CTirboGeometriElement>(&t, &g, 0, 1));
    // The answers are 0 outside, 1 inside and 2 on the boundary. The boundary has a width: 10.03
    // counts as on the side at 10, while 10.2 is outside.
    struct Tilfelle {
        double a, n;
        int svar;
    };
    // (5,10) lies on the boundary; (-3,0) and (13,10) have the scan line
    // through a vertex before the point is moved.
    for (const Tilfelle c : {Tilfelle{5, 5, 1}, Tilfelle{5, 10, 2}, Tilfelle{10.03, 5, 2}, Tilfelle{-3, 0, 0},
                             Tilfelle{13, 10, 0}, Tilfelle{2, 0.5, 1}, Tilfelle{5, 10.2, 0}})
        EXPECT_EQ(r.PunktInni(c.a, c.n), c.svar) << c.a << " " << c.n;
}

TEST_F(Geometri, GruppeRefListe)
{
    // The two ways to set up a list: with the constructor, or empty and then Init.
    GruppeRefListe a(&t), b;
    b.Init(&t);
    // A leftover value: Forste must set the position itself and not go on from what it finds.
    size_t it = 99;
    EXPECT_EQ(a.Forste(it), nullptr);
    a.LeggTil(LC_BGR{nullptr, 1});
    a.LeggTil(LC_BGR{nullptr, 2});
    b.LeggTil(LC_BGR{nullptr, 7});
    // KopierTil appends to the target and does not replace it: b had 7 and becomes 7 1 2.
    a.KopierTil(b);
    EXPECT_EQ(a.Antall(), 2u);
    std::vector<int32_t> nr;
    for (const LC_BGR* p = b.Forste(it); p; p = b.Neste(it))
        nr.push_back(p->lNr);
    EXPECT_EQ(nr, (std::vector<int32_t>{7, 1, 2}));
    // Asking again after the end must still give null.
    EXPECT_EQ(b.Neste(it), nullptr);
    a.Tom();
    EXPECT_EQ(a.Forste(it), nullptr);
    // Emptying a does not touch the entries b got from it.
    EXPECT_EQ(b.Antall(), 3u);
    // A list appended to itself must stop at the length it had when the call began: 3 entries
    // become 6. A loop that ran to the current end would chase entries it had just added.
    b.LeggTilListe(b);
    EXPECT_EQ(b.Antall(), 6u);
}

// ---- Polygon descriptions ----

TEST_F(Geometri, PolygonLesOgSkriv)
{
    // The references are spread over three lines, and the last "(:12)" comes after another GINFO
    // name, so it belongs to that one.
    LC_FILADM* f = aapne({".KURVE 12:", "..NØ", "0 0", "0 1", ".KURVE 13:", "..NØ", "0 1", "1 1", ".KURVE 40:",
                          "..NØ", "1 1", "1 0", ".FLATE 1:", "..REF :12", ":-13", "(:40)", "..OBJTYPE X",
                          "(:12)", "..NØ", "0 0"});
    lesSnr(f, 1);
    LC_POLYGON pol;
    LC_POL_InitPolygon(&t, &pol);
    LC_POL_GetRef(&t, &pol);
    ASSERT_NE(pol.HovedPO.pForsteElement, nullptr);
    EXPECT_EQ(pol.HovedPO.pForsteElement->lSnr, 12);
    EXPECT_EQ(pol.HovedPO.pSisteElement->lSnr, 13);
    EXPECT_EQ(pol.HovedPO.pSisteElement->sRetning, 1);
    EXPECT_EQ(pol.HovedPO.pSisteElement->Bgr, bgr(f, 13));
    // The line after ..OBJTYPE is not a reference line.
    ASSERT_NE(pol.pForsteOy, nullptr);
    // First and last are the same island, so exactly one was read.
    EXPECT_EQ(pol.pForsteOy, pol.pSisteOy);
    EXPECT_EQ(pol.pForsteOy->pForsteElement->lSnr, 40);

    LC_POL_OMKRETS ytre;
    LC_LesRefListe(&t, &ytre);
    EXPECT_EQ(ytre.pForsteElement->lSnr, 12);
    // This reader takes the outer boundary alone: the last element is 13, and the island's 40 is
    // left out.
    EXPECT_EQ(ytre.pSisteElement->lSnr, 13);
    LC_POL_FjernElement(&t, &ytre, ytre.pForsteElement);
    // When the first of two elements is removed, the one left must be both first and last; a stale
    // end pointer would spoil the next append.
    EXPECT_EQ(ytre.pForsteElement, ytre.pSisteElement);
    LC_FrigiListe(&t, &ytre);
    EXPECT_EQ(ytre.pForsteElement, nullptr);

    // Written back in one line after the other GINFO.
    LC_POL_PutRef(&t, &pol);
    // The three reference lines have become one, while "(:12)" is left standing under ..OBJTYPE as
    // it was.
    EXPECT_EQ(ginfo(), (std::vector<std::u16string>{u"..OBJTYPE X", u"(:12)", u"..REF :12 :-13 (:40)"}));
    LC_POL_FrigiPolygon(&t, &pol);
    EXPECT_EQ(pol.HovedPO.pForsteElement, nullptr);
    EXPECT_EQ(pol.pForsteOy, nullptr);

    // An empty polygon removes the reference lines and bits.
    LC_POL_PutRef(&t, &pol);
    EXPECT_EQ(ginfo(), (std::vector<std::u16string>{u"..OBJTYPE X", u"(:12)"}));
    // The info bits must follow the lines: a group with the bits set but no references would be
    // taken for one that has them.
    EXPECT_FALSE(t.LC_GetCurGrt()->usInfo & (GI_REF | GI_OY_REF));

    LC_BGR_LISTE l;
    LC_InitBgrListe(&t, &l);
    const LC_BGR b12 = bgr(f, 12), b13 = bgr(f, 13);
    LC_AppBgrListe(&t, &l, &b12);
    LC_AppBgrListe(&t, &l, &b13);
    EXPECT_EQ(l.pForste->Bgr, b12);
    // The list is linked both ways, so appending must set the back pointer too.
    EXPECT_EQ(l.pSiste->pForrige, l.pForste);
    EXPECT_EQ(l.pSiste->Bgr, b13);
    LC_FrigiBgrListe(&t, &l);
    EXPECT_EQ(l.pForste, nullptr);
}

TEST_F(Geometri, PolygonSkrivesEtterVersjon)
{
    // The flag ny tells which form the version gives. In 2.10 each line begins with ".. "; in 4.5
    // the first begins with "..REF " and the following lines go straight on with ":" or "(".
    struct Tilfelle {
        const char* versjon;
        bool ny;
    };
    int i = 0;
    for (const Tilfelle c : {Tilfelle{"2.10", false}, Tilfelle{"4.5", true}}) {
        SCOPED_TRACE(c.versjon);
        std::vector<std::string> g;
        for (int s = 1; s <= 30; ++s)
            g = pluss(g, {".KURVE " + std::to_string(1000 + s) + ":", "..NØ", "0 0", "0 1"});
        g = pluss(g, {".FLATE 1:", "..NØ", "0 0"});
        // A file name for each case, so the second does not meet the file of the first.
        const std::string navn = "V" + std::to_string(i++) + ".sos";
        LC_FILADM* f = aapne(g, {std::string("..ZOZO-VERSJON ") + c.versjon}, navn.c_str());
        lesSnr(f, 1);
        LC_POLYGON pol;
        LC_POL_InitPolygon(&t, &pol);
        // Odd numbers are used backwards and even ones forwards, so the reading back can check
        // directions as well as order: 1001 gets 1, 1002 gets 0.
        for (int s = 1; s <= 20; ++s) {
            const LC_BGR b = bgr(f, 1000 + s);
            LC_POL_LeggTilElement(&t, &pol.HovedPO, &b, static_cast<int16_t>(s % 2), 1000 + s);
        }
        // Allocated with new and linked into the polygon as both first and last island. It is
        // released with the polygon by LC_POL_FrigiPolygon at the end of the round, so it must not
        // be deleted here.
        auto* oy = new LC_POL_OMKRETS;
        pol.pForsteOy = pol.pSisteOy = oy;
        for (int s = 21; s <= 30; ++s) {
            const LC_BGR b = bgr(f, 1000 + s);
            LC_POL_LeggTilElement(&t, oy, &b, 0, 1000 + s);
        }
        LC_POL_PutRef(&t, &pol);
        const std::vector<std::u16string> gi = ginfo();
        // The test needs the text to be broken. The 20 outer references take 130 characters (ten
        // of " :-1001", ten of " :1002") and the island 62 more, which does not fit in two lines
        // of the length allowed below.
        ASSERT_GT(gi.size(), 2u);
        for (size_t l = 0; l < gi.size(); ++l) {
            // rfind with position 0 looks only at the start of the string, so a result of 0 means
            // that the line begins with that text.
            if (c.ny)
                EXPECT_TRUE(l == 0 ? gi[l].rfind(u"..REF ", 0) == 0 : (gi[l][0] == u':' || gi[l][0] == u'('));
            else
                EXPECT_EQ(gi[l].rfind(u".. ", 0), 0u);
            EXPECT_LE(gi[l].size(), 71u + 7u);
        }
        // Read back: the same polygon.
        LC_POLYGON tilbake;
        LC_POL_InitPolygon(&t, &tilbake);
        LC_POL_GetRef(&t, &tilbake);
        int32_t n = 0;
        for (const LC_POL_ELEMENT* e = tilbake.HovedPO.pForsteElement; e; e = e->pNeste, ++n) {
            // The numbers must come back in the order they were added, also across line breaks; a
            // reference lost or split at a break would shift all the following ones.
            EXPECT_EQ(e->lSnr, 1001 + n);
            EXPECT_EQ(e->sRetning, (1 + n) % 2);
        }
        EXPECT_EQ(n, 20);
        ASSERT_NE(tilbake.pForsteOy, nullptr);
        // The count starts anew for the island, which has ten references.
        n = 0;
        for (const LC_POL_ELEMENT* e = tilbake.pForsteOy->pForsteElement; e; e = e->pNeste)
            ++n;
        EXPECT_EQ(n, 10);
        // Surfaces read the same lines as one surface.
        CTirboGeometriMultiFlate mf(&t);
        EXPECT_TRUE(mf.Les());
        EXPECT_EQ(mf.AntallElementer(), 1);
        EXPECT_EQ(mf.Flate(0)->Ytre()->AntallElementer(), 20);
        ASSERT_EQ(mf.Flate(0)->Oyer().size(), 1u);
        LC_POL_FrigiPolygon(&t, &pol);
        LC_POL_FrigiPolygon(&t, &tilbake);
    }
}

TEST_F(Geometri, PolygonEnLinje)
{
    LC_FILADM* f = aapne({".KURVE 12:", "..NØ", "0 0", "0 1", ".KURVE 40:", "..NØ", "1 1", "1 0", ".FLATE 1:",
                          "..NØ", "0 0"});
    lesSnr(f, 1);
    LC_POLYGON pol;
    LC_POL_InitPolygon(&t, &pol);
    const LC_BGR b12 = bgr(f, 12), b40 = bgr(f, 40);
    LC_POL_LeggTilElement(&t, &pol.HovedPO, &b12, 1, 12);
    auto* oy = new LC_POL_OMKRETS;
    pol.pForsteOy = pol.pSisteOy = oy;
    LC_POL_LeggTilElement(&t, oy, &b40, 0, 40);
    LC_POL_PutRef(&t, &pol);
    // Direction 1 is written as a minus sign and the island in parentheses. The group had no
    // reference line before, so the line is added.
    EXPECT_EQ(ginfo(), (std::vector<std::u16string>{u"..REF :-12 (:40)"}));
    LC_POL_FrigiPolygon(&t, &pol);
}

TEST_F(Geometri, PolygonFeilMeldes)
{
    struct Tilfelle {
        const char* ref;
        const char* tekst;
        int oyer;
    };
    // Each fault is reported and the reading goes on. An empty island is dropped, a stray or
    // nested parenthesis still leaves one island, and a number that does not exist does not cost
    // the island after it. An empty text means that no message is checked.
    const Tilfelle tab[] = {
        {"..REF :12 ()", "Tom øy i gruppe \"()\"", 0},
        {"..REF :12 ) (:40)", "Øy i øy i gruppe", 1},
        {"..REF :12 (:40 (:12)", "Øy i øy i gruppe", 1},
        {"..REF :12 :99 (:40)", "Snr. 99 er referert i", 1},
        {"..REF :12 (:40", "", 0},  // an island still open is dropped
    };
    int i = 0;
    for (const Tilfelle& c : tab) {
        SCOPED_TRACE(c.ref);
        const std::string navn = "M" + std::to_string(i++) + ".sos";
        // The opening may have said it already: the file's log says it once.
        opptak.Tom();
        LC_FILADM* f = aapne({".KURVE 12:", "..NØ", "0 0", "0 1", ".KURVE 40:", "..NØ", "1 1", "1 0", ".FLATE 1:",
                              c.ref, "..NØ", "0 0"},
                             {}, navn.c_str());
        // The opening may have set the flag already; cleared here, it must come from
        // LC_POL_GetRef.
        f->sLeseFlagg = 0;
        lesSnr(f, 1);
        LC_POLYGON pol;
        LC_POL_InitPolygon(&t, &pol);
        LC_POL_GetRef(&t, &pol);
        EXPECT_EQ(pol.HovedPO.pForsteElement->lSnr, 12);
        int oyer = 0;
        for (LC_POL_OMKRETS* o = pol.pForsteOy; o; o = o->pNesteOy)
            ++oyer;
        EXPECT_EQ(oyer, c.oyer);
        if (*c.tekst) {
            EXPECT_EQ(antallLinjer(c.tekst), 1) << logg();
            EXPECT_TRUE(f->sLeseFlagg & LES_ULOVLIG_REF);
        }
        LC_POL_FrigiPolygon(&t, &pol);
    }
}

// The drawing reads a surface's references each time it draws it: a fault
// in them goes to the log once for the file, however often it is read and by
// whichever reader; the file's flag is set each time. Another fault, and the
// same fault of the file opened anew, are logged.
TEST_F(Geometri, RefFeilLoggesEnGangPerFil)
{
    // Surface 1 names the non-existing 99 and surface 2 the non-existing 98, so the two faults
    // give different log lines and can be counted apart.
    const std::vector<std::string> grupper = {".KURVE 12:", "..NØ", "0 0", "0 1", ".KURVE 40:", "..NØ", "1 1",
                                              "1 0", ".FLATE 1:", "..REF :12 :99 (:40)", "..NØ", "0 0",
                                              ".FLATE 2:", "..REF :12 :98", "..NØ", "0 0"};
    opptak.Tom();
    LC_FILADM* f = aapne(grupper, {}, "R.sos");
    // Two readers in five rounds make ten readings of the same fault, which may leave only one
    // line in the log.
    for (int i = 0; i < 5; ++i) {
        f->sLeseFlagg = 0;
        lesSnr(f, 1);
        CTirboGeometriFlate fl(&t);
        fl.Les();
        LC_POLYGON pol;
        LC_POL_InitPolygon(&t, &pol);
        LC_POL_GetRef(&t, &pol);
        LC_POL_FrigiPolygon(&t, &pol);
        EXPECT_TRUE(f->sLeseFlagg & LES_ULOVLIG_REF) << i;
    }
    EXPECT_EQ(antallLinjer("Snr. 99 er referert i"), 1) << logg();
    lesSnr(f, 2);
    CTirboGeometriFlate(&t).Les();
    CTirboGeometriFlate(&t).Les();
    EXPECT_EQ(antallLinjer("Snr. 98 er referert i"), 1) << logg();

    // The capture is not emptied before the file is opened again, so the count of 2 below is one
    // line from each opening.
    t.LC_CloseDatafil(f, LC_IDX_SLETT, 0);
    f = aapne(grupper, {}, "R.sos");
    lesSnr(f, 1);
    CTirboGeometriFlate(&t).Les();
    EXPECT_EQ(antallLinjer("Snr. 99 er referert i"), 2) << logg();
}

TEST_F(Geometri, PolygonPunktIgnorererOyer)
{
    LC_FILADM* f = flateMedOy();
    lesSnr(f, 100);
    LC_POLYGON pol;
    LC_POL_InitPolygon(&t, &pol);
    LC_POL_GetRef(&t, &pol);
    // Only the outer boundary counts here: (5, 5) lies in the island 3..7 and is still inside.
    // Code that must respect islands needs PunktIFlate of the surface classes, which answers 0 for
    // such a point.
    EXPECT_EQ(LC_POL_PunktIPolygon(&t, &pol, 5, 5), 1);  // in the island
    EXPECT_EQ(LC_POL_PunktIPolygon(&t, &pol, 1, 1), 1);
    EXPECT_EQ(LC_POL_PunktIPolygon(&t, &pol, 11, 1), 0);
    // A null polygon is allowed and gives outside.
    EXPECT_EQ(LC_POL_PunktIPolygon(&t, nullptr, 1, 1), 0);
    LC_BGR akt;
    t.LC_GetCurBgr(&akt);
    EXPECT_EQ(akt, bgr(f, 100));
    LC_POL_FrigiPolygon(&t, &pol);
}

TEST_F(Geometri, FlateIOyGirSinYtreAvgrensning)
{
    // The island of surface 200 names surface 100, which stands for its
    // outer boundary (the curve 2).
    LC_FILADM* f = aapne(pluss(pluss(kvadrat(".KURVE 1:", 0, 0, 10), kvadrat(".KURVE 2:", 3, 3, 4, false)),
                               {".FLATE 100:", "..REF :2", "..NØ", "5 5", ".FLATE 200:", "..REF :1 (:100)", "..NØ",
                                "5 1"}));
    lesSnr(f, 200);
    LC_POLYGON pol;
    LC_POL_InitPolygon(&t, &pol);
    LC_POL_GetRef(&t, &pol);
    ASSERT_NE(pol.pForsteOy, nullptr);
    EXPECT_EQ(pol.pForsteOy->pForsteElement->lSnr, 2);
    // Surface 100 has been replaced by its boundary and not kept beside it: the island has one
    // element, the curve 2.
    EXPECT_EQ(pol.pForsteOy->pForsteElement, pol.pForsteOy->pSisteElement);
    LC_POL_FrigiPolygon(&t, &pol);
    CTirboGeometriMultiFlate mf(&t);
    ASSERT_TRUE(mf.Les());
    ASSERT_EQ(mf.Flate(0)->Oyer().size(), 1u);
    EXPECT_EQ(mf.Flate(0)->Oyer()[0]->Element(0)->Snr, 2);
    // 100 for the outer square less 4 x 4 = 16 for the island reached through surface 100.
    EXPECT_NEAR(mf.Areal(), 84.0, 1e-9);
    EXPECT_EQ(mf.PunktIFlate(5, 5), 0);
    LC_BGR akt;
    t.LC_GetCurBgr(&akt);
    // Finding the boundary of surface 100 concerns another group than the one being read; surface
    // 200 must still be in the buffer afterwards.
    EXPECT_EQ(akt, bgr(f, 200));
}

// ---- Surfaces ----

TEST_F(Geometri, MultiflateBlokker)
{
    const std::vector<std::string> kurver = pluss(kvadrat(".KURVE 1:", 0, 0, 10), kvadrat(".KURVE 2:", 20, 0, 10));
    struct Tilfelle {
        const char* versjon;
        std::vector<std::string> ref;
        int64_t flater;
    };
    // In 4.5 each ..REF starts a new surface. In 2.10 all reference lines begin alike and cannot
    // mark a new surface, so both squares end up in one.
    const Tilfelle tab[] = {
        {"4.5", {"..REF :1", "..REF :2"}, 2},
        {"2.10", {".. :1", ".. :2"}, 1},
    };
    int i = 0;
    for (const Tilfelle& c : tab) {
        SCOPED_TRACE(c.versjon);
        const std::string navn = "MF" + std::to_string(i++) + ".sos";
        LC_FILADM* f = aapne(pluss(pluss(kurver, {".MULTIFLATE 100:"}), pluss(c.ref, {"..NØ", "5 5"})),
                             {std::string("..ZOZO-VERSJON ") + c.versjon}, navn.c_str());
        lesSnr(f, 100);
        CTirboGeometriMultiFlate mf(&t);
        ASSERT_TRUE(mf.Les());
        EXPECT_EQ(mf.AntallElementer(), c.flater);
        // The measures do not depend on the division into surfaces: 2 x 100 in area and 2 x 40 in
        // length in both cases.
        EXPECT_NEAR(mf.Areal(), 200.0, 1e-9);
        EXPECT_NEAR(mf.LengdeYtre(), 80.0, 1e-9);
        EXPECT_EQ(mf.PunktIFlate(25, 5), 1);
        EXPECT_EQ(mf.PunktIFlate(15, 5), 0);
        // Written back and read again: the same blocks.
        mf.SkrivRef();
        CTirboGeometriMultiFlate igjen(&t);
        igjen.Les();
        // The writing must keep the division into blocks. Written in one run, the two surfaces of
        // the 4.5 case would come back as one.
        EXPECT_EQ(igjen.AntallElementer(), c.flater);
        double o[4];
        igjen.GetOmr(&o[0], &o[1], &o[2], &o[3]);
        EXPECT_EQ(o[0], -1.0);
        // The second square ends at east 30, and the rectangle is widened by the unit 1.
        EXPECT_EQ(o[2], 31.0);
    }
}

TEST_F(Geometri, PunktIFlateMedOyer)
{
    // The multi-surface 200: the square 0..10 with the island 3..7, and a
    // second surface, the square 4..6 inside that island.
    LC_FILADM* f = aapne(pluss(pluss(pluss(kvadrat(".KURVE 1:", 0, 0, 10), kvadrat(".KURVE 2:", 3, 3, 4, false)),
                                     kvadrat(".KURVE 3:", 4, 4, 2)),
                               {".MULTIFLATE 200:", "..REF :1 (:2)", "..REF :3", "..NØ", "5 1"}));
    lesSnr(f, 200);
    CTirboGeometriMultiFlate mf(&t);
    ASSERT_TRUE(mf.Les());
    ASSERT_EQ(mf.AntallElementer(), 2);
    // The expected answers of PunktIFlate and PunktIYtre, which differ where an island is
    // involved.
    struct Tilfelle {
        double a, n;
        int flate, ytre;
    };
    // (3.5, 3.5) is in the island and outside the second surface, so it is outside the whole but
    // within an outer boundary. (3, 5) lies on the island's edge, which is boundary for the
    // surface and plain inside for the outer ring. At -0.04 the point still counts as on the side
    // at 0, at -0.08 it does not.
    const Tilfelle tab[] = {
        {1, 1, 1, 1},      {3.5, 3.5, 0, 1}, {5, 5, 1, 1},  // in the island, and in the second surface
        {0, 5, 2, 2},      {3, 5, 2, 1},     {-0.04, 5, 2, 2}, {-0.08, 5, 0, 0},
        {10.5, 5, 0, 0},
    };
    for (const Tilfelle& c : tab) {
        EXPECT_EQ(mf.PunktIFlate(c.a, c.n), c.flate) << c.a << " " << c.n;
        EXPECT_EQ(mf.PunktIYtre(c.a, c.n), c.ytre) << c.a << " " << c.n;
        // Called through the base class, the answer must be the same, so the method has to be
        // virtual all the way.
        EXPECT_EQ(static_cast<CTirboGeometri&>(mf).PunktIFlate(c.a, c.n), c.flate);
    }
    EXPECT_NEAR(mf.Areal(), 100.0 - 16.0 + 4.0, 1e-9);
    // Outer rings 40 + 8, the island 16, and the whole boundary is their sum, 64.
    EXPECT_NEAR(mf.LengdeYtre(), 48.0, 1e-9);
    EXPECT_NEAR(mf.LengdeIndre(), 16.0, 1e-9);
    EXPECT_NEAR(mf.LengdeAvgrens(), 64.0, 1e-9);
    LC_BGR akt;
    t.LC_GetCurBgr(&akt);
    EXPECT_EQ(akt, bgr(f, 200));
}

TEST_F(Geometri, RepresentasjonsPunkt)
{
    LC_FILADM* f = flateMedOy();
    lesSnr(f, 100);
    CTirboGeometriFlate fl(&t);
    ASSERT_TRUE(fl.Les());
    // Start values outside the surface, so a call that returned true without setting them would be
    // caught by the checks.
    double a = -1, n = -1;
    ASSERT_TRUE(fl.BeregnRepPunkt(&a, &n));
    // Middle north line; halfway between the west sides (0 and 3), rounded.
    EXPECT_DOUBLE_EQ(n, 5.0);
    EXPECT_DOUBLE_EQ(a, 2.0);
    EXPECT_EQ(fl.PunktIFlate(a, n), 1);
    CTirboGeometriFlate tom(&t);
    // Without a ring there is no point to find, and the caller must check the answer before using
    // the coordinates.
    EXPECT_FALSE(tom.BeregnRepPunkt(&a, &n));
}

TEST_F(Geometri, SnuFlateRinger)
{
    // Outer ring clockwise, island counter-clockwise: both are turned.
    LC_FILADM* f = aapne(pluss(pluss(kvadrat(".KURVE 1:", 0, 0, 10, false), kvadrat(".KURVE 2:", 3, 3, 4, true)),
                               {".FLATE 100:", "..REF :1 (:2)", "..NØ", "5 1", ".FLATE 101:", "..REF :-1 (:-2)",
                                "..NØ", "5 1"}));
    // Surface 101 uses the same curves backwards, so its rings already run the right way and
    // nothing is to be turned.
    lesSnr(f, 101);
    // Set to -1 so that the zeros expected below must have been written by the call.
    int32_t ytre = -1, oyer = -1;
    LC_SnuFlateRinger(&t, &ytre, &oyer);
    EXPECT_EQ(ytre, 0);
    EXPECT_EQ(oyer, 0);
    EXPECT_EQ(t.LI_GetBt(f, bgr(f, 101).lNr) & 1u, 0u);  // not written

    lesSnr(f, 100);
    LC_SnuFlateRinger(&t, &ytre, &oyer);
    EXPECT_EQ(ytre, 1);
    EXPECT_EQ(oyer, 1);
    // Read anew, so the text compared is the stored group and not what was left in the buffer.
    lesSnr(f, 100);
    EXPECT_EQ(ginfo(), (std::vector<std::u16string>{u"..REF :-1 (:-2)"}));
}

TEST_F(Geometri, ErstattRef)
{
    LC_FILADM* f = aapne({".KURVE 5:", "..NØ", "0 0", "0 1", ".KURVE 7:", "..NØ", "0 1", "1 1", ".KURVE 8:", "..NØ",
                          "1 1", "0 0", ".FLATE 100:", "..REF :5 :-7 (:7 :8)", "..NØ", "5 1"});
    lesSnr(f, 100);
    const int32_t nye[] = {70, 71};
    // The first two calls change nothing and say so: an empty list of new numbers, and a number
    // that the surface does not refer to.
    EXPECT_FALSE(LC_POL_ErstattRef(&t, 7, nye, 0));
    EXPECT_FALSE(LC_POL_ErstattRef(&t, 9, nye, 2));
    EXPECT_TRUE(LC_POL_ErstattRef(&t, 7, nye, 2));
    // The old number stays and the new ones follow it in the direction of the curve. Forwards, :7
    // becomes :7 :70 :71; backwards, the last part is met first, so :-7 becomes :-71 :-70 :-7.
    // Both the outer boundary and the island are changed.
    EXPECT_EQ(ginfo(), (std::vector<std::u16string>{u"..REF :5 :-71 :-70 :-7 (:7 :70 :71 :8)"}));
}

// ---- Values computed from surfaces and references ----

TEST_F(Geometri, BeregnedeNavn)
{
    LC_FILADM* f = aapne(pluss(pluss(kvadrat(".KURVE 1:", 0, 0, 10), kvadrat(".KURVE 2:", 3, 3, 4, false)),
                               {".FLATE 100:", "..REF :1 (:2)", "..NØ", "5 1", ".FLATE 101:", "..REF :1", "..NØ", "5 1",
                                ".KURVE 3:", "..NØH", "0 0 0", "0 3 4", ".PUNKT 4:", "..NØ", "1 1"}),
                         {}, "N.sos");
    // One row per computed name: the group to read, the name to ask for, and the text expected.
    struct Tilfelle {
        int32_t snr;
        const char16_t* navn;
        const char16_t* verdi;
    };
    // Without a format there are two decimals. "%-2.1" moves the decimal point two places and
    // keeps one decimal: 84 becomes 0.84 and then 0.8. NPT_REF is 10 because the two squares have
    // five points each. Curve 3 goes 3 in the plane and 4 in height, so its length is 5 and the
    // horizontal one 3.
    const Tilfelle tab[] = {
        {100, u"AREAL", u"84.00"},
        {100, u"AREAL%-2.1", u"0.8"},
        {100, u"LENGDE_AVGRENS", u"56.00"},
        {100, u"LENGDE_YTRE_AVGRENS%0.0", u"40"},
        {100, u"LENGDE_INDRE_AVGRENS", u"16.00"},
        {100, u"NPT_REF", u"10"},
        {3, u"LENGDE", u"5.00"},
        {3, u"LENGDE_HORISONTAL", u"3.00"},
        {4, u"AREAL", u"0.00"},
        {4, u"NPT_REF", u"0"},
        {1, u"REF_FRA", u"2"},
        {2, u"REF_FRA", u"1"},
        {4, u"REF_FRA", u"0"},
    };
    for (const Tilfelle& c : tab) {
        lesSnr(f, c.snr);
        // Both input and output: the search starts at this line, and the call may move it.
        int16_t linje = 1;
        const char16_t* v = t.LC_GetGP(c.navn, &linje, t.LC_AntGi());
        ASSERT_NE(v, nullptr) << std::string(c.navn, c.navn + std::u16string_view(c.navn).size());
        EXPECT_EQ(std::u16string(v), c.verdi) << c.snr;
        // After REF_FRA the line number is unchanged. After the other names it is one past the
        // last GINFO line, so a caller that goes on searching from there stops. A loop over hits
        // must not count on that for REF_FRA.
        if (std::u16string_view(c.navn) == u"REF_FRA")
            EXPECT_EQ(linje, 1);
        else
            EXPECT_EQ(linje, t.LC_AntGi() + 1);
    }
}

TEST_F(Geometri, FlaterFaarRektangelOgBit27)
{
    LC_FILADM* f = aapne(pluss(kvadrat(".KURVE 1:", 40, 40, 10),
                               {".FLATE 100:", "..REF :1", "..NØ", "45 45", ".FLATE 101:", "..REF :99", "..NØ",
                                "45 45", ".PUNKT 2:", "..NØ", "1 1"}));
    double o[4];
    const LC_BGR g100 = bgr(f, 100), g101 = bgr(f, 101), g2 = bgr(f, 2);
    // The rectangle comes from the curve 40..50, widened by 1 on each side, and not from the
    // surface's own point at 45.
    ASSERT_TRUE(t.LC_GetGrWin(&g100, &o[0], &o[1], &o[2], &o[3]));
    EXPECT_EQ(o[0], 39.0);
    EXPECT_EQ(o[1], 39.0);
    EXPECT_EQ(o[2], 51.0);
    EXPECT_EQ(o[3], 51.0);
    EXPECT_EQ(t.LC_GetBt(&g100, 27), 1);
    // The only reference of this surface does not exist, so bit 27 is not set; nor is it for the
    // point, which is no surface.
    EXPECT_EQ(t.LC_GetBt(&g101, 27), 0);
    EXPECT_EQ(t.LC_GetBt(&g2, 27), 0);
    EXPECT_TRUE(f->sLeseFlagg & LES_ULOVLIG_REF);
}

TEST_F(Geometri, RefererendeGrupper)
{
    LC_FILADM* f = aapne(pluss(pluss(kvadrat(".KURVE 1:", 0, 0, 10), kvadrat(".KURVE 2:", 10, 0, 10)),
                               {".FLATE 100:", "..REF :1", "..NØ", "5 5", ".FLATE 101:", "..REF :-1 :2", "..NØ",
                                "5 15", ".FLATE 102:", "..REF :2 :2", "..NØ", "5 15", ".KURVE 3:", "..NØ", "50 50",
                                "60 60", ".KURVE 4:", "..NØ", "0 0", "1 1", ".KURVE", "..NØ", "0 0", "0 10"}));
    // The same serial number in another file does not count.
    aapne(pluss(kvadrat(".KURVE 1:", 0, 0, 10), {".FLATE 100:", "..REF :1", "..NØ", "5 5"}), {}, "A.sos");
    struct Tilfelle {
        int32_t nr;
        std::vector<int32_t> liste;
    };
    // The expected lists are compared after sorting, so they must be given in rising group number.
    const int32_t n100 = bgr(f, 100).lNr, n101 = bgr(f, 101).lNr, n102 = bgr(f, 102).lNr;
    // Surface 101 uses curve 1 backwards and still counts. Surface 102 names curve 2 twice and is
    // listed twice, so the result counts references, not distinct groups. Curve 4 lies within the
    // rectangle of surface 100 without being named by it: nearness is not enough.
    const Tilfelle tab[] = {
        {bgr(f, 1).lNr, {n100, n101}},
        {bgr(f, 2).lNr, {n101, n102, n102}},
        {bgr(f, 3).lNr, {}},
        {bgr(f, 4).lNr, {}},
        {f->lAntGr - 1, {}},  // no serial number
    };
    for (const Tilfelle& c : tab) {
        SCOPED_TRACE(c.nr);
        // Read by group number, since the last group has no serial number to look up.
        tirbotest::les(t, f, c.nr);
        // The old entry must be gone afterwards: the list is replaced, not added to.
        std::vector<int32_t> liste{77};
        t.LC_FinnRefererende(liste);
        // The test does not depend on the order in which the groups are found.
        std::sort(liste.begin(), liste.end());
        EXPECT_EQ(liste, c.liste);
        EXPECT_EQ(t.LC_AntallRefererende(), static_cast<int32_t>(c.liste.size()));
        EXPECT_EQ(t.LC_ErReferert(), !c.liste.empty());
        EXPECT_FALSE(t.LC_RefererendeFlaggRH());
        LC_BGR akt;
        t.LC_GetCurBgr(&akt);
        EXPECT_EQ(akt, (LC_BGR{f, c.nr}));
    }
}

#ifdef ZS_HAR_GEOS
// Random star-shaped rings, split into boundary groups written both ways,
// with a square island round the centre: point in surface, area and the
// representation point against GEOS.
class GeometriGeos : public Geometri {
protected:
    void SetUp() override { ctx_ = GEOS_init_r(); }
    void TearDown() override { GEOS_finish_r(ctx_); }
    // The points must already be closed, first equal to last, as GEOS demands of a linear ring.
    // The ring takes over the coordinate sequence, so that is not destroyed here.
    GEOSGeometry* ring(const std::vector<std::pair<double, double>>& p)
    {
        GEOSCoordSequence* s = GEOSCoordSeq_create_r(ctx_, static_cast<unsigned>(p.size()), 2);
        for (unsigned i = 0; i < p.size(); ++i)
            GEOSCoordSeq_setXY_r(ctx_, s, i, p[i].first, p[i].second);
        return GEOSGeom_createLinearRing_r(ctx_, s);
    }
    GEOSContextHandle_t ctx_ = nullptr;
};

TEST_F(GeometriGeos, TilfeldigeRinger)
{
    // A fixed seed gives the same twelve rings in each run, so a failure can be repeated from the
    // round number in the trace.
    std::mt19937 rng(20261217);
    for (int runde = 0; runde < 12; ++runde) {
        SCOPED_TRACE(runde);
        // Points in hundredths round (5000, 5000).
        const int antall = 8 + static_cast<int>(rng() % 20);
        std::vector<std::pair<long, long>> p;
        for (int i = 0; i < antall; ++i) {
            // Point i stays between 0.2 and 0.8 of its own sector, so the angles rise strictly and
            // the ring cannot cross itself. With the fewest points, 8, two neighbours are at most
            // 72 degrees apart, and with radii from 2000 the ring stays over 1600 from the centre,
            // clear of the island's corners at about 707.
            const double v = 2.0 * M_PI * (i + 0.2 + 0.6 * (rng() % 1000) / 1000.0) / antall;
            const double r = 2000.0 + (rng() % 2500);
            p.emplace_back(std::lround(5000 + r * std::cos(v)), std::lround(5000 + r * std::sin(v)));
        }
        // Closed before the possible reversal, so the ring is closed whichever way it runs.
        p.push_back(p.front());
        const bool motUrs = rng() % 2;
        if (!motUrs)
            std::reverse(p.begin(), p.end());
        // Cut into 3 groups; the middle one written backwards.
        const size_t k1 = p.size() / 3, k2 = 2 * p.size() / 3;
        // Both ends are included, so the cut points are written in two groups and the groups meet.
        // With 8 points, 9 when closed, the cuts are 3 and 6 and the groups 0..3, 3..6 and 6..8.
        // Written backwards, the first line is p[til] and the last p[fra].
        auto linjer = [&](size_t fra, size_t til, bool bak) {
            std::vector<std::string> v{"..NØ"};
            for (size_t i = fra; i <= til; ++i) {
                const auto& q = bak ? p[til - (i - fra)] : p[i];
                v.push_back(std::to_string(q.second) + " " + std::to_string(q.first));
            }
            return v;
        };
        std::vector<std::string> g = pluss(pluss({".KURVE 1:"}, linjer(0, k1, false)),
                                           pluss(pluss({".KURVE 2:"}, linjer(k1, k2, true)),
                                                 pluss({".KURVE 3:"}, linjer(k2, p.size() - 1, false))));
        // The island counter-clockwise: it is turned.
        g = pluss(g, {".KURVE 4:", "..NØ", "4500 4500", "4500 5500", "5500 5500", "5500 4500", "4500 4500"});
        // The minus on 2 undoes its backward writing, so the three groups run as one ring.
        g = pluss(g, {".FLATE 100:", "..REF :1 :-2 :3 (:4)", "..NØ", "5000 5000"});
        const std::string navn = "R" + std::to_string(runde) + ".sos";
        // With the unit 0.01 the whole numbers in the file are hundredths: 5000 is read as 50.00.
        // The GEOS ring below is divided by 100 to match.
        LC_FILADM* f = aapne(g, {}, navn.c_str(), "0.01");
        lesSnr(f, 100);

        std::vector<std::pair<double, double>> ytre, oy;
        for (const auto& q : p)
            ytre.emplace_back(q.first / 100.0, q.second / 100.0);
        for (const auto& q : std::vector<std::pair<double, double>>{{45, 45}, {45, 55}, {55, 55}, {55, 45}, {45, 45}})
            oy.push_back(q);
        GEOSGeometry* hull = ring(oy);
        // The polygon takes over both the outer ring and the hole, so only the polygon is
        // destroyed at the end.
        GEOSGeometry* poly = GEOSGeom_createPolygon_r(ctx_, ring(ytre), &hull, 1);
        double geosAreal = 0;
        GEOSArea_r(ctx_, poly, &geosAreal);

        CTirboGeometriMultiFlate mf(&t);
        ASSERT_TRUE(mf.Les());
        EXPECT_NEAR(mf.Areal(), geosAreal, 1e-6);
        GEOSGeometry* kant = GEOSBoundary_r(ctx_, poly);
        for (int i = 0; i < 300; ++i) {
            // The added 0.005 and 0.003 keep the points off the hundredths grid on which the
            // vertices lie.
            const double a = (rng() % 10000) / 100.0 + 0.005, n = (rng() % 10000) / 100.0 + 0.003;
            GEOSGeometry* pt = GEOSGeom_createPointFromXY_r(ctx_, a, n);
            double d = 0;
            GEOSDistance_r(ctx_, pt, kant, &d);
            // Points close to an edge, the island's included, are left out: the surface has a
            // third answer, 2, for the boundary, where GEOS says only whether the point is
            // contained.
            if (d > 0.002) {
                // GEOS answers 2 when it fails, so the result is compared with 1 and not used as a
                // truth value.
                const int forventet = GEOSContains_r(ctx_, poly, pt) == 1 ? 1 : 0;
                EXPECT_EQ(mf.PunktIFlate(a, n), forventet) << a << " " << n;
            }
            GEOSGeom_destroy_r(ctx_, pt);
        }
        // The vertices are on the boundary.
        EXPECT_EQ(mf.PunktIFlate(ytre[1].first, ytre[1].second), 2);

        // The representation point lies inside.
        double ra, rn;
        ASSERT_TRUE(mf.Flate(0)->BeregnRepPunkt(&ra, &rn));
        GEOSGeometry* rp = GEOSGeom_createPointFromXY_r(ctx_, ra, rn);
        EXPECT_EQ(GEOSContains_r(ctx_, poly, rp), 1) << ra << " " << rn;
        GEOSGeom_destroy_r(ctx_, rp);

        // Turning: the outer ring ends counter-clockwise, the island clockwise.
        int32_t antYtre = 0, antOyer = 0;
        LC_SnuFlateRinger(&t, &antYtre, &antOyer);
        // Only a ring written clockwise needs turning. The island is written counter-clockwise in
        // each round and is turned each time.
        EXPECT_EQ(antYtre, motUrs ? 0 : 1);
        EXPECT_EQ(antOyer, 1);
        // The group is read again so that the directions checked are the stored ones.
        lesSnr(f, 100);
        CTirboGeometriMultiFlate snudd(&t);
        ASSERT_TRUE(snudd.Les());
        // False is the counter-clockwise ring, as in RingMaal, and the island must give the
        // opposite.
        EXPECT_FALSE(snudd.Flate(0)->Ytre()->ErMotUrs());
        EXPECT_TRUE(snudd.Flate(0)->Oyer()[0]->ErMotUrs());
        EXPECT_NEAR(snudd.Areal(), geosAreal, 1e-6);

        GEOSGeom_destroy_r(ctx_, kant);
        GEOSGeom_destroy_r(ctx_, poly);
    }
}
#endif

} // namespace

TEST_F(Geometri, FjernSlyngerTarUtEnUtOgTilbakeTur)
{
    // A ring that walks out a spur (5 out, 6 back) and a loop (7, 8) that
    // comes back to where 2 ends; only 1 2 3 4 stay.
    LC_FILADM* f = aapne({".KURVE 1:", "..NØ", "0 0", "0 1"});
    const LC_BGR g{f, 0};
    CTirboGeometriRing tr(&t);
    // The start is (0, 0) for all of them, so the end points alone carry the shape of the ring.
    auto el = [&](int32_t snr, double a, double n) {
        auto e = std::make_unique<CTirboGeometriElement>(&t, &g, 0, snr);
        e->SettEndepunkter(0, 0, a, n);
        tr.LeggTilElement(std::move(e));
    };
    el(1, 10, 0);
    el(5, 15, 0);
    el(6, 10, 0);
    el(2, 10, 10);
    el(7, 12, 12);
    el(8, 10, 10);
    el(3, 0, 10);
    el(4, 0, 0);
    // 6 ends at (10, 0) as 1 did, so 5 and 6 go; 8 ends at (10, 10) as 2 did, so 7 and 8 go. 4
    // ends at (0, 0), where the ring began, and must stay: closing the ring is not a detour.
    tr.FjernSlynger();
    std::vector<int32_t> snr;
    for (int64_t i = 0; i < tr.AntallElementer(); ++i)
        snr.push_back(tr.Element(i)->Snr);
    EXPECT_EQ(snr, (std::vector<int32_t>{1, 2, 3, 4}));
}

/*
 * Holds an area as an OGR multipolygon and uses it to mark groups in the foreground layer and to
 * draw it in the map window. Corners, the window or the faces of a file come in through a
 * zero-width buffer that dissolves shared edges and overlaps, and end in LeggTilGeometri.
 * LagQuadTre builds an index of raw pointers to the polygons, so the methods that change the
 * geometry drop it, and it must be built again before it is used. The geometry itself may be
 * missing after Frigi, which the methods test for.
 */
#include "cRegion.h"

#include <ogr_geometry.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <optional>

#include "AppVerktoy.h"
#include "CLagAdmin.h"
#include "CQuadTre.h"
#include "CTirbo.h"
#include "CTirboOgrMapping.h"
#include "GH_Tegner.h"
#include "HL_Logg.h"
#include "HL_Melding.h"
#include "LC_Utvalg.h"
#include "CTirboTjenester.h"
#include "UT_Tegnsett.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "cLaanSkjermDC.h"
#include "cTegneflate.h"
#include "cTegneregler.h"

namespace {

// More rounds than any sensible reduction needs: a tiny limit never ends.
constexpr int32_t kRegionMaksRunder = 400;
// Raster operations of the engine (R2_MASKPEN, R2_COPYPEN).
constexpr int16_t kRegionMaskPen = 9;
constexpr int16_t kRegionCopyPen = 13;

// Takes collections apart recursively, so that nested polygons end up side by side in mp.
// addGeometry copies, so g stays the caller's. feil is written only on failure: the caller sets it
// to OGRERR_NONE first, and a later success does not hide an earlier failure.
void regionLeggTilPolygoner(OGRMultiPolygon& mp, const OGRGeometry* g, OGRErr& feil)
{
    if (!g)
        return;
    switch (wkbFlatten(g->getGeometryType())) {
    case wkbPolygon:
        if (mp.addGeometry(g) != OGRERR_NONE)
            feil = OGRERR_FAILURE;
        break;
    case wkbMultiPolygon:
    case wkbGeometryCollection: {
        const auto* c = g->toGeometryCollection();
        for (const OGRGeometry* del : c)
            regionLeggTilPolygoner(mp, del, feil);
        break;
    }
    default:
        // A multipolygon refuses points and lines, so these end as an unsupported type, while
        // polygons added before them stay in mp.
        if (mp.addGeometry(g) != OGRERR_NONE)
            feil = OGRERR_UNSUPPORTED_GEOMETRY_TYPE;
        break;
    }
}

// The closing point of a ring counts too: a square without holes gives 5.
int64_t regionRingPunkter(const OGRPolygon& p)
{
    int64_t n = 0;
    for (const OGRLinearRing* r : p)
        n += r->getNumPoints();
    return n;
}

// The number of parts (polygons) of a geometry.
int regionAntallDeler(const OGRGeometry* g)
{
    // Lines and points count 0 and collections are summed through all their levels, so a
    // collection of one polygon, one line and a multipolygon of two gives 3.
    if (!g)
        return 0;
    const OGRwkbGeometryType t = wkbFlatten(g->getGeometryType());
    if (t == wkbPolygon)
        return 1;
    if (t == wkbMultiPolygon || t == wkbGeometryCollection) {
        int n = 0;
        for (const OGRGeometry* d : g->toGeometryCollection())
            n += regionAntallDeler(d);
        return n;
    }
    return 0;
}

void regionMeldinger()
{
    // The texts are registered once for the process, whichever thread comes first; LesRegionFraFil
    // calls this before its first message.
    static std::once_flag gjort;
    static constexpr HL_Tekst kRegionTekster[] = {
        {16, u"3,Finner ingen flate med gitt egenskap:"},
        {17, u"3,Feil i åpning av polygonfil :"},
    };
    std::call_once(gjort, [] { HL_LeggTilTekster(kRegionTekster); });
}

// The name is put unquoted into a selection line, so an empty one, or one with a blank, tab, quote
// or comma, is refused.
bool regionErNavn(std::u16string_view navn)
{
    if (navn.empty())
        return false;
    return std::none_of(navn.begin(), navn.end(),
                        [](char16_t c) { return c == u' ' || c == u'\t' || c == u'"' || c == u'\'' || c == u','; });
}

} // namespace

cRegion::cRegion() : geometri_(std::make_unique<OGRMultiPolygon>()) {}
cRegion::~cRegion() = default;

// Leaves the region without a geometry object, not just an empty one. Tom and LeggTilGeometri make
// a new one when needed.
void cRegion::Frigi()
{
    quadTre_.reset();
    geometri_.reset();
}

cRegion& cRegion::Kopier(const cRegion& annen)
{
    // Without this test Tom would empty the source before it is read.
    if (&annen == this)
        return *this;
    toleranse = annen.toleranse;
    koordsys = annen.koordsys;
    // The index is not copied, since it points at the other region's polygons; LagQuadTre must be
    // run on the copy.
    quadTre_.reset();
    Tom();
    if (annen.geometri_)
        LeggTilGeometri(annen.geometri_.get());
    return *this;
}

// Removes the polygons but keeps toleranse and koordsys, which the callers set themselves.
void cRegion::Tom()
{
    if (!geometri_)
        geometri_ = std::make_unique<OGRMultiPolygon>();
    geometri_->empty();
    quadTre_.reset();
}

bool cRegion::ErTom() const { return !geometri_ || geometri_->IsEmpty(); }

// Adds to what is there without dissolving anything. Returns the OGR error code, 0 when all went
// in; after an error the polygons that were accepted remain, and the flattening to 2D is skipped.
// Null adds nothing and gives 0.
int cRegion::LeggTilGeometri(const OGRGeometry* geometri)
{
    if (!geometri_)
        geometri_ = std::make_unique<OGRMultiPolygon>();
    // An old index would not know the new polygons, and searches would pass them by.
    quadTre_.reset();
    OGRErr feil = OGRERR_NONE;
    regionLeggTilPolygoner(*geometri_, geometri, feil);
    if (feil == OGRERR_NONE)
        geometri_->flattenTo2D();
    return feil;
}

bool cRegion::Inneholder(const cRegion* annen) const
{
    return annen && geometri_ && annen->geometri_ && geometri_->Contains(annen->geometri_.get());
}

bool cRegion::ErLik(const cRegion* annen) const
{
    return annen && geometri_ && annen->geometri_ && geometri_->Equals(annen->geometri_.get());
}

// Gives the outer ring of the first polygon only, closing point included; holes and further parts
// are left out. The lists are emptied first, so an empty region gives empty lists.
void cRegion::HentPunkter(std::vector<double>& ost, std::vector<double>& nord) const
{
    ost.clear();
    nord.clear();
    if (!geometri_ || geometri_->getNumGeometries() == 0)
        return;
    const OGRLinearRing* r = geometri_->getGeometryRef(0)->getExteriorRing();
    if (!r)
        return;
    for (int i = 0; i < r->getNumPoints(); ++i) {
        ost.push_back(r->getX(i));
        nord.push_back(r->getY(i));
    }
}

void cRegion::LagQuadTre()
{
    quadTre_.reset();
    if (!geometri_)
        return;
    OGREnvelope e;
    geometri_->getEnvelope(&e);
    quadTre_ = std::make_unique<CQuadTre>();
    // One unit is added on each side, so that the index covers an area even when the region has no
    // width or height.
    quadTre_->SettOmraade(e.MinX - 1, e.MinY - 1, e.MaxX + 1, e.MaxY + 1);
    for (OGRPolygon* p : *geometri_) {
        OGREnvelope pe;
        p->getEnvelope(&pe);
        // The index gets the address of the polygon inside geometri_, not a copy, and is valid
        // only as long as that polygon is.
        quadTre_->LeggTil(pe.MinX, pe.MinY, pe.MaxX, pe.MaxY, p);
    }
}

bool cRegion::Overlapper(double minA, double minN, double maxA, double maxN) const
{
    // Without an index nothing can be ruled out, so the answer is yes. With one, only the boxes of
    // the polygons were entered, so a yes is still no exact overlap.
    if (!quadTre_)
        return true;
    return quadTre_->SokOmraade(minA, minN, maxA, maxN);
}

// The ring may be given open or closed: closeRings repeats the first point if needed, so three
// corners become four points. The old contents go first, also when the new polygon turns out
// empty.
void cRegion::SettPolygon(int32_t antall, const double* ost, const double* nord, int16_t ks)
{
    Tom();
    koordsys = ks;
    toleranse = 0.001;
    OGRPolygon p;
    auto* ring = new OGRLinearRing();
    for (int32_t i = 0; i < antall; ++i)
        ring->addPoint(ost[i], nord[i]);
    ring->closeRings();
    // The polygon takes over the ring and deletes it.
    p.addRingDirectly(ring);
    // A self-crossing ring (a bow-tie) is made valid first: a zero buffer
    // alone keeps only one of its lobes.
    std::unique_ptr<OGRGeometry> gyldig;
    if (!p.IsValid())
        gyldig.reset(p.MakeValid());
    // The zero buffer gives clean polygons, possibly several. The 30 is the number of segments in
    // a quarter circle, which a zero distance has no arcs to use for. Without a result the region
    // stays empty.
    std::unique_ptr<OGRGeometry> b(gyldig ? gyldig->Buffer(0, 30) : p.Buffer(0, 30));
    if (b)
        LeggTilGeometri(b.get());
    toleranse = 0.001;
}

void cRegion::SettRektangel(double a1, double n1, double a2, double n2)
{
    // The two points are opposite corners in any order: (0, 0) and (10, 5) give (0, 0), (0, 5),
    // (10, 5), (10, 0) and back to (0, 0).
    const double o[5] = {a1, a1, a2, a2, a1};
    const double n[5] = {n1, n2, n2, n1, n1};
    CLagAdmin* admin = HentLagAdmin();
    SettPolygon(5, o, n, admin ? admin->HentKoordsys() : static_cast<int16_t>(-9999));
}

void cRegion::SettVindu()
{
    CLagAdmin* admin = HentLagAdmin();
    cTegneflate* f = admin ? admin->Skjermflate() : nullptr;
    // Without a window the region keeps its old contents.
    if (!f)
        return;
    double x[5] = {}, y[5] = {};
    f->HentVindu(&x[0], &y[0], &x[1], &y[1], &x[2], &y[2], &x[3], &y[3]);
    x[4] = x[0];
    y[4] = y[0];
    SettPolygon(5, x, y, admin->HentKoordsys());
}

// Gives the complement of the region, not a duplicate: a box around everything with the region's
// outer rings as holes, and the region's own holes as polygons of their own. With no layer area, a
// square from 10 to 20 with a hole from 14 to 16 gives a box from 9 to 21 with a hole from 10 to
// 20, and an island from 14 to 16. An empty region gives the whole box, or an empty result when
// the layers have no area either.
std::unique_ptr<cRegion> cRegion::LagKopi() const
{
    auto ny = std::make_unique<cRegion>();
    ny->toleranse = toleranse;
    ny->koordsys = koordsys;
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
    CLagAdmin* admin = HentLagAdmin();
    bool har = admin && admin->HentOmraade(minA, minN, maxA, maxN);
    if (!ErTom()) {
        OGREnvelope e;
        geometri_->getEnvelope(&e);
        if (!har) {
            minA = e.MinX, minN = e.MinY, maxA = e.MaxX, maxN = e.MaxY;
            har = true;
        } else {
            minA = std::min(minA, e.MinX), minN = std::min(minN, e.MinY);
            maxA = std::max(maxA, e.MaxX), maxN = std::max(maxN, e.MaxY);
        }
    }
    if (!har)
        return ny;
    // The margin keeps the holes clear of the outer edge; a region as large as the layer area
    // would otherwise share its boundary with the box.
    minA -= 1, minN -= 1, maxA += 1, maxN += 1;
    auto* ytre = new OGRLinearRing();
    ytre->addPoint(minA, minN);
    ytre->addPoint(maxA, minN);
    ytre->addPoint(maxA, maxN);
    ytre->addPoint(minA, maxN);
    ytre->addPoint(minA, minN);
    OGRPolygon boks;
    // The first ring added becomes the outer one and those after it holes, so the box must go in
    // before the region's rings.
    boks.addRingDirectly(ytre);
    OGRMultiPolygon& mp = *ny->geometri_;
    if (geometri_)
        for (const OGRPolygon* p : *geometri_)
            if (const OGRLinearRing* r = p->getExteriorRing())
                boks.addRingDirectly(r->clone());
    // addGeometry copies the box, so all its holes must be in place by now.
    mp.addGeometry(&boks);
    if (geometri_)
        for (const OGRPolygon* p : *geometri_)
            for (int i = 0; i < p->getNumInteriorRings(); ++i) {
                OGRPolygon oy;
                oy.addRingDirectly(p->getInteriorRing(i)->clone());
                mp.addGeometry(&oy);
            }
    return ny;
}

// Dissolves the whole collection in one go, so that faces sharing an edge become one region. deler
// is the caller's count before that: three adjoining faces give 3 against 1, which is logged when
// rapport has a text. The count afterwards covers the whole region, including what it held before
// the call.
void cRegion::LeggTilForent(OGRGeometryCollection& samling, int deler, std::u16string_view rapport)
{
    samling.flattenTo2D();
    std::unique_ptr<OGRGeometry> b(samling.Buffer(0, 30));
    LeggTilGeometri(b.get());
    const int etter = geometri_ ? geometri_->getNumGeometries() : 0;
    if (deler != etter && !rapport.empty())
        HL_SkrivLogg(UT_TilUtf8(UT_Fmt(u"%s: %d del-polygoner er redusert til %d sammenhengende regioner.\r\n",
                                       rapport, deler, etter)));
}

int64_t cRegion::AntallPunkter() const
{
    int64_t n = 0;
    if (geometri_)
        for (const OGRPolygon* p : *geometri_)
            n += regionRingPunkter(*p);
    return n;
}

// Coarsens the outline until it has at most maks points, at the cost of a larger area, since each
// round widens it. A region already within the limit keeps its geometry. When the rounds run out,
// the last result stands even if it has more points than maks.
void cRegion::BegrensPunkter(int32_t maks)
{
    if (ErTom())
        return;
    // Each round starts from this copy, so the widening and the simplification do not add up from
    // round to round.
    std::unique_ptr<OGRMultiPolygon> kopi(geometri_->clone());
    OGREnvelope e;
    kopi->getEnvelope(&e);
    // The mean of width and height sets the step: 1000 by 600 gives 800 and a step of 4. The first
    // round then widens by 5 and simplifies with 4, the second by 9 with 8.
    const double storrelse = ((e.MaxX - e.MinX) + (e.MaxY - e.MinY)) / 2;
    const double steg = storrelse / 200;
    double d = steg;
    CTirboOgrMapping mapping;
    for (int32_t runde = 0; runde < kRegionMaksRunder && AntallPunkter() > maks; ++runde) {
        std::unique_ptr<OGRGeometry> b(kopi->Buffer(d + 1, 5));
        if (!b)
            break;
        mapping.ForenkleOgrGeometri(b.get(), storrelse, d);
        geometri_->empty();
        OGRErr feil = OGRERR_NONE;
        regionLeggTilPolygoner(*geometri_, b.get(), feil);
        geometri_->flattenTo2D();
        d += steg;
        // An extent without size gives a step of 0, and further rounds would only repeat this one.
        if (steg <= 0)
            break;
    }
    quadTre_.reset();
}

// Marks the foreground layer's groups that meet the region, and returns the sum of what
// LC_SetBtGrRef gave. testmodus 1 tests polygon by polygon through the index; other values are a
// sum of bits, of which one fulfilled test is enough, tested against the whole geometry. An abort
// ends the loop, but the marks set so far stay and are counted.
int32_t cRegion::VelgGrupper(int16_t bit, bool ref1, bool ref2, int32_t testmodus, bool punkt)
{
    CLagAdmin* admin = HentLagAdmin();
    LagPeker fg = admin ? admin->Framgrunn() : nullptr;
    if (!fg)
        return 0;
    CTirbo& b = fg->Base();
    // Cleared before the geometry is looked at, so that a region without one leaves no marks from
    // an earlier selection.
    b.LC_ClrBtAlle(bit, bit);
    if (!geometri_)
        return 0;
    // These settings belong to the layer's base and outlive the call, so they are put back after
    // the loop; a return between here and there would leave them changed.
    const bool gammelRef = b.MerkRefGrupper, gammelKp = b.MerkKpNaboer;
    b.MerkRefGrupper = ref1;
    b.MerkKpNaboer = ref2;
    CTirboOgrMapping mapping(&b);
    const auto gruppegeometri = [&](int16_t navn, const LC_GR_PARA& para) -> std::unique_ptr<OGRGeometry> {
        // With punkt a face is tested by its points instead of its area. LC_GetTK counts from 1
        // and takes no group, so the group must have been read just before.
        if (punkt && (navn == L_FLATE || navn == L_MULTIFLATE)) {
            if (para.lAntPkt == 1) {
                double o = 0, n = 0;
                b.LC_GetTK(1, &o, &n);
                return std::make_unique<OGRPoint>(o, n);
            }
            auto mp = std::make_unique<OGRMultiPoint>();
            for (int32_t i = 1; i <= para.lAntPkt; ++i) {
                double o = 0, n = 0;
                b.LC_GetTK(i, &o, &n);
                OGRPoint p(o, n);
                mp->addGeometry(&p);
            }
            return mp;
        }
        return mapping.MapTilOgr(true);
    };
    int32_t antall = 0;
    if (testmodus == 1)
        LagQuadTre();
    LC_BGR g;
    b.LC_InitNextBgr(&g);
    while (b.LC_NextBgr(&g, false) && !LJ_ErAvbrutt()) {
        if (g.lNr <= 0)
            continue;
        // All marks were cleared above, so a marked group was reached through an earlier one and
        // need not be tested. With testmodus 1 and ref2 it is tested all the same, so that
        // LC_SetBtGrRef is called for it too.
        if (b.LC_GetBt(&g, bit) && !(testmodus == 1 && ref2))
            continue;
        std::vector<void*> kandidater;
        // The group's box is looked up before the group is read and turned into a geometry, so
        // groups far from the region cost little. The candidates only have boxes that fit; the
        // exact test follows.
        if (testmodus == 1) {
            double a1 = 0, n1 = 0, a2 = 0, n2 = 0;
            if (!b.LC_GetGrWin(&g, &a1, &n1, &a2, &n2) || !quadTre_ ||
                !quadTre_->Sok(a1, n1, a2, n2, kandidater) || kandidater.empty())
                continue;
        }
        LC_GR_PARA para;
        if (!b.LC_RxGrRec(&g, LC_LES_RB, &para) && para.sGrNavn < 0)
            continue;
        std::unique_ptr<OGRGeometry> gg = gruppegeometri(para.sGrNavn, para);
        if (!gg)
            continue;
        bool merk = false;
        if (testmodus == 1) {
            // The pointers went into the index as OGRPolygon, so the cast back must be to that
            // same type.
            merk = std::any_of(kandidater.begin(), kandidater.end(),
                               [&gg](void* p) { return static_cast<OGRPolygon*>(p)->Intersects(gg.get()); });
        } else {
            const OGRGeometry* r = geometri_.get();
            // The region is the left side of each test: 2 asks whether the region lies within the
            // group, 8 whether it contains the group. 10 thus takes both, and 0 marks nothing.
            merk = ((testmodus & 1) && r->Intersects(gg.get())) || ((testmodus & 2) && r->Within(gg.get())) ||
                   ((testmodus & 4) && r->Touches(gg.get())) || ((testmodus & 8) && r->Contains(gg.get())) ||
                   ((testmodus & 16) && r->Crosses(gg.get())) || ((testmodus & 32) && r->Disjoint(gg.get())) ||
                   ((testmodus & 64) && r->Equals(gg.get())) || ((testmodus & 128) && r->Overlaps(gg.get()));
        }
        if (merk)
            antall += b.LC_SetBtGrRef(bit, 1);
    }
    b.MerkRefGrupper = gammelRef;
    b.MerkKpNaboer = gammelKp;
    return antall;
}

void cRegion::Tegn(bool iForgrunn, uint32_t fyllfarge, bool)
{
    if (!geometri_)
        return;
    CLagAdmin* admin = HentLagAdmin();
    if (!admin)
        return;
    GH_Tegner* m = nullptr;
    // Holds on to the rules while their engine is in use; m is only a plain pointer into them.
    std::shared_ptr<cTegneregler> regler;
    if (iForgrunn) {
        LagPeker fg = admin->Framgrunn();
        regler = fg ? fg->Regler() : nullptr;
        m = regler ? regler->Motor() : nullptr;
    } else if (cTegneflate* f = admin->Skjermflate()) {
        m = f->HentTegner();
    }
    if (!m)
        return;
    // The rules' engine draws into the window, not into the layer's
    // picture, while the window lends it its device.
    std::optional<cLaanSkjermDC> laan;
    // Declared after regler, so the device is given back before the rules are let go.
    if (iForgrunn)
        laan.emplace(regler.get());
    TegnMed(*m, fyllfarge);
    if (!laan)
        SkjermTegnet();
}

void cRegion::TegnMed(GH_Tegner& m, uint32_t fyllfarge) const
{
    if (!geometri_)
        return;
    // Held for the whole drawing: fill, pen and raster operation are the engine's state, and
    // another thread's drawing in between could change them.
    std::lock_guard lock(m.Laas());
    m.GH_VelgFyll(fyllfarge, 1, -1);
    m.GH_VelgPenn(1, 0x0080FF, 0);
    const auto ring = [&m](const OGRLinearRing* r, bool lukk) {
        const int n = r->getNumPoints();
        if (n < 1)
            return;
        std::vector<double> x(static_cast<size_t>(n)), y(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            x[static_cast<size_t>(i)] = r->getX(i), y[static_cast<size_t>(i)] = r->getY(i);
        // Outside a path nothing closes the figure, so an open ring gets its first point again at
        // the end.
        if (!lukk && (x.front() != x.back() || y.front() != y.back()))
            x.push_back(x.front()), y.push_back(y.front());
        m.GH_TegnLinjer(static_cast<int32_t>(x.size()), x.data(), y.data());
        if (lukk)
            m.GH_CloseFigure();
    };
    for (const OGRPolygon* p : *geometri_) {
        // The mask operation ands the fill colour with the picture, so the map shows through the
        // fill. All rings go into one path, so that the holes take part in the fill; filled one at
        // a time they would be covered too.
        m.GH_SettRop2(kRegionMaskPen);
        m.GH_BeginPath();
        for (const OGRLinearRing* r : *p)
            ring(r, true);
        m.GH_FyllSti();
        // The outline replaces what is below it. It also leaves the engine in ordinary drawing
        // afterwards.
        m.GH_SettRop2(kRegionCopyPen);
        for (const OGRLinearRing* r : *p)
            ring(r, false);
    }
}

// Builds the line that narrows a selection to groups with the property, or with the property at a
// given value. An empty result means that no valid line can be made, which the caller must test.
std::u16string RegionUtvalgLinje(std::u16string_view navn, std::u16string_view verdi)
{
    if (!regionErNavn(navn))
        return {};
    if (verdi.empty())
        return UT_Fmt(u"OG %s AL", navn);
    // The value is put in the kind of quote it does not contain: 5" gets single quotes, O'Hara
    // double ones. A value with both kinds cannot be written.
    const bool dobbel = verdi.find(u'"') != std::u16string_view::npos;
    const bool enkel = verdi.find(u'\'') != std::u16string_view::npos;
    if (dobbel && enkel)
        return {};
    return dobbel ? UT_Fmt(u"OG %s = '%s'", navn, verdi) : UT_Fmt(u"OG %s = \"%s\"", navn, verdi);
}

// Fills the region with the faces of a file, all of them or those the property picks out. The
// region is emptied first, also when the reading then fails. True means that the file could be
// read, not that anything was found: no hits, or an abort before the first one, gives true and an
// empty region.
bool LesRegionFraFil(cRegion& region, std::u16string_view fil, std::u16string_view navn, std::u16string_view verdi,
                     int16_t tilKoordsys, double* enhet, bool rapport)
{
    regionMeldinger();
    region.Tom();
    if (fil.empty()) {
        HL_ModulMelding(u"KOVLA", 17, u"LesRegionFraFil", fil);
        return false;
    }
    std::u16string linje3;
    // A value without a name also comes in here and is refused, since the line needs a name.
    if (!navn.empty() || !verdi.empty()) {
        linje3 = RegionUtvalgLinje(navn, verdi);
        if (linje3.empty()) {
            HL_ModulMelding(u"KOVLA", 16, u"(LesRegionFraFil)", UT_Fmt(u" %s \"%s\"", navn, verdi));
            return false;
        }
    }
    // A file that a data layer has open is read through that layer's base. egen is set only when
    // the file is opened here, and decides at the end whether it is closed.
    CTirbo* base = nullptr;
    LC_FILADM* pFil = nullptr;
    std::unique_ptr<CTirbo> egen;
    if (CLagAdmin* admin = HentLagAdmin())
        for (const LagPeker& l : admin->AlleLag())
            if (l->ErDatalag())
                if (LC_FILADM* f = l->Base().LC_FinnAapenFil(fil)) {
                    base = l->BasePeker();
                    pFil = f;
                    break;
                }
    if (!base) {
        // Opening makes a missing file; only an existing one is read.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(UT_TilPath(fil), ec)) {
            HL_ModulMelding(u"KOVLA", 17, u"LesRegionFraFil", fil);
            return false;
        }
        egen = LagNyBase();
        int16_t status = 0;
        if (!egen || !egen->LC_OpenSos(fil, LC_IDX_BYGG, 0, &pFil, &status) || !pFil) {
            // A failed opening may still have left a file record, which is closed before the base
            // goes.
            if (egen && pFil)
                egen->LC_CloseDatafil(pFil, 1, 1);
            HL_ModulMelding(u"KOVLA", 17, u"LesRegionFraFil", fil);
            return false;
        }
        base = egen.get();
    }
    std::unique_ptr<LC_UTVALG_BLOKK> blokk = base->LC_NyUtvalgBlokk();
    if (!linje3.empty()) {
        // The lines build on each other: first both kinds of face, then the property. Without a
        // property the block stays empty, and the group name decides in the loop.
        base->LC_AppUtvalgLinje(blokk.get(), u"VELG .FLATE AL", 1);
        base->LC_AppUtvalgLinje(blokk.get(), u".ELLER .MULTIFLATE AL", 1);
        base->LC_AppUtvalgLinje(blokk.get(), linje3, 1);
    }
    const LC_BASEBLOKK* bb = base->LC_GetBase();
    region.koordsys = (bb && bb->ucFellesSys) ? bb->sFellesKoordsys : pFil->TransPar.Koordsys;
    int16_t hvor = 0;
    double e = 0, eh = 0, ed = 0;
    base->LC_GetCurEnhet(pFil, &hvor, &e, &eh, &ed);
    region.toleranse = e;
    if (enhet)
        *enhet = e;
    CTirboOgrMapping mapping(base);
    OGRGeometryCollection samling;
    int deler = 0;
    LC_BGR g;
    base->LC_InitNextBgr(&g);
    while (base->LC_NextBgr(&g, false) && !LJ_ErAvbrutt()) {
        // A layer's base may hold several files; groups from the others are passed over.
        if (g.pFil != pFil || g.lNr <= 0)
            continue;
        LC_GR_PARA para;
        if (!base->LC_RxGrRec(&g, LC_LES_RB, &para))
            continue;
        const bool flate = para.sGrNavn == L_FLATE || para.sGrNavn == L_MULTIFLATE;
        // LC_TestUtvalg takes no group and tests the one just read, so the reading must come
        // first.
        const bool ta = linje3.empty() ? flate : base->LC_TestUtvalg(blokk.get()) != 0;
        if (!ta)
            continue;
        if (std::unique_ptr<OGRGeometry> geo = mapping.MapTilOgr(false)) {
            // Counted before the collection takes over the geometry.
            deler += regionAntallDeler(geo.get());
            samling.addGeometryDirectly(geo.release());
        }
    }
    if (!samling.IsEmpty()) {
        region.LeggTilForent(samling, deler, rapport ? u"Kopi/Flate på fil" : u"");
        // -9999 keeps the file's own system. The transformation comes after the dissolving, and
        // koordsys is changed with it so that it matches the coordinates.
        if (tilKoordsys != -9999 && tilKoordsys != region.koordsys && region.HentGeometri()) {
            mapping.Transformer(region.HentGeometri(), region.koordsys, tilKoordsys, region.toleranse);
            region.koordsys = tilKoordsys;
        }
    } else if (rapport) {
        HL_ModulMelding(u"KOVLA", 16, u"(LesRegionFraFil)",
                        verdi.empty() ? UT_Fmt(u" %s", navn) : UT_Fmt(u" %s \"%s\"", navn, verdi));
    }
    if (egen) {
        egen->LC_CloseDatafil(pFil, 1, 1);
    }
    return true;
}

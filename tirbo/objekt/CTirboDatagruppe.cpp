/*
 * Turns the group in the file base's buffer into an object with attributes and geometry, and
 * writes such an object back. Attributes are read line by line from the buffer; the geometry comes
 * after them, from a second read of the group through Bgr. Writing renews the name line, puts the
 * attributes below it and adds surface references after them. The buffer is shared with the base,
 * so a group must be current in it when attributes are read or the object is written. The GML
 * variant also writes points and saves the group, and lets an element of the attribute tree own
 * the geometry.
 */
#include "CTirboDatagruppe.h"

#include <algorithm>
#include <vector>

#include "CTirbo.h"
#include "CTirboGeometri.h"
#include "CTirboGeometriFlate.h"
#include "UT_Format.h"
#include "UT_Tekst.h"

namespace {

// Marks a missing height in the points built and collected here. SkrivGeometri compares against
// exactly this value and then leaves the height of the group's point alone.
constexpr double INGEN_HOYDE = -99999.0;

// A point geometry of point 1 of the buffer group; null without points.
std::unique_ptr<CTirboGeometri> punktGeometri(CTirbo& t, int32_t antPkt, uint16_t info)
{
    // The null goes on to SetGeometri, which then drops a geometry from an earlier read.
    if (antPkt < 1)
        return nullptr;
    auto p = std::make_unique<CTirboGeometriPunkt>(&t);
    double a = 0, n = 0;
    t.LC_GetTK(1, &a, &n);
    // Heights are fetched when the group says it has them; otherwise the point carries the marker.
    p->SettPunkt(a, n, (info & GI_NAH) ? t.LC_GetTH(1) : INGEN_HOYDE);
    return p;
}

} // namespace

// ---- CTirboDatagruppe ----

CTirboDatagruppe::CTirboDatagruppe(CTirbo* base) : Base(base) {}

// The order matters: LC_RxGr brings the group into the buffer, LesEgenskaper takes the attributes
// from there, and LesGeometri goes back to the group through Bgr. While a constructor runs,
// virtual calls stop at this class, so LeggTilLest puts what is read into Egenskaper. Without a
// base the object stays empty.
CTirboDatagruppe::CTirboDatagruppe(CTirbo* base, const LC_BGR& bgr) : Base(base), Bgr(bgr)
{
    if (!Base)
        return;
    const int16_t gnavn = Base->LC_RxGr(&Bgr, LC_LES_RB, nullptr, nullptr, nullptr);
    if (gnavn >= 0)
        Gnavn = gnavn;
    LesEgenskaper(false, false, false);
    LesGeometri();
}

CTirboDatagruppe::CTirboDatagruppe(CTirbo* base, int32_t gnavn, int32_t snr)
    : Base(base), Gnavn(gnavn == -1 ? L_OBJEKT : gnavn), Snr(snr)
{
}

// Defined here and not in the header, because deleting the geometries needs their full types,
// which the header only declares.
CTirboDatagruppe::~CTirboDatagruppe() = default;

bool CTirboDatagruppe::FinnEgenskap(uint64_t& pos, std::u16string_view navn)
{
    return FinnEgenskap(pos, navn, true);
}

bool CTirboDatagruppe::FinnEgenskap(uint64_t& pos, std::u16string_view navn, bool ignorerStorSmaa)
{
    return FinnIListe(Egenskaper, pos, navn, ignorerStorSmaa);
}

template <class E>
bool CTirboDatagruppe::LesEgenskaperSom(bool utenEgne, bool bareMedPunktum, bool storeBokstaver, uint16_t* info)
{
    if (!Base)
        return false;
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t inf = 0;
    const int16_t gnavn = Base->LC_GetGrPara(&antGi, &antPkt, &inf);
    if (gnavn < 0)
        return false;
    if (info)
        *info = inf;
    Gnavn = gnavn;
    Snr = Base->LC_GetSn();
    Base->LC_GetCurBgr(&Bgr);
    // Whether a line belongs to a reference can depend on the line before it, so the last answer
    // is handed to the next test. References are not attributes; they are written from the surface
    // geometry instead.
    bool forrigeRef = false;
    int16_t i = 2;
    while (i <= antGi) {
        const std::u16string_view linje = Base->LC_GetGiPeker(i);
        if (CTirbo::LC_ErRefLinje(linje, forrigeRef)) {
            forrigeRef = true;
            ++i;
            continue;
        }
        forrigeRef = false;
        std::u16string ord;
        UT_HentOrdStreng(linje, 0, nullptr, ord);
        // Capitals affect the comparison with the library's own names and nothing else; the
        // attribute is still read from the line as it stands.
        if (storeBokstaver)
            ord = UT_StoreBokstaverStreng(ord);
        if (linje.empty() || (utenEgne && ErSystemEgenskap(ord)) || (bareMedPunktum && linje[0] != u'.')) {
            ++i;
            continue;
        }
        auto e = std::make_unique<E>();
        e->Les(*Base, 2, i, antGi);
        LeggTilLest(std::move(e));
    }
    return true;
}

// The hook through which a subclass can place an attribute elsewhere than in the list.
void CTirboDatagruppe::LeggTilLest(std::unique_ptr<CEgenskap> egenskap)
{
    Egenskaper.push_back(std::move(egenskap));
}

bool CTirboDatagruppe::LesEgenskaper(bool utenEgne, bool bareMedPunktum, bool storeBokstaver)
{
    return LesEgenskaperSom<CEgenskap>(utenEgne, bareMedPunktum, storeBokstaver, nullptr);
}

// EgenGeometri owns and Geometri is the link that readers use. They part company when an attribute
// takes over the ownership: then EgenGeometri is empty while Geometri still points to the object.
void CTirboDatagruppe::SetGeometri(std::unique_ptr<CTirboGeometri> geometri)
{
    EgenGeometri = std::move(geometri);
    Geometri = EgenGeometri.get();
}

void CTirboDatagruppe::SetFlateGeometri(std::unique_ptr<CTirboGeometriMultiFlate> flate)
{
    EgenFlate = std::move(flate);
    FlateGeometri = EgenFlate.get();
}

// The name number decides which geometry is built. Point arrays are filled for the kinds that set
// ny, and surface and point groups are finished inside the switch. A group of another kind leaves
// an earlier geometry in place, and so does a failed read.
void CTirboDatagruppe::LesGeometri()
{
    if (!Base || Bgr.lNr < 0)
        return;
    CTirbo& t = *Base;
    int16_t antGi = 0;
    int32_t n = 0;
    uint16_t info = 0;
    const int16_t gnavn = t.LC_RxGr(&Bgr, LC_LES_RB, &antGi, &n, &info);
    if (gnavn < 0)
        return;
    Gnavn = gnavn;
    std::unique_ptr<CTirboGeometri> ny;
    switch (gnavn) {
    case L_LINJE:
    case L_KURVE:
    case L_TEKST:
        ny = std::make_unique<CTirboGeometriKurve>(&t);
        break;
    case L_BUEP:
        ny = std::make_unique<CTirboGeometriBue>(&t);
        break;
    case L_SIRKELP:
        ny = std::make_unique<CTirboGeometriSirkel>(&t);
        break;
    case L_SVERM:
        ny = std::make_unique<CTirboGeometriSverm>(&t);
        break;
    case L_FLATE:
    case L_MULTIFLATE:
        // An existing surface object is filled again and not replaced, so an attribute that owns
        // it and the link FlateGeometri keep pointing to the same object.
        if (!FlateGeometri)
            SetFlateGeometri(std::make_unique<CTirboGeometriMultiFlate>(&t));
        FlateGeometri->Les();
        SetGeometri(punktGeometri(t, n, info));
        break;
    case L_PUNKT:
    case L_SYMBOL:
        SetGeometri(punktGeometri(t, n, info));
        break;
    default:
        break;
    }
    if (ny) {
        const auto ant = static_cast<size_t>(n);
        auto ost = std::make_unique<double[]>(ant);
        auto nord = std::make_unique<double[]>(ant);
        std::unique_ptr<double[]> hoyde;
        // A null height array tells SkrivGeometri that the geometry has no heights.
        if (info & GI_NAH)
            hoyde = std::make_unique<double[]>(ant);
        // Point numbers in the buffer start at 1 and array places at 0, so point 1 goes to place
        // 0.
        for (int32_t i = 0; i < n; ++i) {
            t.LC_GetTK(i + 1, &ost[i], &nord[i]);
            if (hoyde)
                hoyde[i] = t.LC_GetTH(i + 1);
        }
        ny->SettKoordinater(static_cast<uint64_t>(n), std::move(ost), std::move(nord), std::move(hoyde));
        SetGeometri(std::move(ny));
    }
    if (Geometri)
        Geometri->SettEnhet(&Bgr);
}

// Callers must have checked Base and that a group is current. With surfaces present, their count
// settles the name: two or more give .MULTIFLATE, otherwise .FLATE, whatever Gnavn held before.
void CTirboDatagruppe::SkrivNavnelinje()
{
    if (FlateGeometri)
        Gnavn = FlateGeometri->AntallElementer() > 1 ? L_MULTIFLATE : L_FLATE;
    const int16_t antGi = Base->LC_AntGi();
    if (antGi > 1)
        Base->LC_DelGiL(2, static_cast<int16_t>(antGi - 1));
    const char16_t* navn = Base->LN_GetNavn(&Base->LC_GetStandardNavn(), static_cast<int16_t>(Gnavn));
    if (navn)
        Base->LC_PutGi(1, navn);
    Base->LC_PutSn(Snr);
}

void CTirboDatagruppe::SkrivGruppe()
{
    LC_BGR aktiv;
    // The reference fetched is not used; the call tests that the buffer holds a group to write
    // into.
    if (!Base || !Base->LC_GetCurBgr(&aktiv))
        return;
    SkrivNavnelinje();
    const auto k = static_cast<int16_t>(Egenskaper.size());
    if (k > 0) {
        // One line is made for each top-level attribute. SkrivGinfo fills the line it is given,
        // inserts more for sub-attributes and moves linje to the next waiting line.
        Base->LC_InsGiL(2, k);
        int16_t linje = 2;
        int16_t satt = 0;
        for (auto& e : Egenskaper)
            e->SkrivGinfo(*Base, linje, satt);
    }
    if (FlateGeometri)
        FlateGeometri->SkrivRef();
}

void CTirboDatagruppe::SlettEgenskap(uint64_t pos)
{
    SlettIListe(Egenskaper, pos);
}

// ---- CGMLDatagruppe ----

CGMLDatagruppe::CGMLDatagruppe(CTirbo* base) : CTirboDatagruppe(base)
{
    Egenskaper.reserve(15);
}

CGMLDatagruppe::~CGMLDatagruppe() = default;

// The owner is either the group or the element that carries the geometry. The element is asked
// when the group owns nothing, and must hold the very object Geometri points to, so that another
// geometry is not taken by mistake. The caller becomes the owner; null means there was none.
std::unique_ptr<CTirboGeometri> CGMLDatagruppe::TaUtAlleGeometri()
{
    std::unique_ptr<CTirboGeometri> g = std::move(EgenGeometri);
    if (!g && GeometriEgenskap && GeometriEgenskap->GetGeometri() == Geometri)
        g = GeometriEgenskap->TaUtGeometri();
    Geometri = nullptr;
    return g;
}

std::unique_ptr<CTirboGeometriMultiFlate> CGMLDatagruppe::TaUtAlleFlater()
{
    std::unique_ptr<CTirboGeometriMultiFlate> f = std::move(EgenFlate);
    // The null test on FlateGeometri is needed because an element without geometry would otherwise
    // compare equal to a missing surface. Equal addresses also show that the element holds the
    // group's surface object, which makes the cast down below valid.
    if (!f && FlateEgenskap && FlateEgenskap->GetGeometri() == static_cast<CTirboGeometri*>(FlateGeometri) &&
        FlateGeometri) {
        std::unique_ptr<CTirboGeometri> g = FlateEgenskap->TaUtGeometri();
        f.reset(static_cast<CTirboGeometriMultiFlate*>(g.release()));
    }
    FlateGeometri = nullptr;
    return f;
}

// The first attribute named exactly OBJTYPE is kept outside the list; a later one is added to the
// list like other attributes.
void CGMLDatagruppe::LeggTilLest(std::unique_ptr<CEgenskap> egenskap)
{
    auto* g = dynamic_cast<CGMLEgenskap*>(egenskap.get());
    if (g && !ObjtypeEgenskap && g->GetNavn() == u"OBJTYPE") {
        // Ownership moves from the base type pointer to the derived one. Nothing between the two
        // statements can throw, so the object is not lost.
        egenskap.release();
        ObjtypeEgenskap.reset(g);
        return;
    }
    Egenskaper.push_back(std::move(egenskap));
}

// The handover to the carrying elements needs GeometriEgenskap and FlateEgenskap to be set;
// without them the group stays the owner. Geometri and FlateGeometri keep their values through the
// move, so the getters work in both cases.
bool CGMLDatagruppe::LesGruppe(bool utenEgne, bool bareMedPunktum, bool storeBokstaver)
{
    if (!LesEgenskaperSom<CGMLEgenskap>(utenEgne, bareMedPunktum, storeBokstaver, &Info))
        return false;
    LesGeometri();
    // The attributes that carry the geometry take it over.
    if (FlateEgenskap && EgenFlate)
        FlateEgenskap->SetGeometri(std::move(EgenFlate));
    if (GeometriEgenskap && EgenGeometri)
        GeometriEgenskap->SetGeometri(std::move(EgenGeometri));
    return true;
}

// Unlike the base class method of the same name, this one takes an argument, also writes the
// points and ends with the write to file. The method is not virtual: a call through a base class
// pointer cannot reach it. OBJTYPE comes first and is written without kompakt.
bool CGMLDatagruppe::SkrivGruppe(bool kompakt)
{
    LC_BGR aktiv;
    if (!Base || !Base->LC_GetCurBgr(&aktiv))
        return false;
    SkrivNavnelinje();
    int16_t linje = 2;
    int16_t satt = 0;
    if (ObjtypeEgenskap) {
        int32_t niva = 2;
        ObjtypeEgenskap->SkrivGinfo(*Base, linje, satt, niva, false);
    }
    for (auto& e : Egenskaper) {
        // Starts afresh for each attribute, because SkrivGinfo takes the level by reference and
        // may change it.
        int32_t niva = 2;
        if (auto* g = dynamic_cast<CGMLEgenskap*>(e.get())) {
            g->SkrivGinfo(*Base, linje, satt, niva, kompakt);
        } else {
            // A plain attribute writes into an existing line, so one is made for it first. The GML
            // elements are called without such a line.
            Base->LC_InsGiL(linje, 1);
            ++satt;
            e->SkrivGinfo(*Base, linje, satt);
        }
    }
    if (FlateGeometri) {
        // The surface count is added to the lines already written before the limit is tested. When
        // the sum is too high the error names the group and the references are left out, but the
        // points and the group are still written.
        if (FlateGeometri->AntallElementer() + Base->LC_AntGi() > LC_MAX_GINFO_LINJER + 1) {
            const char16_t* navn = Base->LN_GetNavn(&Base->LC_GetStandardNavn(), static_cast<int16_t>(Gnavn));
            Base->LC_Error(1149, u"(CGMLDatagruppe::SkrivGruppe)",
                           UT_Fmt(u"%s %ld", navn ? navn : u"", static_cast<long>(Snr)));
        } else {
            FlateGeometri->SkrivRef();
        }
    }
    SkrivGeometri();
    return Base->LC_WxGr(LC_SKRIV_VENT) != 0;
}

// Collects the coordinates into one list first, whatever the geometry type, because the number of
// points decides how the buffer group is treated. A multi-curve becomes one unbroken row of
// points.
void CGMLDatagruppe::SkrivGeometri()
{
    if (!Geometri || !Base)
        return;
    CTirbo& t = *Base;
    struct Pkt {
        double a, n, h;
    };
    std::vector<Pkt> pkt;
    auto leggTil = [&](double a, double n, double h) { pkt.push_back({a, n, h}); };
    auto fraTabell = [&](const CTirboGeometri& g) {
        for (uint64_t i = 0; i < g.AntPkt() && g.Ost() && g.Nord(); ++i)
            leggTil(g.Ost()[i], g.Nord()[i], g.Hoyde() ? g.Hoyde()[i] : INGEN_HOYDE);
    };
    switch (Geometri->Type()) {
    case GEO_PUNKT: {
        const auto* p = static_cast<const CTirboGeometriPunkt*>(Geometri);
        leggTil(p->PunktOst(), p->PunktNord(), p->PunktHoyde());
        break;
    }
    case GEO_SVERM:
        // From GML a swarm holds its points as members, from a group in its
        // arrays.
        if (Geometri->AntallElementer() > 0) {
            for (int64_t i = 0; i < Geometri->AntallElementer(); ++i) {
                const CTirboGeometri* m = Geometri->GetElement(i);
                if (m && m->Type() == GEO_PUNKT) {
                    const auto* p = static_cast<const CTirboGeometriPunkt*>(m);
                    leggTil(p->PunktOst(), p->PunktNord(), p->PunktHoyde());
                }
            }
        } else {
            fraTabell(*Geometri);
        }
        break;
    case GEO_MULTIKURVE:
        for (int64_t i = 0; i < Geometri->AntallElementer(); ++i)
            if (const CTirboGeometri* m = Geometri->GetElement(i))
                fraTabell(*m);
        break;
    default:
        fraTabell(*Geometri);
        break;
    }
    // With as many points as the group has, the points are updated in place
    // so that their point information and node codes are kept; otherwise the
    // group gets new points.
    const auto ant = static_cast<int32_t>(pkt.size());
    if (t.LC_AntPkt() != ant) {
        if (t.LC_AntPkt() > 0)
            t.LC_DelKoL(1, t.LC_AntPkt());
        for (int32_t i = 0; i < ant; ++i)
            t.LC_AppKoL();
    }
    // A full group has been reported by the append.
    const int32_t plass = std::min(ant, t.LC_AntPkt());
    for (int32_t i = 0; i < plass; ++i) {
        t.LC_PutTK(i + 1, pkt[i].a, pkt[i].n);
        if (pkt[i].h != INGEN_HOYDE)
            t.LC_PutTH(i + 1, pkt[i].h);
    }
}

// Copies one element without value or sub-elements and then calls itself for the children, so the
// copy gets the same tree. An element that has the geometry or surface role in this group passes
// the role to its copy in mal, recognised by address. The parent link is set by hand because
// appending does not set it.
std::unique_ptr<CGMLEgenskap> CGMLDatagruppe::KopierEgenskap(const CGMLEgenskap* egenskap,
                                                             CGMLDatagruppe* mal) const
{
    if (!egenskap || !mal)
        return nullptr;
    auto kopi = CGMLEgenskap::NyKopi(*egenskap, false, false, false);
    if (egenskap == GeometriEgenskap)
        mal->GeometriEgenskap = kopi.get();
    if (egenskap == FlateEgenskap)
        mal->FlateEgenskap = kopi.get();
    for (size_t i = 0; i < egenskap->AntallUnderegenskaper(); ++i) {
        const auto* u = dynamic_cast<const CGMLEgenskap*>(egenskap->GetUnderegenskap(static_cast<int32_t>(i)));
        if (!u)
            continue;
        auto uk = KopierEgenskap(u, mal);
        uk->SetForelder(kopi.get());
        kopi->LeggTilUnderegenskap(std::move(uk));
    }
    return kopi;
}

// The OBJTYPE element keeps its value and is made active, while the other elements are copied
// empty. Entries made by RegistrerGeometri are not carried over; they point to elements of this
// object.
std::unique_ptr<CGMLDatagruppe> CGMLDatagruppe::KopierStruktur() const
{
    auto ny = std::make_unique<CGMLDatagruppe>(Base);
    ny->Gnavn = Gnavn;
    if (ObjtypeEgenskap) {
        ny->ObjtypeEgenskap = CGMLEgenskap::NyKopi(*ObjtypeEgenskap, false, true, true);
        SetAktiv(ny->ObjtypeEgenskap.get(), true, true);
    }
    for (const auto& e : Egenskaper)
        if (const auto* g = dynamic_cast<const CGMLEgenskap*>(e.get()))
            ny->Egenskaper.push_back(KopierEgenskap(g, ny.get()));
    return ny;
}

void CGMLDatagruppe::RegistrerGeometri(CGMLEgenskap* egenskap, int32_t gnavn)
{
    GeometriEgenskaper.emplace(gnavn, egenskap);
}

// Looks through the elements registered for the name number. While just optional elements have
// been seen, the one with the lowest level leads, and a tie keeps the earlier. The first mandatory
// one takes over even from a lower level: optional at level 2 followed by mandatory at level 4
// gives the latter. Null when nothing is registered.
CGMLEgenskap* CGMLDatagruppe::FinnGeometriEgenskapForGnavn(int32_t gnavn) const
{
    CGMLEgenskap* best = nullptr;
    int32_t bestNiva = 99999;
    bool settObligatorisk = false;
    const auto [fra, til] = GeometriEgenskaper.equal_range(gnavn);
    for (auto it = fra; it != til; ++it) {
        CGMLEgenskap* e = it->second;
        if (!e)
            continue;
        const int32_t niva = e->GetNiva();
        if (!settObligatorisk) {
            if (e->MinForekomst != 0) {
                settObligatorisk = true;
                best = e;
                bestNiva = niva;
            } else if (niva < bestNiva) {
                best = e;
                bestNiva = niva;
            }
        } else if (niva < bestNiva) {
            best = e;
            bestNiva = niva;
        }
    }
    return best;
}

// With 4 attributes and a hit at place 1, the next search looks at 2, 3, 0 and 1. Repeated names
// are thus found in turn, and the result depends on earlier calls.
CGMLEgenskap* CGMLDatagruppe::FinnEgenskap(std::u16string_view navn, std::u16string_view navnerom)
{
    const uint64_t n = Egenskaper.size();
    if (n == 0)
        return nullptr;
    const uint64_t start = SokeStart;
    auto sjekk = [&](uint64_t i) -> CGMLEgenskap* {
        auto* g = dynamic_cast<CGMLEgenskap*>(Egenskaper[i].get());
        if (g && g->ErLik(navn, navnerom)) {
            SokeStart = (i + 1) % n;
            return g;
        }
        return nullptr;
    };
    for (uint64_t i = start; i < n; ++i)
        if (CGMLEgenskap* g = sjekk(i))
            return g;
    // The extra test against n covers a list that has become shorter since the last hit: the first
    // loop then does nothing and this one looks at the whole list.
    for (uint64_t i = 0; i < start && i < n; ++i)
        if (CGMLEgenskap* g = sjekk(i))
            return g;
    return nullptr;
}

void CGMLDatagruppe::LeggTilEgenskap(std::unique_ptr<CEgenskap> egenskap)
{
    LeggTilIListe(Egenskaper, std::move(egenskap));
}

bool CGMLDatagruppe::SettInnEgenskap(std::unique_ptr<CEgenskap> egenskap, uint64_t pos)
{
    SettInnIListe(Egenskaper, std::move(egenskap), pos);
    return true;
}

std::unique_ptr<CEgenskap> CGMLDatagruppe::TaUtEgenskap(uint64_t pos)
{
    return TaUtAvListe(Egenskaper, pos);
}

// An id of null and an empty id are kept apart, so GetGmlId can return null for the first and an
// empty text for the second.
void CGMLDatagruppe::SetGmlId(const char16_t* id)
{
    HarGmlId = id != nullptr;
    GmlId = id ? id : u"";
}

void SetGeometriType(CTirboDatagruppe* gruppe, int32_t kode)
{
    if (!gruppe)
        return;
    // The code is the place in the table: 5 gives L_KURVE and 9 gives L_SVERM. A code outside 0 to
    // 9 leaves the name number as it was.
    static constexpr int32_t tabell[] = {L_MULTIFLATE, L_FLATE, L_OBJEKT, L_TRASE, L_OBJEKT,
                                         L_KURVE,      L_BUEP,  L_SIRKELP, L_PUNKT, L_SVERM};
    if (kode >= 0 && kode < static_cast<int32_t>(std::size(tabell)))
        gruppe->SetGnavn(tabell[kode]);
}

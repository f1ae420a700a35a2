// The extents the rest of the editor asks of the extract: the map window's
// box, the open extract's area and the box of an extract folder's files.
#include "GavloOmraade.h"

#include "CLagAdmin.h"
#include "CTirbo.h"
#include "Datafilaapning.h"
#include "GM_Geometri.h"
#include "cRegion.h"
#include "cTegneflate.h"

#include <QString>

#include <ogr_geometry.h>

#include <algorithm>
#include <filesystem>
#include <numbers>
#include <system_error>

namespace {

// The axes are taken separately, so the four corners may come in whatever order.
void kartOmraadeBoks(const double x[4], const double y[4], double& minA, double& minN, double& maxA, double& maxN)
{
    minA = *std::min_element(x, x + 4);
    maxA = *std::max_element(x, x + 4);
    minN = *std::min_element(y, y + 4);
    maxN = *std::max_element(y, y + 4);
}

} // namespace

// The outputs are written only when there is a screen surface; on false the caller's values are
// untouched.
bool HentKartvinduOmraade(double& minOst, double& minNord, double& maksOst, double& maksNord)
{
    CLagAdmin* admin = HentLagAdmin();
    const cTegneflate* f = admin ? admin->Skjermflate() : nullptr;
    if (!f)
        return false;
    double x[4] = {}, y[4] = {};
    f->HentVindu(&x[0], &y[0], &x[1], &y[1], &x[2], &y[2], &x[3], &y[3]);
    kartOmraadeBoks(x, y, minOst, minNord, maksOst, maksNord);
    const double rotasjon = f->HentRotasjon();
    if (rotasjon == 0.0)
        return true;
    // The corners turned back by the view's rotation, about the centre.
    double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
    // The angle goes from radians to 400 units per circle with its sign reversed: pi / 2 becomes
    // -100. The turned box is then joined with the first one, so the result can grow but not
    // shrink.
    GM_RoterRektangel(-rotasjon / std::numbers::pi * 200.0, 5, x, y, &a0, &n0, &a1, &n1);
    minOst = std::min(minOst, a0);
    minNord = std::min(minNord, n0);
    maksOst = std::max(maksOst, a1);
    maksNord = std::max(maksNord, n1);
    return true;
}

// The rings of an application region as polygons of a new region.
std::unique_ptr<cRegion> RegionFraRinger(const cRingRegion& ringer, int16_t koordsys)
{
    auto region = std::make_unique<cRegion>();
    region->Tom();
    region->koordsys = koordsys;
    for (const auto& ring : ringer.Ringer()) {
        if (ring.size() < 3)
            continue;
        auto r = std::make_unique<OGRLinearRing>();
        for (const auto& [ost, nord] : ring)
            r->addPoint(ost, nord);
        // Repeats the first point at the end when the ring is open; a ring that is closed already
        // gets no extra point.
        r->closeRings();
        OGRPolygon p;
        // The polygon takes ownership of the ring, so the unique_ptr must let go of it or the ring
        // would be freed twice.
        p.addRingDirectly(r.release());
        region->LeggTilGeometri(&p);
    }
    return region;
}

// Two areas that do not overlap give an empty region, not nullptr. The difference matters to
// PunktIKontrollRegion, which accepts every point for nullptr but none for an empty region.
std::unique_ptr<cRegion> HentUttrekksomraade()
{
    CLagAdmin* admin = HentLagAdmin();
    const int16_t koordsys = admin ? admin->HentKoordsys() : static_cast<int16_t>(-9999);
    std::unique_ptr<cRegion> utsnitt = RegionFraRinger(HentUttrekksregion(), koordsys);
    std::unique_ptr<cRegion> oppgave = RegionFraRinger(HentOppgaveregion(), koordsys);
    const bool harUtsnitt = !utsnitt->ErTom(), harOppgave = !oppgave->ErTom();
    if (harUtsnitt && harOppgave) {
        auto ny = std::make_unique<cRegion>();
        ny->Tom();
        ny->koordsys = koordsys;
        // Intersection returns a new geometry that the caller owns, or nullptr when it fails. A
        // failure ends in the same empty region as areas without overlap.
        std::unique_ptr<OGRGeometry> snitt(oppgave->HentGeometri()->Intersection(utsnitt->HentGeometri()));
        if (snitt && !snitt->IsEmpty())
            ny->LeggTilGeometri(snitt.get());
        return ny;
    }
    if (harUtsnitt)
        return utsnitt;
    if (harOppgave)
        return oppgave;
    return nullptr;
}

bool PunktIKontrollRegion(const cRegion* region, double ost, double nord)
{
    if (!region)
        return true;
    const OGRMultiPolygon* g = region->HentGeometri();
    if (!g)
        return false;
    const OGRPoint p(ost, nord);
    return p.Intersects(g) != FALSE;
}

// The arrays are written only on success. Files that fail the ZOZO test or give no box are passed
// over without making the whole call fail.
bool FilenesOmraade(std::u16string_view uttrekksmappe, double ost[5], double nord[5])
{
    namespace fs = std::filesystem;
    std::error_code feil;
    const fs::path mappe{std::u16string(uttrekksmappe)};
    if (uttrekksmappe.empty() || !mappe.is_absolute())
        return false;
    bool funnet = false;
    double minA = 0, minN = 0, maxA = 0, maxN = 0;
    CTirbo base;
    // With the error code nothing is thrown for a folder that cannot be read: the loop has no
    // turns and the result is false. An error while stepping ends the loop, and the files counted
    // so far still give the box.
    for (fs::directory_iterator it(mappe, feil), slutt; !feil && it != slutt; it.increment(feil)) {
        if (!it->is_regular_file(feil))
            continue;
        const QString navn = QString::fromStdU16String(it->path().filename().u16string());
        if (!navn.endsWith(QStringLiteral(".sos"), Qt::CaseInsensitive) ||
            navn.compare(QStringLiteral("DBAUT.SOS"), Qt::CaseInsensitive) == 0)
            continue;
        const std::u16string sti = it->path().u16string();
        uint64_t sluttPos = 0;
        if (!base.HO_TestZOZO(sti, &sluttPos))
            continue;
        double a0 = 0, n0 = 0, a1 = 0, n1 = 0;
        if (!base.HO_GetOmr(sti, &a0, &n0, &a1, &n1))
            continue;
        // The first file sets the box instead of widening it, since the starting zeros would pull
        // it to the origin. Files spanning 100 to 200 and 150 to 300 give 100 to 300, not 0 to
        // 300.
        if (!funnet) {
            minA = a0, minN = n0, maxA = a1, maxN = n1;
            funnet = true;
        } else {
            minA = std::min(minA, a0), minN = std::min(minN, n0);
            maxA = std::max(maxA, a1), maxN = std::max(maxN, n1);
        }
    }
    if (!funnet)
        return false;
    // Lower left, lower right, upper right, upper left and the lower left again.
    const double o[5] = {minA, maxA, maxA, minA, minA};
    const double n[5] = {minN, minN, maxN, maxN, minN};
    std::copy(o, o + 5, ost);
    std::copy(n, n + 5, nord);
    return true;
}

/*
 * Keeps the clip edge as a linked list of points and mirrors its segments in a quad tree, so that
 * crossings can be looked up by box and inserted without a rebuild. A segment's payload in the
 * tree is its first point, while its tree entry hangs on its last point. The first search builds
 * the tree if ByggIndeks has not run; from then on SettInnPunkt changes list and tree together.
 * PunktIRing and LagRing read the list alone.
 */
#include "cKlippekant.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <ogr_geometry.h>

#include "GM_Geometri.h"

namespace {

// Halves away from zero, onto the grid of the resolution.
double kkRund(double v, double opplosning)
{
    // With a resolution of 0.5, 12.3 is 24.6 steps, rounds to 25 and becomes 12.5, while -1.25 is
    // -2.5 steps, rounds to -3 and becomes -1.5.
    return std::round(v / opplosning) * opplosning;
}

} // namespace

cKlippekant::cKlippekant(int16_t koordsys, double opplosning, const OGRLinearRing& ring)
    : koordsys_(koordsys), opplosning_(opplosning)
{
    for (int i = 0; i < ring.getNumPoints(); ++i) {
        cKantPunkt p;
        p.x_ = ring.getX(i);
        p.y_ = ring.getY(i);
        punkter_.push_back(p);
    }
}

cKlippekant::~cKlippekant()
{
    // The entries point into noder_, which is declared after tre_ and so destroyed before it; the
    // tree is emptied while its payloads still exist.
    tre_.Tom();
}

void cKlippekant::leggTilSegment(Node forste, Node andre)
{
    // The payload is a heap copy of the iterator, so its address holds when noder_ grows, and list
    // iterators stay valid through insertions.
    noder_.push_back(std::make_unique<Node>(forste));
    andre->post_ = tre_.LeggTil(std::min(forste->x_, andre->x_), std::min(forste->y_, andre->y_),
                                std::max(forste->x_, andre->x_), std::max(forste->y_, andre->y_),
                                noder_.back().get());
}

void cKlippekant::ByggIndeks()
{
    tre_.Tom();
    noder_.clear();
    double minX = std::numeric_limits<double>::max(), minY = minX;
    double maxX = -minX, maxY = -minX;
    for (cKantPunkt& p : punkter_) {
        // The entries these pointers named went with tre_.Tom().
        p.post_ = nullptr;
        minX = std::min(minX, p.x_);
        minY = std::min(minY, p.y_);
        maxX = std::max(maxX, p.x_);
        maxY = std::max(maxY, p.y_);
    }
    if (!punkter_.empty())
        tre_.SettOmraade(minX, minY, maxX, maxY);
    for (Node a = punkter_.begin(); a != punkter_.end() && std::next(a) != punkter_.end(); ++a)
        leggTilSegment(a, std::next(a));
    indeksBygd_ = true;
}

bool cKlippekant::SokSegmenter(double minX, double minY, double maxX, double maxY, std::vector<Node>& resultat)
{
    if (!indeksBygd_)
        ByggIndeks();
    std::vector<void*> treff;
    tre_.Sok(minX, minY, maxX, maxY, treff);
    resultat.clear();
    for (void* t : treff)
        resultat.push_back(*static_cast<Node*>(t));
    return !resultat.empty();
}

bool cKlippekant::Overlapper(double minX, double minY, double maxX, double maxY)
{
    if (!indeksBygd_)
        ByggIndeks();
    return tre_.SokOmraade(minX, minY, maxX, maxY);
}

cKlippekant::Node cKlippekant::SettInnPunkt(Node foer, Node etter, double x, double y, bool snap)
{
    cKantPunkt p;
    p.x_ = snap && opplosning_ > 0.0 ? kkRund(x, opplosning_) : x;
    p.y_ = snap && opplosning_ > 0.0 ? kkRund(y, opplosning_) : y;
    p.merket_ = true;
    const Node ny = punkter_.insert(etter, p);
    if (indeksBygd_ && etter != punkter_.end()) {
        if (etter->post_) {
            // The entry on etter covers the segment from foer, so it gives way to the two halves;
            // foer must be the point directly before etter.
            tre_.Fjern(etter->post_);
            etter->post_ = nullptr;
        }
        leggTilSegment(foer, ny);
        leggTilSegment(ny, etter);
    }
    return ny;
}

// Counts the ring's crossings with the half line towards larger x; an odd count is inside. For the
// square (0,0), (10,0), (10,10), (0,10), (0,0) and the point (5,5), the right side gives xs 10 and
// counts, the left gives xs 0 and does not, so the result is 1.
int cKlippekant::PunktIRing(double x, double y) const
{
    if (punkter_.empty())
        return 0;
    // 1 is a vertex above the point, 2 one level with it within 1e-6, 3 one below.
    auto side = [&](const cKantPunkt& p) { return std::fabs(p.y_ - y) < 1e-6 ? 2 : (y > p.y_ ? 3 : 1); };
    auto paa = [&](const cKantPunkt& p) { return GM_LikePunkt(p.x_, p.y_, x, y, 1e-5); };
    auto it = punkter_.begin();
    if (paa(*it))
        return -1;
    int naa = side(*it);
    int sistAv = 0;  // unset
    const cKantPunkt* forrige = &*it;
    int kryss = 0;
    for (++it; it != punkter_.end(); ++it) {
        const cKantPunkt& p = *it;
        if (paa(p))
            return -1;
        const int s = side(p);
        // A point on a level segment is on the ring as well.
        if (s == 2 && side(*forrige) == 2 && x >= std::min(p.x_, forrige->x_) - 1e-6 &&
            x <= std::max(p.x_, forrige->x_) + 1e-6)
            return -1;
        if (s != naa && ((naa != 2 && s != 2) || (naa == 2 && s != sistAv))) {
            const double dy = p.y_ - forrige->y_;
            if (dy != 0.0) {
                const double xs = forrige->x_ + (p.x_ - forrige->x_) * (y - forrige->y_) / dy;
                if (xs >= x - 1e-6) {
                    if (std::fabs(xs - x) < 1e-6)
                        return -1;
                    ++kryss;
                }
            }
        }
        if (sistAv == 0) {
            naa = s;
            sistAv = s;
        } else {
            naa = s;
            if (s != 2)
                sistAv = s;
        }
        forrige = &p;
    }
    return kryss % 2 ? 1 : 0;
}

std::unique_ptr<OGRLinearRing> cKlippekant::LagRing() const
{
    auto ring = std::make_unique<OGRLinearRing>();
    for (const cKantPunkt& p : punkter_)
        ring->addPoint(p.x_, p.y_);
    return ring;
}

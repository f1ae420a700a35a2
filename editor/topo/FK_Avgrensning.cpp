// The area-boundary check: the rings of every surface group as a table of
// segments, swept once by north for crossings, touches and overlaps, and the
// islands placed against their outer ring.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "CTirbo.h"
#include "CTirboGeometri.h"
#include "CTirboGeometriFlate.h"
#include "CTirboTjenester.h"
#include "FK_Flatekontroll.h"
#include "GM_Geometri.h"
#include "RapportFil.h"
#include "UT_Format.h"

namespace {

// Marks a missing height. Biter also puts it in the plan coordinates of a full circle, which has
// no end points.
constexpr double kAvgIngenHoyde = -99999.0;

// One straight segment, or one whole arc or circle, of a ring. "lav" and "hoy" are the ends with
// the lower and the higher point number, not the lower and higher ground, and they do not depend
// on the direction of travel. The min/max values are the bounding box that the sweep sorts and
// filters on. Coordinates are copied in because later reads replace the group held by the base.
struct FK_LINJEBIT {
    int32_t snr = 0;
    int32_t retning = 0;
    int32_t pnr = 0;  // the higher point number of the segment
    double minN = 0, minA = 0, maxN = 0, maxA = 0;
    double lavA = 0, lavN = 0, lavH = 0;
    double hoyA = 0, hoyN = 0, hoyH = 0;
    int32_t trinn = 0;  // id of the vertical step this segment follows
    int32_t id = 0;
    int32_t ringNr = 0;
    int32_t antPkt = 0;
    int16_t type = 0;
    int32_t elementNr = 0;
    bool forsteIElement = false;  // first segment of its element in travel
    bool sisteIElement = false;   // last segment of its element in travel
    LC_BGR bgr;
    bool Rett() const { return type == L_LINJE || type == L_KURVE; }
};

// One ring of the surface being checked. a, n and h hold the point where the last element ends,
// which is where the first must begin; Plassering uses the same point to place the ring. The ring
// pointer is borrowed from the multi-surface object local to Flate, so it must not be used after
// that call.
struct FK_RINGINFO {
    CTirboGeometriTrase* ring = nullptr;
    double a = 0, n = 0, h = kAvgIngenHoyde;
    bool ytre = false;
    // Serial number of the group that closes the ring, used to name the ring in the report.
    int32_t sisteSnr = 0;
    // Equals the record's index in m_ringer; Naboer and Berorer look the ring up by it.
    int32_t ringNr = 0;
    int32_t antElementer = 0;
    // Ring numbers this ring was found in contact with during the sweep; filled by Berorer and
    // read by Plassering.
    std::vector<int32_t> berorer;
};

// Reported point keys: the point rounded to the unit, for the whole run.
struct AvgNokkel {
    long long a, n;
    bool operator==(const AvgNokkel&) const = default;
};
struct AvgNokkelHash {
    size_t operator()(const AvgNokkel& k) const noexcept
    {
        // Multiplying one half before the xor keeps points with equal east and north keys from all
        // hashing to zero, as a plain xor would.
        return std::hash<long long>()(k.a) ^ (std::hash<long long>()(k.n) * 0x9E3779B97F4A7C15ull);
    }
};

// Holds what lives across surfaces: the open report, the counters and the set of reported points.
// The segment and ring tables belong to one surface and are rebuilt by Flate.
class AvgKjoring {
public:
    AvgKjoring(CTirbo& base, const FK_KONTEKST& k, bool hoyde, uint32_t farge, bool rapport)
        : m_base(base), m_k(k), m_hoyde(hoyde), m_farge(farge), m_skrivRapport(rapport)
    {
    }

    FK_AVGRENSNING_TELLERE t;

    // Checks one surface in a fixed order: read the rings into the tables, sort, sweep, then place
    // the islands. The placement needs the contacts that the sweep records, so the two cannot
    // change places.
    void Flate(const LC_BGR& flateBgr, LC_FILADM* pFil)
    {
        // Surfaces of the same data file share one open report. A new file closes the old report
        // and refreshes the name and the unit, which sets the tolerance for the point comparisons.
        // With reports turned off m_rapport stays unopened, and findings are still counted and
        // marked.
        if (pFil != m_fil) {
            m_rapport.Lukk();
            if (m_skrivRapport)
                m_rapport = AapneRapfil(m_base.LC_GetFiNa(pFil), u".fyf");
            m_fil = pFil;
            m_filnavn = m_base.LC_GetFiNa(pFil);
            // The fallback keeps the unit above zero, since NyNokkel divides by it.
            m_enhet = pFil->TransPar.Enhet > 0.0 ? pFil->TransPar.Enhet : 0.01;
        }
        m_base.LC_RxGr(&flateBgr, LC_LES_RB, nullptr, nullptr, nullptr);
        m_flateSnr = m_base.LC_GetSn();
        m_flateBgr = flateBgr;
        CTirboGeometriMultiFlate multi(&m_base);
        multi.Les();
        m_biter.clear();
        m_ringer.clear();
        // Half-open index ranges into m_ringer. A surface with an outer ring and two islands, read
        // first, gives 0 to 3.
        std::vector<std::pair<size_t, size_t>> flater;  // ring records of each surface
        for (int64_t i = 0; i < multi.AntallElementer(); ++i) {
            CTirboGeometriFlate* fl = multi.Flate(i);
            const size_t fra = m_ringer.size();
            // The outer ring goes in before the islands; Plassering expects it at the start of the
            // range.
            Ring(*fl->Ytre(), true);
            for (const auto& oy : fl->Oyer())
                Ring(*oy, false);
            flater.emplace_back(fra, m_ringer.size());
        }
        // Highest north first, which lets Sveip stop early. Travel order is lost here, so from now
        // on neighbours have to be recognised by ring, element and point numbers, not by position
        // in the table.
        std::stable_sort(m_biter.begin(), m_biter.end(),
                         [](const FK_LINJEBIT& a, const FK_LINJEBIT& b) { return a.maxN > b.maxN; });
        Sveip();
        m_biter.clear();
        for (const auto& [fra, til] : flater) {
            if (m_k.Avbrutt())
                break;
            Plassering(fra, til);
        }
        // Building the rings and testing arcs read other groups into the base, so the surface is
        // read again to leave it as the current group.
        m_base.LC_RxGr(&flateBgr, LC_LES_RB, nullptr, nullptr, nullptr);
    }

    void Lukk() { m_rapport.Lukk(); }

private:
    void Rapport(const std::u16string& linje)
    {
        if (!m_rapport.Aapen())
            return;
        // Some messages bring their own line ending and others do not; both end up with exactly
        // one added or kept.
        if (linje.ends_with(u"\r\n"))
            m_rapport.Skriv(linje);
        else
            m_rapport.Skriv(linje + u"\r\n");
    }

    void Merk(double a, double n)
    {
        if (m_k.merkPunkt)
            m_k.merkPunkt(a, n, 400, 5, 500, m_farge);
    }

    // True the first time a point is seen, and it stores the point as a side effect, so call it
    // last among the conditions for a finding. With unit 0.01, 12.336 and 12.344 both become 1234
    // and count as one. The set is not cleared between surfaces, so a fault on a shared boundary
    // is reported once.
    bool NyNokkel(double a, double n)
    {
        return m_nokler.insert(AvgNokkel{std::llround(a / m_enhet), std::llround(n / m_enhet)}).second;
    }

    bool Lik(double a1, double n1, double a2, double n2) const { return GM_LikePunkt(a1, n1, a2, n2, m_enhet); }

    // One ring: its record, its segments and the gaps between its elements.
    void Ring(CTirboGeometriTrase& ring, bool ytre)
    {
        const int64_t ant = ring.AntallElementer();
        // An empty ring gets no record, so a surface may have a range without an outer ring.
        if (ant == 0)
            return;
        FK_RINGINFO info;
        info.ring = &ring;
        info.ytre = ytre;
        info.ringNr = static_cast<int32_t>(m_ringer.size());
        info.antElementer = static_cast<int32_t>(ant);
        {
            // The end of the last element is fetched before the loop, because the first element
            // has to be compared with it to see whether the ring closes.
            const CTirboGeometriElement* siste = ring.Element(ant - 1);
            info.sisteSnr = siste->Snr;
            int32_t antPkt = 0;
            const int16_t type = siste->Bgr.lNr >= 0
                                     ? m_base.LC_RxGr(&siste->Bgr, LC_LES_RB, nullptr, &antPkt, nullptr)
                                     : int16_t{-1};
            // A full circle has no end, so its centre becomes the ring's test point.
            if (type == L_SIRKEL || type == L_SIRKELP) {
                double r = 0, s0 = 0, sv = 0;
                int16_t feil = 0;
                m_base.LC_BeregnBue(0, &info.a, &info.n, &r, &s0, &sv, &feil);
            } else if (type > 0 && antPkt > 0) {
                // A reversed element is travelled from its last point to its first and so ends at
                // point 1.
                const int32_t p = siste->Retning ? 1 : antPkt;
                m_base.LC_GetTK(p, &info.a, &info.n);
                info.h = m_base.LC_GetHoyde(p);
            }
        }
        m_ringer.push_back(info);
        // Segment ids start again at 1 in each ring, so they can be compared only between segments
        // of the same ring.
        int32_t idTeller = 0;
        // Id of a vertical step waiting for the segment after it. It is kept outside the element
        // loop so that a step at the end of one group reaches the first segment of the next.
        int32_t ventendeTrinn = 0;
        bool harForrige = false;
        double fA = 0, fN = 0, fH = 0;
        int32_t fPnr = 0, fSnr = 0;
        size_t forsteBit = m_biter.size();
        for (int64_t e = 0; e < ant; ++e) {
            const CTirboGeometriElement* el = ring.Element(e);
            int16_t antGi = 0;
            int32_t antPkt = 0;
            uint16_t ginfo = 0;
            const int16_t type =
                el->Bgr.lNr >= 0 ? m_base.LC_RxGr(&el->Bgr, LC_LES_RB, &antGi, &antPkt, &ginfo) : int16_t{-1};
            // A deleted or unreadable group is skipped, but the previous end is kept. The next
            // usable element is then compared across the hole and normally shows up as a gap too.
            if (type < 0 || (ginfo & GI_SLETTA) || m_base.LC_GetSn() <= 0) {
                Rapport(UT_Fmt(u"\"%s\"(%ld) : Flate %.ld refererer til gruppe som er sletta eller ugyldig.",
                               m_filnavn, m_flateSnr, m_flateSnr));
                ++t.ulovligRef;
                continue;
            }
            const int32_t snr = m_base.LC_GetSn();
            const size_t foer = m_biter.size();
            const int res = Biter(el, type, antPkt, info.ringNr, static_cast<int32_t>(e), &idTeller, &ventendeTrinn);
            if (res != 0) {
                HL_LoggFormatert(u"Kan ikke bygge linjebittabell for gruppe %ld \n", snr);
                if (res == 1)
                    Rapport(UT_Fmt(u"\"%s\"(%ld) : Kan ikke bygge linjebittabell for gruppe %.ld fordi kurven har "
                                   u"kun ett punkt.",
                                   m_filnavn, snr, snr));
                else if (el->Bgr == m_flateBgr)
                    Rapport(UT_Fmt(u"\"%s\"(%ld) : Flate %.ld refererer seg selv som flateavgrensning.", m_filnavn,
                                   snr, snr));
                else
                    Rapport(UT_Fmt(u"\"%s\"(%ld) : Kan ikke bygge linjebittabell for gruppe %.ld. Geometritypen er "
                                   u"ulovlig for flateavgrensning.",
                                   m_filnavn, snr, snr));
                ++t.ulovligRef;
                // The rest of the ring is left out after a group that cannot be a boundary.
                // Segments from the elements before it stay in the table and take part in the
                // sweep.
                break;
            }
            // A circle has no start or end to join, so neither it nor the element after it gets a
            // gap test against its neighbour.
            if (m_biter.size() == foer || type == L_SIRKEL || type == L_SIRKELP) {
                harForrige = false;
                continue;
            }
            // Start and end of the element in travel.
            const FK_LINJEBIT& fb = m_biter[foer];
            // Both are references into m_biter, so nothing may be added to the table while they
            // are in use.
            const FK_LINJEBIT& sb = m_biter.back();
            // With five points and reversed travel, the first segment has pnr 5 and the element
            // starts at its high end, point 5. The last segment has pnr 2 and the element ends at
            // its low end, point 1.
            const double sA = el->Retning ? fb.hoyA : fb.lavA, sN = el->Retning ? fb.hoyN : fb.lavN;
            const double sH = el->Retning ? fb.hoyH : fb.lavH;
            const int32_t sPnr = el->Retning ? antPkt : 1;
            if (harForrige) {
                if (!Lik(fA, fN, sA, sN)) {
                    Rapport(UT_Fmt(u"\"%s\"(%ld) : Gap mellom gruppe %.ld (punkt %.ld) og gruppe %.ld (punkt %.ld).",
                                   m_filnavn, snr, snr, sPnr, fSnr, fPnr));
                    Merk(sA, sN);
                    Merk(fA, fN);
                    ++t.gap;
                }
                // Heights are compared exactly, unlike the plan points. One joint can therefore
                // add both a plan gap and a height gap to the same counter.
                if (m_hoyde && sH != fH) {
                    Rapport(UT_Fmt(u"\"%s\"(%ld) : Høydegap mellom gruppe %.ld (punkt %.ld) og gruppe %.ld (punkt "
                                   u"%.ld).",
                                   m_filnavn, snr, snr, sPnr, fSnr, fPnr));
                    ++t.gap;
                }
            } else if (e == 0) {
                const bool punktGap = !Lik(info.a, info.n, sA, sN);
                if (punktGap) {
                    Rapport(UT_Fmt(u"\"%s\"(%ld) : Gap i ring ved starten av gruppe %.ld (punkt %.ld).", m_filnavn,
                                   snr, snr, sPnr));
                    Merk(sA, sN);
                    Merk(info.a, info.n);
                    ++t.gap;
                }
                // An outer ring gets the height test only when its plan points meet; an island
                // gets it either way.
                if (ytre && !punktGap && m_hoyde && sH != info.h) {
                    Rapport(UT_Fmt(u"\"%s\"(%ld) : Høydegap i ring ved starten av gruppe %.ld (punkt %.ld).",
                                   m_filnavn, snr, snr, sPnr));
                    ++t.gap;
                } else if (!ytre && m_hoyde && sH != info.h) {
                    Rapport(UT_Fmt(u"\"%s\"(%ld) : Høydegap mellom gruppe %ld (punkt %ld) og gruppe %ld.", m_filnavn,
                                   snr, snr, sPnr, info.sisteSnr));
                    ++t.gap;
                }
            }
            harForrige = true;
            fA = el->Retning ? sb.lavA : sb.hoyA;
            fN = el->Retning ? sb.lavN : sb.hoyN;
            fH = el->Retning ? sb.lavH : sb.hoyH;
            fPnr = el->Retning ? 1 : antPkt;
            fSnr = snr;
        }
        // A step in the ring's very last segment is followed by the ring's first segment, which
        // was built before the step was known and so is marked afterwards.
        if (ventendeTrinn && forsteBit < m_biter.size())
            m_biter[forsteBit].trinn = ventendeTrinn;
    }

    // The segments of one boundary group in travel order: 0, 1 (one point)
    // or 2 (not a boundary kind).
    int Biter(const CTirboGeometriElement* el, int16_t type, int32_t antPkt, int32_t ringNr, int32_t elementNr,
              int32_t* idTeller, int32_t* ventendeTrinn)
    {
        // The caller must have read the group just before, because the point and height calls
        // below work on the group held by the base.
        FK_LINJEBIT mal;
        mal.snr = m_base.LC_GetSn();
        mal.retning = el->Retning;
        mal.ringNr = ringNr;
        mal.antPkt = antPkt;
        mal.type = type;
        mal.bgr = el->Bgr;
        mal.elementNr = elementNr;
        const size_t foer = m_biter.size();
        if (type == L_LINJE || type == L_KURVE) {
            if (antPkt < 2)
                return 1;
            for (int32_t s = 0; s < antPkt - 1; ++s) {
                // For four points this gives 2, 3, 4 in forward travel and 4, 3, 2 in reverse. The
                // segment lies between points hoy - 1 and hoy in both cases.
                const int32_t hoy = el->Retning ? antPkt - s : s + 2;
                FK_LINJEBIT b = mal;
                b.pnr = hoy;
                m_base.LC_GetTK(hoy - 1, &b.lavA, &b.lavN);
                m_base.LC_GetTK(hoy, &b.hoyA, &b.hoyN);
                b.lavH = m_base.LC_GetHoyde(hoy - 1);
                b.hoyH = m_base.LC_GetHoyde(hoy);
                b.minA = std::min(b.lavA, b.hoyA);
                b.maxA = std::max(b.lavA, b.hoyA);
                b.minN = std::min(b.lavN, b.hoyN);
                b.maxN = std::max(b.lavN, b.hoyN);
                b.id = ++*idTeller;
                b.trinn = *ventendeTrinn;
                *ventendeTrinn = 0;
                // Two successive points in the same plan position are a vertical step if the
                // heights differ, and a double point if they do not. The zero-length segment goes
                // into the table in both cases.
                if (b.lavA == b.hoyA && b.lavN == b.hoyN) {
                    if (b.lavH != b.hoyH) {
                        *ventendeTrinn = b.id;
                    } else if (NyNokkel(b.lavA, b.lavN)) {
                        Rapport(UT_Fmt(u"\"%s\"(%.ld) : Doble punkt (%.ld og %.ld)", m_filnavn, b.snr, hoy - 1, hoy));
                        Merk(b.lavA, b.lavN);
                        ++t.doble;
                    }
                }
                m_biter.push_back(b);
            }
        } else if (type == L_BUE || type == L_BUEP || type == L_SIRKEL || type == L_SIRKELP) {
            FK_LINJEBIT b = mal;
            b.pnr = 2;
            b.lavH = b.hoyH = kAvgIngenHoyde;
            // An arc can bulge beyond the box of its end points, so its window comes from the
            // group itself.
            m_base.LC_GetGrWin(&el->Bgr, &b.minA, &b.minN, &b.maxA, &b.maxN);
            if (type == L_BUE) {
                double r = 0;
                int16_t stor = 0;
                m_base.LC_GetBuePar(0, &b.lavA, &b.lavN, &b.hoyA, &b.hoyN, &r, &stor);
            } else if (type == L_BUEP) {
                double ma = 0, mn = 0;
                m_base.LC_GetBuepPunkter(0, &b.lavA, &b.lavN, &ma, &mn, &b.hoyA, &b.hoyN);
            } else {
                // These coordinates lie far from ordinary map positions, so an intersection there
                // is not mistaken for an end of the circle.
                b.lavA = b.lavN = b.hoyA = b.hoyN = kAvgIngenHoyde;
            }
            b.id = ++*idTeller;
            b.trinn = *ventendeTrinn;
            *ventendeTrinn = 0;
            m_biter.push_back(b);
        } else {
            return 2;
        }
        if (m_biter.size() > foer) {
            // Set while the table is still in travel order; Naboer relies on these marks after the
            // sort.
            m_biter[foer].forsteIElement = true;
            m_biter.back().sisteIElement = true;
        }
        return 0;
    }

    // True when two segments follow each other in the ring and therefore share a point by
    // construction. ToRette uses it to leave out such normal joints.
    bool Naboer(const FK_LINJEBIT& a, const FK_LINJEBIT& b) const
    {
        if (a.ringNr != b.ringNr)
            return false;
        // The element number is compared as well, since the same group may occur twice in one
        // ring.
        if (a.bgr == b.bgr && a.elementNr == b.elementNr) {
            if (std::abs(a.pnr - b.pnr) == 1)
                return true;
            const int32_t antEl = m_ringer[static_cast<size_t>(a.ringNr)].antElementer;
            // A ring made of one closed group joins its first and last segments. With five points
            // those are pnr 2 and pnr 5.
            return antEl == 1 && ((a.pnr == 2 && b.pnr == a.antPkt) || (b.pnr == 2 && a.pnr == b.antPkt));
        }
        const int32_t antEl = m_ringer[static_cast<size_t>(a.ringNr)].antElementer;
        auto etter = [&](const FK_LINJEBIT& x, const FK_LINJEBIT& y) {
            // The modulo joins the last element to the first: with three elements, element 2 is
            // followed by element 0. Skipped elements keep their numbers, so those on either side
            // of one do not become neighbours.
            return x.sisteIElement && y.forsteIElement && (x.elementNr + 1) % antEl == y.elementNr;
        };
        return etter(a, b) || etter(b, a);
    }

    // Contact is entered in both lists together, so looking in one of them is enough to avoid
    // duplicates.
    void Berorer(int32_t ra, int32_t rb)
    {
        auto& la = m_ringer[static_cast<size_t>(ra)].berorer;
        auto& lb = m_ringer[static_cast<size_t>(rb)].berorer;
        if (std::find(la.begin(), la.end(), rb) != la.end())
            return;
        la.push_back(rb);
        lb.push_back(ra);
    }

    // Number of the segment end that lies at the point, or 0 when neither end does.
    static int32_t PunktNr(const FK_LINJEBIT& s, double a, double n, double enhet)
    {
        if (GM_LikePunkt(s.lavA, s.lavN, a, n, enhet))
            return s.pnr - 1;
        if (GM_LikePunkt(s.hoyA, s.hoyN, a, n, enhet))
            return s.pnr;
        return 0;
    }

    // Tells whether a shared point counts as a touch. Segments before and after a vertical step
    // meet in plan without a fault. If segment 4 leads to step 5 and segment 6 follows it, 6 has
    // trinn 5 and 4 has none, so the touch is dropped. When both follow steps of their own, 5 == 4
    // + 1 still gives them away.
    bool TrinnTillater(const FK_LINJEBIT& a, const FK_LINJEBIT& b) const
    {
        if (!a.trinn && !b.trinn)
            return true;
        if (!a.trinn || !b.trinn)
            return false;
        return !(a.trinn == b.id + 1 || b.trinn == a.id + 1);
    }

    // Replaces the group held by the base. Callers must work from the coordinates stored in the
    // segments, not from the current group.
    bool LesBue(const FK_LINJEBIT& s, GM_BUE* bue)
    {
        if (m_base.LC_RxGr(&s.bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
            return false;
        int16_t feil = 0;
        return m_base.LC_BeregnBue(0, &bue->sentrumOst, &bue->sentrumNord, &bue->radius, &bue->start, &bue->sveip,
                                   &feil);
    }

    // Returns the number of intersections away from the line's ends, including those reported
    // earlier. Sveip can then record the contact between the rings even when there is nothing new
    // to report.
    int BueSkjaering(const FK_LINJEBIT& rett, const FK_LINJEBIT& bue)
    {
        GM_BUE b{};
        if (!LesBue(bue, &b))
            return 0;
        double e[2], n[2];
        const int ant = GM_SkjaeringSirkelLinje(b, rett.lavA, rett.lavN, rett.hoyA, rett.hoyN, &e[0], &n[0], &e[1], &n[1]);
        int funnet = 0;
        for (int i = 0; i < ant; ++i) {
            // An intersection at an end of the line is where a line and an arc normally join, so
            // it is passed over.
            if (Lik(e[i], n[i], rett.lavA, rett.lavN) || Lik(e[i], n[i], rett.hoyA, rett.hoyN))
                continue;
            ++funnet;
            if (!NyNokkel(e[i], n[i]))
                continue;
            Rapport(UT_Fmt(u"\"%s\"(%.ld) : Skjæring mellom gruppe %.ld og %.ld", m_filnavn, rett.snr, rett.snr, bue.snr));
            ++t.skjaering;
            Merk(e[i], n[i]);
        }
        return funnet;
    }

    // Sorts a pair of straight segments into overlap, shared point, crossing or an end resting on
    // the other segment. The tests run in that order, and the first three return as soon as they
    // apply.
    void ToRette(const FK_LINJEBIT& a, const FK_LINJEBIT& b)
    {
        const int kode = GM_LinjerKrysser(a.lavA, a.lavN, a.hoyA, a.hoyN, b.lavA, b.lavN, b.hoyA, b.hoyN);
        const bool naboer = Naboer(a, b);
        double pa = 0, pn = 0;
        if (kode == 2 || kode == 3) {
            // Overlaps do not go through NyNokkel, so they are counted per pair of segments and
            // not per point.
            if (!naboer) {
                Rapport(UT_Fmt(u"\"%s\"(%ld) : Gruppe %ld og gruppe %ld overlapper\r\n", m_filnavn, a.snr, a.snr,
                               b.snr));
                ++t.overlapp;
            }
            return;
        }
        if (kode == 1) {
            if (naboer || a.ringNr != b.ringNr)
                return;
            if (!GM_SkjaeringSegmenter(a.lavA, a.lavN, a.hoyA, a.hoyN, b.lavA, b.lavN, b.hoyA, b.hoyN, &pa, &pn))
                return;
            // The step test must come first: NyNokkel stores the point, and a touch that is then
            // rejected would hide a later finding at the same place.
            if (!TrinnTillater(a, b) || !NyNokkel(pa, pn))
                return;
            Rapport(UT_Fmt(u"\"%s\"(%ld) : Gruppe %ld: Punkt %ld i gruppe %ld tangerer punkt %ld i gruppe %ld\r\n",
                           m_filnavn, a.snr, a.snr, PunktNr(a, pa, pn, m_enhet), a.snr, PunktNr(b, pa, pn, m_enhet),
                           b.snr));
            Merk(pa, pn);
            ++t.tangering;
            Berorer(a.ringNr, b.ringNr);
            return;
        }
        // Neighbours are not exempt here, so a crossing between them is still reported.
        if (GM_SkjaeringSegmenter(a.lavA, a.lavN, a.hoyA, a.hoyN, b.lavA, b.lavN, b.hoyA, b.hoyN, &pa, &pn)) {
            if (!NyNokkel(pa, pn))
                return;
            Merk(pa, pn);
            if (a.bgr == b.bgr)
                Rapport(UT_Fmt(u"\"%s\"(%ld) : Gruppe %ld krysser seg selv mellom punkt %ld og %ld\r\n", m_filnavn,
                               a.snr, a.snr, std::min(a.pnr, b.pnr) - 1, std::max(a.pnr, b.pnr)));
            else
                Rapport(UT_Fmt(u"\"%s\"(%ld) : Gruppe %ld krysser gruppe %ld mellom punkt %ld og %ld\r\n", m_filnavn,
                               a.snr, a.snr, b.snr, a.pnr - 1, a.pnr));
            ++t.skjaering;
            Berorer(a.ringNr, b.ringNr);
            return;
        }
        if (naboer)
            return;
        // End points lying inside the other segment.
        struct Ende {
            const FK_LINJEBIT* paa;
            const FK_LINJEBIT* mot;
            double a, n;
            int32_t pnr;
        };
        const Ende ender[4] = {{&b, &a, b.lavA, b.lavN, b.pnr - 1},
                               {&b, &a, b.hoyA, b.hoyN, b.pnr},
                               {&a, &b, a.lavA, a.lavN, a.pnr - 1},
                               {&a, &b, a.hoyA, a.hoyN, a.pnr}};
        int treff = 0;
        for (const Ende& e : ender) {
            double fa = 0, fn = 0;
            const FK_LINJEBIT& m = *e.mot;
            // The end counts when its foot point on the other segment coincides with it and it is
            // not at one of that segment's own ends.
            if (GM_Fotpunkt(m.lavA, m.lavN, m.hoyA, m.hoyN, e.a, e.n, &fa, &fn) != 2 || !Lik(fa, fn, e.a, e.n) ||
                Lik(e.a, e.n, m.lavA, m.lavN) || Lik(e.a, e.n, m.hoyA, m.hoyN))
                continue;
            // Counted before the duplicate test, so the parallel warning below still comes when
            // both points are already known.
            ++treff;
            if (!NyNokkel(e.a, e.n))
                continue;
            ++t.tangering;
            Merk(e.a, e.n);
            if (e.paa->bgr == m.bgr)
                Rapport(UT_Fmt(u"\"%s\"(%ld) : Gruppe %ld tangerer seg selv ved punkt %ld\r\n", m_filnavn, e.paa->snr,
                               e.paa->snr, e.pnr));
            else
                Rapport(UT_Fmt(u"\"%s\"(%ld) : Tangering mellom gruppe %ld og gruppe %ld ved punkt %ld\r\n", m_filnavn,
                               e.paa->snr, e.paa->snr, m.snr, e.pnr));
        }
        // Two ends resting on the other segment mean the two run along each other. The warning is
        // written to the report but adds nothing to the counters.
        if (treff >= 2)
            Rapport(UT_Fmt(u"\"%s\"(%ld) : Advarsel: Gruppe %ld og gruppe %ld er parallelle\r\n", m_filnavn, a.snr, a.snr,
                           b.snr));
    }

    void ToBuer(const FK_LINJEBIT& a, const FK_LINJEBIT& b)
    {
        GM_BUE ba{}, bb{};
        if (!LesBue(a, &ba) || !LesBue(b, &bb))
            return;
        double e[2], n[2];
        const int ant = GM_SkjaeringToSirkler(ba, bb, &e[0], &n[0], &e[1], &n[1]);
        for (int i = 0; i < ant; ++i) {
            // Intersections at the ends of the first arc are passed over as joints. The loop stops
            // at the first one elsewhere, so a pair gives at most one finding.
            if (Lik(e[i], n[i], a.lavA, a.lavN) || Lik(e[i], n[i], a.hoyA, a.hoyN))
                continue;
            if (NyNokkel(e[i], n[i])) {
                Rapport(UT_Fmt(u"\"%s\"(%ld) : Skjæring mellom gruppe %ld og %ld", m_filnavn, a.snr, a.snr, b.snr));
                ++t.skjaering;
                Merk(e[i], n[i]);
                Berorer(a.ringNr, b.ringNr);
            }
            break;
        }
    }

    // Compares each segment with those after it in the sorted table. If a.minN is 100 and the
    // following maxN values are 120, 105 and 98, the loop stops at 98, since the rest lie no
    // higher. The sort by falling maxN is a precondition; without it pairs would be missed.
    void Sveip()
    {
        for (size_t i = 0; i < m_biter.size(); ++i) {
            const FK_LINJEBIT& a = m_biter[i];
            for (size_t j = i + 1; j < m_biter.size() && m_biter[j].maxN >= a.minN; ++j) {
                const FK_LINJEBIT& b = m_biter[j];
                // Boxes that merely touch are let through, so contacts right on an edge are
                // tested.
                if (b.maxA < a.minA || b.minA > a.maxA)
                    continue;
                if (a.Rett() && b.Rett())
                    ToRette(a, b);
                else if (a.Rett() != b.Rett()) {
                    // BueSkjaering takes the straight segment first, whichever of the two came
                    // first in the table.
                    const FK_LINJEBIT& rett = a.Rett() ? a : b;
                    const FK_LINJEBIT& bue = a.Rett() ? b : a;
                    if (BueSkjaering(rett, bue) > 0)
                        Berorer(a.ringNr, b.ringNr);
                } else
                    ToBuer(a, b);
            }
        }
    }

    void TegnRing(const FK_RINGINFO& r, uint32_t farge)
    {
        if (!m_k.tegnGruppe)
            return;
        for (int64_t i = 0; i < r.ring->AntallElementer(); ++i)
            if (r.ring->Element(i)->Bgr.lNr >= 0)
                m_k.tegnGruppe(r.ring->Element(i)->Bgr, farge, 100);
    }

    // Places the islands of one surface by a single point each: the end of the ring's last
    // element, or the centre if that is a circle. Without an outer ring first in the range there
    // is nothing to place against.
    void Plassering(size_t fra, size_t til)
    {
        if (fra >= til || !m_ringer[fra].ytre)
            return;
        FK_RINGINFO& ytre = m_ringer[fra];
        for (size_t i = fra + 1; i < til; ++i) {
            const FK_RINGINFO& oy = m_ringer[i];
            // An island in recorded contact with the outer ring was already handled by the sweep,
            // and one point could not tell which side such a ring lies on.
            if (std::find(ytre.berorer.begin(), ytre.berorer.end(), oy.ringNr) != ytre.berorer.end())
                continue;
            if (ytre.ring->PunktInni(oy.a, oy.n) == 0) {
                Rapport(UT_Fmt(u"\"%s\"(%ld) : Ring utenfor Yttergrensa", m_filnavn, oy.sisteSnr));
                ++t.ringUtenfor;
                TegnRing(oy, m_farge);
            }
        }
        // Both orders of each pair are tried, because one island lying inside another does not
        // hold the other way round. An island inside two others is counted twice.
        for (size_t i = fra + 1; i < til; ++i)
            for (size_t j = fra + 1; j < til; ++j) {
                if (i == j)
                    continue;
                const FK_RINGINFO& annen = m_ringer[j];
                if (m_ringer[i].ring->PunktInni(annen.a, annen.n) == 1) {
                    Rapport(UT_Fmt(u"\"%s\"(%.ld) : Øy inni øy", m_filnavn, annen.sisteSnr));
                    // Nested islands share the counter for rings outside the surface.
                    ++t.ringUtenfor;
                    TegnRing(annen, 0x4DFF);
                }
            }
    }

    CTirbo& m_base;
    // Kept as a reference, so the context must outlive the run.
    const FK_KONTEKST& m_k;
    bool m_hoyde;
    uint32_t m_farge;
    bool m_skrivRapport;
    // Null at the start, so the first surface takes the branch that sets the file name, unit and
    // report.
    LC_FILADM* m_fil = nullptr;
    std::u16string m_filnavn;
    double m_enhet = 0.01;
    int32_t m_flateSnr = 0;
    LC_BGR m_flateBgr;
    CRapportFil m_rapport;
    std::vector<FK_LINJEBIT> m_biter;
    std::vector<FK_RINGINFO> m_ringer;
    std::unordered_set<AvgNokkel, AvgNokkelHash> m_nokler;
};

const char16_t* avgOrd(int32_t n, const char16_t* en, const char16_t* flere)
{
    // Zero takes the plural form: 0 skjæringer, 1 skjæring, 2 skjæringer.
    return n == 1 ? en : flere;
}

} // namespace

std::u16string FK_AvgrensningSammendrag(const FK_AVGRENSNING_TELLERE& t)
{
    // The arguments must follow the order of the placeholders; each count that has a word form is
    // followed by the word chosen from the same count.
    return UT_Fmt(u"Flateavgrensningsfeil: %d %s, %d gap, %d %s utenfor flate, %d %s punkt, %d ulovlige %s, %d %s og "
                  u"%d %s \r\n",
                  t.skjaering, avgOrd(t.skjaering, u"skjæring", u"skjæringer"), t.gap, t.ringUtenfor,
                  avgOrd(t.ringUtenfor, u"øy", u"øyer"), t.doble, avgOrd(t.doble, u"dobbelt", u"doble"), t.tangering,
                  avgOrd(t.tangering, u"tangering", u"tangeringer"), t.overlapp,
                  avgOrd(t.overlapp, u"overlapp", u"overlapper"), t.ulovligRef,
                  avgOrd(t.ulovligRef, u"referanse til ulovlig geometri for flateavgrensning",
                         u"referanser til ulovlige geometrier for flateavgrensning"));
}

int16_t FK_KontrollerAvgrensning(CTirbo& base, const FK_KONTEKST& k, bool nullstill, bool hoyde, uint32_t farge,
                                 bool skrivRapport, FK_AVGRENSNING_TELLERE* tellere)
{
    if (k.status)
        k.status(u"Søker etter avgrensingsfeil...");
    // Done before the run object opens its first report through AapneRapfil.
    if (skrivRapport)
        LagRapportFiler(base, u".fyf", nullstill);
    AvgKjoring kj(base, k, hoyde, farge, skrivRapport);
    LC_BGR b;
    base.LC_InitNextBgr(&b);
    while (base.LC_NextBgr(&b, false)) {
        // Cancelling ends the loop but not the function: the report is closed, and the counts so
        // far are logged and returned.
        if (k.Avbrutt()) {
            if (k.status)
                k.status(u"Kommandoen avbrutt!");
            break;
        }
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t type = base.LC_GetGrParaBgr(&b, &antGi, &antPkt, &info);
        if ((type != L_FLATE && type != L_MULTIFLATE) || !k.Med(b))
            continue;
        kj.Flate(b, b.pFil);
    }
    kj.Lukk();
    HL_Logg(FK_AvgrensningSammendrag(kj.t));
    if (tellere)
        *tellere = kj.t;
    // The sum is capped so that it fits the return type: 40000 findings return 32767 instead of a
    // negative number. The uncapped counts go out through tellere.
    return static_cast<int16_t>(std::min<int32_t>(kj.t.Sum(), INT16_MAX));
}

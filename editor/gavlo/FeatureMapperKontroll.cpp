// The checks of an extract file before its changes are sent: unique and single
// LOKALID, boundary rings without gaps, and no surface that refers to a
// deleted group. Every fault is reported per group and none stops a check, so
// the user sees all faults of a file at once.
#include <map>

#include "CTirboTjenester.h"
#include "FeatureMapper.h"
#include "FeatureMapperIntern.h"
#include "UT_Format.h"

using gavlo::forHvertElement;

// One walk keeps the first group seen for each LOKALID, and a later group with the same value is
// reported against that first one. Three groups sharing a value give two reports, both naming the
// first.
void FeatureMapper::checkUniqueLokalId()
{
    steg(u"Kontroll, unik LOKALID.");
    // The mode is changed for the walk and put back at the end. The callback's returns leave just
    // the callback, so an aborted walk restores the mode too.
    const int16_t forrige = m_base.LC_SetGavloModus(2);
    std::map<std::u16string, std::u16string> forste;
    forHverGruppe([&](const LC_BGR& bgr) {
        if (LJ_ErAvbrutt())
            return false;
        // This read makes the group current; the LOKALID search, navnelinje and LC_GetSn below
        // depend on it.
        if (m_base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) == L_HODE)
            return true;
        int16_t linje = 2;
        const char16_t* v = m_base.LC_GetGP(u"...LOKALID", &linje, m_base.LC_AntGi());
        if (!v)
            return true;
        // Copied, because the map must keep the value and the name after the walk has moved on to
        // other groups.
        const std::u16string verdi(v);
        const std::u16string navn = navnelinje();
        const int32_t snr = m_base.LC_GetSn();
        // The conflict report adds the file and the serial number itself.
        auto rapport = [&](const std::u16string& tekst) {
            gruppefeil(UT_Fmt(u"\"%s\"(%ld) : %s", m_filnavn, snr, tekst), tekst);
        };
        if (const auto it = forste.find(verdi); it != forste.end())
            rapport(UT_Fmt(u"Gruppe %s har samme LOKALID som %s", navn, it->second));
        else
            forste.emplace(verdi, navn);
        int16_t neste = static_cast<int16_t>(linje + 1);
        if (m_base.LC_GetGP(u"...LOKALID", &neste, m_base.LC_AntGi()))
            rapport(UT_Fmt(u"Gruppe %s har mer enn en LOKALID", navn));
        return true;
    });
    m_base.LC_SetGavloModus(forrige);
}

// Walks the ring once and compares each element's start with the end of the one before, then the
// last end with the first start. Elements that can't be read or have no points are skipped, so the
// neighbours on either side are compared with each other. Reading the elements changes the current
// group.
void FeatureMapper::checkIslandGaps(const CTirboGeometriRing& ring, std::u16string_view navn)
{
    struct Ende {
        double ost = 0, nord = 0;
        // Coordinates are compared exactly, without a tolerance.
        bool operator==(const Ende&) const = default;
    };
    Ende forsteStart, forrigeSlutt;
    int32_t forsteSnr = 0, forrigeSnr = 0;
    bool lest = false;
    for (int64_t i = 0; i < ring.AntallElementer(); ++i) {
        const CTirboGeometriElement* el = ring.Element(i);
        if (!el || !lesGruppe(el->Bgr) || m_base.LC_AntPkt() < 1)
            continue;
        Ende start, slutt;
        m_base.LC_GetTK(1, &start.ost, &start.nord);
        m_base.LC_GetTK(m_base.LC_AntPkt(), &slutt.ost, &slutt.nord);
        // A reversed element is followed backwards: stored from (0,0) to (10,0), it counts here as
        // starting in (10,0) and ending in (0,0).
        if (el->Retning)
            std::swap(start, slutt);
        if (!lest) {
            forsteStart = start;
            forsteSnr = el->Snr;
            lest = true;
        } else if (!(start == forrigeSlutt)) {
            gruppefeil(UT_Fmt(u"(%s) Feil mellom grupper: Gap mellom snr: %ld og snr: %ld!", navn, forrigeSnr, el->Snr),
                       UT_Fmt(u"Feil mellom grupper: Gap mellom snr: %ld og snr: %ld!", forrigeSnr, el->Snr));
        }
        forrigeSlutt = slutt;
        forrigeSnr = el->Snr;
    }
    // A single closed element passes, as its end equals its own start. A ring where nothing was
    // read reports nothing.
    if (lest && !(forrigeSlutt == forsteStart))
        gruppefeil(UT_Fmt(u"(%s) Feil mellom start og slutt: Gap mellom snr: %ld og snr: %ld!", navn, forsteSnr,
                          forrigeSnr),
                   UT_Fmt(u"Feil mellom start og slutt: Gap mellom snr: %ld og snr: %ld!", forsteSnr, forrigeSnr));
}

// Each ring must close on itself, so the outer ring and the islands are checked one by one and
// never against each other.
void FeatureMapper::checkRingGaps(const CTirboGeometriMultiFlate& flater, std::u16string_view navn)
{
    for (int64_t i = 0; i < flater.AntallElementer(); ++i) {
        const CTirboGeometriFlate* flate = flater.Flate(i);
        if (!flate)
            continue;
        checkIslandGaps(*flate->Ytre(), navn);
        for (const auto& oy : flate->Oyer())
            checkIslandGaps(*oy, navn);
    }
}

// The caller passes the surface's name, because lesGruppe makes the referenced group current and
// navnelinje then names that one. A deleted group referred to twice is reported twice.
void FeatureMapper::checkDeletedReferences(const CTirboGeometriMultiFlate& flater, std::u16string_view navn)
{
    forHvertElement(flater, [&](const CTirboGeometriElement& el) {
        if (!lesGruppe(el.Bgr) || !flaggVerdi().starts_with(u'S'))
            return;
        const std::u16string tekst = UT_Fmt(u"(%s) Ulovlig flate: Referert gruppe (%s) er slettet!", navn, navnelinje());
        gruppefeil(tekst, tekst);
    });
}

/*
 * Writes the coordinates of the groups matched in view to a text file, in two passes over the same
 * search: the first adds up point counts for the progress, the second writes. A surface is
 * resolved into outer ring and islands, whose boundary groups are read one by one into the base's
 * group buffer and written from there; other groups are written straight from the buffer. The
 * number formats must be set from the hit's file before its points are written. Counts go by
 * reference into the returned result, which also tells apart an output that would not open, one
 * that could not be completed and a cancelled run.
 */
#include "ListeXyz.h"

#include <optional>

#include "CTirbo.h"
#include "CTirboGeometriFlate.h"
#include "FilVerktoy.h"
#include "GM_Geometri.h"
#include "ListeJobber.h"
#include "ListeOppsett.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "Utf.h"

namespace {

// Compared exactly with what LC_GetHoyde returns. A point with this value gets two columns instead
// of three, so the number does not end up in the file as a height.
constexpr double kXyzIngenHoyde = -99999.0;

struct XyzSkriver {
    CTirbo& b;
    cErstattFil& f;
    XyzUtfall& u;
    std::u16string medH, utenH;
    bool noeSkrevet = false;

    // Must run before Punkter for a new hit, since the unit is taken from the hit's own file. The
    // doubled percent signs survive the first formatting: h = 2 and k = 1 give medH "%.2f %.2f
    // %.1f" and utenH "%.2f %.2f".
    void Formater(const LC_BGR& bgr)
    {
        int16_t hvor = 0;
        double e = 1, eh = 1, ed = 1;
        b.LC_GetCurEnhet(bgr.pFil, &hvor, &e, &eh, &ed);
        const int h = UT_AntDesimaler(e);
        const int k = UT_AntDesimaler(eh);
        medH = UT_Fmt(u"%%.%df %%.%df %%.%df", h, h, k);
        utenH = UT_Fmt(u"%%.%df %%.%df", h, h);
    }
    void Skille()
    {
        // The flag lasts for the whole run, so the file does not start with a "#" line.
        if (noeSkrevet)
            f.Skriv("#\r\n");
    }
    // The buffer group's points; without forste the sequence starts at its
    // second point (the first is the last of the ring's previous group).
    void Punkter(bool forste, bool snudd)
    {
        int16_t ngi = 0;
        int32_t npt = 0;
        uint16_t info = 0;
        b.LC_GetGrPara(&ngi, &npt, &info);
        const int32_t hopp = forste ? 0 : 1;
        for (int32_t i = hopp; i < npt; ++i) {
            // Points are numbered from 1. With npt = 4, reversed and not first, i runs from 1 to 3
            // and p becomes 3, 2, 1: point 4, the corner already written, is left out.
            const int32_t p = snudd ? npt - i : i + 1;
            double a = 0, n = 0;
            b.LC_GetTK(p, &a, &n);
            const double h = b.LC_GetHoyde(p);
            std::u16string linje;
            if (h != kXyzIngenHoyde) {
                linje = UT_Formater(medH, {UT_FmtArg(a), UT_FmtArg(n), UT_FmtArg(h)});
                ++u.medHoyde;
            } else {
                linje = UT_Formater(utenH, {UT_FmtArg(a), UT_FmtArg(n)});
                ++u.utenHoyde;
            }
            f.Skriv(plat::toUtf8(linje) + "\r\n");
            ++u.skrevet;
            noeSkrevet = true;
        }
    }
    // A ring: each group it refers to, in ring order.
    void Ring(const CTirboGeometriRing& ring)
    {
        for (int64_t i = 0; i < ring.AntallElementer(); ++i) {
            const CTirboGeometriElement* e = ring.Element(i);
            int16_t ngi = 0;
            int32_t npt = 0;
            uint16_t info = 0;
            // A successful read puts the boundary group in the buffer that Punkter takes its
            // points from, so nothing may read another group between the two. Elements that are
            // null, have a negative group number or fail to read are passed over.
            if (!e || e->Bgr.lNr < 0 || b.LC_RxGr(&e->Bgr, LC_LES_RB, &ngi, &npt, &info) < 0)
                continue;
            Punkter(i == 0, e->Retning != 0);
        }
    }
};

bool xyzErFlate(int16_t type)
{
    return type == L_FLATE || type == L_MULTIFLATE;
}

} // namespace

XyzUtfall ListXyz(const ListeMiljo& m, const std::u16string& navn)
{
    XyzUtfall u;
    const std::u16string sti = ListeFullSti(navn, m.arbeidskatalog, u"xyz");
    std::optional<cErstattFil> f;
    if (!sti.empty())
        f.emplace(UT_TilPath(sti));
    if (!m.base || !f || !f->Aapen()) {
        m.Melding(u"Fikk ikke åpnet utskriftsfil: " + sti);
        m.VisInfo();
        // Not "0 koordinater ... - OK": the file was not written.
        m.Feil(u"XYZ-filen \"" + sti + u"\" ble ikke skrevet");
        return u;
    }
    u.aapnet = true;
    CTirbo& b = *m.base;
    const auto gaa = [&](const std::function<void(const ListeTreff&)>& f2) {
        ListeGaaTreff(m, m.minA, m.minN, m.maxA, m.maxN, m.erMed, [&f2](const ListeTreff& t) {
            f2(t);
            return true;
        });
    };
    if (m.fremdrift)
        m.fremdrift(0);
    // The first pass gives the progress its whole.
    int64_t totalt = 0;
    gaa([&](const ListeTreff& t) {
        if (!xyzErFlate(t.type)) {
            totalt += t.npt;
            return;
        }
        CTirboGeometriMultiFlate mf(&b);
        if (!mf.Les())
            return;
        for (int64_t i = 0; i < mf.AntallElementer(); ++i) {
            const CTirboGeometriFlate* fl = mf.Flate(i);
            std::vector<const CTirboGeometriRing*> ringer{fl->Ytre()};
            for (const auto& o : fl->Oyer())
                ringer.push_back(o.get());
            for (const CTirboGeometriRing* ring : ringer)
                for (int64_t e = 0; e < ring->AntallElementer(); ++e) {
                    int16_t ngi = 0;
                    int32_t n = 0;
                    uint16_t info = 0;
                    // Whole boundary groups are counted, shared corners included: two groups of 3
                    // points count as 6 but give 5 lines. A failed lookup adds nothing.
                    if (b.LC_GetGrParaBgr(&ring->Element(e)->Bgr, &ngi, &n, &info) >= 0)
                        totalt += n;
                }
        }
    });
    m.Info(u"Skriver koordinater med høyde til fil, trykk [ESC] for å avbryte ...");
    XyzSkriver s{b, *f, u, {}, {}, false};
    int64_t grupper = 0;
    gaa([&](const ListeTreff& t) {
        s.Formater(t.bgr);
        if (xyzErFlate(t.type)) {
            // No group is passed in, so Les depends on the hit still being the current group. Ring
            // later replaces that group, which is why the surface is loaded before its rings are
            // written.
            CTirboGeometriMultiFlate mf(&b);
            if (mf.Les()) {
                for (int64_t i = 0; i < mf.AntallElementer(); ++i) {
                    const CTirboGeometriFlate* fl = mf.Flate(i);
                    s.Skille();
                    s.Ring(*fl->Ytre());
                    for (const auto& o : fl->Oyer()) {
                        s.Skille();
                        s.Ring(*o);
                    }
                }
            }
        } else {
            s.Skille();
            s.Punkter(true, false);
        }
        // Reported once per 1000 groups; the test on totalt prevents division by zero. With 2500
        // of 10000 points written the value is 25.
        if (++grupper % 1000 == 0 && m.fremdrift && totalt > 0)
            m.fremdrift(static_cast<int32_t>(u.skrevet * 100 / totalt));
    });
    u.avbrutt = m.Avbrutt();
    // Also reached after a cancel, so the points written until then are still completed into a
    // file, and the end text says AVBRUTT.
    if (!f->Fullfor()) {
        // A full disk or a failed close: no cut file and no "OK".
        u.skrivefeil = true;
        m.Melding(u"Fikk ikke skrevet utskriftsfil: " + sti);
        m.VisInfo();
        m.Feil(u"XYZ-filen \"" + sti + u"\" ble ikke skrevet");
        return u;
    }
    m.VisInfo();
    if (u.avbrutt)
        m.Feil(UT_Fmt(u"%ld koordinater med høyde skrevet til fil - AVBRUTT", u.skrevet));
    else
        m.Feil(UT_Fmt(u"%ld koordinater skrevet til fil (%ld med høyde, %ld uten høyde) - OK", u.skrevet,
                      u.medHoyde, u.utenHoyde));
    return u;
}

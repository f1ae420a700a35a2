/*
 * Turns points into surface groups and back, on top of the boundary tracing declared in
 * POL_Flate.h. POL_SentIgs and POL_LagNyeFlater hand points to POL_BeregnFlate, collect the rings
 * in a multi-surface and store it through POL_SkrivFlate. The side bits on the boundary groups are
 * shared between these steps, so a run first clears them or loads them from existing surfaces. The
 * base has one buffer group, so a step reads its group again after calls that may have replaced
 * it. The remaining routines find the surfaces that use a boundary, match coinciding groups and
 * manage a temporary helper surface around a whole file.
 */
#include "POL_Flategrupper.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "CTirbo.h"
#include "CTirboGeometri.h"
#include "CTirboGeometriFlate.h"
#include "CTirboTjenester.h"
#include "GM_Geometri.h"
#include "HL_Melding.h"
#include "KP_Nettverk.h"
#include "UT_Format.h"

namespace {

bool pgErFlate(int16_t type)
{
    return type == L_FLATE || type == L_MULTIFLATE;
}

void pgStatus(const POL_GRUPPE_KONTEKST& k, const std::u16string& tekst)
{
    if (k.status)
        k.status(tekst);
}

// Calls f for every element of every ring of the multi-surface.
template <class F>
void pgHvertElement(CTirboGeometriMultiFlate& multi, F&& f)
{
    // f is handed a whole ring, the outer one before its islands, and the callbacks loop over the
    // ring's elements themselves. The multi-surface must already be read, since the groups may be
    // replaced in the buffer while f runs.
    for (int64_t i = 0; i < multi.AntallElementer(); ++i) {
        CTirboGeometriFlate* fl = multi.Flate(i);
        f(*fl->Ytre());
        for (const auto& oy : fl->Oyer())
            f(*oy);
    }
}

} // namespace

// Draws one value per colour channel and repeats the whole draw until the colour differs from
// unngaa, so a caller can avoid getting the same colour twice in a row.
uint32_t POL_Farger::Neste(uint32_t unngaa)
{
    for (;;) {
        uint32_t farge = 0;
        for (int kanal = 0; kanal < 3; ++kanal) {
            const uint64_t v = m_rng();
            // Scales a 32-bit draw to 32..254 without a modulo: v = 2^31 gives 32 + 111 = 143, and
            // the largest v gives 32 + 222 = 254. The product needs the 64-bit v. The upper byte
            // of the colour stays 0.
            farge |= static_cast<uint32_t>(32 + ((223 * v) >> 32)) << (8 * kanal);
        }
        if (farge != unngaa)
            return farge;
    }
}

uint32_t POL_TilfeldigFarge(POL_Farger& farger)
{
    return farger.Neste();
}

// Forgets which sides are in use. The candidate bit, 17, lies above the bits named here and must
// survive, because POL_LagNyeFlater calls this first and reads the candidates afterwards.
void POL_NullstillBruk(CTirbo& base)
{
    base.LC_ClrBtAlle(POL_BIT_VENSTRE, POL_BIT_RING);
}

// Rebuilds the side bits from the surfaces already stored in the window: each one is read with its
// references, and every boundary element is marked in the direction the surface uses it. The
// result is false only when a side was claimed twice; an abort without a conflict returns true,
// with the bits marked so far.
bool POL_InitBrukTabell(CTirbo& base, const POL_GRUPPE_KONTEKST& k, bool fremdrift)
{
    CTirboHuskBgr husk(base);
    POL_NullstillBruk(base);
    if (fremdrift)
        pgStatus(k, u"Legg eks. flater i brukttab. [Esc]=avbryt");
    const std::vector<LC_BGR> treff = POL_GrupperIOmr(base, k.vindu[0], k.vindu[1], k.vindu[2], k.vindu[3]);
    bool konflikt = false;
    bool avbrutt = false;
    int32_t sistProsent = 0;
    for (size_t i = 0; i < treff.size(); ++i) {
        if (k.pol.Avbrutt()) {
            avbrutt = true;
            break;
        }
        const LC_BGR& b = treff[i];
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        if (!pgErFlate(base.LC_GetGrParaBgr(&b, &antGi, &antPkt, &info)) || !k.pol.IUtvalg(b))
            continue;
        // The references of the surface are needed in the buffer before multi.Les() can build the
        // rings; a surface without references has no boundary to mark and is passed over.
        if (base.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr) < 0 || base.LC_AntallRef() == 0)
            continue;
        CTirboGeometriMultiFlate multi(&base);
        if (!multi.Les())
            continue;
        pgHvertElement(multi, [&](CTirboGeometriTrase& ring) {
            for (int64_t e = 0; e < ring.AntallElementer(); ++e) {
                const CTirboGeometriElement* el = ring.Element(e);
                // Elements with a negative lNr have no group behind them and carry no bits. A
                // conflict does not stop the loop, so the remaining boundaries are still marked.
                if (el->Bgr.lNr >= 0 && !POL_MerkGr(base, el->Bgr, el->Retning, 0))
                    konflikt = true;
            }
        });
        const int32_t prosent = static_cast<int32_t>(100 * (i + 1) / treff.size());
        if (fremdrift && prosent >= sistProsent + 10) {
            // Rounds down to a whole ten so that the next message comes at the next ten. With 7
            // groups the first gives 14 and shows 10, the second gives 28 and shows 20, the third
            // gives 42 and shows 40.
            sistProsent = prosent - prosent % 10;
            pgStatus(k, UT_Fmt(u"Legg eks. flater i brukttab. [Esc]=avbryt %d%%", sistProsent));
        }
    }
    if (fremdrift) {
        if (avbrutt)
            pgStatus(k, u"Initiering av hjelpetabell AVBRUTT.");
        else if (konflikt) {
            const std::u16string t =
                u"Feil ved initiering av hjelpetabell: Det er feil i eksisterende flater, beregning avbrutt!";
            pgStatus(k, t);
            HL_LoggFormatert(u"%s\r\n", t);
        } else
            pgStatus(k, u"Initiering av hjelpetabell ferdig, OK.");
    }
    return !konflikt;
}

// Stores finished rings on an existing group and makes it a surface. The group is read back first
// because the tracing has left another one in the buffer, and SkrivRef must write its references
// into this one before LC_WxGr saves it. A group that can't be read is left as it is.
void POL_SkrivFlate(CTirbo& base, const LC_BGR& bgr, CTirboGeometriMultiFlate& multi)
{
    int16_t antGi = 0;
    if (base.LC_RxGr(&bgr, LC_LES_RB, &antGi, nullptr, nullptr) < 0)
        return;
    base.LC_PutGi(1, multi.AntallElementer() > 1 ? u".MULTIFLATE" : u".FLATE");
    for (int16_t l = 2; l <= base.LC_AntGi(); ++l) {
        std::u16string linje = base.LC_GetGi(l);
        if (linje.starts_with(u"..PTEMA ") || linje.starts_with(u"..LTEMA ")) {
            linje[2] = u'F';
            base.LC_PutGi(l, linje);
        }
    }
    multi.SkrivRef();
    base.LC_WxGr(LC_SKRIV_NAA);
}

// The reverse of POL_SkrivFlate for the group now in the buffer: the head goes back to a point or
// a swarm, the references are dropped and ..FTEMA becomes ..PTEMA. Returns 0 with nothing changed
// when the group is no surface, has no point or has info bit 0x100 set. The side bits on the old
// boundaries are not touched here; POL_FjernFlateMerking needs the references, so it has to run
// before this.
int16_t POL_FlateTilPunkt(CTirbo& base)
{
    int16_t antGi = 0;
    int32_t antPkt = 0;
    uint16_t info = 0;
    const int16_t type = base.LC_GetGrPara(&antGi, &antPkt, &info);
    if (!pgErFlate(type) || antPkt < 1 || (info & 0x100))
        return 0;
    base.LC_PutGi(1, type == L_FLATE ? u".PUNKT" : u".SVERM");
    base.LC_DelRef();
    for (int16_t l = 2; l <= base.LC_AntGi(); ++l) {
        std::u16string linje = base.LC_GetGi(l);
        if (linje.starts_with(u"..FTEMA ")) {
            linje[2] = u'P';
            base.LC_PutGi(l, linje);
        }
    }
    base.LC_WxGr(LC_SKRIV_NAA);
    return 1;
}

// Works on the surface in the buffer, which must have been read with its references. The rings are
// loaded in full before any marks are removed, so it doesn't matter that the buffer group may
// change on the way.
void POL_FjernFlateMerking(CTirbo& base)
{
    CTirboGeometriMultiFlate multi(&base);
    if (!multi.Les())
        return;
    pgHvertElement(multi, [&](CTirboGeometriTrase& ring) { POL_FjernMerking(base, ring); });
}

// Sets bit 1 on the surface itself and on every boundary group of its outer rings and islands. The
// surface keeps its bit even when its references can't be read.
void POL_MerkAvgrensning(CTirbo& base, const LC_BGR& bgr)
{
    base.LC_SetBt(&bgr, 1);
    if (base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
        return;
    CTirboGeometriMultiFlate multi(&base);
    if (!multi.Les())
        return;
    pgHvertElement(multi, [&](CTirboGeometriTrase& ring) {
        for (int64_t e = 0; e < ring.AntallElementer(); ++e)
            if (ring.Element(e)->Bgr.lNr >= 0)
                base.LC_SetBt(&ring.Element(e)->Bgr, 1);
    });
}

bool POL_PunktIFlategruppe(CTirbo& base, const LC_BGR& bgr, double ost, double nord)
{
    CTirboHuskBgr husk(base);
    if (!pgErFlate(base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr)))
        return false;
    CTirboGeometriMultiFlate multi(&base);
    return multi.Les() && multi.PunktIFlate(ost, nord) == 1;
}

// Tells whether another surface in the same file covers the point. A box of 0.1 to each side picks
// the surfaces worth testing, and the exact test is then made on their rings.
bool POL_PunktIAnnenFlate(CTirbo& base, const LC_BGR& bgr, double ost, double nord)
{
    std::vector<LC_BGR> treff;
    {
        // The search is finished and closed before the hits are tested, since each test reads
        // groups into the buffer.
        LC_GEOSOK sok;
        base.LC_SokOmrHeltall(&sok, ost - 0.1, nord - 0.1, ost + 0.1, nord + 0.1);
        LC_BGR b;
        for (int16_t ok = base.LC_SokFoerste(&sok, &b); ok; ok = base.LC_SokNeste(&sok, &b))
            treff.push_back(b);
        base.LC_AvsluttSok(&sok);
    }
    for (const LC_BGR& b : treff)
        if (b.pFil == bgr.pFil && !(b == bgr) && POL_PunktIFlategruppe(base, b, ost, nord))
            return true;
    return false;
}

// Builds a surface for every point, swarm or surface group with a point inside the search square.
// A group with several points gets one surface per point, and it is written only if all of them
// succeed. Returns the outcome of the last group tried, so one failure can be followed by a
// success. 0 means either that no group was tried or that the last one ended in a conflict.
int16_t POL_SentIgs(CTirbo& base, KP_NETTVERK& nett, double ost, double nord, const POL_GRUPPE_KONTEKST& k,
                    bool bekreft, double radius, bool hoppKandidater, POL_Farger& farger)
{
    const POL_OPPSETT& o = k.pol.oppsett;
    // Decides what counts as already used. Mode 1 starts with no sides taken, so only surfaces
    // made from here on can collide. Otherwise shared boundaries, when allowed, need just empty
    // bits, and when not allowed the existing surfaces are loaded into the bits first.
    if (o.BeregningsModus == 1)
        POL_NullstillBruk(base);
    else if (o.TillatOverliggendeSammeGrense)
        base.LC_ClrBtAlle(POL_BIT_VENSTRE, POL_BIT_KONFLIKT);
    else
        POL_InitBrukTabell(base, k, true);
    // A radius below 0.001, such as the 0.0 sent by POL_FlateRundtPunkt, means the default radius.
    const double r = radius >= 0.001 ? radius : k.standardRadius;
    const std::vector<LC_BGR> treff = POL_GrupperIOmr(base, ost - r, nord - r, ost + r, nord + r);
    int16_t resultat = 0;
    for (const LC_BGR& b : treff) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t type = base.LC_GetGrParaBgr(&b, &antGi, &antPkt, &info);
        if (!(type == L_PUNKT || type == L_SVERM || pgErFlate(type)) || antPkt < 1 || !k.pol.IUtvalg(b))
            continue;
        bool tatt = false;
        for (int32_t p = 1; p <= antPkt; ++p) {
            base.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
            double e = 0.0, n = 0.0;
            base.LC_GetTK(p, &e, &n);
            // The rectangle search finds groups by their extent, so a swarm can be hit with no
            // point near; the points themselves are tested here, with the edges of the square left
            // out.
            if (e > ost - r && e < ost + r && n > nord - r && n < nord + r) {
                tatt = true;
                if (!o.TillatOverliggende && POL_PunktIAnnenFlate(base, b, e, n)) {
                    pgStatus(k, u"Klarte ikke å lage polygon, punktet er inni annen aktiv flate.");
                    tatt = false;
                }
            }
        }
        if (!tatt)
            continue;
        base.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
        // A surface being rebuilt must give up its own sides first, or tracing the same boundaries
        // again would count as using them twice. The group was read just above because the marks
        // are found through its references.
        if (pgErFlate(type)) {
            POL_FjernFlateMerking(base);
            if (o.TillatOverliggendeSammeGrense)
                base.LC_ClrBtAlle(POL_BIT_VENSTRE, POL_BIT_KONFLIKT);
        }
        CTirboGeometriMultiFlate multi(&base);
        int16_t res = POL_OK;
        for (int32_t p = 1; p <= antPkt && res == POL_OK; ++p) {
            // Read again for each point: POL_BeregnFlate leaves a boundary group in the buffer,
            // and LC_GetTK would then take the coordinates from that one.
            base.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
            double e = 0.0, n = 0.0;
            base.LC_GetTK(p, &e, &n);
            auto flate = std::make_unique<CTirboGeometriFlate>(&base);
            res = POL_BeregnFlate(base, nett, e, n, b.pFil, *flate, k.pol, true, hoppKandidater);
            // A failed surface joins too, to be shown as far as it came; the
            // group is not written then.
            if (res != POL_AVBRUTT)
                multi.LeggTilFlate(std::move(flate));
        }
        resultat = res;
        if (res == POL_AVBRUTT) {
            POL_Melding(15, u"(POL_SentIgs)", u"");
            break;
        }
        if (res != POL_OK) {
            POL_TegnFlate(multi, k, true);
            pgStatus(k, res == POL_INGEN_GRUPPE   ? u"Klarte ikke å lage polygon, fant ikke gruppe til venstre"
                        : res == POL_IKKE_LUKKET  ? u"Klarte ikke å lage polygon, feil i nøsting"
                        : res == POL_FUNNET_IGJEN ? u"Klarte ikke å lage polygon, fant gruppe på nytt, se logfil"
                                                  : u"Klarte ikke å lage polygon");
            continue;
        }
        bool godtatt = true;
        // Asks only when the caller wants it and a link is set; otherwise the surface is accepted
        // at once. The rings are drawn as marked during the question and unmarked afterwards,
        // whatever the answer. A refusal skips the writing but leaves the outcome at 1.
        if (bekreft && k.bekreft) {
            base.LC_RxGr(&b, LC_LES_RB, nullptr, nullptr, nullptr);
            const std::u16string navn = base.LC_GetGi(1);
            POL_TegnFlate(multi, k, true);
            godtatt = k.bekreft(navn);
            POL_TegnFlate(multi, k, false);
        }
        if (godtatt) {
            POL_SkrivFlate(base, b, multi);
            if (o.VisningsModus && k.tegnFlate)
                k.tegnFlate(b, POL_TilfeldigFarge(farger));
        }
    }
    return resultat;
}

// Makes new surfaces along the candidate boundaries, each with the attributes of the template
// group mal. Every boundary is tried on its free sides: a test point is placed just beside it, the
// surface around that point is traced, and a new point group is turned into that surface. The side
// bits set by each tracing keep later boundaries from making the same surface again. The template
// is back in the buffer at the end.
void POL_LagNyeFlater(CTirbo& base, KP_NETTVERK& nett, const LC_BGR& mal, bool merk, bool hoppKandidater,
                      bool kjorForst, const POL_GRUPPE_KONTEKST& k, POL_Farger& farger)
{
    if (base.LC_RxGr(&mal, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
        return;
    double malOst = 0.0, malNord = 0.0;
    base.LC_GetTK(1, &malOst, &malNord);
    POL_NullstillBruk(base);
    if (kjorForst)
        POL_SentIgs(base, nett, malOst, malNord, k, false, 0.0, hoppKandidater, farger);
    const double enhet = mal.pFil && mal.pFil->TransPar.Enhet > 0.0 ? mal.pFil->TransPar.Enhet : 0.01;

    // Collected before any surface is made, because the loop below adds groups to the base and
    // would otherwise change what is being walked through.
    std::vector<LC_BGR> kandidater;
    LC_BGR b;
    base.LC_InitNextBgr(&b);
    while (base.LC_NextBgr(&b, false))
        if (base.LC_GetBt(&b, POL_BIT_KANDIDAT) && k.pol.IUtvalg(b))
            kandidater.push_back(b);

    // The surfaces made reach the file as one write, not two or three each.
    std::optional<CTirbo::Skriving> skriving;
    if (mal.pFil)
        skriving.emplace(base, mal.pFil);
    for (const LC_BGR& g : kandidater) {
        for (int pass = 0; pass < 2; ++pass) {
            if (k.pol.Avbrutt())
                break;
            // Read anew in each pass, as the pass before may have marked this boundary. Pass 0
            // takes the right side of a wholly unused group. Pass 1 takes the side that is left:
            // with only the right one used, hoyre becomes false and the left is tried; with only
            // the left used, the right. If pass 0 failed and marked nothing, pass 1 tries the
            // left.
            const bool venstreBrukt = base.LC_GetBt(&g, POL_BIT_VENSTRE) != 0;
            const bool hoyreBrukt = base.LC_GetBt(&g, POL_BIT_HOYRE) != 0;
            bool hoyre = true;
            if (pass == 0) {
                if (venstreBrukt || hoyreBrukt)
                    continue;
            } else {
                if (venstreBrukt && hoyreBrukt)
                    continue;
                hoyre = venstreBrukt;
            }
            int32_t antPkt = 0;
            if (base.LC_RxGr(&g, LC_LES_RB, nullptr, &antPkt, nullptr) < 0 || antPkt < 2)
                continue;
            // Picks a segment near the middle: 7 points give f = 3, the segment from point 3 to 4.
            // Three points give the first segment, and when that is shorter than 0.01 its
            // direction would be unreliable, so the second is used instead.
            int32_t f = antPkt < 3 ? 1 : antPkt / 2;
            double e1 = 0.0, n1 = 0.0, e2 = 0.0, n2 = 0.0;
            base.LC_GetTK(f, &e1, &n1);
            base.LC_GetTK(f + 1, &e2, &n2);
            if (antPkt == 3 && GM_Avstand(e1, n1, e2, n2) < 0.01) {
                f = 2;
                base.LC_GetTK(2, &e1, &n1);
                base.LC_GetTK(3, &e2, &n2);
            }
            double e = (e1 + e2) / 2.0, n = (n1 + n2) / 2.0;
            // Steps from the middle of the segment at a right angle to it, 100 gon for the right
            // side and 300 for the left. The step is a fifth of the coordinate unit, 0.002 for a
            // unit of 0.01, so the point stays close to this boundary and clear of its neighbours.
            GM_PolarPunkt(&e, &n, GM_RetningGon(e1, n1, e2, n2) + (hoyre ? 100.0 : 300.0), enhet / 5.0);

            auto flate = std::make_unique<CTirboGeometriFlate>(&base);
            const int16_t res = POL_BeregnFlate(base, nett, e, n, mal.pFil, *flate, k.pol, true, hoppKandidater);
            if (res != POL_OK) {
                HL_LoggFormatert(u"POL_LagNyeFlater: Klarte ikke å lage polygon, n:%.2f ø:%.2f\n", n, e);
                HL_LoggFormatert(u"Dump av nøstet polygon:\n");
                for (int64_t i = 0; i < flate->Ytre()->AntallElementer(); ++i) {
                    const CTirboGeometriElement* el = flate->Ytre()->Element(i);
                    HL_LoggFormatert(u"%12d\n", el->Retning ? -el->Snr : el->Snr);
                }
                continue;
            }
            double re = e, rn = n;
            // Must be worked out while flate still owns the rings; they are moved into the
            // multi-surface further down. re and rn start at the test point.
            const bool harRep = flate->BeregnRepPunkt(&re, &rn);
            LC_BGR ny;
            int32_t snr = 0;
            if (base.LC_NyGr(mal.pFil, u".PUNKT", &ny, &snr) < 0)
                continue;
            LC_GR_PARA para{};
            base.LC_CopyGrPara(&base, &mal, false, false, &para);
            // The copied template may bring any number of points, and the new group must have
            // exactly one: with 4 points, 3 are deleted from number 2 on, and with none, one is
            // added.
            if (base.LC_AntPkt() > 1)
                base.LC_DelKoL(2, base.LC_AntPkt() - 1);
            else if (base.LC_AntPkt() < 1)
                base.LC_AppKoL(1);
            base.LC_PutTK(1, e, n);
            base.LC_WxGr(LC_SKRIV_NAA);
            CTirboGeometriMultiFlate multi(&base);
            multi.LeggTilFlate(std::move(flate));
            POL_SkrivFlate(base, ny, multi);
            // The group was written with the test point, which lies almost on the boundary. When a
            // representative point was found it takes over here, after a new read because the
            // buffer can't be relied on to still have the new group.
            if (harRep) {
                base.LC_RxGr(&ny, LC_LES_RB, nullptr, nullptr, nullptr);
                base.LC_PutTK(1, re, rn);
                base.LC_WxGr(LC_SKRIV_NAA);
            }
            base.LC_SetBt(&ny, 6);
            base.LC_SetBt(&ny, 9);
            if (k.tegnFlate)
                k.tegnFlate(ny, k.pol.oppsett.VisningsModus ? POL_TilfeldigFarge(farger) : 0x00FF00u);
            if (merk)
                POL_MerkAvgrensning(base, ny);
        }
    }
    if (skriving)
        skriving->Fullfor();
    base.LC_RxGr(&mal, LC_LES_RB, nullptr, nullptr, nullptr);
}

// Builds a node network for this one call and runs POL_SentIgs on it without asking for
// confirmation. The network gets the same group filter as the tracing, and it has to be set before
// Bygg.
int16_t POL_FlateRundtPunkt(CTirbo& base, double ost, double nord, const POL_GRUPPE_KONTEKST& k,
                            POL_Farger& farger)
{
    pgStatus(k, u"Initierer hjelpetabell");
    KP_NETTVERK nett(base);
    nett.GruppeErIUtvalg = k.pol.gruppeErIUtvalg;
    nett.Bygg(0, false);
    pgStatus(k, u"Beregner flate...  [Esc] = Avbryt");
    return POL_SentIgs(base, nett, ost, nord, k, false, 0.0, false, farger);
}

void POL_TegnFlate(CTirboGeometriMultiFlate& multi, const POL_GRUPPE_KONTEKST& k, bool markert)
{
    if (!k.tegnElement)
        return;
    // The width goes to the drawing link in hundredths, rounded to the nearest: 0.35 becomes 35.
    const auto bredde = static_cast<int32_t>(std::lround(k.pol.oppsett.Linjebredde * 100.0));
    pgHvertElement(multi, [&](CTirboGeometriTrase& ring) {
        for (int64_t e = 0; e < ring.AntallElementer(); ++e)
            if (ring.Element(e)->Bgr.lNr >= 0)
                k.tegnElement(ring.Element(e)->Bgr, markert, bredde);
    });
}

namespace {

// The file's coordinate unit, 0.01 when it has none.
double pgEnhet(const LC_FILADM* pFil)
{
    return pFil && pFil->TransPar.Enhet > 0.0 ? pFil->TransPar.Enhet : 0.01;
}

// The groups of the file met by a search of the rectangle widened to whole
// units, gathered before any is read.
std::vector<LC_BGR> pgGrupperIFil(CTirbo& base, const LC_FILADM* pFil, double minA, double minN, double maxA,
                                  double maxN)
{
    std::vector<LC_BGR> treff;
    LC_GEOSOK sok;
    base.LC_SokOmrHeltall(&sok, minA, minN, maxA, maxN);
    LC_BGR b;
    for (int16_t ok = base.LC_SokFoerste(&sok, &b); ok; ok = base.LC_SokNeste(&sok, &b))
        if (b.pFil == pFil)
            treff.push_back(b);
    base.LC_AvsluttSok(&sok);
    return treff;
}

struct PgPunkt {
    double e = 0.0, n = 0.0;
};

// Copies the points of the buffer group so that another group can be read while they are compared.
// The base counts points from 1, the vector from 0.
std::vector<PgPunkt> pgPunkter(CTirbo& base)
{
    std::vector<PgPunkt> p(static_cast<size_t>(std::max<int32_t>(base.LC_AntPkt(), 0)));
    for (size_t i = 0; i < p.size(); ++i)
        base.LC_GetTK(static_cast<int32_t>(i + 1), &p[i].e, &p[i].n);
    return p;
}

// Walks the two point sequences from their common first point: equal points
// advance both; a point of one that lies on the other's current segment
// advances its own sequence only (with bareA, only a's points may). True
// when a is walked to its end on b, and with helt when b ends there too.
bool pgFolger(const std::vector<PgPunkt>& a, const std::vector<PgPunkt>& b, double t, bool bareA, bool helt)
{
    const auto lik = [t](const PgPunkt& p, const PgPunkt& q) { return GM_LikeKoordinater(p.e, p.n, q.e, q.n, t); };
    const auto paa = [&](const PgPunkt& p, const PgPunkt& s1, const PgPunkt& s2) {
        double fe = 0.0, fn = 0.0;
        return GM_Fotpunkt(s1.e, s1.n, s2.e, s2.n, p.e, p.n, &fe, &fn) == 2 && GM_LikeKoordinater(fe, fn, p.e, p.n, t);
    };
    // Example: a runs 0, 5, 10 along a line and b runs 0, 10. The next points 5 and 10 differ, 5
    // is nearer and lies on b's segment, so only i advances; then both reach 10, and a is done.
    // Each round advances at least one sequence or gives up, so the walk ends.
    size_t i = 0, j = 0;  // the last common point of each
    while (i + 1 < a.size() && j + 1 < b.size()) {
        const PgPunkt& na = a[i + 1];
        const PgPunkt& nb = b[j + 1];
        if (lik(na, nb)) {
            ++i;
            ++j;
            continue;
        }
        const PgPunkt& sist = a[i];
        const double da = std::hypot(na.e - sist.e, na.n - sist.n);
        const double db = std::hypot(nb.e - sist.e, nb.n - sist.n);
        if (da < db) {
            if (!paa(na, b[j], nb))
                return false;
            ++i;
        } else {
            if (bareA || !paa(nb, a[i], na))
                return false;
            ++j;
        }
    }
    return i + 1 == a.size() && (!helt || j + 1 == b.size());
}

} // namespace

// Finds at most two surfaces in the same file that refer to the group, and how each one uses it.
// Only surfaces near the group's first point are read, as a surface must extend to its own
// boundary. The codes are 1 for the whole outer ring, 2 for a part of it, 3 for a whole island and
// 4 for a part of one.
int16_t POL_FinnFlaterForGruppe(CTirbo& base, const LC_BGR& bgr, POL_FLATEBRUK funnet[2])
{
    CTirboHuskBgr husk(base);
    int32_t antPkt = 0;
    if (base.LC_RxGr(&bgr, LC_LES_RB, nullptr, &antPkt, nullptr) < 0 || antPkt < 1)
        return 0;
    const int32_t snr = base.LC_GetSn();
    double e = 0.0, n = 0.0;
    base.LC_GetTK(1, &e, &n);
    const double u = pgEnhet(bgr.pFil);
    int16_t antall = 0;
    for (const LC_BGR& f : pgGrupperIFil(base, bgr.pFil, e - u, n - u, e + u, n + u)) {
        if (f == bgr || !pgErFlate(base.LC_RxGr(&f, LC_LES_RB, nullptr, nullptr, nullptr)))
            continue;
        const int32_t antRef = base.LC_AntallRef();
        if (antRef < 1)
            continue;
        std::vector<int32_t> ref(static_cast<size_t>(antRef));
        int16_t linje = 0, pos = 0;
        const int32_t lest = base.LC_GetRef(ref.data(), antRef, &linje, &pos);
        ref.resize(static_cast<size_t>(std::clamp(lest, 0, antRef)));
        // The outer boundary, then each island between its start and end marks.
        int16_t bruk = 0;
        size_t start = 0;
        bool oy = false;
        // Runs one step past the end so that the last stretch is closed as well. For the
        // references 5, -6, start, 7, end, group 6 lies in an outer stretch of length 2 and gives
        // 2, while group 7 is alone in an island and gives 3. The sign is only the direction, so
        // both signs match.
        for (size_t i = 0; i <= ref.size() && bruk == 0; ++i) {
            const bool slutt = i == ref.size() || ref[i] == LC_REF_START || ref[i] == LC_REF_SLUTT;
            if (!slutt)
                continue;
            const size_t lengde = i - start;
            for (size_t j = start; j < i; ++j)
                if (ref[j] == snr || ref[j] == -snr)
                    bruk = static_cast<int16_t>((oy ? 3 : 1) + (lengde > 1 ? 1 : 0));
            if (i < ref.size())
                oy = ref[i] == LC_REF_START;
            start = i + 1;
        }
        if (bruk == 0)
            continue;
        funnet[antall++] = {f, bruk};
        if (antall == 2)
            break;
    }
    return antall;
}

// Looks for another group in the file that follows the same line as bgr, in either direction.
// Without enEnde both ends must meet and either group may have extra points along the way. With
// enEnde one shared end is enough: bgr must follow the other group to its own end, only bgr may
// have extra points, and the other may continue further.
bool POL_FinnSammenfallende(CTirbo& base, const LC_BGR& bgr, LC_BGR* funnet, double toleranse, bool enEnde,
                            const POL_GRUPPE_KONTEKST& k)
{
    CTirboHuskBgr husk(base);
    if (base.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) < 0)
        return false;
    const std::vector<PgPunkt> a = pgPunkter(base);
    if (a.empty())
        return false;
    const std::vector<PgPunkt> aSnudd(a.rbegin(), a.rend());
    const double t = toleranse > 0.0 ? toleranse : pgEnhet(bgr.pFil);
    const auto lik = [t](const PgPunkt& p, const PgPunkt& q) { return GM_LikeKoordinater(p.e, p.n, q.e, q.n, t); };
    for (const LC_BGR& g : pgGrupperIFil(base, bgr.pFil, a[0].e - t, a[0].n - t, a[0].e + t, a[0].n + t)) {
        if (g == bgr || !k.pol.IUtvalg(g))
            continue;
        const int16_t type = base.LC_RxGr(&g, LC_LES_RB, nullptr, nullptr, nullptr);
        // The comparison takes the line between two points as straight, which does not hold for
        // the arc and circle types, so they are passed over.
        if (type < 0 || (type >= L_BUE && type <= L_SIRKELP))
            continue;
        const std::vector<PgPunkt> b = pgPunkter(base);
        if (b.empty())
            continue;
        // From a shared first point; without enEnde the last points meet too.
        const auto prov = [&](const std::vector<PgPunkt>& x, const std::vector<PgPunkt>& y) {
            return lik(x.front(), y.front()) && (enEnde || lik(x.back(), y.back())) &&
                   pgFolger(x, y, t, enEnde, !enEnde);
        };
        const std::vector<PgPunkt> bSnudd(b.rbegin(), b.rend());
        // Without enEnde both ends are matched, so turning b alone covers both directions. With
        // enEnde the shared end may be either end of either group, which takes all four
        // combinations.
        if (prov(a, b) || prov(a, bSnudd) || (enEnde && (prov(aSnudd, b) || prov(aSnudd, bSnudd)))) {
            if (funnet)
                *funnet = g;
            return true;
        }
    }
    return false;
}

// True as soon as the rectangle crosses one side of the window, even if most of it is inside:
// 90..110 in a window of 0..100 counts as outside, while 90..100 does not.
bool POL_UtenforVindu(const double vindu[4], double minA, double minN, double maxA, double maxN)
{
    return minA < vindu[0] || minN < vindu[1] || maxA > vindu[2] || maxN > vindu[3];
}

// Puts a temporary frame around everything in the file and builds a surface from a point between
// the frame and the contents. It does so only when exactly one file is open. The base is kept by
// reference and must outlive this object, which deletes both groups through it.
POL_Hjelpeflate::POL_Hjelpeflate(CTirbo& base, const POL_GRUPPE_KONTEKST& k) : m_base(base)
{
    if (base.LC_AntallFiler() != 1)
        return;
    LC_FILADM* pFil = nullptr;
    base.LC_InitNextFil(&pFil);
    if (!base.LC_NextFil(&pFil, false) || !pFil)
        return;
    double minA = 0.0, minN = 0.0, maxA = 0.0, maxN = 0.0;
    // Read before the frame is added, so the frame can't widen its own measure. For contents from
    // 0 to 100 the frame runs from -10 to 110, and the point at -5, 105 lies between the two.
    base.LC_GetFiOm(pFil, &minA, &minN, &maxA, &maxN);
    int32_t snr = 0;
    if (base.LC_NyGr(pFil, u".KURVE", &m_ramme, &snr) < 0)
        return;
    base.LC_PutGi(base.LC_AppGiL(), u"..OBJTYPE Hjelpeflate");
    base.LC_AppKoL(5);
    const double p[5][2] = {{minA - 10, minN - 10}, {minA - 10, maxN + 10}, {maxA + 10, maxN + 10},
                            {maxA + 10, minN - 10}, {minA - 10, minN - 10}};
    for (int i = 0; i < 5; ++i)
        base.LC_PutTK(i + 1, p[i][0], p[i][1]);
    base.LC_PutKp(1, 1);
    base.LC_PutKp(5, 1);
    base.LC_WxGr(LC_SKRIV_NAA);
    if (base.LC_NyGr(pFil, u".PUNKT", &m_flate, &snr) < 0) {
        m_flate = LC_BGR{};
        return;
    }
    base.LC_PutGi(base.LC_AppGiL(), u"..OBJTYPE Hjelpeflate");
    base.LC_AppKoL(1);
    base.LC_PutTK(1, minA - 5, maxN + 5);
    base.LC_WxGr(LC_SKRIV_NAA);

    // A copy, so the caller's settings stay untouched. The group filter is dropped so that it
    // can't shut out the frame or the point, and drawing and confirmation of the surface are
    // turned off. The abort and status links remain.
    POL_GRUPPE_KONTEKST hk = k;
    hk.pol.oppsett.VisningsModus = 0;
    hk.pol.gruppeErIUtvalg = nullptr;
    hk.tegnFlate = nullptr;
    hk.bekreft = nullptr;
    POL_Farger farger(1);
    if (POL_FlateRundtPunkt(base, minA - 5, maxN + 5, hk, farger) == 0)
        POL_Melding(19, u"(3)", u"");
}

POL_Hjelpeflate::~POL_Hjelpeflate()
{
    Fjern();
}

void POL_Hjelpeflate::Fjern()
{
    // The surface goes before the frame it refers to. LC_DelGr deletes the group in the buffer, so
    // it runs only after a successful read. Resetting the handles makes a second call do nothing,
    // as when the destructor follows an explicit Fjern.
    for (LC_BGR* b : {&m_flate, &m_ramme}) {
        if (b->lNr >= 0 && m_base.LC_RxGr(b, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
            m_base.LC_DelGr();
        *b = LC_BGR{};
    }
}

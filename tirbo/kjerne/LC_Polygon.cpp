// Polygon descriptions: reading, writing and freeing the linked boundary
// lists of a surface group.
#include "LC_Polygon.h"

#include <algorithm>
#include <string>
#include <vector>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "LC_RefTekst.h"
#include "UT_Tekst.h"

// Overwrites the record without freeing anything. A polygon that already holds elements must go
// through LC_POL_FrigiPolygon instead, or they are lost.
void LC_POL_InitPolygon(CTirbo*, LC_POLYGON* pol)
{
    *pol = LC_POLYGON{};
}

void LC_InitBgrListe(CTirbo*, LC_BGR_LISTE* liste)
{
    *liste = LC_BGR_LISTE{};
}

// Appends at the end, so the list keeps the order of the calls. The new element belongs to omkrets
// and is freed with it; the returned pointer is only for looking at or changing it.
LC_POL_ELEMENT* LC_POL_LeggTilElement(CTirbo*, LC_POL_OMKRETS* omkrets, const LC_BGR* pBgr, int16_t retning,
                                      int32_t snr)
{
    auto* el = new LC_POL_ELEMENT;
    // Without a group reference the element keeps the default Bgr, and only direction and serial
    // number are filled in.
    if (pBgr)
        el->Bgr = *pBgr;
    el->sRetning = retning;
    el->lSnr = snr;
    el->pForrige = omkrets->pSisteElement;
    if (omkrets->pSisteElement)
        omkrets->pSisteElement->pNeste = el;
    else
        omkrets->pForsteElement = el;
    omkrets->pSisteElement = el;
    return el;
}

// Unlike LC_POL_LeggTilElement, this one needs a pBgr that is not null, since it is read without a
// test.
void LC_AppBgrListe(CTirbo*, LC_BGR_LISTE* liste, const LC_BGR* pBgr)
{
    auto* node = new LC_BGR_NODE;
    node->Bgr = *pBgr;
    node->pForrige = liste->pSiste;
    if (liste->pSiste)
        liste->pSiste->pNeste = node;
    else
        liste->pForste = node;
    liste->pSiste = node;
}

void LC_FrigiBgrListe(CTirbo*, LC_BGR_LISTE* liste)
{
    LC_BGR_NODE* n = liste->pForste;
    while (n) {
        // The link is read before the node is deleted, as it goes away with the node.
        LC_BGR_NODE* neste = n->pNeste;
        delete n;
        n = neste;
    }
    *liste = LC_BGR_LISTE{};
}

// el must be an element of this very omkrets. At either end of the list it is omkrets that is
// updated, so a wrong boundary would get its first or last pointer from another list.
void LC_POL_FjernElement(CTirbo*, LC_POL_OMKRETS* omkrets, LC_POL_ELEMENT* el)
{
    if (!el)
        return;
    if (el->pForrige)
        el->pForrige->pNeste = el->pNeste;
    else
        omkrets->pForsteElement = el->pNeste;
    if (el->pNeste)
        el->pNeste->pForrige = el->pForrige;
    else
        omkrets->pSisteElement = el->pForrige;
    delete el;
}

// Frees the elements only. The record and its pNesteOy and pForrigeOy links are left alone, so an
// island can be emptied and refilled while it stays in its chain.
void LC_FrigiListe(CTirbo*, LC_POL_OMKRETS* omkrets)
{
    LC_POL_ELEMENT* el = omkrets->pForsteElement;
    while (el) {
        LC_POL_ELEMENT* neste = el->pNeste;
        delete el;
        el = neste;
    }
    omkrets->pForsteElement = nullptr;
    omkrets->pSisteElement = nullptr;
}

// Islands are deleted as records, so they must have been made with new; the outer boundary is part
// of the polygon and only loses its elements. The polygon is empty afterwards and can be filled or
// freed again.
void LC_POL_FrigiPolygon(CTirbo* tirbo, LC_POLYGON* pol)
{
    LC_POL_OMKRETS* oy = pol->pForsteOy;
    while (oy) {
        LC_POL_OMKRETS* neste = oy->pNesteOy;
        LC_FrigiListe(tirbo, oy);
        delete oy;
        oy = neste;
    }
    LC_FrigiListe(tirbo, &pol->HovedPO);
    *pol = LC_POLYGON{};
}

namespace {

constexpr char16_t FINNES_IKKE[] = u"Snr. %ld er referert i \"%s : %s\", finnes ikke!\n";

// Looks a serial number up in the buffer group's file; false (reported)
// when no group has it.
bool finnSnr(CTirbo& t, LC_FILADM* pFil, int32_t snr, LC_BGR* pBgr)
{
    // A result below 0 or past the last group of the file both count as not found, and pBgr is
    // then left untouched.
    const int32_t nr = t.LI_GetSnr(pFil, snr);
    if (nr < 0 || nr >= pFil->lAntGr) {
        LC_MeldRefFeil(t, pFil, UT_Fmt(FINNES_IKKE, snr, pFil->Navn, t.LC_GetGiPeker(1)));
        return false;
    }
    *pBgr = LC_BGR{pFil, nr};
    return true;
}

// format must hold exactly two %s, for the file name and the first GINFO line of the group.
void meld(CTirbo& t, LC_FILADM* pFil, std::u16string_view format)
{
    LC_MeldRefFeil(t, pFil, UT_Fmt(format, pFil->Navn, t.LC_GetGiPeker(1)));
}

} // namespace

void LC_ForHverYtreRef(CTirbo* tirbo,
                       const std::function<void(const LC_BGR& bgr, int16_t retning, int32_t snr)>& gjor)
{
    CTirbo& t = *tirbo;
    LC_BGR akt;
    if (!t.LC_GetCurBgr(&akt))
        return;
    LC_FILADM* pFil = akt.pFil;
    std::vector<LC_REF_DEL> deler;
    bool forrige = false;
    for (int16_t l = 2; l <= t.LC_AntGi(); ++l) {
        const std::u16string linje(std::u16string_view(t.LC_GetGiPeker(l)).substr(0, LC_REF_MAKS_LINJE));
        // The answer for the previous line goes into the test of the next, because a line that
        // continues a reference block is recognised by what it follows.
        forrige = CTirbo::LC_ErRefLinje(linje, forrige);
        if (!forrige)
            continue;
        LC_DelRefTekst(linje, deler);
        for (const LC_REF_DEL& d : deler) {
            // Leaves the whole function, not just this line, so nothing after the first island
            // start is looked at.
            if (d.type == LC_REF_DEL::START)
                return;
            if (d.type != LC_REF_DEL::REF)
                continue;
            if (!d.harTall) {
                LC_MeldRefFeil(t, pFil, UT_Fmt(u"Ulovlig referanse \"%s\" i \"%s : %s\"\n", linje, pFil->Navn,
                                            t.LC_GetGiPeker(1)));
                continue;
            }
            LC_BGR bgr;
            if (finnSnr(t, pFil, d.snr, &bgr))
                gjor(bgr, d.minus ? 1 : 0, d.snr);
        }
    }
}

void LC_LesRefListe(CTirbo* tirbo, LC_POL_OMKRETS* omkrets)
{
    // Emptied first, so the list holds nothing old even when there is no current group to read
    // from.
    LC_FrigiListe(tirbo, omkrets);
    LC_ForHverYtreRef(tirbo, [&](const LC_BGR& bgr, int16_t retning, int32_t snr) {
        LC_POL_LeggTilElement(tirbo, omkrets, &bgr, retning, snr);
    });
}

// Keeps at most one open island in oy: while it is null, references go to the outer boundary,
// otherwise to that island. ":1 :-2 (:3) (:4 :5)" gives the outer elements 1 and 2, the latter
// with direction 1, and two islands with one and two elements.
void LC_POL_GetRef(CTirbo* tirbo, LC_POLYGON* pol)
{
    CTirbo& t = *tirbo;
    LC_BGR akt;
    if (!t.LC_GetCurBgr(&akt) || t.LC_AntGi() < 2)
        return;
    LC_FILADM* pFil = akt.pFil;
    LC_POL_OMKRETS* oy = nullptr;
    std::vector<LC_REF_DEL> deler;
    bool forrige = false;
    // The count is read anew on every step: expanding an island reads other
    // groups into the buffer and back.
    for (int16_t l = 2; l <= t.LC_AntGi(); ++l) {
        const std::u16string linje(std::u16string_view(t.LC_GetGiPeker(l)).substr(0, LC_REF_MAKS_LINJE));
        forrige = CTirbo::LC_ErRefLinje(linje, forrige);
        if (!forrige)
            continue;
        LC_DelRefTekst(linje, deler);
        for (const LC_REF_DEL& d : deler) {
            if (d.type == LC_REF_DEL::START) {
                if (oy) {
                    // The island already open stays open and receives the references that follow.
                    meld(t, pFil, u"Øy i øy i gruppe \"%s : %s\"\n");
                } else {
                    oy = new LC_POL_OMKRETS;
                }
            } else if (d.type == LC_REF_DEL::SLUTT) {
                if (!oy) {
                    meld(t, pFil, u"Øy i øy i gruppe \"%s : %s\"\n");
                } else if (!oy->pForsteElement) {
                    meld(t, pFil, u"Tom øy i gruppe \"()\" \"%s : %s\"\n");
                    // An island without elements never enters the polygon.
                    delete oy;
                    oy = nullptr;
                } else {
                    // Linked in only when it is closed, so the polygon never points at a half-read
                    // island.
                    oy->pForrigeOy = pol->pSisteOy;
                    if (pol->pSisteOy)
                        pol->pSisteOy->pNesteOy = oy;
                    else
                        pol->pForsteOy = oy;
                    pol->pSisteOy = oy;
                    oy = nullptr;
                }
            } else if (d.harTall) {
                LC_BGR bgr;
                if (!finnSnr(t, pFil, d.snr, &bgr))
                    continue;
                if (!oy) {
                    LC_POL_LeggTilElement(tirbo, &pol->HovedPO, &bgr, d.minus ? 1 : 0, d.snr);
                } else if (t.LI_GetGrt(pFil, bgr.lNr)->sGrNavn == L_FLATE) {
                    // A surface in an island stands for its outer boundary.
                    if (t.LC_RxGr(&bgr, LC_LES_RB, nullptr, nullptr, nullptr) >= 0)
                        LC_LesRefListe(tirbo, oy);
                    // The buffer may now hold the other surface, so the original group is read
                    // back before the walk goes on. Without this the next line count and line text
                    // would come from the wrong group.
                    t.LC_RxGr(&akt, LC_LES_RB, nullptr, nullptr, nullptr);
                } else {
                    LC_POL_LeggTilElement(tirbo, oy, &bgr, d.minus ? 1 : 0, d.snr);
                }
            }
        }
    }
    // An island still open is dropped.
    if (oy) {
        LC_FrigiListe(tirbo, oy);
        delete oy;
    }
}

// Adds reference lines to the buffer group without removing old ones. Negative numbers mark
// reversed groups. In the newer form, "..REF " would be written even with nothing to refer to;
// LC_POL_PutRef avoids that by returning early on an empty outer boundary.
void LC_SkrivRefBlokk(CTirbo& t, const std::vector<int32_t>& ytre, const std::vector<std::vector<int32_t>>& oyer,
                      const LC_REF_GRENSER& g)
{
    LC_BGR akt;
    if (!t.LC_GetCurBgr(&akt))
        return;
    LC_FILADM* pFil = akt.pFil;
    pFil->sZozoNivaBehov = std::max<int16_t>(pFil->sZozoNivaBehov, 4);
    const bool ny = pFil->sZozoVersjon >= 220;
    const std::u16string fortsett = ny ? u"" : u".. ";
    std::u16string linje = ny ? u"..REF " : u".. ";
    auto skriv = [&]() {
        const int16_t foer = t.LC_AntGi();
        const int16_t l = t.LC_AppGiL();
        // An unchanged line count means that no line was added, so there is nowhere to put the
        // text.
        if (l != foer)
            t.LC_PutGi(l, std::u16string_view(linje).substr(0, LC_REF_MAKS_LINJE));
        linje = fortsett;
    };
    auto blankSist = [&]() { return !linje.empty() && UT_ErBlank(linje.back()); };
    auto element = [&](int32_t snr, size_t grense) {
        // Tested before the element is added, so an element is never split by this test, and a
        // line may pass the limit by one element. With a limit of 71, a line of 70 characters
        // still takes " :12345" and ends at 77.
        if (linje.size() >= grense)
            skriv();
        // No blank after "(" or after an existing blank: outer 12 and -13 with the island 14, 15
        // become "..REF :12 :-13 (:14 :15)".
        if (!linje.empty() && !blankSist() && linje.back() != u'(')
            linje += u' ';
        linje += UT_Fmt(u":%ld", snr);
    };
    for (int32_t snr : ytre)
        element(snr, g.ytre);
    for (const auto& oy : oyer) {
        if (linje.size() >= g.oyStart)
            skriv();
        if (!linje.empty() && !blankSist())
            linje += u' ';
        linje += u'(';
        for (int32_t snr : oy)
            element(snr, g.oyElement);
        if (!linje.empty() && linje.back() == u'.')
            linje += u' ';
        linje += u')';
    }
    // In the older form ".. " is three characters of prefix, so a longer line is needed before
    // there is anything to write.
    if (ny ? !linje.empty() : linje.size() > 3)
        skriv();
}

int16_t LC_POL_PutRef(CTirbo* tirbo, const LC_POLYGON* pol)
{
    CTirbo& t = *tirbo;
    LC_BGR akt;
    if (!t.LC_GetCurBgr(&akt))
        return t.LC_AntGi();
    // Old references go before the outer boundary is tested, so an empty polygon clears the
    // group's references. Islands without an outer boundary are not written.
    t.LC_DelRef();
    if (!pol->HovedPO.pForsteElement)
        return t.LC_AntGi();
    auto liste = [](const LC_POL_OMKRETS& o) {
        std::vector<int32_t> v;
        // The direction goes back to a sign: serial number 12 with direction 1 is written as
        // ":-12".
        for (const LC_POL_ELEMENT* el = o.pForsteElement; el; el = el->pNeste)
            v.push_back(el->sRetning ? -el->lSnr : el->lSnr);
        return v;
    };
    std::vector<std::vector<int32_t>> oyer;
    for (const LC_POL_OMKRETS* oy = pol->pForsteOy; oy; oy = oy->pNesteOy)
        oyer.push_back(liste(*oy));
    // A line is written out before an outer element when it holds more than
    // 70 characters, before "(" at 68 and before an island element at 70.
    LC_SkrivRefBlokk(t, liste(pol->HovedPO), oyer, LC_REF_GRENSER{71, 68, 70});
    return t.LC_AntGi();
}

int16_t LC_POL_PunktIPolygon(CTirbo* tirbo, const LC_POLYGON* pol, double ost, double nord)
{
    if (!pol || !pol->HovedPO.pForsteElement)
        return 0;
    CTirboHuskBgr husk(*tirbo);
    // The scan line is moved off the point so that it misses vertices.
    const LC_FILADM* pFil = pol->HovedPO.pForsteElement->Bgr.pFil;
    // A thousandth of the unit of the first element's file: a unit of 0.01 moves the point 0.00001
    // both east and north.
    const double flytt = pFil ? pFil->TransPar.Enhet / 1000.0 : 0.0;
    int64_t kryss = 0;
    // Elements that were never resolved to a group are passed over and add no crossings.
    for (const LC_POL_ELEMENT* el = pol->HovedPO.pForsteElement; el; el = el->pNeste)
        if (el->Bgr.pFil && el->Bgr.lNr >= 0)
            kryss += tirbo->LC_TellKryssGr(&el->Bgr, ost + flytt, nord + flytt);
    // An odd number of crossings means inside: 3 gives 1, 2 gives 0. The sum does not depend on
    // the order or direction of the elements.
    return (kryss % 2) ? 1 : 0;
}

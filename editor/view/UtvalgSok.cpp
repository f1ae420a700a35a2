/*
 * Searches the foreground base by file, serial number, local id or property text and merges the
 * hits into the current selection. Hits are first marked with a work bit, and LC_KombinerBt then
 * merges that bit into kUtvalgBit by the mode from the settings; UtvalgFil leaves this step to
 * UtvalgAvslutt. Because of the two steps, a marking that fails leaves the selection as it was.
 * The cUtvalgBrytere objects stand in blocks of their own so that they are gone before the map is
 * redrawn.
 */
#include "UtvalgSok.h"

#include <unordered_set>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "FilVerktoy.h"
#include "GruppeFilter.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "UT_Tekst.h"
#include "Utvalg.h"
#include "VisVariabler.h"
#include "cAktGruppe.h"

namespace {

CTirbo* usBase() { return GF_Framgrunnsbase(); }

// The closing steps for searches that have already merged their bits themselves.
void usAvsluttUtenKombinering()
{
    GaaTilForsteIUtvalg();
    VisUtvalgStatus();
}

} // namespace

void UtvalgFil(const std::vector<LC_FILADM*>& filer)
{
    const UtvalgValg v = UtvalgHentValg();
    HL_StatusInfo(u"Utfører Fil-søk, vent . . .");
    CTirbo* b = usBase();
    if (!b)
        return;
    // Marks left from an earlier search would otherwise be taken as hits of this one.
    b->LC_ClrBtAlle(kUtvalgSokBit, kUtvalgSokBit);
    bool avbrutt = false;
    for (LC_FILADM* f : filer) {
        const int32_t siste = b->LC_FiLastGr(f);
        for (int32_t nr = 1; nr <= siste && !avbrutt; ++nr) {
            if (UtvalgAvbrutt()) {
                avbrutt = true;
                break;
            }
            const LC_BGR g{f, nr};
            int16_t gi = 0;
            int32_t pkt = 0;
            uint16_t info = 0;
            // Only the return value matters: -1 means that the number is passed over, and the
            // three outputs are not used.
            if (b->LC_GetGrParaBgr(&g, &gi, &pkt, &info) != -1)
                b->LC_SetBt(&g, kUtvalgSokBit);
        }
    }
    UtvalgAvslutt(*b, kUtvalgSokBit, v, avbrutt);
}

// Without a file nothing is searched, and only the redraw, the move to the first selected group
// and the status remain.
void UtvalgSerienummer(LC_FILADM* fil, int32_t minSnr, int32_t maxSnr)
{
    const UtvalgValg v = UtvalgHentValg();
    HL_StatusInfo(u"Utfører Snr-søk, vent . . .");
    CTirbo* b = usBase();
    if (!b)
        return;
    if (fil) {
        LC_SNRSOK sok;
        b->LC_SBSn(&sok, fil, minSnr, maxSnr);
        cUtvalgBrytere brytere(*b, v);
        // A negative result gives the message and skips the merge, so the selection stays
        // unchanged.
        if (b->LC_FASn(&sok) < 0) {
            UtvalgLeggTilMeldinger();
            HL_Melding(58, u"", u"");
        } else {
            b->LC_KombinerBt(kUtvalgSnrBit, kUtvalgBit, UtvalgKombineringsmodus(v));
            SlaPaUtvalgFilter();
        }
    }
    UtvalgTegnKartet();
    usAvsluttUtenKombinering();
}

std::vector<std::u16string> UtvalgLokalIdLinjer(std::u16string_view tekst)
{
    std::vector<std::u16string> ut;
    DelTekstILinjer(tekst, ut, true);
    return ut;
}

int32_t UtvalgLokalId(const UtvalgLokalIdPost& p)
{
    HL_StatusInfo(u"Utfører LokalId-utvalg, vent . . .");
    CTirbo* b = usBase();
    if (!b)
        return 0;
    const UtvalgValg v = UtvalgHentValg();
    const std::vector<std::u16string> linjer = UtvalgLokalIdLinjer(p.lokalId);
    // The set makes the test quick for each group, and an id listed twice cannot count a group
    // twice. Ids must match exactly, case included.
    const std::unordered_set<std::u16string> sett(linjer.begin(), linjer.end());
    b->LC_ClrBtAlle(kUtvalgSokBit, kUtvalgSokBit);
    int32_t treff = 0;
    {
        cUtvalgBrytere brytere(*b, v);
        LC_BGR g;
        b->LC_InitNextBgr(&g);
        while (!UtvalgAvbrutt() && b->LC_NextBgr(&g, false)) {
            LC_GR_PARA para;
            // LC_FinnGP and LC_SetBtGrRef are given no group and rely on the one read here, so the
            // read must come first in each round.
            if (!b->LC_RxGrRec(&g, LC_LES_RB, &para))
                continue;
            const char16_t* id = b->LC_FinnGP(u"...LOKALID");
            if (id && sett.contains(std::u16string(id))) {
                b->LC_SetBtGrRef(kUtvalgSokBit, 1);
                ++treff;
            }
        }
    }
    // Asked again because the loop also ends when there are no more groups. The count so far is
    // returned, while kUtvalgBit has not been touched.
    if (UtvalgAvbrutt()) {
        HL_StatusFeil(u"LokalId-utvalg avbrutt.", false);
        return treff;
    }
    // Reset only now that the marking is whole.
    if (p.nullstill)
        b->LC_ClrBtAlle(kUtvalgBit, kUtvalgBit);
    b->LC_KombinerBt(kUtvalgSokBit, kUtvalgBit, UtvalgKombineringsmodus(v));
    SlaPaUtvalgFilter();
    const bool forste = GaaTilForsteIUtvalg();
    // Zooming needs a group to go to. If zoom is asked for but the selection is empty, the redraw
    // is still done when tegnNytt is set.
    if (p.zoom && forste)
        AktGruppe().Zoom(UthevingVariabler().Hent().ZoomMstk);
    else if (p.tegnNytt)
        UtvalgTegnKartet();
    VisUtvalgStatus();
    return treff;
}

void UtvalgKombinert(std::u16string_view flate, std::u16string_view omkrets, int16_t regel)
{
    const UtvalgValg v = UtvalgHentValg();
    HL_StatusInfo(u"Utfører egenskapssøk, vent . . .");
    CTirbo* b = usBase();
    if (!b)
        return;
    auto blokkF = b->LC_NyUtvalgBlokk();
    auto blokkO = b->LC_NyUtvalgBlokk();
    // Both texts must be accepted before anything is marked, and the second is not tried when the
    // first fails. The blocks are released below in either case.
    if (UtGiQuery(*b, blokkF.get(), flate) && UtGiQuery(*b, blokkO.get(), omkrets)) {
        {
            cUtvalgBrytere brytere(*b, v);
            // A negative result skips the merge, but the map and the status are still brought up
            // to date.
            if (b->LC_MerkUtvalgFlate(blokkF.get(), blokkO.get(), regel) >= 0) {
                b->LC_KombinerBt(kUtvalgBlokkBit, kUtvalgBit, UtvalgKombineringsmodus(v));
                SlaPaUtvalgFilter();
            }
        }
        UtvalgTegnKartet();
        usAvsluttUtenKombinering();
    }
    b->LC_FrigiUtvalgBlokk(blokkF);
    b->LC_FrigiUtvalgBlokk(blokkO);
}

// The result tells whether the text was accepted, not whether anything was found: only rejected
// lines give false, while a missing base, an empty text or an abort gives true.
bool UtvalgEgenskapPinfo(std::u16string_view tekst)
{
    const UtvalgValg v = UtvalgHentValg();
    CTirbo* b = usBase();
    if (!b)
        return true;
    auto blokk = b->LC_NyUtvalgBlokk();
    UtvalgTekstValg valg;
    valg.maksLengde = 255;
    valg.type = LU_PUNKT;
    valg.trimHele = false;
    valg.fortsettEtterFeil = true;
    valg.etikett = u"(OkUtvEgenskapPinfo)";
    const UtvalgTekstResultat r = UtvalgTekstTilBlokk(*b, blokk.get(), tekst, valg);
    // One rejected line is enough to stop the search, even if other lines were added to the block.
    if (r.avvist == 0 && r.lagtTil > 0 && !UtvalgAvbrutt()) {
        HL_StatusInfo(u"Utfører egenskapssøk for pinfo, vent . . .");
        {
            cUtvalgBrytere brytere(*b, v);
            if (b->LC_MerkUtvalgPinfo(blokk.get()) >= 0) {
                b->LC_KombinerBt(kUtvalgBlokkBit, kUtvalgBit, UtvalgKombineringsmodus(v));
                SlaPaUtvalgFilter();
            }
        }
        UtvalgTegnKartet();
        usAvsluttUtenKombinering();
    }
    b->LC_FrigiUtvalgBlokk(blokk);
    return r.avvist == 0;
}

// Avvist means that at least one line was rejected, Avbrutt that the marking returned a negative
// value, and Kjort that the hits were merged. Tom covers the rest: no base, no line added, or an
// abort before the marking began.
UtvalgKjoring UtvalgKjorTekst(std::u16string_view tekst, size_t maksLengde, std::u16string_view etikett,
                              bool nullstill, bool tegnNytt)
{
    const UtvalgValg v = UtvalgHentValg();
    CTirbo* b = usBase();
    if (!b)
        return UtvalgKjoring::Tom;
    auto blokk = b->LC_NyUtvalgBlokk();
    UtvalgTekstValg valg;
    valg.maksLengde = maksLengde;
    valg.trimHele = false;
    valg.fortsettEtterFeil = true;
    valg.etikett = etikett;
    const UtvalgTekstResultat r = UtvalgTekstTilBlokk(*b, blokk.get(), tekst, valg);
    UtvalgKjoring ut = UtvalgKjoring::Tom;
    if (r.avvist > 0) {
        ut = UtvalgKjoring::Avvist;
    } else if (r.lagtTil > 0 && !UtvalgAvbrutt()) {
        HL_StatusInfo(u"Utfører egenskapssøk, vent . . .");
        bool merket = false;
        {
            cUtvalgBrytere brytere(*b, v);
            merket = b->LC_MerkUtvalg(blokk.get()) >= 0;
        }
        if (merket) {
            // Reset only once the marking is whole: an aborted search
            // leaves the selection as it was.
            if (nullstill)
                b->LC_ClrBtAlle(kUtvalgBit, kUtvalgBit);
            b->LC_KombinerBt(kUtvalgBlokkBit, kUtvalgBit, UtvalgKombineringsmodus(v));
            SlaPaUtvalgFilter();
            ut = UtvalgKjoring::Kjort;
        } else {
            ut = UtvalgKjoring::Avbrutt;
        }
        // Reached after a failed marking too, so the map and status are refreshed even when the
        // selection did not change.
        if (tegnNytt)
            UtvalgTegnKartet();
        usAvsluttUtenKombinering();
    }
    // There is no return between the creation of the block and this line, so it is released
    // whatever the outcome; an early return added above would have to release it as well.
    b->LC_FrigiUtvalgBlokk(blokk);
    return ut;
}

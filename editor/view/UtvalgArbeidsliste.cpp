/*
 * Walks the base for groups with user bit 1 and writes a line for each, or goes the other way and
 * looks listed numbers up in the open files to set the bit. In both directions the group is read
 * into the base's buffer first, since the calls that follow name no group and work on the one read
 * last. UtvalgFraArbeidsliste drives the second direction, from reading the lists to the redraw.
 */
#include "UtvalgArbeidsliste.h"

#include <climits>

#include "CTirbo.h"
#include "GruppeFilter.h"
#include "RapportFil.h"
#include "UT_Format.h"
#include "Utvalg.h"

std::u16string ArbeidslisteLinjeFor(std::u16string_view datafil, int32_t snr, const char16_t* objtype)
{
    // Written whole: a cut line would lose its object type or its quote.
    if (objtype)
        return UT_Fmt(u"\"%s\"(%d) : %s", std::u16string(datafil), snr, std::u16string(objtype));
    // A null object type gives the fixed text instead: file veg.sos and number 12 become
    // "veg.sos"(12) : Objtype mangler.
    return UT_Fmt(u"\"%s\"(%d) : Objtype mangler.", std::u16string(datafil), snr);
}

int32_t LagArbeidsliste(CTirbo& base, bool nullstill)
{
    LagRapportFiler(base, kUtvalgArbeidslisteEndelse, nullstill);
    CRapportSkriver liste(base, kUtvalgArbeidslisteEndelse);
    int32_t linjer = 0;
    LC_BGR g;
    base.LC_InitNextBgr(&g);
    while (base.LC_NextBgr(&g, false)) {
        if (!g.pFil)
            break;
        if (!base.LC_GetBt(&g, kUtvalgBit))
            continue;
        int16_t gi = 0;
        int32_t pkt = 0;
        uint16_t info = 0;
        if (base.LC_RxGr(&g, LC_LES_RB, &gi, &pkt, &info) < 0)
            continue;
        int16_t nr = 2;
        const char16_t* objtype = base.LC_GetGP(u"..OBJTYPE", &nr, INT16_MAX);
        if (liste.Skriv(g.pFil, ArbeidslisteLinjeFor(base.LC_GetFiNa(g.pFil), base.LC_GetSn(), objtype) + u"\r\n"))
            ++linjer;
        // Lines already written stay in the lists after an abort; only the count gives way to -1.
        if (UtvalgAvbrutt())
            return -1;
    }
    return linjer;
}

int32_t ArbeidslisteTilUtvalg(CTirbo& base, const std::vector<ArbeidslisteElement>& liste, bool nullstill,
                              const UtvalgValg& valg)
{
    if (nullstill) {
        base.LC_ClrBtAlle(kUtvalgBit, kUtvalgBit);
        SlaAvUtvalgFilter();
    }
    int32_t lagtTil = 0;
    {
        cUtvalgBrytere brytere(base, valg);
        for (const ArbeidslisteElement& e : liste) {
            LC_FILADM* fil = base.LC_FinnAapenFil(e.sti);
            if (!fil)
                continue;
            LC_SNRSOK sok;
            base.LC_SBSn(&sok, fil, 1, INT32_MAX);
            LC_BGR g;
            // A group that has the bit already, from before the job or through an earlier entry,
            // is passed over, so the count holds only entries that added their group.
            if (base.LC_MoveSn(&sok, e.snr, &g) != 1 || base.LC_GetBt(&g, kUtvalgBit))
                continue;
            LC_GR_PARA para;
            if (!base.LC_RxGrRec(&g, LC_LES_RB, &para))
                continue;
            base.LC_SetBtGrRef(kUtvalgBit, 1);
            ++lagtTil;
        }
    }
    SlaPaUtvalgFilter();
    return lagtTil;
}

void UtvalgFraArbeidsliste(std::u16string_view endelse, bool nullstill, bool tegnNytt)
{
    CTirbo* base = GF_Framgrunnsbase();
    if (!base)
        return;
    const std::vector<ArbeidslisteElement> liste = LesArbeidslister(*base, endelse);
    ArbeidslisteTilUtvalg(*base, liste, nullstill, UtvalgHentValg());
    if (tegnNytt)
        UtvalgTegnKartet();
}

/*
 * Walks the base twice: one pass counts the groups so that progress can be shown, the next tests
 * each data group and writes its findings as it goes. A map from identifier to first holder finds
 * duplicates in that single pass, across all the files of the base. The job function takes the
 * base lock around the check and turns its return value into the closing status text.
 */
#include "KovlaLokalId.h"

#include <map>
#include <string>

#include "CKovlaApp.h"
#include "CKovlaDoc.h"
#include "CKovlaView.h"
#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "HL_Status.h"
#include "RapportFil.h"
#include "UT_Format.h"
#include "UT_Prosess.h"
#include "UT_Sti.h"
#include "Utvalg.h"

namespace {

// The first group seen with a given value; later holders are reported against it.
struct Forekomst {
    int32_t snr;
    std::u16string fil;
};

} // namespace

int32_t KontrollerLokalId(CTirbo& base)
{
    std::map<std::u16string, Forekomst> tabell;
    int32_t feil = 0;
    int64_t antall = 0, sett = 0;
    {
        LC_BGR b;
        base.LC_InitNextBgr(&b);
        while (base.LC_NextBgr(&b, false))
            ++antall;
    }
    // At least 1, so the percentage never divides by zero. With 401 groups counted the total is
    // 400, and the 50th checked group gives 50 * 100 / 400 = 12.
    const int64_t total = std::max<int64_t>(1, antall - 1);
    HL_StartFremdrift();

    LagRapportFiler(base, u".fkl", true);
    CRapportSkriver rapport(base, u".fkl");
    bool stoppet = false;
    LC_BGR bgr;
    base.LC_InitNextBgr(&bgr);
    while (base.LC_NextBgr(&bgr, false)) {
        int16_t antGi = 0;
        int32_t antPkt = 0;
        uint16_t info = 0;
        const int16_t navn = base.LC_RxGr(&bgr, LC_LES_RB, &antGi, &antPkt, &info);
        if (navn == L_HODE || navn == L_SLUTT || navn < 0)
            continue;
        const int32_t snr = base.LC_GetSn();
        const std::u16string fil = bgr.pFil->Navn;
        // Writing and counting go together, so the result equals the number of lines written; one
        // group can add several.
        const auto linje = [&](const std::u16string& hva) {
            rapport.Skriv(bgr.pFil, UT_Fmt(u"\"%s\"(%d) : Gruppe %d ", fil, snr, snr) + hva + u"\r\n");
            ++feil;
        };
        const auto iTabell = [&](const std::u16string& verdi) {
            // An existing entry is left as it is: if groups 5, 9 and 12 share a value, 9 and 12
            // are both reported against 5.
            const auto [it, ny] = tabell.try_emplace(verdi, Forekomst{snr, fil});
            if (ny)
                return;
            if (it->second.fil == fil)
                linje(UT_Fmt(u"har lik ...LOKALID som gruppe %d i samme fil", it->second.snr));
            else
                linje(UT_Fmt(u"har lik ...LOKALID som gruppe %d i filen '%s'", it->second.snr, it->second.fil));
        };

        int16_t nr = 2;
        const char16_t* verdi = base.LC_GetGP(u"...LOKALID", &nr, INT16_MAX);
        if (!verdi) {
            linje(u"mangler ...LOKALID");
        } else {
            const std::u16string v = verdi;
            iTabell(v);
            if (!UT_ErUuid(v))
                linje(u"har ugyldig ...LOKALID");
            // The search resumes just past the line where the first value was found, or it would
            // find that one again.
            int16_t neste = static_cast<int16_t>(nr + 1);
            if (const char16_t* andre = base.LC_GetGP(u"...LOKALID", &neste, INT16_MAX)) {
                const std::u16string v2 = andre;
                linje(u"har flere ...LOKALID");
                iTabell(v2);
            }
        }
        ++sett;
        if (sett % 50 == 0)
            HL_Fremdrift(static_cast<int32_t>(sett * 100 / total));
        if (LJ_ErAvbrutt()) {
            HL_StatusFeil(u"Kommandoen avbrutt!", false);
            stoppet = true;
            break;
        }
    }
    rapport.Lukk();
    hl::NullstillStatus();
    return stoppet ? -1 : feil;
}

void KontrollerLokalIdJobb()
{
    CKovlaDoc& doc = *KovlaApp().Dokument();
    int32_t feil = 0;
    {
        auto lock = doc.LaasBaser();
        doc.Forgrunn().LC_ClrBtAlle(1, 1);
    }
    SlaAvUtvalgFilter();
    HL_StatusNormal(u"Utvalg nullstilt");
    if (CKovlaView* v = KovlaApp().View())
        v->TegnIJobb();
    HL_StatusNormal(u"Kontrollerer ...LOKALID");
    {
        auto lock = doc.LaasBaser();
        feil = KontrollerLokalId(doc.Forgrunn());
    }
    // A stopped run returns -1 and matches neither branch, so it is not announced as completed.
    if (feil > 0)
        HL_StatusFeil(UT_Fmt(u"Kontroll fullført. %d feil - Se arbeidsliste for resultat", feil), false);
    else if (feil == 0)
        HL_StatusFeil(u"Kontroll fullført - Ingen feil funnet", false);
}

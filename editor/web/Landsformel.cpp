/*
 * Converts coordinate arrays point by point, writing a result back only once that point has
 * succeeded, so one failure neither stops the loop nor disturbs its neighbours.
 */
#include "Landsformel.h"

#include "AppVerktoy.h"
#include "CTirboTransformasjon.h"
#include "HL_Melding.h"
#include "UT_Format.h"

std::vector<int32_t> TransformerMedLandsformel(double* ost, double* nord, double* hoyde, int32_t antall, int16_t fra,
                                               int16_t til, CTirboTransformasjon* holder, bool rapport)
{
    std::vector<int32_t> feilet;
    if (antall <= 0 || fra == til)
        return feilet;
    if (!holder)
        holder = HentBaseTransformasjon();
    for (int32_t i = 0; i < antall; ++i) {
        // The error code starts at 1, so a point counts as failed unless the call clears it.
        // Results land in local copies, which keeps the original coordinates for the message
        // below.
        int16_t tilSys = til, feil = 1;
        double n = nord[i], o = ost[i];
        if (holder)
            holder->TransZozo2D(fra, nord[i], ost[i], &tilSys, &n, &o, &feil);
        // Codes of zero or below pass as success.
        if (feil > 0 || !holder) {
            if (rapport)
                HL_ModulMelding(u"RVTRANS", holder ? feil : 1, u"(TransformerMedLandsformel)",
                                UT_Fmt(u"\n(N:%.3f Ø:%.3f fra %d til %d)\n(Feil ved bruk av RVTRANS)", nord[i],
                                       ost[i], static_cast<int>(fra), static_cast<int>(til)));
            feilet.push_back(i);
            continue;
        }
        nord[i] = n;
        ost[i] = o;
        (void)hoyde; // a 2D transformation leaves the height as it is
    }
    return feilet;
}

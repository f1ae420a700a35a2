/*
 * Keeps the one list of lines that the node functions share, and gathers positions into a weighted
 * mean. A GP_MIDDEL is cleared by GP_MiddelInit, fed one position at a time and then read by
 * GP_MiddelResultat. That gives 0 and no result when no position was accepted.
 */
#include <cmath>

#include "GP_Knutepunkt.h"

std::vector<GP_LINJE>& GP_Linjer()
{
    static std::vector<GP_LINJE> linjer;
    return linjer;
}

void GP_TomStruktur()
{
    GP_Linjer().clear();
}

int16_t GP_AntallLinjer()
{
    return static_cast<int16_t>(GP_Linjer().size());
}

void GP_MiddelInit(GP_MIDDEL* middel)
{
    *middel = GP_MIDDEL{};
}

bool GP_MiddelLeggTil(double ost, double nord, int32_t noyaktighet, GP_MIDDEL* middel)
{
    double vekt = 1.0;
    if (GP_Oppsett().vekting) {
        if (noyaktighet < 1)
            return false;
        const double n = static_cast<double>(noyaktighet);
        // Accuracy 100 gives weight 10000 and 200 gives 2500, so half the number counts four times
        // as much.
        vekt = 1e8 / (n * n);
    }
    if (middel->antall == 0) {
        middel->refOst = ost;
        middel->refNord = nord;
    }
    if (noyaktighet < middel->minNoyaktighet)
        middel->minNoyaktighet = noyaktighet;
    ++middel->antall;
    middel->sumVekt += vekt;
    // Offsets from the first point are summed, since sums of large coordinates would lose digits.
    middel->sumOst += vekt * (ost - middel->refOst);
    middel->sumNord += vekt * (nord - middel->refNord);
    return true;
}

int16_t GP_MiddelResultat(const GP_MIDDEL* middel, double* ost, double* nord, int32_t* noyaktighet)
{
    if (middel->antall == 0 || !(middel->sumVekt > 0.0))
        return 0;
    *ost = middel->refOst + middel->sumOst / middel->sumVekt;
    *nord = middel->refNord + middel->sumNord / middel->sumVekt;
    *noyaktighet = static_cast<int32_t>(std::lround(std::sqrt(1e8 / middel->sumVekt)));
    return 1;
}

int32_t GP_InterpolerNoyaktighet(int32_t noyaktighet1, int32_t noyaktighet2, double avstand, double lengde)
{
    if (noyaktighet1 == GP_NOYAKTIGHET_UKJENT || noyaktighet2 == GP_NOYAKTIGHET_UKJENT)
        return GP_NOYAKTIGHET_UKJENT;
    // A segment without length would mean division by zero; the first accuracy is used.
    if (!(lengde > 0.0))
        return noyaktighet1;
    return noyaktighet1 +
           static_cast<int32_t>(std::lround(avstand * static_cast<double>(noyaktighet2 - noyaktighet1) / lengde));
}

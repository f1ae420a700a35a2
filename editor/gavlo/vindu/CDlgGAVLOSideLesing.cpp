// The pane's reads of the kinds' pages, kept apart so that each page family
// can be read through its own class.
#include "CDlgGAVLOFaner.h"

GavloSideVerdier LesSideVerdier(int type, const CDlgGAVLOAvgrensSide* side)
{
    (void)type;
    if (const auto* v = dynamic_cast<const IGavloSideVerdier*>(side))
        return v->Verdier();
    return {};
}

void LesPektKartblad(const CDlgGAVLOAvgrensSide* side, unsigned& serie, unsigned& malestokk)
{
    (void)side;
    serie = static_cast<unsigned>(-1);
    malestokk = static_cast<unsigned>(-1);
}

void SkrivTastetKartblad(CDlgGAVLOAvgrensSide* side, const QString& kartblad)
{
    (void)side;
    (void)kartblad;
}

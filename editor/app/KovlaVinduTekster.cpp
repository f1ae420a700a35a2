#include "KovlaVinduTekster.h"

#include <mutex>

#include "HL_Melding.h"

namespace {

constexpr HL_Tekst kTekster[] = {
    {18, u"3,Makrofeil: "},
    {19, u"3,Kan ikke lese makrofil: "},
    {22, u"2,Denne kommandoen kan ikke utføres nå!"},
    {25, u"3,Du må fylle ut GAVLO-innstillingene i Fil/Oppsett før denne kommandoen kan utføres."},
    {46, u"1,OBS!\nNy versjon av <T> er tilgjengelig.\nKjør Hjelp/Versjonskontroll"},
    {110, u"4,KOVLA kommandolinje - Klarer ikke å åpne makro-fil:\n"},
    {3646, u"3,Kan ikke slette <T> "},
    {35, u"3,Filen \"<T>\" kan ikke brukes i denne versjonen av KOVLA. \n(Bruk Hjelp/Versjonskontroll for å "
         u"oppdatere KOVLA.)"},
};

} // namespace

void LeggTilVinduTekster()
{
    static std::once_flag gang;
    std::call_once(gang, [] { HL_LeggTilTekster(kTekster); });
}

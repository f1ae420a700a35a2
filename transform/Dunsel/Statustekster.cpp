#include "Statustekster.h"

#include "Tekst.h"

namespace dunsel {

namespace {

// Texts are built in an area of 200 bytes.
constexpr std::size_t kTekstRom = 199;

const char* fastTekst(int kode)
{
    switch (kode) {
    case 1: return "Feil: Målestokken er ikke aktuell for ØK ";
    case 2: return "Feil: Målestokken er ikke tillatt i Euref89";
    case 3: return "Feil: Transformasjonsbiblioteket er ikke funnet";
    case 4: return "Feil  Ulovlige koordinater i transformasjonen";
    case 5: return "Feil: Ulovlig verdi for koordinatsystem";
    case 6: return "Feil: Utenfor dekningsområde";
    case 7: return "Feil: Utenfor dekningsområde for ØK";
    case 8: return "Feil: Programmeringsfeil, Kontakt programansvarlig";
    case 9: return "Feil: Utenfor dekningsområde for N50";
    case 10: return "Feil: Kartserie er ikke riktig ";
    case 11: return "Feil: Det er ikke satt av nok plass for kartnavn, minimum 5 tegn ";
    case 12: return "Feil: Standard transformasjonsbibliotek RVT2LAN1.dll er ikke funnet";
    case 13: return "Feil: Standard transformasjonsrutine ikke funnet, antagelig galt bibliotek ";
    case 15: return "Feil: Nytt standard transformasjonsbibliotek RVT2LAN1.dll er ikke funnet";
    default: return nullptr;
    }
}

} // namespace

std::string statusTekst(int kode, const std::optional<std::string>& lagretSti)
{
    std::string tekst;
    if (const char* fast = fastTekst(kode))
        tekst = latin1(fast);
    else if (kode == 14)
        tekst = "Feil:Transformasjons - DLL : " + lagretSti.value_or("") + " ikke funnet";
    else
        tekst = "Ukjent feilnummer: " + medNuller(kode, 1);
    if (tekst.size() > kTekstRom)
        tekst.resize(kTekstRom);
    return tekst;
}

} // namespace dunsel

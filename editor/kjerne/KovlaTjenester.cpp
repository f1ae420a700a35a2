#include "KovlaTjenester.h"

#include "HL_Logg.h"
#include "HL_Melding.h"
#include "HL_Status.h"
#include "LangJobb.h"
#include "MakroTilstand.h"

cKovlaTjenester::~cKovlaTjenester() = default;

void cKovlaTjenester::VisMelding(int32_t nr, std::u16string_view etikett, std::u16string_view tekst)
{
    hl::VisMelding(nr, etikett, tekst);
}

void cKovlaTjenester::StatusLesStart(std::u16string_view tekst)
{
    hl::StatusLesStart(tekst);
}

void cKovlaTjenester::StatusLesFremdrift(double prosent)
{
    hl::StatusLesFremdrift(prosent);
}

void cKovlaTjenester::NullstillStatus()
{
    hl::NullstillStatus();
}

void cKovlaTjenester::StatusInfo(std::u16string_view tekst)
{
    hl::StatusInfo(tekst);
}

int32_t cKovlaTjenester::ErAvbrutt()
{
    return LJ_AktivJobbAvbrutt() ? 1 : 0;
}

bool cKovlaTjenester::MakroKjorer()
{
    return ::MakroKjorer();
}

void cKovlaTjenester::Logg(std::string_view utf8)
{
    HL_SkrivLogg(utf8);
}

CTirboTjenester* InstallerKovlaTjenester()
{
    // Never destroyed: threads may report while the process ends.
    static auto* tjenester = new cKovlaTjenester();
    return SettTirboTjenester(tjenester);
}

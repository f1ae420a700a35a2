/*
 * Registers the control's messages by walking a table that pairs each name with the field for its
 * number, and keeps the result in one object that NemMeldinger hands out by reference.
 */
#include "KovlaStatisk.h"

#include "Window.h"

// A field of cNemMeldinger without a row here would stay 0 after the setup.
const std::array<cNemNavn, 9> kNemNavn = {{
    {"NEM_GETPOS-{C513E47E-D128-4513-8460-B6C944A49131}", &cNemMeldinger::HentPosisjon},
    {"NEM_SETPOS-{D3BF042E-8E1E-403f-8644-CCCB8FDBD80C}", &cNemMeldinger::SettPosisjon},
    {"NEM_GETRANGE-{5474EEB4-6BDC-4a5d-9CCE-7FC29F2BA06E}", &cNemMeldinger::HentOmraade},
    {"NEM_SETRANGE-{D837739D-9588-4747-AB2C-12BBFEF57138}", &cNemMeldinger::SettOmraade},
    {"NEM_GETREADONLY-{7399E120-E305-48e0-9CF3-755483B79F87}", &cNemMeldinger::HentSkrivebeskyttet},
    {"NEM_SETREADONLY-{12B8313F-44D6-4680-A208-19B61186BEC9}", &cNemMeldinger::SettSkrivebeskyttet},
    {"NEM_SHOWPOPUP-{84252E3C-DBD7-4fb6-A56A-160A0D00816A}", &cNemMeldinger::VisSprettopp},
    {"NEM_POPUPSTATECHANGE-{B32E120B-ED89-420a-A757-19A978AFC2A9}", &cNemMeldinger::SprettoppTilstand},
    {"NEN_CHANGED-{CD9B6FDC-F420-4956-91B0-AB882EC15A89}", &cNemMeldinger::Endret},
}};

namespace {
cNemMeldinger g_meldinger;
} // namespace

void KovlaStatiskOppsett()
{
    // Filled in a local and stored in one assignment; references already handed out see the new
    // numbers, since the object is the same.
    cNemMeldinger m;
    for (const cNemNavn& n : kNemNavn)
        m.*n.felt = plat::qt::registerMessage(n.navn);
    g_meldinger = m;
}

const cNemMeldinger& NemMeldinger()
{
    return g_meldinger;
}

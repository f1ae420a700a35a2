#pragma once
// What the editor sets up once before its application object starts: the
// window messages of the numeric edit-and-slider control, registered by
// name, and the column names of the portal's service catalogue. The program
// calls KovlaStatiskOppsett first thing in main; nothing here is made by a
// static initialiser, so the order is fixed.
#include <array>
#include <cstdint>
#include <string_view>

// The registered messages of the edit-and-slider control: requests to the
// control, from its parts to the edit, and its notification to the parent.
struct cNemMeldinger {
    uint32_t HentPosisjon = 0;   // NEM_GETPOS
    uint32_t SettPosisjon = 0;   // NEM_SETPOS
    uint32_t HentOmraade = 0;    // NEM_GETRANGE
    uint32_t SettOmraade = 0;    // NEM_SETRANGE
    uint32_t HentSkrivebeskyttet = 0; // NEM_GETREADONLY
    uint32_t SettSkrivebeskyttet = 0; // NEM_SETREADONLY
    uint32_t VisSprettopp = 0;   // NEM_SHOWPOPUP: the drop button to the edit
    uint32_t SprettoppTilstand = 0; // NEM_POPUPSTATECHANGE: wParam 0, 1 or 2
    uint32_t Endret = 0;         // NEN_CHANGED: lParam the new position
};

// The names the messages are registered under.
struct cNemNavn {
    const char* navn;
    uint32_t cNemMeldinger::*felt;
};
extern const std::array<cNemNavn, 9> kNemNavn;

// The nine field names of the service catalogue, in the order its list
// dialogs sort their columns by.
inline constexpr std::array<std::u16string_view, 9> kTjenestekatalogKolonner = {
    u"Uuid", u"Title", u"Abstract", u"Theme", u"Type", u"Organization", u"DistributionProtocol",
    u"GetCapabilitiesUrl", u"IsOpenData"};

// Registers the messages (the same numbers for the same names for the life
// of the process). Needs no application object.
void KovlaStatiskOppsett();
// The numbers; all 0 before KovlaStatiskOppsett.
const cNemMeldinger& NemMeldinger();

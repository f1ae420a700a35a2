#pragma once
// Access to closed services through the portal's access service: tickets
// for WMS and WFS, tokens for WMTS, and the capabilities fetch that asks for
// them. The user's credentials and the editor's token password are
// settings; none of them, nor an address that carries them, is logged or
// shown, and they travel only over HTTPS. A refused ticket is remembered for
// those credentials and that service, so that the request threads do not
// ask (and show a box) again until the credentials change.
#include <atomic>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "Notify.h"
#include "TjenesteInfo.h"

// The addresses and the token password, from the settings under the
// editor's key: "\Fil\Pasko" values "BillettTjener", "TokenTjener" and
// "TokenPassord" (default the shipped one); "\Fil\Orvista" values "Tjener"
// and "Uuid".
struct cPaskoOppsett {
    std::u16string billettTjener;
    std::u16string tokenTjener;
    std::u16string tokenPassord;
    std::u16string orvistaTjener;
    std::u16string orvistaUuid;
};
cPaskoOppsett HentPaskoOppsett();
// A text setting under the editor's key "\Fil\<del>" (the user's, else the
// machine's); empty when none.
std::u16string LesFilInnstilling(std::u16string_view del, std::u16string_view navn);
// How long a request to a map service may take, in seconds: the setting
// "Tidsgrense" (capabilities, map pictures and tiles; 15 when unset) or
// "TidsgrenseWFS" (feature requests; 180) under "\Fil\Karttjenester", as a
// number or a text; a value that is not a positive number counts as unset.
double WebTidsgrense(bool wfs = false);
// Puts a limit in place of the setting's (tests); 0 gives the setting back.
void SettWebTidsgrense(double sekunder);
// Tests and the program may set them (an empty record reads the settings
// again).
void SettPaskoOppsett(const cPaskoOppsett& o);
void NullstillPaskoOppsett();

// How a request that blocks is waited for: the program installs one that,
// on the UI thread, runs the request on a thread of its own and keeps the
// window alive meanwhile, telling what is fetched (tekst) and offering to
// stop (it then sets avbrudd, which the request polls). Without one, or off
// the UI thread, the request runs at once.
using WebVenter = std::function<void(std::u16string_view tekst, const std::function<void()>& foresporsel,
                                     std::atomic<uint8_t>& avbrudd)>;
void SettWebVenter(WebVenter venter);
void KjorWebForesporsel(std::u16string_view tekst, const std::function<void()>& foresporsel,
                        std::atomic<uint8_t>& avbrudd);

// The start of an answer as text to show (at most maks characters, control
// characters as blanks, "..." when cut); "(tomt svar)" for none.
std::u16string SvarUtdrag(std::string_view svar, size_t maks = 160);
// A message box of the web services (an error by default).
void VisWebMelding(std::u16string_view tittel, std::u16string_view tekst,
                   plat::NotifyKind type = plat::NotifyKind::Error);

// The stored credentials (deciphered).
struct cPaskoBruker {
    std::u16string bruker, passord;
};
using PaskoBrukerFunk = std::function<cPaskoBruker()>;
void SettPaskoBrukerFunk(PaskoBrukerFunk f);
cPaskoBruker HentPaskoBruker();

// The log-on the program offers when a closed service refuses a fetch
// without ticket and no user is stored: runs "Sett PASKO bruker" modally on
// the UI thread and is true when the user stored credentials (then
// HentPaskoBruker gives them). None installed: the user is told to log on.
using PaskoInnloggingFunk = std::function<bool()>;
void SettPaskoInnloggingFunk(PaskoInnloggingFunk f);

// Fetches a short text answer (the access and orthophoto services); empty
// on failure. Replaceable for tests.
using WebTekstFunk = std::function<std::string(std::u16string_view url)>;
void SettWebTekstFunk(WebTekstFunk f);
std::string HentWebTekst(std::u16string_view url);

// The answer classified: true with the ticket, false for a refusal.
bool TolkBillettTekst(std::u16string_view svar, std::u16string& billett);
// The "<ServiceException>" part of an answer, else the whole answer.
std::u16string HentServiceException(std::u16string_view svar);
// The last path segment before the query; empty when there is no "/".
std::u16string PaskoTjenesteId(std::u16string_view url);
// The ticket request, every value percent-encoded.
std::u16string LagBillettUrl(std::u16string_view tjener, const cPaskoBruker& b, std::u16string_view tjenesteId);

// The ticket, "UGYLDIG" for a refusal, empty when none could be had.
std::u16string HentPaskoBillett(const cTjenesteInfo& t);
// "&ticket=" and a usable ticket, else empty.
std::u16string LagTicketParameter(const cTjenesteInfo& t);
// Forgets the remembered refusals (the credentials changed).
void GlemAvvisteBilletter();

// The computer's first IPv4 address that is not a loopback one (getifaddrs);
// empty when none.
std::u16string HentMaskinensIpv4();
// A new token, empty on failure; utloper = now (+ 14400 s on success).
std::u16string HentPaskoToken(std::time_t& utloper);
// "&gkt=" + the token + "&".
std::u16string LagTokenParameter(std::time_t& utloper);

// The capabilities address of the entry without access part.
std::u16string LagCapabilitiesUrl(const cTjenesteInfo& t);
// The capabilities file of the entry in the folder: "Capabilities_" + a
// safe form of the Uuid + ".xml".
std::filesystem::path CapabilitiesFil(const cTjenesteInfo& t, const std::filesystem::path& mappe);
// Fetches the capabilities into the folder (a file fetched earlier in this
// run is used as it is); kept only when it parses with the root element of
// the protocol. May mark a closed WMS "true" when it answers without ticket;
// when it does not and no user is stored, the log-on is offered (and a
// cancelled log-on gives false). UI thread only, for that log-on.
// False when it cannot be fetched (the reason shown).
bool HentCapabilities(cTjenesteInfo& t, const std::filesystem::path& mappe, std::filesystem::path& sti);

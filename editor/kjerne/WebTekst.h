#pragma once
// Short answers of web services: a fetch for the portal's JSON services with
// the report of its failures, a fetch of a whole answer as text, and the
// address of the program-update folder. Only http and https are fetched, and
// redirects are capped (CWebClient).
#include <memory>
#include <string>
#include <string_view>

#include "CWebClient.h"

// Fetches the address (escaped by the URL table) with a 30-second time-out,
// the user agent when one is given and basic authentication when a user name
// and a password are given. True when the answer may be used; the result is
// handed out in both cases. A failure is shown (VisHTTPFetchFeilmelding); a
// service exception report in the answer in an error box, or while a macro
// runs as a log line.
bool HentFraWebTjeneste(std::u16string_view tjeneste, std::u16string_view hva, std::u16string_view adresse,
                        const char16_t* brukeragent, const char16_t* bruker, const char16_t* passord,
                        std::unique_ptr<WebResultat>& resultat);
// Message 44 of "GAVLO" with the service and the failure's text.
void VisHTTPFetchFeilmelding(std::u16string_view tjeneste, const WebResultat* resultat);
// The answer as text (UTF-8 decoded); empty when the fetch failed, which the
// client has reported.
std::u16string HentStrengFraWeb(std::u16string_view adresse, std::u16string_view bruker,
                                std::u16string_view passord);
std::u16string HentStrengFraWeb(std::u16string_view adresse);
// "<server>/ProgramOppdatering/ZOZO-Skimra_L" (the version's letter), the
// server being the installation's setting "Tjener" under the editor's key
// "\Fil\Oppdatering"; empty when none is set.
std::u16string HentOppdateringsUrl();
// A host name as a setting may give it (letters, digits, '.', '-' and an
// optional ":port"); anything else could change what the address is, or end
// the line it is written on.
bool WebErVert(std::u16string_view vert);

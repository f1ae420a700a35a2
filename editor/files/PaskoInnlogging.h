#pragma once
// The test login against the portal's access service: which services of
// the two service lists (read with LesTjenesteInfo) can be tested, and a
// ticket request made with the
// credentials the caller gives (never the stored ones, which other threads'
// requests read). The credentials travel percent-encoded over https (plain
// http only to the loopback address, for tests) and are never logged or
// shown.
#include <string>
#include <string_view>
#include <vector>

#include "PaskoTilgang.h"
#include "TjenesteInfo.h"
#include "WebParametre.h"

// The services of the service lists that can be tested: WMS or WFS whose
// open flag is not "true".
bool ErPaskoTestbar(const cTjenesteInfo& t);
// https, or http to 127.0.0.1.
bool PaskoAdresseTillatt(std::u16string_view adresse);
// The ticket service's address: the web layers' setting "BillettTjener"
// under the editor's "\Fil\Pasko"; empty when none.
std::u16string PaskoBillettjeneste();

enum class PaskoSvar { Billett, Avvist, Feilet };
struct cPaskoBillett {
    PaskoSvar svar = PaskoSvar::Feilet;
    std::u16string billett; // only for Billett
};
// Asks the ticket service for a ticket for the service. A ticket is an
// answer with status 200 of 1 to 10 letters, digits, "-" or "_"; an answer
// naming a refused ticket, "UGYLDIG" or any other text is a refusal; no
// answer (or an address that is not allowed) a failure.
cPaskoBillett BestillPaskoBillett(std::u16string_view tjeneste, std::u16string_view tjenesteId,
                                  std::u16string_view bruker, std::u16string_view passord);

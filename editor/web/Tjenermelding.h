#pragma once
// What a web layer's fetch tells the user when its server fails: in one
// drawing a server that does not answer is told once, in a box, however
// many layers it serves; the failures of its other layers go to the log,
// each with its layer's name.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "CWebClient.h"

class cTjenerfeil;

// The message function for the HTTP clients of one layer's fetch against the
// address: kanMelde() says whether the fetch may tell anything (it is not
// stopped, and has not told already); the drawing's record decides between
// the box and the log. Without a record every failure is boxed.
WebMeldingsfunk TjenerMeldingsfunk(std::shared_ptr<cTjenerfeil> tjenerfeil, std::u16string_view adresse,
                                   std::function<bool()> kanMelde);

// One message of a fetch against the address, by the drawing's record.
void TjenerMelding(cTjenerfeil* tjenerfeil, std::u16string_view adresse, int32_t nr, std::u16string_view etikett,
                   std::u16string_view tekst);

#pragma once
// The status codes of TRC_GetMap and the binding, and their texts.
#include <cstdint>
#include <optional>
#include <string>

namespace dunsel {

enum Status : int16_t {
    kOk = 0,
    kSkalaOk = 1,            // series 1: scale code not one of the six
    kSkalaUtm = 2,           // series 3: scale code not one of the six
    kIngenSone = 3,          // series 3: no UTM zone for the position
    kTransFeil = 4,          // the transformation refused the position
    kUkjentKoordsys = 5,
    kUtenforOmraade = 6,
    kUtenforOk = 7,
    kProgramfeil = 8,
    kUtenforN50 = 9,
    kUkjentSerie = 10,
    kForLitenPlass = 11,
    kIkkeLastet = 12,        // the transformation library does not load
    kInngangMangler = 13,    // one of its four entries is missing
};

// The text of a status code (ISO 8859-1, at most 199 characters); code 14
// names the stored library path.
std::string statusTekst(int kode, const std::optional<std::string>& lagretSti);

} // namespace dunsel

#pragma once
// The seven searches for suspect data: groups outside their file head's
// area, short line groups, surfaces inside surfaces, height errors,
// abnormal groups, groups without properties and groups without
// coordinates. Each marks its hits with bit 4 and ends with the selection's
// common ending. Each returns the number of hits.
#include <cstdint>

// The short-group search: the limit, the end choice (bit 1 only groups with
// a loose end, bit 2 only closed rings) and the connection choice at the
// other end (bit 1 nothing else there, bit 2 one other group, bit 4 two or
// more).
struct UtvalgKortPost {
    double lengde = 1.0;
    int16_t ende = 0;
    int16_t knytning = 0;
};

// The height search: the limits G (greater than) and L (lower than), a
// switch for each, and the switches for missing height, resetting the
// selection and redrawing.
struct UtvalgHoydePost {
    double storreEnn = 0.0;
    double lavereEnn = 0.0;
    bool velgStorre = true;
    bool velgLavere = false;
    bool velgMangler = false;
    bool nullstill = true;
    bool tegnNytt = true;
};
// Whether a height is an error by the post.
bool UtvalgHoydeErFeil(const UtvalgHoydePost& p, double h);

int32_t UtvalgUtenforOmraade();
int32_t UtvalgKorte(const UtvalgKortPost& p);
// Start level 0: the next-outermost surface and every second inwards; 1:
// the outermost.
int32_t UtvalgFlateIFlate(int32_t nivaa);
int32_t UtvalgHoydefeil(const UtvalgHoydePost& p);
int32_t UtvalgUnormale();
int32_t UtvalgUtenEgenskap();
int32_t UtvalgUtenKoordinater();

#pragma once
// A snapshot of the attribute lines of the group in a file base's buffer, and
// the comparison of the group then in the buffer with it: the node and
// topology checks ask whether two groups that meet carry the same attributes,
// in any order, leaving out what the central database and the editor maintain
// themselves (LOKALID, VERSJONID, the change flag, STORBUE) and comparing
// units and quality as values. Names are compared without regard to case.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CTirbo;

// Switches of the comparison.
enum : int {
    GB_UTEN_KVALITET = 1,  // quality is not compared
    GB_UTEN_ENHET = 2,     // units are not compared
    GB_UTEN_GRUPPENAVN = 4,  // the group names need not be the same
    GB_UTEN_DATOER = 8,    // date attributes are not compared
};

struct GruppeBilde {
    struct Oppforing {
        int16_t matchet = 0;
        std::u16string navn;
        std::u16string verdi[3];
    };

    int16_t antall = 0;
    int16_t navnNr = -1;
    double enhet[3] = {0.0, 0.0, 0.0};
    std::u16string metode, synbarhet, hMetode;
    int32_t noyaktighet = 0, hNoyaktighet = 0;
    std::vector<Oppforing> oppforinger;

    // 1 when the group now in the buffer of the base equals the snapshot under
    // the switches, leaving out the names of the ignore list; else 0.
    int Sammenlign(int brytere);
    int Sammenlign(int brytere, const std::vector<std::u16string>* ignorer);

    CTirbo* base = nullptr;
};

// The snapshot of the group now in the buffer (an empty group gives no
// entries); the caller frees it with FrigiGruppeBilde.
GruppeBilde* LagGruppeBilde(CTirbo& base);
void FrigiGruppeBilde(GruppeBilde* bilde);
// One of the six names outside the line comparison.
bool ErUtenforSammenligning(std::u16string_view navn);

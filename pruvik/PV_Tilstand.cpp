/*
 * Holds the one process-wide state object and the fixed tables that name the controls. Callers
 * reach the settings through tilstand(), and the flag helpers here read and write the kontrollValg
 * array inside it. The name lookups touch no state: they index constant tables, so the pointers
 * and references they return stay valid for the whole run.
 */
#include "PV_Tilstand.h"

namespace pruvik {

const char16_t* const VERSJON = u"4.6C   Dato: 2022-02-14 ";

// Built on the first call and shared from then on; callers get a reference, so a change made
// through it is seen everywhere.
KontrollTilstand& tilstand() {
    static KontrollTilstand t;
    return t;
}

// Null counts as empty text, which clears the field and succeeds. A text of 259 characters is
// stored; one of 260 leaves the field empty and gives false, so the earlier path is not kept.
bool settSti(std::u16string& felt, const char16_t* tekst) {
    const std::u16string_view t = tekst ? tekst : u"";
    if (!passerSti(t)) {
        felt.clear();
        return false;
    }
    felt = t;
    return true;
}

// The indexes are not checked, so both ends must lie in 0-38. With fra above til nothing is read
// and the answer is false.
bool noenFlagg(int fra, int til) {
    const auto& k = tilstand().kontrollValg;
    for (int i = fra; i <= til; ++i)
        if (k[i])
            return true;
    return false;
}

void settFlagg(int fra, int til, int16_t verdi) {
    auto& k = tilstand().kontrollValg;
    for (int i = fra; i <= til; ++i)
        k[i] = verdi;
}

namespace {
// The row number is the control code, so rows must keep their order: code 11 is K25, the fifth
// part of main control 2. A null langtNavn means the row has no longer text.
const KontrollKode KODER[ANT_KONTROLLKODER] = {
    {"ALLE_KONTROLLER", 0, u"ALLE KONTROLLER", nullptr},
    {"K1", 1, u"(+) 1 FORMATSJEKK", nullptr},
    {"K11", 1, u"   1.1 Hodekontroll", nullptr},
    {"K12", 1, u"   1.2 Multiple hoder", nullptr},
    {"K13", 1, u"   1.3 Tegnsettkontroll", nullptr},
    {"K14", 1, u"   1.4 Sluttkontroll", nullptr},
    {"K2", 2, u"(+) 2 INNHOLDSSJEKK", nullptr},
    {"K21", 2, u"   2.1 Serienummer", nullptr},
    {"K22", 2, u"   2.2 Område", nullptr},
    {"K23", 2, u"   2.3 ZOZO-nivå", nullptr},
    {"K24", 2, u"   2.4 Nøyaktighet/enhet", nullptr},
    {"K25", 2, u"   2.5 Høydeinformasjon",
     u"   2.5 Høydeinformasjon(statistikk, 2D/3D koordinater, målemetode, negative høydeverdier)"},
    {"K26", 2, u"   2.6 ZOZO-syntaks", nullptr},
    {"K3", 3, u"(+) 3 KNUTEPUNKT", nullptr},
    {"K31", 3, u"   3.1 Knutepunkt/noder", nullptr},
    {"K32", 3, u"   3.2 Sammenslåing grupper", nullptr},
    {"K33", 3, u"   3.3 Knyttbare punkter", nullptr},
    {"K4", 4, u"(+) 4 FLATEKONTROLL", nullptr},
    {"K41", 4, u"   4.1 Referanser", nullptr},
    {"K42", 4, u"   4.2 Flater", nullptr},
    {"K43", 4, u"   4.3 Representasjonspunkt", nullptr},
    {"K5", 5, u"(+) 5 OBJEKTKONTROLL", nullptr},
    {"K51", 5, u"   5.1 Egenskapskontroll", nullptr},
    {"K52", 5, u"   5.2 Geometrityper", nullptr},
    {"K53", 5, u"   5.3 Multiplisitet/kardinalitet", nullptr},
    {"K54", 5, u"   5.4 Dobbel geometri", nullptr},
    {"K55", 5, u"   5.5 Flateavgrensning", nullptr},
    {"K6", 6, u"(+) 6 STATISTIKK", nullptr},
    {"K61", 6, u"   6.1 Objekter", nullptr},
    {"K62", 6, u"   6.2 Punkt pr. linje/kurve", nullptr},
    {"K63", 6, u"   6.3 Linjelengder", nullptr},
    {"K64", 6, u"   6.4 Punkttetthet", nullptr},
    {"K65", 6, u"   6.5 Punkter pr. temakode", nullptr},
    {"K66", 6, u"   6.6 Kvalitetskoder", nullptr},
    {"K7", 7, u"7 RAPPORTERING", u"7 RAPPORTERING(opptelling koder og forekomster)"},
};

// Repeats the main rows of KODER, indexed by main control instead of code; a changed text must be
// changed in both.
const char16_t* const HOVEDNAVN[8] = {
    u"ALLE KONTROLLER",      u"(+) 1 FORMATSJEKK",    u"(+) 2 INNHOLDSSJEKK",
    u"(+) 3 KNUTEPUNKT",     u"(+) 4 FLATEKONTROLL",  u"(+) 5 OBJEKTKONTROLL",
    u"(+) 6 STATISTIKK",     u"7 RAPPORTERING",
};
} // namespace

// Unlike hovedKontrollNavn, this does no range check: kode must be 0-34.
const KontrollKode& kontrollKode(int kode) { return KODER[kode]; }

const char16_t* hovedKontrollNavn(int hoved) {
    return hoved >= 0 && hoved < 8 ? HOVEDNAVN[hoved] : nullptr;
}

} // namespace pruvik

#pragma once
// The ZOZO syntax check: group names, themes, coordinate counts, required
// elements, and each element and value against the syntax definitions.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "PV_Gruppe.h"

namespace pruvik {

struct Syntaksfunn {
    std::array<int32_t, 64> godkjent{};   // approved groups per type (index type + 1)
    TokenListe ukjente;                  // unknown element names, each once
    TokenListe elementer;                // two-dot element names used, without dots
    TokenListe punktElementer;
    int32_t manglerTema = 0;
};

bool qc_finnesIGruppe(std::u16string_view navn);
bool qc_finnesIHode(std::u16string_view navn);

// 1 found, 0 not (types unchanged).
int16_t qc_verdiTyper(const TokenListe& def, std::u16string_view navn, TokenListe& typer);
// True when a whole (H) or decimal (D) number type with a width takes the
// value as it stands, as the type check would: most values are coordinates.
// False tells nothing; the type check decides then.
bool qc_tallGodtatt(std::u16string_view type, std::u16string_view verdi);
// The same with the type read once: its letter (0 for a type that the quick
// yes does not take), width and decimals (-1 none given).
struct Talltype {
    char16_t bokstav = 0;
    int32_t bredde = 0;
    int32_t desimaler = -1;
};
Talltype qc_talltype(std::u16string_view type);
[[gnu::always_inline]] inline bool qc_tallGodtatt(const Talltype& t, std::u16string_view v) {
    if (t.bokstav == 0)
        return false;
    // The value's digits after an optional sign, walked by pointer: values
    // come by the million.
    const char16_t* p = v.data();
    const char16_t* const e = p + v.size();
    if (p != e && (*p == u'+' || *p == u'-'))
        ++p;
    const char16_t* const start = p;
    p = qc_sifferSlutt(p, e);
    int32_t tellt = static_cast<int32_t>(p - start);
    if (t.bokstav == u'H')
        return p == e && tellt > 0 && tellt <= t.bredde;
    int32_t desimaler = 0;
    if (p != e && *p == u'.') {
        const char16_t* const fra = ++p;
        p = qc_sifferSlutt(p, e);
        desimaler = static_cast<int32_t>(p - fra);
        tellt += desimaler + 1;
    }
    return p == e && tellt <= t.bredde && (t.desimaler < 0 || desimaler <= t.desimaler);
}
// A message code (0 good) and its parameter text.
int16_t qc_verdiType(std::u16string_view type, std::u16string_view verdi,
                     std::u16string_view element, std::u16string& tekst);
int16_t qc_sjekkDato(std::u16string_view verdi, std::u16string_view element, std::u16string& tekst);
int16_t qc_sjekkDag(int32_t dag, int32_t maaned, int32_t aar, std::u16string_view verdi,
                    std::u16string_view element, std::u16string& tekst);

int16_t qc_syntaksGjennomgang(TokenListe& ukjente, int16_t kontroll);
int16_t qc_paakrevdeElementer(const TokenListe& paakrevde, int16_t kontroll);
int16_t qc_paakrevdeHodeElementer(const TokenListe& paakrevde, int16_t kontroll,
                                  std::vector<std::u16string>& fatale);
// The element names of the tokens (without their two dots), and the point
// information names after a ..NØ or ..NØH (without their three), each once
// in the order of first use, added to the lists.
void qc_brukteElementer(const TokenListe& tokens, TokenListe& elementer, TokenListe& punktElementer);
int16_t qc_syntaksSjekk(Syntaksfunn& funn);

} // namespace pruvik

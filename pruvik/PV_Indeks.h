#pragma once
// The sorted indexes over the definition files of a run (code explanations,
// syntax definitions, object types), the lookup in them, the file's own
// ".DEF" groups in "DEF.SYN", and the reading of one object definition.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "PV_Gruppe.h"
#include "PV_TekstStrom.h"

namespace pruvik {

enum IndeksType : int { IX_KODE = 1, IX_SYNTAKS = 2, IX_OBJEKT = 3 };

struct IndeksPost {
    std::u16string nokkel;
    TekstStrom* strom = nullptr;
    int64_t posisjon = 0;
};

struct Egenskapdef {
    std::u16string etikett;
    std::u16string navn;
    std::u16string type;
    int16_t min = 0, max = 0;
    char16_t f = u' ';
    std::u16string op;
    std::u16string intervall;
    std::u16string stdverdi;
};

struct Objektdefinisjon {
    std::u16string navn;
    std::u16string kommentar;
    std::u16string produkt;
    std::u16string inkluder;
    std::u16string geometrityper;
    std::u16string avgrensesAv;
    std::u16string avgrenser;
    std::vector<Egenskapdef> egenskaper;
};

// The index of a kind (empty outside a run).
const std::vector<IndeksPost>& indeks(int type);
int16_t byggKodeIndeks();
// Writes the doubly defined names to the report.
int16_t byggSyntaksIndeks();
int16_t byggObjektIndeks();
void frigiKodeIndeks();
void frigiSyntaksIndeks();
void frigiObjektIndeks();
// Back to the load state, with DEF.SYN removed.
void nullstillIndekser();

// 1 found and read into the list, 0 not found, -1 no name or read failure.
int16_t qc_finnDefinisjon(int type, TokenListe& liste, std::u16string_view nokkelord,
                          std::u16string_view navn, int forekomst);
// The syntax definition (".DEF" group) of an element and its value types,
// looked up once per name while the indexes stand; the value types of the
// elements under it are remembered with it as they are asked for.
struct Syntaksdef {
    TokenListe def;
    TokenListe typer;
    mutable std::unordered_map<std::u16string, std::optional<TokenListe>> under;
};
// None when the name has no definition.
const Syntaksdef* qc_syntaksdef(std::u16string_view navn);
// The same from the map alone, without the names asked for last.
const Syntaksdef* qc_syntaksdefIKart(std::u16string_view navn);
// The value types of an element under the definition; none when the
// definition does not hold it.
const TokenListe* qc_underTyper(const Syntaksdef& def, std::u16string_view navn);

// Counts the changes of the indexes: what is remembered from a look-up holds
// while the count stands.
uint64_t qc_indeksGenerasjon();

// The few names asked for last with their answers, compared whole before a
// map that hashes the name: group after group asks for the same few. The
// answers hold while the count of the indexes' changes stands.
template <class T, size_t N = 8>
class SistSpurt {
public:
    // True, with the answer, when the name is among them.
    bool finn(std::u16string_view navn, const T*& svar) {
        if (generasjon_ != qc_indeksGenerasjon()) {
            antall_ = neste_ = 0;
            generasjon_ = qc_indeksGenerasjon();
        }
        for (size_t i = 0; i < antall_; ++i)
            if (navn_[i] == navn) {
                svar = svar_[i];
                return true;
            }
        return false;
    }
    void husk(std::u16string_view navn, const T* svar) {
        navn_[neste_].assign(navn);
        svar_[neste_] = svar;
        neste_ = (neste_ + 1) % N;
        antall_ = std::max(antall_, neste_ == 0 ? N : neste_);
    }

private:
    std::array<std::u16string, N> navn_;
    std::array<const T*, N> svar_{};
    size_t antall_ = 0, neste_ = 0;
    uint64_t generasjon_ = 0;
};

// 1 when the name is in the code (1) or syntax (2) index.
int16_t qc_kjentNavn(int type, std::u16string_view navn);
// 1 read, 0 no definition, -1 failure.
int16_t qc_lesObjektdefinisjon(std::u16string_view navn, Objektdefinisjon& def);
// The same definition without a copy, kept while the indexes stand; its
// result in resultat.
const Objektdefinisjon& qc_objektdefinisjon(std::u16string_view navn, int16_t& resultat);
// 1 when the "..EGENSKAP" line read last carried MIN and MAX.
int16_t qc_flerfoldighet();

// Keys compare as unsigned 16-bit characters.
bool nokkelMindre(const IndeksPost& a, const IndeksPost& b);

} // namespace pruvik

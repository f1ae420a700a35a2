#pragma once
// The library's own reader of ZOZO text, definition files and product files:
// bytes through a character table, line counting, a log of illegal
// characters, UTF-8 decoding on request, and ZOZO tokens.
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pruvik {

using Tegntabell = std::array<uint8_t, 256>;

inline constexpr int MAKS_ULOVLIGE_LOGGET = 30;
inline constexpr size_t MAKS_ORD = 16384;
inline constexpr int64_t MAKS_LINJE = 2048;

struct UlovligTegn {
    char16_t tegn = 0;
    int64_t linje = 0;
    int16_t posisjon = 0;   // byte in the line, 1 for the first
};

struct TekstStrom {
    ~TekstStrom();
    std::FILE* fil = nullptr;
    // The stream's own block of the file: most characters are taken from it
    // directly, a token's run of them at a time.
    std::vector<unsigned char> blokk;
    const unsigned char* les = nullptr;     // next byte in the block
    const unsigned char* slutt = nullptr;   // end of the bytes read
    int64_t blokkStart = 0;                 // file position of the block's first byte
    std::u16string navn;
    int64_t storrelse = 0;
    int64_t posisjon = 0;
    int64_t ordStart = 0;
    int64_t linjenr = 1;
    int64_t forsteLangeLinje = 0;
    int64_t linjeStart = 0;
    std::array<UlovligTegn, MAKS_ULOVLIGE_LOGGET> ulovlige{};
    int32_t antallUlovlige = 0;
    const Tegntabell* tabell = nullptr;
    bool utf8 = false;               // decoded as UTF-8 (ZOZO files that say so)
    bool utf8Funnet = false;         // a multi-byte sequence was decoded
    // A character put back by a peek, with the bytes it took.
    int32_t tilbake = -1;
    int tilbakeBytes = 0;
    int64_t forrigeLinjeStart = 0;   // to put a line end back
};
using Strom = std::unique_ptr<TekstStrom>;

struct OrdType {
    int16_t type = 0;    // 1 ZOZO name, 2 any other token
    int16_t nivaa = 0;   // leading dots of a name
    std::u16string tekst;
};

// Opens a file; the definition-file table when none is given. No stream when
// it cannot be opened (the reason goes to the host as information).
// Definition and product files are 8-bit text.
Strom qc_stromAapne(const std::u16string& navn, const Tegntabell* tabell = nullptr);
// Opens a ZOZO file: it is read as UTF-8 when its raw bytes say so before its
// head is read (a byte-order mark, or ..TEGNSETT UTF-8 in the head).
Strom qc_stromAapneZozo(const std::u16string& navn);
// Whether raw ZOZO bytes from the file's start declare UTF-8.
bool qc_erUtf8Zozo(std::string_view start);
void qc_stromLukk(Strom& strom);
int16_t qc_stromNullstill(TekstStrom& s);
int16_t qc_stromStart(TekstStrom& s);
void qc_stromSettPos(TekstStrom& s, int64_t posisjon);
double qc_stromProsent(const TekstStrom& s);

int32_t qc_lesTegn(TekstStrom& s);
int32_t qc_kikkTegn(TekstStrom& s);
int32_t qc_hoppKommentar(TekstStrom& s);
// The next token; its length, 0 at the end of the file.
size_t qc_lesOrd(TekstStrom& s, std::u16string& ord);
std::optional<OrdType> qc_nesteOrd(TekstStrom& s);
// The same into a token kept by the caller, whose text's room is used again;
// false at the end of the file. With bareNavn a token that is no name keeps
// no text (a walk that looks for the groups' names only).
bool qc_nesteOrd(TekstStrom& s, OrdType& o, bool bareNavn = false);
// The text at place 'antall' of a list that is read into in place: past the
// list's end a kept text from 'ledige' (or a new one) joins it.
inline std::u16string& qc_ordPlass(std::vector<std::u16string>& tokens, size_t antall,
                                   std::vector<std::u16string>& ledige) {
    if (antall < tokens.size())
        return tokens[antall];
    if (ledige.empty()) {
        tokens.emplace_back();
    } else {
        tokens.push_back(std::move(ledige.back()));
        ledige.pop_back();
    }
    return tokens.back();
}
// A group's tokens one after another into the list from place 'antall' on,
// each counted: up to the end of the file (0), a group's name of one dot (1)
// or a token that starts with "(" or a byte-order mark (2), either of these
// given in 'annet' and not counted.
int16_t qc_lesVanligeOrd(TekstStrom& s, std::vector<std::u16string>& tokens, size_t& antall,
                         std::vector<std::u16string>& ledige, std::u16string& annet);
// The next token that may be a group's name (one "." first, or a byte-order
// mark), as the names-only reading gives it, or the first after which the
// line number has reached linjeGrense; the tokens before it are read through
// just as that reading reads them, in one loop.
bool qc_nesteMuligeNavn(TekstStrom& s, OrdType& o, int64_t linjeGrense);
bool qc_finnGruppe(TekstStrom& s, std::u16string_view navn, std::vector<std::u16string>& liste,
                   int64_t& posisjon);

// Character sets: 0 UKJENT ... 8 UTF-8.
int16_t qc_gjettTegnsett(TekstStrom& s, int tillatt, int16_t kode);
const Tegntabell& qc_tegnTabell(int16_t kode);
const Tegntabell& definisjonsTabell();
const Tegntabell& versalTabell();
std::u16string& qc_versaler(std::u16string& tekst);

// The UTF-8 byte-order mark as three characters, as the stream gives it.
inline constexpr std::u16string_view BOM_TEGN = u"\u00EF\u00BB\u00BF";

} // namespace pruvik

#pragma once
// One ZOZO group at a time as a flat token list, read from the text of the
// file, with the group's type, name, serial number, counts and coordinate
// flags; and the small text utilities that every check shares.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PV_TekstStrom.h"

namespace pruvik {

using TokenListe = std::vector<std::u16string>;

// Quality record; "*"/-1 unspecified, "@"/-2 taken from the level above.
struct Kvalitet {
    std::u16string maalemetode = u"*";
    int32_t noyaktighet = -1;
    std::u16string synbarhet = u"*";
    std::u16string hMaalemetode = u"*";
    int32_t hNoyaktighet = -1;
};

// Group types.
enum GruppeType : int16_t {
    GT_SLUTT = 0, GT_PUNKT = 1, GT_LINJE = 2, GT_KURVE = 3, GT_BUE = 4, GT_BUEP = 5,
    GT_SIRKEL = 6, GT_SIRKELP = 7, GT_KLOTOIDE = 8, GT_SVERM = 9, GT_TEKST = 10, GT_TRASE = 11,
    GT_FLATE = 12, GT_MULTIFLATE = 13, GT_BEZIER = 14, GT_RASTER = 15, GT_DEF = 16,
    GT_MLINJE = 18, GT_STRUKTUR = 19, GT_OBJEKT = 20, GT_SYMBOL = 21, GT_HODE = 22,
};

struct Gruppe {
    TokenListe tokens;
    TokenListe hodeTokens;
    int16_t type = -1;
    std::u16string navn;
    int32_t serienr = 0;
    int32_t hoyesteSerienr = 0;
    int16_t antallElementer = 0;
    int32_t antallPunkter = 0;
    uint16_t flagg = 0, koordinatFlagg = 0;
    double enhet = -1.0;
    double hoyde = -99999.0;
    int32_t nummer = -1;
    bool slutt = true;
    bool basemodus = false;   // read through the file base, else as text
    std::optional<std::u16string> nesteStart;   // the token that starts the next group
    Kvalitet kvalitet;
    Kvalitet hodeKvalitet;
};
Gruppe& gruppe();
// Back to the load state.
void nullstillGruppe();

// The tokens emptied, their texts kept for the next group's tokens; the
// words of a text (as qc_ord splits it) added in kept texts.
void qc_tomTokens(TokenListe& tokens);
void qc_leggTilOrd(TokenListe& tokens, std::u16string_view tekst);

// The text stream that the text-mode reader reads (owned by the run).
void settGruppeStrom(TekstStrom* strom);
TekstStrom* gruppeStrom();

// Group reading: 0, 2 for a group that the stages pass over, negative on a
// failure of the head reader.
int16_t qc_startGrupper();
int16_t qc_lesGruppeTekst();
int16_t qc_gruppeType(std::u16string_view navn);
// A number that changes with every group read (never the same twice in the
// process), so that what is worked out once for a group can be kept for it.
uint64_t qc_gruppeLesning();
void qc_merkGruppeLest();

// Index access; no result beyond the count.
const std::u16string* qc_gruppeToken(size_t i);
const std::u16string* qc_gruppeTokenMedTekst(size_t i, std::u16string_view etikett);
// Where the labelled access stands: its progress texts come at multiples of
// 1000 passed since the token asked for before.
struct Tokenmarkor {
    size_t posisjon = 0;
    const TokenListe* liste = nullptr;
};
Tokenmarkor& qc_tekstMarkor();
// The labelled access of a walk over the group's tokens, with the marker and
// the list fetched once: between the multiples of 1000 the token is taken
// here, as the access takes it, and the rest goes through the access.
class Tekstgang {
public:
    explicit Tekstgang(std::u16string_view etikett)
        : etikett_(etikett), markor_(qc_tekstMarkor()), tokens_(gruppe().tokens) {}
    const std::u16string* operator()(size_t i) {
        if (markor_.liste != &tokens_ || i % 1000 == 0)
            return qc_gruppeTokenMedTekst(i, etikett_);
        if (i >= tokens_.size())
            return nullptr;
        markor_.posisjon = i;
        return &tokens_[i];
    }

private:
    std::u16string_view etikett_;
    Tokenmarkor& markor_;
    const TokenListe& tokens_;
};
const std::u16string* qc_hodeToken(size_t i);

inline int16_t qc_gruppeTypeKode() { return gruppe().type; }
inline int32_t qc_serienummer() { return gruppe().serienr; }

// Progress once per group: percent of the stream read, current serial number.
int16_t qc_fremdriftGruppe();

// Text utilities.
bool qc_utenforSitat(std::u16string_view tekst, size_t posisjon);
std::u16string& qc_kuttKommentar(std::u16string& tekst);
std::u16string& qc_nasjonaleTegn(std::u16string& tekst);
// The leading dots of a token, after a byte-order mark. Most tokens are
// values: their first character tells them off here without a call.
int16_t qc_nivaaEtterBom(std::u16string_view tekst);
[[gnu::always_inline]] inline int16_t qc_nivaa(std::u16string_view tekst) {
    if (tekst.empty() || tekst[0] != u'.')
        return tekst.empty() || tekst[0] != BOM_TEGN[0] ? 0 : qc_nivaaEtterBom(tekst);
    int16_t n = 1;
    while (static_cast<size_t>(n) < tekst.size() && tekst[static_cast<size_t>(n)] == u'.')
        ++n;
    return n;
}
// The end of the decimal digits from p on, four characters at a time while
// all four are digits (each lane, less the code of 0, is below 10).
inline const char16_t* qc_sifferSlutt(const char16_t* p, const char16_t* e) {
    constexpr uint64_t NULL_ = 0x0030003000300030ull, OVER = 0xFFF0FFF0FFF0FFF0ull;
    constexpr uint64_t SEKS = 0x0006000600060006ull, SEKSTEN = 0x0010001000100010ull;
    while (e - p >= 4) {
        uint64_t x;
        std::memcpy(&x, p, sizeof x);
        x ^= NULL_;
        if ((x & OVER) || ((x + SEKS) & SEKSTEN))
            break;
        p += 4;
    }
    while (p != e && static_cast<unsigned>(*p) - u'0' <= 9)
        ++p;
    return p;
}
// A decimal number as the strict syntax reads it (false, 0, when the text is
// none); the full reading alone, and the usual way with whole numbers of up
// to 15 digits read here first, where the callers' values come by the million.
bool qc_lesDesimalFullt(std::u16string_view tekst, double& verdi);
[[gnu::always_inline]] inline bool qc_lesDesimal(std::u16string_view tekst, double& verdi) {
    // Whole numbers of up to 15 digits, as most coordinates are, read in one
    // pass: exact in a double, they are what the conversion below gives.
    {
        size_t i = 0;
        while (i < tekst.size() && tekst[i] == u' ')
            ++i;
        const bool minus = i < tekst.size() && tekst[i] == u'-';
        if (i < tekst.size() && (tekst[i] == u'+' || minus))
            ++i;
        const size_t fra = i;
        // At most 16 digits are read: one more than is taken.
        const size_t maks = std::min(tekst.size(), fra + 16);
        int64_t n = 0;
        // Four digits at a time while all four are (as qc_sifferSlutt tells
        // them): the lanes less the code of 0 are the digits, first lowest,
        // joined in pairs and the pairs in one number.
        while (i + 4 <= maks) {
            uint64_t x;
            std::memcpy(&x, tekst.data() + i, sizeof x);
            x ^= 0x0030003000300030ull;
            if ((x & 0xFFF0FFF0FFF0FFF0ull) || ((x + 0x0006000600060006ull) & 0x0010001000100010ull))
                break;
            const uint64_t par = (x * 10 + (x >> 16)) & 0x0000FFFF0000FFFFull;
            n = n * 10000 + static_cast<int64_t>((par & 0xFFFF) * 100 + (par >> 32));
            i += 4;
        }
        for (unsigned siffer; i < maks && (siffer = static_cast<unsigned>(tekst[i]) - u'0') <= 9; ++i)
            n = n * 10 + siffer;
        if (i > fra && i - fra <= 15 && (i == tekst.size() || tekst[i] == u' ' || tekst[i] == u'\n')) {
            verdi = minus ? -static_cast<double>(n) : static_cast<double>(n);
            return true;
        }
    }
    return qc_lesDesimalFullt(tekst, verdi);
}
bool qc_lesHeltall(std::u16string_view tekst, int32_t& verdi);
// Whether the n characters from p hold the character, four at a time: a lane
// equal to it is a zero lane after the exclusive or.
inline bool qc_harTegn(const char16_t* p, size_t n, char16_t c) {
    constexpr uint64_t EN = 0x0001000100010001ull, HOY = 0x8000800080008000ull;
    const uint64_t cc = EN * c;
    size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t v;
        std::memcpy(&v, p + i, sizeof v);
        v ^= cc;
        if ((v - EN) & ~v & HOY)
            return true;
    }
    for (; i < n; ++i)
        if (p[i] == c)
            return true;
    return false;
}

// Whether the name may stand in the text at all: it starts with its first
// character no later than its length from the end. Most texts are values,
// without it there.
inline bool qc_kanHolde(std::u16string_view tekst, std::u16string_view navn) {
    return !navn.empty() && tekst.size() >= navn.size() &&
           qc_harTegn(tekst.data(), tekst.size() - navn.size() + 1, navn.front());
}

// The name occurs outside quotes and is followed by the end, a blank or a line feed.
// The quick no is inline: most texts asked are values.
bool qc_finnesITekstFullt(std::u16string_view tekst, std::u16string_view navn);
inline bool qc_finnesITekst(std::u16string_view tekst, std::u16string_view navn) {
    return qc_kanHolde(tekst, navn) && qc_finnesITekstFullt(tekst, navn);
}
// The words of a text, split at blanks outside quotes.
std::vector<std::u16string> qc_ord(std::u16string_view tekst);
// Each word of a text, split at blanks outside quotes, as a view into it.
template <class F>
void qc_forHvertOrd(std::u16string_view tekst, F&& f) {
    bool dobbel = false, enkel = false;
    size_t start = 0;
    for (size_t i = 0; i < tekst.size(); ++i) {
        const char16_t c = tekst[i];
        if (c == u'"' && !enkel)
            dobbel = !dobbel;
        else if (c == u'\'' && !dobbel)
            enkel = !enkel;
        if (c == u' ' && !dobbel && !enkel) {
            if (i > start)
                f(tekst.substr(start, i - start));
            start = i + 1;
        }
    }
    if (tekst.size() > start)
        f(tekst.substr(start));
}

// The n-th value of the first matching element (n 0: the name itself).
std::optional<std::u16string> qc_elementVerdi(const TokenListe& liste, std::u16string_view navn,
                                              int n);

// Theme element name of a geometry kind (1 point ... 4 text), none for others.
const char16_t* qc_temaNavn(int16_t kind);

// Quality.
void qc_lesKvalitet(const TokenListe& liste, int nivaa, Kvalitet& k);
void qc_arvKvalitet(Kvalitet& k, const Kvalitet& over);
Kvalitet qc_hentKvalitet(int type);
std::u16string qc_kvalitetTekst(const Kvalitet& k);
void qc_koordinatAnalyse(const TokenListe& liste, int16_t& elementer, int32_t& punkter,
                         uint16_t& flagg, uint16_t& koordinatFlagg);

} // namespace pruvik

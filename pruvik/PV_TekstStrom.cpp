#include "PV_TekstStrom.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "PV_Kjoring.h"
#include "PV_Tilstand.h"
#include "UT_Fil.h"
#include "UT_Format.h"

namespace pruvik {

namespace {

struct TegnOmraade {
    int fra, til;
};
using Par = std::pair<int, int>;

Tegntabell lagTabell(std::initializer_list<TegnOmraade> beholdt, std::initializer_list<Par> byttet) {
    Tegntabell t{};
    for (auto o : beholdt)
        for (int c = o.fra; c <= o.til; ++c)
            t[c] = static_cast<uint8_t>(c);
    for (auto [fra, til] : byttet)
        t[fra] = static_cast<uint8_t>(til);
    t[9] = 0;
    return t;
}

constexpr Par DOS_BOKSTAVER[] = {{134, 229}, {143, 197}, {145, 230}, {146, 198}, {155, 248}, {157, 216}};

const Tegntabell& tabell(int16_t kode) {
    static const Tegntabell def = lagTabell(
        {{10, 10}, {13, 13}, {32, 90}, {95, 95}, {97, 122}, {197, 198}, {216, 216}, {229, 230},
         {233, 233}, {248, 248}},
        {{91, 198}, {92, 216}, {93, 197}, {123, 230}, {124, 248}, {125, 229}, {134, 229},
         {143, 197}, {145, 230}, {146, 198}, {155, 248}, {157, 216}});
    static const Tegntabell dosn8 = lagTabell(
        {{10, 10}, {13, 13}, {32, 90}, {95, 95}, {97, 122}, {233, 233}},
        {DOS_BOKSTAVER[0], DOS_BOKSTAVER[1], DOS_BOKSTAVER[2], DOS_BOKSTAVER[3], DOS_BOKSTAVER[4],
         DOS_BOKSTAVER[5]});
    static const Tegntabell nd7 = lagTabell(
        {{10, 10}, {13, 13}, {32, 90}, {95, 95}, {97, 122}, {233, 233}},
        {{91, 198}, {92, 216}, {93, 197}, {123, 230}, {124, 248}, {125, 229}});
    static const Tegntabell decm8 = lagTabell(
        {{10, 10}, {13, 13}, {32, 90}, {95, 95}, {97, 122}, {233, 233}},
        {{91, 198}, {92, 216}, {93, 197}, {123, 230}, {124, 248}, {125, 229}, {134, 229},
         {143, 197}, {145, 230}, {146, 198}, {155, 248}, {157, 216}, {229, 197}, {230, 198},
         {248, 216}});
    static const Tegntabell decn7 = [] {
        Tegntabell t = lagTabell({{10, 10}, {13, 13}, {32, 90}, {95, 95}, {233, 233}},
                                 {{91, 198}, {92, 216}, {93, 197}, {123, 198}, {124, 216},
                                  {125, 197}});
        for (int c = 97; c <= 122; ++c)
            t[c] = static_cast<uint8_t>(c - 32);
        return t;
    }();
    static const Tegntabell ansi = lagTabell(
        {{10, 10}, {13, 13}, {32, 90}, {95, 95}, {97, 122}, {197, 198}, {216, 216}, {229, 230},
         {233, 233}, {248, 248}},
        {DOS_BOKSTAVER[0], DOS_BOKSTAVER[1], DOS_BOKSTAVER[2], DOS_BOKSTAVER[3], DOS_BOKSTAVER[4],
         DOS_BOKSTAVER[5]});
    static const Tegntabell iso1 = lagTabell(
        {{10, 10}, {13, 13}, {32, 90}, {92, 92}, {95, 95}, {97, 122}, {197, 198}, {216, 216},
         {229, 230}, {233, 233}, {248, 248}},
        {DOS_BOKSTAVER[0], DOS_BOKSTAVER[1], DOS_BOKSTAVER[2], DOS_BOKSTAVER[3], DOS_BOKSTAVER[4],
         DOS_BOKSTAVER[5]});
    static const Tegntabell iso10 = lagTabell(
        {{10, 10}, {13, 13}, {32, 90}, {92, 92}, {95, 95}, {97, 122}, {169, 172}, {175, 175},
         {178, 178}, {185, 188}, {191, 191}, {193, 193}, {196, 198}, {200, 200}, {207, 207},
         {209, 209}, {214, 214}, {216, 216}, {225, 225}, {228, 230}, {232, 233}, {239, 239},
         {241, 241}, {246, 246}, {248, 248}},
        {DOS_BOKSTAVER[0], DOS_BOKSTAVER[1], DOS_BOKSTAVER[2], DOS_BOKSTAVER[3], DOS_BOKSTAVER[4],
         DOS_BOKSTAVER[5]});
    switch (kode) {
    case -1: return def;
    case 1: return dosn8;
    case 2: return nd7;
    case 3: return decm8;
    case 4: return decn7;
    case 6: return iso1;
    case 7: case 8: return iso10;
    default: return ansi;
    }
}

void info(const char16_t* mal, const std::u16string& navn) {
    if (tilstand().meldinger)
        sendMelding(UT_Fmt(mal, navn), MT_INFO);
}

bool erBlank(int32_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f';
}

constexpr size_t BLOKKSTORRELSE = 65536;

// The next block of the file; false at its end or on a read error.
bool fyll(TekstStrom& s) {
    if (s.blokk.size() != BLOKKSTORRELSE)
        s.blokk.resize(BLOKKSTORRELSE);
    s.blokkStart += s.slutt - s.blokk.data();
    const size_t n = s.fil ? std::fread(s.blokk.data(), 1, s.blokk.size(), s.fil) : 0;
    s.les = s.blokk.data();
    s.slutt = s.les + n;
    return n > 0;
}

// To a byte of the file: within the block without reading, else from there.
int16_t sok(TekstStrom& s, int64_t posisjon) {
    if (s.les && posisjon >= s.blokkStart && posisjon <= s.blokkStart + (s.slutt - s.blokk.data())) {
        s.les = s.blokk.data() + (posisjon - s.blokkStart);
        return 0;
    }
    if (!s.fil || UT_SettFilPos64(s.fil, posisjon) != 0)
        return -1;
    if (s.blokk.size() != BLOKKSTORRELSE)
        s.blokk.resize(BLOKKSTORRELSE);
    s.blokkStart = posisjon;
    s.les = s.slutt = s.blokk.data();
    return 0;
}

int lesByte(TekstStrom& s) {
    if (s.les == s.slutt && !fyll(s))
        return EOF;
    return *s.les++;
}

bool erBlankByte(unsigned char c) {
    return c <= u' ' && (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f');
}

// The table's entry of a character; characters above 255 (decoded UTF-8)
// are kept as they are and are never illegal.
char16_t oversett(const TekstStrom& s, int32_t c) {
    return c > 255 ? static_cast<char16_t>(c) : (*s.tabell)[static_cast<size_t>(c)];
}

void logg(TekstStrom& s, int32_t c) {
    if (c > 255)
        return;
    if (s.antallUlovlige < MAKS_ULOVLIGE_LOGGET) {
        auto& u = s.ulovlige[static_cast<size_t>(s.antallUlovlige)];
        u.tegn = static_cast<char16_t>(c);
        u.linje = s.linjenr;
        u.posisjon = static_cast<int16_t>(s.posisjon - s.linjeStart);
    }
    ++s.antallUlovlige;
}

void leggTilbake(TekstStrom& s, int32_t c, int bytes) {
    s.tilbake = c;
    s.tilbakeBytes = bytes;
    s.posisjon -= bytes;
    if (c == u'\n') {
        // Counted again when it is read again.
        --s.linjenr;
        s.linjeStart = s.forrigeLinjeStart;
    }
}

// A character decoded as UTF-8 and the bytes it took; a byte that starts
// no sequence, or a broken one, is that byte alone.
int32_t lesUtf8(TekstStrom& s, int& bytes) {
    int32_t c;
    bytes = 0;
    for (;;) {
        int b = lesByte(s);
        if (b == EOF)
            return -1;
        int flere = 0;
        if ((b & 0xC0) == 0xC0) ++flere;
        if ((b & 0xE0) == 0xE0) ++flere;
        if ((b & 0xF0) == 0xF0) ++flere;
        int32_t kode = b;
        bool gyldig = false;
        if (flere == 1 || flere == 2) {
            int b2 = lesByte(s);
            int b3 = flere == 2 ? lesByte(s) : 0x80;
            if (b2 != EOF && b3 != EOF && (b2 & 0xC0) == 0x80 && (b3 & 0xC0) == 0x80) {
                gyldig = true;
                kode = flere == 1 ? ((b & 0x1F) << 6) | (b2 & 0x3F)
                                  : ((b & 0x0F) << 12) | ((b2 & 0x3F) << 6) | (b3 & 0x3F);
            }
        }
        if (!gyldig) {
            if (flere > 0) {
                sok(s, s.posisjon);
                b = lesByte(s);
            }
            bytes += 1;
            s.posisjon += 1;
            c = b;
            break;
        }
        s.utf8Funnet = true;
        bytes += flere + 1;
        s.posisjon += flere + 1;
        if (kode != 0xFEFF) {
            c = kode;
            break;
        }
    }
    return c;
}

// A line ends: the long-line mark and the line's start.
void nyLinje(TekstStrom& s) {
    if (s.posisjon - s.linjeStart > MAKS_LINJE && s.forsteLangeLinje == 0)
        s.forsteLangeLinje = s.linjenr;
    ++s.linjenr;
    s.forrigeLinjeStart = s.linjeStart;
    s.linjeStart = s.posisjon;
}

// One character and the bytes it took. Every character of a file passes
// here: the 8-bit case is kept small enough to be inlined.
inline int32_t lesTegnMedBytes(TekstStrom& s, int& bytes) {
    int32_t c;
    if (s.tilbake >= 0) {
        c = s.tilbake;
        bytes = s.tilbakeBytes;
        s.posisjon += bytes;
        s.tilbake = -1;
    } else if (s.utf8) {
        c = lesUtf8(s, bytes);
    } else {
        c = lesByte(s);
        if (c == EOF) {
            bytes = 0;
            return -1;
        }
        bytes = 1;
        s.posisjon += 1;
    }
    if (c < 0)
        return -1;
    if (c == u'\n')
        nyLinje(s);
    return c;
}

} // namespace

TekstStrom::~TekstStrom() {
    if (fil)
        std::fclose(fil);
}

const Tegntabell& qc_tegnTabell(int16_t kode) { return tabell(kode < 0 ? 0 : kode); }
const Tegntabell& definisjonsTabell() { return tabell(-1); }

const Tegntabell& versalTabell() {
    static const Tegntabell t = [] {
        Tegntabell v = lagTabell(
            {{10, 10}, {13, 13}, {32, 90}, {95, 95}, {169, 172}, {175, 175}, {193, 193},
             {196, 198}, {200, 200}, {207, 207}, {209, 209}, {214, 214}, {216, 216}, {225, 225},
             {233, 233}},
            {{185, 169}, {186, 170}, {187, 171}, {188, 172}, {191, 175}, {228, 196}, {229, 197},
             {230, 198}, {232, 200}, {239, 207}, {241, 209}, {246, 214}, {248, 216}});
        for (int c = 97; c <= 122; ++c)
            v[c] = static_cast<uint8_t>(c - 32);
        return v;
    }();
    return t;
}

std::u16string& qc_versaler(std::u16string& tekst) {
    const auto& v = versalTabell();
    for (auto& c : tekst) {
        if (c < 256 && v[c])
            c = v[c];
        else if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    }
    return tekst;
}

Strom qc_stromAapne(const std::u16string& navn, const Tegntabell* tab) {
    int16_t feil = 0;
    std::FILE* f = UT_OpenFile(navn.c_str(), u"", 0, 1, &feil);
    if (!f) {
        info(u"Får ikke åpnet filen %s", navn);
        return nullptr;
    }
    auto s = std::make_unique<TekstStrom>();
    s->fil = f;
    s->navn = navn;
    if (std::setvbuf(f, nullptr, _IOFBF, 65536) != 0) {
        info(u"ZOZO-Pruvik: Lesefeil på filen %s", navn);
        return nullptr;
    }
    int64_t storrelse = 0;
    UT_FilStorrelse64(navn.c_str(), &storrelse);
    s->storrelse = storrelse;
    if (qc_stromNullstill(*s) < 0) {
        info(u"ZOZO-Pruvik: Lesefeil på filen %s.", navn);
        return nullptr;
    }
    s->tabell = tab ? tab : &definisjonsTabell();
    return s;
}

bool qc_erUtf8Zozo(std::string_view b) {
    if (b.starts_with("\xEF\xBB\xBF"))
        return true;
    // The head: from its name up to the next group name (a line that starts
    // with one dot), read as plain bytes.
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    auto stor = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    auto liktStor = [&](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (stor(a[i]) != b[i])
                return false;
        return true;
    };
    bool iHode = false;
    size_t i = 0;
    while (i < b.size()) {
        while (i < b.size() && blank(b[i]))
            ++i;
        size_t j = i;
        while (j < b.size() && !blank(b[j]))
            ++j;
        const std::string_view ord = b.substr(i, j - i);
        if (ord.size() > 1 && ord[0] == '.' && ord[1] != '.') {
            if (iHode)
                return false;
            iHode = liktStor(ord, ".HODE");
        } else if (iHode && liktStor(ord, "..TEGNSETT")) {
            size_t k = j;
            while (k < b.size() && (b[k] == ' ' || b[k] == '\t'))
                ++k;
            size_t l = k;
            while (l < b.size() && !blank(b[l]))
                ++l;
            return liktStor(b.substr(k, l - k), "UTF-8");
        } else if (!ord.empty() && ord[0] == '!') {
            while (j < b.size() && b[j] != '\n')
                ++j;
        }
        i = j;
    }
    return false;
}

Strom qc_stromAapneZozo(const std::u16string& navn) {
    Strom s = qc_stromAapne(navn);
    if (!s)
        return s;
    // The probe sees the start of the file only: a head fits well within it.
    std::string start(65536, '\0');
    start.resize(std::fread(start.data(), 1, start.size(), s->fil));
    // The probe read past the stream's block: it starts again from the file.
    s->les = s->slutt = nullptr;
    s->utf8 = qc_erUtf8Zozo(start);
    if (qc_stromNullstill(*s) < 0) {
        info(u"ZOZO-Pruvik: Lesefeil på filen %s.", navn);
        return nullptr;
    }
    return s;
}

void qc_stromLukk(Strom& strom) { strom.reset(); }

int16_t qc_stromNullstill(TekstStrom& s) {
    s.ulovlige = {};
    s.antallUlovlige = 0;
    s.posisjon = s.ordStart = 0;
    s.linjenr = 1;
    s.forsteLangeLinje = s.linjeStart = 0;
    s.tilbake = -1;
    return sok(s, 0);
}

int16_t qc_stromStart(TekstStrom& s) { return qc_stromNullstill(s) == 0 ? 1 : -1; }

void qc_stromSettPos(TekstStrom& s, int64_t posisjon) {
    s.tilbake = -1;
    if (sok(s, posisjon) == 0)
        s.posisjon = posisjon;
}

double qc_stromProsent(const TekstStrom& s) {
    return s.storrelse > 0 ? static_cast<double>(s.posisjon) / static_cast<double>(s.storrelse) * 100.0
                           : 0.0;
}

int32_t qc_lesTegn(TekstStrom& s) {
    int bytes = 0;
    return lesTegnMedBytes(s, bytes);
}

int32_t qc_kikkTegn(TekstStrom& s) {
    for (;;) {
        int bytes = 0;
        int32_t c = lesTegnMedBytes(s, bytes);
        if (c < 0)
            return -1;
        if (!erBlank(c)) {
            leggTilbake(s, c, bytes);
            return c;
        }
    }
}

int32_t qc_hoppKommentar(TekstStrom& s) {
    for (;;) {
        int32_t c;
        while ((c = qc_lesTegn(s)) >= 0 && c != u'\n') {
        }
        if (c < 0)
            return -1;
        if (qc_kikkTegn(s) < 0)
            return -1;
        int bytes = 0;
        c = lesTegnMedBytes(s, bytes);
        if (c != u'!') {
            leggTilbake(s, c, bytes);
            return c;
        }
    }
}

namespace {

// Blanks end tokens: one look-up a byte.
constexpr std::array<bool, 256> BLANKE = [] {
    std::array<bool, 256> t{};
    for (unsigned char c : {' ', '\t', '\n', '\r', '\v', '\f'})
        t[c] = true;
    return t;
}();

// The characters of a token as they are read, gathered in a small block
// that the token takes whole: most of a file's characters pass here.
class Ordblokk {
public:
    Ordblokk(std::u16string& ord, bool behold, size_t& lengde) : ord_(ord), behold_(behold), lengde_(lengde) {}
    // Room left before the block must be given to the token.
    size_t rom() const { return blokk_.size() - n_; }
    size_t antall() const { return n_; }
    // Within the room.
    void leggTil(char16_t c) { blokk_[n_++] = c; }
    void legg(char16_t c) {
        if (rom() == 0)
            tom();
        leggTil(c);
    }
    void tom() {
        if (behold_)
            ord_.append(blokk_.data(), n_);
        lengde_ += n_;
        n_ = 0;
    }

private:
    std::u16string& ord_;
    bool behold_;
    size_t& lengde_;
    std::array<char16_t, 128> blokk_;
    size_t n_ = 0;
};

// The rest of a token of 8-bit text, straight from the block of the file,
// up to the blank after it, which stays for the next read (nothing is put
// back inside a token), with the token's room checked once a block. True
// when something read was 0 (an illegal character), which ends the text as
// the checks see it.
template <bool Navn>
bool lesRestenAv(TekstStrom& s, std::u16string& ord, bool behold, size_t& lengde) {
    const auto& v = versalTabell();
    const Tegntabell& tab = *s.tabell;
    Ordblokk blokk(ord, behold, lengde);
    bool null = false;
    for (;;) {
        if (s.les == s.slutt && !fyll(s))
            break;
        const unsigned char* p = s.les;
        // A full token ends before the next character, which starts the next token.
        const size_t rom = lengde + blokk.antall() < MAKS_ORD ? MAKS_ORD - lengde - blokk.antall() : 0;
        const unsigned char* const e =
            static_cast<size_t>(s.slutt - p) > rom ? p + rom : s.slutt;
        bool ferdig = e != s.slutt;
        while (p < e) {
            const unsigned char* const del = p + std::min<size_t>(static_cast<size_t>(e - p), blokk.rom());
            for (; p < del; ++p) {
                const unsigned char b = *p;
                if (BLANKE[b])
                    break;
                char16_t o = tab[b];
                if (o == 0) {
                    // Logged at its own place.
                    s.posisjon += p + 1 - s.les;
                    s.les = p + 1;
                    logg(s, b);
                    null = true;
                } else if constexpr (Navn) {
                    o = v[o];
                }
                blokk.leggTil(o);
            }
            if (blokk.rom() == 0)
                blokk.tom();
            if (p < del) {
                ferdig = true;
                break;
            }
        }
        s.posisjon += p - s.les;
        s.les = p;
        if (ferdig)
            break;
    }
    blokk.tom();
    return null;
}

bool lesResten(TekstStrom& s, std::u16string& ord, bool behold, bool navn, size_t& lengde) {
    return navn ? lesRestenAv<true>(s, ord, behold, lengde) : lesRestenAv<false>(s, ord, behold, lengde);
}

// The next token. With bareNavn only tokens that may be names (a "." or a
// byte-order mark first) keep their text; the others are read through just
// the same, with their illegal characters logged, for their length alone.
size_t lesOrd(TekstStrom& s, std::u16string& ord, bool bareNavn, bool kikket = false) {
    ord.clear();
    // The blanks before the token are passed, unless the caller just did.
    if (!kikket && qc_kikkTegn(s) < 0)
        return 0;
    int32_t c = qc_lesTegn(s);
    size_t lengde = 0;
    bool behold = true;
    auto legg = [&](char16_t t) {
        ++lengde;
        if (behold)
            ord += t;
    };
    // A full token ends before the next character, which starts the next token.
    auto full = [&lengde]() { return lengde >= MAKS_ORD; };
    auto vanlig = [&](int32_t forste) {
        const char16_t f = oversett(s, forste);
        behold = !bareNavn || forste == u'.' || forste == BOM_TEGN[0];
        legg(f);
        const bool navn = forste == u'.';
        if (!s.utf8 && s.tilbake < 0) {
            lesResten(s, ord, behold, navn, lengde);
            return;
        }
        const auto& v = versalTabell();
        Ordblokk blokk(ord, behold, lengde);
        for (;;) {
            int bytes = 1;
            const int32_t t = lesTegnMedBytes(s, bytes);
            if (t < 0)
                break;
            if (erBlank(t) || lengde + blokk.antall() >= MAKS_ORD) {
                // The blank stays for the next read: the token ends where it ends.
                leggTilbake(s, t, bytes);
                break;
            }
            char16_t o = oversett(s, t);
            if (o == 0)
                logg(s, t);
            if (navn && o < 256)
                o = v[o];
            blokk.legg(o);
        }
        blokk.tom();
    };
    if (c == u'!') {
        if (qc_hoppKommentar(s) < 0)
            return 0;
        c = qc_lesTegn(s);
        if (oversett(s, c) == 0)
            logg(s, c);
        vanlig(c);
    } else if (c == u'"' || c == u'\'') {
        behold = !bareNavn;
        legg(static_cast<char16_t>(c));
        for (;;) {
            int bytes = 0;
            int32_t t = lesTegnMedBytes(s, bytes);
            if (t < 0 || t == u'\n')
                break;
            if (full()) {
                leggTilbake(s, t, bytes);
                break;
            }
            legg(static_cast<char16_t>(t));
            if (t == c)
                break;
        }
    } else if (c == u'(') {
        behold = !bareNavn;
        legg(oversett(s, c));
        for (;;) {
            int bytes = 0;
            int32_t t = lesTegnMedBytes(s, bytes);
            if (t < 0)
                break;
            if (full()) {
                leggTilbake(s, t, bytes);
                break;
            }
            char16_t o = oversett(s, t);
            if (o == 0)
                logg(s, t);
            legg(o);
            if (t == u')')
                break;
        }
    } else {
        vanlig(c);
    }
    // An illegal character reads as 0, which ends the text as the checks see it.
    if (auto null = ord.find(char16_t(0)); null != std::u16string::npos)
        ord.resize(null);
    return lengde;
}

} // namespace

size_t qc_lesOrd(TekstStrom& s, std::u16string& ord) { return lesOrd(s, ord, false); }

namespace {

// The head's name after a byte order mark, compared character by character:
// a call here would cost every token a frame.
inline bool erHodeEtterBom(std::u16string_view t) {
    constexpr std::u16string_view HODE = u".HODE";
    if (t.size() != BOM_TEGN.size() + HODE.size())
        return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i] != (i < BOM_TEGN.size() ? BOM_TEGN[i] : HODE[i - BOM_TEGN.size()]))
            return false;
    return true;
}

// A token's kind and level from its text.
[[gnu::always_inline]] inline void ordArt(std::u16string_view t, int16_t& type, int16_t& nivaa) {
    // Nearly every token is a name or a value: the head after a byte order
    // mark is asked last (it cannot start with a dot).
    if (!t.empty() && t[0] == u'.') {
        type = 1;
        while (static_cast<size_t>(nivaa) < t.size() && t[static_cast<size_t>(nivaa)] == u'.')
            ++nivaa;
    } else if (erHodeEtterBom(t)) {
        type = 1;
        nivaa = 1;
    } else {
        type = 2;
    }
}

// The blanks before a token passed in the block, their lines counted; false
// at the end of the file.
inline bool forbiBlanke(TekstStrom& s) {
    for (;;) {
        if (s.les == s.slutt && !fyll(s))
            return false;
        const unsigned char b = *s.les;
        if (!erBlankByte(b))
            return true;
        ++s.les;
        ++s.posisjon;
        if (b == u'\n')
            nyLinje(s);
    }
}

enum class Hurtig { Nei, Ord, Slutt };

// A kept token that ends at a blank within the block, shorter than its small
// room and without an illegal character, as most are: its text made whole at
// once from the block. False, with nothing read, for any other, which goes
// the whole way.
template <bool Navn>
[[gnu::always_inline]] inline bool helIBlokken(TekstStrom& s, std::u16string& ord, char16_t forste) {
    constexpr size_t ROM = 128;
    const Tegntabell& tab = *s.tabell;
    const unsigned char* const fra = s.les;
    const unsigned char* const e = static_cast<size_t>(s.slutt - fra) > ROM - 1 ? fra + (ROM - 1) : s.slutt;
    // The end found first (an illegal character gives up there), so that the
    // text is written once, straight into its kept room.
    const unsigned char* p = fra;
    for (; p < e && !BLANKE[*p]; ++p)
        if (tab[*p] == 0)
            return false;
    if (p == e)
        return false;
    const auto n = static_cast<size_t>(p - fra);
    // Read in place, the text very often has the length already.
    if (ord.size() != n + 1)
        ord.resize(n + 1);
    char16_t* d = ord.data() + 1;
    d[-1] = forste;
    if constexpr (Navn) {
        const auto& v = versalTabell();
        for (size_t i = 0; i < n; ++i)
            d[i] = v[tab[fra[i]]];
    } else {
        for (size_t i = 0; i < n; ++i)
            d[i] = tab[fra[i]];
    }
    s.posisjon += p - s.les;
    s.les = p;
    return true;
}

// The usual token of 8-bit text, from the block: the blanks before it passed
// as the peek passes them, and the token read as the token reader reads one
// that starts with no comment, quote or parenthesis. Nei leaves the token's
// first character unread for the reader.
[[gnu::always_inline]] inline Hurtig hurtigOrd(TekstStrom& s, std::u16string& tekst, bool bareNavn) {
    if (!forbiBlanke(s))
        return Hurtig::Slutt;
    const unsigned char c = *s.les;
    if (c == u'!' || c == u'"' || c == u'\'' || c == u'(')
        return Hurtig::Nei;
    s.ordStart = s.posisjon;
    ++s.les;
    ++s.posisjon;
    const bool behold = !bareNavn || c == u'.' || c == BOM_TEGN[0];
    const char16_t f = (*s.tabell)[c];
    if (behold && f != 0 && (c == u'.' ? helIBlokken<true>(s, tekst, f) : helIBlokken<false>(s, tekst, f)))
        return Hurtig::Ord;
    tekst.clear();
    if (behold)
        tekst += f;
    size_t lengde = 1;
    const bool null = lesResten(s, tekst, behold, c == u'.', lengde);
    // An illegal character reads as 0, which ends the text as the checks see it.
    if ((null || f == 0) && behold)
        if (auto n = tekst.find(char16_t(0)); n != std::u16string::npos)
            tekst.resize(n);
    return Hurtig::Ord;
}

// The next token: the usual ones from the block here, the others the whole way.
[[gnu::always_inline]] inline bool nesteOrd(TekstStrom& s, std::u16string& tekst, int16_t& type, int16_t& nivaa,
                                            bool bareNavn) {
    type = 0;
    nivaa = 0;
    if (!s.utf8 && s.tilbake < 0) {
        switch (hurtigOrd(s, tekst, bareNavn)) {
        case Hurtig::Ord:
            ordArt(tekst, type, nivaa);
            return true;
        case Hurtig::Slutt:
            s.ordStart = s.posisjon;
            tekst.clear();
            return false;
        case Hurtig::Nei:
            break;
        }
    }
    // The token starts at its first character, after the blanks before it.
    if (qc_kikkTegn(s) < 0) {
        s.ordStart = s.posisjon;
        tekst.clear();
        return false;
    }
    s.ordStart = s.posisjon;
    if (lesOrd(s, tekst, bareNavn, true) == 0)
        return false;
    ordArt(tekst, type, nivaa);
    return true;
}

} // namespace

bool qc_nesteOrd(TekstStrom& s, OrdType& o, bool bareNavn) { return nesteOrd(s, o.tekst, o.type, o.nivaa, bareNavn); }

int16_t qc_lesVanligeOrd(TekstStrom& s, std::vector<std::u16string>& tokens, size_t& antall,
                         std::vector<std::u16string>& ledige, std::u16string& annet) {
    for (;;) {
        std::u16string& t = qc_ordPlass(tokens, antall, ledige);
        int16_t type = 0, nivaa = 0;
        if (!nesteOrd(s, t, type, nivaa, false))
            return 0;
        // A token's first character tells the rare ones off.
        const char16_t c = t.empty() ? u' ' : t[0];
        if ((type == 1 && nivaa == 1) || c == u'(' || (c == BOM_TEGN[0] && t.starts_with(BOM_TEGN))) {
            annet = t;
            return type == 1 && nivaa == 1 ? 1 : 2;
        }
        ++antall;
    }
}

bool qc_nesteMuligeNavn(TekstStrom& s, OrdType& o, int64_t linjeGrense) {
    if (s.utf8 || s.tilbake >= 0)
        return qc_nesteOrd(s, o, true);
    const Tegntabell& tab = *s.tabell;
    for (;;) {
        if (!forbiBlanke(s))
            return qc_nesteOrd(s, o, true);
        // What may be a group's name, and the rarer starts, go the token
        // reader's way; a name of two dots or more is passed as a plain token
        // (its illegal characters are logged alike), unless it is the one
        // that reached the line.
        const unsigned char c = *s.les;
        const bool underNavn = c == u'.' && s.slutt - s.les > 1 && s.les[1] == u'.' && s.linjenr < linjeGrense;
        if (!underNavn && (c == u'.' || c == u'!' || c == u'"' || c == u'\'' || c == u'(' || c == BOM_TEGN[0]))
            return qc_nesteOrd(s, o, true);
        // The rest of a plain token as the block reading takes it: its first
        // character is not looked at, the others' illegal ones are logged.
        s.ordStart = s.posisjon;
        ++s.les;
        ++s.posisjon;
        size_t lengde = 1;
        for (;;) {
            if (s.les == s.slutt && !fyll(s))
                break;
            const unsigned char* p = s.les;
            const unsigned char* const fra = p;
            const size_t rom = lengde < MAKS_ORD ? MAKS_ORD - lengde : 0;
            const unsigned char* const e = static_cast<size_t>(s.slutt - p) > rom ? p + rom : s.slutt;
            bool ferdig = e != s.slutt;
            for (; p < e; ++p) {
                const unsigned char b = *p;
                if (BLANKE[b]) {
                    ferdig = true;
                    break;
                }
                if (tab[b] == 0) {
                    s.posisjon += p + 1 - s.les;
                    s.les = p + 1;
                    logg(s, b);
                }
            }
            lengde += static_cast<size_t>(p - fra);
            s.posisjon += p - s.les;
            s.les = p;
            if (ferdig)
                break;
        }
        if (s.linjenr >= linjeGrense) {
            o.type = 2;
            o.nivaa = 0;
            o.tekst.clear();
            return true;
        }
    }
}

std::optional<OrdType> qc_nesteOrd(TekstStrom& s) {
    OrdType o;
    if (!qc_nesteOrd(s, o))
        return std::nullopt;
    return o;
}

bool qc_finnGruppe(TekstStrom& s, std::u16string_view navn, std::vector<std::u16string>& liste,
                   int64_t& posisjon) {
    int16_t nivaa = 0;
    while (nivaa < static_cast<int16_t>(navn.size()) && navn[static_cast<size_t>(nivaa)] == u'.')
        ++nivaa;
    bool inne = false;
    for (;;) {
        const int64_t start = s.posisjon;
        const int64_t linje = s.linjenr, linjeStart = s.linjeStart;
        auto o = qc_nesteOrd(s);
        if (!o)
            break;
        if (o->type == 1 && o->nivaa == nivaa) {
            if (inne) {
                // Leave the stream at the next group's name.
                qc_stromSettPos(s, start);
                s.linjenr = linje;
                s.linjeStart = linjeStart;
                break;
            }
            if (o->tekst == navn) {
                inne = true;
                posisjon = s.ordStart;
            }
        }
        if (inne)
            liste.push_back(o->tekst);
    }
    return !liste.empty();
}

int16_t qc_gjettTegnsett(TekstStrom& s, int tillatt, int16_t kode) {
    if (qc_stromNullstill(s) < 0)
        return -1;
    const auto& tab = qc_tegnTabell(kode);
    int16_t gjett = 0;
    bool ferdig = false;
    int32_t c;
    while (!ferdig && (c = qc_lesTegn(s)) >= 0) {
        if (c == u'!') {
            if (qc_hoppKommentar(s) < 0)
                break;
            continue;
        }
        if (c > 255 || tab[static_cast<size_t>(c)] == 0) {
            if (--tillatt < 0)
                break;
            continue;
        }
        switch (c) {
        case 92: case 124:
            gjett = kode == 4 ? 4 : 2;
            ferdig = true;
            break;
        case 155: case 157:
            gjett = 1;
            ferdig = true;
            break;
        case 216: case 248:
            gjett = kode == 3 || kode == 6 || kode == 7 || kode == 8 ? kode : 5;
            ferdig = true;
            break;
        default:
            break;
        }
    }
    if (qc_stromNullstill(s) < 0)
        return -1;
    return gjett;
}

} // namespace pruvik

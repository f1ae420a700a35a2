#include "GmlPosisjonsdesimaler.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "GmlKildeElement.h"
#include "UT_Sti.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr int POS_MINST_GRADER = 6;
constexpr int POS_MINST_METER = 3;
constexpr int POS_FLEST = 15;
// The whole numbers of the text stay below this: exact in a double, and
// read by the fast reader of the text.
constexpr double POS_MAKS_ENHETER = 1e15;
// A tag longer than this is not looked into (its attributes are not a
// position's).
constexpr size_t POS_MAKS_TAGG = 1 << 16;
constexpr size_t POS_MAKS_TALL = 64;
// Bytes readable past the end of each piece the scanner is given, all 0,
// so that 64 can be looked at at once wherever a number stands.
constexpr size_t POS_FYLL = 64;

std::atomic<bool> g_posUten{false};

bool posBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Eight bytes as they stand in the text, the first the highest.
uint64_t posAatte(const char* p)
{
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    if constexpr (std::endian::native == std::endian::little)
        w = __builtin_bswap64(w);
    return w;
}

// How many of the eight bytes at p are digits, from the first.
unsigned posSiffer(const char* p)
{
    const uint64_t w = posAatte(p);
    constexpr uint64_t F0 = 0xF0F0F0F0F0F0F0F0ULL, TRE = 0x3030303030303030ULL, H = 0x8080808080808080ULL;
    // A digit's byte is 0x3n with n + 6 below 16.
    const uint64_t m = ((w & F0) ^ TRE) | ((((w & 0x7F7F7F7F7F7F7F7FULL) + 0x0606060606060606ULL) & F0) ^ TRE);
    const uint64_t ikke = (((m & 0x7F7F7F7F7F7F7F7FULL) + 0x7F7F7F7F7F7F7F7FULL) | m) & H;
    return ikke ? static_cast<unsigned>(std::countl_zero(ikke)) / 8 : 8;
}

// The bits set (std::popcount is a call where the processor's own
// instruction is not assumed).
int posAntall(uint64_t x)
{
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

// A number's digits as a key whose order is the numbers' (within eight of
// each part, no leading zero): the integer digits' count and bytes, the
// fraction's bytes filled out with '0'.
struct PosNokkel {
    unsigned heltall = 0;
    uint64_t hel = 0;
    uint64_t brok = 0;

    bool operator>(const PosNokkel& a) const
    {
        if (heltall != a.heltall)
            return heltall > a.heltall;
        return hel != a.hel ? hel > a.hel : brok > a.brok;
    }
};

// The classes of 64 bytes of a position's text, a bit for each byte.
struct PosMasker {
    uint64_t siffer = 0, punkt = 0, blank = 0, lt = 0, fortegn = 0, null = 0;
};

PosMasker posMasker(const char* p)
{
    PosMasker m;
#if defined(__SSE2__)
    const auto bit = [](__m128i x) { return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(x))); };
    for (int k = 0; k < 4; ++k) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * k));
        const auto er = [&](char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
        const __m128i t = _mm_sub_epi8(x, _mm_set1_epi8('0'));
        const __m128i siffer = _mm_cmpeq_epi8(_mm_min_epu8(t, _mm_set1_epi8(9)), t);
        const int s = 16 * k;
        m.siffer |= bit(siffer) << s;
        m.punkt |= bit(er('.')) << s;
        m.blank |= bit(_mm_or_si128(_mm_or_si128(er(' '), er('\n')), _mm_or_si128(er('\r'), er('\t')))) << s;
        m.lt |= bit(er('<')) << s;
        m.fortegn |= bit(_mm_or_si128(er('-'), er('+'))) << s;
        m.null |= bit(er('0')) << s;
    }
#else
    for (int i = 0; i < 64; ++i) {
        const char c = p[i];
        const uint64_t b = uint64_t{1} << i;
        m.siffer |= c >= '0' && c <= '9' ? b : 0;
        m.punkt |= c == '.' ? b : 0;
        m.blank |= posBlank(c) ? b : 0;
        m.lt |= c == '<' ? b : 0;
        m.fortegn |= c == '-' || c == '+' ? b : 0;
        m.null |= c == '0' ? b : 0;
    }
#endif
    return m;
}

// The markup followed a block at a time: text outside positions and the
// insides of comments, CDATA, instructions and declarations are passed
// by memchr, a tag's bytes are taken in one piece, and a position's
// numbers are read where they stand: those of one kind 64 bytes at a time
// by the classes of the bytes, any other a number at a time (copied only
// when one is cut by the end of a block). The characters of a wide
// encoding come as bytes, those outside ASCII as 0x80.
class PosSkanner {
public:
    // A piece of the text, with POS_FYLL bytes of 0 after it.
    void Legg(std::string_view s);
    void Slutt();
    GmlPosisjonsdesimaler d;

private:
    enum class Tilstand : unsigned char { Tekst, Aapnet, Utrop, Kommentar, Cdata, Instruksjon, Deklarasjon, Tagg };
    // What the text of the element being read holds.
    enum class Innhold : unsigned char { Ingen, Posisjoner, Koordinater, Plan, Hoyde };
    // A number's kind: east or north, a height, or its place not known.
    enum Art : unsigned char { PLAN, HOYDE, UKJENT };

    const char* Posisjonstekst(const char* p, const char* e);
    const char* RasktTall(const char* p);
    const char* Ensartet(const char* p, const char* e);
    void Storst(Art a, const char* hel, unsigned heltall, const char* brok, unsigned brokdeler, const char* slutt);
    const char* Til(const char* p, const char* e, char slutt);
    const char* Tagg(const char* p, const char* e);
    void Aapnet(char c);
    void Utrop(char c);
    void SluttTagg();
    void SluttTall();
    Art NesteArt();
    void Tall(std::string_view t);
    bool TallSlutt(char c) const { return posBlank(c) || c == '<' || (c == ',' && innhold_ == Innhold::Koordinater); }

    Tilstand tilstand_ = Tilstand::Tekst;
    Innhold innhold_ = Innhold::Ingen;
    std::string tagg_;
    bool taggForLang_ = false;
    char sitat_ = 0;
    char utrop_[8] = {};
    size_t utropLengde_ = 0;
    // The last two characters before the one looked at, for the ends of
    // comments, CDATA and instructions across blocks.
    char vindu_[2] = {0, 0};
    // A number cut by the end of a block.
    char tall_[POS_MAKS_TALL] = {};
    size_t tallLengde_ = 0;
    bool tallForLangt_ = false;
    // The place of the next number in its tuple of gml:coordinates (2: a
    // height or after), in its position of the dimension the element states
    // (0: not known).
    int plass_ = 0;
    int fase_ = 0;
    int dimensjon_ = 0;
    // The srsDimension each element that states one gives what it holds.
    struct Dimensjon {
        size_t dybde;
        int verdi;
    };
    std::vector<Dimensjon> dimensjoner_;
    size_t dybde_ = 0;
    size_t coordDybde_ = 0;
    // Of each kind: the most decimals, the largest value, and the key of
    // the largest number read fast (one whose key is no larger is not
    // larger and is not read as a double).
    int flest_[3] = {-1, -1, -1};
    double storst_[3] = {0.0, 0.0, 0.0};
    PosNokkel storstNokkel_[3];
};

void PosSkanner::Legg(std::string_view s)
{
    const char* p = s.data();
    const char* const e = p + s.size();
    while (p < e) {
        switch (tilstand_) {
        case Tilstand::Tekst:
            if (innhold_ == Innhold::Ingen) {
                // Text outside a position: on to the next tag.
                p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(e - p)));
                if (!p)
                    return;
                ++p;
                tilstand_ = Tilstand::Aapnet;
            } else {
                p = Posisjonstekst(p, e);
            }
            break;
        case Tilstand::Aapnet:
            Aapnet(*p++);
            break;
        case Tilstand::Utrop:
            Utrop(*p++);
            break;
        case Tilstand::Kommentar:
            p = Til(p, e, '-');
            break;
        case Tilstand::Cdata:
            p = Til(p, e, ']');
            break;
        case Tilstand::Instruksjon:
            p = Til(p, e, 0);
            break;
        case Tilstand::Deklarasjon:
            p = static_cast<const char*>(std::memchr(p, '>', static_cast<size_t>(e - p)));
            if (!p)
                return;
            ++p;
            tilstand_ = Tilstand::Tekst;
            break;
        case Tilstand::Tagg:
            p = Tagg(p, e);
            break;
        }
    }
}

// The numbers of a position's text up to its next tag.
const char* PosSkanner::Posisjonstekst(const char* p, const char* e)
{
    if (tallLengde_ > 0 || tallForLangt_) {
        // The rest of a number the last block cut.
        const char* q = p;
        while (q < e && !TallSlutt(*q))
            ++q;
        const size_t n = static_cast<size_t>(q - p);
        if (tallForLangt_ || n > POS_MAKS_TALL - tallLengde_) {
            tallForLangt_ = true;
        } else {
            std::memcpy(tall_ + tallLengde_, p, n);
            tallLengde_ += n;
        }
        if (q == e)
            return e;
        SluttTall();
        p = q;
    }
    const bool koordinater = innhold_ == Innhold::Koordinater;
    const char* provIgjen = p;
    while (p < e) {
        const char c = *p;
        if (c == '<') {
            tilstand_ = Tilstand::Aapnet;
            return p + 1;
        }
        if (posBlank(c)) {
            if (koordinater)
                plass_ = 0;
            ++p;
            continue;
        }
        if (c == ',' && koordinater) {
            ++p;
            continue;
        }
        if (p >= provIgjen) {
            const char* q = Ensartet(p, e);
            if (q != p) {
                p = q;
                continue;
            }
            // Not these bytes: a number at a time past them.
            provIgjen = p + 64;
        }
        if (const char* q = RasktTall(p)) {
            p = q;
            continue;
        }
        // Any other form, or a number the block cuts.
        const char* q = p + 1;
        while (q < e && !TallSlutt(*q))
            ++q;
        const size_t n = static_cast<size_t>(q - p);
        if (q == e) {
            if (n <= POS_MAKS_TALL) {
                std::memcpy(tall_, p, n);
                tallLengde_ = n;
            } else {
                tallForLangt_ = true;
            }
            return e;
        }
        if (n <= POS_MAKS_TALL)
            Tall(std::string_view(p, n));
        p = q;
    }
    return e;
}

// The common form of a number, counted where it stands: a sign, up to
// seven digits (no leading zero before another), a point and up to seven;
// the end of it, or null where the number is of another form (or runs to
// the end of the piece).
const char* PosSkanner::RasktTall(const char* p)
{
    const char* const hel = p + (*p == '-' || *p == '+');
    const unsigned heltall = posSiffer(hel);
    if (heltall == 8 || (heltall > 1 && *hel == '0'))
        return nullptr;
    const char* q = hel + heltall;
    const char* brok = q;
    unsigned brokdeler = 0;
    if (*q == '.') {
        brok = ++q;
        brokdeler = posSiffer(q);
        q += brokdeler;
    }
    if (brokdeler == 8 || heltall + brokdeler == 0 || !TallSlutt(*q))
        return nullptr;
    const Art a = NesteArt();
    flest_[a] = std::max(flest_[a], static_cast<int>(brokdeler));
    Storst(a, hel, heltall, brok, brokdeler, q);
    return q;
}

// The value of a number of the common form, where its key says it can be
// the largest of its kind (up to seven digits on each side of the point;
// a longer one is read as it is).
void PosSkanner::Storst(Art a, const char* hel, unsigned heltall, const char* brok, unsigned brokdeler,
                        const char* slutt)
{
    if (heltall < 8 && brokdeler < 8) {
        PosNokkel k;
        k.heltall = std::max(heltall, 1u);
        k.hel = heltall == 0 ? '0' : posAatte(hel) >> (64 - 8 * heltall);
        const uint64_t tall = brokdeler == 0 ? 0 : posAatte(brok) & ~(~uint64_t{0} >> (8 * brokdeler));
        k.brok = tall | (0x3030303030303030ULL >> (8 * brokdeler));
        if (!(k > storstNokkel_[a]))
            return;
        storstNokkel_[a] = k;
    }
    double v = 0.0;
    std::from_chars(hel, slutt, v);
    storst_[a] = std::max(storst_[a], v);
}

// Up to 64 bytes of numbers of one kind at once, from the start of a
// number: their count, their most decimals and the largest of them from
// the bytes' classes, each number looked at alone only where it can be the
// largest. The end of what was taken (p where the bytes hold anything but
// numbers of the common form, or no number ends in them).
const char* PosSkanner::Ensartet(const char* p, const char* e)
{
    Art a;
    if (innhold_ == Innhold::Plan)
        a = PLAN;
    else if (innhold_ == Innhold::Hoyde)
        a = HOYDE;
    else if (innhold_ == Innhold::Posisjoner && dimensjon_ <= 2)
        a = dimensjon_ == 0 ? UKJENT : PLAN;
    else
        return p;
    const PosNokkel maks = storstNokkel_[a];
    // Numbers without integer digits are put against a largest of one or
    // more only.
    if (maks.heltall == 0 || (maks.heltall == 1 && maks.hel == '0'))
        return p;
    const PosMasker m = posMasker(p);
    const size_t n = std::min<size_t>(64, static_cast<size_t>(e - p));
    const uint64_t gyldig = n == 64 ? ~uint64_t{0} : (uint64_t{1} << n) - 1;
    // To the first '<', or else past the last blank.
    size_t slutt;
    if (m.lt & gyldig) {
        slutt = static_cast<size_t>(std::countr_zero(m.lt));
    } else {
        const uint64_t b = m.blank & gyldig;
        if (!b)
            return p;
        slutt = 64 - static_cast<size_t>(std::countl_zero(b));
    }
    if (slutt == 0)
        return p;
    const uint64_t inne = slutt == 64 ? ~uint64_t{0} : (uint64_t{1} << slutt) - 1;
    const uint64_t siffer = m.siffer & inne, punkt = m.punkt & inne, blank = m.blank & inne;
    const uint64_t fortegn = m.fortegn & inne;
    if ((siffer | punkt | blank | fortegn) != inne)
        return p;
    const uint64_t start = ~blank & inne & ((blank << 1) | 1);
    // A sign only first and before a digit or point, and one point in a
    // number (one without digits adds nothing).
    const uint64_t tallTegn = siffer | punkt;
    if ((fortegn & ~start) || (fortegn & ~(tallTegn >> 1)) || (punkt & (punkt << 1)))
        return p;
    const uint64_t brokStart = (punkt << 1) & siffer;
    const uint64_t brokEtter = (siffer + brokStart) & ~siffer;
    if (punkt & brokEtter)
        return p;
    const uint64_t brok = siffer & ~(siffer + brokStart);
    const uint64_t helStart = siffer & ~(tallTegn << 1);
    // A leading zero before another digit: the key cannot order it.
    if (helStart & m.null & (siffer >> 1))
        return p;
    const uint64_t hel = siffer & ~(siffer + helStart);

    const int antall = posAntall(start);
    // The most decimals: a fraction longer than the most so far is
    // measured; one no longer is not.
    int flest = std::max(flest_[a], 0);
    uint64_t lengre = brok;
    for (int i = 0; i < flest && lengre; ++i)
        lengre &= lengre >> 1;
    for (uint64_t s = lengre ? brokStart : 0; s; s &= s - 1)
        flest = std::max(flest, std::countr_zero(~(brok >> std::countr_zero(s))));
    flest_[a] = flest;
    // The largest: the numbers of as many integer digits as the largest so
    // far or more, and of those the ones whose first digits are no fewer.
    uint64_t lange = hel;
    for (unsigned i = 1; i < maks.heltall && lange; ++i)
        lange &= lange >> 1;
    for (uint64_t s = lange & helStart; s; s &= s - 1) {
        const int i = std::countr_zero(s);
        const auto heltall = static_cast<unsigned>(std::countr_zero(~(hel >> i)));
        if (heltall == maks.heltall && (posAatte(p + i) >> (64 - 8 * heltall)) < maks.hel)
            continue;
        const char* b = p + i + heltall;
        unsigned brokdeler = 0;
        if (*b == '.') {
            ++b;
            brokdeler = static_cast<unsigned>(std::countr_zero(~(brok >> (b - p))));
        }
        Storst(a, p + i, heltall, b, brokdeler, b + brokdeler);
    }
    // The numbers' places tell nothing here (a kind of its own, or a
    // position of two); the next ones are at theirs all the same.
    plass_ = std::min(plass_ + antall, 2);
    if (dimensjon_ > 0)
        fase_ = (fase_ + antall) % dimensjon_;
    return p + slutt;
}

// On to the '>' that ends a comment ("-->"), CDATA ("]]>") or an
// instruction ("?>").
const char* PosSkanner::Til(const char* p, const char* e, char slutt)
{
    const char* const start = p;
    for (;;) {
        const char* q = static_cast<const char*>(std::memchr(p, '>', static_cast<size_t>(e - p)));
        if (!q) {
            // The last two characters for the next block.
            const size_t n = static_cast<size_t>(e - start);
            if (n >= 2) {
                vindu_[0] = e[-2];
                vindu_[1] = e[-1];
            } else if (n == 1) {
                vindu_[0] = vindu_[1];
                vindu_[1] = e[-1];
            }
            return e;
        }
        const size_t i = static_cast<size_t>(q - start);
        const char a = i >= 2 ? q[-2] : i == 1 ? vindu_[1] : vindu_[0];
        const char b = i >= 1 ? q[-1] : vindu_[1];
        if (slutt ? a == slutt && b == slutt : b == '?') {
            tilstand_ = Tilstand::Tekst;
            return q + 1;
        }
        p = q + 1;
    }
}

// A tag's bytes up to its '>' outside quotes, taken in one piece.
const char* PosSkanner::Tagg(const char* p, const char* e)
{
    const char* q = p;
    char sitat = sitat_;
    while (q < e) {
        if (sitat) {
            // A quoted value, to its quote.
            const char* k = static_cast<const char*>(std::memchr(q, sitat, static_cast<size_t>(e - q)));
            if (!k) {
                q = e;
                break;
            }
            q = k + 1;
            sitat = 0;
            continue;
        }
        while (q < e && *q != '>' && *q != '"' && *q != '\'')
            ++q;
        if (q == e || *q == '>')
            break;
        sitat = *q++;
    }
    sitat_ = sitat;
    const size_t n = static_cast<size_t>(q - p);
    if (n > POS_MAKS_TAGG - std::min(POS_MAKS_TAGG, tagg_.size())) {
        tagg_.append(p, POS_MAKS_TAGG - std::min(POS_MAKS_TAGG, tagg_.size()));
        taggForLang_ = true;
    } else {
        tagg_.append(p, n);
    }
    if (q == e)
        return e;
    SluttTagg();
    return q + 1;
}

void PosSkanner::Aapnet(char c)
{
    if (c == '!') {
        utropLengde_ = 0;
        tilstand_ = Tilstand::Utrop;
    } else if (c == '?') {
        vindu_[0] = vindu_[1] = 0;
        tilstand_ = Tilstand::Instruksjon;
    } else {
        tagg_.assign(1, c);
        taggForLang_ = false;
        sitat_ = 0;
        tilstand_ = Tilstand::Tagg;
        if (c == '>')
            SluttTagg();
    }
}

// What follows "<!": a comment, CDATA or a declaration.
void PosSkanner::Utrop(char c)
{
    utrop_[utropLengde_++] = c;
    const std::string_view u(utrop_, utropLengde_);
    if (u == "--") {
        vindu_[0] = vindu_[1] = 0;
        tilstand_ = Tilstand::Kommentar;
    } else if (u == "[CDATA[") {
        vindu_[0] = vindu_[1] = 0;
        tilstand_ = Tilstand::Cdata;
    } else if (c == '>') {
        tilstand_ = Tilstand::Tekst;
    } else if (utropLengde_ >= 7) {
        tilstand_ = Tilstand::Deklarasjon;
    }
}

void PosSkanner::SluttTagg()
{
    tilstand_ = Tilstand::Tekst;
    innhold_ = Innhold::Ingen;
    std::string_view t(tagg_);
    if (t.starts_with('/')) {
        // An end tag: what its element stated ends with it.
        if (dybde_ > 0)
            --dybde_;
        while (!dimensjoner_.empty() && dimensjoner_.back().dybde > dybde_)
            dimensjoner_.pop_back();
        if (coordDybde_ > dybde_)
            coordDybde_ = 0;
        return;
    }
    const bool tom = t.ends_with('/');
    const size_t navnSlutt = std::min(t.find_first_of(" \t\r\n/"), t.size());
    std::string_view navn = t.substr(0, navnSlutt);
    if (const size_t kolon = navn.rfind(':'); kolon != std::string_view::npos)
        navn.remove_prefix(kolon + 1);
    int dimensjon = 0;
    // srsDimension="n" among its attributes (looked for only in a tag that
    // holds the word).
    if (!taggForLang_ && t.find("srsDimension", navnSlutt) != std::string_view::npos) {
        if (const auto v = GmlAttributt(t, "srsDimension")) {
            int n = 0;
            const auto r = std::from_chars(v->data(), v->data() + v->size(), n);
            if (r.ec == std::errc() && r.ptr == v->data() + v->size() && n > 0)
                dimensjon = n;
        }
    }
    if (tom)
        return;
    ++dybde_;
    if (dimensjon > 0)
        dimensjoner_.push_back({dybde_, dimensjon});
    dimensjon_ = dimensjoner_.empty() ? 0 : dimensjoner_.back().verdi;
    plass_ = 0;
    fase_ = 0;
    if (navn == "pos" || navn == "posList" || navn == "lowerCorner" || navn == "upperCorner")
        innhold_ = Innhold::Posisjoner;
    else if (navn == "coordinates")
        innhold_ = Innhold::Koordinater;
    else if (navn == "coord")
        coordDybde_ = dybde_;
    else if (coordDybde_ > 0 && dybde_ == coordDybde_ + 1 && (navn == "X" || navn == "Y"))
        innhold_ = Innhold::Plan;
    else if (coordDybde_ > 0 && dybde_ == coordDybde_ + 1 && navn == "Z")
        innhold_ = Innhold::Hoyde;
}

void PosSkanner::SluttTall()
{
    if (tallLengde_ > 0 && !tallForLangt_)
        Tall(std::string_view(tall_, tallLengde_));
    tallLengde_ = 0;
    tallForLangt_ = false;
}

PosSkanner::Art PosSkanner::NesteArt()
{
    const int plass = plass_;
    plass_ += plass_ < 2;
    const int fase = fase_;
    if (dimensjon_ > 0 && ++fase_ == dimensjon_)
        fase_ = 0;
    switch (innhold_) {
    case Innhold::Plan:
        return PLAN;
    case Innhold::Hoyde:
        return HOYDE;
    case Innhold::Koordinater:
        // The tuples of gml:coordinates tell a height by its place.
        return plass >= 2 ? HOYDE : PLAN;
    default:
        return dimensjon_ == 0 ? UKJENT : fase >= 2 ? HOYDE : PLAN;
    }
}

// A number of any form: an xs:double (sign, digits, a point and digits, an
// exponent, or one of its words) or none.
void PosSkanner::Tall(std::string_view t)
{
    if (innhold_ == Innhold::Ingen)
        return;
    const Art a = NesteArt();
    std::string_view m = t;
    if (!m.empty() && (m[0] == '+' || m[0] == '-'))
        m.remove_prefix(1);
    const size_t e = m.find_first_of("eE");
    const std::string_view mantisse = m.substr(0, e);
    int eksponent = 0;
    if (e != std::string_view::npos) {
        std::string_view x = m.substr(e + 1);
        if (!x.empty() && x[0] == '+')
            x.remove_prefix(1);
        const auto r = std::from_chars(x.data(), x.data() + x.size(), eksponent);
        if (r.ec != std::errc() || r.ptr != x.data() + x.size())
            return;
    }
    const size_t punkt = mantisse.find('.');
    const int brok = punkt == std::string_view::npos ? 0 : static_cast<int>(mantisse.size() - punkt - 1);
    double v = 0.0;
    const std::string_view tekst = t.substr(!t.empty() && t[0] == '+' ? 1 : 0);
    const auto r = std::from_chars(tekst.data(), tekst.data() + tekst.size(), v);
    if (r.ec != std::errc() || r.ptr != tekst.data() + tekst.size() || !std::isfinite(v))
        return;
    flest_[a] = std::max(flest_[a], std::clamp(brok - eksponent, 0, 1000));
    storst_[a] = std::max(storst_[a], std::fabs(v));
}

void PosSkanner::Slutt()
{
    SluttTall();
    d.plan = flest_[PLAN];
    d.hoyde = flest_[HOYDE];
    d.ukjent = flest_[UKJENT];
    d.storstPlan = storst_[PLAN];
    d.storstHoyde = storst_[HOYDE];
    d.storstUkjent = storst_[UKJENT];
}

// The form of the bytes, from the first of them.
enum class PosForm { Byte, Utf16LE, Utf16BE, Utf32LE, Utf32BE };

PosForm posFormAv(const unsigned char* b, size_t n)
{
    if (n >= 4 && ((b[0] == 0xFF && b[1] == 0xFE && b[2] == 0 && b[3] == 0) ||
                   (b[0] == '<' && b[1] == 0 && b[2] == 0 && b[3] == 0)))
        return PosForm::Utf32LE;
    if (n >= 4 && b[0] == 0 && b[1] == 0 && ((b[2] == 0xFE && b[3] == 0xFF) || (b[2] == 0 && b[3] == '<')))
        return PosForm::Utf32BE;
    if (n >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == '<' && b[1] == 0)))
        return PosForm::Utf16LE;
    if (n >= 2 && ((b[0] == 0xFE && b[1] == 0xFF) || (b[0] == 0 && b[1] == '<')))
        return PosForm::Utf16BE;
    return PosForm::Byte;
}

// The code units of a wide form as characters (outside ASCII 0x80); rest
// holds the bytes of a unit begun.
void posSomTegn(PosForm f, const unsigned char* b, size_t n, std::string& rest, std::string& ut)
{
    const size_t bredde = (f == PosForm::Utf16LE || f == PosForm::Utf16BE) ? 2 : 4;
    const bool le = f == PosForm::Utf16LE || f == PosForm::Utf32LE;
    ut.clear();
    std::string enheter = std::move(rest);
    enheter.append(reinterpret_cast<const char*>(b), n);
    const size_t hele = enheter.size() / bredde * bredde;
    for (size_t i = 0; i < hele; i += bredde) {
        uint32_t k = 0;
        for (size_t j = 0; j < bredde; ++j) {
            const auto byte = static_cast<unsigned char>(enheter[i + (le ? bredde - 1 - j : j)]);
            k = (k << 8) | byte;
        }
        ut += k < 0x80 ? static_cast<char>(k) : '\x80';
    }
    rest.assign(enheter, hele, std::string::npos);
}

int posDesimaler(int flest, double storst, int minst)
{
    int n = std::clamp(flest, minst, POS_FLEST);
    while (n > minst && storst * std::pow(10.0, n) >= POS_MAKS_ENHETER)
        --n;
    return n;
}

double posTiendedel(int n)
{
    double p = 1.0;
    for (int i = 0; i < n; ++i)
        p *= 10.0;
    return 1.0 / p;
}

// The bytes of a document, given in pieces, to the scanner in its
// characters with the fill after each piece.
class PosLeser {
public:
    void Legg(const unsigned char* b, size_t n)
    {
        for (size_t i = 0; i < n; i += POS_BIT) {
            const size_t m = std::min(POS_BIT, n - i);
            std::memcpy(Plass(m), b + i, m);
            Lest(m);
        }
    }

    // Room for the next n bytes, read into it and given by Lest.
    unsigned char* Plass(size_t n)
    {
        bit_.resize(n + POS_FYLL);
        return bit_.data();
    }

    void Lest(size_t n)
    {
        if (n == 0)
            return;
        if (forste_) {
            form_ = posFormAv(bit_.data(), n);
            forste_ = false;
        }
        if (form_ == PosForm::Byte) {
            std::memset(bit_.data() + n, 0, POS_FYLL);
            skanner_.Legg(std::string_view(reinterpret_cast<const char*>(bit_.data()), n));
        } else {
            posSomTegn(form_, bit_.data(), n, rest_, tegn_);
            const size_t m = tegn_.size();
            tegn_.append(POS_FYLL, '\0');
            skanner_.Legg(std::string_view(tegn_.data(), m));
        }
    }

    GmlPosisjonsdesimaler Slutt()
    {
        skanner_.Slutt();
        return skanner_.d;
    }

private:
    // Text in memory goes to the scanner in pieces of this many bytes.
    static constexpr size_t POS_BIT = size_t{1} << 20;
    PosSkanner skanner_;
    bool forste_ = true;
    PosForm form_ = PosForm::Byte;
    std::vector<unsigned char> bit_;
    std::string rest_, tegn_;
};

} // namespace

GmlPosisjonsdesimaler GmlFinnPosisjonsdesimaler(const char* bytes, size_t antall)
{
    PosLeser l;
    l.Legg(reinterpret_cast<const unsigned char*>(bytes), antall);
    return l.Slutt();
}

GmlPosisjonsdesimaler GmlFinnPosisjonsdesimaler(const std::u16string& sti, size_t blokk)
{
    PosLeser l;
    if (g_posUten.load(std::memory_order_relaxed))
        return l.Slutt();
    const int fd = ::open(UT_TilPath(sti).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return l.Slutt();
    blokk = std::max<size_t>(blokk, 1);
    for (;;) {
        const ssize_t n = ::read(fd, l.Plass(blokk), blokk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        l.Lest(static_cast<size_t>(n));
    }
    ::close(fd);
    return l.Slutt();
}

void GmlPosisjonsdesimalerSettUten(bool uten)
{
    g_posUten.store(uten, std::memory_order_relaxed);
}

GmlEnheter GmlEnheterFor(const GmlPosisjonsdesimaler& d, bool grader, bool medHoyde)
{
    const int plan = posDesimaler(std::max(d.plan, d.ukjent), std::max(d.storstPlan, d.storstUkjent),
                                  grader ? POS_MINST_GRADER : POS_MINST_METER);
    // Heights as fine as the plane too, as a head without a unit of their
    // own gives them.
    const int hoyde = std::max(medHoyde ? std::max(d.hoyde, d.ukjent) : d.hoyde, plan);
    const double storstHoyde = medHoyde ? std::max(d.storstHoyde, d.storstUkjent) : d.storstHoyde;
    return GmlEnheter{posTiendedel(plan), posTiendedel(posDesimaler(hoyde, storstHoyde, POS_MINST_METER))};
}

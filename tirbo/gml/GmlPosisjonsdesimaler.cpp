#include "GmlPosisjonsdesimaler.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <vector>

#include "UT_Sti.h"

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

bool posBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The markup followed character by character; the characters of a wide
// encoding come as bytes, those outside ASCII as 0x80.
class PosSkanner {
public:
    void Legg(std::string_view s);
    void Slutt() { SluttTall(); }
    GmlPosisjonsdesimaler d;

private:
    enum class Tilstand : unsigned char { Tekst, Aapnet, Utrop, Kommentar, Cdata, Instruksjon, Deklarasjon, Tagg };
    // What the text of the element being read holds.
    enum class Innhold : unsigned char { Ingen, Posisjoner, Koordinater, Plan, Hoyde };

    void Tegn(char c);
    void SluttTagg();
    void SluttTall();
    void Tall(std::string_view t);

    Tilstand tilstand_ = Tilstand::Tekst;
    Innhold innhold_ = Innhold::Ingen;
    std::string tagg_;
    bool taggForLang_ = false;
    char sitat_ = 0;
    std::string utrop_;
    char vindu_[2] = {0, 0};
    std::string tall_;
    bool tallForLangt_ = false;
    // The place of the next number in its position, and the dimension the
    // element states (0: not known).
    int plass_ = 0;
    int dimensjon_ = 0;
    // The srsDimension each element that states one gives what it holds.
    struct Dimensjon {
        size_t dybde;
        int verdi;
    };
    std::vector<Dimensjon> dimensjoner_;
    size_t dybde_ = 0;
    size_t coordDybde_ = 0;
};

void PosSkanner::Legg(std::string_view s)
{
    for (size_t i = 0; i < s.size(); ++i) {
        if (tilstand_ == Tilstand::Tekst && innhold_ == Innhold::Ingen) {
            // Text outside a position: on to the next tag.
            const void* p = std::memchr(s.data() + i, '<', s.size() - i);
            if (!p)
                return;
            i = static_cast<size_t>(static_cast<const char*>(p) - s.data());
        }
        Tegn(s[i]);
    }
}

void PosSkanner::Tegn(char c)
{
    switch (tilstand_) {
    case Tilstand::Tekst:
        if (c == '<') {
            SluttTall();
            tilstand_ = Tilstand::Aapnet;
            return;
        }
        if (posBlank(c) || (c == ',' && innhold_ == Innhold::Koordinater)) {
            SluttTall();
            if (posBlank(c) && innhold_ == Innhold::Koordinater)
                plass_ = 0;
            return;
        }
        if (tall_.size() < POS_MAKS_TALL)
            tall_ += c;
        else
            tallForLangt_ = true;
        return;
    case Tilstand::Aapnet:
        if (c == '!') {
            utrop_.clear();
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
        return;
    case Tilstand::Utrop:
        utrop_ += c;
        if (utrop_ == "--") {
            vindu_[0] = vindu_[1] = 0;
            tilstand_ = Tilstand::Kommentar;
        } else if (utrop_ == "[CDATA[") {
            vindu_[0] = vindu_[1] = 0;
            tilstand_ = Tilstand::Cdata;
        } else if (c == '>') {
            tilstand_ = Tilstand::Tekst;
        } else if (utrop_.size() >= 7 && utrop_ != "[CDATA[") {
            tilstand_ = Tilstand::Deklarasjon;
        }
        return;
    case Tilstand::Kommentar:
    case Tilstand::Cdata:
    case Tilstand::Instruksjon: {
        const char slutt = tilstand_ == Tilstand::Kommentar ? '-' : tilstand_ == Tilstand::Cdata ? ']' : 0;
        const bool ferdig = c == '>' && (slutt ? vindu_[0] == slutt && vindu_[1] == slutt : vindu_[1] == '?');
        vindu_[0] = vindu_[1];
        vindu_[1] = c;
        if (ferdig)
            tilstand_ = Tilstand::Tekst;
        return;
    }
    case Tilstand::Deklarasjon:
        if (c == '>')
            tilstand_ = Tilstand::Tekst;
        return;
    case Tilstand::Tagg:
        if (sitat_) {
            if (c == sitat_)
                sitat_ = 0;
        } else if (c == '"' || c == '\'') {
            sitat_ = c;
        } else if (c == '>') {
            SluttTagg();
            return;
        }
        if (tagg_.size() < POS_MAKS_TAGG)
            tagg_ += c;
        else
            taggForLang_ = true;
        return;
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
    if (!taggForLang_) {
        // srsDimension="n" among its attributes.
        for (size_t p = t.find("srsDimension", navnSlutt); p != std::string_view::npos;
             p = t.find("srsDimension", p + 1)) {
            if (!posBlank(t[p - 1]))
                continue;
            size_t q = p + 12;
            while (q < t.size() && posBlank(t[q]))
                ++q;
            if (q >= t.size() || t[q] != '=')
                continue;
            ++q;
            while (q < t.size() && posBlank(t[q]))
                ++q;
            if (q >= t.size() || (t[q] != '"' && t[q] != '\''))
                continue;
            int v = 0;
            const auto r = std::from_chars(t.data() + q + 1, t.data() + t.size(), v);
            if (r.ec == std::errc() && r.ptr < t.data() + t.size() && *r.ptr == t[q] && v > 0)
                dimensjon = v;
            break;
        }
    }
    if (tom)
        return;
    ++dybde_;
    if (dimensjon > 0)
        dimensjoner_.push_back({dybde_, dimensjon});
    dimensjon_ = dimensjoner_.empty() ? 0 : dimensjoner_.back().verdi;
    plass_ = 0;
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
    if (!tall_.empty() && !tallForLangt_ && innhold_ != Innhold::Ingen)
        Tall(tall_);
    tall_.clear();
    tallForLangt_ = false;
}

void PosSkanner::Tall(std::string_view t)
{
    const int plass = plass_++;
    // An xs:double: sign, digits, a point and digits, an exponent.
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
    const int desimaler = std::clamp(brok - eksponent, 0, 1000);
    v = std::fabs(v);
    int* flest = &d.ukjent;
    double* storst = &d.storstUkjent;
    // The tuples of gml:coordinates tell a height by its place.
    const bool kjent = innhold_ == Innhold::Plan || innhold_ == Innhold::Koordinater || dimensjon_ > 0;
    const bool hoyde = innhold_ == Innhold::Hoyde ||
                       (innhold_ == Innhold::Koordinater && plass >= 2) ||
                       (innhold_ == Innhold::Posisjoner && dimensjon_ > 0 && plass % dimensjon_ >= 2);
    if (hoyde) {
        flest = &d.hoyde;
        storst = &d.storstHoyde;
    } else if (kjent) {
        flest = &d.plan;
        storst = &d.storstPlan;
    }
    *flest = std::max(*flest, desimaler);
    *storst = std::max(*storst, v);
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

} // namespace

GmlPosisjonsdesimaler GmlFinnPosisjonsdesimaler(const char* bytes, size_t antall)
{
    PosSkanner s;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    const PosForm f = posFormAv(b, antall);
    if (f == PosForm::Byte) {
        s.Legg(std::string_view(bytes, antall));
    } else {
        std::string rest, tegn;
        posSomTegn(f, b, antall, rest, tegn);
        s.Legg(tegn);
    }
    s.Slutt();
    return s.d;
}

GmlPosisjonsdesimaler GmlFinnPosisjonsdesimaler(const std::u16string& sti)
{
    PosSkanner s;
    const int fd = ::open(UT_TilPath(sti).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return s.d;
    std::vector<unsigned char> buf(1 << 20);
    std::string rest, tegn;
    bool forste = true;
    PosForm f = PosForm::Byte;
    for (;;) {
        const ssize_t n = ::read(fd, buf.data(), buf.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        if (forste) {
            f = posFormAv(buf.data(), static_cast<size_t>(n));
            forste = false;
        }
        if (f == PosForm::Byte) {
            s.Legg(std::string_view(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(n)));
        } else {
            posSomTegn(f, buf.data(), static_cast<size_t>(n), rest, tegn);
            s.Legg(tegn);
        }
    }
    ::close(fd);
    s.Slutt();
    return s.d;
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

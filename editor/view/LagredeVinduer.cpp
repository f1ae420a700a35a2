/*
 * Keeps named screen windows as text lines in memory and moves them to and from files in that same
 * form. A line is built when a window is saved and parsed when a window is looked up or a file is
 * read, so the list itself holds only strings. One mutex guards the list. It is not recursive, so
 * methods that build on another locking method call it without holding the lock themselves.
 */
#include "LagredeVinduer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "HL_Logg.h"
#include "HL_Melding.h"
#include "Number.h"
#include "UT_Fil.h"
#include "UT_Format.h"
#include "UT_Tekst.h"

namespace {

std::u16string lvNavnFra(std::u16string_view linje)
{
    // Without a semicolon find gives npos, and substr then returns the whole line as the name.
    const size_t p = linje.find(u';');
    return std::u16string(linje.substr(0, p));
}

std::string lvAscii(std::u16string_view t)
{
    std::string s;
    s.reserve(t.size());
    for (char16_t c : t) {
        // One character outside ASCII empties the result, which the number readers treat like an
        // empty field: not a number.
        if (c > 0x7F)
            return {};
        s.push_back(static_cast<char>(c));
    }
    return s;
}

std::vector<std::u16string_view> lvDel(std::u16string_view linje)
{
    std::vector<std::u16string_view> felt;
    size_t start = 0;
    while (true) {
        const size_t p = linje.find(u';', start);
        // Gives one field more than there are semicolons, empty ones included: "a;;#" becomes "a",
        // "" and "#", and an empty line one empty field.
        felt.push_back(linje.substr(start, p == std::u16string_view::npos ? std::u16string_view::npos : p - start));
        if (p == std::u16string_view::npos)
            return felt;
        start = p + 1;
    }
}

bool lvTall(std::u16string_view felt, double& v)
{
    const std::string s = lvAscii(felt);
    if (s.empty())
        return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole field must be used up, so "12x" and " 12" fail. from_chars accepts "inf" and
    // "nan", which is why isfinite is tested as well.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

bool lvHeltall(std::u16string_view felt, int32_t& v)
{
    const std::string s = lvAscii(felt);
    if (s.empty())
        return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // "12.5" fails because reading stops at the point, and a value too large for 32 bits fails
    // through ec.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

struct LvFilLukker {
    void operator()(std::FILE* f) const
    {
        if (f)
            std::fclose(f);
    }
};

} // namespace

std::u16string cVindusliste::LagLinje(std::u16string_view navn, const ViHjorner& h, int32_t koordsys)
{
    // A semicolon left in the name would give the line a twelfth field, and Tolk accepts exactly
    // eleven.
    std::u16string n(navn);
    for (char16_t& c : n)
        if (c == u';')
            c = u'_';
    // Each corner value is written with six decimals, so 1.5 becomes "1.500000" and finer detail
    // is lost when the line is read back.
    const std::string tall = plat::format(";%f;%f;%f;%f;%f;%f;%f;%f;%d;#", h[0], h[1], h[2], h[3], h[4], h[5], h[6],
                                          h[7], koordsys);
    n.append(tall.begin(), tall.end());
    return n;
}

std::optional<ViLagretVindu> cVindusliste::Tolk(std::u16string_view linje)
{
    const auto felt = lvDel(linje);
    // The eleven fields are the name, eight corner values, the system and the closing "#", which
    // reveals a line that was cut short.
    if (felt.size() != 11 || felt[0].empty() || felt[10] != u"#")
        return std::nullopt;
    ViLagretVindu v;
    v.navn = std::u16string(felt[0]);
    for (size_t i = 0; i < 8; ++i)
        if (!lvTall(felt[i + 1], v.hjorner[i]))
            return std::nullopt;
    if (!lvHeltall(felt[9], v.koordsys))
        return std::nullopt;
    return v;
}

std::optional<std::u16string> cVindusliste::NyttNavn() const
{
    for (int i = 1; i <= 99; ++i) {
        const std::u16string navn = UT_Fmt(u"Vindu_%03d", i);
        if (!Finnes(navn))
            return navn;
    }
    return std::nullopt;
}

bool cVindusliste::Finnes(std::u16string_view navn) const
{
    return Finn(navn).has_value();
}

void cVindusliste::Lagre(std::u16string_view navn, const ViHjorner& h, int32_t koordsys)
{
    const std::u16string linje = LagLinje(navn, h, koordsys);
    std::lock_guard lock(laas_);
    // Names are not checked for duplicates. Finn returns the first entry, so a caller replacing a
    // window must call Slett before this.
    linjer_.push_back(linje);
}

int32_t cVindusliste::Slett(std::u16string_view navn)
{
    std::lock_guard lock(laas_);
    const auto n = std::erase_if(linjer_, [&](const std::u16string& l) { return UT_SammenlignI(lvNavnFra(l), navn) == 0; });
    return static_cast<int32_t>(n);
}

std::optional<ViLagretVindu> cVindusliste::Finn(std::u16string_view navn) const
{
    std::lock_guard lock(laas_);
    for (const auto& l : linjer_)
        if (UT_SammenlignI(lvNavnFra(l), navn) == 0)
            return Tolk(l);
    return std::nullopt;
}

std::vector<std::u16string> cVindusliste::Hent() const
{
    std::lock_guard lock(laas_);
    // The caller gets a copy, which lets Skriv write to disk without holding the lock.
    return linjer_;
}

bool cVindusliste::LesErstatt(std::u16string_view fil)
{
    cVindusliste ny;
    if (!ny.Les(fil))
        return false;
    // Both mutexes are taken in one step, which avoids deadlock. A file that opens but holds no
    // window lines leaves the list empty.
    std::scoped_lock lock(laas_, ny.laas_);
    linjer_ = std::move(ny.linjer_);
    return true;
}

bool cVindusliste::Les(std::u16string_view fil)
{
    int16_t feil = 0;
    const std::u16string sti(fil);
    std::unique_ptr<std::FILE, LvFilLukker> f(UT_OpenFile(sti.c_str(), u"sdv", 0, 1, &feil));
    if (!f) {
        HL_ModulMelding(u"KOVLA", 53, u"(Vi_LesVindusUtsnitt)", sti);
        return false;
    }
    std::vector<std::u16string> nye;
    std::u16string linje;
    int32_t nr = 0;
    while (UT_LesLinjeUtenSlutt(f.get(), 4096, linje)) {
        // Empty lines are counted too, so the number in the log matches the line in the file.
        ++nr;
        if (linje.empty())
            continue;
        if (!Tolk(linje)) {
            HL_SkrivLoggLinje(UT_Fmt(u"%s linje %d er ikke et skjermvindu; hoppet over.", sti, nr));
            continue;
        }
        nye.push_back(linje);
    }
    // The lock is taken only once the file has been read, so other threads do not wait for the
    // disk.
    std::lock_guard lock(laas_);
    linjer_.insert(linjer_.end(), nye.begin(), nye.end());
    return true;
}

bool cVindusliste::Skriv(std::u16string_view fil) const
{
    int16_t feil = 0;
    const std::u16string sti(fil);
    std::unique_ptr<std::FILE, LvFilLukker> f(UT_OpenFile(sti.c_str(), u"sdv", 1, 0, &feil));
    if (!f) {
        HL_ModulMelding(u"KOVLA", 53, u"(Vi_SkrivVindusUtsnitt)", sti);
        return false;
    }
    bool ok = true;
    // The write stands to the left of "&& ok", so the remaining lines are still written after one
    // has failed.
    for (const auto& l : Hent())
        ok = UT_SkrivUtf8(f.get(), l, true) == 0 && ok;
    // release() keeps the deleter from closing the file a second time. The result of fclose counts
    // because buffered text may first fail to reach the disk here.
    ok = std::fclose(f.release()) == 0 && ok;
    return ok;
}

cVindusliste& Vi_Vindusliste()
{
    static cVindusliste liste;
    return liste;
}

void Vi_TransformerVindu(ViHjorner& h, int32_t fra, int32_t til, const ViTransformerPunkt& transformer)
{
    if (!transformer)
        return;
    for (size_t i = 0; i < 8; i += 2) {
        // Corners are stored east first, but the transformer takes north first. Working on copies
        // keeps the corner intact if the transformer changes its arguments and then fails.
        double nord = h[i + 1], ost = h[i];
        if (transformer(nord, ost, fra, til)) {
            h[i] = ost;
            h[i + 1] = nord;
        }
    }
}

/*
 * Turns the work-list files beside the data files into elements, and maps kind numbers to
 * extensions and back. LesArbeidslister derives one list file per data file name and hands it to
 * LesArbeidslisteFil, which strips and decodes each line. LesArbeidslisteLinje then splits the
 * line with DelArbeidslisteLinje and keeps it only when TolkArbeidslisteSnr accepts the serial
 * number. Elements are appended in the order of the data files and, within a file, of its lines.
 */
#include "Arbeidsliste.h"

#include <array>
#include <charconv>
#include <fstream>

#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "RapportFil.h"
#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"

namespace {

// Extension by kind number. Kind 0 is the selection work list, which the
// selection writes as ".kvu".
constexpr std::array<std::u16string_view, kArbeidslisteAntallTyper> kArbeidslisteEndelser = {
    u".kvu", u".fym", u".fmg", u".fmp", u".fyf", u".fkk", u".fks", u".fkb", u".fkn",
    u".fke", u".fnl", u".fnk", u".fnm", u".fni", u".fss", u".fka", u".fkl", u".fkv",
};

// The piece from fra up to but not including til. A til beyond the end, npos included, is cut to
// the length, and a start at or past the end gives an empty view where substr could throw.
std::u16string_view arbeidslisteDelstreng(std::u16string_view s, size_t fra, size_t til)
{
    if (fra >= s.size() || til <= fra)
        return {};
    return s.substr(fra, std::min(til, s.size()) - fra);
}

} // namespace

// The place in this table is not the kind number: the second row is kind 4, so callers must use
// the type field. Kinds 1, 3, 9 and 15 have an extension but no row here.
const std::vector<ArbeidslisteType>& ArbeidslisteTyper()
{
    static const std::vector<ArbeidslisteType> typer = {
        {0, u"Utvalg - Arbeidsliste"},
        {4, u"Flate - Feilliste"},
        {5, u"Kontroll - KP - Konsistenssjekk"},
        {2, u"Kontroll - Lik geometri"},
        {6, u"Kontroll - Kryssende linje"},
        {7, u"Kontroll - Buetangentsjekk"},
        {8, u"Kontroll - Nettverksjekk"},
        {14, u"Kontroll - Sammenlign ZOZO-filer"},
        {16, u"Kontroll - LOKALID"},
        {17, u"Kontroll - Veg"},
        {10, u"GAVLO - Egenskapskontroll"},
        {11, u"GAVLO - Konflikter"},
        {12, u"GAVLO - Merk endring"},
        {13, u"GAVLO - Import av endringsdata"},
    };
    return typer;
}

std::u16string ArbeidslisteEndelse(int32_t type)
{
    // Checked while still signed, since -1 cast to size_t would index far outside the table.
    if (type < 0 || type >= kArbeidslisteAntallTyper)
        return {};
    return std::u16string(kArbeidslisteEndelser[static_cast<size_t>(type)]);
}

// The match is exact, dot and letter case included: ".fss" gives 14, while "fss" and ".FSS" give
// -1.
int32_t ArbeidslisteTypeFor(std::u16string_view endelse)
{
    for (size_t i = 0; i < kArbeidslisteEndelser.size(); ++i)
        if (kArbeidslisteEndelser[i] == endelse)
            return static_cast<int32_t>(i);
    return -1;
}

ArbeidslisteDeler DelArbeidslisteLinje(std::u16string_view linje)
{
    constexpr size_t npos = std::u16string_view::npos;
    // Where the name ends: a quoted name runs to its closing quote (it may
    // hold "("), an unquoted one to just before the first "(".
    size_t delAt = npos;  // npos: the whole line is the name
    // A line that starts with "=" is never divided: all of it is the name, and the parentheses are
    // then sought in the whole line too.
    if (!linje.starts_with(u'=')) {
        const size_t b = linje.find(u'"');
        const size_t c = linje.find(u'(');
        // The quotes count only when the first one comes before the first "(". In a.sos(3) : "x"
        // they belong to the message, and the name ends at the parenthesis.
        const size_t d = b == npos ? npos : linje.find(u'"', b + 1);
        if (b != npos && c != npos && c >= b && d != npos)
            delAt = d;
        else if (c != npos && c > 0)
            delAt = c - 1;
    }
    ArbeidslisteDeler deler;
    const size_t forste = linje.find_first_not_of(u" \t");
    std::u16string_view navn =
        forste == npos ? std::u16string_view{} : arbeidslisteDelstreng(linje, forste, delAt == npos ? npos : delAt + 1);
    if (navn.starts_with(u'"')) {
        navn.remove_prefix(1);
        navn = navn.substr(0, navn.find(u'"'));
    }
    deler.navn = navn;

    const std::u16string_view rest = delAt == npos ? linje : arbeidslisteDelstreng(linje, delAt + 1, npos);
    const size_t aapen = rest.find(u'(');
    const size_t lukket = rest.find(u')');
    if (aapen != npos && lukket != npos && lukket > aapen)
        deler.snrTekst = rest.substr(aapen + 1, lukket - aapen - 1);
    if (lukket != npos) {
        // The message follows ") : ".
        std::u16string_view melding = rest.substr(lukket + 1);
        const auto hopp = [&melding](std::u16string_view tegn) {
            const size_t p = melding.find_first_not_of(tegn);
            // When only skipped characters are left, p is npos and the whole message is dropped,
            // as remove_prefix must not go past the end.
            melding.remove_prefix(p == npos ? melding.size() : p);
        };
        hopp(u" ");
        if (melding.starts_with(u':')) {
            melding.remove_prefix(1);
            hopp(u" ");
        }
        deler.melding = melding;
    }
    return deler;
}

std::optional<int32_t> TolkArbeidslisteSnr(std::u16string_view tekst)
{
    // Ten digits are enough for the largest value, 2147483647. Longer text is refused even when it
    // is only leading zeros: 0000000012 gives 12, one more zero gives none.
    if (tekst.empty() || tekst.size() > 10)
        return std::nullopt;
    std::string ascii;
    for (char16_t c : tekst) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    int32_t snr = 0;
    const auto [slutt, feil] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), snr);
    // Ten digits can still be too large: 3000000000 comes back from from_chars as out of range and
    // is refused here, as is 0.
    if (feil != std::errc{} || slutt != ascii.data() + ascii.size() || snr <= 0)
        return std::nullopt;
    return snr;
}

std::optional<ArbeidslisteElement> LesArbeidslisteLinje(std::u16string_view linje,
                                                        const std::filesystem::path& listeSti)
{
    ArbeidslisteDeler deler = DelArbeidslisteLinje(linje);
    const std::optional<int32_t> snr = TolkArbeidslisteSnr(deler.snrTekst);
    if (!snr) {
        HL_Logg(UT_Fmt(u"\nUgyldig serienummer i arbeidsliste. ' %s '. ", UT_FraPath(listeSti)));
        return std::nullopt;
    }
    // Any folder written in the line is dropped and the list's own folder used: /x/a.sos in the
    // list /y/a.kvu becomes /y/a.sos. Lists moved together with their data files therefore still
    // lead to them.
    const std::filesystem::path navn = UT_TilPath(deler.navn).filename();
    ArbeidslisteElement e;
    e.filnavn = UT_FraPath(navn.stem());
    e.sti = UT_FraPath(listeSti.parent_path() / navn);
    e.snr = *snr;
    e.melding = std::move(deler.melding);
    return e;
}

void LesArbeidslisteFil(const std::filesystem::path& listeSti, std::vector<ArbeidslisteElement>& ut)
{
    std::ifstream inn(listeSti, std::ios::binary);
    if (!inn)
        return;
    std::string bytes;
    bool forste = true;
    while (std::getline(inn, bytes)) {
        // The byte order mark can only stand at the start of the file; left in place it would
        // become part of the first line's name.
        if (forste && bytes.starts_with("\xEF\xBB\xBF"))
            bytes.erase(0, 3);
        forste = false;
        if (!bytes.empty() && bytes.back() == '\r')
            bytes.pop_back();
        if (bytes.empty())
            continue;
        if (auto e = LesArbeidslisteLinje(UT_DekodLinje(bytes), listeSti))
            ut.push_back(std::move(*e));
    }
}

// The names are copied out of the base first, so no file descriptor is in use while the list files
// are read.
std::vector<ArbeidslisteElement> LesArbeidslister(CTirbo& base, std::u16string_view endelse)
{
    std::vector<std::u16string> navn;
    LC_FILADM* fil = nullptr;
    base.LC_InitNextFil(&fil);
    while (base.LC_NextFil(&fil, false))
        navn.emplace_back(base.LC_GetFiNa(fil));
    return LesArbeidslister(navn, endelse);
}

std::vector<ArbeidslisteElement> LesArbeidslister(const std::vector<std::u16string>& datafiler,
                                                  std::u16string_view endelse)
{
    std::vector<ArbeidslisteElement> ut;
    if (endelse.empty())
        return ut;
    for (const std::u16string& navn : datafiler)
        LesArbeidslisteFil(UT_TilPath(RapportFilnavn(navn, endelse)), ut);
    return ut;
}

#include "Uttrekksmappe.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstring>
#include <fstream>
#include <system_error>

#include "GavloStatus.h"
#include "HL_Melding.h"
#include "UT_Fil.h"
#include "UT_Tegnsett.h"
#include "ZdiFeature.h"
#include "ZdiPrimitiveAttribute.h"
#include "UT_Sti.h"

namespace fs = std::filesystem;

namespace {

// ---- little-endian fields ----

void mappeLeggInt(std::vector<uint8_t>& b, size_t pos, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[pos + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

uint64_t mappeHentInt(const std::vector<uint8_t>& b, size_t pos, int bytes)
{
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i)
        v |= static_cast<uint64_t>(b[pos + static_cast<size_t>(i)]) << (8 * i);
    return v;
}

// A text of tegn 16-bit characters, zero-padded; at most tegn - 1 stored so
// that a terminator always follows.
void mappeLeggTekst(std::vector<uint8_t>& b, size_t pos, std::u16string_view t, size_t tegn)
{
    const size_t n = std::min(t.size(), tegn - 1);
    for (size_t i = 0; i < n; ++i)
        mappeLeggInt(b, pos + 2 * i, t[i], 2);
}

std::u16string mappeHentTekst(const std::vector<uint8_t>& b, size_t pos, size_t tegn)
{
    std::u16string t;
    for (size_t i = 0; i < tegn; ++i) {
        const auto c = static_cast<char16_t>(mappeHentInt(b, pos + 2 * i, 2));
        if (c == 0)
            break;
        t.push_back(c);
    }
    return t;
}

constexpr size_t kLayout7 = 476;
constexpr size_t kLayout6 = 988;

std::optional<std::vector<uint8_t>> mappeLesAlt(const fs::path& fil)
{
    std::ifstream inn(fil, std::ios::binary);
    if (!inn)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(inn), std::istreambuf_iterator<char>());
}

// The file is the old one or the whole new one.
bool mappeSkrivAlt(const fs::path& fil, const std::vector<uint8_t>& bytes)
{
    return UT_SkrivHelFil(fil, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) == 0;
}

std::u16string mappeU(const std::string& s)
{
    std::u16string u;
    UT_Utf8TilUnicode(s, u);
    return u;
}

std::u16string mappeSystemfeil(int e)
{
    return mappeU(std::generic_category().message(e));
}

// The long form of "Bruker.dat" begins with a zero character, which no
// stored user name of the 80-byte form does, then the marker.
constexpr uint8_t kBrukerMerke[4] = {0x00, 0x00, 0xFF, 0xFF};

} // namespace

std::vector<uint8_t> Uttrekksfil_TilBytes(const cUttrekksfil& p)
{
    const bool gammel = p.version == 6;
    std::vector<uint8_t> b(gammel ? kLayout6 : kLayout7, 0);
    mappeLeggInt(b, 4, static_cast<uint32_t>(p.version), 4);
    const size_t o = gammel ? 512 : 0;
    mappeLeggTekst(b, 8 + o, p.oppgave, 128);
    mappeLeggTekst(b, 264 + o, p.navn, 64);
    mappeLeggTekst(b, 392 + o, p.uttrekksdato, 18);
    mappeLeggTekst(b, 428 + o, p.angredato, 18);
    mappeLeggInt(b, 464 + o, static_cast<uint32_t>(p.typeOgTilstand), 4);
    mappeLeggInt(b, 468 + o, static_cast<uint32_t>(p.overforingsstatus), 4);
    mappeLeggInt(b, 472 + o, static_cast<uint32_t>(p.tilbakestatus), 4);
    return b;
}

bool Uttrekksfil_FraBytes(const std::vector<uint8_t>& b, cUttrekksfil& p)
{
    if (b.size() < 8)
        return false;
    const auto versjon = static_cast<int32_t>(mappeHentInt(b, 4, 4));
    const bool gammel = versjon == 6;
    if (b.size() < (gammel ? kLayout6 : kLayout7))
        return false;
    const size_t o = gammel ? 512 : 0;
    p.version = versjon;
    p.oppgave = mappeHentTekst(b, 8 + o, 128);
    p.navn = mappeHentTekst(b, 264 + o, 64);
    p.uttrekksdato = mappeHentTekst(b, 392 + o, 18);
    p.angredato = mappeHentTekst(b, 428 + o, 18);
    p.typeOgTilstand = static_cast<int32_t>(mappeHentInt(b, 464 + o, 4));
    p.overforingsstatus = static_cast<int32_t>(mappeHentInt(b, 468 + o, 4));
    p.tilbakestatus = static_cast<int32_t>(mappeHentInt(b, 472 + o, 4));
    return true;
}

bool N_LesUttrekksfil(const fs::path& mappe, cUttrekksfil& post)
{
    const fs::path fil = mappe / "_uttrekk";
    errno = 0;
    const auto bytes = mappeLesAlt(fil);
    const std::u16string sti = mappe.u16string();
    if (!bytes) {
        HL_ModulMelding(u"GAVLO", 19, u"N_LesUttrekksfil",
                        u"\"" + sti + u"/_uttrekk\" - " + mappeSystemfeil(errno ? errno : ENOENT) + u"\nAvbryter!");
        return false;
    }
    if (bytes->size() < 8) {
        HL_ModulMelding(u"GAVLO", 21, u"N_LesUttrekksfil",
                        u"Feil ved les fra \"" + sti + u"/_uttrekk\"\nAvbryter lesing.");
        return false;
    }
    if (!Uttrekksfil_FraBytes(*bytes, post)) {
        HL_ModulMelding(u"GAVLO", 21, u"N_LesUttrekksfil", u"Feil ved les fra \"" + sti + u"/_uttrekk\"\nAvbryter");
        return false;
    }
    return true;
}

bool N_SkrivUttrekksfil(const fs::path& mappe, const cUttrekksfil& post)
{
    const fs::path fil = mappe / "_uttrekk";
    // Updated in place: what follows the layout stays.
    std::fstream ut(fil, std::ios::binary | std::ios::in | std::ios::out);
    if (!ut) {
        ut.clear();
        ut.open(fil, std::ios::binary | std::ios::out | std::ios::trunc);
    }
    if (!ut) {
        HL_ModulMelding(u"GAVLO", 19, u"N_SkrivUttrekksfil",
                        u" " + mappeSystemfeil(errno ? errno : EACCES) + u"\nAvbryter \"" + post.navn + u"\"");
        return false;
    }
    const std::vector<uint8_t> b = Uttrekksfil_TilBytes(post);
    ut.seekp(0);
    ut.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    ut.flush();
    if (!ut) {
        HL_ModulMelding(u"GAVLO", 20, u"N_SkrivUttrekksfil", post.navn + u" - Avbryter");
        return false;
    }
    return true;
}

std::vector<uint8_t> Bruker_TilBytes(const GavloBruker& g)
{
    std::vector<uint8_t> b(kBrukerMerke, kBrukerMerke + 4);
    for (const std::u16string* t : {&g.bruker, &g.portalId}) {
        const size_t start = b.size();
        b.resize(start + 4 + 2 * t->size());
        mappeLeggInt(b, start, t->size(), 4);
        for (size_t i = 0; i < t->size(); ++i)
            mappeLeggInt(b, start + 4 + 2 * i, (*t)[i], 2);
    }
    return b;
}

std::optional<GavloBruker> Bruker_FraBytes(const std::vector<uint8_t>& b)
{
    GavloBruker g;
    if (b.size() >= 4 && std::memcmp(b.data(), kBrukerMerke, 4) == 0) {
        size_t pos = 4;
        for (std::u16string* t : {&g.bruker, &g.portalId}) {
            if (b.size() < pos + 4)
                return std::nullopt;
            const uint64_t n = mappeHentInt(b, pos, 4);
            pos += 4;
            if (n > (b.size() - pos) / 2)
                return std::nullopt;
            for (uint64_t i = 0; i < n; ++i)
                t->push_back(static_cast<char16_t>(mappeHentInt(b, pos + 2 * i, 2)));
            pos += 2 * n;
        }
        return g;
    }
    // The 80-byte form: 15 and 25 characters.
    if (b.size() < 30)
        return std::nullopt;
    g.bruker = mappeHentTekst(b, 0, 15);
    if (b.size() >= 80)
        g.portalId = mappeHentTekst(b, 30, 25);
    return g;
}

bool Gavlo_SkrivBruker(const fs::path& mappe, const GavloBruker& b)
{
    return mappeSkrivAlt(mappe / "Bruker.dat", Bruker_TilBytes(b));
}

std::optional<GavloBruker> Gavlo_LesBruker(const fs::path& mappe)
{
    const auto bytes = mappeLesAlt(mappe / "Bruker.dat");
    if (!bytes)
        return std::nullopt;
    return Bruker_FraBytes(*bytes);
}

std::u16string Gavlo_TrygtFilnavn(std::u16string_view navn)
{
    std::u16string t;
    for (const char16_t c : navn) {
        if (c < 0x20 || c == 0x7f)
            continue;
        t.push_back(c == u'/' || c == u'\\' ? u'_' : c);
    }
    if (t.empty() || t == u"." || t == u"..")
        return u"_";
    return t;
}

std::vector<uint8_t> Laasenokkel_TilBytes(int64_t nokkel)
{
    const bool kort = nokkel >= INT32_MIN && nokkel <= INT32_MAX;
    std::vector<uint8_t> b(kort ? 4 : 8, 0);
    mappeLeggInt(b, 0, static_cast<uint64_t>(nokkel), kort ? 4 : 8);
    return b;
}

std::optional<int64_t> Laasenokkel_FraBytes(const std::vector<uint8_t>& b)
{
    if (b.size() >= 8)
        return static_cast<int64_t>(mappeHentInt(b, 0, 8));
    if (b.size() >= 4)
        return static_cast<int64_t>(static_cast<int32_t>(mappeHentInt(b, 0, 4)));
    return std::nullopt;
}

bool Gavlo_SkrivLaasenokkel(const fs::path& fil, int64_t nokkel)
{
    return mappeSkrivAlt(fil, Laasenokkel_TilBytes(nokkel));
}

ZdiFeature* Gavlo_LesLaasenokkel(std::FILE* logg, const fs::path& mappe, std::u16string_view arkiv, int64_t* nokkel)
{
    *nokkel = 0;
    const std::u16string navn = Gavlo_TrygtFilnavn(arkiv) + u".DAT";
    const auto bytes = mappeLesAlt(mappe / fs::path(navn));
    if (!bytes) {
        if (logg) {
            const std::u16string t =
                u"\nFeil ved åpning av fil for låsenøkkel: \"" + navn + u"\". (Dette er OK ved tomt uttrekk)\n";
            UT_SkrivLinje(logg, t);
            Gavlo_Melding(t);
        }
        return nullptr;
    }
    const auto v = Laasenokkel_FraBytes(*bytes);
    if (!v) {
        const std::u16string t = u"\nFeil ved les av låsenøkkel fra: \"" + navn + u"\"\n";
        if (logg)
            UT_SkrivLinje(logg, t);
        Gavlo_Melding(t);
        return nullptr;
    }
    *nokkel = *v;
    auto* f = new ZdiFeature();
    if (*v >= INT32_MIN && *v <= INT32_MAX)
        f->addAttribute(new ZdiIntegerAttribute("UnLockKey", nullptr, static_cast<int32_t>(*v)));
    else
        f->addAttribute(new ZdiInteger64Attribute("UnLockKey", nullptr, *v));
    return f;
}

std::u16string NesteInnLogg(const fs::path& mappe)
{
    if (!fs::exists(mappe / "DBAINN.LOG"))
        return u"DBAINN.LOG";
    char navn[32];
    for (int i = 1; i <= 99; ++i) {
        std::snprintf(navn, sizeof navn, "DBAINN_%02d.LOG", i);
        if (!fs::exists(mappe / navn) || i == 99)
            return mappeU(navn);
    }
    return u"DBAINN_99.LOG";
}

bool N_SlettUttrekkKatalog(const fs::path& rot, const fs::path& mappe)
{
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(rot, ec);
    const fs::path m = fs::weakly_canonical(mappe, ec);
    const bool barn = !ec && !m.empty() && m.has_filename() && m.parent_path() == r && m != r;
    if (!barn || fs::is_symlink(mappe, ec) || !fs::is_regular_file(m / "_uttrekk", ec)) {
        HL_ModulMelding(u"GAVLO", 46, u"(N_SlettUttrekkKatalog)",
                        u"\"" + mappe.u16string() + u"\" \nEr ikke en uttrekkskatalog.");
        return false;
    }
    fs::remove_all(m, ec);
    if (ec) {
        HL_ModulMelding(u"GAVLO", 46, u"(N_SlettUttrekkKatalog)",
                        u"\"" + m.u16string() + u"\" \n" + mappeU(ec.message()));
        return false;
    }
    return true;
}

std::FILE* Gavlo_AapneLogg(const fs::path& fil)
{
    std::FILE* f = std::fopen(fil.c_str(), "wb");
    if (!f)
        return nullptr;
    std::setvbuf(f, nullptr, _IONBF, 0);
    std::fputs("\xEF\xBB\xBF", f);
    return f;
}

std::vector<fs::path> Gavlo_SosFiler(const fs::path& mappe)
{
    std::vector<fs::path> filer;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(mappe, ec)) {
        std::u16string ext = e.path().extension().u16string();
        std::transform(ext.begin(), ext.end(), ext.begin(),
                       [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; });
        if (ext == u".SOS" && e.is_regular_file(ec))
            filer.push_back(e.path());
    }
    std::sort(filer.begin(), filer.end());
    return filer;
}

std::u16string Gavlo_Tidstekst(const char* format)
{
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char s[64];
    const size_t n = std::strftime(s, sizeof s, format, &tm);
    return std::u16string(s, s + n);
}

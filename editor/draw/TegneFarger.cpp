/*
 * Turns colour texts, object types and theme codes into packed colour values. Palette lines are
 * read word by word and their numbers handed to TolkFargeCMYK or LesFarge, which end in TR_Rgb.
 * For object types, ObjtypeFarge builds a missing table through TegnGenObjtypeTbl, which loads the
 * standard palette and then joins each type in the definition file to a palette name.
 * TR_SjekkObjtypeTabell empties an outdated table, so the next lookup rebuilds it. The standard
 * folder and the set of reported files are shared state, each behind its own mutex.
 */
#include "TegneFarger.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <set>

#include "AppVerktoy.h"
#include "CTirboTjenester.h"
#include "TegneMeldinger.h"
#include "TegneTolk.h"
#include "UT_Fil.h"
#include "UT_Tall.h"
#include "UT_Tekst.h"
#include "cTegneregler.h"

namespace {

// Closes the file on every way out, including returns from inside the reading loops; a null f,
// from a failed open, is left alone.
struct PalettFil {
    std::FILE* f = nullptr;
    ~PalettFil()
    {
        if (f)
            std::fclose(f);
    }
};

std::mutex g_katalogLaas;
std::u16string g_standardKatalog;

std::u16string standardFil(std::u16string_view navn)
{
    std::u16string katalog = TR_HentStandardKatalog();
    if (!katalog.empty() && katalog.back() != u'/')
        katalog.push_back(u'/');
    return TR_FinnFil(katalog + std::u16string(navn));
}

// A standard file that is missing is reported the first time only: the
// built-in defaults serve after that.
// The standard files reported missing; one is reported again only after it
// has been found in between.
std::mutex g_manglerLaas;
std::set<std::u16string> g_meldtMangler;

bool forsteGangMangler(const std::u16string& sti)
{
    std::lock_guard l(g_manglerLaas);
    // second is true only when the path was not there yet. Test and marking are one step under the
    // lock, so two threads cannot both report the same file.
    return g_meldtMangler.insert(sti).second;
}

void standardFilFunnet(const std::u16string& sti)
{
    std::lock_guard l(g_manglerLaas);
    g_meldtMangler.erase(sti);
}

} // namespace

uint32_t TR_Rgb(int32_t r, int32_t g, int32_t b)
{
    // Each channel is held to 0-255 before shifting, since other values would spill into the
    // neighbouring channels. Red lies in the lowest byte: (255, 100, 0) gives 0x0064FF.
    const auto k = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
    return k(r) | (k(g) << 8) | (k(b) << 16);
}

uint32_t TolkFargeCMYK(std::u16string_view linje, size_t pos, size_t* neste)
{
    TR_Ordleser les(linje, pos);
    int16_t c = 0, m = 0, y = 0, k = 0;
    bool alle = les.Les(c);
    // The read stands to the left of && so that it runs even after an earlier one has failed; with
    // alle first, the remaining reads would be skipped and neste would stop short of them.
    alle = les.Les(m) && alle;
    alle = les.Les(y) && alle;
    alle = les.Les(k) && alle;
    if (neste)
        *neste = les.Pos();
    if (!alle)
        return 0;
    if (k > 100 || c + k > 100 || m + k > 100 || y + k > 100) {
        TR_Melding(TM_ULOVLIG_CMYK, u"(TolkFargeCMYK)", linje);
        // K is cut first because the limits of the others are taken from it. With 80 20 0 30, C
        // becomes 70 and M stays 20, since only C + K passed 100.
        k = std::min<int16_t>(k, 100);
        c = std::min<int16_t>(c, static_cast<int16_t>(100 - k));
        m = std::min<int16_t>(m, static_cast<int16_t>(100 - k));
        y = std::min<int16_t>(y, static_cast<int16_t>(100 - k));
    }
    int16_t r = 0, g = 0, b = 0;
    CmykTilRgb(c, m, y, k, &r, &g, &b);
    return TR_Rgb(r, g, b);
}

uint32_t LesFarge(std::u16string_view linje, size_t pos, size_t* neste)
{
    TR_Ordleser les(linje, pos);
    int16_t r = 0, g = 0, b = 0;
    bool alle = les.Les(r);
    alle = les.Les(g) && alle;
    alle = les.Les(b) && alle;
    if (neste)
        *neste = les.Pos();
    return alle ? TR_Rgb(r, g, b) : 0;
}

uint32_t LesFargeFraPalett(const cTegneregler& regler, std::u16string_view linje, size_t pos, size_t* neste,
                           int16_t* palettNr, std::u16string* navn)
{
    TR_Ordleser les(linje, pos);
    int16_t nr = 0;
    les.Les(nr);
    const std::u16string farge = TR_Store(TR_Kutt(les.Ord().value_or(u""), 60));
    // Position, number and name are given out before the file lookup, so the caller has them also
    // when the result is 0.
    if (neste)
        *neste = les.Pos();
    if (palettNr)
        *palettNr = nr;
    if (navn)
        *navn = TR_Kutt(farge, 63);
    const std::u16string* sti = regler.HentPalettNavn(nr);
    if (!sti || sti->empty() || farge.empty())
        return 0;
    PalettFil fil;
    int16_t feil = 0;
    fil.f = UT_OpenFile(sti->c_str(), u"pal", 0, 1, &feil);
    if (!fil.f)
        return 0;
    std::u16string l;
    while (UT_LesLinjePauseStreng(fil.f, l) == 0) {
        TR_Ordleser ord(l);
        const auto forste = ord.Ord();
        if (!forste || UT_SammenlignI(*forste, farge) != 0)
            continue;
        const std::u16string type = TR_Store(ord.Ord().value_or(u""));
        if (type == u"CMYK")
            return TolkFargeCMYK(l, ord.Pos(), nullptr);
        if (type == u"RGB")
            return LesFarge(l, ord.Pos(), nullptr);
        // The first line with the name decides: another type word gives black, and later lines
        // with the same name are not tried.
        return 0;
    }
    return 0;
}

void TR_SettStandardKatalog(std::u16string_view katalog)
{
    std::lock_guard laas(g_katalogLaas);
    g_standardKatalog = katalog;
}

std::u16string TR_HentStandardKatalog()
{
    {
        // The block releases the lock before HentProgramkatalog is called; the folder is returned
        // as a copy, so callers never hold the shared text itself.
        std::lock_guard laas(g_katalogLaas);
        if (!g_standardKatalog.empty())
            return g_standardKatalog;
    }
    return HentProgramkatalog();
}

void LagStandardPalett(TR_Palett& palett)
{
    struct Oppforing {
        std::u16string_view navn;
        uint32_t farge;
    };
    static const std::initializer_list<Oppforing> kTabell = {
        {u"KYST", TR_Rgb(82, 170, 247)},
        {u"BYGG", TR_Rgb(255, 100, 0)}, {u"BYGNAN", TR_Rgb(255, 100, 0)},
        {u"AREAL", TR_Rgb(0, 128, 0)}, {u"BEITE", TR_Rgb(0, 128, 0)}, {u"BERG", TR_Rgb(0, 128, 0)},
        {u"BIOMA", TR_Rgb(0, 128, 0)}, {u"DJD", TR_Rgb(0, 128, 0)}, {u"FISK", TR_Rgb(0, 128, 0)},
        {u"GEOI", TR_Rgb(0, 128, 0)}, {u"GFYS", TR_Rgb(0, 128, 0)}, {u"GKJEM", TR_Rgb(0, 128, 0)},
        {u"GROT", TR_Rgb(0, 128, 0)}, {u"GVERN", TR_Rgb(0, 128, 0)}, {u"JREG", TR_Rgb(0, 128, 0)},
        {u"LAND", TR_Rgb(0, 128, 0)}, {u"LREG", TR_Rgb(0, 128, 0)}, {u"NATR", TR_Rgb(0, 128, 0)},
        {u"REIN", TR_Rgb(0, 128, 0)}, {u"SKOG", TR_Rgb(0, 128, 0)}, {u"SKRED", TR_Rgb(0, 128, 0)},
        {u"LØSM", TR_Rgb(0, 128, 0)}, {u"RÅST", TR_Rgb(0, 128, 0)}, {u"Arealressurs", TR_Rgb(0, 128, 0)},
        {u"Friluftsliv", TR_Rgb(0, 128, 0)}, {u"Jordregister", TR_Rgb(0, 128, 0)},
        {u"Jordsmonn", TR_Rgb(0, 128, 0)}, {u"Markslag", TR_Rgb(0, 128, 0)},
        {u"KULTUR", TR_Rgb(128, 128, 128)}, {u"Forurensning", TR_Rgb(128, 128, 128)},
        {u"TERR", TR_Rgb(128, 128, 64)},
        {u"VANN", TR_Rgb(0, 204, 255)},
        {u"DMK", TR_Rgb(0, 255, 0)},
        {u"LEDN", TR_Rgb(128, 0, 128)}, {u"OLJE", TR_Rgb(128, 0, 128)}, {u"Petroleum", TR_Rgb(128, 0, 128)},
        {u"GEN13", TR_Rgb(128, 0, 0)}, {u"GEN9", TR_Rgb(128, 0, 0)},
        {u"ABAS", 0}, {u"ADR", 0}, {u"BANE", 0}, {u"DEK", 0}, {u"FKB_luft", 0}, {u"FM", 0}, {u"LUFT", 0},
        {u"NAVN", 0}, {u"PLAN", 0}, {u"PLANB", 0}, {u"PROSJ", 0}, {u"RAST", 0}, {u"SAMF", 0}, {u"SERV", 0},
        {u"TXT", 0}, {u"VBAS", 0}, {u"VERN", 0}, {u"VSIT", 0}, {u"VTD", 0}, {u"Bildeinformasjon", 0},
        {u"Eiendom", 0}, {u"GenerelleTyper", 0}, {u"Servitutter", 0}, {u"Vegsituasjon", 0},
    };
    for (const auto& o : kTabell)
        palett.emplace(std::u16string(o.navn), o.farge);
}

void TegnLesStdPalettFraFil(TR_Palett& palett)
{
    palett.clear();
    const std::u16string sti = standardFil(u"StandardTegning.Pal");
    PalettFil fil;
    int16_t feil = 0;
    fil.f = UT_OpenFile(sti.c_str(), nullptr, 0, 1, &feil);
    if (!fil.f) {
        if (forsteGangMangler(sti)) {
            TR_Melding(TM_STANDARD_FEIL, u"(TegnLesStdPalettFraFil)", sti);
            TR_Melding(TM_STANDARD_FEIL_LOGG, u"(TegnLesStdPalettFraFil)", sti);
        }
        LagStandardPalett(palett);
        return;
    }
    standardFilFunnet(sti);
    std::vector<char16_t> buf(102);
    uint32_t forrige = 0;
    while (UT_LesLinje(fil.f, 102, buf.data()) == 0 && !LJ_ErAvbrutt()) {
        std::u16string_view linje(buf.data());
        if (!linje.empty() && linje.front() == u'!')
            continue;
        TR_Ordleser les(linje);
        const auto navn = les.Ord();
        if (!navn)
            continue;
        const std::u16string type = les.Ord().value_or(u"");
        // A line without RGB or CMYK after its name takes the colour of the previous entry: after
        // "A RGB 0 128 0", a line "B" also gets 0x008000. Before the first colour this is black.
        // The type word is compared exactly, so "rgb" counts as no type.
        uint32_t farge = forrige;
        if (type == u"RGB")
            farge = LesFarge(linje, les.Pos(), nullptr);
        else if (type == u"CMYK")
            farge = TolkFargeCMYK(linje, les.Pos(), nullptr);
        forrige = farge;
        // The first line of a name wins, but a repeated one still sets the colour that following
        // lines inherit.
        palett.emplace(*navn, farge);
    }
}

void TegnGenObjtypeTbl(TR_ObjtypeTabell& tabell)
{
    TR_Palett palett;
    TegnLesStdPalettFraFil(palett);
    tabell.clear();
    // Set before the returns below, so that a missing or refused definition file is not tried
    // again at every lookup; the stamps taken next let TR_SjekkObjtypeTabell notice a change.
    tabell.bygd = true;
    const std::u16string sti = standardFil(u"StandardTegning.Def");
    tabell.def = TR_LesFilstempel(sti);
    tabell.pal = TR_LesFilstempel(standardFil(u"StandardTegning.Pal"));
    PalettFil fil;
    int16_t feil = 0;
    fil.f = UT_OpenFile(sti.c_str(), nullptr, 0, 1, &feil);
    if (!fil.f) {
        if (forsteGangMangler(sti)) {
            TR_Melding(TM_STANDARD_FEIL, u"(TegnGenObjtypeTbl)", sti);
            TR_Melding(TM_STANDARD_FEIL_LOGG, u"(TegnGenObjtypeTbl)", sti);
        }
        return;
    }
    standardFilFunnet(sti);
    std::vector<char16_t> buf(102);
    // The first line must match this text exactly. Otherwise the table stays built but empty, and
    // every lookup gives magenta.
    if (UT_LesLinje(fil.f, 102, buf.data()) != 0 ||
        std::u16string_view(buf.data()) !=
            u"Autentisering: Def-fil for gruppering av ..OBJTYPER for standardtegning.")
        return;
    tabell.godkjent = true;
    std::u16string linje;
    while (UT_LesLinjePauseStreng(fil.f, linje) == 0 && !LJ_ErAvbrutt()) {
        TR_Ordleser les(linje);
        const auto type = les.Ord();
        const auto gruppe = les.Ord();
        if (!type || !gruppe)
            continue;
        // Keys are in capitals to match the lookup in ObjtypeFarge, while the group must be
        // spelled as in the palette. With the built-in palette, "Elv VANN" stores ELV with
        // 0xFFCC00; an unknown group stores magenta. The first line of a type wins.
        const std::u16string nokkel = TR_Store(TR_Kutt(*type, 80));
        if (tabell.farger.count(nokkel))
            continue;
        const auto p = palett.find(TR_Kutt(*gruppe, 80));
        tabell.farger.emplace(nokkel, p == palett.end() ? TR_MAGENTA : p->second);
    }
}

void TR_SjekkObjtypeTabell(TR_ObjtypeTabell& tabell)
{
    // Only emptied here; ObjtypeFarge rebuilds it when a colour is next asked for. A table not yet
    // built has no stamps to compare and is left alone.
    if (tabell.bygd && (TR_LesFilstempel(standardFil(u"StandardTegning.Def")) != tabell.def ||
                        TR_LesFilstempel(standardFil(u"StandardTegning.Pal")) != tabell.pal))
        tabell.clear();
}

uint32_t ObjtypeFarge(TR_ObjtypeTabell& tabell, std::u16string_view objtype)
{
    if (!tabell.bygd)
        TegnGenObjtypeTbl(tabell);
    if (objtype.empty())
        return TR_MAGENTA;
    const auto p = tabell.farger.find(UT_StoreBokstaverStreng(objtype));
    return p == tabell.farger.end() ? TR_MAGENTA : p->second;
}

uint32_t TemaFarge(int32_t kode)
{
    struct Omraade {
        int32_t fra, til;
        uint32_t farge;
    };
    // Both ends belong to the range and no ranges overlap, so their order does not matter. Codes
    // in the gaps fall through to magenta: 3098 gives dark blue, 3099 magenta and 3100 blue.
    static const Omraade kTabell[] = {
        {1000, 1999, TR_Rgb(0, 0, 0)},       {2000, 2099, TR_Rgb(128, 128, 64)},
        {2100, 2999, TR_Rgb(128, 128, 128)}, {3000, 3098, TR_Rgb(0, 0, 128)},
        {3100, 3198, TR_Rgb(0, 0, 255)},     {3200, 3998, TR_Rgb(0, 128, 128)},
        {4000, 4009, TR_Rgb(0, 0, 0)},       {4011, 4098, TR_Rgb(128, 128, 128)},
        {4100, 4198, TR_Rgb(0, 255, 0)},     {4200, 4998, TR_Rgb(0, 128, 0)},
        {5000, 5999, TR_Rgb(255, 0, 0)},     {6000, 6198, TR_Rgb(0, 255, 0)},
        {6200, 6298, TR_Rgb(128, 128, 128)}, {6300, 6999, TR_Rgb(128, 0, 128)},
        {7000, 7999, TR_Rgb(0, 0, 0)},       {8000, 8999, TR_Rgb(128, 0, 128)},
        {9000, 9998, TR_Rgb(128, 0, 0)},
    };
    for (const auto& o : kTabell)
        if (kode >= o.fra && kode <= o.til)
            return o.farge;
    return TR_MAGENTA;
}

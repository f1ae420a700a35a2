/*
 * Loads a binary symbol file as a new symbol set at the end of regler.m_Symbolsett, and can empty
 * that list again. The name gets forward slashes and a default extension, and is then tried beside
 * the command file, in reserve1 and last in reserve2. When none of them opens, the result is true
 * and no set is added. False means a file was opened but its size, version or records did not hold
 * up, or that no set could be made.
 */
#include <cstdio>
#include <memory>

#include "BdsSymbolsett.h"
#include "TegneTolk.h"
#include "UT_Fil.h"
#include "UT_Sti.h"
#include "cTegneregler.h"

namespace {

// Closes the file on every return path of LesBdsFil.
struct Fil {
    std::FILE* f = nullptr;
    ~Fil()
    {
        if (f)
            std::fclose(f);
    }
};

int32_t les32(const uint8_t* p)
{
    // The least significant byte comes first whatever the machine's own order: bytes 01 02 00 00
    // give 513.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

std::FILE* aapne(const std::u16string& sti, int16_t* feil)
{
    const std::u16string funnet = TR_FinnFil(sti);
    return UT_OpenFile(funnet.c_str(), nullptr, 0, 1, feil);
}

std::u16string iKatalog(const char16_t* katalog, std::u16string_view navn)
{
    std::u16string k(katalog);
    if (!k.empty() && k.back() != u'/' && k.back() != u'\\')
        k.push_back(u'/');
    return k + std::u16string(navn);
}

} // namespace

bool LesBdsFil(cTegneregler& regler, const char16_t* reserve2, const char16_t* reserve1,
               const char16_t* kommandofil, std::u16string_view filnavn, int16_t settNr)
{
    std::u16string navn(filnavn);
    for (char16_t& c : navn)
        if (c == u'\\')
            c = u'/';
    // The extension is what follows the last '.' of the last path part.
    const size_t skraa = navn.rfind(u'/');
    const size_t punkt = navn.rfind(u'.');
    // A dot before the last slash belongs to a directory: "a.b/c" becomes "a.b/c.bds", while
    // "c.dat" keeps its extension.
    if (punkt == std::u16string::npos || (skraa != std::u16string::npos && punkt < skraa))
        navn += u".bds";
    const std::u16string bareNavn = skraa == std::u16string::npos ? navn : navn.substr(skraa + 1);
    std::u16string sti = navn;
    if (!TR_HarKatalog(filnavn) && kommandofil && *kommandofil)
        sti = TR_Katalog(kommandofil) + navn;

    Fil fil;
    int16_t feil = 0;
    fil.f = aapne(sti, &feil);
    // Only error 2 moves the search on to the next directory; any other failure to open ends it.
    if (!fil.f && feil == 2 && reserve1 && *reserve1) {
        sti = iKatalog(reserve1, bareNavn);
        fil.f = aapne(sti, &feil);
        if (!fil.f && feil == 2 && reserve2 && *reserve2) {
            sti = iKatalog(reserve2, bareNavn);
            fil.f = aapne(sti, &feil);
        }
    }
    if (!fil.f)
        return true;

    int64_t storrelse = 0;
    if (std::fseek(fil.f, 0, SEEK_END) != 0 || UT_FilPos64(fil.f, &storrelse) != 0 ||
        std::fseek(fil.f, 0, SEEK_SET) != 0)
        return false;
    uint8_t hode[8];
    if (storrelse != BDS_FILSTORRELSE || std::fread(hode, 1, 8, fil.f) != 8 || les32(hode) != BDS_VERSJON)
        return false;

    auto sett = GH_NyttSymbolbibliotek();
    if (!sett)
        return false;
    sett->nummer = settNr;
    GH_Symbolbibliotek* p = sett.get();
    // The list owns the set from here on, so p is fetched before the move and is used for the
    // filling.
    regler.m_Symbolsett.push_back(std::move(sett));
    uint8_t post[kBdsPostStorrelse];
    for (auto& s : p->symboler) {
        // A record that cannot be read, or whose points or figures run past
        // its 150 points, ends the set (what was read stays).
        if (std::fread(post, 1, kBdsPostStorrelse, fil.f) != kBdsPostStorrelse || !GH_LesSymbolpost(post, &s))
            return false;
    }
    return true;
}

void FrigiSymbolsett(cTegneregler& regler)
{
    regler.m_Symbolsett.clear();
}

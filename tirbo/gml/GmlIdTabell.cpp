#include "GmlIdTabell.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "CTirbo.h"
#include "LC_Lagring.h"
#include "UT_Fil.h"
#include "UT_Tegnsett.h"

namespace {

// A field must not carry the table's separators; such a value is not kept.
bool gmlIdFeltGyldig(std::u16string_view s)
{
    return s.find_first_of(u"\t\r\n") == std::u16string_view::npos;
}

} // namespace

std::u16string GmlIdTabellSti(CTirbo& tirbo, std::u16string_view dokument)
{
    std::u16string katalog;
    tirbo.LI_LagIdxKatalog(katalog, dokument, true);
    std::u16string navn(dokument.substr(dokument.find_last_of(u'/') == std::u16string_view::npos
                                            ? 0
                                            : dokument.find_last_of(u'/') + 1));
    const size_t p = navn.find_last_of(u'.');
    if (p != std::u16string::npos && p > 0)
        navn.resize(p);
    return katalog + navn + u".gid";
}

bool GmlSkrivIdTabell(const GmlIdTabell& tabell, const std::u16string& sti)
{
    std::string tekst;
    for (const auto& [snr, ider] : tabell) {
        if (snr < 0)
            continue;
        const std::u16string_view felt[3] = {ider.objekt, ider.geometri, ider.element};
        tekst += std::to_string(snr);
        for (std::u16string_view f : felt) {
            tekst += '\t';
            if (gmlIdFeltGyldig(f))
                tekst += UT_TilUtf8(f);
        }
        tekst += '\n';
    }
    int16_t feil = 0;
    LC_Strom fil(UT_OpenFile(sti.c_str(), nullptr, 1, 0, &feil));
    if (!fil)
        return false;
    const bool ok = tekst.empty() || std::fwrite(tekst.data(), 1, tekst.size(), fil.get()) == tekst.size();
    return ok && std::fflush(fil.get()) == 0;
}

GmlIdTabell GmlLesIdTabell(const std::u16string& sti)
{
    GmlIdTabell tabell;
    int16_t feil = 0;
    LC_Strom fil(UT_OpenFile(sti.c_str(), nullptr, 0, 1, &feil));
    if (!fil)
        return tabell;
    std::string alt;
    char buf[1 << 14];
    size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, fil.get())) > 0)
        alt.append(buf, n);
    size_t i = 0;
    while (i < alt.size()) {
        size_t slutt = alt.find('\n', i);
        if (slutt == std::string::npos)
            slutt = alt.size();
        const std::string_view linje(alt.data() + i, slutt - i);
        i = slutt + 1;
        std::vector<std::string_view> felt;
        size_t a = 0;
        while (true) {
            const size_t b = linje.find('\t', a);
            felt.push_back(linje.substr(a, b == std::string_view::npos ? std::string_view::npos : b - a));
            if (b == std::string_view::npos)
                break;
            a = b + 1;
        }
        int32_t snr = -1;
        if (felt.size() != 4 || felt[0].empty())
            continue;
        const auto r = std::from_chars(felt[0].data(), felt[0].data() + felt[0].size(), snr);
        if (r.ec != std::errc() || r.ptr != felt[0].data() + felt[0].size() || snr < 0)
            continue;
        GmlIder& ider = tabell[snr];
        UT_Utf8TilUnicode(felt[1], ider.objekt);
        UT_Utf8TilUnicode(felt[2], ider.geometri);
        UT_Utf8TilUnicode(felt[3], ider.element);
    }
    return tabell;
}

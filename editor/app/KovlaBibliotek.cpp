/*
 * Gathers version texts from build-time macros, run-time calls, functions looked up in dynamic
 * libraries and a query to an access object. The libraries linked in are put in one fixed list,
 * while a dynamic library that cannot answer gives an empty optional, so the caller can leave its
 * line out. The results are UTF-16 lines ready for display.
 */
#include "KovlaBibliotek.h"

#include <boost/version.hpp>
#include <botan/version.h>
#include <curl/curl.h>
#include <gdal.h>
#include <proj.h>
#include <pugixml.hpp>
#include <xercesc/util/XercesVersion.hpp>

#include "CZsAccess.h"
#include "Dunsel.h"
#include "DynLib.h"
#include "UT_Format.h"
#include "UT_Tegnsett.h"
#include "Utf.h"

std::vector<std::u16string> KovlaBibliotekVersjoner()
{
    std::vector<std::u16string> l;
    // BOOST_VERSION packs three numbers into one: 108300 gives 1 from the division by 100000, 83
    // from 1083 % 1000 and 0 from the last two digits, thus 1.83.0.
    l.push_back(UT_Fmt(u"Boost v. %d.%d.%d", BOOST_VERSION / 100000, BOOST_VERSION / 100 % 1000, BOOST_VERSION % 100));
    l.push_back(UT_Fmt(u"Botan v. %d.%d.%d", static_cast<int>(Botan::version_major()),
                       static_cast<int>(Botan::version_minor()), static_cast<int>(Botan::version_patch())));
    l.push_back(u"CURL v. " + plat::fromUtf8(curl_version_info(CURLVERSION_NOW)->version));
    // GDAL's answer already holds its own name and number, so no prefix is added.
    l.push_back(plat::fromUtf8(GDALVersionInfo("--version")));
    l.push_back(UT_Fmt(u"Pugixml v. %.02f", PUGIXML_VERSION / 100.0));
    l.push_back(u"Xerces v. " + plat::fromUtf8(XERCES_FULLVERSIONDOT));
    // LAS and LAZ are read by the file base's own reader.
    l.push_back(u"LAS/LAZ: egen leser i Tirbo");
    const PJ_INFO info = proj_info();
    l.push_back(UT_Fmt(u"Proj v. %d.%d.%d", info.major, info.minor, info.patch));
    return l;
}

std::optional<std::u16string> KartbladVersjonslinje(const plat::DynLib* kartblad)
{
    // A null library and a library without the entry both end as a null function pointer, and so
    // in one test.
    auto* versjon = kartblad ? kartblad->function<dunsel::GetVerNo*>("TR_GetVerNo") : nullptr;
    if (!versjon)
        return std::nullopt;
    char tekst[64] = {};
    versjon(tekst);
    // The library gets no buffer size. With the last byte set to zero, the text read below ends
    // within the 64 bytes even if it came without a terminator.
    tekst[sizeof tekst - 1] = '\0';
    return UT_Fmt(u"Hjørnekoordinat-beregning versjon %s", UT_TegnsettTilWString(std::string_view(tekst)));
}

std::optional<std::u16string> PruvikLinje(const char16_t* versjon)
{
    if (!versjon)
        return std::nullopt;
    std::u16string v(versjon);
    // "4.2 beta" becomes "4.2"; a text without a blank is kept whole.
    if (const size_t blank = v.find(u' '); blank != std::u16string::npos)
        v.resize(blank);
    return UT_Fmt(u"ZOZO-Pruvik versjon %s", v);
}

std::optional<std::u16string> PruvikVersjonslinje(const std::filesystem::path& programkatalog)
{
    const std::filesystem::path sti = plat::DynLib::find(programkatalog, "Pruvik_Release");
    if (sti.empty())
        return std::nullopt;
    const auto bib = plat::DynLib::open(sti);
    using GetVer = const char16_t* (*)();
    auto* versjon = bib ? bib->function<GetVer>("DQC_getVer") : nullptr;
    if (!versjon)
        return std::nullopt;
    // The line is built while bib still holds the library open, since the returned pointer may
    // refer to memory inside it.
    return PruvikLinje(versjon());
}

std::u16string MolvinVersjonslinje()
{
    // The editor keeps no access object yet: one is made for the question.
    int api = 0;
    std::string tekst;
    // Without an access object the line is still made, with an empty version text and API number
    // 0. An object that was obtained is released as soon as it has answered.
    if (CZsAccess* tilgang = getZsAccessInstance(2)) {
        tilgang->getVersion(&api, tekst);
        tilgang->release();
    }
    return UT_Fmt(u"Molvin Map Server v. %s med klient-API v. %d", UT_TegnsettTilWString(tekst), api);
}

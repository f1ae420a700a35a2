/*
 * Builds the list of libraries with their versions, one text line each in a fixed order. Boost,
 * Pugixml and Xerces give the version of the headers compiled against, while Botan, CURL, GDAL and
 * Proj are asked when the function runs.
 */
#include "KovlaBibliotek.h"

#include <boost/version.hpp>
#include <botan/version.h>
#include <curl/curl.h>
#include <gdal.h>
#include <proj.h>
#include <pugixml.hpp>
#include <xercesc/util/XercesVersion.hpp>

#include "UT_Format.h"
#include "Utf.h"

std::vector<std::u16string> KovlaBibliotekVersjoner()
{
    std::vector<std::u16string> l;
    // The number packs three parts: 108300 gives 1, then 1083 % 1000 = 83, then 0.
    l.push_back(UT_Fmt(u"Boost v. %d.%d.%d", BOOST_VERSION / 100000, BOOST_VERSION / 100 % 1000, BOOST_VERSION % 100));
    l.push_back(UT_Fmt(u"Botan v. %d.%d.%d", static_cast<int>(Botan::version_major()),
                       static_cast<int>(Botan::version_minor()), static_cast<int>(Botan::version_patch())));
    l.push_back(u"CURL v. " + plat::fromUtf8(curl_version_info(CURLVERSION_NOW)->version));
    // GDAL's answer already names the library, so no prefix is added.
    l.push_back(plat::fromUtf8(GDALVersionInfo("--version")));
    l.push_back(UT_Fmt(u"Pugixml v. %.02f", PUGIXML_VERSION / 100.0));
    l.push_back(u"Xerces v. " + plat::fromUtf8(XERCES_FULLVERSIONDOT));
    // LAS and LAZ are read by the file base's own reader.
    l.push_back(u"LAS/LAZ: egen leser i Tirbo");
    const PJ_INFO info = proj_info();
    l.push_back(UT_Fmt(u"Proj v. %d.%d.%d", info.major, info.minor, info.patch));
    return l;
}

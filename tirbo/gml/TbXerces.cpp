#include "TbXerces.h"

#include <mutex>

#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLNetAccessor.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "UT_Format.h"
#include "UT_Tekst.h"
#include "VisXmlMelding.h"

namespace {

bool initier()
{
    try {
        xercesc::XMLPlatformUtils::Initialize("no_NO");
    } catch (...) {
        return false;
    }
    // The parser never fetches anything itself: every external document goes
    // through the entity resolver, which hands back local files only.
    delete xercesc::XMLPlatformUtils::fgNetAccessor;
    xercesc::XMLPlatformUtils::fgNetAccessor = nullptr;
    return true;
}

xercesc::SecurityManager& sikkerhet()
{
    // Shared by all readers; it only holds the limit, which is never changed.
    static xercesc::SecurityManager* sm = [] {
        auto* s = new xercesc::SecurityManager();
        s->setEntityExpansionLimit(XML_MAKS_ENTITETER);
        return s;
    }();
    return *sm;
}

} // namespace

size_t XmlTaggSlutt(std::string_view t, size_t fra)
{
    const size_t a = t.find('<', fra);
    if (a == std::string_view::npos)
        return a;
    char sitat = 0;
    for (size_t i = a + 1; i < t.size(); ++i) {
        const char c = t[i];
        if (sitat)
            sitat = c == sitat ? 0 : sitat;
        else if (c == '"' || c == '\'')
            sitat = c;
        else if (c == '>')
            return i + 1;
    }
    return std::string_view::npos;
}

std::u16string XmlForDyptTekst()
{
    return UT_Fmt(u"Elementene i dokumentet er nestet dypere enn %d nivåer; dokumentet leses ikke",
                  static_cast<int32_t>(XML_MAKS_DYBDE));
}

bool InitierXerces()
{
    static std::once_flag en;
    static bool ok = false;
    std::call_once(en, [] { ok = initier(); });
    if (!ok)
        VisXmlMelding(5, 0, 0, u"Feil ved initialisering av Xerces API");
    return ok;
}

void XmlLeserSletter::operator()(xercesc::SAX2XMLReaderImpl* leser) const
{
    delete leser;
}

XmlLeser LagXmlLeser(xercesc::XMLGrammarPool* pool)
{
    XmlLeser leser(new xercesc::SAX2XMLReaderImpl(xercesc::XMLPlatformUtils::fgMemoryManager, pool));
    leser->setFeature(xercesc::XMLUni::fgXercesLoadExternalDTD, false);
    leser->setFeature(xercesc::XMLUni::fgXercesDisableDefaultEntityResolution, true);
    leser->setProperty(xercesc::XMLUni::fgXercesSecurityManager, &sikkerhet());
    return leser;
}

#include "TbXerces.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/util/PlatformUtils.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLNetAccessor.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "UT_Format.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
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

size_t XmlDoctypeSlutt(std::string_view s, size_t i)
{
    bool delmengde = false;
    for (size_t k = i + 9; k < s.size(); ++k) {
        const char c = s[k];
        if (c == '"' || c == '\'') {
            k = s.find(c, k + 1);
            if (k == std::string_view::npos)
                return k;
        } else if (delmengde && s.compare(k, 4, "<!--") == 0) {
            k = s.find("-->", k + 4);
            if (k == std::string_view::npos)
                return k;
            k += 2;
        } else if (delmengde && s.compare(k, 2, "<?") == 0) {
            k = s.find("?>", k + 2);
            if (k == std::string_view::npos)
                return k;
            k += 1;
        } else if (c == '[') {
            delmengde = true;
        } else if (c == ']') {
            delmengde = false;
        } else if (c == '>' && !delmengde) {
            return k;
        }
    }
    return std::string_view::npos;
}

namespace {

// The first entity declaration of a DOCTYPE [i, slutt), past quoted texts,
// comments and processing instructions; npos when none.
size_t forsteEntitet(std::string_view s, size_t i, size_t slutt)
{
    for (size_t k = i + 9; k < slutt; ++k) {
        const char c = s[k];
        size_t forbi = std::string_view::npos;
        if (c == '"' || c == '\'')
            forbi = s.find(c, k + 1);
        else if (s.compare(k, 4, "<!--") == 0)
            forbi = s.find("-->", k + 4);
        else if (s.compare(k, 2, "<?") == 0)
            forbi = s.find("?>", k + 2);
        else if (s.compare(k, 8, "<!ENTITY") == 0)
            return k;
        else
            continue;
        if (forbi == std::string_view::npos)
            return std::string_view::npos;
        k = forbi;
    }
    return std::string_view::npos;
}

} // namespace

XmlProlog XmlLesProlog(std::string_view s)
{
    XmlProlog p;
    size_t i = 0;
    while ((i = s.find('<', i)) != std::string_view::npos && i + 1 < s.size()) {
        if (s[i + 1] == '?') {
            i = s.find("?>", i);
            if (i == std::string_view::npos)
                break;
            i += 2;
        } else if (s.compare(i, 4, "<!--") == 0) {
            i = s.find("-->", i);
            if (i == std::string_view::npos)
                break;
            i += 3;
        } else if (s.compare(i, 9, "<!DOCTYPE") == 0) {
            // One that does not end within the bytes read is looked at as
            // far as they go.
            const size_t slutt = XmlDoctypeSlutt(s, i);
            p.entitet = forsteEntitet(s, i, slutt == std::string_view::npos ? s.size() : slutt);
            if (slutt == std::string_view::npos)
                break;
            p.doctype = i;
            p.doctypeSlutt = slutt;
            i = slutt + 1;
        } else if (s[i + 1] == '!') {
            i += 2;
        } else {
            break; // the root element
        }
    }
    return p;
}

bool XmlDeklarererEntitet(std::u16string_view sti, std::u16string& tekst, int64_t& linje, int64_t& kolonne)
{
    // The prolog comes before the root; a DOCTYPE longer than this is
    // looked at as far as it goes.
    constexpr size_t MAKS_PROLOG = size_t{1} << 20;
    std::FILE* f = std::fopen(UT_TilPath(sti).c_str(), "rb");
    if (!f)
        return false;
    std::string b(MAKS_PROLOG, '\0');
    b.resize(std::fread(b.data(), 1, b.size(), f));
    std::fclose(f);
    // UTF-16 and UTF-32: the markup is ASCII, so the zero bytes can go.
    if (b.find('\0') != std::string::npos)
        std::erase(b, '\0');
    const size_t e = XmlLesProlog(b).entitet;
    if (e == std::string::npos)
        return false;
    size_t a = e + 8;
    while (a < b.size() && (b[a] == ' ' || b[a] == '\t' || b[a] == '\r' || b[a] == '\n' || b[a] == '%'))
        ++a;
    size_t z = a;
    while (z < b.size() && b[z] != ' ' && b[z] != '\t' && b[z] != '\r' && b[z] != '\n' && b[z] != '"' && b[z] != '\'' &&
           b[z] != '>' && z - a < 64)
        ++z;
    std::u16string navn;
    UT_Utf8TilUnicode(b.substr(a, z - a), navn);
    linje = 1 + static_cast<int64_t>(std::count(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(e), '\n'));
    const size_t ls = b.rfind('\n', e);
    kolonne = static_cast<int64_t>(e - (ls == std::string::npos ? 0 : ls + 1)) + 1;
    tekst = UT_Fmt(u"Dokumentets DOCTYPE deklarerer entiteten %s. Et dokument som deklarerer egne entiteter, leses "
                   u"ikke: de kan gjøre det vilkårlig stort når det leses",
                   navn);
    return true;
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

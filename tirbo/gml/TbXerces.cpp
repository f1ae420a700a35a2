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
            p.rot = i;
            break;
        }
    }
    return p;
}

namespace {

// Past the blanks, comments and processing instructions a document begins
// with, however long they are, without holding them: the bytes read from
// the first other markup on (as ASCII: the zero bytes of UTF-16 and UTF-32
// left out), with the lines and the column before it. False when there is
// no other markup.
bool forbiInnledning(std::FILE* f, std::string& rest, int64_t& linjer, int64_t& kolonne)
{
    constexpr size_t BLOKK = size_t{1} << 16;
    std::string b;
    std::string blokk(BLOKK, '\0');
    enum { Ute, IInstruksjon, IKommentar } tilstand = Ute;
    bool bred = false, forste = true, slutt = false;
    linjer = 0;
    kolonne = 0;
    size_t i = 0;
    auto tell = [&](size_t fra, size_t til) {
        for (size_t k = fra; k < til; ++k) {
            if (b[k] == '\n') {
                ++linjer;
                kolonne = 0;
            } else {
                ++kolonne;
            }
        }
    };
    while (true) {
        if (i >= b.size() || (!slutt && b.size() - i < 4)) {
            if (slutt)
                return false;
            // What is left of the bytes goes before the next block.
            b.erase(0, i);
            i = 0;
            const size_t n = std::fread(blokk.data(), 1, blokk.size(), f);
            slutt = n < blokk.size();
            std::string_view ny(blokk.data(), n);
            if (forste && ny.substr(0, 4).find('\0') != std::string_view::npos)
                bred = true;
            forste = false;
            if (bred) {
                for (char c : ny)
                    if (c != '\0')
                        b += c;
            } else {
                b += ny;
            }
            continue;
        }
        if (tilstand == Ute) {
            if (b[i] != '<') {
                tell(i, i + 1);
                ++i;
            } else if (b.compare(i, 2, "<?") == 0) {
                tilstand = IInstruksjon;
                tell(i, i + 2);
                i += 2;
            } else if (b.compare(i, 4, "<!--") == 0) {
                tilstand = IKommentar;
                tell(i, i + 4);
                i += 4;
            } else {
                rest = b.substr(i);
                return true;
            }
            continue;
        }
        const std::string_view slutten = tilstand == IInstruksjon ? "?>" : "-->";
        const size_t k = b.find(slutten, i);
        if (k == std::string::npos) {
            // The end may begin in the last bytes.
            const size_t til = slutt ? b.size() : b.size() - std::min(b.size() - i, slutten.size() - 1);
            tell(i, til);
            i = til;
            if (slutt)
                return false;
            continue;
        }
        tell(i, k + slutten.size());
        i = k + slutten.size();
        tilstand = Ute;
    }
}

} // namespace

bool XmlDeklarererEntitet(std::u16string_view sti, std::u16string& tekst, int64_t& linje, int64_t& kolonne)
{
    // The prolog comes before the root, after comments of any length; a
    // DOCTYPE longer than this is looked at as far as it goes.
    constexpr size_t MAKS_DOCTYPE = size_t{1} << 20;
    std::FILE* f = std::fopen(UT_TilPath(sti).c_str(), "rb");
    if (!f)
        return false;
    std::string b;
    int64_t foran = 0, kolonneForan = 0;
    const bool markup = forbiInnledning(f, b, foran, kolonneForan);
    const bool medDoctype = markup && b.compare(0, 9, "<!DOCTYPE") == 0 && [&] {
        // The rest of the DOCTYPE, as the first bytes were read.
        std::string mer(MAKS_DOCTYPE, '\0');
        const size_t n = b.size() < MAKS_DOCTYPE ? std::fread(mer.data(), 1, MAKS_DOCTYPE - b.size(), f) : 0;
        b.append(mer.data(), n);
        return true;
    }();
    std::fclose(f);
    if (!medDoctype)
        return false;
    // Zero bytes of a wide document were left out of the first bytes only.
    if (b.find('\0') != std::string::npos)
        std::erase(b, '\0');
    if (b.size() > MAKS_DOCTYPE)
        b.resize(MAKS_DOCTYPE);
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
    const int64_t iDoctype = static_cast<int64_t>(std::count(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(e), '\n'));
    linje = 1 + foran + iDoctype;
    const size_t ls = b.rfind('\n', e);
    kolonne = static_cast<int64_t>(e - (ls == std::string::npos ? 0 : ls + 1)) + 1 + (iDoctype == 0 ? kolonneForan : 0);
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

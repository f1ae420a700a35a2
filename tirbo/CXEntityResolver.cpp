/*
 * Decides which local file the XML parser reads when a schema document refers to another. The
 * parser calls resolveEntity with a resource identifier; schema references go on to the
 * two-argument overload, which tries the handler's known mappings, then local paths, then the
 * schema cache. A file picked there becomes an input source only through LokalKilde, which checks
 * its folder and prolog first. Relative locations are based on the handler's pending schema, with
 * lokalBase_, at first the document's folder, as fallback. Refusals leave as exceptions from feil.
 */
#include "CXEntityResolver.h"

#include <cstdio>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include "CTbSkjemaCache.h"
#include "CTbSkjemaHandler.h"
#include "CTirboUnntak.h"
#include "TbXerces.h"
#include "UT_Sti.h"
#include "UT_Tekst.h"

namespace {

// A lone slash is kept so that the root folder does not become an empty text; "/data//" gives
// "/data".
std::u16string utenSkille(std::u16string s)
{
    while (s.size() > 1 && s.back() == u'/')
        s.pop_back();
    return s;
}

// Folder of a path, without its trailing separator.
std::u16string katalogAv(std::u16string_view sti)
{
    // Empty means no folder to callers. "/data/a.xsd" gives "/data", while both "a.xsd" and
    // "/a.xsd" give an empty text.
    const size_t p = sti.rfind(u'/');
    return p == std::u16string_view::npos ? std::u16string() : std::u16string(sti.substr(0, p));
}

bool begynnerMed(std::u16string_view s, std::u16string_view start)
{
    return s.substr(0, start.size()) == start;
}

// Whether the prolog of a schema document declares entities. The parser
// reads schema documents with a parser of its own that has no limit on
// entity expansion, so such documents are not read.
bool harEntitetsdeklarasjoner(const std::u16string& sti)
{
    std::FILE* f = std::fopen(UT_TilPath(sti).c_str(), "rb");
    if (!f)
        return false;
    std::string innhold;
    char buf[4096];
    constexpr size_t maks = 1 << 20;
    size_t n = 0;
    while (innhold.size() < maks && (n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        // UTF-16 documents: the markup is ASCII, so the zero bytes can go.
        for (size_t i = 0; i < n; ++i)
            if (buf[i] != 0)
                innhold += buf[i];
        // The root element ends the prolog.
        size_t i = 0;
        // The scan restarts from the beginning for each block read, since a construct cut off at
        // the end of one block is recognised only when the next has been added.
        bool rot = false;
        while ((i = innhold.find('<', i)) != std::string::npos && i + 1 < innhold.size()) {
            const char c = innhold[i + 1];
            if (c == '?') {
                const size_t e = innhold.find("?>", i);
                if (e == std::string::npos)
                    break;
                i = e + 2;
            } else if (innhold.compare(i, 4, "<!--") == 0) {
                const size_t e = innhold.find("-->", i);
                if (e == std::string::npos)
                    break;
                i = e + 3;
            } else if (innhold.compare(i, 8, "<!ENTITY") == 0) {
                std::fclose(f);
                return true;
            } else if (c == '!') {
                // Only two characters are passed, so the scan goes on inside a DOCTYPE and meets
                // the declarations of its internal subset.
                i += 2;
            } else {
                rot = true;
                break;
            }
        }
        if (rot) {
            std::fclose(f);
            return false;
        }
    }
    std::fclose(f);
    // Reached when no root element was found in what was read; here the text counts wherever it
    // stands, also inside a comment.
    return innhold.find("<!ENTITY") != std::string::npos;
}

} // namespace

// lokalBase_ copies the member already trimmed, not the parameter that was moved from, so
// dokumentKatalog_ must stay declared before it in the class.
CXEntityResolver::CXEntityResolver(CTbSkjemaHandler* handler, std::u16string dokumentKatalog)
    : handler_(handler), dokumentKatalog_(utenSkille(std::move(dokumentKatalog))),
      lokalBase_(dokumentKatalog_)
{
}

CXEntityResolver::~CXEntityResolver() = default;

void CXEntityResolver::Installer(xercesc::SAX2XMLReaderImpl& leser)
{
    // The order matters: given null, Xerces also clears the entity handler of its scanner, which
    // would undo setXMLEntityResolver if that came first.
    leser.setEntityResolver(nullptr);
    leser.setXMLEntityResolver(this);
}

// Throws in every case, so callers need no return after it. Line and column stay 0 when the
// handler has no locator.
void CXEntityResolver::feil(int32_t nivaa, std::u16string_view tekst, std::u16string_view fil) const
{
    int64_t linje = 0;
    int64_t kolonne = 0;
    if (const xercesc::Locator* l = handler_->GetLokator()) {
        linje = static_cast<int64_t>(l->getLineNumber());
        kolonne = static_cast<int64_t>(l->getColumnNumber());
    }
    throw CTirboUnntakUtv(nivaa, linje, kolonne, tekst, fil);
}

bool CXEntityResolver::tillatt(const std::u16string& sti) const
{
    return CTbSkjemaCache::LiggerUnder(sti, dokumentKatalog_) ||
           CTbSkjemaCache::LiggerUnder(sti, handler_->GetSkjemaKatalog()) ||
           CTbSkjemaCache::LiggerUnder(sti, handler_->GetKodelisteKatalog());
}

// The folder is checked first, so a file outside the permitted folders is not even opened by the
// prolog scan. The returned source is owned by the receiver, in the end the parser.
xercesc::InputSource* CXEntityResolver::LokalKilde(const std::u16string& sti,
                                                   std::u16string_view systemId)
{
    if (!tillatt(sti))
        feil(2, u"Skjemaplassering utenfor dokumentets katalog og skjemacachen", systemId);
    if (harEntitetsdeklarasjoner(sti))
        feil(2, u"Skjemadokumentet har entitetsdeklarasjoner og leses ikke", systemId);
    return new xercesc::LocalFileInputSource(sti.c_str());
}

xercesc::InputSource* CXEntityResolver::resolveEntity(xercesc::XMLResourceIdentifier* ressurs)
{
    switch (ressurs->getResourceIdentifierType()) {
    case xercesc::XMLResourceIdentifier::SchemaGrammar:
    case xercesc::XMLResourceIdentifier::SchemaImport:
    case xercesc::XMLResourceIdentifier::SchemaInclude:
    case xercesc::XMLResourceIdentifier::SchemaRedefine:
        return resolveEntity(ressurs->getPublicId(), ressurs->getSystemId());
    default: {
        // An external entity or DTD: no file is read and nothing is fetched.
        static const XMLByte tom[1] = {0};
        // An empty source is returned because null would make Xerces open the system identifier
        // itself. The buffer is static, hence the false for adopting it.
        return new xercesc::MemBufInputSource(tom, 0, ressurs->getSystemId() ? ressurs->getSystemId() : u"",
                                              false);
    }
    }
}

xercesc::InputSource* CXEntityResolver::resolveEntity(const XMLCh* const publicId,
                                                      const XMLCh* const systemId)
{
    CTbSkjemaHandler& h = *handler_;
    const std::u16string sys(XmlTekst(systemId));
    const std::u16string pub(XmlTekst(publicId));

    // Tested at each reference, so that a cancelled run stops before another file is looked up.
    if (h.ErAvbrutt())
        feil(XML_AVBRUTT, u"Prosessering avbrutt av bruker", sys.empty() ? pub : sys);
    if (sys.empty()) {
        if (!pub.empty())
            feil(2, u"Intern feil i XEntityResolver::resolveEntity: publicId", pub);
        return nullptr;
    }

    // A known mapping wins even when tving_ is set. One not yet marked is queued as pending, which
    // makes its folder the base for its own relative references.
    if (SkjemaKobling* k = h.FinnKobling(sys)) {
        if (!k->merke)
            h.LeggTilVentende(k);
        return LokalKilde(k->lokalFil, sys);
    }

    if (!begynnerMed(sys, u"http")) {
        std::u16string sti = sys;
        for (char16_t& c : sti)
            if (c == u'\\')
                c = u'/';
        bool relativ = true;
        if (begynnerMed(sti, u"file://")) {
            sti.erase(0, 7);
            relativ = false;
        } else if (sti.find(u':') != std::u16string::npos) {
            feil(2, u"Ugyldig skjemaplassering av lokal fil med stasjonsbokstav", sys);
        } else if (!sti.empty() && sti.front() == u'/') {
            relativ = false;
        } else if (begynnerMed(sti, u"./")) {
            sti.erase(0, 2);
        }

        std::u16string kandidat;
        if (!relativ) {
            kandidat = sti;
        } else {
            std::u16string base;
            if (SkjemaKobling* g = h.HentVentende())
                base = katalogAv(g->lokalFil);
            // With no schema being read the location is tried beside the
            // document or the last file resolved (below).
            while (!base.empty() && begynnerMed(sti, u"../")) {
                // Each step up removes one folder from the base: "../felles/a.xsd" from "/data/v1"
                // gives "/data/felles/a.xsd". A base with a single level, such as "/data", cannot
                // go higher and is refused.
                sti.erase(0, 3);
                const size_t p = base.rfind(u'/');
                if (p == std::u16string::npos || p == 0)
                    feil(2, u"Skjema angitt med for mange katalognivåer (../)", sys);
                base.erase(p);
            }
            if (!base.empty())
                kandidat = base + u'/' + sti;
        }

        // With tving_ set the local attempts are skipped, and the cache is asked with the same
        // flag.
        if (!tving_) {
            if (!kandidat.empty() && tillatt(kandidat) && UT_FinnesStreng(kandidat)) {
                lokalBase_ = katalogAv(kandidat);
                return LokalKilde(kandidat, sys);
            }
            if (relativ && !lokalBase_.empty()) {
                std::u16string vedDokument = lokalBase_ + u'/';
                // Built from sys and not from sti, which may have lost its leading "../" above.
                for (char16_t c : std::u16string_view(sys).substr(begynnerMed(sys, u"./") ? 2 : 0))
                    vedDokument += c == u'\\' ? u'/' : c;
                if (tillatt(vedDokument) && UT_FinnesStreng(vedDokument)) {
                    // Pending schemas from other folders are marked and dropped until one beside
                    // this file is current; otherwise the next relative location would start from
                    // the wrong folder.
                    while (SkjemaKobling* g = h.HentVentende()) {
                        if (katalogAv(g->lokalFil) == lokalBase_)
                            break;
                        g->merke = true;
                        h.FjernVentende();
                    }
                    return LokalKilde(vedDokument, sys);
                }
            }
            if (!relativ && !kandidat.empty() && !tillatt(kandidat))
                feil(2, u"Skjemaplassering utenfor dokumentets katalog og skjemacachen", sys);
        }
    }

    CTbSkjemaCache cache(&h);
    if (UT_FinnI(sys, u"DescribeFeatureType") >= 0) {
        // A mapping saved for the same request is used before anything is requested from the
        // cache, unlike the schema file branch below, and regardless of tving_.
        std::u16string lokal = cache.FinnDescribeFeatureTypeKobling(sys);
        if (!lokal.empty())
            return LokalKilde(lokal, sys);
        lokal = cache.HentSkjemafil(CTbSkjemaCache::DescribeFeatureType, sys, tving_ != 0);
        if (lokal.empty() || !UT_FinnesStreng(lokal))
            return nullptr;
        cache.SkrivDescribeFeatureTypeKobling(sys, lokal);
        // The copy just fetched is read now; the parser fetches nothing itself.
        return LokalKilde(lokal, sys);
    }

    const std::u16string lokal = cache.HentSkjemafil(CTbSkjemaCache::Skjemafil, sys, tving_ != 0);
    if (lokal.empty())
        feil(2, u"Skjema ikke funnet", sys);
    if (lokal.size() >= 2 && sys.find(u':') != std::u16string::npos) {
        // Later relative locations can now be tried beside this file.
        lokalBase_ = katalogAv(lokal);
        return LokalKilde(lokal, sys);
    }
    return nullptr;
}

#include "CXEntityResolver.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/util/XMLResourceIdentifier.hpp>

#include "CTbSkjemaCache.h"
#include "CTbSkjemaHandler.h"
#include "CTirboUnntak.h"
#include "GmlKildeElement.h"
#include "TbXerces.h"
#include "UT_Sti.h"
#include "UT_Tegnsett.h"
#include "UT_Tekst.h"
#include "XmlTaggvakt.h"

namespace {

std::u16string utenSkille(std::u16string s)
{
    while (s.size() > 1 && s.back() == u'/')
        s.pop_back();
    return s;
}

// Folder of a path, without its trailing separator.
std::u16string katalogAvEntityResolver(std::u16string_view sti)
{
    const size_t p = sti.rfind(u'/');
    return p == std::u16string_view::npos ? std::u16string() : std::u16string(sti.substr(0, p));
}

bool begynnerMed(std::u16string_view s, std::u16string_view start)
{
    return s.substr(0, start.size()) == start;
}

// Why a document's bytes (as ASCII) are no XML schema document, with the
// line of its root element; empty when they are one. The parser's words of
// such a file are its own, in English.
std::u16string ikkeSkjema(std::string_view s, size_t rot, int64_t& linje)
{
    linje = 1;
    if (rot == std::string_view::npos)
        return u"Filen er ikke et XML-skjema: den har ikke noe XML-element";
    linje += static_cast<int64_t>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(rot), '\n'));
    const size_t tagSlutt = XmlTaggSlutt(s, rot);
    const std::string_view tagg = s.substr(rot, tagSlutt == std::string_view::npos ? s.size() - rot : tagSlutt - rot);
    const size_t navnSlutt = std::min(tagg.find_first_of(" \t\r\n/>", 1), tagg.size());
    const std::string_view navn = tagg.substr(1, navnSlutt - 1);
    const size_t kolon = navn.find(':');
    const std::string_view prefiks = kolon == std::string_view::npos ? std::string_view() : navn.substr(0, kolon);
    const std::string_view lokalt = kolon == std::string_view::npos ? navn : navn.substr(kolon + 1);
    // The namespace the root's prefix is bound to on the root (nothing is above it).
    const std::string attributt = prefiks.empty() ? std::string("xmlns") : "xmlns:" + std::string(prefiks);
    const std::string_view navnerom = GmlAttributt(tagg, attributt).value_or(std::string_view());
    constexpr std::string_view xsd = "http://www.w3.org/2001/XMLSchema";
    if (lokalt == "schema" && navnerom == xsd)
        return {};
    std::u16string n;
    UT_Utf8TilUnicode(navn.substr(0, 64), n);
    return UT_Fmt(u"Filen er ikke et XML-skjema: rotelementet er %s, ikke schema i navnerommet %s", n,
                  std::u16string(xsd.begin(), xsd.end()));
}

// Far beyond what a schema's types take.
constexpr size_t MAKS_SKJEMADYBDE = 256;
// Far beyond the largest schema documents.
constexpr size_t MAKS_SKJEMASTORRELSE = size_t{64} << 20;

enum class Lest { IkkeAapnet, ForStor, Hel };

Lest lesFil(const std::u16string& sti, std::string& innhold, size_t maks)
{
    std::FILE* f = std::fopen(UT_TilPath(sti).c_str(), "rb");
    if (!f)
        return Lest::IkkeAapnet;
    char buf[8192];
    size_t n;
    while (innhold.size() <= maks && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        innhold.append(buf, n);
    const bool hele = std::feof(f) != 0 && innhold.size() <= maks;
    std::fclose(f);
    return hele ? Lest::Hel : Lest::ForStor;
}

} // namespace

CXEntityResolver::CXEntityResolver(CTbSkjemaHandler* handler, std::u16string dokumentKatalog)
    : handler_(handler), dokumentKatalog_(utenSkille(std::move(dokumentKatalog))),
      lokalBase_(dokumentKatalog_)
{
}

CXEntityResolver::~CXEntityResolver() = default;

void CXEntityResolver::Installer(xercesc::SAX2XMLReaderImpl& leser)
{
    leser.setEntityResolver(nullptr);
    leser.setXMLEntityResolver(this);
}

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

void CXEntityResolver::feil(int32_t nivaa, std::u16string_view tekst, std::u16string_view fil, int64_t linje) const
{
    throw CTirboUnntakUtv(nivaa, linje, 0, tekst, fil);
}

bool CXEntityResolver::tillatt(const std::u16string& sti) const
{
    return CTbSkjemaCache::LiggerUnder(sti, dokumentKatalog_) ||
           CTbSkjemaCache::LiggerUnder(sti, handler_->GetSkjemaKatalog()) ||
           CTbSkjemaCache::LiggerUnder(sti, handler_->GetKodelisteKatalog());
}

xercesc::InputSource* CXEntityResolver::LokalKilde(const std::u16string& sti,
                                                   std::u16string_view systemId)
{
    if (!tillatt(sti))
        feil(2, u"Skjemaplassering utenfor dokumentets katalog og skjemacachen", systemId);
    // Schema documents are read by a parser of the parser's own that has no
    // limit on entity expansion: a document that declares entities is not
    // read, and a DOCTYPE is blanked out (lines and columns stay) so that no
    // DTD is read at all.
    std::string innhold;
    const Lest lest = lesFil(sti, innhold, MAKS_SKJEMASTORRELSE);
    // One that cannot be opened is the parser's to report.
    if (lest == Lest::IkkeAapnet)
        return new xercesc::LocalFileInputSource(sti.c_str());
    // One too large to be looked at is not read: its entities and depth
    // would go unseen.
    if (lest == Lest::ForStor)
        feil(2, UT_Fmt(u"Skjemadokumentet er større enn %d MB og leses ikke",
                       static_cast<int32_t>(MAKS_SKJEMASTORRELSE >> 20)),
             systemId);
    // Its depth and start tags, counted without parsing it, in its own
    // bytes (the guard reads every encoding): the parser's schema reader
    // builds and walks a schema's components a frame a level, and holds
    // each attribute of a tag against those before it.
    XmlTaggvakt vakt;
    const bool taggerGodtatt = vakt.Legg(innhold.data(), innhold.size());
    const bool bredeTegn = innhold.find('\0') != std::string::npos;
    if (bredeTegn) {
        // UTF-16 or UTF-32: the markup is ASCII, so the zero bytes can go.
        std::string smal;
        for (char c : innhold)
            if (c != 0)
                smal += c;
        innhold = std::move(smal);
    }
    const XmlProlog prolog = XmlLesProlog(innhold);
    if (prolog.entitet != std::string::npos)
        feil(2, u"Skjemadokumentet har entitetsdeklarasjoner og leses ikke", systemId);
    int64_t linje = 0;
    if (const std::u16string hvorfor = ikkeSkjema(innhold, prolog.rot, linje); !hvorfor.empty())
        feil(2, UT_Fmt(u"%s (linje %d)", hvorfor, static_cast<int32_t>(linje)), sti, linje);
    if (!taggerGodtatt)
        feil(2, UT_Fmt(u"Skjemadokumentet leses ikke: elementet %s har flere enn %d attributter og "
                       u"navneromsdeklarasjoner (linje %d)",
                       vakt.Element(), static_cast<int32_t>(vakt.MaksAttributter()),
                       static_cast<int32_t>(vakt.Linje())),
             systemId);
    if (vakt.MaksDybde() > MAKS_SKJEMADYBDE)
        feil(2, UT_Fmt(u"Skjemadokumentet har elementer nestet dypere enn %d nivåer og leses ikke",
                       static_cast<int32_t>(MAKS_SKJEMADYBDE)),
             systemId);
    if (prolog.doctype == std::string::npos || bredeTegn)
        return new xercesc::LocalFileInputSource(sti.c_str());
    for (size_t i = prolog.doctype; i <= prolog.doctypeSlutt; ++i)
        if (innhold[i] != '\n' && innhold[i] != '\r')
            innhold[i] = ' ';
    auto* bytes = new XMLByte[innhold.size()];
    std::memcpy(bytes, innhold.data(), innhold.size());
    // Each stream gets its own copy: the parser may free the source first.
    auto* kilde = new xercesc::MemBufInputSource(bytes, innhold.size(), sti.c_str(), true);
    kilde->setCopyBufToStream(true);
    return kilde;
}

xercesc::InputSource* CXEntityResolver::resolveEntity(xercesc::XMLResourceIdentifier* ressurs)
{
    switch (ressurs->getResourceIdentifierType()) {
    case xercesc::XMLResourceIdentifier::SchemaGrammar:
    case xercesc::XMLResourceIdentifier::SchemaImport:
    case xercesc::XMLResourceIdentifier::SchemaInclude:
    case xercesc::XMLResourceIdentifier::SchemaRedefine: {
        // Relative locations resolve against the schema that names them.
        inkluderende_ = XmlTekst(ressurs->getBaseURI());
        if (!inkluderende_.empty())
            handler_->SettGjeldende(inkluderende_);
        struct Tom {
            std::u16string& s;
            ~Tom() { s.clear(); }
        } tom{inkluderende_};
        return resolveEntity(ressurs->getPublicId(), ressurs->getSystemId());
    }
    default: {
        // An external entity or DTD: no file is read and nothing is fetched.
        static const XMLByte tom[1] = {0};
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

    if (h.ErAvbrutt())
        feil(XML_AVBRUTT, u"Prosessering avbrutt av bruker", sys.empty() ? pub : sys);
    if (sys.empty()) {
        if (!pub.empty())
            feil(2, u"Intern feil i XEntityResolver::resolveEntity: publicId", pub);
        return nullptr;
    }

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
            if (!inkluderende_.empty())
                base = katalogAvEntityResolver(inkluderende_);
            else if (SkjemaKobling* g = h.HentVentende())
                base = katalogAvEntityResolver(g->lokalFil);
            // With no schema being read the location is tried beside the
            // document or the last file resolved (below).
            while (!base.empty() && begynnerMed(sti, u"../")) {
                sti.erase(0, 3);
                const size_t p = base.rfind(u'/');
                if (p == std::u16string::npos || p == 0)
                    feil(2, u"Skjema angitt med for mange katalognivåer (../)", sys);
                base.erase(p);
            }
            if (!base.empty())
                kandidat = base + u'/' + sti;
        }

        if (!tving_) {
            if (!kandidat.empty() && tillatt(kandidat) && UT_FinnesStreng(kandidat)) {
                lokalBase_ = katalogAvEntityResolver(kandidat);
                return LokalKilde(kandidat, sys);
            }
            if (relativ && !lokalBase_.empty()) {
                std::u16string vedDokument = lokalBase_ + u'/';
                for (char16_t c : std::u16string_view(sys).substr(begynnerMed(sys, u"./") ? 2 : 0))
                    vedDokument += c == u'\\' ? u'/' : c;
                if (tillatt(vedDokument) && UT_FinnesStreng(vedDokument)) {
                    while (SkjemaKobling* g = h.HentVentende()) {
                        if (katalogAvEntityResolver(g->lokalFil) == lokalBase_)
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
        lokalBase_ = katalogAvEntityResolver(lokal);
        return LokalKilde(lokal, sys);
    }
    // A relative location fetched against the schema being read: the parser
    // gets the copy, never the location to resolve by itself.
    if (!lokal.empty() && lokal.front() == u'/' && UT_FinnesStreng(lokal))
        return LokalKilde(lokal, sys);
    return nullptr;
}

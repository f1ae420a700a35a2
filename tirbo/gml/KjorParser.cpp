// The parse driver of the schema handler: a progressive parse with progress,
// every failure turned into a result and a message.
#include <filesystem>
#include <optional>
#include <system_error>

#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/XMLPScanToken.hpp>
#include <xercesc/sax/SAXException.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/util/XMLException.hpp>
#include <xercesc/util/XMLUni.hpp>

#include "CTbSkjemaHandler.h"
#include "CTirbo.h"
#include "CTirboTjenester.h"
#include "CTirboUnntak.h"
#include "GmlLesekilde.h"
#include "TbXerces.h"
#include "TbXmlTirbo.h"
#include "UT_Sti.h"
#include "VisXmlMelding.h"

namespace {

void nullstill(xercesc::SAX2XMLReader* leser, xercesc::XMLPScanToken& token)
{
    try {
        leser->parseReset(token);
    } catch (...) {
    }
}

} // namespace

int CTbSkjemaHandler::KjorParser(std::u16string_view sti, xercesc::SAX2XMLReader* leser,
                                 bool hovedlesing, int fremdrift)
{
    const bool vis = tirbo_ && fremdrift == 1;
    const std::u16string stiTekst(sti);
    xercesc::XMLPScanToken token;
    std::u16string kildeId = stiTekst;
    // Lives until the parse is reset, also after an exception.
    std::optional<GmlLesekilde> kilde;

    auto slutt = [&] {
        if (vis)
            TbXml_EndMess(tirbo_);
        nullstill(leser, token);
    };
    // The locator is the parser's: it is not held past this parse, so that
    // the next parse through this handler never reads a freed one.
    struct GlemLokator {
        CTbSkjemaHandler& h;
        ~GlemLokator() { h.SetLokator(nullptr); }
    } glem{*this};

    try {
        // The links and the URLs tried in vain are known before the first
        // step too: the root's schemas are resolved in it.
        LesKoblingsfil(skjemaKatalog_, true);
        LesForsoktHentet(skjemaKatalog_);
        // A document that declares entities of its own is not read: the
        // parser reads none from a DOCTYPE (its references would be told
        // as undeclared), and one that did could be made to grow without
        // bound.
        {
            std::u16string tekst;
            int64_t linje = 0, kolonne = 0;
            if (XmlDeklarererEntitet(stiTekst, tekst, linje, kolonne)) {
                VisXmlMelding(5, linje, kolonne, tekst, stiTekst);
                return 3;
            }
        }
        // The document itself is always a local file; the parser is never
        // handed a name it could take for a URL.
        // The main reading's bytes are fingerprinted as they are read.
        if (hovedlesing)
            lesteBytes_ = std::make_shared<GmlLesteBytes>();
        kilde.emplace(stiTekst.c_str(), hovedlesing ? lesteBytes_ : nullptr);
        kildeId = XmlTekst(kilde->getSystemId());
        if (!leser->parseFirst(*kilde, token)) {
            VisXmlMelding(5, 0, 0, u"Kunne ikke finne første XML-element");
            slutt();
            return 3;
        }
        ventende_.clear();
        LesKoblingsfil(skjemaKatalog_, true);
        LesForsoktHentet(skjemaKatalog_);

        if (hovedlesing) {
            if (leser->getFeature(xercesc::XMLUni::fgXercesCalculateSrcOfs)) {
                std::error_code ec;
                const auto storrelse =
                    static_cast<uint64_t>(std::filesystem::file_size(UT_TilPath(stiTekst), ec));
                const uint64_t steg = ec ? 0 : storrelse / 80;
                uint64_t merke = steg;
                int verdi = 20;
                posisjon_ = 0;
                while (leser->parseNext(token)) {
                    posisjon_ = leser->getSrcOffset();
                    if (steg > 0 && posisjon_ >= merke && posisjon_ < storrelse) {
                        ++verdi;
                        if (vis)
                            TbXml_ShowMess(tirbo_, verdi);
                        merke += steg;
                    }
                }
            } else {
                if (vis)
                    TbXml_ShowMess(tirbo_, 20);
                while (leser->parseNext(token)) {
                }
            }
            if (vis)
                TbXml_EndMess(tirbo_);
        } else {
            if (vis)
                TbXml_ShowMess(tirbo_, 10);
            leser->parseNext(token);
        }
        nullstill(leser, token);
        return 0;
    } catch (const CTirboUnntakXMLInnhold& e) {
        VisXmlMelding(e.Art(), e.Linje(), e.Kolonne(), e.HentTekst(), e.Dokument());
        slutt();
        return 3;
    } catch (const CTirboUnntakUtv& e) {
        slutt();
        if (hovedlesing) {
            if (e.Art() == XML_AVBRUTT)
                return 2;
            VisXmlMelding(e.Art(), e.Linje(), e.Kolonne(), e.HentTekst(), e.Dokument());
            return 3;
        }
        // The pre-read: a schema problem; the document is read without
        // schema support. The reason, where one is given, on a line of its
        // own after the schema document.
        if (e.Art() < 3 && e.Dokument() != stiTekst && e.Dokument() != kildeId) {
            const char16_t* tekst = e.HentTekst();
            const std::u16string_view grunn = tekst ? tekst : u"";
            HL_LoggFormatert(u"\nFil: \"%s\"\nProblemer med å laste GML skjemadokument:\n\"%s\"\n%s%s"
                             u"Fortsetter uten skjemastøtte...\n",
                             stiTekst, e.Dokument(), grunn, grunn.empty() ? u"" : u"\n");
        } else if (e.Art() == 5 && std::u16string_view(e.HentTekst()) == u"unsupported protocol in URL") {
            VisXmlMelding(2, e.Linje(), e.Kolonne(),
                          u"GML/WFS datasett har trolig angitt skjemaplassering som starter med "
                          u"https://. Det kan være nødvendig å lese inn datasettet på nytt med nye "
                          u"indeksfiler.",
                          e.Dokument());
        }
        return 1;
    } catch (const CTirboUnntakXMLFormat&) {
        slutt();
        return 4;
    } catch (const CTirboFilFeil&) {
        // The base could not write what was read (it said why): the caller
        // ends the reading.
        slutt();
        throw;
    } catch (const CTirboUnntak& e) {
        VisXmlMelding(5, 0, 0, e.HentTekst());
        slutt();
        return 3;
    } catch (const xercesc::XMLException& e) {
        VisXmlMelding(5, static_cast<int64_t>(e.getSrcLine()), 0, XmlTekst(e.getMessage()));
        slutt();
        return 3;
    } catch (const xercesc::SAXException& e) {
        VisXmlMelding(5, 0, 0, XmlTekst(e.getMessage()));
        slutt();
        return 3;
    } catch (...) {
        VisXmlMelding(5, 0, 0, u"Intern programfeil ved innlesning av fil");
        slutt();
        return 3;
    }
}

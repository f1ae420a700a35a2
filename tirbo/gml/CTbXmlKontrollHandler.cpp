/*
 * Follows a parse without keeping any of its content: start and end tags move a depth counter, and
 * a start tag can end the parse by throwing. The locator received from the parser supplies the
 * place for the depth error. The methods with empty bodies are there because ContentHandler
 * declares them pure virtual.
 */
#include "CTbXmlKontrollHandler.h"

#include <xercesc/sax/Locator.hpp>

#include "CTbSkjemaHandler.h"
#include "CTirboUnntak.h"
#include "TbXerces.h"

CTbXmlKontrollHandler::CTbXmlKontrollHandler(CTbSkjemaHandler* handler) : handler_(handler) {}

CTbXmlKontrollHandler::~CTbXmlKontrollHandler() = default;

void CTbXmlKontrollHandler::characters(const XMLCh* const, const XMLSize_t) {}
void CTbXmlKontrollHandler::endDocument() {}

void CTbXmlKontrollHandler::endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const)
{
    // The counter is unsigned and would wrap round if it went below 0.
    if (dybde_ > 0)
        --dybde_;
}

void CTbXmlKontrollHandler::ignorableWhitespace(const XMLCh* const, const XMLSize_t) {}
void CTbXmlKontrollHandler::processingInstruction(const XMLCh* const, const XMLCh* const) {}

void CTbXmlKontrollHandler::setDocumentLocator(const xercesc::Locator* const locator)
{
    // The schema handler's too: the resolver names the place of a schema
    // location that fails with it.
    lokator_ = locator;
    handler_->SetLokator(locator);
}

void CTbXmlKontrollHandler::startDocument()
{
    // A parse ended by an exception leaves its open elements counted, so the count starts anew
    // with each document.
    dybde_ = 0;
}

void CTbXmlKontrollHandler::startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                                         const xercesc::Attributes&)
{
    if (handler_->ErAvbrutt())
        throw CTirboUnntakUtv(XML_AVBRUTT, 0, 0, u"Prosessering avbrutt av bruker");
    if (++dybde_ > XML_MAKS_DYBDE) {
        const int64_t linje = lokator_ ? static_cast<int64_t>(lokator_->getLineNumber()) : 0;
        const int64_t kolonne = lokator_ ? static_cast<int64_t>(lokator_->getColumnNumber()) : 0;
        throw CTirboUnntakUtv(XML_FATAL, linje, kolonne, XmlForDyptTekst(),
                              lokator_ ? XmlTekst(lokator_->getSystemId()) : std::u16string_view());
    }
}

void CTbXmlKontrollHandler::startPrefixMapping(const XMLCh* const, const XMLCh* const) {}
void CTbXmlKontrollHandler::endPrefixMapping(const XMLCh* const) {}
void CTbXmlKontrollHandler::skippedEntity(const XMLCh* const) {}

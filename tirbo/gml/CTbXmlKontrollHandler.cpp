#include "CTbXmlKontrollHandler.h"

#include "CTbSkjemaHandler.h"
#include "CTirboUnntak.h"

CTbXmlKontrollHandler::CTbXmlKontrollHandler(CTbSkjemaHandler* handler) : handler_(handler) {}

CTbXmlKontrollHandler::~CTbXmlKontrollHandler() = default;

void CTbXmlKontrollHandler::characters(const XMLCh* const, const XMLSize_t) {}
void CTbXmlKontrollHandler::endDocument() {}
void CTbXmlKontrollHandler::endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) {}
void CTbXmlKontrollHandler::ignorableWhitespace(const XMLCh* const, const XMLSize_t) {}
void CTbXmlKontrollHandler::processingInstruction(const XMLCh* const, const XMLCh* const) {}
void CTbXmlKontrollHandler::setDocumentLocator(const xercesc::Locator* const) {}
void CTbXmlKontrollHandler::startDocument() {}

void CTbXmlKontrollHandler::startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                                         const xercesc::Attributes&)
{
    if (handler_->ErAvbrutt())
        throw CTirboUnntakUtv(XML_AVBRUTT, 0, 0, u"Prosessering avbrutt av bruker");
}

void CTbXmlKontrollHandler::startPrefixMapping(const XMLCh* const, const XMLCh* const) {}
void CTbXmlKontrollHandler::endPrefixMapping(const XMLCh* const) {}
void CTbXmlKontrollHandler::skippedEntity(const XMLCh* const) {}

/*
 * Inspects the elements of a document as the parser reports them and turns two kinds away by
 * throwing. The parser first hands over its locator, which goes straight to the schema handler so
 * that positions can be told from there; startElement then judges the element's name. The caller
 * tells the two refusals apart by exception type.
 */
#include "CTbGmlPreparseHandler.h"

#include "CTbSkjemaHandler.h"
#include "CTirboUnntak.h"
#include "TbXerces.h"
#include "UT_Tekst.h"

CTbGmlPreparseHandler::CTbGmlPreparseHandler(CTbSkjemaHandler* handler) : handler_(handler) {}

CTbGmlPreparseHandler::~CTbGmlPreparseHandler() = default;

// The base class declares these callbacks pure virtual, so they need bodies although the pre-read
// takes nothing from text or end tags.
void CTbGmlPreparseHandler::characters(const XMLCh* const, const XMLSize_t) {}
void CTbGmlPreparseHandler::endDocument() {}
void CTbGmlPreparseHandler::endElement(const XMLCh* const, const XMLCh* const, const XMLCh* const) {}
void CTbGmlPreparseHandler::ignorableWhitespace(const XMLCh* const, const XMLSize_t) {}
void CTbGmlPreparseHandler::processingInstruction(const XMLCh* const, const XMLCh* const) {}

void CTbGmlPreparseHandler::setDocumentLocator(const xercesc::Locator* const locator)
{
    handler_->SetLokator(locator);
}

void CTbGmlPreparseHandler::startDocument() {}

void CTbGmlPreparseHandler::startElement(const XMLCh* const, const XMLCh* const,
                                         const XMLCh* const qname, const xercesc::Attributes&)
{
    const std::u16string_view navn = XmlTekst(qname);
    // The whole qualified name is compared, so a prefixed name such as "atom:feed" passes.
    if (UT_SammenlignI(navn, u"feed") == 0)
        throw CTirboUnntakUtv(XML_FEIL, 0, 0, u"Atom Feed leses default uten skjemastøtte");
    if (UT_SammenlignI(UT_StoreBokstaverStreng(navn), u"GPX") == 0)
        throw CTirboUnntakXMLFormat(u"Innlesning av GPX-filer er foreløpig ikke støttet");
}

void CTbGmlPreparseHandler::startPrefixMapping(const XMLCh* const, const XMLCh* const) {}
void CTbGmlPreparseHandler::endPrefixMapping(const XMLCh* const) {}
void CTbGmlPreparseHandler::skippedEntity(const XMLCh* const) {}

#pragma once
// Content handler of the pre-read of a GML document: refuses document kinds
// the reader does not take (GPX) and flags Atom feeds, which are then read
// without schema support. The pre-read stops after the root element.
#include <xercesc/sax2/ContentHandler.hpp>

class CTbSkjemaHandler;

class CTbGmlPreparseHandler : public xercesc::ContentHandler {
public:
    explicit CTbGmlPreparseHandler(CTbSkjemaHandler* handler);
    ~CTbGmlPreparseHandler() override;

    void characters(const XMLCh* const chars, const XMLSize_t length) override;
    void endDocument() override;
    void endElement(const XMLCh* const uri, const XMLCh* const localname,
                    const XMLCh* const qname) override;
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override;
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override;
    // The locator goes to the schema handler.
    void setDocumentLocator(const xercesc::Locator* const locator) override;
    void startDocument() override;
    // "feed": CTirboUnntakUtv level 2; "gpx": CTirboUnntakXMLFormat.
    void startElement(const XMLCh* const uri, const XMLCh* const localname,
                      const XMLCh* const qname, const xercesc::Attributes& attrs) override;
    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override;
    void endPrefixMapping(const XMLCh* const prefix) override;
    void skippedEntity(const XMLCh* const name) override;

private:
    CTbSkjemaHandler* handler_;
};

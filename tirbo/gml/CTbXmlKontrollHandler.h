#pragma once
// Content handler while an XML or GML document is checked against its
// schemas: it lets the user stop the check, and stops it where the elements
// nest deeper than XML_MAKS_DYBDE (the parser would hold every level).
#include <cstddef>

#include <xercesc/sax2/ContentHandler.hpp>

class CTbSkjemaHandler;

class CTbXmlKontrollHandler : public xercesc::ContentHandler {
public:
    explicit CTbXmlKontrollHandler(CTbSkjemaHandler* handler);
    ~CTbXmlKontrollHandler() override;

    void characters(const XMLCh* const chars, const XMLSize_t length) override;
    void endDocument() override;
    void endElement(const XMLCh* const uri, const XMLCh* const localname,
                    const XMLCh* const qname) override;
    void ignorableWhitespace(const XMLCh* const chars, const XMLSize_t length) override;
    void processingInstruction(const XMLCh* const target, const XMLCh* const data) override;
    void setDocumentLocator(const xercesc::Locator* const locator) override;
    void startDocument() override;
    // Throws CTirboUnntakUtv level 4 when the work has been cancelled, level
    // 5 past the depth.
    void startElement(const XMLCh* const uri, const XMLCh* const localname,
                      const XMLCh* const qname, const xercesc::Attributes& attrs) override;
    void startPrefixMapping(const XMLCh* const prefix, const XMLCh* const uri) override;
    void endPrefixMapping(const XMLCh* const prefix) override;
    void skippedEntity(const XMLCh* const name) override;

private:
    CTbSkjemaHandler* handler_;
    const xercesc::Locator* lokator_ = nullptr;
    size_t dybde_ = 0;
};

#pragma once
// The lexical handler of the readings: reports CDATA, DTD and entity
// boundaries to the debug output, and refuses a DOCTYPE: a data document
// brings no DTD and no entities of its own.
#include <xercesc/sax2/LexicalHandler.hpp>

class CXLexicalHandler : public xercesc::LexicalHandler {
public:
    CXLexicalHandler();
    ~CXLexicalHandler() override;

    void comment(const XMLCh* const chars, const XMLSize_t length) override;
    void endCDATA() override;
    void endDTD() override;
    void endEntity(const XMLCh* const name) override;
    void startCDATA() override;
    // Throws CTirboUnntakUtv (level 5).
    void startDTD(const XMLCh* const name, const XMLCh* const publicId,
                  const XMLCh* const systemId) override;
    void startEntity(const XMLCh* const name) override;
};
